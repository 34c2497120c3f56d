/*
 * Runs the test-signal source: a Java module mixes its signal into each audio block, while a
 * native file player is operated through the module's buttons and slider. The constructor loads
 * the module, prepares the Java side and then publishes a link through which the main audio path
 * calls in. ProcessBlock copies samples into buffers shared with Java, passes the MIDI events as
 * an int array and copies the result back. Notes from HandleMidiMessage wait in a FIFO until the
 * next block. The control handlers work by component name, so ListenToControls has to run before
 * them.
 */
#include "designer/module/CTestSignalsModule.h"
#include "platform/PlatformFolders.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "host/audio/CMainAudioPath.h"
#include "host/audio/MidiMappingHook.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/engine/JavaByteBuffers.h"
#include "runtime/engine/JavaEngine.h"
#include <cstring>

extern const unsigned char testSignalsModuleData[];
extern const std::size_t testSignalsModuleSize;

namespace
{
const char* const testSignalsModuleId = "10fd7ebc99b644028b4742b5764a33ea";
// These strings are compared with the controls' names, and the chosen one is stored as the "input
// source" setting. A changed string would match neither the module's controls nor settings saved
// before.
const char* const sourceToggleNames[] = { "squareWaveButton", "oscillator toggle button", "Ext In toggle button",
                                          "AUDIO FILE toggle button" };

bool IsSourceToggle (const juce::String& name)
{
    for (auto* source : sourceToggleNames)
        if (name == source)
            return true;
    return false;
}

// Hands the main audio callback to the module while the module is alive; the
// module takes the link back before it goes.
class TestSignalsLink : public CTestSignalsProcessor
{
public:
    explicit TestSignalsLink (CTestSignalsModule& m) : module (m) {}
    bool IsFileSourceSelected() const override { return module.IsFileSourceSelected(); }
    bool IsFilePlaying() const override { return module.IsFilePlaying(); }
    void SetFilePlaying (bool shouldPlay) override { module.SetFilePlaying (shouldPlay); }
    bool IsFileLooping() const override { return module.IsFileLooping(); }
    juce::AudioTransportSource& GetTransportSource() override { return module.GetTransportSource(); }
    void ProcessBlock (int count, float* left, float* right, juce::MidiBuffer& midi) override
    {
        module.ProcessBlock (count, left, right, midi);
    }
    void PrepareForBlocks (int maxSamples) override { module.PrepareForBlocks (maxSamples); }

private:
    CTestSignalsModule& module;
};
} // namespace

std::unique_ptr<Module> CTestSignalsModule::MakeForTestMode (OmbrixObjects* record, CGlobalsServer* services)
{
    // The constructor finishes even when the load fails, so readiness is tested afterwards. An
    // object that is not ready is destroyed here and the caller gets null.
    auto module = std::make_unique<CTestSignalsModule> (record, services);
    if (! module->IsJavaObjectReady())
        return nullptr;
    return module;
}

void CTestSignalsModule::ResetPlaybackOf (Module& testSignals, bool restartTimer)
{
    // A module of another type is left alone.
    if (auto* module = dynamic_cast<CTestSignalsModule*> (&testSignals))
        module->ResetPlayback (restartTimer);
}

const void* CTestSignalsModule::GetModuleFileData() { return testSignalsModuleData; }
size_t CTestSignalsModule::GetModuleFileSize() { return testSignalsModuleSize; }

