#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "support/engine/EngineTestSupport.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using ControlsDisplaySupport::MethodOf;

namespace
{
const char* moduleClassPath = "jacktest/JackModule";

// A platter that notes whether the message thread was held when a jack was
// attached to it.
struct LockCheckingPlatter : OmbrixMultiJack
{
    using OmbrixMultiJack::OmbrixMultiJack;
    void AddJackComponent (OmbrixJack* jack) override
    {
        auto* mm = juce::MessageManager::getInstance();
        attachedSafely = mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager();
        ++attached;
        OmbrixMultiJack::AddJackComponent (jack);
    }
    std::atomic<bool> attachedSafely { false };
    std::atomic<int> attached { 0 };
};

// A window under the X server holding one module and the cable layer over
// it, with the Java module of moduleSource loaded into the module.
struct JackBench
{
    JackBench()
    {
        objects.cabinetManager = &cabinet;
        cabinet.SetCableMgr (&cables);
        module = std::make_unique<Module> (&objects);
        cabinet.AddModuleToList (module.get());

        window.setBounds (100, 100, 600, 300);
        module->setBounds (window.getLocalBounds());
        cables.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*module);
        window.addAndMakeVisible (cables);
        window.setWantsKeyboardFocus (true);
        window.addToDesktop (0);
        window.setVisible (true);

        platter = new LockCheckingPlatter (&objects, OmbrixJack::audioInput);
        platter->setBounds (60, 200, 31, 31);
        module->addAndMakeVisible (platter);
        module->AddBorrowedComponent (*platter);
    }

    ~JackBench()
    {
        // The jacks go first, the platter's sub-jacks with them, then the
        // platter (the test's), then the layer. The module hands back the
        // jacks Java made; the others are the test's.
        while (module->GetNumJacks() > 0)
        {
            if (auto* jack = module->GetJack (0))
            {
                auto freed = module->RemoveOmbrixComponent (jack);
                if (freed == nullptr)
                    freed.reset (jack);
            }
            else
            {
                module->RemoveJack (nullptr);
            }
        }
        delete platter;
        if (javaModule != nullptr)
            engine->ReleaseModuleObject (moduleClassPath, javaModule);
        cabinet.RemoveModuleFromList (module.get());
        window.removeFromDesktop();
        module.reset();
        cabinet.SetCableMgr (nullptr);
        objects.cabinetManager = nullptr;
    }

    bool Load()
    {
        engine = &EngineTestSupport::Engine();
        juce::String failure;
        javaModule = ControlsDisplaySupport::LoadJavaModule (*engine, objects, *module, moduleClassPath, failure);
        if (javaModule == nullptr)
        {
            ADD_FAILURE() << failure;
            return false;
        }

        // The platter's Java object is bound to the platter made here.
        auto* env = engine->GetJNIEnv();
        jobject platterJava = engine->CallObjectMethod (javaModule, MethodOf (*engine, javaModule, "GetPlatter", "()Lombrix/core/MultiJack;"));
        if (platterJava == nullptr)
            return false;
        BindJavaPeer (platter, env->NewGlobalRef (platterJava));
        SetNativePointer (env, platterJava, platter);
        platter->javaAddJack = MethodOf (*engine, platterJava, "AddJack", "()J");
        env->DeleteLocalRef (platterJava);

        // Each jack the module made shows as a platter of its name, placed
        // and sized as the module asked, holding the jack's first sub-jack.
        for (int i = 0; i < 6; ++i)
        {
            jobject java = CallObject ("GetJack", "(I)Lombrix/core/Jack;", i);
            platters[i] = dynamic_cast<OmbrixMultiJack*> (FindComponentForJavaObject (env, java).get());
            env->DeleteLocalRef (java);
            if (platters[i] == nullptr || platters[i]->GetNumJacks() != 1)
                return false;
            jacks[i] = platters[i]->GetJack (0);
        }
        return TestSupport::PumpUntil ([this] { return window.isShowing() && platters[5]->getX() == 420; });
    }

