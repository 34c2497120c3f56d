// Module classes: JARs indexed in memory, class bytes handed to the Java
// class loader on request, one record per loaded module class, module objects
// created and counted, unused classes let go together with the base loader.

#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/ZipEntryCheck.h"
#include <cstring>

namespace
{
struct ModuleMethod
{
    const char* name;
    const char* signature;
};

const ModuleMethod moduleMethods[ModuleClassRecord::methodCount] = {
    { "<init>", "(JLombrix/core/OmbrixObjects;)V" },
    { "Initialize", "()V" },
    { "AddToSystem", "()V" },
    { "Destroy", "()V" },
    { "ProcessSample", "()V" },
    { "GetTooltipText", "(Lombrix/core/OmbrixComponent;)Ljava/lang/String;" },
    { "GetStateInformation", "()[B" },
    { "SetStateInformation", "([B)V" },
    { "GetStateInformationForVariations", "()[B" },
    { "SetStateInformationForVariations", "([B)V" },
    { "OnUndoRedo", "(Ljava/lang/String;DLjava/lang/Object;)V" },
    { "EditComponentValue", "(Lombrix/core/OmbrixComponent;DLjava/lang/String;)V" },
    { "SetPresetLoadingStatus", "(Z)V" },
    { "SetVariationLoadingStatus", "(Z)V" },
    { "OnRandomized", "()V" },
    { "OnVariationListChanged", "()V" },
    { "OnReset", "()V" }
};

constexpr int lazyIndexingThreshold = 100;

// Reads the entry within the size it declares, which the caller has held
// to a class's limit: the bytes are counted as they come, so that neither a
// declared size nor what the data expands to decides what is allocated.
// False for an entry that yields nothing; `whyNot` says why when it holds
// more than it declares or cannot be read.
bool ReadEntryNow (juce::ZipFile& zip, int index, juce::HeapBlock<char>& bytes, int32_t& length, juce::String& whyNot)
{
    auto* entry = zip.getEntry (index);
    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (index));
    if (entry == nullptr || stream == nullptr)
        return false;
    juce::MemoryOutputStream read;
    if (! ZipEntryCheck::CopyWithinLimit (*stream, read, entry->uncompressedSize, ClassArchiveLimits::maxClassBytes, &whyNot))
        return false;
    if (read.getDataSize() == 0)
        return false;
    bytes.allocate (read.getDataSize(), false);
    std::memcpy (bytes.get(), read.getData(), read.getDataSize());
    length = (int32_t) read.getDataSize();
    return true;
}

bool IsClassEntry (const juce::ZipFile::ZipEntry* entry)
{
    // The name becomes a class name: one that is not valid UTF-8 is no
    // class, and text operations on it would read past its end.
    return entry != nullptr && ZipEntryCheck::HasValidName (*entry) && entry->filename.endsWith (".class");
}
}

const char* GetModuleMethodName (int method)
{
    return juce::isPositiveAndBelow (method, (int) ModuleClassRecord::methodCount) ? moduleMethods[method].name : "";
}

const char* GetModuleMethodSignature (int method)
{
    return juce::isPositiveAndBelow (method, (int) ModuleClassRecord::methodCount) ? moduleMethods[method].signature : "";
}

jobject JavaEngine::CreateClassLoader (const juce::String& parentModuleClassPath)
{
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return nullptr;

    jclass cls = FindClass ("ombrix/core/OmbrixClassLoader");
    if (cls == nullptr)
        return nullptr;

    jvalue engineAddress;
    engineAddress.j = (jlong) reinterpret_cast<intptr_t> (static_cast<OmbrixClassLoaderCommon*> (this));
    jobject global = NewGlobalObject (env, cls, GetMethodID (cls, "<init>", "(J)V"), engineAddress);

    if (global != nullptr && parentModuleClassPath.isNotEmpty())
    {
        if (jfieldID field = env->GetFieldID (cls, "ombrixClassLoaderParentModule", "Ljava/lang/String;"))
        {
            jstring text = StringToJavaString (env, parentModuleClassPath);
            env->SetObjectField (global, field, text);
            env->DeleteLocalRef (text);
        }
        CheckException (env);
    }
    env->DeleteLocalRef (cls);
    return global;
}

