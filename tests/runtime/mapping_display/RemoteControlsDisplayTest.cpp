// Remote controls made by a Java module in the process's JVM, learnt by a
// click on another module's knob in a window on the screen, driving it,
// losing it with its module and finding it again.

#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/mapping/OmbrixRemoteControl.h"
#include "runtime/rack/mapping/RemoteLearnState.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "support/TestSupport.h"
#include "support/engine/EngineTestSupport.h"
#include <gtest/gtest.h>

namespace
{
using namespace ControlsDisplaySupport;

// Two Java modules side by side in one cabinet of a rack, in a window on
// the screen, as the rack holds them in the program: a learn repaints the
// controls the rack's cabinets hold.
class RemoteRack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (engine.initialized);
        window.setBounds (60, 60, 560, 440);
        window.addAndMakeVisible (cabinet);
        shelf = cabinet.AddCabinet (-1, false);
        ASSERT_NE (shelf, nullptr);
        cabinet.DeselectAllCabinets();
        window.addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        window.setVisible (true);
        remote = AddModule ("remote", 0);
        ASSERT_TRUE (Load (*remote, "remotes/RemoteModule", remoteObject));
        AddTarget();
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return window.isShowing() && window.getPeer() != nullptr; }, 5000));
    }

    void TearDown() override
    {
        DropTarget();
        if (remote != nullptr)
        {
            if (remoteObject != nullptr)
                engine.ReleaseModuleObject ("remotes/RemoteModule", remoteObject);
            remote->DeleteOmbrixComponents();
            shelf->RemoveModule (remote, true, false);
            remote = nullptr;
        }
        window.removeFromDesktop();
        cabinet.ClearRack (false);
        objects.cabinetManager = nullptr;
    }

    // A module at x in the cabinet, which owns it.
    Module* AddModule (const juce::String& moduleName, int x)
    {
        auto* module = new Module (&objects);
        module->setName (moduleName);
        module->setSize (250, Cabinet::moduleAreaHeight);
        shelf->AddModule (module, x, true);
        juce::Desktop::getInstance().getAnimator().cancelAnimation (module, true);
        return module;
    }

    bool Load (Module& module, const char* classPath, jobject& object)
    {
        juce::String failure;
        object = LoadJavaModule (engine, objects, module, classPath, failure);
        EXPECT_NE (object, nullptr) << failure;
        return object != nullptr;
    }

    void AddTarget (const juce::String& uuid = {})
    {
        target = AddModule ("target", 260);
        if (uuid.isNotEmpty())
            target->SetModuleUUIDFromString (uuid);
        ASSERT_TRUE (Load (*target, "remotes/TargetModule", targetObject));
    }

    void DropTarget()
    {
        if (target == nullptr)
            return;
        if (targetObject != nullptr)
            engine.ReleaseModuleObject ("remotes/TargetModule", targetObject);
        targetObject = nullptr;
        target->DeleteOmbrixComponents();
        shelf->RemoveModule (target, true, false);
        target = nullptr;
    }

    OmbrixKnob* TargetKnob() const
    {
        auto* control = target != nullptr ? target->FindComponentByName ("Cutoff") : nullptr;
        return control != nullptr ? dynamic_cast<OmbrixKnob*> (control->component) : nullptr;
    }

    OmbrixRemoteControl* RemoteNamed (const juce::String& controlName) const
    {
        return dynamic_cast<OmbrixRemoteControl*> (remote->FindComponentByName (controlName));
    }

    // Calls of the Java module object.
    jmethodID Method (const char* name, const char* signature) { return MethodOf (engine, remoteObject, name, signature); }
    void Call (const char* name) { engine.CallVoidMethod (remoteObject, Method (name, "()V")); }
    bool CallBool (const char* name) { return engine.GetJNIEnv()->CallBooleanMethod (remoteObject, Method (name, "()Z")) != JNI_FALSE; }
    jlong CallLong (const char* name) { return engine.GetJNIEnv()->CallLongMethod (remoteObject, Method (name, "()J")); }
    juce::String CallText (const char* name) { return CallString (engine, remoteObject, name); }
    jobject CallObject (jobject object, const char* name)
    {
        return engine.GetJNIEnv()->CallObjectMethod (object, MethodOf (engine, object, name, "()Ljava/lang/Object;"));
    }
    void Name (const char* method, const char* text)
    {
        auto* env = engine.GetJNIEnv();
        jstring s = env->NewStringUTF (text);
        env->CallVoidMethod (remoteObject, Method (method, "(Ljava/lang/String;)V"), s);
        env->DeleteLocalRef (s);
    }

    // A left click at a point of a component in the window, through the
    // window's peer as the windowing system sends it.
    void Click (juce::Component& on, juce::Point<int> at)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto p = window.getLocalPoint (&on, at).toFloat();
        clock += 1000;
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 0.0f, 0.0f, clock);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (left.getRawFlags());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, left, 0.0f, 0.0f, clock + 1);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 0.0f, 0.0f, clock + 2);
    }

    juce::Image Snapshot() { return window.createComponentSnapshot (window.getLocalBounds()); }
    // The colour of a component's centre in a picture of the window.
    juce::Colour CentreOf (const juce::Image& picture, juce::Component& on)
    {
        const auto at = window.getLocalPoint (&on, on.getLocalBounds().getCentre());
        return picture.getPixelAt (at.x, at.y);
    }
    static bool IsGreen (juce::Colour c) { return c.getGreen() > 90 && c.getRed() < 60 && c.getBlue() < 60; }

    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    JavaEngine& engine = EngineTestSupport::Engine();
    OmbrixObjects objects;
    CabinetMgr cabinet { &objects };
    juce::Component window;
    Cabinet* shelf = nullptr;
    Module* remote = nullptr;
    Module* target = nullptr;
    jobject remoteObject = nullptr, targetObject = nullptr;
    juce::int64 clock = juce::Time::currentTimeMillis();
};

