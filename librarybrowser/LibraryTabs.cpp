/*
 * Puts two OmbLibrary pages into one tabbed component and passes the host's calls on to them.
 * Calls that name a page kind go through GetLibrary, which answers null for a kind without a page,
 * and the callers turn that into a no-op or false. Tab selection works with the tab bar's own
 * index instead.
 */
#include "librarybrowser/LibraryTabs.h"
#include "librarybrowser/LibraryCategoryBuilder.h"
#include "librarybrowser/OmbLibrary.h"
#include "platform/TranslationTable.h"

LibraryTabs::LibraryTabs (OmbrixObjects* objects)
    : modules (std::make_unique<OmbLibrary> (objects, LibraryCategories::modulesTab)),
      cabinets (std::make_unique<OmbLibrary> (objects, LibraryCategories::cabinetsTab))
{
    const juce::Colour background (0xff282828);
    tabs.addTab (Translate ("Modules"), background, modules.get(), false);
    tabs.addTab (Translate ("Cabinets"), background, cabinets.get(), false);
    tabs.setTabBarDepth (26);
    tabs.setOutline (0);
    // The pages list what the catalog holds already; later changes reach
    // them through the catalog's messages.
    modules->RefreshLibrary (false);
    cabinets->RefreshLibrary (false);
}

LibraryTabs::~LibraryTabs()
{
    // The tabs were added without ownership, and the pages are destroyed before the tab component
    // because members go in reverse order. Clearing first makes the tab bar let go of them while
    // they still exist.
    tabs.clearTabs();
}

OmbLibrary* LibraryTabs::GetLibrary (int kind) const
{
    // Kind 0 is the page of tab 4, which this library has none of.
    if (kind == 1)
        return modules.get();
    if (kind == 2)
        return cabinets.get();
    return nullptr;
}

juce::Component* LibraryTabs::GetPage (int kind)
{
    return GetLibrary (kind);
}

void LibraryTabs::SetPageTypes (int kind, int viewType, int filterType, int sortType)
{
    if (auto* page = GetLibrary (kind))
    {
        page->SetViewType (viewType);
        page->SetFilterType (filterType);
        // False applies the sort at once instead of through the page's async update.
        page->SetSortType (sortType, false);
    }
}

bool LibraryTabs::GetPageTypes (int kind, int& viewType, int& filterType, int& sortType)
{
    auto* page = GetLibrary (kind);
    // The three outputs stay untouched when the kind has no page.
    if (page == nullptr)
        return false;
    viewType = page->GetViewType();
    filterType = page->GetFilterType();
    sortType = page->GetSortType();
    return true;
}

void LibraryTabs::SelectTab (int index)
{
    if (index >= 0 && index < tabs.getNumTabs())
        tabs.setCurrentTabIndex (index);
}

void LibraryTabs::FocusSearchField()
{
    if (tabs.getCurrentTabIndex() == 0)
        modules->FocusSearchBox();
}

std::function<std::unique_ptr<HostLibraryPanel> (OmbrixInterface&)> MakeLibraryTabs (OmbrixObjects* objects)
{
    // The lambda keeps the bare pointer, so the record must still exist when the host calls it.
    return [objects] (OmbrixInterface&) { return std::make_unique<LibraryTabs> (objects); };
}
