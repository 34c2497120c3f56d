/*
 * Places and paints a linear slider's track and handle, and passes its values on to Java. An
 * explicit handle size wins; otherwise the handle is scaled by the ratio of handle to track image
 * length, which skin loads and resizes refresh. ComputeLayout turns these settings and a
 * proportion into rectangles, and drawLinearSlider paints from them. A stored copy of the range
 * sits beside the framework's own and gives the grid for values bound for Java.
 */
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/base/ValueControlSupport.h"

OmbrixSlider::OmbrixSlider (OmbrixObjects* globalsRecord, bool vertical)
    : OmbrixValueSlider (globalsRecord, vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal)
{
    trackImages.SetOwner (this);
    filledTrackImages.SetOwner (this);
    handleImages.SetOwner (this);
    setRange (0.0, 1.0, 0.0);
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
    setLookAndFeel (&GetSharedLook());
}

OmbrixSlider::~OmbrixSlider()
{
    // JUCE wants a look-and-feel detached before either side goes away. Clearing the master
    // reference next turns weak references null before the images are released.
    setLookAndFeel (nullptr);
    masterReference.clear();
    trackImages.Clear();
    filledTrackImages.Clear();
    handleImages.Clear();
}

// ---- Range and layout settings

void OmbrixSlider::SetSliderRange (double minimum, double maximum, double defaultValue, double interval)
{
    storedMinimum = minimum;
    storedMaximum = juce::jmax (maximum, minimum);
    storedInterval = interval;
    // The range has to come before the value: JUCE limits a value to the range in force, so a
    // default of 50 set under the initial 0..1 would end up as 1.
    setRange (minimum, maximum, interval);
    setValue (defaultValue, juce::dontSendNotification);
    setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    OmbrixComponent::defaultValue = defaultValue;
    hasDefaultValue = true;
}

void OmbrixSlider::SetTrackSize (int size)
{
    const int crossSize = isVertical() ? getWidth() : getHeight();
    // A size equal to the component's present width (vertical) or height (horizontal) drops the
    // explicit thickness, so the track keeps filling the component after later resizes. Without
    // track images even an equal size is stored.
    if (trackImages.HasImages() && size == crossSize)
        explicitTrackThickness = false;
    else
    {
        trackThickness = size;
        explicitTrackThickness = true;
    }
    resized();
}

void OmbrixSlider::SetSliderSize (int width, int height)
{
    const auto handleBounds = handleImages.GetNormalBounds();
    // Asking for exactly the normal image's size goes back to scaling by handleRatio instead of
    // pinning the handle to fixed pixels.
    if (handleImages.HasNormal() && width == handleBounds.getWidth() && height == handleBounds.getHeight())
        explicitHandleSize = false;
    else
    {
        handleWidth = width;
        handleHeight = height;
        explicitHandleSize = true;
    }
    resized();
}

void OmbrixSlider::SetRangeSkewValue (double skew, bool symmetric)
{
    setSkewFactor (skew, symmetric);
}

void OmbrixSlider::SetMidpointValue (double midpoint)
{
    const auto skew = ValueControlSupport::SkewForMidpoint (getMinimum(), getMaximum(), midpoint);
    if (! skew.has_value())
        return;
    setSkewFactor (*skew, false);
}

double OmbrixSlider::SnapToInterval (double v) const
{
    // Steps count from the minimum, not from zero: with 1..10 and interval 2, 4.2 becomes 5. Skew
    // has no part in the snapping.
    juce::NormalisableRange<double> range (storedMinimum, storedMaximum, storedInterval,
                                           getSkewFactor(), isSymmetricSkew());
    return range.snapToLegalValue (v);
}

void OmbrixSlider::UpdateHandleRatio()
{
    // Until both sets hold images the previous ratio stays, 0.2 at first. A handle 30 pixels long
    // on a 120 pixel track gives 0.25.
    if (! trackImages.HasImages() || ! handleImages.HasImages())
        return;
    const auto track = trackImages.GetNormalBounds();
    const auto handle = handleImages.GetNormalBounds();
    const int trackLength = isVertical() ? track.getHeight() : track.getWidth();
    const int handleLength = isVertical() ? handle.getHeight() : handle.getWidth();
    // A set with low-quality images only has no normal size to measure.
    if (trackLength > 0)
        handleRatio = (float) handleLength / (float) trackLength;
}

void OmbrixSlider::resized()
{
    UpdateHandleRatio();
    juce::Slider::resized();
}

// ---- Values

double OmbrixSlider::ValueForJava (double v) const
{
    // An interval of 0 means no grid. It also lets values through untouched before SetSliderRange
    // has run, while the stored range is still 0..0.
    return storedInterval != 0.0 ? SnapToInterval (v) : v;
}

