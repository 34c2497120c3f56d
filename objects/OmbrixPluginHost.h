#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "host/dialogs/SafeMsgDialog.h"
#include <atomic>
#include <memory>

// A plug-in a Java module hosts: loaded from a VST3 file (the user picks one
// when the file holds several), fed audio and MIDI block by block from Java,
// driven by parameters, programs and state. The host is also the desktop
// window in which the plug-in's editor shows; the window follows the
// designer's main window and steps aside while a dialog is up.
//
// Java threads call the processing, MIDI, parameter, program and state
// operations at once; the host lock guards every call into the plug-in.
// Loading and the window belong to the message thread.
class OmbrixPluginHost : public OmbrixComponent,
                         public juce::DocumentWindow,
                         public juce::AudioProcessorListener,
                         public juce::ActionListener,
                         public juce::Timer,
                         public juce::AudioPlayHead,
                         public SafeDialogListener,
                         public juce::CriticalSection
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int defaultBlockSize = 128;
    static constexpr int processChannels = 4;

    explicit OmbrixPluginHost (OmbrixObjects* record);
    ~OmbrixPluginHost() override;

    // ---- Loading (message thread). Load does the whole load; with index -1
    // on a file of several plug-ins it asks the user and, having no other
    // thread to wait on, runs the message loop until the answer comes. The
    // natives split it instead: BeginLoad finds the descriptions and, when
    // the user must choose, shows the choice and answers choosing;
    // FinishChoice gives the chosen index (or -1); LoadDescription loads.
    bool Load (const juce::String& path, int index);
    enum class LoadStep { failed, ready, choosing };
    LoadStep BeginLoad (const juce::String& path, int index);
    int FinishChoice();
    bool LoadDescription (int index);
    // Signalled when the choice dialog is answered or given up.
    std::shared_ptr<juce::WaitableEvent> GetChoiceEvent() const { return choiceEvent; }

    // Tests answer the choice dialog through this: called once it is shown.
    static std::function<void (SafeMsgDialog&)>& ChoiceShown();

    // ---- Processing (the module's processing thread).
    // The four arrays of Java, one a channel; an array that is empty or
    // shorter than a block is left alone. False when no block was processed.
    struct ChannelArray
    {
        float* samples = nullptr;
        int length = 0;
    };
    bool ProcessSamples (ChannelArray (&channels)[processChannels]);
    // Groups of status, data 1, data 2 and sample offset.
    void SetMidiData (const jint* values, int count);
    juce::Array<jint> GetMidiData() const;
    void SetBufferSize (int samples);
    int GetBufferSize() const noexcept { return blockSize; }

    // ---- Parameters, programs and state (any thread).
    void SetParameterValue (int index, float value);
    float GetParameterValue (int index);
    juce::StringArray GetParameterNames();
    int GetNumChannels (bool inputs);
    juce::StringArray GetProgramNames();
    int GetProgram();
    int GetNumPrograms();
    void SetProgram (int index);
    juce::MemoryBlock GetState();
    void SetState (const void* data, int size);
    juce::String GetName();
    juce::String GetManufacturer();
    int GetLastChangedParameter() const noexcept { return lastChangedParameter.load(); }
    void ClearLastChangedParameter() noexcept { lastChangedParameter = -1; }
    int GetPluginIndex() const noexcept { return pluginIndex; }
    bool WasLoadCanceled() const noexcept { return loadCanceled; }
    bool IsLoaded() const;
    juce::AudioPluginInstance* GetPlugin() const noexcept { return plugin.get(); }
    static juce::String GetPluginPath (int type);

    // ---- The editor window (message thread).
    void Show();
    void Close();
    bool ShowingEditor() const;
    void SetEditorRect (juce::Rectangle<int> rectangle);
    juce::Rectangle<int> GetEditorRect();
    bool IsHiddenForDialog() const noexcept { return hiddenForDialog; }
    int GetHideCount() const noexcept { return hideCount; }
    // The one plug-in editor window open in the process, or null.
    static OmbrixPluginHost* GetCurrentPluginWindow();

    // ---- Framework callbacks.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    juce::Optional<PositionInfo> getPosition() const override;
    void actionListenerCallback (const juce::String& message) override;
    void timerCallback() override;
    void visibilityChanged() override;
    void closeButtonPressed() override;
    bool closeButtonPressed (const juce::String& dialogId) override { return SafeDialogListener::closeButtonPressed (dialogId); }
    int getDesktopWindowStyleFlags() const override;
    float getDesktopScaleFactor() const override { return 1.0f; }
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;

private:
    juce::Component* FindOwner() const;
    void ListenToBroadcasters (bool listen);
    // Closing steps that also run before a load: the window hidden, its
    // bounds kept.
    void HideWindowKeepingBounds();
    void UnloadPlugin();
    void LogOnce (bool& logged, const juce::String& line);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::atomic<bool> loading { false };
    int blockSize = defaultBlockSize;
    // Samples processed since the load: the play head's position.
    std::atomic<juce::int64> samplesProcessed { 0 };
    juce::AudioBuffer<float> processBuffer;
    int numChannels = 0;
    juce::MidiBuffer midiBuffer;
    bool midiSet = false;
    juce::Array<float> parameterCache;
    std::atomic<int> lastChangedParameter { -1 };
    int pluginIndex = -1;
    int choiceResult = -1;
    bool loadCanceled = false;
    std::unique_ptr<SafeMsgDialog> choiceDialog;
    juce::StringArray choiceNames;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    juce::PluginDescription loadedDescription;
    std::shared_ptr<juce::WaitableEvent> choiceEvent;
    bool choosing = false;
    bool loggedShortArray = false;
    bool loggedMidiLength = false;

    juce::Component::SafePointer<juce::Component> owner;
    // The preset manager's broadcaster while the window listens to it.
    juce::ActionBroadcaster* listenedPresets = nullptr;
    juce::Rectangle<int> editorRect;
    bool editorRectValid = false;
    bool hiddenForDialog = false;
    int hideCount = 0;
    bool hiddenForMinimise = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixPluginHost)
    JUCE_DECLARE_NON_COPYABLE (OmbrixPluginHost)
};
