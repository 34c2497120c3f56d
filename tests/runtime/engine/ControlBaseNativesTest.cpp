#include "support/engine/EngineTestSupport.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/ControlTestSupport.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <thread>

using namespace EngineTestSupport;

namespace
{
// What a create native does once it has built the control.
void Bind (JNIEnv* env, jobject javaObject, OmbrixComponent* control)
{
    BindJavaPeer (control, env->NewGlobalRef (javaObject));
    SetNativePointer (env, javaObject, control);
    LookUpJavaMouseCallbacks (env, javaObject, control);
}

jlong LongField (JNIEnv* env, jobject object, const char* name)
{
    jclass cls = env->GetObjectClass (object);
    auto value = env->GetLongField (object, env->GetFieldID (cls, name, "J"));
    env->DeleteLocalRef (cls);
    return value;
}

void SetLongField (JNIEnv* env, jobject object, const char* name, jlong value)
{
    jclass cls = env->GetObjectClass (object);
    env->SetLongField (object, env->GetFieldID (cls, name, "J"), value);
    env->DeleteLocalRef (cls);
}

const juce::String panelClassPath ("testpanel/PanelModule");

// The panel module's knob object (a local reference).
jobject PanelKnobOf (JavaEngine& engine, jobject module)
{
    return engine.CallObjectMethod (module, Method (engine, module, "GetKnob", "()Lombrix/core/OmbrixComponent;"));
}

// The test panel's module class loaded for the rack and initialised, as the
// rack loads a Java module; null when it could not be.
jobject LoadPanelModule (JavaEngine& engine, TestRack& rack)
{
    auto classes = FixtureClasses ("testpanel");
    if (classes.empty() || ! IndexJarClasses (&engine, MakeJar (classes), panelClassPath))
        return nullptr;
    ModuleClassRecord record;
    jobject module = engine.LoadModuleClass (&rack.objects, panelClassPath, rack.module->OmbrixComponent::componentID,
                                             &record, false, nullptr);
    if (module != nullptr)
        engine.CallVoidMethod (module, record.methods[ModuleClassRecord::initialize]);
    return module;
}
}

