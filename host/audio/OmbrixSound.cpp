/*
 * Loads a sound from a file, a block of bytes or raw sample arrays, plays it through the manager's
 * mix and lets a caller read its samples directly. The origin is kept while two independent chains
 * of reader, source and resampler are built over it: `play` feeds the mix, `own` serves
 * ReadSamples, so reading does not move playback. Loading unloads the old sound, then Loaded
 * learns the rate from a probe and builds both chains. Play enters the mix; an end comes back
 * through SoundStopped, the timer or an explicit stop, which meet in ReportStopped.
 */
#include "host/audio/OmbrixSound.h"
#include "host/audio/OmbSoundManager.h"

#include <cmath>
#include <cstring>

namespace
{
// Positions reach Java as int: longer sounds cannot be addressed.
constexpr juce::int64 soundMaxFrames = 0x7fffffff;
constexpr int soundTimerMs = 40;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int SoundRoundHalfUp (double value)
{
    return (int) std::floor (value + 0.5);
}

// The MP3 reader finds frame syncs in almost any data, so a damaged file of
// another format would play as noise: an MP3 must start as one does.
bool SoundLooksLikeMp3 (const juce::uint8* head, size_t size)
{
    // Either an ID3 tag comes first, or a frame header, whose first eleven bits are all set: 0xff,
    // then the top three bits of the next byte.
    if (size >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        return true;
    return size >= 2 && head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
}

// Uncompressed data cannot hold more frames than its bytes: a header that
// claims more is damaged.
bool SoundLengthFitsBytes (const juce::AudioFormatReader& reader, juce::int64 totalBytes)
{
    const auto name = reader.getFormatName();
    // Compressed formats pass, since their frame count says nothing direct about their size in
    // bytes.
    if (name != "WAV file" && name != "AIFF file")
        return true;
    // Stereo at 16 bits is 2 * 2 = 4 bytes a frame, so 1000 bytes allow at most 250 frames. Both
    // jmax calls keep a header with a zero field from causing a division by zero.
    const juce::int64 frameBytes = (juce::int64) reader.numChannels * (juce::int64) juce::jmax (1u, reader.bitsPerSample / 8);
    return reader.lengthInSamples <= totalBytes / juce::jmax ((juce::int64) 1, frameBytes);
}
} // namespace

OmbrixSound::OmbrixSound (OmbSoundManager* soundManager) : manager (soundManager) {}

OmbrixSound::~OmbrixSound()
{
    // The order matters: the sound leaves the mix while its chains still exist, because the audio
    // thread may be reading them. LeaveMix also clears the delete flag, so the manager does not
    // delete the sound again, and Unload then finds nothing playing to report.
    stopTimer();
    LeaveMix();
    Unload();
}

void OmbrixSound::SetOutputRate (double rate)
{
    outputRate = rate > 0.0 && std::isfinite (rate) ? rate : engineRate;
    for (auto* chain : { &play, &own })
        if (chain->resampler != nullptr && sourceRate > 0.0)
            chain->resampler->SetRatio (Ratio());
}

// Builds one chain from whichever origin is set, replacing what the chain held. On false the chain
// is empty. Sample data needs `sourceRate` set beforehand; files and bytes bring their own rate.
bool OmbrixSound::MakeChain (TChain& chain) const
{
    chain = {};
    if (originSamples != nullptr)
    {
        chain.source = std::make_unique<MemoryPositionableSource> (originSamples);
        chain.resampler = std::make_unique<SoundResampler> (chain.source.get(), 2);
    }
    else
    {
        if (manager == nullptr)
            return false;
        auto& formats = manager->GetFormatManager();
        if (originFile != juce::File())
            chain.reader.reset (formats.createReaderFor (originFile));
        else if (originBytes.getSize() > 0)
            chain.reader.reset (formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (originBytes, false)));
        // Only a view of the chain's reader: setting it to null below marks the data as refused,
        // and clearing the chain then frees the reader.
        auto* reader = chain.reader.get();
        juce::uint8 head[4] = {};
        juce::int64 totalBytes = 0;
        if (originFile != juce::File())
        {
            juce::FileInputStream in (originFile);
            if (in.openedOk())
                in.read (head, sizeof (head));
            totalBytes = originFile.getSize();
        }
        else
        {
            std::memcpy (head, originBytes.getData(), juce::jmin (sizeof (head), originBytes.getSize()));
            totalBytes = (juce::int64) originBytes.getSize();
        }
        if (reader != nullptr
            && ((reader->getFormatName() == "MP3 file" && !SoundLooksLikeMp3 (head, (size_t) juce::jmin ((juce::int64) sizeof (head), totalBytes)))
                || !SoundLengthFitsBytes (*reader, totalBytes)))
            reader = nullptr;
        // The negated comparison also refuses a NaN rate, which `<= 0.0` would let through. The
        // length limit is what lets GetNumSamples cast to int when not resampling.
        if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > soundMaxFrames
            || reader->numChannels < 1 || reader->numChannels > (unsigned int) OmbrixSound::maximumChannels
            || !(reader->sampleRate > 0.0) || !std::isfinite (reader->sampleRate))
        {
            chain = {};
            return false;
        }
        // The `false` leaves the reader owned by the chain, so the source must not outlive it.
        chain.source = std::make_unique<juce::AudioFormatReaderSource> (reader, false);
        // The ratio is source samples per output sample: a 24000 Hz file at a 48000 Hz output
        // gives 0.5.
        chain.resampler = std::make_unique<SoundResampler> (chain.source.get(), (int) reader->numChannels);
        // The reader's own rate: the sound takes it only once the load holds.
        chain.resampler->SetRatio (reader->sampleRate / outputRate.load());
        return true;
    }
    chain.resampler->SetRatio (Ratio());
    return true;
}

