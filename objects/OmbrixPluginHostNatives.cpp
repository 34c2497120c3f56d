// The natives of the Java plug-in host. Processing, MIDI, parameters,
// programs and state act at once on the calling Java thread, holding the
// host alive; loading and the editor window are handed to the message thread
// while the Java thread waits.

#include "objects/OmbrixPluginHost.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
using Host = OmbrixPluginHost;

ExitThread* HostExitThread (JNIEnv* env, jobject object)
{
    auto* record = RecordOf (env, object);
    return record != nullptr ? record->exitThread : nullptr;
}

// Work on the host's window or loading, run on the message thread while the
// Java thread waits; `fallback` when the host is gone or the process exits.
template <typename Result, typename Work>
Result OnMessageThread (JNIEnv* env, jobject object, Result fallback, Work work)
{
    if (! NamesLive<Host> (env, object))
        return fallback;
    // Held weakly by the work, which follows it on the message thread.
    auto found = FindComponentForJavaObject (env, object);
    auto answer = CallOnMessageThread<Result> (HostExitThread (env, object), [found, fallback, work]() -> Result
    {
        auto* host = dynamic_cast<Host*> (found.get());
        return host != nullptr ? work (*host) : fallback;
    });
    return answer.value_or (fallback);
}
}

jlong Native_OmbrixPluginHost_CreatePluginObject (JNIEnv* env, jobject object, jlong moduleID)
{
    CreationOptions options;
    options.placement = ObjectPlacement::ownWindow;
    options.lookUpMouseCallbacks = false;
    return CreateModuleObject (env, object, moduleID, [] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        return new Host (record);
    }, options);
}

jboolean Native_OmbrixPluginHost_Load (JNIEnv* env, jobject object, jstring pathText, jint index)
{
    if (pathText == nullptr)
        return JNI_FALSE;
    const auto path = JavaStringToString (env, pathText);
    if (! NamesLive<Host> (env, object))
        return JNI_FALSE;

    // Java code running on the message thread has no other thread to wait
    // on: the choice runs the message loop there.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        auto found = FindComponentForJavaObject (env, object);
        auto* host = dynamic_cast<Host*> (found.get());
        return host != nullptr && host->Load (path, index) ? JNI_TRUE : JNI_FALSE;
    }

    auto* exitThread = HostExitThread (env, object);
    struct Begun { Host::LoadStep step = Host::LoadStep::failed; std::shared_ptr<juce::WaitableEvent> choice; };
    const auto begun = OnMessageThread (env, object, Begun(), [path, index] (Host& host)
    {
        Begun result;
        result.step = host.BeginLoad (path, index);
        result.choice = host.GetChoiceEvent();
        return result;
    });
    if (begun.step == Host::LoadStep::failed)
        return JNI_FALSE;

    if (begun.step == Host::LoadStep::choosing)
    {
        // The message thread shows the choice; this thread waits for the answer.
        while (begun.choice != nullptr && ! begun.choice->wait (50))
            if (ExitSignalled (exitThread))
                break;
        if (OnMessageThread (env, object, -1, [] (Host& host) { return host.FinishChoice(); }) < 0)
            return JNI_FALSE;
    }

    return OnMessageThread (env, object, false, [] (Host& host) { return host.LoadDescription (host.GetPluginIndex()); })
               ? JNI_TRUE : JNI_FALSE;
}

jboolean Native_OmbrixPluginHost_ProcessSamples (JNIEnv* env, jobject object, jfloatArray a0, jfloatArray a1, jfloatArray a2, jfloatArray a3)
{
    DirectCall<Host> host (env, object);
    if (! host)
        return JNI_FALSE;

    const jfloatArray arrays[Host::processChannels] = { a0, a1, a2, a3 };
    Host::ChannelArray channels[Host::processChannels];
    for (int c = 0; c < Host::processChannels; ++c)
    {
        if (arrays[c] == nullptr)
            continue;
        channels[c].length = env->GetArrayLength (arrays[c]);
        if (channels[c].length > 0)
            channels[c].samples = env->GetFloatArrayElements (arrays[c], nullptr);
        if (channels[c].samples == nullptr)
            channels[c].length = 0;
    }
    host->ProcessSamples (channels);
    for (int c = 0; c < Host::processChannels; ++c)
        if (channels[c].samples != nullptr)
            env->ReleaseFloatArrayElements (arrays[c], channels[c].samples, 0);
    // Java's answer is false whether or not a block was processed: modules
    // written for the SDK never take it as a failure.
    return JNI_FALSE;
}

