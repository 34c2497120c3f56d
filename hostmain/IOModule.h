#pragma once

#include "objects/OmbrixKeyboard.h"
#include "runtime/rack/JavaModule.h"

class OmbrixButton;

// The host's built-in input/output panel: a Java module whose module file
// and background tile the program carries (class "ombrix/system/IOPanel",
// 921 x 149, 33 jacks). It keeps tempo, time signature and play position for
// the host's audio code and the plug-in host's play head, pauses and resumes
// the Java mixing (deferred from other threads), answers the rack that it
// fills its cabinet, cannot be removed or moved and is built in, and handles
// its three panel buttons. The rack makes it in its special cabinet
// (CabinetMgr::CreateSpecialCabinets); callers hold it weakly. Message
// thread, except the deferred PauseMixing.
class IOModule : public JavaModule,
                 public OM_MidiMessageListener,
                 public juce::Button::Listener
{
public:
    static constexpr const char* fixedUuid = "18d51667907d40449df0ea8f414ce103";
    static constexpr double minimumTempo = 1.0, maximumTempo = 450.0;

    explicit IOModule (OmbrixObjects* record);
    // The same from another module file (a file without a height gives a
    // panel 127 high).
    IOModule (OmbrixObjects* record, const juce::MemoryBlock& moduleFile);
    ~IOModule() override;

    // Clamped to 1 .. 450; the Java side hears only a changed tempo.
    void SetTempo (double bpm);
    // Deferred: for threads other than the message thread; the last request
    // before the next update counts.
    void PauseMixing (bool pause, bool deferred);

    // ---- Module
    bool FillsCabinetWidth() override { return true; }
    bool CanBeRemoved() override { return false; }
    int GetModuleWidth() override { return layoutWidth; }
    // Mappings of controls named with "Snap-" go with the preset; the others
    // (and no control) stay with the perform mappings.
    bool IsGlobalMappingControl (OmbrixComponent* control) override;
    bool IsMovable() override { return false; }
    bool AllowsControlUndo() const override { return false; }
    bool IsBuiltInModule() override { return true; }
    bool SupportsVariationsFlag() override { return false; }
    void ShowModuleHelp() override;
    // The rack keeps the module when it is cleared: its state as loaded, no
    // note tapes, its multi-jacks off their busses.
    void ResetModule() override;
    // Pauses the Java mixing (on the message thread) while the rack clears.
    void HoldForPresetLoad (bool hold) override { PauseMixing (hold, false); }

    void paint (juce::Graphics& g) override;
    void handleAsyncUpdate() override;
    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button*) override {}
    void HandleMidiMessage (const juce::MidiMessage& message) override;

    // Read by the plug-in host's play head.
    double tempo = 120.0;
    int timeSignatureNumerator = 4, timeSignatureDenominator = 4;
    juce::int64 playPositionSamples = 0;

    bool IsMixingPaused() const noexcept { return mixingPaused; }
    const juce::MidiBuffer& GetMidiInput() const noexcept { return midiInput; }
    const juce::Image& GetTileImage() const noexcept { return tileImage; }
    juce::Label& GetStatusLabel() noexcept { return statusLabel; }
    OmbrixComponent* GetPanelControl (int index) const { return panelControls[index].get(); }

    // Where the variations menu opens for a button: below it on the screen.
    static juce::Point<int> MenuPositionBelow (juce::Component& button);
    // What the variation buttons ask of the rack's variations store: set by
    // the program that has one (none by default).
    std::function<void()> askForVariationName;
    std::function<void (juce::Point<int>)> showVariationsMenu;

    // The carried module file and tile.
    static juce::MemoryBlock CarriedModuleFile();

private:
    void LookUpJavaMethods();
    void MakeMidiOutBuffer();
    void ChooseRecordingFolder();

    jmethodID mixSamplesMethod = nullptr, pauseMixingMethod = nullptr, setPlayingMethod = nullptr,
              setTempoMethod = nullptr, setTimeSignatureMethod = nullptr, setPlayPositionMethod = nullptr,
              getNumMidiOutputMessagesMethod = nullptr, getMidiOutputMessagesMethod = nullptr;

    juce::HeapBlock<juce::int32> midiOutStorage;
    int midiOutCapacity = 0;
    jobject midiOutBuffer = nullptr;

    juce::Image tileImage;
    juce::Label statusLabel;
    bool firstUpdatePending = false;
    int layoutWidth = 0;
    std::atomic<bool> pauseRequestPending { false };
    std::atomic<bool> requestedPause { false };
    bool mixingPaused = false;

    jclass byteBufferClass = nullptr;
    jmethodID orderMethod = nullptr, asDoubleBufferMethod = nullptr, asIntBufferMethod = nullptr;
    jobject littleEndianOrder = nullptr;

    juce::ValueTree blankState { "blankState" };
    juce::MidiBuffer midiInput;
    // "Save Variation", "Variation Name Selector", "Select Record Folder".
    juce::WeakReference<OmbrixComponent> panelControls[3];

    JUCE_DECLARE_WEAK_REFERENCEABLE (IOModule)
    JUCE_DECLARE_NON_COPYABLE (IOModule)
};
