#pragma once

#include "services/CEmptyGlobalsServer.h"
#include "designer/controls/CEditableControl.h"
#include <vector>

// Services that keep a selection of controls as the module does, the primary
// control first, and answer the selection questions from it.
class TSelectionServices : public CEmptyGlobalsServer
{
public:
    std::vector<CEditableControl*> selection;
    // Selection marks are hidden unless a test shows them.
    float selectionRectOpacity = 0.0f;
    bool showSelectionRects = false;

    float GetSelectionRectOpacity() override
    {
        CEmptyGlobalsServer::GetSelectionRectOpacity();
        return selectionRectOpacity;
    }
    bool GetShowSelectionRects() override
    {
        CEmptyGlobalsServer::GetShowSelectionRects();
        return showSelectionRects;
    }

    int GetControlSelectionState (const CEditableControl* c) override
    {
        for (size_t i = 0; i < selection.size(); ++i)
            if (selection[i] == c)
                return i == 0 ? 1 : 2;
        return 0;
    }
    int GetNumSelectedControls() override { return (int) selection.size(); }
    bool IsControlSelected (const CEditableControl* c) override { return GetControlSelectionState (c) != 0; }
    juce::Uuid GetSelectedControlId() override { return selection.empty() ? juce::Uuid::null() : selection.front()->GetUUID(); }
    void GetSelectedControls (juce::Array<CEditableControl*>& result) override
    {
        for (auto* c : selection)
            result.add (c);
    }
};
