/*
 * Checks the module background dialog, the tempo panel, the resources dialog and the about box:
 * control states, texts, colours and the changes they report. The fixture keeps one background
 * dialog per test and launches it again for each new state, so leftovers of an earlier opening
 * would show. Its listener writes callbacks as text into one ordered list, which lets a test
 * compare content and sequence together. The other panels are built on the stack, some launched or
 * placed in a window and some only constructed; tempo changes are read back from the services
 * object of the shared fixture.
 */
#include "DialogsTestSupport.h"
#include "designer/dialogs/About.h"
#include "designer/dialogs/CModuleBackgroundDlg.h"
#include "designer/dialogs/CNewResourcesDlg.h"
#include "designer/dialogs/TempoEditorDlg.h"
#include "host/engine/SvgDrawableCache.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "ui/helpers/MessageBoxes.h"

// The module background dialog, the tempo window's panel and the about box.
namespace BackgroundAndTempoTests
{
    using namespace DialogsTests;

    // Turns callbacks into short strings in the order they arrive, so that a single comparison of
    // string arrays shows which changes were reported, with what value and in what sequence.
    // Booleans become 0 or 1: switching the screws off gives "screws 0".
    struct TBackgroundReports : public CModuleBackgroundDlg::Listener
    {
        // Grows over a whole test, across several openings of the dialog. A test that wants to
        // leave out the reports of its own preparation calls clear() first.
        juce::StringArray heard;
        // With alpha included the text has eight upper-case digits, so 0xff112233 is heard as
        // "colour FF112233".
        void BackgroundColourChanged (juce::Colour c) override { heard.add ("colour " + c.toDisplayString (true)); }
        void BackgroundImageChanged (const juce::String& p) override { heard.add ("image " + p); }
        void HiResBackgroundImageChanged (const juce::String& p) override { heard.add ("hires " + p); }
        void ShowScrewsChanged (bool b) override { heard.add ("screws " + juce::String ((int) b)); }
        void UseColourBackgroundChanged (bool b) override { heard.add ("useColour " + juce::String ((int) b)); }
        void UseWornScrewsChanged (bool b) override { heard.add ("worn " + juce::String ((int) b)); }
    };

    // Builds the tree that OpenBackground hands to the dialog. The property names are literal keys
    // and have to match what the dialog reads. The high resolution name is left empty and the
    // screws are on in every state made here, which is why its "Clear" starts disabled and the
    // first click on "Add Screws" reports 0.
    juce::ValueTree ModuleState (const juce::String& skin, const juce::String& colour, const juce::String& imageName = {})
    {
        juce::ValueTree state ("module");
        state.setProperty ("CEditableModule.skin", skin, nullptr);
        state.setProperty ("background color", colour, nullptr);
        state.setProperty ("background file name", imageName, nullptr);
        state.setProperty ("hi-res background file name", juce::String(), nullptr);
        state.setProperty ("show screws", true, nullptr);
        return state;
    }

    // The tempo knob's pictures are shared drawables: the cache goes with the test.
    struct TSvgCacheRelease
    {
        // An object of this type has to be declared before the tempo panels in its scope. Locals
        // are destroyed in reverse order, so the panels and their knobs go first and the drawables
        // they share go last.
        ~TSvgCacheRelease()
        {
            // The instance may be null, and then there is nothing to release.
            if (auto* cache = SvgDrawableCache::GetInstance (false))
            {
                SvgDrawableCache::DeleteAll (cache);
                delete cache;
            }
        }
    };

    class BackgroundAndTempoTest : public DialogsTest
    {
    protected:
        // The dialog goes first, while the listener and the services it was given still exist.
        // Left to the members' own destruction, the listener would go before the dialog, because
        // it is declared after it.
        void TearDown() override
        {
            background.reset();
            DialogsTest::TearDown();
        }

