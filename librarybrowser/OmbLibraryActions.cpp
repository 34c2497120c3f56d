/*
 * Turns clicks, menu choices and text messages into work on catalog products. A click enters
 * through ItemClicked, which checks downloads or opens a menu; the item menu's choices then act on
 * the panel's whole selection, not just on the row under the mouse. Products are handled as
 * copies, so a changed flag goes back through UpdateProductItem, which keeps the catalog and the
 * category records in step. Messages arrive in actionListenerCallback, which either rebuilds the
 * categories or patches the records of one downloaded product.
 */
#include "librarybrowser/OmbLibrary.h"

#include "hostmain/HostMainComponent.h"
#include "librarybrowser/CatalogRackProduct.h"
#include "librarybrowser/LibraryIconView.h"
#include "librarybrowser/LibraryTableView.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "services/TimeStampLogger.h"
#include "web/OmbrixWeb.h"
#include "web/SoftwareUpdater.h"

namespace
{
const char* const updateNeededText = "This module requires a newer version of Ombrix!";
const char* const notDownloadedText =
    "This module has not downloaded yet. Look for a status bar at the bottom of the Ombrix Modular window, or push the "
    "'Refresh' button if Ombrix Modular is not currently downloading modules.";
const char* const downloadedFilePrefix = "downloaded_file_";

// The ids start at 1 because showMenu answers 0 when the menu is dismissed without a choice.
enum ItemMenuIds
{
    addItemId = 1,
    favouriteItemId,
    tagEditorItemId
};

bool NamesExistingFile (const juce::String& path)
{
    // The absolute-path test comes before the File is built, since juce::File expects a full path.
    // A directory does not count, as existsAsFile is false for it.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

juce::Point<int> ToScreen (juce::Component& component, juce::Point<int> position)
{
    return component.localPointToGlobal (position);
}
}

void OmbLibrary::ShowMessage (const juce::String& dialogId, const juce::String& title, const juce::String& text, int kind,
                              bool ask)
{
    if (auto* main = GetMainComponent())
        main->ShowMessageOrAsk (dialogId, title, text, kind, ask, {});
}

bool OmbLibrary::DoAction (CatalogProduct& product)
{
    // A local product is judged by its file alone; its type and ownership are not looked at here.
    if (product.localProduct)
    {
        if (NamesExistingFile (product.filePath))
        {
            AddItem (product, true);
            return true;
        }
        LogLine ("OmbLibrary::DoAction -> Cannot find local product '" + product.name + "'.");
        return false;
    }
    // Products that are not modules, and modules the user does not own, have no default action.
    // They count as accepted, and nothing is added.
    if (product.productType != "modules" || ! product.bOwnedByUser)
        return true;
    // Both numbers must be 0 to refuse the module: revision 0 with compatible build 7 goes on to
    // the file test, as does revision 3 with build 0.
    if (product.revisionNumber == 0 && product.compatibleBuild == 0)
    {
        ShowMessage ("updateNeeded", "Update Required", updateNeededText, 3, false);
        return false;
    }
    if (NamesExistingFile (product.filePath))
        return AddItem (product, true);
    // The module has no file on disk yet, so the catalog is asked to check its downloads, the user
    // is told, and the caller gets false.
    GetCatalog().CheckProductDownloads (product.productID);
    ShowMessage ("downloadingFile", "Module Not Downloaded", notDownloadedText, 3, false);
    return false;
}

bool OmbLibrary::AddItem (CatalogProduct& product, bool startTransaction)
{
    if (product.productType == "modules")
    {
        // The same test as in DoAction is repeated because AddSelectedItems comes here directly.
        // False also ends that walk over the selection.
        if (product.revisionNumber == 0 && product.compatibleBuild == 0)
        {
            ShowMessage ("updateNeeded", "Update Required", updateNeededText, 3, false);
            return false;
        }
        LogLine ("OmbLibrary::AddItem :" + product.name + " ID:" + product.productID
                 + " Build=" + juce::String (product.revisionNumber) + "\r\n");
        auto* rack = CabinetMgr::Of (objects);
        auto* cabinet = rack != nullptr ? rack->GetCabinetForNewModule() : nullptr;
        // Without a cabinet to take the module, or without a file path, only the downloads are
        // checked. The method still answers true, so a walk over several products continues.
        if (cabinet != nullptr && product.filePath.isNotEmpty())
        {
            const bool wasNew = product.isNewProduct;
            // The new flag is cleared and stored before the rack gets its product, so the
            // CatalogRackProduct is built from the updated copy. The old value is kept because the
            // categories are rebuilt only if the flag really changed, and only after the module
            // was added.
            product.isNewProduct = false;
            UpdateProductItem (product, false);
            rack->AddModuleWithUndo (CatalogRackProduct (product), cabinet->GetCabinetID(), startTransaction);
            if (wasNew)
                RefreshLibrary (true);
        }
        else
            GetCatalog().CheckProductDownloads (product.productID);
        return true;
    }
    if (product.productType == "cabinets")
    {
        if (auto* rack = CabinetMgr::Of (objects))
            rack->AddSavedCabinet (CatalogRackProduct (product));
        return true;
    }
    return true;
}

void OmbLibrary::AddSelectedItems()
{
    // The first product of each category opens its own undo step; the first
    // refusal ends the walk.
    ForEachSelectedRow ([this] (const juce::String&, int index, const CatalogProduct& selected)
    {
        // The visitor gets a const product, while AddItem may clear its new flag, so it works on a
        // copy. With three rows selected in one category and two in the next, startTransaction is
        // true, false, false, true, false: two undo steps.
        auto product = selected;
        return AddItem (product, index == 0);
    });
}

void OmbLibrary::SetFavoriteForSelection (bool favourite)
{
    // The loop variable is a copy, so setting the flag has no effect until UpdateProductItem
    // stores it.
    for (auto product : GetSelectedProducts())
    {
        product.bIsFavorite = favourite;
        UpdateProductItem (product, false);
    }
    // Saved once after the loop, when the catalog holds the new flag of every selected product.
    GetCatalog().SaveFavorites();
}

void OmbLibrary::ShowTagEditorForSelection()
{
    auto products = GetSelectedProducts();
    if (tagEditor == nullptr)
    {
        tagEditor = std::make_unique<TagEditor> (objects);
        // The editor needs the panel as its library before it is first shown; later calls reuse
        // the same editor with a fresh selection.
        tagEditor->SetLibrary (this);
    }
    juce::Component* owner = CabinetMgr::Of (objects);
    tagEditor->Show (owner != nullptr ? owner : this, products);
}

juce::PopupMenu OmbLibrary::BuildItemMenu (const CatalogProduct& product, int numSelected)
{
    juce::PopupMenu menu;
    if (product.bOwnedByUser && product.productType == "modules")
        menu.addItem (addItemId, numSelected > 1 ? "Add All Selected To Cabinet" : "Add To Cabinet");
    if (product.bOwnedByUser)
        menu.addItem (favouriteItemId, "Favorite", true, product.bIsFavorite);
    // The entry is always listed, but greyed out for a product under development.
    menu.addItem (tagEditorItemId, "Tag Editor...", ! product.bIsUnderDevelopment);
    return menu;
}

void OmbLibrary::ShowItemMenu (CatalogProduct& product, juce::Point<int> position)
{
    auto menu = BuildItemMenu (product, GetSelectedProducts().size());
    // The menu is placed by screen coordinates, so the panel's point is converted and widened to a
    // 1 by 1 target area.
    auto options = juce::PopupMenu::Options().withTargetScreenArea (
        juce::Rectangle<int> (1, 1).withPosition (ToScreen (*this, position)));
    if (auto* main = GetMainComponent())
        options = options.withParentComponent (main);
    // showMenu runs a modal loop in which the panel can be deleted. The weak reference shows this,
    // and no member may be touched before it is tested.
    const juce::WeakReference<OmbLibrary> self (this);
    const auto chosen = menu.showMenu (options);
    if (self == nullptr)
        return;
    switch (chosen)
    {
        case addItemId:
            AddSelectedItems();
            break;
        case favouriteItemId:
            // The clicked product decides the new state for the whole selection: if it was a
            // favourite, all selected products lose the mark, even when some of them never had it.
            product.bIsFavorite = ! product.bIsFavorite;
            SetFavoriteForSelection (product.bIsFavorite);
            break;
        case tagEditorItemId:
            ShowTagEditorForSelection();
            break;
        default:
            break;
    }
}

void OmbLibrary::ShowLocalItemMenu (OmbrixObjects* record, const CatalogProduct& product, juce::Point<int> screenPosition,
                                    bool withParent)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Delete", product.localProduct);
    auto* main = record != nullptr ? dynamic_cast<HostMainComponent*> (record->hostInterface) : nullptr;
    auto options = juce::PopupMenu::Options().withTargetScreenArea (juce::Rectangle<int> (1, 1).withPosition (screenPosition));
    if (withParent && main != nullptr)
        options = options.withParentComponent (main);
    // Deletes nothing itself: it asks for confirmation and passes the product ID along with the
    // question. Without a main component the menu still opens, but its choice has no effect.
    if (menu.showMenu (options) != 1 || main == nullptr)
        return;
    main->ShowMessageOrAsk ("delete-item", "Are You Sure?", product.name + " will be deleted.  Are you sure?", 1, true,
                            product.productID);
}

