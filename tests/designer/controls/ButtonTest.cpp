/*
 * Checks the designer's push button and toggle from their stored properties to the places where
 * these show: the generated Java lines, the runtime button and the property panel. A test sets up
 * a state by writing to the control tree, or calls Edit to act as an entry in the panel, and then
 * compares trees, applied overlays, code and undo history. Prompts count the questions asked and
 * give prepared answers. Choosers, clicks and panel rebuilds come through the message queue, so
 * those tests run the loop before they look. Pictures put in the shared resource store are
 * released again at the end.
 */
#include "KindsTestFixture.h"
#include "support/LogCapture.h"
#include "designer/controls/PropertyBuilders.h"

using namespace KindTests;
namespace BK = ButtonKeys;
namespace TK = ToggleKeys;

namespace
{
    // Fixed ids let the expected texts name them. They are only listed with the services; a
    // picture in the resource store exists for them only where a test calls StorePicture.
    const juce::Uuid starId ("11111111111111111111111111111111");
    const juce::Uuid glowId ("22222222222222222222222222222222");

    class ButtonTest : public KindsTest
    {
    public:
        ButtonTest()
        {
            // The Java lines and the overlay names show the last part of the path, star.png and
            // glow.png. The paths need no file behind them.
            services.AddOverlay ("/pictures/star.png", starId);
            services.AddOverlay ("/pictures/glow.png", glowId);
        }

        // Counts the transactions that can still be undone, so a step drops out of the count once
        // it is undone. Tests clear the history first when they want the count of one action
        // alone.
        int Steps() { return services.undo.getUndoDescriptions().size(); }

        // A picture of the size in the shared resource store under the id,
        // written to a file of its own in the folder; its path.
        juce::String StorePicture (const juce::File& folder, const juce::Uuid& id, int w, int h)
        {
            const auto file = folder.getChildFile (id.toString() + ".png");
            {
                // The inner block closes the stream before the store reads the file; without it
                // the last bytes might still be in the stream's buffer. The picture is fully
                // transparent, as its size is what most callers need.
                juce::Image picture (juce::Image::ARGB, w, h, true);
                juce::FileOutputStream out (file);
                EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
            }
            // An EXPECT rather than an ASSERT, because ASSERT returns without a value and cannot
            // be used in a function that returns a string.
            EXPECT_NE (ResourceManager::GetInstance()->AddImageFile (file.getFullPathName(), id), nullptr);
            return file.getFullPathName();
        }

        // Gives messages already posted time to be handled. It also serves where nothing should
        // happen: a count that stays 0 proves something only after the loop has run.
        void Pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

        // Runs the message loop until the condition holds, for at most five seconds.
        bool PumpUntil (const std::function<bool()>& condition)
        {
            // The condition is tried before the loop runs, so one that already holds costs no
            // wait. The time is counted in rounds of 10 ms, at most 500 of them, not read from a
            // clock.
            for (int waited = 0; ! condition() && waited < 5000; waited += 10)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            // Asked once more, so the result tells how things stand at the end, also when the last
            // round brought the change.
            return condition();
        }
    };
}

// Each case lists the keys it sets, the expected constructor line and the lines expected after it.
// A key that is not listed keeps its default, which is why the plain case still has a switch, a
// text and an auto-repeat line.
TEST_F (ButtonTest, GoldenLinesOfThePushButton)
{
    // Overlays are stored as id texts, while Java names the picture: the services turn the id of
    // ones into star.png. The id of threes in the cases is listed nowhere, so its state gets no
    // line at all.
    const auto star = starId.toString(), glow = glowId.toString();
    // Colours are stored as ARGB hex. ff204080 becomes new Color( 32, 64, 128 ), as 0x20 is 32,
    // 0x40 is 64 and 0x80 is 128. State colours carry alpha as a fourth number, so 80ff0000 gives
    // 255, 0, 0, 128, while ff0000 has alpha 0 and gives no line. A height of 12.7 is cut to 12,
    // and a rectangle whose switch is off is written as four zeros even though its sides are
    // stored.
    std::vector<TLinesCase> cases = {
        { "new button", TValues {}, "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( false );", "b.SetOverlayText( \"\" );", "b.SetAutoRepeat( false );" } },
        { "text overlay Play", TValues { { &ControlKeys::hasTextOverlay, true }, { &ControlKeys::textOverlayText, "Play" },
                                         { &ControlKeys::textOverlayTypeface, "Arial" }, { &ControlKeys::textOverlayFontHeight, 12 },
                                         { &ControlKeys::textOverlayBold, true }, { &ControlKeys::textOverlayTextColor, "ff204080" },
                                         { &PushButtonKeys::autoRepeat, true } },
          "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( true );", "b.SetOverlayText( \"Play\" );", "b.SetOverlayTextFont( \"Arial\", 12, true, false );",
            "b.SetOverlayTextColor( new Color( 32, 64, 128 ) );", "b.SetOverlayArea( 0, 0, 0, 0 );",
            "b.SetOverlayTextJustification( OmbrixButton.Justification.Centered );", "b.SetAutoRepeat( true );" } },
        { "hover colour with alpha 128, pushed colour without alpha, rectangle without its switch",
          TValues { { &ControlKeys::hasTextOverlay, true }, { &BK::addCustomStateTextColorOverlays, true },
                    { &BK::hoverTextColor, "80ff0000" }, { &BK::pushedTextColor, "ff0000" },
                    { &ControlKeys::textOverlayRectLeft, 3 }, { &ControlKeys::textOverlayRectWidth, 30 },
                    { &ControlKeys::textOverlayHorizontalJustification, 3 }, { &ControlKeys::textOverlayVerticalJustification, 0 } },
          "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( true );", "b.SetOverlayText( \"\" );", "b.SetOverlayTextFont( \"<Sans-Serif>\", 14, false, false );",
            "b.SetOverlayTextColor( new Color( 0, 0, 0 ) );",
            "b.SetOverlayStateTextColor( new Color( 255, 0, 0, 128 ), OmbrixButton.ButtonState.Hover );",
            "b.SetOverlayArea( 0, 0, 0, 0 );", "b.SetOverlayTextJustification( OmbrixButton.Justification.HorizJustified );",
            "b.SetAutoRepeat( false );" } },
        { "quotes and backslashes stay text", TValues { { &ControlKeys::hasTextOverlay, true }, { &ControlKeys::textOverlayText, "say \"hi\"\\" },
                                                        { &ControlKeys::textOverlayHasCustomRect, true }, { &ControlKeys::textOverlayRectLeft, 3 },
                                                        { &ControlKeys::textOverlayRectTop, 4 }, { &ControlKeys::textOverlayRectWidth, "30" },
                                                        { &ControlKeys::textOverlayRectHeight, 10 }, { &ControlKeys::textOverlayVerticalJustification, 2 } },
          "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( true );", "b.SetOverlayText( \"say \\\"hi\\\"\\\\\" );", "b.SetOverlayTextFont( \"<Sans-Serif>\", 14, false, false );",
            "b.SetOverlayTextColor( new Color( 0, 0, 0 ) );", "b.SetOverlayArea( 3, 4, 30, 10 );",
            "b.SetOverlayTextJustification( OmbrixButton.Justification.CenteredBottom );", "b.SetAutoRepeat( false );" } },
        { "image overlays: a named one per state, an unknown one none",
          TValues { { &ControlKeys::hasOverlays, true }, { &ControlKeys::overlay, star }, { &BK::addCustomStateOverlays, true },
                    { &BK::hoverOverlayId, glow }, { &BK::pushedOverlayId, "33333333333333333333333333333333" },
                    { &ControlKeys::textOverlayHorizontalJustification, 0 } },
          "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( true );", "b.SetImageOverlay( \"star.png\" );",
            "b.SetButtonStateImageOverlay( \"glow.png\", OmbrixButton.ButtonState.Hover );", "b.SetOverlayText( \"\" );",
            "b.SetOverlayArea( 0, 0, 0, 0 );", "b.SetOverlayTextJustification( OmbrixButton.Justification.CenteredLeft );",
            "b.SetAutoRepeat( false );" } },
        { "every state overlay, in order",
          TValues { { &ControlKeys::hasOverlays, true }, { &ControlKeys::overlay, star }, { &BK::addCustomStateOverlays, true },
                    { &BK::hoverOverlayId, glow }, { &BK::pushedOverlayId, star }, { &BK::disabledOverlayId, glow } },
          "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( true );", "b.SetImageOverlay( \"star.png\" );",
            "b.SetButtonStateImageOverlay( \"glow.png\", OmbrixButton.ButtonState.Hover );",
            "b.SetButtonStateImageOverlay( \"star.png\", OmbrixButton.ButtonState.Pushed );",
            "b.SetButtonStateImageOverlay( \"glow.png\", OmbrixButton.ButtonState.Disabled );", "b.SetOverlayText( \"\" );",
            "b.SetOverlayArea( 0, 0, 0, 0 );", "b.SetOverlayTextJustification( OmbrixButton.Justification.Centered );",
            "b.SetAutoRepeat( false );" } },
        { "text switched off: the stored text stays out of the line",
          TValues { { &ControlKeys::textOverlayText, "Play" }, { &ControlKeys::textOverlayItalics, true } },
          "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( false );", "b.SetOverlayText( \"\" );", "b.SetAutoRepeat( false );" } },
        { "italic, a typed fractional height, state colours held back by their switch",
          TValues { { &ControlKeys::hasTextOverlay, true }, { &ControlKeys::textOverlayItalics, true },
                    { &ControlKeys::textOverlayFontHeight, "12.7" }, { &BK::hoverTextColor, "ffff0000" } },
          "b = new OmbrixButton( \"b\", \"b\", this );",
          { "b.ShowOverlay( true );", "b.SetOverlayText( \"\" );", "b.SetOverlayTextFont( \"<Sans-Serif>\", 12, false, true );",
            "b.SetOverlayTextColor( new Color( 0, 0, 0 ) );", "b.SetOverlayArea( 0, 0, 0, 0 );",
            "b.SetOverlayTextJustification( OmbrixButton.Justification.Centered );", "b.SetAutoRepeat( false );" } },
    };
    // The return type has to be spelled out: a lambda left to deduce it would return the button by
    // value instead of a reference to the one the fixture holds.
    CheckLineCases (*this, [this]() -> CEditableControl& { return Button(); }, cases, true);
}

