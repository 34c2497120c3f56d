// Sounds, sound views and module audio devices driven through their natives
// by a real Java module: the sound manager mixes on the test thread in place
// of the audio thread, the views paint on the screen and the audio device is
// clocked on the offline device type.

#include "ObjectsTestSupport.h"
#include "host/audio/OmbSoundManager.h"
#include "objects/OmbrixAudioDevice.h"
#include "objects/OmbrixSoundView.h"
#include "runtime/rack/Module.h"
#include "support/LogCapture.h"
#include "support/audio/OfflineAudioDevice.h"
#include <cmath>

namespace
{
// A mono or stereo WAV file of a sine tone.
juce::File WriteToneFile (const juce::String& name, double rate, int frames, double frequency, int channels = 1)
{
    // The tone peaks at 0.8 of full scale, and with more than one channel the channels are
    // identical. The returned value is just a path, and the writer closes the file when it goes
    // out of scope, so callers can read it at once.
    auto file = TestSupport::GetTestRoot().getChildFile ("sounds").getChildFile (name);
    file.getParentDirectory().createDirectory();
    // An output stream opened on an existing file appends to it, so a file left by an earlier run
    // has to go first.
    file.deleteFile();
    juce::AudioBuffer<float> tone (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            tone.setSample (ch, i, 0.8f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate));
    juce::WavAudioFormat wav;
    // The writer takes ownership of the stream once it is created. Samples are stored as 16-bit
    // integers, so values read back are rounded.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned) channels, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (tone, 0, frames);
    return file;
}

class SoundObjects : public ObjectsPanel
{
protected:
    void SetUp() override
    {
        // The manager is handed over before the module loads, so that it is already in place for
        // anything the module makes while loading.
        panel.objects.soundManager = &manager;
        juce::String failure;
        ASSERT_TRUE (panel.LoadModule ("objectstest/SoundModule", failure)) << failure;
        env = panel.engine.GetJNIEnv();
        manager.prepareToPlay (blockSize, 48000.0);
    }

    void TearDown() override
    {
        // The module's objects leave the mix before the manager goes.
        panel.module->DeleteOmbrixComponents();
        // The manager is a member of this derived fixture and is therefore destroyed before the
        // members of the base class. Clearing the pointer keeps them from holding a dead one.
        panel.objects.soundManager = nullptr;
    }

    // Reads the module's field afresh on each call, so it has to be called after MakeSound has
    // filled the field.
    jobject JavaSound() { return Field ("sound", "Lombrix/core/OmbrixSound;"); }
    // Tests that make several views call this again after each MakeView to get the newest one.
    jobject JavaView() { return Field ("view", "Lombrix/core/OmbrixSoundView;"); }

    // One block of the mix, as the audio callback runs it.
    void MixBlock()
    {
        // The mixed samples are thrown away on return. What the tests need is the side effect: the
        // playing sounds move on by up to 480 frames.
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        if (manager.HasPlayingSounds())
            manager.MixInto (block.getWritePointer (0), block.getWritePointer (1), blockSize);
    }

    // Taking the events also empties the list: a test that has read "play;" later expects "stop;"
    // alone. Each check thus covers just what happened since the one before.
    juce::String Events() { return Text (Module(), "TakeEvents"); }

