/*
 * Exercises the traffic between a JavaModule and its Java object in both directions. The first
 * test checks two plain number tables without a rack. The second calls the module from C++ and
 * compares the "call ..." lines that its Java class leaves in the log, so the log is cleared
 * before a step whose lines are compared. The third starts a Java thread whose requests come back
 * through RackServices, which answers with fixed values and records what it was asked.
 * RackServices is declared after the Rack, because its destructor still writes to the rack's
 * cabinet.
 */
#include "JavaModuleTestSupport.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/rack/ModuleRackServices.h"

using namespace JavaModuleTests;
using EngineTestSupport::Logger;

namespace
{
bool OnMessageThread()
{
    return juce::MessageManager::getInstance()->isThisTheMessageThread();
}

// Stands in for the rack's message box and its variation manager, and notes
// any call that does not arrive on the message thread.
struct RackServices : JavaModuleServices, ModulePresetServices
{
    // Registers the object in two places, as the JavaModule services and as the cabinet's preset
    // services. The destructor takes both back, so neither keeps a pointer to a test's local
    // object once that test ends.
    explicit RackServices (CabinetMgr& rack) : cabinet (rack)
    {
        Install (this);
        cabinet.presetServices = this;
    }
    ~RackServices() override
    {
        cabinet.presetServices = nullptr;
        Install (nullptr);
    }

    // The flag is sticky: once a call has arrived on a wrong thread, later calls on the right one
    // can't clear it, so a single check at the end of a test covers the whole run.
    void Note() { offMessageThread = offMessageThread || ! OnMessageThread(); }

    bool IsTestClient() override { return true; }
    void ShowMessageBox (OmbrixObjects*, const juce::String& id, int type, const juce::String& title, const juce::String& body) override
    {
        Note();
        // Joins the four values into one line, so a box with id modBox, type 2, title Title and an
        // empty body reads "modBox|2|Title|", with the last bar still there.
        boxes.add (id + "|" + juce::String (type) + "|" + title + "|" + body);
    }

    juce::StringArray GetModulePresets (const juce::String&) override { return {}; }
    bool LoadModulePresetByName (Module&, const juce::String&) override { return false; }
    void RevealModulePresets (const juce::String&) override {}
    bool SaveModulePreset (Module&, const juce::String&) override { return false; }
    juce::StringArray GetVariationNames() override { Note(); return { "A", "B" }; }
    int GetCurrentVariationIndex() override { Note(); return current; }
    // The index is the position in the fixed list, so "B" gives 1 and an unknown name gives -1.
    int FindVariationIndex (const juce::String& name) override { Note(); return GetVariationNames().indexOf (name); }
    // Moves the current index as well as noting the load, so a later question about the current
    // variation sees the change.
    bool LoadVariation (int index) override { Note(); loaded.add (index); current = index; return true; }
    bool SaveVariation (const juce::String&) override { Note(); return false; }
    bool DeleteVariation (int, bool) override { Note(); return false; }
    bool DeleteVariationByName (const juce::String&, bool) override { Note(); return false; }

    CabinetMgr& cabinet;
    bool offMessageThread = false;
    juce::StringArray boxes;
    juce::Array<int> loaded;
    int current = 0;
};

// Reads a boolean instance field of the module's Java object by name; "Z" is the JNI signature for
// boolean. The class reference is deleted by hand because this runs repeatedly inside a polling
// loop, where no return to Java would free the local references.
bool JavaFlag (JavaModule& module, const char* field)
{
    auto* env = EngineTestSupport::Engine().GetJNIEnv();
    jclass cls = env->GetObjectClass (module.GetJavaObject());
    const bool value = env->GetBooleanField (module.GetJavaObject(), env->GetFieldID (cls, field, "Z"));
    env->DeleteLocalRef (cls);
    return value;
}

// Calls a Java method without arguments or result, which is what the signature "()V" demands; a
// method of another shape would not be found. The call runs on the caller's thread and returns
// when the Java method does.
void CallJava (JavaModule& module, const char* method)
{
    auto& engine = EngineTestSupport::Engine();
    jclass cls = engine.GetObjectClass (module.GetJavaObject());
    engine.CallVoidMethod (module.GetJavaObject(), engine.GetMethodID (cls, method, "()V"));
    engine.DeleteLocalRef (cls);
}
}

