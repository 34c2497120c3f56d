#pragma once

#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/OmbrixJack.h"

// A rack on the screen with two Java modules in one cabinet, each with four
// platters made through the native (audio in, audio out, MIDI in, poly out,
// six sub-jacks each). The record's Java object is a stand-in that writes
// down the highest channels it is told; the platters write down their bus
// indices. Menus are answered by the test. Message thread.
namespace BusTests
{
// The rack whose menus the test answers: it keeps each menu shown and gives
// back the prepared choice (0: dismissed).
class AnsweringRack : public CabinetMgr
{
public:
    using CabinetMgr::CabinetMgr;
    int ShowMenu (const juce::PopupMenu& menu, juce::Rectangle<int>, juce::Component* parent) override
    {
        menus.add (menu);
        menuParents.add (parent);
        return std::exchange (nextChoice, 0);
    }
    juce::Array<juce::PopupMenu> menus;
    juce::Array<juce::Component*> menuParents;
    int nextChoice = 0;
};

enum Platters { audioIn = 0, audioOut = 1, midiIn = 2, polyOut = 3 };

struct Bench
{
    Bench();
    ~Bench();

    OmbrixMultiJack* Platter (int module, int index) const { return modules[module]->GetMultiJack (index); }
    BusManager& Busses() const { return *rack->GetBusManager(); }
    juce::UndoManager& Undo() const { return rack->GetUndoManager(); }
    CableMgr& Layer() const { return *rack->GetCableMgr(); }
    // The calls Java heard since the last time, "audioIn=2;highest0=3;".
    juce::String TakeCalls();
    int JavaBusIndex (int module, int platter);
    BusInfo Bus (int channel, const juce::String& name, juce::uint32 colour = 0xff336699) const;
    // Adds a bus without undo (and checks it was added).
    void AddBus (int kind, int channel, const juce::String& name = "bus");

    JavaEngine& engine;
    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    std::unique_ptr<AnsweringRack> rack;
    Cabinet* cabinet = nullptr;
    juce::Array<Module*> modules;
    juce::Array<jobject> javaModules;
    jobject originalObjects = nullptr;
    juce::String failure;
};

// The entries of a menu (and of one submenu after its label) as text:
// "id:text[+-][*]" joined with "|", separators as "-".
juce::String Describe (const juce::PopupMenu& menu);
const juce::PopupMenu* Submenu (const juce::PopupMenu& menu, const juce::String& label);
}
