// The main audio path on the offline device, 128-frame blocks at 48 kHz and
// then with the device at 44.1 kHz (resamplers running), with one playing
// sample sound: first with a stand-in engine module, then with the real
// engine, the built-in test-signal module in a JVM with a small Java module
// patched between its test signal and "Left Output To Host" that sets a meter
// and blinks an LED every block (and once more without those two, so that
// what they cost shows apart). Prints the time per block as a fraction of the
// block period, against a bare callback that only clears the block measured
// in the same run, and the heap allocations made inside the callback,
// counted by a replaced global operator new on the callback thread.

#include "designer/module/CTestSignalsModule.h"
#include "host/audio/CMainAudioPath.h"
#include "host/audio/OmbSoundManager.h"
#include "host/audio/OmbrixSound.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/audio/OfflineAudioDevice.h"
#include "support/engine/EngineTestSupport.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

// The replaced operators pair malloc with free themselves; the compiler sees
// only the free after a new expression.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
thread_local bool countingAllocations = false;
std::atomic<long> callbackAllocations { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (countingAllocations)
        ++callbackAllocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
// Stands in for the engine: a little arithmetic per sample, as a module's
// oscillator and filter would do.
struct BenchmarkEngineModule : CTestSignalsProcessor
{
    bool IsFileSourceSelected() const override { return false; }
    bool IsFilePlaying() const override { return false; }
    void SetFilePlaying (bool) override {}
    bool IsFileLooping() const override { return false; }
    juce::AudioTransportSource& GetTransportSource() override { return transport; }
    void ProcessBlock (int n, float* left, float* right, juce::MidiBuffer&) override
    {
        for (int i = 0; i < n; ++i)
        {
            phase += 0.01;
            if (phase > 1.0)
                phase -= 1.0;
            state += 0.1f * ((float) std::sin (6.283185307 * phase) + left[i] - state);
            left[i] = right[i] = state;
        }
    }
    juce::AudioTransportSource transport;
    double phase = 0.0;
    float state = 0.0f;
};

struct BenchmarkSound : OmbSoundSource
{
    ~BenchmarkSound() override { LeaveMix(); }
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i, ++position)
            for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
                info.buffer->setSample (ch, info.startSample + i, 0.1f * (float) std::sin (position * 0.05));
    }
    juce::int64 GetReadPosition() const override { return 0; }
    juce::int64 GetTotalLength() const override { return 1; }
    bool IsLoopingSource() const override { return true; }
    juce::int64 position = 0;
};

// Counts the allocations of the callback it wraps, on the callback thread only.
struct CountingCallback : juce::AudioIODeviceCallback
{
    explicit CountingCallback (juce::AudioIODeviceCallback& wrapped) : inner (wrapped) {}
    void audioDeviceIOCallbackWithContext (const float* const* in, int numIn, float* const* out, int numOut, int n,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        countingAllocations = true;
        inner.audioDeviceIOCallbackWithContext (in, numIn, out, numOut, n, context);
        countingAllocations = false;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { inner.audioDeviceAboutToStart (device); }
    void audioDeviceStopped() override { inner.audioDeviceStopped(); }
    juce::AudioIODeviceCallback& inner;
};

struct BareSource : juce::AudioSource
{
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { info.clearActiveBufferRegion(); }
};

double SecondsPerBlock (juce::AudioSource& source, double rate, int blocks, long& allocations, OmbSoundManager* sounds)
{
    juce::AudioDeviceManager manager;
    trellane_test::OpenOfflineDevice (manager, rate, 128);
    juce::AudioSourcePlayer player;
    player.setSource (&source);
    CountingCallback counting (player);
    manager.addAudioCallback (&counting);
    auto* device = trellane_test::GetOfflineDevice (manager);
    // The callback runs on a thread of its own, as a device's would: what it
    // hands to the message thread goes the way it goes in the program.
    double seconds = 0.0;
    std::thread audioThread ([&]
    {
        device->RenderBlocks (200);
        callbackAllocations = 0;
        const auto start = std::chrono::steady_clock::now();
        device->RenderBlocks (blocks);
        seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        allocations = callbackAllocations.load();
    });
    audioThread.join();
    // What the callback posted to the message thread is delivered before the next run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    manager.removeAudioCallback (&counting);
    player.setSource (nullptr);
    juce::ignoreUnused (sounds);
    return seconds / blocks;
}
} // namespace

