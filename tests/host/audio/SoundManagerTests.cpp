/*
 * Checks the sound manager from two sides: the thumbnail cache it keeps on disk and the mix it
 * makes of playing sounds. For the cache, helpers build files byte by byte, so a header can
 * disagree with the data behind it, and CheckThumbCacheBytes must drop the file, leave out single
 * entries or pass it on. For the mix, MixInto plays the blocks and RemoveFinishedSounds later
 * takes out the sounds that ended, so a sound can be over and still be registered between the two
 * calls. A manager must be prepared before it mixes.
 */
#include "AudioTestFixtures.h"
#include "host/audio/OmbSoundManager.h"
#include "host/audio/OmbrixSound.h"

namespace
{
// A thumbnail's own bytes as the framework's reader takes them: its header,
// then `dataBytes` bytes whatever the header says.
struct SoundManagerThumbBody
{
    // The defaults agree with each other: 3 points of 2 channels at 2 bytes a value are 12 data
    // bytes, and 3 points of 64 samples reach 192, enough for the 128 declared. Tests change
    // single fields to break this.
    int samplesPerPoint = 64;
    juce::int64 totalSamples = 128;
    juce::int64 finishedSamples = 128;
    int points = 3;
    int channels = 2;
    int sampleRate = 48000;
    int dataBytes = 12;
};

juce::MemoryBlock MakeThumbBody (const SoundManagerThumbBody& b, const char* magic = "jatm")
{
    // The fields must keep this order and width. The header comes to 52 bytes (4 for the magic,
    // then 4, 8, 8, 4, 4, 4, 8 and 8), so the default body is 64 bytes long.
    juce::MemoryOutputStream out;
    out.write (magic, 4);
    out.writeInt (b.samplesPerPoint);
    out.writeInt64 (b.totalSamples);
    out.writeInt64 (b.finishedSamples);
    out.writeInt (b.points);
    out.writeInt (b.channels);
    out.writeInt (b.sampleRate);
    out.writeInt64 (0);
    out.writeInt64 (0);
    for (int i = 0; i < b.dataBytes; ++i)
        out.writeByte ((char) i);
    return out.getMemoryBlock();
}

struct SoundManagerThumbEntry
{
    juce::int64 hash;
    // Kept apart from the body's real size so that a test can make the two disagree.
    juce::int64 declaredSize;
    juce::MemoryBlock body;
};

// An entry whose declared size is its body's.
SoundManagerThumbEntry Whole (juce::int64 hash, const juce::MemoryBlock& body)
{
    return { hash, (juce::int64) body.getSize(), body };
}

juce::MemoryBlock MakeThumbCacheBytes (int magic, int count, const std::vector<SoundManagerThumbEntry>& entries)
{
    juce::MemoryOutputStream out;
    out.writeInt (magic);
    out.writeInt (count);
    for (const auto& e : entries)
    {
        out.writeInt64 (e.hash);
        out.writeInt64 (e.declaredSize);
        // Writes the bare bytes with no length of their own; the declared size just before is all
        // a reader has to find the next entry.
        out << e.body;
    }
    return out.getMemoryBlock();
}

int CheckedEntryCount (const juce::MemoryBlock& checked)
{
    juce::MemoryInputStream in (checked, false);
    // Steps over the magic to reach the count, which is the one the check wrote and may differ
    // from the count in the file it was given.
    in.readInt();
    return in.readInt();
}

// A thumbnail as the framework writes it, made from a short sine file.
juce::MemoryBlock MakeRealThumbnailCache (juce::int64 hash)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::AudioThumbnailCache cache (10);
    juce::AudioThumbnail thumbnail (64, formats, cache);
    juce::AudioBuffer<float> tone (1, 4800);
    for (int i = 0; i < 4800; ++i)
        tone.setSample (0, i, std::sin (i * 0.1f));
    // reset sets the channels, rate and length, so it has to come before the samples are added.
    // 4800 samples at 48 kHz last 0.1 s, the length a later test looks for.
    thumbnail.reset (1, 48000.0, 4800);
    thumbnail.addBlock (0, tone, 0, 4800);
    cache.storeThumb (thumbnail, hash);
    juce::MemoryOutputStream out;
    cache.writeToStream (out);
    return out.getMemoryBlock();
}
} // namespace