    jobject CallObject (const char* name, const char* signature, int argument)
    {
        auto* env = engine->GetJNIEnv();
        auto value = env->CallObjectMethod (javaModule, MethodOf (*engine, javaModule, name, signature), (jint) argument);
        engine->CheckException (env);
        return value;
    }

    OmbrixComponent* ControlOf (const char* getter)
    {
        auto* env = engine->GetJNIEnv();
        jobject java = env->CallObjectMethod (javaModule, MethodOf (*engine, javaModule, getter, "()Lombrix/core/Jack;"));
        engine->CheckException (env);
        auto* control = java != nullptr ? FindComponentForJavaObject (env, java).get() : nullptr;
        if (java != nullptr)
            env->DeleteLocalRef (java);
        return control;
    }

    bool CallBool (const char* name)
    {
        return engine->CallBooleanMethod (javaModule, MethodOf (*engine, javaModule, name, "()Z"));
    }

    void Call (const char* name)
    {
        engine->CallVoidMethod (javaModule, MethodOf (*engine, javaModule, name, "()V"));
    }

    juce::String TakeEvents()
    {
        return ControlsDisplaySupport::CallString (*engine, javaModule, "TakeEvents");
    }

    // What the module's jack i reads this sample.
    double ValueOf (int index)
    {
        auto* env = engine->GetJNIEnv();
        auto value = env->CallDoubleMethod (javaModule, MethodOf (*engine, javaModule, "ValueOf", "(I)D"), (jint) index);
        engine->CheckException (env);
        return value;
    }

    juce::String TakeNotes()
    {
        return ControlsDisplaySupport::CallString (*engine, javaModule, "TakeNotes");
    }

    juce::String CableID (int index)
    {
        return juce::String (cables.GetCables()[index]->GetID());
    }

    // ---- The mouse, as the window's peer receives it from the X server.
    void Send (juce::Point<int> windowPoint, juce::ModifierKeys mods)
    {
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, windowPoint.toFloat(), mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    juce::Point<int> CentreOf (juce::Component& c)
    {
        return window.getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    void Drag (juce::Component& from, juce::Component& to)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        const auto a = CentreOf (from), b = CentreOf (to);
        Send (a, {});
        Send (a, left);
        for (int step = 1; step <= 4; ++step)
            Send (a + (b - a) * step / 4, left);
        Send (b, {});
        Send (b + juce::Point<int> (0, 60), {});
    }

    // The framework takes the keys held from its record of the keyboard,
    // which the X server's key events keep up to date.
    void Click (juce::Component& c, juce::ModifierKeys extra, juce::ModifierKeys button)
    {
        juce::ModifierKeys::currentModifiers = extra;
        const auto at = CentreOf (c);
        Send (at, extra);
        Send (at, extra.withFlags (button.getRawFlags()));
        Send (at, extra);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    OmbrixObjects objects;
    CabinetMgr cabinet;
    CableMgr cables { &objects };
    std::unique_ptr<Module> module;
    juce::Component window;
    LockCheckingPlatter* platter = nullptr;
    JavaEngine* engine = nullptr;
    jobject javaModule = nullptr;
    OmbrixMultiJack* platters[6] = {};
    OmbrixJack* jacks[6] = {};
};

// Works the jack menu like a user once it is on screen.
class MenuDriver : private juce::Timer
{
public:
    MenuDriver (juce::Component& ignoredWindow, std::function<void (juce::Component&)> a)
        : ignored (ignoredWindow), action (std::move (a))
    {
        startTimer (20);
    }
    bool acted = false;

private:
    void timerCallback() override
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = desktop.getComponent (i); w != nullptr && w != &ignored && w->isShowing())
            {
                stopTimer();
                acted = true;
                action (*w);
                return;
            }
        if (++ticks > 250)
        {
            stopTimer();
            juce::PopupMenu::dismissAllActiveMenus();
        }
    }

    juce::Component& ignored;
    std::function<void (juce::Component&)> action;
    int ticks = 0;
};
}

