#pragma once
#include "platform/JuceIncludes.h"
#include "runtime/engine/OmbrixClassLoaderCommon.h"
#include <jni.h>
#include <cstdint>
#include <functional>
#include <memory>

class OmbrixObjects;
struct ClassDataEntry;
struct ModuleClassRecord;
struct PendingNative;

// The handle of the loaded native method library, shared by every part that
// looks up its symbols; null while it is not loaded.
extern void* nativeLibraryHandle;

// The one object per process that embeds the Java virtual machine: it loads
// the Java runtime and the native method library, creates or joins the JVM,
// binds the SDK's natives, defines module classes from memory and gives every
// thread its JNI environment. Failures are not thrown: they are logged and
// left in `initialized` and `errorCode`; without a JVM every operation returns
// its empty result.
class JavaEngine : public OmbrixClassLoaderCommon,
                   public juce::ChildProcessCoordinator
{
public:
    // Start-up status codes.
    enum ErrorCode
    {
        errorNone = 0,
        errorRuntimeNotLoaded = 1,
        errorJvmNotCreated = 2,
        errorNativeLibraryNotLoaded = 5,
        errorNativeLibraryVersion = 6
    };

    static constexpr int expectedLibraryVersion = 0x20902;

    // Receives every line the engine logs, from any thread.
    class JavaEngineListener
    {
    public:
        virtual ~JavaEngineListener() = default;
        virtual void JavaLogMessage (const juce::String& line) { juce::ignoreUnused (line); }
    };

    // The engine, constructed on the first call (message thread, start-up).
    // While a start begun by StartInBackground runs, waits for it to end.
    static JavaEngine* GetInstance();
    // The engine when one exists, else null; never constructs and never
    // waits (null while a background start runs).
    static JavaEngine* GetExistingInstance() noexcept;
    // Deletes the engine (the main interface does so when it closes or
    // re-creates the engine), after any background start has ended. The JVM
    // itself lives on.
    static void DeleteInstance();

    // Constructs the engine on a thread of its own, so that the caller can go
    // on while the JVM starts; GetInstance takes the result. The engine's
    // start-up lines are written from that thread. There `jvmCreated` is
    // called as soon as the JVM has been created or joined (or the start
    // failed before), and `started` once the engine is constructed, before
    // anyone can take it. Does nothing when an engine exists or a start runs.
    // Message thread only.
    static void StartInBackground (std::function<void()> jvmCreated, std::function<void (JavaEngine&)> started);
    // Waits until a background start has passed `jvmCreated`; returns at once
    // when none runs.
    static void WaitForBackgroundJvm();
    // True while a background start has not been taken by GetInstance.
    static bool IsStartingInBackground() noexcept;

    JavaEngine();
    ~JavaEngine() override;

    bool initialized = false;
    int32_t errorCode = errorNone;

    // Folders (text, ending in a separator).
    static juce::String GetProductCommonDataFolder();
    static juce::String GetRuntimeFolder();
    static juce::String GetNativeLibraryFolder();
    static juce::String GetSharedLibraryFolder();
    static juce::String GetExecutableFolder();
    static juce::String GetDocumentsFolder();
    static juce::String GetRuntimeLibraryPath();
    static juce::String GetNativeLibraryPath();
    static juce::String GetClassDataArchivePath();
    // The SDK's classes, the JVM's class path.
    static juce::String GetSdkJarPath();
    // Build number of the Windows kernel; not available here, so 0.
    static uint16_t GetWindowsBuildNumber();

    // Start-up option choices, kept apart so that they can be checked without
    // a JVM. ZGC is chosen only on Windows 10 from build 17134.
    static bool ChooseZgc (juce::SystemStats::OperatingSystemType osType, int windowsBuildNumber);
    // The agent option comes last, and only with a usable port. A class data
    // archive, when given, is mapped in place of the runtime's own. An error
    // file, when given, is where the JVM writes its report of a fatal crash.
    static juce::StringArray BuildJvmOptions (const juce::String& classPathOption, bool useZgc,
                                              bool profileClient, bool debugAgentEnabled, int debugPort,
                                              const juce::String& classDataArchive = {},
                                              const juce::String& errorFile = {});
    // Where the JVM's crash report goes: the folder of the program's logs
    // ("hs_err_pid<pid>.log"), not whatever folder the process was started in.
    static juce::String GetErrorFilePattern();
    // The archive when it is at least as new as the SDK jar and the runtime
    // library it was made from, otherwise nothing: the JVM gives up all class
    // sharing, its own classes' included, for an archive that no longer
    // matches them, and says nothing about it.
    static juce::String ChooseClassDataArchive (const juce::File& archive, const juce::File& jar,
                                                const juce::File& runtimeLibrary);
    // The installed archive, chosen as above.
    static juce::String FindClassDataArchive();
    static bool IsUsableDebugPort (int port) noexcept { return port > 0 && port <= 65535; }

    // ---- JNI access (any thread; the thread is attached as a daemon on first use)
    // Code that makes JNI steps of its own takes the environment here, or the
    // JVM on the thread where it takes the environment from it: the logging
    // calls then clear what such steps leave pending on that thread.
    JNIEnv* GetJNIEnv();
    JavaVM* GetJavaVM() const noexcept;

    void CallVoidMethod (jobject object, jmethodID method, ...);
    void CallStaticVoidMethod (jclass cls, jmethodID method, ...);
    jobject CallObjectMethod (jobject object, jmethodID method, jobject argument = nullptr);
    bool CallBooleanMethod (jobject object, jmethodID method, ...);

    jclass FindClass (const char* classPath);
    jclass GetObjectClass (jobject object);
    jmethodID GetMethodID (jclass cls, const char* name, const char* signature);
    jmethodID GetStaticMethodID (jclass cls, const char* name, const char* signature);
    jobject NewObject (jclass cls, jmethodID constructor, jlong argument, jobject objectArgument);
    jobject NewObject (jclass cls, jmethodID constructor, jvalue argument);
    jobject NewGlobalRef (jobject object);
    void DeleteGlobalRef (jobject object);
    void DeleteLocalRef (jobject object);
    jstring NewStringUTF (const char* utf8);
    const char* GetStringUTFChars (jstring text);
    void ReleaseStringUTFChars (jstring text, const char* chars);
    jobject GetObjectField (jobject object, jfieldID field);
    jobject GetStaticObjectField (jclass cls, jfieldID field);
    jobjectArray NewObjectArray (jsize length, jclass elementClass, jobject initialElement);
    void SetObjectArrayElement (jobjectArray array, jsize index, jobject value);
    jintArray NewIntArray (jsize length);
    jbyte* GetByteArrayElements (jbyteArray array);
    void ReleaseByteArrayElements (jbyteArray array, jbyte* elements, jint mode);
    jobject NewDirectByteBuffer (void* address, jlong capacity);
    jthrowable ExceptionOccurred();
    void ExceptionClear();
    bool ExceptionCheck();
    jclass DefineClass (const char* classPath, jobject loader, const jbyte* bytes, jsize length);

    // Logs and clears an exception pending on the environment.
    void CheckException (JNIEnv* env);
    void CheckException();
    // The throwable's text, its frames and its causes.
    juce::String GetExceptionText (jthrowable throwable);

    // ---- Class loaders and module classes
    jobject CreateClassLoader (const juce::String& parentModuleClassPath = {});
    jbyteArray GetClassData (JNIEnv* env, jobject classLoader, jstring className) override;
    // Defines the class in the loader given, else in the base class loader.
    jclass FindOrDefineModuleClass (const juce::String& classPath, jobject loader = nullptr);
    // Creates a module object of the class (defining the class on first use).
    // Returns a new global reference, or null. With a class loader (a global
    // reference the engine then owns) the class is defined afresh in it even
    // while objects of an older definition run, and later loads of the class
    // path take the new one.
    jobject LoadModuleClass (OmbrixObjects* objects, const juce::String& classPath, uint32_t moduleID,
                             ModuleClassRecord* recordCopy, bool keep, jobject classLoader);
    void ReleaseModuleObject (const juce::String& classPath, jobject object);
    // Takes a module object out of its rack's mix (the SDK's module list),
    // so that no block runs it and nothing there keeps it alive.
    void RemoveModuleFromSystem (jobject object);
    bool ReleaseClassLoaderFor (const juce::String& classPath);
    // Frees the record of that class (and its loader) when no object of it is
    // left; false when it is in use, kept or unknown.
    bool ReleaseClassRecordOf (jclass moduleClass);
    void ReleaseUnusedClassLoaders();
    int32_t GetApiVersion();
    void CollectGarbage();

    // The class records and waiting class entries (message thread).
    const juce::OwnedArray<ModuleClassRecord>& GetClassRecords() const noexcept { return classRecords; }
    juce::OwnedArray<ClassDataEntry>& GetClassDataEntries() noexcept { return classDataEntries; }
    jobject GetBaseClassLoader() const noexcept { return baseClassLoader; }

    // ---- Native registration and logging
    void AddNativeMethod (const juce::String& name, const juce::String& signature, void* entryPoint);
    void RegisterNativeMethods (const char* classPath);
    void RegisterEngineNatives();
    int GetPendingNativeCount() const noexcept { return pendingNatives.size(); }

    static void Log (const juce::String& line);
    // Several lines that belong together (an exception and its place): no
    // line of another thread comes between them.
    static void LogReport (const juce::StringArray& lines);
    static void LogError (const juce::String& line);
    static void AddListener (JavaEngineListener* listener);
    static void RemoveListener (JavaEngineListener* listener);
    double ParseStringToDouble (const juce::String& text);

    // ---- The Java objects of the OmbrixObjects record
    void CreateJavaObjects (OmbrixObjects* objects);
    jobject CreateJavaCable (int cableType, OmbrixObjects* objects);
    void SetNumberOfMixThreads (OmbrixObjects* objects, int count);
    void SetHighestBusChannel (OmbrixObjects* objects, int busType, int channel);
    void DestroyJavaObjects (OmbrixObjects* objects);

    // True when the address is the class-loader interface of the live engine.
    static bool IsLiveEngineAddress (const void* address) noexcept;

    void handleMessageFromWorker (const juce::MemoryBlock&) override {}

private:
    void StartUp();
    // Detaches the calling thread from the JVM and forgets its environment.
    void DetachCurrentThread();
    void ReleaseClassRecord (ModuleClassRecord* record);
    // A new module object of the record's class as a global reference, counted
    // in the record's use count; null when it could not be created.
    jobject CreateModuleObject (JNIEnv* env, ModuleClassRecord& record, OmbrixObjects* objects, uint32_t moduleID);
    // Logs the line (when given) and the text of the exception pending on the
    // environment, and clears it; nothing when none is pending.
    void LogPendingException (JNIEnv* env, const char* line);
    // A new object of the class as a global reference, or null (a missing
    // constructor included); an exception of the constructor is logged.
    jobject NewGlobalObject (JNIEnv* env, jclass cls, jmethodID constructor, jvalue argument);

    void* jvmLibrary = nullptr;
    JavaVM* javaVM = nullptr;
    juce::OwnedArray<ModuleClassRecord> classRecords;
    jobject baseClassLoader = nullptr;
    jclass systemClass = nullptr;
    jmethodID systemGcMethod = nullptr;
    juce::OwnedArray<ClassDataEntry> classDataEntries;
    juce::OwnedArray<PendingNative> pendingNatives;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JavaEngine)
};