        // Creates the dialog at the first call of a test and launches the same object at later
        // calls, then runs the message loop until the dialog shows or five seconds have passed.
        // The returned reference stays valid until TearDown.
        CModuleBackgroundDlg& OpenBackground (const juce::ValueTree& state)
        {
            if (background == nullptr)
            {
                background = std::make_unique<CModuleBackgroundDlg>();
                // The services and the listener are connected once per object and before the
                // launch, so reports made while opening would be heard too.
                background->globalsServer = &services;
                background->AddListener (&reports);
            }
            background->Launch (state, juce::Uuid(), nullptr, "Module Background");
            TestSupport::PumpUntil ([this] { return background->isShowing(); }, 5000);
            return *background;
        }

        // Ending the modal state takes effect through the message loop, so this waits until the
        // dialog has no window left. Without the wait the next launch in a loop could meet the
        // window of the previous one. If the dialog is already closed, the wait ends at once.
        void CloseBackground()
        {
            if (auto* w = background->GetWindow())
                w->exitModalState (0);
            TestSupport::PumpUntil ([this] { return background->GetWindow() == nullptr; }, 5000);
        }

        // Needs an opened dialog and the exact name of one of its direct children, since the
        // pointer found is used directly.
        bool Enabled (const char* name) { return FindChild (*background, name)->isEnabled(); }

        // Null until the first OpenBackground of a test.
        std::unique_ptr<CModuleBackgroundDlg> background;
        TBackgroundReports reports;
    };
}

using namespace BackgroundAndTempoTests;

//==============================================================================
// Only "custom" opens in picture mode; the colour reads the same in either
// case with or without "0x", and anything else is opaque black. The dialog is
// 529 x 367 at every opening and the screw style never shows.
TEST_F (BackgroundAndTempoTest, BackgroundOpensInTheModeAndColourTheStateGives)
{
    // Each row gives a skin and a colour text with the mode and colour they must lead to. The
    // third row checks two things: the capital C keeps "Custom" out of picture mode, and the "0x"
    // in front of the colour is accepted. The fourth does the same for an empty skin and "0X".
    struct { const char* skin; const char* colour; bool imageMode; juce::uint32 argb; } cases[] = {
        { "custom", "ff336699", true, 0xff336699 },
        { "default", "FF336699", false, 0xff336699 },
        { "Custom", "0xff336699", false, 0xff336699 },
        { "", "0XFF336699", false, 0xff336699 },
        { "default", "", false, 0xff000000 },
        { "default", "xyz", false, 0xff000000 },
    };
    // All rows run on the same dialog object. The fifth row therefore also proves that an empty
    // colour text gives black and does not keep the 336699 of the four rows before it.
    for (auto& c : cases)
    {
        auto& dialog = OpenBackground (ModuleState (c.skin, c.colour));
        EXPECT_EQ (dialog.getWidth(), 529) << c.skin;
        EXPECT_EQ (dialog.getHeight(), 367) << c.skin;
        // Both buttons are read, so a state with both or neither of them on fails as well.
        EXPECT_EQ (Child<juce::Button> (dialog, "image radio button")->getToggleState(), c.imageMode) << c.skin;
        EXPECT_EQ (Child<juce::Button> (dialog, "color bg button")->getToggleState(), ! c.imageMode) << c.skin;
        EXPECT_EQ (dialog.GetColourSelector().getCurrentColour().getARGB(), c.argb) << c.colour;
        EXPECT_FALSE (FindChild (dialog, "new screws radio button")->isVisible());
        EXPECT_FALSE (FindChild (dialog, "worn screws radio button")->isVisible());
        // Just the first row is in picture mode, so the screenshot is written once.
        if (c.imageMode)
            Shoot (dialog.GetWindow(), "module-background-dialog.png");
        CloseBackground();
    }
    // The list has collected since the first row, so it covers every opening and closing of the
    // loop.
    EXPECT_TRUE (reports.heard.isEmpty()) << "opening reports nothing: " << reports.heard.joinIntoString (", ");
}

