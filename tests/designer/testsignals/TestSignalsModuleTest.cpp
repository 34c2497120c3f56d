// The built-in test-signal module in a real JVM: its Java class built into
// the program's module file, driven block by block as the audio callback
// drives it, with cables patched between its jacks from Java.

#include "designer/module/CTestSignalsModule.h"
#include "host/audio/CMainAudioPath.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "runtime/engine/OmbrixObjects.h"
#include "services/CEmptyGlobalsServer.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "support/audio/OfflineAudioDevice.h"
#include "support/engine/EngineTestSupport.h"
#include "platform/PictureTrial.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <thread>

namespace
{
class TestSignalsModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::MessageManager::getInstance();
        ASSERT_TRUE (engine.initialized);
        objects.cabinetManager = &cabinet;
        env = engine.GetJNIEnv();
        module = std::make_unique<CTestSignalsModule> (&objects, nullptr, nullptr);
        ASSERT_TRUE (module->IsLoaded());
        java = module->GetJavaObject();
    }

    void TearDown() override
    {
        module.reset();
        objects.cabinetManager = nullptr;
    }

    void Check()
    {
        if (env->ExceptionCheck())
        {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "a Java exception was left pending";
        }
    }

    jobject ObjectField (jobject object, const char* name, const char* signature)
    {
        jclass cls = env->GetObjectClass (object);
        jfieldID field = env->GetFieldID (cls, name, signature);
        env->DeleteLocalRef (cls);
        EXPECT_NE (field, nullptr) << name;
        return field != nullptr ? env->GetObjectField (object, field) : nullptr;
    }

    double DoubleField (jobject object, const char* name)
    {
        jclass cls = env->GetObjectClass (object);
        jfieldID field = env->GetFieldID (cls, name, "D");
        env->DeleteLocalRef (cls);
        return field != nullptr ? env->GetDoubleField (object, field) : -12345.0;
    }

    jobject JackOf (const char* field) { return ObjectField (java, field, "Lombrix/core/Jack;"); }

    double JackValue (const char* field)
    {
        jobject jack = JackOf (field);
        jclass cls = env->GetObjectClass (jack);
        const double value = env->CallDoubleMethod (jack, env->GetMethodID (cls, "GetValue", "()D"));
        env->DeleteLocalRef (cls);
        Check();
        return value;
    }

    // A cable of the kind's class from one jack to the other, as the host
    // plugs one in.
    void Patch (const char* fromField, const char* toField, const char* cableClass = "ombrix/core/OmbrixAudioCable")
    {
        jclass cls = env->FindClass (cableClass);
        jobject cable = env->NewObject (cls, env->GetMethodID (cls, "<init>", "(Lombrix/core/OmbrixObjects;)V"), objects.javaObjects);
        env->DeleteLocalRef (cls);
        for (const char* field : { fromField, toField })
        {
            if (field == nullptr)
                continue;
            jobject jack = JackOf (field);
            jclass jackClass = env->GetObjectClass (jack);
            env->CallVoidMethod (jack, env->GetMethodID (jackClass, "Connect", "(Lombrix/core/OmbrixCable;)V"), cable);
            env->DeleteLocalRef (jackClass);
        }
        Check();
    }

    void SetPolyVoices (int voices)
    {
        jclass cls = env->GetObjectClass (objects.javaObjects);
        env->CallVoidMethod (objects.javaObjects, env->GetMethodID (cls, "SetNumberOfPolyVoices", "(I)V"), (jint) voices);
        env->DeleteLocalRef (cls);
    }

    // One block of `count` samples with the given MIDI; answers the output.
    juce::AudioBuffer<float> Block (int count, juce::MidiBuffer midi = {}, float input = 0.0f)
    {
        juce::AudioBuffer<float> buffer (2, count);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), input, count);
        module->ProcessBlock (count, buffer.getWritePointer (0), buffer.getWritePointer (1), midi);
        return buffer;
    }

    static juce::MidiBuffer Midi (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
            midi.addEvent (e.first, e.second);
        return midi;
    }

    // A module of its own on a main path at 48 kHz, its test signal patched
    // to the host, with the audio-file source chosen (and the file, if any).
    void PlayFilesThrough (CMainAudioPath& path, const juce::File& file)
    {
        module.reset();
        module = std::make_unique<CTestSignalsModule> (&objects, nullptr, &path);
        java = module->GetJavaObject();
        Patch ("leftOutput", "leftToHost");
        path.prepareToPlay (512, 48000.0);
        juce::ValueTree settings ("settings");
        settings.setProperty ("input source", "AUDIO FILE toggle button", nullptr);
        if (file != juce::File())
            settings.setProperty ("audio file", file.getFullPathName(), nullptr);
        module->RestoreSettings (settings);
    }

    std::vector<jint> Events (int ints)
    {
        std::vector<jint> values ((size_t) ints);
        env->GetIntArrayRegion (module->GetEventArray(), 0, ints, values.data());
        return values;
    }

    // The message manager comes first: the rack's parts need it as they are made.
    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    JavaEngine& engine = EngineTestSupport::Engine();
    OmbrixObjects objects;
    CabinetMgr cabinet { &objects };
    JNIEnv* env = nullptr;
    // The audio paths the tests play through; they outlive the module, whose
    // destructor takes its test signal off its path.
    std::vector<std::unique_ptr<CMainAudioPath>> paths;
    CMainAudioPath& NewPath() { return *paths.emplace_back (std::make_unique<CMainAudioPath>()); }
    std::unique_ptr<CTestSignalsModule> module;
    jobject java = nullptr;
};

