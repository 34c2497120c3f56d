/*
 * Drives the library's tile and table views as real JUCE components and checks what they paint,
 * list, select and save. A test adds products with the fixture's helpers, builds a panel with
 * MakePanel, usually lets pending messages run with Settle, then looks a category up by its title
 * and reads its view, table or header. The helpers at the top supply snapshots, hand-made mouse
 * events and column lists. Because a refresh can replace the views, tests fetch a tile or table
 * again after a change instead of keeping the old pointer.
 */
#include "LibraryFixture.h"

#include "librarybrowser/LibraryIconView.h"
#include "librarybrowser/LibraryTableView.h"

namespace
{
using LibraryCategories::cabinetsTab;
using LibraryCategories::modulesTab;

juce::File ScreenshotFolder()
{
    // The macro comes from the build and has to be an absolute path, which juce::File requires.
    return juce::File (TRELLANE_SCREENSHOT_DIR);
}

juce::Image Snapshot (juce::Component& c)
{
    // At scale 1 a pixel of the picture has the same coordinates as the component, so the tests
    // can sample fixed positions. Rendering also runs the paint code, and some callers want just
    // that and drop the picture.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// The component is both the event's target and its originator, so the two points are in its own
// coordinates. Keeping the press point apart from the current point lets a test describe a drag: {
// 5, 5 } to { 5, 7 } is a move of two pixels.
juce::MouseEvent MakeMouseEvent (juce::Component& c, juce::Point<float> downAt, juce::Point<float> at,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    // The five zeros are pressure, orientation, rotation and the two tilts. The last two arguments
    // say one click and no movement flagged since the press, so a handler can learn of a drag from
    // the distance or from mouseDrag itself.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                             now, downAt, now, 1, false);
}

// Gives the ids in display order, left to right. The same flag goes to the count and to the
// lookup, because an index among the visible columns differs from one that also counts hidden
// columns.
std::vector<int> ColumnIds (LibraryTable& table, bool onlyVisible)
{
    std::vector<int> ids;
    auto& header = table.getHeader();
    for (int i = 0; i < header.getNumColumns (onlyVisible); ++i)
        ids.push_back (header.getColumnIdOfIndex (i, onlyVisible));
    return ids;
}
}

class LibraryViewsTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        main.setBounds (0, 0, 900, 700);
        // A component counts as showing just when it sits in a native window, so main becomes one
        // before a test builds its panels.
        main.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        main.setVisible (true);
    }

    void TearDown() override
    {
        // The panels are dropped first, while the window and the base fixture they were built with
        // still exist.
        panels.clear();
        main.removeFromDesktop();
        LibraryFixture::TearDown();
    }

    // Puts a plain teal PNG where the catalog keeps its images. The file name without its
    // extension is the id that a product's imageID or placeholder_id refers to.
    juce::File WritePicture (const juce::String& imageID, int w, int h)
    {
        juce::Image picture (juce::Image::RGB, w, h, true);
        // The Graphics is a temporary that ends with this statement, so the fill is finished
        // before the picture is encoded.
        juce::Graphics (picture).fillAll (juce::Colours::teal);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (picture, out);
        auto file = catalog->GetImagesFolder().getChildFile (imageID + ".png");
        // Replaces a file of that name as a whole; a plain JUCE output stream would append to it.
        file.replaceWithData (out.getData(), out.getDataSize());
        return file;
    }
};

