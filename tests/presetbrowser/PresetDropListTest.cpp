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

    // Hover in a scrolled category list counts from the first row shown.
    client.parent.setSize (600, 200);
    auto& categories = list.GetCategoryList();
    const int rowHeight = categories.getRowHeight();
    ASSERT_LT (categories.getHeight(), 3 * rowHeight);
    categories.getViewport()->setViewPosition (0, 2 * rowHeight);
    ASSERT_EQ (categories.getViewport()->getViewPositionY(), 2 * rowHeight);
    SendMouse (client.window, PointIn (client.window, categories, { 30, 5 }), {});
    EXPECT_EQ (categories.hoverRow, 2);
    SendMouse (client.window, { 1250.0f, 850.0f }, {});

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
    SendMouse (client.window, { 1200.0f, 850.0f }, {});
    EXPECT_EQ (categories.hoverRow, -1);
    SendMouse (client.window, PointIn (client.window, categories, { 30, rowHeight / 2 }), {});
    EXPECT_EQ (categories.hoverRow, 0);
    SendMouse (client.window, PointIn (client.window, categories, { 30, categories.getHeight() - 2 }), {});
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

// Opening again starts with an empty search field that has the keys, the
// current preset selected in the columns, and the collections in natural
// order; a rescan that finds a new collection and category refreshes all
// three lists.
TEST (PresetDropList, OpeningResetsTheSearchAndRefreshFollowsTheFolders)
{
    BrowserClient client;
    const auto user = PresetDBTests::UserRoot();
    WriteBrowserPreset (user, "x10", "Bass", "Deep", 2);
    WriteBrowserPreset (user, "Alpha", "Bass", "Round", 2);
    client.WriteStandardPresets();
    auto& list = *client.browser;
    client.manager.SetCurrentCategory ("Bass");
    ASSERT_TRUE (client.manager.SelectPreset (2));
    client.Pump (60);
    ASSERT_EQ (client.manager.GetCurrentPresetIndex(), 2);
    client.Show();
    ASSERT_TRUE (list.IsShown());

    // The highlight stepped on by an arrow key, a search typed, then closed
    // by a click outside: the manager's search is cleared; opening again
    // shows an empty field and the loaded preset selected.
    ASSERT_TRUE (list.GetPresetColumns().keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    ASSERT_EQ (list.GetPresetColumns().GetSelectedRow(), 3);
    list.GetHeader().GetSearchBox().GetEditor().setText ("Bass", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return client.manager.GetSearchText() == "Bass"; }, 3000));
    Click (client.parent, { 1100, 700 });
    ASSERT_FALSE (list.IsShown());
    EXPECT_EQ (client.manager.GetSearchText(), "");
    client.Pump();
    client.Show();
    EXPECT_EQ (list.GetHeader().GetSearchText(), "");
    EXPECT_TRUE (list.GetHeader().GetSearchBox().GetEditor().hasKeyboardFocus (false));
    EXPECT_EQ (list.GetPresetColumns().GetSelectedRow(), client.manager.GetCurrentPresetIndex());

    const auto collectionItems = [&]
    {
        juce::StringArray items;
        auto& box = list.GetHeader().GetCollectionDrop();
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i));
        return items;
    };
    EXPECT_EQ (collectionItems(), (juce::StringArray { "<All Collections>", "Alpha", "Mine", "User Presets", "x10" }));

    // A new collection "x9" with a new category, found by a rescan.
    auto& categories = list.GetCategoryList();
    const auto shownCategoryRows = [&] { return categories.getViewport()->getViewedComponent()->getHeight() / categories.getRowHeight(); };
    const int rowsBefore = shownCategoryRows();
    EXPECT_EQ (rowsBefore, client.manager.GetCategoryNames().size());
    WriteBrowserPreset (user, "x9", "Keys", "Bell", 2);
    client.Rescan();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return client.manager.GetCategoryNames().contains ("Keys"); }, 3000));
    EXPECT_EQ (collectionItems(), (juce::StringArray { "<All Collections>", "Alpha", "Mine", "User Presets", "x9", "x10" }));
    EXPECT_EQ (shownCategoryRows(), rowsBefore + 1);
}

