/*
 * Shows a control's value in a small bubble beside it and lets the user type a new one there.
 * Hover, show and edit requests reach the manager, which finds or makes the control's bubble; from
 * then on the bubble runs itself with its own poll, hide and idle timers. Manager and bubbles are
 * tied by weak references, so a control or bubble may vanish at any moment and is looked up again
 * before use. Hidden bubbles stay for reuse until the periodic purge deletes them. Typing ends in
 * two label callbacks, editorHidden and then labelTextChanged, which hand over through shownText.
 */
#include "runtime/rack/OmbrixToolTipManager.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/HostMainServices.h"
#include "runtime/engine/JavaEngine.h"

namespace
{
    // The cast drops the fraction: a diagonal step of one pixel is 1.41 and counts as 1. The tests
    // "< 2" and "> 1" on this result are therefore exact opposites.
    int TruncatedDistance (juce::Point<int> a, juce::Point<int> b)
    {
        return (int) a.getDistanceFrom (b);
    }

    juce::Point<int> PointerPosition()
    {
        return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    }

    // Whether a typed text names a number at all: a value of "abc" must
    // leave the control alone rather than set it to 0.
    bool LooksLikeNumber (const juce::String& text)
    {
        // Takes one optional sign and one leading point, then wants a digit: "-.5" and "5 dB"
        // pass, while "", "-" and "abc" fail.
        auto t = text.trimStart();
        if (t.startsWithChar ('-') || t.startsWithChar ('+'))
            t = t.substring (1).trimStart();
        if (t.startsWithChar ('.'))
            t = t.substring (1);
        return t.isNotEmpty() && juce::CharacterFunctions::isDigit (t[0]);
    }

    double ParseTypedValue (const juce::String& text)
    {
        // The engine does the parsing if it is already running; it is not started for this.
        // Otherwise JUCE reads the leading number and ignores text behind it.
        if (auto* engine = JavaEngine::GetExistingInstance())
            return engine->ParseStringToDouble (text);
        return text.getDoubleValue();
    }
}

//==============================================================================
void OTooltipLabel::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
        {
            const auto inEditor = editor.getLocalPoint (nullptr, source.getScreenPosition()).roundToInt();
            if (editor.getLocalBounds().contains (inEditor))
            {
                // Returning without the base call keeps the editor open, so the text is not
                // committed.
                editor.setCaretPosition (editor.getTextIndexAt (inEditor.x, inEditor.y));
                return;
            }
        }
    juce::Label::textEditorReturnKeyPressed (editor);
}

//==============================================================================
OmbrixToolTipManager::OmbrixToolTipManager (juce::Component* ownerComponent)
    : owner (ownerComponent)
{
    startTimer (purgeTimer, purgePeriodMs);
}

OmbrixToolTipManager::~OmbrixToolTipManager()
{
    // Timers stop before the bubbles go, so no callback can walk the list during teardown.
    stopTimer (purgeTimer);
    stopTimer (hoverTimer);
    DeleteAll();
}

void OmbrixToolTipManager::SetSuppressed (bool shouldBeSuppressed)
{
    suppressed = shouldBeSuppressed;
    // Bubbles already on screen stay there; suppression blocks new ones and halts the purge. The
    // running check on the way back keeps a repeated call from restarting the five second period.
    if (suppressed)
        stopTimer (purgeTimer);
    else if (! isTimerRunning (purgeTimer))
        startTimer (purgeTimer, purgePeriodMs);
}

void OmbrixToolTipManager::DeleteAll()
{
    // The array holds weak references, so clearing it alone would leak the bubbles. A bubble
    // already gone reads as null, which delete ignores.
    for (auto& tip : toolTips)
        delete tip.get();
    toolTips.clear();
}

OmbrixToolTip* OmbrixToolTipManager::FindToolTip (OmbrixComponent* control) const
{
    for (auto& tip : toolTips)
        if (tip != nullptr && tip->GetControl() == control)
            return tip.get();
    return nullptr;
}

// The control must not be null. The bubble's constructor already puts it on screen, so callers
// need no further show call; with no parent found it is attached to nothing.
OmbrixToolTip* OmbrixToolTipManager::MakeToolTip (OmbrixComponent* control, bool pinned, bool hideOnMouseMove)
{
    // Over the host's main component when the record names one, else over
    // the control's own window.
    juce::Component::SafePointer<juce::Component> parent;
    if (control->globals != nullptr && control->globals->hostInterface != nullptr)
        parent = control->globals->hostInterface;
    else if (control->component != nullptr)
        parent = control->component->getTopLevelComponent();
    auto* tip = new OmbrixToolTip (control, parent, pinned, hideOnMouseMove);
    toolTips.add (tip);
    return tip;
}

