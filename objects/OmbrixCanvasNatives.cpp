// The natives of the Java canvas.

#include "objects/OmbrixCanvas.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

jlong Native_OmbrixCanvas_CreateImageGUIObject (JNIEnv* env, jobject object, jlong moduleID, jint width, jint height)
{
    if (! OmbrixCanvas::IsUsableSize (width, height))
    {
        juce::Logger::writeToLog ("Canvas not created: a size of " + juce::String (width) + " x " + juce::String (height)
                                  + " pixels cannot be drawn.");
        return 0;
    }
    CreationHooks hooks;
    hooks.bound = [env, object] (OmbrixComponent& created)
    {
        auto& canvas = static_cast<OmbrixCanvas&> (created);
        canvas.pixelDataMethod = LookUpMethod (env, object, "GetPixelData", "([I)V");
        canvas.pixelRectMethod = LookUpMethod (env, object, "GetPixelDataRect", "([IIIII)V");
    };
    hooks.afterMouseCallbacks = [] (OmbrixComponent& created) { created.SetWantsMouseNotifications (true); };
    return CreateControl (env, object, moduleID, [width, height] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        auto* canvas = new OmbrixCanvas (record, width, height);
        canvas->setBounds (0, 0, width, height);
        return canvas;
    }, hooks);
}

void Native_OmbrixCanvas_Invalidate (JNIEnv* env, jobject object)
{
    UseComponentForJavaObject (env, object, [] (OmbrixComponent& live)
    {
        if (dynamic_cast<OmbrixCanvas*> (&live) == nullptr)
            return;
        juce::Rectangle<int> whole;
        live.RepaintThreadSafe (whole, false);
    });
}

void Native_OmbrixCanvas_InvalidateRect (JNIEnv* env, jobject object, jint x, jint y, jint width, jint height)
{
    juce::Rectangle<int> area (x, y, width, height);
    if (area.isEmpty())
        return;
    UseComponentForJavaObject (env, object, [&area] (OmbrixComponent& live)
    {
        if (dynamic_cast<OmbrixCanvas*> (&live) != nullptr)
            live.RepaintThreadSafe (area, false);
    });
}

void Native_OmbrixCanvas_SetHighDensity (JNIEnv* env, jobject object, jboolean highDensity)
{
    const bool hd = highDensity != JNI_FALSE;
    ApplyChange<OmbrixCanvas> (env, object, [hd] (OmbrixCanvas& canvas) { canvas.SetHighDensity (hd, false); });
}
