/*
 * Paints the host's JUCE widgets in a yellow, grey and black style. The constructor fills JUCE's
 * colour ids and a second table of named colours, and parses the small SVG drawings for radio
 * buttons and combo arrows; the draw methods then pick from these by enabled, hover and pressed
 * state. Fonts take a separate path: the first request for a typeface or for the menu font runs
 * TakeFonts, which does its work once and fills the fields that later requests read. Multi-line
 * labels also consult two replaceable hooks to choose between two ways of placing text. The
 * destructor resets JUCE's default look and the shared pointer, so deleting the shared instance
 * leaves neither pointing at it.
 */
#include "host/ui/OmbrixLookAndFeel.h"
#include "host/ui/HostDrawingHelpers.h"
#include "host/ui/SafeDialog.h"
#include "host/ui/FontListPreload.h"
#include <array>

namespace
{
// The generic families that drawings name, and the platform's faces they
// stand for.
const std::array<std::pair<juce::String, juce::String>, 3>& GenericFamilies()
{
    // Built on the first call and kept from then on. The left names are matched against a font's
    // family name without regard to case, and the right names replace them in getTypefaceForFont.
    static const std::array<std::pair<juce::String, juce::String>, 3> families { {
        { "sans-serif", juce::Font::getDefaultSansSerifFontName() },
        { "serif", juce::Font::getDefaultSerifFontName() },
        { "monospace", juce::Font::getDefaultMonospacedFontName() },
    } };
    return families;
}

// Drawn in the 29 by 29 space of the combo arrow. %FILL% is a placeholder that must be replaced
// before the text is parsed, as it is no colour.
const char* const chevron = "<polygon points=\"14.5,21.34 4.94,11.78 7.06,9.66 14.5,17.1 21.94,9.66 24.06,11.78\" fill=\"%FILL%\"/>";

juce::String ComboArrowSvg (int state)
{
    // State 0 is a flat grey square, 1 a grey square with a yellow frame, and any other value a
    // yellow square. The chevron is appended last so that it lies on top of the square.
    juce::String body;
    if (state == 0)
        body << "<rect x=\"0\" y=\"0\" width=\"29\" height=\"29\" fill=\"#79797a\"/>"
             << juce::String (chevron).replace ("%FILL%", "#000000");
    else if (state == 1)
        body << "<rect x=\"1\" y=\"1\" width=\"27\" height=\"27\" fill=\"#7a7a7a\"/>"
             << "<path d=\"M27,2V27H2V2H27m2-2H0V29H29V0Z\" fill=\"#f9e800\"/>"
             << juce::String (chevron).replace ("%FILL%", "#010101");
    else
        body << "<rect x=\"0\" y=\"0\" width=\"29\" height=\"29\" fill=\"#f9e800\"/>"
             << juce::String (chevron).replace ("%FILL%", "#010101");

    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 29 29\" width=\"29\" height=\"29\">"
           + body + "</svg>";
}

juce::String RadioChosenSvg (const juce::String& circleColour)
{
    // The tick is an open line with no fill, painted over the disc. The colour goes into the
    // markup as it stands, so it must be valid SVG colour text.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 15 15\" width=\"15\" height=\"15\">"
           "<circle cx=\"7.5\" cy=\"7.5\" r=\"7.5\" fill=\"" + circleColour + "\"/>"
           "<polyline points=\"5.06,7.13 6.94,9.06 10.13,5.69\" fill=\"none\" stroke=\"#060606\" stroke-miterlimit=\"10\"/>"
           "</svg>";
}

juce::String RadioUnchosenSvg (const juce::String& ringColour)
{
    // The path holds two circles, of radius 6.5 and 7.5, traced in opposite directions. The inner
    // one therefore stays a hole, and a ring one unit wide remains over the dark disc.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 15 15\" width=\"15\" height=\"15\">"
           "<circle cx=\"7.5\" cy=\"7.5\" r=\"7\" fill=\"#060606\"/>"
           "<path d=\"M7.5,1A6.5,6.5,0,1,1,1,7.5,6.51,6.51,0,0,1,7.5,1m0-1A7.5,7.5,0,1,0,15,7.5,7.5,7.5,0,0,0,7.5,0Z\" fill=\""
           + ringColour + "\"/></svg>";
}

bool HasFocusInside (const juce::Component& c)
{
    // The true argument also counts focus held by a child component, not just by the component
    // itself.
    return c.hasKeyboardFocus (true);
}
}

