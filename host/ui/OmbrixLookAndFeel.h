#pragma once

#include "platform/JuceIncludes.h"
#include <functional>
#include <map>
#include <mutex>

// The host's look and feel: dark grey panels, light grey controls, a yellow
// accent and near-black text; named button colours, SVG combo arrows and radio
// images, a close button for document windows, and multi-line label drawing.
// The designer's look and feel derives from it. Message thread only.
class OmbrixLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Images of up to four states (normal, hover, pushed, disabled) made from
    // SVG text; an empty state draws nothing.
    class SvgStateImages
    {
    public:
        bool SetSvg (int state, const juce::String& svgText);
        void Draw (juce::Graphics& g, int state, juce::Rectangle<float> target) const;
        juce::Rectangle<int> GetDefaultSize() const noexcept { return defaultSize; }
        bool HasState (int state) const { return state >= 0 && state < 4 && drawables[(size_t) state] != nullptr; }

    private:
        std::unique_ptr<juce::Drawable> drawables[4];
        juce::Rectangle<int> defaultSize;
    };

    OmbrixLookAndFeel();
    ~OmbrixLookAndFeel() override;

    // The named colour, or transparent black for a name the table lacks.
    juce::Colour GetNamedColour (const juce::String& name) const;
    void SetNamedColour (const juce::String& name, juce::Colour colour) { namedColours[name] = colour; }

    // The process-wide shared host look and feel (nothing in the program sets
    // it); DeleteSharedInstance deletes what it points to without resetting it.
    static OmbrixLookAndFeel*& SharedInstance();
    static void DeleteSharedInstance();

    // Gives the API level of the module that owns a label (negative: none);
    // unset, or a negative answer, means the engine's current level.
    static std::function<int (const juce::Label&)>& LabelApiLevelHook();
    // The Java engine's API level; unset means the current level (above 32).
    static std::function<int()>& EngineApiLevelHook();

    // A sans-serif font of a style made beside the start-up's font
    // look-through gets that face (its glyphs are loaded already); any other
    // font the framework's own choice.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    int getDefaultScrollbarWidth() override { return 11; }
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool over, bool down) override
    {
        juce::LookAndFeel_V4::drawToggleButton (g, b, over, down);
    }
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    int getTabButtonSpaceAroundImage() override { return 0; }
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                          bool isMouseOver, bool isMouseDragging) override;

    // Draws a label's text wrapped and justified as a multi-line block.
    void DrawMultiLineLabelText (juce::Graphics&, juce::Label&, const juce::Font&);

    // A button whose "style" property is "round".
    static bool IsRoundStyle (const juce::Component&);
    // The rounded background of a round-style button: its "backButtonColor"
    // at rest, the pushed colour under the mouse, corners of "curveSize".
    void DrawRoundButtonBackground (juce::Graphics&, juce::Button&, bool over, bool down);
    // A text button's background, round or plain; a plain one gets the focus
    // outline colours when showFocus is true. drawButtonBackground shows focus
    // whenever the button or a component inside it has the keyboard focus; a
    // derived look and feel may decide otherwise and draw through this.
    void DrawTextButtonBackground (juce::Graphics&, juce::Button&, bool over, bool down, bool showFocus);

    SvgStateImages comboArrowImages;
    SvgStateImages radioChosenImages;
    SvgStateImages radioUnchosenImages;
    std::map<juce::String, juce::Colour> namedColours;

    const juce::Colour pale { 0xffd3d3d3 }, light { 0xffa6a6a6 }, mid { 0xff666666 }, grey { 0xff7a7a7a },
                       dark { 0xff282828 }, accent { 0xfffee600 }, ink { 0xff010101 };

private:
    // Waits for the fonts' look-through and takes the faces made beside it,
    // once, at the first use of a font: from then on every thread may use
    // fonts.
    void TakeFonts();
    std::once_flag fontsTaken;
    // The generic families of drawings that are also the names of installed
    // families (none, as a rule): those keep their own faces.
    juce::StringArray installedGenericFamilies;
    juce::Font menuFont;
    // Faces made at start-up, by style.
    std::map<juce::String, juce::Typeface::Ptr> preloadedFaces;
    juce::Typeface::Ptr preloadedMonospacedFace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixLookAndFeel)
};