CTestSignalsModule::CTestSignalsModule (OmbrixObjects* record, CGlobalsServer* services, CMainAudioPath* path)
    : JavaModule (record, 0, moduleHeight, juce::String(), true),
      CGlobalsClient (services),
      audioPath (path)
{
    const bool loaded = LoadFromMemory (testSignalsModuleData, testSignalsModuleSize, true);
    juce::Logger::writeToLog ("CTestSignalsModule::Load returns " + juce::String (loaded ? "1" : "0"));
    SetModuleUUIDFromString (testSignalsModuleId);
    formatManager.registerBasicFormats();
    setSize (moduleWidth, moduleHeight);

    auto* engine = JavaEngine::GetInstance();
    auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr;
    if (env != nullptr && GetJavaObject() != nullptr)
    {
        jclass cls = env->GetObjectClass (GetJavaObject());
        // The signature reads: sample count, left and right buffer, event count, event array, no
        // result. The call in ProcessBlock must pass its arguments in this order.
        mixSamplesMethod = env->GetMethodID (cls, "MixSamples", "(ILjava/nio/ByteBuffer;Ljava/nio/ByteBuffer;I[I)V");
        // A failed look-up leaves a Java exception pending, which has to be cleared before further
        // JNI calls. The method then stays null and ProcessBlock leaves the audio as it came.
        if (mixSamplesMethod == nullptr)
            env->ExceptionClear();
        env->DeleteLocalRef (cls);
    }
    if (env != nullptr)
        GrowEventArray (env, firstEventInts / 4);
    ListenToControls();
    if (auto* rack = CabinetMgr::Of (record))
        midiHook = rack->GetMidiMappingHook();

    if (audioPath != nullptr)
    {
        // The link is published last, because the audio callback may call in as soon as the path
        // has it. The path takes ownership; the raw pointer is kept so that the destructor can
        // tell whether the path still holds this module's link.
        auto link = std::make_unique<TestSignalsLink> (*this);
        publishedLink = link.get();
        audioPath->SetTestSignals (std::move (link));
    }
}

CTestSignalsModule::~CTestSignalsModule()
{
    // No callback runs this module from here on.
    if (audioPath != nullptr && audioPath->GetTestSignals() == publishedLink && publishedLink != nullptr)
        audioPath->SetTestSignals (nullptr);
    // The transport only points to the reader source, so it has to let go before the source is
    // destroyed.
    transportSource.setSource (nullptr);
    readerSource.reset();
    stopTimer();
    // Controls are components of the base class and outlive this destructor's body, so the
    // listener registrations are taken back here.
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
        {
            if (auto* button = dynamic_cast<juce::Button*> (control->component))
                button->removeListener (this);
            if (auto* slider = dynamic_cast<juce::Slider*> (control->component))
                slider->removeListener (this);
        }
    DeleteJavaReferences();
}

void CTestSignalsModule::DeleteJavaReferences()
{
    auto* engine = JavaEngine::GetExistingInstance();
    auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr;
    // The buffers are deleted before the arrays they view.
    if (env != nullptr)
        for (jobject* ref : { &leftBuffer, &rightBuffer, reinterpret_cast<jobject*> (&eventArray) })
            if (*ref != nullptr)
                env->DeleteGlobalRef (*ref);
    leftBuffer = rightBuffer = nullptr;
    eventArray = nullptr;
    leftSamples.reset();
    rightSamples.reset();
}

void CTestSignalsModule::ListenToControls()
{
    for (int i = 0; i < GetNumControls(); ++i)
    {
        auto* control = GetControl (i);
        if (control == nullptr)
            continue;
        if (auto* button = dynamic_cast<juce::Button*> (control->component))
        {
            button->removeListener (this);
            button->addListener (this);
            // The click and slider handlers see only the component and tell it by its name, so the
            // control's name is copied onto it.
            button->setName (control->name);
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (control->component))
        {
            slider->removeListener (this);
            slider->addListener (this);
            slider->setName (control->name);
            if (control->name == "Progress Slider")
                progressSlider = slider;
        }
    }
}

//==============================================================================
// The block

void CTestSignalsModule::PrepareForBlocks (int samples)
{
    auto* engine = JavaEngine::GetInstance();
    auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr;
    if (env != nullptr && samples > 0)
    {
        // Growing here, ahead of the blocks, spares ProcessBlock the allocation unless a block
        // turns out larger than announced. For 512 samples the event array gets room for at least
        // 512 / 4 = 128 events.
        GrowSampleBuffers (env, samples);
        // Room for a busy block's events too.
        GrowEventArray (env, juce::jmax (firstEventInts / 4, samples / 4));
    }
}