//==============================================================================
bool OmbrixLookAndFeel::SvgStateImages::SetSvg (int state, const juce::String& svgText)
{
    // There are four slots, 0 to 3; any other index is refused before it can reach the array.
    if (state < 0 || state > 3)
        return false;
    // The old drawing goes before the new text is parsed. Text that fails to parse thus leaves the
    // state empty and returns false, and the earlier picture does not come back.
    drawables[(size_t) state].reset();
    auto xml = juce::XmlDocument::parse (svgText);
    if (xml == nullptr)
        return false;
    auto drawable = juce::Drawable::createFromSVG (*xml);
    if (drawable == nullptr)
        return false;

    // getIntValue reads the leading digits, so "29" and "29px" both give 29, while a missing
    // attribute gives 0 and leads to the fallback below.
    auto w = xml->getStringAttribute ("width").getIntValue();
    auto h = xml->getStringAttribute ("height").getIntValue();
    if (w <= 0 || h <= 0)
    {
        // Without a usable width and height, the extent of the drawn shapes stands in, rounded to
        // whole units.
        auto box = drawable->getDrawableBounds();
        w = juce::roundToInt (box.getWidth());
        h = juce::roundToInt (box.getHeight());
    }
    // One size serves all the states of the set, and the last successful call decides it. Drawings
    // put into the same set should therefore share one size, or Draw will scale the others by the
    // wrong box.
    defaultSize = { 0, 0, w, h };
    drawables[(size_t) state] = std::move (drawable);
    return true;
}

void OmbrixLookAndFeel::SvgStateImages::Draw (juce::Graphics& g, int state, juce::Rectangle<float> target) const
{
    // A state without a drawing paints nothing, so callers need not check for it first.
    if (! HasState (state) || target.isEmpty())
        return;
    auto& d = *drawables[(size_t) state];
    auto source = defaultSize.toFloat();
    // An empty source box has no area to map onto the target, so the drawing's own bounds are used
    // in its place.
    if (source.isEmpty())
        source = d.getDrawableBounds();
    // Three corner pairs fix the mapping, which stretches each axis on its own and does not keep
    // the proportions. A 15 by 15 drawing in a 30 by 15 target becomes twice as wide and no
    // taller.
    d.draw (g, 1.0f, juce::AffineTransform::fromTargetPoints (source.getTopLeft(), target.getTopLeft(),
                                                              source.getTopRight(), target.getTopRight(),
                                                              source.getBottomLeft(), target.getBottomLeft()));
}

