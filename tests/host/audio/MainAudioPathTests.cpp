/*
 * Renders the main audio path through an offline device and checks the engine's block lengths, its
 * input, the mixing of sounds and the changes made from other threads. The rig connects device,
 * player and path; a test installs a recording module in the engine's place and reads its notes,
 * or measures the captured output. Capture starts at frame 0, so a sample index divided by the
 * block length gives the block it belongs to. Sound managers are declared before the rig, whose
 * destructor detaches them from the path.
 */
#include "AudioTestFixtures.h"
#include "host/audio/CMainAudioPath.h"
#include "host/audio/LockFreeSourcePlayer.h"
#include "host/audio/OmbSoundManager.h"
#include "host/audio/OmbrixSound.h"
#include "support/audio/OfflineAudioDevice.h"
#include "support/LogCapture.h"

#include <thread>

using namespace audio_fixtures;
using namespace trellane_test;

namespace
{
// The main audio path playing through the offline device, as the controller
// wires it: a device manager, a source player and the path as its source.
struct MainPathRig
{
    explicit MainPathRig (double rate, int block, TOfflineDeviceSetup setup = {})
    {
        error = OpenOfflineDevice (manager, rate, block, setup);
        // Set before the callback is added, so the path is prepared when the device starts the
        // player.
        player.SetSource (&path);
        manager.addAudioCallback (&player);
        device = GetOfflineDevice (manager);
    }
    ~MainPathRig()
    {
        // The callback goes first, so no block is running when the source and the sound manager
        // are taken away.
        manager.removeAudioCallback (&player);
        player.SetSource (nullptr);
        path.SetSoundManager (nullptr);
    }
    // Mixes the manager's sounds into the path; restarting the callback
    // prepares the manager with the path.
    void AttachSounds (OmbSoundManager& sounds)
    {
        path.SetSoundManager (&sounds);
        manager.removeAudioCallback (&player);
        manager.addAudioCallback (&player);
    }
    RecordingTestSignals* InstallModule()
    {
        auto module = std::make_unique<RecordingTestSignals>();
        // Room for 1000 blocks, so that in the shorter runs recording does not allocate in the
        // audio callback.
        module->lengths.reserve (1000);
        module->inputPeaks.reserve (1000);
        // The path owns the module from here on. The pointer returned is good only until another
        // module, or none, is set.
        auto* raw = module.get();
        path.SetTestSignals (std::move (module));
        return raw;
    }

    juce::AudioDeviceManager manager;
    LockFreeSourcePlayer player;
    CMainAudioPath path;
    OfflineAudioIODevice* device = nullptr;
    juce::String error;
};

double MainPathFrequency (const juce::AudioBuffer<float>& b, int channel, int from, int to, double rate)
{
    return MeasureToneFrequency (b.getReadPointer (channel), from, to, rate);
}
} // namespace

TEST(MainAudioPath, EngineBlockLengthsFollowTheDeviceRate)
{
    {
        MainPathRig rig (48000.0, 512);
        ASSERT_EQ(rig.error, "");
        auto* module = rig.InstallModule();
        rig.device->SetInputSource ([](int, juce::int64 frame) { return (float) (frame % 100) / 100.0f; });
        rig.device->SetCaptureOutput (true);
        rig.device->RenderBlocks (3);
        // At 48 kHz the engine runs at the device's rate and gets blocks of the device's length.
        EXPECT_EQ(module->lengths, (std::vector<int> { 512, 512, 512 }));
        // No resampler runs: the engine's own input comes out unchanged.
        EXPECT_EQ(rig.device->GetCapturedOutput().getSample (0, 1234), (float) (1234 % 100) / 100.0f);
    }
    {
        // Declared before the rig, because the line looked for is logged while the rig starts the
        // device.
        LogCapture log;
        MainPathRig rig (44100.0, 512);
        auto* module = rig.InstallModule();
        rig.device->RenderBlocks (100);
        EXPECT_TRUE (log.Contains ("CMainInterface::prepareToPlay: spbe = 512, sampleRate = 44100")) << log.Text();
        ASSERT_EQ(module->lengths.size(), 100u);
        // 512 device samples are 512 * 48000 / 44100 = 557.28 engine samples. The running need of
        // 557.28, 1114.56, 1671.84 and 2229.12 is rounded up to 558, 1115, 1672 and 2230, and each
        // block is the step between two totals.
        EXPECT_EQ(std::vector<int> (module->lengths.begin(), module->lengths.begin() + 4), (std::vector<int> { 558, 557, 557, 558 }));
        long total = 0;
        for (int e : module->lengths)
            total += e;
        // 100 blocks need 55727.89 engine samples, rounded up once over the whole run. Rounding up
        // each block by itself would give 55800 and drift ahead of the device.
        EXPECT_EQ(total, 55728);
    }
}

