/*
 * Drives a Java module inside a real desktop window, so that tests can act on its controls as a
 * user would and read back what Java heard. A Panel builds the rack and the window, LoadModule
 * compiles in the Java side, and the Call functions invoke its methods through JNI. Pointer
 * gestures all funnel through Send, which feeds made-up events to the window's peer. They share
 * two pieces of state: the buttons currently held and an offset added to the events' clock.
 * LoadModule has to succeed before any Call function is used, because they pass the module object
 * on unchecked.
 */
#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "support/engine/EngineTestSupport.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace ControlsDisplaySupport
{
namespace
{
    // Ends the program's engine, resource store and framework singletons
    // with the test program, the engine first: it may still post messages.
    class ShutdownEnvironment : public ::testing::Environment
    {
    public:
        void TearDown() override
        {
            JavaEngine::DeleteInstance();
            ResourceManager::DeleteInstance();
            juce::DeletedAtShutdown::deleteAll();
            // Goes last: objects deleted in the step before may still need the message manager in
            // their destructors.
            juce::MessageManager::deleteInstance();
        }
    };

    // Registered during static initialisation, before the tests run; googletest owns the object
    // and deletes it. The variable exists so that the call has somewhere to run.
    [[maybe_unused]] auto* const shutdownEnvironment = ::testing::AddGlobalTestEnvironment (new ShutdownEnvironment());
}

// The signature is a JNI descriptor, such as "(D)V" for a method taking a double and returning
// nothing. The method ID is no reference, so it stays usable after the class reference is dropped.
jmethodID MethodOf (JavaEngine& engine, jobject object, const char* name, const char* signature)
{
    jclass cls = engine.GetObjectClass (object);
    jmethodID method = engine.GetMethodID (cls, name, signature);
    engine.DeleteLocalRef (cls);
    return method;
}

// Returns null at the first stage that fails, with the reason in failure; on success failure is
// left untouched.
jobject LoadJavaModule (JavaEngine& engine, OmbrixObjects& objects, Module& module,
                        const juce::String& classPath, juce::String& failure)
{
    if (! engine.initialized)
    {
        failure = "the Java engine did not start";
        return nullptr;
    }
    // For "buttonsdials/ControlsModule" the fixtures are asked for by "buttonsdials", and the key
    // checked is "buttonsdials/ControlsModule.class".
    auto classes = EngineTestSupport::FixtureClasses (classPath.upToLastOccurrenceOf ("/", false, false));
    if (classes.find (classPath + ".class") == classes.end())
    {
        failure = "the build compiled no class " + classPath;
        return nullptr;
    }
    if (! IndexJarClasses (&engine, EngineTestSupport::MakeJar (classes), classPath))
    {
        failure = "the classes could not be indexed";
        return nullptr;
    }
    ModuleClassRecord record;
    jobject javaModule = engine.LoadModuleClass (&objects, classPath, module.OmbrixComponent::componentID,
                                            &record, false, nullptr);
    if (javaModule == nullptr)
    {
        failure = "the module class did not load";
        return nullptr;
    }
    engine.CallVoidMethod (javaModule, record.methods[ModuleClassRecord::initialize]);
    return javaModule;
}

juce::String CallString (JavaEngine& engine, jobject object, const char* method)
{
    auto* env = engine.GetJNIEnv();
    auto text = (jstring) engine.CallObjectMethod (object, MethodOf (engine, object, method, "()Ljava/lang/String;"));
    // A Java null comes back as an empty string, so callers cannot tell the two apart.
    if (text == nullptr)
        return {};
    auto result = JavaStringToString (env, text);
    env->DeleteLocalRef (text);
    return result;
}

Panel::Panel()
    : engine (EngineTestSupport::Engine())
{
    juce::MessageManager::getInstance();
    // Set before the module is built, since its constructor already receives the objects.
    objects.cabinetManager = &cabinet;
    module = std::make_unique<Module> (&objects);
    module->SetName ("module");
    // In the top right corner: away from the pointer's resting place in the
    // middle of the screen, so that no real pointer event reaches the window,
    // and from where other test programs put their windows, so that a
    // pointer placed over a control here reaches none of theirs.
    module->setBounds (1070, 10, 520, 420);
    module->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    module->setVisible (true);
    cabinet.AddModuleToList (module.get());
    // A peer is needed before any gesture: Send and Wheel silently do nothing without one.
    TestSupport::PumpUntil ([this] { return module->isShowing() && module->getPeer() != nullptr; }, 5000);
}

Panel::~Panel()
{
    // Null when LoadModule failed or was not called; then there is nothing to release.
    if (moduleObject != nullptr)
        engine.ReleaseModuleObject (moduleClassPath, moduleObject);
    // The module frees its controls before the skins go.
    module->DeleteOmbrixComponents();
    skins.clear();
    cabinet.RemoveModuleFromList (module.get());
    module.reset();
    objects.cabinetManager = nullptr;
}

bool Panel::LoadModule (const juce::String& classPath, juce::String& failure)
{
    // Kept because the destructor needs the same path to release the object.
    moduleClassPath = classPath;
    moduleObject = LoadJavaModule (engine, objects, *module, classPath, failure);
    return moduleObject != nullptr;
}

jmethodID Panel::Method (const char* name, const char* signature)
{
    return MethodOf (engine, moduleObject, name, signature);
}

void Panel::Call (const char* method)
{
    engine.CallVoidMethod (moduleObject, Method (method, "()V"));
}

void Panel::CallWithDouble (const char* method, double argument)
{
    engine.CallVoidMethod (moduleObject, Method (method, "(D)V"), (jdouble) argument);
}

void Panel::CallWithInt (const char* method, int argument)
{
    engine.CallVoidMethod (moduleObject, Method (method, "(I)V"), (jint) argument);
}

juce::String Panel::CallString (const char* method)
{
    return ControlsDisplaySupport::CallString (engine, moduleObject, method);
}

int Panel::CallInt (const char* method)
{
    auto* env = engine.GetJNIEnv();
    const int value = (int) env->CallIntMethod (moduleObject, Method (method, "()I"));
    // This call goes straight to the JNI environment, so a pending Java exception has to be
    // checked for here, before further JNI calls.
    engine.CheckException (env);
    return value;
}

jlong Panel::CallLong (const char* method)
{
    auto* env = engine.GetJNIEnv();
    const jlong value = env->CallLongMethod (moduleObject, Method (method, "()J"));
    engine.CheckException (env);
    return value;
}

void Panel::AddSkin (const juce::String& name, const juce::String& skinType, const juce::String& path)
{
    auto* skin = skins.add (new Skin());
    // A skin that fails to load gets no lookup entry, yet stays in the list until the destructor
    // clears it.
    if (skin->LoadFromFile (path))
        module->AddResourceLookup (name, skinType, skin->GetID());
}

juce::int64 Panel::NextEventTime()
{
    return juce::Time::currentTimeMillis() + clockOffset;
}

// The point is given in the target's coordinates and converted to the module's, which the peer
// works in: {10, 10} on a control placed at (100, 50) directly in the module becomes (110, 60).
// The framework then picks the component at that spot, so a control covering the target would get
// the event instead.
void Panel::Send (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons)
{
    auto* peer = module->getPeer();
    if (peer == nullptr)
        return;
    const auto inPeer = module->getLocalPoint (&target, at).toFloat();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer,
                            buttons, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, NextEventTime());
}

