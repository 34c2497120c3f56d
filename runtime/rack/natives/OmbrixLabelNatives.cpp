// The natives of the Java label and its number editor. Every change runs on
// the message thread, at once or posted; strings and colours are converted
// on the calling thread.

#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
// Fixes the control type for the natives below, which then give only the change itself. The change
// may run after its native has returned, so it must capture plain values or juce objects, never
// env, a jstring or a reference to a local.
template <typename Change>
void ChangeLabel (JNIEnv* env, jobject object, Change change)
{
    ApplyChange<OmbrixLabel> (env, object, change);
}

// The colour is packed first and travels by value together with a copy of set. Like the change
// itself, set must own whatever it needs, as the colour id captured below does.
template <typename SetColour>
void ChangeLabelColour (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a, SetColour set)
{
    const auto colour = PackColour (r, g, b, a);
    ChangeLabel (env, object, [colour, set] (OmbrixLabel& label) { set (label, colour); });
}

// Serves the colours that are nothing more than a JUCE colour id on the label. The text colour and
// the hover colour do not come this way, since the label has a setter of its own for one and a
// field for the other.
void ChangeLabelColourId (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a, int colourId)
{
    ChangeLabelColour (env, object, r, g, b, a, [colourId] (OmbrixLabel& label, juce::Colour c) { label.setColour (colourId, c); });
}
}

jlong Native_OmbrixLabel_CreateLabelGUIObject (JNIEnv* env, jobject object, jlong moduleID, jstring initialText)
{
    // Without an owning module nothing is built, and Java gets 0 in place of a handle.
    if (FindOwnerModule (env, object, moduleID) == nullptr)
        return 0;
    const auto text = StringOf (env, initialText);

    CreationHooks hooks;
    // The hook holds env and object, which are good only on this thread and during this call, so
    // it has to run before the native returns. The cast is to a reference and would throw on
    // another type; the creator below makes an OmbrixLabel, so it fits.
    hooks.bound = [env, object] (OmbrixComponent& control)
    {
        dynamic_cast<OmbrixLabel&> (*control.component).setTextMethodID = LookUpMethod (env, object, "SetText", "(Ljava/lang/String;Z)V");
    };
    return CreateControl (env, object, moduleID, [text] (OmbrixObjects*, Module& module) -> OmbrixComponent*
    {
        auto* label = new OmbrixLabel (module.globals);
        // The initial text is set without telling listeners, so creating a label does not count as
        // a text change.
        label->setText (text, juce::dontSendNotification);
        return label;
    }, hooks);
}

void Native_OmbrixLabel_SetNativeText (JNIEnv* env, jobject object, jstring text)
{
    const auto newText = StringOf (env, text);
    ChangeLabel (env, object, [newText] (OmbrixLabel& label) { label.SetText (newText, false); });
}

void Native_OmbrixLabel_SetFont (JNIEnv* env, jobject object, jstring typeface, jint size, jboolean bold, jboolean italic)
{
    // A null typeface drops the whole call: size, bold and italic are not applied either.
    if (typeface == nullptr)
        return;
    const auto name = StringOf (env, typeface);
    const bool isBold = bold != JNI_FALSE, isItalic = italic != JNI_FALSE;
    ChangeLabel (env, object, [=] (OmbrixLabel& label) { label.SetFont (name, (float) size, isBold, isItalic); });
}

void Native_OmbrixLabel_SetJustificationFlags (JNIEnv* env, jobject object, jobject justification)
{
    // Reading the enum needs env, so it happens here and only the int goes into the change. The
    // label receives the bare ordinal, not JUCE flags.
    const int ordinal = OrdinalOf (env, justification);
    ChangeLabel (env, object, [ordinal] (OmbrixLabel& label) { label.SetJustificationOrdinal (ordinal); });
}

void Native_OmbrixLabel_SetEditable (JNIEnv* env, jobject object, jboolean singleClick, jboolean doubleClick)
{
    const bool single = singleClick != JNI_FALSE, twice = doubleClick != JNI_FALSE;
    ChangeLabel (env, object, [single, twice] (OmbrixLabel& label) { label.SetEditable (single, twice); });
}

