/*
 * Checks a Java keyword lookup and a look and feel, from its metrics and colour tables to the
 * pixels it paints. Painting tests call the drawing methods directly on an in-memory image, then
 * read single pixels or search an area for a colour within a tolerance. Each look and feel lives
 * on the test's stack, so components attached to it are detached or destroyed before it goes. Two
 * static hooks pick out special components by address; they outlast a test, so the tests that set
 * them put them back to null.
 */
#include "host/GuiTestKit.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/helpers/JavaKeywords.h"
#include "ui/lookandfeel/ListboxAppearance.h"

using namespace GuiTestKit;

TEST (JavaKeywords, TableCases)
{
    struct Case { const char* text; int length; bool expected; };
    // The length is a separate input and takes part in the result. "int" is accepted with 3 and
    // refused with 4, while "abstract" is accepted with 12 and "volatile" refused with 17. Case
    // matters too, as "Int" shows.
    const Case cases[] = {
        { "int", 3, true }, { "Int", 3, false }, { "int", 4, false }, { "abstract", 12, true },
        { "var", 3, false }, { "goto", 4, true }, { "null", 4, true }, { "synchronized", 12, true },
        { "", 0, false }, { "do", 2, true }, { "record", 6, false }, { "volatile", 17, false },
    };
    for (auto& c : cases)
        EXPECT_EQ (IsJavaKeyword (c.text, c.length), c.expected) << c.text << " " << c.length;
    // A null text gives false even when the length claims three characters.
    EXPECT_FALSE (IsJavaKeyword (nullptr, 3));

    // Every one of the 53 words, each at its own length; near misses are not.
    const juce::StringArray words = juce::StringArray::fromTokens (
        "do if for int new try byte case char else enum long this void true null goto break catch class final "
        "float short super throw while false const assert double import native public return static switch throws "
        "boolean default extends finally package private abstract continue implements instanceof interface "
        "protected strictfp synchronized transient volatile", false);
    // The adjacent literals join into one string, so each one but the last ends in a space. A lost
    // space would merge two words and make the count 52, which stops the test here.
    ASSERT_EQ (words.size(), 53);
    for (auto& w : words)
    {
        // The words are plain ASCII, so the character count from length() equals the number of
        // UTF-8 bytes.
        EXPECT_TRUE (IsJavaKeyword (w.toRawUTF8(), w.length())) << w;
        // The temporary string lives until the end of the full expression, so its raw pointer
        // stays valid during the call.
        EXPECT_FALSE (IsJavaKeyword ((w + "x").toRawUTF8(), w.length() + 1)) << w;
    }
    // Words with a special meaning in some Java contexts, such as "var" and "record", count as
    // ordinary names here, just like "String" or "main".
    for (auto* other : { "var", "record", "yield", "sealed", "permits", "String", "Object", "main" })
        EXPECT_FALSE (IsJavaKeyword (other, (int) std::strlen (other))) << other;
}

TEST (DesignerLookAndFeel, ListMetricsAndColours)
{
    CTrellaneLookAndFeel lf;
    auto style = GetDefaultDropdownStyle();
    EXPECT_EQ (style.fontHeight, 14.0f);
    // The style holds colours as plain ARGB integers, so they are compared without going through
    // juce::Colour.
    EXPECT_EQ (style.backgroundColour, 0xff282828u);
    EXPECT_EQ (style.selectedColour, 0xfffee600u);
    // An argument of 0 still gives a usable row height.
    EXPECT_EQ (GetDropdownRowHeight (0), 18);
    EXPECT_EQ (GetDropdownRowHeight (64), 106);
    // With 0 as the second argument, the column comes out 16 wider than the first argument.
    EXPECT_EQ (GetDropdownColumnWidth (100, 0), 116);
    EXPECT_EQ (lf.findColour (0x420be402).getARGB(), 0xff000000u);
    EXPECT_EQ (lf.findColour (0x1000503).getARGB(), 0xfffee600u);
    // Named colours are looked up by string, apart from the numeric colour ids used above.
    EXPECT_EQ (lf.GetNamedColour ("button-text-disabled").getARGB(), 0xff4b4b4bu);
    EXPECT_EQ (lf.getPopupMenuFont().getHeight(), 15.0f);
}

