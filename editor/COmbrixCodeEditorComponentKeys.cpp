// Minimal key and mouse handling so that the editor can be typed into and
// clicked; the full handling replaces it.
#include "editor/COmbrixCodeEditorComponent.h"

bool COmbrixCodeEditorComponent::keyPressed (const juce::KeyPress& key)
{
    if (juce::TextEditorKeyMapper<COmbrixCodeEditorComponent>::invokeKeyFunction (*this, key))
        return true;

    if (key == juce::KeyPress::returnKey)
        return handleReturnKey();
    if (key == juce::KeyPress::tabKey)
        return handleTabKey();
    if (key == juce::KeyPress::escapeKey)
        return handleEscapeKey();

    const auto c = key.getTextCharacter();
    if (c >= ' ' && ! key.getModifiers().isCommandDown())
    {
        insertTextAtCaret (juce::String::charToString (c));
        return true;
    }

    return false;
}

bool COmbrixCodeEditorComponent::handleReturnKey()
{
    insertTextAtCaret (document.getNewLineCharacters());
    return true;
}

bool COmbrixCodeEditorComponent::handleTabKey()
{
    insertTabAtCaret();
    return true;
}

bool COmbrixCodeEditorComponent::handleEscapeKey()
{
    return false;
}

void COmbrixCodeEditorComponent::GoToMatchingBracket() {}

bool COmbrixCodeEditorComponent::FindMatchingBracket (const Position&, Position&)
{
    return false;
}

bool COmbrixCodeEditorComponent::FindBracketForward (const juce::OwnedArray<CodeEditorLine>&, const juce::String&,
                                                     const juce::String&, const Position&, Position&)
{
    return false;
}

bool COmbrixCodeEditorComponent::FindBracketBackward (const juce::OwnedArray<CodeEditorLine>&, const juce::String&,
                                                      const juce::String&, const Position&, Position&)
{
    return false;
}

void COmbrixCodeEditorComponent::MarkLinesForSearchRefresh (const juce::String&) {}

void COmbrixCodeEditorComponent::mouseMove (const juce::MouseEvent&) {}

void COmbrixCodeEditorComponent::mouseDown (const juce::MouseEvent& e)
{
    newTransaction();
    moveCaretTo (getPositionAt (e.x, e.y), e.mods.isShiftDown());
}

void COmbrixCodeEditorComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        moveCaretTo (getPositionAt (e.x, e.y), true);
}

void COmbrixCodeEditorComponent::mouseUp (const juce::MouseEvent&)
{
    newTransaction();
    dragType = notDragging;
}

void COmbrixCodeEditorComponent::mouseDoubleClick (const juce::MouseEvent&) {}

void COmbrixCodeEditorComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    verticalScrollBar.mouseWheelMove (e, wheel);
}

void COmbrixCodeEditorComponent::focusGained (FocusChangeType)
{
    updateCaretPosition();
}

void COmbrixCodeEditorComponent::focusLost (FocusChangeType)
{
    updateCaretPosition();
}
