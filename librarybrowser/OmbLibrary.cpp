/*
 * Builds and shows one library tab as a stack of collapsible categories, drawn as icon lists or as
 * tables. RefreshLibrary is the centre: changes of filter, view or sort end in it, and it throws
 * the views away and rebuilds them from the catalog. The categories map holds products and view
 * handles by key, categoryOrder holds the display order, and the two are filled and cleared
 * together. Row lookup, selection and repainting read that pair. Work that has to wait for the
 * current callback to return, a deferred sort or a second expansion, goes through
 * handleAsyncUpdate.
 */
#include "librarybrowser/OmbLibrary.h"

#include "librarybrowser/LibraryIconView.h"
#include "librarybrowser/LibraryTableView.h"
#include "hostmain/HostMainComponent.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/engine/OmbrixObjects.h"
#include "web/OmbrixWeb.h"

namespace
{
// The stack's panels grow to this beyond their header.
constexpr int maxCategoryPanelSize = 20000;
// RefreshLibrary's test for an open view and the stack height in resized() use the same 20 as a
// literal, so the values have to change together.
constexpr int categoryHeaderHeight = 20;
}

OmbLibrary::OmbLibrary (OmbrixObjects* record, int libraryTab)
    : objects (record), searchHeader (record, this), tab (libraryTab)
{
    contentArea = std::make_unique<juce::Viewport> ("LibraryContent");
    contentArea->setScrollBarsShown (true, false);
    addAndMakeVisible (*contentArea);
    addAndMakeVisible (searchHeader);
    viewButton = searchHeader.GetViewToggle();

    messageLabel = std::make_unique<juce::Label> ("LibraryMessage");
    messageLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xffa6a6a6));
    messageLabel->setText ("Loading", juce::dontSendNotification);
    // The viewport shows either this label or the category stack and owns neither, hence the
    // false. RefreshLibrary swaps them.
    contentArea->setViewedComponent (messageLabel.get(), false);
    categoryStack.setVisible (false);

    // The host settings hold the last types of each tab; the main component
    // restores them again through the setters.
    const auto tree = GetSettingsTree (tab);
    // The fields are set directly, not through the setters, so nothing is written back and no
    // rebuild runs here. A tab without a settings tree gets the same defaults, because an invalid
    // tree answers with the fallback value.
    filterType = tree.getProperty ("filterType", tab == LibraryCategories::cabinetsTab ? 0 : 1);
    sortType = tree.getProperty ("sortType", 0);
    searchHeader.SetViewButtonState (viewType == 0);

    // The panel is one of the web client's users: its catalog and queue
    // outlive every view that reads them.
    OmbrixWeb::AddRef();
    // GetCatalog goes through the web client's instance, so the reference has to be taken before
    // this call.
    GetCatalog().addActionListener (this);
    searchHeader.addActionListener (this);
    // The saved cabinets are on this computer and never wait for the
    // service: an animation there would only hide "No Items Available".
    if (tab == LibraryCategories::modulesTab)
        startTimer (100);
}

OmbLibrary::~OmbLibrary()
{
    // The stack must drop its panels before DeleteViews destroys the components it points to.
    ClearCategoryStack();
    for (auto& key : categoryOrder)
    {
        auto category = GetCategory (key);
        DeleteViews (category);
    }
    GetCatalog().removeActionListener (this);
    searchHeader.removeActionListener (this);
    masterReference.clear();
    tagEditor.reset();
    categories.clear();
    categoryOrder.clear();
    // The viewport may still show the label, so it lets go before the label is destroyed.
    contentArea->setViewedComponent (nullptr, false);
    messageLabel.reset();
    // This comes last because removing the catalog listener above still needs the web client.
    OmbrixWeb::Release();
}

Catalog& OmbLibrary::GetCatalog()
{
    return OmbrixWeb::GetInstance()->GetCatalog();
}