void OmbLibrary::actionListenerCallback (const juce::String& message)
{
    if (message == "partial_catalog_ready")
        RefreshLibrary (true);
    else if (message == "initiated_user_downloads")
        RepaintViews();
    else if (message == "catalog_ready")
    {
        RefreshLibrary (true);
        if (tab == LibraryCategories::modulesTab && ! bUpdatePromptShown && GetCatalog().HasProductsRequiringNewerSoftware())
        {
            LogLine ("User has modules which cannot be downloaded due to OM not being the latest.");
            auto* main = GetMainComponent();
            auto* updater = main != nullptr ? main->GetSoftwareUpdater() : nullptr;
            if (updater != nullptr && updater->CheckForUpdate())
                ShowMessage ("updateSoftwareNeeded", "Update Required",
                             "One or more modules could not download because you do not have the latest version of Ombrix "
                             "Modular!  Would you like to download and install the latest version of Ombrix Modular?",
                             1, true);
            else
                LogLine ("Skipping update dialog b/c new version of OM is not available yet.");
            // Set whether the prompt was shown or skipped for want of an update, so the check runs
            // at most once in the panel's lifetime.
            bUpdatePromptShown = true;
        }
    }
    else if (message == "catalogLocalUpdate")
    {
        if (tab == LibraryCategories::cabinetsTab)
            RefreshLibrary (true);
    }
    else if (message == "onSearch")
        RefreshLibrary (false);
    else if (tab == LibraryCategories::modulesTab && message.contains (downloadedFilePrefix))
    {
        // What remains after the prefix is the product ID: "downloaded_file_abc12" gives "abc12".
        const auto productID = message.replace (downloadedFilePrefix, "").trim();
        CatalogProduct updated;
        // A negative index means the catalog does not know the ID; the categories and the rack are
        // then left alone.
        if (GetCatalog().FindProductByID (productID, updated) < 0)
            return;
        // A product can be listed in several categories, so the search does not stop at the first
        // match.
        for (auto& key : categoryOrder)
        {
            // GetCategory hands out a copy of the record, so the changes below reach the panel
            // only through categories.set.
            auto category = GetCategory (key);
            bool changed = false;
            for (auto& listed : category.products)
                if (listed.productID == productID)
                {
                    listed = updated;
                    changed = true;
                }
            if (! changed)
                continue;
            // Written back before the views update, so that rows they ask the panel for already
            // carry the new product.
            categories.set (key, category);
            if (category.iconView != nullptr)
                category.iconView->updateContent();
            if (category.table != nullptr)
                category.table->updateContent();
        }
        // Reached even when no category lists the product, because the rack may hold modules of it
        // all the same.
        if (auto* rack = CabinetMgr::Of (objects))
            rack->ReloadUpdatedModules();
    }
}

void OmbLibrary::ItemClicked (CatalogProduct& product, const juce::MouseEvent& e, juce::ListBox* view, bool localMenuWithParent)
{
    if (! e.mods.isPopupMenu())
    {
        // A product without a file path keeps its new flag, so clicking it before it has
        // downloaded does not use the mark up.
        if (product.isNewProduct && product.filePath.isNotEmpty())
        {
            product.isNewProduct = false;
            UpdateProductItem (product, false);
            if (view != nullptr)
                view->updateContent();
        }
        GetCatalog().CheckProductDownloads (product.productID);
    }
    else if (! product.localProduct && product.productType == "modules")
    {
        // The event is relative to the clicked view, while ShowItemMenu expects a point of the
        // panel. A popup click on a product that is neither local nor a module opens no menu.
        ShowItemMenu (product, e.getEventRelativeTo (this).getPosition());
    }
    else if (product.localProduct)
    {
        ShowLocalItemMenu (objects, product, e.getScreenPosition(), localMenuWithParent);
    }
}