//==============================================================================
OmbrixLookAndFeel::OmbrixLookAndFeel()
{
    using namespace juce;
    // Values are ARGB, with the alpha byte first: 0xcc282828 is a partly transparent grey,
    // 0xff282828 a solid one. The SafeDialog title colours are read back by
    // drawDocumentWindowTitleBar.
    const std::pair<int, uint32> colours[] = {
        { ResizableWindow::backgroundColourId, 0xff282828 },
        { DocumentWindow::textColourId, 0xff010101 },
        { SafeDialog::backgroundColourId, 0xff282828 },
        { SafeDialog::titleBarColourId, 0xfffee600 },
        { SafeDialog::titleTextColourId, 0xff010101 },
        { AlertWindow::backgroundColourId, 0xff7a7a7a },
        { AlertWindow::textColourId, 0xffffffff },
        { TabbedComponent::backgroundColourId, 0xff282828 },
        { Toolbar::backgroundColourId, 0xff282828 },
        { TreeView::backgroundColourId, 0xff252525 },
        { ListBox::backgroundColourId, 0xff282828 },
        { ListBox::outlineColourId, 0xff7a7a7a },
        { ListBox::textColourId, 0xfffde718 },
        { TableHeaderComponent::textColourId, 0xffd3d3d3 },
        { TableHeaderComponent::backgroundColourId, 0xff7a7a7a },
        { TableHeaderComponent::outlineColourId, 0xffd3d3d3 },
        { TableHeaderComponent::highlightColourId, 0xff898958 },
        { TextButton::buttonColourId, 0xffd3d3d3 },
        { TextButton::buttonOnColourId, 0xfffee600 },
        { TextButton::textColourOffId, 0xff010101 },
        { TextButton::textColourOnId, 0xff010101 },
        { DrawableButton::textColourOnId, 0xfffee600 },
        { Label::textColourId, 0xffffffff },
        { Label::textWhenEditingColourId, 0xff010101 },
        { ComboBox::backgroundColourId, 0xffd3d3d3 },
        { ComboBox::textColourId, 0xff010101 },
        { ComboBox::outlineColourId, 0xffa6a6a6 },
        { PopupMenu::backgroundColourId, 0xff323232 },
        { PopupMenu::textColourId, 0xffffffff },
        { PopupMenu::headerTextColourId, 0xffffffff },
        { PopupMenu::highlightedBackgroundColourId, 0xfffee600 },
        { PopupMenu::highlightedTextColourId, 0xff010101 },
        { TextEditor::backgroundColourId, 0xffd3d3d3 },
        { TextEditor::textColourId, 0xff010101 },
        { TextEditor::highlightColourId, 0xfffee600 },
        { TextEditor::highlightedTextColourId, 0xff010101 },
        { TextEditor::outlineColourId, 0xff666666 },
        { TextEditor::focusedOutlineColourId, 0xff7a7a7a },
        { FileBrowserComponent::currentPathBoxBackgroundColourId, 0xffd3d3d3 },
        { FileBrowserComponent::currentPathBoxTextColourId, 0xff010101 },
        { FileBrowserComponent::filenameBoxBackgroundColourId, 0xffd3d3d3 },
        { FileBrowserComponent::filenameBoxTextColourId, 0xff010101 },
        { ScrollBar::backgroundColourId, 0xff282828 },
        { ScrollBar::thumbColourId, 0xff7a7a7a },
        { BubbleComponent::backgroundColourId, 0xcc282828 },
        { BubbleComponent::outlineColourId, 0xff7a7a7a },
        { TooltipWindow::textColourId, 0xffa6a6a6 },
    };
    for (auto& c : colours)
        setColour (c.first, Colour (c.second));

    // These names have no JUCE colour id and are looked up through GetNamedColour. A misspelt name
    // there raises no error but gives a transparent colour, so keep the keys in step with the draw
    // methods.
    const std::pair<const char*, uint32> named[] = {
        { "button-normal", 0xff7a7a7a },
        { "button-disabled", 0xff808080 },
        { "button-hover", 0xfffee600 },
        { "button-focused", 0xfffee600 },
        { "button-pushed", 0xfffee600 },
        { "button-outline-normal", 0xff555555 },
        { "button-outline-hover-pushed", 0xff000000 },
        { "button-outline-focused-normal", 0xff808080 },
        { "button-outline-focused-hover-pushed", 0xff000000 },
        { "button-text-normal", 0xff010101 },
        { "button-text-hover", 0xff010101 },
        { "button-text-pushed", 0xff010101 },
        { "button-text-disabled", 0xff808080 },
        { "radio-not-chosen", 0xff666666 },
        { "radio-not-chosen-inside", 0xff282828 },
        { "radio-chosen-outside", 0xffffffff },
        { "radio-chosen-inside", 0xff000000 },
    };
    for (auto& n : named)
        namedColours[n.first] = Colour (n.second);

    // The drawings hold no text: they are parsed while the fonts may still
    // be looked through.
    radioChosenImages.SetSvg (0, RadioChosenSvg ("#fbe400"));
    // The index follows the state worked out in drawTickBox: 0 idle, 1 hover, 2 pressed, 3
    // disabled.
    radioChosenImages.SetSvg (3, RadioChosenSvg ("#9e8f20"));
    radioUnchosenImages.SetSvg (0, RadioUnchosenSvg ("#fff"));
    radioUnchosenImages.SetSvg (1, RadioUnchosenSvg ("#fbe400"));
    // While an unchosen radio button is held down it shows the ticked drawing, a preview of what
    // releasing it will choose.
    radioUnchosenImages.SetSvg (2, RadioChosenSvg ("#fbe400"));
    radioUnchosenImages.SetSvg (3, RadioUnchosenSvg ("#808285"));

    // States 0 to 2 are filled; slot 3 gets no drawing here.
    for (int state = 0; state < 3; ++state)
        comboArrowImages.SetSvg (state, ComboArrowSvg (state));

    // The fonts are taken at their first use (TakeFonts), which may come well
    // after this while the program builds what draws no text.
}

