// The natives of the Java sound and sound view. Loading, playing and reading
// act at once on the calling Java thread, holding the sound alive; the sound
// manager's lock guards the playing state. The view's colours are set under
// the message-manager lock.

#include "objects/OmbrixSoundView.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
using Sound = OmbrixSoundObject;

// A Java float array held for a native's run: its elements and length, given
// back with the mode the native chooses.
class HeldFloatArray
{
public:
    HeldFloatArray (JNIEnv* e, jfloatArray a) : env (e), array (a)
    {
        if (array != nullptr)
        {
            length = env->GetArrayLength (array);
            elements = length > 0 ? env->GetFloatArrayElements (array, nullptr) : nullptr;
            if (elements == nullptr)
                length = 0;
        }
    }
    ~HeldFloatArray()
    {
        if (elements != nullptr)
            env->ReleaseFloatArrayElements (array, elements, mode);
    }
    float* Data() const { return elements; }
    int Length() const { return (int) length; }
    bool Present() const { return array != nullptr; }
    jint mode = JNI_ABORT;

    HeldFloatArray (const HeldFloatArray&) = delete;
    HeldFloatArray& operator= (const HeldFloatArray&) = delete;

private:
    JNIEnv* env;
    jfloatArray array;
    jsize length = 0;
    float* elements = nullptr;
};

jlong MakeSoundObject (JNIEnv* env, jobject object, jlong moduleID, ObjectPlacement placement, const MakeControl& make)
{
    CreationOptions options;
    options.placement = placement;
    options.lookUpMouseCallbacks = false;
    CreationHooks hooks;
    hooks.bound = [env, object] (OmbrixComponent& created)
    {
        if (auto* sound = dynamic_cast<Sound*> (&created))
            sound->LookUpJavaCallbacks (env, object);
    };
    return CreateModuleObject (env, object, moduleID, make, options, hooks);
}

template <typename Change>
void ChangeViewColour (JNIEnv* env, jobject object, Change change)
{
    ReadLocked<OmbrixSoundView> (env, object, 0, [&change] (OmbrixSoundView& view)
    {
        change (view);
        return 0;
    });
}
} // namespace

jlong Native_OmbrixSound_CreateSoundObject (JNIEnv* env, jobject object, jlong moduleID)
{
    return MakeSoundObject (env, object, moduleID, ObjectPlacement::none, [] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        return new Sound (record);
    });
}

jint Native_OmbrixSound_NumSamples (JNIEnv* env, jobject object)
{
    return CallDirect<Sound> (env, object, (jint) 0, [] (Sound& s) { return (jint) s.GetNumSamples(); });
}

jdouble Native_OmbrixSound_SampleRate (JNIEnv* env, jobject object)
{
    return CallDirect<Sound> (env, object, (jdouble) 0.0, [] (Sound& s) { return (jdouble) s.GetSampleRate(); });
}

void Native_OmbrixSound_SetResampling (JNIEnv* env, jobject object, jboolean resample)
{
    CallDirect<Sound> (env, object, 0, [resample] (Sound& s) { s.SetResampling (resample != JNI_FALSE); return 0; });
}

jint Native_OmbrixSound_CurrentOffset (JNIEnv* env, jobject object)
{
    return CallDirect<Sound> (env, object, (jint) 0, [] (Sound& s) { return (jint) s.GetCurrentOffset(); });
}

jboolean Native_OmbrixSound_SeekTo (JNIEnv* env, jobject object, jint offset)
{
    return CallDirect<Sound> (env, object, (jboolean) JNI_FALSE, [offset] (Sound& s)
    {
        return (jboolean) (s.SeekTo (offset) ? JNI_TRUE : JNI_FALSE);
    });
}

jint Native_OmbrixSound_ReadSamples (JNIEnv* env, jobject object, jint count, jfloatArray left, jfloatArray right)
{
    DirectCall<Sound> sound (env, object);
    if (! sound || left == nullptr)
        return 0;
    HeldFloatArray l (env, left), r (env, right);
    // A right array that could not be taken is not read into.
    const int n = sound->ReadSamples (count, l.Data(), l.Length(), r.Data(), r.Length());
    l.mode = 0;
    r.mode = 0;
    return n;
}

jboolean Native_OmbrixSound_Looping (JNIEnv* env, jobject object)
{
    return CallDirect<Sound> (env, object, (jboolean) JNI_FALSE, [] (Sound& s) { return (jboolean) (s.Looping() ? JNI_TRUE : JNI_FALSE); });
}

void Native_OmbrixSound_SetLooping (JNIEnv* env, jobject object, jboolean loop)
{
    CallDirect<Sound> (env, object, 0, [loop] (Sound& s) { s.SetLooping (loop != JNI_FALSE); return 0; });
}

jboolean Native_OmbrixSound_IsPlaying (JNIEnv* env, jobject object)
{
    return CallDirect<Sound> (env, object, (jboolean) JNI_FALSE, [] (Sound& s) { return (jboolean) (s.IsPlaying() ? JNI_TRUE : JNI_FALSE); });
}

jboolean Native_OmbrixSound_IsStereo (JNIEnv* env, jobject object)
{
    return CallDirect<Sound> (env, object, (jboolean) JNI_FALSE, [] (Sound& s) { return (jboolean) (s.IsStereo() ? JNI_TRUE : JNI_FALSE); });
}