TEST(MainAudioPath, FileSourceWithoutAPlayingFileGivesTheEngineSilence)
{
    MainPathRig rig (48000.0, 256);
    auto* module = rig.InstallModule();
    rig.device->SetInputSource ([](int, juce::int64) { return 0.5f; });
    rig.device->RenderBlocks (1);
    // Only the choice of source changes: filePlaying stays false, so the engine must get silence
    // in place of the 0.5 of the device.
    module->fileSource = true;
    rig.device->RenderBlocks (1);
    ASSERT_EQ(module->inputPeaks.size(), 2u);
    EXPECT_EQ(module->inputPeaks[0], 0.5f);
    EXPECT_EQ(module->inputPeaks[1], 0.0f);
}

TEST(MainAudioPath, WithoutAModuleTheOutputIsSilence)
{
    MainPathRig rig (44100.0, 128);
    rig.device->SetInputSource ([](int, juce::int64) { return 0.25f; });
    rig.device->SetCaptureOutput (true);
    rig.device->RenderBlocks (2);
    EXPECT_EQ(rig.device->GetCapturedOutput().getMagnitude (0, 256), 0.0f);
}

TEST(MainAudioPath, MonoDeviceRendersThroughTwoChannelsAndKeepsWhatItHas)
{
    TOfflineDeviceSetup mono;
    mono.inputChannels = 1;
    mono.outputChannels = 1;
    MainPathRig rig (48000.0, 256, mono);
    ASSERT_EQ(rig.error, "");
    auto* module = rig.InstallModule();
    module->writeConstant = true;
    module->constant = 0.75f;
    rig.device->SetCaptureOutput (true);
    rig.device->RenderBlocks (4);
    EXPECT_EQ(module->blocks, 4);
    EXPECT_EQ(rig.device->GetCapturedOutput().getNumChannels(), 1);
    // Frame 1000 lies in the last of the four blocks. The module writes both its channels, though
    // the device has just one of each kind.
    EXPECT_EQ(rig.device->GetCapturedOutput().getSample (0, 1000), 0.75f);
}

TEST(MainAudioPath, SoundsKeepTheirPitchOnA44100Device)
{
    // Sounds play at 48 kHz; mixed after the output resamplers they would
    // run at the device rate and play 8.8 % slow.
    juce::TemporaryFile folder;
    OmbSoundManager sounds (folder.getFile().getChildFile ("thumbs.db"));
    MainPathRig rig (44100.0, 512);
    rig.AttachSounds (sounds);
    auto* module = rig.InstallModule();
    // The constant stays 0, so the module silences the engine's output and the tone is all that is
    // left to measure.
    module->writeConstant = true;
    SineSound tone (1000.0, 48000 * 10, false);
    sounds.StartPlaying (&tone);
    rig.device->SetCaptureOutput (true);
    rig.device->RenderBlocks (100);
    const auto& out = rig.device->GetCapturedOutput();
    // The first 4410 samples, a tenth of a second, are left out of the measurement. A tone played
    // at the device rate would measure 918.75 Hz, far outside the tolerance of 1 Hz.
    EXPECT_NEAR(MainPathFrequency (out, 0, 4410, 51200, 44100.0), 1000.0, 1.0);
    EXPECT_NEAR(MainPathFrequency (out, 1, 4410, 51200, 44100.0), 1000.0, 1.0);
    sounds.StopPlaying (&tone);
}