// Enabled states follow the mode and the file names; a chosen picture enables
// only its own "Clear"; screws off and on are both reported.
TEST_F (BackgroundAndTempoTest, BackgroundControlsEnableAndReportEachChange)
{
    // The standard picture has a name while the mode is solid colour, so the checks below can tell
    // the effect of the mode from that of the names.
    auto& dialog = OpenBackground (ModuleState ("default", "ff202020", "old.png"));
    EXPECT_TRUE (Enabled ("color button"));
    // The mode outranks the names: "old.png" is set, yet its "Clear" stays disabled until picture
    // mode is chosen.
    for (auto* name : { "standard rez button", "high rez button", "clear image button", "clear high res image button" })
        EXPECT_FALSE (Enabled (name)) << name;
    // "Add Screws" keeps the mode's states.
    Press (FindChild (dialog, "screws checkbox"));
    EXPECT_FALSE (Enabled ("standard rez button"));
    EXPECT_TRUE (Enabled ("color button"));
    // The second click turns the screws on again, so the later clicks on this box start from the
    // state the dialog was opened with.
    Press (FindChild (dialog, "screws checkbox"));
    // Drops the reports of the two clicks above; the expected list further down begins with the
    // change of mode.
    reports.heard.clear();

    Press (FindChild (dialog, "image radio button"));
    EXPECT_FALSE (Enabled ("color button"));
    EXPECT_TRUE (Enabled ("standard rez button"));
    EXPECT_TRUE (Enabled ("clear image button")) << "its row names a file";
    EXPECT_FALSE (Enabled ("clear high res image button"));
    EXPECT_EQ (Child<juce::Label> (dialog, "std image name label")->getText(), "old.png");

    // A folder or a missing file is ignored; a real picture is taken.
    prompts.fileAnswer = folder;
    // The prompt answers with an existing directory. That the choice was ignored shows in the
    // expected list, which has a single "hires" entry, the one for the picture chosen next.
    Press (FindChild (dialog, "high rez button"));
    // The file holds just the text "png", so this relies on the dialog taking a file without
    // decoding it at this point. The label shows the bare file name, while the report carries the
    // full path.
    const auto picture = WriteText ("art/panel@2x.png", "png");
    prompts.fileAnswer = picture;
    Press (FindChild (dialog, "high rez button"));
    EXPECT_EQ (Child<juce::Label> (dialog, "hi rez image name label")->getText(), "panel@2x.png");
    EXPECT_TRUE (Enabled ("clear high res image button"));

    // Clearing is reported as an empty path, the entry "image " in the list, and it disables the
    // very button that was clicked.
    Press (FindChild (dialog, "clear image button"));
    EXPECT_FALSE (Enabled ("clear image button"));
    Press (FindChild (dialog, "screws checkbox"));
    Press (FindChild (dialog, "screws checkbox"));
    // Picture mode is already on. The click is reported all the same, which gives the second
    // "useColour 0" at the end of the list.
    Press (FindChild (dialog, "image radio button"));

    // In order: the change of mode, the high resolution picture, the cleared standard picture,
    // screws off, screws on, and the repeated click on "Use Image".
    const juce::StringArray expected { "useColour 0", "hires " + picture.getFullPathName(), "image ", "screws 0",
                                       "screws 1", "useColour 0" };
    EXPECT_EQ (reports.heard, expected) << reports.heard.joinIntoString (" | ");

    // The colour is set on the selector itself, without opening its window. Its change arrives
    // through the message loop, so the test waits for the list to grow past the six entries above
    // and then looks at the last one.
    dialog.GetColourSelector().setCurrentColour (juce::Colour (0xff112233));
    TestSupport::PumpUntil ([this] { return reports.heard.size() > 6; }, 5000);
    EXPECT_EQ (reports.heard[reports.heard.size() - 1], "colour FF112233");
    CloseBackground();
}

