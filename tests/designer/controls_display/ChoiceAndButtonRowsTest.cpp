/*
 * Puts property rows into a live panel, clicks them as a user would, and checks what they show,
 * store and report. Choice rows are bound to a property of the fixture's tree: picking an item
 * writes its value or id there, and a change of the property moves the selection. The colour,
 * image and notifier rows are checked through their listeners instead, which share one log so that
 * the order of the calls shows too. The fixture's prompts stand in for the dialogs: they record
 * what a row asked for, and the test then gives the answer. Rows added to the panel are made with
 * new and belong to it, so clearing the panel deletes them.
 */
#include "PanelFixture.h"
#include "CRecordingGlobalsServer.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "platform/TranslationTable.h"

using namespace GuiTestKit;

namespace
{
// The services a searchable choice asks: the component its drop-down opens in.
struct TMainComponentServer : public CRecordingGlobalsServer
{
    // Not owned. It has to be set before the choice row is built, because the test expects the
    // row's combo box to have it as host straight after construction.
    juce::Component* main = nullptr;
    juce::Component* GetMainComponent() override { return main; }
};

// Labels count from 1 while the array counts from 0, so items[11] is "item 12". A default
// juce::Uuid is a fresh random id, so two calls never give matching items; keep the array to
// compare ids later.
juce::Array<TChoiceItem> Items (int count, const juce::String& prefix = "item ")
{
    juce::Array<TChoiceItem> items;
    for (int i = 1; i <= count; ++i)
        items.add ({ prefix + juce::String (i), juce::Uuid(), nullptr });
    return items;
}

// Every entry of a combo box's menu in order: item ids, 0 for a separator.
juce::Array<int> MenuIds (juce::ComboBox& box)
{
    // Zero cannot be confused with a real entry, since a juce::ComboBox does not accept 0 as an
    // item id.
    juce::Array<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        ids.add (it.getItem().isSeparator ? 0 : it.getItem().itemID);
    return ids;
}

// Records every report of the colour, image and notifier rows, in order.
struct TRowListener : public CColorChooserPropertyComponent::Listener,
                      public CImageFileChooserButtonPropertyComponent::Listener,
                      public CNotifierButtonPropertyComponent::Listener
{
    // Keeps a reference to the log and the bare name pointer, so both must outlive the listener.
    TRowListener (const char* n, juce::StringArray& l) : name (n), log (l) {}

    // The colour is written with its alpha, as in "80FF0000", so a report that wrongly kept or
    // lost transparency changes the log.
    void OnColorChooserShown (const juce::Uuid&, juce::Colour c) override { Add ("shown", c.toDisplayString (true)); }
    void OnColorPreview (const juce::Uuid&, juce::Colour c) override { Add ("preview", c.toDisplayString (true)); }
    void OnColorCommitted (const juce::Uuid&, juce::Colour c) override { Add ("committed", c.toDisplayString (true)); }
    void OnImageFileChosen (const juce::String& path, const juce::Uuid& tag) override { Add ("chosen", path + " " + tag.toString()); }
    void OnImageFileButtonRightClicked (const juce::Uuid& tag) override { Add ("right", tag.toString()); }
    void OnNotifierButtonClicked (CNotifierButtonPropertyComponent* c, const juce::Uuid& tag) override
    {
        // The row's name is read and logged before onClicked runs, because that callback may
        // delete the row c points to.
        Add ("clicked", c->getName() + " " + tag.toString());
        if (onClicked)
            onClicked();
    }

    // Entries read "second shown FF00FF00": the listener, the event, then the detail. The tests
    // compare the joined text exactly.
    void Add (const juce::String& what, const juce::String& detail) { log.add (juce::String (name) + " " + what + " " + detail); }

    const char* name;
    juce::StringArray& log;
    // Optional; left empty, a click is only logged. Calling an empty std::function would throw,
    // hence the test before the call.
    std::function<void()> onClicked;
};

const juce::Uuid rowTag ("00112233445566778899aabbccddeeff");
}

