// The designer's audio on its own: a small audio component with the offline
// device type plays the controller's part, and a recording device shows the
// order in which the device is opened and closed.

#include "app/shell/CDesignerAudio.h"
#include "support/LogCapture.h"
#include "support/audio/OfflineAudioDevice.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>

using trellane_test::OfflineAudioIODeviceType;

namespace
{
// An audio component whose device manager knows only the offline device
// type, so that the default device is an offline one; it counts its blocks.
struct CountingAudioComponent : public CAudioComponent
{
    // JUCE creates the platform's own device types only while the manager's list is empty, so
    // adding this type first keeps real hardware out of the tests.
    CountingAudioComponent() { deviceManager.addAudioDeviceType (std::make_unique<OfflineAudioIODeviceType>()); }
    // Shut down in this destructor, while the overrides and counters of this class still exist, so
    // that no audio callback can reach a half-destroyed object.
    ~CountingAudioComponent() override { ShutdownAudio(); }
    void prepareToPlay (int, double sampleRate) override { preparedRate = sampleRate; }
    // JUCE does not promise a cleared buffer, so a source with nothing to play has to silence its
    // region itself.
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        ++blocks;
        info.clearActiveBufferRegion();
    }
    void releaseResources() override {}

    int blocks = 0;
    double preparedRate = 0.0;
};

// Wires the audio under test to a real device manager. Members are built top to bottom and
// destroyed in reverse, so the component and the collector must stay declared above the device and
// the audio that are constructed from them.
struct DesignerAudioRig
{
    // Runs before any member is destroyed. Tests may stop the audio themselves as well, since a
    // second stop does nothing.
    ~DesignerAudioRig() { audio.StopAudio(); }

    juce::AudioDeviceManager& Devices() { return component.deviceManager; }

    CountingAudioComponent component;
    juce::MidiMessageCollector collector;
    CDesignerAudio::ComponentDevice device { component };
    CDesignerAudio audio { device, collector };
};

// Writes down every opening and closing instead of touching a device.
struct RecordingAudioDevice : public CDesignerAudio::Device
{
    juce::AudioDeviceManager& GetDeviceManager() override { return manager; }
    // Each call becomes one string: two inputs and two outputs with a state give "open 2 2
    // DEVICESETUP", without a state "open 2 2". The empty result follows JUCE's convention for an
    // opening without an error.
    juce::String OpenDevice (int inputs, int outputs, const juce::XmlElement* state) override
    {
        calls.add ("open " + juce::String (inputs) + " " + juce::String (outputs) + (state != nullptr ? " " + state->getTagName() : juce::String()));
        return {};
    }
    void CloseDevice() override { calls.add ("close"); }

    juce::AudioDeviceManager manager;
    juce::StringArray calls;
};

// The result is null if the text is not well-formed XML, so the literals passed in have to parse.
std::unique_ptr<juce::XmlElement> AudioStateFrom (const char* text)
{
    return juce::parseXML (juce::String (text));
}
} // namespace

TEST (DesignerAudio, StartOpensWithTheStoredStateOrTheDefaultAndStopClosesOnce)
{
    RecordingAudioDevice device;
    juce::MidiMessageCollector collector;
    CDesignerAudio audio (device, collector);

    audio.StartAudio();
    EXPECT_TRUE (audio.IsAudioRunning());
    EXPECT_EQ (juce::StringArray ({ "open 0 2", "open 2 2" }), device.calls) << "no state: outputs first, then both";
    audio.StopAudio();
    audio.StopAudio();
    EXPECT_EQ (juce::StringArray ({ "open 0 2", "open 2 2", "close" }), device.calls) << "a second stop does nothing";

    // Forgets the first run's calls, so that the next comparison sees only what the stored state
    // causes.
    device.calls.clear();
    ASSERT_TRUE (audio.SetStoredAudioState ("<DEVICESETUP deviceType=\"Offline\"/>"));
    audio.StartAudio();
    // A stored state is passed along in a single opening of both directions; the outputs-only
    // opening that comes first without a state is left out.
    EXPECT_EQ (juce::StringArray ({ "open 2 2 DEVICESETUP" }), device.calls);

    // After the preferences dialog the device stays open while a test runs.
    audio.PreferencesPanelClosed (true);
    EXPECT_TRUE (audio.IsAudioRunning());
    audio.PreferencesPanelClosed (false);
    EXPECT_FALSE (audio.IsAudioRunning());
}

