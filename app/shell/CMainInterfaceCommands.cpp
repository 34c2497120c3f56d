// The main window's commands: the command table per role, key bindings and
// the one dispatcher that menus, keys, pane buttons and context menus share.

#include "app/shell/CMainInterface.h"
#include "platform/TranslationTable.h"
#include "source/CSourcePane.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "app/shell/CMainMenuBarModel.h"
#include "app/shell/CProjectPrompts.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "services/TimeStampLogger.h"
#include "web/OmbrixWeb.h"
#include "web/client/BrowserSeam.h"

namespace
{
    using namespace CommandIds;

    // What getAllCommands offers to the command manager in the designer. PerformMenuItem also
    // handles ids that are not listed here, such as debugResume, buildPublish and the grid sizes;
    // those are reached as plain ids, not as commands of the manager. A new key binding needs its
    // command in this table.
    const juce::CommandID designerCommands[] = {
        fileNew, fileSave, fileSaveAs, fileOpen, fileExit, editUndo, editRedo, editSkinEditor, editPreferences,
        editFind, viewDesign, viewControls, viewProperties, viewSource, viewOutput, viewZoomIn, zoomInEquals,
        viewZoomOut, zoomInAlternative, zoomOutAlternative, findNext, findPrevious, buildCompile, buildRun,
        buildExportSource, buildRenderModule, buildDebug, debugPause, debugStop, debugStepIn, debugStepOver,
        debugStepOut, debugDeleteBreakpoints, toggleBreakpoint, helpAbout, helpManual, bringToFront, sendToBack,
        bringForward, sendBackwards, toggleSelectionRects, selectAll, openFileMenu, openEditMenu, openBuildMenu,
        openViewMenu, openHelpMenu
    };

    // Each entry must also appear in IsDescribedInTestClient, or getCommandInfo leaves it without
    // a text.
    const juce::CommandID testClientCommands[] = {
        editUndo, editRedo, viewZoomIn, zoomInEquals, viewZoomOut, zoomInAlternative, zoomOutAlternative,
        viewVirtualKeyboard
    };

    // The translation key of every command that has command information.
    const char* GetCommandKey (juce::CommandID id)
    {
        switch (id)
        {
            case fileNew:               return "menu:new";
            case fileOpen:              return "menu:open";
            case fileSave:              return "menu:save";
            case fileSaveAs:            return "menu:save as";
            case fileExit:              return "menu:exit";
            case editUndo:              return "menu:undo";
            case editRedo:              return "menu:redo";
            case editFind:              return "menu:find";
            case editSkinEditor:        return "menu:skinEditor";
            case editPreferences:       return "menu:prefs";
            case buildCompile:          return "menu:compile";
            case buildRun:              return "menu:test mode";
            case buildDebug:            return "menu:debugger";
            case buildExportSource:     return "menu:export source";
            case buildRenderModule:     return "menu:render module";
            case debugResume:           return "menu_debug:resume";
            case debugPause:            return "menu_debug:pause";
            case debugStop:             return "menu_debug:stop";
            case debugStepIn:           return "menu_debug:stepIn";
            case debugStepOver:         return "menu_debug:stepOver";
            case debugStepOut:          return "menu_debug:stepOut";
            case debugDeleteBreakpoints: return "menu_debug:deleteBreakpoints";
            case viewControls:          return "menu_view:controls";
            case viewDesign:            return "menu_view:design";
            case viewProperties:        return "menu_view:properties";
            case viewSource:            return "menu_view:source";
            case viewOutput:            return "menu_view:output";
            // The alternative zoom ids exist so that several keys can mean one step; they share
            // one text and, in getCommandInfo, one enabled state.
            case viewZoomIn:
            case zoomInEquals:
            case zoomInAlternative:     return "menu_view:zoom in";
            case viewZoomOut:
            case zoomOutAlternative:    return "menu_view:zoom out";
            case viewUnzoom:            return "menu_view:unzoom";
            case viewVirtualKeyboard:   return "menu:qjx";
            case helpAbout:             return "menu:about";
            case helpManual:            return "menu:manual";
            case openFileMenu:          return "menu:file";
            case openEditMenu:          return "menu:edit";
            case openBuildMenu:         return "menu:build";
            case openViewMenu:          return "menu:view";
            case openHelpMenu:          return "menu:help";
            case findNext:              return "menu:findNext";
            case findPrevious:          return "menu:findPrev";
            case toggleBreakpoint:      return "toggle.breakpoint";
            case bringToFront:          return "menu_popup:bring to front";
            case sendToBack:            return "menu_popup:send to back";
            case bringForward:          return "menu_popup:bring forward";
            case sendBackwards:         return "menu_popup:send backwards";
            case toggleSelectionRects:  return "menu_popup:selection_rects";
            case selectAll:             return "module_popup:select all";
            // Null tells getCommandInfo to supply no information for this id.
            default:                    return nullptr;
        }
    }

