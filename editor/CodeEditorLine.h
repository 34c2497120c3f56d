#pragma once

#include "editor/CJavaCodeTokenizer.h"
#include "platform/JuceIncludes.h"

class COmbrixCodeEditorComponent;

// One token of a tokenized document line. The editor paints visible rows from
// these, and the parser, the token cursor and the tooltips read the whole
// document's lines of them.
struct SyntaxToken
{
    SyntaxToken() = default;
    SyntaxToken (const juce::String& t, int len, int type, int index = -1)
        : text (t), length (len), tokenType (type), indexInLine (index) {}

    // Tokens compare by what they are, not by where they stand in the line.
    bool operator== (const SyntaxToken& other) const noexcept
    {
        return tokenType == other.tokenType && length == other.length && text == other.text;
    }
    bool operator!= (const SyntaxToken& other) const noexcept { return ! operator== (other); }

    // The token's characters, starting with the white space read before it;
    // tabs are replaced by spaces. A token that began on an earlier line is
    // cut at this line's start, and the last token of a line may end with the
    // line break (the start of a token that goes on in the next line).
    juce::String text;
    // Characters read for the token from where it begins in this line; for a
    // token that runs past the line end this counts the part beyond it too.
    // After tab replacement, the length of the new text.
    int length = 0;
    // CJavaCodeTokenizer's token type, or -1 when the line was not tokenized.
    int tokenType = 0;
    // Index of the token's first character in its line, counted before tabs
    // were replaced.
    int indexInLine = -1;
};

// A token that began in an earlier line and runs past that line's end: its
// start and end in the whole text, and its type.
struct TCarriedToken
{
    int start = 0;
    int end = 0;
    int type = 0;
    bool active = false;
};

// The tokens of one document line with the line's selected columns and a copy
// of its read-only flag.
class CodeEditorLine
{
public:
    // A copy of token `index`, or the empty token when the index is outside
    // the line.
    SyntaxToken GetToken (int index) const;

    // Back to the state of a new line: no tokens, no selection, not read-only.
    void Clear();

    // Cuts document line `lineNum` into tokens and copies its read-only flag.
    // `source` must stand at the token boundary from which the line's first
    // token is read (the document start for line 0, or where the previous
    // line's update left it); it is left where the next line's first token
    // begins, which lies before that line when a token crosses the line end.
    // Without `tokenize` the line becomes one token of type -1. Each tab is
    // replaced by spaces up to the next multiple of `tabSpaces`. Answers
    // whether the tokens changed; the selected columns are not touched.
    //
    // A caller that cuts every line in order passes `carried`: a token that
    // runs past a line end is then kept there and `source` left after it, so
    // the lines it covers are cut from it without reading it again (an
    // unclosed comment or string near the top would otherwise be read once for
    // every line below it). The tokens are the same either way.
    template <typename Document, typename Iterator>
    bool update (const Document& document, int lineNum, Iterator& source, int tabSpaces, bool tokenize,
                 TCarriedToken* carried = nullptr);

    // Reads the tokens of the line whose first character is at `startPosition`
    // in the whole text. With `carried` (see update) the part of a carried
    // token that lies in this line comes first, and a token that runs past
    // this line's end is carried on.
    template <typename Iterator>
    static void createTokens (int startPosition, const juce::String& lineText, Iterator& source,
                              juce::Array<SyntaxToken>& newTokens, TCarriedToken* carried = nullptr);

    // Appends a token; one with more than 1000 characters in this line is
    // split in halves, again and again, so that no piece holds more than that.
    static void addToken (juce::Array<SyntaxToken>& dest, const juce::String& text, int length, int type,
                          int indexInLine);

    // Replaces each tab by the spaces that reach the next tab stop, counting
    // columns across the tokens in order. A width below 1 counts as 1.
    static void replaceTabsWithSpaces (juce::Array<SyntaxToken>& tokens, int spacesPerTab);

    // Draws the tokens in the editor's colours from x, stopping at the first
    // token that starts right of `rightClip`. Each token's text is drawn up
    // to its line break.
    // The glyph layout of the last draw is kept and drawn again while the
    // tokens drawn, their colours, the font and the width are the same.
    void draw (const COmbrixCodeEditorComponent& editor, juce::Graphics& g, const juce::Font& fontToUse,
               float rightClip, float x, int y, int lineHeight, float charWidth) const;

    juce::Array<SyntaxToken> tokens;
    int highlightColumnStart = 0;
    int highlightColumnEnd = 0;
    bool readOnly = false;

private:
    // What the kept layout was made from; `tokens` is changed in place by
    // many readers, so a draw compares instead of being told.
    struct TDrawnLayout
    {
        juce::Array<SyntaxToken> tokens;
        juce::Array<juce::Colour> colours;
        juce::Font font;
        float width = -1.0f;
        juce::TextLayout layout;
    };
    mutable std::unique_ptr<TDrawnLayout> drawn;
};

