/*
 * Checks how entry texts with inline markers become a popup menu. The texts and a selected index
 * are built into a tree, the tree fills a juce::PopupMenu, and that menu is flattened into text
 * lines. Comparing whole line lists makes order, nesting, ticks and item IDs count in one check.
 */
#include "runtime/engine/JavaDropDownMenu.h"
#include <gtest/gtest.h>

namespace
{
using Texts = std::vector<std::optional<juce::String>>;

// One line per menu entry: "[x]" ticked, "(-)" disabled, "--" separator,
// "Name >" a sub-menu followed by its entries indented.
void Describe (const juce::PopupMenu& menu, juce::StringArray& out, const juce::String& indent = {})
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        if (item.isSeparator)
        {
            out.add (indent + "--");
            continue;
        }
        juce::String line = indent + item.text;
        if (item.isTicked)
            line << " [x]";
        // Appended after the tick, so an entry with both reads "A [x] (-) #1".
        if (! item.isEnabled)
            line << " (-)";
        if (item.subMenu != nullptr)
        {
            // A sub-menu's own item ID is left out of its line; only plain entries show one.
            out.add (line + " >");
            Describe (*item.subMenu, out, indent + "  ");
        }
        else
        {
            out.add (line + " #" + juce::String (item.itemID));
        }
    }
}

juce::StringArray MenuOf (const Texts& texts, int selected)
{
    auto root = BuildDropDownTree (texts, selected);
    FillDropDownMenu (*root);
    juce::StringArray lines;
    Describe (*root->menu, lines);
    return lines;
}
}

TEST (JavaDropDownMenu, MarkersBuildTicksSeparatorsAndSubMenus)
{
    struct Case
    {
        Texts texts;
        int selected;
        juce::StringArray expected;
    };
    // The selected index counts from 0 and -1 selects nothing, while item IDs count from 1.
    // Separators and missing texts still use up a number: with "A", nullopt, "C" and index 2, "C"
    // is ticked as #3.
    const Case cases[] = {
        { { "One", "Two", "Three" }, 1, { "One #1", "Two [x] #2", "Three #3" } },
        { { "A{ticked}{disabled}", "{sep}", "B" }, -1, { "A [x] (-) #1", "--", "B #3" } },
        { { "{{More}}X", "{{More}}Y" }, -1, { "More >", "  X #1", "  Y #2" } },
        { { "{{More}}X", "{{More}}{sep}", "{{More}}Z" }, -1, { "More >", "  X #1", "  --", "  Z #3" } },
        { { "Plain", "{{Effects}}{{Delay}}Ping Pong{ticked}" }, -1,
          { "Plain #1", "Effects [x] >", "  Delay [x] >", "    Ping Pong [x] #2" } },
        { { "A", std::nullopt, "C" }, 2, { "A #1", "C [x] #3" } },
        // An unclosed marker is kept as text.
        { { "{{Open" }, -1, { "{{Open #1" } },
    };
    for (auto& c : cases)
        EXPECT_EQ (MenuOf (c.texts, c.selected), c.expected) << c.expected.joinIntoString (" | ");
}
