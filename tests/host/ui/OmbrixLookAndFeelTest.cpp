/*
 * Calls the look and feel's drawing methods directly on offscreen images and reads pixels back, so
 * no component has to be shown on screen for a colour or a position to be checked. Images start
 * fully transparent, which makes an alpha of 0 mean that nothing was drawn there. Flat areas are
 * sampled at fixed points, while text is searched for by colour, because the place of its glyphs
 * depends on the installed fonts. State outside the object under test is touched in three places:
 * the static API level hook, the faces preloaded for fonts and the framework's default look and
 * feel. A test that sets the hook clears it before returning, since the hook refers to a local
 * variable.
 */
#include "host/GuiTestKit.h"
#include "host/ui/OmbrixLookAndFeel.h"
#include "host/ui/SafeDialog.h"
#include "host/ui/HostDrawingHelpers.h"
#include "host/ui/FontListPreload.h"
#include <thread>

using namespace GuiTestKit;

namespace
{
// The hover and pressed states come from the two flags, not from the button, so a test can draw
// any state without mouse events. Toggle state, enablement and properties are still read from the
// button. Its size must be set beforehand, because it gives the size of the image.
juce::Image PaintButton (OmbrixLookAndFeel& lf, juce::TextButton& b, bool over, bool down)
{
    juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
    juce::Graphics g (image);
    // Background first, then text, into one image: in the other order the fill would cover the
    // glyphs.
    lf.drawButtonBackground (g, b, juce::Colours::red, over, down);
    g.setFont (30.0f);
    lf.drawButtonText (g, b, over, down);
    return image;
}

// Scans from the top down and stops at the first row with a match. The tolerance of 60 lets
// slightly blended glyph edges count as ink.
int HighestInkRow (const juce::Image& image, juce::Colour ink)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (Near (image.getPixelAt (x, y), ink, 60))
                return y;
    // Row 0 is a real result, which the API level test expects, so no ink at all needs a value
    // outside the image.
    return -1;
}
}

TEST (HostColourText, EightDigitsAreArgbSixDigitsOpaque)
{
    EXPECT_EQ (HostDrawing::ColourFromHexText ("ff00ff00").getARGB(), 0xff00ff00u);
    // With eight digits the first two are the alpha: 80 gives a half transparent green and is not
    // raised to ff. With six digits, as in the next check, ff is put in front.
    EXPECT_EQ (HostDrawing::ColourFromHexText ("8000ff00").getARGB(), 0x8000ff00u);
    EXPECT_EQ (HostDrawing::ColourFromHexText ("00ff00").getARGB(), 0xff00ff00u);
    EXPECT_EQ (HostDrawing::ColourFromHexText ("").getARGB(), 0x00000000u);
}

