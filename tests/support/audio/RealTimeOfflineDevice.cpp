/*
 * Drives the offline device from a clock thread of its own instead of from a test's calls. start()
 * passes the callback to the base class, opens the optional capture file and then starts the
 * thread, whose run() renders one block per period; the output sink carries each block to
 * WriteBlock. stop() ends the thread first, because the thread uses the callback, the sink and the
 * file that are let go after it.
 */
#include "support/audio/RealTimeOfflineDevice.h"

namespace trellane_test
{
RealTimeOfflineDevice::RealTimeOfflineDevice (const juce::String& name)
    : OfflineAudioIODevice (name, {}, {}), juce::Thread ("offline device clock")
{
}

RealTimeOfflineDevice::~RealTimeOfflineDevice()
{
    stopThread (2000);
}

void RealTimeOfflineDevice::start (juce::AudioIODeviceCallback* callback)
{
    // Comes first because the base start calls the virtual stop(), which would discard a sink and
    // capture file set up before it.
    OfflineAudioIODevice::start (callback);
    const auto path = juce::SystemStats::getEnvironmentVariable (captureVariable, {});
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && capture == nullptr)
    {
        auto stream = std::make_unique<juce::FileOutputStream> (juce::File (path));
        if (stream->openedOk())
        {
            capture = std::move (stream);
            SetOutputSink ([this] (const juce::AudioBuffer<float>& block) { WriteBlock (block); });
        }
    }
    startThread (juce::Thread::Priority::high);
}

void RealTimeOfflineDevice::stop()
{
    stopThread (2000);
    OfflineAudioIODevice::stop();
    SetOutputSink (nullptr);
    capture.reset();
}

void RealTimeOfflineDevice::close()
{
    stop();
    OfflineAudioIODevice::close();
}

void RealTimeOfflineDevice::WriteBlock (const juce::AudioBuffer<float>& block)
{
    const int channels = block.getNumChannels(), frames = block.getNumSamples();
    if (capture == nullptr || channels * frames <= 0)
        return;
    // The buffer only ever grows. With 2 channels and 512 frames it holds 1024 floats, and frame 3
    // of channel 1 lands at index 7.
    if (interleavedCapacity < channels * frames)
    {
        interleavedCapacity = channels * frames;
        interleaved.allocate ((size_t) interleavedCapacity, false);
    }
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            interleaved[frame * channels + channel] = block.getSample (channel, frame);
    capture->write (interleaved.get(), sizeof (float) * (size_t) (channels * frames));
    // A reader in another process sees each block as soon as it is rendered.
    capture->flush();
}

void RealTimeOfflineDevice::run()
{
    auto next = juce::Time::getMillisecondCounterHiRes();
    while (! threadShouldExit())
    {
        RenderBlocks (1);
        const auto rate = getCurrentSampleRate();
        // The next deadline follows from the last one, not from the current time, so rounding does
        // not add up: 512 frames at 48000 Hz are 10.67 ms, of which wait gets whole milliseconds.
        // A late thread renders on without waiting until it has caught up. Without a rate it tries
        // again every 10 ms.
        next += rate > 0.0 ? 1000.0 * getCurrentBufferSizeSamples() / rate : 10.0;
        const auto wait = next - juce::Time::getMillisecondCounterHiRes();
        if (wait > 0.0)
            juce::Thread::wait ((int) wait);
    }
}

juce::AudioIODevice* RealTimeOfflineDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    const auto name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;
    return getDeviceNames().contains (name) ? new RealTimeOfflineDevice (name) : nullptr;
}
} // namespace trellane_test
