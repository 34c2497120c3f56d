#include "ShellTestSupport.h"
#include "support/audio/OfflineAudioDevice.h"

using trellane_test::OfflineAudioIODeviceType;

namespace
{
// A controller whose device manager knows only the offline device type, so
// that opening the default device opens an offline one.
struct AudioController
{
    AudioController()
    {
        controller.GetAudioDeviceManager()->addAudioDeviceType (std::make_unique<OfflineAudioIODeviceType>());
    }
    ~AudioController() { controller.StopAudio(); }

    CMainInterface controller;
};

std::unique_ptr<juce::XmlElement> ControllerAudioState (const char* text)
{
    return juce::parseXML (juce::String (text));
}
} // namespace

TEST(ControllerAudio, StartOpensTheDefaultDeviceAndStopClosesItOnce)
{
    LogCapture log;
    AudioController rig;
    auto& controller = rig.controller;
    controller.GetChosenMidiInputs().add ("");
    controller.StartAudio();
    ASSERT_TRUE(controller.IsAudioRunning());
    auto* device = dynamic_cast<trellane_test::OfflineAudioIODevice*> (controller.GetAudioDeviceManager()->getCurrentAudioDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getActiveOutputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ(device->getActiveInputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ(device->RenderBlocks (2), 2) << "the controller is the device's audio source";
    EXPECT_EQ(controller.GetMainAudioPath().GetDeviceSampleRate(), device->getCurrentSampleRate());

    controller.StartAudio();
    controller.StopAudio();
    EXPECT_FALSE(controller.IsAudioRunning());
    EXPECT_EQ(controller.GetAudioDeviceManager()->getCurrentAudioDevice(), nullptr);
    const int disabling = log.Lines().size();
    controller.StopAudio();
    EXPECT_EQ(log.Lines().size(), disabling) << "a second stop does nothing";
    EXPECT_TRUE(log.Contains ("Enter EnableChosenMIDIDevices, 1 devices"));
    EXPECT_TRUE(log.Contains ("Enabling MIDI Device "));
}

TEST(ControllerAudio, AbsentMidiInputsAreKeptNameOnlyAndTakenOutBeforeTheNextLoad)
{
    AudioController rig;
    auto& controller = rig.controller;
    // As the settings file loads a state: the name-only inputs come out, the
    // rest is read, and inputs not present now are remembered.
    auto state = ControllerAudioState (
        "<DEVICESETUP deviceType=\"Offline\">"
        "<MIDIINPUT name=\"Keys One\" identifier=\"hw:9,0\"/>"
        "<midiinput name=\"Pads\"/>"
        "<MIDIINPUT name=\"\"/>"
        "</DEVICESETUP>");
    auto names = CMainInterface::CollectMidiInputNames (state.get());
    EXPECT_EQ(names, juce::StringArray ("Pads"));
    EXPECT_EQ(state->getNumChildElements(), 2) << "only elements with identifiers, and the unnamed one, stay";
    controller.EnableMidiInputsByName (names);
    EXPECT_TRUE(names.isEmpty());

    controller.ReadMidiInputNames (state.get());
    controller.RememberAbsentMidiInputs();
    controller.RememberAbsentMidiInputs();
    EXPECT_EQ(controller.GetRememberedAbsentMidiInputs(), juce::StringArray ("Keys One"));

    // Saving writes the absent input back name-only, once, matched ignoring case.
    auto saved = ControllerAudioState ("<DEVICESETUP deviceType=\"Offline\"/>");
    controller.AddRememberedMidiInputs (saved.get());
    controller.AddRememberedMidiInputs (saved.get());
    ASSERT_EQ(saved->getNumChildElements(), 1);
    EXPECT_EQ(saved->getChildElement (0)->getStringAttribute ("name"), "Keys One");
    EXPECT_FALSE(saved->getChildElement (0)->hasAttribute ("identifier"));
    auto other = ControllerAudioState ("<DEVICESETUP><MIDIINPUT name=\"KEYS ONE\" identifier=\"x\"/></DEVICESETUP>");
    controller.AddRememberedMidiInputs (other.get());
    EXPECT_EQ(other->getNumChildElements(), 1);

    // And the next load takes it out again before the device manager sees it.
    EXPECT_EQ(CMainInterface::CollectMidiInputNames (saved.get()), juce::StringArray ("Keys One"));
    EXPECT_EQ(saved->getNumChildElements(), 0);
    EXPECT_TRUE(CMainInterface::CollectMidiInputNames (nullptr).isEmpty());
}

TEST(ControllerAudio, DeviceStatesThatDoNotParseLeaveTheDeviceAsItWas)
{
    LogCapture log;
    AudioController rig;
    auto& controller = rig.controller;
    ASSERT_TRUE(controller.SetStoredAudioState ("<DEVICESETUP deviceType=\"Offline\" audioOutputDeviceName=\"Offline Exclusive\" audioInputDeviceName=\"Offline Exclusive\"/>"));
    for (const char* bad : { "", "not xml at all", "<OTHER/>", "<DEVICESETUP><MIDIINPUT></DEVICESETUP>" })
        EXPECT_FALSE(controller.SetStoredAudioState (bad)) << bad;
    controller.StartAudio();
    auto* device = controller.GetAudioDeviceManager()->getCurrentAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getName(), "Offline Exclusive");
    controller.StopAudio();

    // A device type nobody knows: the default device opens instead.
    ASSERT_TRUE(controller.SetStoredAudioState ("<DEVICESETUP deviceType=\"No Such Type\" audioOutputDeviceName=\"Nothing\"/>"));
    controller.StartAudio();
    device = controller.GetAudioDeviceManager()->getCurrentAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getName(), "Offline Shared");

    controller.PreferencesPanelClosed();
    EXPECT_FALSE(controller.IsAudioRunning());
    ASSERT_NE(controller.GetStoredAudioState(), nullptr);
    EXPECT_TRUE(log.Contains ("closed preferences dialog, new audio settings:"));
    EXPECT_TRUE(log.Contains ("********* LogAudioManagerSettings finish"));
}