// Every colour id the designer's look and feel sets, for the framework's
// widgets and for the designer's own panes, dialogs, lists, trees, search bar
// and code editor, holds its value.
TEST (DesignerLookAndFeel, EveryColourIdHoldsItsValue)
{
    CTrellaneLookAndFeel lf;
    // The name serves failure messages alone; entries without a descriptive name repeat their id.
    struct TColourId { int id; juce::uint32 argb; const char* name; };
    // Each entry is looked up on its own, so their order has no effect. The full ARGB value is
    // compared because alpha counts: CodeEditorComponent::highlightColourId expects 0x66, about 40
    // percent opaque, where the other entries are opaque.
    const TColourId ids[] =
    {
        { 0x1000284, 0xffffffffu, "Label::textWhenEditingColourId" },
        { 0x1032800, 0xff282828u, "odd list row" },
        { 0x100e401, 0xff282828u, "TextPropertyComponent::backgroundColourId" },
        { 0x1032801, 0xff282828u, "even list row" },
        { 0x100e402, 0xffffffffu, "TextPropertyComponent::textColourId" },
        { 0x1032802, 0xfffee600u, "selected list row" },
        { 0x100e403, 0xff282828u, "TextPropertyComponent::outlineColourId" },
        { 0x1032803, 0xff000000u, "selected list text" },
        { 0x1008300, 0xff282828u, "PropertyComponent::backgroundColourId" },
        { 0x1032804, 0xffff0000u, "list drop indicator" },
        { 0x1008301, 0xffffffffu, "PropertyComponent::labelTextColourId" },
        { 0x1032805, 0xffafafafu, "disabled list text" },
        { 0x1008308, 0xff363636u, "designer property row background" },
        { 0x1052800, 0xff363636u, "0x1052800" },
        { 0x1008309, 0xff7b7b7bu, "designer property separator" },
        { 0x1052801, 0xffffffffu, "0x1052801" },
        { 0x100e801, 0xff282828u, "BooleanPropertyComponent::backgroundColourId" },
        { 0x1000500, 0xff282828u, "TreeView::backgroundColourId" },
        { 0x100e803, 0xff282828u, "BooleanPropertyComponent::outlineColourId" },
        { 0x1000503, 0xfffee600u, "TreeView::selectedItemBackgroundColourId" },
        { 0x4200e401, 0xff010101u, "0x4200e401" },
        { 0x1001800, 0xff282828u, "AlertWindow::backgroundColourId" },
        { 0x4200e402, 0xffffffffu, "0x4200e402" },
        { 0x1001820, 0xff363636u, "AlertWindow::outlineColourId" },
        { 0x4200e403, 0xff010101u, "0x4200e403" },
        { 0x420be301, 0xff282828u, "0x420be301" },
        { 0x4200e404, 0xff282828u, "0x4200e404" },
        { 0x103e800, 0xff282828u, "designer dialog background" },
        { 0x4200e405, 0xffc8c8c8u, "0x4200e405" },
        { 0x103e801, 0xfffee600u, "dialog title bar" },
        { 0x4200e406, 0xfffee600u, "0x4200e406" },
        { 0x103e802, 0xfffee600u, "title-bar button background" },
        { 0x4200e407, 0xff646464u, "0x4200e407" },
        { 0x103e803, 0xff282828u, "close button" },
        { 0x4200e408, 0xffff3232u, "0x4200e408" },
        { 0x103e804, 0xff363636u, "0x103e804" },
        { 0x1002800, 0xff282828u, "ListBox::backgroundColourId" },
        { 0x103e805, 0xff363636u, "0x103e805" },
        { 0x1002820, 0xffffffffu, "ListBox::textColourId" },
        { 0x103e806, 0xfffee600u, "combo-box focus outline" },
        { 0x100b800, 0xff282828u, "0x100b800" },
        { 0x103e807, 0xfff6b94du, "0x103e807" },
        { 0x100b801, 0xff555555u, "0x100b801" },
        { 0x103e808, 0xffdad7ffu, "0x103e808" },
        { 0x100b802, 0xff282828u, "0x100b802" },
        { 0x105e808, 0xff989898u, "0x105e808" },
        { 0x100b803, 0xff363636u, "0x100b803" },
        { 0x105e809, 0xff989898u, "0x105e809" },
        { 0x100b804, 0xfffee600u, "0x100b804" },
        { 0x420be401, 0xffffffffu, "tree row text" },
        { 0x100b805, 0xffffffffu, "0x100b805" },
        { 0x420be402, 0xff000000u, "tree selected text" },
        { 0x100b806, 0xff000000u, "0x100b806" },
        { 0x420be403, 0xffafafafu, "tree disabled text" },
        { 0x1003800, 0xffffffffu, "TableHeaderComponent::textColourId" },
        { 0x103e5b0, 0xff282828u, "0x103e5b0" },
        { 0x1003810, 0xff7b7b7bu, "TableHeaderComponent::backgroundColourId" },
        { 0x103e5b1, 0xffffffffu, "0x103e5b1" },
        { 0x1003820, 0xff282828u, "TableHeaderComponent::outlineColourId" },
        { 0x103e5b2, 0xff010101u, "0x103e5b2" },
        { 0x1003830, 0xfffee600u, "TableHeaderComponent::highlightColourId" },
        { 0x103e5b3, 0xff000000u, "0x103e5b3" },
        { 0x1004500, 0xffffffffu, "CodeEditorComponent::backgroundColourId" },
        { 0x103e5b4, 0xfffee600u, "0x103e5b4" },
        { 0x1004502, 0x6642a2c8u, "CodeEditorComponent::highlightColourId" },
        { 0x103e5b5, 0xff000000u, "0x103e5b5" },
        { 0x1004503, 0xff000000u, "CodeEditorComponent::defaultTextColourId" },
        { 0x103e5b6, 0xff7b7b7bu, "0x103e5b6" },
        { 0x1004504, 0xff5e6568u, "CodeEditorComponent::lineNumberBackgroundId" },
        { 0x103e5b7, 0xfffee600u, "0x103e5b7" },
        { 0x1004505, 0xff42a2c8u, "CodeEditorComponent::lineNumberTextId" },
        { 0x103e5b8, 0xffd3d3d3u, "0x103e5b8" },
        { 0x1004506, 0xfff0f0f0u, "0x1004506" },
        { 0x1004509, 0xfffee600u, "0x1004509" },
        { 0x1004507, 0xffdcdcffu, "0x1004507" },
        { 0x100450a, 0xfffee600u, "0x100450a" },
        { 0x1004508, 0xffff2d2du, "0x1004508" },
    };
    for (const auto& c : ids)
    {
        // JUCE's findColour falls back to black for an id that was not set. Without this check,
        // entries that expect 0xff000000, such as "selected list text", would pass even if their
        // colour were missing.
        EXPECT_TRUE (lf.isColourSpecified (c.id)) << c.name;
        EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb) << c.name;
    }
}