TEST_F (LibraryViewsTest, TilesPaintTheirRowsShowTheirImagesAndTellWhatADragCarries)
{
    auto moduleFile = TestSupport::GetTestRoot().getChildFile ("tile.module");
    // The content is never read by the checks; it matters that the file exists.
    moduleFile.replaceWithText ("x");
    for (int i = 0; i < 4; ++i)
    {
        // Names and ids rise together, so row i holds the product with id i + 1: row 1 is id 2,
        // "Tile 1".
        auto p = Module (juce::String (i + 1), "Tile " + juce::String (i));
        p.metaTags = "warm, round";
        // Row 1 alone gets a file and the new flag, which the button check below singles out.
        if (i == 1)
        {
            p.isNewProduct = true;
            p.filePath = moduleFile.getFullPathName();
        }
        Add (p);
    }
    // The second argument is the view type, 0 for tiles and 1 for tables; the third is the filter
    // type.
    auto& panel = MakePanel (modulesTab, 0, 0, 0, 420, 600);
    Settle();
    auto view = panel.GetCategory ("All").iconView;
    ASSERT_NE (view, nullptr);
    // Selects row 2 and deselects the others, so one tile should show the selected edge.
    view->selectRow (2, false, true);
    for (int row = 0; row < 4; ++row)
    {
        auto* tile = dynamic_cast<BigLibItem*> (view->getComponentForRowNumber (row));
        ASSERT_NE (tile, nullptr) << row;
        const auto picture = Snapshot (*tile);
        // Backgrounds alternate: rows 0 and 2 are 0xff3f3f3f, rows 1 and 3 are 0xff272727.
        const auto expected = juce::Colour (row % 2 == 0 ? 0xff3f3f3f : 0xff272727);
        EXPECT_EQ (picture.getPixelAt (100, 57).getARGB(), expected.getARGB()) << row;
        // One pixel from the left edge a selected tile is white, while the others show their
        // background there.
        EXPECT_EQ (picture.getPixelAt (1, 30).getARGB(), row == 2 ? 0xffffffffu : expected.getARGB()) << row;
        EXPECT_EQ (picture.getPixelAt (30, 30).getARGB(), 0xff000000u) << "the image area, row " << row;
        // Only an existing file enables the button in the modules tab.
        EXPECT_EQ (tile->GetActionButton().isEnabled(), row == 1) << row;
        EXPECT_NE (tile->GetFavouriteButton(), nullptr);
    }
    TestSupport::WriteScreenshot (ScreenshotFolder(), "library-tiles.png", Snapshot (panel));

    auto owned = Module ("9", "Owned");
    owned.filePath = moduleFile.getFullPathName();
    auto cabinet = Cabinet ("10", "Saved");
    cabinet.filePath = moduleFile.getFullPathName();
    auto missing = Module ("11", "No file");
    // A copy of the owned module, file included, so the ownership flag is the one difference
    // between the two cases.
    auto foreign = owned;
    foreign.bOwnedByUser = false;
    EXPECT_EQ (BigLibModel::DragDescriptionFor (owned), "library-module 9");
    EXPECT_EQ (BigLibModel::DragDescriptionFor (cabinet), "cabinet 10");
    EXPECT_EQ (BigLibModel::DragDescriptionFor (missing), "");
    EXPECT_EQ (BigLibModel::DragDescriptionFor (foreign), "");
}

// The two pictures bracket the width rule. A 100 by 100 picture gives 50, so the image area is 50
// high; a 500 by 100 picture would need 250 at that height and is held at 200.
TEST_F (LibraryViewsTest, ACabinetsImageWidthFollowsItsAspectUpTo200)
{
    WritePicture ("wide", 500, 100);
    WritePicture ("square", 100, 100);
    auto wide = Cabinet ("20", "Wide");
    wide.imageID = "wide";
    auto square = Cabinet ("21", "Square");
    square.imageID = "square";
    Add (wide);
    Add (square);
    auto& panel = MakePanel (cabinetsTab, 0, 0);
    Settle();
    auto view = panel.GetCategory ("All").iconView;
    ASSERT_NE (view, nullptr);
    // Rows go by name, so "Square" comes before "Wide" although it was added second.
    const struct { int row, width; } rows[] = { { 0, 50 }, { 1, 200 } };
    for (auto& r : rows)
    {
        auto* tile = dynamic_cast<BigLibItem*> (view->getComponentForRowNumber (r.row));
        ASSERT_NE (tile, nullptr);
        // Taken to make the tile paint before its image is read; the returned picture is dropped.
        Snapshot (*tile);
        EXPECT_EQ (tile->GetImageWidth(), r.width) << tile->GetProduct().name;
        EXPECT_TRUE (tile->GetImageComponent().getImage().isValid());
        // Cabinet tiles carry no star, unlike the module tiles in the test above.
        EXPECT_EQ (tile->GetFavouriteButton(), nullptr);
    }
}

