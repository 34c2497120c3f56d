/*
 * Implements a panel label that can also be an integer editor, and carries its text to and from
 * Java. Typed, dragged, wheeled and set values meet in SetText and SetValueFromText: the first
 * shows a text, the second checks it as a number and reports a correction through ValueChanged,
 * which calls SetText again. The label listens to itself, so JUCE's change callback is what passes
 * a new text on to the Java peer. Texts set from other threads travel as TSSetLabelText records
 * and come back into SetText on the message thread.
 */
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/base/TSUpdateRecords.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

// ---- Number editor

bool CNumberEditor::IsNumberText (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("-0123456789"))
        return false;
    const int minus = text.indexOfChar ('-');
    if (minus < 0)
        return true;
    // The minus may stand only in front: "-12" passes, "1-2" and "--1" do not.
    return minus == 0 && ! text.substring (1).containsChar ('-');
}

int CNumberEditor::Clamp (juce::int64 candidate) const noexcept
{
    // Takes 64 bits so that a caller's sum, such as a value near the int limit plus an interval,
    // is cut to the bounds before it is narrowed.
    return (int) juce::jlimit ((juce::int64) GetLowerBound(), (juce::int64) GetUpperBound(), candidate);
}

void CNumberEditor::SetValueFromText (const juce::String& text)
{
    if (IsNumberText (text))
    {
        // strtoll stops at the 64-bit limits for an overlong number, so the range check below
        // turns it down instead of seeing a wrapped value.
        const auto number = (juce::int64) std::strtoll (text.toRawUTF8(), nullptr, 10);
        if (number >= GetLowerBound() && number <= GetUpperBound())
        {
            value = (int) number;
            return;
        }
    }
    // The report puts a valid number back in the label. With range 0 to 100 and value 40, the text
    // "250" ends as 40. The clamped value passes the check above when SetText hands it back, so
    // the two calls do not go round for ever.
    value = Clamp (value);
    ValueChanged (value);
}

void CNumberEditor::SetRange (int firstEnd, int secondEnd)
{
    minimum = firstEnd;
    maximum = secondEnd;
    // Compared with the ends in the order they were given: a reversed range
    // reports even a value that lies inside it.
    if (value < minimum || value > maximum)
    {
        value = Clamp (value);
        ValueChanged (value);
    }
}

void CNumberEditor::MouseDown (const juce::MouseEvent& e)
{
    if (! numberEditorEnabled || ! e.mods.isLeftButtonDown())
        return;
    // Each drag event is worked out from this value and the press position, not from the previous
    // event, so rounding does not add up along the way.
    valueAtDragStart = value;
    isDragging = true;
    isFineDrag = e.mods.isCtrlDown();
    dragStartX = juce::roundToInt (e.position.x);
    dragStartY = juce::roundToInt (e.position.y);
}

void CNumberEditor::MouseDrag (const juce::MouseEvent& e)
{
    if (! numberEditorEnabled || ! isDragging || minimum == maximum
        || ownerComponent == nullptr || ! ownerComponent->isEnabled())
        return;

    const juce::int64 span = isFineDrag ? fineDragSpanPixels : dragSpanPixels;
    if (span == 0)
        return;
    // Screen y grows downwards, so dragging up gives a positive distance.
    const juce::int64 distance = (juce::int64) dragStartY - (juce::int64) e.y;
    const juce::int64 rangeLength = std::abs ((juce::int64) maximum - (juce::int64) minimum);
    // The span is the drag length that covers the whole range. For 0 to 100, 50 pixels up give 50
    // * 100 / 200 = 25, or 5 in a fine drag over 1000 pixels.
    juce::int64 change = distance * rangeLength / span;
    // With interval 10 a change of 25 becomes 20. From a full span upwards the change is not
    // rounded, so the end of the range can be reached even when it is no multiple of the interval.
    if (interval > 1 && distance < span)
        change = (change / interval) * interval;

    // Dragging up moves towards the second end. In a range given as 100 to 0, 50 pixels up from 60
    // lead to 35.
    const auto candidate = Clamp (minimum <= maximum ? (juce::int64) valueAtDragStart + change
                                                     : (juce::int64) valueAtDragStart - change);
    if (candidate != value)
    {
        value = candidate;
        ValueChanged (value);
    }
}

void CNumberEditor::MouseUp (const juce::MouseEvent&)
{
    isDragging = false;
}