TEST (JavaModuleTables, SpecialKeysAndCursors)
{
    using K = juce::KeyPress;
    // The numbers run in step with the keys: F1 is 16, so F24 is 16 + 23 = 39, and keypad 0 to 9
    // take 51 to 60. Both delete keys share 5, and keys that simply type a character give 0.
    const std::pair<int, int> keys[] = {
        { K::spaceKey, 1 }, { K::escapeKey, 2 }, { K::returnKey, 3 }, { K::tabKey, 4 }, { K::deleteKey, 5 },
        { K::backspaceKey, 6 }, { K::insertKey, 7 }, { K::upKey, 8 }, { K::downKey, 9 }, { K::leftKey, 10 },
        { K::rightKey, 11 }, { K::pageUpKey, 12 }, { K::pageDownKey, 13 }, { K::homeKey, 14 }, { K::endKey, 15 },
        { K::F1Key, 16 }, { K::F24Key, 39 }, { K::F25Key, 40 }, { K::F35Key, 50 }, { K::numberPad0, 51 },
        { K::numberPad9, 60 }, { K::numberPadAdd, 61 }, { K::numberPadSubtract, 62 }, { K::numberPadMultiply, 63 },
        { K::numberPadDivide, 64 }, { K::numberPadSeparator, 65 }, { K::numberPadDecimalPoint, 66 },
        { K::numberPadEquals, 67 }, { K::playKey, 69 }, { K::stopKey, 70 }, { K::fastForwardKey, 71 },
        { K::rewindKey, 72 }, { K::numberPadDelete, 5 }, { 'a', 0 }, { '7', 0 }
    };
    for (auto& [code, number] : keys)
        EXPECT_EQ (JavaModule::SpecialKeyNumber (code), number) << code;

    using C = juce::MouseCursor;
    const std::pair<int, C::StandardCursorType> cursors[] = {
        { 0, C::ParentCursor }, { 1, C::NormalCursor }, { 2, C::WaitCursor }, { 3, C::IBeamCursor },
        { 4, C::CrosshairCursor }, { 5, C::CopyingCursor }, { 6, C::PointingHandCursor }, { 7, C::DraggingHandCursor },
        { 8, C::LeftRightResizeCursor }, { 9, C::UpDownResizeCursor }, { 10, C::UpDownLeftRightResizeCursor },
        { 11, C::LeftEdgeResizeCursor }, { 12, C::RightEdgeResizeCursor }, { 13, C::TopEdgeResizeCursor },
        { 14, C::BottomEdgeResizeCursor }, { 15, C::TopLeftCornerResizeCursor }, { 16, C::TopRightCornerResizeCursor },
        { 17, C::BottomLeftCornerResizeCursor }, { 18, C::BottomRightCornerResizeCursor }
    };
    for (auto& [number, expected] : cursors)
    {
        C::StandardCursorType type {};
        EXPECT_TRUE (JavaModule::StandardCursorFor (number, type));
        EXPECT_EQ (type, expected) << number;
    }
    C::StandardCursorType unused {};
    // The table's numbers run from 0 to 18, so -1 and 19 are the nearest values outside it on
    // either side.
    EXPECT_FALSE (JavaModule::StandardCursorFor (-1, unused));
    EXPECT_FALSE (JavaModule::StandardCursorFor (19, unused));
}

