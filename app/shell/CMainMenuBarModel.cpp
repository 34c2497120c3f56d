/*
 * Builds the main menu bar and refills its menus from the live state of the shared services
 * object. It works in two modes: a designer has six menus, and a client has four with different
 * contents. The constructor and every change message refill the whole set for the current mode,
 * while activating the bar refills only the one menu that goes stale unannounced. The builders
 * write into member menus, the bar reads copies of them by index, and a picked id is passed on to
 * the main interface. Names and menus are matched purely by position, so both lists must keep the
 * same order.
 */
#include "app/shell/CMainMenuBarModel.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"

using namespace CommandIds;

CMainMenuBarModel::CMainMenuBarModel (CGlobalsServer* services)
    : CGlobalsClient (services)
{
    // These names must line up one for one with topLevelMenus, which is filled elsewhere: index 2
    // is the modules menu for a client but the build menu for a designer.
    if (IsClient())
        menuNames = { Translate ("menu:edit"), Translate ("menu:view"), Translate ("menu:modules"), Translate ("menu:polyphony") };
    else
        menuNames = { Translate ("menu:file"), Translate ("menu:edit"), Translate ("menu:build"),
                      Translate ("menu:debug"), Translate ("menu:view"), Translate ("menu:help") };

    // Runs after the names are set, so the bar has both names and filled menus from the start.
    // Despite its name it handles the client mode too.
    RebuildDesignerMenus();
}

CMainMenuBarModel::~CMainMenuBarModel() = default;

//==============================================================================
bool CMainMenuBarModel::IsClient()
{
    auto* services = GetGlobalsServer();
    // A true result also proves that the services pointer is not null. The builders rely on this
    // when they use services unchecked inside their client branches.
    return services != nullptr && services->IsAnyClient();
}

bool CMainMenuBarModel::IsBusy()
{
    auto* services = GetGlobalsServer();
    return services != nullptr && services->IsTestModeRunning();
}

// The phase steers the Build menu: 0 is shown there as building, 1 as running and 2 as idle.
// Without services it reports 2, so the menu looks idle rather than blocked.
int CMainMenuBarModel::GetPhase()
{
    auto* services = GetGlobalsServer();
    return services != nullptr ? services->GetTestModePhase() : 2;
}

// Fills the item by hand instead of using JUCE's addCommandItem, which would take the text,
// enabled state and tick from the command's registered info. Here the caller decides all three,
// and the manager still supplies the shortcut text and invokes the command when the item is
// picked.
void CMainMenuBarModel::AddCommandItem (juce::PopupMenu& menu, int id, const juce::String& text, bool enabled, bool ticked)
{
    auto* services = GetGlobalsServer();

    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.isEnabled = enabled;
    item.isTicked = ticked;
    // With a null manager the item shows no shortcut, and a pick is reported only through
    // menuItemSelected.
    item.commandManager = services != nullptr ? services->GetCommandManager() : nullptr;
    menu.addItem (std::move (item));
}

// Shared by both modes of the View menu. The caller works out the three enabled flags, because a
// client also requires its module to be launched before zooming in or out.
void CMainMenuBarModel::AddZoomItems (juce::PopupMenu& menu, bool enabledIn, bool enabledOut, bool enabledReset)
{
    auto* services = GetGlobalsServer();
    const float zoom = services != nullptr ? services->GetDesignZoom() : 1.0f;

    // The key texts stand beside the items without a command manager.
    auto addZoomItem = [&menu] (int id, const char* key, const char* keyText, bool enabled)
    {
        juce::PopupMenu::Item item (Translate (key));
        item.itemID = id;
        item.isEnabled = enabled;
        item.shortcutKeyDescription = keyText;
        menu.addItem (std::move (item));
    };
    addZoomItem (viewZoomIn, "menu_view:zoom in", "Ctrl +", enabledIn);
    addZoomItem (viewZoomOut, "menu_view:zoom out", "Ctrl -", enabledOut);

    // The translated text carries a $PCT$ placeholder for the current zoom as a whole percentage:
    // a zoom of 1.25 gives 125, and the fallback of 1.0 gives 100.
    auto resetText = Translate ("menu_view:unzoom").replace ("$PCT$", juce::String (juce::roundToInt (zoom * 100.0f)));
    menu.addItem (viewUnzoom, resetText, enabledReset, false);
}

