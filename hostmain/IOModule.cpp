/*
 * Runs the input/output panel as a bridge between the host and a Java module object. Construction
 * loads the carried module file, looks up the Java methods and wraps native memory as a Java int
 * buffer; the destructor gives the global references back. Tempo and pause requests go through the
 * stored method ids, and a null id or a missing engine means that the Java call is left out. Pause
 * requests from other threads pass through two atomics to the async update. Button clicks reach
 * the rack's variations store through two callbacks, or open the recording folder dialog.
 */
#include "hostmain/IOModule.h"
#include "prefs/OmbrixPrefs.h"
#include "platform/PlatformFolders.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/ModuleNoteTape.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "web/OmbrixWeb.h"
#include <dlfcn.h>

extern const unsigned char ioPanelModuleData[];
extern const std::size_t ioPanelModuleSize;
extern const unsigned char ioPanelTileData[];
extern const std::size_t ioPanelTileSize;

namespace
{
const char* const panelControlNames[] = { "Save Variation", "Variation Name Selector", "Select Record Folder" };
enum PanelControl { saveVariation = 0, variationNameSelector = 1, selectRecordFolder = 2 };
constexpr int heightWithoutInfo = 127;
// The address of the panel's page in the user guide.
const char* const ioPanelHelpAddress = "https://www.ombrix.com/guide/io-panel";

// Hands the recording folder to the native library, when it is loaded and
// has the entry.
void SetCommonLibraryRecordingFolder (const juce::String& folder)
{
    // No library means nobody to tell; a library without this symbol makes dlsym return null and
    // is passed over too.
    if (nativeLibraryHandle == nullptr)
        return;
    if (auto set = reinterpret_cast<void (*) (const char*)> (dlsym (nativeLibraryHandle, "SetRecordingFolder")))
        set (folder.toRawUTF8());
}

// The recording folder: the active host settings' one, else the default.
juce::String RecordingFolder()
{
    if (auto* settings = GetOmbrixSettingsIfActive())
        return settings->RecordingFolder;
    return PlatformFolders::ChildOf (PlatformFolders::GetDocumentsFolder().getFullPathName(), "Ombrix Modular").getFullPathName();
}
}

juce::MemoryBlock IOModule::CarriedModuleFile()
{
    return { ioPanelModuleData, ioPanelModuleSize };
}

IOModule::IOModule (OmbrixObjects* record)
    : IOModule (record, CarriedModuleFile())
{
}

IOModule::IOModule (OmbrixObjects* record, const juce::MemoryBlock& moduleFile)
    : JavaModule (record, true)
{
    // The stream reads the block in place (false means no copy), so moduleFile has to outlive it,
    // as it does within this constructor.
    juce::MemoryInputStream stream (moduleFile, false);
    LoadFromStream (stream);
    // Set after loading, so the panel has this same id whatever the load put there.
    moduleUUID = juce::Uuid (fixedUuid);
    // The panel is as wide as its file says; the rack stretches it later.
    if (infoWidth > 0)
        setSize (infoWidth, getHeight());
    // Kept at this point because GetModuleWidth has to answer with the panel's own width and not
    // with the stretched one.
    layoutWidth = getWidth();
    // The variation buttons reach the rack's own variations store.
    askForVariationName = [record]
    {
        // The rack and its store are looked up at the click and not kept, since either may be
        // absent.
        if (auto* rack = CabinetMgr::Of (record))
            if (auto* store = rack->GetSnapshotManager())
                store->AskForVariationName();
    };
    showVariationsMenu = [record] (juce::Point<int> at)
    {
        if (auto* rack = CabinetMgr::Of (record))
            if (auto* store = rack->GetSnapshotManager())
                store->ShowVariationsMenu (at);
    };
    pauseRequestPending = false;
    requestedPause = false;
    mixingPaused = false;

    // Without a Java object the rest is left out: no method ids, MIDI buffer, tile, blank state or
    // panel buttons.
    if (GetJavaObject() == nullptr)
        return;

    LookUpJavaMethods();
    MakeMidiOutBuffer();
    tileImage = juce::ImageCache::getFromMemory (ioPanelTileData, (int) ioPanelTileSize);
    if (infoHeight <= 0)
        setBounds (getX(), getY(), getWidth(), heightWithoutInfo);
    // Taken after the load and the height correction, as the state that ResetModule later
    // restores.
    SaveState (blankState);
    firstUpdatePending = true;
    triggerAsyncUpdate();

    for (int i = 0; i < 3; ++i)
    {
        auto* control = FindComponentByName (panelControlNames[i]);
        if (auto* button = dynamic_cast<OmbrixButton*> (control))
        {
            button->removeListener (this);
            button->addListener (this);
        }
        // Kept even when it is no button; the weak reference turns null once the control is
        // deleted.
        panelControls[i] = control;
    }
    variationsAffectThisModule = false;
    SetCommonLibraryRecordingFolder (RecordingFolder());
}