TEST (JavaModuleCalls, KeysDropsTooltipsStateAndBypassReachJava)
{
    Rack rack;
    RackServices services (rack.cabinet);
    auto module = rack.Load (WriteModuleFile (rack.record, "RecordingModule"));
    ASSERT_TRUE (module->IsJavaObjectReady());

    // The probe after Initialize answered false, so answered keys are consumed.
    Logger().Clear();
    // The logged numbers are the key code, the typed character, the special key number and the
    // shift state. Here 97 is 'a', 65 is 'A', 0 means no special key and 1 means shift is down. F2
    // has no character and gives 17, one past F1.
    EXPECT_TRUE (module->keyPressed (juce::KeyPress ('a', juce::ModifierKeys::shiftModifier, 'A')));
    EXPECT_TRUE (module->keyPressed (juce::KeyPress (juce::KeyPress::F2Key)));
    EXPECT_TRUE (module->keyPressed (juce::KeyPress (0x1234)));   // no text, no special number: code twice
    EXPECT_EQ (Calls(), (juce::StringArray { "call _NotifyKeyPress 97 65 0 1", "call _NotifyKeyPress "
                                             + juce::String (juce::KeyPress::F2Key) + " 0 17 0",
                                             "call _NotifyKeyPress 4660 4660 0 0" }));

    // A module whose first key call answered true gets no key consumed,
    // whatever it answers for the key.
    {
        auto* env = EngineTestSupport::Engine().GetJNIEnv();
        jclass cls = env->GetObjectClass (module->GetJavaObject());
        jfieldID answer = env->GetStaticFieldID (cls, "answerFirstKeyCall", "Z");
        // The field is static, so it belongs to the class and not to the module already loaded. It
        // has to be set before the load, because the probe that reads it runs while the new module
        // starts.
        env->SetStaticBooleanField (cls, answer, JNI_TRUE);
        auto answered = rack.Load (WriteModuleFile (rack.record, "RecordingModule"));
        // Put back at once, since modules of this class loaded later in the test share the field.
        env->SetStaticBooleanField (cls, answer, JNI_FALSE);
        env->DeleteLocalRef (cls);
        ASSERT_TRUE (answered->IsJavaObjectReady());
        Logger().Clear();
        // The key still reaches Java, as the log line shows; only the C++ answer changes, which
        // leaves the key free for others.
        EXPECT_FALSE (answered->keyPressed (juce::KeyPress ('a', 0, 'a')));
        EXPECT_EQ (Calls(), juce::StringArray { "call _NotifyKeyPress 97 97 0 0" });
        rack.Remove (answered);
    }

    // Dropped files go to Java when their extension is registered, any case.
    Logger().Clear();
    // Java gets one call for each accepted file, in the order dropped; b.txt is left out without
    // stopping c.aif after it.
    module->filesDropped ({ "/tmp/a.WAV", "/tmp/b.txt", "/tmp/c.aif" }, 1, 1);
    EXPECT_EQ (Calls(), (juce::StringArray { "call OnFileDropped /tmp/a.WAV", "call OnFileDropped /tmp/c.aif" }));
    // An empty list accepts nothing; it does not mean that every type is welcome.
    module->SetAcceptedFileTypes ({});
    Logger().Clear();
    module->filesDropped ({ "/tmp/a.wav" }, 1, 1);
    EXPECT_TRUE (Calls().isEmpty());

    EXPECT_EQ (module->GetTooltipText (nullptr), "tip none");

    // A control's value text (its tooltip and its value bubble) is what the
    // module's Java class answers for it; a null answer is no text, and a
    // disabled control has none.
    auto knobs = rack.Load (WriteModuleFile (rack.record, "KnobModule"));
    ASSERT_TRUE (knobs->IsJavaObjectReady());
    auto* cutoff = knobs->FindComponentByName ("cutoff");
    auto* level = knobs->FindComponentByName ("level");
    ASSERT_TRUE (cutoff != nullptr && level != nullptr);
    EXPECT_EQ (cutoff->GetValueText(), "Cutoff 0.0");
    EXPECT_EQ (level->GetValueText(), "");
    ASSERT_NE (cutoff->component, nullptr);
    cutoff->component->setEnabled (false);
    EXPECT_EQ (cutoff->GetValueText(), "");
    cutoff->component->setEnabled (true);

    Logger().Clear();
    module->RandomizeControls();
    module->ResetControls();
    module->OnVariationListChanged();
    EXPECT_EQ (Calls(), (juce::StringArray { "call OnRandomized", "call OnReset", "call OnVariationListChanged" }));

    // State: the Java bytes travel in the tree and back, framed by the
    // loading status; during a variation load an unaffected module is left alone.
    juce::ValueTree state ("state");
    module->SaveState (state);
    // The pointer leads into the value held by the tree, so it is good only while state keeps that
    // property. It is null when the property is absent or not binary.
    auto* data = state["ModuleStateData"].getBinaryData();
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (*data, juce::MemoryBlock ("\x01\x02\x03", 3));
    auto other = rack.Load (WriteModuleFile (rack.record, "RecordingModule"));
    // Cleared after the load, because loading a module logs its own Initialize and AddToSystem
    // calls.
    Logger().Clear();
    other->RestoreState (state);
    EXPECT_EQ (Calls(), (juce::StringArray { "call SetPresetLoadingStatus true", "call SetStateInformation 3",
                                             "call SetPresetLoadingStatus false" }));
    // A tree without the Java bytes still frames the restore with the status.
    juce::ValueTree bare ("state");
    Logger().Clear();
    other->RestoreState (bare);
    EXPECT_EQ (Calls(), (juce::StringArray { "call SetPresetLoadingStatus true", "call SetPresetLoadingStatus false" }));
    rack.cabinet.loadingVariation = true;
    other->variationsAffectThisModule = false;
    Logger().Clear();
    // With a variation loading and the module marked as unaffected, even the two loading status
    // calls are left out, so the log stays empty although the tree carries Java bytes.
    other->RestoreState (state);
    EXPECT_TRUE (Calls().isEmpty());
    rack.cabinet.loadingVariation = false;

    // Bypass: the Java field follows; the same value twice is one step.
    module->SetBypassed (true, true);
    module->SetBypassed (true, true);
    EXPECT_TRUE (JavaFlag (*module, "isBypassed"));
    EXPECT_TRUE (module->bypassed);
    // The second call finds the module already bypassed and adds nothing, so a single undo is
    // enough to reverse both.
    EXPECT_EQ (rack.cabinet.GetUndoManager().getNumActionsInCurrentTransaction(), 1);
    // The rack turns the pending name into the step's own transaction.
    EXPECT_EQ (rack.cabinet.GetUndoManager().getUndoDescription(), "ByPass Module");
    EXPECT_FALSE (rack.cabinet.pendingUndo);
    // Undo puts the module back as it was, Java field included.
    ASSERT_TRUE (rack.cabinet.GetUndoManager().undo());
    EXPECT_FALSE (module->bypassed);
    EXPECT_FALSE (JavaFlag (*module, "isBypassed"));

    rack.Remove (other);
    rack.Remove (module);
}