using juce::MidiMessage;

TEST_F (TestSignalsModule, TheBuiltInModuleLoadsWithItsPanel)
{
    EXPECT_EQ (module->GetNumJacks(), 11);
    for (auto* name : { "osc frequency", "volume knob", "playButton", "squareWaveButton", "Progress Slider", "MIDI From Host LED",
                        "Poly Gate From Host", "Left Output To Host" })
        EXPECT_NE (module->FindComponentByName (name), nullptr) << name;
    EXPECT_EQ (module->GetModuleIDText(), "10fd7ebc99b644028b4742b5764a33ea");
    EXPECT_EQ (module->GetModuleWidth(), 172);
    EXPECT_FALSE (module->CanBeRemoved());
}

TEST_F (TestSignalsModule, ItsPanelAndTheTempoReachItsNotifyThroughTheSdk)
{
    // A knob the user turns: the SDK's knob tells the module's Notify.
    auto* frequency = module->FindComponentByName ("osc frequency");
    ASSERT_NE (frequency, nullptr);
    frequency->SetValue (220.0, true, true);
    EXPECT_DOUBLE_EQ (DoubleField (java, "pulseWaveFreq"), 220.0);

    // A toggle the user switches on picks the source.
    auto* square = module->FindComponentByName ("squareWaveButton");
    ASSERT_NE (square, nullptr);
    square->SetValue (1.0, true, true);
    jclass cls = env->GetObjectClass (java);
    jfieldID mode = env->GetFieldID (cls, "externalAudioMode", "I");
    env->DeleteLocalRef (cls);
    EXPECT_EQ (env->GetIntField (java, mode), 3);

    // The host's tempo lands in the objects record, once.
    jclass moduleClass = env->GetObjectClass (java);
    env->CallVoidMethod (java, env->GetMethodID (moduleClass, "SetTempo", "(D)V"), 97.0);
    env->DeleteLocalRef (moduleClass);
    Check();
    jclass objectsClass = env->GetObjectClass (objects.javaObjects);
    EXPECT_DOUBLE_EQ (env->CallDoubleMethod (objects.javaObjects, env->GetMethodID (objectsClass, "GetTempo", "()D")), 97.0);
    env->DeleteLocalRef (objectsClass);
    Check();
}