// The real engine: the test-signal module and the Java pass-through module
// in one rack, patched with Java cables as the host plugs them in.
struct RealEngineRig
{
    RealEngineRig (JavaEngine& e, CMainAudioPath& path) : engine (e)
    {
        objects.cabinetManager = &cabinet;
        signals = std::make_unique<CTestSignalsModule> (&objects, nullptr, &path);
        pass = std::make_unique<Module> (&objects);
        cabinet.AddModuleToList (pass.get());
        auto classes = EngineTestSupport::FixtureClasses ("benchmarktest");
        if (! signals->IsLoaded() || ! IndexJarClasses (&engine, EngineTestSupport::MakeJar (classes), "benchmarktest/PassThrough"))
            return;
        ModuleClassRecord record;
        passObject = engine.LoadModuleClass (&objects, "benchmarktest/PassThrough", pass->OmbrixComponent::componentID, &record, false, nullptr);
        if (passObject == nullptr)
            return;
        engine.CallVoidMethod (passObject, record.methods[ModuleClassRecord::initialize]);
        env = engine.GetJNIEnv();
        Patch (JackField (signals->GetJavaObject(), "leftOutput"), JackField (passObject, "input"));
        Patch (JackField (passObject, "output"), JackField (signals->GetJavaObject(), "leftToHost"));
        ready = true;
    }

    ~RealEngineRig()
    {
        signals.reset();
        if (passObject != nullptr)
            engine.ReleaseModuleObject ("benchmarktest/PassThrough", passObject);
        pass->DeleteOmbrixComponents();
        cabinet.RemoveModuleFromList (pass.get());
        pass.reset();
        objects.cabinetManager = nullptr;
    }

    jobject JackField (jobject object, const char* name)
    {
        jclass cls = env->GetObjectClass (object);
        jfieldID field = env->GetFieldID (cls, name, "Lombrix/core/Jack;");
        env->DeleteLocalRef (cls);
        return field != nullptr ? env->GetObjectField (object, field) : nullptr;
    }

    void Patch (jobject from, jobject to)
    {
        jclass cableClass = env->FindClass ("ombrix/core/OmbrixAudioCable");
        jobject cable = env->NewObject (cableClass, env->GetMethodID (cableClass, "<init>", "(Lombrix/core/OmbrixObjects;)V"), objects.javaObjects);
        jclass jackClass = env->FindClass ("ombrix/core/Jack");
        jmethodID connect = env->GetMethodID (jackClass, "Connect", "(Lombrix/core/OmbrixCable;)V");
        env->CallVoidMethod (from, connect, cable);
        env->CallVoidMethod (to, connect, cable);
        env->DeleteLocalRef (jackClass);
        env->DeleteLocalRef (cableClass);
    }

    // Whether the chain ran: the pass-through module's meter exists and its
    // low-pass holds a signal.
    juce::String Check()
    {
        jclass cls = env->GetObjectClass (passObject);
        const double state = env->GetDoubleField (passObject, env->GetFieldID (cls, "state", "D"));
        jobject meter = env->GetObjectField (passObject, env->GetFieldID (cls, "meter", "Lombrix/core/OmbrixVUMeter;"));
        env->DeleteLocalRef (cls);
        jclass component = env->FindClass ("ombrix/core/OmbrixComponent");
        const jlong meterID = meter != nullptr ? env->GetLongField (meter, env->GetFieldID (component, "componentID", "J")) : 0;
        env->DeleteLocalRef (component);
        return "meter id " + juce::String (meterID) + ", pass-through state " + juce::String (state, 4);
    }

    void ShowActivity (bool show)
    {
        jclass cls = env->GetObjectClass (passObject);
        env->SetBooleanField (passObject, env->GetFieldID (cls, "showActivity", "Z"), show ? JNI_TRUE : JNI_FALSE);
        env->DeleteLocalRef (cls);
    }

