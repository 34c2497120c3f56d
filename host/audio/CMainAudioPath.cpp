/*
 * Carries each device block through the file player or device input, the engine and the sound
 * mixer, converting to 48 kHz and back when the device runs at another rate. prepareToPlay sizes
 * the buffers and resamplers, getNextAudioBlock picks the module and a pair of channels, and
 * RenderTwoChannels does the processing. SetTestSignals and the callback share two atomics,
 * testSignals and moduleInUse, which let a module be replaced and deleted while audio runs without
 * a lock.
 */
#include "host/audio/CMainAudioPath.h"
#include "host/audio/OmbSoundManager.h"

namespace
{
// Room for MIDI events of a block, so that the first busy blocks do not grow
// the buffer on the audio thread.
constexpr int mainPathMidiBytes = 4096;
} // namespace

namespace
{
std::atomic<CMainAudioPath*> processAudioPath { nullptr };
} // namespace

CMainAudioPath* CMainAudioPath::GetProcessPath()
{
    return processAudioPath.load();
}

void CMainAudioPath::SetProcessPath (CMainAudioPath* path)
{
    processAudioPath = path;
}

CMainAudioPath::CMainAudioPath()
{
    blockMidi.ensureSize (mainPathMidiBytes);
}

CMainAudioPath::~CMainAudioPath()
{
    // Clears the process path only if it still points here, so destroying one path leaves another
    // that was registered since. The exchange writes to its first argument on failure, hence the
    // local copy.
    CMainAudioPath* self = this;
    processAudioPath.compare_exchange_strong (self, nullptr);
    // This does not wait on moduleInUse as SetTestSignals does, so callbacks must have ended
    // before the path is destroyed.
    delete testSignals.exchange (nullptr);
}

void CMainAudioPath::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    deviceBlockSize = samplesPerBlockExpected;
    deviceSampleRate = sampleRate;
    // Block size and clock rate have to be set before MaxEngineSamples below, which computes from
    // both.
    engineClock.SetDeviceRate (sampleRate);
    juce::Logger::writeToLog ("CMainInterface::prepareToPlay: spbe = " + juce::String (samplesPerBlockExpected)
                              + ", sampleRate = " + juce::String (sampleRate));

    const int block = juce::jmax (1, samplesPerBlockExpected);
    const int maxEngine = MaxEngineSamples();
    for (auto* r : { &inputResamplerLeft, &inputResamplerRight })
    {
        // SetRatio comes before Prepare, which uses the ratio to size its store.
        r->SetRatio (sampleRate, EngineBlockClock::engineRate);
        r->Prepare (2 * block, maxEngine);
    }
    for (auto* r : { &outputResamplerLeft, &outputResamplerRight })
    {
        r->SetRatio (EngineBlockClock::engineRate, sampleRate);
        r->Prepare (maxEngine, 2 * block);
    }
    GrowEngineBuffers (maxEngine);
    scratch.setSize (2, 2 * block, false, true, false);
    midiCollector.Reset (sampleRate);

    if (auto* module = testSignals.load())
    {
        // The file player is prepared at the device rate because it plays into the device block,
        // before resampling; the module itself works on engine-length blocks.
        module->GetTransportSource().prepareToPlay (samplesPerBlockExpected, sampleRate);
        module->PrepareForBlocks (maxEngine);
    }
    // Sounds play into the 48 kHz engine block, before it goes back to the
    // device rate, so that they keep their pitch at any device rate.
    if (soundManager != nullptr)
        soundManager->prepareToPlay (maxEngine, EngineBlockClock::engineRate);
}

// For 512 samples at 44100 Hz: 2 * 512 * 48000 / 44100 = 1114.56, rounded up to 1115, plus 2 gives
// 1117.
int CMainAudioPath::MaxEngineSamples() const
{
    // Devices may hand over somewhat longer blocks than announced; the
    // stores are sized for twice the announced block, growth stays a fallback.
    return (int) std::ceil (2 * juce::jmax (1, deviceBlockSize) * engineClock.GetRatio()) + 2;
}

// Old contents are dropped rather than copied, which is fine because the input resamplers refill
// both buffers in each block that uses them.
void CMainAudioPath::GrowEngineBuffers (int samples)
{
    if (engineBufferCapacity >= samples)
        return;
    engineLeft.reset (new float[(size_t) samples]());
    engineRight.reset (new float[(size_t) samples]());
    engineBufferCapacity = samples;
}