    // GetCommandKey does not look at the role, so this second filter keeps designer commands from
    // being described in a client.
    bool IsDescribedInTestClient (juce::CommandID id)
    {
        for (auto described : { editUndo, editRedo, viewZoomIn, zoomInEquals, zoomInAlternative, viewZoomOut,
                                zoomOutAlternative, viewUnzoom, viewVirtualKeyboard })
            if (id == described)
                return true;
        return false;
    }

    bool IsRackCommand (juce::CommandID id)
    {
        // Both ends are included, so every id between these two counts as a rack command; a new
        // rack command has to be numbered inside the range.
        return id >= CabinetMgr::addEmptyCabinetCommand && id <= CabinetMgr::randomizeModuleCommand;
    }

    // Accepts null, which GetEditUndoManager returns for a client without a cabinet manager; Undo
    // is then simply disabled.
    bool CanUndoWith (juce::UndoManager* manager) { return manager != nullptr && manager->canUndo(); }
    bool CanRedoWith (juce::UndoManager* manager) { return manager != nullptr && manager->canRedo(); }
}

//==============================================================================
juce::ApplicationCommandTarget* CMainInterface::getNextCommandTarget()
{
    // Ends the chain: a command not handled here is passed to no further target.
    return nullptr;
}

void CMainInterface::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    if (IsAnyClient())
        commands.addArray (testClientCommands, (int) std::size (testClientCommands));
    else
        commands.addArray (designerCommands, (int) std::size (designerCommands));
}

void CMainInterface::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& result)
{
    // On an early return the result keeps whatever the caller put in it.
    const auto* key = GetCommandKey (id);
    if (key == nullptr || (IsAnyClient() && ! IsDescribedInTestClient (id)))
        return;

    // Phase 2 is the one treated as idle, here and in PerformMenuItem; compiling and rendering are
    // offered only in it.
    const bool idle = GetTestModePhase() == 2;
    const bool paused = IsDebuggingAndPaused();
    bool disabled = false;

    switch (id)
    {
        case fileNew:            disabled = IsTestModeRunning(); break;
        case fileSave:           disabled = ! IsProjectModified(); break;
        case editUndo:           disabled = ! CanUndoWith (GetEditUndoManager()); break;
        case editRedo:           disabled = ! CanRedoWith (GetEditUndoManager()); break;
        case buildCompile:
        case buildRenderModule:  disabled = ! idle; break;
        // Disabled only when both conditions fail. While a test client runs, the same command
        // toggles it off, so it must stay available even if the module can't be edited.
        case buildRun:           disabled = ! CanEditModule() && ! IsTestClientRunning(); break;
        // Stays enabled while the debugger is paused, because PerformMenuItem then treats it as a
        // resume.
        case buildDebug:         disabled = ! idle && ! paused; break;
        case debugResume:
        case debugStepIn:
        case debugStepOver:
        case debugStepOut:       disabled = ! paused; break;
        case debugPause:         disabled = ! IsDebuggeeRunning(); break;
        // Either a debug session or a plain test run is enough to offer Stop.
        case debugStop:          disabled = ! IsDebugging() && ! IsTestModeRunning(); break;
        case viewZoomIn:
        case zoomInEquals:
        case zoomInAlternative:  disabled = ! CanZoomIn(); break;
        case viewZoomOut:
        case zoomOutAlternative: disabled = ! CanZoomOut(); break;
        case viewUnzoom:         disabled = ! IsZoomed(); break;
        case bringToFront:       disabled = ! CanBringSelectedControlToFront(); break;
        case sendToBack:         disabled = ! CanSendSelectedControlToBack(); break;
        case bringForward:       disabled = ! CanBringSelectedControlForward(); break;
        case sendBackwards:      disabled = ! CanSendSelectedControlBackward(); break;
        default: break;
    }

    // The translated text serves as both name and description. Flags of 0 mean enabled.
    const auto text = Translate (key);
    result.setInfo (text, text, {}, disabled ? juce::ApplicationCommandInfo::isDisabled : 0);
}