IOModule::~IOModule()
{
    for (auto& control : panelControls)
        if (auto* button = dynamic_cast<OmbrixButton*> (control.get()))
            button->removeListener (this);
    // Global references keep their Java objects alive until they are deleted, so those made in
    // LookUpJavaMethods and MakeMidiOutBuffer are given back here, provided the engine still
    // exists.
    if (auto* engine = JavaEngine::GetExistingInstance())
    {
        if (midiOutBuffer != nullptr)
            engine->DeleteGlobalRef (midiOutBuffer);
        if (littleEndianOrder != nullptr)
            engine->DeleteGlobalRef (littleEndianOrder);
        if (byteBufferClass != nullptr)
            engine->DeleteGlobalRef (byteBufferClass);
    }
    // Weak holders read null from here on, while the members are still there.
    masterReference.clear();
}

void IOModule::LookUpJavaMethods()
{
    auto* engine = JavaEngine::GetExistingInstance();
    if (engine == nullptr)
        return;
    if (auto cls = engine->GetObjectClass (GetJavaObject()))
    {
        // A failed lookup leaves a Java exception pending, which must be cleared before further
        // JNI calls. The id stays null, and SetTempo and PauseMixing test for that before they
        // call.
        auto find = [&] (const char* name, const char* signature) {
            auto id = engine->GetMethodID (cls, name, signature);
            if (id == nullptr)
                engine->ExceptionClear();
            return id;
        };
        mixSamplesMethod = find ("MixSamples", "(ILjava/nio/DoubleBuffer;Ljava/nio/DoubleBuffer;Ljava/nio/DoubleBuffer;Ljava/nio/DoubleBuffer;"
                                               "Ljava/nio/DoubleBuffer;Ljava/nio/DoubleBuffer;Ljava/nio/DoubleBuffer;Ljava/nio/DoubleBuffer;"
                                               "ILjava/nio/IntBuffer;)V");
        pauseMixingMethod = find ("PauseMixing", "(Z)V");
        setPlayingMethod = find ("SetPlaying", "(ZI)V");
        setTempoMethod = find ("SetTempo", "(D)V");
        setTimeSignatureMethod = find ("SetTimeSignature", "(II)V");
        setPlayPositionMethod = find ("SetPlayPosition", "(DD)V");
        getNumMidiOutputMessagesMethod = find ("GetNumMIDIOutputMessages", "()I");
        getMidiOutputMessagesMethod = find ("GetMIDIOutputMessages", "(Ljava/nio/IntBuffer;)V");
        engine->DeleteLocalRef (cls);
    }

    if (auto cls = engine->FindClass ("java/nio/ByteBuffer"))
    {
        // A local reference is valid only on this thread and until control returns to Java, so the
        // class is kept through a global one.
        byteBufferClass = static_cast<jclass> (engine->NewGlobalRef (cls));
        engine->DeleteLocalRef (cls);
        orderMethod = engine->GetMethodID (byteBufferClass, "order", "(Ljava/nio/ByteOrder;)Ljava/nio/ByteBuffer;");
        asDoubleBufferMethod = engine->GetMethodID (byteBufferClass, "asDoubleBuffer", "()Ljava/nio/DoubleBuffer;");
        asIntBufferMethod = engine->GetMethodID (byteBufferClass, "asIntBuffer", "()Ljava/nio/IntBuffer;");
    }
    else
    {
        engine->ExceptionClear();
    }
    if (auto orderClass = engine->FindClass ("java/nio/ByteOrder"))
    {
        auto* env = engine->GetJNIEnv();
        // Java byte buffers start out big-endian; this constant lets MakeMidiOutBuffer switch to
        // little-endian order for the native ints.
        if (auto field = env != nullptr ? env->GetStaticFieldID (orderClass, "LITTLE_ENDIAN", "Ljava/nio/ByteOrder;") : nullptr)
            if (auto order = engine->GetStaticObjectField (orderClass, field))
            {
                littleEndianOrder = engine->NewGlobalRef (order);
                engine->DeleteLocalRef (order);
            }
        engine->DeleteLocalRef (orderClass);
    }
    engine->ExceptionClear();
}

