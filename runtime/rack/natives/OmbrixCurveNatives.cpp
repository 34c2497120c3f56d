// The bodies of the curve's natives. Java calls them on its own threads: the
// create native takes the message-manager lock, the setters change the curve
// on the message thread.

#include "runtime/controls/panel/OmbrixCurveControl.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "OmbrixNativeBodies.h"
#include <functional>

namespace
{
    int ColourStateFromJava (jint state)
    {
        return state >= 0 && state <= 3 ? (int) state : OmbrixCurveControl::allStates;
    }

    void ActOnCurve (JNIEnv* env, jobject object, std::function<void (OmbrixCurveControl&)> action)
    {
        ControlNatives::ApplyChange<OmbrixCurveControl> (env, object, std::move (action));
    }
}

jlong Native_OmbrixCurve_CreateCurveGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    ControlNatives::CreationHooks hooks;
    // Looked up after the mouse callbacks, so that no JNI call runs while
    // a failed lookup's exception is pending.
    hooks.afterMouseCallbacks = [env, object] (OmbrixComponent& control)
    {
        auto& curve = dynamic_cast<OmbrixCurveControl&> (*control.component);
        if (jclass cls = env->GetObjectClass (object))
        {
            // A missing method leaves the exception for the Java caller.
            curve.onValueEditedMethod = env->GetMethodID (cls, "OnValueEdited", "(FFFF)V");
            env->DeleteLocalRef (cls);
        }
    };
    return ControlNatives::CreateControl (env, object, moduleID,
        [] (OmbrixObjects* record, Module&) -> OmbrixComponent* { return new OmbrixCurveControl (record); }, hooks);
}

void Native_OmbrixCurve_SetBackgroundColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a, jint state)
{
    const auto colour = ControlNatives::PackColour (r, g, b, a).getARGB();
    const int which = ColourStateFromJava (state);
    ActOnCurve (env, object, [colour, which] (OmbrixCurveControl& c) { c.SetBackgroundColour (colour, which); });
}

void Native_OmbrixCurve_SetBorderColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a, jint state)
{
    const auto colour = ControlNatives::PackColour (r, g, b, a).getARGB();
    const int which = ColourStateFromJava (state);
    ActOnCurve (env, object, [colour, which] (OmbrixCurveControl& c) { c.SetBorderColour (colour, which); });
}

void Native_OmbrixCurve_SetCurveColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a, jint state)
{
    const auto colour = ControlNatives::PackColour (r, g, b, a).getARGB();
    const int which = ColourStateFromJava (state);
    ActOnCurve (env, object, [colour, which] (OmbrixCurveControl& c) { c.SetCurveColour (colour, which); });
}

void Native_OmbrixCurve_SetDottedLineColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a, jint state)
{
    const auto colour = ControlNatives::PackColour (r, g, b, a).getARGB();
    const int which = ColourStateFromJava (state);
    ActOnCurve (env, object, [colour, which] (OmbrixCurveControl& c) { c.SetDottedLineColour (colour, which); });
}

void Native_OmbrixCurve_SetBorderSize (JNIEnv* env, jobject object, jfloat size)
{
    ActOnCurve (env, object, [size] (OmbrixCurveControl& c) { c.SetBorderSize ((float) size); });
}

void Native_OmbrixCurve_SetCurveThickness (JNIEnv* env, jobject object, jfloat thickness)
{
    ActOnCurve (env, object, [thickness] (OmbrixCurveControl& c) { c.SetCurveThickness ((float) thickness); });
}

void Native_OmbrixCurve_SetStartValue (JNIEnv* env, jobject object, jfloat value)
{
    ActOnCurve (env, object, [value] (OmbrixCurveControl& c) { c.SetStartValue ((float) value); });
}

void Native_OmbrixCurve_SetEndValue (JNIEnv* env, jobject object, jfloat value)
{
    ActOnCurve (env, object, [value] (OmbrixCurveControl& c) { c.SetEndValue ((float) value); });
}

void Native_OmbrixCurve_SetRange (JNIEnv* env, jobject object, jfloat a, jfloat b)
{
    ActOnCurve (env, object, [a, b] (OmbrixCurveControl& c) { c.SetRange ((float) a, (float) b); });
}

void Native_OmbrixCurve_SetEditable (JNIEnv* env, jobject object, jboolean editable)
{
    ActOnCurve (env, object, [editable] (OmbrixCurveControl& c) { c.SetEditable (editable != JNI_FALSE); });
}

void Native_OmbrixCurve_SetHorizontal (JNIEnv* env, jobject object, jboolean horizontal)
{
    ActOnCurve (env, object, [horizontal] (OmbrixCurveControl& c) { c.SetHorizontal (horizontal != JNI_FALSE); });
}

void Native_OmbrixCurve_SetHasRoundedCorners (JNIEnv* env, jobject object, jboolean rounded)
{
    ActOnCurve (env, object, [rounded] (OmbrixCurveControl& c) { c.SetHasRoundedCorners (rounded != JNI_FALSE); });
}

void Native_OmbrixCurve_SetCurveType (JNIEnv* env, jobject object, jint type)
{
    ActOnCurve (env, object, [type] (OmbrixCurveControl& c) { c.SetCurveType ((int) type); });
}

void Native_OmbrixCurve_SetControlPointEditType (JNIEnv* env, jobject object, jint type)
{
    ActOnCurve (env, object, [type] (OmbrixCurveControl& c) { c.SetControlPointEditType ((int) type); });
}

void Native_OmbrixCurve_SetControlPoint1 (JNIEnv* env, jobject object, jfloat x, jfloat y)
{
    ActOnCurve (env, object, [x, y] (OmbrixCurveControl& c) { c.SetControlPoint1 ((float) x, (float) y); });
}

void Native_OmbrixCurve_SetControlPoint2 (JNIEnv* env, jobject object, jfloat x, jfloat y)
{
    ActOnCurve (env, object, [x, y] (OmbrixCurveControl& c) { c.SetControlPoint2 ((float) x, (float) y); });
}