TEST (JackDisplay, JacksOfEachKindPatchedByMouseTellTheirJavaPeers)
{
    JackBench bench;
    ASSERT_TRUE (bench.Load());
    auto& [ain, aout, min, mout, pin, pout] = bench.platters;

    // Created from Java as generated code creates them: one jack of each kind,
    // shown as a platter on the module, its sub-jack in both jack lists. The
    // module switched mouse notifications off; the platter still takes clicks.
    for (int kind = 0; kind < 6; ++kind)
    {
        auto* platter = bench.platters[kind];
        EXPECT_EQ (platter->GetJackKind(), kind);
        EXPECT_TRUE (platter->isVisible());
        EXPECT_EQ (platter->getParentComponent(), bench.module.get());
        EXPECT_EQ (platter->getBounds(), juce::Rectangle<int> (20 + 80 * kind, 40, 31, 31));
        EXPECT_FALSE (platter->GetWantsMouseNotifications());
        bool self = false, children = false;
        platter->getInterceptsMouseClicks (self, children);
        EXPECT_TRUE (self && children);

        auto* sub = bench.jacks[kind];
        EXPECT_EQ (sub->GetKind(), kind);
        EXPECT_FALSE (sub->isVisible());
        EXPECT_EQ (sub->getParentComponent(), platter);
        EXPECT_EQ (sub->getBounds(), juce::Rectangle<int> (0, 0, 31, 31));
        EXPECT_EQ (sub->name, platter->name);
        EXPECT_NE (sub->javaConnect, nullptr);
        EXPECT_NE (sub->javaDisconnect, nullptr);
    }
    EXPECT_EQ (ain->name, "ain");
    EXPECT_EQ (bench.module->FindComponentByName ("ain"), ain);
    EXPECT_EQ (mout->GetSkinType(), "midijack");
    EXPECT_EQ (bench.module->GetNumJacks(), 6);
    EXPECT_EQ (bench.cables.GetNumJacks(), 6);

    // A cable pulled from the audio output to the audio input; the module
    // hears each end once, with the cable's ID.
    bench.Drag (*aout, *ain);
    EXPECT_EQ (bench.TakeEvents(), "aout connect OmbrixAudioCable;ain connect OmbrixAudioCable;");
    ASSERT_EQ (bench.cables.GetCables().size(), 1);
    EXPECT_EQ (bench.TakeNotes(), "aout connected " + bench.CableID (0) + ";ain connected " + bench.CableID (0) + ";");
    // The jack it was dropped on is the cable's first end.
    EXPECT_EQ (bench.cables.GetCables()[0]->GetJack1(), bench.jacks[0]);
    EXPECT_EQ (bench.cables.GetCables()[0]->GetJack2(), bench.jacks[1]);
    EXPECT_FALSE (bench.jacks[1]->IsCableDragStarted());

    // The patched platter draws the cable's plug over its middle.
    {
        auto face = aout->createComponentSnapshot (aout->getLocalBounds());
        EXPECT_EQ (face.getPixelAt (15, 15).withAlpha ((juce::uint8) 255), bench.cables.GetCables()[0]->GetColour());
    }

    // The signal runs through the cable: the input reads what the output sets.
    bench.engine->CallVoidMethod (bench.javaModule, MethodOf (*bench.engine, bench.javaModule, "SetValueOf", "(ID)V"), (jint) 1, (jdouble) 2.5);
    EXPECT_EQ (bench.ValueOf (0), 2.5);

    // Kinds that do not pair, or a drop beside any jack, plug nothing: the
    // cable held by the dragged jack while it moved is taken out again.
    bench.Drag (*mout, *pin);
    bench.Drag (*pout, *bench.module);
    EXPECT_EQ (bench.TakeEvents(), "mout connect OmbrixMidiCable;mout disconnect;pout connect OmbrixPolyCable;pout disconnect;");
    EXPECT_EQ (bench.cables.GetCables().size(), 1);
    bench.TakeNotes();

    bench.Drag (*mout, *min);
    EXPECT_EQ (bench.TakeEvents(), "mout connect OmbrixMidiCable;min connect OmbrixMidiCable;");

    // Ctrl-clicks join the poly pair; letting Ctrl go ends the mode.
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    bench.Click (*pout, ctrl, left);
    EXPECT_TRUE (bench.cables.IsClickToConnectActive());
    bench.Click (*pin, ctrl, left);
    EXPECT_EQ (bench.TakeEvents(), "pin connect OmbrixPolyCable;pout connect OmbrixPolyCable;");
    juce::ModifierKeys::currentModifiers = {};
    bench.window.getPeer()->handleModifierKeysChange();
    EXPECT_FALSE (bench.cables.IsClickToConnectActive());
    ASSERT_EQ (bench.cables.GetCables().size(), 3);
    EXPECT_EQ (bench.TakeNotes(), "mout connected " + bench.CableID (1) + ";min connected " + bench.CableID (1)
                                      + ";pin connected " + bench.CableID (2) + ";pout connected " + bench.CableID (2) + ";");

    // Undo and redo of the last connection; the module hears each once.
    auto& undo = bench.cabinet.GetUndoManager();
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (bench.TakeEvents(), "pin disconnect;pout disconnect;");
    EXPECT_EQ (bench.TakeNotes(), "pin disconnected 0;pout disconnected 0;");
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (bench.TakeEvents(), "pin connect OmbrixPolyCable;pout connect OmbrixPolyCable;");
    bench.TakeNotes();

    // A right click opens the jack's own menu, whose disconnect takes the
    // cable out.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { bench.window.grabKeyboardFocus(); return bench.window.hasKeyboardFocus (true); }));
    {
        MenuDriver driver (bench.window, [] (juce::Component& menu)
        {
            for (int i = 0; i < 2; ++i)
                menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menu.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        });
        bench.Click (*min, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        EXPECT_TRUE (driver.acted);
    }
    EXPECT_EQ (bench.TakeEvents(), "min disconnect;mout disconnect;");
    EXPECT_EQ (undo.getUndoDescription(), "Disconnect Cables");
    EXPECT_EQ (bench.TakeNotes(), "min disconnected 0;mout disconnected 0;");
    EXPECT_EQ (bench.cables.GetCables().size(), 2);

    // Pulling the input end of a cable moves that plug to another input.
    auto* spare = new OmbrixJack (bench.module.get(), OmbrixJack::audioInput);
    spare->setBounds (520, 120, 31, 31);
    bench.module->addAndMakeVisible (spare);
    bench.Drag (*ain, *spare);
    // The output keeps its plug all along; only the input hears of it.
    EXPECT_EQ (bench.TakeEvents(), "ain disconnect;");
    EXPECT_EQ (bench.TakeNotes(), "ain disconnected 0;");
    EXPECT_EQ (spare->GetCable(), bench.jacks[1]->GetCable());
    EXPECT_EQ (bench.jacks[0]->GetCableID(), 0);
    EXPECT_FALSE (bench.engine->CallBooleanMethod (bench.javaModule, MethodOf (*bench.engine, bench.javaModule, "IsConnected", "(I)Z"), (jint) 0));
    EXPECT_TRUE (bench.engine->CallBooleanMethod (bench.javaModule, MethodOf (*bench.engine, bench.javaModule, "IsConnected", "(I)Z"), (jint) 1));
}

// A jack that takes a second cable grows its platter; the module hears each
// new cable, and of the disconnection only when the last one goes. An input
// reads the sum of its cables.
TEST (JackDisplay, AJackWithSeveralCablesHearsEachAndReadsTheirSum)
{
    JackBench bench;
    ASSERT_TRUE (bench.Load());
    auto* ain = bench.platters[0];
    bench.TakeEvents();

    // A second output, of the rack's own (no Java peer, so it carries 0).
    auto* second = new OmbrixJack (bench.module.get(), OmbrixJack::audioOutput);
    second->setBounds (520, 120, 31, 31);
    bench.module->addAndMakeVisible (second);

    auto id = [] (OmbrixJack* j) { return (int) j->OmbrixComponent::componentID; };
    auto* one = bench.cables.CreateCableBetween (id (bench.jacks[0]), id (bench.jacks[1]), false);
    ASSERT_NE (one, nullptr);
    // The platter's only sub-jack is patched: it grows one that Java makes.
    ASSERT_EQ (ain->GetNumJacks(), 2);
    auto* free = ain->FindFreeJack();
    ASSERT_EQ (free, ain->GetJack (1));
    EXPECT_EQ (free->name, "ain");
    EXPECT_NE (free->javaConnect, nullptr);
    auto* two = bench.cables.CreateCableBetween (id (free), id (second), false);
    ASSERT_NE (two, nullptr);
    EXPECT_EQ (bench.TakeNotes(), "ain connected " + juce::String (one->GetID()) + ";aout connected " + juce::String (one->GetID())
                                      + ";ain connected " + juce::String (two->GetID()) + ";");
    EXPECT_EQ (bench.TakeEvents(), "ain connect OmbrixAudioCable;aout connect OmbrixAudioCable;ain connect OmbrixAudioCable;");

    bench.engine->CallVoidMethod (bench.javaModule, MethodOf (*bench.engine, bench.javaModule, "SetValueOf", "(ID)V"), (jint) 1, (jdouble) 1.5);
    EXPECT_EQ (bench.ValueOf (0), 1.5);

    // One cable out: the jack still has the other, so no disconnection.
    ASSERT_TRUE (bench.cables.RemoveCable (one->GetID(), false));
    EXPECT_EQ (bench.TakeNotes(), "aout disconnected 0;");
    EXPECT_TRUE (bench.engine->CallBooleanMethod (bench.javaModule, MethodOf (*bench.engine, bench.javaModule, "IsConnected", "(I)Z"), (jint) 0));
    ASSERT_TRUE (bench.cables.RemoveCable (two->GetID(), false));
    EXPECT_EQ (bench.TakeNotes(), "ain disconnected 0;");
    EXPECT_EQ (bench.TakeEvents(), "aout disconnect;ain disconnect;");
}

TEST (JackDisplay, JavaThreadsAndDeletedJacksLeaveEverythingConsistent)
{
    JackBench bench;
    ASSERT_TRUE (bench.Load());
    auto* ain = bench.jacks[0];
    auto* aout = bench.jacks[1];
    bench.TakeEvents();

    // A jack made on a Java thread is built while the message thread is held:
    // its platter on the module, its sub-jack in the platter.
    bench.Call ("CreateFromThread");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return bench.CallBool ("LateDone"); }));
    auto* late = dynamic_cast<OmbrixMultiJack*> (bench.ControlOf ("GetLate"));
    ASSERT_NE (late, nullptr);
    EXPECT_EQ (late->getParentComponent(), bench.module.get());
    ASSERT_EQ (late->GetNumJacks(), 1);
    EXPECT_EQ (late->GetJack (0)->getParentComponent(), late);
    EXPECT_EQ (bench.cables.GetNumJacks(), 7);

    // A bare platter asked for a jack from a Java thread: the jack is made and
    // moved in under the lock.
    bench.Call ("AttachFromThread");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return bench.CallBool ("AttachDone"); }));
    EXPECT_EQ (bench.platter->attached.load(), 1);
    EXPECT_TRUE (bench.platter->attachedSafely.load());
    ASSERT_EQ (bench.platter->GetNumJacks(), 1);
    auto* sub = bench.platter->GetJack (0);
    EXPECT_EQ (sub->name, "platter");
    EXPECT_EQ (bench.cables.GetNumJacks(), 8);

    // Patching the platter's only jack grows it by one jack that Java makes;
    // the platter is opened so that its jack shows.
    bench.cables.GetCableSettingsForChange().bDoJackPlatterAnimations = false;
    bench.platter->Expand (false);
    bench.platter->stopTimer (OmbrixMultiJack::closeTimer);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return sub->isShowing(); }));
    bench.Drag (*bench.platters[1], *sub);
    EXPECT_EQ (bench.TakeEvents(), "aout connect OmbrixAudioCable;");
    EXPECT_EQ (sub->GetCable(), aout->GetCable());
    ASSERT_EQ (bench.platter->GetNumJacks(), 2);
    ASSERT_NE (bench.platter->GetJack (1), nullptr);
    EXPECT_EQ (bench.platter->GetJack (1)->name, "platter");
    EXPECT_EQ (bench.platter->GetJack (1)->getParentComponent(), bench.platter);
    bench.TakeNotes();

    // A cable layer on another thread unplugs: Java hears it on that thread,
    // and the screen is brought up to date on the message thread.
    const int cableID = sub->GetCableID();
    std::thread worker ([&]
    {
        sub->SetCableID (0, false);
        aout->SetCableID (0, false);
        if (auto* vm = bench.engine->GetJavaVM())
            vm->DetachCurrentThread();
    });
    worker.join();
    EXPECT_EQ (bench.TakeEvents(), "aout disconnect (other thread);");
    EXPECT_EQ (bench.TakeNotes(), "aout disconnected 0 (other thread);");
    bench.cables.RemoveCable (cableID, false);
    TestSupport::PumpUntil ([] { return false; }, 200);

    // A deleted jack leaves no cable naming it; the other end is unplugged.
    bench.cables.ConnectJacks (aout, ain, false);
    bench.TakeEvents();
    bench.module->RemoveOmbrixComponent (ain).reset();
    EXPECT_EQ (bench.TakeEvents(), "aout disconnect;");
    EXPECT_TRUE (bench.cables.GetCables().isEmpty());
    EXPECT_EQ (aout->GetCableID(), 0);
    for (int i = 0; i < bench.cables.GetNumJacks(); ++i)
        EXPECT_NE (bench.cables.GetJack (i), ain);
}

