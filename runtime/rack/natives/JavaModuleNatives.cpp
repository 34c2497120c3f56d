// The bodies of the native methods of ombrix.core.OmbrixModule (the log and
// drop-down menu natives are the engine's). Java calls them on its own
// threads, while the rack, the resource store, the variation manager and the
// undo manager belong to the message thread: every body finds its module and
// does its work there, and waits for it when Java expects an answer.

#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/JavaModuleServices.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixNativeBodies.h"
#include <optional>

namespace
{
// What a native needs to find its module on the message thread.
struct Caller
{
    OmbrixObjects* record = nullptr;
    jlong moduleID = 0;

    // The module, or null; message thread.
    Module* FindModule() const
    {
        if (! OmbrixObjects::IsLiveRecord (record))
            return nullptr;
        return ControlNatives::FindModule (record, moduleID);
    }
    JavaModule* FindJavaModule() const { return dynamic_cast<JavaModule*> (FindModule()); }
};

Caller CallerOf (JNIEnv* env, jobject object)
{
    Caller caller;
    caller.record = ControlNatives::RecordOf (env, object);
    if (caller.record == nullptr)
        return caller;
    jclass cls = env->GetObjectClass (object);
    jfieldID field = env->GetFieldID (cls, "moduleID", "J");
    env->DeleteLocalRef (cls);
    if (field == nullptr)
    {
        env->ExceptionClear();
        caller.record = nullptr;
        return caller;
    }
    caller.moduleID = env->GetLongField (object, field);
    return caller;
}

// Runs `work` on the message thread and answers its result; `fallback` when
// there is no message thread, or the exit signal comes while waiting (the
// work then still runs, and its result is dropped).
template <typename Result, typename Work>
Result RunForResult (const Caller& caller, Work work, Result fallback)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || caller.record == nullptr)
        return fallback;
    if (messages->isThisTheMessageThread())
        return work();

    struct Call
    {
        juce::WaitableEvent done;
        std::optional<Result> result;
    };
    auto call = std::make_shared<Call>();
    if (! juce::MessageManager::callAsync ([call, work]() mutable
                                           {
                                               call->result = work();
                                               call->done.signal();
                                           }))
        return fallback;

    auto* exitThread = caller.record->exitThread;
    while (! call->done.wait (20))
        if (ControlNatives::ExitSignalled (exitThread))
            return fallback;
    return *call->result;
}

// Runs `work` on the message thread without waiting: at once when called
// there, else posted.
template <typename Work>
void Post (const Caller& caller, Work work)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || caller.record == nullptr)
        return;
    if (messages->isThisTheMessageThread())
        work();
    else
        juce::MessageManager::callAsync (std::move (work));
}

std::optional<juce::String> Text (JNIEnv* env, jstring text)
{
    if (text == nullptr)
        return std::nullopt;
    return JavaStringToString (env, text);
}

jstring NewString (JNIEnv* env, const juce::String& text)
{
    return StringToJavaString (env, text);
}

jstring NewStringOrNull (JNIEnv* env, const std::optional<juce::String>& text)
{
    return text ? NewString (env, *text) : nullptr;
}

// Deletes global references on the message thread's side, when a posted
// step could not take them over.
void DeleteGlobals (std::initializer_list<jobject> objects)
{
    if (auto* engine = JavaEngine::GetExistingInstance())
        for (auto* object : objects)
            if (object != nullptr)
                engine->DeleteGlobalRef (object);
}

void CreateUndoNode (JNIEnv* env, jobject object, jstring nodeName, const juce::String& undoName,
                     double first, jobject firstObject, double second, jobject secondObject)
{
    const auto caller = CallerOf (env, object);
    if (caller.record == nullptr)
        return;
    // Global references are made here, where the local ones are valid.
    auto name = (jstring) (nodeName != nullptr ? env->NewGlobalRef (nodeName) : nullptr);
    jobject firstGlobal = firstObject != nullptr ? env->NewGlobalRef (firstObject) : nullptr;
    jobject secondGlobal = secondObject != nullptr ? env->NewGlobalRef (secondObject) : nullptr;

    Post (caller, [caller, name, undoName, first, firstGlobal, second, secondGlobal]
    {
        auto* module = caller.FindModule();
        if (module == nullptr || caller.record->cabinetManager == nullptr)
        {
            DeleteGlobals ({ name, firstGlobal, secondGlobal });
            return;
        }
        CabinetMgr::Of (caller.record)->pendingUndoName = undoName;
        CabinetMgr::Of (caller.record)->pendingUndo = true;
        CabinetMgr::Of (caller.record)->BeginPendingUndoTransaction();
        CabinetMgr::Of (caller.record)->GetUndoManager().perform (
            new JavaModuleUndo (caller.record, first, firstGlobal, second, secondGlobal, module->GetModuleIDText(), name));
    });
}

