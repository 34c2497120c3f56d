#pragma once

#include "app/shell/CAudioComponent.h"

// The designer's audio device and MIDI inputs: what is kept of the author's
// choice (the stored device state, the chosen MIDI inputs and the inputs that
// are absent for now but kept until they come back), and opening and closing
// the device with those inputs. Message thread.
class CDesignerAudio
{
public:
    // What the audio needs of the component that plays through the device:
    // the device manager, and opening and closing the device with that
    // component as its source.
    class Device
    {
    public:
        virtual ~Device() = default;
        virtual juce::AudioDeviceManager& GetDeviceManager() = 0;
        // Opens the device for the channels from the state, or the default
        // device when there is none or it cannot be opened. Answers why no
        // device opened (the framework's text; empty when one did, or when
        // there was none to open).
        virtual juce::String OpenDevice (int inputChannels, int outputChannels, const juce::XmlElement* state) = 0;
        // Closes the device; nothing when it is not open.
        virtual void CloseDevice() = 0;
    };

    // The device of an audio component (its channels and shutdown).
    class ComponentDevice : public Device
    {
    public:
        explicit ComponentDevice (CAudioComponent& component) : owner (component) {}
        juce::AudioDeviceManager& GetDeviceManager() override { return owner.deviceManager; }
        juce::String OpenDevice (int inputChannels, int outputChannels, const juce::XmlElement* state) override;
        void CloseDevice() override { owner.ShutdownAudio(); }

    private:
        CAudioComponent& owner;
    };

    // Neither is owned; both outlive this object. The collector is registered
    // as the MIDI callback of every enabled input.
    CDesignerAudio (Device& device, juce::MidiInputCallback& collector);

    // Opens the device (with the stored state when there is one) and enables
    // the chosen MIDI inputs.
    void StartAudio();
    // Closes the device and disables the MIDI inputs; nothing unless running.
    void StopAudio();
    bool IsAudioRunning() const noexcept { return audioRunning; }
    // After StartAudio: one line for the author when no device with an
    // output channel is open (no sound card, no sound server), naming the
    // device type and the reason; empty when the device plays.
    juce::String DescribeMissingOutput();

    // Enables each chosen input and registers the collector for it; an empty
    // name registers it for all inputs, a name no present device has is
    // skipped and stays chosen.
    void EnableChosenMIDIDevices();
    // Unregisters the collector from every input and disables each.
    void DisableChosenMIDIDevices();
    // The chosen inputs become those the device manager has enabled now.
    void StoreEnabledMIDIDevices();
    // Takes the name-only "MIDIINPUT" elements out of a state and answers
    // their names; empty for no state.
    static juce::StringArray CollectMidiInputNames (juce::XmlElement* state);
    // Enables every present input whose name matches one of the names
    // (ignoring case); the list is emptied.
    void EnableMidiInputsByName (juce::StringArray& names);
    // The names the state's "MIDIINPUT" elements carry; nothing for no state.
    void ReadMidiInputNames (const juce::XmlElement* state);
    // Adds the stored state's inputs that are not present now, once each.
    void RememberAbsentMidiInputs();
    // A name-only "MIDIINPUT" for each remembered input the state lacks.
    void AddRememberedMidiInputs (juce::XmlElement* state);
    // Writes a state to the log between a start and a finish line.
    static void LogAudioManagerSettings (const juce::XmlElement* state);
    // After the preferences dialog: keeps what the author chose there and
    // closes the device unless a test runs.
    void PreferencesPanelClosed (bool buildStateBusy);

    // Takes a device state as XML text; text that does not parse as a device
    // state leaves the stored state as it was and answers false.
    bool SetStoredAudioState (const juce::String& xmlText);
    const juce::XmlElement* GetStoredAudioState() const noexcept { return storedAudioState.get(); }
    juce::StringArray& GetChosenMidiInputs() noexcept { return chosenMidiInputs; }
    const juce::StringArray& GetRememberedAbsentMidiInputs() const noexcept { return rememberedAbsentMidiInputs; }

    // The device state that a test client is sent: the stored one with the
    // remembered inputs, else the device manager's own; null when it has none.
    std::unique_ptr<juce::XmlElement> CreateStateToSend();
    // A test client takes the designer's state: the device manager is set
    // up from it, its inputs become the chosen ones and the device is closed
    // again until the module under test plays.
    void ApplyReceivedState (const juce::XmlElement& state);

private:
    Device& device;
    juce::MidiInputCallback& collector;
    std::unique_ptr<juce::XmlElement> storedAudioState;
    juce::StringArray chosenMidiInputs, storedStateMidiInputNames, rememberedAbsentMidiInputs;
    bool audioRunning = false;
    // Why the last StartAudio opened no device; empty when it did or did not say.
    juce::String lastOpenError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDesignerAudio)
};
