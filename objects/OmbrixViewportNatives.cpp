// The natives of the Java viewport. Setters act on the message thread;
// getters read under the message-manager lock.

#include "objects/OmbrixViewport.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
// Always opaque; each part keeps its low 8 bits.
juce::Colour OpaqueColour (jint red, jint green, jint blue)
{
    // Masking wraps values outside 0 to 255 instead of limiting them: 300 becomes 44 and -1
    // becomes 255. The parts (255, 128, 0) give 0xffff8000.
    return juce::Colour (0xff000000u | (juce::uint32) (red & 0xff) << 16 | (juce::uint32) (green & 0xff) << 8
                         | (juce::uint32) (blue & 0xff));
}

// One colour of both scroll bars, from three Java ints.
void SetScrollBarColour (JNIEnv* env, jobject object, int colourId, jint red, jint green, jint blue)
{
    const auto colour = OpaqueColour (red, green, blue);
    // Captures copies, so the change does not depend on this call's arguments staying alive.
    ApplyChange<OmbrixViewport> (env, object, [colourId, colour] (OmbrixViewport& viewport)
    {
        viewport.SetScrollBarColour (colourId, colour);
    });
}

// The fallback's type is worked out from what the lambda returns, so the compiler deduces Read
// from the last argument alone. A lambda's result type therefore also fixes the type that the
// native hands back.
template <typename Read>
auto ReadViewport (JNIEnv* env, jobject object, decltype (std::declval<Read>() (std::declval<OmbrixViewport&>())) fallback, Read read)
{
    return ReadLocked<OmbrixViewport> (env, object, fallback, read);
}
}

jlong Native_OmbrixViewport_CreateViewportGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    // The explicit result type makes the lambda return the base pointer; the module argument is
    // not needed for a viewport.
    return CreateControl (env, object, moduleID, [] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        return new OmbrixViewport (record);
    });
}

// The cheap tests come first, so a call without a record, during exit or on a dead viewport
// returns before it waits for the lock.
jboolean Native_OmbrixViewport_AddOmbrixComponent (JNIEnv* env, jobject object, jobject control, jint x, jint y)
{
    auto* record = RecordOf (env, object);
    if (record == nullptr || ExitSignalled (record->exitThread))
        return JNI_FALSE;
    if (! NamesLive<OmbrixViewport> (env, object))
        return JNI_FALSE;
    // The insertion itself holds the message-manager lock; the two objects
    // are looked up under it.
    const auto lock = LockUnlessExiting (record->exitThread);
    // Without the lock nothing has been looked up or changed yet, so leaving here needs no
    // undoing.
    if (lock == nullptr)
        return JNI_FALSE;
    auto viewport = FindComponentForJavaObject (env, object);
    auto child = FindComponentForJavaObject (env, control);
    // Tested again although NamesLive passed, because the viewport may have gone while this thread
    // waited for the lock.
    auto* target = dynamic_cast<OmbrixViewport*> (viewport.get());
    if (target == nullptr)
        return JNI_FALSE;
    // AddOmbrixComponent takes the message-manager lock again, which the framework allows on a
    // thread that already holds it. It also refuses a null child, so an unknown control gives
    // JNI_FALSE.
    return target->AddOmbrixComponent (child.get(), x, y) ? JNI_TRUE : JNI_FALSE;
}

void Native_OmbrixViewport_RemoveOmbrixComponent (JNIEnv* env, jobject object, jobject control)
{
    auto child = FindComponentForJavaObject (env, control);
    // A change that goes through the reading path, unlike the setters below, so it is made under
    // the lock. The 0 merely gives ReadViewport a value to return; a null child is ignored by
    // RemoveOmbrixComponent.
    ReadViewport (env, object, 0, [child] (OmbrixViewport& viewport)
    {
        viewport.RemoveOmbrixComponent (child.get());
        return 0;
    });
}

jint Native_OmbrixViewport_NumOmbrixComponents (JNIEnv* env, jobject object)
{
    return ReadViewport (env, object, (jint) 0, [] (OmbrixViewport& viewport) { return (jint) viewport.NumOmbrixComponents(); });
}