// Finishes a load once the origin is set. For sample data the probe is skipped, as its rate is
// already known. Any failure unloads everything, so a sound never stays half loaded.
bool OmbrixSound::Loaded (const juce::String& what)
{
    if (originSamples == nullptr)
    {
        // Reader and rate first: the ratio comes from the rate.
        TChain probe;
        if (!MakeChain (probe))
        {
            juce::Logger::writeToLog ("OmbrixSound: no audio could be read from " + what);
            Unload();
            return false;
        }
        sourceRate = probe.reader->sampleRate;
        stereo = probe.reader->numChannels == 2;
    }
    if (!MakeChain (play) || !MakeChain (own))
    {
        juce::Logger::writeToLog ("OmbrixSound: no audio could be read from " + what);
        Unload();
        return false;
    }
    return true;
}

bool OmbrixSound::LoadFromFile (const juce::File& file)
{
    Unload();
    originFile = file;
    return Loaded (file.getFullPathName());
}

bool OmbrixSound::LoadFromMemory (const void* data, size_t size)
{
    // Refused before Unload, so empty input keeps the sound loaded earlier; LoadAudioData unloads
    // first and keeps nothing when it refuses.
    if (data == nullptr || size == 0)
        return false;
    Unload();
    originBytes.replaceAll (data, size);
    return Loaded (juce::String ((juce::int64) size) + " bytes");
}

bool OmbrixSound::LoadAudioData (const float* left, int leftLength, const float* right, int rightLength, int count, double rate)
{
    Unload();
    // The lengths come from Java: a count past either array would read
    // beyond it.
    if (left == nullptr || count <= 0 || count > leftLength || (right != nullptr && count > rightLength)
        || !(rate > 0.0) || !std::isfinite (rate))
    {
        juce::Logger::writeToLog ("OmbrixSound: refused sample data of " + juce::String (count) + " samples at " + juce::String (rate) + " Hz");
        return false;
    }
    auto samples = std::make_shared<juce::AudioBuffer<float>> (2, count);
    samples->copyFrom (0, 0, left, count);
    // Mono data fills both channels, matching the two channels MakeChain gives the resampler for
    // sample data.
    samples->copyFrom (1, 0, right != nullptr ? right : left, count);
    originSamples = std::move (samples);
    sourceRate = rate;
    return Loaded ("sample data");
}