// Checks one sample of each kind of setting, then how hover, toggle, press and the button's
// properties combine into the colour drawn.
TEST (OmbrixLookAndFeel, PaletteNamedColoursAndButtons)
{
    OmbrixLookAndFeel lf;
    EXPECT_EQ (lf.GetNamedColour ("button-hover").getARGB(), 0xfffee600u);
    // An unknown name yields fully transparent black, so a misspelt name draws nothing visible
    // instead of failing.
    EXPECT_EQ (lf.GetNamedColour ("no-such-name").getARGB(), 0x00000000u);
    EXPECT_EQ (lf.findColour (juce::ListBox::backgroundColourId).getARGB(), 0xff282828u);
    EXPECT_EQ (lf.findColour (0x5000001).getARGB(), 0xfffee600u);
    EXPECT_EQ (lf.getDefaultScrollbarWidth(), 11);
    EXPECT_EQ (lf.getPopupMenuFont().getHeight(), 15.0f);
    // The family name is compared just where Arial is installed, so a machine without it can still
    // run the test. The height of 15 must hold everywhere.
    if (juce::Font::findAllTypefaceNames().contains ("Arial", true))
    {
        EXPECT_EQ (lf.getPopupMenuFont().getTypefaceName(), "Arial");
    }

    // The caller owns what the factory returns, hence the smart pointers. For minimise and
    // maximise it returns null, so code that asks for these buttons has to cope with that; the
    // close button is the one that exists.
    std::unique_ptr<juce::Button> minimise (lf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> maximise (lf.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    EXPECT_EQ (minimise, nullptr);
    EXPECT_EQ (maximise, nullptr);
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getName(), "Go Away");
    EXPECT_EQ (close->getWidth(), 29);

    juce::TextButton plain ("XX");
    plain.setSize (60, 30);
    auto idle = PaintButton (lf, plain, false, false);
    // Column 30 is the middle of the 60 px width and row 3 lies below the outline but near the top
    // edge, so the fill is sampled there. The next check takes column 0, halfway down, which is
    // the outline.
    EXPECT_TRUE (Near (idle.getPixelAt (30, 3), juce::Colour (0xff7a7a7a)));
    EXPECT_TRUE (Near (idle.getPixelAt (0, 15), juce::Colour (0xff555555)));
    auto hover = PaintButton (lf, plain, true, false);
    EXPECT_TRUE (Near (hover.getPixelAt (30, 3), juce::Colour (0xfffee600)));
    // From here on the button is toggled on. Not hovered, it has the same yellow as a hovered
    // button; held down, it goes back to the idle grey, so that a press on a lit button can be
    // seen.
    plain.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (Near (PaintButton (lf, plain, false, false).getPixelAt (30, 3), juce::Colour (0xfffee600)));
    EXPECT_TRUE (Near (PaintButton (lf, plain, false, true).getPixelAt (30, 3), juce::Colour (0xff7a7a7a)));

    // Round style without a fill colour: only the pale outline shows when idle.
    juce::TextButton round ("");
    round.setSize (60, 30);
    round.getProperties().set ("style", "round");
    auto roundIdle = PaintButton (lf, round, false, false);
    // The button has no text, so its centre would show a fill if there were one.
    EXPECT_EQ (roundIdle.getPixelAt (30, 15).getAlpha(), 0);
    auto outline = roundIdle.getPixelAt (30, 1);
    // The outline is blended with the transparent image, so its strength is checked loosely by
    // alpha. Its hue is then compared with the alpha forced to 1, as the alpha would otherwise
    // count as a difference.
    EXPECT_GT (outline.getAlpha(), 60);
    EXPECT_TRUE (Near (outline.withAlpha (1.0f), juce::Colour (0xffd3d3d3), 12));
    // The property holds the colour as eight hex digits of ARGB text. Setting it turns the empty
    // centre of the round button into a solid fill.
    round.getProperties().set ("backButtonColor", "ff0000ff");
    EXPECT_TRUE (Near (PaintButton (lf, round, false, false).getPixelAt (30, 15), juce::Colour (0xff0000ff)));

    // A text colour property wins over every state, also on a disabled round button.
    juce::TextButton coloured ("MMMM");
    coloured.setSize (120, 40);
    coloured.getProperties().set ("style", "round");
    coloured.getProperties().set ("textColor", "ffff0000");
    coloured.setEnabled (false);
    auto text = PaintButton (lf, coloured, false, false);
    // The whole image is searched, as the exact place of the glyphs depends on the font.
    EXPECT_TRUE (ImageHasColour (text, juce::Colour (0xffff0000), text.getBounds(), 30));
}

// Every colour the look and feel sets for the framework's and the dialogs'
// colour ids, and every named colour of buttons and radio buttons: a wrong
// value in one of them repaints a whole kind of component.
TEST (OmbrixLookAndFeel, EveryColourIdAndNamedColourHoldsItsValue)
{
    OmbrixLookAndFeel lf;
    // The name is there for the failure message: the ids are plain numbers, and a failing entry
    // could not be recognised by them.
    struct TColourId { int id; juce::uint32 argb; const char* name; };
    // Values are compared with their alpha. The bubble background is the one entry that is not
    // opaque: cc is 204 of 255, so 80 percent.
    const TColourId ids[] =
    {
        { juce::ResizableWindow::backgroundColourId, 0xff282828u, "ResizableWindow::backgroundColourId" },
        { juce::DocumentWindow::textColourId, 0xff010101u, "DocumentWindow::textColourId" },
        { SafeDialog::backgroundColourId, 0xff282828u, "SafeDialog::backgroundColourId" },
        { SafeDialog::titleBarColourId, 0xfffee600u, "SafeDialog::titleBarColourId" },
        { SafeDialog::titleTextColourId, 0xff010101u, "SafeDialog::titleTextColourId" },
        { juce::AlertWindow::backgroundColourId, 0xff7a7a7au, "AlertWindow::backgroundColourId" },
        { juce::AlertWindow::textColourId, 0xffffffffu, "AlertWindow::textColourId" },
        { juce::TabbedComponent::backgroundColourId, 0xff282828u, "TabbedComponent::backgroundColourId" },
        { juce::Toolbar::backgroundColourId, 0xff282828u, "Toolbar::backgroundColourId" },
        { juce::TreeView::backgroundColourId, 0xff252525u, "TreeView::backgroundColourId" },
        { juce::ListBox::backgroundColourId, 0xff282828u, "ListBox::backgroundColourId" },
        { juce::ListBox::outlineColourId, 0xff7a7a7au, "ListBox::outlineColourId" },
        { juce::ListBox::textColourId, 0xfffde718u, "ListBox::textColourId" },
        { juce::TableHeaderComponent::textColourId, 0xffd3d3d3u, "TableHeaderComponent::textColourId" },
        { juce::TableHeaderComponent::backgroundColourId, 0xff7a7a7au, "TableHeaderComponent::backgroundColourId" },
        { juce::TableHeaderComponent::outlineColourId, 0xffd3d3d3u, "TableHeaderComponent::outlineColourId" },
        { juce::TableHeaderComponent::highlightColourId, 0xff898958u, "TableHeaderComponent::highlightColourId" },
        { juce::TextButton::buttonColourId, 0xffd3d3d3u, "TextButton::buttonColourId" },
        { juce::TextButton::buttonOnColourId, 0xfffee600u, "TextButton::buttonOnColourId" },
        { juce::TextButton::textColourOffId, 0xff010101u, "TextButton::textColourOffId" },
        { juce::TextButton::textColourOnId, 0xff010101u, "TextButton::textColourOnId" },
        { juce::DrawableButton::textColourOnId, 0xfffee600u, "DrawableButton::textColourOnId" },
        { juce::Label::textColourId, 0xffffffffu, "Label::textColourId" },
        { juce::Label::textWhenEditingColourId, 0xff010101u, "Label::textWhenEditingColourId" },
        { juce::ComboBox::backgroundColourId, 0xffd3d3d3u, "ComboBox::backgroundColourId" },
        { juce::ComboBox::textColourId, 0xff010101u, "ComboBox::textColourId" },
        { juce::ComboBox::outlineColourId, 0xffa6a6a6u, "ComboBox::outlineColourId" },
        { juce::PopupMenu::backgroundColourId, 0xff323232u, "PopupMenu::backgroundColourId" },
        { juce::PopupMenu::textColourId, 0xffffffffu, "PopupMenu::textColourId" },
        { juce::PopupMenu::headerTextColourId, 0xffffffffu, "PopupMenu::headerTextColourId" },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xfffee600u, "PopupMenu::highlightedBackgroundColourId" },
        { juce::PopupMenu::highlightedTextColourId, 0xff010101u, "PopupMenu::highlightedTextColourId" },
        { juce::TextEditor::backgroundColourId, 0xffd3d3d3u, "TextEditor::backgroundColourId" },
        { juce::TextEditor::textColourId, 0xff010101u, "TextEditor::textColourId" },
        { juce::TextEditor::highlightColourId, 0xfffee600u, "TextEditor::highlightColourId" },
        { juce::TextEditor::highlightedTextColourId, 0xff010101u, "TextEditor::highlightedTextColourId" },
        { juce::TextEditor::outlineColourId, 0xff666666u, "TextEditor::outlineColourId" },
        { juce::TextEditor::focusedOutlineColourId, 0xff7a7a7au, "TextEditor::focusedOutlineColourId" },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, 0xffd3d3d3u, "FileBrowserComponent::currentPathBoxBackgroundColourId" },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, 0xff010101u, "FileBrowserComponent::currentPathBoxTextColourId" },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, 0xffd3d3d3u, "FileBrowserComponent::filenameBoxBackgroundColourId" },
        { juce::FileBrowserComponent::filenameBoxTextColourId, 0xff010101u, "FileBrowserComponent::filenameBoxTextColourId" },
        { juce::ScrollBar::backgroundColourId, 0xff282828u, "ScrollBar::backgroundColourId" },
        { juce::ScrollBar::thumbColourId, 0xff7a7a7au, "ScrollBar::thumbColourId" },
        { juce::BubbleComponent::backgroundColourId, 0xcc282828u, "BubbleComponent::backgroundColourId" },
        { juce::BubbleComponent::outlineColourId, 0xff7a7a7au, "BubbleComponent::outlineColourId" },
        { juce::TooltipWindow::textColourId, 0xffa6a6a6u, "TooltipWindow::textColourId" },
    };
    for (const auto& c : ids)
    {
        // JUCE answers black for an id that was never set, so a missing entry is told apart from a
        // wrong value by asking first whether the id is specified.
        EXPECT_TRUE (lf.isColourSpecified (c.id)) << c.name;
        EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb) << c.name;
    }

    struct TNamed { const char* name; juce::uint32 argb; };
    // Named colours are a second table, looked up by text instead of by id. Several names share
    // one value, so a change to one state's colour has to be made under that state's name.
    const TNamed names[] =
    {
        { "button-normal", 0xff7a7a7au },
        { "button-disabled", 0xff808080u },
        { "button-hover", 0xfffee600u },
        { "button-focused", 0xfffee600u },
        { "button-pushed", 0xfffee600u },
        { "button-outline-normal", 0xff555555u },
        { "button-outline-hover-pushed", 0xff000000u },
        { "button-outline-focused-normal", 0xff808080u },
        { "button-outline-focused-hover-pushed", 0xff000000u },
        { "button-text-normal", 0xff010101u },
        { "button-text-hover", 0xff010101u },
        { "button-text-pushed", 0xff010101u },
        { "button-text-disabled", 0xff808080u },
        { "radio-not-chosen", 0xff666666u },
        { "radio-not-chosen-inside", 0xff282828u },
        { "radio-chosen-outside", 0xffffffffu },
        { "radio-chosen-inside", 0xff000000u },
    };
    for (const auto& n : names)
        EXPECT_EQ (lf.GetNamedColour (n.name).getARGB(), n.argb) << n.name;
}

