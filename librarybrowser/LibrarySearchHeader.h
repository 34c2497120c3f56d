#pragma once

#include "platform/JuceIncludes.h"

class SearchEditBox;

class OmbLibrary;
class OmbrixObjects;

// The bar at the top of a library panel: the search text, the view toggle
// (on: list view), the sort, filter and refresh buttons. It keeps the search
// text, sends "onSearch" when it changes, opens the sort and filter menus for
// the panel's tab and hands the choices to the panel. Message thread.
class LibrarySearchHeader : public juce::Component,
                            public juce::ActionBroadcaster,
                            public juce::TextEditor::Listener,
                            public juce::Button::Listener
{
public:
    // Neither is owned; the record's main component parents the menus.
    LibrarySearchHeader (OmbrixObjects* objects, OmbLibrary* panel);
    ~LibrarySearchHeader() override;

    juce::String GetSearchText() const { return searchText; }
    // Toggle off and "Icon View" for the icon view, on and "List View" for
    // the list view, without a notification.
    void SetViewButtonState (bool iconView);
    void FocusSearch();

    juce::Button* GetViewToggle() const noexcept { return viewToggle.get(); }
    juce::Button* GetSortButton() const noexcept { return sortButton.get(); }
    juce::Button* GetFilterButton() const noexcept { return filterButton.get(); }
    juce::Button* GetRefreshButton() const noexcept { return refreshButton.get(); }
    juce::TextEditor& GetSearchEditor() noexcept;

    // The menus for a tab with the current choice ticked; ids are the sort
    // or filter type + 1.
    static juce::PopupMenu BuildSortMenu (int tab, int currentSortType);
    static juce::PopupMenu BuildFilterMenu (int tab, int currentFilterType);
    // The sort type a header column shows and back (16: none). Column ids are
    // the table's (1 Name ... 7 Date).
    static int SortTypeForColumn (int columnId, bool forwards);
    // The column of a sort type (0 for none) and whether it sorts forwards.
    static int ColumnForSortType (int sortType, bool& forwards);

    // The menus' choices as a click would apply them (0: dismissed).
    void ApplySortChoice (int menuId);
    void ApplyFilterChoice (int menuId);

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    void ShowMenu (juce::PopupMenu menu, juce::Button* button, bool sortMenu);

    OmbrixObjects* objects = nullptr;
    juce::String searchText;
    OmbLibrary* panel = nullptr;
    std::unique_ptr<SearchEditBox> searchBox;
    std::unique_ptr<juce::Button> viewToggle;
    std::unique_ptr<juce::Button> sortButton;
    std::unique_ptr<juce::Button> filterButton;
    std::unique_ptr<juce::Button> refreshButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarySearchHeader)
};