TEST_F (PanelTest, PlainChoiceMapsItemsToValues)
{
    // 99 is none of the four values below, so the row has to start with nothing selected.
    tree.setProperty ("align", 99, nullptr);
    auto value = ValueOf ("align");
    auto* row = new CChoicePropertyComponent (value, "Align", { "a", "", "b", "a" }, { 10, 20, 30, 40 }, "tip");
    panel->addProperties ("Label", { row });
    auto& box = row->GetComboBox();

    // A repeated text shares the id of its first occurrence; an empty text is a separator.
    EXPECT_EQ (MenuIds (box), juce::Array<int> ({ 1, 0, 3, 1 }));
    EXPECT_FALSE (box.isTextEditable());

    // A value that no item stands for shows nothing.
    EXPECT_EQ (box.getSelectedId(), 0);
    // Nothing selected is id 0 but index -1, as ids count from 1 and indices from 0.
    EXPECT_EQ (row->getIndex(), -1);

    // Attached after the first value is set, so it counts only the writes that follow.
    TWriteCounter writes (tree);
    // Indices skip the separator while ids do not: index 0 is id 1, and index 1 is id 3, whose
    // value is the third one, 30.
    row->setIndex (1);
    EXPECT_EQ (tree["align"], juce::var (30));
    EXPECT_EQ (row->getIndex(), 1);
    // Choosing the item that is already selected must not write again, so the count stays at one.
    row->setIndex (1);
    EXPECT_EQ (writes.written.size(), 1);

    // The property moves the selection.
    tree.setProperty ("align", 10, nullptr);
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_EQ (box.getText(), "a");
}

TEST_F (PanelTest, ChoiceMatchesSameTypeFirstThenLoosely)
{
    // The id is the expected item's position in values counted from 1, or 0 when nothing matches.
    struct Case { juce::var stored; juce::Array<juce::var> values; int id; };
    const Case cases[] = {
        { "2", { 1, 2 }, 2 },          // text 2 against number 2: loose
        { 1, { juce::var ("1"), 1 }, 2 },   // the same type wins over an earlier loose match
        { "1", { juce::var ("1"), 1 }, 1 },
        { "x", { 1, 2 }, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString() + " " + juce::String (c.id));
        // Set before the row is built, so the selection made on construction is what gets checked.
        tree.setProperty ("v", c.stored, nullptr);
        auto value = ValueOf ("v");
        // Lives on the stack and is therefore never given to the panel, which would delete it.
        CChoicePropertyComponent row (value, "V", { "one", "two" }, c.values, {});
        EXPECT_EQ (row.GetComboBox().getSelectedId(), c.id);
    }
}

TEST_F (PanelTest, SearchableChoiceSizesItsRowsAndSwitchesSearchOnAboveFourteen)
{
    auto value = ValueOf ("skin");
    // With no services passed there is no main component to ask for, which is why the host is null
    // at the end of the test.
    CChoicePropertyComponent fourteen (nullptr, value, "Skin", {}, Items (14));
    CChoicePropertyComponent fifteen (nullptr, value, "Skin", {}, Items (15));
    EXPECT_FALSE (fourteen.GetFancyComboBox()->showSearch);
    EXPECT_TRUE (fifteen.GetFancyComboBox()->showSearch);

    const auto font = CFancyDropdownModel::GetDefaultFont();
    // The width is rounded up to whole pixels; rounding down could leave the box a fraction too
    // narrow for its text.
    EXPECT_EQ (fourteen.GetFancyComboBox()->textWidth, (int) std::ceil (font.getStringWidthFloat ("item 14")));

    // The item holds only a pointer to the icon, so the icon is declared first and outlives the
    // row that uses it.
    juce::Image icon (juce::Image::ARGB, 30, 18, true);
    juce::Array<TChoiceItem> wide;
    // Eighty wide letters run past the limit, so the text width must stop at maxItemTextWidth. The
    // icon size comes from this item, though the second has none.
    wide.add ({ juce::String::repeatedString ("W", 80), juce::Uuid(), &icon });
    wide.add ({ "x", juce::Uuid(), nullptr });
    CChoicePropertyComponent capped (nullptr, value, "Skin", {}, wide);
    EXPECT_EQ (capped.GetFancyComboBox()->textWidth, CChoicePropertyComponent::maxItemTextWidth);
    EXPECT_EQ (capped.GetFancyComboBox()->iconWidth, 30);
    EXPECT_EQ (capped.GetFancyComboBox()->iconHeight, 18);
    EXPECT_EQ (fourteen.GetFancyComboBox()->host, nullptr);
}