TEST(OmbSoundManagerThumbCache, DamagedFilesAreDroppedAndCountsBounded)
{
    // Stored with the low byte first, this reads "ThmC", the same four letters the short-header
    // case uses.
    constexpr int magic = 0x436D6854;
    const auto body = MakeThumbBody ({});
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool accepted;
        int entries;
    };
    std::vector<Case> cases;
    cases.push_back ({ "two whole entries", MakeThumbCacheBytes (magic, 2, { Whole (1, body), Whole (2, body) }), true, 2 });
    cases.push_back ({ "another magic", MakeThumbCacheBytes (0x12345678, 1, { Whole (1, body) }), false, 0 });
    // The entry claims 2^40 bytes while 64 follow. One size that cannot be true drops the whole
    // file, since the start of the next entry is then unknown.
    cases.push_back ({ "size past the end", MakeThumbCacheBytes (magic, 1, { { 1, 1LL << 40, body } }), false, 0 });
    cases.push_back ({ "negative size", MakeThumbCacheBytes (magic, 1, { { 1, -5, body } }), false, 0 });
    cases.push_back ({ "negative count", MakeThumbCacheBytes (magic, -1, {}), false, 0 });
    cases.push_back ({ "header cut short", juce::MemoryBlock ("ThmC", 4), false, 0 });
    // The data ends cleanly after one entry, so the file is accepted and its count corrected from
    // 3 to 1.
    cases.push_back ({ "fewer entries than counted", MakeThumbCacheBytes (magic, 3, { Whole (1, body) }), true, 1 });
    // An entry starts with 16 bytes, a hash and a size. The eight added here are half of that, so
    // the data stops inside an entry and the file is refused, unlike the case above.
    auto cutShort = MakeThumbCacheBytes (magic, 2, { Whole (1, body) });
    cutShort.append ("12345678", 8);
    cases.push_back ({ "entry header cut short", cutShort, false, 0 });
    for (auto& c : cases)
    {
        juce::MemoryBlock checked;
        EXPECT_EQ(OmbSoundManager::CheckThumbCacheBytes (c.bytes.getData(), c.bytes.getSize(), checked), c.accepted) << c.what;
        // The output is looked at only after success; nothing is expected of it for a refused
        // file.
        if (c.accepted)
        {
            EXPECT_EQ(CheckedEntryCount (checked), c.entries) << c.what;
        }
    }

    std::vector<SoundManagerThumbEntry> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back (Whole (i, body));
    const auto big = MakeThumbCacheBytes (magic, 5000, many);
    juce::MemoryBlock checked;
    ASSERT_TRUE(OmbSoundManager::CheckThumbCacheBytes (big.getData(), big.getSize(), checked));
    EXPECT_EQ(CheckedEntryCount (checked), 1000) << "a count of 5000 reads at most 1000 entries";
}