TEST (ControlBaseNatives, AJavaModuleMovesItsControlThroughTheNatives)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();

    TestRack rack;
    jobject module = LoadPanelModule (engine, rack);
    ASSERT_NE (module, nullptr);

    auto call = [&] (const char* name) { engine.CallVoidMethod (module, Method (engine, module, name, "()V")); };
    auto moveTo = [&] (int x, int y) { engine.CallVoidMethod (module, Method (engine, module, "MoveTo", "(II)V"), (jint) x, (jint) y); };

    jobject knobJava = PanelKnobOf (engine, module);
    jobject childJava = engine.CallObjectMethod (module, Method (engine, module, "GetChild", "()Lombrix/core/OmbrixComponent;"));
    ASSERT_NE (knobJava, nullptr);

    auto* knob = rack.AddControl ({});
    Bind (env, knobJava, knob);
    EXPECT_EQ (knob->name, "knob");
    EXPECT_EQ (knob->displayName, "Cutoff");
    EXPECT_EQ (LongField (env, knobJava, "componentID"), (jlong) knob->OmbrixComponent::componentID);
    EXPECT_EQ (LongField (env, knobJava, "nativePointer"), (jlong) (intptr_t) static_cast<OmbrixComponent*> (knob));
    EXPECT_NE (knob->javaMouseMethods[OmbrixComponent::onLeftButtonDown], nullptr);

    // On the message thread the natives act at once.
    call ("MoveHere");
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));
    EXPECT_NEAR (knob->getAlpha(), 0.75f, 0.01f);
    EXPECT_FALSE (knob->isEnabled());

    // From a Java thread they are posted; the value is shown, not reported back.
    engine.CallVoidMethod (module, Method (engine, module, "MoveFromThread", "(II)V"), (jint) 50, (jint) 60);
    EXPECT_EQ (knob->getPosition(), juce::Point<int> (10, 20));
    EXPECT_EQ (rack.cabinet.GetUpdateQueue().GetNumPending(), 1);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return knob->getPosition() == juce::Point<int> (50, 60) && knob->isEnabled(); }));
    EXPECT_FLOAT_EQ (knob->getAlpha(), 1.0f);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! knob->Calls().empty(); }));
    EXPECT_EQ (knob->Calls()[0].value, 0.7);
    EXPECT_TRUE (knob->Calls()[0].update);
    EXPECT_FALSE (knob->Calls()[0].notify);
    EXPECT_TRUE (knob->Calls()[0].onMessageThread);

    // Mouse callbacks reach Java only while the control asks for them; a
    // release clears its button's flag.
    auto mouse = [&] (juce::ModifierKeys mods, bool down)
    {
        juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 4.0f, 5.0f }, mods,
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, knob, knob, juce::Time::getCurrentTime(),
                            { 4.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
        if (down)
            knob->NotifyJavaMouseDown (e);
        else
            knob->NotifyJavaMouseUp (e);
    };
    auto doubleClick = [&] (juce::ModifierKeys mods)
    {
        knob->NotifyJavaDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 4.0f, 5.0f }, mods,
                                                       0.0f, 0.0f, 0.0f, 0.0f, 0.0f, knob, knob, juce::Time::getCurrentTime(),
                                                       { 4.0f, 5.0f }, juce::Time::getCurrentTime(), 2, false));
    };
    auto events = [&]
    {
        auto text = (jstring) engine.CallObjectMethod (module, Method (engine, module, "GetEvents", "()Ljava/lang/String;"));
        auto result = JavaStringToString (env, text);
        env->DeleteLocalRef (text);
        return result;
    };
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    mouse (left, true);
    EXPECT_EQ (events(), "");
    knob->SetWantsMouseNotifications (true);
    mouse (left, true);
    mouse (left, false);
    mouse (right, true);
    mouse (right, false);
    EXPECT_EQ (events(), "leftDown 4 5 16;leftUp 4 5 0;rightDown 32;rightUp 0;");
    rack.module->setEnabled (false);
    mouse (left, true);
    rack.module->setEnabled (true);
    EXPECT_EQ (events().length(), juce::String ("leftDown 4 5 16;leftUp 4 5 0;rightDown 32;rightUp 0;").length());
    // A double click reaches Java with the left button only.
    doubleClick (right);
    doubleClick (left);
    EXPECT_EQ (events(), "leftDown 4 5 16;leftUp 4 5 0;rightDown 32;rightUp 0;double 4 5 16;");

    // Child controls.
    auto* child = rack.AddControl ({});
    Bind (env, childJava, child);
    EXPECT_TRUE (engine.CallBooleanMethod (module, Method (engine, module, "Adopt", "()Z")));
    EXPECT_EQ (child->getParentComponent(), knob);
    EXPECT_TRUE (engine.CallBooleanMethod (module, Method (engine, module, "Drop", "()Z")));
    EXPECT_EQ (child->getParentComponent(), nullptr);

    // Skins by name through the module's lookup; unknown names change nothing.
    juce::ValueTree skinTree ("skin");
    skinTree.setProperty ("ID", juce::String::toHexString (0x6611).paddedLeft ('0', 32), nullptr);
    skinTree.appendChild (juce::ValueTree ("Sections"), nullptr);
    juce::MemoryOutputStream skinBytes;
    skinTree.writeToStream (skinBytes);
    const juce::Uuid skinId (juce::String::toHexString (0x6611).paddedLeft ('0', 32));
    auto stored = ResourceManager::GetInstance()->AddResource (skinId, ResourceKindSkin, skinBytes.getMemoryBlock());
    knob->skinType = "knob";
    rack.module->AddResourceLookup ("Big", knob->GetSkinType(), skinId);
    auto skin = [&] (const char* name)
    {
        jstring text = env->NewStringUTF (name);
        engine.CallVoidMethod (module, Method (engine, module, "Skin", "(Ljava/lang/String;)V"), text);
        env->DeleteLocalRef (text);
    };
    skin ("Unknown");
    EXPECT_EQ (knob->skinsApplied, 0);
    // A skin of another kind under a name the control asks for is not its skin.
    rack.module->AddResourceLookup ("Slim", "button", skinId);
    skin ("Slim");
    EXPECT_EQ (knob->skinsApplied, 0);
    skin ("Big");
    EXPECT_EQ (knob->skinsApplied, 1);
    EXPECT_EQ (knob->skin.GetID(), skinId);

    // Without "nativePointer" the control is found by module and component ID.
    SetLongField (env, knobJava, "nativePointer", 0);
    moveTo (3, 4);
    EXPECT_EQ (knob->getPosition(), juce::Point<int> (3, 4));
    // A stale or forged address is not followed.
    SetLongField (env, knobJava, "nativePointer", 0x12345);
    moveTo (7, 8);
    EXPECT_EQ (knob->getPosition(), juce::Point<int> (3, 4));
    SetNativePointer (env, knobJava, knob);

    // A change posted from a Java thread for a control deleted before it
    // runs is dropped; the dead control's Java object names it no more.
    engine.CallVoidMethod (module, Method (engine, module, "MoveFromThread", "(II)V"), (jint) 90, (jint) 90);
    rack.owned.removeObject (knob);
    EXPECT_EQ (LongField (env, knobJava, "nativePointer"), 0);
    TestSupport::PumpUntil ([] { return false; }, 200);
    moveTo (1, 1);
    EXPECT_FALSE (engine.CallBooleanMethod (module, Method (engine, module, "Adopt", "()Z")));

    // After the exit signal the natives leave controls alone.
    auto* second = rack.AddControl ({});
    Bind (env, knobJava, second);
    rack.objects.exitThread->signalThreadShouldExit();
    moveTo (44, 44);
    EXPECT_EQ (second->getPosition(), juce::Point<int> (0, 0));
    EXPECT_FALSE (engine.CallBooleanMethod (module, Method (engine, module, "Adopt", "()Z")));

    rack.owned.clear();
    stored = nullptr;
    ResourceManager::DeleteInstance();
    env->DeleteLocalRef (knobJava);
    env->DeleteLocalRef (childJava);
    engine.ReleaseModuleObject (panelClassPath, module);
}