void IOModule::MakeMidiOutBuffer()
{
    auto* engine = JavaEngine::GetExistingInstance();
    midiOutCapacity = 100;
    // Room for 100 entries of 4 ints: 400 zeroed ints, 1600 bytes. The Java buffer points straight
    // into this memory, so the block must not be reallocated or freed while that buffer is in use.
    midiOutStorage.calloc ((size_t) midiOutCapacity * 4);
    if (engine == nullptr || orderMethod == nullptr || asIntBufferMethod == nullptr || littleEndianOrder == nullptr)
        return;
    if (auto bytes = engine->NewDirectByteBuffer (midiOutStorage.get(), (jlong) midiOutCapacity * 4 * (jlong) sizeof (juce::int32)))
    {
        // The order is set before the int view is made, because asIntBuffer takes over the byte
        // order the buffer has at that moment.
        if (auto ordered = engine->CallObjectMethod (bytes, orderMethod, littleEndianOrder))
        {
            if (auto ints = engine->CallObjectMethod (ordered, asIntBufferMethod))
            {
                midiOutBuffer = engine->NewGlobalRef (ints);
                engine->DeleteLocalRef (ints);
            }
            engine->DeleteLocalRef (ordered);
        }
        engine->DeleteLocalRef (bytes);
    }
}

void IOModule::SetTempo (double bpm)
{
    const double clamped = juce::jlimit (minimumTempo, maximumTempo, bpm);
    // A request for 500 becomes 450; asking for 500 again then equals the stored tempo and ends
    // here.
    if (clamped == tempo)
        return;
    if (setTempoMethod != nullptr)
        if (auto* engine = JavaEngine::GetExistingInstance())
            engine->CallVoidMethod (GetJavaObject(), setTempoMethod, (jdouble) clamped);
    // Stored even without an engine, since the play head reads the tempo from this member.
    tempo = clamped;
}

void IOModule::PauseMixing (bool pause, bool deferred)
{
    if (deferred)
    {
        // The value is written before the flag. handleAsyncUpdate takes the flag first and reads
        // the value afterwards, so a request that comes in between raises the flag again and gets
        // another update.
        requestedPause = pause;
        pauseRequestPending = true;
        triggerAsyncUpdate();
        return;
    }
    mixingPaused = pause;
    auto* engine = JavaEngine::GetExistingInstance();
    if (engine == nullptr)
        return;
    // Resuming: let the JVM collect while nothing is mixing.
    if (! pause)
        if (auto system = engine->FindClass ("java/lang/System"))
        {
            if (auto gc = engine->GetStaticMethodID (system, "gc", "()V"))
                engine->CallStaticVoidMethod (system, gc);
            engine->DeleteLocalRef (system);
        }
    // Comes last, so that on resuming the collection is requested before the Java mixing goes on.
    if (pauseMixingMethod != nullptr)
        engine->CallVoidMethod (GetJavaObject(), pauseMixingMethod, (jboolean) pause);
}