TEST_F (RemoteRack, ALearnShowsTheGreenOverlayAndAClickBindsTheKnobThatJavaThenDrives)
{
    EXPECT_GT (CallLong ("CreatedA"), 0);
    EXPECT_EQ (engine.GetJNIEnv()->CallLongMethod (remoteObject, Method ("CreateFor", "(J)J"), (jlong) 999999), 0);
    // Made from a Java thread of the module's own: the message thread makes
    // it while this thread keeps the loop running.
    Call ("CreateLater");
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return CallLong ("CreatedLater") > 0; }, 10000));
    EXPECT_FALSE (CallBool ("IsLearnedA"));
    auto* knob = TargetKnob();
    ASSERT_NE (knob, nullptr);

    // The rack has been on the screen, painted, before the learn starts.
    ASSERT_FALSE (IsGreen (CentreOf (Snapshot(), *knob)));

    Call ("LearnA");
    auto* state = cabinet.GetRemoteLearnState();
    ASSERT_TRUE (state->IsLearning());
    // The target module's knob is covered in green; the learner's own knob
    // is left alone.
    juce::Image learning;
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return IsGreen (CentreOf (learning = Snapshot(), *knob)); }, 20000))
        << "the target's knob was not covered in green";
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "remote-control-learning.png", learning);
    auto* own = remote->FindComponentByName ("Own");
    ASSERT_NE (own, nullptr);
    EXPECT_FALSE (IsGreen (CentreOf (learning, *own->component))) << CentreOf (learning, *own->component).toDisplayString (true);

    Click (*knob, { 40, 40 });
    EXPECT_FALSE (state->IsLearning());
    EXPECT_EQ (CallText ("TakeEvents"), "A changed;");
    EXPECT_TRUE (CallBool ("IsLearnedA"));
    EXPECT_EQ (CallText ("ControlNameA"), "Cutoff");
    // The click bound the knob and did not move it.
    EXPECT_EQ (knob->getValue(), 0.0);
    jobject bound = CallObject (remoteObject, "ControlA");
    jobject expected = CallObject (targetObject, "Knob");
    EXPECT_TRUE (engine.GetJNIEnv()->IsSameObject (bound, expected));

    EXPECT_TRUE (engine.GetJNIEnv()->CallBooleanMethod (remoteObject, Method ("DriveA", "(D)Z"), (jdouble) 0.75));
    EXPECT_TRUE (TestSupport::PumpUntil ([knob] { return std::abs (knob->getValue() - 0.75) < 1e-9; }, 5000));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! IsGreen (CentreOf (Snapshot(), *knob)); })) << "the overlay stayed";
}

// A Java thread of the module names, reads and clears a remote control
// while the message thread learns it, binds it by clicks and paints its
// name: its reads wait for the message thread and its changes land there,
// the last name last.
TEST_F (RemoteRack, AJavaThreadWorksOnARemoteControlWhileTheMessageThreadLearnsAndPaintsIt)
{
    auto* knob = TargetKnob();
    ASSERT_NE (knob, nullptr);
    auto* state = cabinet.GetRemoteLearnState();
    engine.GetJNIEnv()->CallVoidMethod (remoteObject, Method ("NameBInTheBackground", "(I)V"), (jint) 300);
    EXPECT_TRUE (TestSupport::PumpUntil ([&]
    {
        Call ("LearnB");
        Click (*knob, { 40, 40 });
        state->CollectRemoteNames (knob);
        Snapshot();
        return CallBool ("NamingDone");
    }, 120000)) << "the Java thread did not finish";
    Call ("LearnB");
    Click (*knob, { 40, 40 });
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return state->CollectRemoteNames (knob) == "B299"; }, 10000))
        << state->CollectRemoteNames (knob);
    EXPECT_TRUE (CallBool ("IsLearnedB"));
    CallText ("TakeEvents");
}