TEST_F (LibraryViewsTest, AHeaderClickOpensACollapsedCategoryButADragDoesNot)
{
    Add (Module ("1", "A", "Filters"));
    Add (Module ("2", "B", "Delays"));
    // Filter type 1 groups by the product's category, which gives the "Delays" header used below.
    auto& panel = MakePanel (modulesTab, 0, 1, 0, 420, 500);
    Settle();
    auto delays = panel.GetCategory ("Delays");
    ASSERT_NE (delays.header, nullptr);
    // Below 21 pixels counts as collapsed and above 25 as open, so no height can pass for both.
    ASSERT_LT (delays.iconView->getHeight(), 21);
    auto& header = *delays.header;
    header.mouseDown (MakeMouseEvent (header, { 5, 5 }, { 5, 5 }));
    // Two pixels of movement already count as a drag, so the release that follows must leave the
    // category closed.
    header.mouseDrag (MakeMouseEvent (header, { 5, 5 }, { 5, 7 }));
    header.mouseUp (MakeMouseEvent (header, { 5, 5 }, { 5, 7 }));
    EXPECT_LT (delays.iconView->getHeight(), 21);
    // A press and release on the same spot. The drag before must not leave a state behind that
    // swallows this click.
    header.mouseDown (MakeMouseEvent (header, { 5, 5 }, { 5, 5 }));
    header.mouseUp (MakeMouseEvent (header, { 5, 5 }, { 5, 5 }));
    EXPECT_GT (delays.iconView->getHeight(), 25);

    // Built on its own with null pointers, a header reports -1 as its count, while the real
    // "Delays" header reports 1 for product "B".
    SingleClickConcertinaPanelHeader unset (nullptr, nullptr, "Nothing counted");
    EXPECT_EQ (unset.GetItemCount(), -1);
    EXPECT_EQ (header.GetItemCount(), 1);
}

TEST_F (LibraryViewsTest, TableColumnsFollowTheTabAndTheFilterType)
{
    using namespace LibraryColumns;
    Add (Module ("1", "A"));
    Add (Cabinet ("2", "C"));
    // "present" lists the columns the header holds, "visible" those it shows at first: tags and
    // date exist in the modules tab but start hidden. A table leaves out the column its grouping
    // makes redundant, category for filter type 1 and manufacturer for type 4. The cabinets tab
    // has neither manufacturer nor tags.
    const struct
    {
        int tab, filterType;
        std::vector<int> present, visible;
    } cases[] = {
        { modulesTab, 0, { name, category, manufacturer, tags, date, action }, { name, category, manufacturer, action } },
        { modulesTab, 1, { name, manufacturer, tags, date, action }, { name, manufacturer, action } },
        { modulesTab, 4, { name, category, tags, date, action }, { name, category, action } },
        { cabinetsTab, 0, { name, category, date, action }, { name, category, date, action } },
        { cabinetsTab, 1, { name, date, action }, { name, date, action } },
    };
    for (auto& c : cases)
    {
        auto& panel = MakePanel (c.tab, 1, c.filterType);
        // Filter type 4 groups by manufacturer, so its table is looked up under a maker's name
        // instead of "All".
        auto table = panel.GetCategory (c.filterType == 4 ? "Acme" : "All").table;
        ASSERT_NE (table, nullptr) << c.tab << "/" << c.filterType;
        EXPECT_EQ (ColumnIds (*table, false), c.present) << c.tab << "/" << c.filterType;
        EXPECT_EQ (ColumnIds (*table, true), c.visible) << c.tab << "/" << c.filterType;
        // Ends this case's panel before the next is made; the panel reference must not be used
        // past this line.
        panels.clear();
    }

    // CellText needs no table. A rating has one decimal and 0 becomes a dash; "bundles" gets a
    // label of its own, while "synths", which has none, is shown as stored.
    auto p = Module ("3", "Rated");
    p.ratings = 3.0f;
    EXPECT_EQ (CellText (p, rating), "3.0");
    p.ratings = 0.0f;
    EXPECT_EQ (CellText (p, rating), "-");
    EXPECT_EQ (CellText (p, type), "Module");
    p.productType = "bundles";
    EXPECT_EQ (CellText (p, type), "Bundle");
    p.productType = "synths";
    EXPECT_EQ (CellText (p, type), "synths");
}

