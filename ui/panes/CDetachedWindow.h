#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/TDetachedPaneRecord.h"

class CBasePane;

// The top-level window of a detached pane: a native title bar, a task-bar
// entry, and the main window's commands and key bindings.
class CDetachedWindow : public juce::ResizableWindow,
                        public juce::DragAndDropContainer,
                        public juce::ApplicationCommandTarget,
                        public juce::KeyListener
{
public:
    // The pane is not owned; its owner keeps it.
    CDetachedWindow (const juce::String& name, CBasePane* pane);
    ~CDetachedWindow() override;

    void SetCommandManager (juce::ApplicationCommandManager* manager) noexcept { commandManager = manager; }
    void SetCommandTarget (juce::ApplicationCommandTarget* target) noexcept { commandTarget = target; }
    CBasePane* GetPane() const noexcept { return pane; }

    void userTriedToCloseWindow() override;
    void minimisationStateChanged (bool isNowMinimised) override;
    int getDesktopWindowStyleFlags() const override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::ResizableWindow::keyPressed;

    // The style flags of every detached window: task-bar entry, native title
    // bar, resizable, minimise, maximise and close buttons.
    static constexpr int styleFlags = 0xF9;

private:
    CBasePane* pane;                                           // not owned
    juce::ApplicationCommandTarget* commandTarget = nullptr;   // not owned
    juce::ApplicationCommandManager* commandManager = nullptr; // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDetachedWindow)
};

// Builds and shows the window of a pane that leaves its row. The pane owns the
// window; owner is the main window, over which the new window is centred.
void CreateDetachedWindow (CBasePane* pane, juce::Component* owner, const TDetachedPaneRecord& record,
                           juce::ApplicationCommandManager* commandManager,
                           juce::ApplicationCommandTarget* commandTarget);
