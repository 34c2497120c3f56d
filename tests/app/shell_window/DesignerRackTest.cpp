#include "app/shell/CMainWindow.h"
#include "presetmanager/PresetManager.h"
#include "presetbrowser/PresetDropList.h"
#include "presetbrowser/SavePresetWindow.h"
#include "prefs/presetdb/RackPresetServices.h"
#include "prefs/presetdb/PresetDB.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CRackDialogHost.h"
#include "app/shell/CProfilerCabinet.h"
#include "app/shell/CMainMenuBarModel.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CModuleCategories.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/engine/JavaEngine.h"
#include "web/OmbrixWeb.h"
#include "web/catalog/Catalog.h"
#include "librarybrowser/SaveCabinetDialog.h"
#include "platform/TranslationTable.h"
#include <map>
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/RackSkins.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/TestSupport.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "runtime/rack_display/NoModulePresets.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

// Every controller makes its record and its rack at start-up, set up for the
// designer program, and its design pane shows the rack. An empty cabinet is
// drawn between the rails, and teardown frees the rack, its cabinets and
// their modules.
TEST (DesignerRack, TheControllerMakesTheRackAndFreesIt)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    juce::WeakReference<CabinetMgr> rackLeft;
    juce::WeakReference<Module> moduleLeft;
    {
        CMainWindow window ("Ombrix Trellane", "", {});
        auto& controller = window.GetMainInterface();
        auto* rack = controller.GetCabinetManager();
        auto* record = controller.GetOmbrixObjects();
        ASSERT_NE (rack, nullptr);
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->cabinetManager, rack);
        EXPECT_EQ (rack->GetRecord(), record);
        EXPECT_EQ (rack->GetOwner(), &controller);
        EXPECT_EQ (rack->GetGlobalsServer(), &controller);
        EXPECT_EQ (rack->GetMinimumCabinetWidth(), 30);
        EXPECT_FALSE (rack->cabinetDraggingAllowed);
        EXPECT_FALSE (rack->cabinetClickSelectionAllowed);
        EXPECT_FALSE (rack->newCabinetOnDrop);
        EXPECT_FALSE (rack->fitToHostViewport);
        // The design pane shows the module under design in a cabinet of the
        // rack, added without undo.
        ASSERT_EQ (rack->GetCabinetCount(), 1);
        EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), controller.GetModule());
        EXPECT_EQ (rack->getParentComponent(), &controller.GetDesignPaneHolder()->GetBody());
        EXPECT_TRUE (rack->isVisible());
        EXPECT_FALSE (rack->GetUndoManager().canUndo());

        // The rack's commands are the controller's.
        juce::Array<juce::CommandID> forwarded, own;
        rack->getAllCommands (forwarded);
        controller.getAllCommands (own);
        EXPECT_EQ (forwarded, own);
        EXPECT_FALSE (forwarded.isEmpty());

        // The design pane's cabinet, emptied, and the rack sized.
        controller.GetDesignPanel()->DetachModuleFromCabinet();
        auto* cabinet = rack->GetCabinet (0);
        ASSERT_NE (cabinet, nullptr);
        EXPECT_EQ (cabinet->GetNumModules(), 0);
        rack->setTransform ({});
        rack->setTopLeftPosition (0, 0);
        rack->LayoutCabinets (true);
        EXPECT_FALSE (rack->GetUndoManager().canUndo());
        EXPECT_EQ (rack->getHeight(), 362 + 46);
        cabinet->SetCabinetWidth (240);
        rack->setSize (240, rack->getHeight());

        const auto picture = rack->createComponentSnapshot (rack->getLocalBounds(), true);
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-rack-empty-cabinet.png", picture);
        const auto rail = RackSkins::GetRailImage (rack->GetCabinetSkinName(), true);
        const auto bottomRail = RackSkins::GetRailImage (rack->GetCabinetSkinName(), false);
        const int middle = rack->getWidth() / 2;
        EXPECT_EQ (picture.getPixelAt (middle, 5), rail.getPixelAt (middle, 5));
        EXPECT_EQ (picture.getPixelAt (middle, rack->getHeight() - 5), bottomRail.getPixelAt (middle, 23 - 5));
        // The light strips above and below the empty module area.
        EXPECT_EQ (picture.getPixelAt (middle, 23), juce::Colour (0xfff5f5f5));
        EXPECT_EQ (picture.getPixelAt (middle, 23 + 361), juce::Colour (0xfff5f5f5));
        // The side rails are not the module area.
        EXPECT_NE (picture.getPixelAt (2, 200), picture.getPixelAt (middle, 200));

        // A module in it goes with the rack.
        auto* module = new Module (record);
        cabinet->AddModule (module, 0, true);
        EXPECT_TRUE (rack->GetModules().contains (module));
        rackLeft = rack;
        moduleLeft = module;
    }
    EXPECT_EQ (rackLeft.get(), nullptr);
    EXPECT_EQ (moduleLeft.get(), nullptr);

    {
        CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
        auto* rack = window.GetMainInterface().GetCabinetManager();
        ASSERT_NE (rack, nullptr);
        // A test client's design pane shows the rack as well: the module
        // under test comes into its cabinet.
        EXPECT_EQ (rack->getParentComponent(), &window.GetMainInterface().GetDesignPaneHolder()->GetBody());
        EXPECT_EQ (window.GetMainInterface().GetOmbrixObjects()->cabinetManager, rack);
        // Its cabinets offer their menu, whose steps its Edit menu undoes.
        EXPECT_TRUE (rack->cabinetContextMenusAllowed);
    }
}

