#pragma once

#include "platform/JuceIncludes.h"
#include "services/CGlobalsClient.h"

class CMainInterface;

// The menu bar of the main window, for the designer (File, Edit, Build, Debug,
// View, Help) or a test client (Edit, View, Add Modules, Polyphony). The menus
// are built from the controller's state when they are rebuilt; a chosen item
// runs through the controller's PerformMenuItem. Message thread.
class CMainMenuBarModel : public juce::MenuBarModel,
                          public juce::ChangeListener,
                          public CGlobalsClient
{
public:
    explicit CMainMenuBarModel (CGlobalsServer* services);
    ~CMainMenuBarModel() override;

    // The controller that runs chosen items; none runs while it is unset.
    void SetMainInterface (CMainInterface* controller) noexcept { mainInterface = controller; }

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int menuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemId, int topLevelMenuIndex) override;
    void menuBarActivated (bool isActive) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Rebuilds the menus of the role and tells the framework they changed.
    void RebuildDesignerMenus();
    void RebuildTestClientMenus();
    void BuildTestClientViewMenus();

private:
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildBuildMenu();
    void BuildDebugMenu();
    void BuildViewMenu();
    void BuildHelpMenu();
    void BuildTestClientModulesMenu();
    void BuildPolyphonyMenu();
    // A profiling client's log names, once the designer has sent them, the
    // author's manufacturers and the catalog's modules that are theirs.
    void LogProfilerModules (const juce::OwnedArray<TProductCategory>& groups, CMainInterface& controller);

    void AddCommandItem (juce::PopupMenu& menu, int id, const juce::String& text, bool enabled, bool ticked = false);
    void AddZoomItems (juce::PopupMenu& menu, bool enabledIn, bool enabledOut, bool enabledReset);
    bool IsClient();
    bool IsBusy();
    int GetPhase();

    CMainInterface* mainInterface = nullptr;
    juce::StringArray menuNames;
    juce::Array<juce::PopupMenu*> topLevelMenus;
    juce::PopupMenu fileMenu, editMenu, modulesMenu, buildMenu, debugMenu, viewMenu, helpMenu, polyphonyMenu;
    bool bProfilerModulesLogged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMainMenuBarModel)
};
