// The program as the edit-to-sound benchmark runs it as its test client: the
// same application, with one more audio device type, the offline device made
// to run by itself at the pace of a sound card, so that a machine without
// one plays the module under test.

#include "app/shell/OmbrixDevEnvApplication.h"
#include "support/audio/OfflineAudioDevice.h"

namespace
{
using trellane_test::OfflineAudioIODevice;
using trellane_test::OfflineAudioIODeviceType;

// Renders one block per block period on a thread of its own while started.
class TRealTimeOfflineDevice : public OfflineAudioIODevice,
                               private juce::Thread
{
public:
    explicit TRealTimeOfflineDevice (const juce::String& name)
        : OfflineAudioIODevice (name, {}, {}), juce::Thread ("offline device clock")
    {
    }

    ~TRealTimeOfflineDevice() override { stopThread (2000); }

    void start (juce::AudioIODeviceCallback* callback) override
    {
        OfflineAudioIODevice::start (callback);
        startThread (juce::Thread::Priority::high);
    }

    void stop() override
    {
        stopThread (2000);
        OfflineAudioIODevice::stop();
    }

    void close() override
    {
        stopThread (2000);
        OfflineAudioIODevice::close();
    }

private:
    void run() override
    {
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (! threadShouldExit())
        {
            RenderBlocks (1);
            const auto rate = getCurrentSampleRate();
            next += rate > 0.0 ? 1000.0 * getCurrentBufferSizeSamples() / rate : 10.0;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                juce::Thread::wait ((int) wait);
        }
    }
};

class TRealTimeOfflineType : public OfflineAudioIODeviceType
{
public:
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override
    {
        const auto name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;
        return getDeviceNames().contains (name) ? new TRealTimeOfflineDevice (name) : nullptr;
    }
};

class TBenchmarkClientApplication : public OmbrixDevEnvApplication
{
public:
    void initialise (const juce::String& commandLine) override
    {
        OmbrixDevEnvApplication::initialise (commandLine);
        if (auto* window = GetMainWindow())
            if (auto* devices = window->GetMainInterface().GetAudioDeviceManager())
                devices->addAudioDeviceType (std::make_unique<TRealTimeOfflineType>());
    }
};
} // namespace

START_JUCE_APPLICATION (TBenchmarkClientApplication)