// Follows the saved layout, the "tv" child of a tab's settings tree, from absent to written to
// reused. It is absent after building the table and after a width change, and appears once a sort
// is chosen.
TEST_F (LibraryViewsTest, HeadingClicksAskForSortsAndTheLayoutIsKeptPerTab)
{
    Add (Module ("1", "A"));
    Add (Cabinet ("2", "C"));
    auto& panel = MakePanel (modulesTab, 1, 0);
    Settle();
    auto table = panel.GetCategory ("All").table;
    ASSERT_NE (table, nullptr);
    // Its own first notifications changed nothing.
    EXPECT_FALSE (OmbLibrary::GetSettingsTree (modulesTab).getChildWithName ("tv").isValid());
    EXPECT_EQ (panel.GetSortType(), 0);
    // Sort type 0 is by name ascending, and the header has to show that without a click.
    EXPECT_EQ (table->getHeader().getSortColumnId(), (int) LibraryColumns::name);

    // A width change alone writes nothing.
    table->getHeader().setColumnWidth (LibraryColumns::name, 150);
    // The header reports changes through the message loop, so the check below would prove nothing
    // before pending messages have run.
    Settle();
    EXPECT_FALSE (OmbLibrary::GetSettingsTree (modulesTab).getChildWithName ("tv").isValid());

    // Category forwards is sort type 8 and backwards 9. The action column has no sort, so the
    // third click leaves 9 standing.
    const struct { int column; bool forwards; int sortType; } clicks[] = { { LibraryColumns::category, true, 8 },
                                                                            { LibraryColumns::category, false, 9 },
                                                                            { LibraryColumns::action, true, 9 } };
    for (auto& click : clicks)
    {
        // Fetched in every round, since a new sort refreshes the panel and can replace the table.
        table = panel.GetCategory ("All").table;
        table->getHeader().setSortColumnId (click.column, click.forwards);
        Settle();
        // A second pass, because handling the first batch of messages can post further ones.
        Settle();
        EXPECT_EQ (panel.GetSortType(), click.sortType) << click.column;
    }
    // The sort clicks wrote the layout, and it includes the width of 150 that was set earlier
    // without being saved.
    const auto layout = OmbLibrary::GetSettingsTree (modulesTab).getChildWithName ("tv");
    ASSERT_TRUE (layout.isValid());
    EXPECT_EQ (layout.getChild (0).getType().toString(), "col0");
    EXPECT_EQ (layout.getChild (0)["name"].toString(), "Name");
    EXPECT_EQ ((int) layout.getChild (0)["width"], 150);

    // Category before Name, kept for the tab only.
    table = panel.GetCategory ("All").table;
    // Takes a column id and the new position, so category becomes the leftmost column.
    table->getHeader().moveColumn (LibraryColumns::category, 0);
    Settle();
    EXPECT_EQ (OmbLibrary::GetSettingsTree (modulesTab).getChildWithName ("tv").getChild (0)["name"].toString(), "Category");
    panel.RefreshLibrary (false);
    // After the refresh the table has to take its order from the saved layout, with category still
    // first.
    EXPECT_EQ (ColumnIds (*panel.GetCategory ("All").table, true)[0], LibraryColumns::category);
    // Each tab has a settings tree of its own, so moving a column in the modules tab leaves the
    // cabinets table starting with name.
    auto& cabinets = MakePanel (cabinetsTab, 1, 0);
    EXPECT_EQ (ColumnIds (*cabinets.GetCategory ("All").table, true)[0], LibraryColumns::name);
    TestSupport::WriteScreenshot (ScreenshotFolder(), "library-table.png", Snapshot (panel));
}