TEST (JavaModuleCalls, NativesFromAJavaThreadActOnTheMessageThread)
{
    Rack rack;
    RackServices services (rack.cabinet);

    // A binary resource, written into the file with its lookup entry.
    const juce::Uuid tableId;
    const juce::MemoryBlock table ("\x04\x07\x09\x0b", 4);
    ResourceManager::GetInstance()->AddResource (tableId, 4, table);
    // Raw data read by name falls back on a sound, then on an image.
    const juce::Uuid soundId, pictureId;
    ResourceManager::GetInstance()->AddResource (soundId, 4, juce::MemoryBlock ("\x01\x02", 2));
    ResourceManager::GetInstance()->AddResource (pictureId, 4, juce::MemoryBlock ("\x01\x02\x03", 3));
    const auto file = WriteModuleFile (rack.record, "RecordingModule", false, [&] (WriterModule& writer)
    {
        writer.AddUsedResourceID (tableId.toString());
        writer.AddResourceLookup ("table", "binary", tableId);
        writer.AddUsedResourceID (soundId.toString());
        writer.AddResourceLookup ("sample", "audio", soundId);
        writer.AddUsedResourceID (pictureId.toString());
        writer.AddResourceLookup ("picture", "image", pictureId);
    });
    // Gives back the uses taken by adding the resources above. What is counted after the load then
    // belongs to the module alone, which is why the use count of the table is expected to be
    // exactly 1.
    for (auto& id : { tableId, soundId, pictureId })
        ResourceManager::GetInstance()->ReleaseResource (id);

    auto module = rack.Load (file);
    ASSERT_TRUE (module->IsJavaObjectReady());
    EXPECT_EQ (ResourceManager::GetInstance()->GetUseCount (tableId), 1);

    Logger().Clear();
    CallJava (*module, "StartWorker");
    // The worker's requests are carried out on the message thread, so this wait has to keep
    // handling messages; a plain blocking wait would leave the worker without its answers.
    ASSERT_TRUE (PumpUntil ([&] { return JavaFlag (*module, "workerDone"); }));
    // The undo step may arrive after the worker has reported that it is done, so it gets a second,
    // bounded wait. If it never came, the undo checks below would fail.
    PumpUntil ([&] { return rack.cabinet.GetUndoManager().canUndo(); }, 2000);

    const auto log = Logger().GetLines();
    EXPECT_TRUE (log.contains ("worker resource 4 4")) << log.joinIntoString ("\n");
    // The numbers match the stored sizes: two bytes for the sound and three for the picture.
    EXPECT_TRUE (log.contains ("worker fallbacks 2 3 null")) << log.joinIntoString ("\n");
    // These values follow from the fixed answers of RackServices: two names, A and B, with A at
    // the starting index 0.
    EXPECT_TRUE (log.contains ("worker variations 2 A true false A,B")) << log.joinIntoString ("\n");
    EXPECT_FALSE (services.offMessageThread);

    // Java wrote into its copy, not into the store.
    auto stored = ResourceManager::GetInstance()->FindResource (tableId, false);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->GetData(), table);

    EXPECT_EQ (services.boxes, juce::StringArray { "modBox|2|Title|" });
    EXPECT_EQ (services.loaded, juce::Array<int> { 1 });

    // The undo node: nothing at creation, then the first and second value.
    EXPECT_EQ (rack.cabinet.GetUndoManager().getUndoDescription(), "Change Gain");
    // The worker's own log lines do not start with "call", so they don't count here.
    EXPECT_TRUE (Calls().isEmpty());
    ASSERT_TRUE (rack.cabinet.GetUndoManager().undo());
    ASSERT_TRUE (rack.cabinet.GetUndoManager().redo());
    // Undo hands Java the earlier value, 0.25, and redo the later one, 0.75.
    EXPECT_EQ (Calls(), (juce::StringArray { "call OnUndoRedo gain 0.25 null", "call OnUndoRedo gain 0.75 null" }));

    // Once the module is gone, undo finds nothing and does nothing.
    rack.Remove (module);
    // Cleared after the removal, which logs a Destroy call of its own that would spoil the empty
    // check.
    Logger().Clear();
    // The step outlives its module in the history, so undo still has a step to run and answers
    // true, yet no call reaches Java.
    EXPECT_TRUE (rack.cabinet.GetUndoManager().undo());
    EXPECT_TRUE (Calls().isEmpty());
    rack.cabinet.GetUndoManager().clearUndoHistory();
}