TEST (DesignerLookAndFeel, TabWidthsAndWindowButtons)
{
    CTrellaneLookAndFeel lf;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lf);
    // Spaces give a title that is blank once trimmed, since JUCE does not add a tab whose name is
    // empty. The index -1 appends the tab.
    bar.addTab ("   ", juce::Colours::grey, -1);
    bar.addTab ("A much longer tab title than the others", juce::Colours::grey, -1);
    auto* blank = bar.getTabButton (0)->getButtonText().trim().isEmpty() ? bar.getTabButton (0) : bar.getTabButton (1);
    auto* wide = blank == bar.getTabButton (0) ? bar.getTabButton (1) : bar.getTabButton (0);
    const int overlap = lf.getTabButtonOverlap (30);
    // A blank title adds no text width, leaving twice the overlap plus 24. The limits follow the
    // tab depth: 2 * 30 = 60 and 8 * 30 = 240.
    EXPECT_EQ (lf.getTabButtonBestWidth (*blank, 30), juce::jlimit (60, 240, 2 * overlap + 24));
    // The long title would need more room than the upper limit allows, so it is cut to 240.
    EXPECT_EQ (lf.getTabButtonBestWidth (*wide, 30), 240);
    // At depth 5 the same factors give limits of 10 and 40.
    EXPECT_EQ (lf.getTabButtonBestWidth (*blank, 5), juce::jlimit (10, 40, 2 * lf.getTabButtonOverlap (5) + 24));
    bar.setLookAndFeel (nullptr);

    // The factory returns a raw pointer that the caller owns, so each result goes straight into a
    // unique_ptr.
    std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    std::unique_ptr<juce::Button> minimise (lf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> other (lf.createDocumentWindowButton (99));
    ASSERT_NE (close, nullptr);
    ASSERT_NE (minimise, nullptr);
    // A button type the look and feel does not know gives null rather than a default button.
    EXPECT_EQ (other, nullptr);
    EXPECT_EQ (close->getName(), "close");
    EXPECT_EQ (minimise->getName(), "minimise");

    // A disabled, highlighted button fills with its colour at alpha 0x99 over
    // the yellow background and draws the glyph in the background colour.
    juce::Component parent;
    // The button has no look and feel of its own and takes this one from its parent.
    parent.setLookAndFeel (&lf);
    parent.addAndMakeVisible (minimise.get());
    minimise->setBounds (0, 0, 40, 20);
    minimise->setEnabled (false);
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        // The scope ends the Graphics object before the pixels are read.
        juce::Graphics g (image);
        // Casting to a reference throws if the factory made another type, so a mismatch fails the
        // test instead of giving a null pointer. The two flags are highlighted and held down.
        dynamic_cast<TrellaneLookAndFeel_DocumentWindowButton&> (*minimise).paintButton (g, false, false);
    }
    // Alpha 0x99 is 153 / 255 = 0.6. Red becomes 170 * 0.6 + 255 * 0.4 = 204, green about 174 and
    // blue about 10.
    auto expected = juce::Colour (0xfffee600).overlaidWith (juce::Colour (0xffaa8811).withAlpha ((juce::uint8) 0x99));
    // The 12 by 4 search area is centred on (20, 10), the middle of the 40 by 20 button, where the
    // glyph lies.
    EXPECT_TRUE (ImageHasColour (image, expected, { 14, 8, 12, 4 }, 30));
    // The corner is clear of the glyph and shows the background.
    EXPECT_TRUE (Near (image.getPixelAt (1, 1), juce::Colour (0xfffee600)));
    {
        juce::Graphics g (image);
        dynamic_cast<TrellaneLookAndFeel_DocumentWindowButton&> (*minimise).paintButton (g, true, false);
    }
    // Highlighting swaps the two roles: the faded colour now fills the corner, and the next check
    // finds yellow in the glyph area.
    EXPECT_TRUE (Near (image.getPixelAt (1, 1), expected, 6));
    EXPECT_TRUE (ImageHasColour (image, juce::Colour (0xfffee600), { 14, 8, 12, 4 }, 30));
    // Enabled and held down: the same faded colour.
    minimise->setEnabled (true);
    {
        juce::Graphics g (image);
        dynamic_cast<TrellaneLookAndFeel_DocumentWindowButton&> (*minimise).paintButton (g, true, true);
    }
    EXPECT_TRUE (Near (image.getPixelAt (1, 1), expected, 6));
    // The parent does not own the button; the unique_ptr does. Taking it out first leaves neither
    // with a link to the other when they are destroyed.
    parent.removeChildComponent (minimise.get());
    parent.setLookAndFeel (nullptr);
}