// The framework's reader makes as many channels and points as a thumbnail's
// header says and reads a pair of bytes for each: an entry of 52 bytes that
// declares 2^31 points cost seconds and hundreds of megabytes.
TEST(OmbSoundManagerThumbCache, EntriesThatDeclareMoreThanTheirBytesAreLeftOut)
{
    constexpr int magic = 0x436D6854;
    constexpr int most = 0x7fffffff;
    struct Case
    {
        const char* what;
        juce::MemoryBlock body;
    };
    // Each case starts from the consistent defaults and changes only what it needs, so that a
    // refusal can be traced to the rule it names.
    auto lying = [] (auto change)
    {
        SoundManagerThumbBody b;
        change (b);
        return MakeThumbBody (b);
    };
    // 2147483647 points of 2 channels at 2 bytes each need 8589934588 bytes, more than an int can
    // hold. Where points or channels are 0 the need is 0 bytes and the data matches, so the size
    // test alone cannot catch the other, huge number. The million channels and the 65 channels
    // also have matching data (65 * 1 * 2 = 130) and fail on the channel count alone.
    const std::vector<Case> cases {
        { "points past the data", lying ([] (auto& b) { b.points = most; b.totalSamples = b.finishedSamples = 0; }) },
        { "channels past the data", lying ([] (auto& b) { b.channels = most; }) },
        { "channels without points", lying ([] (auto& b) { b.points = 0; b.channels = most; b.dataBytes = 0; b.totalSamples = b.finishedSamples = 0; }) },
        { "points without channels", lying ([] (auto& b) { b.points = most; b.channels = 0; b.dataBytes = 0; b.totalSamples = b.finishedSamples = 0; }) },
        { "negative points", lying ([] (auto& b) { b.points = -1; }) },
        { "negative channels", lying ([] (auto& b) { b.channels = -2; }) },
        { "data cut short", lying ([] (auto& b) { b.dataBytes = 11; }) },
        { "data left over", lying ([] (auto& b) { b.dataBytes = 13; }) },
        { "no samples per point", lying ([] (auto& b) { b.samplesPerPoint = 0; }) },
        { "negative samples per point", lying ([] (auto& b) { b.samplesPerPoint = -64; }) },
        { "more source than the points reach", lying ([] (auto& b) { b.totalSamples = b.finishedSamples = 1LL << 40; }) },
        { "more finished than the source", lying ([] (auto& b) { b.finishedSamples = b.totalSamples + 1; }) },
        { "negative finished samples", lying ([] (auto& b) { b.finishedSamples = -1; }) },
        { "negative rate", lying ([] (auto& b) { b.sampleRate = -48000; }) },
        // Bytes for each value, but more channels than a sound has: each
        // costs the reader an object and the drawing a row as wide as the view.
        { "one point of a million channels", lying ([] (auto& b) { b.points = 1; b.channels = 1 << 20; b.dataBytes = 2 << 20;
                                                                   b.totalSamples = b.finishedSamples = 64; }) },
        { "one channel more than a sound has", lying ([] (auto& b) { b.points = 1; b.channels = 65; b.dataBytes = 130;
                                                                     b.totalSamples = b.finishedSamples = 64; }) },
        { "header cut short", juce::MemoryBlock ("jatm\0\0\0\100", 8) },
        { "another magic", MakeThumbBody ({}, "jatn") },
        { "nothing", {} },
    };
    const auto honest = MakeThumbBody ({});
    for (const auto& c : cases)
    {
        // The doubtful entry sits between two honest ones, so the check must step over it by its
        // declared size and still find the third.
        const auto bytes = MakeThumbCacheBytes (magic, 3, { Whole (1, honest), Whole (2, c.body), Whole (3, honest) });
        juce::MemoryBlock checked;
        // Starts at -1 so that a count that was never written cannot be taken for a real one.
        int leftOut = -1;
        ASSERT_TRUE(OmbSoundManager::CheckThumbCacheBytes (bytes.getData(), bytes.getSize(), checked, &leftOut)) << c.what;
        EXPECT_EQ(CheckedEntryCount (checked), 2) << c.what << ": the honest entries stay";
        EXPECT_EQ(leftOut, 1) << c.what;
    }

    // An empty thumbnail, one of as many channels as a sound has, and the
    // framework's own, are kept.
    const auto widest = MakeThumbBody ({ 64, 64, 64, 1, 64, 48000, 128 });
    const auto withWidest = MakeThumbCacheBytes (magic, 1, { Whole (1, widest) });
    juce::MemoryBlock kept;
    ASSERT_TRUE(OmbSoundManager::CheckThumbCacheBytes (withWidest.getData(), withWidest.getSize(), kept));
    EXPECT_EQ(CheckedEntryCount (kept), 1);
    // Everything but the samples per point may be 0, the rate included, though a negative rate is
    // refused above.
    const auto empty = MakeThumbBody ({ 64, 0, 0, 0, 0, 0, 0 });
    const auto real = MakeRealThumbnailCache (7);
    juce::MemoryBlock checked;
    int leftOut = -1;
    ASSERT_TRUE(OmbSoundManager::CheckThumbCacheBytes (real.getData(), real.getSize(), checked, &leftOut));
    // A file with nothing to leave out comes through byte for byte.
    EXPECT_EQ(checked, real);
    EXPECT_EQ(leftOut, 0);
    const auto withEmpty = MakeThumbCacheBytes (magic, 1, { Whole (1, empty) });
    ASSERT_TRUE(OmbSoundManager::CheckThumbCacheBytes (withEmpty.getData(), withEmpty.getSize(), checked, &leftOut));
    EXPECT_EQ(CheckedEntryCount (checked), 1);
}