void CMainAudioPath::SetTestSignals (std::unique_ptr<CTestSignalsProcessor> module)
{
    // The module is prepared before the exchange makes it visible to the callback. With no device
    // rate known yet, prepareToPlay does this later.
    if (module != nullptr && deviceSampleRate > 0.0)
    {
        module->GetTransportSource().prepareToPlay (deviceBlockSize, deviceSampleRate);
        module->PrepareForBlocks (MaxEngineSamples());
    }
    CTestSignalsProcessor* old = testSignals.exchange (module.release());
    // A callback that took the old module before the exchange still runs it.
    while (old != nullptr && moduleInUse.load() == old)
        juce::Thread::yield();
    delete old;
}

void CMainAudioPath::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = info.numSamples;
    if (info.buffer == nullptr || n <= 0)
        return;

    // Take the module and mark it in use; a replacement between the two
    // steps is seen by the second load and the newer module taken instead.
    CTestSignalsProcessor* module = testSignals.load();
    // If module A is replaced by B after the first load, the second load returns B and the loop
    // marks B instead. This depends on the atomics' default sequentially consistent order: with a
    // weaker one, the replacing thread could miss the mark on A and delete it while it is in use.
    for (;;)
    {
        moduleInUse.store (module);
        CTestSignalsProcessor* again = testSignals.load();
        if (again == module)
            break;
        module = again;
    }
    if (module == nullptr)
    {
        info.clearActiveBufferRegion();
        moduleInUse.store (nullptr);
        return;
    }

    auto* buffer = info.buffer;
    const int channels = buffer->getNumChannels();
    if (channels >= 2)
    {
        RenderTwoChannels (n, buffer->getWritePointer (0, info.startSample), buffer->getWritePointer (1, info.startSample), *module);
    }
    else
    {
        if (scratch.getNumSamples() < n)
            scratch.setSize (2, n, false, true, true);
        // A mono device gives the engine its one channel as left and silence as right; afterwards
        // only the left output is copied back.
        for (int ch = 0; ch < 2; ++ch)
            if (ch < channels)
                scratch.copyFrom (ch, 0, *buffer, ch, info.startSample, n);
            else
                scratch.clear (ch, 0, n);
        RenderTwoChannels (n, scratch.getWritePointer (0), scratch.getWritePointer (1), *module);
        for (int ch = 0; ch < channels; ++ch)
            buffer->copyFrom (ch, info.startSample, scratch, ch, 0, n);
    }
    // Must stay after the last use of the module, since SetTestSignals may delete it as soon as
    // this is stored.
    moduleInUse.store (nullptr);
}

void CMainAudioPath::RenderTwoChannels (int n, float* left, float* right, CTestSignalsProcessor& module)
{
    // With the file source selected the device input is wiped even when no file plays, so the
    // engine then receives silence.
    if (module.IsFileSourceSelected())
    {
        juce::FloatVectorOperations::clear (left, n);
        juce::FloatVectorOperations::clear (right, n);
        if (module.IsFilePlaying())
        {
            auto& transport = module.GetTransportSource();
            // The transport stops itself at the end of its source, so looping needs both a rewind
            // and a new start.
            if (transport.hasStreamFinished())
            {
                if (module.IsFileLooping())
                {
                    if (transport.getLengthInSeconds() > 0.0)
                        transport.setNextReadPosition (0);
                    transport.start();
                }
                else
                {
                    module.SetFilePlaying (false);
                }
            }
            float* channels[2] = { left, right };
            juce::AudioBuffer<float> view (channels, 2, n);
            transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&view, 0, n));
        }
    }

    // Call this once per block: it advances the clock's carried remainder. MIDI is then collected
    // over the engine's length e, not the device's n.
    const int e = engineClock.NextEngineLength (n);
    blockMidi.clear();
    midiCollector.RemoveNextBlockOfMessages (blockMidi, e);

    float* engineL = left;
    float* engineR = right;
    // At exactly 48000 Hz the ratio is 1 and e equals n, so the engine can work directly in the
    // device's buffers.
    const bool resampling = deviceSampleRate != EngineBlockClock::engineRate;
    if (resampling)
    {
        GrowEngineBuffers (e);
        engineL = engineLeft.get();
        engineR = engineRight.get();
        inputResamplerLeft.Process (left, n, engineL, e);
        inputResamplerRight.Process (right, n, engineR, e);
    }

    module.ProcessBlock (e, engineL, engineR, blockMidi);

    // Sounds are mixed in after ProcessBlock because that call replaces the buffers' contents.
    if (soundManager != nullptr && soundManager->HasPlayingSounds())
        soundManager->MixInto (engineL, engineR, e);

    if (resampling)
    {
        outputResamplerLeft.Process (engineL, e, left, n);
        outputResamplerRight.Process (engineR, e, right, n);
    }
}