// Each drawing is done in a block of its own, so the graphics context is gone before the image is
// read, cleared or drawn on again.
TEST (OmbrixLookAndFeel, RadioTickBoxesComboProgressAndResizer)
{
    OmbrixLookAndFeel lf;
    juce::Component parent;
    juce::ToggleButton plain ("p"), radio ("r");
    parent.addAndMakeVisible (plain);
    parent.addAndMakeVisible (radio);
    // The group id is what makes the look and feel draw its own radio ring; the other toggle
    // button gets none and falls through to the framework's box.
    radio.setRadioGroupId (7);

    juce::Image image (juce::Image::ARGB, 30, 30, true);
    {
        juce::Graphics g (image);
        lf.drawTickBox (g, radio, 0, 0, 15, 15, true, true, false, false);
    }
    EXPECT_TRUE (Near (image.getPixelAt (3, 7), juce::Colour (0xfffbe400), 10));

    // Disabling the parent is enough, because a JUCE component counts as disabled when its parent
    // is.
    parent.setEnabled (false);
    image.clear (image.getBounds());
    {
        juce::Graphics g (image);
        // The enabled flag passed is still true, yet a duller ring is expected. The colour
        // therefore follows the component's own state and not the argument.
        lf.drawTickBox (g, radio, 0, 0, 15, 15, true, true, false, false);
    }
    EXPECT_TRUE (Near (image.getPixelAt (3, 7), juce::Colour (0xff9e8f20), 10));

    // Without a radio group the framework's tick box is drawn instead.
    image.clear (image.getBounds());
    {
        juce::Graphics g (image);
        lf.drawTickBox (g, plain, 0, 0, 15, 15, true, true, false, false);
    }
    EXPECT_FALSE (Near (image.getPixelAt (3, 7), juce::Colour (0xfffbe400), 10));

    juce::ComboBox combo;
    juce::Image comboImage (juce::Image::ARGB, 120, 29, true);
    {
        juce::Graphics g (comboImage);
        // The four zeros are the button's rectangle. The arrow strip is still expected at the
        // right end, so its place is worked out from the width and not from these arguments.
        lf.drawComboBox (g, 120, 29, false, 0, 0, 0, 0, combo);
    }
    EXPECT_TRUE (Near (comboImage.getPixelAt (5, 5), juce::Colour (0xffd3d3d3)));
    // 120 - 23 + 1 = 98: one column inside the 23 px strip at the right end, and two rows down,
    // clear of the arrow in its middle. The pressed state below is read at the same pixel.
    EXPECT_TRUE (Near (comboImage.getPixelAt (120 - 23 + 1, 2), juce::Colour (0xff79797a), 6));
    {
        juce::Graphics g (comboImage);
        lf.drawComboBox (g, 120, 29, true, 0, 0, 0, 0, combo);
    }
    EXPECT_TRUE (Near (comboImage.getPixelAt (120 - 23 + 1, 2), juce::Colour (0xfff9e800), 6));

    // The progress bar keeps a reference to this variable, so it has to be declared first and
    // outlive the bar.
    double progress = 1.0;
    juce::ProgressBar bar (progress);
    juce::Image barImage (juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g (barImage);
        lf.drawProgressBar (g, bar, 100, 20, 1.0, "");
    }
    // Even at full progress the leftmost column keeps the pale ground, while the rightmost one has
    // the yellow of the filled part.
    EXPECT_TRUE (Near (barImage.getPixelAt (0, 10), juce::Colour (0xffd3d3d3)));
    EXPECT_TRUE (Near (barImage.getPixelAt (99, 10), juce::Colour (0xfffee600)));

    juce::Image resizer (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (resizer);
        lf.drawStretchableLayoutResizerBar (g, 10, 10, true, false, false);
    }
    // An idle bar leaves the image untouched. The same image can therefore be used again for the
    // hovered bar, which fills it.
    EXPECT_EQ (resizer.getPixelAt (5, 5).getAlpha(), 0);
    {
        juce::Graphics g (resizer);
        lf.drawStretchableLayoutResizerBar (g, 10, 10, true, true, false);
    }
    EXPECT_TRUE (Near (resizer.getPixelAt (5, 5), juce::Colour (0xfffee600)));
}