namespace DesignerRackTests
{
// Module presets as the rack hands them on: the names saved, per module.
struct RecordingPresets : public NoModulePresets
{
    bool SaveModulePreset (Module& module, const juce::String& name) override { saved.add (module.GetModuleIDText() + " " + name); return true; }
    juce::StringArray saved;
};

// The items of a menu by id: text and enabled state.
std::map<int, std::pair<juce::String, bool>> RackItemsOf (const juce::PopupMenu& menu)
{
    std::map<int, std::pair<juce::String, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID != 0)
            items[it.getItem().itemID] = { it.getItem().text, it.getItem().isEnabled };
    return items;
}

// The submenu that holds the item.
const juce::PopupMenu* SubmenuWith (const juce::PopupMenu& menu, int itemID)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto* sub = it.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator inner (*sub); inner.next();)
                if (inner.getItem().itemID == itemID)
                    return sub;
    return nullptr;
}

// The rack's own services, but a menu is shown without waiting for a
// choice and kept for the test.
struct MenuWatchingServices : public ModuleRackServices
{
    explicit MenuWatchingServices (CabinetMgr& r) : rack (r) {}
    void SelectModule (juce::uint32 id, bool c, bool d) override { rack.SelectModule (id, c, d); }
    void BeginModuleDrag (Module& m, juce::Point<int> a, juce::Point<int> b) override { rack.BeginModuleDrag (m, a, b); }
    void MoveDraggedModules (juce::Point<int> p) override { rack.MoveDraggedModules (p); }
    void FinishModuleDrag (juce::Point<int> p) override { rack.FinishModuleDrag (p); }
    juce::Component* GetRackComponent() override { return rack.GetRackComponent(); }
    Module* DuplicateSelectedModules (bool f, Module* m) override { return rack.DuplicateSelectedModules (f, m); }
    void RemoveSelectedModules() override { rack.RemoveSelectedModules(); }
    void ShowTextInputDialog (const juce::String& a, const juce::String& b, const juce::String& c, const juce::var& d,
                              const juce::String& e) override { rack.ShowTextInputDialog (a, b, c, d, e); }
    void RemoveMappingsOfModule (Module& m, bool u) override { rack.RemoveMappingsOfModule (m, u); }
    juce::uint32 GetAutomationTargetModule (int i) override { return rack.GetAutomationTargetModule (i); }
    void UnassignAutomationParameter (int i) override { rack.UnassignAutomationParameter (i); }
    void SetTooltipsSuspended (bool s) override { rack.SetTooltipsSuspended (s); }
    bool AllowsDraggingFromAnySpot() override { return rack.AllowsDraggingFromAnySpot(); }
    juce::String FindProductHelpURL (const juce::String& p) override { return rack.FindProductHelpURL (p); }
    int ShowMenu (const juce::PopupMenu& menu, juce::Rectangle<int> target, juce::Component*) override
    {
        shown.add (menu);
        juce::PopupMenu (menu).showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (target));
        return 0;
    }

    CabinetMgr& rack;
    juce::Array<juce::PopupMenu> shown;
};
}

