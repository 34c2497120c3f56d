#include "host/audio/OmbSoundManager.h"
#include "host/audio/OmbrixSound.h"
#include "platform/PlatformFolders.h"

#include <cstring>

namespace
{
// "ThmC" read as a little-endian int32: the framework's thumbnail stream.
constexpr int thumbCacheMagic = 0x436D6854;
constexpr int thumbCacheWriteBuffer = 16384;
// A thumbnail's own header, as the framework writes it: "jatm", samples per
// thumbnail point, source samples, finished samples, points, channels, rate
// and 16 bytes kept for later; then a minimum and a maximum byte for every
// point of every channel.
constexpr int thumbHeaderBytes = 52;
constexpr int thumbBytesPerPoint = 2;

// Whether the framework's thumbnail reader, given this entry, makes only what
// the entry's bytes hold. It makes as many channels and as many points per
// channel as the header says and reads a value pair for each, whatever is
// there, so a 76-byte file could cost seconds and hundreds of megabytes. A
// point length of 0 or less is divided by, or turns into indexes before the
// data, once a thumbnail goes on from a half-read entry.
bool ThumbEntryFitsItsBytes (const juce::MemoryBlock& entry)
{
    if (entry.getSize() < (size_t) thumbHeaderBytes || std::memcmp (entry.getData(), "jatm", 4) != 0)
        return false;
    juce::MemoryInputStream in (entry, false);
    in.skipNextBytes (4);
    const int samplesPerPoint = in.readInt();
    const juce::int64 totalSamples = in.readInt64();
    const juce::int64 finishedSamples = in.readInt64();
    const int points = in.readInt();
    const int channels = in.readInt();
    const int sampleRate = in.readInt();
    if (samplesPerPoint <= 0 || points < 0 || channels < 0 || sampleRate < 0)
        return false;
    // The framework never finishes more than the source has, nor covers more
    // of the source than its points reach.
    if (finishedSamples < 0 || finishedSamples > totalSamples || totalSamples > (juce::int64) points * samplesPerPoint)
        return false;
    // Channels without points, or points without channels, are steps of the
    // reader that no byte pays for.
    if ((points == 0) != (channels == 0))
        return false;
    // Each channel costs the reader an object of its own, and the drawing a
    // row of values as wide as the view, whatever its points: an entry of one
    // point and millions of channels, a few bytes each, took gigabytes to
    // draw. The program makes thumbnails only of the sounds it loads.
    if (channels > OmbrixSound::maximumChannels)
        return false;
    const auto declared = (juce::int64) points * channels * thumbBytesPerPoint;
    return declared == (juce::int64) entry.getSize() - thumbHeaderBytes;
}
} // namespace

OmbSoundManager::OmbSoundManager() : OmbSoundManager (GetThumbCacheFile()) {}

OmbSoundManager::OmbSoundManager (const juce::File& file) : thumbCacheFile (file)
{
    formatManager.registerBasicFormats();
    LoadThumbCache();
    // Sounds that ended leave the mix within a few tens of milliseconds.
    startTimer (20);
}

OmbSoundManager::~OmbSoundManager()
{
    stopTimer();
    SaveThumbCache();
    mixInfo.reset();
    mixBuffer.reset();
    RemoveAllInputs();
    const juce::ScopedLock sl (playingLock);
    for (auto* sound : playing)
        sound->playingIn = nullptr;
    playing.clear();
}

OmbSoundSource::~OmbSoundSource()
{
    LeaveMix();
}

void OmbSoundSource::FreeDropped (OmbSoundSource* sound)
{
    if (sound != nullptr && ! sound->FreeThroughOwner())
        delete sound;
}

void OmbSoundSource::LeaveMix()
{
    // Called while being destroyed: leaving the mix must not delete it again.
    deleteOnDrop = false;
    if (auto* manager = playingIn.load())
        manager->StopPlaying (this);
}

void OmbSoundManager::StartPlaying (OmbSoundSource* sound)
{
    if (sound == nullptr)
        return;
    {
        const juce::ScopedLock sl (playingLock);
        if (playing.contains (sound))
            return;
        sound->finished = false;
        sound->playingIn = this;
        playing.add (sound);
        AddInputSource (sound);
    }
}

void OmbSoundManager::StopLocked (OmbSoundSource* sound, juce::Array<OmbSoundSource*>& toDelete, juce::Array<OmbSoundSource*>& stopped)
{
    if (!playing.contains (sound))
        return;
    RemoveInputSource (sound);
    playing.removeFirstMatchingValue (sound);
    sound->playingIn = nullptr;
    if (sound->IsDeleteOnDrop())
        toDelete.add (sound);
    else
        stopped.add (sound);
}

void OmbSoundManager::StopPlaying (OmbSoundSource* sound)
{
    if (sound == nullptr)
        return;
    juce::Array<OmbSoundSource*> toDelete, stopped;
    {
        const juce::ScopedLock sl (playingLock);
        StopLocked (sound, toDelete, stopped);
    }
    // Deleted outside the lock: a sound's destructor takes it again.
    // A stop asked for is reported by whoever asked; only ends the manager
    // finds itself are reported from here.
    for (auto* s : toDelete)
        OmbSoundSource::FreeDropped (s);
}

bool OmbSoundManager::IsPlaying (const OmbSoundSource* sound) const
{
    const juce::ScopedLock sl (playingLock);
    return playing.contains (const_cast<OmbSoundSource*> (sound));
}