TEST (ControlBaseNatives, StackingVisibilityTransparencyAndFlagsFromEitherThread)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();

    TestRack rack;
    jobject module = LoadPanelModule (engine, rack);
    ASSERT_NE (module, nullptr);
    jobject knobJava = PanelKnobOf (engine, module);
    ASSERT_NE (knobJava, nullptr);

    auto* below = rack.AddControl ("below");
    auto* knob = rack.AddControl ({});
    auto* above = rack.AddControl ("above");
    Bind (env, knobJava, knob);
    knob->setBounds (5, 6, 30, 20);
    const auto before = knob->skin.GetID();

    auto arrange = [&] (const char* name, int z, double transparency)
    {
        engine.CallVoidMethod (module, Method (engine, module, name, "(ID)V"), (jint) z, (jdouble) transparency);
    };
    auto& parent = *rack.module;

    // On the message thread at once: to the bottom of the stack at its place
    // and size, hidden, automatable, transparency above 1 is invisible, a
    // null skin name changes nothing, and mouse events are asked for.
    arrange ("Arrange", 0, 2.0);
    EXPECT_EQ (parent.getIndexOfChildComponent (knob), 0);
    EXPECT_LT (parent.getIndexOfChildComponent (knob), parent.getIndexOfChildComponent (below));
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (5, 6, 30, 20));
    EXPECT_FALSE (knob->isVisible());
    EXPECT_TRUE (knob->canBeAutomated);
    EXPECT_FLOAT_EQ (knob->getAlpha(), 0.0f);
    EXPECT_EQ (knob->skin.GetID(), before);
    EXPECT_TRUE (knob->wantsMouseNotifications);

    // From a Java thread the change waits for the message thread; -1 is on
    // top and a transparency below 0 is opaque.
    knob->canBeAutomated = false;
    knob->SetWantsMouseNotifications (false);
    knob->setVisible (true);
    arrange ("ArrangeFromThread", -1, -0.5);
    EXPECT_EQ (parent.getIndexOfChildComponent (knob), 0);
    EXPECT_FALSE (knob->canBeAutomated);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return knob->wantsMouseNotifications; }));
    EXPECT_GT (parent.getIndexOfChildComponent (knob), parent.getIndexOfChildComponent (above));
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (5, 6, 30, 20));
    EXPECT_FALSE (knob->isVisible());
    EXPECT_TRUE (knob->canBeAutomated);
    EXPECT_FLOAT_EQ (knob->getAlpha(), 1.0f);

    // A Java object that no control stands for is no child.
    EXPECT_FALSE (engine.CallBooleanMethod (module, Method (engine, module, "AdoptStranger", "()Z")));

    // A record that has let its exit thread go is being taken apart: changes
    // posted before that, and changes asked for after it, are not applied.
    knob->canBeAutomated = false;
    knob->SetWantsMouseNotifications (false);
    arrange ("ArrangeFromThread", 0, 0.0);
    std::unique_ptr<ExitThread> exitThread (std::exchange (rack.objects.exitThread, nullptr));
    arrange ("Arrange", 0, 0.0);
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_FALSE (knob->canBeAutomated);
    EXPECT_FALSE (knob->wantsMouseNotifications);
    rack.objects.exitThread = exitThread.release();

    rack.owned.clear();
    env->DeleteLocalRef (knobJava);
    engine.ReleaseModuleObject (panelClassPath, module);
}

