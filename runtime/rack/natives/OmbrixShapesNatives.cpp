// The natives of the Java ellipse, rectangle and line. Create calls build the
// control under the message-manager lock; setters carry their change to the
// message thread (colours are packed on the calling thread first).

#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
// Fits a shape whose constructor needs only the module's globals. The creator captures nothing, so
// it depends on neither env nor the Java object; the line needs both and has its own create
// native.
template <typename Shape>
jlong CreateShape (JNIEnv* env, jobject object, jlong moduleID)
{
    return CreateControl (env, object, moduleID,
                          [] (OmbrixObjects*, Module& module) -> OmbrixComponent* { return new Shape (module.globals); });
}
}

// ---- Ellipse

jlong Native_OmbrixEllipse_CreateEllipseGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    return CreateShape<OmbrixEllipse> (env, object, moduleID);
}

void Native_OmbrixEllipse_SetEllipseColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    const auto colour = PackColour (r, g, b, a);
    // The change carries the packed colour by value, so it does not depend on the four components
    // or on env once the native returns.
    ApplyChange<OmbrixEllipse> (env, object, [colour] (OmbrixEllipse& e) { e.SetEllipseColor (colour); });
}

void Native_OmbrixEllipse_SetBorderColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    const auto colour = PackColour (r, g, b, a);
    ApplyChange<OmbrixEllipse> (env, object, [colour] (OmbrixEllipse& e) { e.SetBorderColor (colour); });
}

void Native_OmbrixEllipse_SetBorderSize (JNIEnv* env, jobject object, jint size)
{
    ApplyChange<OmbrixEllipse> (env, object, [size] (OmbrixEllipse& e) { e.SetBorderSize (size); });
}

// ---- Rectangle

jlong Native_OmbrixRectangle_CreateRectangleGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    return CreateShape<OmbrixRectangle> (env, object, moduleID);
}

void Native_OmbrixRectangle_SetRectangleColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    const auto colour = PackColour (r, g, b, a);
    ApplyChange<OmbrixRectangle> (env, object, [colour] (OmbrixRectangle& s) { s.SetRectangleColor (colour); });
}

void Native_OmbrixRectangle_SetBorderColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    const auto colour = PackColour (r, g, b, a);
    ApplyChange<OmbrixRectangle> (env, object, [colour] (OmbrixRectangle& s) { s.SetBorderColor (colour); });
}

void Native_OmbrixRectangle_SetBorderSize (JNIEnv* env, jobject object, jint size)
{
    ApplyChange<OmbrixRectangle> (env, object, [size] (OmbrixRectangle& s) { s.SetBorderSize (size); });
}

void Native_OmbrixRectangle_SetCornerSize (JNIEnv* env, jobject object, jint size)
{
    ApplyChange<OmbrixRectangle> (env, object, [size] (OmbrixRectangle& s) { s.SetCornerSize (size); });
}

// ---- Line

jlong Native_OmbrixLine_CreateLineGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    // The lookup is made inside the creator here, not in a bound hook. It uses this call's env and
    // object, so the creator must run on the calling thread before the native returns.
    return CreateControl (env, object, moduleID, [env, object] (OmbrixObjects*, Module& module) -> OmbrixComponent*
    {
        auto* line = new OmbrixLine (module.globals);
        // The id is stored before the line is handed over, so the finished control already has it.
        // The signature stands for four ints and no result, and must match the Java method.
        line->setRectangleMethod = LookUpMethod (env, object, "_SetRectangle", "(IIII)V");
        return line;
    });
}

void Native_OmbrixLine_SetLineColorNative (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    const auto colour = PackColour (r, g, b, a);
    ApplyChange<OmbrixLine> (env, object, [colour] (OmbrixLine& l) { l.SetLineColor (colour); });
}

void Native_OmbrixLine_SetLineWidthNative (JNIEnv* env, jobject object, jfloat width)
{
    ApplyChange<OmbrixLine> (env, object, [width] (OmbrixLine& l) { l.SetLineWidth (width); });
}

// Moves one end and leaves the other where it is. Moving a line from (0,0)-(10,10) to
// (50,50)-(60,60) by its two ends passes through (50,50)-(10,10).
void Native_OmbrixLine_SetStartPositionNative (JNIEnv* env, jobject object, jint x, jint y)
{
    ApplyChange<OmbrixLine> (env, object, [x, y] (OmbrixLine& l) { l.SetStartPosition (x, y); });
}

void Native_OmbrixLine_SetEndPositionNative (JNIEnv* env, jobject object, jint x, jint y)
{
    ApplyChange<OmbrixLine> (env, object, [x, y] (OmbrixLine& l) { l.SetEndPosition (x, y); });
}

// Sets both ends in a single change, so the line is not seen with one new and one old end. Use it
// when the whole line moves.
void Native_OmbrixLine_SetPositionNative (JNIEnv* env, jobject object, jint x1, jint y1, jint x2, jint y2)
{
    // The default capture copies only what the body names, here the four ints; env and object are
    // not taken along.
    ApplyChange<OmbrixLine> (env, object, [=] (OmbrixLine& l) { l.SetPosition (x1, y1, x2, y2); });
}

void Native_OmbrixLine_SetHasArrowNative (JNIEnv* env, jobject object, jboolean hasArrow)
{
    // Java's boolean arrives as a byte; comparing with JNI_FALSE makes a real bool of it before it
    // is captured.
    const bool on = hasArrow != JNI_FALSE;
    ApplyChange<OmbrixLine> (env, object, [on] (OmbrixLine& l) { l.SetHasArrow (on); });
}

void Native_OmbrixLine_SetArrowWidthNative (JNIEnv* env, jobject object, jfloat width)
{
    ApplyChange<OmbrixLine> (env, object, [width] (OmbrixLine& l) { l.SetArrowWidth (width); });
}

// The length is a change of its own: neither the arrow's width nor the switch that shows the arrow
// is touched.
void Native_OmbrixLine_SetArrowLengthNative (JNIEnv* env, jobject object, jfloat length)
{
    ApplyChange<OmbrixLine> (env, object, [length] (OmbrixLine& l) { l.SetArrowLength (length); });
}
