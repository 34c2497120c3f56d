/*
 * Tests the dropdown list, its search strip, the container around them and the combo box that pops
 * them up, with clicks, typed text and painted pixels. The fixture gives each of its tests a new
 * look and feel and a window, while the pointer test works on the desktop alone. Listeners and
 * action logs write down what arrives and in which order. Action messages come through the message
 * loop, so the tests pump it until the expected state is there before they compare.
 */
#include "host/GuiTestKit.h"
#include "ui/ActionMessageLog.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/widgets/CFancyComboBox.h"
#include "ui/widgets/CFancyDropdown.h"
#include "ui/widgets/CFancyDropdownSearchControl.h"

using namespace GuiTestKit;

namespace
{
struct DesignerFixture : public ::testing::Test
{
    void SetUp() override
    {
        lookAndFeel = std::make_unique<CTrellaneLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        window = std::make_unique<TestWindow> (900, 600);
    }
    void TearDown() override
    {
        // The window goes while its look and feel still exists, and the default is reset before
        // the object is deleted, because JUCE does not own the default it is given.
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }
    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    std::unique_ptr<TestWindow> window;
};

// Writes "name:row:text" into a log that several listeners can share, so the log shows the order
// of the calls. Given a dropdown, it also notes the id selected at the moment of the call.
struct RecordingDropdownListener : public CFancyDropdown::Listener
{
    RecordingDropdownListener (const char* n, juce::StringArray& l, CFancyDropdown* d = nullptr) : name (n), log (l), dropdown (d) {}
    void OnDropdownItemChosen (int row, juce::Uuid id, juce::String text) override
    {
        log.add (juce::String (name) + ":" + juce::String (row) + ":" + text);
        if (dropdown != nullptr)
            seenSelected = dropdown->selectedId;
        chosen = id;
    }
    void OnDropdownMouseDownOutside (const juce::MouseEvent&) override { ++outside; }
    const char* name;
    // Held by reference: the array has to outlive the listener.
    juce::StringArray& log;
    CFancyDropdown* dropdown;
    juce::Uuid chosen, seenSelected;
    int outside = 0;
};

juce::StringArray VisibleTexts (CFancyDropdownModel& model)
{
    juce::StringArray texts;
    for (auto* item : model.visibleItems)
        texts.add (item->text);
    return texts;
}
}

TEST_F (DesignerFixture, DropdownFilterSelectionAndClicks)
{
    CFancyDropdown dropdown (0, 0, 100, false);
    // A default-constructed juce::Uuid is a new random id, so these three differ.
    juce::Uuid a, b, c;
    dropdown.AddItem ("first", {}, a);
    dropdown.AddItem ("xabcx", {}, b);
    dropdown.AddItem ("Abc second", {}, c);

    dropdown.model.ApplyFilter ({});
    EXPECT_EQ (VisibleTexts (dropdown.model).joinIntoString ("|"), "first|xabcx|Abc second");
    // The match ignores case and may lie anywhere in the text: "xabcx" and "Abc second" stay,
    // "first" goes.
    dropdown.model.ApplyFilter ("ABC");
    EXPECT_EQ (VisibleTexts (dropdown.model).joinIntoString ("|"), "xabcx|Abc second");
    dropdown.model.ApplyFilter ("zzz");
    EXPECT_EQ (dropdown.model.getNumRows(), 0);
    dropdown.model.ApplyFilter ({});

    window->addAndMakeVisible (dropdown);
    dropdown.setBounds (10, 10, 300, 200);
    EXPECT_EQ (dropdown.GetRowHeight(), 18);
    // The width of 100 given to the constructor plus 16, as in the 80 + 16 of the combo box tests
    // below.
    EXPECT_EQ (dropdown.GetColumnWidth(), 116);

    juce::StringArray log;
    RecordingDropdownListener first ("A", log, &dropdown), second ("B", log, &dropdown);
    dropdown.AddListener (&first);
    dropdown.AddListener (&second);
    // Adding A again must not make it hear twice. The log below has it once, after B, so the
    // listener added later is called first.
    dropdown.AddListener (&first);

    // Rows are 18 high, so 18 + 9 is the middle of row 1, "xabcx".
    Click (*dropdown.GetColumn (0), { 20, 18 + 9 });
    EXPECT_EQ (log.joinIntoString (","), "B:1:xabcx,A:1:xabcx");
    // The id seen during the call is already the new one: the selection changes before the
    // listeners hear of it.
    EXPECT_EQ (first.seenSelected, b);
    EXPECT_EQ (dropdown.selectedId, b);

    dropdown.SetSelectedId (c);
    EXPECT_EQ (dropdown.GetSelectedRow(), 2);
    // The null id clears the selection, both in the dropdown's answer and in the list box of its
    // column.
    dropdown.SetSelectedId (juce::Uuid::null());
    EXPECT_EQ (dropdown.GetSelectedRow(), -1);
    EXPECT_EQ (dropdown.GetColumn (0)->getNumSelectedRows(), 0);

    // A press elsewhere on the desktop reaches the list as a global listener.
    juce::Component elsewhere;
    window->addAndMakeVisible (elsewhere);
    elsewhere.setBounds (500, 400, 50, 50);
    Click (elsewhere, { 5, 5 });
    EXPECT_EQ (first.outside, 1);
    // A press on the list's own column does not count as outside, so the total stays at 1.
    Click (*dropdown.GetColumn (0), { 20, 5 });
    EXPECT_EQ (first.outside, 1);
}

