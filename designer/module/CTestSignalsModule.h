#pragma once

#include "services/CGlobalsClient.h"
#include "host/audio/CMainAudioPath.h"
#include "objects/OmbrixKeyboard.h"
#include "runtime/rack/JavaModule.h"

#include <atomic>

//==============================================================================
// The test-signal source beside the module under test: a rack module whose
// panel and per-sample work are the built-in Java module, and whose native
// side plays audio files, hands each 48 kHz block and its MIDI to the Java
// engine, and keeps the transport, the progress bar and the saved settings in
// step with the Java controls.
//
// The message thread makes and destroys it and runs its controls; the audio
// thread runs ProcessBlock and the file player.
class CTestSignalsModule : public JavaModule,
                           public CGlobalsClient,
                           public CTestSignalsProcessor,
                           public juce::Button::Listener,
                           public juce::Timer,
                           public juce::Slider::Listener,
                           public OM_MidiMessageListener
{
public:
    static constexpr int moduleWidth = 172;
    static constexpr int moduleHeight = 360;
    static constexpr int firstEventInts = 400;

    // Publishes itself on the audio path (when there is one) as the source of
    // the main callback, until it is destroyed or replaced.
    CTestSignalsModule (OmbrixObjects* record, CGlobalsServer* services,
                        CMainAudioPath* audioPath = CMainAudioPath::GetProcessPath());
    ~CTestSignalsModule() override;

    bool IsLoaded() const noexcept { return mixSamplesMethod != nullptr; }

    // ---- The audio path (audio thread).
    bool IsFileSourceSelected() const override { return fileSourceSelected.load(); }
    bool IsFilePlaying() const override { return playing.load(); }
    void SetFilePlaying (bool shouldPlay) override { playing = shouldPlay; }
    bool IsFileLooping() const override { return looping.load(); }
    juce::AudioTransportSource& GetTransportSource() override { return transportSource; }
    void ProcessBlock (int count, float* left, float* right, juce::MidiBuffer& midi) override;
    // Sizes the sample and event stores for blocks up to `samples` (message
    // thread, with the device stopped), so the audio thread need not grow them.
    void PrepareForBlocks (int samples) override;

    // ---- Controls, file player and settings (message thread).
    void ResetPlayback (bool restartTimer);
    void LoadAudioFile (const juce::String& path);
    void RestoreSettings (const juce::ValueTree& settings);
    void SaveSettings (juce::ValueTree& settings);
    void RestoreState (juce::ValueTree& state) override;
    juce::String GetAudioFilePath() const { return audioFilePath; }
    int GetBufferCapacity() const noexcept { return bufferCapacity; }
    int GetEventArrayLength() const noexcept { return eventArrayLength; }
    jintArray GetEventArray() const noexcept { return eventArray; }

    // MIDI from the on-screen keyboard: played at the start of the next block.
    void HandleMidiMessage (const juce::MidiMessage& message) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback() override;
    void mouseUp (const juce::MouseEvent& e) override;
    int GetModuleWidth() override { return moduleWidth; }
    bool CanBeRemoved() override { return false; }

    // For the design pane's test mode: a module of the built-in file, or null
    // when its Java class did not load; and the playback reset of one.
    static std::unique_ptr<Module> MakeForTestMode (OmbrixObjects* record, CGlobalsServer* services);
    static void ResetPlaybackOf (Module& testSignals, bool restartTimer);

    // The built-in module file.
    static const void* GetModuleFileData();
    static size_t GetModuleFileSize();

private:
    void GrowSampleBuffers (JNIEnv* env, int count);
    void GrowEventArray (JNIEnv* env, int events);
    void DeleteJavaReferences();
    void ListenToControls();

    // The pending keyboard messages: a lock-free queue from the message
    // thread to the audio thread.
    struct TPendingMessage
    {
        juce::uint8 bytes[3] = {};
        int size = 0;
    };
    static constexpr int pendingCapacity = 256;

    jmethodID mixSamplesMethod = nullptr;
    int bufferCapacity = 0;
    jintArray eventArray = nullptr;
    int eventArrayLength = 0;
    std::vector<jint> eventStaging;
    std::unique_ptr<double[]> leftSamples, rightSamples;
    jobject leftBuffer = nullptr, rightBuffer = nullptr;
    juce::AbstractFifo pendingFifo { pendingCapacity };
    TPendingMessage pendingMessages[pendingCapacity];
    bool loggedException = false;

    juce::String audioFilePath;
    std::atomic<bool> fileSourceSelected { false };
    std::atomic<bool> playing { false };
    std::atomic<bool> looping { false };
    juce::AudioFormatManager formatManager;
    juce::AudioTransportSource transportSource;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    double lastShownPosition = 0.0;
    double fileLengthSeconds = 0.0;
    juce::Slider* progressSlider = nullptr;
    CMainAudioPath* audioPath = nullptr;
    // The rack's MIDI hook, read by the audio thread; the rack outlives its
    // modules. Null without a rack.
    class MidiMappingHook* midiHook = nullptr;
    bool loggedKeyboardMidi = false;
    CTestSignalsProcessor* publishedLink = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CTestSignalsModule)
};
