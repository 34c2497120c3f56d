// Minimal bodies so that the editor links and edits unrestricted lines; the
// gutter, breakpoint and read-only rules replace them.
#include "editor/COmbrixCodeEditorComponent.h"

void COmbrixCodeEditorComponent::GutterComponent::paint (juce::Graphics& g)
{
    g.fillAll (owner.findColour (lineNumberBackgroundId));
}

void COmbrixCodeEditorComponent::GutterComponent::mouseDown (const juce::MouseEvent&) {}

void COmbrixCodeEditorComponent::ToggleBreakpointAtCaret() {}

bool COmbrixCodeEditorComponent::ClipRangeToEditableLines (Position&, Position&)
{
    return ! readOnly;
}

bool COmbrixCodeEditorComponent::SelectionTouchesReadOnlyLine() const
{
    return false;
}

bool COmbrixCodeEditorComponent::IsCaretOrSelectionOnReadOnlyLine() const
{
    return false;
}

bool COmbrixCodeEditorComponent::CanClipSelection() const
{
    return ! readOnly;
}

bool COmbrixCodeEditorComponent::ClipSelectionToEditableLines()
{
    return ! readOnly;
}

bool COmbrixCodeEditorComponent::CanCutOrDelete() const
{
    return ! readOnly && selectionStart != selectionEnd;
}

bool COmbrixCodeEditorComponent::CanPaste() const
{
    return ! readOnly;
}

int COmbrixCodeEditorComponent::FindTokenInLine (const juce::String& text, int lineIndex,
                                                 const juce::OwnedArray<CodeEditorLine>* tokenLines)
{
    if (tokenLines == nullptr || ! juce::isPositiveAndBelow (lineIndex, tokenLines->size()))
        return -1;

    const auto* line = tokenLines->getUnchecked (lineIndex);
    if (line == nullptr)
        return -1;

    for (int i = 0; i < line->tokens.size(); ++i)
    {
        const auto& token = line->tokens.getReference (i);
        if (token.tokenType != CJavaCodeTokenizer::tokenType_comment
            && token.tokenType != CJavaCodeTokenizer::tokenType_string && token.text.trim() == text)
            return i;
    }

    return -1;
}