//==============================================================================
juce::StringArray CMainMenuBarModel::getMenuBarNames()
{
    return menuNames;
}

juce::PopupMenu CMainMenuBarModel::getMenuForIndex (int menuIndex, const juce::String&)
{
    // Hands out a copy, so a later rebuild of the member menu does not alter one the bar already
    // holds. A null entry yields an empty menu.
    if (auto* menu = topLevelMenus[menuIndex])
        return *menu;
    return {};
}

void CMainMenuBarModel::menuItemSelected (int menuItemId, int)
{
    if (mainInterface != nullptr)
        mainInterface->PerformMenuItem (menuItemId);
}

void CMainMenuBarModel::menuBarActivated (bool)
{
    // The flag is ignored, so the refresh happens both when the bar becomes active and when it
    // stops being active. Only the cheap, quickly outdated menu is rebuilt here; the others wait
    // for a change message.
    if (IsClient())
        RebuildTestClientMenus();
    else
    {
        // Save follows the project's changes, which announce nothing here.
        BuildFileMenu();
        menuItemsChanged();
    }
}

void CMainMenuBarModel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The sender is not looked at: a message from any broadcaster this model listens to rebuilds
    // the full set.
    RebuildDesignerMenus();
}

//==============================================================================
void CMainMenuBarModel::RebuildDesignerMenus()
{
    if (IsClient())
    {
        BuildTestClientViewMenus();
    }
    else
    {
        // The entries point at member menus, so a later rebuild of one menu shows up here without
        // touching this list. The order must match the designer names set in the constructor.
        topLevelMenus = { &fileMenu, &editMenu, &buildMenu, &debugMenu, &viewMenu, &helpMenu };
        BuildFileMenu();
        BuildEditMenu();
        BuildBuildMenu();
        BuildDebugMenu();
        BuildViewMenu();
        BuildHelpMenu();
    }

    // JUCE delivers this notice asynchronously, so several rebuilds in a row can end in a single
    // refresh of the bar.
    menuItemsChanged();
}

void CMainMenuBarModel::RebuildTestClientMenus()
{
    // Refreshes just the Edit menu, whose undo and redo texts change with each action in the rack.
    BuildEditMenu();
    menuItemsChanged();
}

void CMainMenuBarModel::BuildTestClientViewMenus()
{
    // Same order as the client names in the constructor; a menu added here needs a name at the
    // same index there.
    topLevelMenus = { &editMenu, &viewMenu, &modulesMenu, &polyphonyMenu };
    BuildEditMenu();
    BuildViewMenu();
    BuildTestClientModulesMenu();
    BuildPolyphonyMenu();
}

//==============================================================================
void CMainMenuBarModel::BuildFileMenu()
{
    const bool busy = IsBusy();
    auto* services = GetGlobalsServer();

    // The menu is a member that is filled again and again, so it has to be emptied first or each
    // rebuild would append a second set of rows. The other builders do the same.
    fileMenu.clear();
    fileMenu.addItem (fileNew, Translate ("menu:new"), ! busy);
    AddCommandItem (fileMenu, fileOpen, Translate ("menu:open"), ! busy);

    juce::PopupMenu recent;
    if (services != nullptr)
    {
        const auto& files = services->GetRecentFiles();
        // The stored list may be longer than the configured maximum, and the smaller number wins:
        // 12 files with a maximum of 10 give 10 rows. Each id is recentFilesFirst plus the index,
        // so the id alone tells which file was picked.
        const int count = juce::jmin (files.size(), services->GetMaxRecentFiles());
        for (int i = 0; i < count; ++i)
            recent.addItem (recentFilesFirst + i, files[i], ! busy);
    }
    fileMenu.addSubMenu (Translate ("menu:recent"), recent, ! busy);

    fileMenu.addSeparator();
    // Nothing to save while the project is as it was last saved or opened.
    AddCommandItem (fileMenu, fileSave, Translate ("menu:save"), services != nullptr && services->IsProjectModified());
    // Save as and Exit stay enabled during a test run, unlike New, Open and the recent files.
    fileMenu.addItem (fileSaveAs, Translate ("menu:save as"), true);
    fileMenu.addSeparator();
    fileMenu.addItem (fileExit, Translate ("menu:exit"), true);
}

