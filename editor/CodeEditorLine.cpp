#include "editor/CodeEditorLine.h"

SyntaxToken CodeEditorLine::GetToken (int index) const
{
    if (juce::isPositiveAndBelow (index, tokens.size()))
        return tokens.getReference (index);

    return {};
}

void CodeEditorLine::Clear()
{
    tokens.clearQuick();
    highlightColumnStart = 0;
    highlightColumnEnd = 0;
    readOnly = false;
}

void CodeEditorLine::addToken (juce::Array<SyntaxToken>& dest, const juce::String& text, int length, int type,
                               int indexInLine)
{
    // Painting one glyph run of many thousand characters is slow, so very long
    // tokens (a long string or comment line) are drawn in pieces. Only the part
    // in this line is cut up: a token that runs on past the line end (an
    // unclosed comment near the top counts the rest of the document) would
    // otherwise become hundreds of empty pieces on every line it covers. The
    // last piece keeps the count of what lies beyond.
    const int inLine = juce::jmin (length, text.length());
    if (inLine > 1000)
    {
        const int half = inLine / 2;
        addToken (dest, text.substring (0, half), half, type, indexInLine);
        addToken (dest, text.substring (half), length - half, type, indexInLine + half);
        return;
    }

    dest.add (SyntaxToken (text, length, type, indexInLine));
}

void CodeEditorLine::replaceTabsWithSpaces (juce::Array<SyntaxToken>& tokens, int spacesPerTab)
{
    // The document's tab size starts at 0 until the editor sets it; a width of
    // 0 would divide by zero below.
    spacesPerTab = juce::jmax (1, spacesPerTab);
    int x = 0;

    for (auto& token : tokens)
    {
        for (;;)
        {
            const int tabPos = token.text.indexOfChar ('\t');
            if (tabPos < 0)
                break;

            const int spaces = spacesPerTab - ((tabPos + x) % spacesPerTab);
            token.text = token.text.replaceSection (tabPos, 1, juce::String::repeatedString (" ", spaces));
            token.length = token.text.length();
        }

        x += token.length;
    }
}