// The same label is painted twice with nothing changed but the API level, so any difference
// between the two images comes from the level.
TEST (OmbrixLookAndFeel, MultiLineLabelFollowsApiLevel)
{
    OmbrixLookAndFeel lf;
    int level = 32;
    // The hook is static and shared by every look and feel. The lambda captures the level by
    // reference, so assigning the variable later is enough to change what the next paint sees.
    OmbrixLookAndFeel::EngineApiLevelHook() = [&level] { return level; };

    juce::Label label ("l", "Hello\nWorld");
    label.setLookAndFeel (&lf);
    // Without a border the text area is the whole 200 by 22 label, which keeps the row numbers
    // below simple.
    label.setBorderSize ({ 0, 0, 0, 0 });
    label.setSize (200, 22);
    label.setFont (juce::Font (14.0f));
    label.setJustificationType (juce::Justification::bottomLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.getProperties().set ("multiLine", "on");

    auto paintLabel = [&]
    {
        juce::Image image (juce::Image::ARGB, 200, 22, true);
        juce::Graphics g (image);
        lf.drawLabel (g, label);
        return image;
    };

    auto old = paintLabel();
    level = 33;
    auto current = paintLabel();
    // Cleared before the local level goes out of scope; a later label would otherwise call a
    // lambda with a dangling reference.
    OmbrixLookAndFeel::EngineApiLevelHook() = nullptr;

    // Two lines do not fit: level 32 keeps the first baseline one font height
    // below the top; level 33 sits the block's bottom on the area's bottom,
    // which lifts the first line above the top.
    auto oldTop = HighestInkRow (old, juce::Colours::white);
    // Two lines of 14 px need 28 px, but the label has 22. Set on the bottom, the block starts at
    // 22 - 28 = -6, so the first line is cut off by the top edge and its ink begins in row 0. With
    // the first baseline near row 14, the capital's top stays a few rows below the edge.
    auto currentTop = HighestInkRow (current, juce::Colours::white);
    EXPECT_GE (oldTop, 2);
    EXPECT_EQ (currentTop, 0);

    // A label with no border draws no outline.
    EXPECT_TRUE (Near (current.getPixelAt (0, 0), juce::Colours::black));
    label.setLookAndFeel (nullptr);
}

TEST (OmbrixLookAndFeel, TabsAndTitleBars)
{
    OmbrixLookAndFeel lf;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lf);
    bar.addTab ("One", juce::Colours::grey, -1);
    bar.addTab ("Two", juce::Colours::grey, -1);
    bar.addTab ("Three", juce::Colours::grey, -1);
    // The bounds give the tab buttons their sizes, and the images below are made from those sizes,
    // so this has to come before any painting.
    bar.setBounds (0, 0, 300, 30);
    bar.setCurrentTabIndex (1);

    // The hover state is passed in, while being the front tab is read from the bar. The middle tab
    // is yellow because it is current, the last one because it is drawn as hovered.
    auto paintTab = [&lf] (juce::TabBarButton& b, bool over)
    {
        juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
        juce::Graphics g (image);
        lf.drawTabButton (b, g, over, false);
        return image;
    };
    auto* first = bar.getTabButton (0);
    auto* middle = bar.getTabButton (1);
    auto* last = bar.getTabButton (2);
    auto firstImage = paintTab (*first, false);
    EXPECT_TRUE (Near (firstImage.getPixelAt (first->getWidth() / 2, 3), juce::Colour (0xff7a7a7a)));
    EXPECT_EQ (firstImage.getPixelAt (0, 0).getAlpha(), 0);                       // rounded top-left corner
    EXPECT_GT (firstImage.getPixelAt (first->getWidth() - 1, 0).getAlpha(), 200);  // square top-right corner
    EXPECT_TRUE (Near (paintTab (*middle, false).getPixelAt (middle->getWidth() / 2, 3), juce::Colour (0xfffee600)));
    auto lastImage = paintTab (*last, true);
    EXPECT_TRUE (Near (lastImage.getPixelAt (last->getWidth() / 2, 3), juce::Colour (0xfffee600)));
    EXPECT_EQ (lastImage.getPixelAt (last->getWidth() - 1, 0).getAlpha(), 0);
    bar.setLookAndFeel (nullptr);

    juce::DocumentWindow window ("Title", juce::Colours::black, juce::DocumentWindow::allButtons);
    juce::Image title (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (title);
        // The title may use 150 px from x = 4, so it ends by column 154. The sample at column 190
        // is thus plain bar, and the one at column 0 is the edge.
        lf.drawDocumentWindowTitleBar (window, g, 200, 24, 4, 150, nullptr, true);
    }
    EXPECT_TRUE (Near (title.getPixelAt (190, 12), juce::Colour (0xffbda800)));   // not the active window
    EXPECT_TRUE (Near (title.getPixelAt (0, 12), juce::Colour (0xff808080)));
}

