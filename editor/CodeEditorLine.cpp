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
