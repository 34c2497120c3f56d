/*
 * Opens an audio device by name and passes its blocks to a handler through two intermediate
 * buffers. Initialize picks a primary device type and, when both modes are allowed, an exclusive
 * fallback; OpenDevices tries them in that order, sizes the buffers and announces them through
 * onOpened. Start and Stop work only after a successful open. In the callback, input is copied to
 * inputBuffer, onBlock runs, and outputBuffer is copied to the device.
 */
#include "host/audio/ModuleAudioDevice.h"

namespace
{
// On this system the shared default device and the hardware devices both
// come from the ALSA type.
std::unique_ptr<juce::AudioIODeviceType> MakeSystemDeviceType (bool)
{
    return std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
}

juce::BigInteger ModuleDeviceChannels (int available)
{
    // At most two channels each way; one when the device has only one.
    juce::BigInteger channels;
    // A device reporting 0 channels is still asked for two; only a count of exactly 1 narrows the
    // request.
    channels.setRange (0, available == 1 ? 1 : 2, true);
    return channels;
}

juce::StringArray ModuleDeviceSortedNames (juce::StringArray names)
{
    // The argument is the ignore-case flag, so upper-case names sort ahead of lower-case ones.
    names.sort (false);
    return names;
}
} // namespace

ModuleAudioDevice::ModuleAudioDevice (TypeFactory factory)
    : makeType (factory ? std::move (factory) : TypeFactory (MakeSystemDeviceType))
{
}

ModuleAudioDevice::~ModuleAudioDevice()
{
    // The device goes before the types that created it.
    DisposeDevice();
    primaryType.reset();
    fallbackType.reset();
}

void ModuleAudioDevice::Initialize (bool shared, bool exclusive)
{
    // A second call changes nothing, so the modes are fixed by the first call that allows at least
    // one.
    if (primaryType != nullptr || (! shared && ! exclusive))
        return;
    // Exclusive is primary only when shared is not allowed; with both allowed, shared is tried
    // first.
    primaryExclusive = ! shared;
    primaryType = makeType (primaryExclusive);
    if (shared && exclusive)
        fallbackType = makeType (true);
}

void ModuleAudioDevice::ScanTypes()
{
    // Either pointer may be null, as there is a fallback only when both modes are allowed.
    for (auto* type : { primaryType.get(), fallbackType.get() })
        if (type != nullptr)
            type->scanForDevices();
    scanned = true;
}

juce::StringArray ModuleAudioDevice::GetInputDeviceNames()
{
    if (primaryType == nullptr)
        return {};
    // Each request for names scans again, so devices plugged in since the last call show up.
    ScanTypes();
    return ModuleDeviceSortedNames (primaryType->getDeviceNames (true));
}

juce::StringArray ModuleAudioDevice::GetOutputDeviceNames()
{
    if (primaryType == nullptr)
        return {};
    ScanTypes();
    return ModuleDeviceSortedNames (primaryType->getDeviceNames (false));
}

void ModuleAudioDevice::DisposeDevice()
{
    if (device == nullptr)
        return;
    // Stopped before it is closed, so that no callback is running when the device goes away.
    if (device->isPlaying())
        device->stop();
    if (device->isOpen())
        device->close();
    device.reset();
}

std::unique_ptr<juce::AudioIODevice> ModuleAudioDevice::OpenWith (juce::AudioIODeviceType& type, const juce::String& inputName,
                                                                  const juce::String& outputName, int& askedBufferSize)
{
    // The framework takes the output name first, the reverse of this method's own order.
    std::unique_ptr<juce::AudioIODevice> made (type.createDevice (outputName, inputName));
    if (made == nullptr)
        return nullptr;
    juce::Logger::writeToLog ("Available buffer sizes:");
    for (int size : made->getAvailableBufferSizes())
        juce::Logger::writeToLog (juce::String (size));
    juce::Logger::writeToLog ("Available sample rates:");
    for (double rate : made->getAvailableSampleRates())
        juce::Logger::writeToLog (juce::String (rate));
    askedBufferSize = made->getDefaultBufferSize();
    // A failed open still returns the device; callers have to check lastError, which is empty on
    // success. When no device is made, lastError keeps its earlier value.
    lastError = made->open (ModuleDeviceChannels (made->getInputChannelNames().size()),
                            ModuleDeviceChannels (made->getOutputChannelNames().size()), deviceRate, askedBufferSize);
    return made;
}

