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
}

OmbSoundManager::~OmbSoundManager()
{
    SaveThumbCache();
    mixInfo.reset();
    mixBuffer.reset();
    removeAllInputs();
}

void OmbSoundManager::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    mixInfo.reset();
    mixBuffer = std::make_unique<juce::AudioBuffer<float>> (2, juce::jmax (0, samplesPerBlockExpected));
    mixBuffer->clear();
    mixInfo = std::make_unique<juce::AudioSourceChannelInfo> (mixBuffer.get(), 0, mixBuffer->getNumSamples());
    juce::MixerAudioSource::prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void OmbSoundManager::releaseResources()
{
    mixInfo.reset();
    mixBuffer.reset();
    juce::MixerAudioSource::releaseResources();
}

void OmbSoundManager::MixInto (float* left, float* right, int numSamples)
{
    if (mixInfo == nullptr || mixInfo->numSamples > numSamples)
        return;
    getNextAudioBlock (*mixInfo);
    const int n = mixInfo->numSamples;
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