TEST_F (ButtonTest, GoldenLinesOfTheToggle)
{
    // The last two constructor arguments are the initial state and the radio group. Digits go out
    // as typed, so " 12 " keeps its blanks in the call, while -3 becomes 0. The indices 0 to 3 of
    // the toggled keys mean Normal, Hover, Pushed and Disabled: the empty id at 1 and the colour
    // ff0000 at 1, whose alpha is 0, leave Hover without a line, and 80102030 at 3 gives 16, 32,
    // 48, 128 for Disabled.
    std::vector<TLinesCase> cases = {
        { "new toggle", TValues {}, "t = new OmbrixToggle( \"t\", \"t\", this, false, 0 );",
          { "t.ShowOverlay( false );", "t.SetOverlayText( \"\" );" } },
        { "on, group of digits with blanks", TValues { { &TK::isInitiallyToggled, true }, { &TK::groupID, " 12 " } },
          "t = new OmbrixToggle( \"t\", \"t\", this, true,  12  );", { "t.ShowOverlay( false );", "t.SetOverlayText( \"\" );" } },
        { "group with a minus sign", TValues { { &TK::groupID, "-3" } },
          "t = new OmbrixToggle( \"t\", \"t\", this, false, 0 );", { "t.ShowOverlay( false );", "t.SetOverlayText( \"\" );" } },
        { "toggled overlays and colours",
          TValues { { &ControlKeys::hasOverlays, true }, { &ControlKeys::hasTextOverlay, true }, { &BK::addCustomStateOverlays, true },
                    { &BK::addCustomStateTextColorOverlays, true }, { &TK::overlayIds[0], starId.toString() },
                    { &TK::overlayIds[2], glowId.toString() }, { &TK::overlayIds[1], "" },
                    { &TK::textColors[0], "ffff0000" }, { &TK::textColors[1], "ff0000" }, { &TK::textColors[3], "80102030" } },
          "t = new OmbrixToggle( \"t\", \"t\", this, false, 0 );",
          { "t.ShowOverlay( true );",
            "t.SetButtonToggledStateImageOverlay( \"star.png\", OmbrixButton.ButtonState.Normal );",
            "t.SetButtonToggledStateImageOverlay( \"glow.png\", OmbrixButton.ButtonState.Pushed );",
            "t.SetOverlayText( \"\" );", "t.SetOverlayTextFont( \"<Sans-Serif>\", 14, false, false );",
            "t.SetOverlayTextColor( new Color( 0, 0, 0 ) );",
            "t.SetToggledOverlayStateTextColor( new Color( 255, 0, 0, 255 ), OmbrixButton.ButtonState.Normal );",
            "t.SetToggledOverlayStateTextColor( new Color( 16, 32, 48, 128 ), OmbrixButton.ButtonState.Disabled );",
            "t.SetOverlayArea( 0, 0, 0, 0 );", "t.SetOverlayTextJustification( OmbrixButton.Justification.Centered );" } },
        { "toggled overlays stay stored but unwritten without their switch",
          TValues { { &ControlKeys::hasOverlays, true }, { &TK::overlayIds[0], starId.toString() } },
          "t = new OmbrixToggle( \"t\", \"t\", this, false, 0 );",
          { "t.ShowOverlay( true );", "t.SetOverlayText( \"\" );", "t.SetOverlayArea( 0, 0, 0, 0 );",
            "t.SetOverlayTextJustification( OmbrixButton.Justification.Centered );" } },
    };
    CheckLineCases (*this, [this]() -> CEditableControl& { return Toggle(); }, cases, true);
}

TEST_F (ButtonTest, JustificationFlagsAreOneTableForButtonsCountersAndLabels)
{
    // The flags are those of juce::Justification: left 1, right 2, centred 4, top 8, bottom 16,
    // vertically centred 32, horizontally justified 64. So 0/0 is 1 + 8 = 9 and 3/1 is 64 + 32 =
    // 96. Ordinals outside the table, as 7/5, fall back to centred both ways, 4 + 32 = 36.
    struct { int h, v, flags; } cases[] = { { 0, 0, 9 }, { 1, 1, 36 }, { 3, 1, 96 }, { 7, 5, 36 }, { 2, 2, 18 }, { 0, 1, 33 } };
    auto& b = Button();
    auto& counter = Counter();
    for (auto& c : cases)
    {
        EXPECT_EQ (JustificationFlagsFromOrdinals (c.h, c.v), c.flags) << c.h << "/" << c.v;
        b.GetControlTree().setProperty (ControlKeys::textOverlayHorizontalJustification, c.h, nullptr);
        b.GetControlTree().setProperty (ControlKeys::textOverlayVerticalJustification, c.v, nullptr);
        // The button follows its tree without a further call. The check comes after both writes,
        // since between them the button has the new horizontal and the old vertical value.
        EXPECT_EQ (b.overlayJustification, c.flags) << c.h << "/" << c.v;
    }
    // The counter reads its own keys through the same table.
    counter.GetControlTree().setProperty (CounterKeys::horizontalOrientation, 0, nullptr);
    counter.GetControlTree().setProperty (CounterKeys::verticalOrientation, 0, nullptr);
    counter.ApplyPropertiesToCounter();
    EXPECT_EQ (JustificationFlagsFromOrdinals (counter.GetHorizontalJustification(), counter.GetVerticalJustification()), 9);
}