// Pointer comparisons tell which face object was handed out; name, style and string width tell
// whether it is the same face as the framework's. Both are needed, since two objects can hold the
// same face.
TEST (OmbrixLookAndFeel, FacesMadeBesideTheFontLookThroughAreTheOnesTheFrameworkWouldChoose)
{
    // What the framework's own choice gives, before anything was preloaded.
    OmbrixLookAndFeel plain;
    struct TCase { int style; const char* styleName; };
    const TCase cases[] = { { juce::Font::plain, "Regular" }, { juce::Font::bold, "Bold" } };
    std::map<juce::String, juce::Typeface::Ptr> expected;
    // A look and feel takes the preloaded faces when it first uses a font. This one must have that
    // first use before the preload starts, so that its later answers remain the framework's own
    // and can serve as the reference.
    for (const auto& c : cases)
        expected[c.styleName] = plain.getTypefaceForFont (juce::Font (14.0f, c.style));

    // Made while the look-through may still run: the look and feel takes the
    // faces at the first use of a font, which may come on any thread.
    FontListPreload::Start();
    OmbrixLookAndFeel preloaded;
    juce::Typeface::Ptr fromWorker;
    // Both threads ask for the same plain font at about the same time, so either may be the one
    // that takes the faces. The result is written through a reference and must not be read before
    // the join.
    std::thread worker ([&] { fromWorker = preloaded.getTypefaceForFont (juce::Font (14.0f, juce::Font::plain)); });
    const auto fromMessageThread = preloaded.getTypefaceForFont (juce::Font (14.0f, juce::Font::plain));
    worker.join();
    EXPECT_EQ (fromWorker.get(), fromMessageThread.get()) << "one take, whichever thread came first";

    const juce::String text ("Module Library Wg");
    for (const auto& c : cases)
    {
        const juce::Font font (14.0f, c.style);
        auto face = preloaded.getTypefaceForFont (font);
        ASSERT_NE (face, nullptr) << c.styleName;
        EXPECT_NE (face.get(), expected[c.styleName].get()) << "made beside the look-through, not again";
        EXPECT_EQ (face->getName(), expected[c.styleName]->getName()) << c.styleName;
        EXPECT_EQ (face->getStyle(), expected[c.styleName]->getStyle()) << c.styleName;
        EXPECT_EQ (face->getStringWidth (text), expected[c.styleName]->getStringWidth (text)) << c.styleName;
    }

    // A font left in the default style (a graphics context's own) gets the
    // framework's face for it, the plain one made beside the look-through
    // when they are the same.
    const juce::Font defaultStyle;
    // The default style need not be called Regular, so the expected face is asked for and not
    // assumed. The two requests must share one object just when the styles agree.
    const auto expectedDefault = plain.getTypefaceForFont (defaultStyle);
    const auto defaultFace = preloaded.getTypefaceForFont (defaultStyle);
    ASSERT_NE (defaultFace, nullptr);
    EXPECT_EQ (defaultFace->getName(), expectedDefault->getName());
    EXPECT_EQ (defaultFace->getStyle(), expectedDefault->getStyle());
    EXPECT_EQ (defaultFace->getStringWidth (text), expectedDefault->getStringWidth (text));
    if (expectedDefault->getStyle() == expected["Regular"]->getStyle())
        EXPECT_EQ (defaultFace.get(), preloaded.getTypefaceForFont (juce::Font (14.0f, juce::Font::plain)).get());

    // Taken once; other faces and styles are the framework's choice.
    EXPECT_TRUE (FontListPreload::TakeSansSerifFaces().empty());
    // No italic face is preloaded, so there is no object to tell apart and the style alone is
    // compared.
    const juce::Font italic (14.0f, juce::Font::italic);
    EXPECT_EQ (preloaded.getTypefaceForFont (italic)->getStyle(), plain.getTypefaceForFont (italic)->getStyle());
    const juce::Font mono (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain);
    const auto expectedMono = plain.getTypefaceForFont (mono);
    const auto monoFace = preloaded.getTypefaceForFont (mono);
    ASSERT_NE (monoFace, nullptr);
    EXPECT_NE (monoFace.get(), expectedMono.get()) << "the monospaced face made beside the look-through";
    EXPECT_EQ (monoFace->getName(), expectedMono->getName());
    EXPECT_EQ (monoFace->getStyle(), expectedMono->getStyle());
    EXPECT_EQ (monoFace->getStringWidth (text), expectedMono->getStringWidth (text));
    // The face was handed over when the look and feel took it, so a second take finds nothing.
    EXPECT_EQ (FontListPreload::TakeMonospacedFace(), nullptr);
    const juce::Font boldMono (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::bold);
    EXPECT_EQ (preloaded.getTypefaceForFont (boldMono)->getStyle(), plain.getTypefaceForFont (boldMono)->getStyle());

    // A drawing's generic family (an SVG's font-family) names no installed
    // family: it gets the platform's own face, the one made at start-up.
    struct TGeneric { const char* name; int style; juce::Font platformFont; };
    // The capitals in the second name check that generic names are matched without regard to case,
    // and its bold style that the style is carried over to the platform's font.
    const TGeneric generics[] = {
        { "sans-serif", juce::Font::plain, juce::Font (14.0f, juce::Font::plain) },
        { "Sans-Serif", juce::Font::bold, juce::Font (14.0f, juce::Font::bold) },
        { "monospace", juce::Font::plain, mono },
    };
    for (const auto& g : generics)
    {
        const juce::Font font (g.name, 14.0f, g.style);
        // Equal pointers mean that the generic name led to the very object used for the platform
        // font, so no second copy of the face was made.
        EXPECT_EQ (preloaded.getTypefaceForFont (font).get(), preloaded.getTypefaceForFont (g.platformFont).get()) << g.name;
        const auto framework = plain.getTypefaceForFont (font);
        ASSERT_NE (framework, nullptr) << g.name;
        EXPECT_EQ (framework->getName(), plain.getTypefaceForFont (g.platformFont)->getName()) << g.name;
    }
    const juce::Font serif ("serif", 14.0f, juce::Font::plain);
    EXPECT_EQ (plain.getTypefaceForFont (serif)->getName(),
               plain.getTypefaceForFont (juce::Font (juce::Font::getDefaultSerifFontName(), 14.0f, juce::Font::plain))->getName());
}

