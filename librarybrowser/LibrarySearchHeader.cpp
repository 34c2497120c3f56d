/*
 * Turns typing and clicks in the library's top bar into settings of the panel. The menus come from
 * fixed tables filtered by tab, and a chosen id travels through ShowMenu to one of the Apply
 * methods, which turns it back into a type. The same sort types are tied to table columns by a
 * third table that is read in both directions. Search text is only kept here and announced with
 * "onSearch"; a listener fetches it with GetSearchText.
 */
#include "librarybrowser/LibrarySearchHeader.h"
#include "platform/TranslationTable.h"

#include "host/ui/SearchEditBox.h"
#include "librarybrowser/OmbLibrary.h"
#include "runtime/engine/OmbrixObjects.h"
#include "web/OmbrixWeb.h"

namespace
{
// The type is the value handed to the panel, not the row's position, so rows can be moved or left
// out without changing what a choice means.
struct TMenuRow
{
    int type;
    const char* text;
    bool modulesTab;
    bool cabinetsTab;
};

// Rows with both flags false appear in no menu, yet their types are still in use: columnSorts
// gives them to the rating and type columns.
const TMenuRow sortRows[] = {
    { 0, "Name ( A -> Z )", true, true },
    { 1, "Name ( Z -> A )", true, true },
    { 4, "Rating (Low -> High)", false, false },
    { 5, "Rating (High -> Low)", false, false },
    { 6, "Product Type (Low -> High)", false, false },
    { 7, "Product Type (High -> Low)", false, false },
    { 8, "Category (Low -> High)", true, true },
    { 9, "Category (High -> Low)", true, true },
    { 10, "Date Acquired (New -> Old)", true, true },
    { 11, "Date Acquired (Old -> New)", true, true },
    { 12, "Manufacturer (A -> Z)", true, false },
    { 13, "Manufacturer (Z -> A)", true, false },
    { 14, "Tags (A -> Z)", true, false },
    { 15, "Tags (Z -> A)", true, false },
};

const TMenuRow filterRows[] = {
    { 0, "None", true, true },
    { 1, "Category", true, true },
    { 3, "Rating", false, false },
    { 4, "Manufacturer", true, false },
    { 5, "Name", true, true },
};

// Column id, forwards sort type, backwards sort type.
const int columnSorts[][3] = { { 1, 0, 1 }, { 2, 8, 9 }, { 3, 6, 7 }, { 4, 12, 13 }, { 5, 5, 4 }, { 6, 14, 15 }, { 7, 10, 11 } };

// Ids are the type + 1 because a popup menu returns 0 when it is dismissed; type 0 could not be
// told from that. "Name ( A -> Z )" thus gets id 1. Any tab other than the cabinets one is given
// the modules rows.
template <size_t N>
juce::PopupMenu BuildMenu (const TMenuRow (&rows)[N], int tab, int current)
{
    juce::PopupMenu menu;
    for (auto& row : rows)
        if (tab == LibraryCategories::cabinetsTab ? row.cabinetsTab : row.modulesTab)
            menu.addItem (row.type + 1, row.text, true, row.type == current);
    return menu;
}

// The caller owns the result and has to wrap it at once. It is null when the SVG cannot be parsed.
juce::Drawable* MakeButtonIcon (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, strlen (svg)).release();
}

// The button copies the drawable it is given, so the local one may go when this returns.
std::unique_ptr<juce::DrawableButton> MakeIconButton (const juce::String& name, const char* svg, const juce::String& tooltip)
{
    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
    std::unique_ptr<juce::Drawable> normal (MakeButtonIcon (svg));
    if (normal != nullptr)
        button->setImages (normal.get());
    button->setTooltip (tooltip);
    return button;
}

const char* const sortIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"><path d=\"M4 2v10H2l3 3 3-3H6V2z"
                             "M10 14V4h2L9 1 6 4h2v10z\" fill=\"#a6a6a6\" transform=\"translate(1 0)\"/></svg>";