// A native waiting for the next registration.
struct PendingNative
{
    juce::String name;
    juce::String signature;
    void* entryPoint = nullptr;
};

// The bytes of one class of a module JAR, waiting to be defined.
struct ClassDataEntry
{
    juce::String key;
    juce::String classPath;
    juce::HeapBlock<char> bytes;
    int32_t length = -1;
    std::shared_ptr<juce::MemoryBlock> jarBlock;
    juce::String entryName;
};

// One loaded module class with the method IDs the module calls.
struct ModuleClassRecord
{
    enum Method
    {
        constructor, initialize, addToSystem, destroy, processSample, getTooltipText,
        getStateInformation, setStateInformation, getStateInformationForVariations,
        setStateInformationForVariations, onUndoRedo, editComponentValue,
        setPresetLoadingStatus, setVariationLoadingStatus, onRandomized,
        onVariationListChanged, onReset, methodCount
    };

    char classPath[512] = {};
    jclass moduleClass = nullptr;
    bool keep = false;
    jobject classLoader = nullptr;
    uint32_t useCount = 0;
    double width = 3.0;
    jmethodID methods[methodCount] = {};
};

// Name and signature of each method of ModuleClassRecord::Method.
const char* GetModuleMethodName (int method);
const char* GetModuleMethodSignature (int method);