void Native_OmbrixSound_Play (JNIEnv* env, jobject object, jboolean deleteOnDrop)
{
    CallDirect<Sound> (env, object, 0, [deleteOnDrop] (Sound& s) { s.Play (deleteOnDrop != JNI_FALSE); return 0; });
}

void Native_OmbrixSound_Stop (JNIEnv* env, jobject object)
{
    CallDirect<Sound> (env, object, 0, [] (Sound& s) { s.Stop(); return 0; });
}

jboolean Native_OmbrixSound_LoadAudioData (JNIEnv* env, jobject object, jfloatArray left, jfloatArray right, jint count, jint rate)
{
    DirectCall<Sound> sound (env, object);
    if (! sound)
        return JNI_FALSE;
    HeldFloatArray l (env, left), r (env, right);
    // A right array given but not readable counts as too short for the count.
    sound->ForgetResource();
    return sound->LoadAudioData (l.Data(), l.Length(), r.Present() ? (r.Data() != nullptr ? r.Data() : l.Data()) : nullptr,
                                 r.Present() ? r.Length() : 0, count, (double) rate)
               ? JNI_TRUE : JNI_FALSE;
}

jboolean Native_OmbrixSound_LoadFromMemory (JNIEnv* env, jobject object, jbyteArray bytes)
{
    DirectCall<Sound> sound (env, object);
    if (! sound || bytes == nullptr)
        return JNI_FALSE;
    const jsize length = env->GetArrayLength (bytes);
    if (length <= 0)
        return JNI_FALSE;
    jbyte* data = env->GetByteArrayElements (bytes, nullptr);
    if (data == nullptr)
        return JNI_FALSE;
    sound->ForgetResource();
    const bool loaded = sound->LoadFromMemory (data, (size_t) length);
    env->ReleaseByteArrayElements (bytes, data, JNI_ABORT);
    return loaded ? JNI_TRUE : JNI_FALSE;
}

jboolean Native_OmbrixSound_LoadFromFile (JNIEnv* env, jobject object, jstring path)
{
    DirectCall<Sound> sound (env, object);
    if (! sound || path == nullptr)
        return JNI_FALSE;
    const auto text = StringOf (env, path);
    sound->ForgetResource();
    if (! juce::File::isAbsolutePath (text))
    {
        sound->Unload();
        return JNI_FALSE;
    }
    return sound->LoadFromFile (juce::File (text)) ? JNI_TRUE : JNI_FALSE;
}

jboolean Native_OmbrixSound_LoadFromResource (JNIEnv* env, jobject object, jstring name)
{
    DirectCall<Sound> sound (env, object);
    if (! sound || name == nullptr)
        return JNI_FALSE;
    return sound->LoadFromResource (StringOf (env, name)) ? JNI_TRUE : JNI_FALSE;
}

jstring Native_OmbrixSound_GetMetaDataValue (JNIEnv* env, jobject object, jstring key)
{
    DirectCall<Sound> sound (env, object);
    if (! sound || key == nullptr)
        return nullptr;
    const auto value = sound->GetMetaDataValue (StringOf (env, key));
    return value.isEmpty() ? nullptr : StringToJavaString (env, value);
}

//==============================================================================
// The sound view

jlong Native_OmbrixSoundView_CreateSoundViewObject (JNIEnv* env, jobject object, jlong moduleID, jboolean clickable, jint msPerPoint)
{
    const bool canClick = clickable != JNI_FALSE;
    return MakeSoundObject (env, object, moduleID, ObjectPlacement::panel, [canClick, msPerPoint] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        return new OmbrixSoundView (record, canClick, (int) msPerPoint);
    });
}

void Native_OmbrixSoundView_SetSVColors (JNIEnv* env, jobject object, jint pr, jint pg, jint pb, jint ur, jint ug, jint ub,
                                         jint br, jint bg, jint bb, jint ir, jint ig, jint ib)
{
    ChangeViewColour (env, object, [=] (OmbrixSoundView& view)
    {
        view.SetPlayedColour (PackColour (pr, pg, pb, 255));
        view.SetUnplayedColour (PackColour (ur, ug, ub, 255));
        view.SetBackgroundColour (PackColour (br, bg, bb, 255));
        view.SetIndicatorColour (PackColour (ir, ig, ib, 255));
    });
}

void Native_OmbrixSoundView_SetPlayedColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeViewColour (env, object, [=] (OmbrixSoundView& view) { view.SetPlayedColour (PackColour (r, g, b, a)); });
}

void Native_OmbrixSoundView_SetUnplayedColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeViewColour (env, object, [=] (OmbrixSoundView& view) { view.SetUnplayedColour (PackColour (r, g, b, a)); });
}

void Native_OmbrixSoundView_SetBackColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeViewColour (env, object, [=] (OmbrixSoundView& view) { view.SetBackgroundColour (PackColour (r, g, b, a)); });
}

void Native_OmbrixSoundView_SetPlayIndicatorColor (JNIEnv* env, jobject object, jint r, jint g, jint b, jint a)
{
    ChangeViewColour (env, object, [=] (OmbrixSoundView& view) { view.SetIndicatorColour (PackColour (r, g, b, a)); });
}