void CMainMenuBarModel::BuildEditMenu()
{
    auto* services = GetGlobalsServer();
    editMenu.clear();

    // The designer's undo history, or the test rack's once the module under
    // test runs in it.
    juce::UndoManager* undo = nullptr;
    if (IsClient())
    {
        // No null check is needed, since IsClient() is only true with services present. If there
        // is no rack or the module is not launched, undo stays null and both rows below appear
        // disabled.
        auto* rack = services->GetCabinetManager();
        if (rack != nullptr && services->IsTestModuleLaunched())
            undo = &rack->GetUndoManager();
    }
    else if (services != nullptr)
        undo = services->GetUndoManager (false);

    auto undoText = Translate ("menu:undo");
    auto redoText = Translate ("menu:redo");
    const bool canUndo = undo != nullptr && undo->canUndo();
    const bool canRedo = undo != nullptr && undo->canRedo();
    // The description is added only when there is something to undo, for example "Undo" plus
    // "Move" becomes "Undo Move". Otherwise the bare word is shown disabled.
    AddCommandItem (editMenu, editUndo, canUndo ? undoText + " " + undo->getUndoDescription() : undoText, canUndo);
    AddCommandItem (editMenu, editRedo, canRedo ? redoText + " " + undo->getRedoDescription() : redoText, canRedo);
    editMenu.addSeparator();

    if (IsClient())
    {
        const bool launched = services->IsTestModuleLaunched();
        AddCommandItem (editMenu, editTempo, Translate ("menu:tempo"), launched);
        editMenu.addSeparator();
        AddCommandItem (editMenu, editScreenshot, Translate ("menu:screenshot"), true);
        AddCommandItem (editMenu, editScreenshotHiRes, Translate ("menu:screenshotHiRes"), true);
        // Ends the client's version here; find, the skin editor and the preferences belong to the
        // designer alone.
        return;
    }

    AddCommandItem (editMenu, editFind, Translate ("menu:find"), true);
    editMenu.addItem (editSkinEditor, Translate ("menu:skinEditor"), true);
    editMenu.addSeparator();
    editMenu.addItem (editPreferences, Translate ("menu:prefs"), true);
}

void CMainMenuBarModel::BuildBuildMenu()
{
    auto* services = GetGlobalsServer();
    const int phase = GetPhase();
    const bool idle = phase == 2;

    buildMenu.clear();
    AddCommandItem (buildMenu, buildCompile, Translate ("menu:compile"), idle);

    // The debugger row is left out entirely, not just disabled, while building or running.
    if (phase > 1)
        AddCommandItem (buildMenu, buildDebug, Translate ("menu:debugger"), true);

    // One slot with three faces: in phase 1 it stops the run, in phase 0 it is a disabled notice
    // that a build is under way, and otherwise it starts test mode. The command id changes with
    // the text, so the row always triggers what it says.
    if (phase == 1)
        AddCommandItem (buildMenu, debugStop, Translate ("menu:stop running"), true);
    else if (phase == 0)
        AddCommandItem (buildMenu, buildRun, Translate ("menu:building"), false);
    else
        AddCommandItem (buildMenu, buildRun, Translate ("menu:test mode"), true);

    AddCommandItem (buildMenu, buildProfile, Translate ("menu:profile"), idle);
    buildMenu.addSeparator();
    buildMenu.addItem (buildExportSource, Translate ("menu:export source"), true);

    const bool background = services != nullptr && services->IsBackgroundBuild();
    // Publishing is also allowed during phase 0 if that build runs in the background; a foreground
    // build or a running test blocks it.
    AddCommandItem (buildMenu, buildPublish, Translate ("menu:publish"), idle || (phase == 0 && background));
    buildMenu.addSeparator();
    AddCommandItem (buildMenu, buildClearTestSettings, Translate ("menu.clearTestSettings"),
                    services != nullptr && services->HasTestModeSettings() && idle);
}