// The stop is reported but never deletes the sound, since callers go on using it. The chains go
// before the origins because a memory reader reads `originBytes` in place.
void OmbrixSound::Unload()
{
    if (IsPlaying())
        StopAndReport (false);
    play = {};
    own = {};
    originFile = juce::File();
    originBytes.reset();
    originSamples.reset();
}

void OmbrixSound::Play (bool deleteOnDrop)
{
    if (!IsLoaded() || manager == nullptr)
        return;
    // Set before the sound enters the mix, since the manager reads the flag as it takes the sound
    // out. A sound already in the mix is not added twice, but the timer and the reports below run
    // again.
    SetDeleteOnDrop (deleteOnDrop);
    manager->StartPlaying (this);
    startTimer (soundTimerMs);
    sendActionMessage ("sound_played");
    if (onPlayback)
        onPlayback();
}

void OmbrixSound::Stop()
{
    StopAndReport (true);
}

void OmbrixSound::StopAndReport (bool allowDelete)
{
    // The manager would delete a sound played to be dropped as it leaves the
    // mix; the stop is reported first, and the deletion goes to the message
    // thread, where the timer runs.
    const bool drop = allowDelete && IsDeleteOnDrop();
    // With the flag cleared, StopPlaying only removes the sound. It does not call SoundStopped for
    // a requested stop, so the report is made here.
    SetDeleteOnDrop (false);
    if (manager != nullptr)
        manager->StopPlaying (this);
    ReportStopped();
    if (drop)
    {
        // The sound may be gone after FreeDropped, so nothing below may touch a member.
        if (juce::MessageManager::existsAndIsCurrentThread())
            FreeDropped (this);
        else
            juce::MessageManager::callAsync ([this] { FreeDropped (this); });
    }
}

void OmbrixSound::ReportStopped()
{
    stopTimer();
    sendActionMessage ("sound_stopped");
    if (onStop)
        onStop();
}

void OmbrixSound::SoundStopped()
{
    ReportStopped();
}

// Catches a sound that is out of the mix but whose stop has not been reported; ReportStopped ends
// the timer, so the poll does not repeat it.
void OmbrixSound::timerCallback()
{
    if (!IsPlaying())
        ReportStopped();
}

bool OmbrixSound::IsPlaying() const
{
    return manager != nullptr && manager->IsPlaying (this);
}

// Counts in output samples when resampling, otherwise in the source's own: 48000 source samples at
// a ratio of 0.5 are 96000. GetCurrentOffset and SeekTo use the same unit.
int OmbrixSound::GetNumSamples() const
{
    const auto length = GetTotalLength();
    if (resampling)
        return play.resampler != nullptr ? SoundRoundHalfUp ((double) length / Ratio()) : 0;
    return (int) length;
}

int OmbrixSound::GetCurrentOffset() const
{
    const auto at = GetReadPosition();
    if (resampling)
        return play.resampler != nullptr ? SoundRoundHalfUp ((double) at / Ratio()) : 0;
    return (int) at;
}

double OmbrixSound::GetPositionProportion() const
{
    const int length = GetNumSamples();
    return length > 0 ? (double) GetCurrentOffset() / length : 0.0;
}

bool OmbrixSound::IsFinished() const
{
    return GetReadPosition() >= GetTotalLength() && !IsLoopingSource();
}

bool OmbrixSound::SeekTo (int offset)
{
    if (play.source == nullptr || offset < 0)
        return false;
    // Back to source samples: offset 1000 at a ratio of 0.5 is position 500. A position equal to
    // the length is refused, so a source of 500 samples accepts 499 at most.
    const juce::int64 position = resampling ? (juce::int64) std::llround (offset * Ratio()) : offset;
    if (position >= play.source->getTotalLength())
        return false;
    // The resamplers drop what they read ahead of the old position.
    for (auto* chain : { &play, &own })
        if (chain->source != nullptr)
        {
            chain->source->setNextReadPosition (position);
            chain->resampler->Flush();
        }
    return true;
}