void OmbrixLookAndFeel::TakeFonts()
{
    // Threads that arrive together wait here until the first has finished, so none sees
    // half-filled font fields. Nothing inside may call TakeFonts again, since a nested call_once
    // on the same flag would never return.
    std::call_once (fontsTaken, [this]
    {
        // The process's first use of fonts: the look-through begun at the
        // start ends first. Arial where it is installed; elsewhere the
        // platform's own sans-serif stays, since a missing face would draw no
        // text at all.
        FontListPreload::WaitUntilDone();
        // On some systems a family may really be called "serif" or "monospace". Such names are
        // noted so that getTypefaceForFont leaves them alone.
        const auto families = juce::Font::findAllTypefaceNames();
        for (auto& generic : GenericFamilies())
            if (families.contains (generic.first, true))
                installedGenericFamilies.add (generic.first);
        const bool hasArial = families.contains ("Arial", true);
        if (hasArial)
            setDefaultSansSerifTypefaceName ("Arial");
        // Taken after the wait above, when the look-through has ended. Sans-serif faces are looked
        // up later by style name; for monospace a single face is kept.
        preloadedFaces = FontListPreload::TakeSansSerifFaces();
        preloadedMonospacedFace = FontListPreload::TakeMonospacedFace();
        // The size is 15 in both cases. Without Arial the font names no family and so follows the
        // platform's default sans-serif.
        menuFont = hasArial ? juce::Font ("Arial", 15.0f, juce::Font::plain) : juce::Font (15.0f, juce::Font::plain);
    });
}

juce::Font OmbrixLookAndFeel::getPopupMenuFont()
{
    // menuFont has its proper value once TakeFonts has run, so this call must come before the
    // return.
    TakeFonts();
    return menuFont;
}

juce::Typeface::Ptr OmbrixLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The look-through's own threads get the platform's face at once.
    if (FontListPreload::IsPreloadThread())
        return juce::Font::getDefaultTypefaceForFont (font);
    // The check for preload threads has to stay ahead of this call. TakeFonts waits for the
    // look-through to end, so one of its threads entering here would be waiting for itself.
    TakeFonts();
    // A drawing's generic family (an SVG's font-family) names no installed
    // family: the framework would find no face for it and draw each character
    // through its fallback face. It stands for the platform's own face.
    for (auto& generic : GenericFamilies())
    {
        // A font asking for "Serif" matches "serif" here, unless a family of that name was found
        // installed; then the request goes on unchanged.
        if (font.getTypefaceName().equalsIgnoreCase (generic.first)
            && ! installedGenericFamilies.contains (font.getTypefaceName(), true))
        {
            // Working on a copy keeps the height and style of the request and changes just the
            // family name.
            juce::Font platformFont (font);
            platformFont.setTypefaceName (generic.second);
            // The second pass carries JUCE's own default name, which matches none of the generic
            // names. It therefore does not recurse again and can still reach the preloaded faces
            // below.
            return getTypefaceForFont (platformFont);
        }
    }
    // The preloaded faces answer just for the default sans-serif name. A style that is not among
    // them falls through to the framework's own lookup.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        const auto found = preloadedFaces.find (font.getTypefaceStyle());
        if (found != preloadedFaces.end())
            return found->second;
    }
    // The one preloaded monospaced face is the regular style, so bold or italic requests must go
    // on to the framework.
    if (preloadedMonospacedFace != nullptr && font.getTypefaceName() == juce::Font::getDefaultMonospacedFontName()
        && font.getTypefaceStyle() == "Regular")
        return preloadedMonospacedFace;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