    // At the 48 kHz given to prepareToPlay this is 10 ms a block, so 100 blocks play one second.
    static constexpr int blockSize = 480;
    OmbSoundManager manager { TestSupport::GetTestRoot().getChildFile ("thumbs").getNonexistentChildFile ("OmbrixSoundsThumb", ".db") };
};

//==============================================================================
// Sounds

TEST_F (SoundObjects, NativesAnswerTheSoundAndItsDefaultsWhenThereIsNone)
{
    // Unbound: every native answers its default.
    ASSERT_NE (Long (Module(), "MakeSound", "()J"), 0);
    jobject sound = JavaSound();
    // The binding is kept so that the same Java object can be cut off from its native sound and
    // joined to it again.
    const jlong bound = LongField (sound, "nativePointer");
    SetLongField (sound, "nativePointer", 0);
    SetLongField (sound, "componentID", 0);
    EXPECT_FALSE (Truth (sound, "IsStereo", "()Z"));
    EXPECT_EQ (env->CallDoubleMethod (sound, MethodOf (sound, "SampleRate", "()D")), 0.0);
    Void (sound, "Play", "(Z)V", JNI_FALSE);
    EXPECT_EQ (Events(), "");
    // Only the pointer is put back. The checks below pass with componentID still 0, so the pointer
    // alone is enough to reach the sound.
    SetLongField (sound, "nativePointer", bound);

    // A new sound: stereo, 48 kHz, nothing in it.
    EXPECT_TRUE (Truth (sound, "IsStereo", "()Z"));
    EXPECT_EQ (env->CallDoubleMethod (sound, MethodOf (sound, "SampleRate", "()D")), 48000.0);
    EXPECT_EQ (Int (sound, "NumSamples", "()I"), 0);
    Void (sound, "Play", "(Z)V", JNI_FALSE);
    EXPECT_EQ (Events(), "") << "nothing loaded: no playback";

    // A 44.1 kHz file, resampled and not.
    const auto file = WriteToneFile ("tone44.wav", 44100.0, 44100, 1000.0);
    jstring path = env->NewStringUTF (file.getFullPathName().toRawUTF8());
    EXPECT_TRUE (Truth (sound, "LoadFromFile", "(Ljava/lang/String;)Z", path));
    // One second at 44100 Hz becomes one second at 48000 Hz, so the count is that of the resampled
    // sound and not that of the file.
    EXPECT_EQ (Int (sound, "NumSamples", "()I"), 48000);
    EXPECT_FALSE (Truth (sound, "IsStereo", "()Z"));
    // Switching resampling off changes the count and rate of the sound already loaded, with no
    // second load.
    Void (sound, "SetResampling", "(Z)V", JNI_FALSE);
    EXPECT_EQ (Int (sound, "NumSamples", "()I"), 44100);
    EXPECT_EQ (env->CallDoubleMethod (sound, MethodOf (sound, "SampleRate", "()D")), 44100.0);
    env->DeleteLocalRef (path);

    // A relative path and damaged bytes load nothing.
    jstring relative = env->NewStringUTF ("tone44.wav");
    // The count drops from 44100 to 0, so a failed load also discards the sound that was there
    // before.
    EXPECT_FALSE (Truth (sound, "LoadFromFile", "(Ljava/lang/String;)Z", relative));
    EXPECT_EQ (Int (sound, "NumSamples", "()I"), 0);
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The headers of a WAV file take at least 44 bytes (12 for RIFF, 24 for the format chunk, 8
    // for the data chunk header), so 40 bytes end before any sample.
    jbyteArray truncated = env->NewByteArray (40);
    env->SetByteArrayRegion (truncated, 0, 40, static_cast<const jbyte*> (bytes.getData()));
    EXPECT_FALSE (Truth (sound, "LoadFromMemory", "([B)Z", truncated));
    EXPECT_EQ (Int (sound, "NumSamples", "()I"), 0);
}

TEST_F (SoundObjects, SampleDataFromJavaIsCheckedAndReadBackIntoItsArrays)
{
    ASSERT_NE (Long (Module(), "MakeSound", "()J"), 0);
    jobject sound = JavaSound();
    // A count past the arrays Java gave is refused.
    EXPECT_FALSE (Truth (Module(), "LoadRamp", "(IIZI)Z", 1000, 48000, JNI_TRUE, 500));
    EXPECT_EQ (Int (sound, "NumSamples", "()I"), 0);

    // A null right array copies the left; a read fills Java's arrays.
    ASSERT_TRUE (Truth (Module(), "LoadRamp", "(IIZI)Z", 1000, 48000, JNI_FALSE, 1000));
    EXPECT_EQ (Int (Module(), "Read", "(IZ)I", 300, JNI_TRUE), 300);
    auto left = (jfloatArray) Field ("readLeft", "[F");
    auto right = (jfloatArray) Field ("readRight", "[F");
    std::vector<float> l (300), r (300);
    env->GetFloatArrayRegion (left, 0, 300, l.data());
    env->GetFloatArrayRegion (right, 0, 300, r.data());
    // Sample 200 of the 1000-sample ramp is 200/1000 = 0.2. Neighbouring samples differ by 0.001,
    // ten times the tolerance, so a read that is off by one sample fails here.
    EXPECT_NEAR (l[200], 0.2f, 1e-4f);
    EXPECT_EQ (l, r);
    // The read has its own reader: the sound still plays from the start.
    EXPECT_EQ (Int (sound, "CurrentOffset", "()I"), 0);
    // No more than is left (the resampler holds a few samples back).
    const int rest = Int (Module(), "Read", "(IZ)I", 5000, JNI_FALSE);
    EXPECT_LE (rest, 700);
    EXPECT_GE (rest, 690);
}

TEST_F (SoundObjects, PlaybackReportsReachJavaAndDroppedSoundsLeaveTheirPeerUnbound)
{
    ASSERT_NE (Long (Module(), "MakeSound", "()J"), 0);
    jobject sound = JavaSound();
    // 2000 samples last about 42 ms, which is a little over four blocks of the mix.
    ASSERT_TRUE (Truth (Module(), "LoadRamp", "(IIZI)Z", 2000, 48000, JNI_TRUE, 2000));

    Void (sound, "Play", "(Z)V", JNI_FALSE);
    EXPECT_EQ (Events(), "play;");
    EXPECT_TRUE (Truth (sound, "IsPlaying", "()Z"));
    // Six blocks are 2880 frames, enough to run past the 2000 samples of the ramp.
    for (int i = 0; i < 6; ++i)
        MixBlock();
    // The clock starts after the mixing, so it measures how long the end takes to be noticed and
    // not the playing itself.
    const auto started = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Truth (sound, "IsPlaying", "()Z"); }, 2000));
    // The extra 100 ms give a second stop report time to arrive, which would turn the expected
    // text into "stop;stop;".
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (Events(), "stop;") << "once, within about a timer period";
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1000u);

    // Played to be dropped: deleted at its end, quietly.
    Void (sound, "SeekTo", "(I)Z", 0);
    Void (sound, "Play", "(Z)V", JNI_TRUE);
    EXPECT_EQ (Events(), "play;");
    for (int i = 0; i < 6; ++i)
        MixBlock();
    // The wait is on the pointer and not on IsPlaying, because the deletion is what is being
    // tested and an unbound sound also answers that it is not playing.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return LongField (sound, "nativePointer") == 0; }, 2000));
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (Events(), "");
    EXPECT_EQ (Int (sound, "NumSamples", "()I"), 0);
    EXPECT_FALSE (Truth (sound, "IsPlaying", "()Z"));
}