// Fills `destination` with one token line per line of `document`, read from
// the document start with the Java tokenizer's reading routine (or, when
// `tokenizer` is null, one untokenized token per line). With `spacesPerTab` 1
// each tab becomes one space, so that an offset into a token's text plus its
// indexInLine is the character index in the document line: the form the parser
// and the token cursor read. Pass the editor's tab size to cut lines as they are
// painted. An array that already holds one entry per line is updated in place;
// otherwise it is rebuilt. The caller holds the editor's lock.
template <typename Document>
void TokenizeDocumentLines (const Document& document, juce::OwnedArray<CodeEditorLine>& destination,
                            const juce::CodeTokeniser* tokenizer, int spacesPerTab);

//==============================================================================
namespace CodeEditorLineDetail
{
// Documents of tagged lines know which lines are read-only; the framework's
// plain document has none.
template <typename Document>
auto IsLineReadOnly (const Document& document, int line, int) -> decltype (document.IsLineReadOnly (line))
{
    return document.IsLineReadOnly (line);
}

template <typename Document>
bool IsLineReadOnly (const Document&, int, long)
{
    return false;
}
} // namespace CodeEditorLineDetail

template <typename Iterator>
void CodeEditorLine::createTokens (int startPosition, const juce::String& lineText, Iterator& source,
                                   juce::Array<SyntaxToken>& newTokens, TCarriedToken* carried)
{
    const int lineLength = lineText.length();

    if (carried != nullptr && carried->active)
    {
        // `source` already stands where the carried token ends.
        const int tokenEnd = carried->end - startPosition;
        if (tokenEnd > 0)
        {
            const int start = juce::jmax (0, carried->start - startPosition);
            addToken (newTokens, lineText.substring (start, tokenEnd), tokenEnd - start, carried->type, start);

            if (tokenEnd >= lineLength)
                return;
        }
        carried->active = false;
    }

    Iterator last (source);

    for (;;)
    {
        const int type = CJavaCodeTokenizer::ReadToken (source);
        const int tokenStart = last.getPosition();
        int tokenEnd = source.getPosition();

        if (tokenEnd <= tokenStart)
            break;

        tokenEnd -= startPosition;

        if (tokenEnd > 0)
        {
            const int start = juce::jmax (0, tokenStart - startPosition);
            addToken (newTokens, lineText.substring (start, tokenEnd), tokenEnd - start, type, start);

            if (tokenEnd >= lineLength)
            {
                if (carried != nullptr)
                {
                    *carried = { tokenStart, source.getPosition(), type, true };
                    return;
                }
                break;
            }
        }

        last = source;
    }

    // Without a carried token, the token that reached the line end is read
    // again for the next line, which then holds the part of it that lies there.
    source = last;
}

template <typename Document, typename Iterator>
bool CodeEditorLine::update (const Document& document, int lineNum, Iterator& source, int tabSpaces, bool tokenize,
                             TCarriedToken* carried)
{
    juce::Array<SyntaxToken> newTokens;
    newTokens.ensureStorageAllocated (8);

    const bool lineExists = juce::isPositiveAndBelow (lineNum, document.getNumLines());
    readOnly = lineExists && CodeEditorLineDetail::IsLineReadOnly (document, lineNum, 0);

    if (! tokenize)
    {
        const auto text = document.getLine (lineNum);
        addToken (newTokens, text, text.length(), -1, 0);
    }
    else if (lineExists)
    {
        const int lineStart = typename Document::Position (document, lineNum, 0).getPosition();
        createTokens (lineStart, document.getLine (lineNum), source, newTokens, carried);
    }

    replaceTabsWithSpaces (newTokens, tabSpaces);

    if (newTokens == tokens)
        return false;

    tokens.swapWith (newTokens);
    return true;
}

template <typename Document>
void TokenizeDocumentLines (const Document& document, juce::OwnedArray<CodeEditorLine>& destination,
                            const juce::CodeTokeniser* tokenizer, int spacesPerTab)
{
    const int count = document.getNumLines();

    if (destination.size() != count)
    {
        destination.clear();
        destination.ensureStorageAllocated (count);
        for (int i = 0; i < count; ++i)
            destination.add (new CodeEditorLine());
    }

    typename Document::Iterator source (document);
    TCarriedToken carried;

    for (int i = 0; i < count; ++i)
        destination.getUnchecked (i)->update (document, i, source, spacesPerTab, tokenizer != nullptr, &carried);
}
