/*
 * Implements an audio device that runs only when a caller asks it for blocks, and the device type
 * that hands such devices to a JUCE device manager. Control goes open, start, RenderBlocks, stop,
 * close, and RenderBlocks answers 0 until the first two have happened. Each block passes from the
 * input source through the started callback to the optional capture buffer and sink. The callback
 * pointer, source, sink and capture switch are changed under callbackLock, which RenderBlocks
 * holds for its whole run, so a stop from another thread waits until the blocks are done.
 */
#include "support/audio/OfflineAudioDevice.h"

namespace trellane_test
{
namespace
{
// Numbers the names from one: "Output" with a count of 2 gives "Output 1" and "Output 2", and a
// count of 0 gives an empty list.
juce::StringArray OfflineChannelNames(const char* prefix, int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add(juce::String(prefix) + " " + juce::String(i + 1));
    return names;
}

// Keeps the requested bits that the device has a channel for: bits 0 to 3 wanted with 2 available
// leave bits 0 and 1.
juce::BigInteger OfflineFirstChannels(const juce::BigInteger& wanted, int available)
{
    juce::BigInteger active;
    for (int i = 0; i < available; ++i)
        if (wanted[i])
            active.setBit(i);
    return active;
}
} // namespace

OfflineAudioIODevice::OfflineAudioIODevice(const juce::String& deviceName, const TOfflineDeviceSetup& s, juce::String failure)
    : juce::AudioIODevice(deviceName, OfflineAudioIODeviceType::typeName), setup(s), failureText(std::move(failure))
{
}

// Virtual calls made from a destructor reach this class's own versions, so a derived class has to
// end its own work in its own destructor before this one runs.
OfflineAudioIODevice::~OfflineAudioIODevice()
{
    close();
}

juce::StringArray OfflineAudioIODevice::getOutputChannelNames() { return OfflineChannelNames("Output", setup.outputChannels); }
juce::StringArray OfflineAudioIODevice::getInputChannelNames() { return OfflineChannelNames("Input", setup.inputChannels); }
juce::Array<double> OfflineAudioIODevice::getAvailableSampleRates() { return setup.sampleRates; }
juce::Array<int> OfflineAudioIODevice::getAvailableBufferSizes() { return setup.bufferSizes; }
int OfflineAudioIODevice::getDefaultBufferSize() { return setup.defaultBufferSize; }

juce::String OfflineAudioIODevice::open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                        double rate, int bufferSizeSamples)
{
    // Ends a running callback before the block buffers change size, and leaves the device closed
    // when the failure below is reported.
    close();
    if (failureText.isNotEmpty())
    {
        lastError = failureText;
        return lastError;
    }
    // A rate or size of zero or less takes the default, so open with 0.0 and 0 on the standard
    // setup gives 48000 Hz and 512 frames. Other values are taken as they come, without a look at
    // the offered lists.
    sampleRate = rate > 0.0 ? rate : setup.defaultSampleRate;
    blockSize = bufferSizeSamples > 0 ? bufferSizeSamples : setup.defaultBufferSize;
    activeInputs = OfflineFirstChannels(inputChannels, setup.inputChannels);
    activeOutputs = OfflineFirstChannels(outputChannels, setup.outputChannels);
    // A device without channels in one direction still gets a buffer of one channel.
    inputBlock.setSize(juce::jmax(1, setup.inputChannels), blockSize);
    outputBlock.setSize(juce::jmax(1, setup.outputChannels), blockSize);
    lastError = {};
    opened = true;
    ++openCount;
    return {};
}

void OfflineAudioIODevice::close()
{
    stop();
    opened = false;
}

bool OfflineAudioIODevice::isOpen() { return opened; }