bool OmbSoundManager::HasPlayingSounds()
{
    // The playing sounds are the mix's inputs; none of them can leave the
    // mix, and so be destroyed, while it is looked at here.
    bool anyPlaying = false;
    AnyInput ([this, &anyPlaying] (juce::AudioSource* input) {
        auto* sound = dynamic_cast<OmbSoundSource*> (input);
        if (sound == nullptr)
            return false;
        if (!sound->finished && sound->GetReadPosition() >= sound->GetTotalLength() && !sound->IsLoopingSource())
        {
            sound->finished = true;
            anyFinished = true;
        }
        anyPlaying = anyPlaying || !sound->finished;
        return false;
    });
    return anyPlaying;
}

void OmbSoundManager::RemoveFinishedSounds()
{
    if (!anyFinished.exchange (false))
        return;
    juce::Array<OmbSoundSource*> toDelete, stopped;
    {
        const juce::ScopedLock sl (playingLock);
        for (int i = playing.size(); --i >= 0;)
            if (playing[i]->finished)
                StopLocked (playing[i], toDelete, stopped);
    }
    for (auto* s : toDelete)
        OmbSoundSource::FreeDropped (s);
    for (auto* s : stopped)
        s->SoundStopped();
}

void OmbSoundManager::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    mixInfo.reset();
    mixBuffer = std::make_unique<juce::AudioBuffer<float>> (2, juce::jmax (0, samplesPerBlockExpected));
    mixBuffer->clear();
    mixInfo = std::make_unique<juce::AudioSourceChannelInfo> (mixBuffer.get(), 0, mixBuffer->getNumSamples());
    LockFreeMixerSource::prepareToPlay (samplesPerBlockExpected, sampleRate);
    currentRate = sampleRate;
}

void OmbSoundManager::releaseResources()
{
    mixInfo.reset();
    mixBuffer.reset();
    currentRate = 0.0;
    LockFreeMixerSource::releaseResources();
}

void OmbSoundManager::MixInto (float* left, float* right, int numSamples)
{
    if (mixInfo == nullptr || numSamples <= 0 || numSamples > mixInfo->numSamples)
        return;
    const juce::AudioSourceChannelInfo block (mixBuffer.get(), 0, numSamples);
    getNextAudioBlock (block);
    const int n = numSamples;
    if (left != nullptr)
        juce::FloatVectorOperations::add (left, mixBuffer->getReadPointer (0), n);
    if (right != nullptr)
        juce::FloatVectorOperations::add (right, mixBuffer->getReadPointer (1), n);
}

juce::File OmbSoundManager::GetThumbCacheFile()
{
    return PlatformFolders::ChildOf (PlatformFolders::GetUserApplicationDataFolder().getFullPathName(), "Ombrix/Cache/OmbrixSoundsThumb.db");
}

bool OmbSoundManager::CheckThumbCacheBytes (const void* data, size_t size, juce::MemoryBlock& checked, int* leftOut)
{
    checked.reset();
    if (leftOut != nullptr)
        *leftOut = 0;
    juce::MemoryInputStream in (data, size, false);
    if (size < 8 || in.readInt() != thumbCacheMagic)
        return false;
    const int count = in.readInt();
    if (count < 0)
        return false;

    juce::MemoryOutputStream out (checked, false);
    const int wanted = juce::jmin (count, maxThumbnails);
    int taken = 0, dropped = 0;
    juce::MemoryOutputStream entries;
    for (int read = 0; read < wanted && !in.isExhausted(); ++read)
    {
        if (in.getNumBytesRemaining() < 16)
            return false;
        const juce::int64 hash = in.readInt64();
        const juce::int64 length = in.readInt64();
        if (length < 0 || length > in.getNumBytesRemaining())
            return false;
        juce::MemoryBlock entry;
        in.readIntoMemoryBlock (entry, (ssize_t) length);
        // A cache entry is only a waveform drawn before: one that lies is
        // left out and drawn again from its sound.
        if (!ThumbEntryFitsItsBytes (entry))
        {
            ++dropped;
            continue;
        }
        entries.writeInt64 (hash);
        entries.writeInt64 (length);
        entries.write (entry.getData(), entry.getSize());
        ++taken;
    }
    if (leftOut != nullptr)
        *leftOut = dropped;
    out.writeInt (thumbCacheMagic);
    out.writeInt (taken);
    out.write (entries.getData(), entries.getDataSize());
    out.flush();
    return true;
}

void OmbSoundManager::LoadThumbCache()
{
    if (!thumbCacheFile.existsAsFile())
        return;
    juce::MemoryBlock bytes;
    if (!thumbCacheFile.loadFileAsData (bytes))
        return;
    juce::MemoryBlock checked;
    int leftOut = 0;
    if (!CheckThumbCacheBytes (bytes.getData(), bytes.getSize(), checked, &leftOut))
    {
        juce::Logger::writeToLog ("OmbSoundManager: dropped a damaged thumbnail cache " + thumbCacheFile.getFullPathName());
        thumbnailCache.clear();
        return;
    }
    if (leftOut > 0)
        juce::Logger::writeToLog ("OmbSoundManager: left out " + juce::String (leftOut)
                                  + " thumbnails whose data does not match their header in " + thumbCacheFile.getFullPathName());
    juce::MemoryInputStream in (checked, false);
    thumbnailCache.readFromStream (in);
}

void OmbSoundManager::SaveThumbCache()
{
    if (thumbCacheFile == juce::File())
        return;
    // Written beside the old file first, so a failed write leaves the old cache.
    juce::TemporaryFile temporary (thumbCacheFile);
    {
        juce::FileOutputStream out (temporary.getFile(), thumbCacheWriteBuffer);
        if (out.failedToOpen())
            return;
        thumbnailCache.writeToStream (out);
        out.flush();
        if (out.getStatus().failed())
            return;
    }
    temporary.overwriteTargetFileWithTemporary();
}

void OmbSoundManager::ClearThumbCache()
{
    thumbnailCache.clear();
    thumbCacheFile.deleteFile();
}