//==============================================================================
// Sound views

TEST_F (SoundObjects, ViewDrawsItsWaveformPlayedPartAndPlayLine)
{
    ASSERT_NE (Long (Module(), "MakeView", "(ZI)J", JNI_TRUE, 10), 0);
    jobject java = JavaView();
    auto* view = dynamic_cast<OmbrixSoundView*> (FindComponentForJavaObject (env, java).get());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getParentComponent(), panel.module.get());
    // With a width of 400 and the 48000-sample file loaded below, one pixel stands for 120
    // samples. Column 200 is therefore sample 24000.
    view->setBounds (10, 10, 400, 100);
    EXPECT_EQ (view->GetPlayedColour(), juce::Colour (OmbrixSoundView::defaultPlayedColour));

    const auto file = WriteToneFile ("viewtone.wav", 48000.0, 48000, 200.0);
    jstring path = env->NewStringUTF (file.getFullPathName().toRawUTF8());
    ASSERT_TRUE (Truth (java, "LoadFromFile", "(Ljava/lang/String;)Z", path));
    EXPECT_EQ (view->GetThumbnailHash(), OmbrixSoundView::HashOfPath (file.getFullPathName()));
    // The waveform is built even though nothing plays; the timer then stops
    // without a stop report.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return view->IsThumbnailComplete() && ! view->isTimerRunning(); }, 5000));
    EXPECT_EQ (Events(), "");

    // Each colour setter reaches its own colour, alpha included.
    struct Setter { const char* name; juce::Colour (OmbrixSoundView::*get)() const; };
    for (const auto& setter : { Setter { "SetPlayedColor", &OmbrixSoundView::GetPlayedColour },
                                Setter { "SetUnplayedColor", &OmbrixSoundView::GetUnplayedColour },
                                Setter { "SetBackColor", &OmbrixSoundView::GetBackgroundColour },
                                Setter { "SetPlayIndicatorColor", &OmbrixSoundView::GetIndicatorColour } })
    {
        // All four colours are noted before the call, so that a setter which also touches a
        // neighbour's colour is caught by the count below.
        const juce::Colour others[] = { view->GetPlayedColour(), view->GetUnplayedColour(),
                                        view->GetBackgroundColour(), view->GetIndicatorColour() };
        // The arguments are red, green, blue and alpha, while juce::Colour packs alpha first: 1,
        // 2, 3, 4 becomes 0x04010203.
        Void (java, setter.name, "(IIII)V", 1, 2, 3, 4);
        EXPECT_EQ ((view->*setter.get)(), juce::Colour (0x04010203)) << setter.name;
        int changed = 0;
        const juce::Colour now[] = { view->GetPlayedColour(), view->GetUnplayedColour(),
                                     view->GetBackgroundColour(), view->GetIndicatorColour() };
        for (int i = 0; i < 4; ++i)
            changed += now[i] != others[i] ? 1 : 0;
        EXPECT_EQ (changed, 1) << setter.name;
    }

    // Four opaque colours of three values each, with no alpha: played red, unplayed blue,
    // background black and play line green.
    Void (java, "SetColors", "(IIIIIIIIIIII)V", 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0);
    EXPECT_EQ (view->GetPlayedColour(), juce::Colour (0xffff0000));
    EXPECT_EQ (view->GetIndicatorColour(), juce::Colour (0xff00ff00));
    ASSERT_TRUE (Truth (java, "SeekTo", "(I)Z", 24000));
    // No play line while the sound does not play.
    EXPECT_NE (view->createComponentSnapshot (view->getLocalBounds()).getPixelAt (200, 2), juce::Colour (0xff00ff00));
    Void (java, "Play", "(Z)V", JNI_FALSE);
    EXPECT_EQ (Events(), "viewplay;");

    // No block is mixed between Play and this picture, so the position is still 24000 and the line
    // stands at 24000 / 120 = column 200.
    auto image = view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "sound-view-playing.png", image));
    // The image is captured by reference, so the lambda looks at whichever snapshot was assigned
    // last. The final check of this test relies on that.
    auto columnHas = [&image] (int x, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y) == colour)
                return true;
        return false;
    };
    // Column 100 is sample 12000, before the play position, and column 300 is sample 36000, after
    // it. Each must show its own colour and not the other.
    EXPECT_TRUE (columnHas (100, juce::Colours::red)) << "played part";
    EXPECT_FALSE (columnHas (100, juce::Colour (0xff0000ff)));
    EXPECT_TRUE (columnHas (300, juce::Colour (0xff0000ff))) << "unplayed part";
    EXPECT_FALSE (columnHas (300, juce::Colours::red));
    // Row 2 lies clear of the waveform, as the black pixel at column 250 shows, so green here can
    // come only from the play line.
    EXPECT_EQ (image.getPixelAt (200, 2), juce::Colour (0xff00ff00)) << "play line";
    EXPECT_EQ (image.getPixelAt (250, 2), juce::Colours::black) << "background";

    // Played to its end: the line goes and the stop is told once.
    for (int i = 0; i < 60; ++i)
        MixBlock();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! view->isTimerRunning(); }, 3000));
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (Events(), "viewstop;");
    image = view->createComponentSnapshot (view->getLocalBounds());
    // The last column is where a line left standing at the end of the sound would be.
    EXPECT_NE (image.getPixelAt (399, 2), juce::Colour (0xff00ff00));

    // An invisible played colour leaves only the background in the played part.
    Void (java, "SetPlayedColor", "(IIII)V", 255, 0, 0, 0);
    image = view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_FALSE (columnHas (100, juce::Colours::red));
}