// Pixels of the list's rows as its column list box paints them: a text row
// filled when selected with its text inset by the margin; an icon row with
// the icon centred under its top margin, the text centred under it and a
// frame when selected.
TEST_F (DesignerFixture, DropdownRowsPaintTextAndIconLayouts)
{
    // Counts the pixels in the area that differ from the background by more than Near allows at
    // 24; zero means that nothing was painted there. The right and bottom edges are not included.
    auto textPixels = [] (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! Near (image.getPixelAt (x, y), background, 24))
                    ++count;
        return count;
    };

    CFancyDropdown text (0, 0, 100, false);
    text.AddItem ("first", {}, juce::Uuid());
    juce::Uuid second;
    text.AddItem ("second", {}, second);
    window->addAndMakeVisible (text);
    text.setBounds (10, 10, 300, 120);
    text.ApplySearchText ({});
    text.SetSelectedId (second);
    auto rows = Snapshot (*text.GetColumn (0));
    const juce::Colour selected (text.style.selectedColour), textColour (text.style.textColour);
    // Points near the top left and bottom right of row 1 both have the fill, so it covers the row,
    // while row 0 above it has none.
    EXPECT_TRUE (Near (rows.getPixelAt (2, 18 + 1), selected));
    EXPECT_TRUE (Near (rows.getPixelAt (110, 18 + 16), selected));
    EXPECT_FALSE (Near (rows.getPixelAt (2, 1), selected));
    EXPECT_EQ (juce::Colour (text.style.textColour), lookAndFeel->findColour (juce::ListBox::textColourId));
    EXPECT_TRUE (ImageHasColour (rows, textColour, { 8, 2, 60, 14 }, 40));
    // The first 7 pixels of row 0 hold no text, which shows the inset.
    EXPECT_EQ (textPixels (rows, { 0, 0, 7, 18 }, rows.getPixelAt (2, 1)), 0);

    juce::Image icon (juce::Image::ARGB, 32, 32, true);
    icon.clear (icon.getBounds(), juce::Colours::red);
    CFancyDropdown icons (64, 64, 100, false);
    // The text band ends at 98, so 8 pixels are left below it.
    EXPECT_EQ (icons.GetRowHeight(), 106);
    juce::Uuid withIcon;
    icons.AddItem ("ab", icon, withIcon);
    icons.AddItem ("cd", {}, juce::Uuid());
    window->addAndMakeVisible (icons);
    icons.setBounds (10, 150, 300, 300);
    icons.ApplySearchText ({});
    icons.SetSelectedId (withIcon);
    auto iconRows = Snapshot (*icons.GetColumn (0));
    const juce::Colour background (icons.style.backgroundColour);
    // Column 116 wide: the 32-pixel icon starts at 42, and 16 below the
    // 12-pixel top margin in its 64-pixel area.
    EXPECT_TRUE (Near (iconRows.getPixelAt (42, 28), juce::Colours::red));
    // The icon covers x 42 to 73, from (116 - 32) / 2, and y 28 to 59, from 12 + (64 - 32) / 2.
    // Its first and last corners are checked, then the pixels just left of it and just above it.
    EXPECT_TRUE (Near (iconRows.getPixelAt (73, 59), juce::Colours::red));
    EXPECT_FALSE (Near (iconRows.getPixelAt (41, 28), juce::Colours::red));
    EXPECT_FALSE (Near (iconRows.getPixelAt (42, 27), juce::Colours::red));
    // The frame shows at both edges of the 116-pixel column. The second row has none, and x 5
    // inside the selected row is still background, so the row is framed and not filled.
    EXPECT_TRUE (Near (iconRows.getPixelAt (0, 50), juce::Colour (icons.style.selectedColour)));
    EXPECT_TRUE (Near (iconRows.getPixelAt (115, 50), juce::Colour (icons.style.selectedColour)));
    EXPECT_TRUE (Near (iconRows.getPixelAt (0, 106 + 50), background));
    EXPECT_TRUE (Near (iconRows.getPixelAt (5, 50), background));
    // The short text sits in the middle of the 84..98 text band, not at its left.
    EXPECT_GT (textPixels (iconRows, { 48, 84, 20, 14 }, background), 0);
    // Text aligned left would leave pixels here, between x 8 and 38; centred text lies around x
    // 58.
    EXPECT_EQ (textPixels (iconRows, { 8, 84, 30, 14 }, background), 0);
}