namespace
{
// Tells whether a Java thread was still working on it when its own part was
// taken apart.
struct WatchedControl : public RecordingControl
{
    WatchedControl (OmbrixObjects* globals, std::atomic<bool>& inUse) : RecordingControl (globals), workerInside (inUse) {}
    ~WatchedControl() override { destroyedWhileInUse = workerInside.load(); }

    std::atomic<bool>& workerInside;
    static inline bool destroyedWhileInUse = false;
};
}

TEST (ControlBaseNatives, AJavaThreadWorkingOnAControlHoldsOffItsDeletion)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();

    TestRack rack;
    jobject module = LoadPanelModule (engine, rack);
    ASSERT_NE (module, nullptr);
    jobject knobLocal = PanelKnobOf (engine, module);
    ASSERT_NE (knobLocal, nullptr);
    jobject knobJava = env->NewGlobalRef (knobLocal);
    env->DeleteLocalRef (knobLocal);

    std::atomic<bool> workerInside { false };
    WatchedControl::destroyedWhileInUse = false;
    auto* control = new WatchedControl (&rack.objects, workerInside);
    Bind (env, knobJava, control);

    // The Java thread stays inside its use a while; the module's deletion of
    // the control, begun meanwhile, must wait for it before any part goes.
    std::atomic<bool> found { false }, foundAfterDeletion { true };
    juce::WaitableEvent entered, deleted;
    std::thread javaThread ([&]
    {
        auto* threadEnv = engine.GetJNIEnv();
        found = UseComponentForJavaObject (threadEnv, knobJava, [&] (OmbrixComponent& live)
        {
            workerInside = true;
            entered.signal();
            std::this_thread::sleep_for (std::chrono::milliseconds (150));
            live.SetValueThreadSafe (0.25, true, false, true);
            workerInside = false;
        });
        entered.signal();  // also when it found nothing, so that the test goes on
        deleted.wait (10000);
        foundAfterDeletion = UseComponentForJavaObject (threadEnv, knobJava, [] (OmbrixComponent&) {});
        engine.GetJavaVM()->DetachCurrentThread();
    });
    EXPECT_TRUE (entered.wait (10000));
    EXPECT_TRUE (workerInside.load());
    OmbrixComponent::ReleaseSkinAndDelete (control);
    EXPECT_FALSE (workerInside.load());
    EXPECT_FALSE (WatchedControl::destroyedWhileInUse);
    deleted.signal();
    javaThread.join();
    EXPECT_TRUE (found.load());
    // The deleted control is not reached again.
    EXPECT_FALSE (foundAfterDeletion.load());
    EXPECT_FALSE (UseComponentForJavaObject (env, knobJava, [] (OmbrixComponent&) { ADD_FAILURE(); }));

    env->DeleteGlobalRef (knobJava);
    engine.ReleaseModuleObject (panelClassPath, module);
}
