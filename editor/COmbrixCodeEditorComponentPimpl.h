/*
 * Passes timer, message, scroll bar and document callbacks on to the owning editor, and keeps no
 * state but the reference to it.
 */
#pragma once

#include "editor/COmbrixCodeEditorComponent.h"

// Ends undo steps after a pause, re-tokenizes the visible rows once per
// message cycle, follows the scroll bars and hears the document's edits.
class COmbrixCodeEditorComponent::Pimpl : public juce::Timer,
                                          public juce::AsyncUpdater,
                                          public juce::ScrollBar::Listener,
                                          public COmbrixCodeDocument::Listener
{
public:
    explicit Pimpl (COmbrixCodeEditorComponent& ownerEditor) : owner (ownerEditor) {}

    void timerCallback() override { owner.newTransaction(); }

    void handleAsyncUpdate() override { owner.TokenizeLines (nullptr, true); }

    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override
    {
        // Any bar other than the vertical one is taken as the horizontal one. A line is cut to a
        // whole number, 12.7 becoming 12, while a column is passed on with its fraction.
        if (bar == &owner.verticalScrollBar)
            owner.scrollToLineInternal ((int) newRangeStart);
        else
            owner.scrollToColumnInternal (newRangeStart);
    }

    void codeDocumentTextInserted (const juce::String& newText, int insertIndex) override
    {
        // Five characters inserted at 10 are reported as the range 10 to 15.
        owner.codeDocumentChanged (insertIndex, insertIndex + newText.length());
    }

    void codeDocumentTextDeleted (int startIndex, int endIndex) override
    {
        owner.codeDocumentChanged (startIndex, endIndex);
    }

private:
    // The editor must outlive this object.
    COmbrixCodeEditorComponent& owner;
};

