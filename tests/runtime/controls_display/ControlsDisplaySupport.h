#pragma once

#include "runtime/rack/Module.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/controls/skins/Skin.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/engine/JavaEngine.h"
#include <jni.h>

// A rack of one module shown in a real window, with a Java module class
// compiled by the build with the real javac against ombrix.jar (java/) and
// loaded into the process's JVM, and a mouse that sends events through the window's peer as the
// windowing system would. Message thread.
namespace ControlsDisplaySupport
{
// A method of a Java object's class (null, the exception pending, when
// there is none).
jmethodID MethodOf (JavaEngine& engine, jobject object, const char* name, const char* signature);

// Loads the compiled class of the class path, with the other classes of its
// package, as the module of `objects` shown by `module` and calls its
// Initialize. The engine's global reference to the Java module object (given
// back with ReleaseModuleObject), or null with the reason when any step fails.
jobject LoadJavaModule (JavaEngine& engine, OmbrixObjects& objects, Module& module,
                        const juce::String& classPath, juce::String& failure);

// The text a Java method of no arguments answers; empty for null.
juce::String CallString (JavaEngine& engine, jobject object, const char* method);

class Panel
{
public:
    Panel();
    ~Panel();

    // Loads the compiled class for the module and calls its Initialize.
    // False with the reason when any step fails.
    bool LoadModule (const juce::String& classPath, juce::String& failure);

    // Calls a method of the Java module object.
    void Call (const char* method);
    void CallWithDouble (const char* method, double argument);
    void CallWithInt (const char* method, int argument);
    juce::String CallString (const char* method);
    int CallInt (const char* method);
    jlong CallLong (const char* method);
    jmethodID Method (const char* name, const char* signature);

    // Gives the rack a skin file under a name and skin type, as a module's
    // resource lookup would; Java then picks it with _SetSkin.
    void AddSkin (const juce::String& name, const juce::String& skinType, const juce::String& path);

    // The control the module created under a name, or null.
    template <typename Control>
    Control* Find (const juce::String& controlName)
    {
        auto* control = module->FindComponentByName (controlName);
        return control != nullptr ? dynamic_cast<Control*> (control->component) : nullptr;
    }

    // Mouse events at a point of a control, in the control's coordinates.
    void Move (juce::Component& target, juce::Point<int> at);
    void Press (juce::Component& target, juce::Point<int> at, bool rightButton = false);
    void Drag (juce::Component& target, juce::Point<int> at, bool rightButton = false);
    void Release (juce::Component& target, juce::Point<int> at);
    void Click (juce::Component& target, juce::Point<int> at);
    void DoubleClick (juce::Component& target, juce::Point<int> at);
    void Wheel (juce::Component& target, juce::Point<int> at, float deltaY);

    // Moves the windowing system's pointer over a point of a control (no
    // button held), for the framework's checks of the live pointer, and
    // back out of the window.
    void PlacePointer (juce::Component& target, juce::Point<int> at);
    void ParkPointer();

    // Runs the message loop for a while.
    static void Pump (int milliseconds);

    // The message manager comes first: the rack's queue starts its timer.
    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    JavaEngine& engine;
    OmbrixObjects objects;
    CabinetMgr cabinet;
    std::unique_ptr<Module> module;
    jobject moduleObject = nullptr;

private:
    void Send (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons);
    juce::int64 NextEventTime();

    juce::String moduleClassPath;
    juce::OwnedArray<Skin> skins;
    juce::int64 clockOffset = 0;
    juce::Point<int> lastPosition;
    juce::ModifierKeys heldButtons;
};
}