void OmbrixSlider::SetNormalizedValue (double p, bool updateDisplay, bool notifyJava, bool notifyListeners)
{
    // While the user holds the mouse, values from elsewhere are dropped rather than pulling the
    // handle away.
    if (! isEnabled() || mouseIsDown)
        return;
    const double v = ValueAtTravel (p);
    if (v == getValue())
        return;
    ApplyValue (v, updateDisplay, notifyJava, notifyListeners);
}

// ---- Skin

void OmbrixSlider::ApplySkin (Skin& newSkin)
{
    trackImages.LoadFromSkin (newSkin, "slider-track-back");
    filledTrackImages.LoadFromSkin (newSkin, "slider-track-filled");
    handleImages.LoadFromSkin (newSkin, "slider-handle");
    UpdateHandleRatio();
}

// ---- Mouse

void OmbrixSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ValueControlSupport::ControlsLocked (*this))
        return;
    if (e.mods.isLeftButtonDown())
    {
        dragging = true;
        juce::Slider::mouseDrag (e);
    }
    NotifyJavaMouseMove (e);
}

// ---- Drawing

OmbrixSlider::Layout OmbrixSlider::ComputeLayout (double p) const
{
    const int W = getWidth(), H = getHeight();
    const bool vertical = isVertical();
    Layout layout;

    auto& T = layout.track;
    if (explicitTrackThickness)
        T = vertical ? juce::Rectangle<int> (W / 2 - trackThickness / 2, 0, trackThickness, H)
                     : juce::Rectangle<int> (0, H / 2 - trackThickness / 2, W, trackThickness);
    else
        T = { 0, 0, W, H };

    // The maximum's blank lies at the top or right, the minimum's at the bottom or left. Each is
    // cut to what remains: at height 10, blanks of 8 and 5 take 8 and 2. Only the image rectangle
    // shrinks; the handle still travels the whole track.
    auto I = T;
    if (vertical)
    {
        I.removeFromTop (juce::jmin (maximumBlankPixels, I.getHeight()));
        I.removeFromBottom (juce::jmin (minimumBlankPixels, I.getHeight()));
    }
    else
    {
        I.removeFromRight (juce::jmin (maximumBlankPixels, I.getWidth()));
        I.removeFromLeft (juce::jmin (minimumBlankPixels, I.getWidth()));
    }
    layout.image = I;

    if (vertical)
    {
        const int w = explicitHandleSize ? handleWidth : T.getWidth();
        const int h = explicitHandleSize ? handleHeight : (int) ((float) H * handleRatio);
        const int travel = T.getHeight() - h;
        // Vertical positions run down from the top: with H 200 and a ratio of 0.25 the handle is
        // 50 long and travel is 150, so a proportion of 0.2 gives y 120 and 1 gives 0.
        const int y = travel - (int) (p * travel);
        layout.handle = { T.getX() + T.getWidth() / 2 - w / 2, y, w, h };
    }
    else
    {
        const int w = explicitHandleSize ? handleWidth : (int) ((float) W * handleRatio);
        const int h = explicitHandleSize ? handleHeight : T.getHeight();
        const int x = (int) (p * (T.getWidth() - w));
        layout.handle = { x, T.getY() + T.getHeight() / 2 - h / 2, w, h };
    }
    return layout;
}

void OmbrixSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&)
{
    const auto layout = ComputeLayout (valueToProportionOfLength (getValue()));
    const auto& T = layout.track;
    const auto& handle = layout.handle;

    if (! filledTrackImages.HasImages())
    {
        trackImages.Draw (g, 0, false, 0.0f, layout.image);
    }
    else
    {
        juce::Rectangle<int> filledPart, emptyPart;
        if (isVertical())
        {
            const int c = juce::jmin (handle.getY() + handle.getHeight() / 2, T.getHeight());
            filledPart = { T.getX(), T.getY(), T.getWidth(), c };
            emptyPart = { T.getX(), T.getY() + c, T.getWidth(), T.getHeight() - c };
        }
        else
        {
            const int c = juce::jmin (handle.getX() + handle.getWidth() / 2, T.getWidth());
            filledPart = { T.getX(), T.getY(), c, T.getHeight() };
            emptyPart = { T.getX() + c, T.getY(), T.getWidth() - c, T.getHeight() };
        }
        {
            // Both images are drawn at full size and only clipped, so neither stretches as the
            // handle moves. The saved state must end with each block, or the second clip would
            // intersect the first and leave nothing to paint.
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (emptyPart);
            trackImages.Draw (g, 0, false, 0.0f, layout.image);
        }
        {
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (filledPart);
            filledTrackImages.Draw (g, 0, false, 0.0f, layout.image);
        }
    }

    const int state = ! isEnabled() ? 3 : (hovering ? 1 : 0);
    handleImages.Draw (g, state, false, 0.0f, handle);
}
