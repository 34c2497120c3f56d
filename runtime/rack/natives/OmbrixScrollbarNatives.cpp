// The natives of the Java scroll bar. None of the setters notifies the bar's
// listeners, so nothing set from Java is echoed back through "OnChange".

#include "runtime/controls/panel/OmbrixScrollbar.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

jlong Native_OmbrixScrollbar_CreateScrollbarGUIObject (JNIEnv* env, jobject object, jlong moduleID,
                                                       jboolean vertical, jboolean autoHide)
{
    CreationHooks hooks;
    // Finds the Java method that takes the bar's position as an int. The hook uses this call's env
    // and object, so it must run on this thread before the native returns.
    hooks.bound = [env, object] (OmbrixComponent& control)
    {
        dynamic_cast<OmbrixScrollbar&> (*control.component).onChangeMethod = LookUpMethod (env, object, "OnChange", "(I)V");
    };
    return CreateControl (env, object, moduleID, [vertical, autoHide] (OmbrixObjects*, Module& module) -> OmbrixComponent*
    {
        return new OmbrixScrollbar (module.globals, vertical != JNI_FALSE, autoHide != JNI_FALSE);
    }, hooks);
}

// With low 10 and high 4 the larger of the two is 10, so the limits become 10 to 10. JUCE fits the
// visible range into new limits, so narrowing them can move or shrink the thumb as well.
void Native_OmbrixScrollbar__SetRange (JNIEnv* env, jobject object, jint low, jint high)
{
    ApplyChange<OmbrixScrollbar> (env, object, [low, high] (OmbrixScrollbar& bar)
    {
        // A range given upside down is the empty range at its low end.
        bar.setRangeLimits ((double) low, (double) juce::jmax (low, high), juce::dontSendNotification);
    });
}

// The thumb's size is the length of the visible range. Its start is read inside the change, so it
// is the position at that moment: start 20 and size 10 show 20 to 30.
void Native_OmbrixScrollbar__SetThumbSize (JNIEnv* env, jobject object, jint size)
{
    ApplyChange<OmbrixScrollbar> (env, object, [size] (OmbrixScrollbar& bar)
    {
        bar.setCurrentRange (bar.getCurrentRangeStart(), (double) size, juce::dontSendNotification);
    });
}

void Native_OmbrixScrollbar__SetSingleStepSize (JNIEnv* env, jobject object, jint size)
{
    ApplyChange<OmbrixScrollbar> (env, object, [size] (OmbrixScrollbar& bar) { bar.setSingleStepSize ((double) size); });
}

// JUCE keeps the visible range inside the limits: with limits 0 to 100 and a thumb of 20, position
// 90 ends at 80. Limits and thumb size should therefore be set before the position.
void Native_OmbrixScrollbar__ScrollTo (JNIEnv* env, jobject object, jint position)
{
    ApplyChange<OmbrixScrollbar> (env, object, [position] (OmbrixScrollbar& bar)
    {
        bar.setCurrentRangeStart ((double) position, juce::dontSendNotification);
    });
}

void Native_OmbrixScrollbar__SetThumbColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    // Shows at the bar's next repaint.
    const auto colour = PackColour (r, g, b, a);
    ApplyChange<OmbrixScrollbar> (env, object, [colour] (OmbrixScrollbar& bar)
    {
        bar.GetScrollbarLookAndFeel().setColour (juce::ScrollBar::thumbColourId, colour);
    });
}

void Native_OmbrixScrollbar__SetBackgroundColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    const auto colour = PackColour (r, g, b, a);
    ApplyChange<OmbrixScrollbar> (env, object, [colour] (OmbrixScrollbar& bar)
    {
        // Goes to the bar's look-and-feel, as the thumb colour does, and not to the bar itself.
        // Setting a colour there asks for no repaint.
        bar.GetScrollbarLookAndFeel().setColour (juce::ScrollBar::backgroundColourId, colour);
    });
}

void Native_OmbrixScrollbar__SetThumbCornerSize (JNIEnv* env, jobject object, jdouble size)
{
    ApplyChange<OmbrixScrollbar> (env, object, [size] (OmbrixScrollbar& bar) { bar.SetThumbCornerSize (size); });
}