// The header's type buttons, collection box, variations button and refresh
// button change what the manager lists.
TEST (PresetDropList, HeaderControlsChangeWhatIsListed)
{
    ActiveHostSettings active;
    OmbrixPrefs::GetInstance()->settings.bShowVariations = false;
    BrowserClient client;
    // The client's database is read and scanned once at the start.
    auto& database = *client.manager.GetDatabase();
    database.LoadAndStartScanning();
    ASSERT_TRUE (PresetDBTests::WaitForScanner (database));
    client.WriteStandardPresets ({ "Soft" });
    auto& list = *client.browser;
    auto& header = list.GetHeader();
    client.Show();
    const auto rowsAfter = [&] (juce::StringArray expected)
    {
        return TestSupport::PumpUntil ([&] { return client.RowNames() == expected; }, 3000);
    };
    // <All Presets> of every collection, by the type buttons.
    struct TypeCase { juce::Button* button; juce::StringArray rows; };
    const TypeCase types[] = {
        { &header.GetFxButton(), { "Lead" } },
        { &header.GetInstButton(), { "Bass 1", "Bass 2", "Bass 3", "Bass 10", "Warm" } },
        { &header.GetAllButton(), { "Bass 1", "Bass 2", "Bass 3", "Bass 10", "Lead", "Warm" } },
    };
    for (const auto& t : types)
    {
        Click (*t.button, { 10, 10 });
        EXPECT_TRUE (rowsAfter (t.rows)) << t.button->getButtonText() << ": " << client.RowNames().joinIntoString (", ");
    }

    // The collection box: "Mine" alone.
    auto& box = header.GetCollectionDrop();
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == "Mine")
            box.setSelectedItemIndex (i, juce::sendNotificationSync);
    EXPECT_TRUE (rowsAfter ({ "Warm" })) << client.RowNames().joinIntoString (", ");
    // Typing goes on in the search field.
    EXPECT_TRUE (header.GetSearchBox().GetEditor().hasKeyboardFocus (false));
    box.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (rowsAfter ({ "Bass 1", "Bass 2", "Bass 3", "Bass 10", "Lead", "Warm" }));

    // Variations switched on lists them under their preset.
    Click (header.GetVariationsButton(), { 10, 10 });
    EXPECT_TRUE (rowsAfter ({ "Bass 1", "Bass 2", "Bass 3", "Bass 10", "Lead", "Soft", "Warm" }))
        << client.RowNames().joinIntoString (", ");
    Click (header.GetVariationsButton(), { 10, 10 });
    EXPECT_TRUE (rowsAfter ({ "Bass 1", "Bass 2", "Bass 3", "Bass 10", "Lead", "Warm" }));

    // Refresh rescans the folders: a preset written since then appears.
    WriteBrowserPreset (PresetDBTests::UserRoot(), "Mine", "Pads", "Cold", 2);
    Click (header.GetRefreshButton(), { 10, 10 });
    EXPECT_TRUE (rowsAfter ({ "Bass 1", "Bass 2", "Bass 3", "Bass 10", "Cold", "Lead", "Warm" }))
        << client.RowNames().joinIntoString (", ");
    ASSERT_TRUE (PresetDBTests::WaitForScanner (database));
}