void CTestSignalsModule::GrowSampleBuffers (JNIEnv* env, int count)
{
    // Capacity only grows, so a smaller block reuses the larger buffers and the sample count tells
    // Java how much of them is valid.
    if (bufferCapacity >= count)
        return;
    // The old buffers view the old arrays' memory, so their references go before the arrays are
    // replaced.
    for (jobject* ref : { &leftBuffer, &rightBuffer })
        if (*ref != nullptr)
        {
            env->DeleteGlobalRef (*ref);
            *ref = nullptr;
        }
    leftSamples.reset (new double[(size_t) count]());
    rightSamples.reset (new double[(size_t) count]());
    auto wrap = [&] (double* samples) -> jobject
    {
        // The buffer's length is in bytes: 512 samples of 8 bytes make 4096. It views the array
        // without copying, so both sides work on the same samples.
        jobject local = JavaByteBuffers::NewLittleEndianBuffer (env, samples, (jlong) count * (jlong) sizeof (double));
        if (local == nullptr)
            return nullptr;
        // A local reference is not valid across threads or for later calls, so a global one is
        // kept and the local one is dropped.
        jobject global = env->NewGlobalRef (local);
        env->DeleteLocalRef (local);
        return global;
    };
    leftBuffer = wrap (leftSamples.get());
    rightBuffer = wrap (rightSamples.get());
    bufferCapacity = count;
}

void CTestSignalsModule::GrowEventArray (JNIEnv* env, int events)
{
    // Each event takes four ints, and the array never gets shorter than firstEventInts.
    const int ints = juce::jmax (firstEventInts, 4 * events);
    if (eventArray != nullptr && eventArrayLength >= 4 * events)
        return;
    jintArray local = env->NewIntArray (ints);
    // A failed allocation leaves an exception pending. It is cleared and the previous array, if
    // there is one, stays in use with its old length.
    if (local == nullptr)
    {
        env->ExceptionClear();
        return;
    }
    // The old array is released only now that its successor exists.
    if (eventArray != nullptr)
        env->DeleteGlobalRef (eventArray);
    eventArray = (jintArray) env->NewGlobalRef (local);
    env->DeleteLocalRef (local);
    eventArrayLength = ints;
    // The native staging area gets the same length as the Java array, so the limit ProcessBlock
    // checks on the one holds for the other.
    eventStaging.resize ((size_t) ints);
}