void CMainMenuBarModel::BuildDebugMenu()
{
    auto* services = GetGlobalsServer();
    const bool paused = services != nullptr && services->IsDebuggeeStopped();
    const bool running = services != nullptr && services->IsDebuggeeRunning();
    const bool debugging = services != nullptr && services->IsDebugging();

    debugMenu.clear();
    // Resume shares its command id with the debugger row of the Build menu, and Stop below shares
    // debugStop with that menu's stop row, so each pair leads to one command.
    AddCommandItem (debugMenu, buildDebug, Translate ("menu_debug:resume"), paused);
    AddCommandItem (debugMenu, debugPause, Translate ("menu_debug:pause"), running);
    AddCommandItem (debugMenu, debugStop, Translate ("menu_debug:stop"), debugging);
    debugMenu.addSeparator();
    AddCommandItem (debugMenu, debugStepIn, Translate ("menu_debug:stepIn"), paused);
    AddCommandItem (debugMenu, debugStepOver, Translate ("menu_debug:stepOver"), paused);
    AddCommandItem (debugMenu, debugStepOut, Translate ("menu_debug:stepOut"), paused);
    debugMenu.addSeparator();
    AddCommandItem (debugMenu, debugDeleteBreakpoints, Translate ("menu_debug:deleteBreakpoints"), true);
}

void CMainMenuBarModel::BuildViewMenu()
{
    auto* services = GetGlobalsServer();
    viewMenu.clear();

    const bool canZoomIn = services != nullptr && services->CanZoomIn();
    const bool canZoomOut = services != nullptr && services->CanZoomOut();
    const bool zoomed = services != nullptr && services->IsZoomed();

    if (IsClient())
    {
        const bool launched = services->IsTestModuleLaunched();
        AddZoomItems (viewMenu, canZoomIn && launched, canZoomOut && launched, zoomed);
        viewMenu.addSeparator();
        AddCommandItem (viewMenu, viewVirtualKeyboard, Translate ("menu:qjx"), true);
        return;
    }

    // When a pane layout can be restored, one restore row takes the place of the five pane rows.
    if (services != nullptr && services->CanRestorePaneLayout())
    {
        AddCommandItem (viewMenu, viewRestore, Translate ("menu_view:restore"), true);
    }
    else
    {
        struct PaneItem { int id; const char* key; juce::Component* pane; };
        auto* controller = services != nullptr ? services->GetMainInterface() : nullptr;
        const PaneItem items[] = {
            { viewControls,   "menu_view:controls",   controller != nullptr ? controller->GetControlsPaneHolder() : nullptr },
            { viewDesign,     "menu_view:design",     controller != nullptr ? controller->GetDesignPaneHolder() : nullptr },
            { viewProperties, "menu_view:properties", controller != nullptr ? controller->GetPropertiesPaneHolder() : nullptr },
            { viewSource,     "menu_view:source",     controller != nullptr ? controller->GetSourcePaneHolder() : nullptr },
            { viewOutput,     "menu_view:output",     controller != nullptr ? controller->GetOutputPaneHolder() : nullptr },
        };
        // Each row is ticked while its pane is visible. The rows stay enabled either way, so a
        // hidden pane can still be chosen.
        for (const auto& item : items)
            AddCommandItem (viewMenu, item.id, Translate (item.key), true,
                            services != nullptr && services->IsPaneVisible (item.pane));
    }

    viewMenu.addSeparator();
    AddZoomItems (viewMenu, canZoomIn, canZoomOut, zoomed);
    viewMenu.addSeparator();

    const float grid = services != nullptr ? services->GetGridSize() : 0.0f;
    const int snap = services != nullptr ? services->GetSnapOptions() : 0;
    juce::PopupMenu gridMenu;
    // Zero or less means no grid, which ticks this row and disables the four snap rows below.
    AddCommandItem (gridMenu, gridOff, Translate ("submenu_grid:off"), true, grid <= 0.0f);
    AddCommandItem (gridMenu, grid10, Translate ("submenu_grid:10"), true, juce::approximatelyEqual (grid, 10.0f));
    AddCommandItem (gridMenu, grid20, Translate ("submenu_grid:20"), true, juce::approximatelyEqual (grid, 20.0f));
    // The size is a float and 14.4 has no exact binary form, hence the tolerant comparison. A size
    // that matches no row, such as 15, leaves all four unticked.
    AddCommandItem (gridMenu, gridHp, Translate ("submenu_grid:hp"), true, juce::approximatelyEqual (grid, 14.4f));
    gridMenu.addSeparator();
    // The snap options are a bit mask: 1 left, 2 right, 4 top, 8 bottom. A value of 5 ticks left
    // and top. Ticks remain while the grid is off, though the rows are disabled.
    gridMenu.addItem (snapLeft, Translate ("menu_grid:snapLeft"), grid > 0.0f, (snap & 1) != 0);
    gridMenu.addItem (snapRight, Translate ("menu_grid:snapRight"), grid > 0.0f, (snap & 2) != 0);
    gridMenu.addItem (snapTop, Translate ("menu_grid:snapTop"), grid > 0.0f, (snap & 4) != 0);
    gridMenu.addItem (snapBottom, Translate ("menu_grid:snapBottom"), grid > 0.0f, (snap & 8) != 0);
    viewMenu.addSubMenu (Translate ("menu_grid"), gridMenu, true);
}

