/*
 * Builds the designer's skin on top of the host look and feel and draws the widgets that differ
 * from it. The constructor first loads the colour table, then reads colours back from itself to
 * fill the process-wide default list style, and last renders the arrow pictures that combo box
 * painting only has to scale. Window buttons receive their glyphs as paths in arbitrary units,
 * which the button fits to its own height when it paints. Two static hooks let other code classify
 * buttons and property rows, so the drawing here needs no knowledge of their classes.
 */
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "host/ui/HostDrawingHelpers.h"
#include "ui/lookandfeel/DesignerColours.h"
#include "ui/lookandfeel/ListboxAppearance.h"

namespace
{
// Renders one arrow picture in memory. State 2 fills the ground yellow, state 1 keeps the grey
// ground and adds a yellow frame 2 pixels wide, and any other value gives the plain grey one.
juce::Image MakeArrowImage (int state)
{
    juce::Image image (juce::Image::ARGB, 29, 29, true);
    juce::Graphics g (image);
    juce::Colour ground = state == 2 ? juce::Colour (0xfff9e800) : juce::Colour (0xff79797a);
    g.fillAll (ground);
    if (state == 1)
    {
        g.setColour (juce::Colour (0xfff9e800));
        g.drawRect (0, 0, 29, 29, 2);
    }
    // The outline runs along the lower edge of a "v" from its tip at the bottom, then back along
    // the upper edge through the inner corner at (14.5, 17.1). It is a closed band, not a line,
    // because it is filled.
    juce::Path chevron;
    chevron.startNewSubPath (14.5f, 21.34f);
    chevron.lineTo (4.94f, 11.78f);
    chevron.lineTo (7.06f, 9.66f);
    chevron.lineTo (14.5f, 17.1f);
    chevron.lineTo (21.94f, 9.66f);
    chevron.lineTo (24.06f, 11.78f);
    chevron.closeSubPath();
    g.setColour (juce::Colour (0xff010101));
    g.fillPath (chevron);
    return image;
}

// The thickness of 0.15 is in the same units as the lines, so it suits glyphs laid out in a 1 x 1
// square: the stroke is about 15% of the glyph's side at whatever size the button draws it.
juce::Path LineShape (std::initializer_list<juce::Line<float>> lines)
{
    juce::Path shape;
    for (auto& l : lines)
        shape.addLineSegment (l, 0.15f);
    return shape;
}

}

//==============================================================================
TrellaneLookAndFeel_DocumentWindowButton::TrellaneLookAndFeel_DocumentWindowButton (const juce::String& name,
                                                                                     juce::Colour c,
                                                                                     const juce::Path& normal,
                                                                                     const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

// Highlighting swaps the two colours: the ground takes the glyph colour and the glyph takes the
// background colour. The background is filled first in any case, because the glyph colour is
// translucent while the button is down or disabled and must blend with something.
void TrellaneLookAndFeel_DocumentWindowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto background = findColour (CTrellaneLookAndFeel::titleBarButtonBackgroundColourId);
    g.fillAll (background);

    auto drawColour = (! isEnabled() || down) ? colour.withAlpha ((juce::uint8) 0x99) : colour;
    g.setColour (drawColour);
    if (highlighted)
    {
        g.fillAll();
        g.setColour (background);
    }

    auto& shape = getToggleState() ? toggledShape : normalShape;
    // The glyph square is 40% of the height, with a 30% margin above and below, and is centred
    // across the width. A button 50 wide and 30 high gets x = 10 + 9 = 19, y = 9 and a side of 12.
    const float h = (float) getHeight();
    const float side = juce::jmax (0.0f, h - 0.6f * h);
    juce::Rectangle<float> square ((float) ((getWidth() - getHeight()) / 2) + 0.3f * h, 0.3f * h, side, side);
    // An empty shape or a square without size gives no usable scale, so nothing is drawn then. The
    // fit keeps the shape's proportions, which is why paths in different units can share this
    // code.
    if (! g.getClipBounds().isEmpty() && ! shape.isEmpty() && side > 0.0f)
        g.fillPath (shape, shape.getTransformToScaleToFit (square, true));
}

//==============================================================================
std::function<bool (const juce::Button&)>& CTrellaneLookAndFeel::IsTitleBarBonusButtonHook()
{
    static std::function<bool (const juce::Button&)> hook;
    return hook;
}

std::function<bool (const juce::PropertyComponent&)>& CTrellaneLookAndFeel::UsesDesignerRowBackgroundHook()
{
    static std::function<bool (const juce::PropertyComponent&)> hook;
    return hook;
}