// In a property column as narrow as the designer's, a choice of pictures
// shows the chosen item's picture under its box, in a row tall enough for it;
// a choice of texts keeps its one-line row.
TEST_F (PanelTest, APictureChoiceShowsTheChosenPictureInANarrowColumn)
{
    panel->setBounds (20, 20, 110, panelHeight);
    auto square = [] (int side, juce::Colour colour)
    {
        // The temporary Graphics is gone at the end of its statement, so the drawing is finished
        // before the picture is returned.
        juce::Image picture (juce::Image::ARGB, side, side, true);
        juce::Graphics (picture).fillAll (colour);
        return picture;
    };
    // Named variables rather than temporaries, because the items point to them for as long as the
    // row may draw.
    const auto red = square (60, juce::Colours::red), blue = square (40, juce::Colours::blue);
    juce::Array<TChoiceItem> items;
    items.add ({ "Red Knob", juce::Uuid(), &red });
    items.add ({ "Blue Knob", juce::Uuid(), &blue });
    items.add ({ "Plain", juce::Uuid(), nullptr });
    tree.setProperty ("skin", items[0].id.toString(), nullptr);
    auto skinValue = ValueOf ("skin");
    auto textValue = ValueOf ("units");
    auto* pictures = new CChoicePropertyComponent (nullptr, skinValue, "Skin", {}, items);
    auto* texts = new CChoicePropertyComponent (nullptr, textValue, "Units", {}, Items (3));
    panel->addProperties ("Knob", { pictures, texts });
    Pump();

    // The room is reckoned with the largest picture height: 3 pixels, the box, the picture, then 4
    // more.
    EXPECT_EQ (pictures->getPreferredHeight(), 3 + CChoicePropertyComponent::boxHeight
                                                   + CChoicePropertyComponent::maxPictureHeight + 4);
    EXPECT_EQ (pictures->getHeight(), pictures->getPreferredHeight());
    EXPECT_EQ (texts->getPreferredHeight(), 25);
    EXPECT_TRUE (texts->GetPictureArea().isEmpty());
    EXPECT_EQ (pictures->GetComboBox().getHeight(), CChoicePropertyComponent::boxHeight);
    const auto area = pictures->GetPictureArea();
    ASSERT_FALSE (area.isEmpty());
    EXPECT_GE (area.getY(), pictures->GetComboBox().getBottom());
    EXPECT_LE (area.getBottom(), pictures->getHeight());

    // The snapshot is taken of the panel, so the point is converted from the row's coordinates.
    // The centre is covered by a picture of either size, 60 or 40 pixels, if it is drawn centred.
    const auto centre = InPanel (*pictures, area.getCentre());
    auto shot = PanelPixels();
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "picture-choice-narrow-column.png", shot);
    EXPECT_EQ (shot.getPixelAt (centre.x, centre.y).toDisplayString (false), juce::Colours::red.toDisplayString (false));

    // A default, transparent colour marks the item that has no picture.
    struct TCase { int item; juce::Colour colour; };
    for (auto& c : { TCase { 1, juce::Colours::blue }, TCase { 2, juce::Colour() } })
    {
        // The row is not rebuilt; only the property changes, and the picture has to follow it.
        tree.setProperty ("skin", items[c.item].id.toString(), nullptr);
        shot = PanelPixels();
        const auto seen = shot.getPixelAt (centre.x, centre.y);
        if (c.colour.isTransparent())
        {
            // Neither earlier colour may remain, as that would mean an old picture was still being
            // drawn.
            EXPECT_NE (seen.toDisplayString (false), juce::Colours::red.toDisplayString (false));
            EXPECT_NE (seen.toDisplayString (false), juce::Colours::blue.toDisplayString (false));
        }
        else
        {
            EXPECT_EQ (seen.toDisplayString (false), c.colour.toDisplayString (false)) << c.item;
        }
    }
}