// The colour window is a second modal window over the dialog, titled
// "Choose Color", that shows the dialog's own selector (edge gap 8) with its
// current colour at every click. The screw style is never shown, but a
// change of it is still reported, and its radio buttons follow "Add Screws".
// In picture mode without file names neither "Clear" is enabled; a chosen
// picture enables only its own row's.
TEST_F (BackgroundAndTempoTest, TheColourWindowTheScrewStyleAndEachRowsClear)
{
    auto& dialog = OpenBackground (ModuleState ("default", "ff336699"));
    // The selector belongs to the dialog and the same object is used at each click. While it
    // shows, its top-level component is the colour window, which is how the test finds that
    // window.
    auto& selector = dialog.GetColourSelector();
    // The edge gap cannot be asked from the selector, so it is read from the layout. The colour
    // preview starts at 8, 8, and with a gap of 8 on both sides a selector 300 wide leaves 300 - 2
    // * 8 = 284 for it.
    bool previewEightPixelsIn = false;
    for (auto* part : selector.getChildren())
        previewEightPixelsIn = previewEightPixelsIn || part->getBounds() == juce::Rectangle<int> (8, 8, 284, 30);
    EXPECT_TRUE (previewEightPixelsIn) << "the colour at the top lies 8 pixels in";

    // The first pass must show the 336699 of the state and changes it to 112233. The second must
    // show 112233, which proves that closing the window neither discards the colour nor takes the
    // selector away.
    for (int click = 0; click < 2; ++click)
    {
        Press (FindChild (dialog, "color button"));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return selector.isShowing(); }, 5000));
        auto* window = dynamic_cast<juce::DialogWindow*> (selector.getTopLevelComponent());
        ASSERT_NE (window, nullptr);
        EXPECT_NE (window, dialog.GetWindow());
        EXPECT_EQ (window->getName(), "Choose Color");
        // JUCE answers this for the foremost modal component, so the colour window has to lie
        // above the dialog, which is modal too.
        EXPECT_TRUE (window->isCurrentlyModal());
        // The button that opened the window must not stay drawn as pressed while the window is up.
        EXPECT_EQ (Child<juce::Button> (dialog, "color button")->getState(), juce::Button::buttonNormal);
        EXPECT_EQ (selector.getCurrentColour().getARGB(), click == 0 ? 0xff336699u : 0xff112233u) << click;
        if (click == 0)
        {
            selector.setCurrentColour (juce::Colour (0xff112233));
            // The report is awaited before the window closes, so "colour FF112233" is sure to come
            // first in the list checked at the end.
            ASSERT_TRUE (TestSupport::PumpUntil ([this] { return reports.heard.contains ("colour FF112233"); }, 5000));
        }
        // Ends the modal state of the colour window alone; the dialog's own goes on, as the check
        // after the wait shows.
        window->exitModalState (0);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! selector.isShowing(); }, 5000));
        EXPECT_TRUE (dialog.isShowing()) << "the dialog stays open under it";
    }

    // Both buttons are hidden, and Press requires a component that is showing. They are therefore
    // switched with setToggleState, whose synchronous notification reaches the listeners before
    // the call returns.
    auto* worn = Child<juce::Button> (dialog, "worn screws radio button");
    auto* fresh = Child<juce::Button> (dialog, "new screws radio button");
    EXPECT_TRUE (fresh->getToggleState());
    EXPECT_TRUE (worn->isEnabled()) << "screws are on";
    // Each of the two calls flips both buttons of the radio group but must give one report: "worn
    // 1" when the worn style comes on, "worn 0" when the new style takes over again.
    worn->setToggleState (true, juce::sendNotificationSync);
    fresh->setToggleState (true, juce::sendNotificationSync);
    Press (FindChild (dialog, "screws checkbox"));
    EXPECT_FALSE (worn->isEnabled());
    EXPECT_FALSE (fresh->isEnabled());
    EXPECT_EQ (reports.heard, juce::StringArray ({ "colour FF112233", "worn 1", "worn 0", "screws 0" }))
        << reports.heard.joinIntoString (" | ");
    CloseBackground();

    // The same dialog object, now in picture mode. Without a third argument ModuleState leaves the
    // standard name empty as well, so both buttons have to start disabled.
    OpenBackground (ModuleState ("custom", "ff000000"));
    EXPECT_FALSE (Enabled ("clear image button"));
    EXPECT_FALSE (Enabled ("clear high res image button"));
    prompts.fileAnswer = WriteText ("art/panel.png", "png");
    Press (FindChild (*background, "standard rez button"));
    EXPECT_EQ (Child<juce::Label> (*background, "std image name label")->getText(), "panel.png");
    EXPECT_TRUE (Enabled ("clear image button"));
    EXPECT_FALSE (Enabled ("clear high res image button"));
    CloseBackground();
}

