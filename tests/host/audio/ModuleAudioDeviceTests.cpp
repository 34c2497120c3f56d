/*
 * Opens a module's audio device on offline device types and checks the choice between shared and
 * exclusive mode, the log lines, and the buffers handed to the callbacks. The factory in ModeTypes
 * makes a type for each mode asked for and sets it up to succeed, fail or lack a card. A device
 * has to be initialized, opened and started, in that order, before blocks arrive. The tests then
 * reach the offline device through GetDevice and render the blocks themselves.
 */
#include "host/audio/ModuleAudioDevice.h"
#include "support/LogCapture.h"
#include "support/audio/OfflineAudioDevice.h"

using trellane_test::OfflineAudioIODevice;
using trellane_test::OfflineAudioIODeviceType;
using trellane_test::TOfflineDeviceSetup;

namespace
{
// Offline types for the two modes: the shared one can be made to fail, and
// the tests reach the devices the types make.
struct ModeTypes
{
    juce::String sharedFailure, exclusiveFailure;
    // The exclusive type knows only "Zeta Card".
    bool exclusiveLacksAlpha = false;
    TOfflineDeviceSetup setup;
    int made = 0;

    // The function returned holds a pointer to this object, so the object must outlive the device
    // that uses it. The settings are read each time a type is made, so a test may still change
    // them after calling Factory, up to that moment.
    ModuleAudioDevice::TypeFactory Factory()
    {
        return [this] (bool exclusive)
        {
            ++made;
            auto type = std::make_unique<OfflineAudioIODeviceType> (setup);
            if (exclusive && exclusiveLacksAlpha)
                type->SetDeviceNames ({ "Zeta Card" });
            else
                type->SetDeviceNames ({ "Zeta Card", "Alpha Card" });
            const auto failure = exclusive ? exclusiveFailure : sharedFailure;
            // An empty text means no failure is set and both cards open normally.
            if (failure.isNotEmpty())
                for (auto name : { "Zeta Card", "Alpha Card" })
                    type->SetOpenFailure (name, failure);
            return std::unique_ptr<juce::AudioIODeviceType> (std::move (type));
        };
    }
};
} // namespace

TEST(ModuleAudioDevice, ModesAndTheirLogLines)
{
    struct Case
    {
        bool shared, exclusive;
        const char* sharedFailure;
        const char* exclusiveFailure;
        bool exclusiveLacksAlpha;
        bool opens;
        // The mode line when it opens, the error kept and logged when not.
        const char* outcome;
        bool fallbackLine;
    };
    // The fallback line needs both modes allowed and a shared open that failed. In the third case
    // exclusive mode then opens the card; in the fifth it fails too, and its own error replaces
    // "Device busy".
    const Case cases[] = {
        { true, false, "", "", false, true, "- Shared Mode", false },
        { false, true, "", "", false, true, "- Exclusive Mode", false },
        { true, true, "Device busy", "", false, true, "- Exclusive Mode", true },
        { true, false, "Device busy", "", false, false, "Device busy", false },
        { true, true, "Device busy", "No exclusive access", false, false, "No exclusive access", true },
        // The fallback has no device of the name: the shared error stands.
        { true, true, "Device busy", "", true, false, "Device busy", true },
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        ModeTypes types;
        types.sharedFailure = c.sharedFailure;
        types.exclusiveFailure = c.exclusiveFailure;
        types.exclusiveLacksAlpha = c.exclusiveLacksAlpha;
        ModuleAudioDevice device (types.Factory());
        EXPECT_FALSE(device.OpenDevices ("Alpha Card", "Alpha Card")) << "nothing before Initialize";
        EXPECT_TRUE(device.GetOutputDeviceNames().isEmpty());
        device.Initialize (c.shared, c.exclusive);
        // Asks for both modes to show that it is ignored: had it counted, the cases with a single
        // mode would have made more than one type.
        device.Initialize (true, true);
        EXPECT_EQ(types.made, c.shared && c.exclusive ? 2 : 1) << "later calls change nothing";
        // Both cards are listed even in the last case, where the exclusive type knows only one of
        // them.
        EXPECT_EQ(device.GetOutputDeviceNames(), juce::StringArray ({ "Alpha Card", "Zeta Card" }));

        SCOPED_TRACE (c.outcome);
        EXPECT_EQ(device.OpenDevices ("Alpha Card", "Alpha Card"), c.opens);
        if (c.opens)
        {
            const auto lines = log.Lines();
            // The lines are checked by their distance from this heading: seven sizes from 64 to
            // 1024, then the heading of the rates and the first rate. Without the heading the
            // index is -1, and the assertion stops the test before the offsets are used.
            const int sizes = lines.indexOf ("Available buffer sizes:");
            ASSERT_GE(sizes, 0);
            EXPECT_EQ(lines[sizes + 1], "64");
            EXPECT_EQ(lines[sizes + 7], "1024");
            EXPECT_EQ(lines[sizes + 8], "Available sample rates:");
            // Built from the number, so the check does not depend on how many decimals a double is
            // printed with.
            EXPECT_EQ(lines[sizes + 9], juce::String (44100.0));
            EXPECT_TRUE(log.Contains ("OmbrixAudioDevice OpenDevices() Succeeded."));
            EXPECT_TRUE(log.Contains ("- Input Device: Alpha Card"));
            EXPECT_TRUE(log.Contains ("- Output Device: Alpha Card"));
            EXPECT_TRUE(log.Contains (c.outcome));
            EXPECT_TRUE(log.Contains ("Requested buffer size of 512, actual buffer size 512"));
            EXPECT_EQ(device.GetBufferSize(), 512);
        }
        else
        {
            EXPECT_TRUE(log.Contains ("OmbrixAudioDevice OpenDevices() Error: " + juce::String (c.outcome)));
            // The error kept is the one logged: that of the last mode that had the card, not
            // necessarily that of the last mode tried.
            EXPECT_EQ(device.GetLastError(), c.outcome);
            EXPECT_EQ(device.GetDevice(), nullptr);
            EXPECT_FALSE(device.Start());
        }
        EXPECT_EQ(log.Contains ("OmbrixAudioDevice OpenDevices() Shared Mode failed, attempting Exclusive Mode."), c.fallbackLine);
        // Counted after the lines of the open above, so a single line more would come from the
        // unknown name. This is checked both with a device open and after a failed open.
        const int lines = log.Lines().size();
        EXPECT_FALSE(device.OpenDevices ("No Such Card", "No Such Card"));
        EXPECT_EQ(log.Lines().size(), lines) << "an unknown name logs nothing";
    }

    // Only the devices named are logged: an output alone has no input line.
    LogCapture log;
    ModeTypes types;
    ModuleAudioDevice device (types.Factory());
    device.Initialize (true, false);
    ASSERT_TRUE(device.OpenDevices ("", "Zeta Card"));
    EXPECT_TRUE(log.Contains ("- Output Device: Zeta Card"));
    for (const auto& line : log.Lines())
        EXPECT_FALSE(line.startsWith ("- Input Device")) << line;
}