CTrellaneLookAndFeel::CTrellaneLookAndFeel()
{
    // The table has to go in before the style block below, which reads several of these ids back
    // through findColour.
    for (auto& c : DesignerColours::GetTable())
        setColour (c.first, juce::Colour (c.second));
    SetNamedColour ("button-text-disabled", juce::Colour (0xff4b4b4b));
    setColour (0x103e808, juce::Colour (0xffdad7ff));

    const std::pair<int, juce::uint32> codeColours[] = {
        { 0x1004500, 0xffffffff }, { 0x1004502, 0x6642a2c8 }, { 0x1004503, 0xff000000 }, { 0x1004504, 0xff5e6568 },
        { 0x1004505, 0xff42a2c8 }, { 0x1004506, 0xfff0f0f0 }, { 0x1004507, 0xffdcdcff }, { 0x1004508, 0xffff2d2d },
        { 0x1004509, 0xfffee600 }, { 0x100450a, 0xfffee600 },
    };
    for (auto& c : codeColours)
        setColour (c.first, juce::Colour (c.second));

    // Starting from the current default keeps the fields that are not assigned here, such as the
    // text and icon margins. Lists that copied the default before SetDefaultDropdownStyle runs
    // keep their old values.
    auto style = GetDefaultDropdownStyle();
    style.backgroundColour = findColour (juce::ListBox::backgroundColourId).getARGB();
    style.textColour = findColour (juce::ListBox::textColourId).getARGB();
    style.selectedColour = findColour (0x1032802).getARGB();
    style.selectedTextColour = findColour (0x1032803).getARGB();
    style.outlineColour = findColour (juce::ListBox::outlineColourId).getARGB();
    style.alternateRowColour = findColour (0x1032801).getARGB();
    style.rowColour = findColour (0x1032800).getARGB();
    style.horizontalMargin = 8;
    style.verticalMargin = 2;
    style.outlineThickness = 1;
    style.multipleSelection = false;
    style.reservedFlag = true;
    style.alternateRowColours = false;
    style.dragAllSelectedRows = false;
    style.typefaceName = juce::Font::getDefaultSansSerifFontName();
    // GetDropdownRowHeight adds this height to the margins, so a text row becomes 14 + 2 * 2 = 18
    // pixels high.
    style.fontHeight = 14.0f;
    SetDefaultDropdownStyle (style);

    for (int state = 0; state < 3; ++state)
        comboArrowImages[state] = MakeArrowImage (state);
}

CTrellaneLookAndFeel::~CTrellaneLookAndFeel() = default;

// A state outside 0 to 2 draws nothing, which also guards the array index. The picture is
// stretched without keeping its proportions, so a narrow area squeezes the arrow.
void CTrellaneLookAndFeel::DrawComboArrow (juce::Graphics& g, int state, juce::Rectangle<int> area) const
{
    if (state < 0 || state > 2 || area.isEmpty())
        return;
    g.drawImage (comboArrowImages[state], area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void CTrellaneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool over, bool down)
{
    // A disabled bonus button of a pane title bar keeps its plain outline
    // even while it holds the focus.
    const bool bonusDisabled = ! b.isEnabled() && IsTitleBarBonusButtonHook() && IsTitleBarBonusButtonHook() (b);
    DrawTextButtonBackground (g, b, over, down, b.hasKeyboardFocus (true) && ! bonusDisabled);
}

// The colour is settled in steps, and a later step wins: first the state, with pushed ahead of
// hover, then white for a round-style button at rest, and last the button's own "textColor"
// property. That property therefore overrides the disabled and pushed colours as well.
void CTrellaneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    juce::Colour colour;
    if (! b.isEnabled() && IsTitleBarBonusButtonHook() && IsTitleBarBonusButtonHook() (b))
        colour = GetNamedColour ("button-text-disabled");
    else
        colour = GetNamedColour (down ? "button-text-pushed" : over ? "button-text-hover" : "button-text-normal");

    if (IsRoundStyle (b) && ! over && ! down)
        colour = juce::Colour (0xffffffff);

    auto text = b.getProperties()["textColor"].toString();
    if (text.isNotEmpty())
        colour = HostDrawing::ColourFromHexText (text);

    g.setColour (colour);
    g.drawFittedText (b.getButtonText(), b.getLocalBounds(), juce::Justification::centred, 1);
}

void CTrellaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                         int, int buttonY, int, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    const int aw = comboArrowWidth, ah = comboArrowHeight;
    // The arrow area ends flush with the right edge and is 6 pixels narrower than the nominal
    // arrow width. With the default 29 x 29, a box of 100 x 30 gets x = 77, y = 1, width 23 and
    // height 29.
    juce::Rectangle<int> arrow (width - aw + 6, height / 2 - ah / 2, aw - 6, ah);
    DrawComboArrow (g, isButtonDown ? 2 : 0, arrow);

    if (box.hasKeyboardFocus (true))
    {
        g.setColour (findColour (comboFocusOutlineColourId));
        // The focus frame takes its horizontal extent from the arrow area above but its vertical
        // extent from the button bounds passed in, so the two can differ in height.
        g.drawRect (juce::Rectangle<int> (arrow.getX(), buttonY, arrow.getWidth(), buttonH).toFloat(), 1.5f);
    }
}

void CTrellaneLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                       int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                       bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    const bool isActive = window.isActiveWindow();
    if (dynamic_cast<juce::DialogWindow*> (&window) != nullptr)
        g.setColour (findColour (dialogTitleBarColourId));
    else
        g.setColour (getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground));
    g.fillAll();

    juce::Font font ((float) h * 0.65f, juce::Font::plain);
    g.setFont (font);

    int textW = font.getStringWidth (window.getName());
    int iconW = 0, iconH = 0;
    if (icon != nullptr)
    {
        iconH = (int) font.getHeight();
        // The icon is scaled to the text height with its proportions kept, plus 4 pixels of gap.
        // For h = 30 the font is 19.5 high and iconH is 19, so a 64 x 32 icon takes 38 + 4 = 42
        // pixels.
        iconW = icon->getWidth() * iconH / juce::jmax (1, icon->getHeight()) + 4;
    }

    textW = juce::jmin (titleSpaceW, textW + iconW);
    // The title is centred in the whole bar, not in the title space, then pushed left if it would
    // pass the end of that space. With w = 400, a space from 10 to 210 and textW = 180, the centre
    // gives 110, and the shift makes it 30.
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (icon != nullptr)
    {
        // The opacity applies to the icon alone: the setColour call that follows replaces it, so
        // the text of an inactive window is not dimmed.
        g.setOpacity (isActive ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    if (window.isColourSpecified (juce::DocumentWindow::textColourId) || isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    else
        g.setColour (getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::defaultText));

    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

// Returns a new button that the caller has to own, or null for a type other than the three
// handled. Close and minimise pass the same shape twice, so their toggle state does not change the
// glyph.
juce::Button* CTrellaneLookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        auto shape = LineShape ({ { 0.0f, 0.0f, 1.0f, 1.0f }, { 1.0f, 0.0f, 0.0f, 1.0f } });
        return new TrellaneLookAndFeel_DocumentWindowButton ("close", findColour (closeButtonColourId), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        auto shape = LineShape ({ { 0.0f, 0.5f, 1.0f, 0.5f } });
        return new TrellaneLookAndFeel_DocumentWindowButton ("minimise", juce::Colour (0xffaa8811), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        auto shape = LineShape ({ { 0.5f, 0.0f, 0.5f, 1.0f }, { 0.0f, 0.5f, 1.0f, 0.5f } });
        juce::Path squares;
        // Two overlapping squares for the toggled state: an open outline for the rear one, which
        // stops where the front one begins, and a full rectangle for the front. These units are
        // about a hundred times those of the plus sign, which does not matter because paintButton
        // scales each shape to fit.
        squares.startNewSubPath (45.0f, 100.0f);
        squares.lineTo (0.0f, 100.0f);
        squares.lineTo (0.0f, 0.0f);
        squares.lineTo (100.0f, 0.0f);
        squares.lineTo (100.0f, 45.0f);
        squares.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        // The button fills its shapes, so the path is replaced by the outline of its stroke.
        // Without this the squares would appear as solid blocks.
        juce::PathStrokeType (30.0f).createStrokedPath (squares, squares);
        return new TrellaneLookAndFeel_DocumentWindowButton ("maximise", juce::Colour (0xff0a830a), shape, squares);
    }
    return nullptr;
}

int CTrellaneLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    juce::Font font ((float) tabDepth * 0.6f);
    int width = (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()));
    width += 2 * getTabButtonOverlap (tabDepth) + 24;

    // An extra component adds its size along the bar, which is its height when the bar is
    // vertical.
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // For a depth of 30 the width stays between 60 and 240, whatever the length of the text.
    return juce::jlimit (tabDepth * 2, tabDepth * 8, width);
}

void CTrellaneLookAndFeel::drawPropertyComponentBackground (juce::Graphics& g, int width, int height,
                                                            juce::PropertyComponent& component)
{
    const bool designerRow = UsesDesignerRowBackgroundHook() && UsesDesignerRowBackgroundHook() (component);
    g.setColour (designerRow ? component.findColour (propertyRowBackgroundColourId)
                             : component.findColour (juce::PropertyComponent::backgroundColourId));
    // The last pixel row is left unpainted, so what lies behind shows as a thin line between rows.
    // The separator below stops at the same height.
    g.fillRect (0, 0, width, height - 1);

    const float x = (float) getPropertyComponentContentPosition (component).getX() - 0.5f;
    g.setColour (findColour (propertySeparatorColourId));
    g.drawLine (x, 0.0f, x, (float) (height - 1), 0.5f);
}

void CTrellaneLookAndFeel::drawPropertyComponentLabel (juce::Graphics& g, int, int height, juce::PropertyComponent& component)
{
    auto colour = component.findColour (juce::PropertyComponent::labelTextColourId);
    g.setColour (component.isEnabled() ? colour : colour.withMultipliedAlpha (0.6f));
    g.setFont ((float) juce::jmin (height, 24) * 0.65f);

    auto content = getPropertyComponentContentPosition (component);
    // A tenth of the width, but at most 10 pixels: 6 for a component 60 wide, 10 from a width of
    // 100 on. The indent is taken off both sides of the label, so content starting at x = 120
    // leaves 100 pixels of text with an indent of 10.
    const int indent = juce::jmin (component.getWidth() / 10, 10);
    g.drawFittedText (component.getName(), indent, content.getY(), content.getX() - 2 * indent, content.getHeight(),
                      juce::Justification::centredLeft, 2);
}
