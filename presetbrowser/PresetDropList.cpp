/*
 * Runs the drop-down preset browser: places it in a parent, keeps its lists in step with the
 * preset manager and turns header messages into manager calls. Showing registers a global mouse
 * listener and a listener on the parent, and HideDropList takes both off again, so the list has to
 * be closed through it. A change from the category model rebuilds the preset columns and selects
 * the current preset again by its ID. Manager category indices and list rows are different
 * numberings, translated by name.
 */
#include "presetbrowser/PresetDropList.h"
#include "presetbrowser/SavePresetWindow.h"
#include "presetmanager/PresetManager.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/engine/OmbrixObjects.h"

PresetDropList::PresetDropList (OmbrixObjects* record)
    : objects (record)
{
    categoryList.setModel (&categoryModel);
    categoryList.setOutlineThickness (1);
    presetColumns.outlineThickness = 1;
    presetColumns.keyboardNavigation = true;

    addAndMakeVisible (presetColumns);
    addAndMakeVisible (categoryList);
    addAndMakeVisible (header);

    categoryModel.addChangeListener (this);
    header.addActionListener (this);
}

PresetDropList::~PresetDropList()
{
    // Takes the list out of its parent and drops the mouse and parent listeners while the members
    // still exist. The manager's search text stays as it is.
    HideDropList (false);
    header.removeActionListener (this);
    categoryModel.removeChangeListener (this);
    saveWindow.reset();
    // The model is declared after the list and so destroyed before it; the list must let go of the
    // pointer first.
    categoryList.setModel (nullptr);
}

PresetManager* PresetDropList::GetManager() const
{
    return objects != nullptr ? objects->presetManager : nullptr;
}

SavePresetWindow& PresetDropList::GetSaveWindow()
{
    // Made on first request, then kept until the drop list is destroyed.
    if (saveWindow == nullptr)
        saveWindow = std::make_unique<SavePresetWindow> (objects);
    return *saveWindow;
}

juce::Rectangle<int> PresetDropList::ParentArea() const
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return {};
    // The parent's own size taken back through its transform: an 800 x 600 parent scaled by 2
    // gives 400 x 300. Fractions are rounded outwards.
    juce::Rectangle<int> area (0, 0, parent->getWidth(), parent->getHeight());
    if (parent->isTransformed())
        area = area.toFloat().transformedBy (parent->getTransform().inverted()).getSmallestIntegerContainer();
    return area;
}

int PresetDropList::CategoryRowForIndex (int categoryIndex) const
{
    // The manager counts its categories in their own order; the list shows
    // its category names, whose order may differ.
    auto* manager = GetManager();
    if (manager == nullptr || categoryIndex < 0)
        return -1;
    // Matches by name: if the manager holds "Pads", "Bass" and the list shows "Bass", "Pads",
    // index 0 gives row 1. A name not shown gives -1.
    return manager->GetCategoryNames().indexOf (manager->GetCategories().Get (categoryIndex).name);
}

//==============================================================================
// Showing and hiding
void PresetDropList::ShowDropList (juce::Component* parent, juce::Point<int> topLeft)
{
    if (parent == nullptr || getParentComponent() != nullptr)
        return;

    juce::Desktop::getInstance().addGlobalMouseListener (this);
    globalMouseListener = true;

    setVisible (true);
    parent->addChildComponent (this);
    setTopLeftPosition (topLeft);
    shownAt = topLeft;

    // At least 1, because the width is a divisor in the next step.
    const int w = juce::jmax (1, presetColumns.GetColumnWidth());
    // The smallest whole number of columns wider than 700. For 225 the remainder is 25, so 225 +
    // 700 - 25 = 900, four columns; 350 divides 700 evenly and still gets one more, 1050.
    dropWidth = w + 700 - (700 % w);
    int width = dropWidth, height = dropHeight;
    // Only the fitted size is cut down; dropWidth and dropHeight keep the wanted size, which
    // componentMovedOrResized grows back to. At x = 300 in a parent 1000 wide, a width of 900
    // becomes 699. At the bottom 20 units stay free.
    const auto area = ParentArea();
    if (area.getRight() < topLeft.x + width)
        width = area.getRight() - topLeft.x - 1;
    if (area.getBottom() - 20 < topLeft.y + height)
        height = area.getBottom() - topLeft.y - 20;
    // A point beyond the parent's edge makes the fitted size negative, hence the floor of 0.
    setSize (juce::jmax (0, width), juce::jmax (0, height));

    if (listenedParent.getComponent() != parent)
    {
        parent->addComponentListener (this);
        listenedParent = parent;
    }

    auto* manager = GetManager();
    presetColumns.UpdateContent (false);
    categoryList.updateContent();
    if (manager != nullptr)
    {
        const int row = CategoryRowForIndex (manager->GetCurrentCategoryIndex());
        if (row >= 0)
        {
            categoryList.selectRow (row, false, true);
            categoryList.scrollToEnsureRowIsOnscreen (row);
        }
        // The model's index and the columns' selection are two separate records of the same
        // choice; wherever one is set, the other must follow.
        presetModel.selectedIndex = manager->GetCurrentPresetIndex();
        presetColumns.SelectRow (manager->GetCurrentPresetIndex(), false);
    }

    header.SetSearchText ({});
    header.FocusSearch();
    if (manager != nullptr)
    {
        auto names = manager->GetCollectionNames();
        // Sorts a local copy, so the manager's own order of collections is untouched.
        names.sortNatural();
        header.SetCollections (names);
    }
    // Action messages are posted rather than called directly, so listeners hear this after the
    // method has returned.
    sendActionMessage ("preset-drop-showing");
}