namespace
{
// Leftmost and rightmost columns and the highest and lowest rows that hold
// the colour; all -1 when none does.
struct InkBox { int left = -1, right = -1, top = -1, bottom = -1; };
// Returns the smallest box around all matching pixels. For hits at (5, 2) and (3, 4), given as
// column and row, it is left 3, right 5, top 2, bottom 4.
InkBox FindInk (const juce::Image& image, juce::Colour ink, int tolerance = 60)
{
    InkBox box;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (Near (image.getPixelAt (x, y), ink, tolerance))
            {
                // The start value -1 is below every column, so a plain minimum would never leave
                // it; the first hit has to replace it. The maximum for the right side needs no
                // such case.
                box.left = box.left < 0 ? x : juce::jmin (box.left, x);
                box.right = juce::jmax (box.right, x);
                // Rows are visited from the top down, so the first hit fixes the top and the
                // latest one is the bottom.
                box.top = box.top < 0 ? y : box.top;
                box.bottom = y;
            }
    return box;
}
}

// Labels as a module's text labels draw them: half alpha when disabled, the
// outline as thick as the border's top, as many lines as the height holds;
// a multi-line label of an old module moved down to the bottom, and of a
// current one placed by its justification.
TEST (OmbrixLookAndFeel, LabelsFadeOutlineWrapAndPlaceTheirText)
{
    OmbrixLookAndFeel lf;
    juce::Component parent;
    juce::Label label ("l", "Hello World");
    parent.addAndMakeVisible (label);
    label.setLookAndFeel (&lf);
    label.setFont (juce::Font (14.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::outlineColourId, juce::Colour (0xffff0000));
    label.setJustificationType (juce::Justification::centred);
    const auto paintLabel = [&] (int w, int h)
    {
        // The size is set before drawing because the text is laid out in the label's current
        // bounds, and it has to match the image.
        label.setSize (w, h);
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        lf.drawLabel (g, label);
        return image;
    };

    // Two lines where two fit (and the text may not be squeezed).
    label.setBorderSize ({ 0, 0, 0, 0 });
    label.setMinimumHorizontalScale (1.0f);
    auto wrapped = FindInk (paintLabel (60, 44), juce::Colours::white);
    // Two lines of 14 px centred in 44 px span rows 8 to 36, so ink starts above row 14 and
    // reaches below row 30. A single line would span rows 15 to 29 and fail both checks.
    EXPECT_LT (wrapped.top, 14);
    EXPECT_GT (wrapped.bottom, 30);

    // The outline in the outline colour, 2 px for a border top of 2; faded
    // to half when the parent is disabled, the text too.
    label.setBorderSize ({ 2, 2, 2, 2 });
    auto outlined = paintLabel (120, 30);
    // A border top of 2 covers rows 0 and 1, so row 2 is the first one of background. The colours
    // are compared exactly, since the edge lies on a whole pixel.
    EXPECT_EQ (outlined.getPixelAt (60, 1).getARGB(), 0xffff0000u);
    EXPECT_EQ (outlined.getPixelAt (60, 2).getARGB(), 0xff000000u);
    parent.setEnabled (false);
    auto faded = paintLabel (120, 30);
    // Red at half alpha over the black ground is 255 / 2, about 128 or hex 80. The text turns mid
    // grey in the same way, too far from white to be found, hence the -1 in the next check.
    EXPECT_TRUE (Near (faded.getPixelAt (60, 1), juce::Colour (0xff800000), 4)) << faded.getPixelAt (60, 1).toDisplayString (true);
    EXPECT_EQ (FindInk (faded, juce::Colours::white, 30).top, -1);
    // Enabled again, because the checks that follow look for full white text.
    parent.setEnabled (true);

    // Multi-line: an old module's short text sits on the bottom.
    int level = 32;
    OmbrixLookAndFeel::EngineApiLevelHook() = [&level] { return level; };
    label.setBorderSize ({ 0, 0, 0, 0 });
    label.getProperties().set ("multiLine", "on");
    label.setText ("Hi", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::bottomLeft);
    // One line of 14 px at the bottom of 60 px starts at row 46. Placed at the top or in the
    // middle, it would begin well above row 40.
    EXPECT_GT (FindInk (paintLabel (200, 60), juce::Colours::white).top, 40);

    // A current module's text placed by the justification's horizontal part.
    level = 33;
    label.setText ("Hi there", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    auto centred = FindInk (paintLabel (200, 40), juce::Colours::white);
    // The last column is 199, so 199 minus the rightmost ink is the right margin. Centred text has
    // equal margins, give or take 3 px for the glyphs' own side spacing.
    EXPECT_NEAR (centred.left, 199 - centred.right, 3);
    label.setJustificationType (juce::Justification::centredRight);
    EXPECT_GE (FindInk (paintLabel (200, 40), juce::Colours::white).right, 196);
    label.setText ("aa bb cc dd ee ff gg hh ii jj kk", juce::dontSendNotification);
    label.setJustificationType (juce::Justification (juce::Justification::horizontallyJustified | juce::Justification::top));
    auto spread = paintLabel (120, 60);
    // Cut to a little more than one line's height, so that the first line is what gets measured.
    // The last line of justified text is usually not stretched and would say nothing.
    auto firstLine = FindInk (spread.getClippedImage ({ 0, 0, 120, 18 }), juce::Colours::white);
    EXPECT_GE (firstLine.right, 116);
    // Cleared for the same reason as in the API level test: the lambda refers to a local variable
    // of this one.
    OmbrixLookAndFeel::EngineApiLevelHook() = nullptr;
    label.setLookAndFeel (nullptr);
}

// Round buttons' corners, hover outline and text colours; a radio button's
// hover ring; the progress bar's text; a resizer bar being dragged; a
// tab's text centred in its inset; and the framework default given up when
// a host look and feel goes.
TEST (OmbrixLookAndFeel, RoundButtonsRadiosBarsTabsAndTheDefault)
{
    OmbrixLookAndFeel lf;
    juce::Component parent;
    juce::TextButton round ("MMMM");
    parent.addAndMakeVisible (round);
    round.setSize (120, 40);
    round.getProperties().set ("style", "round");
    round.getProperties().set ("curveSize", 12);
    auto bigCorner = PaintButton (lf, round, false, false);
    round.getProperties().remove ("curveSize");
    auto idle = PaintButton (lf, round, false, false);
    // A larger radius cuts more away near the corner, so the pixel at (1, 1) is fainter with a
    // curve size of 12 than with the fallback used once the property is removed.
    EXPECT_GT (idle.getPixelAt (1, 1).getAlpha(), bigCorner.getPixelAt (1, 1).getAlpha() + 40) << "corner 1 without a size";
    EXPECT_TRUE (ImageHasColour (idle, juce::Colours::white, idle.getBounds(), 30));
    auto over = PaintButton (lf, round, true, false);
    // Row 0 is the outline's outer edge and may be partly covered, so its hue is compared with the
    // alpha forced to 1.
    EXPECT_TRUE (Near (over.getPixelAt (60, 0).withAlpha (1.0f), juce::Colour (0xff555555), 30))
        << over.getPixelAt (60, 0).toDisplayString (true);
    parent.setEnabled (false);
    auto disabled = PaintButton (lf, round, false, false);
    EXPECT_TRUE (ImageHasColour (disabled, juce::Colour (0xff808080), disabled.getBounds(), 20));
    // The white text seen while enabled must be gone, not just joined by grey.
    EXPECT_FALSE (ImageHasColour (disabled, juce::Colours::white, disabled.getBounds(), 30));
    parent.setEnabled (true);

    juce::ToggleButton radio ("r");
    parent.addAndMakeVisible (radio);
    radio.setRadioGroupId (3);
    juce::Image ring (juce::Image::ARGB, 15, 15, true);
    {
        juce::Graphics g (ring);
        // Not ticked, enabled, hovered, not pressed: hovering alone must turn the ring yellow.
        // Column 7 is the middle of the 15 px box, so row 0 there is the top of the ring.
        lf.drawTickBox (g, radio, 0, 0, 15, 15, false, true, true, false);
    }
    EXPECT_TRUE (Near (ring.getPixelAt (7, 0), juce::Colour (0xfffbe400), 40)) << ring.getPixelAt (7, 0).toDisplayString (true);

    double progress = 0.5;
    juce::ProgressBar bar (progress);
    juce::Image barImage (juce::Image::ARGB, 200, 20, true);
    {
        juce::Graphics g (barImage);
        g.setFont (14.0f);
        lf.drawProgressBar (g, bar, 200, 20, 0.5, "Uploading");
    }
    EXPECT_TRUE (ImageHasColour (barImage, juce::Colour (0xff010101), barImage.getBounds(), 40));

    juce::Image resizer (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (resizer);
        // Dragged but not hovered, as when the mouse gets ahead of the bar: dragging alone must
        // keep it filled.
        lf.drawStretchableLayoutResizerBar (g, 10, 10, true, false, true);
    }
    EXPECT_TRUE (Near (resizer.getPixelAt (5, 5), juce::Colour (0xfffee600)));

    juce::TabbedButtonBar tabs (juce::TabbedButtonBar::TabsAtTop);
    tabs.setLookAndFeel (&lf);
    tabs.addTab ("One", juce::Colours::grey, -1);
    tabs.addTab ("Middle", juce::Colours::grey, -1);
    tabs.addTab ("Three", juce::Colours::grey, -1);
    tabs.setBounds (0, 0, 400, 30);
    auto* middle = tabs.getTabButton (1);
    juce::Image tabImage (juce::Image::ARGB, middle->getWidth(), middle->getHeight(), true);
    {
        juce::Graphics g (tabImage);
        g.setFont (14.0f);
        lf.drawTabButton (*middle, g, false, false);
    }
    auto text = FindInk (tabImage, juce::Colour (0xff010101), 40);
    // Without ink both sides are -1 and the margin comparison would mean nothing, so the test
    // stops here.
    ASSERT_GE (text.left, 0);
    EXPECT_NEAR (text.left, middle->getWidth() - 1 - text.right, 3);
    tabs.setLookAndFeel (nullptr);

    {
        OmbrixLookAndFeel other;
        // The default is set to the first object while the second one is about to be destroyed.
        // Its destructor has to reset the default even though the default is another instance;
        // resetting it just for itself would fail the check below.
        juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    }
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&lf));
}
