/*
 * Changes an on/off state on press and keeps picture, Java peer and undo history in step with it.
 * The framework switches the state inside mouseDown and calls clicked(), which records the undo
 * step. Java hears a lone toggle's value on release but a radio member's on press, and the member
 * that goes off reports its own 0 from clicked(). Values from outside go through SetValue, which
 * treats lone toggles and radio members differently.
 */
#include "runtime/controls/panel/OmbrixToggle.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"

OmbrixToggle::OmbrixToggle (OmbrixObjects* globalsRecord, int radioGroup)
    : OmbrixButton (globalsRecord)
{
    toggledStateImages.SetOwner (this);
    for (auto& set : toggledOverlayImages)
        set.SetOwner (this);
    setClickingTogglesState (true);
    // JUCE uses group 0 for "no group", so only positive numbers make a radio member.
    if (radioGroup > 0)
        setRadioGroupId (radioGroup);
    // The click fires on the press, so clicked() runs inside Button::mouseDown, not on release.
    // The order of steps in mouseDown and mouseUp rests on this.
    setTriggeredOnMouseDown (true);
    setViewportIgnoreDragFlag (true);
}

OmbrixToggle::~OmbrixToggle()
{
    for (auto& set : toggledOverlayImages)
        set.Clear();
    masterReference.clear();
    toggledStateImages.Clear();
}

void OmbrixToggle::SetToggledStateImageOverlay (const juce::Uuid& id, int state)
{
    if (state < 0 || state > 3)
        return;
    // A null id does not turn the overlay on, nor does it turn a shown one off.
    if (SetOverlaySet (toggledOverlayImages[state], toggledOverlayImageIDs[state], id) && ! id.isNull())
        overlayShown = true;
    repaint();
}

void OmbrixToggle::SetToggledOverlayStateTextColor (juce::uint32 argb, int state)
{
    // The unsigned cast rejects negative states as well: -1 turns into a huge number.
    if ((unsigned) state < 4u)
        toggledOverlayTextColours[state] = argb;
}

void OmbrixToggle::SetDragMode (bool on)
{
    if (! IsRadioMember())
        dragMode = on;
}

void OmbrixToggle::UpdateHasOverlayImage()
{
    // Counted afresh over both groups of four, so the flag also drops when the last image has
    // gone. paintButton reads it before it picks an overlay.
    hasOverlayImage = false;
    for (auto* sets : { overlayImages, toggledOverlayImages })
        for (int i = 0; i < 4; ++i)
            if (sets[i].HasImages())
                hasOverlayImage = true;
}

// ---- State and resources

void OmbrixToggle::SaveState (juce::ValueTree& state)
{
    // A property needs a name: an unnamed toggle has no state to save.
    if (state.isValid() && name.isNotEmpty())
        state.setProperty (name, juce::var (getToggleState()), nullptr);
}

void OmbrixToggle::RestoreState (juce::ValueTree& state)
{
    if (name.isEmpty() || ! state.hasProperty (name))
        return;
    const bool on = (bool) state.getProperty (name);
    setToggleState (on, juce::dontSendNotification);
    if (javaSetValue != nullptr)
    {
        // The field follows the restored state even when the call to Java below is held back.
        value = on ? 1.0 : 0.0;
        // The module's Java thread waits inside its file dialog's call, and
        // locked controls tell Java of no value change.
        if (! ValueControlSupport::NativeDialogOpen (*this) && ! ValueControlSupport::ControlsLocked (*this))
            ValueControlSupport::CallJavaSetValue (*this, javaSetValue, value);
    }
}

void OmbrixToggle::CollectResources (juce::Array<OmbResource*>& out)
{
    AddOverlayResources (out, toggledOverlayImageIDs);
    AddOverlayResources (out, overlayImageIDs);
    skin.CollectResources (out);
}

void OmbrixToggle::ApplySkin (Skin& newSkin)
{
    stateImages.LoadFromSkin (newSkin, "button");
    toggledStateImages.LoadFromSkin (newSkin, "buttonDown");
}

