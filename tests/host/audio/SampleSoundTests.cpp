/*
 * Checks how a sample sound is loaded, read, looped, played and dropped. Test tones are encoded in
 * memory by the framework's own writers, or given as plain arrays, and loaded into a sound tied to
 * a manager. The manager mixes the playing sounds block by block and takes ended ones out, while
 * the sound's onPlayback and onStop tell the test what happened. Stops after a natural end may
 * arrive through the message loop, so those tests run it with a time limit. Sounds played with
 * Play (true) are deleted for the test and must be on the heap.
 */
#include "AudioTestFixtures.h"
#include "host/audio/OmbSoundManager.h"
#include "host/audio/OmbrixSound.h"
#include "support/LogCapture.h"

#include <cmath>

namespace
{
// Writes a sine file with the framework's writers; answers its bytes.
juce::MemoryBlock WriteToneFile (juce::AudioFormat& format, double rate, int frames, int channels, double frequency,
                                 const juce::StringPairArray& metadata = {})
{
    // The inner scope matters: the writer completes the file and the stream trims the block as
    // they are destroyed, so the bytes are whole only after it closes.
    juce::MemoryBlock bytes;
    {
        auto* stream = new juce::MemoryOutputStream (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, rate, (unsigned) channels, 16, metadata, 0));
        if (writer == nullptr)
        {
            // A writer takes over the stream only when it is created; on failure the stream is
            // still the caller's to delete. The empty block returned then tells the caller that
            // nothing was written.
            delete stream;
            return {};
        }
        juce::AudioBuffer<float> tone (channels, frames);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < frames; ++i)
                tone.setSample (ch, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate));
        writer->writeFromAudioSampleBuffer (tone, 0, frames);
    }
    return bytes;
}

struct SoundRig
{
    // The folder comes first because the manager's path is built from it, and members are made in
    // order of declaration and destroyed in reverse.
    juce::TemporaryFile folder;
    OmbSoundManager manager { folder.getFile().getChildFile ("thumbs.db") };
};
} // namespace

TEST(SampleSound, FreshSoundAndFileLengthsAtBothRates)
{
    SoundRig rig;
    OmbrixSound sound (&rig.manager);
    EXPECT_TRUE(sound.IsStereo());
    EXPECT_EQ(sound.GetSampleRate(), 48000.0);
    EXPECT_EQ(sound.GetNumSamples(), 0);
    // With no frames there is no valid position, not even 0.
    EXPECT_FALSE(sound.SeekTo (0));

    juce::WavAudioFormat wav;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    for (juce::AudioFormat* format : { (juce::AudioFormat*) &wav, (juce::AudioFormat*) &flac, (juce::AudioFormat*) &ogg })
    {
        // One second of sound: 44100 frames in the file and 48000 once resampled to the engine's
        // rate. The same sound object takes all three formats, so each load also has to replace
        // the one before.
        const auto bytes = WriteToneFile (*format, 44100.0, 44100, 1, 1000.0);
        ASSERT_GT(bytes.getSize(), 0u) << format->getFormatName();
        ASSERT_TRUE(sound.LoadFromMemory (bytes.getData(), bytes.getSize())) << format->getFormatName();
        EXPECT_FALSE(sound.IsStereo());
        EXPECT_EQ(sound.GetSampleRate(), 48000.0);
        EXPECT_EQ(sound.GetNumSamples(), 48000) << format->getFormatName();
        // Switching resampling off changes the reported rate and length without another load. It
        // is switched on again below, since the next format is first checked at 48 kHz.
        sound.SetResampling (false);
        EXPECT_EQ(sound.GetSampleRate(), 44100.0);
        EXPECT_EQ(sound.GetNumSamples(), 44100);
        sound.SetResampling (true);
    }

    // A sibling of the temporary path is not removed by the rig, hence the deleteFile at the end.
    const auto file = rig.folder.getFile().getSiblingFile ("tone-44100.wav");
    // 1001 frames make 1089.52 at 48 kHz: the length rounds up.
    juce::StringPairArray metadata;
    metadata.set (juce::WavAudioFormat::bwavDescription, "two notes");
    const auto bytes = WriteToneFile (wav, 44100.0, 1001, 2, 1000.0, metadata);
    ASSERT_TRUE(file.replaceWithData (bytes.getData(), bytes.getSize()));
    ASSERT_TRUE(sound.LoadFromFile (file));
    EXPECT_TRUE(sound.IsStereo());
    EXPECT_EQ(sound.GetNumSamples(), 1090);
    // Metadata keys are found whatever their case.
    EXPECT_EQ(sound.GetMetaDataValue ("BWAV Description"), "two notes");
    EXPECT_EQ(sound.GetMetaDataValue ("no such key"), "");
    file.deleteFile();
}