// The variation calls use the rack's variation manager, not the module.
template <typename Result, typename Work>
Result RunVariationCall (JNIEnv* env, jobject object, Work work, Result fallback)
{
    const auto caller = CallerOf (env, object);
    return RunForResult<Result> (caller, [caller, work, fallback]() mutable
    {
        if (! OmbrixObjects::IsLiveRecord (caller.record) || caller.record->cabinetManager == nullptr)
            return fallback;
        auto* variations = CabinetMgr::Of (caller.record)->presetServices;
        return variations != nullptr ? work (*variations) : fallback;
    }, fallback);
}

juce::String ManufacturerOf (JavaModule& module)
{
    const auto found = JavaModuleServices::Get().FindManufacturerOfPackage (module.GetPackageName());
    return found.isNotEmpty() ? found : juce::String ("<<debugcurrentmodule>>");
}
}

void Native_JavaModule_SetMouseCursor (JNIEnv* env, jobject object, jint cursor)
{
    const auto caller = CallerOf (env, object);
    Post (caller, [caller, cursor]
    {
        if (auto* module = caller.FindJavaModule())
            module->SetStandardCursor (cursor);
    });
}

jboolean Native_JavaModule_SetCustomCursor (JNIEnv* env, jobject object, jstring name, jint x, jint y)
{
    const auto text = Text (env, name);
    if (! text)
        return JNI_FALSE;
    const auto caller = CallerOf (env, object);
    return RunForResult<bool> (caller, [caller, resourceName = *text, x, y]
    {
        auto* module = caller.FindJavaModule();
        return module != nullptr && module->SetCustomCursor (resourceName, x, y);
    }, false) ? JNI_TRUE : JNI_FALSE;
}

void Native_JavaModule_ShowMessageBox (JNIEnv* env, jobject object, jobject type, jstring title, jstring message)
{
    auto& services = JavaModuleServices::Get();
    if (! services.IsTestClient())
        return;
    const int ordinal = ControlNatives::OrdinalOf (env, type, 0);
    const auto caller = CallerOf (env, object);
    // The calling Java thread waits until the box has been answered.
    RunForResult<bool> (caller, [caller, ordinal, titleText = ControlNatives::StringOf (env, title),
                                 body = ControlNatives::StringOf (env, message)]
    {
        if (caller.FindModule() == nullptr || CabinetMgr::Of (caller.record)->nativeDialogOpen)
            return false;
        JavaModuleServices::Get().ShowMessageBox (caller.record, "modBox", ordinal, titleText, body);
        return true;
    }, false);
}

jdouble Native_JavaModule_GetScreenScale (JNIEnv* env, jobject object)
{
    const auto caller = CallerOf (env, object);
    return RunForResult<double> (caller, [caller]
    {
        return caller.FindJavaModule() != nullptr ? CabinetMgr::Of (caller.record)->displayScale : 1.0;
    }, 1.0);
}

void Native_JavaModule_SetSkin (JNIEnv* env, jobject object, jstring name)
{
    const auto text = Text (env, name);
    if (! text)
        return;
    const auto caller = CallerOf (env, object);
    Post (caller, [caller, skinName = *text]
    {
        if (auto* module = caller.FindModule())
        {
            const auto id = module->FindResourceID (skinName, module->GetSkinType());
            if (! id.isNull())
                module->SetSkin (id);
        }
    });
}

