/*
 * Stands in for the program around the test-mode road, so that the road can be driven without
 * windows, builds or an engine. A test sets the plain answer fields, lets the road call the
 * overrides, then reads the counters and lists they filled. Queries that would hand out live
 * objects answer null, apart from the audio pointer, which a test may set.
 */
#pragma once

#include "app/shell/CTestModeRoad.h"

// The test-mode road's host for tests: it answers with plain fields and
// writes down what the road asks of it. PostAction may come from a pipe
// reader thread; the rest runs on the test's thread.
struct RecordingRoadHost : public CTestModeRoad::Host
{
    bool client = false, debugClient = false, profileClient = false;
    bool canBuild = true, backgroundBuild = false, debugging = false, logForwarding = false;
    int debuggerPort = -1;
    juce::String projectPath, packageName { "com.maker.osc" };
    juce::Uuid moduleId { juce::Uuid::null() };
    // Not owned: whoever sets it keeps the object alive for as long as the road may ask for it.
    CDesignerAudio* audio = nullptr;

    // What the road did.
    juce::StringArray output, clientLines;
    juce::Array<bool> queuedBuilds;
    juce::Array<int> clientPorts, polyphonies;
    // Plain counters without a lock, so the calls that change them have to stay on the test's
    // thread.
    int menuRebuilds = 0, buildSaves = 0, settingsSaves = 0, projectSaves = 0, debuggingStops = 0,
        releases = 0, repaints = 0, engineListening = 0, audioStarts = 0, backgroundContinues = 0,
        tempoWindowShows = 0;
    bool loggedIn = false;

    juce::StringArray Actions()
    {
        // The list is copied while the lock is held, so the caller can walk the result while a
        // reader thread goes on adding messages.
        const juce::ScopedLock sl (actionLock);
        return actions;
    }
    bool HasAction (const juce::String& action) { return Actions().contains (action); }

    bool IsAnyClient() override { return client || debugClient || profileClient; }
    bool IsDebugClient() override { return debugClient; }
    bool IsProfileClient() override { return profileClient; }
    void PostAction (const juce::String& message) override
    {
        const juce::ScopedLock sl (actionLock);
        actions.add (message);
    }
    void RebuildMenus() override { ++menuRebuilds; }
    void ShowOutput (const juce::String& text) override { output.add (text); }
    // Lines shown before this call are lost to the test. The counter goes up here and down in
    // StopListeningToEngine, so 0 means that the two calls are balanced.
    void ClearOutputAndListenToEngine() override { output.clear(); ++engineListening; }
    void StopListeningToEngine() override { --engineListening; }
    void ShowClientLogLine (const juce::String& line) override { clientLines.add (line); }
    bool IsLogForwardingOn() override { return logForwarding; }
    bool CanBuild() override { return canBuild; }
    // Saving succeeds here every time; the refusal a test can choose is canBuild.
    bool SaveBeforeBuild() override { ++buildSaves; return true; }
    void QueueTestBuild (bool debug) override { queuedBuilds.add (debug); }
    bool IsBackgroundBuild() override { return backgroundBuild; }
    void ContinueBackgroundBuild() override { ++backgroundContinues; }
    void DeleteCompileFolder() override {}
    void PublishModuleFile (const juce::String&) override {}
    CEditableModule* GetEditableModule() override { return nullptr; }
    juce::String GetModulePackageName() override { return packageName; }
    int RemoveExtraModules (const juce::String& name) override { removedPackages.add (name); return 0; }
    juce::StringArray removedPackages;
    juce::Uuid GetTestModeModuleUUID() override { return moduleId; }
    juce::String GetProjectPath() override { return projectPath; }
    void SaveProject() override { ++projectSaves; }
    void MarkProjectModified() override { ++modifiedMarks; }
    int modifiedMarks = 0;
    bool IsUserLoggedIn() override { return loggedIn; }
    void SaveSettingsNow() override { ++settingsSaves; }
    bool UsesOpenGL() override { return false; }
    bool IsDebugging() override { return debugging; }
    void OnDebuggingStopped() override { ++debuggingStops; }
    void ReleaseDebuggee() override { ++releases; }
    void RepaintSource() override { ++repaints; }
    // Taking over a client's port also turns log forwarding off, so a test that sets logForwarding
    // must expect IsLogForwardingOn to answer false afterwards.
    void UseClientDebuggerPort (int port) override { clientPorts.add (port); logForwarding = false; }
    int GetDebuggerPort() override { return debuggerPort; }
    CGuiDesignerPanel* GetDesignPanel() override { return nullptr; }
    CTrellaneCabinetManager* GetCabinetManager() override { return nullptr; }
    CDesignerAudio* GetDesignerAudio() override { return audio; }
    void StartAudio() override { ++audioStarts; }
    void SetPolyphony (int voices) override { polyphonies.add (voices); }
    void ShowTempoWindow() override { ++tempoWindowShows; }
    void ReleaseUnusedClassLoaders() override {}
    juce::ResizableWindow* GetMainWindow() override { return nullptr; }

private:
    // Guards actions only. Both are private, so a test reaches the list through Actions or
    // HasAction and cannot skip the lock.
    juce::CriticalSection actionLock;
    juce::StringArray actions;
};
