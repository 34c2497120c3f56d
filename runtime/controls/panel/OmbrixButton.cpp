/*
 * Runs a momentary button for a Java module: a left press sends 1.0, the release sends 0.0, and
 * repeat ticks send a pulse of 0.0 and 1.0 between them. The pressed flag ties the mouse methods
 * together, as drag, release and the drawn state depend on it. In drag mode the press also opens a
 * sweep, and drag-mode buttons of the same module that it enters or leaves get drag-on and
 * drag-off calls. Painting stacks the skin's state image, the overlay image, the overlay text and
 * the learn frames, and one state number picks the variant of the first three.
 */
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/base/RuntimeHelpers.h"

namespace
{
    constexpr int repeatInitialDelayMs = 500;
    constexpr int repeatIntervalMs = 150;
    // A click this long after the press is a repeat or keyboard click.
    constexpr juce::int64 repeatPulseAfterMs = 500;

    juce::int64 WallClockMs()
    {
        return juce::Time::currentTimeMillis();
    }
}

OmbrixButton::OmbrixButton (OmbrixObjects* globalsRecord)
    : juce::Button ({}), OmbrixComponent (globalsRecord, this)
{
    stateImages.SetOwner (this);
    stateImages.SetTextureRecord (globalsRecord);
    for (auto& set : overlayImages)
        set.SetOwner (this);
    // Painting is cached in an image, so a change to what is drawn shows only after a repaint.
    setBufferedToImage (true);
    setSize (32, 16);
    setViewportIgnoreDragFlag (true);
    canBeAutomated = true;
    // It draws the learn overlays, so the rack repaints it as a learn
    // starts or stops.
    showsLearnOverlay = true;
}

OmbrixButton::~OmbrixButton()
{
    for (auto& set : overlayImages)
        set.Clear();
    masterReference.clear();
    dragTargets.clear();
    stateImages.Clear();
}

// ---- Overlay

bool OmbrixButton::SetOverlaySet (SkinImageSet& set, juce::Uuid& storedId, const juce::Uuid& id)
{
    if (id.isNull())
    {
        storedId = juce::Uuid::null();
        set.Clear();
        // Another state may still hold an image, so the flag is worked out afresh, not just
        // cleared.
        UpdateHasOverlayImage();
        return true;
    }
    // A failed load leaves the stored id and the flag as they were, so CollectResources() goes on
    // looking up the earlier id.
    if (! set.SetImageFromResourceID (id, true, 1.0f))
        return false;
    hasOverlayImage = true;
    storedId = id;
    return true;
}

void OmbrixButton::SetImageOverlay (const juce::Uuid& id)
{
    SetOverlaySet (overlayImages[0], overlayImageIDs[0], id);
    repaint();
}

void OmbrixButton::SetButtonStateImageOverlay (const juce::Uuid& id, int state)
{
    if (state < 0 || state > 3)
        return;
    SetOverlaySet (overlayImages[state], overlayImageIDs[state], id);
    repaint();
}

void OmbrixButton::SetOverlayText (const juce::String& text)
{
    if (text == overlayText)
        return;
    overlayText = text;
    repaint();
}

void OmbrixButton::SetOverlayTextFont (const juce::String& fontName, float height, bool bold, bool italic)
{
    // The stored height is empty until the first call, so that call is applied even when its
    // arguments equal the font's initial settings.
    const bool unchanged = overlayFontHeight.has_value()
                           && fontName == overlayFontName && height == *overlayFontHeight
                           && bold == overlayFont.isBold() && italic == overlayFont.isItalic();
    if (unchanged)
        return;
    overlayFontName = fontName;
    overlayFontHeight = height;
    // A module that names no face gets the default one: a font of no face
    // has nothing to draw with.
    overlayFont.setTypefaceName (fontName.isNotEmpty() ? fontName : juce::Font::getDefaultSansSerifFontName());
    overlayFont.setHeight (height);
    overlayFont.setBold (bold);
    overlayFont.setItalic (italic);
    repaint();
}