TEST_F (TestSignalsModule, MidiBecomesPitchGateBendAndTheHostsMidi)
{
    // Note 60: 24 semitones of a single-precision twelfth above note 36.
    Block (16, Midi ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }));
    EXPECT_EQ (JackValue ("pitchFromHost"), 2.0000000596046448);

    // A second note while the first is held: the gate drops for one sample.
    Patch ("gateFromHost", "leftToHost");
    const auto gate = Block (8, Midi ({ { MidiMessage::noteOn (1, 64, (juce::uint8) 100), 4 } }));
    const float expected[] = { 1, 1, 1, 1, 0, 1, 1, 1 };
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (gate.getSample (0, i), expected[i]) << i;

    // Releasing the second note goes back to the first: another one-sample
    // gap, the first note's pitch again, and a trigger pulse.
    Patch ("triggerFromHost", "rightToHost");
    const auto back = Block (8, Midi ({ { MidiMessage::noteOff (1, 64), 3 } }));
    const float gateBack[] = { 1, 1, 1, 0, 1, 1, 1, 1 };
    const float triggerBack[] = { 0, 0, 0, 1, 0, 0, 0, 0 };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ (back.getSample (0, i), gateBack[i]) << i;
        EXPECT_FLOAT_EQ (back.getSample (1, i), triggerBack[i]) << i;
    }
    EXPECT_EQ (JackValue ("pitchFromHost"), 2.0000000596046448);

    struct Bend { int lsb, msb; double volts; };
    for (const auto& b : { Bend { 127, 127, 5.0 }, Bend { 0, 0, -5.0 }, Bend { 0, 64, 0.0 } })
    {
        juce::MidiBuffer midi;
        const juce::uint8 bytes[] = { 0xe0, (juce::uint8) b.lsb, (juce::uint8) b.msb };
        midi.addEvent (bytes, 3, 0);
        Block (4, midi);
        EXPECT_DOUBLE_EQ (DoubleField (java, "pitchBend"), b.volts);
    }

    // Velocity 0 reaches the MIDI jack as a note-off.
    Patch ("midiFromHost", nullptr, "ombrix/core/OmbrixMidiCable");
    Block (8, Midi ({ { MidiMessage::noteOn (3, 60, (juce::uint8) 0), 7 } }));
    jobject messages = env->CallObjectMethod (JackOf ("midiFromHost"), env->GetMethodID (env->FindClass ("ombrix/core/Jack"), "GetMessages", "()Ljava/util/List;"));
    Check();
    jclass list = env->FindClass ("java/util/List");
    ASSERT_EQ (env->CallIntMethod (messages, env->GetMethodID (list, "size", "()I")), 1);
    jobject first = env->CallObjectMethod (messages, env->GetMethodID (list, "get", "(I)Ljava/lang/Object;"), 0);
    jclass shortMessage = env->FindClass ("javax/sound/midi/ShortMessage");
    EXPECT_EQ (env->CallIntMethod (first, env->GetMethodID (shortMessage, "getStatus", "()I")), 0x82);
}

TEST_F (TestSignalsModule, PolyVoicesTakeTheNewestWhenAllAreBusyAndNeverPassSixteen)
{
    SetPolyVoices (2);
    Block (4, Midi ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 }, { MidiMessage::noteOn (1, 62, (juce::uint8) 100), 1 },
                      { MidiMessage::noteOn (1, 64, (juce::uint8) 100), 2 } }));
    auto voices = (jobjectArray) ObjectField (java, "voices", "[Lcom/zorvikaudio/testsignals/TestSignals$Voice;");
    auto noteOf = [&] (int v)
    {
        jobject voice = env->GetObjectArrayElement (voices, v);
        jclass cls = env->GetObjectClass (voice);
        return env->GetIntField (voice, env->GetFieldID (cls, "note", "I"));
    };
    EXPECT_EQ (noteOf (0), 60);
    EXPECT_EQ (noteOf (1), 64) << "the voice that started last";

    // More poly voices than the module keeps: the extra ones are left out.
    SetPolyVoices (20);
    juce::MidiBuffer many;
    for (int n = 0; n < 20; ++n)
        many.addEvent (MidiMessage::noteOn (1, 40 + n, (juce::uint8) 90), n);
    LogCapture log;
    Block (32, many);
    EXPECT_FALSE (log.Text().contains ("exception"));
}

TEST_F (TestSignalsModule, OnlyTheLeftHostInputFeedsBothOutputs)
{
    // Nothing plugged into the jacks to the host and nothing on its buses:
    // the sine plays on the panel, the host hears silence.
    const auto silent = Block (64);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (silent.getMagnitude (ch, 0, 64), 0.0f) << ch;

    Patch ("leftOutput", "leftToHost");
    const auto out = Block (64);
    float peak = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (out.getSample (0, i), out.getSample (1, i));
        peak = juce::jmax (peak, std::abs (out.getSample (0, i)));
    }
    EXPECT_GT (peak, 0.1f) << "the sine reaches the host";
}

