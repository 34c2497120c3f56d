#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/CBasePane.h"
#include "ui/lists/CIxoListbox.h"
#include "debugger/TDebugLocation.h"

//==============================================================================
// The pane that shows the build log: every line of compiler and jar output and
// every build, test and status line of the controller, one row each. A click
// on a row goes to the pane's listeners (the controller, which has the source
// pane show the line a compiler message names).
//
// Text for the log reaches the pane on its own path: AddOutputText on the
// message thread, PostOutputPaneMessage from any thread. The pane's own
// control messages travel on its action broadcaster, so no line that a tool
// or a module prints can act as one. Message thread unless a member says
// otherwise.
class COutputPane : public CBasePane,
                    public CIxoListbox::Listener,
                    public juce::ActionListener,
                    public juce::ActionBroadcaster,
                    private juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OutputLineSelected (int row, const juce::Uuid& rowId, const juce::String& text) { juce::ignoreUnused (row, rowId, text); }
        virtual void OutputLineClicked (int row, const juce::Uuid& rowId, const juce::MouseEvent& e, const juce::String& text) { juce::ignoreUnused (row, rowId, e, text); }
        virtual void DebugLocationSelected (const TDebugLocation& location) { juce::ignoreUnused (location); }
    };

    explicit COutputPane (CGlobalsServer* server);
    ~COutputPane() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    // Appends the text to the log, one row per line: "\n\r" and "\r\n" are one
    // break, a lone "\r" or "\n" another. Each row is also logged as
    // "Output: " + row.
    void AddOutputText (const juce::String& text) override;
    // Any thread: the text is added later on the message thread, unless a
    // background compile or a debugging run that the source pane launched
    // itself is collecting output then.
    void PostOutputPaneMessage (const juce::String& text) override;
    // The text of a log row; "" when there is none.
    juce::String GetOutputItemText (int row) override;
    int GetNumOutputRows() const;
    void ClearOutput();

    CIxoListbox& GetOutputList() noexcept { return outputList; }

    void resized() override;
    void PaintBody (juce::Graphics& g, int width, int height) override;
    void actionListenerCallback (const juce::String& message) override;
    void ListboxRowSelected (CIxoListbox* list, int row, const juce::Uuid& id, const juce::String& text) override;
    void ListboxItemClicked (CIxoListbox* list, int row, const juce::MouseEvent& e) override;

private:
    void handleAsyncUpdate() override;

    CIxoListbox outputList;
    juce::Array<Listener*> listeners;

    juce::CriticalSection postedLock;
    juce::StringArray postedTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (COutputPane)
};