void OmbrixButton::ShowOverlay (bool show)
{
    if (show == overlayShown)
        return;
    overlayShown = show;
    repaint();
}

void OmbrixButton::SetOverlayTextColor (juce::uint32 argb)
{
    if (argb == overlayTextColours[0])
        return;
    overlayTextColours[0] = argb;
    repaint();
}

void OmbrixButton::SetOverlayStateTextColor (juce::uint32 argb, int state)
{
    // The cast turns a negative state into a huge number, so one comparison rejects both ends: -1
    // becomes 4294967295.
    if ((unsigned) state < 4u)
        overlayTextColours[state] = argb;
}

void OmbrixButton::SetOverlayTextJustification (int flags)
{
    overlayJustification = flags;
    repaint();
}

void OmbrixButton::SetOverlayArea (juce::Rectangle<int> area)
{
    // Width 0 means no area: images are then centred at their own size and text uses the whole
    // button.
    overlayAreaSet = area.getWidth() != 0;
    if (overlayAreaSet)
        overlayArea = area;
}

void OmbrixButton::SetAutoRepeat (bool on)
{
    // The -1 turns off JUCE's speeding-up, so the interval stays at 150 ms however long the hold.
    if (on)
        setRepeatSpeed (repeatInitialDelayMs, repeatIntervalMs, -1);
    else
        setRepeatSpeed (0, 0, -1);
}

void OmbrixButton::SetDragMode (bool on)
{
    dragMode = on;
}

void OmbrixButton::UpdateHasOverlayImage()
{
    hasOverlayImage = false;
    for (auto& set : overlayImages)
        if (set.HasImages())
            hasOverlayImage = true;
}

// ---- OmbrixComponent

void OmbrixButton::AddOverlayResources (juce::Array<OmbResource*>& out, const juce::Uuid (&ids)[4])
{
    auto* store = ResourceManager::GetInstance();
    for (auto& id : ids)
        if (! id.isNull())
            if (auto resource = store->FindResource (id, false))
                out.addIfNotAlreadyThere (resource.get());
}

void OmbrixButton::CollectResources (juce::Array<OmbResource*>& out)
{
    AddOverlayResources (out, overlayImageIDs);
    skin.CollectResources (out);
}

void OmbrixButton::ApplySkin (Skin& newSkin)
{
    stateImages.LoadFromSkin (newSkin, "button");
}

bool OmbrixButton::JavaAllowed() const
{
    return ValueControlSupport::JavaAllowed (*this);
}

void OmbrixButton::SetValue (double x, bool updateDisplay, bool notifyJava)
{
    // The button has two values: 0.49 becomes 0.0 and 0.5 becomes 1.0.
    value = x < 0.5 ? 0.0 : 1.0;
    if (updateDisplay)
    {
        pressed = value == 1.0;
        setState (pressed ? juce::Button::buttonDown : juce::Button::buttonNormal);
    }
    if (notifyJava && javaSetValue != nullptr && JavaAllowed())
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, value);
}

// ---- Mouse

void OmbrixButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (! e.mods.isLeftButtonDown())
    {
        NotifyJavaMouseDown (e);
        return;
    }

    // A press taken by learning does not set pressed, so its release sends no value and no drag
    // end.
    if (TakeLearnClick (e))
    {
        NotifyJavaMouseDown (e);
        return;
    }
    // clicked() reads both fields, so they are reset before the base class can start its repeat
    // timer.
    pressTime = WallClockMs();
    repeatTicks = 0;

    juce::Button::mouseDown (e);
    pressed = true;
    value = 1.0;
    if (JavaAllowed() && javaSetValue != nullptr)
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, 1.0);

    if (dragMode)
    {
        dragTargets.clearQuick();
        dragTargets.minimiseStorageOverheads();
        // The origin counts as its own first target, so SweepTo() does not send it a drag-on for
        // the press itself.
        dragTargets.add (this);
        if (JavaAllowed())
            ValueControlSupport::CallJavaVoid (javaPeer, javaOnDragStart);
    }
    // The press is the button's value change: its bubble stays while held.
    if (globals != nullptr && globals->cabinetManager != nullptr && IsVisibleInWindow())
        globals->cabinetManager->ShowValueToolTip (this, true, false);
    NotifyJavaMouseDown (e);
}

void OmbrixButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
    {
        pressed = false;
        return;
    }

    if (pressed)
    {
        // A press that told Java 1.0 always ends by telling it 0.0, also
        // after auto-repeat ticks.
        releasing = true;
        // The base class can call clicked() from here when the release is over the button; the
        // flag makes that call return, so a long hold does not end in an extra pulse.
        juce::Button::mouseUp (e);
        releasing = false;
        pressed = false;
        value = 0.0;
        if (javaSetValue != nullptr && JavaAllowed())
            ValueControlSupport::CallJavaSetValue (*this, javaSetValue, 0.0);
        if (dragMode && JavaAllowed())
            ValueControlSupport::CallJavaVoid (javaPeer, javaOnDragEnd);
        repaint();
    }
    else if (canBeAutomated && IsRightClickOrLongPress (e) && ! e.mouseWasDraggedSinceMouseDown())
    {
        // Reached by a press that never became a button press, such as a right click, because
        // mouseDown() sets pressed for the left button alone.
        ShowContextMenu (e.getScreenPosition(), false, false);
        repaint();
    }
    NotifyJavaMouseUp (e);
}

void OmbrixButton::clicked()
{
    // With ticks at 500, 650 and 800 ms, the first only raises repeatTicks and the next two each
    // send 0.0 then 1.0. Java is left at 1.0, so mouseUp() still has a 0.0 to send.
    if (! isEnabled() || dragMode || releasing)
        return;

    // While held, the first repeat tick only marks the start of repeating
    // (the timer may fire a little before the wall clock shows 500 ms);
    // every later tick, and a keyboard click, is a release-and-press pulse.
    if (pressed && repeatTicks++ == 0)
        return;
    if (WallClockMs() - pressTime < repeatPulseAfterMs)
        return;

    value = 1.0;
    if (javaSetValue != nullptr && JavaAllowed())
    {
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, 0.0);
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, 1.0);
    }
}

juce::Rectangle<int> OmbrixButton::SweepRectangle (juce::Point<int> down, juce::Point<int> current)
{
    // Sides are at least 1 because an empty rectangle intersects nothing: a level drag from (10,
    // 8) to (40, 8) gives x 10, y 8, width 30, height 1.
    return { juce::jmin (current.x, down.x), juce::jmin (current.y, down.y),
             juce::jmax (1, std::abs (current.x - down.x)), juce::jmax (1, std::abs (current.y - down.y)) };
}

// Each drag event tests the whole rectangle from press to pointer, not the path taken, so pulling
// the pointer back releases buttons that were swept before.
void OmbrixButton::SweepTo (const juce::MouseEvent& e)
{
    auto* module = ownerModule.get();
    if (module == nullptr)
        return;

    const juce::Point<int> down (juce::roundToInt (e.mouseDownPosition.x), juce::roundToInt (e.mouseDownPosition.y));
    // getBounds() below is relative to a button's parent, so the sweep is converted to the
    // module's component, where buttons placed directly in it can be compared.
    const auto sweep = module->GetOwnerComponent().getLocalArea (this, SweepRectangle (down, e.getPosition()));
    const bool javaAllowed = JavaAllowed();

    for (int i = 0; i < module->GetNumControls(); ++i)
    {
        auto* control = module->GetControl (i);
        auto* button = control != nullptr ? dynamic_cast<OmbrixButton*> (control->component) : nullptr;
        if (button == nullptr || ! button->dragMode)
            continue;

        const bool touched = button->getBounds().intersects (sweep);
        const bool isTarget = dragTargets.contains (button);
        if (touched && ! isTarget)
        {
            // The list changes even when Java may not be called, so it keeps matching the sweep.
            // The call goes to the touched button's peer, with this button's peer as its argument.
            dragTargets.add (button);
            if (javaAllowed)
                ValueControlSupport::CallJavaVoid (button->javaPeer, javaOnDragOn, javaPeer);
            button->repaint();
        }
        else if (! touched && isTarget)
        {
            dragTargets.removeFirstMatchingValue (button);
            if (javaAllowed)
                ValueControlSupport::CallJavaVoid (button->javaPeer, javaOnDragOff, javaPeer);
            button->repaint();
        }
    }
}

void OmbrixButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ownerModule.get() == nullptr || ValueControlSupport::ControlsLocked (*this))
        return;
    if (ValueControlSupport::NativeDialogOpen (*this))
    {
        // A module's dialog opened during the press: the press ends here for
        // Java, so the release sends it nothing either.
        pressed = false;
    }
    else
    {
        if (pressed)
            juce::Button::mouseDrag (e);
        if (dragMode)
            SweepTo (e);
    }
    NotifyJavaMouseMove (e);
}

void OmbrixButton::mouseMove (const juce::MouseEvent& e)
{
    if (isEnabled())
        if (auto* rack = GetRack())
            rack->HandleCableMouseMove (e);
    NotifyJavaMouseMove (e);
}

void OmbrixButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    NotifyJavaMouseExit (e);
}

void OmbrixButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    NotifyJavaDoubleClick (e);
}

juce::String OmbrixButton::getTooltip()
{
    auto text = GetValueText();
    return text.isNotEmpty() ? text : juce::Button::getTooltip();
}

// ---- Drawing

juce::uint32 OmbrixButton::StateColour (const juce::uint32 (&colours)[4], int state)
{
    const auto colour = colours[state & 3];
    // Alpha 0 means no colour of its own: 0x00FF0000 in state 2 yields the colour of state 0.
    return (colour >> 24) != 0 ? colour : colours[0];
}

// Disabled wins over pressed, and pressed over hovered. The result also indexes the overlay images
// and text colours, so those must keep the order normal, hovered, pressed, disabled.
int OmbrixButton::GetDrawState (bool highlighted) const
{
    if (! isEnabled())
        return 3;
    if (pressed)
        return 2;
    return highlighted ? 1 : 0;
}

void OmbrixButton::DrawOverlayImage (juce::Graphics& g, const SkinImageSet& set, int state)
{
    if (! set.HasNormal() && ! set.HasLowQuality())
        return;
    juce::Rectangle<int> dest;
    if (overlayAreaSet)
        dest = overlayArea;
    else
    {
        // A 10 x 10 image on the initial 32 x 16 button lands at x 16 - 5 = 11, y 8 - 5 = 3.
        const auto size = set.GetNormalBounds();
        dest = { getWidth() / 2 - size.getWidth() / 2, getHeight() / 2 - size.getHeight() / 2,
                 size.getWidth(), size.getHeight() };
    }
    set.Draw (g, state, false, 0.0f, dest);
}

void OmbrixButton::DrawOverlayText (juce::Graphics& g, juce::uint32 colour)
{
    g.setFont (overlayFont);
    g.setColour (juce::Colour (colour));
    const auto area = overlayAreaSet ? overlayArea.toFloat() : juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight());
    g.drawText (overlayText, area, juce::Justification (overlayJustification), false);
}

void OmbrixButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const int state = GetDrawState (highlighted);
    stateImages.Draw (g, state, false, 0.0f, getLocalBounds());

    if (overlayShown)
    {
        if (hasOverlayImage)
        {
            const auto& own = overlayImages[state];
            // A state without an image of its own borrows set 0, but the current state number is
            // still passed on for drawing it.
            const bool useOwn = state != 0 && own.HasImages();
            DrawOverlayImage (g, useOwn ? own : overlayImages[0], state);
        }
        if (overlayText.isNotEmpty())
            DrawOverlayText (g, StateColour (overlayTextColours, state));
    }
    DrawLearnFrames (g);
}
