#include "host/audio/OmbSoundManager.h"
#include "platform/PlatformFolders.h"

namespace
{
// "ThmC" read as a little-endian int32: the framework's thumbnail stream.
constexpr int thumbCacheMagic = 0x436D6854;
constexpr int thumbCacheWriteBuffer = 16384;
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
    return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix").getChildFile ("Cache").getChildFile ("OmbrixSoundsThumb.db");
}

bool OmbSoundManager::CheckThumbCacheBytes (const void* data, size_t size, juce::MemoryBlock& checked)
{
    checked.reset();
    juce::MemoryInputStream in (data, size, false);
    if (size < 8 || in.readInt() != thumbCacheMagic)
        return false;
    const int count = in.readInt();
    if (count < 0)
        return false;

    juce::MemoryOutputStream out (checked, false);
    const int wanted = juce::jmin (count, maxThumbnails);
    int taken = 0;
    juce::MemoryOutputStream entries;
    for (; taken < wanted && !in.isExhausted(); ++taken)
    {
        if (in.getNumBytesRemaining() < 16)
            return false;
        const juce::int64 hash = in.readInt64();
        const juce::int64 length = in.readInt64();
        if (length < 0 || length > in.getNumBytesRemaining())
            return false;
        entries.writeInt64 (hash);
        entries.writeInt64 (length);
        entries.writeFromInputStream (in, length);
    }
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
    if (!CheckThumbCacheBytes (bytes.getData(), bytes.getSize(), checked))
    {
        juce::Logger::writeToLog ("OmbSoundManager: dropped a damaged thumbnail cache " + thumbCacheFile.getFullPathName());
        thumbnailCache.clear();
        return;
    }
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