// Reads on from the `own` chain's position into the caller's arrays and returns the samples
// written, which may be fewer than asked near the end and 0 at it. A null `right` reads one
// channel.
int OmbrixSound::ReadSamples (int count, float* left, int leftLength, float* right, int rightLength)
{
    if (own.source == nullptr || left == nullptr || count <= 0)
        return 0;
    count = juce::jmin (count, leftLength);
    if (right != nullptr)
        count = juce::jmin (count, rightLength);
    juce::int64 remaining = juce::jmax ((juce::int64) 0, own.source->getTotalLength() - own.source->getNextReadPosition());
    // Rounded down, so a partial last sample is not promised: 101 source samples at a ratio of 2
    // give 50.
    if (resampling)
        remaining = (juce::int64) ((double) remaining / Ratio());
    const int n = (int) juce::jmin ((juce::int64) count, remaining);
    if (n <= 0)
        return 0;
    // Prepared again only when the block size changes, as with a shorter last read.
    if (own.preparedBlockSize != n)
    {
        own.resampler->prepareToPlay (n, outputRate.load());
        own.source->prepareToPlay (n, outputRate.load());
        own.preparedBlockSize = n;
    }
    float* channels[2] = { left, right };
    // Wraps the caller's arrays without copying, so the audio is written straight into them.
    juce::AudioBuffer<float> view (channels, right != nullptr ? 2 : 1, n);
    const juce::AudioSourceChannelInfo info (&view, 0, n);
    if (resampling)
        own.resampler->getNextAudioBlock (info);
    else
        own.source->getNextAudioBlock (info);
    return n;
}

bool OmbrixSound::Looping() const
{
    return play.source != nullptr && play.source->isLooping();
}

void OmbrixSound::SetLooping (bool shouldLoop)
{
    for (auto* chain : { &play, &own })
        if (chain->source != nullptr)
            chain->source->setLooping (shouldLoop);
}

// Keys match without regard to case. Sample data has no reader and gives an empty string, as does
// an unknown key.
juce::String OmbrixSound::GetMetaDataValue (const juce::String& key) const
{
    if (play.reader == nullptr)
        return {};
    const auto& metadata = play.reader->metadataValues;
    for (const auto& k : metadata.getAllKeys())
        if (k.equalsIgnoreCase (key))
            return metadata[k];
    return {};
}

void OmbrixSound::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    // A repeated call with the same block size does nothing until releaseResources sets the size
    // back to 0.
    if (play.resampler != nullptr && play.preparedBlockSize != samplesPerBlockExpected)
    {
        play.resampler->prepareToPlay (samplesPerBlockExpected, sampleRate);
        play.preparedBlockSize = samplesPerBlockExpected;
    }
}

void OmbrixSound::releaseResources()
{
    if (play.resampler != nullptr)
        play.resampler->releaseResources();
    play.preparedBlockSize = 0;
}

void OmbrixSound::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // The resampler pulls from the same source that is read directly otherwise, so the read
    // position below holds for both paths.
    if (resampling)
    {
        if (play.resampler != nullptr)
            play.resampler->getNextAudioBlock (info);
    }
    else if (play.source != nullptr)
    {
        play.source->getNextAudioBlock (info);
    }
}

juce::int64 OmbrixSound::GetReadPosition() const
{
    return play.source != nullptr ? play.source->getNextReadPosition() : 0;
}

// With nothing loaded, length and position are both 0, which IsFinished counts as finished.
juce::int64 OmbrixSound::GetTotalLength() const
{
    return play.source != nullptr ? play.source->getTotalLength() : 0;
}

bool OmbrixSound::IsLoopingSource() const
{
    return play.source != nullptr && play.source->isLooping();
}