TEST_F (ButtonTest, AutoRepeatIsOneUndoStepAndRewritesItsLine)
{
    auto& b = Button();
    b.UpdateBaseCode (&code);
    // The copier listens to the edited button and carries the edit to the controls it is given.
    // With one control the step is named after that control; with more than one, the step's name
    // speaks of the selection.
    TSelectionCopier copier (services, { &b });
    b.AddListener (&copier);

    Edit (b, PushButtonKeys::autoRepeat, true);
    EXPECT_EQ (Steps(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Set Auto-Repeat of b");
    // Edit changes the tree; the source line is brought up to date by this call, which finds the
    // lines that UpdateBaseCode wrote at the start.
    b.UpdateInitCode (&code, true);
    EXPECT_EQ (LineWithTag (b, "button.autoRepeat"), "b.SetAutoRepeat( true );");
    services.Undo();
    EXPECT_FALSE ((bool) b.GetControlTree()[PushButtonKeys::autoRepeat]);

    // While this count is above zero an edit still reaches the tree but is not recorded. Each
    // increment needs its decrement, or later edits of the test would go unrecorded too.
    ++services.undoSuspendCount;
    Edit (b, PushButtonKeys::autoRepeat, true);
    --services.undoSuspendCount;
    EXPECT_TRUE ((bool) b.GetControlTree()[PushButtonKeys::autoRepeat]);
    EXPECT_FALSE (services.undo.canUndo() && Steps() > 1);
    // The copier is destroyed before the button, so it has to be taken off first or the button
    // would keep a pointer to a dead listener.
    b.RemoveListener (&copier);

    // A saved button from before the key existed loads with false.
    auto saved = b.GetControlTree().createCopy();
    // Taking the key out makes the tree look like one saved without it; CopyFromTree has to fill
    // in the default rather than leave the key out.
    saved.removeProperty (PushButtonKeys::autoRepeat, nullptr);
    auto& other = Button ("b2");
    ASSERT_TRUE (other.CopyFromTree (saved, nullptr));
    EXPECT_FALSE ((bool) other.GetControlTree()[PushButtonKeys::autoRepeat]);
    // Skin tags are compared without regard to case.
    EXPECT_TRUE (other.IsSkinTag ("BUTTON"));
    EXPECT_FALSE (other.IsSkinTag ("toggle"));
}

TEST_F (ButtonTest, ColourChoosersPreviewLiveAndCommitOneStep)
{
    auto& b = Button();
    b.GetControlTree().setProperty (ControlKeys::hasTextOverlay, true, nullptr);
    b.GetControlTree().setProperty (BK::addCustomStateTextColorOverlays, true, nullptr);
    b.GetControlTree().setProperty (BK::hoverTextColor, "ff00ff00", nullptr);

    // The disabled state has no button state of its own in JUCE: it shows as a normal button that
    // is not enabled, while hover and pushed are button states with the button enabled.
    struct { int state; juce::Button::ButtonState shown; bool pressed, enabled; const juce::Identifier* key; const char* step; } rows[] = {
        { 1, juce::Button::buttonOver, false, true, &BK::hoverTextColor, "Set Hover Text Colour of b" },
        { 2, juce::Button::buttonDown, true, true, &BK::pushedTextColor, "Set Pushed Text Colour of b" },
        { 3, juce::Button::buttonNormal, false, false, &BK::disabledTextColor, "Set Disabled Text Colour of b" },
    };
    for (auto& row : rows)
    {
        // Cleared in each round, so that the count of 1 below belongs to this row alone.
        services.undo.clearUndoHistory();
        const auto id = b.GetStateChooserId (row.state);
        // Parsed through 64 bits, since an opaque colour such as ff00ff00 does not fit a signed
        // 32-bit number. The pushed and disabled colours were not set, so they open with the
        // default.
        const auto opening = juce::Colour ((juce::uint32) b.GetControlTree()[*row.key].toString().getHexValue64());
        b.OnColorChooserShown (id, opening);
        EXPECT_EQ (b.getState(), row.shown) << row.step;
        EXPECT_EQ (b.pressed, row.pressed) << row.step;
        EXPECT_EQ (b.isEnabled(), row.enabled) << row.step;
        b.OnColorPreview (id, juce::Colours::red);
        b.OnColorPreview (id, juce::Colours::blue);
        // A preview writes straight to the tree, the last one winning, and leaves the undo history
        // alone. Blue reads ff0000ff here because alpha comes first.
        EXPECT_EQ (b.GetControlTree()[*row.key].toString(), "ff0000ff") << row.step;
        EXPECT_EQ (Steps(), 0) << row.step;
        // The commit ends the preview: it makes the one step, and the button goes back to its
        // normal, enabled look.
        b.OnColorCommitted (id, juce::Colour (0x80ff0000));
        EXPECT_EQ (Steps(), 1) << row.step;
        EXPECT_EQ (services.undo.getUndoDescription(), row.step);
        EXPECT_EQ (b.GetControlTree()[*row.key].toString(), "80ff0000");
        EXPECT_TRUE (b.isEnabled());
        EXPECT_EQ (b.getState(), juce::Button::buttonNormal);
        services.Undo();
        // Undo has to lead back to the colour the chooser opened with and not to blue, the last
        // preview, although blue was in the tree when the commit came.
        EXPECT_EQ (b.GetControlTree()[*row.key].toString(), ColourToPropertyText (opening)) << row.step;
    }

    // Choosing the colour the chooser opened with leaves no step.
    services.undo.clearUndoHistory();
    const auto id = b.GetStateChooserId (1);
    b.OnColorChooserShown (id, juce::Colour (0xff00ff00));
    // The preview really changes the tree, so the commit has to compare with the opening colour;
    // comparing with the tree would find red and record a step.
    b.OnColorPreview (id, juce::Colours::red);
    b.OnColorCommitted (id, juce::Colour (0xff00ff00));
    EXPECT_EQ (Steps(), 0);

    // The toggle's colours while on take part the same way.
    auto& t = Toggle();
    t.GetControlTree().setProperty (ControlKeys::hasTextOverlay, true, nullptr);
    t.GetControlTree().setProperty (BK::addCustomStateTextColorOverlays, true, nullptr);
    services.undo.clearUndoHistory();
    const auto toggledHover = t.GetToggledChooserId (1);
    t.OnColorChooserShown (toggledHover, juce::Colour());
    // The chooser of a colour for the on state turns the toggle on as well as showing the hover
    // state, so that the author sees the colour being picked. The commit turns it off again.
    EXPECT_TRUE (t.getToggleState());
    EXPECT_EQ (t.getState(), juce::Button::buttonOver);
    t.OnColorPreview (toggledHover, juce::Colours::red);
    t.OnColorCommitted (toggledHover, juce::Colours::yellow);
    EXPECT_EQ (Steps(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Set On Hover Text Colour of t");
    EXPECT_EQ (t.GetControlTree()[TK::textColors[1]].toString(), "ffffff00");
    EXPECT_FALSE (t.getToggleState());
}

TEST_F (ButtonTest, TheRadioGroupTakesDigitsOnly)
{
    auto& t = Toggle();
    // Blanks around digits are allowed and leading zeros are kept as typed. A sign, a letter or an
    // empty text is refused.
    struct { const char* typed; bool taken; } rows[] = { { " 12 ", true }, { "1a", false }, { "-3", false }, { "", false }, { "007", true } };
    for (auto& row : rows)
    {
        const auto before = t.GetControlTree()[TK::groupID];
        // Taken anew for each row, since the accepted rows add steps to the same history.
        const int steps = Steps();
        prompts.warnings.clear();
        Edit (t, TK::groupID, juce::String (row.typed));
        if (row.taken)
        {
            EXPECT_EQ (t.GetControlTree()[TK::groupID].toString(), row.typed);
            EXPECT_EQ (Steps(), steps + 1) << row.typed;
            // The tree keeps the typed text while the runtime button gets the number: " 12 " gives
            // group 12 and "007" gives group 7.
            EXPECT_EQ (t.getRadioGroupId(), juce::String (row.typed).trim().getIntValue());
            EXPECT_TRUE (prompts.warnings.isEmpty());
        }
        else
        {
            EXPECT_EQ (t.GetControlTree()[TK::groupID], before) << row.typed;
            // The panel's copy has to go back as well, or the panel would go on showing an entry
            // that the control does not have.
            EXPECT_EQ (t.GetPanelTree()[TK::groupID], before) << row.typed;
            EXPECT_EQ (Steps(), steps) << row.typed;
            // Exactly one, so a refusal that is reported twice on its way through the panel and
            // the control would be caught.
            EXPECT_EQ (prompts.warnings.size(), 1) << row.typed;
        }
    }
}

TEST_F (ButtonTest, UndoingTheInitialStateRegeneratesTheDeclaration)
{
    auto& t = Toggle();
    t.UpdateBaseCode (&code);
    TRecordingListener listener;
    t.AddListener (&listener);
    Edit (t, TK::isInitiallyToggled, true);
    EXPECT_TRUE (t.getToggleState());
    // Only what the undo itself sends is of interest; the edit before it has already filled the
    // list.
    listener.events.clear();
    services.Undo();
    // The initial state is an argument of the constructor call in the source. Undo changes the
    // tree without an entry in the panel, so this event is what tells listeners that the line has
    // to be written again.
    EXPECT_TRUE (listener.events.contains ("message button setting"));
    EXPECT_FALSE (t.IsInitiallyToggled());
    t.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (t, "control.new"), "t = new OmbrixToggle( \"t\", \"t\", this, false, 0 );");
    t.RemoveListener (&listener);
}

TEST_F (ButtonTest, PickingBrowseAsksOnceAndCancelPutsThePanelBack)
{
    auto& b = Button();
    services.selection = { &b };
    b.GetControlTree().setProperty (ControlKeys::hasOverlays, true, nullptr);
    b.GetControlTree().setProperty (ControlKeys::overlay, starId.toString(), nullptr);
    services.undo.clearUndoHistory();

    // The drop-down reports one pick more than once; one chooser opens.
    Edit (b, ControlKeys::overlay, CEditableButtonBase::browseEntryId.toString());
    // The second report comes before the loop has run, so both are pending together and have to
    // end in one question.
    b.GetPanelTree().setProperty (ControlKeys::overlay, CEditableButtonBase::browseEntryId.toString(), nullptr);
    Pump();
    EXPECT_EQ (prompts.fileQuestions, 1);
    // No file was prepared as an answer, so the question counts as cancelled. The browse entry is
    // a choice in the list and not an overlay, so its id must stay in neither tree.
    EXPECT_EQ (b.GetPanelTree()[ControlKeys::overlay].toString(), starId.toString());
    EXPECT_EQ (b.GetControlTree()[ControlKeys::overlay].toString(), starId.toString());
    EXPECT_EQ (Steps(), 0);

    // A picked file becomes an overlay of its own, in a step of its own.
    const auto folder = TestSupport::GetTestRoot().getChildFile ("button-browse");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile ("moon.png");
    {
        // The block closes the file before the chooser's answer points at it. The picture is 40 by
        // 20, which gives the ratio of 2 to 1 used at the end of the test.
        juce::Image picture (juce::Image::ARGB, 40, 20, true);
        juce::Graphics (picture).fillAll (juce::Colours::orange);
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
    // Turned on for the part in which a picked file becomes a real resource; the cancelled pick
    // above did not need it.
    services.withResources = true;
    prompts.fileAnswer = file;
    // Opens a transaction with another name first. The pick is handled later, from the message
    // loop, and must begin a step of its own instead of joining whatever was open.
    services.BeginUndoTransaction ("something else");
    Edit (b, ControlKeys::overlay, CEditableButtonBase::browseEntryId.toString());
    Pump();
    EXPECT_EQ (prompts.fileQuestions, 2);
    const auto added = services.GetUUIDOfButtonOverlay ("moon.png", false);
    ASSERT_FALSE (added.isNull());
    EXPECT_EQ (b.GetControlTree()[ControlKeys::overlay].toString(), added.toString());
    EXPECT_EQ (b.GetPanelTree()[ControlKeys::overlay].toString(), added.toString());
    EXPECT_EQ (b.GetControlTree()[ControlKeys::overlayName].toString(), "moon.png");
    EXPECT_EQ (services.undo.getUndoDescription(), "Set Overlay of b");
    // The entries read id, name and kind, separated by bars. Registering the picture with the
    // module is part of the pick, besides the change of the tree.
    EXPECT_TRUE (services.registeredResources.contains (added.toString() + "|moon.png|overlay"));
    EXPECT_EQ (b.GetAppliedOverlayId (0), added);

    // With its own rectangle on, the rectangle takes the picture's size and keeps its shape.
    b.GetControlTree().setProperty (ControlKeys::preserveAspectRatioInImageOverlayRect, true, nullptr);
    // Turning the rectangle on takes the picture's size, 40 by 20. With the aspect switch on,
    // either side then pulls the other along: width 30 gives height 30 * 20 / 40 = 15, and height
    // 9 gives width 9 * 40 / 20 = 18.
    Edit (b, ControlKeys::textOverlayHasCustomRect, true);
    EXPECT_EQ ((int) b.GetControlTree()[ControlKeys::textOverlayRectWidth], 40);
    EXPECT_EQ ((int) b.GetControlTree()[ControlKeys::textOverlayRectHeight], 20);
    Edit (b, ControlKeys::textOverlayRectWidth, "30");
    EXPECT_EQ (b.GetControlTree()[ControlKeys::textOverlayRectHeight].toString().getIntValue(), 15);
    Edit (b, ControlKeys::textOverlayRectHeight, "9");
    EXPECT_EQ (b.GetControlTree()[ControlKeys::textOverlayRectWidth].toString().getIntValue(), 18);
    ResourceManager::GetInstance()->ReleaseResource (added);
}

TEST_F (ButtonTest, ACopiedButtonFindsItsOverlayByNameThenByIdAndLogsWhatItCannot)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("button-restore");
    folder.deleteRecursively();
    folder.createDirectory();
    // Capturing starts before the first copy, and the log is held by pointer so that the test can
    // end the capture before it cleans up.
    auto log = std::make_unique<LogCapture>();

    auto& b = Button();
    b.GetControlTree().setProperty (ControlKeys::hasOverlays, true, nullptr);
    auto saved = b.GetControlTree().createCopy();

    // By name, though the copied id is stale.
    saved.setProperty (ControlKeys::overlayName, "glow.png", nullptr);
    // An id that is listed nowhere, so only the name can lead to the picture. The copy has to
    // replace it by the id found, or the next save would carry the stale one on.
    saved.setProperty (ControlKeys::overlay, "44444444444444444444444444444444", nullptr);
    auto& byName = Button ("b2");
    ASSERT_TRUE (byName.CopyFromTree (saved, nullptr));
    EXPECT_EQ (byName.GetControlTree()[ControlKeys::overlay].toString(), glowId.toString());
    EXPECT_EQ (byName.GetAppliedOverlayId (0), glowId);

    // By id, when the store holds the picture and the name is empty.
    services.withResources = true;
    // A default juce::Uuid is a new random id, so the services cannot know it from elsewhere; it
    // is only in the resource store, put there below.
    const juce::Uuid storedId;
    const auto picture = folder.getChildFile ("dot.png");
    {
        juce::Image dot (juce::Image::ARGB, 4, 4, true);
        juce::FileOutputStream out (picture);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (dot, out));
    }
    ASSERT_NE (ResourceManager::GetInstance()->AddImageFile (picture.getFullPathName(), storedId), nullptr);
    saved.setProperty (ControlKeys::overlayName, "", nullptr);
    saved.setProperty (ControlKeys::overlay, storedId.toString(), nullptr);
    auto& byId = Button ("b3");
    ASSERT_TRUE (byId.CopyFromTree (saved, nullptr));
    EXPECT_EQ (byId.GetAppliedOverlayId (0), storedId);
    // With neither a stored name nor one known to the services, the id's own text becomes the
    // name, and the picture is registered under it.
    EXPECT_EQ (byId.GetControlTree()[ControlKeys::overlayName].toString(), storedId.toString());
    EXPECT_TRUE (services.registeredResources.contains (storedId.toString() + "|" + storedId.toString() + "|overlay"));

    // Neither: logged and left unapplied, its texts kept.
    saved.setProperty (ControlKeys::overlayName, "gone.png", nullptr);
    saved.setProperty (ControlKeys::overlay, "55555555555555555555555555555555", nullptr);
    auto& lost = Button ("b4");
    ASSERT_TRUE (lost.CopyFromTree (saved, nullptr));
    EXPECT_TRUE (lost.GetAppliedOverlayId (0).isNull());
    // Its line still names the picture by the kept name.
    lost.UpdateBaseCode (&code);
    // The line begins with b although the button was created as b4, because the copy takes over
    // the variable name of the saved tree. The log messages below name b for the same reason.
    EXPECT_EQ (LineWithTag (lost, "control.SetImageOverlay"), "b.SetImageOverlay( \"gone.png\" );");

    // Trees saved before the button keys existed get their defaults.
    auto old = saved.createCopy();
    for (auto* key : { &BK::addCustomStateOverlays, &BK::hoverOverlayId, &BK::hoverTextColor })
        old.removeProperty (*key, nullptr);
    auto& older = Toggle ("t2");
    ASSERT_TRUE (older.CopyFromTree (old, nullptr));
    EXPECT_FALSE ((bool) older.GetControlTree()[BK::addCustomStateOverlays]);
    EXPECT_EQ (older.GetControlTree()[BK::hoverOverlayId].toString(), "");
    EXPECT_EQ (older.GetControlTree()[BK::hoverTextColor].toString(), "0");
    // The saved tree comes from a push button and has no toggle keys at all, so these get their
    // defaults just like the keys removed above.
    EXPECT_EQ (older.GetControlTree()[TK::textColors[2]].toString(), "0");

    EXPECT_TRUE (log->Contains ("Button:CopyFromTree, UUID not in resources: overlay name: <gone.png>, id: "
                                "<55555555555555555555555555555555>, var name: <b>")) << log->Text();
    // The negative checks matter as much as the positive ones: a copy that found its picture by
    // name must not be logged as a failure too.
    EXPECT_FALSE (log->Text().contains ("UUID not in resources: overlay name: <glow.png>"));
    EXPECT_TRUE (log->Contains ("Button:CopyFromTree: overlay name: <glow.png>, id: <44444444444444444444444444444444>, var name: <b>"));
    EXPECT_TRUE (log->Contains ("Button:CopyFromTree: suspicious overlay name/id combo, name <>, id <" + storedId.toString() + ">"));
    EXPECT_FALSE (log->Text().contains ("suspicious overlay name/id combo, name <glow.png>"));
    // Ends the capture before the picture is released.
    log.reset();
    ResourceManager::GetInstance()->ReleaseResource (storedId);
}

TEST_F (ButtonTest, TheTwoStateSnapshotOfAWideSkinFitsItsBox)
{
    // The button is 120 by 60 and the snapshot holds it twice with a gap of 16 pixels between.
    // Each state is scaled to 50 by 25, which keeps the ratio of 2 to 1, so the whole is 50 + 16 +
    // 50 = 116 wide and 25 high.
    auto wide = LoadTestSkin ("6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a", "Wide", "button", "120,60");
    auto other = LoadTestSkin ("7b7b7b7b7b7b7b7b7b7b7b7b7b7b7b7b", "Other", "toggle", "120,60");
    auto& b = Button();
    juce::Image holder;
    ASSERT_TRUE (b.CreateSnapshotImage (holder, wide.get()));
    EXPECT_EQ (holder.getWidth(), 116);
    EXPECT_EQ (holder.getHeight(), 25);

    juce::Image untouched (juce::Image::ARGB, 3, 3, true);
    // A skin made for another kind of control is turned down before the caller's image is touched:
    // it keeps its width of 3.
    EXPECT_FALSE (b.CreateSnapshotImage (untouched, other.get()));
    EXPECT_EQ (untouched.getWidth(), 3);
}

TEST_F (ButtonTest, ThePanelOffersTheStateRowsOnlyWhenTheirSwitchesAreOn)
{
    auto rowNames = [] (CEditableControl& control) { return PanelRowNames (control); };

    auto& t = Toggle();
    auto plain = rowNames (t);
    for (auto* expected : { "Radio Group", "Initially On" })
        EXPECT_TRUE (plain.contains (expected)) << expected << "\n" << plain.joinIntoString ("|");
    for (auto* absent : { "Hover Text Colour", "On Hover Text Colour", "On Pushed Overlay" })
        EXPECT_FALSE (plain.contains (absent)) << absent;

    for (auto* key : { &ControlKeys::hasTextOverlay, &BK::addCustomStateTextColorOverlays, &BK::addCustomStateOverlays })
        t.GetControlTree().setProperty (*key, true, nullptr);
    // The switches were written to the control tree directly, so the panel's copy has to be
    // brought in step before its rows are listed.
    t.SyncPropertiesPanelTree();
    auto full = rowNames (t);
    for (auto* expected : { "Hover Text Colour", "Disabled Text Colour", "On Text Colour", "On Disabled Text Colour" })
        EXPECT_TRUE (full.contains (expected)) << expected << "\n" << full.joinIntoString ("|");
}

TEST_F (ButtonTest, InTestModeReturnClicksTheButtonAndInDesignModeItDoesNot)
{
    auto& b = Button();
    auto* runtime = dynamic_cast<juce::Button*> (b.GetRuntimeComponent());
    ASSERT_NE (runtime, nullptr);
    int clicks = 0;
    runtime->onClick = [&] { ++clicks; };

    // Button declares keyPressed protected, so the call goes through the Component base, where it
    // is public.
    juce::Component& component = *runtime;
    component.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // A click from a key is posted, not made at once. Without running the loop the count would be
    // 0 in either mode and prove nothing.
    Pump();
    EXPECT_EQ (clicks, 0);

    // Keys in test mode are the runtime button's own: Return presses it.
    b.SetTestMode (true);
    EXPECT_TRUE (component.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    Pump();
    EXPECT_EQ (clicks, 1);
    b.SetTestMode (false);
}

TEST_F (ButtonTest, TheRuntimeButtonShowsTheTextOverlayAndItsArea)
{
    auto& b = Button();
    auto& tree = b.GetControlTree();
    tree.setProperty (ControlKeys::hasTextOverlay, true, nullptr);
    tree.setProperty (ControlKeys::textOverlayText, "Go", nullptr);
    EXPECT_TRUE (b.overlayShown);
    EXPECT_EQ (b.overlayText, "Go");

    // The rectangle reaches the button only while it is on and has a width.
    struct { bool custom; int width; bool handed; } rows[] = { { true, 0, false }, { true, 20, true }, { false, 20, false } };
    // The rows build on one another. The second hands the area to the button, so the third shows
    // that turning the switch off takes it away again although the width is still 20; a flag that
    // was only ever set would fail there.
    for (auto& row : rows)
    {
        tree.setProperty (ControlKeys::textOverlayRectLeft, 3, nullptr);
        tree.setProperty (ControlKeys::textOverlayRectTop, 4, nullptr);
        tree.setProperty (ControlKeys::textOverlayRectHeight, 9, nullptr);
        tree.setProperty (ControlKeys::textOverlayRectWidth, row.width, nullptr);
        tree.setProperty (ControlKeys::textOverlayHasCustomRect, row.custom, nullptr);
        EXPECT_EQ (b.overlayAreaSet, row.handed) << row.custom << "/" << row.width;
        if (row.handed)
            EXPECT_EQ (b.overlayArea, juce::Rectangle<int> (3, 4, 20, 9));
    }

    // An edit and its undo both reach the runtime button.
    Edit (b, ControlKeys::textOverlayText, "Stop");
    EXPECT_EQ (b.overlayText, "Stop");
    services.Undo();
    EXPECT_EQ (b.overlayText, "Go");
    // Turning the text off empties what the runtime button shows as well as hiding the overlay.
    Edit (b, ControlKeys::hasTextOverlay, false);
    EXPECT_FALSE (b.overlayShown);
    EXPECT_EQ (b.overlayText, "");
}

TEST_F (ButtonTest, TheOverlayRectangleIsFittedOnlyToAPictureThatReads)
{
    auto& b = Button();
    auto& tree = b.GetControlTree();
    tree.setProperty (ControlKeys::hasOverlays, true, nullptr);
    tree.setProperty (ControlKeys::overlay, starId.toString(), nullptr);
    tree.setProperty (ControlKeys::textOverlayHasCustomRect, true, nullptr);
    tree.setProperty (ControlKeys::textOverlayRectWidth, 30, nullptr);
    tree.setProperty (ControlKeys::textOverlayRectHeight, 15, nullptr);
    // Brings the panel's copy in step with the direct writes, so that the edits below differ from
    // it only in the overlay.
    b.SyncPropertiesPanelTree();
    ASSERT_EQ (b.GetAppliedOverlayId (0), starId);

    // Without the resource store, and then with a store that lacks the
    // picture, a new overlay commits and the rectangle is kept.
    for (bool store : { false, true })
    {
        services.withResources = store;
        // The overlay alternates, glow in the first round and star in the second, so each round is
        // a real change. Neither id has a picture in the store, hence no size to fit to, and the
        // rectangle stays at 30 by 15.
        Edit (b, ControlKeys::overlay, (store ? starId : glowId).toString());
        EXPECT_EQ (b.GetAppliedOverlayId (0), store ? starId : glowId);
        EXPECT_EQ (tree[ControlKeys::textOverlayRectWidth].toString(), "30") << store;
        EXPECT_EQ (tree[ControlKeys::textOverlayRectHeight].toString(), "15") << store;
        EXPECT_TRUE (b.overlayAreaSet);
    }
}

TEST_F (ButtonTest, AnOverlayPickedWhileThumbnailsAreMadeLeavesNoStep)
{
    auto& b = Button();
    b.GetControlTree().setProperty (ControlKeys::hasOverlays, true, nullptr);
    b.SyncPropertiesPanelTree();
    services.undo.clearUndoHistory();
    // Both kinds of entry, a picture and a colour, have to be stored and the picture applied as
    // usual; only the undo history stays as it was.
    ++services.undoSuspendCount;
    Edit (b, ControlKeys::overlay, glowId.toString());
    Edit (b, BK::hoverTextColor, "ff00ff00");
    --services.undoSuspendCount;
    EXPECT_EQ (b.GetControlTree()[ControlKeys::overlay].toString(), glowId.toString());
    EXPECT_EQ (b.GetControlTree()[BK::hoverTextColor].toString(), "ff00ff00");
    EXPECT_EQ (b.GetAppliedOverlayId (0), glowId);
    EXPECT_EQ (Steps(), 0);
}

TEST_F (ButtonTest, OnlyTheStateColourChoosersOfferAlpha)
{
    auto& b = Button();
    for (auto* key : { &ControlKeys::hasTextOverlay, &BK::addCustomStateTextColorOverlays })
        b.GetControlTree().setProperty (*key, true, nullptr);
    b.SyncPropertiesPanelTree();
    CPropertyPanel panel;
    b.BuildPropertyPanel (panel);
    juce::StringArray offered;
    for (int s = 0; s < panel.GetNumSections(); ++s)
        for (auto* row : panel.GetSection (s)->GetComponents())
            if (auto* chooser = dynamic_cast<CColorChooserPropertyComponent*> (row))
            {
                // Cleared for each row, so that the one entry afterwards tells whether this row's
                // chooser asked for alpha.
                prompts.colourAlpha.clear();
                chooser->GetButton().triggerClick();
                Pump();
                // An ASSERT, because the lines below read the first entry; it also catches a click
                // that opened no chooser or two.
                ASSERT_EQ (prompts.colourAlpha.size(), 1) << row->getName();
                offered.add (row->getName() + (prompts.colourAlpha[0] ? " alpha" : ""));
                // Commits the colour the row already has. This ends the preview, so that the next
                // row's chooser opens on a button in its normal state.
                b.OnColorCommitted (b.GetPreviewedChooserId(), chooser->GetCurrentColour());
            }
    // The main text colour comes first and without alpha, matching its Java line, which has three
    // numbers where those of the state colours have four.
    EXPECT_EQ (offered.joinIntoString ("|"), "Text Color|Hover Text Colour alpha|Pushed Text Colour alpha|Disabled Text Colour alpha");
}

TEST_F (ButtonTest, ANewButtonWritesTheBaseKeysInOrderWithTheirDefaults)
{
    // The order is part of what is checked: the keys must follow one another in the tree without
    // another key between them.
    const char* expected[] = {
        "ButtonBase.addCustomStateOverlays=0", "ButtonBase.addCustomStateTextColorOverlays=0",
        "ButtonBase.hoverStateImageOverlayUUID=", "ButtonBase.pushedStateImageOverlayUUID=",
        "ButtonBase.disabledStateImageOverlayUUID=", "ButtonBase.hoverStateOverlayFileName=",
        "ButtonBase.pushedStateOverlayFileName=", "ButtonBase.disabledStateOverlayFileName=",
        "ButtonBase.hoverStateOverlayName=", "ButtonBase.pushedStateOverlayName=", "ButtonBase.disabledStateOverlayName=",
        "ButtonBase.hoverStateTextColor=0", "ButtonBase.pushedStateTextColor=0", "ButtonBase.disabledStateTextColor=0",
    };
    // The casts give the list one element type; the two buttons are of different classes, and a
    // braced list cannot deduce a common base.
    for (CEditableControl* control : { (CEditableControl*) &Button(), (CEditableControl*) &Toggle() })
    {
        const auto& tree = control->GetControlTree();
        int at = -1;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            if (tree.getPropertyName (i) == BK::addCustomStateOverlays)
                at = i;
        // Guards the index used below, in case the first key is not in the tree.
        ASSERT_GE (at, 0);
        for (int i = 0; i < (int) std::size (expected); ++i)
        {
            const auto name = tree.getPropertyName (at + i);
            EXPECT_EQ (name.toString() + "=" + tree[name].toString(), expected[i]) << control->GetVariableName();
        }
        // A false value and the text "0" both read 0 in the comparison above, so the type needs a
        // check of its own.
        EXPECT_FALSE (tree[BK::addCustomStateOverlays].isString());
    }
}

TEST_F (ButtonTest, TheRuntimeOverlaysFollowTheSwitchesAndTheStoredIds)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("button-runtime-overlays");
    folder.deleteRecursively();
    folder.createDirectory();
    // Unlike in most tests here the two ids get real pictures, so the runtime button has something
    // to load for them.
    for (auto* id : { &starId, &glowId })
        StorePicture (folder, *id, 8, 8);

    auto& b = Button();
    auto& tree = b.GetControlTree();
    tree.setProperty (BK::addCustomStateOverlays, true, nullptr);
    tree.setProperty (BK::hoverOverlayId, glowId.toString(), nullptr);
    tree.setProperty (ControlKeys::overlay, starId.toString(), nullptr);
    auto ids = [&b]
    {
        juce::StringArray shown;
        // The ids are read in the order normal, hover, pushed, disabled. An empty one shows as a
        // dash, and a question mark would betray an id that the test never stored.
        for (auto& id : b.overlayImageIDs)
            shown.add (id.isNull() ? "-" : id == starId ? "star" : id == glowId ? "glow" : "?");
        return shown.joinIntoString (" ");
    };

    // The overlay switch rules over all four: with it off the state switch has no effect. With it
    // on, the state switch decides whether the hover picture joins the normal one. The stored ids
    // stay the same throughout.
    struct { bool overlays, states; const char* shown; } rows[] = {
        { false, true, "- - - -" }, { true, true, "star glow - -" }, { true, false, "star - - -" }, { false, false, "- - - -" },
    };
    for (auto& row : rows)
    {
        tree.setProperty (ControlKeys::hasOverlays, row.overlays, nullptr);
        tree.setProperty (BK::addCustomStateOverlays, row.states, nullptr);
        b.UpdateOverlayImages();
        EXPECT_EQ (ids(), row.shown) << row.overlays << "/" << row.states;
    }

    // Released overlays leave the runtime button without any.
    tree.setProperty (ControlKeys::hasOverlays, true, nullptr);
    b.UpdateOverlayImages();
    // Releases what the button applied while the switches are still on, so the emptiness below
    // comes from this call and not from a switch.
    b.ReleaseOverlays();
    EXPECT_TRUE (b.GetAppliedOverlayId (0).isNull());
    EXPECT_TRUE (b.overlayImageIDs[0].isNull());
    for (auto* id : { &starId, &glowId })
        ResourceManager::GetInstance()->ReleaseResource (*id);
}

TEST_F (ButtonTest, ANewPushButtonWearsItsDefaultSkinAndAnAutoRepeatOfTheSelectionIsOneStep)
{
    auto& b = Button();
    EXPECT_EQ (b.GetControlTree()[ControlKeys::skin].toString(), "3c831cf89a814ec7bd41ae7b2d1d8393");
    EXPECT_FALSE ((bool) b.GetControlTree()[PushButtonKeys::autoRepeat]);
    EXPECT_EQ (b.GetJavaClassName(), "OmbrixButton");
    EXPECT_EQ (b.GetSkinTag(), "button");

    auto& other = Button ("b2");
    services.selection = { &b, &other };
    TSelectionCopier copier (services, { &b, &other });
    b.AddListener (&copier);
    services.undo.clearUndoHistory();
    // The edit is made on one button only. The copy to the other has to land in the same step,
    // which is why one undo below clears both.
    Edit (b, PushButtonKeys::autoRepeat, true);
    b.RemoveListener (&copier);
    EXPECT_EQ (Steps(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Set Auto-Repeat of the Selected Controls");
    EXPECT_TRUE ((bool) other.GetControlTree()[PushButtonKeys::autoRepeat]);
    services.Undo();
    EXPECT_FALSE ((bool) b.GetControlTree()[PushButtonKeys::autoRepeat]);
    EXPECT_FALSE ((bool) other.GetControlTree()[PushButtonKeys::autoRepeat]);
}

TEST_F (ButtonTest, ACustomOverlayIsListedThirdAndItsThumbnailIsDrawnOnce)
{
    auto skin = LoadTestSkin ("6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a6a", "Round", "button", "40,20");
    auto& custom = services.AddOverlay ("/pictures/moon.png");
    // These two flags mark an overlay that was added from a file, as opposed to one of the skin's
    // own.
    custom.bUser = custom.bBrowsed = true;
    auto& b = Button();
    // Set in the panel's copy only: the list is completed for the choice the panel shows, whatever
    // the control tree holds.
    b.GetPanelTree().setProperty (ControlKeys::overlay, custom.id.toString(), nullptr);

    auto listed = [&b]
    {
        // A new list for each call, since HandleOverlayChoice inserts into the one it is given. A
        // star after a text means that the entry got an icon.
        juce::Array<TChoiceItem> entries;
        entries.add ({ "none", juce::Uuid::null() });
        entries.add ({ "browse", CEditableButtonBase::browseEntryId });
        entries.add ({ "star.png", starId });
        b.HandleOverlayChoice ("overlay", entries);
        juce::StringArray texts;
        for (auto& e : entries)
            texts.add (e.text + (e.icon != nullptr ? "*" : ""));
        return texts.joinIntoString (" ");
    };

    // Without the skin's record the list stays as it was.
    EXPECT_EQ (listed(), "none browse star.png");
    services.overlaySkin = skin.get();
    // The insertion goes behind the two standing entries, none and browse, and before the first
    // real overlay.
    EXPECT_EQ (listed(), "none browse moon.png* star.png");
    ASSERT_EQ (services.skinThumbnails.size(), 1);
    EXPECT_EQ (services.thumbnailsDrawn, 1);
    auto* kept = services.skinThumbnails[0];
    EXPECT_EQ (kept->id, custom.id);
    EXPECT_TRUE (kept->bUser && kept->bBrowsed);
    // The next list finds the thumbnail the skin now keeps.
    EXPECT_EQ (listed(), "none browse moon.png* star.png");
    // Still one: the thumbnail drawn for the first list is kept with the skin and is taken from
    // there, so opening the list again does not draw it anew.
    EXPECT_EQ (services.thumbnailsDrawn, 1);

    // An overlay of the skin's own, not added from a file, is not inserted.
    b.GetPanelTree().setProperty (ControlKeys::overlay, starId.toString(), nullptr);
    EXPECT_EQ (listed(), "none browse star.png");
}

TEST_F (ButtonTest, StateOverlaysWithoutTheOverlaySwitchAreOnlyStored)
{
    auto& b = Button();
    b.GetControlTree().setProperty (BK::addCustomStateOverlays, true, nullptr);
    b.SyncPropertiesPanelTree();
    TRecordingListener listener;
    b.AddListener (&listener);
    listener.events.clear();
    Edit (b, BK::hoverOverlayId, glowId.toString());
    b.RemoveListener (&listener);
    EXPECT_EQ (b.GetControlTree()[BK::hoverOverlayId].toString(), glowId.toString());
    // Index 1 is the hover state. With the overlay switch off the id is stored, but no picture is
    // applied and no name looked up.
    EXPECT_TRUE (b.GetAppliedOverlayId (1).isNull());
    EXPECT_EQ (b.GetControlTree()[BK::hoverOverlayName].toString(), "");
    // Listeners are told all the same, since the tree has changed.
    EXPECT_TRUE (listener.events.contains ("code changed")) << listener.events.joinIntoString ("|");

    // With the switch on, the bookkeeping names it and applies it.
    Edit (b, ControlKeys::hasOverlays, true);
    EXPECT_EQ (b.GetAppliedOverlayId (1), glowId);
    // The name and the path are filled in for the id stored earlier, without the author picking
    // the overlay again.
    EXPECT_EQ (b.GetControlTree()[BK::hoverOverlayName].toString(), "glow.png");
    EXPECT_EQ (b.GetControlTree()[BK::hoverOverlayFileName].toString(), "/pictures/glow.png");
}

TEST_F (ButtonTest, TheJustificationNamesOfTheOverlayLine)
{
    // The horizontal ordinal picks the row, 0 for left, 2 for right, 3 for justified and the rest
    // for centred. Justified ignores the vertical value. Otherwise 0 is top and 2 bottom, while 1
    // and the unknown 5 are centred, so 7 with 5 gives plain Centered, just as 1 with 1 does.
    struct { int h; const char* names[4]; } rows[] = {   // vertical 0, 1, 2, 5
        { 0, { "TopLeft", "CenteredLeft", "BottomLeft", "CenteredLeft" } },
        { 2, { "TopRight", "CenteredRight", "BottomRight", "CenteredRight" } },
        { 3, { "HorizJustified", "HorizJustified", "HorizJustified", "HorizJustified" } },
        { 1, { "CenteredTop", "Centered", "CenteredBottom", "Centered" } },
        { 7, { "CenteredTop", "Centered", "CenteredBottom", "Centered" } },
    };
    const int verticals[] = { 0, 1, 2, 5 };
    for (auto& row : rows)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (TextOverlayJustificationToJavaName ("OmbrixButton.Justification.", row.h, verticals[i]),
                       juce::String ("OmbrixButton.Justification.") + row.names[i]) << row.h << "/" << verticals[i];
}

TEST_F (ButtonTest, AButtonWithoutIdWritesNoOverlayPictureLinesAndStrayLinesAreRemoved)
{
    auto& b = Button();
    auto& tree = b.GetControlTree();
    tree.setProperty (ControlKeys::hasOverlays, true, nullptr);
    tree.setProperty (ControlKeys::overlay, starId.toString(), nullptr);
    tree.setProperty (ControlKeys::hasTextOverlay, true, nullptr);
    b.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (b, "control.SetImageOverlay"), "b.SetImageOverlay( \"star.png\" );");

    // Lines of tags no longer written, and a second picture line, go with the rest.
    const int at = b.GetInitCodeInsertIndex();
    // Both stray lines go in where the control's own code ends. The first has a tag that the
    // control does not write, and the second repeats a tag already there, so removal must not stop
    // at the first line it finds for a tag.
    code.InsertLine ("    b.SetOverlayTextVerticalJustification( 1 );", at, true, b.MakeLineProperties ("control.textOverlayVertOrient"));
    code.InsertLine ("    b.SetImageOverlay( \"old.png\" );", at, true, b.MakeLineProperties ("control.SetImageOverlay"));
    b.RemoveInitCode (&code);
    for (auto* tag : { "control.SetImageOverlay", "control.textOverlayVertOrient", "control.hasOverlay", "control.textOverlayText",
                       "control.textOverlayFont", "control.textOverlayColor", "control.textOverlayRect", "control.textOverlayHorzOrient",
                       "button.autoRepeat" })
        EXPECT_EQ (LineWithTag (b, tag), "") << tag;

    // Without its id the control still gets its overlay switch, text and area.
    const auto id = tree[ControlKeys::uuid];
    // Without an id the control writes neither the picture line nor the auto-repeat line; the six
    // lines expected below are the rest.
    tree.setProperty (ControlKeys::uuid, "", nullptr);
    const int first = at;
    // The return value is the index after the last line inserted, so the lines from first up to
    // next are exactly the new ones.
    const int next = b.InsertInitCode (&code, first);
    juce::StringArray lines;
    for (int line = first; line < next; ++line)
        lines.add (editor.GetDocument().getLine (line).trim());
    EXPECT_EQ (lines.joinIntoString ("|"),
               "b.ShowOverlay( true );|b.SetOverlayText( \"\" );|b.SetOverlayTextFont( \"<Sans-Serif>\", 14, false, false );|"
               "b.SetOverlayTextColor( new Color( 0, 0, 0 ) );|b.SetOverlayArea( 0, 0, 0, 0 );|"
               "b.SetOverlayTextJustification( OmbrixButton.Justification.Centered );");
    // A negative index means there is no place to insert, and a missing code object means nothing
    // to insert into. Both hand the index back unchanged, so a caller can go on with it.
    EXPECT_EQ (b.InsertInitCode (&code, -1), -1);
    EXPECT_EQ (b.InsertInitCode (nullptr, 3), 3);
    tree.setProperty (ControlKeys::uuid, id, nullptr);
}

TEST_F (ButtonTest, TheShownStateColoursFollowTheirSwitchAsTheJavaLinesDo)
{
    auto& b = Button();
    auto& t = Toggle();
    for (CEditableControl* c : { (CEditableControl*) &b, (CEditableControl*) &t })
    {
        c->GetControlTree().setProperty (ControlKeys::hasTextOverlay, true, nullptr);
        c->GetControlTree().setProperty (BK::hoverTextColor, "ff00ff00", nullptr);
    }
    t.GetControlTree().setProperty (TK::textColors[0], "ffff0000", nullptr);
    t.GetControlTree().setProperty (TK::textColors[2], "800000ff", nullptr);
    // The colours are stored but do not show: 0 stands for no colour, the same as when Java has no
    // line for them.
    EXPECT_EQ (b.overlayTextColours[1], 0u);
    EXPECT_EQ (t.overlayTextColours[1], 0u);
    EXPECT_EQ (t.toggledOverlayTextColours[0], 0u);

    for (CEditableControl* c : { (CEditableControl*) &b, (CEditableControl*) &t })
        Edit (*c, BK::addCustomStateTextColorOverlays, true);
    EXPECT_EQ (b.overlayTextColours[1], 0xff00ff00u);
    EXPECT_EQ (t.overlayTextColours[1], 0xff00ff00u);
    EXPECT_EQ (t.toggledOverlayTextColours[0], 0xffff0000u);
    EXPECT_EQ (t.toggledOverlayTextColours[2], 0x800000ffu);

    // Undoing the switch takes the colours off the shown button again.
    services.Undo();
    EXPECT_FALSE ((bool) t.GetControlTree()[BK::addCustomStateTextColorOverlays]);
    EXPECT_EQ (t.overlayTextColours[1], 0u);
    EXPECT_EQ (t.toggledOverlayTextColours[0], 0u);
}

TEST_F (ButtonTest, ALoadedOrUndoneRadioGroupReachesTheShownToggle)
{
    auto& t = Toggle();
    auto saved = t.GetControlTree().createCopy();
    // A stored text does not pass the check made on an entry, so a copy can carry "1a"; the shown
    // toggle then gets 0, which in JUCE means no group.
    struct { const char* stored; int group; } rows[] = { { " 12 ", 12 }, { "1a", 0 }, { "7", 7 }, { "", 0 } };
    for (auto& row : rows)
    {
        saved.setProperty (TK::groupID, row.stored, nullptr);
        // Group and text together give each copy a name of its own: t1212, t01a, t77 and t0.
        auto& copy = Toggle ("t" + juce::String (row.group) + juce::String (row.stored).trim());
        ASSERT_TRUE (copy.CopyFromTree (saved, nullptr));
        EXPECT_EQ (copy.getRadioGroupId(), row.group) << row.stored;
    }

    services.undo.clearUndoHistory();
    Edit (t, TK::groupID, "3");
    EXPECT_EQ (t.getRadioGroupId(), 3);
    Edit (t, TK::groupID, "4");
    EXPECT_EQ (t.getRadioGroupId(), 4);
    // Takes back the last edit only, and the runtime button has to follow the tree from 4 to 3
    // without a new entry.
    services.Undo();
    EXPECT_EQ (t.GetControlTree()[TK::groupID].toString(), "3");
    EXPECT_EQ (t.getRadioGroupId(), 3);
}

TEST_F (ButtonTest, StoredToggledOverlaysComeBackWithTheirSwitch)
{
    auto& t = Toggle();
    t.UpdateBaseCode (&code);
    t.GetControlTree().setProperty (ControlKeys::hasOverlays, true, nullptr);
    t.GetControlTree().setProperty (TK::overlayIds[1], starId.toString(), nullptr);
    t.SyncPropertiesPanelTree();
    t.UpdateInitCode (&code, true);
    // The id is stored and the overlay switch is on, but the states have a switch of their own
    // that is still off, so there is no line yet.
    EXPECT_EQ (LineWithTag (t, "control.SetImageOverlayToggledHover"), "");

    Edit (t, BK::addCustomStateOverlays, true);
    t.UpdateInitCode (&code, true);
    EXPECT_EQ (LineWithTag (t, "control.SetImageOverlayToggledHover"),
               "t.SetButtonToggledStateImageOverlay( \"star.png\", OmbrixButton.ButtonState.Hover );");

    // A group id longer than five characters cannot be typed.
    CPropertyPanel panel;
    t.BuildPropertyPanel (panel);
    int groupRows = 0;
    for (int s = 0; s < panel.GetNumSections(); ++s)
        for (auto* row : panel.GetSection (s)->GetComponents())
            if (auto* text = dynamic_cast<CTextPropertyComponent*> (row); text != nullptr && row->getName() == "Radio Group")
            {
                // The limit belongs to the text editor, so the row's editor has to be open to try
                // it.
                text->GetLabel().showEditor();
                auto* editor = text->GetLabel().getCurrentTextEditor();
                ASSERT_NE (editor, nullptr);
                editor->setText ({});
                // Inserted at the caret as typing would be, because this way passes the editor's
                // input restrictions; setText does not. Five of the six characters get in.
                editor->insertTextAtCaret ("123456");
                EXPECT_EQ (editor->getText(), "12345");
                // True discards the text, so the trial does not become an entry.
                text->GetLabel().hideEditor (true);
                ++groupRows;
            }
    // Without this count the test would pass even if the panel had no such row and the checks in
    // the loop never ran.
    EXPECT_EQ (groupRows, 1);
}

// The overlay rectangle follows a new normal picture; the button's other
// keys leave the rectangle the author set.
TEST_F (ButtonTest, OnlyANewPictureRefitsTheOverlayRectangle)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("button-refit");
    folder.deleteRecursively();
    folder.createDirectory();
    const juce::Uuid wideId, flatId;
    services.AddOverlay (StorePicture (folder, wideId, 40, 20), wideId);
    // The two pictures differ in both sides, 40 by 20 and 60 by 10, so the size of the rectangle
    // tells which of them it was fitted to.
    services.AddOverlay (StorePicture (folder, flatId, 60, 10), flatId);
    services.withResources = true;

    auto& b = Button();
    auto& tree = b.GetControlTree();
    tree.setProperty (ControlKeys::hasOverlays, true, nullptr);
    tree.setProperty (ControlKeys::overlay, wideId.toString(), nullptr);
    b.SyncPropertiesPanelTree();
    Edit (b, ControlKeys::textOverlayHasCustomRect, true);
    EXPECT_EQ (tree[ControlKeys::textOverlayRectWidth].toString(), "40");
    Edit (b, ControlKeys::textOverlayRectWidth, "30");
    Edit (b, ControlKeys::textOverlayRectHeight, "15");

    Edit (b, BK::addCustomStateTextColorOverlays, true);
    Edit (b, BK::addCustomStateOverlays, true);
    // The likeliest wrong trigger: it is a new picture, but one for the hover state. Fitting to it
    // would make the rectangle 60 by 10 instead of leaving 30 by 15.
    Edit (b, BK::hoverOverlayId, flatId.toString());
    EXPECT_EQ (tree[ControlKeys::textOverlayRectWidth].toString(), "30");
    EXPECT_EQ (tree[ControlKeys::textOverlayRectHeight].toString(), "15");

    Edit (b, ControlKeys::overlay, flatId.toString());
    EXPECT_EQ (tree[ControlKeys::textOverlayRectWidth].toString(), "60");
    EXPECT_EQ (tree[ControlKeys::textOverlayRectHeight].toString(), "10");
    for (auto* id : { &wideId, &flatId })
        ResourceManager::GetInstance()->ReleaseResource (*id);
}

// Suspension is a state of the services: a control that has none (no module
// holds it) refuses an entry as loudly as one of a module that is not in a
// bulk change, and writes nothing past its checks, as every control does.
TEST_F (ButtonTest, ARefusedEntryOfAControlWithoutServicesIsShown)
{
    struct { int typeId; const juce::Identifier* key; const char* refused; } rows[] = {
        { CEditableToggleButton::typeId, &TK::groupID, "1a" },
        { CEditableTextLabel::labelTypeId, &TextLabelKeys::fontHeight, "0" },
    };
    for (auto& row : rows)
    {
        // The first null leaves the control without services, and with that without an undo
        // manager.
        auto control = CreateControlOfType (nullptr, row.typeId, nullptr);
        ASSERT_NE (control, nullptr);
        control->SyncPropertiesPanelTree();
        const auto before = control->GetControlTree()[*row.key];
        prompts.warnings.clear();
        Edit (*control, *row.key, juce::String (row.refused));
        // The warning has to come even so: having no services must not be taken for a bulk change,
        // in which refusals stay silent.
        EXPECT_EQ (prompts.warnings.size(), 1) << row.typeId;
        EXPECT_EQ (control->GetControlTree()[*row.key], before) << row.typeId;

        // An accepted entry has no undo manager to go through.
        Edit (*control, *row.key, juce::String ("7"));
        EXPECT_EQ (control->GetControlTree()[*row.key], before) << row.typeId;
    }

    // Nor has a colour chosen in the chooser: the one it opened with stays.
    auto control = CreateControlOfType (nullptr, CEditableTextLabel::labelTypeId, nullptr);
    auto& label = dynamic_cast<CEditableTextLabel&> (*control);
    label.SyncPropertiesPanelTree();
    const auto opening = label.GetControlTree()[TextLabelKeys::textColor].toString();
    label.OnColorChooserShown (label.GetChooserId (0), juce::Colour ((juce::uint32) opening.getHexValue64()));
    // Green passes every check on the colour, so it is the lack of an undo manager that keeps the
    // opening colour in place.
    label.OnColorCommitted (label.GetChooserId (0), juce::Colour (0xff00ff00));
    EXPECT_EQ (label.GetControlTree()[TextLabelKeys::textColor].toString(), opening);
}

// A rewrite takes every line of the overlay away before writing the lines
// again: with every switch on and every state named, the module source
// reads the same after it, and none of the lines stays behind twice.
TEST_F (ButtonTest, ARewriteOfEveryOverlayLineLeavesTheSourceAsItWas)
{
    const auto star = starId.toString(), glow = glowId.toString();
    auto& b = Button();
    auto& t = Toggle();
    for (CEditableControl* c : { (CEditableControl*) &b, (CEditableControl*) &t })
    {
        auto& tree = c->GetControlTree();
        // The toggle's keys are set on both controls in the loop below; on the push button they
        // are extra properties in the tree.
        for (auto& v : TValues { { &ControlKeys::hasOverlays, true }, { &ControlKeys::overlay, star },
                                 { &ControlKeys::hasTextOverlay, true }, { &BK::addCustomStateOverlays, true },
                                 { &BK::addCustomStateTextColorOverlays, true }, { &BK::hoverOverlayId, glow },
                                 { &BK::pushedOverlayId, star }, { &BK::disabledOverlayId, glow },
                                 { &BK::hoverTextColor, "ffff0000" }, { &BK::pushedTextColor, "ff00ff00" },
                                 { &BK::disabledTextColor, "ff0000ff" } })
            tree.setProperty (*v.first, v.second, nullptr);
        for (int i = 0; i < 4; ++i)
        {
            tree.setProperty (TK::overlayIds[i], i % 2 == 0 ? star : glow, nullptr);
            // Gives ff102030 to ff102033, four opaque colours that differ in the last digit, so
            // two state lines that changed places would alter the text.
            tree.setProperty (TK::textColors[i], "ff10203" + juce::String (i), nullptr);
        }
        c->UpdateBaseCode (&code);
    }
    const auto before = Text();
    // Makes sure that the lines of the last state, for pictures and colours, off and on, are in
    // the source. Comparing a text without them would say nothing about their rewrite.
    for (auto* tag : { "control.SetImageOverlayDisabled", "control.textDisabledStateOverlayColor",
                       "control.SetImageOverlayToggledDisabled", "control.textToggledDisabledStateOverlayColor" })
        EXPECT_TRUE (LineWithTag (b, tag).isNotEmpty() || LineWithTag (t, tag).isNotEmpty()) << tag;
    b.UpdateInitCode (&code, true);
    t.UpdateInitCode (&code, true);
    // The whole module is compared, so a line left twice, a lost one and a changed order all show
    // up.
    EXPECT_EQ (Text(), before);
}

// What an author sees of the base's own keys: the shown button takes its
// overlay with either switch, the state colour rows wait for their switch,
// an edit of the selection reaches every selected button in one step, and
// an overlay passed to a button without overlays turns them on there.
TEST_F (ButtonTest, TheBaseKeysReachTheShownButtonThePanelAndTheSelection)
{
    auto& b = Button();
    // The three names are the Java variable, then the first and the second text of the constructor
    // call, as the expected line shows.
    b.SetNames ("go", "Go Control", "Go Shown");
    b.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (b, "control.new"), "go = new OmbrixButton( \"Go Control\", \"Go Shown\", this );");
    EXPECT_FALSE (b.overlayShown);

    // A pasted button that keeps its picture with its overlays off shows
    // the picture once they are turned on, and hides it again.
    auto saved = b.GetControlTree().createCopy();
    saved.setProperty (ControlKeys::overlay, starId.toString(), nullptr);
    saved.setProperty (ControlKeys::overlayName, "star.png", nullptr);
    services.withResources = true;
    auto& pasted = Button ("pasted");
    ASSERT_TRUE (pasted.CopyFromTree (saved, nullptr));
    EXPECT_FALSE (pasted.overlayShown);
    Edit (pasted, ControlKeys::hasOverlays, true);
    EXPECT_TRUE (pasted.overlayShown);
    // The picture was kept during the paste although the overlays were off, so turning the switch
    // on needs no new pick.
    EXPECT_EQ (pasted.GetAppliedOverlayId (0), starId);
    Edit (pasted, ControlKeys::hasOverlays, false);
    EXPECT_FALSE (pasted.overlayShown);
    services.withResources = false;

    Edit (b, ControlKeys::hasTextOverlay, true);
    EXPECT_FALSE (PanelRowNames (b).contains ("Hover Text Colour"));
    Edit (b, BK::addCustomStateTextColorOverlays, true);
    EXPECT_TRUE (PanelRowNames (b).contains ("Hover Text Colour"));
    // Off again, so that from here on only the picture switch bears on the overlay.
    Edit (b, ControlKeys::hasTextOverlay, false);

    auto& other = Button ("b2");
    Edit (b, ControlKeys::hasOverlays, true);
    services.selection = { &b, &other };
    TSelectionCopier copier (services, { &b, &other });
    b.AddListener (&copier);
    services.undo.clearUndoHistory();
    // The other button still has its overlays off; this switch reaches it on its own and makes one
    // step for both.
    Edit (b, BK::addCustomStateOverlays, true);
    EXPECT_EQ (Steps(), 1);
    EXPECT_TRUE ((bool) other.GetControlTree()[BK::addCustomStateOverlays]);
    Edit (b, ControlKeys::overlay, starId.toString());
    b.RemoveListener (&copier);
    // Nobody edited this switch on the other button. Passing on the picture turned it on, since
    // the picture would not show there otherwise.
    EXPECT_TRUE ((bool) other.GetControlTree()[ControlKeys::hasOverlays]);
    EXPECT_EQ (other.GetControlTree()[ControlKeys::overlay].toString(), starId.toString());
    EXPECT_EQ (other.GetAppliedOverlayId (0), starId);
    // The first undo takes back the picture together with the switch it turned on in the other
    // button, and the second the state switch.
    services.Undo();
    EXPECT_FALSE ((bool) other.GetControlTree()[ControlKeys::hasOverlays]);
    services.Undo();
    EXPECT_FALSE ((bool) other.GetControlTree()[BK::addCustomStateOverlays]);
    services.selection.clear();
}

// A skin list's picture of a toggle skin: the toggle off, a clear gap of
// 16 pixels, the toggle on; a tall skin is scaled to 100 pixels high.
TEST_F (ButtonTest, TheSkinSnapshotShowsBothStatesApartAndFitsATallSkin)
{
    auto folder = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources/buttons");
    // The skin refers to its pictures by name, and the store finds them through this folder.
    ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
    Skin plain;
    ASSERT_TRUE (plain.LoadFromFile (folder.getChildFile ("Plain Toggle.skin").getFullPathName()));
    auto& t = Toggle();
    juce::Image holder;
    ASSERT_TRUE (t.CreateSnapshotImage (holder, &plain));
    // What is left after the gap, shared by the two states: the off picture starts at 0 and the on
    // picture at w + 16.
    const int w = (holder.getWidth() - 16) / 2, h = holder.getHeight();
    ASSERT_GT (w, 0);
    auto half = [&] (int x) { return holder.getClippedImage ({ x, 0, w, h }); };
    auto opaque = [] (const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return count;
    };
    EXPECT_GT (opaque (half (0)), 0);
    EXPECT_EQ (opaque (holder.getClippedImage ({ w, 0, 16, h })), 0);
    // Without this the snapshot could show the same state twice and still pass the checks on size
    // and gap. The loops stop at the first pixel that differs.
    bool differ = false;
    const auto off = half (0), on = half (w + 16);
    for (int y = 0; y < h && ! differ; ++y)
        for (int x = 0; x < w && ! differ; ++x)
            differ = off.getPixelAt (x, y) != on.getPixelAt (x, y);
    EXPECT_TRUE (differ);

    auto tall = LoadTestSkin ("8c8c8c8c8c8c8c8c8c8c8c8c8c8c8c8c", "Tall", "button", "40,200");
    auto& b = Button();
    ASSERT_TRUE (b.CreateSnapshotImage (holder, tall.get()));
    // The skin is 40 by 200. Scaled to a height of 100 each state is 20 wide, so the whole is 20 +
    // 16 + 20 = 56.
    EXPECT_EQ (holder.getWidth(), 56);
    EXPECT_EQ (holder.getHeight(), 100);
}

// Fitting the rectangle to the picture is part of the step that turned the
// rectangle on, and only the aspect switch ties its sides together.
TEST_F (ButtonTest, TheFittedRectangleJoinsItsStepAndKeepsItsShapeOnlyWhenAsked)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("button-fit-step");
    folder.deleteRecursively();
    folder.createDirectory();
    const juce::Uuid wideId;
    services.AddOverlay (StorePicture (folder, wideId, 40, 20), wideId);
    services.withResources = true;

    auto& b = Button();
    auto& tree = b.GetControlTree();
    tree.setProperty (ControlKeys::hasOverlays, true, nullptr);
    tree.setProperty (ControlKeys::overlay, wideId.toString(), nullptr);
    b.SyncPropertiesPanelTree();
    const auto width = tree[ControlKeys::textOverlayRectWidth].toString();
    const auto height = tree[ControlKeys::textOverlayRectHeight].toString();
    // If the width were 40 to begin with, neither the fit nor its undo could be told from doing
    // nothing.
    ASSERT_NE (width, "40");
    services.undo.clearUndoHistory();
    Edit (b, ControlKeys::textOverlayHasCustomRect, true);
    EXPECT_EQ (tree[ControlKeys::textOverlayRectWidth].toString(), "40");
    // The switch and the sides fitted to the picture share one step; otherwise the first undo
    // would leave the rectangle on with an odd size.
    EXPECT_EQ (Steps(), 1);
    services.Undo();
    EXPECT_FALSE ((bool) tree[ControlKeys::textOverlayHasCustomRect]);
    EXPECT_EQ (tree[ControlKeys::textOverlayRectWidth].toString(), width);
    EXPECT_EQ (tree[ControlKeys::textOverlayRectHeight].toString(), height);

    Edit (b, ControlKeys::textOverlayHasCustomRect, true);
    Edit (b, ControlKeys::preserveAspectRatioInImageOverlayRect, false);
    Edit (b, ControlKeys::textOverlayRectWidth, "30");
    // With the aspect switch off the height stays at the picture's 20 while the width goes to 30.
    EXPECT_EQ (tree[ControlKeys::textOverlayRectHeight].toString(), "20");
    Edit (b, ControlKeys::preserveAspectRatioInImageOverlayRect, true);
    // Turning the switch on restores the shape at once, from the width: 30 * 20 / 40 = 15.
    EXPECT_EQ (tree[ControlKeys::textOverlayRectHeight].toString(), "15");
    ResourceManager::GetInstance()->ReleaseResource (wideId);
}