TEST_F (LibraryViewsTest, TheSearchHeaderOffersTheTabsMenusAndSendsOnlyRealSearchChanges)
{
    // Lists the item ids of a menu's top level in order; the iterator does not enter submenus
    // unless told to.
    const auto ids = [] (const juce::PopupMenu& menu)
    {
        std::vector<int> result;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            result.push_back (it.getItem().itemID);
        return result;
    };
    // An id is the type plus one, because JUCE keeps 0 for a menu closed without a choice. Sort
    // ids 1, 2 and 9 to 12 therefore mean types 0, 1 and 8 to 11.
    EXPECT_EQ (ids (LibrarySearchHeader::BuildSortMenu (cabinetsTab, 0)), (std::vector<int> { 1, 2, 9, 10, 11, 12 }));
    EXPECT_EQ (ids (LibrarySearchHeader::BuildFilterMenu (cabinetsTab, 0)), (std::vector<int> { 1, 2, 6 }));
    // The modules tab adds sort types 12 to 15 and, in the filter menu, type 4 as id 5.
    EXPECT_EQ (ids (LibrarySearchHeader::BuildSortMenu (modulesTab, 0)),
               (std::vector<int> { 1, 2, 9, 10, 11, 12, 13, 14, 15, 16 }));
    EXPECT_EQ (ids (LibrarySearchHeader::BuildFilterMenu (modulesTab, 0)), (std::vector<int> { 1, 2, 5, 6 }));
    // Kept in a named variable because the iterator points into the menu and holds no copy of it.
    const auto sortMenu = LibrarySearchHeader::BuildSortMenu (modulesTab, 12);
    juce::PopupMenu::MenuItemIterator ticked (sortMenu);
    // Stops at the ticked item, which getItem still returns after the loop. Sort type 12 has to
    // tick id 13.
    while (ticked.next() && ! ticked.getItem().isTicked) {}
    EXPECT_EQ (ticked.getItem().itemID, 13);
    EXPECT_EQ (ticked.getItem().text, "Manufacturer (A -> Z)");

    Add (Module ("1", "A"));
    auto& panel = MakePanel (modulesTab, 0, 1);
    auto& header = panel.GetSearchHeader();
    // Counts the "onSearch" messages and ignores others that the header may send.
    struct TCounter : juce::ActionListener
    {
        int searches = 0;
        void actionListenerCallback (const juce::String& m) override { searches += m == "onSearch" ? 1 : 0; }
    } counter;
    header.addActionListener (&counter);
    header.GetSearchEditor().setText ("filt");
    Settle();
    Settle();
    // Reports a change although the text is still "filt". The header has to compare with what it
    // last sent, so the count stays at one.
    header.textEditorTextChanged (header.GetSearchEditor());
    Settle();
    EXPECT_EQ (counter.searches, 1);
    EXPECT_EQ (header.GetSearchText(), "filt");
    // The counter is a local variable, so it leaves the header's listeners before it goes out of
    // scope.
    header.removeActionListener (&counter);

    // The toggle clicked into the panel's state leaves the panel alone; the
    // other state switches the view.
    const int refreshes = panel.GetRefreshCount();
    header.buttonClicked (header.GetViewToggle());
    EXPECT_EQ (panel.GetRefreshCount(), refreshes);
    // Set without a notification, since the handler is called by hand on the next line and should
    // run once.
    header.GetViewToggle()->setToggleState (true, juce::dontSendNotification);
    header.buttonClicked (header.GetViewToggle());
    EXPECT_EQ (panel.GetViewType(), 1);
    EXPECT_EQ (header.GetViewToggle()->getTooltip(), "List View");
    EXPECT_NE (panel.GetCategory ("All").table, nullptr);

    header.ApplySortChoice (13);
    EXPECT_EQ (panel.GetSortType(), 12);
    header.ApplyFilterChoice (5);
    EXPECT_EQ (panel.GetFilterType(), 4);
    // Id 0 stands for a menu dismissed without a choice, so the filter type chosen before has to
    // survive.
    header.ApplyFilterChoice (0);
    EXPECT_EQ (panel.GetFilterType(), 4);

    // The direction does not map the same way for each column: column 1 gives 0 forwards and 1
    // backwards, but column 5 gives 5 forwards and 4 backwards. Columns 8 and 0 give 16, one above
    // 15, the highest type the modules menu offers.
    const struct { int column; bool forwards; int sortType; } mapping[] = {
        { 1, true, 0 }, { 1, false, 1 }, { 2, true, 8 }, { 5, true, 5 }, { 5, false, 4 }, { 7, false, 11 }, { 8, true, 16 }, { 0, true, 16 }
    };
    for (auto& m : mapping)
        EXPECT_EQ (LibrarySearchHeader::SortTypeForColumn (m.column, m.forwards), m.sortType) << m.column;
}