jobject Native_OmbrixViewport_GetOmbrixComponent (JNIEnv* env, jobject object, jint index)
{
    // The lambda uses env, which is valid on the calling thread alone, so this work cannot be
    // moved to the message thread.
    return ReadViewport (env, object, (jobject) nullptr, [env, index] (OmbrixViewport& viewport) -> jobject
    {
        auto* child = viewport.GetOmbrixComponent (index);
        // Java gets a local reference of its own, and the peer's stored reference stays with the
        // control. An index out of range, a child that is not a control and a control without a
        // peer all give null.
        return child != nullptr && child->javaPeer != nullptr ? env->NewLocalRef (child->javaPeer) : nullptr;
    });
}

void Native_OmbrixViewport_SetViewedSize (JNIEnv* env, jobject object, jint width, jint height)
{
    ApplyChange<OmbrixViewport> (env, object, [width, height] (OmbrixViewport& viewport) { viewport.SetViewedSize (width, height); });
}

jint Native_OmbrixViewport_GetViewedWidth (JNIEnv* env, jobject object)
{
    return ReadViewport (env, object, (jint) 0, [] (OmbrixViewport& viewport) { return (jint) viewport.GetViewedWidth(); });
}

jint Native_OmbrixViewport_GetViewedHeight (JNIEnv* env, jobject object)
{
    return ReadViewport (env, object, (jint) 0, [] (OmbrixViewport& viewport) { return (jint) viewport.GetViewedHeight(); });
}

void Native_OmbrixViewport_SetViewedPosition (JNIEnv* env, jobject object, jint x, jint y)
{
    // The framework limits the position to the content. With content 1000 wide at zoom 1 in a
    // window showing 400, x = 900 ends up at 600.
    ApplyChange<OmbrixViewport> (env, object, [x, y] (OmbrixViewport& viewport) { viewport.setViewPosition (x, y); });
}

jint Native_OmbrixViewport_GetViewedPositionX (JNIEnv* env, jobject object)
{
    // The position actually reached, which can differ from the one last asked for because of that
    // limit.
    return ReadViewport (env, object, (jint) 0, [] (OmbrixViewport& viewport) { return (jint) viewport.getViewPositionX(); });
}

jint Native_OmbrixViewport_GetViewedPositionY (JNIEnv* env, jobject object)
{
    return ReadViewport (env, object, (jint) 0, [] (OmbrixViewport& viewport) { return (jint) viewport.getViewPositionY(); });
}

void Native_OmbrixViewport_SetShowScrollbarsIfNeeded (JNIEnv* env, jobject object, jboolean vertical, jboolean horizontal)
{
    // Any non-zero jboolean counts as true. Vertical comes first throughout; as both are bool,
    // swapping them would still compile.
    const bool v = vertical != JNI_FALSE, h = horizontal != JNI_FALSE;
    ApplyChange<OmbrixViewport> (env, object, [v, h] (OmbrixViewport& viewport) { viewport.SetShowScrollbarsIfNeeded (v, h); });
}

void Native_OmbrixViewport_SetScrollThickness (JNIEnv* env, jobject object, jint thickness)
{
    ApplyChange<OmbrixViewport> (env, object, [thickness] (OmbrixViewport& viewport) { viewport.setScrollBarThickness (thickness); });
}

jint Native_OmbrixViewport_GetScrollThickness (JNIEnv* env, jobject object)
{
    // Until a thickness has been set, the framework answers with the default of the look and feel.
    return ReadViewport (env, object, (jint) 0, [] (OmbrixViewport& viewport) { return (jint) viewport.getScrollBarThickness(); });
}

jboolean Native_OmbrixViewport_CanScrollVertically (JNIEnv* env, jobject object)
{
    return ReadViewport (env, object, (jboolean) JNI_FALSE, [] (OmbrixViewport& viewport)
    {
        // The cast gives the lambda the result type jboolean, which the fallback and the native
        // share; the bare constants would make it int.
        return (jboolean) (viewport.canScrollVertically() ? JNI_TRUE : JNI_FALSE);
    });
}