void Native_OmbrixLabel_SetMultiLineEdit (JNIEnv* env, jobject object, jboolean multiLine)
{
    const bool on = multiLine != JNI_FALSE;
    ChangeLabel (env, object, [on] (OmbrixLabel& label) { label.SetMultiLineEdit (on); });
}

void Native_OmbrixLabel_SetTextColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeLabelColour (env, object, r, g, b, a, [] (OmbrixLabel& label, juce::Colour c) { label.SetTextColor (c); });
}

void Native_OmbrixLabel_SetBackgroundColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeLabelColourId (env, object, r, g, b, a, juce::Label::backgroundColourId);
}

void Native_OmbrixLabel_SetZeBorderColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeLabelColourId (env, object, r, g, b, a, juce::Label::outlineColourId);
}

void Native_OmbrixLabel_SetBorderSize (JNIEnv* env, jobject object, jint size)
{
    // The one-argument BorderSize gives the same width on all four sides: 3 means 3 at the top,
    // left, bottom and right.
    ChangeLabel (env, object, [size] (OmbrixLabel& label) { label.setBorderSize (juce::BorderSize<int> (size)); });
}

void Native_OmbrixLabel_SetZeEditBackColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeLabelColourId (env, object, r, g, b, a, juce::Label::backgroundWhenEditingColourId);
}

void Native_OmbrixLabel_SetZeEditTextColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeLabelColourId (env, object, r, g, b, a, juce::Label::textWhenEditingColourId);
}

void Native_OmbrixLabel_SetZeEditOutlineColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeLabelColourId (env, object, r, g, b, a, juce::Label::outlineWhenEditingColourId);
}

void Native_OmbrixLabel_SetHorizScale (JNIEnv* env, jobject object, jdouble scale)
{
    ChangeLabel (env, object, [scale] (OmbrixLabel& label) { label.SetHorizontalScale (scale); });
}

// Switching on also takes the number from the text the label shows when the change runs, so text
// set earlier becomes the starting value. Switching off leaves value and text alone here.
void Native_OmbrixLabel_SetIsNumberEditor (JNIEnv* env, jobject object, jboolean isNumberEditor)
{
    const bool on = isNumberEditor != JNI_FALSE;
    ChangeLabel (env, object, [on] (OmbrixLabel& label)
    {
        label.SetEnabled (on);
        if (on)
            label.SetValueFromText (label.getText());
    });
}

// Both ends are passed on in the order Java gave them; nothing is sorted or compared at this
// point.
void Native_OmbrixLabel_SetNumberEditorRange (JNIEnv* env, jobject object, jint firstEnd, jint secondEnd)
{
    ChangeLabel (env, object, [firstEnd, secondEnd] (OmbrixLabel& label) { label.SetRange (firstEnd, secondEnd); });
}

void Native_OmbrixLabel_SetTextHoverColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    // Stores the colour only. Whether a custom hover colour is in use is a separate switch, set by
    // SetHasCustomTextHoverColor, and this native does not turn it on.
    ChangeLabelColour (env, object, r, g, b, a, [] (OmbrixLabel& label, juce::Colour c) { label.textHoverColour = c; });
}

void Native_OmbrixLabel_SetHasCustomTextHoverColor (JNIEnv* env, jobject object, jboolean hasHoverColour)
{
    const bool on = hasHoverColour != JNI_FALSE;
    ChangeLabel (env, object, [on] (OmbrixLabel& label) { label.SetHasCustomTextHoverColor (on); });
}

void Native_OmbrixLabel_SetNumberEditorInterval (JNIEnv* env, jobject object, jint interval)
{
    ChangeLabel (env, object, [interval] (OmbrixLabel& label)
    {
        // Zero and negative steps are ignored and the former one stays: after 5, a call with 0
        // still leaves 5.
        if (interval > 0)
            label.interval = interval;
    });
}

void Native_OmbrixLabel_SetNumberEditorUsesMouseWheel (JNIEnv* env, jobject object, jboolean usesWheel)
{
    const bool on = usesWheel != JNI_FALSE;
    ChangeLabel (env, object, [on] (OmbrixLabel& label) { label.usesMouseWheel = on; });
}