// The designer's rack only holds the module under design: it offers none of
// the rack's commands (no Edit > Rack, no key; a right click on a cabinet
// offers "Save Cabinet" alone), so no cabinet can be added there that the
// designer's undo would not take back. The rack's questions still come up in the program's message
// dialog and their answers go back. The module document stays throughout.
TEST (DesignerRack, TheDesignerOffersNoCabinetCommandsButAnswersTheRacksQuestions)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    using namespace DesignerRackTests;

    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* rack = controller.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    TestSupport::PumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }, 5000);
    auto* document = controller.GetModule();
    ASSERT_NE (document, nullptr);
    EXPECT_FALSE (rack->cabinetContextMenusAllowed);

    // Not in the menu, and neither the command nor the rack's key adds one.
    auto edit = window.GetMenuBarModel()->getMenuForIndex (1, {});
    EXPECT_EQ (SubmenuWith (edit, CabinetMgr::addEmptyCabinetCommand), nullptr);
    EXPECT_EQ (RackItemsOf (edit).count (CabinetMgr::addEmptyCabinetCommand), 0u);
    EXPECT_FALSE (controller.PerformMenuItem (CabinetMgr::addEmptyCabinetCommand));
    EXPECT_FALSE (controller.PerformMenuItem (CabinetMgr::removeSelectedModulesCommand));
    controller.InvokeCommandForKeyPress (juce::KeyPress ('b', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (rack->GetCabinetCount(), 1);
    EXPECT_FALSE (rack->GetUndoManager().canUndo());
    EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), document);

    // Should the cabinet's menu be asked for, the design pane's cabinet can
    // be neither removed nor copied.
    auto designerCabinet = RackItemsOf (rack->BuildCabinetMenu (*rack->GetCabinet (0)));
    EXPECT_FALSE (designerCabinet[CabinetMgr::removeCabinetItem].second);
    EXPECT_FALSE (designerCabinet[CabinetMgr::duplicateWithCablesItem].second);
    EXPECT_FALSE (designerCabinet[CabinetMgr::duplicateCabinetItem].second);
    rack->PerformCabinetMenuItem (*rack->GetCabinet (0), CabinetMgr::removeCabinetItem);
    EXPECT_EQ (rack->GetCabinetCount(), 1);
    EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), document);

    // A question, answered with the first button.
    RecordingPresets presets;
    rack->presetServices = &presets;
    rack->ShowTextInputDialog ("save_module_preset", "Save Module Preset", "Choose a name for this module preset.",
                               document->GetModuleIDText(), "Save");
    auto* host = dynamic_cast<CRackDialogHost*> (rack->dialogHost);
    ASSERT_NE (host, nullptr);
    auto& dialog = host->GetDialog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.IsShowing(); }, 3000));
    ASSERT_NE (dialog.textField.getComponent(), nullptr);
    juce::Button* save = nullptr;
    for (auto* button : dialog.buttons)
        if (button->getComponentID().getIntValue() == SafeMsgDialog::resultOk)
            save = button;
    ASSERT_NE (save, nullptr);
    EXPECT_EQ (save->getButtonText(), "Save");
    // Without a name the question stays open and nothing is saved.
    dialog.textField->setText ("  ");
    dialog.buttonClicked (save);
    EXPECT_TRUE (dialog.IsShowing());
    EXPECT_TRUE (presets.saved.isEmpty());
    dialog.textField->setText ("Warm Bass");
    TestSupport::PumpUntil ([] { return false; }, 100);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-rack-question.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    save->triggerClick();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! dialog.IsShowing(); }, 3000));
    EXPECT_EQ (presets.saved, juce::StringArray (document->GetModuleIDText() + " Warm Bass"));
    // Cancel closes the question, named or not, and saves nothing.
    rack->ShowTextInputDialog ("save_module_preset", "Save Module Preset", "Choose a name for this module preset.",
                               document->GetModuleIDText(), "Save");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.IsShowing() && dialog.textField != nullptr; }, 3000));
    dialog.textField->setText ("Cold Bass");
    juce::Button* cancel = nullptr;
    for (auto* button : dialog.buttons)
        if (button->getComponentID().getIntValue() == SafeMsgDialog::resultCancel)
            cancel = button;
    ASSERT_NE (cancel, nullptr);
    dialog.buttonClicked (cancel);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! dialog.IsShowing(); }, 3000));
    EXPECT_EQ (presets.saved, juce::StringArray (document->GetModuleIDText() + " Warm Bass"));
    rack->presetServices = nullptr;

    // A right click on the rail of the design pane's cabinet offers "Save
    // Cabinet" alone, which opens the save dialog; the saved cabinet is a
    // local product that the next start's catalog finds.
    auto* cabinet = rack->GetCabinet (0);
    ASSERT_GT (cabinet->GetLeftRailWidth(), 1);
    MenuWatchingServices watching (*rack);
    rack->rackServices = &watching;
    const auto onRail = window.getLocalPoint (cabinet, juce::Point<int> (cabinet->GetLeftRailWidth() / 2, 100)).toFloat();
    auto* peer = window.getPeer();
    const int desktopBefore = juce::Desktop::getInstance().getNumComponents();
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    const auto now = juce::Time::getMillisecondCounter();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onRail, {}, 0.0f, 0.0f, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onRail, right, 0.0f, 0.0f, now + 10);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onRail, {}, 0.0f, 0.0f, now + 20);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return watching.shown.size() == 1; }, 2000));
    const auto offered = RackItemsOf (watching.shown.getReference (0));
    ASSERT_EQ (offered.size(), 1u);
    EXPECT_EQ (offered.at (CabinetMgr::saveCabinetItem), std::make_pair (juce::String ("Save Cabinet"), true));
    auto& desktop = juce::Desktop::getInstance();
    TestSupport::PumpUntil ([&] { return desktop.getNumComponents() > desktopBefore; }, 2000);
    // The window with the menu's own window drawn where it stands.
    if (desktop.getNumComponents() > desktopBefore)
    {
        auto* menuWindow = desktop.getComponent (desktop.getNumComponents() - 1);
        TestSupport::PumpUntil ([&] { return menuWindow->isShowing() && menuWindow->getHeight() > 0; }, 2000);
        auto shot = window.createComponentSnapshot (window.getLocalBounds());
        {
            juce::Graphics g (shot);
            const auto at = menuWindow->getScreenPosition() - window.getScreenPosition();
            g.drawImageAt (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()), at.x, at.y);
        }
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-save-cabinet-menu.png", shot);
    }
    juce::PopupMenu::dismissAllActiveMenus();
    TestSupport::PumpUntil ([&] { return desktop.getNumComponents() == desktopBefore; }, 2000);
    rack->rackServices = rack;
    // The other items do nothing there, even when asked for.
    rack->PerformCabinetMenuItem (*cabinet, CabinetMgr::addEmptyCabinetItem);
    EXPECT_EQ (rack->GetCabinetCount(), 1);

    rack->PerformCabinetMenuItem (*cabinet, CabinetMgr::saveCabinetItem);
    auto* saveDialog = dynamic_cast<SaveCabinetDialog*> (rack->saveCabinetDialog.get());
    ASSERT_NE (saveDialog, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return saveDialog->GetHostDialog()->IsOpen() && saveDialog->isShowing(); }, 3000));
    saveDialog->categoryDrop->setText ("Designs", juce::dontSendNotification);
    saveDialog->nameField->setText ("Designer Rack");
    TestSupport::PumpUntil ([] { return false; }, 100);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-save-cabinet-dialog.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    saveDialog->saveButton->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! saveDialog->GetHostDialog()->IsOpen(); }, 3000));
    EXPECT_TRUE (rack->GetCatalog().ProductFileExists ("cabinets", "Designer Rack", ".cabinet"));
    {
        Catalog nextStart;
        nextStart.InitFolders ("Ombrix Trellane");
        nextStart.LoadCatalog (false);
        CatalogFilter filter;
        filter.bCheckLocal = filter.bLocal = true;
        juce::Array<CatalogProduct> locals;
        nextStart.GetProducts (locals, &filter);
        juce::StringArray names;
        for (auto& p : locals)
            names.add (p.name);
        EXPECT_TRUE (names.contains ("Designer Rack")) << names.joinIntoString (", ");
        EXPECT_TRUE (nextStart.GetLocalCategories().contains ("Designs"));
    }
    EXPECT_EQ (rack->GetCabinetCount(), 1);
    EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), document);
}