// ---- Values

void OmbrixToggle::SetValue (double x, bool updateDisplay, bool notifyJava)
{
    const double v = x < 0.5 ? 0.0 : 1.0;
    if (updateDisplay)
    {
        // A lone toggle changes silently, since Java is told below. A radio member switches on
        // with notification, because the siblings JUCE switches off must run their clicked() to
        // report 0.
        if (! IsRadioMember())
            setToggleState (v == 1.0, juce::dontSendNotification);
        else if (v == 0.0)
            return; // a radio member is only switched off by another switching on
        else
            setToggleState (true, juce::sendNotificationSync);
    }
    if (notifyJava && javaSetValue != nullptr && JavaAllowed())
    {
        value = v;
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, v);
    }
}

void OmbrixToggle::SetNormalizedValue (double p, bool updateDisplay, bool notifyJava, bool)
{
    // A radio member ignores a proportion below 0.5 even when no display update is asked for.
    // Otherwise the proportion serves as the value, and SetValue cuts it at 0.5, which itself
    // counts as on.
    if (! isEnabled() || (IsRadioMember() && p < 0.5))
        return;
    SetValue (p, updateDisplay, notifyJava);
}

// The mark set on a sibling is spent in its clicked(), where it suppresses one undo step.
void OmbrixToggle::SetValueThreadSafe (double x, bool updateDisplay, bool notifyJava, bool quietRadioSiblings)
{
    // The sibling JUCE switches off for this one records no step of its own:
    // Java set this value, the user did not. It is marked before the change
    // (on the message thread the switch-off happens within it), and only a
    // sibling that is on is marked, so that no mark is left over to swallow
    // a later step of the user's.
    if (quietRadioSiblings && updateDisplay && x >= 0.5 && IsRadioMember() && ! getToggleState())
        if (auto* parent = getParentComponent())
            for (auto* child : parent->getChildren())
                if (auto* sibling = dynamic_cast<OmbrixToggle*> (child))
                    if (sibling != this && sibling->getRadioGroupId() == getRadioGroupId() && sibling->getToggleState())
                        sibling->skipNextUndo = true;

    OmbrixComponent::SetValueThreadSafe (x, updateDisplay, notifyJava);
}

// ---- Mouse

void OmbrixToggle::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Other buttons only reach Java. As pressed stays false, the release goes to the context menu
    // branch of mouseUp instead of the button's own handling.
    if (! e.mods.isLeftButtonDown())
    {
        NotifyJavaMouseDown (e);
        return;
    }
    if (TakeLearnClick (e))
    {
        NotifyJavaMouseDown (e);
        return;
    }

    // Has to be opened before Button::mouseDown, which runs clicked() and so performs the undo
    // step; opened later, that step would join the previous transaction.
    if (auto* undo = ValueControlSupport::UndoManagerFor (*this))
        undo->beginNewTransaction (Translate ("Push") + " " + name);

    // Java gets the new member's 1 before Button::mouseDown switches the old member off, so the
    // old one's 0 arrives second.
    if (IsRadioMember() && javaSetValue != nullptr && JavaAllowed())
    {
        value = 1.0;
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, 1.0);
    }

    juce::Button::mouseDown (e);
    pressed = true;
    NotifyJavaMouseDown (e);
}

void OmbrixToggle::clicked()
{
    if (! isEnabled())
        return;
    auto* undo = ValueControlSupport::UndoManagerFor (*this);
    if (undo == nullptr)
        return;

    // JUCE has already changed the state when it calls this, so the old value is the opposite of
    // what is read here.
    const double now = getToggleState() ? 1.0 : 0.0;
    const double before = 1.0 - now;

    // This is the member another one displaced. It saw no mouse press of its own, so its 0 for
    // Java has to be sent from here.
    if (IsRadioMember() && now == 0.0)
    {
        // The member that turned on was not heard of while a module's file
        // dialog is open or the rack's controls are locked; neither is the
        // one it switched off.
        value = 0.0;
        if (! ValueControlSupport::NativeDialogOpen (*this) && ! ValueControlSupport::ControlsLocked (*this))
            ValueControlSupport::CallJavaSetValue (*this, javaSetValue, 0.0);
    }

    if (! recordsUndo)
        return;
    if (skipNextUndo)
    {
        skipNextUndo = false;
        return;
    }
    // Undo and redo may switch the toggle and land here again; recording a step then would add to
    // the history while it is being replayed.
    if (! undo->isPerformingUndoRedo())
        undo->perform (new OmbrixComponentUndo (globals, *this, before, now, 1));
}

