// The preset drop list in a window over a preset manager with real preset
// files: its size in the parent and how it follows the parent, the messages
// it sends and answers, closing by a click outside or a load while the pin is
// off, keys that only move the highlight, and the rows it draws.

#include "presetbrowser/PresetBrowserTestSupport.h"

using namespace PresetBrowserTests;

TEST (PresetDropList, SizeFitsTheParentAndFollowsItsSize)
{
    BrowserClient client;
    client.WriteStandardPresets();
    ActionLog sent (*client.browser);
    ActionLog fromManager (client.manager);
    auto& list = *client.browser;

    // Room enough: the smallest multiple of the column width above 700.
    client.Show ({ 30, 40 });
    ASSERT_TRUE (list.IsShown());
    EXPECT_EQ (list.GetDropWidth(), 900);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (30, 40, 900, 600));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return sent.messages.contains ("preset-drop-showing"); }, 2000));
    // The manager passes the list's messages on to its own listeners.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return fromManager.messages.contains ("preset-drop-showing"); }, 2000));

    // A second show changes nothing, not even the position.
    client.Show ({ 100, 100 });
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (30, 40, 900, 600));

    // Shrinking: 1 pixel short of the right edge, 20 short of the bottom.
    client.parent.setSize (700, 500);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (30, 40, 700 - 30 - 1, 500 - 40 - 20));
    // Growing again: back to at most 900 x 600, in steps with the parent.
    client.parent.setSize (800, 1000);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (30, 40, 800 - 30 - 1, 600));
    client.parent.setSize (1250, 1000);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (30, 40, 900, 600));
    // Moving without resizing leaves the list alone.
    client.parent.setTopLeftPosition (5, 5);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (30, 40, 900, 600));

    // Shown in a small parent from the start.
    list.HideDropList (false);
    EXPECT_FALSE (list.IsShown());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return sent.messages.contains ("preset-drop-hiding"); }, 2000));
    client.parent.setSize (600, 400);
    client.Show ({ 20, 30 });
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (20, 30, 600 - 20 - 1, 400 - 30 - 20));

    // Layout: the header and categories in a 160 px strip, presets beside.
    EXPECT_EQ (list.GetHeader().getBounds(), juce::Rectangle<int> (0, 0, 160, 93));
    EXPECT_EQ (list.GetCategoryList().getBounds(), juce::Rectangle<int> (0, 93, 160, list.getHeight() - 93));
    EXPECT_EQ (list.GetPresetColumns().getBounds(), juce::Rectangle<int> (160, 0, list.getWidth() - 160, list.getHeight()));

    // The manager opens it in the anchor's window just below the anchor.
    list.HideDropList (false);
    client.parent.setBounds (0, 0, 1200, 800);
    juce::Component anchor;
    client.parent.addAndMakeVisible (anchor);
    anchor.setBounds (100, 50, 200, 30);
    EXPECT_TRUE (client.manager.ShowPresetList (&anchor, 5));
    EXPECT_EQ (list.getParentComponent(), &client.window);
    EXPECT_EQ (list.getPosition(), juce::Point<int> (105, 80));
    EXPECT_TRUE (client.manager.IsPresetListShowing());
    client.window.setVisible (false);
    EXPECT_FALSE (client.manager.IsPresetListShowing()) << "in a hidden window";
    client.window.setVisible (true);
    list.HideDropList (false);
    EXPECT_FALSE (client.manager.IsPresetListShowing());
    client.parent.removeChildComponent (&anchor);

    // Hidden and destroyed: resizing the former parent reaches nothing.
    list.HideDropList (false);
    sent.Stop();
    client.manager.SetBrowser (nullptr);
    client.browser.reset();
    client.parent.setSize (900, 700);
    client.parent.setSize (300, 200);
    SUCCEED();
}