TEST(SampleSound, BadFilesAndBytesLoadNothing)
{
    // Made before any load so that the failures below are caught in it; the message is looked for
    // once they have all run.
    LogCapture log;
    SoundRig rig;
    OmbrixSound sound (&rig.manager);
    juce::WavAudioFormat wav;
    const auto good = WriteToneFile (wav, 48000.0, 4800, 2, 440.0);
    // Three ways to break a WAV file: 30 bytes cut the header short, a changed first letter spoils
    // the RIFF mark, and a file of 0 frames is well formed but holds nothing to play.
    juce::MemoryBlock truncated (good.getData(), 30), badHeader (good), noFrames = WriteToneFile (wav, 48000.0, 0, 2, 440.0);
    static_cast<char*> (badHeader.getData())[0] = 'X';
    // A header that claims far more data than the bytes hold.
    juce::MemoryBlock absurd (good);
    const juce::uint32 huge = 0x7ffffff0;
    absurd.copyFrom (&huge, 40, 4);
    struct Case { const char* what; juce::MemoryBlock bytes; };
    for (const auto& c : { Case { "truncated", truncated }, Case { "bad header", badHeader }, Case { "no frames", noFrames },
                           Case { "random", juce::MemoryBlock ("just some text, not audio", 25) } })
    {
        // A proper sound is loaded before each case, so the length of 0 afterwards shows that a
        // failed load clears the old sound rather than that none was there.
        ASSERT_TRUE(sound.LoadFromMemory (good.getData(), good.getSize()));
        EXPECT_FALSE(sound.LoadFromMemory (c.bytes.getData(), c.bytes.getSize())) << c.what;
        EXPECT_EQ(sound.GetNumSamples(), 0) << c.what;
        EXPECT_FALSE(sound.IsLoaded()) << c.what;
    }
    // Either answer is accepted here; what matters is that a load that succeeds reports no more
    // than the 4800 frames written.
    if (sound.LoadFromMemory (absurd.getData(), absurd.getSize()))
    {
        // The framework may trim a data size past the end to the bytes there.
        EXPECT_LE(sound.GetNumSamples(), 4800);
    }
    EXPECT_FALSE(sound.LoadFromFile (rig.folder.getFile().getSiblingFile ("missing.wav")));
    EXPECT_FALSE(sound.LoadFromMemory (nullptr, 0));
    // No bytes at all: false, and the loaded sound stays as it was.
    ASSERT_TRUE(sound.LoadFromMemory (good.getData(), good.getSize()));
    EXPECT_FALSE(sound.LoadFromMemory (good.getData(), 0));
    EXPECT_TRUE(sound.IsLoaded());
    EXPECT_EQ(sound.GetNumSamples(), 4800);
    EXPECT_TRUE(log.Text().contains ("OmbrixSound: no audio could be read from"));

    std::vector<float> left (100, 0.25f), right (50, 0.5f);
    EXPECT_FALSE(sound.LoadAudioData (left.data(), 100, right.data(), 50, 100, 48000.0)) << "count past the right array";
    EXPECT_FALSE(sound.LoadAudioData (left.data(), 100, nullptr, 0, 101, 48000.0)) << "count past the left array";
    EXPECT_FALSE(sound.LoadAudioData (left.data(), 100, nullptr, 0, 100, 0.0)) << "no rate";
    // Unlike the load of zero bytes above, a refused LoadAudioData does not leave the old sound in
    // place: its 4800 frames are gone.
    EXPECT_EQ(sound.GetNumSamples(), 0);
}

TEST(SampleSound, SampleDataReadsAndLoopsWithoutTouchingTheMix)
{
    SoundRig rig;
    OmbrixSound sound (&rig.manager);
    std::vector<float> ramp (100);
    for (int i = 0; i < 100; ++i)
        ramp[(size_t) i] = (float) i;
    ASSERT_TRUE(sound.LoadAudioData (ramp.data(), 100, nullptr, 0, 100, 48000.0));
    // Without resampling the ramp is read back exactly, so each value names the frame it came
    // from.
    sound.SetResampling (false);

    // -1 is not in the ramp, so a frame left unwritten would stand out.
    std::vector<float> left (64, -1.0f), right (64, -1.0f);
    EXPECT_EQ(sound.ReadSamples (1000, left.data(), 64, right.data(), 64), 64) << "bounded by the arrays";
    EXPECT_EQ(left[63], 63.0f);
    EXPECT_EQ(right, left) << "a missing right array copies the left";
    EXPECT_EQ(sound.GetCurrentOffset(), 0) << "reading leaves the played position alone";

    // A looping sound shorter than a block fills it from its start again.
    sound.SetLooping (true);
    sound.prepareToPlay (256, 48000.0);
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    // Loops the 100 frames two and a half times: block frame 100 is ramp frame 0 again, and 255 is
    // 255 - 200 = 55, on both channels although the data is mono.
    sound.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 256));
    EXPECT_EQ(block.getSample (0, 99), 99.0f);
    EXPECT_EQ(block.getSample (0, 100), 0.0f);
    EXPECT_EQ(block.getSample (1, 255), 55.0f);
    // Valid positions are 0 to 99. The two refused seeks leave the position at 10.
    EXPECT_TRUE(sound.SeekTo (10));
    EXPECT_FALSE(sound.SeekTo (100));
    EXPECT_FALSE(sound.SeekTo (-1));
    EXPECT_EQ(sound.GetCurrentOffset(), 10);
}