void Native_OmbrixPluginHost_SetMidiData (JNIEnv* env, jobject object, jintArray data)
{
    DirectCall<Host> host (env, object);
    if (! host || data == nullptr)
        return;
    const jsize count = env->GetArrayLength (data);
    if (count <= 0)
        return;
    if (jint* values = env->GetIntArrayElements (data, nullptr))
    {
        host->SetMidiData (values, count);
        env->ReleaseIntArrayElements (data, values, JNI_ABORT);
    }
}

jintArray Native_OmbrixPluginHost_GetMidiData (JNIEnv* env, jobject object)
{
    DirectCall<Host> host (env, object);
    if (! host)
        return nullptr;
    const auto values = host->GetMidiData();
    jintArray result = env->NewIntArray (values.size());
    if (result != nullptr && ! values.isEmpty())
        env->SetIntArrayRegion (result, 0, values.size(), values.getRawDataPointer());
    return result;
}

jboolean Native_OmbrixPluginHost_ShowingEditor (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jboolean) JNI_FALSE, [] (Host& host)
    {
        return (jboolean) (host.ShowingEditor() ? JNI_TRUE : JNI_FALSE);
    });
}

void Native_OmbrixPluginHost_ShowEditor (JNIEnv* env, jobject object, jboolean show)
{
    const bool open = show != JNI_FALSE;
    OnMessageThread (env, object, 0, [open] (Host& host)
    {
        if (open)
            host.Show();
        else
            host.Close();
        return 0;
    });
}

jint Native_OmbrixPluginHost_GetNumChannels (JNIEnv* env, jobject object, jboolean inputs)
{
    return CallDirect<Host> (env, object, (jint) 0, [inputs] (Host& host) { return (jint) host.GetNumChannels (inputs != JNI_FALSE); });
}

jobjectArray Native_OmbrixPluginHost_GetParameters (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jobjectArray) nullptr, [env] (Host& host)
    {
        return StringArrayToJava (env, host.GetParameterNames());
    });
}

void Native_OmbrixPluginHost_SetParameterValue (JNIEnv* env, jobject object, jint index, jfloat value)
{
    CallDirect<Host> (env, object, 0, [index, value] (Host& host) { host.SetParameterValue (index, value); return 0; });
}

void Native_OmbrixPluginHost_SetParameters (JNIEnv* env, jobject object, jintArray indexes, jfloatArray values)
{
    DirectCall<Host> host (env, object);
    if (! host || indexes == nullptr || values == nullptr)
        return;
    const jsize indexCount = env->GetArrayLength (indexes);
    const jsize valueCount = env->GetArrayLength (values);
    if (indexCount != valueCount)
        juce::Logger::writeToLog ("Plug-in host: " + juce::String (indexCount) + " parameter indexes came with "
                                  + juce::String (valueCount) + " values; only the pairs are set.");
    const jsize pairs = juce::jmin (indexCount, valueCount);
    if (pairs <= 0)
        return;
    jint* indexElements = env->GetIntArrayElements (indexes, nullptr);
    jfloat* valueElements = env->GetFloatArrayElements (values, nullptr);
    if (indexElements != nullptr && valueElements != nullptr)
        for (jsize i = 0; i < pairs; ++i)
            host->SetParameterValue (indexElements[i], valueElements[i]);
    if (indexElements != nullptr)
        env->ReleaseIntArrayElements (indexes, indexElements, JNI_ABORT);
    if (valueElements != nullptr)
        env->ReleaseFloatArrayElements (values, valueElements, JNI_ABORT);
}

jfloat Native_OmbrixPluginHost_GetParameterValue (JNIEnv* env, jobject object, jint index)
{
    return CallDirect<Host> (env, object, (jfloat) 0.0f, [index] (Host& host) { return (jfloat) host.GetParameterValue (index); });
}

void Native_OmbrixPluginHost_SetBufferSize (JNIEnv* env, jobject object, jint samples)
{
    CallDirect<Host> (env, object, 0, [samples] (Host& host) { host.SetBufferSize (samples); return 0; });
}

jint Native_OmbrixPluginHost_GetBufferSize (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jint) 0, [] (Host& host) { return (jint) host.GetBufferSize(); });
}

jbyteArray Native_OmbrixPluginHost_GetState (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jbyteArray) nullptr, [env] (Host& host) -> jbyteArray
    {
        const auto state = host.GetState();
        if (state.isEmpty())
            return nullptr;
        jbyteArray result = env->NewByteArray ((jsize) state.getSize());
        if (result != nullptr)
            env->SetByteArrayRegion (result, 0, (jsize) state.getSize(), static_cast<const jbyte*> (state.getData()));
        return result;
    });
}