TEST_F (PanelTest, SearchableChoiceStoresTheChosenItemsIdEvenWhenFiltered)
{
    TMainComponentServer server;
    juce::Component main;
    window->addAndMakeVisible (main);
    main.setBounds (window->getLocalBounds());
    // The component covers the whole window, so it lets clicks through to the panel below while
    // its children, such as the opened drop-down, still receive them.
    main.setInterceptsMouseClicks (false, true);
    server.main = &main;

    auto items = Items (20);
    // Not the id of any item, so the box starts without a selection.
    tree.setProperty ("skin", "DEFAULT", nullptr);
    auto value = ValueOf ("skin");
    auto* row = new CChoicePropertyComponent (&server, value, "Skin", "Which skin", items);
    panel->addProperties ("Knob", { row });
    auto& combo = *row->GetFancyComboBox();
    EXPECT_EQ (combo.host, &main);
    EXPECT_EQ (combo.getSelectedId(), 0);

    // Only the twelfth item is left by the search; choosing that row picks it.
    combo.showPopup();
    ASSERT_TRUE (combo.shown);
    EXPECT_EQ (combo.container->getParentComponent(), &main);
    combo.dropdown->ApplySearchText ("item 12");
    // Must hold before the click: with one row left, the point near the top of the first column
    // can only hit "item 12".
    ASSERT_EQ (combo.dropdown->model.getNumRows(), 1);
    Click (*combo.dropdown->GetColumn (0), { 10, 5 });

    EXPECT_FALSE (combo.shown);
    // The filtered row 0 has to be traced back to its place in the full list, items[11], and it is
    // the id that is stored, not the row or the label.
    EXPECT_EQ (tree["skin"].toString(), items[11].id.toString());
    // The stored form is the plain one: 32 lower-case hex digits without dashes.
    EXPECT_EQ (tree["skin"].toString().length(), 32);
    EXPECT_EQ (tree["skin"].toString(), tree["skin"].toString().toLowerCase());
    EXPECT_EQ (row->getIndex(), 11);

    // The stored id selects its item.
    tree.setProperty ("skin", items[3].id.toString(), nullptr);
    EXPECT_EQ (combo.getSelectedId(), 4);
}