TEST_F (TestSignalsModule, EventsGrowTheArraySkipWhatJavaCannotTakeAndKeyboardNotesComeFirst)
{
    EXPECT_EQ (module->GetEventArrayLength(), 400);
    juce::MidiBuffer hundredAndOne;
    for (int i = 0; i < 101; ++i)
        hundredAndOne.addEvent (MidiMessage::controllerEvent (1, 7, i), i);
    Block (128, hundredAndOne);
    EXPECT_EQ (module->GetEventArrayLength(), 404);

    // System exclusive and empty messages take no slot.
    juce::MidiBuffer mixed;
    mixed.addEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100), 2);
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x01, 0xf7 };
    mixed.addEvent (sysex, 4, 3);
    mixed.addEvent (MidiMessage::noteOff (1, 60), 5);
    Block (8, mixed);
    EXPECT_EQ (Events (8), (std::vector<jint> { 0x90, 60, 100, 2, 0x80, 60, 0, 5 }));

    // A keyboard note between blocks opens the next block.
    module->HandleMidiMessage (MidiMessage::noteOn (1, 72, (juce::uint8) 90));
    juce::MidiBuffer none;
    Block (8, none);
    EXPECT_EQ (Events (4), (std::vector<jint> { 0x90, 72, 90, 0 }));
    EXPECT_EQ (JackValue ("pitchFromHost"), (72 - 36) * (double) (1.0f / 12.0f));
}

TEST_F (TestSignalsModule, TheRacksMappingsTakeTheirEventsBeforeJavaAndTheRestPassesUnchanged)
{
    // Two knobs of another module, mapped to controller 20 and note 60.
    Module other (&objects);
    const auto addKnob = [&] (const char* name)
    {
        auto* knob = new OmbrixKnob (&objects);
        knob->SetName (name);
        knob->SetKnobRange (0.0, 1.0, 0.0, false, 0);
        other.addAndMakeVisible (*knob);
        other.AddOmbrixComponent (OwnedControl (knob));
        return knob;
    };
    auto* cutoff = addKnob ("Cutoff");
    auto* gate = addKnob ("Gate");
    auto& manager = *cabinet.GetControlMappingManager();
    const auto map = [&] (OmbrixComponent& control, const MidiMessage& message)
    {
        MappingData data;
        data.kind = MappingData::midi;
        data.midiMessage = std::make_unique<MidiMessage> (message);
        data.target = ControlTarget::Of (control);
        manager.AddMapping (data);
    };
    map (*cutoff, MidiMessage::controllerEvent (1, 20, 0));
    map (*gate, MidiMessage::noteOn (1, 60, (juce::uint8) 1));

    // The on-screen keyboard's note passes the hook as the device's do.
    module->HandleMidiMessage (MidiMessage::noteOn (1, 60, (juce::uint8) 90));
    Block (8, Midi ({ { MidiMessage::controllerEvent (2, 20, 127), 1 }, { MidiMessage::controllerEvent (2, 21, 5), 2 },
                      { MidiMessage::noteOn (1, 64, (juce::uint8) 70), 3 } }));
    EXPECT_EQ (Events (8), (std::vector<jint> { 0xb1, 21, 5, 2, 0x90, 64, 70, 3 }));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return cutoff->GetNormalizedValue() == 1.0 && gate->GetNormalizedValue() == 1.0; }, 5000));

    // The same through the main audio path, as the device's MIDI reaches it.
    auto& path = NewPath();
    module.reset();
    module = std::make_unique<CTestSignalsModule> (&objects, nullptr, &path);
    path.prepareToPlay (256, 48000.0);
    for (const auto& m : { MidiMessage::controllerEvent (1, 20, 0), MidiMessage::controllerEvent (1, 21, 9) })
    {
        auto stamped = m;
        stamped.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        path.GetMidiCollector().AddMessageToQueue (stamped);
    }
    juce::AudioBuffer<float> block (2, 256);
    for (int i = 0; i < 4; ++i)
    {
        block.clear();
        path.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 256));
    }
    const auto seen = Events (4);
    EXPECT_EQ (seen[0], 0xb0);
    EXPECT_EQ (seen[1], 21);
    EXPECT_EQ (seen[2], 9);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return cutoff->GetNormalizedValue() == 0.0; }, 5000));
    path.releaseResources();
    other.DeleteOmbrixComponents();
}