TEST (PresetDropList, ClicksOutsideAndLoadsCloseItUnlessPinned)
{
    BrowserClient client;
    client.WriteStandardPresets();
    auto& list = *client.browser;
    client.Show ({ 10, 10 });
    client.window.setSize (1300, 900);

    // The mouse over a category row makes it the hover row; outside, none.
    auto& categories = list.GetCategoryList();
    const int rowHeight = categories.getRowHeight();
    SendMouse (client.window, PointIn (client.window, categories, { 30, rowHeight + rowHeight / 2 }), {});
    EXPECT_EQ (categories.hoverRow, 1);
    SendMouse (client.window, PointIn (client.window, categories, { 30, 2 * rowHeight + 2 }), {});
    EXPECT_EQ (categories.hoverRow, 2);
    SendMouse (client.window, PointIn (client.window, categories, { 30, categories.getHeight() - 2 }), {});
    EXPECT_EQ (categories.hoverRow, -1);
    SendMouse (client.window, { 1200.0f, 850.0f }, {});
    EXPECT_EQ (categories.hoverRow, -1);

    // The search text reaches the manager through the header's message.
    list.GetHeader().GetSearchBox().GetEditor().setText ("bass", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return client.manager.GetSearchText() == "bass"; }, 3000));

    // Inside the list, and a right click outside: still open.
    Click (list.GetPresetColumns(), { 400, 300 });
    Click (client.parent, { 1100, 700 }, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    client.Pump();
    EXPECT_TRUE (list.IsShown());

    // A click while the collection menu is open leaves the list open.
    auto& collections = list.GetHeader().GetCollectionDrop();
    collections.showPopup();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.GetHeader().IsCollectionMenuOpen(); }, 3000));
    Click (client.parent, { 1100, 700 });
    client.Pump();
    EXPECT_TRUE (list.IsShown());
    collections.hidePopup();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! list.GetHeader().IsCollectionMenuOpen(); }, 3000));

    // A left click outside closes it and clears the search.
    Click (client.parent, { 1100, 700 });
    EXPECT_FALSE (list.IsShown());
    EXPECT_EQ (client.manager.GetSearchText(), "");

    // Pinned: a load from the list leaves it open.
    client.Show ({ 10, 10 });
    auto& pin = list.GetHeader().GetPinToggle();
    Click (pin, { 10, 10 });
    client.Pump();
    ASSERT_TRUE (OmbrixPrefs::GetInstance()->settings.bPinPresetDrop);
    ASSERT_TRUE (pin.getToggleState());
    client.manager.SetCurrentCategory ("Bass");
    ActionLog loads (client.manager);
    ASSERT_TRUE (client.manager.SelectPreset (0));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return loads.messages.contains ("preset_loaded"); }, 3000));
    client.Pump();
    EXPECT_TRUE (list.IsShown());

    // Unpinned: the next load closes it and clears the search.
    Click (pin, { 10, 10 });
    client.Pump();
    ASSERT_FALSE (OmbrixPrefs::GetInstance()->settings.bPinPresetDrop);
    list.GetHeader().GetSearchBox().GetEditor().setText ("2", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return client.manager.GetSearchText() == "2"; }, 3000));
    ASSERT_TRUE (client.manager.SelectPreset (0));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! list.IsShown(); }, 3000));
    EXPECT_EQ (client.manager.GetSearchText(), "");
}