// A module may keep the value bubbles of its controls to itself; a control
// no rack module holds has none to ask.
static bool ModuleShowsTips (const OmbrixComponent& control)
{
    // The cast also gives null for a null owner, so a control without a module counts as allowed.
    auto* module = dynamic_cast<Module*> (control.ownerModule.get());
    return module == nullptr || module->ShowsControlTooltips();
}

void OmbrixToolTipManager::ShowToolTip (OmbrixComponent* control, bool pinned, bool hideOnMouseMove)
{
    if (suppressed || control == nullptr || ! control->ShowsValueTooltip() || owner == nullptr
        || ! ModuleShowsTips (*control))
        return;
    // Walking backwards lets dead entries be removed without shifting those still to be visited.
    for (int i = toolTips.size(); --i >= 0;)
    {
        auto* tip = toolTips.getReference (i).get();
        if (tip == nullptr)
        {
            toolTips.remove (i);
            continue;
        }
        if (tip->GetControl() == control)
        {
            // A visible bubble is merely asked to change its mode; a hidden one awaiting the purge
            // is revived instead of building a second for the same control.
            if (tip->IsShowing())
                tip->Reshow (pinned, hideOnMouseMove);
            else
                tip->SetShowing (true, pinned, hideOnMouseMove);
            return;
        }
    }
    MakeToolTip (control, pinned, hideOnMouseMove);
}

void OmbrixToolTipManager::UpdateToolTip (OmbrixComponent* control)
{
    // Unlike ShowToolTip, this ignores suppression and ShowsValueTooltip, so a value can be typed
    // even when no hover bubble would appear.
    if (owner == nullptr || control == nullptr || ! ModuleShowsTips (*control))
        return;
    auto* tip = FindToolTip (control);
    if (tip == nullptr)
        tip = MakeToolTip (control, false, false);
    tip->EditValue();
}

bool OmbrixToolTipManager::PointerStillNearAnchor() const
{
    return TruncatedDistance (PointerPosition(), hoverAnchor) < 2;
}

void OmbrixToolTipManager::MouseMovedOver (OmbrixComponent* control)
{
    // Jitter below two pixels over the same control leaves the countdown running. A larger move,
    // or another control, cancels it and starts again from a new anchor.
    if (control == hoveredControl.get() && hoveredControl != nullptr && PointerStillNearAnchor())
        return;
    stopTimer (hoverTimer);
    hoveredControl = nullptr;
    if (control == nullptr || ! (control->ShowsValueTooltip() || control->canBeAutomated))
        return;
    hoveredControl = control;
    hoverAnchor = PointerPosition();
    startTimer (hoverTimer, hoverDelayMs);
}

void OmbrixToolTipManager::timerCallback (int timerID)
{
    if (timerID == hoverTimer)
    {
        // The control may have been deleted during the delay; the weak reference then gives null
        // and no bubble is made.
        if (auto* control = hoveredControl.get())
            if (PointerStillNearAnchor())
                ShowToolTip (control, false, true);
        // MultiTimer repeats, so the hover timer is stopped by hand to act once. Forgetting the
        // control lets a later move over it start a fresh countdown.
        hoveredControl = nullptr;
        stopTimer (hoverTimer);
        return;
    }
    if (timerID != purgeTimer)
        return;
    for (int i = toolTips.size(); --i >= 0;)
    {
        auto* tip = toolTips.getReference (i).get();
        if (tip == nullptr)
        {
            toolTips.remove (i);
            continue;
        }
        // IsShowing also hides a bubble whose control has died, so orphans are collected in this
        // same pass.
        if (! tip->IsShowing())
        {
            toolTips.remove (i);
            delete tip;
        }
    }
}

//==============================================================================
OmbrixToolTip::OmbrixToolTip (OmbrixComponent* c, juce::Component::SafePointer<juce::Component> p,
                              bool shouldPin, bool hideOnMove)
    : control (c), controlComponent (c != nullptr ? c->component : nullptr), pinned (shouldPin),
      hideOnMouseMove (hideOnMove), parent (p)
{
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
    // False leaves out events from the component's children.
    if (control != nullptr && controlComponent != nullptr)
        controlComponent->addMouseListener (this, false);
    // Set apart from a normalized value of 0 to 1, so the first poll sees a change and fetches the
    // text.
    lastValue = -1.0;
    startTimer (pollTimerId, 100);
    showing = true;
}

OmbrixToolTip::~OmbrixToolTip()
{
    // The component keeps a plain pointer to its listeners, so a bubble that stayed registered
    // would be called after its death.
    if (controlComponent != nullptr)
        controlComponent->removeMouseListener (this);
    editLabel.reset();
    // Turns the manager's weak references to this bubble null before the object is gone.
    masterReference.clear();
}