TEST (DesignerAudio, TheComponentIsTheSourceOfTheDeviceItOpens)
{
    LogCapture log;
    DesignerAudioRig rig;
    // One chosen input is enough to produce the two MIDI log lines expected below.
    rig.audio.GetChosenMidiInputs().add ("");
    rig.audio.StartAudio();
    // The cast gives null both when no device is open and when the open one is of another type, so
    // the assertion catches either.
    auto* device = dynamic_cast<trellane_test::OfflineAudioIODevice*> (rig.Devices().getCurrentAudioDevice());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 2);
    // Blocks asked of the device must arrive at the component one for one, which proves that the
    // component is its source.
    EXPECT_EQ (device->RenderBlocks (3), 3);
    EXPECT_EQ (rig.component.blocks, 3);
    EXPECT_EQ (rig.component.preparedRate, device->getCurrentSampleRate());
    EXPECT_TRUE (log.Contains ("Enter EnableChosenMIDIDevices, 1 devices"));
    EXPECT_TRUE (log.Contains ("Enabling MIDI Device "));

    rig.audio.StopAudio();
    EXPECT_EQ (rig.Devices().getCurrentAudioDevice(), nullptr);
}

// Without a device that plays, the author is told the device type and why;
// the audio still counts as started, so the rest of a test run goes on.
TEST (DesignerAudio, WithoutAnOutputDeviceTheReportNamesTheTypeAndTheReason)
{
    // One way for the opening to go: arrange prepares the device type, state is the stored setup
    // or null for none, and expected is a part of the report.
    struct TCase
    {
        const char* name;
        std::function<void (OfflineAudioIODeviceType&)> arrange;
        const char* state;
        const char* expected; // empty: the device plays and nothing is said
    };
    const TCase cases[] = {
        { "both devices refuse to open", [] (OfflineAudioIODeviceType& type)
            {
                // Both devices have to refuse. If only one did, the other could open as the
                // default, which is what the next case shows.
                type.SetOpenFailure (OfflineAudioIODeviceType::sharedDeviceName, "Device or resource busy");
                type.SetOpenFailure (OfflineAudioIODeviceType::exclusiveDeviceName, "Device or resource busy");
            },
          nullptr, "(Offline): Device or resource busy. The module" },
        { "the chosen one refuses and the default one opens", [] (OfflineAudioIODeviceType& type)
            { type.SetOpenFailure (OfflineAudioIODeviceType::exclusiveDeviceName, "Device or resource busy"); },
          "<DEVICESETUP deviceType=\"Offline\" audioOutputDeviceName=\"Offline Exclusive\" audioInputDeviceName=\"Offline Exclusive\"/>",
          "" },
        { "no sound card: the type lists no device", [] (OfflineAudioIODeviceType& type) { type.SetDeviceNames ({}); },
          nullptr, "(Offline): no output device was found. The module" },
        { "a device without outputs", [] (OfflineAudioIODeviceType& type)
            {
                // This device opens without an error and still cannot be heard, so the report has
                // to look at the open channels and not only at the result of opening.
                trellane_test::TOfflineDeviceSetup inputsOnly;
                inputsOnly.outputChannels = 0;
                type.SetSetup (inputsOnly);
            },
          nullptr, "(Offline): the device has no output channel open. The module" },
        { "a device that plays", [] (OfflineAudioIODeviceType&) {}, nullptr, "" },
    };
    // The author's words, as the program shows them.
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        juce::File (TRELLANE_SOURCE_ROOT).getChildFile ("resources/common/Ombrix Trellane/english.tqs").loadFileAsString()));
    // Takes the translation table out again on every way out of the test, including the early
    // return of a failed assertion, so that later tests do not inherit it.
    struct TMappingsBack { ~TMappingsBack() { TranslationTable::SetCurrent (nullptr); } } mappingsBack;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh component for each case, so that refusals and device lists arranged for one case
        // cannot leak into the next.
        struct TRig : public CAudioComponent
        {
            TRig()
            {
                // The manager takes ownership of the type. The raw pointer is kept so that the
                // case can still change the type afterwards, and it is valid only as long as the
                // manager holds the type.
                auto owned = std::make_unique<OfflineAudioIODeviceType>();
                type = owned.get();
                deviceManager.addAudioDeviceType (std::move (owned));
            }
            ~TRig() override { ShutdownAudio(); }
            void prepareToPlay (int, double) override {}
            void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { info.clearActiveBufferRegion(); }
            void releaseResources() override {}
            OfflineAudioIODeviceType* type = nullptr;
        } rig;
        // Has to come before StartAudio, so that the opening already meets the arranged failure or
        // device list.
        c.arrange (*rig.type);

        juce::MidiMessageCollector collector;
        CDesignerAudio::ComponentDevice device (rig);
        CDesignerAudio audio (device, collector);
        if (c.state != nullptr)
        {
            ASSERT_TRUE (audio.SetStoredAudioState (c.state));
        }
        audio.StartAudio();
        EXPECT_TRUE (audio.IsAudioRunning());

        const auto report = audio.DescribeMissingOutput();
        if (juce::String (c.expected).isEmpty())
        {
            EXPECT_TRUE (report.isEmpty()) << report;
        }
        else
        {
            // The two checks overlap at the bracket: for the first case they require "No audio
            // output device could be opened (Offline): Device or resource busy. The module".
            EXPECT_TRUE (report.startsWith ("No audio output device could be opened (")) << report;
            EXPECT_TRUE (report.contains (c.expected)) << report;
            EXPECT_FALSE (report.containsAnyOf ("\r\n")) << "one line";
        }
        audio.StopAudio();
    }
}