TEST (DesignerLookAndFeel, ButtonsAndComboBox)
{
    CTrellaneLookAndFeel lf;
    // Hover and press are passed as flags, so the button needs no window or mouse events. The
    // image starts out transparent, which means a pixel with alpha 0 was not painted.
    auto paint = [&lf] (juce::TextButton& b, bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
        juce::Graphics g (image);
        g.setFont (30.0f);
        // The empty braces pass a transparent colour as the button's background, so any fill that
        // shows was chosen by the look and feel.
        lf.drawButtonBackground (g, b, {}, over, down);
        lf.drawButtonText (g, b, over, down);
        return image;
    };

    juce::TextButton plain;
    plain.setSize (60, 30);
    // The point (30, 3) is halfway across and close to the top edge; this button has no text that
    // could cover it.
    EXPECT_TRUE (Near (paint (plain, false, false).getPixelAt (30, 3), juce::Colour (0xff7a7a7a)));
    plain.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (Near (paint (plain, true, false).getPixelAt (30, 3), juce::Colour (0xfffee600)));
    // The toggle state is still on from above, yet a press without hover paints the ordinary grey.
    EXPECT_TRUE (Near (paint (plain, false, true).getPixelAt (30, 3), juce::Colour (0xff7a7a7a)));

    juce::TextButton round;
    round.setSize (60, 30);
    // The look and feel reads the shape from this component property. A round button paints
    // nothing at its centre until the mouse is over it.
    round.getProperties().set ("style", "round");
    EXPECT_EQ (paint (round, false, false).getPixelAt (30, 15).getAlpha(), 0);
    EXPECT_TRUE (Near (paint (round, true, false).getPixelAt (30, 15), juce::Colour (0xfffee600)));

    // A bonus title-bar button, disabled: grey text, and no focus outline.
    juce::TextButton bonus ("MMMM");
    bonus.setSize (120, 40);
    bonus.setEnabled (false);
    // The hook is returned by reference and can be assigned. The lambda matches one button by
    // address.
    CTrellaneLookAndFeel::IsTitleBarBonusButtonHook() = [&bonus] (const juce::Button& b) { return &b == &bonus; };
    auto bonusImage = paint (bonus, false, false);
    // Reset as soon as painting is done, because the lambda holds a reference to a local button.
    CTrellaneLookAndFeel::IsTitleBarBonusButtonHook() = nullptr;
    EXPECT_TRUE (ImageHasColour (bonusImage, juce::Colour (0xff4b4b4b), bonusImage.getBounds(), 20));
    // The left edge at half height, where a focus outline would show.
    EXPECT_TRUE (Near (bonusImage.getPixelAt (0, 20), juce::Colour (0xff555555)));

    // Six hexadecimal digits are read as an opaque colour.
    juce::TextButton coloured ("MMMM");
    coloured.setSize (120, 40);
    // Read as plain ARGB, this text would have alpha 0 and the label would be invisible, so the
    // missing alpha must be filled in as 0xff.
    coloured.getProperties().set ("textColor", "00ff00");
    auto colouredImage = paint (coloured, false, false);
    EXPECT_TRUE (ImageHasColour (colouredImage, juce::Colour (0xff00ff00), colouredImage.getBounds(), 30));

    juce::ComboBox combo;
    // Attached so that combo.findColour in the check below resolves through this look and feel.
    combo.setLookAndFeel (&lf);
    juce::Image comboImage (juce::Image::ARGB, 120, 29, true);
    {
        juce::Graphics g (comboImage);
        lf.drawComboBox (g, 120, 29, false, 0, 0, 120, 29, combo);
    }
    EXPECT_TRUE (Near (comboImage.getPixelAt (5, 5), combo.findColour (juce::ComboBox::backgroundColourId)));
    // x = 120 - 23 + 1 = 98 and y = 1, just inside the corner of the arrow area at the right end.
    EXPECT_TRUE (Near (comboImage.getPixelAt (120 - 23 + 1, 1), juce::Colour (0xff79797a), 10));
    {
        juce::Graphics g (comboImage);
        // The same pixel is read again with the button-down flag set, which turns the arrow area
        // from grey to yellow.
        lf.drawComboBox (g, 120, 29, true, 0, 0, 120, 29, combo);
    }
    EXPECT_TRUE (Near (comboImage.getPixelAt (120 - 23 + 1, 1), juce::Colour (0xfff9e800), 10));
    combo.setLookAndFeel (nullptr);
}