namespace DesignerRackTests
{
// A step of the rack's history that only counts how often it ran.
struct CountedStep : public juce::UndoableAction
{
    explicit CountedStep (int& counter) : count (counter) {}
    bool perform() override { ++count; return true; }
    bool undo() override { --count; return true; }
    int& count;
};

std::pair<juce::String, bool> EditItem (CMainWindow& window, int id)
{
    auto* model = window.GetMenuBarModel();
    auto edit = model->getMenuForIndex (0, {});
    return RackItemsOf (edit)[id];
}
}

// A test client's Edit > Undo and Redo work on the rack's history once the
// module under test runs: the menu names the step, the command takes it back
// and centres the view on the rack again.
TEST (DesignerRack, TheTestClientsUndoIsTheRacksOnceTheModuleRuns)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    using namespace DesignerRackTests;
    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* rack = client.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    int moved = 0;
    rack->GetUndoManager().beginNewTransaction ("Move Module");
    rack->GetUndoManager().perform (new CountedStep (moved));
    ASSERT_EQ (moved, 1);

    // Before the module runs the items stay plain and disabled.
    window.GetMenuBarModel()->menuBarActivated (true);
    EXPECT_EQ (EditItem (window, CommandIds::editUndo), std::make_pair (Translate ("menu:undo"), false));

    client.SetTestModuleLaunchedForTest (true);
    window.GetMenuBarModel()->menuBarActivated (true);
    EXPECT_EQ (EditItem (window, CommandIds::editUndo),
               std::make_pair (Translate ("menu:undo") + " Move Module", true));
    EXPECT_EQ (EditItem (window, CommandIds::editRedo).second, false);
    juce::ApplicationCommandInfo info (CommandIds::editUndo);
    client.getCommandInfo (CommandIds::editUndo, info);
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);

    // Chosen from the menu: the step goes and the rack is centred again.
    client.GetDesignPanel()->CenterModule();
    const auto centred = rack->getPosition();
    rack->setTopLeftPosition (centred + juce::Point<int> (37, 21));
    window.GetMenuBarModel()->menuItemSelected (CommandIds::editUndo, 0);
    EXPECT_EQ (moved, 0);
    EXPECT_EQ (rack->getPosition(), centred);
    window.GetMenuBarModel()->menuBarActivated (true);
    EXPECT_EQ (EditItem (window, CommandIds::editUndo).second, false);
    EXPECT_EQ (EditItem (window, CommandIds::editRedo),
               std::make_pair (Translate ("menu:redo") + " Move Module", true));

    // Ctrl+Y, the client's key for redo, does it again.
    EXPECT_TRUE (client.InvokeCommandForKeyPress (juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (moved, 1);
    client.SetTestModuleLaunchedForTest (false);
}

// A profiling client makes cabinets that take only the author's own modules:
// those of the module groups whose maker's name and account id are one of the
// accounts the designer sent. Other clients take every module.
TEST (DesignerRack, AProfilingClientsCabinetsTakeOnlyTheAuthorsModules)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    TRackProduct own, foreign, sameNameOtherAccount;
    own.name = "Pulse";
    own.manufacturer = "Maker";
    own.manufacturerID = "17";
    foreign = own;
    foreign.name = "Drift";
    foreign.manufacturer = "Other";
    foreign.manufacturerID = "99";
    sameNameOtherAccount = own;
    sameNameOtherAccount.manufacturerID = "18";

    {
        CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
        auto* cabinet = window.GetMainInterface().GetCabinetManager()->AddCabinet (-1, false);
        EXPECT_EQ (dynamic_cast<CProfilerCabinet*> (cabinet), nullptr);
        EXPECT_TRUE (cabinet->AcceptsProduct (foreign));
    }

    CMainWindow window ("Ombrix Trellane", "PROFILE_CLIENT9", { "PROFILE_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* cabinet = client.GetCabinetManager()->AddCabinet (-1, false);
    ASSERT_NE (dynamic_cast<CProfilerCabinet*> (cabinet), nullptr);
    // The module groups (in place of those of the empty catalog) hold all
    // three; no account is known yet.
    client.GetCatalogProducts()->clear();
    auto* group = client.GetCatalogProducts()->add (new TProductCategory());
    group->products.addArray ({ own, foreign, sameNameOtherAccount });
    EXPECT_FALSE (cabinet->AcceptsProduct (own));

    // The designer sends the author's accounts.
    juce::ValueTree settings ("settings"), accounts ("manufacturers"), account ("manufacturer0");
    settings.setProperty ("commandName", 1, nullptr);
    accounts.setProperty ("commandName", 19, nullptr);
    account.setProperty ("id", "17", nullptr).setProperty ("companyName", "Maker", nullptr);
    accounts.appendChild (account, nullptr);
    settings.appendChild (accounts, nullptr);
    client.HandleMasterMessage (settings);

    EXPECT_TRUE (cabinet->AcceptsProduct (own));
    EXPECT_FALSE (cabinet->AcceptsProduct (foreign));
    EXPECT_FALSE (cabinet->AcceptsProduct (sameNameOtherAccount));
    ASSERT_EQ (client.GetProfilerModules().size(), 1);
    EXPECT_EQ (client.GetProfilerModules()[0].name, "Pulse");

    // Its Add Modules menu offers the author's module alone (named with its
    // group, as another module of that name is in it), and its log names the
    // accounts and that module once.
    group->displayName = "Effects";
    LoginInfo login;
    login.email = "author@example.org";
    OmbrixWeb::GetInstance()->SetLoginInfo (login);
    client.SetTestModuleLaunchedForTest (true);
    auto* model = window.GetMenuBarModel();
    model->RebuildDesignerMenus();
    model->RebuildDesignerMenus();
    juce::StringArray offered;
    const auto modules = model->getMenuForIndex (2, {});
    for (juce::PopupMenu::MenuItemIterator it (modules, true); it.next();)
        if (it.getItem().subMenu == nullptr)
            offered.add (it.getItem().text);
    EXPECT_EQ (offered, juce::StringArray ("Pulse (Effects)")) << offered.joinIntoString ("|");
    // The start's lines are written once the engine has started.
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return ! JavaEngine::IsStartingInBackground(); }, 60000));
    TestSupport::PumpUntil ([] { return false; }, 50);
    const auto log = TestSupport::GetTestRoot().getChildFile ("home/.config/Ombrix Trellane/TrellaneTestClient.log").loadFileAsString();
    EXPECT_EQ (log.indexOf ("Initializing modules list: associated manufacturers"),
               log.lastIndexOf ("Initializing modules list: associated manufacturers")) << "once";
    EXPECT_TRUE (log.contains ("Manufacturer: id = <17> name = <Maker>  slug = <>  site = <>")) << log.getLastCharacters (2000);
    EXPECT_TRUE (log.contains ("Valid Profiler Module: name Pulse, manufacturer = Maker, manufacturer id = 17"));
    EXPECT_FALSE (log.contains ("Valid Profiler Module: name Drift"));
    client.SetTestModuleLaunchedForTest (false);
    OmbrixWeb::GetInstance()->SetLoginInfo ({});
}