TEST (DesignerAudio, AbsentMidiInputsAreKeptNameOnlyAndTakenOutBeforeTheNextLoad)
{
    DesignerAudioRig rig;
    auto& audio = rig.audio;
    // As the settings file loads a state: the name-only inputs come out, the
    // rest is read, and inputs not present now are remembered.
    auto state = AudioStateFrom (
        "<DEVICESETUP deviceType=\"Offline\">"
        "<MIDIINPUT name=\"Keys One\" identifier=\"hw:9,0\"/>"
        "<midiinput name=\"Pads\"/>"
        "<MIDIINPUT name=\"\"/>"
        "</DEVICESETUP>");
    // Of the three inputs only "Pads" has a name and no identifier, so it alone is taken out; its
    // lower-case tag shows that tags match in any case. Two elements remain.
    auto names = CDesignerAudio::CollectMidiInputNames (state.get());
    EXPECT_EQ (names, juce::StringArray ("Pads"));
    EXPECT_EQ (state->getNumChildElements(), 2) << "only elements with identifiers, and the unnamed one, stay";
    // Takes the list by reference and empties it, as the next line checks.
    audio.EnableMidiInputsByName (names);
    EXPECT_TRUE (names.isEmpty());

    audio.ReadMidiInputNames (state.get());
    // Called twice on purpose: the input must be remembered once, not once per call.
    audio.RememberAbsentMidiInputs();
    audio.RememberAbsentMidiInputs();
    EXPECT_EQ (audio.GetRememberedAbsentMidiInputs(), juce::StringArray ("Keys One"));

    // Saving writes the absent input back name-only, once, matched ignoring case.
    auto saved = AudioStateFrom ("<DEVICESETUP deviceType=\"Offline\"/>");
    audio.AddRememberedMidiInputs (saved.get());
    audio.AddRememberedMidiInputs (saved.get());
    ASSERT_EQ (saved->getNumChildElements(), 1);
    EXPECT_EQ (saved->getChildElement (0)->getStringAttribute ("name"), "Keys One");
    // The missing identifier is what lets CollectMidiInputNames recognise the element and remove
    // it at the next load, as checked further down.
    EXPECT_FALSE (saved->getChildElement (0)->hasAttribute ("identifier"));
    auto other = AudioStateFrom ("<DEVICESETUP><MIDIINPUT name=\"KEYS ONE\" identifier=\"x\"/></DEVICESETUP>");
    audio.AddRememberedMidiInputs (other.get());
    EXPECT_EQ (other->getNumChildElements(), 1);

    // And the next load takes it out again before the device manager sees it.
    EXPECT_EQ (CDesignerAudio::CollectMidiInputNames (saved.get()), juce::StringArray ("Keys One"));
    EXPECT_EQ (saved->getNumChildElements(), 0);
    EXPECT_TRUE (CDesignerAudio::CollectMidiInputNames (nullptr).isEmpty());

    // A test client is sent the stored state with the remembered input.
    ASSERT_TRUE (audio.SetStoredAudioState ("<DEVICESETUP deviceType=\"Offline\"/>"));
    // The remembered input is added to a copy. The stored state must still have no children
    // afterwards, or each sending would change what is saved.
    auto sent = audio.CreateStateToSend();
    ASSERT_NE (sent, nullptr);
    ASSERT_EQ (sent->getNumChildElements(), 1);
    EXPECT_EQ (sent->getChildElement (0)->getStringAttribute ("name"), "Keys One");
    EXPECT_EQ (audio.GetStoredAudioState()->getNumChildElements(), 0) << "the stored state itself is left as it was";
}