bool CMainInterface::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    // A menu choice has already run through the menu bar model.
    if (info.invocationMethod == juce::ApplicationCommandTarget::InvocationInfo::fromMenu)
        return true;

    // The result tells the command manager whether the command was handled.
    return PerformMenuItem (info.commandID);
}

//==============================================================================
void CMainInterface::InstallKeyBindings()
{
    // The window and the manager must both exist before this is called, otherwise no key is bound.
    // The commands must be registered by then too, since the key mappings ignore a key press for
    // an id the manager does not know.
    if (mainWindow == nullptr || commandManager == nullptr || commandManager->getKeyMappings() == nullptr)
        return;

    auto* mappings = commandManager->getKeyMappings();
    // Drops earlier bindings, so calling this again, for instance after a change of language, adds
    // no second set and leaves no outdated Alt key behind.
    mappings->resetToDefaultMappings();
    // Taken off and put back, so a repeated call leaves the window with one registration.
    mainWindow->removeKeyListener (mappings);
    mainWindow->addKeyListener (mappings);

    // The command manager looks for the target of a command from the focused
    // component, else from the active window of the process. A key that
    // reaches the window while another window has the focus (sent to it, or
    // typed as the focus moves) found no target and did nothing; every
    // command of the manager is the controller's, so it goes there first.
    commandManager->setFirstCommandTarget (this);

    const auto ctrl = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    auto bind = [mappings] (juce::CommandID id, int keyCode, int modifiers)
    {
        // The text character 0 leaves the match to key code and modifiers, whatever character the
        // keyboard layout produces.
        mappings->addKeyPress (id, juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), 0));
    };

    // "+" is typed with Shift on most layouts (Ctrl+Shift+= on a US one),
    // and a key press matches only its exact modifiers: Ctrl+"+" alone is
    // the keypad's plus. Both are Zoom In, as the View menu shows it.
    auto bindZoomIn = [&bind, ctrl, shift]
    {
        bind (viewZoomIn, '+', ctrl);
        bind (viewZoomIn, '+', ctrl | shift);
        bind (zoomInEquals, '=', ctrl);
    };

    // A client returns here and gets no file, build or debugger keys.
    if (IsAnyClient())
    {
        bind (editUndo, 'z', ctrl);
        bind (editRedo, 'y', ctrl);
        bindZoomIn();
        bind (viewZoomOut, '-', ctrl);
        bind (viewVirtualKeyboard, 'k', ctrl);
        return;
    }

    bindZoomIn();
    bind (viewZoomOut, '-', ctrl);
    bind (fileSave, 's', ctrl);
    bind (fileOpen, 'o', ctrl);
    bind (editUndo, 'z', ctrl);
    bind (editRedo, 'y', ctrl);
    bind (editFind, 'f', ctrl);
    bind (findNext, juce::KeyPress::F3Key, 0);
    bind (findPrevious, juce::KeyPress::F3Key, shift);
    bind (buildCompile, juce::KeyPress::F7Key, 0);
    // F5 starts debugging, and while paused it resumes, through the same command. Ctrl+F5 runs
    // without the debugger and Shift+F5 stops.
    bind (buildDebug, juce::KeyPress::F5Key, 0);
    bind (buildRun, juce::KeyPress::F5Key, ctrl);
    bind (debugStop, juce::KeyPress::F5Key, shift);
    bind (debugStepIn, juce::KeyPress::F11Key, 0);
    bind (debugStepOver, juce::KeyPress::F10Key, 0);
    bind (debugStepOut, juce::KeyPress::F11Key, shift);
    bind (toggleBreakpoint, juce::KeyPress::F9Key, 0);
    bind (debugDeleteBreakpoints, juce::KeyPress::F9Key, ctrl | shift);
    // U raises and D lowers the selected control by a step; with Shift added it goes all the way
    // to the front or back.
    bind (bringForward, 'u', ctrl);
    bind (sendBackwards, 'd', ctrl);
    bind (bringToFront, 'u', ctrl | shift);
    bind (sendToBack, 'd', ctrl | shift);
    bind (toggleSelectionRects, 'r', ctrl);
    bind (selectAll, 'a', ctrl);

    // Alt + the menu's initial, only when the translated title starts with it.
    struct Opener { const char* key; juce::CommandID id; juce::juce_wchar letter; };
    for (const auto& opener : { Opener { "menu:file", openFileMenu, 'f' }, Opener { "menu:edit", openEditMenu, 'e' },
                                Opener { "menu:build", openBuildMenu, 'b' }, Opener { "menu:view", openViewMenu, 'v' },
                                Opener { "menu:help", openHelpMenu, 'h' } })
    {
        // A title "File" gives Alt+F, while "Datei" gets no key, because an Alt key that doesn't
        // match the visible initial would mislead. An empty title yields character 0 and matches
        // no letter.
        auto title = Translate (opener.key);
        if (juce::CharacterFunctions::toLowerCase (title[0]) == opener.letter)
            bind (opener.id, (int) opener.letter, juce::ModifierKeys::altModifier);
    }
}

