// The natives of the Java image and animation. Changes run on the message
// thread; the two getters read on the calling thread.

#include "runtime/controls/panel/OmbrixImage.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
juce::Uuid ImageNamed (OmbrixImage& image, const juce::String& resourceName)
{
    if (auto* module = Module::OwnerOf (image))
        return module->FindResourceID (resourceName, "image");
    return juce::Uuid::null();
}

// A getter's read of the image: 0 once the process is shutting down.
template <typename Read>
jint ReadImage (JNIEnv* env, jobject object, Read read)
{
    return ReadControl<OmbrixImage> (env, object, (jint) 0, [&read] (OmbrixImage& image)
    {
        return ExitSignalled (ExitThreadOf (image)) ? (jint) 0 : (jint) read (image);
    });
}
}

jlong Native_OmbrixImage_CreateImageGUIObject (JNIEnv* env, jobject object, jlong moduleID, jboolean isAnimation)
{
    return CreateControl (env, object, moduleID, [isAnimation] (OmbrixObjects*, Module& module) -> OmbrixComponent*
    {
        return new OmbrixImage (module.globals, isAnimation != JNI_FALSE);
    });
}

void Native_OmbrixImage_SetCurrentImage (JNIEnv* env, jobject object, jstring resourceName)
{
    if (resourceName == nullptr)
        return;
    const auto name = StringOf (env, resourceName);
    ApplyChange<OmbrixImage> (env, object, [name] (OmbrixImage& image) { image.SetImage (ImageNamed (image, name), name); });
}

void Native_OmbrixImage_AddNewImage (JNIEnv* env, jobject object, jstring resourceName)
{
    if (resourceName == nullptr)
        return;
    const auto name = StringOf (env, resourceName);
    ApplyChange<OmbrixImage> (env, object, [name] (OmbrixImage& image) { image.AddImage (ImageNamed (image, name), name); });
}

void Native_OmbrixImage_StartAnimation (JNIEnv* env, jobject object, jobject mode, jboolean loop,
                                        jint millisecondsPerFrame, jint startFrame)
{
    // A null mode names no animation; the call is ignored.
    if (mode == nullptr)
        return;
    const int ordinal = OrdinalOf (env, mode);
    const bool looping = loop != JNI_FALSE;
    ApplyChange<OmbrixImage> (env, object, [=] (OmbrixImage& image)
    {
        image.StartAnimation (ordinal, looping, millisecondsPerFrame, startFrame);
    });
}

void Native_OmbrixImage_Animate (JNIEnv* env, jobject object, jboolean loop)
{
    const bool looping = loop != JNI_FALSE;
    ApplyChange<OmbrixImage> (env, object, [looping] (OmbrixImage& image) { image.Animate (looping); });
}

void Native_OmbrixImage_SetAnimateMode (JNIEnv* env, jobject object, jobject mode)
{
    if (mode == nullptr)
        return;
    const int ordinal = OrdinalOf (env, mode);
    ApplyChange<OmbrixImage> (env, object, [ordinal] (OmbrixImage& image) { image.animationMode = ordinal; });
}

void Native_OmbrixImage_SetAnimationSpeed (JNIEnv* env, jobject object, jint millisecondsPerFrame, jboolean reset)
{
    const bool restart = reset != JNI_FALSE;
    ApplyChange<OmbrixImage> (env, object, [millisecondsPerFrame, restart] (OmbrixImage& image)
    {
        image.SetAnimationSpeed (millisecondsPerFrame, restart);
    });
}

jint Native_OmbrixImage_GetNumberOfFrames (JNIEnv* env, jobject object)
{
    return ReadImage (env, object, [] (OmbrixImage& image) { return image.GetNumberOfFrames(); });
}

void Native_OmbrixImage_SetCurrentFrame (JNIEnv* env, jobject object, jint frame)
{
    ApplyChange<OmbrixImage> (env, object, [frame] (OmbrixImage& image) { image.SetCurrentFrame (frame); });
}

jint Native_OmbrixImage_GetCurrentFrame (JNIEnv* env, jobject object)
{
    return ReadImage (env, object, [] (OmbrixImage& image) { return image.currentFrame.load(); });
}

void Native_OmbrixImage_AddImageFromMemory (JNIEnv* env, jobject object, jbyteArray bytes)
{
    if (bytes == nullptr)
        return;
    juce::MemoryBlock block;
    const jsize length = env->GetArrayLength (bytes);
    if (length <= 0)
        return;
    if (jbyte* elements = env->GetByteArrayElements (bytes, nullptr))
    {
        block.append (elements, (size_t) length);
        env->ReleaseByteArrayElements (bytes, elements, JNI_ABORT);
    }
    ApplyChange<OmbrixImage> (env, object, [block] (OmbrixImage& image) { image.AddImageFromMemory (block); });
}

void Native_OmbrixImage_Clear (JNIEnv* env, jobject object)
{
    ApplyChange<OmbrixImage> (env, object, [] (OmbrixImage& image) { image.ClearImages(); });
}