TEST_F (SoundObjects, ClicksSeekOnlyOnAClickableView)
{
    struct Case { bool clickable; float x; int offset; };
    // On a width of 400, x = 200 is half of 48000, or 24000. In proportion x = 9 would be 1080,
    // yet it goes to the very start; it lies just under the 10 given to MakeView. The unclickable
    // view keeps its offset.
    for (const auto& c : { Case { true, 200.0f, 24000 }, Case { true, 9.0f, 0 }, Case { false, 200.0f, 12000 } })
    {
        ASSERT_NE (Long (Module(), "MakeView", "(ZI)J", (jboolean) c.clickable, 10), 0);
        jobject java = JavaView();
        auto* view = dynamic_cast<OmbrixSoundView*> (FindComponentForJavaObject (env, java).get());
        ASSERT_NE (view, nullptr);
        view->setBounds (10, 120, 400, 60);
        ASSERT_TRUE (Truth (Module(), "LoadRampInto", "(Lombrix/core/OmbrixSound;II)Z", java, 48000, 48000));
        // Starting from 12000 makes every outcome distinct: a jump to the middle, a jump to the
        // start, or no move at all.
        ASSERT_TRUE (Truth (java, "SeekTo", "(I)Z", 12000));
        EXPECT_EQ (view->hitTest (200, 30), c.clickable) << "an unclickable view lets clicks through";
        panel.Click (*view, { (int) c.x, 30 });
        EXPECT_EQ (Int (java, "CurrentOffset", "()I"), c.offset) << c.clickable << " at " << c.x;
        // The module gives up ownership and the reset destroys the view, so the next case begins
        // without an older view in the same place.
        panel.module->RemoveOmbrixComponent (view).reset();
    }
}

