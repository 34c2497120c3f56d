#pragma once

#include "editor/CodeEditorLine.h"

// A place in a document's token lines (one CodeEditorLine per document line,
// as TokenizeDocumentLines fills them), and the steps with which the parser,
// the lookups and the tooltips walk the token stream across lines. A small
// value: save a place by copying it and go back by assigning the copy.
//
// Every step delivers a copy of the token it lands on and answers true. When
// it fails, the token is left as it was and the position lies at or past an
// end of the lines and must not be used again. The token lines must not change
// while a position walks them (readers hold the editor's lock).
struct TTokenPosition
{
    TTokenPosition() = default;
    TTokenPosition (const juce::OwnedArray<CodeEditorLine>* tokenLines, int lineIndex, int tokenIndex) noexcept
        : line (lineIndex), token (tokenIndex), lines (tokenLines) {}

    // A position is valid on an existing line that holds at least one token,
    // with a token index of 0 or more.
    bool IsValid() const noexcept;

    // The token at the position without moving; on a valid line the empty
    // token when the index lies past its last token.
    bool CurrentToken (SyntaxToken& result) const;

    // One token forwards or backwards, crossing lines without tokens.
    bool NextToken (SyntaxToken& result);
    bool PreviousToken (SyntaxToken& result);

    // Steps until a significant token: not an error or comment, and no line
    // break in its text, except that a string counts even when it runs to its
    // line's end. The SkippingStrings forms never stop on a string.
    bool NextSignificantToken (SyntaxToken& result);
    bool NextSignificantTokenSkippingStrings (SyntaxToken& result);
    bool PreviousSignificantToken (SyntaxToken& result);
    bool PreviousSignificantTokenSkippingStrings (SyntaxToken& result);

    // Steps forwards to the next bracket token whose trimmed text is
    // `bracketText`; brackets inside strings and comments are not tokens.
    bool FindNextBracket (const juce::String& bracketText, SyntaxToken& result);

    static bool IsSignificant (const SyntaxToken& token, bool stringsCount) noexcept;

    // Positions are ordered by line, then by token.
    bool operator== (const TTokenPosition& other) const noexcept { return line == other.line && token == other.token; }
    bool operator!= (const TTokenPosition& other) const noexcept { return ! operator== (other); }
    bool operator< (const TTokenPosition& other) const noexcept
    {
        return line < other.line || (line == other.line && token < other.token);
    }
    bool operator> (const TTokenPosition& other) const noexcept { return other < *this; }
    bool operator<= (const TTokenPosition& other) const noexcept { return ! (other < *this); }
    bool operator>= (const TTokenPosition& other) const noexcept { return ! (*this < other); }

    int line = 0;
    int token = 0;
    const juce::OwnedArray<CodeEditorLine>* lines = nullptr; // not owned; may be null

private:
    const CodeEditorLine* LineAt (int index) const noexcept;

    template <typename Step, typename Accept>
    bool StepUntil (Step step, Accept accept, SyntaxToken& result);
};