// The package of the module under test is taken out of the module groups,
// from every group that lists it; the package name comes from the designer.
TEST (DesignerRack, TheModuleUnderTestsPackageLeavesTheModuleGroups)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto& groups = *client.GetCatalogProducts();
    groups.clear();   // in place of the groups of the empty catalog
    auto product = [] (const char* name, const char* package)
    {
        TRackProduct p;
        p.name = name;
        p.packageName = package;
        return p;
    };
    groups.add (new TProductCategory())->products.addArray ({ product ("Pulse", "com.maker.pulse"), product ("Drift", "com.other") });
    groups.add (new TProductCategory())->products.addArray ({ product ("Pulse", "com.maker.pulse"), product ("Sub", "com.maker.pulse.sub") });

    EXPECT_EQ (client.RemoveExtraModules ({}), 0);
    EXPECT_EQ (client.RemoveExtraModules ("com.maker.PULSE"), 0);

    juce::ValueTree settings ("settings"), package ("package");
    settings.setProperty ("commandName", 1, nullptr);
    package.setProperty ("commandName", 14, nullptr).setProperty ("package name", "com.maker.pulse", nullptr);
    settings.appendChild (package, nullptr);
    client.HandleMasterMessage (settings);
    ASSERT_EQ (groups[0]->products.size(), 1);
    EXPECT_EQ (groups[0]->products[0].name, "Drift");
    ASSERT_EQ (groups[1]->products.size(), 1);
    EXPECT_EQ (groups[1]->products[0].name, "Sub");
    EXPECT_EQ (client.RemoveExtraModules ("com.maker.pulse"), 0);

    // The downloads of a log-in build the groups anew from the catalog: the
    // module under test stays out of them.
    struct TDownloadedCatalog : public CModuleCatalogSource
    {
        juce::StringArray GetCategoryNames() override { return { "Effect" }; }
        std::vector<TCatalogModule> GetProducts() override { return products; }
        std::vector<TCatalogModule> products;
    };
    auto catalog = std::make_unique<TDownloadedCatalog>();
    const auto folder = TestSupport::GetTestRoot().getChildFile ("downloaded-modules");
    ASSERT_TRUE (folder.createDirectory());
    for (auto [name, packageName] : { std::pair { "Pulse", "com.maker.pulse" }, std::pair { "Drift", "com.other" } })
    {
        TCatalogModule module;
        module.product.productID = module.product.name = name;
        module.product.packageName = packageName;
        module.product.category = "Effect";
        const auto file = folder.getChildFile (juce::String (name) + ".module");
        ASSERT_TRUE (file.replaceWithText ("installed"));
        module.product.filePath = file.getFullPathName();
        catalog->products.push_back (module);
    }
    client.SetModuleCatalog (std::move (catalog));
    EXPECT_TRUE (client.PerformMenuItem (CommandIds::logIn));
    client.actionListenerCallback ("logged_in");
    client.actionListenerCallback ("all_product_downloads_done");
    juce::StringArray listed;
    for (auto* group : *client.GetCatalogProducts())
        for (auto& p : group->products)
            listed.add (p.name);
    EXPECT_EQ (listed, juce::StringArray ("Drift"));
}

