#pragma once

#include "services/CGlobalsClient.h"
#include "debugger/TDebugLocation.h"
#include "ui/lists/CIxoListbox.h"
#include "ui/panes/CPaneResizerBar.h"

// The threads of the stopped virtual machine beside the call stack of the
// chosen thread, with a bar between the two lists. Choosing a thread reports
// its innermost frame, choosing a frame that frame, to the listeners (the
// output pane). The lists work on copies of the debugger's call stacks.
// Message thread only.
class CThreadsSubPane : public juce::Component,
                        public CGlobalsClient,
                        public CIxoListbox::Listener,
                        public CPaneResizerBar::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void FrameSelected (const TDebugLocation& location, const TJdwpID* frameID)
        {
            juce::ignoreUnused (location, frameID);
        }
    };

    static constexpr int barWidth = 2;
    static constexpr int minimumListWidth = 150;

    explicit CThreadsSubPane (CGlobalsServer* server);
    ~CThreadsSubPane() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    // Lists the virtual machine's threads again and selects the one that
    // stopped at the location.
    void RefreshThreads (const TDebugLocation& location);
    // Selects the thread row with that id again, which reloads its call stack.
    void SelectThreadRow (const juce::Uuid& rowID);
    // Empties both lists.
    void ClearLists();

    CIxoListbox& GetThreadsList() noexcept { return threadsList; }
    CIxoListbox& GetCallStackList() noexcept { return callStackList; }
    CPaneResizerBar& GetResizerBar() noexcept { return resizerBar; }
    TJdwpID GetSelectedThreadID() const noexcept { return selectedThreadID; }

    void resized() override;
    void ListboxRowSelected (CIxoListbox* list, int row, const juce::Uuid& id, const juce::String& text) override;
    void ResizerBarMoved (CPaneResizerBar* bar) override;

private:
    void ReportFrame (const TDebugLocation& location, const TJdwpID& frameID);

    CIxoListbox threadsList, callStackList;
    CPaneResizerBar resizerBar { true };
    double splitRatio = 0.4;
    TJdwpID selectedThreadID = 0;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CThreadsSubPane)
};
