#pragma once

#include "hostmain/HostMainSeams.h"

class OmbrixObjects;
class OmbLibrary;

// The host's module library beside the rack: a tab bar over the library
// pages, the user's modules at tab 0 (page kind 1) and the saved cabinets at
// tab 1 (page kind 2). The main component holds it through its library face;
// a host gives it to the main component with MakeLibraryTabs. Message thread.
class LibraryTabs : public HostLibraryPanel
{
public:
    explicit LibraryTabs (OmbrixObjects* objects);
    ~LibraryTabs() override;

    juce::Component& GetComponent() override { return tabs; }
    juce::Component* GetPage (int kind) override;
    void SetPageTypes (int kind, int viewType, int filterType, int sortType) override;
    bool GetPageTypes (int kind, int& viewType, int& filterType, int& sortType) override;
    void SelectTab (int index) override;
    int GetSelectedTab() override { return tabs.getCurrentTabIndex(); }
    void FocusSearchField() override;

    OmbLibrary* GetLibrary (int kind) const;

private:
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    std::unique_ptr<OmbLibrary> modules, cabinets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryTabs)
};

// The library parts of a host main component over the record.
std::function<std::unique_ptr<HostLibraryPanel> (OmbrixInterface&)> MakeLibraryTabs (OmbrixObjects* objects);