namespace
{
// Uses limits instead of one exact colour, so blended edge pixels can count too. White fails on
// its blue and the grey tile backgrounds fail on their red.
int CountYellow (const juce::Image& picture)
{
    int count = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            count += c.getRed() > 200 && c.getGreen() > 180 && c.getBlue() < 80 ? 1 : 0;
        }
    return count;
}
}

TEST_F (LibraryViewsTest, TheNewMarkerIsFilledWithAFileOutlinedWithoutOneAndAbsentFromATileWithoutAFile)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("marker.module");
    file.replaceWithText ("x");
    // Both products are new and differ in the file. Their names start with "A" and "B", so the one
    // with a file is row 0 in both views.
    auto withFile = Module ("1", "A with file");
    withFile.isNewProduct = true;
    withFile.filePath = file.getFullPathName();
    auto withoutFile = Module ("2", "B without");
    withoutFile.isNewProduct = true;
    Add (withFile);
    Add (withoutFile);

    auto& table = MakePanel (modulesTab, 1, 0);
    auto model = table.GetCategory ("All").tableModel;
    ASSERT_NE (model, nullptr);
    for (int row = 0; row < 2; ++row)
    {
        // The model paints into a clear image of its own, so any yellow in it comes from paintCell
        // and not from the table around it.
        juce::Image cell (juce::Image::ARGB, 200, 22, true);
        juce::Graphics g (cell);
        // The marker starts 5 pixels after the name. The width is measured with the font the
        // context has before painting, so paintCell has to draw the name in that font too.
        const auto markerX = g.getCurrentFont().getStringWidth (row == 0 ? withFile.name : withoutFile.name) + 5;
        model->paintCell (g, row, LibraryColumns::name, 200, 22, false);
        // More than 8 of the 49 pixels must be yellow, a limit that an outline reaches as well as
        // a filled shape.
        EXPECT_GT (CountYellow (cell.getClippedImage ({ markerX, 2, 7, 7 })), 8) << row;
        // The middle of the marker: filled with a file, open without one.
        const auto middle = cell.getPixelAt (markerX + 3, 5);
        EXPECT_EQ (middle.getRed() > 200 && middle.getBlue() < 80, row == 0) << row << ": " << middle.toDisplayString (true);
    }
    panels.clear();

    auto& tiles = MakePanel (modulesTab, 0, 0);
    auto view = tiles.GetCategory ("All").iconView;
    for (int row = 0; row < 2; ++row)
    {
        auto* tile = dynamic_cast<BigLibItem*> (view->getComponentForRowNumber (row));
        ASSERT_NE (tile, nullptr);
        // The star stays out of the count: it is drawn over the right edge.
        const auto picture = Snapshot (*tile).getClippedImage ({ 0, 0, 200, 30 });
        // Without a file the tile shows no marker at all, whereas the table cell keeps an outline.
        EXPECT_EQ (CountYellow (picture) > 0, row == 0) << row;
    }
}