void PresetDropList::HideDropList (bool clearSearch)
{
    auto* parent = getParentComponent();
    // Hiding a list that is not shown does nothing, so the destructor can call this whether or not
    // the list was closed before.
    if (parent == nullptr)
        return;

    sendActionMessage ("preset-drop-hiding");
    // Done while the list is still in its parent, so IsShown() holds for anything that runs during
    // this call.
    if (clearSearch)
        if (auto* manager = GetManager())
            manager->SetSearchText ({});
    if (globalMouseListener)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        globalMouseListener = false;
    }
    parent->removeChildComponent (this);
    if (auto* listened = listenedParent.getComponent())
        listened->removeComponentListener (this);
    listenedParent = nullptr;
}

bool PresetDropList::ShowDropList (juce::Component* anchor, int position)
{
    if (anchor == nullptr)
        return false;
    auto* window = anchor->getTopLevelComponent();
    juce::Point<int> topLeft (position, 0);
    // For an anchor inside the window the point is its lower edge: an untransformed anchor at (50,
    // 30), 20 high, with position 10 gives (60, 50). When the anchor is itself the window, the
    // list opens at its top edge.
    if (window != anchor)
        topLeft = window->getLocalPoint (anchor, juce::Point<int> (position, anchor->getHeight()));
    ShowDropList (window, topLeft);
    // Also true when the list was already open, in which case the call above left it where it was.
    return IsShown();
}

//==============================================================================
// The lists
void PresetDropList::RefreshCollections()
{
    categoryList.updateContent();
    presetColumns.UpdateContent (true);
    categoryList.repaint();
    if (auto* manager = GetManager())
    {
        auto names = manager->GetCollectionNames();
        names.sortNatural();
        header.SetCollections (names);
    }
}

void PresetDropList::SelectPresetRow (int index)
{
    presetModel.selectedIndex = index;
    presetColumns.SelectRow (index, keepScrollPosition);
}

void PresetDropList::SelectPresetRow (int row, bool keepScroll)
{
    presetModel.selectedIndex = row;
    // Either flag is enough to hold the scroll position; false from the caller does not override
    // keepScrollPosition.
    presetColumns.SelectRow (row, keepScroll || keepScrollPosition);
    keepListScroll = false;
}

void PresetDropList::SelectCategoryRow (int categoryIndex)
{
    // The argument is the manager's category index, not a list row, despite its name in the
    // header.
    const int row = CategoryRowForIndex (categoryIndex);
    // Selects without scrolling, unlike the selection made on opening; ScrollToCategory brings a
    // row into view.
    if (row >= 0)
        categoryList.selectRow (row, true, true);
    else
        categoryList.deselectAllRows();
    categoryList.repaint();
}

void PresetDropList::ScrollToCategory (int row)
{
    // Takes a list row as it stands, with no translation from a manager index.
    if (row >= 0)
        categoryList.scrollToEnsureRowIsOnscreen (row);
}

void PresetDropList::RefreshPresetList()
{
    presetColumns.UpdateContent (true);
}

void PresetDropList::UpdatePresetListContent (bool rebuild)
{
    presetColumns.UpdateContent (rebuild);
}

void PresetDropList::SetCurrentCollection (const juce::String& name)
{
    header.SetCurrentCollection (name);
}

juce::String PresetDropList::GetCurrentCollection() const
{
    return header.GetCurrentCollection();
}

void PresetDropList::ShowSaveWindow (bool newPresetAfterSave, const juce::String& pathToLoad,
                                     const PresetInfo* presetToLoad)
{
    GetSaveWindow().Show (newPresetAfterSave, pathToLoad, presetToLoad);
}

//==============================================================================
// Messages
void PresetDropList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &categoryModel)
        return;
    presetColumns.UpdateContent (true);
    header.FocusSearch();
    if (auto* manager = GetManager())
    {
        PresetInfo current;
        manager->GetCurrentPresetInfo (current);
        // The rebuilt list may hold the current preset at another index, so it is looked up by ID.
        // If it is not there, selectedIndex is left alone.
        const int found = manager->FindPresetIndexByID (current.presetID);
        if (found >= 0)
        {
            presetModel.selectedIndex = found;
            presetColumns.SelectRow (found, keepScrollPosition);
        }
    }
    if (const int selected = categoryList.getSelectedRow(); selected >= 0)
        categoryList.scrollToEnsureRowIsOnscreen (selected);
}