TEST(ModuleAudioDevice, BlocksArriveInBuffersMadeOncePerOpen)
{
    ModeTypes types;
    types.setup.inputChannels = 1;
    types.setup.outputChannels = 2;
    ModuleAudioDevice device (types.Factory());
    device.Initialize (true, false);
    const float* openedInput = nullptr;
    int opened = 0, blocks = 0, lastSamples = 0;
    // Set before OpenDevices, which calls it with the new buffers. The address noted here is what
    // every later block is compared with.
    device.onOpened = [&] (juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out)
    {
        ++opened;
        EXPECT_EQ(in.getNumChannels(), 1);
        EXPECT_EQ(out.getNumChannels(), 2);
        openedInput = in.getReadPointer (0);
    };
    device.onBlock = [&] (juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out, int n)
    {
        ++blocks;
        lastSamples = n;
        EXPECT_EQ(in.getReadPointer (0), openedInput) << "the same memory every block";
        for (int i = 0; i < n; ++i)
        {
            // Output 0 depends on the input and output 1 does not, so swapped channels or a block
            // that is not copied back would show.
            out.setSample (0, i, in.getSample (0, i) * 2.0f);
            out.setSample (1, i, -1.0f);
        }
    };
    ASSERT_TRUE(device.OpenDevices ("Zeta Card", "Zeta Card"));
    EXPECT_FALSE(device.Stop()) << "not started";
    ASSERT_TRUE(device.Start());

    // GetDevice gives the general device type; the calls for input, capture and rendering belong
    // to the offline one.
    auto* offline = dynamic_cast<OfflineAudioIODevice*> (device.GetDevice());
    ASSERT_NE(offline, nullptr);
    offline->SetInputSource ([](int, juce::int64 frame) { return (float) (frame % 7); });
    offline->SetCaptureOutput (true);
    EXPECT_EQ(offline->RenderBlocks (3), 3);
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(lastSamples, 512);
    // Frame 1000 is in the second block of 512. 1000 % 7 is 6, so the doubled sample is 12.
    EXPECT_EQ(offline->GetCapturedOutput().getSample (0, 1000), 2.0f * (float) (1000 % 7));
    EXPECT_EQ(offline->GetCapturedOutput().getSample (1, 1000), -1.0f);
    // Three blocks and still one call: buffers are made when a device opens, not when it starts or
    // renders.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(device.Stop());
    device.CloseDevices();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.Start());

    // A second open disposes of the first device and makes the buffers anew.
    ASSERT_TRUE(device.OpenDevices ("Zeta Card", "Zeta Card"));
    // Opened without closing the first, so the device has to be replaced here. With the open at
    // the start of the test this makes three.
    ASSERT_TRUE(device.OpenDevices ("Alpha Card", "Alpha Card"));
    EXPECT_EQ(opened, 3);
}

TEST(ModuleAudioDevice, WithNoChannelsEitherWayNothingIsHandedOver)
{
    ModeTypes types;
    types.setup.inputChannels = 0;
    types.setup.outputChannels = 0;
    ModuleAudioDevice device (types.Factory());
    device.Initialize (false, true);
    int blocks = 0;
    device.onBlock = [&] (juce::AudioBuffer<float>&, juce::AudioBuffer<float>&, int) { ++blocks; };
    ASSERT_TRUE(device.OpenDevices ("Alpha Card", "Alpha Card"));
    ASSERT_TRUE(device.Start());
    // Opening and starting succeed with no channels at all, and blocks are rendered, yet onBlock
    // must not be called.
    dynamic_cast<OfflineAudioIODevice*> (device.GetDevice())->RenderBlocks (2);
    EXPECT_EQ(blocks, 0);
}