TEST (DesignerAudio, DeviceStatesThatDoNotParseLeaveTheDeviceAsItWas)
{
    LogCapture log;
    DesignerAudioRig rig;
    auto& audio = rig.audio;
    // Names the exclusive device because the default is the shared one, so the name of the device
    // opened later tells which state was used.
    ASSERT_TRUE (audio.SetStoredAudioState ("<DEVICESETUP deviceType=\"Offline\" audioOutputDeviceName=\"Offline Exclusive\" audioInputDeviceName=\"Offline Exclusive\"/>"));
    // In turn: no text, text that is not XML, XML with another root tag, and a root tag that is
    // right around an element that is never closed.
    for (const char* bad : { "", "not xml at all", "<OTHER/>", "<DEVICESETUP><MIDIINPUT></DEVICESETUP>" })
        EXPECT_FALSE (audio.SetStoredAudioState (bad)) << bad;
    audio.StartAudio();
    auto* device = rig.Devices().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    // The exclusive device opens, so none of the refused texts replaced the state stored before
    // them.
    EXPECT_EQ (device->getName(), "Offline Exclusive");
    audio.StopAudio();

    // A device type nobody knows: the default device opens instead.
    ASSERT_TRUE (audio.SetStoredAudioState ("<DEVICESETUP deviceType=\"No Such Type\" audioOutputDeviceName=\"Nothing\"/>"));
    audio.StartAudio();
    // Fetched again, because the stop closed the device that the earlier pointer referred to.
    device = rig.Devices().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), "Offline Shared");

    // The audio is running at this point, so closing the dialog with no test running has to stop
    // it, log the settings and still leave a stored state behind.
    audio.PreferencesPanelClosed (false);
    EXPECT_FALSE (audio.IsAudioRunning());
    ASSERT_NE (audio.GetStoredAudioState(), nullptr);
    EXPECT_TRUE (log.Contains ("closed preferences dialog, new audio settings:"));
    EXPECT_TRUE (log.Contains ("********* LogAudioManagerSettings finish"));
}

TEST (DesignerAudio, AReceivedStateSetsTheDeviceUpAndLeavesItClosed)
{
    LogCapture log;
    DesignerAudioRig rig;
    auto state = AudioStateFrom ("<DEVICESETUP deviceType=\"Offline\" audioOutputDeviceName=\"Offline Exclusive\" "
                                 "audioInputDeviceName=\"Offline Exclusive\"><MIDIINPUT name=\"Gone Keys\"/></DEVICESETUP>");
    // The empty brackets in the log line below are the error text of the set-up: nothing went
    // wrong.
    rig.audio.ApplyReceivedState (*state);
    EXPECT_TRUE (log.Contains ("initialize device manager returns <>")) << log.Text();
    EXPECT_EQ (rig.Devices().getCurrentAudioDevice(), nullptr) << "closed until the module under test plays";
    EXPECT_FALSE (rig.audio.IsAudioRunning());
    EXPECT_EQ (rig.audio.GetChosenMidiInputs(), juce::StringArray ("Gone Keys")) << "the state's inputs are chosen";
    ASSERT_NE (rig.audio.GetStoredAudioState(), nullptr);

    // The start must use the setup received earlier: the exclusive device opens, not the default
    // shared one.
    rig.audio.StartAudio();
    ASSERT_NE (rig.Devices().getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (rig.Devices().getCurrentAudioDevice()->getName(), "Offline Exclusive");
}