// The panel on show follows the overlay switches as they are edited and as
// they are undone, and an undone overlay leaves the panel's copy in step.
TEST_F (ButtonTest, TheShownPanelFollowsTheOverlaySwitchesAndTheirUndo)
{
    CPropertyPanel shown;
    shown.setSize (300, 800);
    // Lets the services reach the panel on show, so edits and undos can rebuild it.
    services.propertyPanel = &shown;
    auto& b = Button();
    services.selection = { &b };
    b.BuildPropertyPanel (shown);
    // Reads the rows anew at each call, because a rebuild replaces them; pointers to rows must not
    // be kept across a turn of the message loop.
    auto rows = [&shown]
    {
        juce::StringArray names;
        for (int s = 0; s < shown.GetNumSections(); ++s)
            for (auto* row : shown.GetSection (s)->GetComponents())
                names.add (row->getName());
        return names;
    };
    const int plain = rows().size();
    services.undo.clearUndoHistory();
    Edit (b, ControlKeys::hasOverlays, true);
    // The panel is rebuilt from the message loop and not within the edit, so the test waits for
    // the rows instead of counting them at once.
    EXPECT_TRUE (PumpUntil ([&] { return rows().size() > plain; })) << rows().joinIntoString ("|");
    const int withOverlays = rows().size();
    Edit (b, ControlKeys::hasTextOverlay, true);
    EXPECT_TRUE (PumpUntil ([&] { return rows().contains ("Text"); })) << rows().joinIntoString ("|");
    EXPECT_FALSE (rows().contains ("Hover Text Colour"));
    Edit (b, BK::addCustomStateTextColorOverlays, true);
    EXPECT_TRUE (PumpUntil ([&] { return rows().contains ("Hover Text Colour"); })) << rows().joinIntoString ("|");
    Edit (b, ControlKeys::overlay, starId.toString());
    Pump();

    services.Undo();
    EXPECT_EQ (b.GetControlTree()[ControlKeys::overlay].toString(), "");
    // The panel's copy is checked as well: if it kept the star, the next sync or entry would start
    // from an overlay that the control no longer has.
    EXPECT_EQ (b.GetPanelTree()[ControlKeys::overlay].toString(), "");
    services.Undo();
    // Four edits were made. The first undo took back the picture; these two take back the colour
    // switch and the text switch, which leaves the overlay rows alone.
    services.Undo();
    EXPECT_TRUE (PumpUntil ([&] { return rows().size() == withOverlays; })) << rows().joinIntoString ("|");
    services.Undo();
    EXPECT_TRUE (PumpUntil ([&] { return rows().size() == plain; })) << rows().joinIntoString ("|");
    // The panel is a local of this test, so the services must not keep its address.
    services.propertyPanel = nullptr;
    services.selection.clear();
}

