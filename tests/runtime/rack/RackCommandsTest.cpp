#include "RackTestSupport.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/ModuleNoteTape.h"
#include "runtime/rack/QJX.h"

using namespace RackTests;

namespace
{
// A module that may be kept from removal, as the module under test and the
// test-signal module are.
class KeptModule : public TestModule
{
public:
    using TestModule::TestModule;
    bool CanBeRemoved() override { return removable; }
    bool removable = true;
};

struct RecordingDialogs : public RackDialogHost
{
    void AskForText (const juce::String& id, int iconKind, const juce::String& title, const juce::String& prompt,
                     const juce::String& defaultText, const juce::var& data, const juce::String& confirm) override
    {
        asked.add (id + "|" + juce::String (iconKind) + "|" + title + "|" + prompt + "|" + defaultText + "|"
                   + data.toString() + "|" + confirm);
    }
    void ShowMessage (const juce::String& id, int iconKind, const juce::String& title, const juce::String& message) override
    {
        shown.add (id + "|" + juce::String (iconKind) + "|" + title + "|" + message);
    }
    juce::StringArray asked, shown;
};

struct RackCommands : public RackFixture
{
    KeptModule& PutNamed (Cabinet& cabinet, int x, const juce::String& name, bool removable = true)
    {
        auto* module = new KeptModule (&record, 100);
        module->setName (name);
        module->removable = removable;
        cabinet.AddModule (module, x, true);
        return *module;
    }
    static juce::uint32 IdOf (Module& module) { return module.OmbrixComponent::componentID; }
};
}

// Of the kept modules and one other, only the other goes, in a step named
// after it; nothing stays selected. (Undo makes modules again from their
// Java class, which the Java module tests cover.)
TEST_F (RackCommands, RemovingSkipsModulesThatMustStay)
{
    auto& cabinet = NewCabinet();
    auto& underTest = PutNamed (cabinet, 0, "Under Test", false);
    auto& signal = PutNamed (cabinet, 110, "Test Signal", false);
    auto& other = PutNamed (cabinet, 220, "Filter");
    for (auto* m : { &underTest, &signal, &other })
        rack->selectedModules.add (IdOf (*m));
    rack->GetUndoManager().clearUndoHistory();

    rack->RemoveSelectedModules();
    EXPECT_EQ (cabinet.GetNumModules(), 2);
    EXPECT_EQ (rack->GetNumSelectedModules(), 0);
    EXPECT_EQ (rack->GetUndoManager().getUndoDescription(), "Remove Filter");
}

// Two modules go in one step named after the second; an auto-aligned
// cabinet closes the gap.
TEST_F (RackCommands, RemovingSeveralIsOneStepAndPacksAutoAlignedCabinets)
{
    auto& cabinet = NewCabinet();
    cabinet.autoAlign = true;
    auto& a = PutNamed (cabinet, 0, "A");
    auto& middle = PutNamed (cabinet, 101, "Middle");
    auto& b = PutNamed (cabinet, 202, "B");
    juce::ignoreUnused (middle);
    rack->selectedModules.add (IdOf (a));
    rack->selectedModules.add (IdOf (b));
    rack->GetUndoManager().clearUndoHistory();

    rack->RemoveSelectedModules();
    Settle();
    ASSERT_EQ (cabinet.GetNumModules(), 1);
    EXPECT_EQ (XsOf (cabinet), juce::Array<int> ({ 0 }));
    EXPECT_EQ (rack->GetUndoManager().getUndoDescription(), "Remove B");

    // Nothing removable selected: no step at all.
    rack->GetUndoManager().clearUndoHistory();
    rack->selectedModules.clear();
    rack->RemoveSelectedModules();
    EXPECT_FALSE (rack->GetUndoManager().canUndo());
}