// A test client makes its preset manager with the rack and enters it in the
// record; a rack preset saved, the rack cleared for a new preset and the
// preset loaded back keep the design pane's cabinet with the module under
// test and the test signals, which the preset never holds.
TEST (DesignerRack, ATestClientsPresetLoadKeepsTheModuleUnderTestAndTheTestSignals)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    // A preset on disk before the client starts: the scanner's first pass
    // finds it and its broadcast fills the manager's lists.
    const auto onDisk = juce::File (PresetDB::GetDefaultUserPresetFolder()).getChildFile ("User Presets/Start/Found.ombrixpreset");
    onDisk.getParentDirectory().createDirectory();
    {
        juce::ValueTree main ("main");
        main.setProperty ("presetName", "Found", nullptr);
        main.appendChild (juce::ValueTree ("cabinets"), nullptr);
        juce::FileOutputStream out (onDisk);
        main.writeToStream (out);
    }
    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* rack = client.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    auto* presets = rack->GetRecord()->presetManager;
    ASSERT_NE (presets, nullptr);
    ASSERT_NE (presets->GetDatabase(), nullptr);
    EXPECT_TRUE (presets->GetDatabase()->IsScanningEnabled());
    EXPECT_TRUE (TestSupport::PumpUntil ([presets] { return presets->GetCategoryCount ("Start") == 1; }, 20000));
    // The manager's browser: the drop list opens in the rack's window and
    // lists the preset found, the save window opens over that window.
    auto* browser = dynamic_cast<PresetDropList*> (presets->GetBrowser());
    ASSERT_NE (browser, nullptr);
    // The drop list's opening and closing reach the windows of the rack's
    // modules through the preset manager, which the rack names.
    ASSERT_EQ (rack->presetMessages, static_cast<juce::ActionBroadcaster*> (presets));
    struct Heard : juce::ActionListener
    {
        juce::StringArray messages;
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    } heard;
    rack->presetMessages->addActionListener (&heard);
    const juce::ScopeGuard stopHearing { [&] { presets->removeActionListener (&heard); } };
    ASSERT_TRUE (presets->SetCurrentCategory ("Start"));
    EXPECT_TRUE (presets->ShowPresetList (rack, 0));
    EXPECT_EQ (browser->getParentComponent(), rack->getTopLevelComponent());
    EXPECT_EQ (browser->GetPresetModel().GetRowText (0), "Found");
    browser->HideDropList (true);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return heard.messages.contains ("preset-drop-hiding"); }, 2000));
    EXPECT_EQ (heard.messages.joinIntoString (","), "preset-drop-showing,preset-drop-hiding");
    presets->ShowSavePresetWindow (false, {}, nullptr);
    auto& saveWindow = browser->GetSaveWindow();
    ASSERT_TRUE (saveWindow.IsOpen());
    EXPECT_EQ (saveWindow.GetDialog()->getTopLevelComponent(), rack->getTopLevelComponent());
    saveWindow.GetDialog()->Close();
    // The module menu's presets now have the database to keep them in.
    auto* modulePresets = dynamic_cast<RackPresetServices*> (rack->presetServices);
    ASSERT_NE (modulePresets, nullptr);
    EXPECT_EQ (modulePresets->GetDatabase(), presets->GetDatabase());
    client.GetDesignPanel()->SetTestMode (true);
    auto* design = rack->GetCabinet (0);
    ASSERT_NE (design, nullptr);
    juce::Array<Module*> kept;
    for (int i = 0; i < design->GetNumModules(); ++i)
        kept.add (design->GetModule (i));
    ASSERT_FALSE (kept.isEmpty());
    if (auto* signals = client.GetDesignPanel()->GetTestSignalsModule())
    {
        EXPECT_TRUE (kept.contains (signals));
    }
    rack->AddCabinet (-1, false);

    PresetInfo info;
    info.collection = PresetManager::userCollectionName;
    info.category = "Client";
    info.name = info.displayName = "Kept";
    info.presetID = juce::Uuid().toString();
    info.location = presets->GetUserPresetFilePath (info.collection, info.category, info.name);
    ASSERT_TRUE (presets->SavePreset (info));
    juce::MemoryBlock bytes;
    juce::File (info.location).loadFileAsData (bytes);
    const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    const auto cabinets = tree.getChildWithName ("cabinets");
    ASSERT_EQ (cabinets.getNumChildren(), 1);
    EXPECT_EQ (cabinets.getChild (0).getType().toString(), "cabinet_1");

    presets->NewPreset();
    ASSERT_EQ (rack->GetCabinetCount(), 1);
    ASSERT_TRUE (presets->LoadPresetFile (info.location, false));
    ASSERT_EQ (rack->GetCabinetCount(), 2);
    EXPECT_EQ (rack->GetCabinet (0), design);
    ASSERT_EQ (design->GetNumModules(), kept.size());
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ (design->GetModule (i), kept[i]);
    EXPECT_EQ (rack->CountModules (true), kept.size());
    juce::File (info.location).getParentDirectory().deleteRecursively();
    onDisk.getParentDirectory().deleteRecursively();
    client.GetDesignPanel()->SetTestMode (false);
}