// Arrow keys step the highlight without loading anything; Return and a
// click load the row; Return on a category row picks that category.
TEST (PresetDropList, ArrowsOnlyMoveTheHighlightReturnAndClickLoad)
{
    BrowserClient client;
    client.WriteStandardPresets();
    auto& list = *client.browser;
    client.manager.SetCurrentCategory ("Bass");
    client.Show();
    ASSERT_EQ (client.RowNames(), (juce::StringArray { "Bass 1", "Bass 2", "Bass 3", "Bass 10" }));
    auto& columns = list.GetPresetColumns();
    auto& model = list.GetPresetModel();
    EngineTestSupport::Logger().Clear();

    columns.SelectRow (0, false);
    model.selectedIndex = 0;
    EXPECT_TRUE (columns.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (columns.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (model.selectedIndex, 2);
    EXPECT_EQ (columns.GetSelectedRow(), 2);
    EXPECT_TRUE (columns.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (model.selectedIndex, 1);
    client.Pump();
    EXPECT_EQ (client.manager.GetCurrentPresetIndex(), -1);
    EXPECT_TRUE (LinesWith ("Loading preset").isEmpty());

    // Return in the column loads the highlighted row.
    auto* column = columns.GetColumn (0);
    ASSERT_NE (column, nullptr);
    EXPECT_TRUE (column->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (client.manager.GetCurrentPresetIndex(), 1);
    EXPECT_EQ (client.manager.GetCurrentPresetDisplayName(), "Bass 2");

    // A click on a row loads it (row 3 of the first column). The load
    // rebuilt the columns.
    column = columns.GetColumn (0);
    ASSERT_NE (column, nullptr);
    Click (*column, { 40, 3 * 22 + 11 });
    EXPECT_EQ (client.manager.GetCurrentPresetDisplayName(), "Bass 10");
    EXPECT_EQ (model.selectedIndex, 3);

    // Return on a category row picks that category; nothing is loaded.
    auto& categories = list.GetCategoryList();
    const int leadsRow = client.manager.GetCategoryNames().indexOf ("Leads");
    ASSERT_GE (leadsRow, 0);
    categories.selectRow (leadsRow);
    EXPECT_TRUE (categories.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (client.manager.GetCategoryName (false), "Leads");
    EXPECT_EQ (client.manager.GetCurrentPresetDisplayName(), "Bass 10");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return client.RowNames() == juce::StringArray ("Lead"); }, 2000));

    // A click on a category row does the same and the columns follow.
    const int bassRow = client.manager.GetCategoryNames().indexOf ("Bass");
    Click (categories, { 40, bassRow * categories.getRowHeight() + 5 });
    EXPECT_EQ (client.manager.GetCategoryName (false), "Bass");
    // The loaded preset is highlighted again in its category.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return model.selectedIndex == 3; }, 2000));
}

// Variation rows are inset dark boxes with their text 10 px further right,
// an edited factory preset carries "*" and its variations do not, and
// category labels carry their match counts while a search is set.
TEST (PresetDropList, VariationRowsStarAndCounts)
{
    ActiveHostSettings active;
    OmbrixPrefs::GetInstance()->settings.bShowVariations = true;
    BrowserClient client;
    WriteBrowserPreset (PresetDBTests::FactoryRoot(), "User Presets", "Leads", "Lead", 1, { "Soft" });
    client.WriteStandardPresets ({ "Soft", "Hard" });
    client.manager.SetCurrentCategory ("Leads");
    auto& list = *client.browser;
    client.Show();
    client.Pump (60);

    ASSERT_EQ (client.RowNames(), (juce::StringArray { "Lead", "Hard", "Soft" }));
    PresetInfo main, variation;
    client.manager.GetPresetInfo (0, main);
    client.manager.GetPresetInfo (1, variation);
    ASSERT_TRUE (main.bIsEditedFactoryPreset);
    ASSERT_TRUE (variation.IsVariationEntry());
    auto& texts = list.GetPresetModel();
    EXPECT_EQ (texts.GetRowText (0), "Lead*");
    EXPECT_EQ (texts.GetRowText (1), "Hard");
    EXPECT_EQ (texts.GetRowText (2), "Soft");

    // Draw the rows as the list does, through the model.
    auto& model = list.GetPresetModel();
    model.selectedIndex = -1;
    list.GetPresetColumns().hoveredRow = -1;
    const int w = 225, h = 22;
    juce::Image rows (juce::Image::ARGB, w, h * 3, true);
    {
        juce::Graphics g (rows);
        for (int r = 0; r < 3; ++r)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (0, r * h);
            g.reduceClipRegion (0, 0, w, h);
            model.paintListBoxItem (r, g, w, h, false);
        }
    }
    const auto ground = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::backgroundColourId);
    const auto ink = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::textColourId);
    // Main row: a full fill; variation row: its edge pixels stay clear.
    EXPECT_TRUE (Near (rows.getPixelAt (0, 0), ground));
    EXPECT_EQ (rows.getPixelAt (0, h).getAlpha(), 0);
    EXPECT_TRUE (Near (rows.getPixelAt (1, h + 1), juce::Colour (0xff414141)));
    EXPECT_EQ (rows.getPixelAt (w - 1, h + 5).getAlpha(), 0);
    // Text starts at x 14 for a main preset and x 24 for a variation.
    const auto firstInk = [&] (int row)
    {
        for (int x = 0; x < w; ++x)
            for (int y = row * h + 2; y < row * h + h - 2; ++y)
                if (Near (rows.getPixelAt (x, y), ink, 90) && ! Near (rows.getPixelAt (x, y), ground, 10)
                    && ! Near (rows.getPixelAt (x, y), juce::Colour (0xff414141), 10))
                    return x;
        return -1;
    };
    EXPECT_GE (firstInk (0), 14);
    EXPECT_LE (firstInk (0), 16);
    EXPECT_GE (firstInk (1), 24);
    EXPECT_LE (firstInk (1), 26);

    // The highlighted variation fills the whole row.
    model.selectedIndex = 1;
    juce::Image highlighted (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (highlighted);
        model.paintListBoxItem (1, g, w, h, false);
    }
    EXPECT_TRUE (Near (highlighted.getPixelAt (0, 0), ink));

    // Category labels: no counts without a search; counts, 0 included, with one.
    auto& categories = list.GetCategoryModel();
    const auto rowOf = [&] (const juce::String& name) { return client.manager.GetCategoryNames().indexOf (name); };
    EXPECT_EQ (categories.GetRowLabel (rowOf ("Bass")), "Bass");
    list.GetHeader().GetSearchBox().GetEditor().setText ("Bass", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return client.manager.GetSearchText() == "Bass"; }, 3000));
    EXPECT_EQ (categories.GetRowLabel (rowOf ("Bass")), "Bass (4)");
    EXPECT_EQ (categories.GetRowLabel (rowOf ("<Favorites>")), "<Favorites> (0)");

    list.GetHeader().GetSearchBox().GetEditor().setText ({}, true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return client.manager.GetSearchText().isEmpty(); }, 3000));
    client.manager.SetCurrentCategory ("Leads");
    model.selectedIndex = 0;
    client.Pump (60);
    auto shot = Snapshot (client.window);
    EXPECT_TRUE (TestSupport::WriteScreenshot (ScreenshotFolder(), "preset-drop-list.png", shot));
}