void OfflineAudioIODevice::start(juce::AudioIODeviceCallback* newCallback)
{
    // Returns before stop(), so a null callback leaves one that is already running in place.
    if (!opened || newCallback == nullptr)
        return;
    // This call is virtual: in RealTimeOfflineDevice it also ends the clock thread and drops the
    // sink and the capture file.
    stop();
    // The callback prepares itself before it is published under the lock, so a rendering thread
    // cannot give it a block too early.
    newCallback->audioDeviceAboutToStart(this);
    const juce::ScopedLock sl(callbackLock);
    callback = newCallback;
    ++startCount;
}

void OfflineAudioIODevice::stop()
{
    // The pointer is taken and cleared in one step under the lock, and the old callback is told
    // after the lock is released. A second stop() finds null and tells nobody, so each successful
    // start is answered by at most one audioDeviceStopped.
    juce::AudioIODeviceCallback* old = nullptr;
    {
        const juce::ScopedLock sl(callbackLock);
        old = callback;
        callback = nullptr;
    }
    if (old != nullptr)
        old->audioDeviceStopped();
}

bool OfflineAudioIODevice::isPlaying() { return callback != nullptr; }
juce::String OfflineAudioIODevice::getLastError() { return lastError; }
int OfflineAudioIODevice::getCurrentBufferSizeSamples() { return blockSize; }
double OfflineAudioIODevice::getCurrentSampleRate() { return sampleRate; }
int OfflineAudioIODevice::getCurrentBitDepth() { return 32; }
juce::BigInteger OfflineAudioIODevice::getActiveOutputChannels() const { return activeOutputs; }
juce::BigInteger OfflineAudioIODevice::getActiveInputChannels() const { return activeInputs; }
int OfflineAudioIODevice::getOutputLatencyInSamples() { return 0; }
int OfflineAudioIODevice::getInputLatencyInSamples() { return 0; }

void OfflineAudioIODevice::SetInputSource(InputSource source)
{
    const juce::ScopedLock sl(callbackLock);
    inputSource = std::move(source);
}

void OfflineAudioIODevice::SetOutputSink(OutputSink sink)
{
    const juce::ScopedLock sl(callbackLock);
    outputSink = std::move(sink);
}

void OfflineAudioIODevice::SetCaptureOutput(bool capture)
{
    const juce::ScopedLock sl(callbackLock);
    captureOutput = capture;
}

