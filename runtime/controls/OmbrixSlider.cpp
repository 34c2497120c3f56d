/*
 * Joins a juce::Slider to a Java peer and draws it from skin images. A user's change runs through
 * juce::Slider into sliderValueChanged, which calls Java. A change from code enters by SetValue or
 * SetNormalizedValue, which mute that callback with skipJava and reach Java through TellJava; both
 * ignore calls while mouseIsDown is set, so code cannot move the handle during a press. Drawing
 * takes its rectangles from ComputeLayout, which uses the handle ratio measured from the images.
 */
#include "runtime/controls/OmbrixSlider.h"
#include "runtime/controls/ValueControlSupport.h"
#include "runtime/controls/Module.h"
#include "runtime/controls/RuntimeHelpers.h"
#include "runtime/controls/OmbrixComponentUndo.h"

namespace
{
    bool HasImages (const SkinImageSet& set) { return set.HasNormal() || set.HasLowQuality(); }
}

OmbrixSlider::OmbrixSlider (OmbrixObjects* globalsRecord, bool vertical)
    : juce::Slider (vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
      OmbrixComponent (globalsRecord, this)
{
    trackImages.SetOwner (this);
    filledTrackImages.SetOwner (this);
    handleImages.SetOwner (this);
    // An interval of 0 makes the value continuous. The stored range copy stays at zeros until
    // SetSliderRange runs; TellJava does not snap while the stored interval is 0, so that empty
    // copy is not used.
    setRange (0.0, 1.0, 0.0);
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
    setViewportIgnoreDragFlag (true);
    setBufferedToImage (true);
    canBeAutomated = true;
    addListener (this);
    setLookAndFeel (this);
}

OmbrixSlider::~OmbrixSlider()
{
    // The slider is its own look-and-feel, and that base is destroyed before juce::Slider, so the
    // pointer has to be dropped here.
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
    setRange (minimum, maximum, interval);
    setValue (defaultValue, juce::dontSendNotification);
    setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    // The parameter hides the base's field of the same name, hence the qualified name.
    OmbrixComponent::defaultValue = defaultValue;
    hasDefaultValue = true;
}

void OmbrixSlider::SetTrackSize (int size)
{
    // With track images present, a size equal to the slider's current cross size counts as no
    // setting: a vertical slider 20 wide given 20 fills its bounds. The comparison is made once,
    // so it depends on the bounds at the time of the call.
    const int crossSize = isVertical() ? getWidth() : getHeight();
    if (HasImages (trackImages) && size == crossSize)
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
    // A size equal to the normal handle image is likewise no setting; ComputeLayout then scales
    // the handle's length by handleRatio instead of holding it at fixed pixels.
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
    // When no skew comes back, the current one stays.
    const auto skew = ValueControlSupport::SkewForMidpoint (getMinimum(), getMaximum(), midpoint);
    if (! skew.has_value())
        return;
    setSkewFactor (*skew, false);
}

double OmbrixSlider::SnapToInterval (double v) const
{
    // Uses the stored range with the slider's live skew. snapToLegalValue also clamps: with 0 to
    // 10 and interval 0.5, 3.3 becomes 3.5 and 12 becomes 10.
    juce::NormalisableRange<double> range (storedMinimum, storedMaximum, storedInterval,
                                           getSkewFactor(), isSymmetricSkew());
    return range.snapToLegalValue (v);
}

void OmbrixSlider::UpdateHandleRatio()
{
    // The ratio is measured along the direction of travel: a handle 40 long on a track 200 long
    // gives 0.2. Without both image sets the last ratio is kept.
    if (! HasImages (trackImages) || ! HasImages (handleImages))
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

double OmbrixSlider::ProportionToValue (double p)
{
    const double minimum = getMinimum();
    return minimum + (juce::jmax (getMaximum(), minimum) - minimum) * p;
}

double OmbrixSlider::GetNormalizedValue()
{
    // A skewed slider reports the position along its travel, an unskewed one the plain fraction of
    // the range. A range of zero width gives 0 and avoids a division by zero.
    if (getSkewFactor() != 1.0)
        return valueToProportionOfLength (getValue());
    const double minimum = getMinimum();
    const double span = juce::jmax (getMaximum(), minimum) - minimum;
    return span > 0.0 ? juce::jlimit (0.0, 1.0, (getValue() - minimum) / span) : 0.0;
}

void OmbrixSlider::TellJava (double v)
{
    if (javaSetValue == nullptr || ! ValueControlSupport::JavaAllowed (*this))
        return;
    if (storedInterval != 0.0)
        v = SnapToInterval (v);
    ValueControlSupport::CallJavaSetValue (*this, javaSetValue, v);
}

void OmbrixSlider::SetValue (double x, bool updateDisplay, bool notifyJava)
{
    // The call is dropped whole during a press: neither the display nor Java gets the value, and
    // nothing is kept for later.
    if (mouseIsDown)
        return;
    if (updateDisplay && x != getValue())
    {
        // The synchronous notification reaches sliderValueChanged before setValue returns, so the
        // flag covers just that callback, and Java hears of the change through TellJava below or
        // not at all.
        skipJava = true;
        setValue (x, juce::sendNotificationSync);
        // The range may have kept the value where it was.
        skipJava = false;
    }
    if (notifyJava)
        TellJava (x);
}

void OmbrixSlider::SetNormalizedValue (double p, bool updateDisplay, bool notifyJava, bool notifyListeners)
{
    if (! isEnabled() || mouseIsDown)
        return;
    const double minimum = getMinimum();
    const double span = juce::jmax (getMaximum(), minimum) - minimum;
    // The linear formula below needs a fraction of the value range, so a position on a skewed
    // slider is converted first. On 0 to 10 with a one-sided skew of 0.5, position 0.5 is value
    // 2.5, and p becomes 0.25.
    if (getSkewFactor() != 1.0 && span != 0.0)
        p = (proportionOfLengthToValue (p) - minimum) / span;
    const double v = minimum + span * p;
    // An unchanged value ends the call before Java is told, whereas SetValue goes on to TellJava
    // even then.
    if (v == getValue())
        return;
    if (updateDisplay)
    {
        if (notifyListeners)
        {
            skipJava = true;
            setValue (v, juce::sendNotificationSync);
            skipJava = false;
        }
        else
        {
            setValue (v, juce::dontSendNotification);
        }
    }
    if (notifyJava)
        TellJava (v);
}

void OmbrixSlider::sliderValueChanged (juce::Slider*)
{
    if (! isEnabled())
        return;
    if (javaSetValue != nullptr && ValueControlSupport::JavaAllowed (*this))
    {
        // The flag is used up by one callback; the method that set it deals with Java itself.
        if (skipJava)
            skipJava = false;
        else
            ValueControlSupport::CallJavaSetValue (*this, javaSetValue, getValue());
    }
    // The rack of this program keeps no value tooltip; the suppression is
    // used up all the same.
    if (globals != nullptr && IsVisibleInWindow() && ! (mouseIsDown && ! dragging))
        suppressNextValueTooltip = false;
}

// ---- Undo

void OmbrixSlider::startedDragging()
{
    valueAtDragStart = getValue();
    if (auto* undo = ValueControlSupport::UndoManagerFor (*this))
        undo->beginNewTransaction ("Set " + displayName);
}

void OmbrixSlider::stoppedDragging()
{
    auto* undo = ValueControlSupport::UndoManagerFor (*this);
    // A drag that ends where it began leaves no undo action. The undo manager takes ownership of
    // the action given to perform.
    if (undo != nullptr && getValue() != valueAtDragStart)
        undo->perform (new OmbrixComponentUndo (globals, *this, valueAtDragStart, getValue(), 1));
}

// ---- State and skin

void OmbrixSlider::SaveState (juce::ValueTree& state)
{
    ValueControlSupport::SaveValue (*this, state, getValue());
}

void OmbrixSlider::RestoreState (juce::ValueTree& state)
{
    // State is keyed by the component's name; without a name or a saved entry the current value
    // stays.
    if (name.isNotEmpty() && state.hasProperty (name))
        SetValueThreadSafe ((double) state.getProperty (name), true, true);
}

void OmbrixSlider::ApplySkin (Skin& newSkin)
{
    trackImages.LoadFromSkin (newSkin, "slider-track-back");
    filledTrackImages.LoadFromSkin (newSkin, "slider-track-filled");
    handleImages.LoadFromSkin (newSkin, "slider-handle");
    UpdateHandleRatio();
}

// Deletes the object, so it must have been created with new, and no member may be used after the
// call.
void OmbrixSlider::ReleaseSkinAndDelete()
{
    skin.Clear();
    delete this;
}

// ---- Mouse

void OmbrixSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Set for right clicks too, which holds off values from code. The base handler is what starts
    // a drag, so a right click or long press does not begin one.
    mouseIsDown = true;
    // No mapping or remote-control learning runs in this program.
    if (! IsRightClickOrLongPress (e))
        juce::Slider::mouseDown (e);
    NotifyJavaMouseDown (e);
}

void OmbrixSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (e.mods.isLeftButtonDown())
    {
        dragging = true;
        juce::Slider::mouseDrag (e);
    }
    NotifyJavaMouseMove (e);
}

void OmbrixSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    dragging = false;
    if (IsRightClickOrLongPress (e) && ! e.mouseWasDraggedSinceMouseDown() && globals != nullptr)
    {
        // SetValue and SetNormalizedValue return early while this is set, so it is cleared before
        // the menu opens.
        mouseIsDown = false;
        ShowContextMenu (e.getScreenPosition(), false, true);
    }
    juce::Slider::mouseUp (e);
    mouseIsDown = false;
    NotifyJavaMouseUp (e);
}

void OmbrixSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseDoubleClick (e);
    NotifyJavaDoubleClick (e);
}

void OmbrixSlider::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseMove (e);
    NotifyJavaMouseMove (e);
}

void OmbrixSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    hovering = true;
    juce::Slider::mouseEnter (e);
    // The slider is buffered to an image, so the handle's hover state needs a repaint to show.
    repaint();
}

void OmbrixSlider::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    hovering = false;
    juce::Slider::mouseExit (e);
    repaint();
    NotifyJavaMouseExit (e);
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

    auto I = T;
    if (vertical)
    {
        // The maximum lies at the top of a vertical slider. Blank pixels shorten the image
        // rectangle alone, not the handle's travel, and jmin stops them once that rectangle is
        // empty.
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
        // Proportion 1 is at the top. With H 100 and ratio 0.2 the handle is 20 high and travel is
        // 80, so p 0.25 gives y = 80 - 20 = 60.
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

    if (! HasImages (filledTrackImages))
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
            // Both images get the same target rectangle and differ in their clip, so the seam
            // follows the handle's centre without stretching either. The state must be restored in
            // between, since clips intersect and the second would otherwise come out empty.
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