void OmbrixToggle::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
    {
        // Without this, a toggle disabled in mid-press would still count as pressed once enabled
        // again, and drags would reach the button.
        pressed = false;
        return;
    }

    if (pressed)
    {
        juce::Button::mouseUp (e);
        pressed = false;
        // The state already changed on the press, so the release only reports it. Radio members
        // are left out because mouseDown has told Java.
        if (! IsRadioMember() && javaSetValue != nullptr && JavaAllowed())
        {
            value = getToggleState() ? 1.0 : 0.0;
            ValueControlSupport::CallJavaSetValue (*this, javaSetValue, value);
        }
        repaint();
    }
    else if (canBeAutomated && IsRightClickOrLongPress (e) && globals != nullptr
             && ! e.mouseWasDraggedSinceMouseDown())
    {
        ShowContextMenu (e.getScreenPosition(), false, false);
    }
    NotifyJavaMouseUp (e);
}

void OmbrixToggle::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ValueControlSupport::ControlsLocked (*this))
        return;
    if (pressed)
        juce::Button::mouseDrag (e);
    NotifyJavaMouseMove (e);
}

void OmbrixToggle::mouseMove (const juce::MouseEvent& e)
{
    OmbrixButton::mouseMove (e);
}

void OmbrixToggle::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    NotifyJavaMouseExit (e);
}

// ---- Drawing

juce::uint32 OmbrixToggle::OnStateColour (int state) const
{
    // The mask keeps the index within 0..3. An alpha of 0 means "not set": 0xFF00FF00 is used,
    // 0x00FF0000 is passed over. The search goes from the state's own colour to the on colour of
    // state 0, then to the off colour of state 0.
    const auto own = toggledOverlayTextColours[state & 3];
    if ((own >> 24) != 0)
        return own;
    if ((toggledOverlayTextColours[0] >> 24) != 0)
        return toggledOverlayTextColours[0];
    return overlayTextColours[0];
}

void OmbrixToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Disabled wins over pressed, and pressed over hovered; the number picks the image within a
    // set as well as the overlay and text colour.
    int state = 0;
    if (! isEnabled())
        state = 3;
    else if (down)
        state = 2;
    else if (highlighted)
        state = 1;

    const bool on = getToggleState();
    (on ? toggledStateImages : stateImages).Draw (g, state, false, 0.0f, getLocalBounds());

    if (overlayShown)
    {
        if (hasOverlayImage)
        {
            auto hasImage = [] (const SkinImageSet& set) { return set.HasImages(); };
            // The off overlay of state 0 is the last resort for both sides. A hovered toggle that
            // is on tries its on overlay 1, then on overlay 0, then this one; the off overlay 1 is
            // not considered.
            const SkinImageSet* chosen = &overlayImages[0];
            if (on)
            {
                if (hasImage (toggledOverlayImages[state]))
                    chosen = &toggledOverlayImages[state];
                else if (state != 0 && hasImage (toggledOverlayImages[0]))
                    chosen = &toggledOverlayImages[0];
            }
            else if (state != 0 && hasImage (overlayImages[state]))
            {
                chosen = &overlayImages[state];
            }
            DrawOverlayImage (g, *chosen, state);
        }
        if (overlayText.isNotEmpty())
            DrawOverlayText (g, on ? OnStateColour (state) : StateColour (overlayTextColours, state));
    }
    // Drawn last so that the frames lie above the button image and the overlays.
    DrawLearnFrames (g);
}