TEST_F (TestSignalsModule, SampleArraysGrowOnlyForLongerBlocks)
{
    struct Step { int block, capacity; };
    for (const auto& s : { Step { 0, 0 }, Step { 512, 512 }, Step { 256, 512 }, Step { 1024, 1024 } })
    {
        Block (s.block);
        EXPECT_EQ (module->GetBufferCapacity(), s.capacity) << s.block;
    }
}

TEST_F (TestSignalsModule, AJavaExceptionGivesOneSilentBlockAndOneLogLine)
{
    Patch ("leftOutput", "leftToHost");
    // Voices gone: the next note throws inside the block.
    jclass cls = env->GetObjectClass (java);
    jfieldID voicesField = env->GetFieldID (cls, "voices", "[Lcom/zorvikaudio/testsignals/TestSignals$Voice;");
    jobject voices = env->GetObjectField (java, voicesField);
    env->SetObjectField (java, voicesField, nullptr);

    LogCapture log;
    const auto silent = Block (64, Midi ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }), 0.5f);
    EXPECT_EQ (silent.getMagnitude (0, 64), 0.0f);
    EXPECT_EQ (silent.getMagnitude (1, 0, 64), 0.0f);
    int lines = 0;
    for (const auto& line : log.Lines())
        lines += line.contains ("exception in MixSamples") ? 1 : 0;
    EXPECT_EQ (lines, 1);
    EXPECT_TRUE (log.Text().contains ("NullPointerException"));

    env->SetObjectField (java, voicesField, voices);
    env->DeleteLocalRef (cls);
    const auto after = Block (64);
    EXPECT_GT (after.getMagnitude (0, 0, 64), 0.0f) << "the next block plays again";
}

TEST_F (TestSignalsModule, SettingsKeepTheSourceAndTheAudioFile)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("signals.wav");
    {
        juce::AudioBuffer<float> tone (1, 4800);
        tone.clear();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (tone, 0, 4800);
    }
    juce::ValueTree given ("settings");
    given.setProperty ("input source", "squareWaveButton", nullptr);
    given.setProperty ("audio file", file.getFullPathName(), nullptr);
    module->RestoreSettings (given);
    EXPECT_EQ (module->GetAudioFilePath(), file.getFullPathName());
    auto* square = dynamic_cast<juce::Button*> (module->FindComponentByName ("squareWaveButton")->component);
    auto* sine = dynamic_cast<juce::Button*> (module->FindComponentByName ("oscillator toggle button")->component);
    EXPECT_TRUE (square->getToggleState());
    EXPECT_FALSE (sine->getToggleState());

    juce::ValueTree saved ("settings");
    module->SaveSettings (saved);
    EXPECT_EQ (saved["input source"].toString(), "squareWaveButton");
    EXPECT_EQ (saved["audio file"].toString(), file.getFullPathName());
}

TEST_F (TestSignalsModule, AnIdleFileSourceIsSilentOnTheMainPath)
{
    // Through the main path on the offline device, with input on the device.
    auto& path = NewPath();
    PlayFilesThrough (path, {});
    EXPECT_TRUE (module->IsFileSourceSelected());

    juce::AudioBuffer<float> block (2, 512);
    juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.5f, 512);
    juce::FloatVectorOperations::fill (block.getWritePointer (1), 0.5f, 512);
    path.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 512));
    EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);

    // The module takes itself off the path before it goes.
    module.reset();
    EXPECT_EQ (path.GetTestSignals(), nullptr);
}
} // namespace

