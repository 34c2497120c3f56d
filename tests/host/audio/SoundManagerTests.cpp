#include "AudioTestFixtures.h"
#include "host/audio/OmbSoundManager.h"

namespace
{
struct SoundManagerThumbEntry
{
    juce::int64 hash;
    juce::int64 declaredSize;
    int actualSize;
};

juce::MemoryBlock MakeThumbCacheBytes (int magic, int count, std::initializer_list<SoundManagerThumbEntry> entries)
{
    juce::MemoryOutputStream out;
    out.writeInt (magic);
    out.writeInt (count);
    for (const auto& e : entries)
    {
        out.writeInt64 (e.hash);
        out.writeInt64 (e.declaredSize);
        for (int i = 0; i < e.actualSize; ++i)
            out.writeByte ((char) i);
    }
    return out.getMemoryBlock();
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
    constexpr int magic = 0x436D6854;
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool accepted;
        int entries;
    };
    std::vector<Case> cases;
    cases.push_back ({ "two whole entries", MakeThumbCacheBytes (magic, 2, { { 1, 4, 4 }, { 2, 0, 0 } }), true, 2 });
    cases.push_back ({ "another magic", MakeThumbCacheBytes (0x12345678, 1, { { 1, 4, 4 } }), false, 0 });
    cases.push_back ({ "size past the end", MakeThumbCacheBytes (magic, 1, { { 1, 1LL << 40, 4 } }), false, 0 });
    cases.push_back ({ "negative size", MakeThumbCacheBytes (magic, 1, { { 1, -5, 4 } }), false, 0 });
    cases.push_back ({ "negative count", MakeThumbCacheBytes (magic, -1, {}), false, 0 });
    cases.push_back ({ "header cut short", juce::MemoryBlock ("ThmC", 4), false, 0 });
    cases.push_back ({ "fewer entries than counted", MakeThumbCacheBytes (magic, 3, { { 1, 2, 2 } }), true, 1 });
    cases.push_back ({ "entry header cut short", MakeThumbCacheBytes (magic, 2, { { 1, 2, 2 } }), false, 0 });
    for (auto& c : cases)
    {
        if (std::string (c.what) == "entry header cut short")
            c.bytes.append ("12345678", 8);
        juce::MemoryBlock checked;
        EXPECT_EQ(OmbSoundManager::CheckThumbCacheBytes (c.bytes.getData(), c.bytes.getSize(), checked), c.accepted) << c.what;
        if (c.accepted)
        {
            juce::MemoryInputStream in (checked, false);
            in.readInt();
            EXPECT_EQ(in.readInt(), c.entries) << c.what;
        }
    }

    juce::MemoryOutputStream big;
    big.writeInt (magic);
    big.writeInt (5000);
    for (int i = 0; i < 5000; ++i)
    {
        big.writeInt64 (i);
        big.writeInt64 (1);
        big.writeByte (1);
    }
    juce::MemoryBlock checked;
    ASSERT_TRUE(OmbSoundManager::CheckThumbCacheBytes (big.getData(), big.getDataSize(), checked));
    juce::MemoryInputStream in (checked, false);
    in.readInt();
    EXPECT_EQ(in.readInt(), 1000) << "a count of 5000 reads at most 1000 entries";
}

TEST(OmbSoundManagerThumbCache, ThumbnailsSurviveARunAndABadFileLoadsNothing)
{
    juce::TemporaryFile folder;
    const auto cacheFile = folder.getFile().getChildFile ("OmbrixSoundsThumb.db");
    ASSERT_TRUE(folder.getFile().createDirectory());
    ASSERT_TRUE(cacheFile.replaceWithData (MakeRealThumbnailCache (4242).getData(), MakeRealThumbnailCache (4242).getSize()));
    {
        OmbSoundManager manager (cacheFile);
        juce::AudioThumbnail thumbnail (64, manager.GetFormatManager(), manager.GetThumbnailCache());
        EXPECT_TRUE(manager.GetThumbnailCache().loadThumb (thumbnail, 4242));
        EXPECT_GT(thumbnail.getTotalLength(), 0.09);
        cacheFile.deleteFile();
    }
    ASSERT_TRUE(cacheFile.existsAsFile()) << "written again when the manager goes";
    {
        OmbSoundManager manager (cacheFile);
        juce::AudioThumbnail thumbnail (64, manager.GetFormatManager(), manager.GetThumbnailCache());
        EXPECT_TRUE(manager.GetThumbnailCache().loadThumb (thumbnail, 4242));
    }

    juce::MemoryBlock bytes;
    cacheFile.loadFileAsData (bytes);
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
    std::vector<float> left (256, 1.0f), right (256, 1.0f);
    manager.MixInto (left.data(), right.data(), 257);
    EXPECT_EQ(left[10], 1.0f) << "a block longer than the mix buffer gets nothing";
    manager.MixInto (left.data(), right.data(), 256);
    EXPECT_NE(left[10], 1.0f);
    EXPECT_EQ(left[10], right[10]);
    manager.releaseResources();
    EXPECT_EQ(manager.GetMixInfo(), nullptr);
    manager.RemoveAllInputs();
}

TEST(OmbSoundManager, SoundsAtTheirEndLeaveFromTheMessageThread)
{
    using audio_fixtures::SineSound;
    juce::TemporaryFile folder;
    OmbSoundManager manager (folder.getFile().getChildFile ("none.db"));
    manager.prepareToPlay (256, 48000.0);
    std::atomic<int> stops { 0 };
    SineSound oneShot (440.0, 300, false, &stops), looping (440.0, 100, true, &stops);
    auto* dropped = new SineSound (440.0, 100, false, &stops);
    dropped->SetDeleteOnDrop (true);
    for (auto* s : { (OmbSoundSource*) &oneShot, (OmbSoundSource*) &looping, (OmbSoundSource*) dropped })
        manager.StartPlaying (s);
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
    EXPECT_FALSE(manager.HasPlayingSounds());
    manager.MixInto (left.data(), right.data(), 256);

    // A lone sound at its end no longer counts as playing, even before the
    // message thread takes it out.
    SineSound last (440.0, 100, false);
    manager.StartPlaying (&last);
    ASSERT_TRUE(manager.HasPlayingSounds());
    manager.MixInto (left.data(), right.data(), 256);
    EXPECT_FALSE(manager.HasPlayingSounds());
    EXPECT_TRUE(manager.IsPlaying (&last));
    manager.RemoveFinishedSounds();
    EXPECT_FALSE(manager.IsPlaying (&last));
}
