/*
 * Draws a flat scroll bar with a rounded thumb and reports its use to a Java peer. The bar owns
 * its look-and-feel object and registers as its own listener, so the framework's moves come back
 * to scrollBarMoved, which passes them on unless a dialog or lock forbids it. Where a mouse
 * handler also calls the framework, that call comes first, so the bar has reacted before the peer
 * hears of the event.
 */
#include "runtime/controls/panel/OmbrixScrollbar.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/engine/JavaEngine.h"

void OmbrixScrollbarLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                                bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                                bool isMouseOver, bool)
{
    // The thumb fills the bar across its direction of travel; only its start and length along the
    // track come from the framework.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);

    const auto background = bar.findColour (juce::ScrollBar::backgroundColourId);
    if (background.getAlpha() != 0)
    {
        g.setColour (background);
        g.fillRect (x, y, width, height);
    }

    auto thumbColour = bar.findColour (juce::ScrollBar::thumbColourId);
    if (isMouseOver)
    {
        // Moves a channel a fifth of the way to 255: 122 becomes 148 (255 - 133 * 0.8 = 148.6, cut
        // off), and 255 stays 255. Alpha is left alone.
        auto lighten = [] (juce::uint8 c) { return (juce::uint8) (int) (255.0f - (255.0f - (float) c) * 0.8f); };
        thumbColour = juce::Colour (lighten (thumbColour.getRed()), lighten (thumbColour.getGreen()),
                                    lighten (thumbColour.getBlue()), thumbColour.getAlpha());
    }
    g.setColour (thumbColour);
    // The thumb is inset by one pixel on each side; the jmax keeps a thumb under 2 pixels from
    // getting a negative size.
    g.fillRoundedRectangle ((float) thumb.getX() + 1.0f, (float) thumb.getY() + 1.0f,
                            (float) juce::jmax (0, thumb.getWidth() - 2), (float) juce::jmax (0, thumb.getHeight() - 2),
                            thumbCornerSize);
}

OmbrixScrollbar::OmbrixScrollbar (OmbrixObjects* globalsRecord, bool vertical, bool autoHide)
    : juce::ScrollBar (vertical), OmbrixComponent (globalsRecord, this)
{
    // Taken before the bar's own look is installed, because the destructor compares against it.
    previousLookAndFeel = &getLookAndFeel();
    scrollbarLookAndFeel.thumbCornerSize = 4.0f;
    scrollbarLookAndFeel.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff7a7a7a));
    scrollbarLookAndFeel.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff141414));
    // The framework hides the bar by default whenever it covers the whole
    // range, so false changes nothing.
    if (autoHide)
        setAutoHide (true);
    if (&getLookAndFeel() != &scrollbarLookAndFeel)
        setLookAndFeel (&scrollbarLookAndFeel);
    // A drag that starts on the bar must never drag a surrounding viewport.
    setViewportIgnoreDragFlag (true);
    addListener (this);
}

OmbrixScrollbar::~OmbrixScrollbar()
{
    removeListener (this);
    // The look is a member and dies before the ScrollBar base, so the base must let go of it here.
    if (&getLookAndFeel() != previousLookAndFeel)
        setLookAndFeel (nullptr);
    masterReference.clear();
}

void OmbrixScrollbar::SetThumbCornerSize (double size)
{
    scrollbarLookAndFeel.thumbCornerSize = juce::jmax (0.0f, (float) size);
}

void OmbrixScrollbar::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    // Only moves made with notification arrive here, that is the user's.
    // While a module's file dialog is open its Java thread waits inside that
    // call: a move reported then would reach the module in the middle of it.
    if (onChangeMethod == nullptr || javaPeer == nullptr || ValueControlSupport::NativeDialogOpen (*this)
        || ValueControlSupport::ControlsLocked (*this))
        return;
    // The cast drops the fraction, so 12.2 and 12.9 both reach Java as 12. Moves rejected above
    // are not queued for later.
    if (auto* engine = JavaEngine::GetInstance())
        engine->CallVoidMethod (javaPeer, onChangeMethod, (jint) newRangeStart);
}

void OmbrixScrollbar::mouseMove (const juce::MouseEvent& e)
{
    NotifyJavaMouseMove (e);
}

void OmbrixScrollbar::mouseExit (const juce::MouseEvent& e)
{
    NotifyJavaMouseExit (e);
}

void OmbrixScrollbar::mouseDown (const juce::MouseEvent& e)
{
    juce::ScrollBar::mouseDown (e);
    NotifyJavaMouseDown (e);
}

void OmbrixScrollbar::mouseDrag (const juce::MouseEvent& e)
{
    // Checked before the framework sees the drag, so a locked bar neither moves nor reports. An
    // accepted drag reaches the peer as a mouse move.
    if (ValueControlSupport::ControlsLocked (*this))
        return;
    juce::ScrollBar::mouseDrag (e);
    NotifyJavaMouseMove (e);
}

void OmbrixScrollbar::mouseUp (const juce::MouseEvent& e)
{
    juce::ScrollBar::mouseUp (e);
    NotifyJavaMouseUp (e);
}

void OmbrixScrollbar::mouseDoubleClick (const juce::MouseEvent& e)
{
    NotifyJavaDoubleClick (e);
}