juce::ValueTree OmbLibrary::GetSettingsTree (int libraryTab)
{
    auto& trees = OmbrixPrefs::GetInstance()->settings.libPrefTrees;
    // An index outside the stored trees gives an invalid tree, which callers can read from but
    // which StoreSetting will not write to.
    if (libraryTab < 0 || libraryTab >= trees.size())
        return {};
    return trees.getReference (libraryTab);
}

void OmbLibrary::SetSettingsTree (int libraryTab, const juce::ValueTree& tree)
{
    auto& trees = OmbrixPrefs::GetInstance()->settings.libPrefTrees;
    if (libraryTab >= 0 && libraryTab < trees.size())
        trees.set (libraryTab, tree);
}

HostMainComponent* OmbLibrary::GetMainComponent() const
{
    // The result is null without a record, and also when the host interface is some other kind of
    // object.
    return objects != nullptr ? dynamic_cast<HostMainComponent*> (objects->hostInterface) : nullptr;
}

juce::String OmbLibrary::TitleOf (const juce::String& key) const
{
    const auto title = titles[key];
    // A key without a title is shown as itself.
    return title.isNotEmpty() ? title : key;
}

// Returns a copy, or a blank category carrying just the key. Changes to the copy reach the panel
// only once it is put back with categories.set, as RefreshLibrary does.
LibraryCategory OmbLibrary::GetCategory (const juce::String& key) const
{
    if (categories.contains (key))
        return categories[key];
    LibraryCategory category;
    category.key = key;
    return category;
}

const LibraryCategory* OmbLibrary::FindCategory (const juce::String& key) const
{
    // The test is needed because getReference would add a blank entry for an unknown key. The
    // pointer returned below goes straight into the map, so it must not be kept across a rebuild.
    if (! categories.contains (key))
        return nullptr;
    // The map hands out references only through its non-const side.
    return &const_cast<juce::HashMap<juce::String, LibraryCategory>&> (categories).getReference (key);
}

juce::StringArray OmbLibrary::GetCategoryKeys() const
{
    return categoryOrder;
}

// ---- Settings setters

void OmbLibrary::SetFilterType (int type)
{
    // Setting the current value again costs no rebuild, so the host can restore saved types
    // freely.
    if (type == filterType)
        return;
    filterType = type;
    StoreSetting ("filterType", type);
    RefreshLibrary (false);
}

void OmbLibrary::SetViewType (int type)
{
    if (type == viewType)
        return;
    // Unlike the filter and sort types, the view type is not written to the settings here.
    viewType = type;
    if (viewButton != nullptr)
    {
        viewButton->setToggleState (type != 0, juce::dontSendNotification);
        viewButton->setTooltip (type != 0 ? "List View" : "Icon View");
    }
    RefreshLibrary (false);
}

void OmbLibrary::SetSortType (int type, bool deferred)
{
    // A rebuild deletes the views, so a caller still running inside a view's callback needs the
    // deferred path. Requests merge: if 3 and then 5 are asked for before the callback runs, only
    // 5 is applied, with one rebuild.
    if (deferred)
    {
        if (type == pendingSortType)
            return;
        pendingSortType = type;
        bSortPending = true;
        triggerAsyncUpdate();
        return;
    }
    if (type == sortType)
        return;
    sortType = type;
    StoreSetting ("sortType", type);
    RefreshLibrary (false);
}

void OmbLibrary::StoreSetting (const juce::Identifier& key, int value)
{
    auto tree = GetSettingsTree (tab);
    if (tree.isValid())
    {
        tree.setProperty (key, value, nullptr);
        SetSettingsTree (tab, tree);
    }
}

// ---- Rows and selection

juce::ListBox* OmbLibrary::ShownView (const LibraryCategory& category) const
{
    // Views are made for one view type at a time, so this is null when the category holds just the
    // other kind. Callers have to check for that.
    return viewType == 0 ? static_cast<juce::ListBox*> (category.iconView.get())
                         : static_cast<juce::ListBox*> (category.table.get());
}

int OmbLibrary::GetNumItems (const juce::String& categoryKey) const
{
    const auto* category = FindCategory (categoryKey);
    return category != nullptr ? category->products.size() : 0;
}