TEST_F (DesignerFixture, SearchControlMessagesAndQuickButtons)
{
    CFancyDropdownSearchControl control;
    window->addAndMakeVisible (control);
    control.setBounds (0, 0, 100, 24);
    ActionMessageLog log;
    control.addActionListener (&log);

    control.AddEntry ("Browse...", juce::Uuid(), true, "x");
    // The search box takes the width less 8, at most 250, and the first button starts 12 after
    // that: 100 gives 92 + 12 = 104, and 400 below gives 250 + 12 = 262.
    EXPECT_EQ (control.quickButtons[0]->getX(), 104);
    CFancyDropdownSearchControl wide;
    wide.setSize (400, 24);
    wide.AddEntry ("Browse...", juce::Uuid(), true, {});
    EXPECT_EQ (wide.quickButtons[0]->getX(), 262);

    EXPECT_FALSE (control.clearButton.isVisible());
    control.editor.setText ("ab", true);
    // The broadcaster posts its messages, so the loop has to run before the log can hold this one.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.contains ("SearchTextChanged:ab"); }));
    EXPECT_TRUE (control.clearButton.isVisible());
    EXPECT_EQ (control.searchText, "ab");

    log.messages.clear();
    // The clear button has the same effect as deleting the text: an empty search is broadcast, the
    // editor is emptied and the button hides.
    Click (control.clearButton, { 3, 3 });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.contains ("SearchTextChanged:"); }));
    EXPECT_FALSE (control.clearButton.isVisible());
    EXPECT_TRUE (control.editor.getText().isEmpty());

    // An echo of the current text is not broadcast again.
    log.messages.clear();
    control.actionListenerCallback ("SearchTextChanged:");
    control.actionListenerCallback ("SearchTextChanged:q");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() >= 1; }));
    // Runs the loop a little longer, so that a message too many would be in the log before the
    // exact comparison.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (log.messages.joinIntoString (","), "SearchTextChanged:q");

    // Two entries with one text: either button reports the first.
    struct EntryListener : CFancyDropdownSearchControl::Listener
    {
        void OnSearchEntryChosen (FancyDropdownEntry e) override { extras.add (e.extra); }
        juce::StringArray extras;
    } entryListener;
    control.AddListener (&entryListener);
    control.AddEntry ("Same", juce::Uuid(), true, "one");
    control.AddEntry ("Same", juce::Uuid(), true, "two");
    // Button 2 belongs to the entry "two", after "Browse..." and "one", yet "one" is expected
    // because the entry is looked up by its text.
    control.buttonClicked (control.quickButtons[2]);
    EXPECT_EQ (entryListener.extras.joinIntoString (","), "one");

    // Placeholder in grey italics while empty.
    control.searchText = {};
    // The search text was assigned directly, so the button's visibility has to be brought up to
    // date by hand.
    control.UpdateClearButton();
    control.setSize (300, 24);
    control.PrepareForShow();
    EXPECT_FALSE (control.clearButton.isVisible());
    juce::Image image (juce::Image::ARGB, 300, 24, true);
    {
        // The inner scope ends the Graphics object before the image is read.
        juce::Graphics g (image);
        control.paint (g);
    }
    EXPECT_TRUE (ImageHasColour (image, juce::Colour (0xff808080), { 8, 4, 100, 16 }, 40));
}