int ReadJarClasses (std::shared_ptr<juce::MemoryBlock> jar, const juce::String& key,
                    juce::OwnedArray<ClassDataEntry>& into, juce::int64& classBytesLeft, juce::String& whyNot)
{
    if (jar == nullptr || jar->getSize() == 0)
        return 0;

    juce::ZipFile zip (new juce::MemoryInputStream (*jar, false), true);
    const bool lazy = zip.getNumEntries() > lazyIndexingThreshold;

    // The framework ends an entry's name at its first NUL byte: a class
    // "a/Probe.class\0..." would be loaded as a/Probe, a name its archive
    // never held. The archive is refused whole, as a downloaded one is.
    juce::MemoryInputStream directory (*jar, false);
    if (! ZipEntryCheck::NamesAreWhole (directory, zip))
    {
        whyNot = "an entry name of its class archive is not valid text";
        return -1;
    }

    // The sizes the entries declare, before anything is read: a class read
    // later, on the class loader's request, can no longer refuse the module.
    juce::int64 declared = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        auto* entry = zip.getEntry (i);
        if (! IsClassEntry (entry))
            continue;
        if (entry->uncompressedSize > ClassArchiveLimits::maxClassBytes)
        {
            whyNot = "the class " + entry->filename + " declares " + juce::String (entry->uncompressedSize)
                     + " bytes, more than the " + juce::String (ClassArchiveLimits::maxClassBytes) + " a class may hold";
            return -1;
        }
        declared += entry->uncompressedSize;
        if (declared > classBytesLeft)
        {
            whyNot = "its class archives declare more than the " + juce::String (ClassArchiveLimits::maxModuleClassBytes)
                     + " bytes of classes a module may hold";
            return -1;
        }
    }

    juce::OwnedArray<ClassDataEntry> found;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        auto* entry = zip.getEntry (i);
        if (! IsClassEntry (entry))
            continue;

        auto classData = std::make_unique<ClassDataEntry>();
        classData->key = key;
        classData->classPath = entry->filename.dropLastCharacters (6);
        if (lazy)
        {
            classData->length = -1;
            classData->jarBlock = jar;
            classData->entryName = entry->filename;
        }
        else
        {
            juce::String why;
            if (! ReadEntryNow (zip, i, classData->bytes, classData->length, why))
            {
                if (why.isEmpty())
                    continue;
                whyNot = "the class " + entry->filename + " was not read: " + why;
                return -1;
            }
        }
        found.add (classData.release());
    }

    classBytesLeft -= declared;
    const int added = found.size();
    for (auto* classData : found)
        into.add (classData);
    found.clear (false);
    return added;
}

bool IndexJarClasses (JavaEngine* engine, std::shared_ptr<juce::MemoryBlock> jar, const juce::String& key,
                      juce::String* whyNot, juce::int64* classBytesLeft)
{
    if (engine == nullptr || jar == nullptr || jar->getSize() == 0)
        return false;
    juce::int64 ownLimit = ClassArchiveLimits::maxModuleClassBytes;
    juce::String why;
    const int added = ReadJarClasses (jar, key, engine->GetClassDataEntries(), classBytesLeft != nullptr ? *classBytesLeft : ownLimit, why);
    if (whyNot != nullptr)
        *whyNot = why;
    return added > 0;
}

juce::HeapBlock<char> ReadJarEntry (const juce::MemoryBlock& jar, const juce::String& entryName, int32_t& length)
{
    juce::HeapBlock<char> bytes;
    length = -1;
    juce::ZipFile zip (new juce::MemoryInputStream (jar, false), true);
    const int index = zip.getIndexOfFileName (entryName);
    juce::String whyNot;
    if (index < 0 || zip.getEntry (index)->uncompressedSize > ClassArchiveLimits::maxClassBytes
        || ! ReadEntryNow (zip, index, bytes, length, whyNot))
    {
        length = -1;
        return {};
    }
    return bytes;
}

ClassDataEntry* FindClassDataEntry (JavaEngine* engine, const juce::String& classPath, const juce::String& key)
{
    if (engine == nullptr)
        return nullptr;
    for (auto* entry : engine->GetClassDataEntries())
        if (entry->classPath == classPath && (key.isEmpty() || entry->key == key))
            return entry;
    return nullptr;
}

bool RemoveClassDataEntry (JavaEngine* engine, ClassDataEntry* entry)
{
    if (engine == nullptr || entry == nullptr || ! engine->GetClassDataEntries().contains (entry))
        return false;
    engine->GetClassDataEntries().removeObject (entry);
    return true;
}

namespace
{
// Reads the bytes of an entry indexed lazily; false when they cannot be read.
bool EnsureEntryBytes (ClassDataEntry& entry)
{
    if (entry.length >= 0)
        return true;
    if (entry.jarBlock == nullptr)
        return false;
    int32_t length = -1;
    auto bytes = ReadJarEntry (*entry.jarBlock, entry.entryName, length);
    if (length < 0)
        return false;
    entry.bytes = std::move (bytes);
    entry.length = length;
    entry.jarBlock.reset();
    entry.entryName.clear();
    return true;
}
}