// The designer's rack owns one module information box; shown for a module
// whose class the catalog knows, it opens over the main interface.
TEST (DesignerRack, TheRacksInformationBoxShowsACatalogModuleOverTheMainInterface)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* rack = controller.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    OmbrixWeb::GetInstance()->GetCatalog().ParseProductJSON (juce::JSON::parse (
        R"({"id": 155, "name": "Dual Filter", "type": "modules", "package_name": "com.example.pub", "class_name": "DualFilter",
            "manufacturer_name": "Zorvik", "icon_id": "0"})"));

    JavaModule module (controller.GetOmbrixObjects(), false);
    juce::ValueTree info ("info");
    info.setProperty ("class", "com/example/pub/DualFilter", nullptr);
    info.setProperty ("buildNumber", 7, nullptr);
    module.ReadModuleInfo (info);
    rack->ShowAboutModule (&controller, &module);

    auto& box = rack->GetAboutModuleBox();
    ASSERT_NE (box.GetWindow(), nullptr);
    EXPECT_TRUE (box.GetWindow()->IsOpen());
    EXPECT_EQ (box.GetModuleName().getText(), "Dual Filter");
    EXPECT_EQ (box.GetBuildNumber().getText(), "7");
    EXPECT_TRUE (window.isParentOf (box.GetWindow())) << "over the main window";
    box.GetWindow()->Close();
}