// The strip laid out at two heights; its placeholder painted only while
// the search text is empty.
TEST_F (DesignerFixture, SearchControlLayoutAndPlaceholderOnlyWhileEmpty)
{
    CFancyDropdownSearchControl control;
    window->addAndMakeVisible (control);
    control.setSize (100, 24);
    control.AddEntry ("Browse...", juce::Uuid(), true, {});
    control.AddEntry ("None", juce::Uuid(), true, {});
    ASSERT_EQ (control.clearButton.getWidth(), 15);
    struct Row { int w, h, clearY; };
    // The button is 15 high and is centred with whole pixels: (24 - 15) / 2 = 4 and (30 - 15) / 2
    // = 7. At height 16 that would be 0, and it is expected at 2, level with the editor's top.
    for (auto row : { Row { 300, 24, 4 }, Row { 300, 16, 2 }, Row { 200, 30, 7 } })
    {
        control.setSize (row.w, row.h);
        // Width 300 gives a box of 250, with the clear button at x 231 and the editor 223 wide.
        // Width 200 gives 192, with 173 and 165.
        const int box = juce::jmin (row.w - 8, 250);
        EXPECT_EQ (control.clearButton.getPosition(), juce::Point<int> (box - 15 - 4, row.clearY)) << row.w << "x" << row.h;
        EXPECT_EQ (control.editor.getBounds(), juce::Rectangle<int> (2, 2, box - 15 - 12, row.h - 4)) << row.w;
        // The buttons are 150 wide with gaps of 16: for width 300 they start at 262 and 428, for
        // width 200 at 204 and 370.
        EXPECT_EQ (control.quickButtons[0]->getBounds(), juce::Rectangle<int> (box - 4 + 16, 2, 150, row.h - 4)) << row.w;
        EXPECT_EQ (control.quickButtons[1]->getX(), box - 4 + 16 + 150 + 16) << row.w;
    }

    // Calls paint directly, so the image has only what the strip itself draws and not its child
    // components, such as the editor with its text.
    auto paintOf = [&control]
    {
        juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
        juce::Graphics g (image);
        control.paint (g);
        return image;
    };
    control.setSize (300, 24);
    auto empty = paintOf();
    EXPECT_TRUE (ImageHasColour (empty, juce::Colour (0xff808080), { 8, 4, 100, 16 }, 40));
    EXPECT_GT (empty.getPixelAt (150, 20).getBrightness(), 0.9f);
    EXPECT_TRUE (Near (empty.getPixelAt (2, 12), juce::Colour (0xff5f5f5f), 2));
    // The box is 250 wide at this size, so x 150 lies inside it and x 270 beyond it, where the
    // strip's own colour is expected.
    EXPECT_TRUE (Near (empty.getPixelAt (270, 12), juce::Colour (0xff3c3c3c), 2));
    control.editor.setText ("a", true);
    // The editor reports its new text through the message loop, so searchText follows a little
    // later.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return control.searchText == "a"; }));
    EXPECT_TRUE (control.clearButton.isVisible());
    EXPECT_FALSE (ImageHasColour (paintOf(), juce::Colour (0xff808080), { 8, 4, 100, 16 }, 40));
}