//==============================================================================
bool CMainInterface::PerformMenuItem (int id)
{
    // Ids that stand for a range are sorted out first, the fixed ones by the switch. True means
    // the id was dealt with, even if its state allowed nothing to happen, as with a zoom already
    // at its limit. False does not prove that nothing happened: publishing, grid and snap choices
    // return it after acting. Callers should not read it as success or failure of the work.
    auto& road = testRoad->Flags();
    // Recent files.
    if (id >= recentFilesFirst && id < recentFilesFirst + GetMaxRecentFiles())
    {
        // The id range is as wide as the largest allowed list, while the actual list may be
        // shorter. With two recent files, recentFilesFirst + 2 gives index 2 and is refused.
        const int index = id - recentFilesFirst;
        if (IsTestModeRunning() || index >= GetRecentFiles().size())
            return false;

        // The path is copied out and the file checked before the save question, so nobody is asked
        // to save for the sake of a file that has gone.
        const auto path = GetRecentFiles()[index];
        if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile()
            && AskToSaveChanges())
            OpenProject (path, false);
        return true;
    }

    if (id >= polyphonyFirst && id <= polyphonyLast)
    {
        // Ids count from zero, voices from one: polyphonyFirst sets 1, polyphonyFirst + 3 sets 4.
        SetPolyphony (id - polyphonyFirst + 1);
        return true;
    }

    // Only a client gives this range a meaning. An id without a product still returns true, as
    // AddModuleFromMenu ignores it quietly.
    if (IsAnyClient() && id >= testClientModulesFirst && id <= 999999)
    {
        AddModuleFromMenu (id - testClientModulesFirst);
        return true;
    }

    // The rack's own commands are not the designer's: its rack only holds the
    // module under design, whose undo history knows nothing of cabinets.
    if (IsRackCommand (id))
        return false;

    // Read once before the switch, so the build cases all judge by the phase that held before they
    // change a flag or toggle anything.
    const bool idle = GetTestModePhase() == 2;

    switch (id)
    {
        case fileNew:
            // The disabled state in getCommandInfo does not cover direct calls of this method, so
            // the running test is checked again.
            if (IsTestModeRunning())
                return false;
            if (AskToSaveChanges())
                NewProject();
            return true;

        case fileOpen:
            if (IsTestModeRunning())
                return false;
            OpenProjectDialog();
            return true;

        case fileSave:
            SaveProject();
            // Saving can change the modified flag, which decides whether Save is enabled.
            RebuildMenus();
            return true;

        case fileSaveAs:
            SaveProjectAs();
            return true;

        case fileExit:
            CloseApp (true);
            return true;

        case editUndo:
        case editRedo:
            // There are two histories: the designer's edits, undone with notice to the controls,
            // and the client's rack changes, kept by the cabinet manager.
            if (! IsAnyClient())
            {
                if (id == editUndo)
                    PerformUndo();
                else
                    PerformRedo();
            }
            else
                PerformRackUndoStep (id == editRedo);
            return true;

        case editFind:
            FindInSource();
            return true;

        case findNext:
        case findPrevious:
            if (auto* pane = GetSourcePane())
            {
                if (id == findNext)
                    pane->OnSearchNext();
                else
                    pane->OnSearchPrevious();
            }
            return true;

        case editSkinEditor:
            OpenSkinEditor();
            return true;

        case editPreferences:
            OpenPreferences();
            return true;

        case logIn:
            bLoginAsked = true;
            // The weak reference lets the web client notice that this window has gone instead of
            // holding a dangling pointer.
            OmbrixWeb::GetInstance()->Start (juce::WeakReference<juce::Component> (this), true, true);
            RebuildMenus();
            return true;

        case editTempo:
            ShowTempoWindow();
            return true;

        case editScreenshot:
        case editScreenshotHiRes:
            SaveScreenshot (id == editScreenshotHiRes);
            return true;

        case buildCompile:
            // The flags outlive a single command. Those left by an earlier run or render are
            // cleared here, so that a plain compile does not inherit their launch or their target
            // folder.
            road.renderToUserFolder = road.launchAfterRender = road.launchWithDebugger = false;
            road.debugRequested = true;
            if (idle)
            {
                // Saving comes before the compile is queued. Its result is not looked at: a
                // declined or failed save does not hold up the compile.
                SaveBeforeBuild();
                if (sourcePane != nullptr)
                    sourcePane->QueueCompile (true, false);
            }
            return true;

        case buildRun:
        case buildProfile:
            if (CanEditModule() || IsTestClientRunning())
            {
                road.renderToUserFolder = false;
                // The launch flags are set only from idle. Otherwise the toggle concerns a run
                // already under way, whose launch choices are left alone.
                if (idle)
                {
                    road.launchAfterRender = true;
                    road.launchWithDebugger = false;
                }
                // The one difference between Run and Profile.
                road.profileRequested = (id == buildProfile);
                ToggleTestMode (false);
            }
            return true;

        case buildDebug:
            // The nested call goes through the debugResume case, so the paused check there applies
            // as well.
            if (IsDebuggingAndPaused())
            {
                PerformMenuItem (debugResume);
                return true;
            }
            road.profileRequested = road.renderToUserFolder = false;
            // Unlike Run, this asks for the debugger too, and ToggleTestMode gets true instead of
            // false.
            if (idle)
                road.launchAfterRender = road.launchWithDebugger = true;
            ToggleTestMode (true);
            return true;

        case buildExportSource:
            ExportModuleSource();
            return true;

        case buildRenderModule:
            // The opposite choice to Run: the module goes to the user folder and nothing is
            // launched afterwards, so every launch, debug and profile request is withdrawn first.
            road.debugRequested = road.launchAfterRender = road.launchWithDebugger = road.profileRequested = false;
            road.renderToUserFolder = true;
            StartTestBuild (false);
            return true;

        case buildPublish:
            // The build starts once the web client has reported the
            // account's products.
            if (CanPublishModule())
                StartPublishing();
            return false;

        case buildClearTestSettings:
            ClearTestSettings();
            return true;

        case debugResume:
            // Only a stopped program is resumed, and only a running one paused:
            // a resume while it runs would drop the step it may be taking, and
            // a second suspend would outlast the next resume. The virtual
            // machine's answer reports the resume (ExecutionResumed).
            if (sourcePane != nullptr && IsDebuggingAndPaused())
                sourcePane->HandleDebugCommand (id);
            return true;

        case debugPause:
            if (sourcePane != nullptr && IsDebuggeeRunning())
                sourcePane->HandleDebugCommand (id);
            return true;

        case debugStop:
            // In phase 1, or with a client running, stopping goes through the toggle. Otherwise
            // there is nothing to toggle, and only the remembered client is dropped and the menus
            // refreshed.
            if (GetTestModePhase() == 1 || IsTestClientRunning())
            {
                ToggleTestMode (true);
                return true;
            }
            testRoad->ForgetTestClient();
            RebuildMenus();
            return true;

        case debugStepIn:
        case debugStepOver:
        case debugStepOut:
        case debugDeleteBreakpoints:
            if (sourcePane == nullptr)
                return false;
            sourcePane->HandleDebugCommand (id);
            return true;

        case viewControls:
        case viewDesign:
        case viewProperties:
        case viewSource:
        case viewOutput:
        {
            // Indexed by the distance from viewControls, so the five ids must be consecutive and
            // in this order: viewControls + 3 picks the source pane. A pane that was not created
            // is null and is skipped.
            CBasePane* panes[] = { controlsPane.get(), designPane.get(), propertiesPane.get(), sourcePane.get(), outputPane.get() };
            if (auto* pane = panes[id - viewControls]; pane != nullptr && paneManager != nullptr)
                paneManager->TogglePaneVisibility (pane);
            RebuildMenus();
            return true;
        }

        case viewRestore:
            if (paneManager != nullptr)
                paneManager->RestoreMaximizedPanes();
            RebuildMenus();
            return true;

        case viewZoomIn:
        case zoomInEquals:
        case zoomInAlternative:
        case viewZoomOut:
        case zoomOutAlternative:
        case viewUnzoom:
        {
            // A hidden design pane is not zoomed by its keys.
            const bool zoomIn = id == viewZoomIn || id == zoomInEquals || id == zoomInAlternative;
            // The same conditions that enable the entries in getCommandInfo, checked again so that
            // a direct call can't pass the limits.
            const bool allowed = zoomIn ? CanZoomIn() : (id == viewUnzoom ? IsZoomed() : CanZoomOut());
            if (allowed && designPane != nullptr)
            {
                if (zoomIn)
                    designPane->ZoomIn();
                else if (id == viewUnzoom)
                    designPane->SetDesignZoom (1.0f);
                else
                    designPane->ZoomOut();
                RebuildMenus();
                // The project keeps the zoom it was last shown at.
                if (editableModule != nullptr)
                    editableModule->SetZoomLevel (GetDesignZoom());
            }
            return true;
        }

        case viewVirtualKeyboard:
            // Opens the keyboard window playing into the test-signal module.
            if (IsAnyClient() && cabinetManager != nullptr)
                cabinetManager->ShowQJXKeyboard (true, designPane != nullptr ? designPane->GetTestSignalsModule() : nullptr);
            return true;

        case helpAbout:
            ShowAboutBox();
            return true;

        case helpManual:
        {
            const juce::String address ("https://www.ombrix.com/trellane/manual");
            if (! BrowserSeam::Open (address))
            {
                // The address is part of the message, so the manual can still be opened by hand.
                const auto message = "No web browser could be started to open the manual at " + address + ".";
                juce::Logger::writeToLog ("Manual: " + message);
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Manual", message,
                                                        Translate ("OK"), mainWindow);
            }
            return true;
        }

        case openFileMenu:
        case openEditMenu:
        case openBuildMenu:
        case openViewMenu:
        case openHelpMenu:
        {
            // Does nothing when the main window is no document window or its menu bar is another
            // kind of component.
            if (mainWindow != nullptr)
                if (auto* documentWindow = dynamic_cast<juce::DocumentWindow*> (mainWindow))
                    if (auto* bar = documentWindow->getMenuBarComponent())
                        if (auto* menuBar = dynamic_cast<juce::MenuBarComponent*> (bar))
                        {
                            // Maps the five opener ids to places in the menu bar; place 3 has no
                            // opener. The fourth opener, openViewMenu, has index 3 and opens place
                            // 4. The ids must stay consecutive, and a menu added to or moved in
                            // the bar changes this table.
                            const int positions[] = { 0, 1, 2, 4, 5 };
                            menuBar->showMenu (positions[id - openFileMenu]);
                        }
            return true;
        }

        case toggleBreakpoint:
            // The editor itself checks that it holds the focus, so the key
            // pressed elsewhere (on the design surface) sets nothing.
            if (sourcePane != nullptr)
                if (auto* editor = sourcePane->GetActiveEditor())
                    if (auto* component = editor->GetEditorComponent())
                        component->ToggleBreakpointAtCaret();
            return true;

        case bringToFront:
            // These four cases repeat the tests from getCommandInfo, so a call that bypasses the
            // disabled state changes nothing.
            if (CanBringSelectedControlToFront()) OnControlToFront();
            return true;
        case sendToBack:
            if (CanSendSelectedControlToBack()) OnControlToBack();
            return true;
        case bringForward:
            if (CanBringSelectedControlForward()) OnControlForward();
            return true;
        case sendBackwards:
            if (CanSendSelectedControlBackward()) OnControlBackward();
            return true;

        case toggleSelectionRects:
            ToggleShowSelectionRects();
            return true;

        case selectAll:
            // Without an open module there is nothing to select, but the command still counts as
            // handled.
            if (editableModule != nullptr)
                editableModule->SelectAllControls();
            return true;

        case gridOff:    SetGridSize (0.0f);  return false;
        case grid10:     SetGridSize (10.0f); return false;
        case grid20:     SetGridSize (20.0f); return false;
        case gridHp:     SetGridSize (14.4f); return false;

        case snapLeft:
        case snapRight:
        case snapTop:
        case snapBottom:
        {
            // Each side has one bit, and the opposite table names the side it can't be combined
            // with. Choosing a side also clears its axis's extra bit, 16 for left and right, 32
            // for top and bottom. From options 18 (2 + 16), snapLeft gives 19, then 17 without the
            // right bit, then 1. Choosing snapLeft again finds bit 1 set and gives 0. The bits of
            // the other axis are never touched.
            const int bits[] = { 1, 2, 4, 8 };
            const int opposite[] = { 2, 1, 8, 4 };
            const int index = id - snapLeft;
            const bool horizontal = index < 2;
            int options = GetSnapOptions();

            if ((options & bits[index]) != 0)
                options &= ~bits[index];
            else
                options = (options | bits[index]) & ~opposite[index] & ~(horizontal ? 16 : 32);

            SetSnapOptions (options);
            RebuildMenus();
            return false;
        }

        default:
            return false;
    }
}