void CNumberEditor::MouseWheelMoved (const juce::MouseWheelDetails& wheel)
{
    // The wheel rests during a drag, since the next drag event would overwrite its change with one
    // counted from the press.
    if (! numberEditorEnabled || ! usesMouseWheel || isDragging
        || ownerComponent == nullptr || ! ownerComponent->isEnabled())
        return;

    const bool down = wheel.deltaY < 0.0f || (wheel.deltaY > 0.0f && wheel.isReversed);
    // One interval per wheel event, however large the wheel movement was.
    const auto candidate = Clamp ((juce::int64) value + (down ? -(juce::int64) interval : (juce::int64) interval));
    if (candidate != value)
    {
        value = candidate;
        ValueChanged (value);
    }
}

// ---- Justification

int JustificationFlagsForOrdinal (int ordinal, int currentFlags) noexcept
{
    constexpr int verticalFlags = juce::Justification::top | juce::Justification::bottom
                                | juce::Justification::verticallyCentred;
    constexpr int horizontalFlags = juce::Justification::left | juce::Justification::right
                                  | juce::Justification::horizontallyCentred | juce::Justification::horizontallyJustified;

    const int flags = ControlNatives::JustificationFromOrdinal (ordinal);
    // The first seven values set one axis only and keep the other as it is.
    if (ordinal < 0 || ordinal > 6)
        return flags;
    // Only the chosen axis is replaced: with left and vertically centred set, choosing top keeps
    // left and drops the vertical centring.
    return (currentFlags & ((flags & verticalFlags) != 0 ? horizontalFlags : verticalFlags)) | flags;
}

// ---- Label

namespace
{
    // A label's text as the framework's label keeps it, whose changes reach
    // the label at once. The framework's own source tells of each change
    // through a posted message, which tells a label that set its text
    // nothing new (it compares the text with its own): a project of many
    // labels posted a message for each as it opened, and the framework's
    // queue takes each from the front of an array.
    class TLabelTextSource : public juce::Value::ValueSource
    {
    public:
        juce::var getValue() const override { return text; }
        void setValue (const juce::var& newText) override
        {
            if (newText.equalsWithSameType (text))
                return;
            // Stored before the message goes out, because the listeners are called synchronously
            // and read the new text through getValue.
            text = newText;
            sendChangeMessage (true);
        }

    private:
        // An empty string rather than a void var: equalsWithSameType tells the two apart, and
        // setting an empty text would otherwise count as a change.
        juce::var text { juce::String() };
    };
}

OmbrixLabel::OmbrixLabel (OmbrixObjects* globalsRecord)
    : juce::Label ({}, {}), OmbrixComponent (globalsRecord, this), CNumberEditor (this)
{
    // Both hold the empty text: the label hears nothing new.
    getTextValue().referTo (juce::Value (new TLabelTextSource()));
    // A label shows its own font from the start, the one its font natives
    // change, rather than the framework label's.
    setFont (labelFont);
    setMinimumHorizontalScale (0.0f);
    // Text changes and the editor's opening and closing reach the label through its own listener
    // methods.
    addListener (this);
}

OmbrixLabel::~OmbrixLabel()
{
    removeListener (this);
    masterReference.clear();
}

bool OmbrixLabel::SavesState()
{
    return isEditableOnSingleClick() || isEditableOnDoubleClick() || numberEditorEnabled;
}

bool OmbrixLabel::IsInteractive()
{
    return GetWantsMouseNotifications() || isEditableOnSingleClick() || isEditableOnDoubleClick()
        || numberEditorEnabled || hasCustomTextHoverColour;
}

void OmbrixLabel::UpdateMouseInterception()
{
    const bool interactive = IsInteractive();
    setInterceptsMouseClicks (interactive, interactive);
}

void OmbrixLabel::SaveState (juce::ValueTree& state)
{
    // The name is the property key, so labels that share a name in one state tree also share one
    // stored text.
    if (SavesState() && state.isValid() && name.isNotEmpty())
        state.setProperty (juce::Identifier (name), getText(), nullptr);
}

void OmbrixLabel::RestoreState (juce::ValueTree& state)
{
    if (! SavesState())
        return;
    // Without a valid state, a name or a stored property this stays empty, and the restore then
    // empties the label.
    pendingRestoredText = {};
    if (state.isValid() && name.isNotEmpty())
        pendingRestoredText = state.getProperty (juce::Identifier (name)).toString();
    restorePending = true;
    triggerAsyncUpdate();
    // Java hears of the restored text at once; the label shows it later, on
    // the message thread.
    if (getText() != pendingRestoredText)
        NotifyJavaTextChanged (pendingRestoredText);
}