jbyteArray JavaEngine::GetClassData (JNIEnv* env, jobject classLoader, jstring className)
{
    if (env == nullptr || className == nullptr)
        return nullptr;

    const auto classPath = JavaStringToString (env, className).replaceCharacter ('.', '/');

    juce::String key;
    if (classLoader != nullptr)
    {
        jclass loaderClass = env->GetObjectClass (classLoader);
        jfieldID field = loaderClass != nullptr
                           ? env->GetFieldID (loaderClass, "ombrixClassLoaderParentModule", "Ljava/lang/String;")
                           : nullptr;
        if (field == nullptr)
            env->ExceptionClear();
        else if (auto text = static_cast<jstring> (env->GetObjectField (classLoader, field)))
        {
            key = JavaStringToString (env, text);
            env->DeleteLocalRef (text);
        }
        env->DeleteLocalRef (loaderClass);
    }

    auto* entry = FindClassDataEntry (this, classPath, key);
    if (entry == nullptr || ! EnsureEntryBytes (*entry))
        return nullptr;

    jbyteArray array = env->NewByteArray (entry->length);
    if (array == nullptr)
    {
        CheckException (env);
        return nullptr;
    }
    env->SetByteArrayRegion (array, 0, entry->length, reinterpret_cast<const jbyte*> (entry->bytes.get()));
    RemoveClassDataEntry (this, entry);
    return array;
}

jclass JavaEngine::FindOrDefineModuleClass (const juce::String& classPath, jobject loader)
{
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return nullptr;

    if (jclass found = loader == nullptr ? FindClass (classPath.toRawUTF8()) : nullptr)
    {
        auto global = static_cast<jclass> (env->NewGlobalRef (found));
        env->DeleteLocalRef (found);
        return global;
    }

    auto* entry = FindClassDataEntry (this, classPath, classPath);
    if (entry == nullptr || ! EnsureEntryBytes (*entry))
        return nullptr;

    jclass defined = DefineClass (entry->classPath.toRawUTF8(), loader != nullptr ? loader : baseClassLoader,
                                  reinterpret_cast<const jbyte*> (entry->bytes.get()), entry->length);
    if (defined == nullptr)
        return nullptr;

    RemoveClassDataEntry (this, entry);
    auto global = static_cast<jclass> (env->NewGlobalRef (defined));
    env->DeleteLocalRef (defined);
    return global;
}

jobject JavaEngine::CreateModuleObject (JNIEnv* env, ModuleClassRecord& record, OmbrixObjects* objects, uint32_t moduleID)
{
    env->ExceptionClear();
    jobject object = NewObject (record.moduleClass, record.methods[ModuleClassRecord::constructor],
                                (jlong) moduleID, objects != nullptr ? objects->javaObjects : nullptr);
    if (env->ExceptionCheck())
    {
        LogPendingException (env, "Exception occurred creating module.");
        if (object != nullptr)
            env->DeleteLocalRef (object);
        return nullptr;
    }
    if (object == nullptr)
        return nullptr;

    jobject global = env->NewGlobalRef (object);
    env->DeleteLocalRef (object);
    ++record.useCount;
    return global;
}

jobject JavaEngine::LoadModuleClass (OmbrixObjects* objects, const juce::String& classPath, uint32_t moduleID,
                                     ModuleClassRecord* recordCopy, bool keep, jobject classLoader)
{
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return nullptr;

    Log ("LoadModule -- loading class " + classPath);

    if (objects != nullptr && objects->javaObjects == nullptr)
        CreateJavaObjects (objects);

    const auto pathBytes = classPath.toStdString();
    if (pathBytes.size() >= sizeof (ModuleClassRecord::classPath))
    {
        LogError ("ERROR: The class path " + classPath + " is too long to be loaded.");
        return nullptr;
    }

    for (auto* record : classRecords)
    {
        if (classLoader != nullptr || std::strcmp (record->classPath, pathBytes.c_str()) != 0)
            continue;

        if (recordCopy != nullptr)
            *recordCopy = *record;
        return CreateModuleObject (env, *record, objects, moduleID);
    }

    Log ("Class not found, calling LoadJavaModule.");
    jclass moduleClass = FindOrDefineModuleClass (classPath, classLoader);
    if (moduleClass == nullptr)
    {
        DeleteGlobalRef (classLoader);
        return nullptr;
    }

    // A fresh definition goes first, where later loads of the path look.
    auto* record = classLoader != nullptr ? classRecords.insert (0, new ModuleClassRecord())
                                          : classRecords.add (new ModuleClassRecord());
    std::memcpy (record->classPath, pathBytes.c_str(), pathBytes.size() + 1);
    record->moduleClass = moduleClass;
    record->keep = keep;
    record->classLoader = classLoader;
    record->useCount = 0;
    for (int i = 0; i < ModuleClassRecord::methodCount; ++i)
    {
        record->methods[i] = env->GetMethodID (moduleClass, moduleMethods[i].name, moduleMethods[i].signature);
        if (record->methods[i] == nullptr)
            env->ExceptionClear();   // a module need not have every method
    }

    jobject global = nullptr;
    if (record->methods[ModuleClassRecord::constructor] != nullptr)
    {
        Log ("Creating new class " + classPath);
        global = CreateModuleObject (env, *record, objects, moduleID);
        Log (global != nullptr ? "New class created." : "Failed to create new class.");
        if (global != nullptr)
        {
            record->width = 3.0;
            if (jclass moduleBase = FindClass ("ombrix/core/OmbrixModule"))
            {
                if (env->IsInstanceOf (global, moduleBase))
                {
                    if (jfieldID widthField = env->GetFieldID (moduleBase, "width", "D"))
                        record->width = env->GetDoubleField (global, widthField);
                    else
                        env->ExceptionClear();
                }
                env->DeleteLocalRef (moduleBase);
            }
        }
    }

    if (recordCopy != nullptr)
        *recordCopy = *record;
    return global;
}