namespace
{
// Logs each choice as "index:text", so that a test sees which index was reported as well as which
// item.
struct ComboListener : public CFancyComboBox::Listener
{
    void OnComboItemChosen (int index, juce::Uuid, juce::String text) override { chosen.add (juce::String (index) + ":" + text); }
    juce::StringArray chosen;
};

// Names the items "item 0" onwards, so an item's number is also its index; the filter checks below
// count on that.
void Fill (CFancyComboBox& combo, int count)
{
    for (int i = 0; i < count; ++i)
        combo.AddItem ("item " + juce::String (i), juce::Uuid(), {});
}
}

TEST_F (DesignerFixture, ComboBoxSearchFieldAndIndexes)
{
    juce::Component host;
    window->addAndMakeVisible (host);
    host.setBounds (0, 0, 900, 600);

    CFancyComboBox combo (0, 0, 80);
    combo.showSearch = true;
    Fill (combo, 15);
    // An item with empty text counts in itemCount but not in getNumItems().
    combo.AddItem ("", juce::Uuid(), {});
    EXPECT_EQ (combo.itemCount, 16);
    EXPECT_EQ (combo.getNumItems(), 15);

    ComboListener listener;
    combo.AddListener (&listener);
    // With a host set, the pop-up becomes a child of that component instead of a window on the
    // desktop.
    combo.host = &host;
    host.addAndMakeVisible (combo);
    combo.setBounds (100, 50, 150, 24);

    combo.showPopup();
    ASSERT_TRUE (combo.shown);
    ASSERT_NE (combo.container, nullptr);
    EXPECT_EQ (combo.container->getParentComponent(), &host);
    // The pop-up hangs from the combo box's lower left corner: x 100, y 50 + 24. Inside it the
    // search strip takes the first 24 pixels and the list starts below.
    EXPECT_EQ (combo.container->getPosition(), juce::Point<int> (100, 74));
    ASSERT_NE (combo.searchControl, nullptr);
    EXPECT_EQ (combo.dropdown->getY(), 24);

    // Filter, then choose: the index is among all items.
    combo.actionListenerCallback ("SearchTextChanged:item 12");
    // Of "item 0" to "item 14" only one matches, so it is row 0 of the filtered list, while the
    // listener must still be given 12.
    ASSERT_EQ (combo.dropdown->model.getNumRows(), 1);
    Click (*combo.dropdown->GetColumn (0), { 10, 5 });
    EXPECT_EQ (listener.chosen.joinIntoString (","), "12:item 12");
    EXPECT_FALSE (combo.shown);
    // Closing takes the container out of its parent but does not delete it; the same one can be
    // asked afterwards.
    EXPECT_EQ (combo.container->getParentComponent(), nullptr);

    // A press on the search field keeps the pop-up; one elsewhere closes it.
    combo.showPopup();
    ASSERT_TRUE (combo.shown);
    Click (combo.searchControl->editor, { 5, 5 });
    EXPECT_TRUE (combo.shown);
    Click (host, { 800, 500 });
    EXPECT_FALSE (combo.shown);

    // Focus taken by the pop-up's own search field leaves it open; focus
    // lost to anything else closes it.
    combo.showPopup();
    ASSERT_TRUE (combo.shown);
    combo.searchControl->editor.grabKeyboardFocus();
    // Keyboard focus may come from the window system with a delay, hence the long limit. Without
    // it the next call would test the wrong case.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return combo.searchControl->editor.hasKeyboardFocus (false); }, 10000));
    combo.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_TRUE (combo.shown);
    // Nothing in the pop-up has the focus now, so the same focusLost call has to close it.
    juce::Component::unfocusAllComponents();
    combo.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (combo.shown);
}