// A toggle lists its custom overlay with the toggle skin's thumbnails; a
// pasted button found by id takes the services' name for it or registers
// the name it kept; an overlay the services list without a name is named
// after its file, and its Java line names it so.
TEST_F (ButtonTest, OverlayNamesComeFromTheToggleSkinTheServicesOrTheFile)
{
    auto skin = LoadTestSkin ("9d9d9d9d9d9d9d9d9d9d9d9d9d9d9d9d", "Round Toggle", "toggle", "40,20");
    auto& custom = services.AddOverlay ("/pictures/moon.png");
    custom.bUser = custom.bBrowsed = true;
    auto& t = Toggle();
    t.GetPanelTree().setProperty (ControlKeys::overlay, custom.id.toString(), nullptr);
    services.overlaySkin = skin.get();
    juce::Array<TChoiceItem> entries;
    entries.add ({ "none", juce::Uuid::null() });
    entries.add ({ "browse", CEditableButtonBase::browseEntryId });
    t.HandleOverlayChoice ("overlay", entries);
    // The custom overlay comes in as the third entry, which also holds for the toggle, whose skin
    // has the toggle tag.
    ASSERT_EQ (entries.size(), 3);
    EXPECT_EQ (entries[2].text, "moon.png");
    services.overlaySkin = nullptr;

    const auto folder = TestSupport::GetTestRoot().getChildFile ("button-names");
    folder.deleteRecursively();
    folder.createDirectory();
    services.withResources = true;
    const juce::Uuid storedId;
    const auto path = StorePicture (folder, storedId, 8, 8);
    auto& b = Button();
    b.GetControlTree().setProperty (ControlKeys::hasOverlays, true, nullptr);
    auto saved = b.GetControlTree().createCopy();
    saved.setProperty (ControlKeys::overlay, storedId.toString(), nullptr);

    // Found by id: the name it kept is registered with the module.
    saved.setProperty (ControlKeys::overlayName, "kept.png", nullptr);
    auto& kept = Button ("kept");
    ASSERT_TRUE (kept.CopyFromTree (saved, nullptr));
    // The name kept in the tree wins over the id's text when the picture is found by id only.
    EXPECT_TRUE (services.registeredResources.contains (storedId.toString() + "|kept.png|overlay"))
        << services.registeredResources.joinIntoString ("\n");

    // Found by id without a name: the services' name for it.
    auto& listed = services.AddOverlay (path, storedId);
    saved.setProperty (ControlKeys::overlayName, "", nullptr);
    auto& named = Button ("named");
    ASSERT_TRUE (named.CopyFromTree (saved, nullptr));
    EXPECT_EQ (named.GetControlTree()[ControlKeys::overlayName].toString(), listed.name);

    // Listed without a name: the name of its file, in the tree and in Java.
    listed.name = {};
    auto& fresh = Button ("fresh");
    Edit (fresh, ControlKeys::hasOverlays, true);
    Edit (fresh, ControlKeys::overlay, storedId.toString());
    // StorePicture named the file after its id, so this is the id's text with .png behind it.
    const auto fileName = juce::File (path).getFileName();
    EXPECT_EQ (fresh.GetControlTree()[ControlKeys::overlayName].toString(), fileName);
    fresh.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (fresh, "control.SetImageOverlay"), "fresh.SetImageOverlay( \"" + fileName + "\" );");
    ResourceManager::GetInstance()->ReleaseResource (storedId);
}