// A multi-jack made through its native starts empty; asking it for a free
// sub-jack asks Java; it grows when its last free sub-jack is patched and
// gives back the unplugged one when two are free, never below six.
TEST (JackDisplay, AMultiJackMadeByJavaGrowsAndShrinksThroughJava)
{
    JackBench bench;
    ASSERT_TRUE (bench.Load());
    auto* made = dynamic_cast<OmbrixMultiJack*> (bench.module->FindComponentByName ("made"));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getParentComponent(), bench.module.get());
    EXPECT_EQ (made->GetJackKind(), OmbrixJack::audioOutput);
    EXPECT_EQ (made->GetNumJacks(), 0);
    EXPECT_EQ (made->GetJack (0), nullptr);
    auto calls = [&] { return ControlsDisplaySupport::CallString (*bench.engine, bench.javaModule, "TakeCalls"); };

    auto* first = made->FindFreeJack();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (calls(), "add;");
    EXPECT_EQ (made->GetNumJacks(), 1);
    made->EnsureJackCount (2);
    EXPECT_EQ (calls(), "add;");

    // A record that names sub-jack 3 of the two-jack platter grows it to four
    // and plugs the fourth; the other end grows the Java-filled platter too.
    juce::ValueTree records ("cables");
    juce::ValueTree record ("cable_0");
    const auto moduleID = bench.module->GetModuleIDText();
    record.setProperty ("j1mod", moduleID, nullptr).setProperty ("mj1name", "made", nullptr).setProperty ("j1mjindex", 3, nullptr)
          .setProperty ("j2mod", moduleID, nullptr).setProperty ("mj2name", "platter", nullptr).setProperty ("j2mjindex", 0, nullptr)
          .setProperty ("color", "ff102030", nullptr);
    records.appendChild (record, nullptr);
    bench.platter->SetName ("platter");
    bench.cables.LoadCables (records, nullptr, false);
    EXPECT_EQ (calls(), "add;add;");
    ASSERT_EQ (made->GetNumJacks(), 4);
    ASSERT_NE (made->GetJack (3)->GetCable(), nullptr);
    EXPECT_EQ (made->GetJack (3)->GetCable()->GetColour(), juce::Colour (0xff102030));
    EXPECT_EQ (made->GetJack (3)->GetCable(), bench.platter->GetJack (0)->GetCable());
    bench.cables.RemoveCable (made->GetJack (3)->GetCableID(), false);

    made->EnsureJackCount (6);
    EXPECT_EQ (calls(), "add;add;");
    ASSERT_EQ (made->GetNumJacks(), 6);
    made->SetName ("renamed");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (made->GetJack (i)->name, "renamed");

    // Inputs to plug into.
    juce::OwnedArray<OmbrixJack> inputs;
    for (int i = 0; i < 7; ++i)
    {
        auto* in = inputs.add (new OmbrixJack (bench.module.get(), OmbrixJack::audioInput));
        in->setBounds (20 + 40 * i, 120, 31, 31);
        bench.module->addAndMakeVisible (in);
    }
    auto id = [] (OmbrixJack* j) { return (int) j->OmbrixComponent::componentID; };
    for (int i = 0; i < 5; ++i)
        ASSERT_NE (bench.cables.CreateCableBetween (id (made->GetJack (i)), id (inputs[i]), false), nullptr);
    EXPECT_EQ (calls(), "");
    ASSERT_NE (bench.cables.CreateCableBetween (id (made->GetJack (5)), id (inputs[5]), false), nullptr);
    EXPECT_EQ (calls(), "add;");
    ASSERT_EQ (made->GetNumJacks(), 7);

    // Unplugging the sixth leaves two free: the unplugged one goes.
    const juce::WeakReference<OmbrixJack> sixth (made->GetJack (5));
    ASSERT_TRUE (bench.cables.RemoveCable (made->GetJack (5)->GetCableID(), false));
    EXPECT_EQ (calls(), "remove other;");
    EXPECT_EQ (made->GetNumJacks(), 6);
    EXPECT_EQ (made->IndexOfJack (sixth.get()), -1);
    TestSupport::PumpUntil ([&] { return sixth.get() == nullptr; }, 2000);
    EXPECT_EQ (sixth.get(), nullptr);

    // With six, unplugging never shrinks.
    ASSERT_TRUE (bench.cables.RemoveCable (made->GetJack (0)->GetCableID(), false));
    EXPECT_EQ (calls(), "");
    EXPECT_EQ (made->GetNumJacks(), 6);

    for (auto* in : inputs)
        if (auto* cable = in->GetCable())
            bench.cables.RemoveCable (cable->GetID(), false);
    inputs.clear();
}