// Near the right edge the pop-up opens leftwards, in a host and on the
// desktop; a reopened pop-up shows every item again with an empty search
// and the last choice selected.
TEST_F (DesignerFixture, ComboBoxReopensUnfilteredAndOpensLeftwardsNearTheRightEdge)
{
    juce::Component host;
    window->addAndMakeVisible (host);
    host.setBounds (0, 0, 900, 600);
    CFancyComboBox combo (0, 0, 80);
    combo.showSearch = true;
    Fill (combo, 60);
    combo.AddSearchEntry ("Browse...", juce::Uuid(), "x");
    ComboListener listener;
    combo.AddListener (&listener);
    combo.host = &host;
    host.addAndMakeVisible (combo);
    combo.setBounds (800, 50, 90, 24);

    combo.showPopup();
    ASSERT_TRUE (combo.shown);
    // 60 items in columns of 20 make 3 columns of 80 + 16 pixels, plus 2: 290. Aligned with the
    // combo box's right edge at 890, the pop-up starts at x 600.
    EXPECT_EQ (combo.container->getWidth(), 3 * 96 + 2);
    EXPECT_EQ (combo.container->getPosition(), juce::Point<int> (800 + 90 - (3 * 96 + 2), 74));
    // An entry added while the pop-up is open gets its button at once.
    combo.AddSearchEntry ("Other", juce::Uuid(), "y");
    EXPECT_EQ (combo.searchControl->quickButtons.size(), 2);

    combo.searchControl->editor.setText ("item 5", true);
    // "item 5" matches item 5 and items 50 to 59, which makes 11 rows. Row 1 is therefore "item
    // 50", with index 50 among all items.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return combo.dropdown->model.getNumRows() == 11; }));
    Click (*combo.dropdown->GetColumn (0), { 10, 18 + 5 });
    EXPECT_EQ (listener.chosen.joinIntoString (","), "50:item 50");

    combo.showPopup();
    ASSERT_TRUE (combo.shown);
    EXPECT_EQ (combo.dropdown->model.getNumRows(), 60);
    EXPECT_TRUE (combo.searchControl->searchText.isEmpty());
    EXPECT_TRUE (combo.searchControl->editor.getText().isEmpty());
    EXPECT_EQ (combo.dropdown->GetSelectedRow(), 50);
    // Filtered again, the choice stays selected at its new row.
    combo.searchControl->editor.setText ("item 5", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return combo.dropdown->model.getNumRows() == 11; }));
    EXPECT_EQ (combo.dropdown->GetSelectedRow(), 1);
    // The combo box is expected to react to this message of its own by closing, once the message
    // loop has run.
    combo.sendActionMessage ("KillDropdown");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! combo.shown; }));
    EXPECT_EQ (combo.container->getParentComponent(), nullptr);

    // On the desktop, against the display's right edge.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // The window ends at the display's right edge, and its combo box starts 120 pixels before that
    // edge. A pop-up of three columns is wider, so it has to line up with the box's right side.
    TestWindow edge (200, 100, juce::Colour (0xff102030), area.getRight() - 200, area.getY() + 100);
    CFancyComboBox desktop (0, 0, 80);
    Fill (desktop, 60);
    edge.addAndMakeVisible (desktop);
    desktop.setBounds (80, 10, 100, 24);
    desktop.showPopup();
    ASSERT_TRUE (desktop.shown);
    ASSERT_TRUE (desktop.container->isOnDesktop());
    const auto box = desktop.getScreenBounds();
    EXPECT_EQ (desktop.container->getScreenPosition(), juce::Point<int> (box.getRight() - desktop.container->getWidth(), box.getBottom()));
    desktop.HideDropdown();
    EXPECT_FALSE (desktop.container->isOnDesktop());
}