void PresetDropList::actionListenerCallback (const juce::String& message)
{
    auto* manager = GetManager();
    // Handled ahead of the manager test, so a loaded preset closes an unpinned list even without a
    // manager.
    if (message == "preset_loaded")
    {
        if (! OmbrixPrefs::GetInstance()->settings.bPinPresetDrop)
            HideDropList (true);
        return;
    }
    if (manager == nullptr)
        return;
    // The first two branches narrow the list by text and by collection; the type filter takes 0
    // for all, 1 for effects and 2 for instruments. Other messages are ignored.
    if (message == "search_changed")
        manager->SetSearchText (header.GetSearchText());
    else if (message == "search_collection_changed" || message == "show_variations" || message == "hide_variations")
        manager->UpdatePresetList (header.GetCurrentCollection());
    else if (message == "show_presets_all")
        manager->SetPresetTypeFilter (0);
    else if (message == "show_presets_fx")
        manager->SetPresetTypeFilter (1);
    else if (message == "show_presets_insts")
        manager->SetPresetTypeFilter (2);
    else if (message == "refresh_presets")
        manager->RequestRescan();
}

//==============================================================================
// Mouse
void PresetDropList::mouseDown (const juce::MouseEvent& e)
{
    // The global listener brings in clicks from other components too, so the hit test below uses
    // screen coordinates. While the collection menu is open a click may belong to the menu and
    // must not close the list.
    if (! e.mods.isLeftButtonDown() || header.IsCollectionMenuOpen() || ! IsShown())
        return;
    const auto screen = e.getScreenPosition();
    if (! getScreenBounds().contains (screen))
        HideDropList (true);
}

void PresetDropList::mouseMove (const juce::MouseEvent& e)
{
    if (! IsShown())
        return;
    // The event may be relative to any component, so the position goes through the screen into the
    // list's own coordinates.
    const auto local = categoryList.getLocalPoint (nullptr, e.getScreenPosition());
    const int old = categoryList.hoverRow;
    // Outside the list there is no hovered row; the old one is repainted to lose its highlight.
    if (! categoryList.getLocalBounds().contains (local))
    {
        if (old >= 0)
            categoryList.repaintRow (old);
        categoryList.hoverRow = -1;
        return;
    }

    int row = -1;
    if (local.x >= 0 && local.x < categoryList.getWidth())
    {
        const int rowHeight = juce::jmax (1, categoryList.getRowHeight());
        int viewY = 0;
        if (auto* viewport = categoryList.getViewport())
            viewY = viewport->getViewPositionY();
        // The scroll offset counts in: scrolled by 50 with the pointer at 30 and rows 22 high, 80
        // / 22 gives row 3. The blank space below the last row gives -1.
        row = (viewY + local.y) / rowHeight;
        if (row >= categoryModel.getNumRows())
            row = -1;
    }
    // Only the rows that change are repainted. Painting happens later, so it sees the hoverRow set
    // below.
    if (row != old)
    {
        if (old >= 0)
            categoryList.repaintRow (old);
        if (row >= 0)
            categoryList.repaintRow (row);
    }
    categoryList.hoverRow = row;
}

//==============================================================================
// Layout
void PresetDropList::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A parent that merely moves leaves the list's place inside it unchanged, so only its resizing
    // matters.
    if (! wasResized || &component != getParentComponent())
        return;
    const auto area = ParentArea();
    int width = getWidth(), height = getHeight();
    const int x = getX(), y = getY();

    // Shrinks to fit, or grows back up to the wanted size. With dropWidth 900 at x = 300, a parent
    // 1000 wide gives 699; widened to 1400 it gives jmin (900, 1099) = 900.
    if (area.getRight() < x + width)
        width = area.getRight() - x - 1;
    else if (width < dropWidth)
        width = juce::jmin (dropWidth, area.getRight() - x - 1);

    if (area.getBottom() - 20 < y + height)
        height = area.getBottom() - y - 20;
    else if (height < dropHeight)
        height = juce::jmin (dropHeight, area.getBottom() - y - 20);

    setSize (juce::jmax (0, width), juce::jmax (0, height));
}

void PresetDropList::resized()
{
    const int w = getWidth(), h = getHeight();
    // The header and categories get up to 160 of the width and the columns the rest. The minimums
    // keep the remaining sizes from going negative: at a width of 100 the strip takes it all and
    // the columns get 0.
    const int strip = juce::jmin (w, 160);
    const int headerHeight = juce::jmin (h, PresetSearchHeader::headerHeight);
    header.setBounds (0, 0, strip, headerHeight);
    categoryList.setBounds (0, headerHeight, strip, h - headerHeight);
    presetColumns.setBounds (strip, 0, w - strip, h);
}

void PresetDropList::paint (juce::Graphics& g)
{
    g.fillAll (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::backgroundColourId));
}