bool IOModule::IsGlobalMappingControl (OmbrixComponent* control)
{
    if (control == nullptr)
        return true;
    return ! control->name.contains ("Snap-");
}

void IOModule::ShowModuleHelp()
{
    OpenHelpPage (ioPanelHelpAddress);
}

void IOModule::ResetModule()
{
    RestoreState (blankState);
    noteTapes.clear();
    // Channel 0 stands for no bus; jacks already there are left alone.
    for (auto* jack : multiJacks)
        if (jack != nullptr && jack->GetBusChannel() > 0)
            jack->AssignBus (0, false);
}

void IOModule::paint (juce::Graphics& g)
{
    if (tileImage.isValid())
    {
        g.setTiledImageFill (tileImage, 0, 0, 1.0f);
        g.fillAll();
    }
    const auto skinBounds = background.image.GetNormalBounds();
    // The tile has filled the whole, possibly stretched panel; the skin goes over it at its own
    // size.
    background.image.Draw (g, 0, false, 0.0f, juce::Rectangle<int> (skinBounds.getWidth(), skinBounds.getHeight()));
}

void IOModule::handleAsyncUpdate()
{
    JavaModule::handleAsyncUpdate();
    // exchange clears the flag before the work, so a request is carried out once and one that
    // arrives meanwhile is not lost.
    if (pauseRequestPending.exchange (false))
        PauseMixing (requestedPause, false);
    if (firstUpdatePending)
    {
        firstUpdatePending = false;
        if (OmbrixWeb::GetRefCount() > 0)
            if (auto* web = OmbrixWeb::GetInstance(); web != nullptr && web->GetUseTestServer())
            {
                addAndMakeVisible (statusLabel);
                statusLabel.setBounds (1, 1, 100, 15);
                statusLabel.setText ("Staging/Test Server", juce::dontSendNotification);
                statusLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xFFFFFFFF));
                statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xFF000000));
            }
    }
}

juce::Point<int> IOModule::MenuPositionBelow (juce::Component& button)
{
    return button.getScreenPosition() + juce::Point<int> (0, button.getHeight());
}

void IOModule::buttonClicked (juce::Button* button)
{
    // Compares the sender with the control's own JUCE component; a control that is gone matches
    // nothing.
    auto isControl = [button, this] (int which) {
        auto* control = panelControls[which].get();
        return control != nullptr && control->component == button;
    };
    if (isControl (saveVariation))
    {
        if (askForVariationName)
            askForVariationName();
    }
    else if (isControl (variationNameSelector))
    {
        if (showVariationsMenu)
            showVariationsMenu (MenuPositionBelow (*button));
    }
    else if (isControl (selectRecordFolder))
    {
        ChooseRecordingFolder();
    }
}

void IOModule::ChooseRecordingFolder()
{
    auto* rack = CabinetMgr::Of (globals);
    // Raised while the chooser runs and lowered straight after it, before the early return, so a
    // cancelled dialog does not leave it set.
    if (rack != nullptr)
        rack->nativeDialogOpen = true;
    juce::FileChooser chooser ("Choose Recording Folder...", juce::File (RecordingFolder()), {});
    const bool chosen = chooser.browseForDirectory();
    if (rack != nullptr)
        rack->nativeDialogOpen = false;
    const auto folder = chooser.getResult();
    if (! chosen || ! folder.isDirectory())
        return;
    // Without an active host the choice lasts for this module only.
    if (auto* settings = GetOmbrixSettingsIfActive())
        settings->RecordingFolder = folder.getFullPathName();
    SetCommonLibraryRecordingFolder (folder.getFullPathName());
}

void IOModule::HandleMidiMessage (const juce::MidiMessage& message)
{
    // Messages get sample position 0, where the buffer keeps them in their order of arrival.
    midiInput.addEvent (message, 0);
}