TEST(MainAudioPath, ModuleReplacedWhileCallbacksRunIsDeletedOnlyAfterTheyLeaveIt)
{
    MainPathRig rig (44100.0, 64);
    rig.InstallModule();
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        while (!stop)
            rig.device->RenderBlocks (1);
    });
    // Each call replaces a module that the audio thread may be inside. One deleted too early would
    // show as a crash or in a memory checker, not as a failed expectation.
    for (int i = 0; i < 200; ++i)
        rig.InstallModule();
    rig.path.SetTestSignals (nullptr);
    stop = true;
    audio.join();
    EXPECT_EQ(rig.path.GetTestSignals(), nullptr);
}

TEST(MainAudioPath, MidiAndSoundsFromOtherThreadsMeetTheCallbackSafely)
{
    juce::TemporaryFile folder;
    OmbSoundManager sounds (folder.getFile().getChildFile ("thumbs.db"));
    MainPathRig rig (44100.0, 128);
    rig.AttachSounds (sounds);
    rig.InstallModule();
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        while (!stop)
            rig.device->RenderBlocks (1);
    });
    std::thread java ([&] {
        // Short one-shot sounds, dropped when they end, as modules play them.
        for (int i = 0; i < 200 && !stop; ++i)
        {
            auto* sound = new SineSound (440.0, 64, false);
            // Set before the sound starts: it is 64 samples long and a block takes about 139
            // engine samples, so it may be finished and dropped soon after StartPlaying.
            sound->SetDeleteOnDrop (true);
            sounds.StartPlaying (sound);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    for (int i = 0; i < 300; ++i)
    {
        auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
        note.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        rig.path.GetMidiCollector().AddMessageToQueue (note);
        // Called by hand, since this loop keeps the message thread busy and the manager's timer
        // cannot fire meanwhile.
        sounds.RemoveFinishedSounds();
        std::this_thread::sleep_for (std::chrono::microseconds (150));
    }
    // Joined before stop is set, because the sound thread also watches that flag and would leave
    // its loop early.
    java.join();
    stop = true;
    audio.join();
    // Whatever is still playing ends with the render thread stopped.
    for (int i = 0; i < 20 && sounds.HasPlayingSounds(); ++i)
    {
        rig.device->RenderBlocks (1);
        sounds.RemoveFinishedSounds();
    }
    sounds.RemoveFinishedSounds();
    EXPECT_FALSE(sounds.HasPlayingSounds());
}

TEST(MainAudioPath, A1kHzWavSoundMeasures1kHzOnA44100Device)
{
    // A 1 kHz tone file at 44.1 kHz, resampled to the engine's 48 kHz by the
    // sound and back to 44.1 kHz by the path.
    juce::MemoryBlock bytes;
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), 44100.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> tone (2, 44100);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 44100; ++i)
                tone.setSample (ch, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 44100.0));
        writer->writeFromAudioSampleBuffer (tone, 0, 44100);
    }
    juce::TemporaryFile folder;
    OmbSoundManager sounds (folder.getFile().getChildFile ("thumbs.db"));
    MainPathRig rig (44100.0, 512);
    rig.AttachSounds (sounds);
    rig.InstallModule()->writeConstant = true;
    OmbrixSound sound (&sounds);
    ASSERT_TRUE(sound.LoadFromMemory (bytes.getData(), bytes.getSize()));
    sound.Play (false);
    rig.device->SetCaptureOutput (true);
    // 60 blocks are 30720 samples, about 0.7 s, so the one-second file is still playing at the end
    // of the measured stretch.
    rig.device->RenderBlocks (60);
    EXPECT_NEAR(MainPathFrequency (rig.device->GetCapturedOutput(), 0, 4410, 30000, 44100.0), 1000.0, 1.0);
    sound.Stop();
}