bool OmbLibrary::GetItem (const juce::String& categoryKey, int row, CatalogProduct& product) const
{
    // The output is reset first, so an unknown category or a row out of range leaves a blank
    // product and returns false. With three products, rows 0 to 2 can succeed and row 3 fails.
    product = CatalogProduct();
    if (const auto* category = FindCategory (categoryKey))
    {
        const auto& products = category->products;
        if (juce::isPositiveAndBelow (row, products.size()))
            product = products.getReference (row);
    }
    return product.productID.isNotEmpty();
}

void OmbLibrary::UpdateProductItem (const CatalogProduct& product, bool repaint)
{
    GetCatalog().UpdateProduct (product, false);
    for (auto& key : categoryOrder)
    {
        // A reference is needed here, since GetCategory would hand out a copy and the change would
        // be lost. The loop does not stop at the first match because a product can be listed in
        // several categories. Rows keep their place: nothing is filtered or sorted again until the
        // next RefreshLibrary.
        auto& category = categories.getReference (key);
        for (auto& listed : category.products)
            if (listed.productID == product.productID)
                listed = product;
    }
    if (repaint)
        RepaintViews();
}

void OmbLibrary::RepaintViews()
{
    for (auto& key : categoryOrder)
    {
        // FindCategory can be dereferenced unchecked because a key enters categoryOrder only after
        // its entry is in the map. The other loops over categoryOrder rely on this too.
        const auto& category = *FindCategory (key);
        if (category.iconView != nullptr)
            category.iconView->updateContent();
        if (category.table != nullptr)
            category.table->updateContent();
    }
}

void OmbLibrary::DeselectIconViewsExcept (juce::ListBox* keep)
{
    for (auto& key : categoryOrder)
    {
        const auto& category = *FindCategory (key);
        // With a null argument no view is spared, so the icon selection is cleared in the whole
        // panel.
        if (category.iconView != nullptr && category.iconView.get() != keep)
            category.iconView->deselectAllRows();
    }
}

void OmbLibrary::DeselectTableViewsExcept (juce::ListBox* keep)
{
    for (auto& key : categoryOrder)
    {
        const auto& category = *FindCategory (key);
        if (category.table != nullptr && category.table.get() != keep)
            category.table->deselectAllRows();
    }
}

void OmbLibrary::ForEachSelectedRow (const std::function<bool (const juce::String&, int, const CatalogProduct&)>& visit) const
{
    // A copy of the order: a visitor may add to the rack, which can change it.
    const auto keys = categoryOrder;
    for (auto& key : keys)
    {
        const auto* category = FindCategory (key);
        auto* view = category != nullptr ? ShownView (*category) : nullptr;
        if (view == nullptr)
            continue;
        const auto rows = view->getSelectedRows();
        for (int i = 0; i < rows.size(); ++i)
        {
            // A selected row beyond the current product list is still visited, with a blank
            // product.
            const auto product = juce::isPositiveAndBelow (rows[i], category->products.size())
                                     ? category->products[rows[i]]
                                     : CatalogProduct();
            // The number passed is the position within the category's selection, not the row: for
            // selected rows 4 and 7 the visitor gets 0 and 1. Returning false ends the whole walk,
            // not just this category.
            if (! visit (key, i, product))
                return;
        }
    }
}

juce::Array<SelectedLibraryItem> OmbLibrary::GetSelectedItemsWithCategory() const
{
    juce::Array<SelectedLibraryItem> items;
    std::set<juce::String> seen;
    ForEachSelectedRow ([&] (const juce::String& key, int, const CatalogProduct& product)
    {
        // A product selected in two categories is returned once, with the key of the category that
        // comes first in the display order.
        if (seen.insert (product.productID).second)
            items.add ({ product, key });
        return true;
    });
    return items;
}