void CTestSignalsModule::ProcessBlock (int count, float* left, float* right, juce::MidiBuffer& midi)
{
    // Returning this early leaves the caller's samples unchanged, so the input passes through.
    if (count <= 0 || mixSamplesMethod == nullptr || GetJavaObject() == nullptr)
        return;
    auto* engine = JavaEngine::GetExistingInstance();
    auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr;
    if (env == nullptr)
        return;

    // This does nothing when PrepareForBlocks has already made enough room.
    GrowSampleBuffers (env, count);
    if (leftBuffer == nullptr || rightBuffer == nullptr)
        return;
    // Java works on doubles and the audio path on floats, so each sample is widened here and
    // narrowed again after the call.
    for (int i = 0; i < count; ++i)
    {
        leftSamples[(size_t) i] = left[i];
        rightSamples[(size_t) i] = right[i];
    }

    // Keyboard notes since the last block, at its first sample.
    const auto pending = pendingFifo.read (pendingFifo.getNumReady());
    for (int i = 0; i < pending.blockSize1 + pending.blockSize2; ++i)
    {
        // A read that wraps round the end of the FIFO comes in two stretches. With 3 entries from
        // slot 61 and the rest from slot 0, i = 2 reads slot 63 and i = 3 reads 0 + 3 - 3 = slot
        // 0.
        const auto& m = pendingMessages[i < pending.blockSize1 ? pending.startIndex1 + i : pending.startIndex2 + i - pending.blockSize1];
        midi.addEvent (m.bytes, m.size, 0);
    }

    // Counted before any filtering, this is the upper limit of what the loop below can write.
    const int n = midi.getNumEvents();
    int written = 0;
    if (n > 0)
    {
        if (eventArrayLength / 4 < n)
            GrowEventArray (env, n);
        for (const auto metadata : midi)
        {
            // If the array could not grow, the loop ends once it is full and the remaining events
            // are left out of this block.
            if (4 * written + 4 > (int) eventStaging.size())
                break;
            const auto* data = metadata.data;
            // The rack's mappings see every event first; one they use does
            // not reach the module.
            if (midiHook != nullptr && midiHook->HandleMidiEvent (data, metadata.numBytes))
                continue;
            // System exclusive and empty messages do not reach the engine.
            if (metadata.numBytes < 1 || data[0] == 0xf0)
                continue;
            auto* slot = eventStaging.data() + 4 * written;
            // A note-on 0x90 60 100 at sample 32 becomes 144, 60, 100, 32. Shorter messages get 0
            // for the missing bytes, so each event keeps its four ints.
            slot[0] = data[0];
            slot[1] = metadata.numBytes > 1 ? data[1] : 0;
            slot[2] = metadata.numBytes > 2 ? data[2] : 0;
            slot[3] = metadata.samplePosition;
            ++written;
        }
        if (written > 0 && eventArray != nullptr)
            env->SetIntArrayRegion (eventArray, 0, 4 * written, eventStaging.data());
    }

    // The call is made without events too, since the module still has to produce its signal. The
    // array may hold ints from earlier blocks, and the event count says how many are valid.
    env->CallVoidMethod (GetJavaObject(), mixSamplesMethod, (jint) count, leftBuffer, rightBuffer, (jint) written, eventArray);
    if (jthrowable thrown = env->ExceptionOccurred())
    {
        // JNI permits few calls while an exception is pending, so it is cleared before its text is
        // fetched and its reference deleted.
        env->ExceptionClear();
        // Once for a run of failing blocks; each failing block is silent.
        if (! loggedException)
        {
            juce::Logger::writeToLog ("CTestSignalsModule: exception in MixSamples, the block is silent. "
                                      + engine->GetExceptionText (thrown));
            loggedException = true;
        }
        // On a native thread that stays attached, local references would pile up with every
        // failing block.
        env->DeleteLocalRef (thrown);
        juce::FloatVectorOperations::clear (left, count);
        juce::FloatVectorOperations::clear (right, count);
        return;
    }
    // A good block ends the run of failures, so the next exception is logged again.
    loggedException = false;
    for (int i = 0; i < count; ++i)
    {
        left[i] = (float) leftSamples[(size_t) i];
        right[i] = (float) rightSamples[(size_t) i];
    }
}

void CTestSignalsModule::HandleMidiMessage (const juce::MidiMessage& message)
{
    // Only short messages of one to three bytes are queued; longer ones such as system exclusive
    // are dropped here.
    if (message.getRawDataSize() <= 0 || message.getRawDataSize() > 3)
        return;
    // The first message played from the keyboard window shows in the log
    // that the computer keyboard reaches the module.
    if (! loggedKeyboardMidi && juce::MessageManager::existsAndIsCurrentThread())
    {
        loggedKeyboardMidi = true;
        juce::Logger::writeToLog ("Test signals: first keyboard MIDI message "
                                  + juce::String::toHexString (message.getRawData(), message.getRawDataSize()));
    }
    // The slot is handed to the reader when this object goes out of scope, after the bytes have
    // been copied. ProcessBlock therefore never sees a half-written message. When the FIFO is full
    // no slot is given and the message is dropped.
    const auto place = pendingFifo.write (1);
    if (place.blockSize1 + place.blockSize2 < 1)
        return;
    // A single slot lies in either the first or the second stretch, whichever is not empty.
    auto& slot = pendingMessages[place.blockSize1 > 0 ? place.startIndex1 : place.startIndex2];
    slot.size = message.getRawDataSize();
    std::memcpy (slot.bytes, message.getRawData(), (size_t) slot.size);
}

//==============================================================================
// Controls and the file player

