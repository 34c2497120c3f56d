/*
 * Loads a sample through the base sound and builds a waveform thumbnail beside it, then draws that
 * waveform with the played part and the play position. The loads run the base load first, fill a
 * new thumbnail privately and publish it through SetThumbnail, which shares the thumbnail lock
 * with paint. Loads from a file or from bytes finish in the background, so they start a timer that
 * repaints until the waveform is complete and playback has ended. The atomic playing flag links
 * Play, Stop, SoundStopped and the timer, which uses it to decide whether a stop is still to be
 * reported.
 */
#include "objects/OmbrixSoundView.h"
#include "host/audio/OmbSoundManager.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
constexpr int soundViewLoadTimerMs = 80;
// A click in the leftmost 2.5% of the width counts as the very start, which is hard to hit
// exactly.
constexpr double soundViewStartProportion = 0.025;
constexpr juce::int64 soundViewHashModulus = 2147483647;

// Null when there is no record or the record has no manager; callers test for it before using the
// formats or the cache.
OmbSoundManager* SoundViewManager (OmbrixObjects* record)
{
    return record != nullptr ? record->soundManager : nullptr;
}
} // namespace

// Component is the first base, so it is already built when `this` is passed on as the component
// that shows the sound. A point length of 0 or less becomes 1 ms.
OmbrixSoundView::OmbrixSoundView (OmbrixObjects* record, bool isClickable, int msPerPoint)
    : OmbrixSoundObject (record, this),
      clickable (isClickable),
      millisecondsPerPoint (juce::jmax (1, msPerPoint))
{
    setInterceptsMouseClicks (clickable, clickable);
}

OmbrixSoundView::~OmbrixSoundView()
{
    // Must come first: it ends native access and playback while the thumbnail and this class's
    // overrides still exist.
    CloseForDeletion();
    const juce::ScopedLock hold (thumbnailLock);
    thumbnail.reset();
    masterReference.clear();
}

juce::int64 OmbrixSoundView::HashOfPath (const juce::String& fullPath)
{
    // The 32-bit string hash (31 x hash + character), taken as unsigned.
    juce::uint32 hash = 0;
    for (auto p = fullPath.getCharPointer(); ! p.isEmpty(); ++p)
        hash = 31u * hash + (juce::uint32) *p;
    // Widening the unsigned hash keeps it non-negative, so keys lie in 0 to 2147483646. The path
    // "ab" gives 31 x 97 + 98 = 3105.
    return (juce::int64) hash % soundViewHashModulus;
}

juce::int64 OmbrixSoundView::HashOfData (const void* data, size_t size)
{
    // FNV-1a over the bytes, folded into the same range as the path keys.
    juce::uint64 hash = 0xcbf29ce484222325ull;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    // The remainder is taken while the hash is still unsigned; converting first could give
    // negative keys.
    return (juce::int64) (hash % (juce::uint64) soundViewHashModulus);
}

std::unique_ptr<juce::AudioThumbnail> OmbrixSoundView::MakeThumbnail (double sourceRate) const
{
    auto* manager = SoundViewManager (globals);
    if (manager == nullptr)
        return nullptr;
    // Source samples per waveform point: 44100 Hz at 10 ms gives 441. The lower bound of 1 covers
    // very low rates, where the division would truncate to 0.
    const int perPoint = juce::jmax (1, (int) (sourceRate * millisecondsPerPoint / 1000.0));
    return std::make_unique<juce::AudioThumbnail> (perPoint, manager->GetFormatManager(), manager->GetThumbnailCache());
}

void OmbrixSoundView::SetThumbnail (std::unique_ptr<juce::AudioThumbnail> made, juce::int64 hash)
{
    std::unique_ptr<juce::AudioThumbnail> old;
    {
        // The thumbnail and its hash change under one lock, so a reader cannot see the new
        // waveform while the swap is half done.
        const juce::ScopedLock hold (thumbnailLock);
        old = std::move (thumbnail);
        thumbnail = std::move (made);
        thumbnailHash = hash;
    }
    // The old one goes outside the lock: it may wait for its loading thread.
    old.reset();
}

bool OmbrixSoundView::HasThumbnail() const
{
    const juce::ScopedLock hold (thumbnailLock);
    return thumbnail != nullptr;
}

bool OmbrixSoundView::IsThumbnailComplete() const
{
    const juce::ScopedLock hold (thumbnailLock);
    return thumbnail != nullptr && thumbnail->isFullyLoaded();
}

juce::int64 OmbrixSoundView::GetThumbnailHash() const
{
    const juce::ScopedLock hold (thumbnailLock);
    return thumbnailHash;
}