void JavaEngine::ReleaseModuleObject (const juce::String& classPath, jobject object)
{
    // Two definitions of one class path may run side by side while a rebuilt
    // module replaces the old one: the object's own class names its record.
    const auto pathBytes = classPath.toStdString();
    auto* env = GetJNIEnv();
    ModuleClassRecord* owner = nullptr;
    for (auto* record : classRecords)
    {
        if (std::strcmp (record->classPath, pathBytes.c_str()) != 0)
            continue;
        if (owner == nullptr)
            owner = record;
        if (env != nullptr && object != nullptr && record->moduleClass != nullptr
            && env->IsInstanceOf (object, record->moduleClass))
        {
            owner = record;
            break;
        }
    }
    if (owner != nullptr && owner->useCount > 0)
        --owner->useCount;
    RemoveModuleFromSystem (object);
    DeleteGlobalRef (object);
}

bool JavaEngine::ReleaseClassRecordOf (jclass moduleClass)
{
    auto* env = GetJNIEnv();
    if (env == nullptr || moduleClass == nullptr)
        return false;
    for (auto* record : classRecords)
        if (record->moduleClass != nullptr && env->IsSameObject (record->moduleClass, moduleClass))
        {
            if (record->keep || record->useCount > 0)
                return false;
            ReleaseClassRecord (record);
            return true;
        }
    return false;
}

void JavaEngine::RemoveModuleFromSystem (jobject object)
{
    auto* env = GetJNIEnv();
    if (env == nullptr || object == nullptr)
        return;
    if (jclass cls = env->GetObjectClass (object))
    {
        if (jmethodID remove = env->GetMethodID (cls, "_RemoveFromSystem", "()V"))
            CallVoidMethod (object, remove);
        else
            env->ExceptionClear();
        env->DeleteLocalRef (cls);
    }
}

void JavaEngine::ReleaseClassRecord (ModuleClassRecord* record)
{
    DeleteGlobalRef (record->moduleClass);
    DeleteGlobalRef (record->classLoader);
    classRecords.removeObject (record);
}

bool JavaEngine::ReleaseClassLoaderFor (const juce::String& classPath)
{
    const auto pathBytes = classPath.toStdString();
    for (int i = classRecords.size(); --i >= 0;)
    {
        auto* record = classRecords[i];
        if (record->keep || std::strcmp (record->classPath, pathBytes.c_str()) != 0)
            continue;
        if (record->useCount > 0)
            return false;
        ReleaseClassRecord (record);
        return true;
    }
    return false;
}

void JavaEngine::ReleaseUnusedClassLoaders()
{
    for (auto* record : classRecords)
        if (! record->keep && record->useCount > 0)
            return;

    for (int i = classRecords.size(); --i >= 0;)
        if (! classRecords[i]->keep)
            ReleaseClassRecord (classRecords[i]);

    DeleteGlobalRef (baseClassLoader);
    baseClassLoader = CreateClassLoader();
}

int32_t JavaEngine::GetApiVersion()
{
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return 0;
    jclass cls = FindClass ("ombrix/core/Values");
    if (cls == nullptr)
        return 0;
    int32_t version = 0;
    if (jfieldID field = env->GetStaticFieldID (cls, "API_VERSION", "I"))
        version = env->GetStaticIntField (cls, field);
    else
        env->ExceptionClear();
    env->DeleteLocalRef (cls);
    return version;
}
