#include "ModuleDocumentFixture.h"
#include "platform/TranslationTable.h"

#include "designer/module/ControlNames.h"
#include "designer/module/CTestModeModule.h"
#include "support/LogCapture.h"

// A new module: its properties in the order the project file lists them,
// the two children, the panel copy, its ids and its size.
TEST_F (ModuleDocumentTest, NewModuleHoldsItsPropertiesInOrderWithTheirDefaults)
{
    struct TKey { const char* key; juce::var value; };
    const TKey expected[] = {
        { "CEditableModule.name", Translate ("defaultModuleName") },
        { "class name", "MyModule" }, { "package name", "com.mycompany.newmodule" },
        { "manufacturer", "My Company" }, { "module type", "ModuleType.ModuleType_Utility" },
        { "width Inches", "2.0" }, { "CEditableModule.width", 144.0 }, { "CEditableModule.skin", "default" },
        { "skin ID", "" }, { "background image file", "" }, { "background file name", "" },
        { "hi-res background image file", "" }, { "hi-res background file name", "" },
        { "show screws", false }, { "use worn screws", false }, { "notes", "" }, { "copyright", "" },
        { "background color", "ff231f20" }, { "test mode module UUID", {} },
        { "next knob ID", 1 }, { "next input jack ID", 1 }, { "next output jack ID", 1 },
        { "next poly input jack ID", 1 }, { "next poly output jack ID", 1 }, { "next slider ID", 1 },
        { "next MIDI input jack ID", 1 }, { "next MIDI output jack ID", 1 }, { "next button ID", 1 },
        { "next toggle button ID", 1 }, { "next listbox ID", 1 }, { "next VU meter ID", 1 },
        { "next analog VU meter ID", 1 }, { "next scrollbar ID", 1 }, { "next LED ID", 1 },
        { "next counter ID", 1 }, { "next canvas ID", 1 }, { "next switch ID", 1 }, { "next image ID", 1 },
        { "next animation ID", 1 }, { "next text label ID", 1 }, { "next editable text ID", 1 },
        { "CEditableModule.idNextCurveID", 1 }, { "tab size", 3 }, { "use tabs", false },
        { "indent class", false }, { "CEditableModule.bypassable", false }, { "CEditableModule.idZoomLevel", 1.0 },
        { "CEditableModule.lastModuleSourceExportFile", "" }, { "CEditableModule.idPermanentModuleSourceFileWriteDate", "" },
    };

    auto& tree = module->GetModuleTree();
    ASSERT_EQ (tree.getNumProperties(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        SCOPED_TRACE (expected[i].key);
        EXPECT_EQ (tree.getPropertyName (i).toString(), expected[i].key);
        if (! expected[i].value.isVoid())
        {
            EXPECT_EQ (tree[tree.getPropertyName (i)], expected[i].value);
            EXPECT_EQ (tree[tree.getPropertyName (i)].isString(), expected[i].value.isString());
        }
    }

    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_TRUE (tree.getChild (0).hasType ("code"));
    EXPECT_TRUE (tree.getChild (1).hasType ("controls"));

    const auto idText = tree["test mode module UUID"].toString();
    EXPECT_TRUE (idText.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (idText.length(), 32);
    EXPECT_EQ (module->GetModuleIDText(), idText);

    auto& panel = module->GetPanelCopyTree();
    EXPECT_EQ (panel.getNumChildren(), 0);
    EXPECT_EQ (panel.getNumProperties(), tree.getNumProperties() + 1);
    EXPECT_EQ (panel["function"].toString(), "properties panel");
    for (int i = 0; i < tree.getNumProperties(); ++i)
        EXPECT_EQ (panel[tree.getPropertyName (i)], tree[tree.getPropertyName (i)]);

    EXPECT_EQ (module->getWidth(), 144);
    EXPECT_EQ (module->getHeight(), 360);
    EXPECT_FALSE (module->contextMenuEnabled);
}

TEST (ModuleObject, LayersStackFromBackgroundToLasso)
{
    TModuleTestServices services;
    TDocModule module (nullptr, &services);
    ASSERT_EQ (module.getNumChildComponents(), 4);
    EXPECT_EQ (module.getChildComponent (0)->getName(), "background layer");
    EXPECT_EQ (module.getChildComponent (1)->getName(), "foreground layer");
    EXPECT_EQ (module.getChildComponent (2)->getName(), "screws layer");
    EXPECT_EQ (module.getChildComponent (3), &module.GetSelectionRectLayer());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (module.getChildComponent (i)->getBounds(), module.getLocalBounds());

    // The module layers hand clicks to the controls on them and take none
    // themselves; the screws and the lasso take none at all, and the lasso
    // stays on top.
    struct TClicks { bool self, children; };
    const TClicks clicks[] = { { false, true }, { false, true }, { false, false }, { false, false } };
    for (int i = 0; i < 4; ++i)
    {
        bool self = true, children = true;
        module.getChildComponent (i)->getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, clicks[i].self) << i;
        EXPECT_EQ (children, clicks[i].children) << i;
    }
    EXPECT_TRUE (module.GetSelectionRectLayer().isAlwaysOnTop());

    // Every z-order operation puts the screws between background and controls.
    module.RestackLayers();
    EXPECT_EQ (module.getChildComponent (0)->getName(), "background layer");
    EXPECT_EQ (module.getChildComponent (1)->getName(), "screws layer");
    EXPECT_EQ (module.getChildComponent (2)->getName(), "foreground layer");
}

// Controls leave with the module only: a removed control lives on for undo,
// and the controls tree ends empty without an undo step.
TEST (ModuleObject, DeletingTheModuleEmptiesTheControlsTreeWithoutUndoAndDeletesRemovedControls)
{
    TModuleTestServices services;
    auto module = std::make_unique<TDocModule> (nullptr, &services);
    services.module = module.get();

    auto* kept = module->AddNewControl (1, { 5, 5 }, true, {}, false, false, true);
    auto* removed = module->AddNewControl (2, { 30, 5 }, true, {}, false, false, true);
    ASSERT_NE (kept, nullptr);
    ASSERT_NE (removed, nullptr);
    juce::Component::SafePointer<juce::Component> removedComponent (removed->GetRuntimeComponent());

    ASSERT_TRUE (module->RemoveControlByUUID (removed->GetUUID(), true));
    EXPECT_EQ (module->GetRemovedControls().size(), 1);
    EXPECT_NE (removedComponent.getComponent(), nullptr);

    auto controlsTree = module->GetModuleTree().getChildWithName ("controls");
    services.undoManager.beginNewTransaction();
    services.module = nullptr;
    module.reset();

    EXPECT_EQ (controlsTree.getNumChildren(), 0);
    EXPECT_EQ (services.undoManager.getNumActionsInCurrentTransaction(), 0);
    EXPECT_EQ (removedComponent.getComponent(), nullptr);
}

//==============================================================================
// Control names and numbers

TEST (ControlNames, MakeUniqueNameCountsTheTrailingNumberUp)
{
    struct TCase { const char* name; const char* unique; };
    const TCase cases[] = {
        { "knob", "knob_1" }, { "knob5", "knob6" }, { "knob_5", "knob_6" }, { "knob007", "knob8" },
        { "knob0", "knob1" }, { "123", "123_124" }, { "level-5", "level-1" }, { "", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ (MakeUniqueNameWith (c.name, [] (const juce::String&) { return true; }), c.unique) << c.name;

    // A number too long for any integer still counts up to a usable name.
    const auto huge = MakeUniqueNameWith ("knob99999999999999999999999", [] (const juce::String&) { return true; });
    EXPECT_TRUE (huge.startsWith ("knob"));
    EXPECT_GT (huge.length(), 5);
}

TEST (ControlNames, GivesUpWithAnEmptyNameWhenEveryCandidateIsTaken)
{
    int asked = 0;
    EXPECT_EQ (MakeUniqueNameWith ("knob", [&asked] (const juce::String&) { ++asked; return false; }), "");
    EXPECT_EQ (asked, 5000);
}

TEST_F (ModuleDocumentTest, DefaultNamesComeFromTheCountersAndSkipTakenNames)
{
    EXPECT_EQ (Add (1, 0, 0)->GetVariableName(), "knob1");
    EXPECT_EQ (Add (1, 0, 30)->GetVariableName(), "knob2");
    // Lines, rectangles and ellipses have no counter in a new module.
    EXPECT_EQ (Add (31, 40, 0)->GetVariableName(), "line0");
    EXPECT_EQ (Add (31, 40, 30)->GetVariableName(), "line1");

    // A slider's counter stands at 1 while "slider1" is some control's display name.
    auto* knob = module->GetControls().getFirst();
    knob->GetControlTree().setProperty (ControlKeys::displayName, "slider1", nullptr);
    auto* slider = Add (2, 60, 0);
    EXPECT_EQ (slider->GetName(), "slider2");
    EXPECT_EQ (slider->GetDisplayNameProperty(), "slider2");
    EXPECT_EQ (slider->GetVariableName(), "slider2");
    EXPECT_EQ ((int) module->GetModuleTree()["next slider ID"], 2);
    EXPECT_EQ (Add (2, 60, 30)->GetVariableName(), "slider3");

    // A check box gets no names from the module.
    EXPECT_EQ (Add (13, 90, 0)->GetVariableName(), "");
    EXPECT_EQ (module->TakeNextControlNumber (13), 1);
}

TEST_F (ModuleDocumentTest, NameChecksRefuseTheModulesNamesAndOtherControlsNamesCaseSensitively)
{
    auto* knob = Add (1, 0, 0);
    module->GetModuleTree().setProperty ("class name", "MyModule", nullptr);
    module->GetModuleTree().setProperty ("CEditableModule.name", "Delay", nullptr);

    EXPECT_FALSE (module->IsVariableNameAvailable ("MyModule", nullptr));
    EXPECT_TRUE (module->IsVariableNameAvailable ("mymodule", nullptr));
    EXPECT_TRUE (module->IsVariableNameAvailable ("Delay", nullptr));
    EXPECT_FALSE (module->IsDisplayNameAvailable ("Delay", nullptr));
    EXPECT_FALSE (module->IsControlNameAvailable ("Delay", nullptr));
    EXPECT_TRUE (module->IsControlNameAvailable ("delay", nullptr));

    EXPECT_FALSE (module->IsVariableNameAvailable ("knob1", nullptr));
    EXPECT_TRUE (module->IsVariableNameAvailable ("knob1", knob));

    // Background objects count only when asked.
    knob->GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    EXPECT_TRUE (module->IsVariableNameAvailable ("knob1", nullptr, false));
    EXPECT_FALSE (module->IsVariableNameAvailable ("knob1", nullptr, true));
}

TEST_F (ModuleDocumentTest, ACopysNamesAreMadeUniqueKindByKind)
{
    auto* source = Add (1, 0, 0);
    source->SetNames ("knob3", "knob3", "knob3");
    Add (1, 0, 30)->SetNames ("other", "other", "knob4");

    auto copy = source->GetControlTree().createCopy();
    ASSERT_TRUE (module->MakeUniqueNamesForNewControl (copy));
    EXPECT_EQ (copy[ControlKeys::variableName].toString(), "knob4");
    EXPECT_EQ (copy[ControlKeys::name].toString(), "knob4");
    EXPECT_EQ (copy[ControlKeys::displayName].toString(), "knob5");

    // A control without a name cannot be given one: it is refused, unchanged.
    auto unnamed = source->GetControlTree().createCopy();
    unnamed.setProperty (ControlKeys::variableName, "", nullptr);
    EXPECT_FALSE (module->MakeUniqueNamesForNewControl (unnamed));
    EXPECT_EQ (unnamed[ControlKeys::name].toString(), "knob3");
}

//==============================================================================
// A module under test whose file does not load: the object is still made, with
// the designed module's id, and still runs its state save and restore.
TEST (TestModeModule, AFileThatDoesNotLoadStillGivesTheModuleItsIdAndStateLines)
{
    LogCapture log;
    const juce::Uuid id;
    const auto idText = juce::String::toHexString (id.getRawData(), 16, 0);
    const auto missing = TestSupport::GetTestRoot().getChildFile ("no such module.module");
    {
        CTestModeModule tested (nullptr, nullptr, missing.getFullPathName(), id);
        EXPECT_FALSE (tested.IsLoaded());
        EXPECT_EQ (tested.GetModuleIDText(), idText);
        EXPECT_FALSE (tested.CanBeRemoved());
        EXPECT_TRUE (tested.IsTestModule());
    }
    const auto lines = log.Lines();
    const int loaded = lines.indexOf ("CTestModeModule::Load returns 0, id = " + idText);
    ASSERT_GE (loaded, 0) << log.Text();
    EXPECT_GT (lines.indexOf ("Saving and restoring all initial control values."), loaded);
    EXPECT_GT (lines.indexOf ("All initial control values restored."), lines.indexOf ("Saving and restoring all initial control values."));
    EXPECT_GT (lines.indexOf ("~CTestModeModule"), lines.indexOf ("All initial control values restored."));
}
