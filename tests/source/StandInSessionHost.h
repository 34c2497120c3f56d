#pragma once

#include "source/CSourceDebugSession.h"
#include "editor/CCodeEditor.h"

#include <atomic>
#include <memory>

// The pane around a debugging session, in place of the designer's: the editor
// tabs the session debugs, and nothing done for what it reports. A test
// overrides the reports it records.
class TStandInSessionHost : public CSourceDebugSession::Host
{
public:
    juce::OwnedArray<CCodeEditor> tabs;
    // Cleared when the session goes: work still queued then is dropped, as it
    // would run on in the next test's message loop.
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>> (true);

    // A tab of the program's source, as the pane lays one out.
    CCodeEditor& AddTab (CGlobalsServer& server, const juce::String& text, const juce::String& name = {})
    {
        auto* editor = tabs.add (new CCodeEditor (&server));
        editor->tabName = name;
        editor->setSize (900, 300);
        editor->ReplaceAllText (text, false);
        return *editor;
    }

    const juce::OwnedArray<CCodeEditor>& GetDebuggedTabs() const override { return tabs; }
    void ShowDebuggedTab (CCodeEditor&) override {}
    void RepaintPane() override {}
    void PostPaneMessage (const juce::String&) override {}
    void RunOnMessageThread (std::function<void()> work) override
    {
        juce::MessageManager::callAsync ([open = open, work = std::move (work)] { if (*open) work(); });
    }
    void ReportBreakpointHit (const TDebugLocation&) override {}
    void ReportStepCompleted (const TDebugLocation&) override {}
    void ReportExecutionPaused() override {}
    void ReportExecutionResumed() override {}
    void ReportCallStack (const TJdwpID&) override {}
    void ListDefinitions (const TBrowseInfo&) override {}
    void LaunchDebuggerThread() override {}
};