void CMainMenuBarModel::BuildHelpMenu()
{
    helpMenu.clear();
    helpMenu.addItem (helpManual, Translate ("menu:manual"), true);
    helpMenu.addSeparator();
    helpMenu.addItem (helpAbout, Translate ("menu:about"), true);
}

void CMainMenuBarModel::BuildTestClientModulesMenu()
{
    auto* services = GetGlobalsServer();
    modulesMenu.clear();

    if (services == nullptr)
        return;

    // The checks run from the most temporary state down, and each one returns with a single row in
    // place of the module list. Login comes first, so its notice wins if a download is reported as
    // well.
    if (services->IsLoggingIn())
    {
        AddCommandItem (modulesMenu, logIn, Translate ("menu:loggingIn"), false);
        return;
    }

    if (services->IsDownloadingModules())
    {
        AddCommandItem (modulesMenu, logIn, Translate ("menu:downloadingModules"), false);
        return;
    }

    const bool launched = services->IsTestModuleLaunched();
    auto* groups = services->GetCatalogProducts();
    int modules = 0;
    if (groups != nullptr)
        for (auto* group : *groups)
            modules += group->products.size();
    // A null catalog counts as zero modules and leaves here too, which is why groups can be used
    // without a check from this point on.
    if (modules == 0 || ! services->IsUserLoggedIn())
    {
        AddCommandItem (modulesMenu, logIn, Translate ("menu:noModules"), launched);
        return;
    }

    // The catalog's module groups; a profiling client offers only the
    // author's own modules, which its controller knows from the accounts the
    // designer sent.
    const bool profiling = services->IsProfileClient();
    // Null when the services object is not a CMainInterface. A profiling client then has no way to
    // tell its modules apart, so the loop below skips them all.
    auto* controller = dynamic_cast<CMainInterface*> (services);
    // The named categories, then those the catalog adds, then the two marked
    // groups (in development, in beta); menu ids follow the list's order.
    if (profiling && controller != nullptr && ! bProfilerModulesLogged && services->HasManufacturers())
    {
        // Set before logging so that later rebuilds of the menu do not write the same list again.
        // The condition waits for the manufacturers to be present, so an early rebuild does not
        // use up the one chance.
        bProfilerModulesLogged = true;
        LogProfilerModules (*groups, *controller);
    }
    const int groupCount = juce::jmin (groups->size(), CMainInterface::maxModuleGroups);
    // Holds catalog indices in display order. If numNamedRows were 3, numRows 5 and there were 7
    // groups, the result would be 0, 1, 2, 5, 6, 3, 4.
    juce::Array<int> order;
    for (int g = 0; g < groupCount; ++g)
        if (g < ModuleCategories::numNamedRows || g >= ModuleCategories::numRows)
            order.add (g);
    for (int g = ModuleCategories::numNamedRows; g < juce::jmin (groupCount, ModuleCategories::numRows); ++g)
        order.add (g);
    for (int g : order)
    {
        const auto& group = *groups->getUnchecked (g);
        juce::PopupMenu groupMenu;
        for (int i = 0; i < group.products.size(); ++i)
        {
            const auto& product = group.products.getReference (i);
            if (profiling && (controller == nullptr || ! controller->IsProfilerModule (product.name, product.manufacturerID)))
                continue;
            // The product counts itself, so a unique name gives 1 and only 2 or more needs a
            // suffix. Case is ignored: "Mixer" and "mixer" in one group both get one. The suffix
            // is the maker's name, or the group's name in a profiling client.
            int sameName = 0;
            for (auto& other : group.products)
                sameName += other.name.equalsIgnoreCase (product.name) ? 1 : 0;
            auto text = product.name;
            if (sameName > 1)
                text << " (" << (profiling ? group.displayName : product.manufacturer) << ")";
            // The id is built from catalog positions, not from the row shown: product 3 of group 2
            // gets the first id plus twice the group size limit plus 3. Reordered groups and
            // skipped products therefore do not shift any id. Indices must stay below that limit,
            // or ids would run into the next group's range.
            AddCommandItem (groupMenu, testClientModulesFirst + g * ModuleCategories::maximumProductsPerCategory + i, text, launched);
        }
        // Drops groups that are empty or whose products were all filtered out for a profiling
        // client.
        if (groupMenu.getNumItems() > 0)
            modulesMenu.addSubMenu (group.displayName, groupMenu, true);
    }
}

