#pragma once

#include "host/ui/SafeDialog.h"
#include "librarybrowser/LibraryCategoryBuilder.h"
#include "librarybrowser/LibrarySearchHeader.h"
#include "librarybrowser/TagEditor.h"

#include <functional>
#include <memory>

class OmbrixObjects;
class HostMainComponent;
class CabinetMgr;
class BigLibView;
class BigLibModel;
class LibraryTable;
class LibraryTableView;
class SingleClickConcertinaPanelHeader;

// What the panel keeps of one category: its products in display order and the
// views the panel made for it (the panel owns and deletes them; the record
// only refers to them). Copied out of the panel's map and written back.
struct LibraryCategory
{
    juce::String key;
    juce::Array<CatalogProduct> products;
    juce::WeakReference<BigLibView> iconView;
    juce::WeakReference<BigLibModel> iconModel;
    juce::WeakReference<LibraryTable> table;
    juce::WeakReference<LibraryTableView> tableModel;
    juce::WeakReference<SingleClickConcertinaPanelHeader> header;
};

// A selected product with the key of the category it was selected in.
struct SelectedLibraryItem
{
    CatalogProduct product;
    juce::String categoryKey;
};

// The host part's library panel: for one tab (the user's modules or saved
// cabinets) the products of the web client's catalog as a stack of
// collapsible categories under a search header, each category as tiles or a
// table. Nothing in the running program makes one; tests and the API do.
// Message thread only.
class OmbLibrary : public juce::Component,
                   public juce::ActionListener,
                   public juce::AsyncUpdater,
                   public SafeDialogListener,
                   public juce::Timer,
                   public TagEditorLibrary
{
public:
    // The record is not owned; its main component may be null. The tab is
    // 1 (modules) or 2 (cabinets). Counts as a user of the web client
    // (OmbrixWeb::AddRef, released by the destructor), listens to its catalog
    // and the header and starts the loading animation; the view, filter and
    // sort types start at the host settings' values of the tab.
    OmbLibrary (OmbrixObjects* objects, int tab);
    ~OmbLibrary() override;

    // Rebuilds every category from the catalog for the current types and
    // search text, keeping the selection, the expanded category and, when
    // asked, its scroll position.
    void RefreshLibrary (bool restoreScrollPosition);
    void SetFilterType (int type);
    void SetViewType (int type);
    // Deferred: applied by the next asynchronous update (a repeat of the
    // pending type asks nothing more).
    void SetSortType (int type, bool deferred);
    int GetFilterType() const noexcept { return filterType; }
    int GetViewType() const noexcept { return viewType; }
    int GetSortType() const noexcept { return sortType; }
    int GetTab() const noexcept { return tab; }
    OmbrixObjects* GetObjects() const noexcept { return objects; }

    int GetNumItems (const juce::String& categoryKey) const;
    // A default product and false for a row or key that does not exist.
    bool GetItem (const juce::String& categoryKey, int row, CatalogProduct& product) const;
    // Into the catalog (no broadcast) and every category listing the product.
    void UpdateProductItem (const CatalogProduct& product, bool repaint) override;
    void RepaintViews() override;
    void DeselectIconViewsExcept (juce::ListBox* keep);
    void DeselectTableViewsExcept (juce::ListBox* keep);
    juce::Array<CatalogProduct> GetSelectedProducts() const;
    juce::Array<SelectedLibraryItem> GetSelectedItemsWithCategory() const;
    void RestoreSelection (const juce::Array<SelectedLibraryItem>& items);
    int IndexOfPanel (juce::Component* component) const;
    void FocusSearchBox();

    // ---- Actions (librarybrowser/OmbLibraryActions.cpp)
    // The default action; false when it refused the product.
    bool DoAction (CatalogProduct& product);
    // False only for a module that needs newer software.
    bool AddItem (CatalogProduct& product, bool startTransaction);
    void AddSelectedItems();
    void SetFavoriteForSelection (bool favourite);
    // Opens the panel's tag editor (made on first use and kept) over the
    // rack, or over the panel without one, for the selected products.
    void ShowTagEditorForSelection();
    TagEditor* GetTagEditor() const noexcept { return tagEditor.get(); }
    // A click on a view's row of the product: a plain click clears its new
    // flag (refreshing the view) and checks its downloads; a popup click opens
    // the item menu, or the local-item menu (with the main component as the
    // menu's parent when asked).
    void ItemClicked (CatalogProduct& product, const juce::MouseEvent& e, juce::ListBox* view, bool localMenuWithParent);
    // The item's context menu at a point of the panel (modal).
    void ShowItemMenu (CatalogProduct& product, juce::Point<int> position);
    // The one-item menu of a local product at a screen point (modal); the
    // parent is the main component when given one.
    static void ShowLocalItemMenu (OmbrixObjects* objects, const CatalogProduct& product, juce::Point<int> screenPosition,
                                   bool withParent);
    void actionListenerCallback (const juce::String& message) override;

    // The web client's catalog, which every library view reads.
    static Catalog& GetCatalog();
    // The main component of the record, or null.
    HostMainComponent* GetMainComponent() const;
    // Shows a message through the main component (nothing without one).
    void ShowMessage (const juce::String& dialogId, const juce::String& title, const juce::String& text, int kind,
                      bool ask);

    // ---- For tests and the API
    // The category's record; a new empty one for an unknown key.
    LibraryCategory GetCategory (const juce::String& key) const;
    juce::StringArray GetCategoryKeys() const;
    juce::ConcertinaPanel& GetCategoryStack() noexcept { return categoryStack; }
    LibrarySearchHeader& GetSearchHeader() noexcept { return searchHeader; }
    juce::Label* GetMessageLabel() const noexcept { return messageLabel.get(); }
    juce::Viewport& GetContentArea() noexcept { return *contentArea; }
    int GetPendingSortType() const noexcept { return pendingSortType; }
    int GetRefreshCount() const noexcept { return refreshCount; }
    juce::StringPairArray& GetTitles() noexcept { return titles; }
    // The tab's library-preferences tree of the host settings (invalid when
    // there is none).
    static juce::ValueTree GetSettingsTree (int tab);
    static void SetSettingsTree (int tab, const juce::ValueTree& tree);
    // The item menu of a product while that many products are selected.
    static juce::PopupMenu BuildItemMenu (const CatalogProduct& product, int numSelected);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

private:
    // The view that shows the category's rows in the current view type (null
    // while it has none).
    juce::ListBox* ShownView (const LibraryCategory& category) const;
    // Calls the visitor with each selected row of the shown views, category by
    // category in their order, with the row's product (an empty one for a row
    // past the category's end) and its index among the category's selected
    // rows; stops when the visitor answers false.
    void ForEachSelectedRow (const std::function<bool (const juce::String& key, int index, const CatalogProduct&)>& visit) const;
    // Keeps the value in the tab's settings tree, when the host has one.
    void StoreSetting (const juce::Identifier& key, int value);
    // The category's views that are missing, for the current view type.
    void CreateViews (LibraryCategory& category, const juce::String& title);
    void AddCategoryPanel (const LibraryCategory& category);
    void DeleteViews (LibraryCategory& category);
    void ClearCategoryStack();
    juce::String TitleOf (const juce::String& key) const;
    // The category's record in place, or null.
    const LibraryCategory* FindCategory (const juce::String& key) const;

    OmbrixObjects* objects = nullptr;
    juce::ConcertinaPanel categoryStack;
    std::unique_ptr<juce::Viewport> contentArea;
    juce::WeakReference<juce::Component> pendingPanel;
    LibrarySearchHeader searchHeader;
    juce::Button* viewButton = nullptr;
    std::unique_ptr<juce::Label> messageLabel;
    int viewType = 0;
    int sortType = 0;
    int filterType = 0;
    juce::HashMap<juce::String, LibraryCategory> categories;
    // The stack's keys in the order they were built.
    juce::StringArray categoryOrder;
    std::unique_ptr<TagEditor> tagEditor;
    juce::StringPairArray titles;
    int tab = LibraryCategories::modulesTab;
    bool bUpdatePromptShown = false;
    int pendingSortType = 16;
    bool bSortPending = false;
    int refreshCount = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbLibrary)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbLibrary)
};