TEST_F (LibraryViewsTest, AnActionCellWaitsForItsModulesFileAndTheDragPictureFollowsTheRacksZoom)
{
    Add (Module ("5", "Waiting"));
    auto& panel = MakePanel (modulesTab, 1, 0);
    auto table = panel.GetCategory ("All").table;
    ASSERT_NE (table, nullptr);
    // Built directly for the one product, not taken from the table, so the test can hand it
    // messages itself.
    TableActionButtonComponent cell (&panel, panel.GetCategory ("All").products[0], table.get());
    EXPECT_FALSE (cell.GetActionButton().isEnabled());
    ASSERT_NE (cell.GetFavouriteButton(), nullptr);
    EXPECT_EQ (cell.GetFavouriteButton()->getPosition(), juce::Point<int> (58, 2));
    // This message is about product 6, so the cell of product 5 has to ignore it.
    cell.actionListenerCallback ("downloaded_file_6");
    EXPECT_FALSE (cell.GetActionButton().isEnabled());
    // The space before the id must not stop the cell from recognising its own product.
    cell.actionListenerCallback ("downloaded_file_ 5");
    EXPECT_TRUE (cell.GetActionButton().isEnabled());

    WritePicture ("place", 120, 60);
    auto placed = Module ("6", "Placed");
    placed.placeholder_id = "place";
    // The picture scales with the zoom in percent: 120 by 60 at 125 becomes 150 by 75.
    const struct { int zoom, width, height; } zooms[] = { { 100, 120, 60 }, { 50, 60, 30 }, { 125, 150, 75 } };
    for (auto& z : zooms)
    {
        main.zoomPercent = z.zoom;
        const auto picture = BigLibView::DragImageFor (panel, placed);
        EXPECT_EQ (picture.getWidth(), z.width) << z.zoom;
        EXPECT_EQ (picture.getHeight(), z.height) << z.zoom;
    }
    // No picture was written for this product, so the result is an invalid image and not a blank
    // one.
    auto none = Module ("7", "No pictures");
    EXPECT_FALSE (BigLibView::DragImageFor (panel, none).isValid());
}