void Native_JavaModule_CreateUndoNode (JNIEnv* env, jobject object, jstring nodeName, jstring undoName,
                                       jdouble first, jdouble second)
{
    if (undoName == nullptr)
        return;
    CreateUndoNode (env, object, nodeName, JavaStringToString (env, undoName), first, nullptr, second, nullptr);
}

void Native_JavaModule_CreateUndoNodeObj (JNIEnv* env, jobject object, jstring nodeName, jstring undoName,
                                          jobject first, jobject second)
{
    if (nodeName == nullptr || undoName == nullptr)
        return;
    CreateUndoNode (env, object, nodeName, JavaStringToString (env, undoName), 0.0, first, 0.0, second);
}

jobject Native_JavaModule_GetBinaryResource (JNIEnv* env, jobject object, jstring name)
{
    const auto text = Text (env, name);
    if (! text)
        return nullptr;
    const auto caller = CallerOf (env, object);
    // A copy: Java keeps its buffer after the store lets the resource go,
    // and what Java writes into it never reaches the store.
    const auto bytes = RunForResult<std::optional<juce::MemoryBlock>> (caller, [caller, resourceName = *text]
    () -> std::optional<juce::MemoryBlock>
    {
        auto* module = caller.FindModule();
        if (module == nullptr)
            return std::nullopt;
        juce::Uuid id;
        for (auto* category : { "binary", "audio", "image" })
            if (! (id = module->FindResourceID (resourceName, category)).isNull())
                break;
        if (id.isNull())
            return std::nullopt;
        if (auto resource = ResourceManager::GetInstance()->FindResource (id, false))
            return resource->GetData();
        return std::nullopt;
    }, std::nullopt);
    if (! bytes)
        return nullptr;

    jbyteArray array = env->NewByteArray ((jsize) bytes->getSize());
    if (array == nullptr)
        return nullptr;   // the OutOfMemoryError stays pending for Java
    env->SetByteArrayRegion (array, 0, (jsize) bytes->getSize(), static_cast<const jbyte*> (bytes->getData()));
    jclass bufferClass = env->FindClass ("java/nio/ByteBuffer");
    jobject buffer = nullptr;
    if (bufferClass != nullptr)
    {
        if (jmethodID wrap = env->GetStaticMethodID (bufferClass, "wrap", "([B)Ljava/nio/ByteBuffer;"))
            buffer = env->CallStaticObjectMethod (bufferClass, wrap, array);
        env->DeleteLocalRef (bufferClass);
    }
    env->DeleteLocalRef (array);
    return buffer;
}

jstring Native_JavaModule_ShowOpenFileDialog (JNIEnv* env, jobject object, jstring title, jstring folder, jstring patterns)
{
    if (! JavaModuleServices::Get().IsTestClient())
        return nullptr;
    const auto caller = CallerOf (env, object);
    const auto chosen = RunForResult<std::optional<juce::String>> (
        caller,
        [caller, titleText = ControlNatives::StringOf (env, title), folderText = ControlNatives::StringOf (env, folder),
         patternText = ControlNatives::StringOf (env, patterns)]() -> std::optional<juce::String>
        {
            auto* module = caller.FindJavaModule();
            if (module == nullptr || CabinetMgr::Of (caller.record)->nativeDialogOpen)
                return std::nullopt;
            auto* cabinet = CabinetMgr::Of (caller.record);

            auto& services = JavaModuleServices::Get();
            auto start = folderText;
            if (services.HasPropertyStore())
            {
                const auto owner = module->GetClassName (false);
                if (start.isNotEmpty())
                    services.SetModuleProperty (owner, "___internalFolder", start);
                else
                    start = services.GetModuleProperty (owner, "___internalFolder");
            }
            if (start.isNotEmpty() && ! juce::File::isAbsolutePath (start))
                start = {};
            if (start.isNotEmpty() && ! juce::File (start).exists())
                start = {};

            cabinet->nativeDialogOpen = true;
            const auto file = services.ChooseFileToOpen (titleText, start.isNotEmpty() ? juce::File (start) : juce::File(),
                                                         patternText);
            cabinet->nativeDialogOpen = false;
            if (file != juce::File() && file.exists())
                return file.getFullPathName();
            return std::nullopt;
        },
        std::nullopt);
    return NewStringOrNull (env, chosen);
}