void OmbrixLabel::handleAsyncUpdate()
{
    // The flag tells a waiting restore from an async update triggered for the base class, which
    // shares this callback.
    if (restorePending)
    {
        restorePending = false;
        // Suppressed because RestoreState has already told Java. A number editor can still correct
        // a text outside its range, and that correction is notified.
        SetText (pendingRestoredText, true);
    }
    OmbrixComponent::handleAsyncUpdate();
}

void OmbrixLabel::SetText (const juce::String& text, bool suppress)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        auto update = std::make_unique<TSSetLabelText> (this, text);
        if (auto* queue = GetUpdateQueue())
            queue->AddUpdate (std::move (update));
        else
        {
            // callAsync takes a std::function, which needs a copyable lambda; a captured
            // unique_ptr would not do, hence the shared_ptr.
            std::shared_ptr<TSUpdaterBase> owned (std::move (update));
            juce::MessageManager::callAsync ([owned] { owned->Apply(); });
        }
        return;
    }
    // The notification runs before the number check, so Java can hear a rejected text first and
    // then the number that replaces it.
    setText (text, suppress ? juce::dontSendNotification : juce::sendNotificationSync);
    if (numberEditorEnabled)
        SetValueFromText (text);
}

void OmbrixLabel::SetFont (const juce::String& typefaceName, float height, bool bold, bool italic)
{
    labelFont.setTypefaceName (typefaceName.equalsIgnoreCase ("Trebuchet") ? juce::String ("Trebuchet MS") : typefaceName);
    labelFont.setHeight (height);
    labelFont.setBold (bold);
    labelFont.setItalic (italic);
    if (typefaceName.equalsIgnoreCase ("Arial Black"))
    {
        // The heavy face is a style of Arial; the bold and italic flags no
        // longer apply.
        labelFont.setTypefaceName ("Arial");
        labelFont.setTypefaceStyle ("Black");
    }
    else
    {
        // Clears a "Black" style left by an earlier call. The style name also carries bold and
        // italic, so both are set again after it.
        labelFont.setTypefaceStyle ({});
        labelFont.setBold (bold);
        labelFont.setItalic (italic);
    }
    setFont (labelFont);
}

void OmbrixLabel::SetMultiLineEdit (bool shouldEditOnSeveralLines)
{
    // Read when an editor opens; one that is already open stays as it is.
    multiLineEdit = shouldEditOnSeveralLines;
    getProperties().set ("multiLine", shouldEditOnSeveralLines ? "on" : "");
}

void OmbrixLabel::SetHorizontalScale (double scale)
{
    labelFont.setHorizontalScale (scale <= 0.0 ? 1.0f : (float) scale);
    setFont (labelFont);
    repaint();
}

void OmbrixLabel::SetHasCustomTextHoverColor (bool shouldUseHoverColour)
{
    hasCustomTextHoverColour = shouldUseHoverColour;
    // The hover colour depends on mouse events, so interception has to be worked out again.
    UpdateMouseInterception();
}

void OmbrixLabel::SetEditable (bool onSingleClick, bool onDoubleClick)
{
    // The last argument keeps typed text when the editor loses focus instead of discarding it.
    setEditable (onSingleClick, onDoubleClick, false);
    const bool intercepts = onSingleClick || onDoubleClick || GetWantsMouseNotifications();
    setInterceptsMouseClicks (intercepts, intercepts);
}

void OmbrixLabel::SetTextColor (juce::Colour colour)
{
    // Kept apart from the JUCE colour, which mouseMove replaces with the hover colour; mouseExit
    // restores it from here.
    normalTextColour = colour;
    setColour (juce::Label::textColourId, colour);
}

void OmbrixLabel::SetJustificationOrdinal (int ordinal)
{
    setJustificationType (juce::Justification (JustificationFlagsForOrdinal (ordinal, getJustificationType().getFlags())));
}

void OmbrixLabel::NotifyJavaTextChanged (const juce::String& text)
{
    if (setTextMethodID == nullptr || javaPeer == nullptr || ownerModule.get() == nullptr)
        return;
    if (ValueControlSupport::NativeDialogOpen (*this))
        return;
    auto* engine = JavaEngine::GetInstance();
    if (engine == nullptr)
        return;
    jstring javaText = engine->NewStringUTF (text.toRawUTF8());
    engine->CallVoidMethod (javaPeer, setTextMethodID, javaText, (jboolean) JNI_FALSE);
    // JNI frees local references by itself only when a native method returns to Java, so on a
    // message loop they would pile up.
    if (javaText != nullptr)
        engine->DeleteLocalRef (javaText);
}