juce::Point<int> OmbrixToolTip::PointerOnScreen() const
{
    return PointerPosition();
}

// Both directions do nothing when the state already matches, which keeps showing, timers and
// listener registration in step. Showing an already visible bubble therefore does not change its
// flags; Reshow hides it first for that.
void OmbrixToolTip::SetShowing (bool show, bool shouldPin, bool hideOnMove)
{
    if (show)
    {
        if (showing)
            return;
        hideOnMouseMove = hideOnMove;
        pinned = shouldPin;
        // The next poll takes a new anchor, so the pointer's place from an earlier showing cannot
        // hide this one.
        anchorTaken = false;
        if (parent != nullptr)
        {
            setVisible (true);
            setAlpha (1.0f);
            parent->addAndMakeVisible (this);
            toFront (false);
        }
        if (control != nullptr && controlComponent != nullptr)
            controlComponent->addMouseListener (this, false);
        lastValue = -1.0;
        startTimer (pollTimerId, 100);
        showing = true;
        return;
    }
    if (! showing)
        return;
    if (auto* from = getParentComponent())
        from->removeChildComponent (this);
    stopTimer (pollTimerId);
    stopTimer (hideTimerId);
    stopTimer (idleFadeTimerId);
    if (control != nullptr && controlComponent != nullptr)
        controlComponent->removeMouseListener (this);
    showing = false;
    lastValue = -1.0;
    // With the old text kept, a later showing with the same value would find nothing changed and
    // skip its layout.
    shownText.clear();
}

void OmbrixToolTip::Reshow (bool shouldPin, bool hideOnMove)
{
    // A new mode is accepted until the first poll has taken the pointer anchor; after that the
    // bubble keeps the mode it was shown with.
    if ((shouldPin != pinned || hideOnMove != hideOnMouseMove) && ! anchorTaken)
    {
        SetShowing (false);
        SetShowing (true, shouldPin, hideOnMove);
    }
}

// Not a plain getter: if the control or its component has gone, it hides the bubble first and then
// answers false.
bool OmbrixToolTip::IsShowing()
{
    if (control == nullptr || controlComponent == nullptr)
        SetShowing (false);
    return showing;
}

void OmbrixToolTip::FadeOut()
{
    // This is JUCE's isShowing, meaning visible on screen, not the bubble's own IsShowing. The
    // showing flag stays true until the hide timer fires, as long after as the animation lasts.
    if (isShowing())
        juce::Desktop::getInstance().getAnimator().fadeOut (this, 250);
    else
        setVisible (false);
    startTimer (hideTimerId, 250);
}

void OmbrixToolTip::timerCallback (int timerID)
{
    auto* c = control.get();
    if (c == nullptr || controlComponent == nullptr)
        return;
    if (timerID == hideTimerId)
    {
        SetShowing (false);
        return;
    }
    if (timerID == idleFadeTimerId)
    {
        stopTimer (idleFadeTimerId);
        FadeOut();
        return;
    }
    if (hideOnMouseMove)
    {
        // The anchor is taken at the first poll, about 100 ms after showing. From (100, 100), a
        // pointer at (101, 101) keeps the bubble and one at (102, 100) starts the fade. The hide
        // timer check stops later polls from restarting that fade.
        if (! anchorTaken)
        {
            anchorTaken = true;
            mouseAnchor = PointerOnScreen();
        }
        else if (! pinned && TruncatedDistance (PointerOnScreen(), mouseAnchor) > 1 && ! isTimerRunning (hideTimerId))
            FadeOut();
    }
    juce::String valueText;
    bool changed = true;
    if (c->canBeAutomated)
    {
        // Comparing the number first avoids building the text on polls where nothing moved. Other
        // controls have their text fetched and compared each time.
        const double value = c->GetNormalizedValue();
        if (value == lastValue)
            changed = false;
        else
        {
            // A value on the move cancels the pending idle fade, so the bubble stays while the
            // control is being turned.
            if (! pinned)
                stopTimer (idleFadeTimerId);
            lastValue = value;
            valueText = c->GetValueText();
        }
    }
    else
        valueText = c->GetValueText();

    if (changed && valueText != shownText)
    {
        shownText = valueText;
        UpdateLayout();
        return;
    }
    // Reached when the text did not change, so a resting value gets another 250 ms before fading.
    // Pinned, hover and editing bubbles are exempt.
    if (! pinned && ! hideOnMouseMove && ! editing && ! isTimerRunning (idleFadeTimerId))
        startTimer (idleFadeTimerId, 250);
}

void OmbrixToolTip::mouseExit (const juce::MouseEvent& e)
{
    if (controlComponent == nullptr)
        return;
    // The bubble gets mouse events of its own through the same method; those must not fade it.
    if (control != nullptr && e.eventComponent != controlComponent.get())
        return;
    if (isTimerRunning (hideTimerId))
        return;
    FadeOut();
}