bool ModuleAudioDevice::OpenDevices (const juce::String& inputName, const juce::String& outputName)
{
    if (primaryType == nullptr)
        return false;
    // Cleared first, so that a failure at any later step leaves Start refusing to run.
    open = false;
    DisposeDevice();
    // Types must be scanned before they can create a device; an earlier request for names already
    // counts.
    if (! scanned)
        ScanTypes();

    int askedBufferSize = 0;
    device = OpenWith (*primaryType, inputName, outputName, askedBufferSize);
    if (device == nullptr)
        return false;
    usingExclusive = primaryExclusive;
    if (lastError.isNotEmpty() && fallbackType != nullptr)
    {
        juce::Logger::writeToLog ("OmbrixAudioDevice OpenDevices() Shared Mode failed, attempting Exclusive Mode.");
        // Destroyed before the second attempt, because assigning over it would keep the failed
        // device alive while the new one opens.
        device.reset();
        // A fallback type without a device of these names leaves the shared
        // mode's error standing, reported below like any other.
        device = OpenWith (*fallbackType, inputName, outputName, askedBufferSize);
        usingExclusive = true;
    }
    if (lastError.isNotEmpty())
    {
        juce::Logger::writeToLog ("OmbrixAudioDevice OpenDevices() Error: " + lastError);
        device.reset();
        return false;
    }

    juce::Logger::writeToLog ("OmbrixAudioDevice OpenDevices() Succeeded.");
    if (inputName.isNotEmpty())
        juce::Logger::writeToLog ("- Input Device: " + inputName);
    if (outputName.isNotEmpty())
        juce::Logger::writeToLog ("- Output Device: " + outputName);
    juce::Logger::writeToLog (usingExclusive ? "- Exclusive Mode" : "- Shared Mode");
    juce::Logger::writeToLog ("Requested buffer size of " + juce::String (askedBufferSize) + ", actual buffer size "
                              + juce::String (device->getCurrentBufferSizeSamples()));

    // Room for blocks up to twice the announced size; a longer one is cut.
    const int room = juce::jmax (1, 2 * device->getCurrentBufferSizeSamples());
    // Sized by the channels actually opened, which may be fewer than asked for; a direction that
    // is not in use gets 0 channels.
    inputBuffer.setSize (device->getActiveInputChannels().countNumberOfSetBits(), room);
    outputBuffer.setSize (device->getActiveOutputChannels().countNumberOfSetBits(), room);
    inputBuffer.clear();
    outputBuffer.clear();
    // The handler sees the buffers at their final size before Start can deliver a block, so it can
    // do its own sizing here.
    if (onOpened)
        onOpened (inputBuffer, outputBuffer);
    open = true;
    return true;
}

bool ModuleAudioDevice::Start()
{
    if (! open || device == nullptr)
        return false;
    device->start (this);
    return true;
}

bool ModuleAudioDevice::Stop()
{
    // False also when the device is open but not playing, so a second Stop reports that it did
    // nothing.
    if (! open || device == nullptr || ! device->isPlaying())
        return false;
    device->stop();
    return true;
}

// Unlike DisposeDevice, this keeps the device object, so GetBufferSize can still query it. Start
// refuses until OpenDevices succeeds again.
void ModuleAudioDevice::CloseDevices()
{
    if (device != nullptr)
    {
        if (device->isPlaying())
            device->stop();
        if (device->isOpen())
            device->close();
    }
    open = false;
}

int ModuleAudioDevice::GetBufferSize() const
{
    return device != nullptr ? device->getCurrentBufferSizeSamples() : 0;
}

void ModuleAudioDevice::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                                          int numOutputs, int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    // Lives until the callback returns, so the pacing spans the whole block.
    const DevicePace::Block paced (pace, numSamples, device != nullptr ? device->getCurrentSampleRate() : deviceRate);
    // With 512 samples announced the buffers hold 1024; a block of 1500 is handled as 1024 samples
    // and the last 476 are silenced below.
    const int n = juce::jmin (numSamples, juce::jmax (inputBuffer.getNumSamples(), outputBuffer.getNumSamples()));
    const int ins = juce::jmin (numInputs, inputBuffer.getNumChannels());
    const int outs = juce::jmin (numOutputs, outputBuffer.getNumChannels());
    for (int ch = 0; ch < ins; ++ch)
        inputBuffer.copyFrom (ch, 0, inputs[ch], n);
    // Neither way active: nothing to hand over.
    if (onBlock && (ins > 0 || outs > 0))
        onBlock (inputBuffer, outputBuffer, n);
    // outputBuffer is not cleared between blocks, so onBlock has to write all n samples of each
    // channel or older ones are played again.
    for (int ch = 0; ch < outs; ++ch)
        juce::FloatVectorOperations::copy (outputs[ch], outputBuffer.getReadPointer (ch), n);
    // Device outputs without a channel in outputBuffer are silenced for the full block, not just
    // for n samples.
    for (int ch = outs; ch < numOutputs; ++ch)
        juce::FloatVectorOperations::clear (outputs[ch], numSamples);
    if (n < numSamples)
        for (int ch = 0; ch < juce::jmin (outs, numOutputs); ++ch)
            juce::FloatVectorOperations::clear (outputs[ch] + n, numSamples - n);
}