// Writes the known manufacturers first and then the modules that pass IsProfilerModule, the same
// test the menu uses. Both arguments are references, so the caller checks for null before calling.
void CMainMenuBarModel::LogProfilerModules (const juce::OwnedArray<TProductCategory>& groups, CMainInterface& controller)
{
    LogLine ("Initializing modules list: associated manufacturers");
    juce::Array<ManufacturerInfo> makers;
    controller.GetManufacturers (makers);
    for (const auto& maker : makers)
        LogLine ("Manufacturer: id = <" + maker.id + "> name = <" + maker.name + ">  slug = <" + maker.slug
                 + ">  site = <" + maker.website + ">");

    for (int g = 0; g < juce::jmin (groups.size(), ModuleCategories::numRows); ++g)
        for (const auto& product : groups.getUnchecked (g)->products)
            if (controller.IsProfilerModule (product.name, product.manufacturerID))
                LogLine ("Valid Profiler Module: name " + product.name + ", manufacturer = " + product.manufacturer
                         + ", manufacturer id = " + product.manufacturerID);
}

void CMainMenuBarModel::BuildPolyphonyMenu()
{
    auto* services = GetGlobalsServer();
    const bool launched = services != nullptr && services->IsTestModuleLaunched();
    // Without services the tick falls on 8 and all rows are disabled.
    const int polyphony = services != nullptr ? services->GetPolyphony() : 8;

    polyphonyMenu.clear();
    // Ids start at polyphonyFirst for one voice, so the voice count is the id's offset plus one:
    // 16 voices sit at offset 15. A polyphony outside 1 to 16 leaves no row ticked.
    for (int voices = 1; voices <= 16; ++voices)
        AddCommandItem (polyphonyMenu, polyphonyFirst + voices - 1, juce::String (voices), launched, voices == polyphony);
}