const char* const filterIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"><path d=\"M1 2h14l-5.5 6.5V14"
                               "l-3-1.5V8.5z\" fill=\"#a6a6a6\"/></svg>";
const char* const refreshIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"><path d=\"M13.6 2.4A7.5 7.5 0 1 0 "
                                "15.5 8h-2a5.5 5.5 0 1 1-1.6-3.9L9 7h7V0z\" fill=\"#a6a6a6\"/></svg>";
const char* const iconViewIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"><path d=\"M1 1h6v6H1zM9 1h6v6H9z"
                                 "M1 9h6v6H1zM9 9h6v6H9z\" fill=\"#a6a6a6\"/></svg>";
const char* const listViewIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"><path d=\"M1 2h14v2H1zM1 7h14v2H1z"
                                 "M1 12h14v2H1z\" fill=\"#fee600\"/></svg>";
}

LibrarySearchHeader::LibrarySearchHeader (OmbrixObjects* record, OmbLibrary* owner)
    : objects (record), panel (owner)
{
    searchBox = std::make_unique<SearchEditBox>();
    searchBox->setName ("LibrarySearch");
    searchBox->setBounds (8, 8, 160, 24);
    searchBox->AddTextListener (this);
    addAndMakeVisible (*searchBox);

    // The icon view's picture is the off state and the list view's the on state. A click flips the
    // state before the listeners are called, which is why buttonClicked reads the new value.
    auto toggle = std::make_unique<juce::DrawableButton> ("ViewToggle", juce::DrawableButton::ImageFitted);
    std::unique_ptr<juce::Drawable> off (MakeButtonIcon (iconViewIcon)), on (MakeButtonIcon (listViewIcon));
    toggle->setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    toggle->setClickingTogglesState (true);
    toggle->setTooltip (Translate ("Icon View"));
    viewToggle = std::move (toggle);
    viewToggle->setBounds (176, 10, 20, 20);

    sortButton = MakeIconButton ("Sort", sortIcon, Translate ("Sort"));
    sortButton->setBounds (202, 10, 20, 20);
    filterButton = MakeIconButton ("Filter", filterIcon, Translate ("Filter"));
    filterButton->setBounds (228, 10, 20, 20);
    refreshButton = MakeIconButton ("Refresh", refreshIcon, Translate ("Refresh"));
    refreshButton->setBounds (254, 10, 20, 20);
    for (auto* button : { viewToggle.get(), sortButton.get(), filterButton.get(), refreshButton.get() })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

// The children are destroyed after this body, so they are all still there to unregister from.
LibrarySearchHeader::~LibrarySearchHeader()
{
    searchBox->GetEditor().removeListener (this);
    for (auto* button : { viewToggle.get(), sortButton.get(), filterButton.get(), refreshButton.get() })
        button->removeListener (this);
}

// Silent on purpose: a notification would come back as a click and set the panel's view type
// again.
void LibrarySearchHeader::SetViewButtonState (bool iconView)
{
    viewToggle->setToggleState (! iconView, juce::dontSendNotification);
    viewToggle->setTooltip (iconView ? "Icon View" : "List View");
}

void LibrarySearchHeader::FocusSearch()
{
    searchBox->GetEditor().grabKeyboardFocus();
}

juce::TextEditor& LibrarySearchHeader::GetSearchEditor() noexcept
{
    return searchBox->GetEditor();
}

juce::PopupMenu LibrarySearchHeader::BuildSortMenu (int tab, int currentSortType)
{
    return BuildMenu (sortRows, tab, currentSortType);
}

juce::PopupMenu LibrarySearchHeader::BuildFilterMenu (int tab, int currentFilterType)
{
    return BuildMenu (filterRows, tab, currentFilterType);
}

// Forwards is the table's first type, which need not be the ascending one: column 5 forwards gives
// 5 (High -> Low) and column 7 forwards gives 10 (New -> Old). A column without a row, such as 8,
// gives 16.
int LibrarySearchHeader::SortTypeForColumn (int columnId, bool forwards)
{
    for (auto& row : columnSorts)
        if (row[0] == columnId)
            return forwards ? row[1] : row[2];
    return 16;
}

// The reverse lookup: type 11 gives column 7 with forwards false. Types without a column, such as
// 16, give 0 and set forwards to true, so the output is always written.
int LibrarySearchHeader::ColumnForSortType (int sortType, bool& forwards)
{
    for (auto& row : columnSorts)
        if (row[1] == sortType || row[2] == sortType)
        {
            forwards = row[1] == sortType;
            return row[0];
        }
    forwards = true;
    return 0;
}

// The text is stored before the message goes out. Action messages arrive later through the message
// loop, so a listener that asks then gets the newest text, even after several quick changes.
void LibrarySearchHeader::textEditorTextChanged (juce::TextEditor& editor)
{
    const auto text = editor.getText();
    if (text == searchText)
        return;
    searchText = text;
    sendActionMessage ("onSearch");
}

// Ids 1 to 16 become types 0 to 15; id 11 is type 10, for example. Both 0 for a dismissed menu and
// anything out of range leave the sorting alone.
void LibrarySearchHeader::ApplySortChoice (int menuId)
{
    if (panel != nullptr && menuId >= 1 && menuId <= 16)
        panel->SetSortType (menuId - 1, false);
}

void LibrarySearchHeader::ApplyFilterChoice (int menuId)
{
    if (panel != nullptr && menuId >= 1 && menuId <= 6)
        panel->SetFilterType (menuId - 1);
}

// showMenu blocks until the menu closes. The target is a single pixel at the button's bottom left
// corner, so the menu opens below it. With a main component the menu is placed inside that and not
// in a window of its own.
void LibrarySearchHeader::ShowMenu (juce::PopupMenu menu, juce::Button* button, bool sortMenu)
{
    auto options = juce::PopupMenu::Options().withTargetScreenArea (
        juce::Rectangle<int> (1, 1).withPosition (button->getScreenBounds().getBottomLeft()));
    if (objects != nullptr && objects->hostInterface != nullptr)
        options = options.withParentComponent (objects->hostInterface);
    const auto chosen = menu.showMenu (options);
    // The menu swallowed the mouse release, so the button is put back to its normal look by hand.
    button->setState (juce::Button::buttonNormal);
    if (sortMenu)
        ApplySortChoice (chosen);
    else
        ApplyFilterChoice (chosen);
}

void LibrarySearchHeader::buttonClicked (juce::Button* button)
{
    if (panel == nullptr)
        return;
    if (button == sortButton.get())
        ShowMenu (BuildSortMenu (panel->GetTab(), panel->GetSortType()), button, true);
    else if (button == filterButton.get())
        ShowMenu (BuildFilterMenu (panel->GetTab(), panel->GetFilterType()), button, false);
    else if (button == refreshButton.get())
    {
        // The request is flagged before either path starts. A logged-in user on the cabinets tab
        // only gets a scan of the local products; every other case starts the web object again.
        auto* web = OmbrixWeb::GetInstance();
        web->SetRefreshRequested (true);
        if (web->GetUserInfo().bLoggedIn && panel->GetTab() == LibraryCategories::cabinetsTab)
            web->GetCatalog().ScanLocalProducts ("cabinets");
        else
            web->Start (objects != nullptr ? objects->hostInterface : nullptr, true, true);
    }
    else if (button == viewToggle.get())
    {
        // The toggle has already flipped, so on means list view, type 1. If the panel shows that
        // type already, nothing is rebuilt.
        const int type = viewToggle->getToggleState() ? 1 : 0;
        if (panel->GetViewType() == type)
            return;
        panel->SetViewType (type);
    }
}

void LibrarySearchHeader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
