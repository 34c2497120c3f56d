#pragma once

#include "platform/JuceIncludes.h"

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

    juce::String text;
    int length = 0;
    int tokenType = 0;
    int indexInLine = -1;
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

    juce::Array<SyntaxToken> tokens;
    int highlightColumnStart = 0;
    int highlightColumnEnd = 0;
    bool readOnly = false;
};