TEST_F (SoundObjects, SoundsFromBytesGetThumbnailKeysOfTheirOwn)
{
    const auto a = WriteToneFile ("a.wav", 48000.0, 4800, 300.0);
    const auto b = WriteToneFile ("b.wav", 48000.0, 4800, 700.0);
    juce::Array<juce::int64> keys;
    // The first file comes round again in a new view, so equal keys must come from the bytes and
    // not from the object.
    for (const auto& file : { a, b, a })
    {
        ASSERT_NE (Long (Module(), "MakeView", "(ZI)J", JNI_FALSE, 10), 0);
        jobject java = JavaView();
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        jbyteArray array = env->NewByteArray ((jsize) bytes.getSize());
        env->SetByteArrayRegion (array, 0, (jsize) bytes.getSize(), static_cast<const jbyte*> (bytes.getData()));
        ASSERT_TRUE (Truth (java, "LoadFromMemory", "([B)Z", array));
        auto* view = dynamic_cast<OmbrixSoundView*> (FindComponentForJavaObject (env, java).get());
        ASSERT_NE (view, nullptr);
        keys.add (view->GetThumbnailHash());
    }
    EXPECT_NE (keys[0], keys[1]);
    EXPECT_EQ (keys[0], keys[2]) << "the same data finds its cached waveform";
}

//==============================================================================
// Module audio devices