// A combo box made afresh, as the property panel makes one for each
// selection: its very first pop-up closes on a press outside it, in a host
// and on the desktop.
TEST_F (DesignerFixture, ComboBoxFirstPopupClosesOnAPressOutside)
{
    juce::Component host;
    window->addAndMakeVisible (host);
    host.setBounds (0, 0, 900, 600);
    for (bool withHost : { true, false })
    {
        CFancyComboBox combo (0, 0, 80);
        Fill (combo, 4);
        if (withHost)
            combo.host = &host;
        host.addAndMakeVisible (combo);
        combo.setBounds (100, 50, 150, 24);
        combo.showPopup();
        ASSERT_TRUE (combo.shown);
        Click (host, { 800, 500 });
        EXPECT_FALSE (combo.shown) << (withHost ? "in a host" : "on the desktop");
        // After a failed check the pop-up is still taken down, so that it cannot disturb the next
        // pass.
        if (combo.shown)
            combo.HideDropdown();
    }
}

TEST_F (DesignerFixture, ComboBoxSizeRules)
{
    CFancyComboBox text (0, 0, 80), icons (0, 0, 80);
    Fill (text, 60);
    juce::Image icon (juce::Image::ARGB, 32, 32, true);
    for (int i = 0; i < 30; ++i)
        icons.AddItem ("i" + juce::String (i), juce::Uuid(), icon);

    const juce::Rectangle<int> monitor (0, 0, 1920, 1080);
    // Both sizes start off different from the 290 and 362 expected first, so a call that left them
    // alone would fail.
    int w = 500, h = 400;
    bool left = true, below = true;
    text.dropdown->model.ApplyFilter ({});
    icons.dropdown->model.ApplyFilter ({});
    text.ComputeDropdownSize (monitor, { 100, 100, 150, 24 }, 0, w, h, left, below);
    const int sw = text.getLookAndFeel().getDefaultScrollbarWidth();
    EXPECT_TRUE (below);
    EXPECT_EQ (h, 20 * 18 + 2);             // up to 20 text rows; 3 columns of 20 hold all 60, no scroll bar
    EXPECT_EQ (w, 3 * (80 + 16) + 2);

    icons.ComputeDropdownSize (monitor, { 100, 100, 150, 24 }, 0, w, h, left, below);
    // Five rows in five columns show 25 of the 30 icons, so a scroll bar is needed and its
    // thickness is added to the height.
    EXPECT_EQ (h, 5 * GetDropdownRowHeight (32) + 2 + sw);   // five icon rows, five columns
    EXPECT_EQ (w, 5 * (80 + 16) + 2);

    // Near the bottom right: opens above and aligned to the right edge.
    text.ComputeDropdownSize (monitor, { 1800, 1040, 100, 24 }, 0, w, h, left, below);
    // The box ends at y 1064, which leaves 16 pixels below it, and a list 290 wide from x 1800
    // would pass the monitor's edge at 1920.
    EXPECT_FALSE (below);
    EXPECT_FALSE (left);

    // 14 items do not switch the search strip on.
    CFancyComboBox few (0, 0, 80);
    Fill (few, 14);
    EXPECT_FALSE (few.showSearch);
}