TEST_F (PanelTest, ColourRowReportsPreviewAndCommitOpaqueWithoutAlpha)
{
    // The reported text is what listeners should get for 0x80ff0000: without alpha its 80 becomes
    // FF, with alpha it stays.
    struct Case { bool showAlpha; const char* reported; };
    const Case cases[] = { { false, "FFFF0000" }, { true, "80FF0000" } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.showAlpha ? "alpha" : "opaque");
        panel->clear();
        // Emptied so that requests 0 and 1 below belong to this pass.
        prompts.colourRequests.clear();
        juce::StringArray log;
        TRowListener first ("first", log), second ("second", log);

        auto* row = new CColorChooserPropertyComponent ("Colour", juce::Colour (0x8000ff00), "Pick a colour", rowTag,
                                                        c.showAlpha, {});
        row->AddListener (&first);
        row->AddListener (&second);
        // Adding a listener twice or adding null must have no effect; the log below holds one
        // "second" entry per event.
        row->AddListener (&second);
        row->AddListener (nullptr);
        panel->addProperties ("Knob", { row });
        EXPECT_EQ (row->GetButton().getButtonText(), Translate ("button.choose color"));

        Click (row->GetButton(), { 5, 5 });
        ASSERT_EQ (prompts.colourRequests.size(), 1u);
        auto& request = prompts.colourRequests[0];
        EXPECT_EQ (request.title, "Pick a colour");
        EXPECT_EQ (request.alphaEditable, c.showAlpha);
        // The chooser is given the row's colour with its alpha of 80 even when alpha cannot be
        // edited; only the reports are made opaque.
        EXPECT_EQ (request.initial, juce::Colour (0x8000ff00));
        EXPECT_EQ (row->GetButton().getState(), juce::Button::buttonNormal);

        // The test plays the chooser's part here: a change gives a preview, closing gives the
        // commit.
        request.onChange (juce::Colour (0x80ff0000));
        request.onClosed (juce::Colour (0x80ff0000));
        const juce::String green = c.showAlpha ? "8000FF00" : "FF00FF00";
        // Listeners are told in reverse order of being added, so "second" comes before "first".
        EXPECT_EQ (log.joinIntoString ("|"),
                   "second shown " + green + "|first shown " + green
                   + "|second preview " + c.reported + "|first preview " + c.reported
                   + "|second committed " + c.reported + "|first committed " + c.reported);

        // The next opening starts from the chosen colour.
        Click (row->GetButton(), { 5, 5 });
        ASSERT_EQ (prompts.colourRequests.size(), 2u);
        EXPECT_EQ (prompts.colourRequests[1].initial, juce::Colour (0x80ff0000));
    }
}

TEST_F (PanelTest, ColourWindowOutlivingItsRowReportsNothing)
{
    juce::StringArray log;
    TRowListener listener ("l", log);
    auto* row = new CColorChooserPropertyComponent ("Colour", juce::Colours::red, "Pick", rowTag, false, {});
    row->AddListener (&listener);
    panel->addProperties ("Knob", { row });
    Click (row->GetButton(), { 5, 5 });
    ASSERT_EQ (prompts.colourRequests.size(), 1u);

    // Deletes the row while the recorded request still holds its callbacks, which must then do
    // nothing rather than reach the deleted row.
    panel->clear();
    // Drops the "shown" entry from the opening click, so any entry left comes from the late
    // callbacks.
    log.clear();
    prompts.colourRequests[0].onChange (juce::Colours::blue);
    prompts.colourRequests[0].onClosed (juce::Colours::blue);
    EXPECT_TRUE (log.isEmpty());
}