jboolean Native_OmbrixViewport_CanScrollHorizontally (JNIEnv* env, jobject object)
{
    return ReadViewport (env, object, (jboolean) JNI_FALSE, [] (OmbrixViewport& viewport)
    {
        return (jboolean) (viewport.canScrollHorizontally() ? JNI_TRUE : JNI_FALSE);
    });
}

void Native_OmbrixViewport_SetScrollSingleStep (JNIEnv* env, jobject object, jint x, jint y)
{
    // x is the step of the horizontal bar and y that of the vertical one.
    ApplyChange<OmbrixViewport> (env, object, [x, y] (OmbrixViewport& viewport) { viewport.setSingleStepSizes (x, y); });
}

void Native_OmbrixViewport_SetZoom (JNIEnv* env, jobject object, jfloat zoom)
{
    ApplyChange<OmbrixViewport> (env, object, [zoom] (OmbrixViewport& viewport) { viewport.SetZoomFactors (zoom, zoom); });
}

void Native_OmbrixViewport_SetVerticalZoom (JNIEnv* env, jobject object, jfloat zoom)
{
    ApplyChange<OmbrixViewport> (env, object, [zoom] (OmbrixViewport& viewport)
    {
        // The other factor is read inside the change, not before it, so a horizontal zoom applied
        // in the meantime is kept. Horizontal 1.5 followed by vertical 2 ends as 1.5 and 2.
        viewport.SetZoomFactors (viewport.GetHorizontalZoom(), zoom);
    });
}

void Native_OmbrixViewport_SetHorizontalZoom (JNIEnv* env, jobject object, jfloat zoom)
{
    ApplyChange<OmbrixViewport> (env, object, [zoom] (OmbrixViewport& viewport)
    {
        viewport.SetZoomFactors (zoom, viewport.GetVerticalZoom());
    });
}

jfloat Native_OmbrixViewport_GetVerticalZoom (JNIEnv* env, jobject object)
{
    // SetZoomFactors stores factors above 0, so the fallback 0 cannot be mistaken for a real zoom.
    return ReadViewport (env, object, (jfloat) 0.0f, [] (OmbrixViewport& viewport) { return (jfloat) viewport.GetVerticalZoom(); });
}

jfloat Native_OmbrixViewport_GetHorizontalZoom (JNIEnv* env, jobject object)
{
    return ReadViewport (env, object, (jfloat) 0.0f, [] (OmbrixViewport& viewport) { return (jfloat) viewport.GetHorizontalZoom(); });
}

void Native_OmbrixViewport_SetBackgroundColor (JNIEnv* env, jobject object, jint red, jint green, jint blue)
{
    // Reduced to the packed ARGB number that the content's SetColor is given, as in the viewport's
    // constructor.
    const auto colour = OpaqueColour (red, green, blue).getARGB();
    ApplyChange<OmbrixViewport> (env, object, [colour] (OmbrixViewport& viewport) { viewport.GetContent().SetColor (colour); });
}

// This native and the two below differ in the colour id alone; one call recolours the vertical and
// the horizontal bar together.
void Native_OmbrixViewport_SetScrollBackColor (JNIEnv* env, jobject object, jint red, jint green, jint blue)
{
    SetScrollBarColour (env, object, juce::ScrollBar::backgroundColourId, red, green, blue);
}

void Native_OmbrixViewport_SetScrollTrackColor (JNIEnv* env, jobject object, jint red, jint green, jint blue)
{
    SetScrollBarColour (env, object, juce::ScrollBar::trackColourId, red, green, blue);
}

void Native_OmbrixViewport_SetScrollThumbColor (JNIEnv* env, jobject object, jint red, jint green, jint blue)
{
    SetScrollBarColour (env, object, juce::ScrollBar::thumbColourId, red, green, blue);
}