TEST_F (SoundObjects, AudioDeviceHandsEachBlockToJavaInBuffersMadeOncePerOpen)
{
    using namespace trellane_test;
    // The cases cover input with output and a refused shared mode, output alone, and no channels
    // at all.
    struct Case { int inputs, outputs; bool sharedFails; const char* modeLine; };
    for (const auto& c : { Case { 1, 2, true, "- Exclusive Mode" }, Case { 0, 2, false, "- Shared Mode" }, Case { 0, 0, false, "- Shared Mode" } })
    {
        TOfflineDeviceSetup setup;
        setup.inputChannels = c.inputs;
        setup.outputChannels = c.outputs;
        OfflineAudioIODevice* made = nullptr;
        // The hook is shared by all devices and its lambda refers to this pass's setup and case.
        // It is replaced on each pass and cleared after the loop, so that it does not outlive
        // them.
        OmbrixAudioDevice::DeviceTypesForNewDevices() = [&] (bool exclusive)
        {
            auto type = std::make_unique<OfflineAudioIODeviceType> (setup);
            type->SetDeviceNames ({ "Card" });
            // The failure is set on the shared type alone, so the exclusive attempt that follows
            // can open the same card.
            if (! exclusive && c.sharedFails)
                type->SetOpenFailure ("Card", "Device busy");
            return std::unique_ptr<juce::AudioIODeviceType> (std::move (type));
        };
        LogCapture log;
        ASSERT_NE (Long (Module(), "MakeDevice", "()J"), 0);
        jobject java = Field ("device", "Lombrix/core/OmbrixAudioDevice;");
        auto* device = dynamic_cast<OmbrixAudioDevice*> (FindComponentForJavaObject (env, java).get());
        ASSERT_NE (device, nullptr);

        jstring card = env->NewStringUTF ("Card");
        EXPECT_FALSE (Truth (java, "OpenDevices", "(Ljava/lang/String;Ljava/lang/String;)Z", card, card)) << "before Initialize";
        Void (java, "Initialize", "(ZZ)V", JNI_TRUE, JNI_TRUE);
        auto names = (jobjectArray) Object (java, "GetOutputDeviceNames", "()[Ljava/lang/String;");
        ASSERT_NE (names, nullptr);
        EXPECT_EQ (env->GetArrayLength (names), 1);
        ASSERT_TRUE (Truth (java, "OpenDevices", "(Ljava/lang/String;Ljava/lang/String;)Z", card, card));
        EXPECT_TRUE (log.Contains ("OmbrixAudioDevice OpenDevices() Succeeded."));
        EXPECT_TRUE (log.Contains (c.modeLine));
        EXPECT_EQ (log.Contains ("OmbrixAudioDevice OpenDevices() Shared Mode failed, attempting Exclusive Mode."), c.sharedFails);
        EXPECT_EQ (Int (java, "GetBufferSize", "()I"), 512);
        ASSERT_TRUE (Truth (java, "Start", "()Z"));
        made = dynamic_cast<OfflineAudioIODevice*> (device->GetDevice().GetDevice());
        ASSERT_NE (made, nullptr);
        // Each input sample carries its own frame number divided by 10000, so the value Java saw
        // tells which frame it came from.
        made->SetInputSource ([] (int, juce::int64 frame) { return (float) frame / 10000.0f; });
        made->SetCaptureOutput (true);
        EXPECT_EQ (made->RenderBlocks (3), 3);

        const bool any = c.inputs > 0 || c.outputs > 0;
        EXPECT_EQ (IntField ("calls"), any ? 3 : 0) << "no channels either way: Java is not called";
        if (any)
        {
            EXPECT_EQ (IntField ("lastInputs"), c.inputs);
            EXPECT_EQ (IntField ("lastOutputs"), c.outputs);
            EXPECT_EQ (IntField ("lastSamples"), 512);
            if (c.inputs > 0)
            {
                jclass cls = env->GetObjectClass (Module());
                // Three blocks of 512 frames end at frame 1535, so the last input sample is
                // 0.1535.
                EXPECT_NEAR (env->GetFloatField (Module(), env->GetFieldID (cls, "lastInputSample", "F")), 1535.0f / 10000.0f, 1e-5f);
                env->DeleteLocalRef (cls);
            }
            const auto& out = made->GetCapturedOutput();
            // Frame 1000 falls in the second block and frame 1500 in the third, so the output Java
            // wrote is checked in later blocks, on both channels.
            EXPECT_EQ (out.getSample (0, 1000), 0.25f);
            EXPECT_EQ (out.getSample (1, 1500), 0.5f);
        }
        EXPECT_TRUE (Truth (java, "Stop", "()Z"));
        EXPECT_FALSE (Truth (java, "Stop", "()Z")) << "not running";
        Void (java, "Close", "()V");
        EXPECT_FALSE (Truth (java, "Start", "()Z"));
        jclass cls = env->GetObjectClass (Module());
        // The module object lives through all the cases, so its counter would otherwise carry the
        // 3 calls of one case into the next.
        env->SetIntField (Module(), env->GetFieldID (cls, "calls", "I"), 0);
        env->DeleteLocalRef (cls);
        panel.module->RemoveOmbrixComponent (device).reset();
        // Destroying the device also clears the pointer in its Java peer, so later native calls
        // find no device instead of a freed one.
        EXPECT_EQ (LongField (java, "nativePointer"), 0);
    }
    OmbrixAudioDevice::DeviceTypesForNewDevices() = nullptr;
}
} // namespace