juce::Array<CatalogProduct> OmbLibrary::GetSelectedProducts() const
{
    juce::Array<CatalogProduct> products;
    ForEachSelectedRow ([&] (const juce::String&, int, const CatalogProduct& product)
    {
        // Unlike GetSelectedItemsWithCategory, this keeps repeats, so a product selected in two
        // categories appears twice.
        products.add (product);
        return true;
    });
    return products;
}

void OmbLibrary::RestoreSelection (const juce::Array<SelectedLibraryItem>& items)
{
    for (auto& item : items)
    {
        // A category can vanish in a rebuild, for instance under a new filter, and its items are
        // then skipped.
        if (! categories.contains (item.categoryKey))
            continue;
        const auto& category = *FindCategory (item.categoryKey);
        if (viewType == 0 && category.iconModel != nullptr)
            category.iconModel->SelectProduct (item.product.productID);
        else if (category.tableModel != nullptr)
            category.tableModel->SelectProduct (item.product.productID);
    }
}

// Returns -1 for a component that is not in the stack. AddCategoryPanel uses that to avoid adding
// a view twice, and handleAsyncUpdate to notice a panel that a rebuild has removed.
int OmbLibrary::IndexOfPanel (juce::Component* component) const
{
    for (int i = 0; i < categoryStack.getNumPanels(); ++i)
        if (categoryStack.getPanel (i) == component)
            return i;
    return -1;
}

void OmbLibrary::FocusSearchBox()
{
    if (searchHeader.isVisible())
        searchHeader.FocusSearch();
}

// ---- Building

void OmbLibrary::ClearCategoryStack()
{
    // The headers and views are the panel's: the stack lets go of them first.
    for (int i = categoryStack.getNumPanels(); --i >= 0;)
    {
        // Walking down from the last index keeps the remaining indexes valid while panels are
        // removed.
        auto* panelComponent = categoryStack.getPanel (i);
        categoryStack.setCustomPanelHeader (panelComponent, nullptr, false);
        categoryStack.removePanel (panelComponent);
    }
}

void OmbLibrary::DeleteViews (LibraryCategory& category)
{
    // The icon view owns its model, so the model goes with it.
    if (category.iconView != nullptr)
        delete category.iconView.get();
    // This test relies on the handle turning null when the icon view has already taken its model
    // along; otherwise the model would be deleted twice.
    if (category.iconModel != nullptr)
        delete category.iconModel.get();
    if (category.table != nullptr)
        delete category.table.get();
    // The table does not own its model, so the model is deleted separately, after the table that
    // uses it.
    if (category.tableModel != nullptr)
        delete category.tableModel.get();
    if (category.header != nullptr)
        delete category.header.get();
}

void OmbLibrary::CreateViews (LibraryCategory& category, const juce::String& title)
{
    // Only missing parts are created, so a second call for the same key reuses the first views.
    // The view has to exist before the header, which is constructed with a pointer to it.
    if (viewType != 0)
    {
        if (category.tableModel == nullptr)
            category.tableModel = new LibraryTableView (this, category.key);
        if (category.table == nullptr)
            category.table = new LibraryTable (this);
        if (category.header == nullptr)
            category.header = new SingleClickConcertinaPanelHeader (&categoryStack, category.table.get(), title);
        // The table is constructed without a model, so this call connects the two. The icon view
        // gets its model in its constructor instead.
        category.tableModel->SetTable (category.table.get());
    }
    else
    {
        if (category.iconModel == nullptr)
            category.iconModel = new BigLibModel (this, category.key);
        if (category.iconView == nullptr)
        {
            category.iconView = new BigLibView (category.iconModel.get());
            category.iconView->setName (category.key);
        }
        if (category.header == nullptr)
            category.header = new SingleClickConcertinaPanelHeader (&categoryStack, category.iconView.get(), title);
        category.iconModel->SetListBox (category.iconView.get());
    }
}