// The toggle's own rows and choosers: leaving the test mode shows the
// initial state again; the "on" colour rows wait for their switch and offer
// alpha; their previews reach the surface live; the browse entry of an "on"
// overlay asks for a file; a group refused in a bulk change says nothing.
TEST_F (ButtonTest, TheTogglesOwnRowsAndChoosersFollowTheirSwitches)
{
    auto& t = Toggle();
    t.SetTestMode (true);
    t.setToggleState (true, juce::dontSendNotification);   // as a click in the test mode leaves it
    t.SetTestMode (false);
    // The toggle starts off by its properties, so what the test mode changed on the surface must
    // not last into design mode.
    EXPECT_FALSE (t.getToggleState());

    auto& tree = t.GetControlTree();
    tree.setProperty (ControlKeys::hasTextOverlay, true, nullptr);
    t.SyncPropertiesPanelTree();
    EXPECT_FALSE (PanelRowNames (t).contains ("On Text Colour"));
    tree.setProperty (BK::addCustomStateTextColorOverlays, true, nullptr);
    t.SyncPropertiesPanelTree();
    CPropertyPanel panel;
    t.BuildPropertyPanel (panel);
    juce::StringArray offered;
    for (int s = 0; s < panel.GetNumSections(); ++s)
        for (auto* row : panel.GetSection (s)->GetComponents())
            if (auto* chooser = dynamic_cast<CColorChooserPropertyComponent*> (row))
                if (row->getName().startsWith ("On "))
                {
                    prompts.colourAlpha.clear();
                    chooser->GetButton().triggerClick();
                    // Waits for the first question; the exact count is checked after it.
                    PumpUntil ([&] { return prompts.colourAlpha.size() > 0; });
                    ASSERT_EQ (prompts.colourAlpha.size(), 1) << row->getName();
                    offered.add (row->getName() + (prompts.colourAlpha[0] ? " alpha" : ""));
                    // Ends this row's preview with an unchanged colour, so that the next chooser
                    // starts from the toggle's own look.
                    t.OnColorCommitted (t.GetPreviewedChooserId(), chooser->GetCurrentColour());
                }
    EXPECT_EQ (offered.joinIntoString ("|"), "On Text Colour alpha|On Hover Text Colour alpha|On Pushed Text Colour alpha|"
                                             "On Disabled Text Colour alpha");

    const auto id = t.GetToggledChooserId (0);
    t.OnColorChooserShown (id, juce::Colour());
    t.OnColorPreview (id, juce::Colours::red);
    // Seen before any commit, so it is the preview that brought the red into the tree.
    EXPECT_EQ (tree[TK::textColors[0]].toString(), "ffff0000");
    t.OnColorCommitted (id, juce::Colours::red);

    tree.setProperty (ControlKeys::hasOverlays, true, nullptr);
    tree.setProperty (BK::addCustomStateOverlays, true, nullptr);
    tree.setProperty (TK::overlayIds[1], starId.toString(), nullptr);
    t.SyncPropertiesPanelTree();
    prompts.fileQuestions = 0;
    Edit (t, TK::overlayIds[1], CEditableButtonBase::browseEntryId.toString());
    // Waits for the question, then runs the loop a little longer: a second question would arrive
    // in that time and break the count of 1.
    EXPECT_TRUE (PumpUntil ([&] { return prompts.fileQuestions > 0; }));
    Pump();
    EXPECT_EQ (prompts.fileQuestions, 1);
    EXPECT_EQ (tree[TK::overlayIds[1]].toString(), starId.toString());

    prompts.warnings.clear();
    ++services.undoSuspendCount;
    Edit (t, TK::groupID, "1a");
    --services.undoSuspendCount;
    // In a bulk change nobody is there to answer a message for each control, but the entry is
    // refused as before and the group stays 0.
    EXPECT_TRUE (prompts.warnings.isEmpty()) << prompts.warnings.joinIntoString ("|");
    EXPECT_EQ (tree[TK::groupID].toString(), "0");

    // A bulk change writes without a step; an edit reaches the selection
    // in one step; an undone "on" overlay takes its name back with it.
    services.undo.clearUndoHistory();
    ++services.undoSuspendCount;
    Edit (t, TK::isInitiallyToggled, true);
    --services.undoSuspendCount;
    EXPECT_TRUE ((bool) tree[TK::isInitiallyToggled]);
    EXPECT_EQ (Steps(), 0);
    auto& other = Toggle ("t2");
    services.selection = { &t, &other };
    TSelectionCopier copier (services, { &t, &other });
    t.AddListener (&copier);
    Edit (t, TK::groupID, "4");
    EXPECT_EQ (Steps(), 1);
    EXPECT_EQ (other.GetControlTree()[TK::groupID].toString(), "4");
    t.RemoveListener (&copier);
    services.selection.clear();

    Edit (t, TK::overlayIds[2], glowId.toString());
    // Picking an overlay also fills in its name. The undo has to take both back, or the name would
    // speak of a picture that is not set.
    EXPECT_EQ (tree[TK::overlayNames[2]].toString(), "glow.png");
    services.Undo();
    EXPECT_EQ (tree[TK::overlayIds[2]].toString(), "");
    EXPECT_EQ (tree[TK::overlayNames[2]].toString(), "");

    // Previewing a colour of the button's own states shows the toggle off,
    // however it starts.
    ASSERT_TRUE ((bool) tree[TK::isInitiallyToggled]);
    // Puts the initial state on the surface, as leaving the test mode does.
    t.SetTestMode (false);
    ASSERT_TRUE (t.getToggleState());
    const auto hover = t.GetStateChooserId (1);
    t.OnColorChooserShown (hover, juce::Colour());
    // The chooser for the button's own hover colour, unlike that for the on state, has to show the
    // toggle off, as this colour is drawn only then.
    EXPECT_FALSE (t.getToggleState());
    t.OnColorCommitted (hover, juce::Colour());
    EXPECT_TRUE (t.getToggleState());

    // The "on" pictures reach the shown toggle with their switch.
    const auto folder = TestSupport::GetTestRoot().getChildFile ("toggle-pictures");
    folder.deleteRecursively();
    folder.createDirectory();
    const juce::Uuid onId;
    services.AddOverlay (StorePicture (folder, onId, 6, 6), onId);
    Edit (t, TK::overlayIds[0], onId.toString());
    EXPECT_EQ (t.toggledOverlayImageIDs[0], onId);
    Edit (t, BK::addCustomStateOverlays, false);
    // The id stays stored in the tree; the switch takes the picture off the shown toggle only.
    EXPECT_TRUE (t.toggledOverlayImageIDs[0].isNull());
    ResourceManager::GetInstance()->ReleaseResource (onId);

    // An "on" colour stays out of Java while the state colours are off.
    auto& plain = Toggle ("t3");
    plain.GetControlTree().setProperty (ControlKeys::hasTextOverlay, true, nullptr);
    plain.GetControlTree().setProperty (TK::textColors[0], "ffff0000", nullptr);
    plain.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (plain, "control.textOverlayText"), "t3.SetOverlayText( \"\" );");
    // The text line shows that the overlay lines were written, so the empty result here is due to
    // the switch and not to a control without code.
    EXPECT_EQ (LineWithTag (plain, "control.textToggledNormalStateOverlayColor"), "");
}