// What the class archives (JARs) of one module may hold, by the sizes their
// entries declare and by the bytes really read: a class of at most
// maxClassBytes, and at most maxModuleClassBytes of classes in all of the
// module's archives together, each archive counted against what is left.
namespace ClassArchiveLimits
{
    constexpr juce::int64 maxClassBytes = 16 * 1024 * 1024;
    constexpr juce::int64 maxModuleClassBytes = 64 * 1024 * 1024;
}

// Reads the class entries of a JAR held in memory into `into`, under the key,
// as IndexJarClasses does, with no engine. `classBytesLeft` is what the
// module's archives may still hold; the archive's class bytes are taken from
// it. The number of entries added, or -1 with the reason in `whyNot` when
// the archive breaks a limit, in which case nothing is added. Any thread.
int ReadJarClasses (std::shared_ptr<juce::MemoryBlock> jar, const juce::String& key,
                    juce::OwnedArray<ClassDataEntry>& into, juce::int64& classBytesLeft, juce::String& whyNot);

// Indexes the class entries of a module JAR held in memory under the key
// (the module's class path). True when at least one class entry was added;
// false, with the reason in `whyNot` when given, for an archive that breaks
// a limit of ClassArchiveLimits (`classBytesLeft`, when given, is what the
// module's archives may still hold, and takes this archive's bytes).
bool IndexJarClasses (JavaEngine* engine, std::shared_ptr<juce::MemoryBlock> jar, const juce::String& key,
                      juce::String* whyNot = nullptr, juce::int64* classBytesLeft = nullptr);
// Reads one entry of a JAR in memory, at most the size it declares and never
// more than a class may hold; null when it cannot be read or holds more.
juce::HeapBlock<char> ReadJarEntry (const juce::MemoryBlock& jar, const juce::String& entryName, int32_t& length);
ClassDataEntry* FindClassDataEntry (JavaEngine* engine, const juce::String& classPath, const juce::String& key);
bool RemoveClassDataEntry (JavaEngine* engine, ClassDataEntry* entry);

// Framework text of a Java string; empty for null. Read as Java's own
// UTF-16, since the JVM's "UTF" strings are modified UTF-8, which writes a
// character past the basic plane as two encoded halves.
juce::String JavaStringToString (JNIEnv* env, jstring text);
// A new Java string (a local reference) holding the text, every character
// whole; null without an environment.
jstring StringToJavaString (JNIEnv* env, const juce::String& text);
// ARGB of a Java colour object; 0 for null.
uint32_t JavaColorToArgb (JNIEnv* env, jobject colour);