TEST_F (PanelTest, ImageButtonRightClickCancelAndChoice)
{
    auto picture = TestSupport::GetTestRoot().getChildFile ("pictures/back.png");
    picture.getParentDirectory().createDirectory();
    // Plain text is enough, since the row is expected to show the file's name without needing a
    // readable picture.
    ASSERT_TRUE (picture.replaceWithText ("not really a picture"));

    juce::StringArray log;
    TRowListener first ("first", log), second ("second", log);
    auto value = ValueOf ("image");
    auto* row = new CImageFileChooserButtonPropertyComponent (value, "Image", {}, {}, "Choose a picture", rowTag, {});
    row->AddListener (&first);
    row->AddListener (&second);
    panel->addProperties ("Image", { row });
    const auto prompt = Translate ("button.selectBGImageFile");
    EXPECT_EQ (row->GetButton().getButtonText(), prompt);

    // A right click only tells the listeners.
    Click (row->GetButton(), { 5, 5 }, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (log.joinIntoString ("|"), "second right " + rowTag.toString() + "|first right " + rowTag.toString());
    EXPECT_TRUE (prompts.fileRequests.isEmpty());
    log.clear();

    // Cancelling, or answering a folder, changes nothing.
    for (auto answer : { juce::File(), picture.getParentDirectory() })
    {
        // An empty juce::File stands for a cancelled dialog.
        prompts.fileAnswer = answer;
        Click (row->GetButton(), { 5, 5 });
        EXPECT_EQ (row->GetFilePath(), "");
        EXPECT_EQ (row->GetButton().getButtonText(), prompt);
    }
    // Both clicks did open the chooser, and the right click before them did not.
    EXPECT_EQ (prompts.fileRequests.size(), 2);
    EXPECT_EQ (prompts.fileRequests[0], "Choose a picture|*.jpg;*.jpeg;*.png;*.svg;*.gif");
    EXPECT_TRUE (log.isEmpty());

    // A chosen file shows its name and goes to the listeners.
    row->SetInitialFolder (picture.getParentDirectory().getFullPathName());
    row->SetInitialFolder (picture.getFullPathName()); // not a folder: kept as it was
    prompts.fileAnswer = picture;
    Click (row->GetButton(), { 5, 5 });
    EXPECT_EQ (prompts.lastStartFolder, picture.getParentDirectory());
    EXPECT_EQ (row->GetFilePath(), picture.getFullPathName());
    EXPECT_EQ (row->GetFileName(), "back.png");
    EXPECT_EQ (row->GetButton().getButtonText(), "back.png");
    const auto chosen = picture.getFullPathName() + " " + rowTag.toString();
    EXPECT_EQ (log.joinIntoString ("|"), "second chosen " + chosen + "|first chosen " + chosen);
    EXPECT_FALSE (tree.hasProperty ("image"));   // the listeners write, not the row
}

TEST_F (PanelTest, ImageButtonTextComesFromNameThenExistingPath)
{
    auto picture = TestSupport::GetTestRoot().getChildFile ("shown.png");
    ASSERT_TRUE (picture.replaceWithText ("x"));
    const auto missing = TestSupport::GetTestRoot().getChildFile ("gone.png").getFullPathName();
    const auto prompt = Translate ("button.selectBGImageFile");

    // A given name wins, even over a missing file. Without one, the path must be absolute and name
    // an existing file, or the prompt is shown.
    struct Case { juce::String path, name, shown; };
    const Case cases[] = {
        { missing, "given.png", "given.png" },
        { picture.getFullPathName(), {}, "shown.png" },
        { missing, {}, prompt },
        { TestSupport::GetTestRoot().getFullPathName(), {}, prompt },   // a folder
        { "shown.png", {}, prompt },                                  // not absolute
    };
    auto value = ValueOf ("image");
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.path + " / " + c.name);
        CImageFileChooserButtonPropertyComponent row (value, "Image", c.path, c.name, "Choose", rowTag, {});
        EXPECT_EQ (row.getButtonText(), c.shown);
    }
}

TEST_F (PanelTest, NotifierButtonTellsListenersAndSurvivesARebuild)
{
    juce::StringArray log;
    TRowListener first ("first", log), second ("second", log);
    auto* row = new CNotifierButtonPropertyComponent ("Frames", "Edit frames", rowTag, "Edit the frames");
    row->AddListener (&first);
    row->AddListener (&second);
    panel->addProperties ("Animation", { row });
    EXPECT_EQ (row->GetButton().getButtonText(), "Edit frames");
    // Acts on release, so pressing the mouse alone does not trigger it.
    EXPECT_FALSE (row->GetButton().getTriggeredOnMouseDown());

    Click (row->GetButton(), { 5, 5 });
    const auto detail = "Frames " + rowTag.toString();
    EXPECT_EQ (log.joinIntoString ("|"), "second clicked " + detail + "|first clicked " + detail);
    EXPECT_EQ (row->GetButton().getState(), juce::Button::buttonNormal);

    // A listener that rebuilds the panel deletes the row during the click.
    second.onClicked = [this] { panel->clear(); };
    log.clear();
    Click (row->GetButton(), { 5, 5 });
    EXPECT_TRUE (panel->isEmpty());
    // "second" is told first and its callback deletes the row, so the round has to stop there and
    // "first" hears nothing.
    EXPECT_EQ (log.joinIntoString ("|"), "second clicked " + detail);
}