namespace
{
// The device's thread runs the main path while the message thread plays
// keyboard notes into the module and replaces it, as test mode does.
TEST_F (TestSignalsModule, CallbacksRunWhileKeyboardNotesArriveAndTheModuleIsReplaced)
{
    auto& path = NewPath();
    module.reset();
    path.prepareToPlay (256, 44100.0);
    module = std::make_unique<CTestSignalsModule> (&objects, nullptr, &path);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread device ([&]
    {
        juce::AudioBuffer<float> block (1, 256);
        while (! stop)
        {
            block.clear();
            path.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 256));
            ++blocks;
        }
    });
    for (int round = 0; round < 3; ++round)
    {
        for (int note = 0; note < 40; ++note)
        {
            module->HandleMidiMessage (MidiMessage::noteOn (1, 48 + note % 24, (juce::uint8) 100));
            module->HandleMidiMessage (MidiMessage::noteOff (1, 48 + note % 24));
            juce::Thread::sleep (1);
        }
        // A new module takes over the path; the old one goes after the
        // callback has left it.
        auto next = std::make_unique<CTestSignalsModule> (&objects, nullptr, &path);
        module = std::move (next);
    }
    const int before = blocks.load();
    TestSupport::PumpUntil ([&] { return blocks.load() > before + 20; }, 5000);
    stop = true;
    device.join();
    EXPECT_GT (blocks.load(), before) << "the callbacks kept running";
    EXPECT_NE (path.GetTestSignals(), nullptr);
    module.reset();
    EXPECT_EQ (path.GetTestSignals(), nullptr);
}
} // namespace

namespace
{
TEST_F (TestSignalsModule, TheFilePlayerLoopsWithinTheCallbackOrStopsAtItsEnd)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("loop.wav");
    {
        juce::AudioBuffer<float> level (1, 1000);
        juce::FloatVectorOperations::fill (level.getWritePointer (0), 0.5f, 1000);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (level, 0, 1000);
    }
    for (bool loop : { true, false })
    {
        auto& path = NewPath();
        PlayFilesThrough (path, file);
        auto button = [this] (const char* name) { return dynamic_cast<juce::Button*> (module->FindComponentByName (name)->component); };
        button ("loopButton")->setToggleState (loop, juce::dontSendNotification);
        module->buttonClicked (button ("loopButton"));
        module->buttonClicked (button ("playButton"));
        ASSERT_TRUE (module->IsFilePlaying());

        juce::AudioBuffer<float> block (2, 512);
        for (int b = 0; b < 4; ++b)
        {
            block.clear();
            path.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 512));
        }
        // Well past the end of the 1000 samples.
        EXPECT_EQ (block.getMagnitude (0, 0, 512) > 0.4f, loop) << "looping " << loop;
        EXPECT_EQ (module->IsFilePlaying(), loop);
    }
}
} // namespace

namespace
{
// The progress bar stands for the file's own length: a file at another rate
// than the device's seeks to its share of the file and shows where it plays.
TEST_F (TestSignalsModule, TheProgressBarSeeksAndShowsItsShareOfTheFileAtAnyFileRate)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("second at 44100.wav");
    {
        // Two seconds: the bar shows the position as its share of them.
        juce::AudioBuffer<float> silence (1, 2 * 44100);
        silence.clear();
        juce::WavAudioFormat wav;
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (silence, 0, 2 * 44100);
    }
    auto& path = NewPath();
    PlayFilesThrough (path, file);
    auto* slider = dynamic_cast<juce::Slider*> (module->FindComponentByName ("Progress Slider")->component);
    ASSERT_NE (slider, nullptr);
    for (double share : { 0.5, 0.25 })
    {
        slider->setValue (share, juce::sendNotificationSync);
        EXPECT_NEAR (module->GetTransportSource().getCurrentPosition(), 2.0 * share, 1.0 / 44100.0) << share;
        // The timer shows the position it finds as the same share.
        slider->setValue (0.9, juce::dontSendNotification);
        module->timerCallback();
        EXPECT_NEAR (slider->getValue(), share, 1.0 / 44100.0) << share;
    }
}

TEST_F (TestSignalsModule, ThePanelShowsItsOwnSkins)
{
    auto image = module->createComponentSnapshot (module->getLocalBounds());
    EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "test-signals-module.png", image));
    // The panel's plate, and a jack drawn on it ("Pitch From Host" at 4, 27).
    const auto plate = image.getPixelAt (150, 200);
    const auto jackRing = image.getPixelAt (4 + 18, 27 + 4);
    EXPECT_GT (plate.getAlpha(), 200);
    EXPECT_NE (jackRing, plate);
}