TEST_F (DesignerFixture, ContainerClosesOnFocusLossModalClicksAndPressesLeftOfIt)
{
    CFancyDropdownContainer container (nullptr);
    ActionMessageLog log;
    // Added before setSize, so the first resize is logged as well.
    container.addActionListener (&log);
    container.setSize (200, 100);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Builds a press at a chosen x without moving the real pointer, so positions left of the
    // container can be tried directly.
    auto event = [&source, &container] (float x)
    {
        return juce::MouseEvent (source, { x, 5.0f }, {}, 0, 0, 0, 0, 0, &container, &container,
                                 juce::Time(), { x, 5.0f }, juce::Time(), 1, false);
    };
    container.mouseDown (event (3.0f));
    // JUCE rounds a mouse event's x to whole pixels: -0.4 becomes 0 and is still inside, while
    // -0.6 becomes -1 and closes the dropdown. Together with the focus loss and the modal click
    // that makes the three "kill dropdown" messages expected below.
    container.mouseDown (event (-0.4f));
    container.mouseDown (event (-0.6f));
    container.focusLost (juce::Component::focusChangedByMouseClick);
    container.inputAttemptWhenModal();
    container.resized();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() >= 5; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (log.messages.joinIntoString (","),
               "Dropdown Container Resized,kill dropdown,kill dropdown,kill dropdown,Dropdown Container Resized");

    // Painted dark.
    auto image = Snapshot (container);
    EXPECT_TRUE (Near (image.getPixelAt (100, 50), juce::Colour (0xff202020)));
}

// The container's poll reads the display's own pointer and buttons, so this
// test works them with xdotool on an X server of its own.
TEST (DropdownPointer, PollClosesOnPressesOutsideOnlyAndNeverOnDragsFromInside)
{
    // This first move also parks the pointer outside the container; where it cannot be made, the
    // test is skipped.
    if (! TestSupport::RunXdotool ({ "mousemove", "5", "5" }))
        GTEST_SKIP() << "no xdotool";
    CFancyDropdownContainer container (nullptr);
    ActionMessageLog log;
    container.addActionListener (&log);
    container.setBounds (100, 100, 200, 100);
    container.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    container.setVisible (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return container.isShowing() && container.getScreenPosition() == juce::Point<int> (100, 100); }, 5000));
    // The resize in setBounds is reported too. Waiting for that message and clearing it leaves
    // only what the pointer causes.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() >= 1; }));
    log.messages.clear();

    // xdotool returns before the server has moved the pointer: each step
    // waits until the display reports the pointer where it was sent.
    auto pointer = [&] (const juce::StringArray& steps, juce::Point<int> at, bool down)
    {
        // A failed ASSERT returns from this lambda only, and works here because the lambda returns
        // void.
        ASSERT_TRUE (TestSupport::RunXdotool (steps));
        ASSERT_TRUE (TestSupport::PumpUntil ([&]
        {
            return juce::Desktop::getMousePosition() == at
                && juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown() == down;
        }, 5000));
        // Runs the poll at once for the pointer state just confirmed, instead of waiting for the
        // timer's next tick.
        container.timerCallback();
    };
    // Pressed inside, dragged far out and released: the pop-up stays.
    pointer ({ "mousemove", "150", "150", "mousedown", "1" }, { 150, 150 }, true);
    // The press is remembered until the button is released, which is what lets the drag to (500,
    // 400) pass without closing the pop-up.
    EXPECT_TRUE (container.pressedInside);
    pointer ({ "mousemove", "500", "400" }, { 500, 400 }, true);
    pointer ({ "mouseup", "1" }, { 500, 400 }, false);
    EXPECT_FALSE (container.pressedInside);
    // The right and bottom edges count as inside.
    pointer ({ "mousemove", "300", "200", "mousedown", "1" }, { 300, 200 }, true);
    pointer ({ "mouseup", "1" }, { 300, 200 }, false);
    // One pixel beyond the right edge, then beyond the bottom edge.
    pointer ({ "mousemove", "301", "150", "mousedown", "1" }, { 301, 150 }, true);
    pointer ({ "mouseup", "1" }, { 301, 150 }, false);
    pointer ({ "mousemove", "150", "201", "mousedown", "1" }, { 150, 201 }, true);
    pointer ({ "mouseup", "1", "mousemove", "5", "5" }, { 5, 5 }, false);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() >= 2; }));
    // Only the presses at x 301 and y 201 close. The one at (300, 200) lies just past the
    // container's last pixel, (299, 199), and still adds no message, and neither does the drag
    // that began inside.
    EXPECT_EQ (log.messages.joinIntoString (","), "kill dropdown,kill dropdown");
    container.removeFromDesktop();
}
