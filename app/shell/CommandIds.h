/*
 * Gives each command and menu-only item a distinct, nonzero int, grouped in numeric blocks by
 * menu. Zero stays free because a JUCE popup menu returns it when nothing is chosen.
 */
#pragma once

// The command ids of the main window. They double as menu item ids; the ids
// of recent files, grid, snap, polyphony and the test client's modules exist
// only as menu items.
namespace CommandIds
{
    // Unscoped with an int base, so the values pass to JUCE's command and menu calls without a
    // cast.
    enum : int
    {
        fileNew = 1000, fileOpen = 1001, fileSave = 1003, fileSaveAs = 1004, fileExit = 1006,

        editUndo = 3000, editRedo = 3001, editFind = 3002, editSkinEditor = 3003, editPreferences = 3004,
        logIn = 3005, editTempo = 3007, editScreenshot = 3008, editScreenshotHiRes = 3009,

        buildCompile = 5000, buildRun = 5001, buildDebug = 5002, buildProfile = 5003, buildExportSource = 5004,
        buildRenderModule = 5005, buildPublish = 5006, buildClearTestSettings = 5007,

        debugResume = 6000, debugPause = 6001, debugStop = 6002, debugStepIn = 6003, debugStepOver = 6004,
        debugStepOut = 6005, debugDeleteBreakpoints = 6006,

        viewControls = 7000, viewDesign = 7001, viewProperties = 7002, viewSource = 7003, viewOutput = 7004,
        viewRestore = 7005, viewZoomIn = 7006, viewZoomOut = 7007, viewUnzoom = 7008, viewVirtualKeyboard = 7009,

        helpAbout = 9000, helpManual = 9001,

        openFileMenu = 10000, openEditMenu = 10001, openBuildMenu = 10002, openViewMenu = 10003, openHelpMenu = 10004,
        zoomInEquals = 10005, zoomInAlternative = 10006, zoomOutAlternative = 10007, findNext = 10008,
        findPrevious = 10009, toggleBreakpoint = 10010, bringToFront = 10011, sendToBack = 10012,
        bringForward = 10013, sendBackwards = 10014, toggleSelectionRects = 10015, selectAll = 10016,

        // First of a run: entries counted up from here must stay below gridOff, which leaves room
        // for 1000.
        recentFilesFirst = 11000,

        gridOff = 12000, grid10 = 12001, grid20 = 12002, gridHp = 12003,
        snapLeft = 12004, snapRight = 12005, snapTop = 12006, snapBottom = 12007,

        // Both ends count, giving 16 ids, as many as the 1 to 16 voices that TTestModeState
        // accepts on load.
        polyphonyFirst = 13001, polyphonyLast = 13016,

        // The highest value in the list, so a run counted up from it meets no other id.
        testClientModulesFirst = 14000
    };
}