jstring Native_JavaModule_ShowSaveFileDialog (JNIEnv* env, jobject object, jstring title, jstring initialFile, jstring patterns)
{
    if (! JavaModuleServices::Get().IsTestClient())
        return nullptr;
    const auto caller = CallerOf (env, object);
    const auto chosen = RunForResult<std::optional<juce::String>> (
        caller,
        [caller, titleText = ControlNatives::StringOf (env, title), initialText = ControlNatives::StringOf (env, initialFile),
         patternText = ControlNatives::StringOf (env, patterns)]() -> std::optional<juce::String>
        {
            if (caller.FindModule() == nullptr || CabinetMgr::Of (caller.record)->nativeDialogOpen)
                return std::nullopt;
            auto* cabinet = CabinetMgr::Of (caller.record);
            const juce::File initial (juce::File::isAbsolutePath (initialText) ? juce::File (initialText) : juce::File());
            cabinet->nativeDialogOpen = true;
            const auto file = JavaModuleServices::Get().ChooseFileToSave (titleText, initial, patternText);
            cabinet->nativeDialogOpen = false;
            if (file != juce::File() && file.getFileName().isNotEmpty())
                return file.getFullPathName();
            return std::nullopt;
        },
        std::nullopt);
    return NewStringOrNull (env, chosen);
}

jstring Native_JavaModule_GetGlobalProperty (JNIEnv* env, jobject object, jstring key)
{
    const auto caller = CallerOf (env, object);
    const auto value = RunForResult<std::optional<juce::String>> (caller,
        [caller, keyText = ControlNatives::StringOf (env, key)]() -> std::optional<juce::String>
        {
            auto* module = caller.FindJavaModule();
            if (module == nullptr)
                return std::nullopt;
            auto& services = JavaModuleServices::Get();
            return services.HasPropertyStore() ? services.GetModuleProperty (module->GetClassName (false), keyText)
                                               : juce::String();
        }, std::nullopt);
    return NewStringOrNull (env, value);
}

void Native_JavaModule_SetGlobalProperty (JNIEnv* env, jobject object, jstring key, jstring value)
{
    const auto caller = CallerOf (env, object);
    Post (caller, [caller, keyText = ControlNatives::StringOf (env, key), valueText = ControlNatives::StringOf (env, value)]
    {
        auto& services = JavaModuleServices::Get();
        if (auto* module = caller.FindJavaModule(); module != nullptr && services.HasPropertyStore())
            services.SetModuleProperty (module->GetClassName (false), keyText, valueText);
    });
}

jstring Native_JavaModule_GetManufacturerProperty (JNIEnv* env, jobject object, jstring key)
{
    const auto caller = CallerOf (env, object);
    const auto value = RunForResult<std::optional<juce::String>> (caller,
        [caller, keyText = ControlNatives::StringOf (env, key)]() -> std::optional<juce::String>
        {
            auto& services = JavaModuleServices::Get();
            auto* module = caller.FindJavaModule();
            if (module == nullptr || ! services.IsWebClientAlive() || ! services.HasPropertyStore())
                return std::nullopt;
            return services.GetManufacturerProperty (ManufacturerOf (*module), keyText);
        }, std::nullopt);
    return NewStringOrNull (env, value);
}

void Native_JavaModule_SetManufacturerProperty (JNIEnv* env, jobject object, jstring key, jstring value)
{
    const auto caller = CallerOf (env, object);
    Post (caller, [caller, keyText = ControlNatives::StringOf (env, key), valueText = ControlNatives::StringOf (env, value)]
    {
        auto& services = JavaModuleServices::Get();
        auto* module = caller.FindJavaModule();
        if (module != nullptr && services.IsWebClientAlive() && services.HasPropertyStore())
            services.SetManufacturerProperty (ManufacturerOf (*module), keyText, valueText);
    });
}

void Native_JavaModule_RegisterFileTypeForFileDrop (JNIEnv* env, jobject object, jstring types)
{
    const auto text = Text (env, types);
    if (! text)
        return;
    // Method IDs stay valid on every thread; the lookup needs this one's env.
    jmethodID method = ControlNatives::LookUpMethod (env, object, "OnFileDropped", "(Ljava/lang/String;)V");
    const auto caller = CallerOf (env, object);
    Post (caller, [caller, typeList = *text, method]
    {
        if (auto* module = caller.FindJavaModule())
        {
            module->SetAcceptedFileTypes (typeList);
            module->SetFileDropMethod (method);
        }
    });
}

