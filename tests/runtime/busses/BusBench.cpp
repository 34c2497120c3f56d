/*
 * Sets up and tears down the fixture the bus tests share, and turns its results into text that
 * tests can compare. The constructor shows a rack, puts Java-backed modules in its cabinet, then
 * swaps the record's Java object for a recording one; the destructor undoes this in a set order.
 * Tests drive busses through the helpers here and read what Java heard as one string. Popup menus
 * are flattened to text in the same way.
 */
#include "BusBench.h"
#include "runtime/rack/Module.h"
#include "support/engine/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace BusTests
{
Bench::Bench() : engine (EngineTestSupport::Engine())
{
    rack = std::make_unique<AnsweringRack> (&record);
    rack->rackServices = rack.get();
    rack->setBounds (40, 40, 1000, 700);
    rack->addToDesktop (0);
    rack->setVisible (true);
    // The rack must have a native peer before anything is placed on it, so messages are pumped for
    // up to five seconds until it is showing.
    TestSupport::PumpUntil ([this] { return rack->isShowing() && rack->getPeer() != nullptr; }, 5000);
    cabinet = rack->AddCabinet (-1, false);

    const char* ids[] = { "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a", "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b" };
    for (int i = 0; i < 2; ++i)
    {
        auto* module = new Module (&record);
        module->setSize (400, 360);
        module->SetModuleUUIDFromString (ids[i]);
        auto* java = ControlsDisplaySupport::LoadJavaModule (engine, record, *module, "busfixtures/BusModule", failure);
        if (java == nullptr)
        {
            // Neither the cabinet nor the module list holds this module yet, so it is freed here.
            // The short list is what tests see: they require two modules and print the failure
            // text otherwise.
            delete module;
            return;
        }
        javaModules.add (java);
        cabinet->AddModule (module, 10 + 450 * i, true);
        modules.add (module);
        for (int p = 0; p < module->GetNumMultiJacks(); ++p)
            if (auto* platter = module->GetMultiJack (p))
            {
                // Platters stand 90 pixels apart, so the four of them start at x 60, 150, 240 and
                // 330.
                platter->setBounds (60 + 90 * p, 150, 31, 31);
                platter->EnsureJackCount (6);
            }
    }

    // The record's Java object becomes the stand-in that writes calls down.
    auto* env = engine.GetJNIEnv();
    if (javaModules.isEmpty())
        return;
    auto* stand = env->CallObjectMethod (javaModules[0], ControlsDisplaySupport::MethodOf (engine, javaModules[0], "MakeRecordingObjects", "(J)Ljava/lang/Object;"),
                                         (jlong) reinterpret_cast<intptr_t> (&record));
    originalObjects = record.javaObjects;
    record.javaObjects = env->NewGlobalRef (stand);
    env->DeleteLocalRef (stand);
    // Drops whatever was written down during setup, so a test's first read holds only its own
    // calls.
    TakeCalls();
}

Bench::~Bench()
{
    auto* env = engine.GetJNIEnv();
    for (auto* java : javaModules)
        engine.ReleaseModuleObject ("busfixtures/BusModule", java);
    // The modules free their controls, open platters (which stand in the
    // rack) included, before the rack goes.
    for (auto* module : modules)
        module->DeleteOmbrixComponents();
    rack->removeFromDesktop();
    rack.reset();
    if (record.javaObjects != nullptr)
        env->DeleteGlobalRef (record.javaObjects);
    record.javaObjects = originalObjects;
    record.cabinetManager = nullptr;
}

juce::String Bench::TakeCalls()
{
    // The Java method is static, so one call through the first module's class reads the log for
    // both modules. A null string becomes an empty one.
    auto* env = engine.GetJNIEnv();
    jclass cls = engine.GetObjectClass (javaModules[0]);
    auto method = env->GetStaticMethodID (cls, "TakeCalls", "()Ljava/lang/String;");
    auto text = (jstring) env->CallStaticObjectMethod (cls, method);
    env->DeleteLocalRef (cls);
    auto result = text != nullptr ? JavaStringToString (env, text) : juce::String();
    if (text != nullptr)
        env->DeleteLocalRef (text);
    return result;
}

int Bench::JavaBusIndex (int module, int platter)
{
    // The index counts from zero while channels count from one: a platter on channel 5 gives 4.
    return engine.GetJNIEnv()->CallIntMethod (javaModules[module], ControlsDisplaySupport::MethodOf (engine, javaModules[module], "BusIndexOf", "(I)I"), (jint) platter);
}

BusInfo Bench::Bus (int channel, const juce::String& name, juce::uint32 colour) const
{
    BusInfo info;
    info.channel = channel;
    info.name = name;
    info.colour = colour;
    return info;
}

void Bench::AddBus (int kind, int channel, const juce::String& name)
{
    auto info = Bus (channel, name);
    Busses().AddBus (kind, channel, info, false);
}

juce::String Describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // An enabled, ticked item 3 called "Red" becomes "3:Red+*"; a disabled, unticked one
        // becomes "3:Red-".
        if (item.isSeparator)
            parts.add ("-");
        else
            parts.add (juce::String (item.itemID) + ":" + item.text + (item.isEnabled ? "+" : "-") + (item.isTicked ? "*" : "")
                       + (item.subMenu != nullptr ? "[sub]" : ""));
    }
    return parts.joinIntoString ("|");
}

const juce::PopupMenu* Submenu (const juce::PopupMenu& menu, const juce::String& label)
{
    // Only the top level is searched. The menu owns the submenu returned, so the pointer is good
    // only while that menu lives.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == label && it.getItem().subMenu != nullptr)
            return it.getItem().subMenu.get();
    return nullptr;
}
}