// The background and resources dialogs and the tempo panel as they are
// made: their children in order, named, placed and with their English texts,
// the labels' face, the radio groups, the resources table's columns, and
// the tempo panel's field, hidden placeholder and knob.
TEST_F (BackgroundAndTempoTest, TheDialogsChildrenAsTheyAreMade)
{
    // This one is constructed and never launched, so its size is the 600 x 400 it is made with and
    // not the 529 x 367 of an opened dialog.
    CModuleBackgroundDlg backgroundDialog;
    // The screw style buttons reach down to 356 + 24 = 380, below the 367 of an opened dialog. The
    // two file name labels carry the text "fn" as long as no state has been loaded.
    ExpectControlsInOrder (backgroundDialog, {
        { "color bg button", { 24, 24, 288, 24 }, "modbg.useColor", "Use Solid Color" },
        { "color button", { 80, 64, 150, 24 }, "modbg.chooseColor", "Choose Color..." },
        { "screws checkbox", { 32, 318, 184, 24 }, "modbg.screws", "Add Screws" },
        { "image radio button", { 24, 116, 248, 24 }, "modbg.useImage", "Use Image" },
        { "regular image label", { 40, 152, 272, 24 }, "modbg.std", "Standard Resolution (360 pixels tall)" },
        { "standard rez button", { 135, 184, 106, 24 }, "modbg.selImage", "Select..." },
        { "std image name label", { 256, 184, 248, 24 }, "fn", "fn" },
        { "hi res image label", { 40, 230, 301, 24 }, "modbg.hiRez", "High Resolution (720 pixels tall)" },
        { "high rez button", { 135, 266, 106, 24 }, "modbg.selImage", "Select..." },
        { "hi rez image name label", { 256, 265, 248, 24 }, "fn", "fn" },
        { "new screws radio button", { 80, 356, 95, 24 }, "modbg.newScrews", "New" },
        { "worn screws radio button", { 200, 356, 95, 24 }, "modbg.wornScrews", "Worn" },
        { "clear image button", { 40, 184, 79, 24 }, "modbg.ClearImage", "Clear" },
        { "clear high res image button", { 40, 266, 79, 24 }, "modbg.ClearImage", "Clear" },
    });
    ExpectDialogLabels (backgroundDialog);
    // Buttons with the same group id other than 0 switch each other off. Id 0 means no group, so
    // "Add Screws" toggles on its own.
    const std::pair<const char*, int> groups[] = { { "color bg button", 1 }, { "image radio button", 1 }, { "screws checkbox", 0 },
                                                   { "new screws radio button", 2 }, { "worn screws radio button", 2 } };
    for (auto& g : groups)
        EXPECT_EQ (Child<juce::Button> (backgroundDialog, g.first)->getRadioGroupId(), g.second) << g.first;
    EXPECT_EQ (backgroundDialog.getBounds(), juce::Rectangle<int> (0, 0, 600, 400));

    CNewResourcesDlg resources;
    ExpectControlsInOrder (resources, {
        { "resource table", { 24, 22, 500, 379 }, nullptr },
        { "new button", { 547, 82, 26, 24 }, "+", "+" },
        { "ok button", { 289, 424, 100, 24 }, "rezdlg.ok", "OK" },
        { "cancel button", { 415, 424, 100, 24 }, "rezdlg.cancel", "Cancel" },
        { "delete button", { 547, 129, 26, 24 }, "-", "-" },
    });
    EXPECT_EQ (resources.getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
    auto& header = resources.GetTable().getHeader();
    // Ends the test on a different count, because the loop below relies on three columns.
    ASSERT_EQ (header.getNumColumns (true), 3);
    const struct { int id; const char* title; int minimum; } columns[] = { { 1, "Name", 100 }, { 2, "Type", 50 }, { 3, "Size", 50 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (header.getColumnIdOfIndex (i, true), columns[i].id);
        EXPECT_EQ (header.getColumnName (columns[i].id), columns[i].title);
        // The header limits a width to the column's range, so asking for 1 gives back the minimum:
        // 100 for "Name", 50 for "Type" and "Size".
        header.setColumnWidth (columns[i].id, 1);
        EXPECT_EQ (header.getColumnWidth (columns[i].id), columns[i].minimum) << columns[i].title;
    }

    TSvgCacheRelease svgCacheRelease;
    TempoEditorDlg tempo (&services);
    // The last child has no name and the same bounds as the hidden placeholder: it is the real
    // knob, which takes the placeholder's place. The check of child 3 below confirms this.
    ExpectControlsInOrder (tempo, {
        { "Tempo Edit Field", { 32, 40, 87, 24 }, nullptr },
        { "Tempo Label", { 32, 16, 93, 24 }, "tempoLabel", "Tempo:" },
        { "Placeholder Tempo Knob", { 136, 22, 45, 45 }, nullptr },
        { "", { 136, 22, 45, 45 }, nullptr },
    });
    ExpectDialogLabels (tempo);
    EXPECT_EQ (tempo.getBounds(), juce::Rectangle<int> (0, 0, 210, 100));
    auto& field = tempo.GetField();
    // This is the text the field is made with. Once SetTempo has run, the same value reads "120",
    // because TempoText writes no trailing zeros.
    EXPECT_EQ (field.getText(), "120.0");
    EXPECT_FALSE (field.isMultiLine());
    // Return must not insert a line break, since it is the key that applies the tempo.
    EXPECT_FALSE (field.getReturnKeyStartsNewLine());
    EXPECT_FALSE (field.isReadOnly());
    EXPECT_TRUE (field.areScrollbarsShown());
    EXPECT_TRUE (field.isCaretVisible());
    EXPECT_TRUE (field.isPopupMenuEnabled());
    auto* placeholder = Child<juce::Slider> (tempo, "Placeholder Tempo Knob");
    EXPECT_FALSE (placeholder->isVisible());
    EXPECT_EQ (placeholder->getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ (placeholder->getRange(), juce::Range<double> (0.0, 10.0));
    EXPECT_EQ (placeholder->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (placeholder->isTextBoxEditable());
    // The slider keeps a text box size although its position is NoTextBox, so the size can be
    // checked even with no box to see.
    EXPECT_EQ (placeholder->getTextBoxWidth(), 80);
    EXPECT_EQ (placeholder->getTextBoxHeight(), 20);
    auto& knob = tempo.GetKnob();
    EXPECT_EQ (tempo.getChildComponent (3), &knob);
    EXPECT_TRUE (knob.knobBack.HasImages());
    EXPECT_TRUE (knob.knobTop.HasImages());
    EXPECT_FALSE (knob.showsContextMenu);
    EXPECT_EQ (knob.getRange(), juce::Range<double> (40.0, 240.0));
    // An interval of 0 means no snapping, so the knob can take any value in its range, such as
    // 120.5.
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_EQ (knob.getValue(), 120.0);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 120.0);
    // The skew puts 120 in the middle of the travel. It lies (120 - 40) / (240 - 40) = 0.4 of the
    // way through the range, and log 0.5 / log 0.4, about 0.756, is the exponent that turns 0.4
    // into 0.5.
    EXPECT_NEAR (knob.getSkewFactor(), std::log (0.5) / std::log (0.4), 1e-9);
}

// Each panel lays its own ground first: under a look and feel whose dialog
// colour is clear, that first fill is what shows.
TEST_F (BackgroundAndTempoTest, EachPanelLaysItsOwnGroundFirst)
{
    // Declared before the panels so that it outlives them. Each panel is also set back to the
    // default look once its pixel has been read.
    juce::LookAndFeel_V4 clearDialogs;
    clearDialogs.setColour (0x103e800, juce::Colours::transparentBlack);
    TSvgCacheRelease svgCacheRelease;
    CModuleBackgroundDlg backgroundDialog;
    CNewResourcesDlg resources;
    TempoEditorDlg tempo (&services);
    const std::pair<juce::Component*, juce::uint32> grounds[] = { { &backgroundDialog, 0xff323e44 }, { &resources, 0xff282828 },
                                                                  { &tempo, 0xff282828 } };
    for (auto& g : grounds)
    {
        g.first->setLookAndFeel (&clearDialogs);
        // A corner of 4 x 4 pixels is enough: no control of the three panels reaches pixel 1, 1,
        // so its colour comes from the panel's own painting.
        const auto image = g.first->createComponentSnapshot ({ 0, 0, 4, 4 }, false);
        EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), g.second) << g.first->getName();
        g.first->setLookAndFeel (nullptr);
    }
}

//==============================================================================
// Return applies a typed tempo only when it is a number from 40 to 240;
// anything else brings back the current tempo. Every accepted value reaches
// the services, also when it did not change.
TEST_F (BackgroundAndTempoTest, TempoFieldTakesNumbersInRangeOnReturn)
{
    TSvgCacheRelease svgCacheRelease;
    TempoEditorDlg dialog (&services);
    // The window has the panel's own size, 210 x 100, and puts the panel on screen for the key
    // presses, the double-click and the screenshot.
    GuiTestKit::TestWindow window (210, 100);
    window.addAndMakeVisible (dialog);
    dialog.SetTempo (120.0);
    EXPECT_EQ (dialog.GetField().getText(), "120");
    EXPECT_TRUE (services.tempoCalls.isEmpty()) << "showing a tempo tells nobody";

    // An applied value of -1 marks a text that must be refused. "1e3" is refused as 1000 while
    // "1e2" is taken as 100, and an accepted text stays as typed, so "120.50" does not turn into
    // "120.5". The repeated last row proves that an unchanged value is sent again.
    struct { const char* typed; double applied; const char* shown; } cases[] = {
        { "40", 40.0, "40" }, { "240", 240.0, "240" }, { "39.9", -1, "240" }, { "240.5", -1, "240" },
        { "-100", -1, "240" }, { "1e3", -1, "240" }, { "12a", -1, "240" }, { "", -1, "240" },
        { "1e2", 100.0, "1e2" }, { "120.50", 120.5, "120.50" }, { "120.50", 120.5, "120.50" },
    };
    // The rows build on each other: the refused ones expect "240" because the second row applied
    // it. Moving a row changes what its neighbours must show.
    for (auto& c : cases)
    {
        // Comparing with the count before the key press shows that a refused text makes no call
        // and an accepted one makes exactly one.
        const int before = services.tempoCalls.size();
        // The text is set without a change message, so Return is what applies it.
        dialog.GetField().setText (c.typed, false);
        PressReturn (dialog.GetField());
        if (c.applied < 0)
        {
            EXPECT_EQ (services.tempoCalls.size(), before) << c.typed;
        }
        else
        {
            ASSERT_EQ (services.tempoCalls.size(), before + 1) << c.typed;
            EXPECT_EQ (services.tempoCalls.getLast(), c.applied) << c.typed;
            EXPECT_DOUBLE_EQ (dialog.GetKnob().getValue(), c.applied) << c.typed;
        }
        EXPECT_EQ (dialog.GetField().getText(), c.shown) << c.typed;
    }

    // The knob: 120 in the middle of its travel and on a double-click.
    auto& knob = dialog.GetKnob();
    EXPECT_NEAR (knob.valueToProportionOfLength (120.0), 0.5, 1e-9);
    // A change made at the knob has to reach both the services and the field, the opposite
    // direction to the loop above.
    knob.setValue (200.0, juce::sendNotificationSync);
    EXPECT_EQ (services.tempoCalls.getLast(), 200.0);
    EXPECT_EQ (dialog.GetField().getText(), "200");
    auto& top = window;
    const auto centre = GuiTestKit::PointIn (top, knob, knob.getLocalBounds().getCentre());
    // Each pass moves to the knob's centre, presses the left button and releases it. Two passes at
    // the same spot make the double-click that brings back the knob's return value, 120.
    for (int i = 0; i < 2; ++i)
    {
        GuiTestKit::SendMouse (top, centre, {});
        GuiTestKit::SendMouse (top, centre, GuiTestKit::Left());
        GuiTestKit::SendMouse (top, centre, {});
    }
    // The last tempo sent was 200, so this can only become true through the double-click.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return services.tempoCalls.getLast() == 120.0; }, 5000))
        << services.tempoCalls.getLast();
    EXPECT_EQ (dialog.GetField().getText(), "120");
    Shoot (&window, "tempo-dialog.png");

    // With no services to tell, Return must still be handled without using the null pointer.
    // PressReturn waits until listeners have heard the key, so the check below comes after the
    // panel had its chance to react.
    TempoEditorDlg ownerless (nullptr);
    ownerless.GetField().setText ("100", false);
    PressReturn (ownerless.GetField());
    EXPECT_EQ (ownerless.GetField().getText(), "100") << "without an owner Return does nothing";
}

TEST_F (BackgroundAndTempoTest, TempoTextHasSixSignificantDigits)
{
    // The digits before the point count too: 123.4567 keeps three decimals and is rounded to
    // "123.457". Trailing zeros and a bare point are dropped, so 120.0 becomes "120".
    const std::pair<double, const char*> cases[] = { { 120.0, "120" }, { 98.5, "98.5" }, { 123.4567, "123.457" }, { 40.0, "40" } };
    for (auto& c : cases)
        EXPECT_EQ (TempoEditorDlg::TempoText (c.first), c.second);
}

// The about box: three centred labels that cannot be edited, the version and
// the current year, the same texts at every opening.
TEST_F (BackgroundAndTempoTest, AboutBoxShowsNameVersionAndThisYear)
{
    // The box lives on the stack and is launched twice, so closing its window must neither delete
    // it nor keep it from being shown again.
    About box;
    box.setSize (400, 220);
    const auto year = juce::String (juce::Time::getCurrentTime().getYear());
    struct { const char* name; juce::String text; } labels[] = {
        { "trellane label", "Ombrix Trellane" },
        { "version label", "Version 2.9.2" },
        { "copyright label", {} },
    };
    for (int opening = 0; opening < 2; ++opening)
    {
        LaunchModalDialog ("About", &box, nullptr, nullptr, juce::Uuid::null());
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return box.isShowing(); }, 5000));
        for (auto& l : labels)
        {
            auto* label = Child<juce::Label> (box, l.name);
            ASSERT_NE (label, nullptr) << l.name;
            if (l.text.isNotEmpty())
            {
                EXPECT_EQ (label->getText(), l.text);
            }
            EXPECT_FALSE (label->isEditable());
            EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
        }
        const auto copyright = Child<juce::Label> (box, "copyright label")->getText();
        EXPECT_TRUE (copyright.startsWith ("Copyright ")) << copyright;
        // The year must follow a hyphen and be followed by a space, so it has to stand at the end
        // of a range of years.
        EXPECT_TRUE (copyright.contains ("-" + year + " ")) << copyright;
        if (opening == 0)
            Shoot (box.getTopLevelComponent(), "about-box.png");
        // Cancelling takes effect through the message loop. The wait below makes sure the box is
        // off the screen before it is launched again.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! box.isShowing(); }, 5000));
    }
}
