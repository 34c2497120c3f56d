#pragma once

#include "platform/JuceIncludes.h"

class OmbrixInterface;

// The module library beside the rack as the main component uses it. The
// library panel is made by the library above this one; the main component
// holds it through this face. Message thread.
class HostLibraryPanel
{
public:
    virtual ~HostLibraryPanel() = default;

    virtual juce::Component& GetComponent() = 0;
    // The tab content of page kind 0 (tab 4), 1 (tab 0) or 2 (tab 1); null
    // for any other kind or a page that does not exist.
    virtual juce::Component* GetPage (int kind) = 0;
    // A page's view, filter and sort types; the sort applied at once.
    virtual void SetPageTypes (int kind, int viewType, int filterType, int sortType) = 0;
    virtual bool GetPageTypes (int kind, int& viewType, int& filterType, int& sortType) = 0;
    virtual void SelectTab (int index) = 0;
    virtual int GetSelectedTab() = 0;
    // The search field of tab 0's page takes the focus when the page shows
    // its search bar.
    virtual void FocusSearchField() = 0;
};

// The host preferences as the main component uses them (made above this
// library). Message thread.
class HostPreferencesPanel
{
public:
    virtual ~HostPreferencesPanel() = default;

    virtual void Show() = 0;
    virtual void SetCurrentPage (const juce::String& pageName) = 0;
    virtual juce::String GetCurrentPageName() = 0;
    // The dialog it shows in, when it is on screen.
    virtual void UpdateDialogBounds() = 0;
};

// Where the main component gets the parts that are made above it. Each may
// be empty: the main component then does without that part.
struct HostMainParts
{
    std::function<std::unique_ptr<HostLibraryPanel> (OmbrixInterface&)> makeLibraryPanel;
    std::function<std::unique_ptr<HostPreferencesPanel> (OmbrixInterface&)> makePreferencesPanel;
    // Shows the about box over the main component (created on first use).
    std::function<void (OmbrixInterface&)> showAboutBox;
    // Opens an address in the browser (empty: the system's browser).
    std::function<void (const juce::URL&)> openInBrowser;
    // The software updater: offers an update when one exists, and writes its
    // keys into the host settings file.
    std::function<void()> askToUpdateSoftware;
    std::function<void (juce::PropertiesFile&)> saveSoftwareUpdaterSettings;
    // Ends the application (empty: the framework's quit request).
    std::function<void()> quitApplication;
    // The stand-alone host's audio devices, which its Audio/MIDI page sets
    // (null in a plug-in: the page is then a General page).
    juce::AudioDeviceManager* audioDevices = nullptr;
};