// Redo is offered only while the history holds a step to redo: the module's
// history in the designer, the rack's in a test client. Ctrl+Y with nothing
// to redo is not taken; in the client it leaves the view of the rack where
// it is. A client has no source pane, so the debugger's steps are not its
// commands.
TEST (DesignerRack, RedoIsOfferedOnlyWhileTheHistoryHoldsAStepToRedo)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    using namespace DesignerRackTests;
    auto offered = [] (CMainInterface& controller, int id)
    {
        juce::ApplicationCommandInfo info (id);
        controller.getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };
    const juce::KeyPress ctrlY ('y', juce::ModifierKeys::commandModifier, 0);

    {
        CMainWindow window ("Ombrix Trellane", "", {});
        auto& designer = window.GetMainInterface();
        auto& module = *designer.GetModule();
        EXPECT_FALSE (offered (designer, CommandIds::editRedo)) << "a new project";
        ASSERT_NE (module.AddNewControl (1, { 40, 40 }, true, {}, false, false, true), nullptr);
        designer.GetUndoManager (false)->beginNewTransaction();
        EXPECT_FALSE (offered (designer, CommandIds::editRedo)) << "after an edit";
        ASSERT_TRUE (designer.PerformMenuItem (CommandIds::editUndo));
        EXPECT_EQ (module.GetControls().size(), 0);
        EXPECT_TRUE (offered (designer, CommandIds::editRedo)) << "after its undo";
        EXPECT_TRUE (designer.InvokeCommandForKeyPress (ctrlY));
        EXPECT_EQ (module.GetControls().size(), 1);
        EXPECT_FALSE (offered (designer, CommandIds::editRedo)) << "after its redo";
        EXPECT_FALSE (designer.InvokeCommandForKeyPress (ctrlY));
    }

    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* rack = client.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    EXPECT_FALSE (offered (client, CommandIds::editRedo)) << "an empty rack history";
    int moved = 0;
    rack->GetUndoManager().beginNewTransaction ("Move Module");
    rack->GetUndoManager().perform (new CountedStep (moved));
    EXPECT_FALSE (offered (client, CommandIds::editRedo)) << "after a step";

    client.GetDesignPanel()->CenterModule();
    const auto aside = rack->getPosition() + juce::Point<int> (37, 21);
    rack->setTopLeftPosition (aside);
    EXPECT_FALSE (client.InvokeCommandForKeyPress (ctrlY));
    EXPECT_EQ (rack->getPosition(), aside) << "a redo of nothing centred the rack";
    EXPECT_EQ (moved, 1);

    ASSERT_TRUE (client.PerformMenuItem (CommandIds::editUndo));
    EXPECT_EQ (moved, 0);
    EXPECT_TRUE (offered (client, CommandIds::editRedo)) << "after its undo";

    for (int step : { CommandIds::debugStepIn, CommandIds::debugStepOver, CommandIds::debugStepOut,
                      CommandIds::debugDeleteBreakpoints })
        EXPECT_FALSE (client.PerformMenuItem (step)) << step;
}