jint Native_JavaModule_GetNumberOfVariations (JNIEnv* env, jobject object)
{
    return RunVariationCall<int> (env, object, [] (ModulePresetServices& s) { return s.GetVariationNames().size(); }, 0);
}

jint Native_JavaModule_GetCurrentVariationIndex (JNIEnv* env, jobject object)
{
    return RunVariationCall<int> (env, object, [] (ModulePresetServices& s) { return s.GetCurrentVariationIndex(); }, 0);
}

jstring Native_JavaModule_GetCurrentVariationName (JNIEnv* env, jobject object)
{
    const auto name = RunVariationCall<std::optional<juce::String>> (env, object,
        [] (ModulePresetServices& s) -> std::optional<juce::String>
        {
            const auto names = s.GetVariationNames();
            const int index = s.GetCurrentVariationIndex();
            return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
        }, std::nullopt);
    return NewStringOrNull (env, name);
}

jobjectArray Native_JavaModule_GetVariationNames (JNIEnv* env, jobject object)
{
    const auto names = RunVariationCall<std::optional<juce::StringArray>> (env, object,
        [] (ModulePresetServices& s) -> std::optional<juce::StringArray> { return s.GetVariationNames(); }, std::nullopt);
    if (! names)
        return nullptr;
    jclass stringClass = env->FindClass ("java/lang/String");
    if (stringClass == nullptr)
        return nullptr;
    jobjectArray array = env->NewObjectArray ((jsize) names->size(), stringClass, nullptr);
    env->DeleteLocalRef (stringClass);
    for (int i = 0; array != nullptr && i < names->size(); ++i)
    {
        jstring entry = NewString (env, (*names)[i]);
        env->SetObjectArrayElement (array, i, entry);
        env->DeleteLocalRef (entry);
    }
    return array;
}

jboolean Native_JavaModule_LoadVariationNumber (JNIEnv* env, jobject object, jint index)
{
    return RunVariationCall<bool> (env, object, [index] (ModulePresetServices& s) { return s.LoadVariation (index); }, false);
}

jboolean Native_JavaModule_LoadVariationName (JNIEnv* env, jobject object, jstring name)
{
    const auto text = Text (env, name);
    if (! text)
        return JNI_FALSE;
    return RunVariationCall<bool> (env, object, [variation = *text] (ModulePresetServices& s)
    {
        const int index = s.FindVariationIndex (variation);
        return index >= 0 && s.LoadVariation (index);
    }, false);
}

jboolean Native_JavaModule_SaveVariation (JNIEnv* env, jobject object, jstring name)
{
    const auto text = Text (env, name);
    if (! text)
        return JNI_FALSE;
    return RunVariationCall<bool> (env, object, [variation = *text] (ModulePresetServices& s) { return s.SaveVariation (variation); }, false);
}

jboolean Native_JavaModule_DeleteVariationNumber (JNIEnv* env, jobject object, jint index)
{
    return RunVariationCall<bool> (env, object, [index] (ModulePresetServices& s) { return s.DeleteVariation (index, true); }, false);
}

jboolean Native_JavaModule_DeleteVariationName (JNIEnv* env, jobject object, jstring name)
{
    const auto text = Text (env, name);
    if (! text)
        return JNI_FALSE;
    return RunVariationCall<bool> (env, object, [variation = *text] (ModulePresetServices& s)
    {
        return s.DeleteVariationByName (variation, true);
    }, false);
}

jint Native_JavaModule_GetCurrentKeyStates (JNIEnv* env, jobject object)
{
    // The query updates the framework's shared modifier state, which the
    // message thread owns, and needs the X display.
    const auto caller = CallerOf (env, object);
    return RunForResult<int> (caller, []
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            return juce::ModifierKeys::currentModifiers.getRawFlags();
        return juce::ModifierKeys::getCurrentModifiersRealtime().getRawFlags();
    }, 0);
}