TEST(OmbSoundManagerThumbCache, ThumbnailsSurviveARunAndABadFileLoadsNothing)
{
    juce::TemporaryFile folder;
    const auto cacheFile = folder.getFile().getChildFile ("OmbrixSoundsThumb.db");
    // The temporary file is only a path until this makes a folder of it, and the cache file cannot
    // be written without one.
    ASSERT_TRUE(folder.getFile().createDirectory());
    ASSERT_TRUE(cacheFile.replaceWithData (MakeRealThumbnailCache (4242).getData(), MakeRealThumbnailCache (4242).getSize()));
    {
        OmbSoundManager manager (cacheFile);
        // Declared after the manager so that it is destroyed first, because it holds references to
        // the manager's formats and cache.
        juce::AudioThumbnail thumbnail (64, manager.GetFormatManager(), manager.GetThumbnailCache());
        EXPECT_TRUE(manager.GetThumbnailCache().loadThumb (thumbnail, 4242));
        EXPECT_GT(thumbnail.getTotalLength(), 0.09);
        // Deleted while the manager lives, so the file found after the scope can only have been
        // written as the manager was destroyed.
        cacheFile.deleteFile();
    }
    ASSERT_TRUE(cacheFile.existsAsFile()) << "written again when the manager goes";
    {
        // This manager has a scope of its own too: it must be gone before the file is damaged
        // below, or its closing write would undo the damage.
        OmbSoundManager manager (cacheFile);
        juce::AudioThumbnail thumbnail (64, manager.GetFormatManager(), manager.GetThumbnailCache());
        EXPECT_TRUE(manager.GetThumbnailCache().loadThumb (thumbnail, 4242));
    }

    juce::MemoryBlock bytes;
    cacheFile.loadFileAsData (bytes);
    // With three bytes missing, the entry's declared size runs past the end, so the file is
    // dropped and thumbnail 4242 is not found.
    bytes.setSize (bytes.getSize() - 3);
    cacheFile.replaceWithData (bytes.getData(), bytes.getSize());
    OmbSoundManager manager (cacheFile);
    juce::AudioThumbnail thumbnail (64, manager.GetFormatManager(), manager.GetThumbnailCache());
    EXPECT_FALSE(manager.GetThumbnailCache().loadThumb (thumbnail, 4242));
}

TEST(OmbSoundManager, MixIsAddedOnlyWhenNotLongerThanTheDeviceBlock)
{
    juce::TemporaryFile folder;
    OmbSoundManager manager (folder.getFile().getChildFile ("none.db"));
    juce::ToneGeneratorAudioSource tone;
    tone.setAmplitude (0.5f);
    manager.AddInputSource (&tone);
    manager.prepareToPlay (256, 48000.0);
    // Filled with 1 rather than 0 so that the buffers show whether MixInto left them alone or
    // changed them.
    std::vector<float> left (256, 1.0f), right (256, 1.0f);
    // The arrays hold 256 frames, so the call must turn the block down before it touches a sample.
    manager.MixInto (left.data(), right.data(), 257);
    EXPECT_EQ(left[10], 1.0f) << "a block longer than the mix buffer gets nothing";
    manager.MixInto (left.data(), right.data(), 256);
    // Frame 10 is used because a sine starts at 0, and adding that to frame 0 would leave its 1
    // unchanged.
    EXPECT_NE(left[10], 1.0f);
    EXPECT_EQ(left[10], right[10]);
    manager.releaseResources();
    EXPECT_EQ(manager.GetMixInfo(), nullptr);
    // The tone is declared after the manager and destroyed before it, so it has to leave the mix
    // while it still exists.
    manager.RemoveAllInputs();
}