TEST(SampleSound, PlaybackEndsReachTheModuleAndDroppedSoundsGoQuietly)
{
    SoundRig rig;
    rig.manager.prepareToPlay (512, 48000.0);
    std::vector<float> tone (1000, 0.1f);
    int played = 0, stopped = 0;
    // On the heap because the last part plays it to be dropped, which deletes it; until then the
    // test may go on using the pointer.
    auto* sound = new OmbrixSound (&rig.manager);
    sound->onPlayback = [&] { ++played; };
    sound->onStop = [&] { ++stopped; };
    ASSERT_TRUE(sound->LoadAudioData (tone.data(), 1000, nullptr, 0, 1000, 48000.0));
    sound->Play (false);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(played, 1);

    // Reloading a playing sound reports a stop first.
    ASSERT_TRUE(sound->LoadAudioData (tone.data(), 1000, nullptr, 0, 1000, 48000.0));
    EXPECT_EQ(stopped, 1);

    sound->Play (false);
    std::vector<float> left (512), right (512);
    const auto start = juce::Time::getMillisecondCounter();
    // The 1000 frames are over within two blocks of 512. Four is an upper limit that keeps the
    // loop from running on if the end is missed.
    for (int i = 0; i < 4 && rig.manager.HasPlayingSounds(); ++i)
        rig.manager.MixInto (left.data(), right.data(), 512);
    EXPECT_FALSE(rig.manager.HasPlayingSounds());
    // The second stop needs the message loop, run here in slices of 5 ms. The limit of 2 seconds
    // keeps the test from hanging, and the stricter 400 ms is checked afterwards.
    while (stopped < 2 && juce::Time::getMillisecondCounter() - start < 2000)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ(stopped, 2);
    EXPECT_LT(juce::Time::getMillisecondCounter() - start, 400u) << "the end reaches the module within about 40 ms";

    // Played again from its end (Play does not rewind): the manager drops it
    // at its next look, and the stop is told.
    sound->Play (false);
    // Three plays so far: the first, the one after the reload and this one.
    EXPECT_EQ(played, 3);
    EXPECT_FALSE(rig.manager.HasPlayingSounds());
    rig.manager.RemoveFinishedSounds();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(stopped, 3);

    // Played to be dropped: deleted at its end, with no stop report.
    sound->SeekTo (0);
    sound->Play (true);
    for (int i = 0; i < 4; ++i)
    {
        rig.manager.HasPlayingSounds();
        rig.manager.MixInto (left.data(), right.data(), 512);
    }
    // The sound may be gone from here on, so the pointer is not used again.
    rig.manager.RemoveFinishedSounds();
    EXPECT_EQ(stopped, 3);
    // Gives a late stop report time to arrive, so the count of 3 holds after the messages have run
    // as well.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ(stopped, 3);
}

TEST(SampleSound, AStoppedSoundPlayedToBeDroppedGoesOnlyAfterItsStopIsTold)
{
    SoundRig rig;
    rig.manager.prepareToPlay (512, 48000.0);
    struct WatchedSound : OmbrixSound
    {
        using OmbrixSound::OmbrixSound;
        // Writes through the pointer unchecked, so gone must be set before the sound can be
        // deleted, and the flag must outlive it.
        ~WatchedSound() override { *gone = true; }
        bool* gone = nullptr;
    };
    // goneWhenTold starts as true so that the check below passes only if onStop really ran and
    // found the sound still alive.
    bool gone = false, goneWhenTold = true;
    int stopped = 0;
    auto* sound = new WatchedSound (&rig.manager);
    sound->gone = &gone;
    sound->onStop = [&] { ++stopped; goneWhenTold = gone; };
    std::vector<float> tone (1000, 0.1f);
    ASSERT_TRUE(sound->LoadAudioData (tone.data(), 1000, nullptr, 0, 1000, 48000.0));
    sound->Play (true);
    // The stop is told within this call, before any message is run. Deletion may follow, so the
    // sound is not touched after this line.
    sound->Stop();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(goneWhenTold);
    const auto start = juce::Time::getMillisecondCounter();
    while (! gone && juce::Time::getMillisecondCounter() - start < 2000)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_TRUE(gone);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(rig.manager.HasPlayingSounds());
}