int OfflineAudioIODevice::RenderBlocks(int blocks)
{
    const juce::ScopedLock sl(callbackLock);
    if (!opened || callback == nullptr || blocks <= 0)
        return 0;

    const int outputs = setup.outputChannels;
    const int inputs = setup.inputChannels;
    // Grows the capture once for the whole run and keeps what is there: 1024 frames kept and 4
    // blocks of 512 make 3072. The write position is capturedFrames, so after ClearCapturedOutput
    // the next block overwrites the old samples from frame 0.
    if (captureOutput)
        captured.setSize(juce::jmax(1, outputs), capturedFrames + blocks * blockSize, true, true, false);

    juce::HeapBlock<const float*> inputPointers(juce::jmax(1, inputs));
    juce::HeapBlock<float*> outputPointers(juce::jmax(1, outputs));
    for (int block = 0; block < blocks; ++block)
    {
        // Without clearing, a missing source or a callback that writes nothing would repeat the
        // previous block instead of giving silence.
        inputBlock.clear();
        outputBlock.clear();
        // The frame number runs on across blocks: with 512 frames a block, the second block asks
        // for frames 512 to 1023. Neither open nor start resets it.
        if (inputSource)
            for (int ch = 0; ch < inputs; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    inputBlock.setSample(ch, i, inputSource(ch, renderedFrames + i));
        for (int ch = 0; ch < inputs; ++ch)
            inputPointers[ch] = inputBlock.getReadPointer(ch);
        for (int ch = 0; ch < outputs; ++ch)
            outputPointers[ch] = outputBlock.getWritePointer(ch);

        juce::AudioIODeviceCallbackContext context;
        context.hostTimeNs = nullptr;
        callback->audioDeviceIOCallbackWithContext(inputPointers.get(), inputs, outputPointers.get(), outputs,
                                                   blockSize, context);
        if (captureOutput)
        {
            for (int ch = 0; ch < outputs; ++ch)
                captured.copyFrom(ch, capturedFrames, outputBlock, ch, 0, blockSize);
            capturedFrames += blockSize;
        }
        if (outputSink)
            outputSink(outputBlock);
        // Advanced last, so the callback and the sink still read the number of the block's first
        // frame from GetRenderedFrames.
        renderedFrames += blockSize;
    }
    return blocks;
}

OfflineAudioIODeviceType::OfflineAudioIODeviceType() : OfflineAudioIODeviceType(TOfflineDeviceSetup {}) {}

OfflineAudioIODeviceType::OfflineAudioIODeviceType(TOfflineDeviceSetup s)
    : juce::AudioIODeviceType(typeName), setup(std::move(s)), deviceNames { sharedDeviceName, exclusiveDeviceName }
{
}

juce::StringArray OfflineAudioIODeviceType::getDeviceNames(bool) const { return deviceNames; }

// Inputs and outputs share one list of names, so the direction is ignored; a null device or an
// unlisted name gives -1.
int OfflineAudioIODeviceType::getIndexOfDevice(juce::AudioIODevice* device, bool) const
{
    return device == nullptr ? -1 : deviceNames.indexOf(device->getName());
}

// The output name decides and the input name counts only when it is empty; an unlisted name gives
// null. The failure text is handed over here, at creation, and the caller owns the new device.
juce::AudioIODevice* OfflineAudioIODeviceType::createDevice(const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    const juce::String name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;
    if (!deviceNames.contains(name))
        return nullptr;
    const auto failure = failures.find(name);
    return new OfflineAudioIODevice(name, setup, failure != failures.end() ? failure->second : juce::String());
}

void OfflineAudioIODeviceType::SetOpenFailure(const juce::String& deviceName, const juce::String& failureText)
{
    if (failureText.isEmpty())
        failures.erase(deviceName);
    else
        failures[deviceName] = failureText;
}

// The cast gives null for no device and for a device of another kind alike; a
// RealTimeOfflineDevice passes it as a derived class.
OfflineAudioIODevice* GetOfflineDevice(juce::AudioDeviceManager& manager)
{
    return dynamic_cast<OfflineAudioIODevice*>(manager.getCurrentAudioDevice());
}

juce::String OpenOfflineDevice(juce::AudioDeviceManager& manager, double sampleRate, int blockSize, TOfflineDeviceSetup setup)
{
    // Asked without a scan, so that a manager given only the offline type
    // never starts the system's own device types.
    manager.setCurrentAudioDeviceType (OfflineAudioIODeviceType::typeName, true);
    // On a manager that already has the type, only its setup is replaced, so repeated calls do not
    // add the type twice.
    if (auto* offline = dynamic_cast<OfflineAudioIODeviceType*> (manager.getCurrentDeviceTypeObject()))
        offline->SetSetup (setup);
    else
        manager.addAudioDeviceType (std::make_unique<OfflineAudioIODeviceType> (setup));
    // The first request could not select a type that had not been added yet, so it is made again.
    manager.setCurrentAudioDeviceType (OfflineAudioIODeviceType::typeName, true);
    juce::AudioDeviceManager::AudioDeviceSetup deviceSetup;
    deviceSetup.outputDeviceName = OfflineAudioIODeviceType::sharedDeviceName;
    deviceSetup.inputDeviceName = OfflineAudioIODeviceType::sharedDeviceName;
    deviceSetup.sampleRate = sampleRate;
    deviceSetup.bufferSize = blockSize;
    deviceSetup.useDefaultInputChannels = true;
    deviceSetup.useDefaultOutputChannels = true;
    return manager.setAudioDeviceSetup(deviceSetup, true);
}
} // namespace trellane_test
