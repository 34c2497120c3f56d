#include "app/shell/CMainWindow.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "platform/TranslationTable.h"
#include <map>
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

namespace
{
    // Menu name to the texts of its items and sub-menus, at any depth.
    using MenuTexts = std::map<juce::String, juce::StringArray>;

    void AddItemTexts (const juce::PopupMenu& menu, juce::StringArray& texts)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            texts.add (item.text);
            if (item.subMenu != nullptr)
                AddItemTexts (*item.subMenu, texts);
        }
    }

    void AddMenusOf (CMainWindow& window, MenuTexts& menus)
    {
        auto* model = window.GetMenuBarModel();
        const auto names = model->getMenuBarNames();
        for (int i = 0; i < names.size(); ++i)
            AddItemTexts (model->getMenuForIndex (i, names[i]), menus[names[i]]);
    }
}

// Every "Menu > Item" that the README names is an item of that menu, in the
// designer or in the test client, as the program shows it.
TEST (ReadmeMenus, EveryMenuPathOfTheReadmeIsInTheMenus)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    MenuTexts menus;
    {
        CMainWindow designer ("Ombrix Trellane", "", {});
        AddMenusOf (designer, menus);
        // Shown in place of the run item while a test client runs.
        menus["Build"].add (Translate ("menu:stop running"));
    }
    {
        CMainWindow client ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
        AddMenusOf (client, menus);
    }
    const auto readme = juce::File (TRELLANE_SOURCE_ROOT).getChildFile ("README.md").loadFileAsString();
    ASSERT_TRUE (readme.isNotEmpty());
    auto words = juce::StringArray::fromTokens (readme, " \t\r\n", "");
    words.removeEmptyStrings();
    const auto text = words.joinIntoString (" ").removeCharacters ("`");

    int paths = 0;
    for (const auto& [menu, items] : menus)
    {
        const auto marker = menu + " > ";
        for (int at = text.indexOf (marker); at >= 0; at = text.indexOf (at + 1, marker))
        {
            ++paths;
            const auto rest = text.substring (at + marker.length());
            bool found = false;
            for (const auto& item : items)
                found = found || (item.isNotEmpty() && rest.startsWith (item));
            EXPECT_TRUE (found) << "README: \"" << (marker + rest.substring (0, 40)) << "\" names no item of the "
                                << menu << " menu:\n" << items.joinIntoString (" | ");
        }
    }
    EXPECT_GT (paths, 0) << "the README names no menu path";
}