bool OmbrixSoundView::LoadFromFile (const juce::File& file)
{
    auto* manager = SoundViewManager (globals);
    if (! OmbrixSound::LoadFromFile (file) || manager == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatReader> reader (manager->GetFormatManager().createReaderFor (file));
    // Needs the base load above to have succeeded, since the source rate comes from the loaded
    // sound.
    auto made = MakeThumbnail (GetSourceRate());
    // The sound itself is loaded by now, so the lack of a waveform does not make the load fail.
    if (reader == nullptr || made == nullptr)
        return true;
    const auto hash = HashOfPath (file.getFullPathName());
    // The thumbnail takes ownership of the reader, hence the release. This happens before
    // SetThumbnail, so paint cannot meet a thumbnail without its source.
    made->setReader (reader.release(), hash);
    SetThumbnail (std::move (made), hash);
    startTimer (soundViewLoadTimerMs);
    return true;
}

bool OmbrixSoundView::LoadFromMemory (const void* data, size_t size)
{
    auto* manager = SoundViewManager (globals);
    if (! OmbrixSound::LoadFromMemory (data, size) || manager == nullptr)
        return false;
    // The reader goes on reading after this call returns, so it gets its own copy of the bytes,
    // moved into the stream that the reader owns.
    juce::MemoryBlock copy (data, size);
    std::unique_ptr<juce::AudioFormatReader> reader (
        manager->GetFormatManager().createReaderFor (std::make_unique<juce::MemoryInputStream> (std::move (copy))));
    auto made = MakeThumbnail (GetSourceRate());
    if (reader == nullptr || made == nullptr)
        return true;
    const auto hash = HashOfData (data, size);
    made->setReader (reader.release(), hash);
    SetThumbnail (std::move (made), hash);
    startTimer (soundViewLoadTimerMs);
    return true;
}

bool OmbrixSoundView::LoadAudioData (const float* left, int leftLength, const float* right, int rightLength, int count, double rate)
{
    if (! OmbrixSound::LoadAudioData (left, leftLength, right, rightLength, count, rate))
        return false;
    auto made = MakeThumbnail (rate);
    if (made == nullptr)
        return true;
    // A mono sound shows its left channel twice. The buffer below refers to the caller's samples
    // without copying them; the const_cast only satisfies its constructor, as addBlock just reads.
    const float* channels[2] = { left, right != nullptr ? right : left };
    juce::AudioBuffer<float> block (const_cast<float* const*> (channels), 2, count);
    made->reset (2, rate, count);
    // The whole waveform is computed here from the samples, so no reader, cache key or loading
    // timer is involved.
    made->addBlock (0, block, 0, count);
    SetThumbnail (std::move (made), 0);
    return true;
}

void OmbrixSoundView::Play (bool deleteOnDrop)
{
    if (! IsLoaded())
        return;
    // Set before playback starts: set afterwards, it could overwrite the reset made by
    // SoundStopped for a very short sound and stay on.
    playingFlag = true;
    OmbrixSound::Play (deleteOnDrop);
}

void OmbrixSoundView::Stop()
{
    // Cleared before the stop so that a timer tick that finds playback ended does not report it as
    // well.
    playingFlag = false;
    // First: a sound played to be dropped is gone after the stop.
    RepaintWhole();
    OmbrixSound::Stop();
}

void OmbrixSoundView::SoundStopped()
{
    // Reached its end (message thread): the line goes, the stop is told once.
    playingFlag = false;
    RepaintWhole();
    ReportStopped();
}

void OmbrixSoundView::RepaintWhole()
{
    juce::Rectangle<int> whole;
    RepaintThreadSafe (whole, false);
}

void OmbrixSoundView::timerCallback()
{
    if (! HasThumbnail())
        return;
    // Ticks go on while the sound plays or the waveform is still loading. The last repaint shows
    // the finished waveform without the position line.
    if (! IsPlaying() && IsThumbnailComplete())
    {
        repaint();
        stopTimer();
        // Reads and clears the flag in one step, so the same playback is not reported from here
        // again.
        if (playingFlag.exchange (false))
            ReportStopped();
        return;
    }
    repaint();
}

void OmbrixSoundView::mouseDown (const juce::MouseEvent& e)
{
    if (! clickable || ! HasThumbnail() || getWidth() <= 0)
        return;
    // In a view 400 wide, x = 8 gives 0.02 and seeks to 0, while x = 100 gives 0.25 and seeks to a
    // quarter of the samples.
    double proportion = e.position.x / (double) getWidth();
    if (proportion < soundViewStartProportion)
        proportion = 0.0;
    SeekTo ((int) (GetNumSamples() * proportion));
    repaint();
}

void OmbrixSoundView::paint (juce::Graphics& g)
{
    g.fillAll (background);
    // Held for the whole drawing, so a load on another thread cannot replace and destroy the
    // thumbnail halfway through.
    const juce::ScopedLock hold (thumbnailLock);
    if (thumbnail == nullptr)
        return;
    const auto area = getLocalBounds();
    const double total = thumbnail->getTotalLength();
    const double proportion = GetPositionProportion();
    g.setColour (unplayed);
    thumbnail->drawChannels (g, area, 0.0, total, 1.0f);
    // At a width of 200 and a proportion of 0.25 this is 50: columns 0 to 49 are drawn again in
    // the played colour and the line stands at x = 50.
    const int playedWidth = juce::roundToInt (proportion * getWidth());
    if (playedWidth > 0)
    {
        // Restores the clip at the end of the block; otherwise the position line, just right of
        // the played part, would be cut off.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (0, 0, playedWidth, getHeight());
        g.setColour (played);
        thumbnail->drawChannels (g, area, 0.0, total, 1.0f);
    }
    if (IsPlaying())
    {
        g.setColour (indicator);
        g.fillRect (playedWidth, 0, 1, getHeight());
    }
}

// paint reads the colours without the thumbnail lock, so this setter and the three below depend on
// running on the message thread or under its lock.
void OmbrixSoundView::SetPlayedColour (juce::Colour colour)
{
    played = colour;
    repaint();
}

void OmbrixSoundView::SetUnplayedColour (juce::Colour colour)
{
    unplayed = colour;
    repaint();
}

void OmbrixSoundView::SetBackgroundColour (juce::Colour colour)
{
    background = colour;
    repaint();
}

void OmbrixSoundView::SetIndicatorColour (juce::Colour colour)
{
    indicator = colour;
    repaint();
}