// A placeholder of a missing module anywhere in the rack is found, also
// behind ordinary modules and in a later cabinet; ordinary modules are not.
TEST_F (RackCommands, MissingModulesAreFoundInEveryCabinet)
{
    EXPECT_FALSE (rack->HasMissingModules());
    auto& first = NewCabinet();
    auto& second = NewCabinet();
    PutNamed (first, 0, "Filter");
    PutNamed (second, 0, "Delay");
    EXPECT_FALSE (rack->HasMissingModules());
    second.AddModule (new MissingModule (&record, juce::Uuid().toString().removeCharacters ("-")), 200, true);
    EXPECT_TRUE (rack->HasMissingModules());
}

// The rack's five commands, their keys and when they are enabled.
TEST_F (RackCommands, CommandTable)
{
    juce::Array<juce::CommandID> ids;
    rack->getAllCommands (ids);
    EXPECT_EQ (ids, juce::Array<juce::CommandID> ({ 0x8000, 0x8001, 0x8002, 0x8003, 0x8004 }));

    struct Case { int id; const char* name; const char* description; const char* category; juce::KeyPress key; };
    const Case cases[] = {
        { 0x8000, "Add Empty Cabinet", "Adds a new cabinet to place modules in.", "Cabinets",
          juce::KeyPress ('b', juce::ModifierKeys::ctrlModifier, 0) },
        { 0x8001, "Select All Modules", "Select all modules in cabinet", "Cabinets",
          juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0) },
        { 0x8002, "Remove Selected Modules", "Removes all selected modules", "Cabinets", juce::KeyPress (juce::KeyPress::deleteKey) },
        { 0x8003, "Add Label", "Adds a label to the current module", "Modules", juce::KeyPress ('l', juce::ModifierKeys::ctrlModifier, 0) },
        { 0x8004, "Randomize Module", "Randomizes controls on current module", "Modules",
          juce::KeyPress ('r', juce::ModifierKeys::ctrlModifier, 0) },
    };
    for (auto& c : cases)
    {
        juce::ApplicationCommandInfo info (c.id);
        rack->getCommandInfo (c.id, info);
        EXPECT_EQ (info.shortName, c.name);
        EXPECT_EQ (info.description, c.description);
        EXPECT_EQ (info.categoryName, c.category);
        ASSERT_EQ (info.defaultKeypresses.size(), 1) << c.name;
        EXPECT_EQ (info.defaultKeypresses[0], c.key) << c.name;
        const bool moduleCommand = c.id >= 0x8003;
        EXPECT_EQ ((info.flags & juce::ApplicationCommandInfo::isDisabled) != 0, moduleCommand || c.id == 0x8001) << c.name;
    }

    // Select all is enabled from the third module on.
    auto& cabinet = NewCabinet();
    PutNamed (cabinet, 0, "One");
    PutNamed (cabinet, 110, "Two");
    juce::ApplicationCommandInfo two (0x8001);
    rack->getCommandInfo (0x8001, two);
    EXPECT_NE (two.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    PutNamed (cabinet, 220, "Three");
    juce::ApplicationCommandInfo three (0x8001);
    rack->getCommandInfo (0x8001, three);
    EXPECT_EQ (three.flags & juce::ApplicationCommandInfo::isDisabled, 0);

    juce::ApplicationCommandTarget::InvocationInfo unknown (0x8005);
    EXPECT_FALSE (rack->perform (unknown));
    const int before = rack->GetCabinetCount();
    rack->GetUndoManager().clearUndoHistory();
    EXPECT_TRUE (rack->perform (juce::ApplicationCommandTarget::InvocationInfo (0x8000)));
    EXPECT_EQ (rack->GetCabinetCount(), before + 1);
    EXPECT_EQ (rack->GetUndoManager().getUndoDescription(), "Add Cabinet");

    // Without a module clicked the label command does nothing but answers.
    EXPECT_TRUE (rack->perform (juce::ApplicationCommandTarget::InvocationInfo (0x8003)));

    // On the module clicked last a label lands 45 pixels left of the click,
    // not left of the module's edge.
    auto* wide = new KeptModule (&record, 400);
    cabinet.AddModule (wide, 330, true);
    struct Click { juce::Point<int> at, expected; };
    const Click clicks[] = { { { 60, 30 }, { 15, 30 } }, { { 10, 40 }, { 0, 40 } } };
    for (auto& c : clicks)
    {
        rack->SetLastClickedModule (wide, c.at);
        const int before = wide->GetNumNoteTapes();
        EXPECT_TRUE (rack->perform (juce::ApplicationCommandTarget::InvocationInfo (0x8003)));
        ASSERT_EQ (wide->GetNumNoteTapes(), before + 1);
        EXPECT_EQ (wide->GetNoteTape (before)->getPosition(), c.expected) << c.at.toString();
        EXPECT_EQ (rack->GetUndoManager().getUndoDescription(), "Add Label");
    }
}