OmbrixLookAndFeel::~OmbrixLookAndFeel()
{
    // With nullptr JUCE falls back to a built-in look, so components that use the default no
    // longer reach this object.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    SharedInstance() = nullptr;
}

OmbrixLookAndFeel*& OmbrixLookAndFeel::SharedInstance()
{
    // The pointer itself is returned by reference, so a caller can assign it as well as read it;
    // the destructor relies on this.
    static OmbrixLookAndFeel* shared = nullptr;
    return shared;
}

void OmbrixLookAndFeel::DeleteSharedInstance()
{
    // The destructor sets the pointer to null, so a second call finds nothing and does no harm.
    if (auto* shared = SharedInstance())
        delete shared;
}

std::function<int (const juce::Label&)>& OmbrixLookAndFeel::LabelApiLevelHook()
{
    // Empty until someone assigns a function through the returned reference.
    // DrawMultiLineLabelText tests it before calling.
    static std::function<int (const juce::Label&)> hook;
    return hook;
}

std::function<int()>& OmbrixLookAndFeel::EngineApiLevelHook()
{
    static std::function<int()> hook;
    return hook;
}

juce::Colour OmbrixLookAndFeel::GetNamedColour (const juce::String& name) const
{
    auto it = namedColours.find (name);
    // An unknown name gives full transparency, so a fill or outline in that colour leaves no mark.
    return it != namedColours.end() ? it->second : juce::Colour (0x00000000);
}

//==============================================================================
bool OmbrixLookAndFeel::IsRoundStyle (const juce::Component& c)
{
    // A component without the property yields an empty string and counts as not round.
    return c.getProperties()["style"].toString() == "round";
}

void OmbrixLookAndFeel::DrawRoundButtonBackground (juce::Graphics& g, juce::Button& button, bool over, bool down)
{
    // The radius comes from the button's "curveSize" property and is at least 1; a button without
    // it gets 0 raised to 1.
    auto corner = (float) juce::jmax (1.0, (double) button.getProperties().getWithDefault ("curveSize", 0));
    // Hover and press share one fill. At rest the button's own "backButtonColor" text decides.
    auto fill = (over || down) ? GetNamedColour ("button-pushed")
                               : HostDrawing::ColourFromHexText (button.getProperties()["backButtonColor"].toString());
    // One pixel is left free on every side so the outline, centred on this edge, is not clipped. A
    // 100 by 30 button gives 98 by 28 at (1, 1); the lower limit of 0 keeps tiny buttons from
    // getting a negative size.
    juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2),
                              (float) juce::jmax (0, button.getHeight() - 2));
    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);
    g.setColour (down ? juce::Colour (0xff000000) : over ? juce::Colour (0xff555555) : juce::Colour (0xffd3d3d3));
    g.drawRoundedRectangle (r, corner, 1.0f);
}

void OmbrixLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool over, bool down)
{
    // The colour handed in by the framework is ignored, as the fill comes from the named colours.
    // Focus is passed on as a plain flag, so DrawTextButtonBackground does not look it up itself.
    DrawTextButtonBackground (g, button, over, down, HasFocusInside (button));
}

void OmbrixLookAndFeel::DrawTextButtonBackground (juce::Graphics& g, juce::Button& button, bool over, bool down,
                                                  bool showFocus)
{
    const int w = button.getWidth(), h = button.getHeight();

    // Round buttons leave here, so neither the focus flag nor the toggle state changes how they
    // look.
    if (IsRoundStyle (button))
    {
        DrawRoundButtonBackground (g, button, over, down);
        return;
    }

    auto fill = GetNamedColour (down ? "button-pushed" : over ? "button-hover" : "button-normal");
    // A button that is switched on swaps the scheme: it rests in the pushed colour and drops to
    // the normal one while held down. Hover makes no difference to its fill.
    if (button.getToggleState())
        fill = GetNamedColour (down ? "button-normal" : "button-pushed");

    juce::Colour outline;
    if (showFocus)
        outline = GetNamedColour ((! down && ! over) ? "button-focused" : "button-outline-focused-hover-pushed");
    else
        outline = GetNamedColour ((! down && ! over) ? "button-outline-normal" : "button-outline-hover-pushed");

    g.setColour (fill);
    g.fillRect (0, 0, w, h);
    // The outline comes after the fill, which covers the same full rectangle and would otherwise
    // hide it.
    g.setColour (outline);
    g.drawRect (0, 0, w, h, 1);
}

void OmbrixLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down)
{
    auto colour = GetNamedColour (down ? "button-text-pushed" : over ? "button-text-hover" : "button-text-normal");
    // Round buttons have white text at rest, and the disabled colour overrides that and any hover
    // or press colour. Other buttons keep the state colour chosen above.
    if (IsRoundStyle (button))
    {
        if (! down && ! over)
            colour = juce::Colour (0xffffffff);
        if (! button.isEnabled())
            colour = GetNamedColour ("button-text-disabled");
    }
    // Applied last, so a "textColor" property on the button wins over every state, disabled
    // included.
    auto text = button.getProperties()["textColor"].toString();
    if (text.isNotEmpty())
        colour = HostDrawing::ColourFromHexText (text);

    g.setColour (colour);
    g.drawText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                juce::Justification::centred, true);
}

void OmbrixLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                     bool ticked, bool isEnabled, bool over, bool down)
{
    auto* toggle = dynamic_cast<juce::ToggleButton*> (&component);
    // Radio drawings are for toggle buttons in a radio group. Plain tick boxes, with group id 0,
    // and other components keep the standard JUCE look.
    if (toggle == nullptr || toggle->getRadioGroupId() == 0)
    {
        juce::LookAndFeel_V4::drawTickBox (g, component, x, y, w, h, ticked, isEnabled, over, down);
        return;
    }

    // Disabled outranks pressed, and pressed outranks hover. The numbers are the slots filled in
    // the constructor.
    int state = ! component.isEnabled() ? 3 : down ? 2 : over ? 1 : 0;
    // Rounding to whole pixels keeps the small drawing crisp: an x of 4.4 becomes 4.
    juce::Rectangle<float> target ((float) juce::roundToInt (x), (float) juce::roundToInt (y),
                                   (float) juce::roundToInt (w), (float) juce::roundToInt (h));
    (ticked ? radioChosenImages : radioUnchosenImages).Draw (g, state, target);
}

void OmbrixLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                      int, int, int, int, juce::ComboBox&)
{
    g.fillAll (pale);
    auto size = comboArrowImages.GetDefaultSize();
    const int aw = size.getWidth(), ah = size.getHeight();
    // The arrow sits flush with the right edge and is squeezed 6 pixels narrower than its drawing.
    // With the 29 by 29 arrow in a 100 by 30 box, it is 23 wide and 29 high at x 77, y 1.
    comboArrowImages.Draw (g, isButtonDown ? 2 : 0,
                           juce::Rectangle<int> (width - (aw - 6), height / 2 - ah / 2, aw - 6, ah).toFloat());
}

void OmbrixLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // During editing the text is left out here, so it does not show behind the editor; background
    // and border are still handled.
    if (! label.isBeingEdited())
    {
        // A disabled label has its alpha halved, for text and outline alike: 255 becomes 128, and
        // a colour that is already faint gets fainter in proportion.
        const float factor = label.isEnabled() ? 1.0f : 0.5f;
        auto font = getLabelFont (label);
        auto textColour = label.findColour (juce::Label::textColourId);
        g.setColour (textColour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (textColour.getAlpha() * factor))));
        g.setFont (font);

        if (label.getProperties()["multiLine"].toString() == "on")
        {
            DrawMultiLineLabelText (g, label, font);
        }
        else
        {
            auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
            // The line limit is how many font heights fit in the area, cut to a whole number and
            // at least 1. An area 50 high with a font of 15 allows 3 lines.
            g.drawFittedText (label.getText(), area, label.getJustificationType(),
                              juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                              label.getMinimumHorizontalScale());
        }

        // Sets the colour for the border drawn at the end of the method, so it has to follow the
        // text.
        auto outline = label.findColour (juce::Label::outlineColourId);
        g.setColour (outline.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (outline.getAlpha() * factor))));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    // The top border size serves as the thickness on all four sides, and 0 means no frame.
    if (label.getBorderSize().getTop() > 0)
        g.drawRect (label.getLocalBounds(), label.getBorderSize().getTop());
}