TEST (DesignerLookAndFeel, TitleBarsAndPropertyRows)
{
    CTrellaneLookAndFeel lf;
    juce::DialogWindow dialog ("Dialog", juce::Colours::black, true);
    juce::DocumentWindow document ("Document", juce::Colours::black, juce::DocumentWindow::allButtons);
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (image);
        lf.drawDocumentWindowTitleBar (dialog, g, 200, 24, 4, 150, nullptr, true);
    }
    // The title area spans x = 4 to 154, so a pixel at x = 190 cannot be covered by the title
    // text.
    EXPECT_TRUE (Near (image.getPixelAt (190, 2), juce::Colour (0xfffee600)));
    {
        juce::Graphics g (image);
        // The same call on an ordinary document window uses the colour scheme's widget background.
        // It paints over the same image, so it must cover the yellow left by the dialog.
        lf.drawDocumentWindowTitleBar (document, g, 200, 24, 4, 150, nullptr, true);
    }
    EXPECT_TRUE (Near (image.getPixelAt (190, 2),
                       lf.getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground)));

    juce::TextPropertyComponent designerRow (juce::Value(), "Name", 20, false);
    juce::TextPropertyComponent frameworkRow (juce::Value(), "Other", 20, false);
    designerRow.setLookAndFeel (&lf);
    frameworkRow.setLookAndFeel (&lf);
    designerRow.setSize (300, 25);
    frameworkRow.setSize (300, 25);
    // A colour set on the component itself differs from the look and feel's 0xff282828 for this
    // id, so the later check shows that the component's own colour wins.
    frameworkRow.setColour (juce::PropertyComponent::backgroundColourId, juce::Colour (0xff112233));
    // One row is singled out by address; the other takes the ordinary path through its background
    // colour.
    CTrellaneLookAndFeel::UsesDesignerRowBackgroundHook() = [&designerRow] (const juce::PropertyComponent& c) { return &c == &designerRow; };

    juce::Image row (juce::Image::ARGB, 300, 25, true);
    {
        juce::Graphics g (row);
        lf.drawPropertyComponentBackground (g, 300, 25, designerRow);
    }
    // The row chosen by the hook gets the designer background, not the colour stored under the
    // property component's background id.
    EXPECT_TRUE (Near (row.getPixelAt (5, 5), juce::Colour (0xff363636)));
    EXPECT_EQ (row.getPixelAt (5, 24).getAlpha(), 0);   // the last line stays clear
    {
        juce::Graphics g (row);
        lf.drawPropertyComponentBackground (g, 300, 25, frameworkRow);
    }
    EXPECT_TRUE (Near (row.getPixelAt (5, 5), juce::Colour (0xff112233)));
    // Cleared while the row captured by the lambda still exists.
    CTrellaneLookAndFeel::UsesDesignerRowBackgroundHook() = nullptr;
    designerRow.setLookAndFeel (nullptr);
    frameworkRow.setLookAndFeel (nullptr);
}