    JavaEngine& engine;
    OmbrixObjects objects;
    CabinetMgr cabinet;
    std::unique_ptr<CTestSignalsModule> signals;
    std::unique_ptr<Module> pass;
    jobject passObject = nullptr;
    JNIEnv* env = nullptr;
    bool ready = false;
};

void RunRealEngine (int blocks, const juce::File& folder)
{
    auto& engine = EngineTestSupport::Engine();
    juce::Logger::setCurrentLogger (nullptr);
    if (! engine.initialized)
    {
        std::printf ("real engine: the Java engine did not start; skipped\n");
        return;
    }
    for (double rate : { 48000.0, 44100.0 })
    {
        const double period = 128.0 / rate;
        long bareAllocations = 0;
        BareSource bare;
        const double bareTime = SecondsPerBlock (bare, rate, blocks, bareAllocations, nullptr);

        OmbSoundManager sounds (folder.getChildFile ("real-thumbs.db"));
        CMainAudioPath path;
        path.SetSoundManager (&sounds);
        RealEngineRig rig (engine, path);
        if (! rig.ready)
        {
            std::printf ("real engine: the modules could not be made; skipped\n");
            return;
        }
        OmbrixSound sound (&sounds);
        std::vector<float> tone (48000);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) i / 48000.0);
        sound.LoadAudioData (tone.data(), (int) tone.size(), nullptr, 0, (int) tone.size(), 48000.0);
        sound.SetLooping (true);
        sound.Play (false);

        long withActivity = 0, withoutActivity = 0;
        rig.ShowActivity (true);
        const double pathTime = SecondsPerBlock (path, rate, blocks, withActivity, &sounds);
        rig.ShowActivity (false);
        const double quietTime = SecondsPerBlock (path, rate, blocks, withoutActivity, &sounds);
        sound.Stop();
        path.SetSoundManager (nullptr);
        std::printf ("    (%s)\n", rig.Check().toRawUTF8());

        std::printf ("real engine, device at %.0f Hz: %.2f us per block = %.3f %% of the block period (goal <= 10 %%); "
                     "bare callback %.2f us (ratio %.1f)\n"
                     "    allocations in the callback: %ld over %d blocks (goal 0); of these, meter and LED updates "
                     "(update queue records and posted setters): %ld; without them %ld (%.2f us per block)\n",
                     rate, pathTime * 1e6, 100.0 * pathTime / period, bareTime * 1e6,
                     bareTime > 0.0 ? pathTime / bareTime : 0.0, withActivity, blocks,
                     withActivity - withoutActivity, withoutActivity, quietTime * 1e6);
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Logger::setCurrentLogger (nullptr);
    constexpr int blocks = 20000;
    juce::TemporaryFile folder;
    std::printf ("audio path, 128-frame blocks, %d blocks per run\n", blocks);
    for (double rate : { 48000.0, 44100.0 })
    {
        const double period = 128.0 / rate;
        long bareAllocations = 0, pathAllocations = 0;
        BareSource bare;
        const double bareTime = SecondsPerBlock (bare, rate, blocks, bareAllocations, nullptr);

        OmbSoundManager sounds (folder.getFile().getChildFile ("thumbs.db"));
        CMainAudioPath path;
        path.SetSoundManager (&sounds);
        path.SetTestSignals (std::make_unique<BenchmarkEngineModule>());
        BenchmarkSound sound;
        sounds.StartPlaying (&sound);
        const double pathTime = SecondsPerBlock (path, rate, blocks, pathAllocations, &sounds);
        sounds.StopPlaying (&sound);
        path.SetSoundManager (nullptr);

        std::printf ("device at %.0f Hz: %.2f us per block = %.3f %% of the block period (goal <= 10 %%); "
                     "bare callback %.2f us (ratio %.1f); allocations in the callback: %ld (bare %ld, goal 0)\n",
                     rate, pathTime * 1e6, 100.0 * pathTime / period, bareTime * 1e6,
                     bareTime > 0.0 ? pathTime / bareTime : 0.0, pathAllocations, bareAllocations);
    }
    RunRealEngine (blocks / 4, folder.getFile());
    return 0;
}