void CTestSignalsModule::mouseUp (const juce::MouseEvent& e)
{
    // No module menu for the test-signal source.
    if (e.mods.isPopupMenu())
        return;
    JavaModule::mouseUp (e);
}

void CTestSignalsModule::buttonClicked (juce::Button* button)
{
    // RestoreState calls this method directly as well, so the branches for loop, stop and rewind
    // must work without a real click.
    const auto name = button->getName();
    if (name == "loadFileButton")
    {
        juce::Component::unfocusAllComponents();
        // The chooser below blocks until the user closes it, so the button is put back to its
        // normal look first.
        button->setState (juce::Button::buttonNormal);
        button->repaint();
        juce::File start (GetGlobalsServer() != nullptr ? GetGlobalsServer()->GetLastAudioFilesFolder() : juce::String());
        // A remembered folder that no longer exists gives way to the documents folder.
        if (! start.isDirectory())
            start = PlatformFolders::GetDocumentsFolder();
        juce::FileChooser chooser (Translate ("open audio file"), start, "*.mp3;*.wav;*.flac;*.aiff;*.aif;*.ogg");
        if (chooser.browseForFileToOpen() && chooser.getResult().existsAsFile())
            LoadAudioFile (chooser.getResult().getFullPathName());
    }
    else if (name == "AUDIO FILE toggle button")
    {
        // The file toggle sets the flag both ways, while the other sources below only clear it
        // when they are switched on. A source that is being switched off thus cannot undo the
        // choice of the file.
        fileSourceSelected = button->getToggleState();
    }
    else if (name == "Ext In toggle button" || name == "oscillator toggle button" || name == "squareWaveButton")
    {
        if (button->getToggleState())
            fileSourceSelected = false;
    }
    else if (name == "playButton")
    {
        // The file is looked up again at each start, since it may have been deleted after loading.
        if (audioFilePath.isNotEmpty() && juce::File (audioFilePath).existsAsFile())
        {
            playing = true;
            transportSource.start();
        }
    }
    else if (name == "stopButton")
    {
        playing = false;
        transportSource.stop();
    }
    else if (name == "rewindButton")
    {
        // The length reads as 0 without a source, or before the transport knows the device's rate,
        // and then there is nothing to rewind.
        if (transportSource.getLengthInSeconds() > 0.0)
            transportSource.setNextReadPosition (0);
    }
    else if (name == "loopButton")
    {
        looping = button->getToggleState();
        transportSource.setLooping (looping);
    }
}

void CTestSignalsModule::LoadAudioFile (const juce::String& path)
{
    const juce::File file (path);
    if (path.isEmpty() || ! file.existsAsFile())
        return;
    // The transport leaves the old source first, because the old reader is destroyed further down.
    transportSource.setSource (nullptr);
    audioFilePath = path;
    if (auto* services = GetGlobalsServer())
        services->SetLastAudioFilesFolder (file.getParentDirectory().getFullPathName());
    // A file that no registered format can read yields no reader, and the transport stays without
    // a source.
    if (auto* reader = formatManager.createReaderFor (file))
    {
        // The true hands the reader to the source, which deletes it.
        auto source = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
        // For example, 441000 samples at 44100 per second give 10 seconds. A rate of 0 gives a
        // length of 0, which makes the timer and the slider handler return early.
        const double rate = reader->sampleRate;
        // The file's own length in seconds: the transport counts its samples
        // at the device's rate, which may differ from the file's.
        fileLengthSeconds = rate > 0.0 ? (double) reader->lengthInSamples / rate : 0.0;
        // The 0 and the null thread mean no read-ahead: samples are read when a block asks for
        // them. The file's rate lets the transport resample to the device's.
        transportSource.setSource (source.get(), 0, nullptr, rate);
        // Moving the owner does not move the object, so the transport's pointer stays valid. The
        // previous source is destroyed here, when nothing plays from it any more.
        readerSource = std::move (source);
    }
}