// Keyboard focus shows: a focused text button's outline and a yellow frame
// round a focused combo box's arrow. Focus needs the display to itself.
TEST (DesignerFocus, FocusedButtonsAndComboBoxesShowIt)
{
    CTrellaneLookAndFeel lf;
    // Installed as the default, so the window and its children pick it up without being attached
    // one by one.
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    {
        // The inner scope destroys the window and both controls before the default look and feel
        // is reset. The controls are declared after the window, so they go before it.
        GuiTestKit::TestWindow window (300, 100);
        window.toFront (true);
        juce::TextButton button ("b");
        juce::ComboBox box;
        button.setWantsKeyboardFocus (true);
        box.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (button);
        window.addAndMakeVisible (box);
        button.setBounds (10, 10, 60, 30);
        box.setBounds (100, 10, 150, 24);

        // Paints the button off screen and reads its left edge at half height, where the outline
        // runs. Focus is not an argument: the look and feel asks the button itself, so the result
        // follows its real state.
        auto outlineOf = [&lf, &button]
        {
            juce::Image image (juce::Image::ARGB, 60, 30, true);
            juce::Graphics g (image);
            lf.drawButtonBackground (g, button, {}, false, false);
            return image.getPixelAt (0, 15);
        };
        // Sampled before focus is requested, to be compared once the button has it.
        const auto unfocused = outlineOf();
        button.grabKeyboardFocus();
        // The window system grants focus through the message loop, so the test has to wait for it.
        // The argument true also counts focus held by a child component.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return button.hasKeyboardFocus (true); }, 10000));
        EXPECT_TRUE (GuiTestKit::Near (outlineOf(), lf.GetNamedColour ("button-focused")));
        EXPECT_FALSE (GuiTestKit::Near (unfocused, lf.GetNamedColour ("button-focused")));

        auto arrowFrame = [&lf, &box]
        {
            juce::Image image (juce::Image::ARGB, 150, 24, true);
            juce::Graphics g (image);
            lf.drawComboBox (g, 150, 24, false, 0, 0, 150, 24, box);
            // Six pixels into the arrow area and at half height, on the left side of the frame.
            return image.getPixelAt (150 - lf.comboArrowWidth + 6, 12);
        };
        // The button holds the focus at this point, so the box must not show the frame. The wide
        // tolerance of 40 makes this negative check stricter, since even a roughly yellow pixel
        // fails it.
        EXPECT_FALSE (GuiTestKit::Near (arrowFrame(), juce::Colour (0xfffee600), 40));
        box.grabKeyboardFocus();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return box.hasKeyboardFocus (true); }, 10000));
        EXPECT_TRUE (GuiTestKit::Near (arrowFrame(), juce::Colour (0xfffee600), 40));
    }
    // The default pointer must be cleared before lf leaves its scope, or later components would
    // use a destroyed object.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