// The module file built into the program is the program's own: a module
// made and drawn with no verdict kept tries none of its pictures apart.
TEST_F (TestSignalsModule, ItsOwnPicturesAreDrawnWithoutATrial)
{
    ASSERT_TRUE (PictureTrial::IsOn());
    PictureTrial::GetVerdictFile().deleteFile();
    PictureTrial::ForgetKnownVerdicts();
    const auto before = PictureTrial::GetNumChildrenStarted();
    module.reset();
    module = std::make_unique<CTestSignalsModule> (&objects, nullptr, &NewPath());
    const auto image = module->createComponentSnapshot (module->getLocalBounds());
    EXPECT_NE (image.getPixelAt (4 + 18, 27 + 4), image.getPixelAt (150, 200)) << "the jack is drawn";
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted(), before);
}
} // namespace

namespace
{
// The host's controllers, the poly voices' velocity, the mono mix and the
// volume knob, as the rack's modules and the host hear them.
TEST_F (TestSignalsModule, ControllersVelocityTheMonoMixAndTheVolumeReachTheRack)
{
    SetPolyVoices (3);
    const juce::uint8 pressure[] = { 0xd0, 127 };
    juce::MidiBuffer midi;
    midi.addEvent (MidiMessage::controllerEvent (1, 64, 127), 0);
    midi.addEvent (MidiMessage::controllerEvent (1, 1, 127), 0);
    midi.addEvent (pressure, 2, 0);
    midi.addEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 127), 1);
    midi.addEvent (MidiMessage::noteOn (1, 62, (juce::uint8) 64), 1);
    midi.addEvent (MidiMessage::noteOn (1, 64, (juce::uint8) 100), 1);
    midi.addEvent (MidiMessage::noteOn (1, 65, (juce::uint8) 100), 2);
    Block (8, midi);
    for (auto* field : { "sustain", "modWheel", "aftertouch" })
        EXPECT_DOUBLE_EQ (DoubleField (java, field), 5.0) << field;

    auto voices = (jobjectArray) ObjectField (java, "voices", "[Lcom/zorvikaudio/testsignals/TestSignals$Voice;");
    auto voice = [&] (int v) { return env->GetObjectArrayElement (voices, v); };
    EXPECT_DOUBLE_EQ (DoubleField (voice (0), "velocity"), 5.0);
    EXPECT_DOUBLE_EQ (DoubleField (voice (1), "velocity"), 64 / 127.0 * 5.0);
    // Every voice busy: note 65 takes the voice that started last (64's).
    jclass voiceClass = env->GetObjectClass (voice (2));
    EXPECT_EQ (env->GetIntField (voice (2), env->GetFieldID (voiceClass, "note", "I")), 65);
    EXPECT_EQ (env->GetIntField (voice (1), env->GetFieldID (voiceClass, "note", "I")), 62);
    env->DeleteLocalRef (voiceClass);

    // The external input, 0.2 left and 0.6 right: 1 V and 3 V, 2 V on the mono jack.
    module->FindComponentByName ("Ext In toggle button")->SetValue (1.0, true, true);
    juce::AudioBuffer<float> input (2, 16);
    juce::FloatVectorOperations::fill (input.getWritePointer (0), 0.2f, 16);
    juce::FloatVectorOperations::fill (input.getWritePointer (1), 0.6f, 16);
    juce::MidiBuffer none;
    module->ProcessBlock (16, input.getWritePointer (0), input.getWritePointer (1), none);
    EXPECT_NEAR (JackValue ("monoOutput"), 2.0, 1.0e-6);

    // Half the volume halves what the host hears, once the knob's change has settled.
    Patch ("leftOutput", "leftToHost");
    module->FindComponentByName ("volume knob")->SetValue (0.5, true, true);
    const auto settled = Block (48000, {}, 0.5f);
    EXPECT_NEAR (settled.getSample (0, 47999), 0.25f, 1.0e-3f);
    Check();
}
} // namespace