void OmbrixToolTip::mouseUp (const juce::MouseEvent&)
{
    // Releasing the button lets the next polls apply the movement or idle rule again.
    pinned = false;
}

void OmbrixToolTip::UpdateLayout()
{
    auto* c = control.get();
    if (c == nullptr || controlComponent == nullptr)
        return;
    text.clear();
    const juce::Font font (12.0f, juce::Font::bold);
    // A named control gives two lines, such as "Cutoff" above "440 Hz"; without a name the value
    // stands alone.
    const auto body = c->displayName.isEmpty() ? shownText : c->displayName + " \n" + shownText;
    text.append (body, font, juce::Colours::white);
    text.setJustification (juce::Justification::centred);
    toFront (false);
    // Zero time and the two false flags turn off JUCE's own timeout, click removal and
    // self-deletion, leaving the bubble's life to its timers and the manager.
    showAt (controlComponent.get(), text, 0, false, false);
    setAlpha (1.0f);
    setVisible (true);
}

void OmbrixToolTip::EditValue()
{
    auto* c = control.get();
    if (c == nullptr || controlComponent == nullptr)
        return;
    // Hiding first stops the timers and drops the mouse listener. The flags are then set by hand,
    // not through SetShowing (true), so no poll or mouse exit can fade the bubble during typing.
    SetShowing (false);
    showing = true;
    editing = true;
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
    lastValue = c->GetNormalizedValue();
    shownText = c->GetValueText();
    // The layout must come before the label, whose bounds are worked out from the bubble's new
    // size.
    UpdateLayout();

    editLabel = std::make_unique<OTooltipLabel> ("Edit Value", shownText);
    editLabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff263238));
    editLabel->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffffffff));
    const auto content = getLocalBounds();
    const int w = content.getWidth(), h = content.getHeight();
    // Without a name the value has the whole bubble; with one the editor covers the lower half, so
    // a height of 40 gives y 20 and height 19.
    if (c->displayName.isEmpty())
        editLabel->setBounds (20, 16, juce::jmax (20, w - 6), h - 2);
    else
        editLabel->setBounds (20, h / 2, w - 6, h / 2 - 1);
    addAndMakeVisible (editLabel.get());
    editLabel->addListener (this);
    // The last false makes loss of focus commit the text instead of discarding it.
    editLabel->setEditable (true, false, false);
    editLabel->showEditor();
}

void OmbrixToolTip::editorHidden (juce::Label*, juce::TextEditor&)
{
    // SetShowing (false) clears shownText, but labelTextChanged runs after this and compares the
    // typed text with it, so it is put back at the end.
    const auto keep = shownText;
    // The label goes after its own callback has returned.
    if (editLabel != nullptr)
    {
        removeChildComponent (editLabel.get());
        juce::MessageManager::callAsync ([label = editLabel.release()] { delete label; });
    }
    editing = false;
    SetShowing (false);
    shownText = keep;
}

void OmbrixToolTip::labelTextChanged (juce::Label* label)
{
    if (controlComponent == nullptr || label == nullptr)
        return;
    auto* c = control.get();
    const auto typed = label->getText();
    // Unchanged text is skipped because the shown text may be rounded, and parsing it back could
    // shift the value.
    if (c != nullptr && typed != shownText && LooksLikeNumber (typed))
    {
        const double parsed = ParseTypedValue (typed);
        const double oldValue = c->GetValue();
        c->EditValue (parsed, typed);
        // Read back instead of using the parsed number, so undo and host get what the control
        // really holds.
        const double newValue = c->GetValue();
        auto* module = Module::OwnerOf (*c);
        auto* undo = c->GetUndoManager();
        auto* host = HostMainServices::Of (c->globals);
        // An undo step needs a real change and consent from the module and, if there is one, the
        // host. Going from 0.5 to 0.7 records both values; typing 0.5 again records nothing.
        if (c->globals != nullptr && module != nullptr && module->AllowsControlUndo() && undo != nullptr
            && newValue != oldValue && (host == nullptr || host->AddsUndoForControls()))
        {
            // A new transaction keeps this edit from merging with an earlier one. The undo manager
            // takes ownership of the action passed to perform.
            undo->beginNewTransaction (Translate ("Edit") + " " + c->displayName);
            undo->perform (new OmbrixComponentUndo (c->globals, *c, oldValue, newValue, 1));
        }
        // The host hears of a typed number even when the value stayed the same or no undo step was
        // made.
        if (host != nullptr)
            host->ControlValueTyped (*c, newValue);
    }
    // Brings the bubble back after editorHidden hid it, also when the text was rejected, and lets
    // pointer movement dismiss it.
    SetShowing (true, pinned, true);
}