// A sub-jack removed and brought back by undo keeps its ID on both sides:
// a later removal names the jack Java knows, and Java answers true.
TEST (JackDisplay, ASubJackThatUndoBringsBackIsRemovedFromJavaAgain)
{
    JackBench bench;
    ASSERT_TRUE (bench.Load());
    auto* made = dynamic_cast<OmbrixMultiJack*> (bench.module->FindComponentByName ("made"));
    ASSERT_NE (made, nullptr);
    auto& undo = bench.cabinet.GetUndoManager();
    undo.beginNewTransaction();
    ASSERT_NE (made->AddJack (true), nullptr);
    auto* second = made->AddJack (true);
    ASSERT_NE (second, nullptr);
    const auto id = second->OmbrixComponent::componentID;
    auto javaID = [&] (OmbrixJack* jack)
    {
        auto* env = bench.engine->GetJNIEnv();
        jclass cls = env->GetObjectClass (jack->javaPeer);
        const auto value = env->GetLongField (jack->javaPeer, env->GetFieldID (cls, "componentID", "J"));
        env->DeleteLocalRef (cls);
        return value;
    };

    undo.beginNewTransaction();
    ASSERT_TRUE (made->RemoveJack (id, true));
    ASSERT_TRUE (undo.undo());
    auto* back = made->FindJackByID (id);
    ASSERT_NE (back, nullptr) << "undo brings the sub-jack back under its ID";
    ASSERT_NE (back->javaPeer, nullptr);
    EXPECT_EQ (javaID (back), (jlong) id);
    EXPECT_TRUE (made->RemoveJack (id, false)) << "Java knows the jack by its old ID";
    EXPECT_EQ (made->FindJackByID (id), nullptr);
}