void OmbrixLabel::ValueChanged (int newValue)
{
    // Notifies, so dragged and wheeled values reach Java the same way as typed ones.
    if (numberEditorEnabled)
        SetText (juce::String (newValue), false);
}

void OmbrixLabel::SetEnabled (bool shouldBeEnabled)
{
    // This switches the number editor on or off; it is not JUCE's setEnabled, which the mouse
    // handlers query separately through isEnabled.
    CNumberEditor::SetEnabled (shouldBeEnabled);
    UpdateMouseInterception();
}

void OmbrixLabel::labelTextChanged (juce::Label*)
{
    NotifyJavaTextChanged (getText());
}

juce::TextEditor* OmbrixLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    // An int takes at most 11 characters with its sign, so 12 are enough. The minus is allowed
    // only if the range has a negative end when the editor is created.
    if (editor != nullptr && numberEditorEnabled)
        editor->setInputRestrictions (12, GetAllowedCharacters());
    return editor;
}

void OmbrixLabel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    if (multiLineEdit)
    {
        editor.setMultiLine (true, true);
        // Return then adds a line instead of ending the edit.
        editor.setReturnKeyStartsNewLine (true);
    }
    else
    {
        editor.setMultiLine (false, false);
    }
    editor.setJustification (getJustificationType());
    editor.applyFontToAllText (labelFont);
    SetCablesHiddenOverLabel (true);
}

void OmbrixLabel::editorHidden (juce::Label*, juce::TextEditor&)
{
    SetCablesHiddenOverLabel (false);
}

void OmbrixLabel::SetCablesHiddenOverLabel (bool hidden)
{
    // No cable may cover the editor while it is in use.
    if (auto* rack = GetRack())
        rack->SetCablesHiddenOver (*this, hidden);
}

// JUCE calls this for typed text only; for a text set by code, SetText makes the same hand-over
// itself.
void OmbrixLabel::textWasEdited()
{
    if (numberEditorEnabled)
        SetValueFromText (getText());
}

void OmbrixLabel::mouseMove (const juce::MouseEvent& e)
{
    if (numberEditorEnabled && isEnabled())
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The flag lets the colour change once per visit, not on each move.
    if (hasCustomTextHoverColour && ! isHovering)
    {
        isHovering = true;
        setColour (juce::Label::textColourId, textHoverColour);
        repaint();
    }
    NotifyJavaMouseMove (e);
}

void OmbrixLabel::mouseExit (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (hasCustomTextHoverColour && isHovering)
    {
        isHovering = false;
        setColour (juce::Label::textColourId, normalTextColour);
        repaint();
    }
    NotifyJavaMouseExit (e);
}

void OmbrixLabel::mouseDown (const juce::MouseEvent& e)
{
    MouseDown (e);
    NotifyJavaMouseDown (e);
}

void OmbrixLabel::mouseDrag (const juce::MouseEvent& e)
{
    MouseDrag (e);
    // Java hears a drag as a mouse move, after the number editor has applied it.
    NotifyJavaMouseMove (e);
}

void OmbrixLabel::mouseUp (const juce::MouseEvent& e)
{
    MouseUp (e);
    // JUCE's own mouseUp is not called, so the click opens the editor here. A press that became a
    // drag does not, which lets a number be dragged without opening the text field.
    if (isEditableOnSingleClick() && isEnabled() && contains (e.getPosition())
        && ! e.mouseWasDraggedSinceMouseDown() && ! e.mods.isPopupMenu())
        showEditor();
    NotifyJavaMouseUp (e);
}

void OmbrixLabel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isEditableOnDoubleClick() && isEnabled() && ! e.mods.isPopupMenu())
        showEditor();
    NotifyJavaDoubleClick (e);
}

void OmbrixLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Never passed on to the parent, also when the number editor is off.
    MouseWheelMoved (wheel);
}

TSSetLabelText::TSSetLabelText (TSTarget control, const juce::String& newText)
    : TSUpdaterBase (std::move (control)), text (newText) {}

// By the time the record is applied the control may be gone or not be a label; it then changes
// nothing and still returns true.
bool TSSetLabelText::Apply()
{
    if (auto* control = component.get())
        if (control->component != nullptr)
            if (auto* label = dynamic_cast<OmbrixLabel*> (control))
                label->SetText (text, false);
    return true;
}