// The star of a tile turns the product into a favourite and back: the
// catalog saves it, and the tile shows the filled star; a click on a tile
// leaves only its own category's selection; a module's file arriving enables
// its tile's button.
TEST_F (LibraryViewsTest, ATilesStarSavesTheFavouriteAndFillsAClickKeepsOneCategorysSelection)
{
    auto liked = Module ("1", "Liked");
    liked.bIsFavorite = true;
    // Favourites are saved by package name, which is what LoadFavorites returns below.
    liked.modulePackageName = "com.maker.liked";
    auto plain = Module ("2", "Plain");
    plain.modulePackageName = "com.maker.plain";
    Add (liked);
    Add (plain);
    // The pointer away from the headers, which light up under it.
    juce::Desktop::setMousePosition ({ 1500, 1100 });
    auto& panel = MakePanel (modulesTab, 0, 0);
    Settle();
    // Samples just below the star's centre in a fresh snapshot, so each call shows the current
    // state.
    const auto starFill = [] (BigLibItem& tile)
    {
        auto* star = tile.GetFavouriteButton();
        const auto centre = star->getBounds().getCentre();
        return Snapshot (tile).getPixelAt (centre.x, centre.y + 1);
    };
    auto view = panel.GetCategory ("All").iconView;
    // A list box makes components for the rows in or near view, so "All" is opened fully, without
    // animation, before row 1 is asked for.
    panel.GetCategoryStack().expandPanelFully (view.get(), false);
    auto* tile = dynamic_cast<BigLibItem*> (view->getComponentForRowNumber (1));
    ASSERT_NE (tile, nullptr);
    ASSERT_EQ (tile->GetProduct().productID, "2");
    EXPECT_LT (starFill (*tile).getRed(), 120) << "an outlined star";
    // The click is posted to the message loop, so the catalog can be read only after Settle.
    tile->GetFavouriteButton()->triggerClick();
    Settle();
    CatalogProduct stored;
    catalog->FindProductByID ("2", stored);
    EXPECT_TRUE (stored.bIsFavorite);
    EXPECT_EQ (catalog->LoadFavorites(), juce::StringArray ({ "com.maker.liked", "com.maker.plain" }));
    // Fetched again, since saving the favourite can rebuild the rows and leave the old pointer
    // stale.
    tile = dynamic_cast<BigLibItem*> (view->getComponentForRowNumber (1));
    ASSERT_NE (tile, nullptr);
    const auto filled = starFill (*tile);
    EXPECT_TRUE (filled.getRed() > 200 && filled.getBlue() < 80) << filled.toDisplayString (true);

    // A click in "All" clears the selection of "Favorites".
    auto favourites = panel.GetCategory ("Favorites").iconView;
    ASSERT_NE (favourites, nullptr);
    favourites->selectRow (0, false, true);
    view->selectRow (0, false, true);
    // The calls above just set up a selection in both categories; the model's click handler is
    // what clears the other one.
    view->getModel()->listBoxItemClicked (0, MakeMouseEvent (*view, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (favourites->getNumSelectedRows(), 0);
    EXPECT_EQ (view->getNumSelectedRows(), 1);

    tile = dynamic_cast<BigLibItem*> (view->getComponentForRowNumber (1));
    ASSERT_NE (tile, nullptr);
    ASSERT_FALSE (tile->GetActionButton().isEnabled());
    EXPECT_TRUE (tile->IsListeningToWeb());
    // Product 2 has no file, so the message about its arrival is what enables the button.
    tile->actionListenerCallback ("downloaded_file_ 2");
    EXPECT_TRUE (tile->GetActionButton().isEnabled());
    // The button keeps to the right edge of a wide tile.
    EXPECT_EQ (tile->GetActionButton().getRight(), tile->getWidth() - 5);

    // An open category's header is drawn in the accent, a closed one grey.
    const auto outline = [] (juce::Component& header) { return Snapshot (header).getPixelAt (0, 10).getARGB(); };
    // Opening "All" fully left "Favorites" closed, which gives one header of each kind to compare.
    EXPECT_EQ (outline (*panel.GetCategory ("All").header), 0xffffff00u);
    EXPECT_EQ (outline (*panel.GetCategory ("Favorites").header), 0xff808080u);

    // Two rows of one category stay selected through a rebuild.
    view->selectRow (0, false, true);
    // The last argument keeps row 0 selected while row 1 is added.
    view->selectRow (1, false, false);
    panel.RefreshLibrary (false);
    EXPECT_EQ (panel.GetCategory ("All").iconView->getNumSelectedRows(), 2);
}

// A tile whose picture is not there yet shows it once the web client reports
// it downloaded.
TEST_F (LibraryViewsTest, ATileShowsItsPictureWhenTheWebClientReportsItDownloaded)
{
    auto late = Module ("1", "Late picture");
    late.imageID = "late";
    Add (late);
    auto& panel = MakePanel (modulesTab, 0, 0);
    Settle();
    auto* tile = dynamic_cast<BigLibItem*> (panel.GetCategory ("All").iconView->getComponentForRowNumber (0));
    ASSERT_NE (tile, nullptr);
    // The first paint finds no picture file, so the tile's image stays invalid.
    Snapshot (*tile);
    EXPECT_FALSE (tile->GetImageComponent().getImage().isValid());
    // Written before the report is sent, so the tile finds the file when it reacts.
    WritePicture ("late", 48, 48);
    // A report about another picture comes first, and the tile has to go on waiting for its own.
    OmbrixWeb::GetInstance()->sendActionMessage ("downloaded_image_other");
    OmbrixWeb::GetInstance()->sendActionMessage ("downloaded_image_late");
    // Action messages arrive through the message loop, so it is pumped until the picture shows,
    // for 3 seconds at most.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return tile->GetImageComponent().getImage().isValid(); }, 3000));
}

// A click in one category's table leaves the other tables unselected.
TEST_F (LibraryViewsTest, AClickInATableClearsTheOtherCategoriesTables)
{
    auto liked = Module ("1", "Liked");
    liked.bIsFavorite = true;
    Add (liked);
    Add (Module ("2", "Plain"));
    auto& panel = MakePanel (modulesTab, 1, 0);
    Settle();
    auto favourites = panel.GetCategory ("Favorites").table;
    auto all = panel.GetCategory ("All").table;
    ASSERT_NE (favourites, nullptr);
    ASSERT_NE (all, nullptr);
    // "Favorites" holds just "Liked", while "All" lists both products, so its row 1 is "Plain".
    favourites->selectRow (0, false, true);
    all->selectRow (1, false, true);
    // Calls the model's handler as the table would for a click: it has to clear "Favorites" and
    // keep row 1 of "All".
    panel.GetCategory ("All").tableModel->cellClicked (1, LibraryColumns::name, MakeMouseEvent (*all, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (favourites->getNumSelectedRows(), 0);
    EXPECT_EQ (all->getNumSelectedRows(), 1);
}