void OmbrixLookAndFeel::DrawMultiLineLabelText (juce::Graphics& g, juce::Label& label, const juce::Font& font)
{
    auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    auto justification = label.getJustificationType();

    juce::GlyphArrangement glyphs;
    // The y given here is a baseline, hence one font height below the top of the area. Lines wrap
    // at the area's width, and vertical placement follows below.
    glyphs.addJustifiedText (font, label.getText(), area.getX(), area.getY() + font.getHeight(),
                             area.getWidth(), justification, 0.0f);

    int level = -1;
    if (auto& hook = LabelApiLevelHook())
        level = hook (label);
    // A negative level, whether from a missing label hook or as its answer, means undecided, and
    // the engine hook is asked next. Without that hook the level is 33, which selects the second
    // placement.
    if (level < 0)
        level = EngineApiLevelHook() ? EngineApiLevelHook()() : 33;

    if (level <= 32)
    {
        auto box = glyphs.getBoundingBox (0, -1, true);
        // Up to level 32 text is shifted down only when it is shorter than the area. Text 20 high
        // in an area of 60 moves by 20 when centred and by 40 at the bottom; taller text keeps its
        // top and overflows below.
        if (area.getHeight() > box.getHeight())
        {
            if (justification.testFlags (juce::Justification::verticallyCentred))
                glyphs.moveRangeOfGlyphs (0, -1, 0.0f, (area.getHeight() - box.getHeight()) / 2.0f);
            else if (justification.testFlags (juce::Justification::bottom))
                glyphs.moveRangeOfGlyphs (0, -1, 0.0f, area.getHeight() - box.getHeight());
        }
    }
    else if (glyphs.getNumGlyphs() > 0)
    {
        // For centred and justified text the box leaves out white space, so spaces at a line's end
        // do not pull the visible text off centre.
        const bool horizontallySpread = justification.testFlags (juce::Justification::horizontallyCentred)
                                        || justification.testFlags (juce::Justification::horizontallyJustified);
        auto box = glyphs.getBoundingBox (0, -1, ! horizontallySpread);
        float dx = 0.0f, dy = 0.0f;

        // Above level 32 the whole block is moved as one, by the distance between its box and the
        // area. Left-aligned and justified text share the last branch.
        if (justification.testFlags (juce::Justification::horizontallyCentred))
            dx = area.getCentreX() - box.getCentreX();
        else if (justification.testFlags (juce::Justification::right))
            dx = area.getRight() - box.getRight();
        else
            dx = area.getX() - box.getX();

        // There is no height check here: centred text taller than the area sticks out equally at
        // top and bottom. Text with neither the top nor the bottom flag is centred.
        if (justification.testFlags (juce::Justification::top))
            dy = area.getY() - box.getY();
        else if (justification.testFlags (juce::Justification::bottom))
            dy = area.getBottom() - box.getBottom();
        else
            dy = area.getCentreY() - box.getCentreY();

        glyphs.moveRangeOfGlyphs (0, -1, dx, dy);

        // Spreading comes after the vertical move, because it reads the final baselines and puts
        // every line back at its own height.
        if (justification.testFlags (juce::Justification::horizontallyJustified))
        {
            int start = 0;
            const int n = glyphs.getNumGlyphs();
            while (start < n)
            {
                // Glyphs with the same baseline form one line. The end starts one past the start,
                // so the loop always moves forward, even for a line of one glyph.
                auto baseline = glyphs.getGlyph (start).getBaselineY();
                int end = start + 1;
                while (end < n && glyphs.getGlyph (end).getBaselineY() == baseline)
                    ++end;
                // The line's box starts one ascent above its baseline, which is where the top of
                // the text lies, and spans the full width of the area.
                glyphs.justifyGlyphs (start, end - start, area.getX(), baseline - font.getAscent(),
                                      area.getWidth(), font.getHeight(), juce::Justification::horizontallyJustified);
                start = end;
            }
        }
    }

    glyphs.draw (g);
}

void OmbrixLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                    int titleSpaceX, int titleSpaceW, const juce::Image*,
                                                    bool drawTitleTextOnLeft)
{
    // The yellow title bar turns to a darker shade when the window is not active.
    g.setColour (window.isActiveWindow() ? findColour (SafeDialog::titleBarColourId) : juce::Colour (0xffbda800));
    g.fillRect (0, 0, w, h);
    g.setColour (findColour (SafeDialog::titleTextColourId));
    g.drawText (window.getName(), titleSpaceX, 1, titleSpaceW, juce::jmax (0, h - 2),
                drawTitleTextOnLeft ? juce::Justification::centredLeft : juce::Justification::centred, true);
    g.setColour (juce::Colour (0xff808080));
    g.drawRect (0, 0, w, h, 1);
}

juce::Button* OmbrixLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // Other button types, such as minimise and maximise, get nullptr, so this look supplies a
    // close button alone.
    if (buttonType == juce::DocumentWindow::closeButton)
        return HostDrawing::CreateCloseButton();
    return nullptr;
}

void OmbrixLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool over, bool down)
{
    const int w = button.getWidth(), h = button.getHeight();
    const bool front = button.getToggleState();
    auto fill = GetNamedColour ((down || front) ? "button-pushed" : over ? "button-hover" : "button-normal");

    const int index = button.getIndex();
    const int count = button.getTabbedButtonBar().getNumTabs();
    const bool first = index == 0;
    // A single tab counts as first, not as last, so it takes the first tab's shape.
    const bool last = ! first && index == count - 1;

    juce::Colour outline;
    if (button.hasKeyboardFocus (false))
        outline = GetNamedColour ((! down && ! over) ? "button-outline-focused-normal" : "button-outline-focused-hover-pushed");
    else
        outline = GetNamedColour ((! down && ! over) ? "button-outline-normal" : "button-outline-hover-pushed");

    g.setColour (fill);
    if (first || last)
    {
        // The rectangle runs 5 pixels, the corner radius, past the bottom and past the inner side,
        // where clipping cuts off the rounding. For a tab 80 wide, the first spans 0 to 85 and the
        // last -5 to 80, so just the outer top corner looks round.
        juce::Rectangle<float> r (first ? 0.0f : -5.0f, 0.0f, (float) w + 5.0f, (float) h + 5.0f);
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (outline);
        g.drawRoundedRectangle (r, 5.0f, 1.0f);
    }
    else
    {
        g.fillRect (0, 0, w, h);
        g.setColour (outline);
        g.drawRect (0, 0, w, h, 1);
    }

    g.setColour (GetNamedColour (down ? "button-text-pushed" : over ? "button-text-hover" : "button-text-normal"));
    // The label keeps 4 pixels free on either side, and the width stops at 0 for tabs narrower
    // than 8.
    g.drawFittedText (button.getButtonText(), 4, 0, juce::jmax (0, w - 8), juce::jmax (0, h),
                      juce::Justification::centred, 1, 0.0f);
}

void OmbrixLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height,
                                         double progress, const juce::String& text)
{
    g.setColour (pale);
    g.fillRect (0, 0, width, height);
    // JUCE uses a negative progress for work of unknown length; that, like zero, shows the
    // background and text without a bar.
    if (progress > 0.0)
    {
        g.setColour (accent);
        // The fraction is cut to whole pixels: 0.25 of a width of 200 gives a bar 50 wide,
        // starting one pixel in from the left and top.
        g.fillRect (1, 1, (int) (width * progress), height - 1);
    }
    g.setColour (ink);
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
}

void OmbrixLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool,
                                                         bool isMouseOver, bool isMouseDragging)
{
    // At rest nothing is painted, so what lies behind the bar stays visible until the mouse is
    // over it or drags it.
    if (isMouseOver || isMouseDragging)
    {
        g.setColour (accent);
        g.fillRect (0, 0, w, h);
    }
}