void OmbLibrary::AddCategoryPanel (const LibraryCategory& category)
{
    juce::Component* view = category.iconView != nullptr ? static_cast<juce::Component*> (category.iconView.get())
                                                         : static_cast<juce::Component*> (category.table.get());
    if (view == nullptr || IndexOfPanel (view) >= 0)
        return;
    // The index -1 appends the panel, and false leaves ownership with this panel, where
    // DeleteViews destroys the view.
    categoryStack.addPanel (-1, view, false);
    categoryStack.setCustomPanelHeader (view, category.header.get(), false);
    categoryStack.setPanelHeaderSize (view, categoryHeaderHeight);
    if (category.header != nullptr)
        category.header->setBounds (0, 0, categoryStack.getWidth(), categoryHeaderHeight);
}

void OmbLibrary::RefreshLibrary (bool restoreScrollPosition)
{
    ++refreshCount;
    const auto searchText = searchHeader.GetSearchText();
    auto& catalog = GetCatalog();

    // The selection and the open category must be read now, while the old views still exist.
    const auto selection = GetSelectedItemsWithCategory();

    // The expanded category is the one whose view is open beyond its header.
    juce::String expandedKey;
    double expandedPosition = 0.0;
    for (auto& key : categoryOrder)
    {
        const auto& category = *FindCategory (key);
        juce::ListBox* open = nullptr;
        if (category.iconView != nullptr && category.iconView->getHeight() > 20)
            open = category.iconView.get();
        else if (category.table != nullptr && category.table->getHeight() > 20)
            open = category.table.get();
        if (open != nullptr)
        {
            expandedKey = key;
            // The position is a proportion of the scroll range, not a row, so 0.5 still means
            // halfway if the rebuilt list has a different length.
            expandedPosition = open->getVerticalPosition();
            break;
        }
    }

    // The order matters: detach the panels, delete the views, then clear the map. The map holds
    // the handles through which the views are deleted, so clearing it first would leak them.
    ClearCategoryStack();
    for (auto& key : categoryOrder)
    {
        auto category = GetCategory (key);
        DeleteViews (category);
    }
    categories.clear();
    categoryOrder.clear();

    auto contents = LibraryCategories::BuildCategories (catalog, tab, filterType, sortType, searchText,
                                                        juce::Time::getCurrentTime());
    for (auto& content : contents)
    {
        auto category = GetCategory (content.key);
        CreateViews (category, TitleOf (content.key));
        category.products = std::move (content.products);
        const auto count = category.products.size();
        if (category.header != nullptr && category.header->GetItemCount() != count)
            category.header->SetItemCount (count);
        // The entry is stored before the views reload below, because GetNumItems and GetItem read
        // the map and would otherwise find no products.
        categories.set (content.key, category);
        if (! categoryOrder.contains (content.key))
            categoryOrder.add (content.key);
        if (category.iconView != nullptr)
            category.iconView->updateContent();
        else if (category.table != nullptr)
            category.table->updateContent();
        // An empty category keeps its entry and its key but gets no panel, so GetCategoryKeys can
        // list categories that are not on screen.
        if (count != 0)
            AddCategoryPanel (category);
    }

    RestoreSelection (selection);

    if (categoryStack.getNumPanels() == 0 || categoryStack.getPanel (0) == nullptr)
    {
        messageLabel->setText ("No Items Available", juce::dontSendNotification);
        messageLabel->setVisible (true);
        // The content is swapped before resized() runs, since resized() decides what to lay out by
        // whether the label has a parent.
        contentArea->setViewedComponent (messageLabel.get(), false);
        resized();
    }
    else
    {
        categoryStack.setVisible (true);
        contentArea->setViewedComponent (&categoryStack, false);
        resized();

        juce::Component* toExpand = nullptr;
        juce::ListBox* toScroll = nullptr;
        for (int i = 0; i < categoryStack.getNumPanels(); ++i)
        {
            auto* panelComponent = categoryStack.getPanel (i);
            juce::String key;
            if (auto* icons = dynamic_cast<BigLibView*> (panelComponent))
                key = icons->GetCategoryKey();
            else if (auto* table = dynamic_cast<LibraryTable*> (panelComponent))
                key = table->GetCategoryKey();
            if (key.isEmpty())
                continue;
            const auto& category = *FindCategory (key);
            if (key == expandedKey)
            {
                toExpand = panelComponent;
                toScroll = category.iconView != nullptr ? static_cast<juce::ListBox*> (category.iconView.get())
                                                        : static_cast<juce::ListBox*> (category.table.get());
            }
            categoryStack.setMaximumPanelSize (category.iconModel != nullptr ? static_cast<juce::Component*> (category.iconView.get())
                                                                              : static_cast<juce::Component*> (category.table.get()),
                                               maxCategoryPanelSize);
        }
        // This is the case on the first build, or when the category that was open is gone or now
        // empty. The first panel is opened at once below and again from handleAsyncUpdate.
        if (toExpand == nullptr)
        {
            toExpand = categoryStack.getPanel (0);
            pendingPanel = toExpand;
            triggerAsyncUpdate();
        }
        categoryStack.expandPanelFully (toExpand, false);
        // Scrolling comes after the expansion, and applies only if the category that was open is
        // still in the stack.
        if (restoreScrollPosition && toScroll != nullptr)
            toScroll->setVerticalPosition (expandedPosition);
    }

    // While the catalog is still loading, the timer keeps running and its next tick replaces "No
    // Items Available" with the loading text.
    if (tab == LibraryCategories::modulesTab && catalog.IsLibraryComplete())
        stopTimer();
}