// With a button held since Press this acts as a drag, otherwise as a hover.
void Panel::Move (juce::Component& target, juce::Point<int> at)
{
    Send (target, at, heldButtons);
}

void Panel::Press (juce::Component& target, juce::Point<int> at, bool rightButton)
{
    // Presses lie far apart on the events' clock, so that no two of them
    // make a double click.
    clockOffset += 1000;
    // A move without buttons comes first, so that the framework has the pointer over the target
    // before the button goes down.
    Send (target, at, {});
    heldButtons = juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                  : juce::ModifierKeys::leftButtonModifier);
    // As the windowing system's button handling does: while a button is
    // held, the framework ignores crossing events that would end the press.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (heldButtons.getRawFlags());
    Send (target, at, heldButtons);
}

// The flag is ignored: the button held since Press decides what kind of drag this is.
void Panel::Drag (juce::Component& target, juce::Point<int> at, bool)
{
    Send (target, at, heldButtons);
}

void Panel::Release (juce::Component& target, juce::Point<int> at)
{
    // The held state is cleared before the event goes out, because a handler may run a menu's own
    // loop inside Send.
    heldButtons = {};
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    Send (target, at, {});
}

void Panel::Click (juce::Component& target, juce::Point<int> at)
{
    Press (target, at);
    Release (target, at);
}

void Panel::DoubleClick (juce::Component& target, juce::Point<int> at)
{
    // Press would push the clock another 1000 ms ahead and break up the pair, so the second press
    // and release are sent by hand.
    Click (target, at);
    // The second press follows on the events' clock at once.
    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (leftButton.getRawFlags());
    Send (target, at, leftButton);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    Send (target, at, {});
}

void Panel::Wheel (juce::Component& target, juce::Point<int> at, float deltaY)
{
    auto* peer = module->getPeer();
    if (peer == nullptr)
        return;
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    // Puts the pointer over the target first, without buttons, so the wheel event lands there.
    Send (target, at, {});
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, module->getLocalPoint (&target, at).toFloat(),
                            NextEventTime(), wheel);
}

// Moves the real pointer, unlike the gestures above. The wait gives up after 2000 ms without
// reporting it; the last 50 ms let the resulting events arrive.
void Panel::PlacePointer (juce::Component& target, juce::Point<int> at)
{
    const auto screen = target.localPointToGlobal (at);
    juce::Desktop::setMousePosition (screen);
    TestSupport::PumpUntil ([screen] { return juce::Desktop::getMousePosition() == screen; }, 2000);
    Pump (50);
}

void Panel::ParkPointer()
{
    // Outside the bounds given to the module, which end at x 1590 and y 430.
    juce::Desktop::setMousePosition ({ 1595, 1195 });
    Pump (50);
}

void Panel::Pump (int milliseconds)
{
    // The condition never holds, so messages and timers keep running for the whole time; a plain
    // sleep would stall them.
    TestSupport::PumpUntil ([] { return false; }, milliseconds);
}
}