// Signal dots come only while the Java cable reports a level, start at the
// output's end and run towards the input by the dot step.
TEST (JackDisplay, SignalDotsFollowTheLevelOfTheJavaCable)
{
    JackBench bench;
    ASSERT_TRUE (bench.Load());
    auto& [ain, aout, min, mout, pin, pout] = bench.jacks;
    juce::ignoreUnused (min, mout, pin, pout);
    auto* cable = bench.cables.CreateCableBetween ((int) aout->OmbrixComponent::componentID, (int) ain->OmbrixComponent::componentID, false);
    ASSERT_NE (cable, nullptr);
    ASSERT_NE (cable->GetJavaPeer(), nullptr);
    EXPECT_EQ (cable->GetDotDirection(), 1.0f);
    bench.TakeEvents();

    // The pointer over the module (through its platter) and on the output.
    const juce::Point<float> where (5.0f, 5.0f);
    const juce::MouseEvent move (juce::Desktop::getInstance().getMainMouseSource(), where, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 bench.platter, bench.platter, juce::Time::getCurrentTime(), where, juce::Time::getCurrentTime(), 0, false);
    bench.cables.HandleMouseMove (move);
    ASSERT_EQ (bench.cables.GetModuleUnderPointer(), bench.module.get());
    bench.cables.SetHoveredJack (aout->OmbrixComponent::componentID);

    // Silent: no dot.
    bench.cables.timerCallback (1);
    EXPECT_TRUE (cable->GetDots().isEmpty());

    // A level reported by the module's processing: one dot at the output's end.
    auto* env = bench.engine->GetJNIEnv();
    bench.engine->CallVoidMethod (cable->GetJavaPeer(), MethodOf (*bench.engine, cable->GetJavaPeer(), "ReportValue", "(D)V"), (jdouble) 0.5);
    ASSERT_FALSE (env->ExceptionCheck());
    bench.cables.timerCallback (1);
    ASSERT_EQ (cable->GetDots().size(), 1);
    EXPECT_FLOAT_EQ (cable->GetDots()[0].distance, 0.0f);

    // One step: 150 ms at 152 px/s.
    bench.cables.timerCallback (0);
    ASSERT_EQ (cable->GetDots().size(), 1);
    EXPECT_NEAR (cable->GetDots()[0].distance, 22.8f, 0.01f);

    // A dot that would pass the far end goes; the newer ones stay on the path.
    bench.engine->CallVoidMethod (cable->GetJavaPeer(), MethodOf (*bench.engine, cable->GetJavaPeer(), "ReportValue", "(D)V"), (jdouble) 0.5);
    bench.cables.timerCallback (1);
    ASSERT_EQ (cable->GetDots().size(), 2);
    const int stepsToTheEnd = (int) std::ceil ((cable->GetDrawnPath().getLength ({}, 0.6f) - 22.8f) / 22.8f);
    for (int i = 0; i < stepsToTheEnd; ++i)
        bench.cables.timerCallback (0);
    ASSERT_EQ (cable->GetDots().size(), 1);
    EXPECT_LE (cable->GetDots()[0].distance, cable->GetDrawnPath().getLength ({}, 0.6f));

    // The pointer leaves the jack: the dots go.
    bench.cables.SetHoveredJack (0);
    bench.cables.timerCallback (1);
    EXPECT_TRUE (cable->GetDots().isEmpty());
    bench.cables.RemoveCable (cable->GetID(), false);
}