void Native_OmbrixPluginHost_SetState (JNIEnv* env, jobject object, jbyteArray data)
{
    DirectCall<Host> host (env, object);
    if (! host || data == nullptr)
        return;
    const jsize size = env->GetArrayLength (data);
    if (size <= 0)
        return;
    if (jbyte* bytes = env->GetByteArrayElements (data, nullptr))
    {
        host->SetState (bytes, size);
        env->ReleaseByteArrayElements (data, bytes, JNI_ABORT);
    }
}

void Native_OmbrixPluginHost_SetEditorRect (JNIEnv* env, jobject object, jobject rectangle)
{
    if (rectangle == nullptr)
        return;
    jclass cls = env->GetObjectClass (rectangle);
    if (cls == nullptr)
        return;
    int parts[4] = {};
    const char* names[4] = { "x", "y", "width", "height" };
    for (int i = 0; i < 4; ++i)
    {
        jfieldID field = env->GetFieldID (cls, names[i], "I");
        if (field == nullptr)
        {
            env->ExceptionClear();
            env->DeleteLocalRef (cls);
            return;
        }
        parts[i] = env->GetIntField (rectangle, field);
    }
    env->DeleteLocalRef (cls);
    const juce::Rectangle<int> area (parts[0], parts[1], parts[2], parts[3]);
    OnMessageThread (env, object, 0, [area] (Host& host) { host.SetEditorRect (area); return 0; });
}

jobject Native_OmbrixPluginHost_GetEditorRect (JNIEnv* env, jobject object)
{
    if (! NamesLive<Host> (env, object))
        return nullptr;
    const auto area = OnMessageThread (env, object, juce::Rectangle<int>(), [] (Host& host) { return host.GetEditorRect(); });
    jclass cls = env->FindClass ("java/awt/Rectangle");
    if (cls == nullptr)
    {
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID constructor = env->GetMethodID (cls, "<init>", "(IIII)V");
    jobject result = constructor != nullptr ? env->NewObject (cls, constructor, area.getX(), area.getY(), area.getWidth(), area.getHeight())
                                            : nullptr;
    if (result == nullptr)
        env->ExceptionClear();
    env->DeleteLocalRef (cls);
    return result;
}

jstring Native_OmbrixPluginHost_GetPluginPath (JNIEnv* env, jobject object, jint type)
{
    if (! NamesLive<Host> (env, object))
        return nullptr;
    const auto path = OnMessageThread (env, object, juce::String(), [type] (Host&) { return Host::GetPluginPath (type); });
    return StringToJavaString (env, path);
}

jint Native_OmbrixPluginHost_GetLastChangedParam (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jint) -1, [] (Host& host) { return (jint) host.GetLastChangedParameter(); });
}

void Native_OmbrixPluginHost_ClearLastChangedParam (JNIEnv* env, jobject object)
{
    CallDirect<Host> (env, object, 0, [] (Host& host) { host.ClearLastChangedParameter(); return 0; });
}

jstring Native_OmbrixPluginHost_GetName (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jstring) nullptr, [env] (Host& host) { return StringToJavaString (env, host.GetName()); });
}

jstring Native_OmbrixPluginHost_GetManufacturer (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jstring) nullptr, [env] (Host& host)
    {
        return StringToJavaString (env, host.GetManufacturer());
    });
}

jobjectArray Native_OmbrixPluginHost_GetPrograms (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jobjectArray) nullptr, [env] (Host& host)
    {
        return StringArrayToJava (env, host.GetProgramNames());
    });
}

jint Native_OmbrixPluginHost_GetProgram (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jint) -1, [] (Host& host) { return (jint) host.GetProgram(); });
}

jint Native_OmbrixPluginHost_GetNumPrograms (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jint) 0, [] (Host& host) { return (jint) host.GetNumPrograms(); });
}

void Native_OmbrixPluginHost_SetProgram (JNIEnv* env, jobject object, jint index)
{
    CallDirect<Host> (env, object, 0, [index] (Host& host) { host.SetProgram (index); return 0; });
}

jint Native_OmbrixPluginHost_GetPluginIndex (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jint) -1, [] (Host& host) { return (jint) host.GetPluginIndex(); });
}

jboolean Native_OmbrixPluginHost_WasLoadCanceled (JNIEnv* env, jobject object)
{
    return CallDirect<Host> (env, object, (jboolean) JNI_FALSE, [] (Host& host)
    {
        return (jboolean) (host.WasLoadCanceled() ? JNI_TRUE : JNI_FALSE);
    });
}