TEST(OmbSoundManager, SoundsAtTheirEndLeaveFromTheMessageThread)
{
    using audio_fixtures::SineSound;
    juce::TemporaryFile folder;
    OmbSoundManager manager (folder.getFile().getChildFile ("none.db"));
    manager.prepareToPlay (256, 48000.0);
    std::atomic<int> stops { 0 };
    // Two blocks of 256 make 512 frames, past the end of the 300-frame sound and the 100-frame one
    // to be dropped, while the looping sound wraps around.
    SineSound oneShot (440.0, 300, false, &stops), looping (440.0, 100, true, &stops);
    // On the heap because the manager deletes it when it drops it; the two sounds above belong to
    // the test.
    auto* dropped = new SineSound (440.0, 100, false, &stops);
    dropped->SetDeleteOnDrop (true);
    for (auto* s : { (OmbSoundSource*) &oneShot, (OmbSoundSource*) &looping, (OmbSoundSource*) dropped })
        manager.StartPlaying (s);
    // Starting a sound that already plays must not enter it twice: one removal takes it out below,
    // and a single stop is counted.
    manager.StartPlaying (&oneShot);
    std::vector<float> left (256), right (256);

    ASSERT_TRUE(manager.HasPlayingSounds());
    manager.MixInto (left.data(), right.data(), 256);
    manager.MixInto (left.data(), right.data(), 256);
    EXPECT_TRUE(manager.HasPlayingSounds()) << "the looping sound goes on";
    EXPECT_TRUE(manager.IsPlaying (&oneShot)) << "the audio thread only marks ended sounds";
    manager.RemoveFinishedSounds();
    EXPECT_FALSE(manager.IsPlaying (&oneShot));
    EXPECT_TRUE(manager.IsPlaying (&looping));
    EXPECT_EQ(stops, 1) << "a sound deleted on drop reports no stop";

    manager.StopPlaying (&looping);
    EXPECT_EQ(stops, 1) << "a stop asked for is the asker's to report";
    EXPECT_FALSE(manager.HasPlayingSounds());

    // A sound destroyed while it plays leaves the mix itself.
    {
        SineSound brief (440.0, 1000, false);
        manager.StartPlaying (&brief);
    }
    // The sound's own destructor has taken it out. The mix that follows would otherwise read a
    // sound that no longer exists.
    EXPECT_FALSE(manager.HasPlayingSounds());
    manager.MixInto (left.data(), right.data(), 256);

    // A lone sound at its end no longer counts as playing, even before the
    // message thread takes it out.
    SineSound last (440.0, 100, false);
    manager.StartPlaying (&last);
    // Two different questions are asked from here on: HasPlayingSounds turns false as soon as the
    // sound has run out, while IsPlaying stays true until RemoveFinishedSounds takes it out.
    ASSERT_TRUE(manager.HasPlayingSounds());
    manager.MixInto (left.data(), right.data(), 256);
    EXPECT_FALSE(manager.HasPlayingSounds());
    EXPECT_TRUE(manager.IsPlaying (&last));
    manager.RemoveFinishedSounds();
    EXPECT_FALSE(manager.IsPlaying (&last));
}

TEST(OmbSoundManager, ALoopingSoundWhoseBlockEndsOnItsEndPlaysOn)
{
    juce::TemporaryFile folder;
    OmbSoundManager manager (folder.getFile().getChildFile ("none.db"));
    manager.prepareToPlay (256, 48000.0);
    // Exactly one block long, read straight: each block ends on its end.
    std::vector<float> samples (256, 0.25f);
    for (bool looping : { true, false })
    {
        OmbrixSound sound (&manager);
        ASSERT_TRUE(sound.LoadAudioData (samples.data(), 256, nullptr, 0, 256, 48000.0));
        // Resampling would bring its own delay and position; without it a block of 256 stops
        // exactly on frame 256, the sound's length.
        sound.SetResampling (false);
        sound.SetLooping (looping);
        sound.Play (false);
        std::vector<float> left (256), right (256);
        ASSERT_TRUE(manager.HasPlayingSounds());
        manager.MixInto (left.data(), right.data(), 256);
        EXPECT_EQ(left[100], 0.25f);
        // The position is at the end in both passes, so only the looping flag may decide whether
        // the sound still counts as playing.
        EXPECT_EQ(manager.HasPlayingSounds(), looping) << looping;
        manager.RemoveFinishedSounds();
        EXPECT_EQ(sound.IsPlaying(), looping) << looping;
        // The looping sound is still in the mix here. Stopping it leaves the shared manager empty
        // for the next pass, whose check for playing sounds would otherwise prove nothing about
        // the new sound.
        sound.Stop();
    }
}
