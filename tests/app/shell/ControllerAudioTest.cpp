// The controller's share of the audio: it is the device's source through its
// audio path, and its audio operations reach the designer's audio (whose own
// tests are in DesignerAudioTest).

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