TEST_F (RemoteRack, TheOverlayNamesNewestFirstAndAnotherLearnOrAnOwnControlEndsALearn)
{
    auto* knob = TargetKnob();
    ASSERT_NE (knob, nullptr);
    Name ("NameA", "Alpha");
    Name ("NameB", "Beta");
    Call ("LearnA");
    Click (*knob, { 40, 40 });
    Call ("LearnB");
    Click (*knob, { 40, 40 });
    CallText ("TakeEvents");
    EXPECT_EQ (cabinet.GetRemoteLearnState()->CollectRemoteNames (knob), "Beta, Alpha");

    // Learn on B while A learns ends A's learn: A hears of it, B does not learn.
    Call ("LearnA");
    ASSERT_TRUE (cabinet.GetRemoteLearnState()->IsLearning());
    TestSupport::PumpUntil ([] { return false; }, 100);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "remote-control-overlay-names.png", Snapshot());
    Call ("LearnB");
    EXPECT_FALSE (cabinet.GetRemoteLearnState()->IsLearning());
    EXPECT_EQ (CallText ("TakeEvents"), "A changed;");

    // A click on the learner's own module ends the learn without binding.
    Call ("LearnA");
    auto* own = remote->FindComponentByName ("Own");
    ASSERT_NE (own, nullptr);
    Click (*own->component, { 10, 10 });
    EXPECT_FALSE (cabinet.GetRemoteLearnState()->IsLearning());
    EXPECT_EQ (CallText ("ControlNameA"), "Cutoff");

    // The same display name twice changes nothing.
    auto* a = RemoteNamed ("A");
    ASSERT_NE (a, nullptr);
    Name ("NameA", "Alpha");
    EXPECT_EQ (a->remoteDisplayName, "Alpha");
}

TEST_F (RemoteRack, TheBindingSurvivesItsModuleAndTheStateKeysRoundTrip)
{
    auto* knob = TargetKnob();
    ASSERT_NE (knob, nullptr);
    Call ("LearnA");
    Click (*knob, { 40, 40 });
    CallText ("TakeEvents");
    const auto uuid = target->GetModuleIDText();

    // The state keys.
    auto* a = RemoteNamed ("A");
    ASSERT_NE (a, nullptr);
    juce::ValueTree state ("state");
    a->SaveState (state);
    EXPECT_EQ (state["A-moduleUniqueID"].toString(), uuid);
    EXPECT_EQ (state["A-controlName"].toString(), "Cutoff");
    EXPECT_EQ (state["A-controlInternalName"].toString(), "Cutoff");
    EXPECT_EQ (state["A-remoteDisplayName"].toString(), "A");

    DropTarget();
    EXPECT_EQ (CallText ("TakeEvents"), "A deleting;");
    EXPECT_TRUE (CallBool ("IsLearnedA"));
    EXPECT_EQ (CallObject (remoteObject, "ControlA"), nullptr);

    AddTarget (uuid);
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return CallText ("TakeEvents").contains ("A changed"); }, 5000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u);
    EXPECT_NE (CallObject (remoteObject, "ControlA"), nullptr);
    EXPECT_EQ (CallText ("ModuleNameA"), "target");

    // B restores A's keys with no internal name and finds the knob by its
    // display name.
    auto* b = RemoteNamed ("B");
    ASSERT_NE (b, nullptr);
    juce::ValueTree forB ("state");
    forB.setProperty ("B-moduleUniqueID", uuid, nullptr);
    forB.setProperty ("B-controlName", "Cutoff", nullptr);
    forB.setProperty ("B-remoteDisplayName", "Restored", nullptr);
    b->RestoreState (forB);
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return CallText ("TakeEvents").contains ("B changed"); }, 5000));
    EXPECT_TRUE (CallBool ("IsLearnedB"));
    EXPECT_EQ (b->remoteDisplayName, "Restored");

    // Clear keeps the module's name.
    Call ("ClearA");
    EXPECT_FALSE (CallBool ("IsLearnedA"));
    EXPECT_EQ (CallText ("ControlNameA"), "");
    EXPECT_EQ (CallText ("ModuleNameA"), "target");
}
}