// Returns whether this call wrote the project and leaves the same answer in savedBeforeBuild for
// the end of the run.
bool CMainInterface::SaveBeforeBuild()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& road = testRoad->Flags();
    // Cleared first, so a success from an earlier build can't stand in for a save that now fails
    // or is declined.
    road.savedBeforeBuild = false;

    // A named project is written at once. Only a save that succeeded counts:
    // the end of the run saves again only what this save really wrote.
    const juce::File project (projectPath);
    // A path whose file no longer exists counts as no file and falls through to the question
    // below.
    if (projectPath.isNotEmpty() && juce::File::isAbsolutePath (projectPath) && project.existsAsFile())
    {
        // Not typed by the author: a file changed on disk is not overwritten
        // unasked, and the build goes on from the open project.
        road.savedBeforeBuild = SaveProjectToFile (projectPath, TChangedOnDisk::keepFile);
        return road.savedBeforeBuild;
    }

    // A project without a file is asked about once; Yes saves it as a file.
    if (! road.askedToSave
        && CProjectPrompts::Get().AskYesNo (Translate ("compile save title"), Translate ("compile save body")))
        road.savedBeforeBuild = SaveProject();

    // Set whatever the answer was: after a No, later builds go on without asking for as long as
    // the flag stands, and this returns false.
    road.askedToSave = true;
    return road.savedBeforeBuild;
}