// ---- Layout and drawing

void OmbLibrary::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff272727));
}

void OmbLibrary::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    searchHeader.setSize (w, 40);
    const int c = juce::jmin (h, 40);
    const int r = h - c;
    contentArea->setBounds (0, c, w, r);
    const int n = categoryStack.getNumPanels();
    // The stack wants half the area for an open view plus 20 for each header. With r = 600, 5
    // panels need 400 and the stack fills the 600. 20 panels need 700, so the stack becomes 700
    // high, gives up the scroll bar's width and scrolls.
    const int d = r / 2 + 20 * n;
    if (messageLabel != nullptr && messageLabel->getParentComponent() != nullptr)
    {
        // The viewport keeps its content at its own top left, so the margins
        // are the label's border: its text stands in (x, width) of the area.
        const int x = juce::jmin (juce::jmax (w - 150, 0), 150);
        const int textWidth = juce::jmax (w - 150, 0) - x;
        // The left border, the text and the right border add up to w: at w = 500 they are 150, 200
        // and 150.
        messageLabel->setBorderSize (juce::BorderSize<int> (0, x, 0, w - x - textWidth));
        messageLabel->setBounds (0, 0, w, r);
    }
    else
        categoryStack.setSize (d >= r ? w - contentArea->getScrollBarThickness() : w, juce::jmax (d, r));
}

void OmbLibrary::timerCallback()
{
    const auto t = (double) juce::Time::getMillisecondCounter();
    const auto cycles = t / 5000.0;
    // The dots run from 0 to 7 in a five-second cycle, one more every 625 ms. At t = 12000 the
    // cycle count is 2.4, and 8 * 0.4 = 3.2 gives 3 dots.
    const int n = (int) (8.0 * (cycles - std::floor (cycles)));
    messageLabel->setText ("Loading" + juce::String::repeatedString (".", n), juce::dontSendNotification);
}

void OmbLibrary::handleAsyncUpdate()
{
    if (auto* panelComponent = pendingPanel.get())
    {
        if (IndexOfPanel (panelComponent) >= 0)
            categoryStack.expandPanelFully (panelComponent, false);
        // This is cleared before the sort below, because that rebuild may set a new pendingPanel
        // and trigger another update. Clearing it afterwards would lose the new panel.
        pendingPanel = nullptr;
    }
    if (bSortPending)
    {
        SetSortType (pendingSortType, false);
        bSortPending = false;
        // Resetting the value lets the type just applied be requested again later, which the check
        // for a repeated pending type would otherwise ignore.
        pendingSortType = 16;
    }
}