namespace
{
// The transport buttons, the source toggles and a restored module state, as
// the author meets them on the test-signal panel.
TEST_F (TestSignalsModule, TheButtonsAndARestoredStateDriveTheFilePlayer)
{
    auto button = [this] (const char* name) { return dynamic_cast<juce::Button*> (module->FindComponentByName (name)->component); };
    auto toggleOn = [&] (const char* name)
    {
        button (name)->setToggleState (true, juce::dontSendNotification);
        module->buttonClicked (button (name));
    };
    // Without a file, play does nothing.
    module->buttonClicked (button ("playButton"));
    EXPECT_FALSE (module->IsFilePlaying());

    auto file = TestSupport::GetTestRoot().getChildFile ("buttons.wav");
    {
        juce::AudioBuffer<float> level (1, 48000);
        juce::FloatVectorOperations::fill (level.getWritePointer (0), 0.5f, 48000);
        juce::WavAudioFormat wav;
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (level, 0, 48000);
    }
    auto& path = NewPath();
    PlayFilesThrough (path, file);
    ASSERT_TRUE (module->IsFileSourceSelected());
    toggleOn ("oscillator toggle button");
    EXPECT_FALSE (module->IsFileSourceSelected()) << "another source leaves the file";
    toggleOn ("AUDIO FILE toggle button");
    ASSERT_TRUE (module->IsFileSourceSelected());

    toggleOn ("loopButton");
    EXPECT_TRUE (module->IsFileLooping());
    module->buttonClicked (button ("playButton"));
    ASSERT_TRUE (module->IsFilePlaying());
    auto& transport = module->GetTransportSource();
    juce::AudioBuffer<float> block (2, 512);
    auto play = [&]
    {
        for (int b = 0; b < 2; ++b)
        {
            block.clear();
            path.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 512));
        }
    };
    play();
    ASSERT_GT (transport.getNextReadPosition(), 0);
    // Rewinding while playing plays on from the start.
    module->buttonClicked (button ("rewindButton"));
    EXPECT_EQ (transport.getNextReadPosition(), 0);
    EXPECT_TRUE (module->IsFilePlaying());

    // A restored state (a preset, a variation) stops and rewinds the player.
    play();
    ASSERT_GT (transport.getNextReadPosition(), 0);
    juce::ValueTree state ("modState");
    module->SaveState (state);
    module->RestoreState (state);
    EXPECT_FALSE (module->IsFilePlaying());
    EXPECT_EQ (transport.getNextReadPosition(), 0);

    // A new test run's reset stops it too.
    module->buttonClicked (button ("playButton"));
    play();
    module->ResetPlayback (false);
    EXPECT_FALSE (module->IsFilePlaying());
    EXPECT_EQ (transport.getNextReadPosition(), 0);
}
} // namespace

namespace
{
// MIDI that reaches the module blinks its LED at the panel's next update.
TEST_F (TestSignalsModule, MidiInputBlinksTheLedAtThePanelsNextUpdate)
{
    auto* led = dynamic_cast<OmbrixLED*> (module->FindComponentByName ("MIDI From Host LED"));
    ASSERT_NE (led, nullptr);
    EXPECT_FALSE (led->IsMomentary());
    Block (8, Midi ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return led->IsMomentary() && led->GetOnTime() == 100; }, 10000));
}
} // namespace

namespace
{
// An opened audio file's folder is where the next "open audio file" starts.
TEST_F (TestSignalsModule, AnOpenedFileRemembersItsFolderForTheNextChoice)
{
    struct TFolderServices : public CEmptyGlobalsServer
    {
        juce::String folder;
        void SetLastAudioFilesFolder (const juce::String& f) override { folder = f; }
        juce::String GetLastAudioFilesFolder() override { return folder; }
    } services;
    const auto folder = TestSupport::GetTestRoot().getChildFile ("audio folder");
    folder.createDirectory();
    const auto file = folder.getChildFile ("remembered.wav");
    {
        juce::AudioBuffer<float> silence (1, 480);
        silence.clear();
        juce::WavAudioFormat wav;
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (silence, 0, 480);
    }
    module.reset();
    module = std::make_unique<CTestSignalsModule> (&objects, &services, nullptr);
    juce::ValueTree settings ("settings");
    settings.setProperty ("audio file", file.getFullPathName(), nullptr);
    module->RestoreSettings (settings);
    EXPECT_EQ (module->GetAudioFilePath(), file.getFullPathName());
    EXPECT_EQ (services.folder, folder.getFullPathName());
    module.reset();
}
} // namespace