// The one-line question goes through the dialog host with no icon and an
// empty default text; the answer saves the module's preset.
TEST_F (RackCommands, TextInputGoesThroughTheDialogHost)
{
    RecordingDialogs dialogs;
    rack->ShowTextInputDialog ("x", "T", "P", "data", "OK");
    rack->dialogHost = &dialogs;
    rack->ShowTextInputDialog ("save_module_preset", "Save Module Preset", "Choose a name for this module preset.",
                               "0123", "Save");
    EXPECT_EQ (dialogs.asked, juce::StringArray ({ "save_module_preset|0|Save Module Preset|Choose a name for this module preset.||0123|Save" }));

    // A rack that keeps no module presets (the designer's) says so.
    auto& module = PutNamed (NewCabinet(), 0, "Kept");
    rack->TextInputAnswered ("save_module_preset", "Lead", module.GetModuleIDText());
    ASSERT_EQ (dialogs.shown.size(), 1);
    EXPECT_TRUE (dialogs.shown[0].startsWith ("module_preset_failed|2|Save Module Preset|")) << dialogs.shown[0];
    rack->TextInputAnswered ("save_module_preset", "   ", module.GetModuleIDText());
    rack->TextInputAnswered ("save_module_preset", "Lead", "no such module");
    EXPECT_EQ (dialogs.shown.size(), 1);
    rack->dialogHost = nullptr;
}

namespace
{
struct RecordingKeyboard : public QJX
{
    explicit RecordingKeyboard (juce::StringArray& calls) : log (calls) {}
    void Show() override { log.add ("show"); showing = true; }
    void Hide() override { log.add ("hide"); showing = false; }
    void SetNoteTarget (juce::Component* target) override { log.add (target != nullptr ? "target" : "no target"); }
    bool IsShowing() const override { return showing; }
    juce::StringArray& log;
    bool showing = false;
};
}

// The first call that hides makes the window hidden and clears its target;
// later calls reuse the one window.
TEST_F (RackCommands, KeyboardWindowIsMadeOnceAndHiddenWithoutTarget)
{
    EXPECT_EQ (rack->ShowQJXKeyboard (true, nullptr), nullptr);
    juce::StringArray calls;
    int made = 0;
    rack->makeKeyboardWindow = [&] (OmbrixObjects*) { ++made; return std::make_unique<RecordingKeyboard> (calls); };
    juce::Component target;
    auto* window = rack->ShowQJXKeyboard (false, &target);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (calls, juce::StringArray ({ "hide", "no target" }));
    EXPECT_EQ (rack->ShowQJXKeyboard (true, &target), window);
    EXPECT_EQ (made, 1);
    EXPECT_EQ (calls, juce::StringArray ({ "hide", "no target", "show", "target" }));
}

// The drop index counts the unselected cabinets whose running height stays
// at or below the probe.
TEST_F (RackCommands, CabinetDropIndex)
{
    for (int i = 0; i < 3; ++i)
        NewCabinet().setSize (600, 362);
    rack->DeselectAllCabinets();
    const struct { int y, index; } cases[] = { { 0, 0 }, { 361, 0 }, { 362, 1 }, { 723, 1 }, { 724, 2 }, { 1085, 2 }, { 1086, 3 }, { 5000, 3 } };
    for (auto& c : cases)
        EXPECT_EQ (rack->GetCabinetDropIndex ({ 10, c.y }), c.index) << c.y;
}