// Picks the history by role. It may return null, which CanUndoWith and CanRedoWith allow for.
juce::UndoManager* CMainInterface::GetEditUndoManager()
{
    if (! IsAnyClient())
        return GetUndoManager (false);
    return cabinetManager != nullptr ? &cabinetManager->GetUndoManager() : nullptr;
}

void CMainInterface::PerformRackUndoStep (bool redo)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (cabinetManager == nullptr)
        return;
    // No check for an available step is needed: JUCE's undo manager does nothing when there is
    // none.
    auto& undo = cabinetManager->GetUndoManager();
    if (redo)
        undo.redo();
    else
        undo.undo();
    // A step can bring back or take away modules and so change the rack's
    // width: the view is centred on the rack again.
    if (auto* panel = GetDesignPanel())
        panel->CenterModule();
}

void CMainInterface::PerformUndo()
{
    PerformUndoStep (false);
}

void CMainInterface::PerformRedo()
{
    PerformUndoStep (true);
}

// One body for both directions, so the order around the step can't drift apart: lock the source
// updates, tell the controls, run the step under its flags, tell the controls again, restack, end
// the batch.
void CMainInterface::PerformUndoStep (bool redo)
{
    auto* manager = GetUndoManager (false);
    // Checked before anything is announced, so no control prepares for a step that won't take
    // place.
    if (manager == nullptr || ! (redo ? manager->canRedo() : manager->canUndo()))
        return;

    const char* reason = redo ? "redo" : "undo";
    // A reference to the member itself, so the lines below raise and lower the right flag for
    // either direction.
    auto& stepRunning = redo ? bRedoing : bUndoing;

    // The controls hear of the step around it; the module restacks the
    // controls the step brought back.
    auto* module = GetModule();
    // Walks a copy of the control list, because a hook may change the module's own list. The copy
    // is made anew on each call, so the second round reaches controls the step brought back and
    // leaves out those it took away. Without a module it does nothing.
    auto tellControls = [module] (void (CEditableControl::*hook)())
    {
        if (module != nullptr)
            for (auto* control : juce::Array<CEditableControl*> (module->GetControls().begin(), module->GetControls().size()))
                (control->*hook)();
    };

    // Opens what EndCodeUpdateBatch closes at the end with the same reason. A return added between
    // the two would leave it open.
    AdjustSourceUpdateLock (false, reason);
    tellControls (redo ? &CEditableControl::OnBeforeRedo : &CEditableControl::OnBeforeUndo);
    // A counter rather than a flag, so a suspension already in force outlasts this one. It and the
    // running flag surround the step alone; the hooks before and after run outside both.
    ++undoSuspendCount;
    stepRunning = true;
    if (redo)
        manager->redo();
    else
        manager->undo();
    stepRunning = false;
    --undoSuspendCount;
    tellControls (redo ? &CEditableControl::OnAfterRedo : &CEditableControl::OnAfterUndo);
    // Comes after the second round of hooks, when the restored controls have finished their own
    // work, and still inside the update batch.
    if (module != nullptr)
        module->ReapplyZOrderAfterUndoRedo();
    EndCodeUpdateBatch (reason);
}

void CMainInterface::OpenPreferences()
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The audio device runs while the window is open, for its audio page;
    // a build of a module file or a test run keeps it as it is.
    if (! IsBuildStateBusy())
        StartAudio();
    // Destroys the old dialog first. The assignment alone would build the new one while the old
    // still existed.
    preferencesDialog.reset();
    preferencesDialog = std::make_unique<CPreferencesDialog> (this);
    // Registered before the dialog is shown, so no notification from it is missed.
    preferencesDialog->addListener (this);
    preferencesDialog->Show (Translate ("PrefsDlg"), juce::Colour (0xff555555));
}