// The rows' colours: the highlight in the list's text colour with black
// text, the hover grey, the favourite star (light, dark on hover and
// highlight) asked of a variation by its main preset and its name; text that
// stops 4 px before the edge; the current and hovered category rows. A
// right click opens the row's menu and neither loads nor switches.
TEST (PresetDropList, RowColoursStarsAndRightClickMenus)
{
    ActiveHostSettings active;
    OmbrixPrefs::GetInstance()->settings.bShowVariations = true;
    BrowserClient client;
    client.WriteStandardPresets ({ "Soft" });
    const auto longName = juce::String ("Lead with a name far too long for its column of the list");
    WriteBrowserPreset (PresetDBTests::UserRoot(), "User Presets", "Leads", longName, 1);
    client.Rescan();
    client.manager.SetCurrentCategory ("Leads");
    auto& list = *client.browser;
    client.Show();
    client.Pump (60);
    ASSERT_EQ (client.RowNames(), (juce::StringArray { "Lead", "Soft", longName }));
    PresetInfo soft;
    client.manager.GetPresetInfo (1, soft);
    client.manager.SetPresetFavorite (soft, true);

    const auto& laf = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto ink = laf.findColour (juce::ListBox::textColourId);
    auto& model = list.GetPresetModel();
    auto& columns = list.GetPresetColumns();
    const int w = 225, h = 22;
    const auto drawRow = [&] (juce::ListBoxModel& m, int row, int highlighted, int hovered)
    {
        model.selectedIndex = highlighted;
        columns.hoveredRow = hovered;
        list.GetCategoryList().hoverRow = hovered;
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        m.paintListBoxItem (row, g, w, h, false);
        return image;
    };
    const auto hasColour = [] (const juce::Image& image, juce::Rectangle<int> area, juce::Colour c, int tolerance)
    {
        return ImageHasColour (image, c, area, tolerance);
    };
    const juce::Rectangle<int> star (2, 6, 9, 9), text (14, 3, 60, 16);
    const auto hoverGrey = juce::Colour (0xff7b7b7b);

    // Plain variation with its star; the main preset has none.
    auto plain = drawRow (model, 1, -1, -1);
    EXPECT_TRUE (hasColour (plain, star, juce::Colour (0xfffff8c7), 12));
    EXPECT_FALSE (hasColour (drawRow (model, 0, -1, -1), star, juce::Colour (0xfffff8c7), 40));
    // Hovered: the grey over the whole row, the dark star.
    auto hovered = drawRow (model, 1, -1, 1);
    EXPECT_EQ (hovered.getPixelAt (0, 0).getARGB(), hoverGrey.getARGB());
    EXPECT_TRUE (hasColour (hovered, star, juce::Colour (0xff191121), 12));
    // Highlighted: the text colour as fill, black text, the dark star.
    auto highlighted = drawRow (model, 1, 1, -1);
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getARGB(), ink.getARGB());
    EXPECT_TRUE (hasColour (highlighted, text.translated (10, 0), juce::Colours::black, 30));
    EXPECT_TRUE (hasColour (highlighted, star, juce::Colour (0xff191121), 12));
    // A long name ends with its ellipsis 4 px before the right edge.
    auto longRow = drawRow (model, 2, 2, -1);
    int rightmost = -1;
    for (int x = 0; x < w; ++x)
        for (int y = 2; y < h - 2; ++y)
            if (Near (longRow.getPixelAt (x, y), juce::Colours::black, 60))
                rightmost = x;
    EXPECT_GT (rightmost, w - 40);
    EXPECT_LT (rightmost, w - 4);

    // Categories: the current one in the text colour with black text, the
    // hovered one grey, others unfilled; the label starts at x 4.
    auto& categories = list.GetCategoryModel();
    const auto names = client.manager.GetCategoryNames();
    const int leads = names.indexOf ("Leads"), bass = names.indexOf ("Bass");
    auto current = drawRow (categories, leads, -1, -1);
    EXPECT_EQ (current.getPixelAt (0, 0).getARGB(), ink.getARGB());
    EXPECT_TRUE (hasColour (current, { 4, 3, 4, 16 }, juce::Colours::black, 60));
    EXPECT_FALSE (hasColour (current, { 0, 3, 4, 16 }, juce::Colours::black, 30));
    EXPECT_EQ (drawRow (categories, bass, -1, bass).getPixelAt (0, 0).getARGB(), hoverGrey.getARGB());
    EXPECT_EQ (drawRow (categories, bass, -1, -1).getPixelAt (0, 0).getAlpha(), 0);
    model.selectedIndex = -1;
    columns.hoveredRow = -1;
    list.GetCategoryList().hoverRow = -1;

    // Right clicks: a menu, which the closer ends; nothing loaded or switched.
    struct Closer : public juce::Timer
    {
        void timerCallback() override
        {
            if (juce::PopupMenu::dismissAllActiveMenus())
                ++opened;
        }
        int opened = 0;
    } closer;
    closer.startTimer (20);
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    auto* column = columns.GetColumn (0);
    ASSERT_NE (column, nullptr);
    Click (*column, { 40, 11 }, {}, right);
    client.Pump (60);
    EXPECT_EQ (closer.opened, 1);
    EXPECT_EQ (client.manager.GetCurrentPresetIndex(), -1);
    Click (list.GetCategoryList(), { 40, bass * list.GetCategoryList().getRowHeight() + 5 }, {}, right);
    client.Pump (60);
    EXPECT_EQ (closer.opened, 2);
    EXPECT_EQ (client.manager.GetCategoryName (false), "Leads");
    closer.stopTimer();
}