void CTestSignalsModule::timerCallback()
{
    if (progressSlider == nullptr || fileLengthSeconds <= 0.0)
        return;
    const double position = transportSource.getCurrentPosition();
    // The slider is repainted only when the position has moved, so a stopped player causes no
    // drawing.
    if (position != lastShownPosition)
    {
        lastShownPosition = position;
        // The slider shows a fraction of the file: 2.5 of 10 seconds is 0.25. Without notification
        // the change does not come back through sliderValueChanged as a seek.
        progressSlider->setValue (lastShownPosition / fileLengthSeconds, juce::dontSendNotification);
        progressSlider->repaint();
    }
}

void CTestSignalsModule::sliderValueChanged (juce::Slider* slider)
{
    if (slider->getName() != "Progress Slider" || fileLengthSeconds <= 0.0)
        return;
    if (progressSlider == nullptr)
        progressSlider = slider;
    // In seconds: the transport turns them into its own samples, and does
    // nothing until it has a rate.
    transportSource.setPosition (slider->getValue() * fileLengthSeconds);
}

void CTestSignalsModule::ResetPlayback (bool restartTimer)
{
    // Playback stops before the position is set back, so nothing is heard from the new place.
    transportSource.stop();
    if (transportSource.getLengthInSeconds() > 0.0)
        transportSource.setNextReadPosition (0);
    playing = false;
    lastShownPosition = 0.0;
    // The timer drives only the progress display, ten times a second.
    if (restartTimer)
        startTimer (100);
    else
        stopTimer();
}

void CTestSignalsModule::RestoreState (juce::ValueTree& state)
{
    // The base class restores the controls' values first, because the replayed clicks below read
    // the toggle states.
    JavaModule::RestoreState (state);
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
        {
            if (auto* button = dynamic_cast<juce::Button*> (control->component))
            {
                // These clicks bring the native player in line with the restored buttons. Play and
                // load are left out, as they would start playback or open the file chooser.
                if (control->name == "loopButton" || control->name == "stopButton" || control->name == "rewindButton")
                    buttonClicked (button);
            }
            else if (auto* slider = dynamic_cast<juce::Slider*> (control->component))
            {
                if (control->name == "Progress Slider")
                    slider->setValue (0.0, juce::sendNotificationAsync);
            }
        }
}

void CTestSignalsModule::RestoreSettings (const juce::ValueTree& settings)
{
    // A path whose file has gone is ignored by LoadAudioFile.
    if (settings.hasProperty ("audio file"))
        LoadAudioFile (settings["audio file"].toString());
    const auto source = settings["input source"].toString();
    if (source.isEmpty())
        return;
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
            if (auto* button = dynamic_cast<juce::Button*> (control->component))
            {
                // The other sources are switched off silently, so their click handling does not
                // run. Buttons that are no source toggles are not touched.
                if (control->name != source && IsSourceToggle (control->name))
                {
                    if (button->getToggleState())
                        button->setToggleState (false, juce::dontSendNotification);
                }
                else if (control->name == source)
                {
                    // Setting a toggle to the state it already has sends nothing, so it is
                    // switched off first. The next call is then a real change and runs
                    // buttonClicked before it returns, which updates the file flag.
                    if (button->getToggleState())
                        button->setToggleState (false, juce::dontSendNotification);
                    button->setToggleState (true, juce::sendNotificationSync);
                    // The Java module hears of the choice whatever way the
                    // toggle reports its clicks.
                    control->SetValue (1.0, false, true);
                }
            }
}

void CTestSignalsModule::SaveSettings (juce::ValueTree& settings)
{
    // A file deleted since it was loaded is not saved.
    if (audioFilePath.isNotEmpty() && juce::File (audioFilePath).existsAsFile())
        settings.setProperty ("audio file", audioFilePath, nullptr);
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
            if (auto* button = dynamic_cast<juce::Button*> (control->component))
                if (button->getToggleState() && IsSourceToggle (control->name))
                {
                    // The first source toggle found on is stored, and the search ends. With none
                    // on, the property is not written, and RestoreSettings then leaves the toggles
                    // alone.
                    settings.setProperty ("input source", control->name, nullptr);
                    return;
                }
}
