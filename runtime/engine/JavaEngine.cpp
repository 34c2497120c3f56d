#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "runtime/engine/JavaDropDownMenu.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/engine/OmbrixHostServices.h"
#include "platform/CompanyDataFolder.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include <atomic>
#include <dlfcn.h>
#include <thread>
#include <utility>
#include <vector>

void* nativeLibraryHandle = nullptr;

namespace
{
JavaEngine* engineInstance = nullptr;

// A start running on its own thread, and the engine it made. The thread object
// is never destroyed at exit: a process that ends during a start must not
// stop on a thread that was not joined.
std::thread* startingThread = nullptr;
JavaEngine* startedEngine = nullptr;

// Told once the background start has created or joined the JVM (or failed to),
// on the starting thread; the caller may wait for that point.
std::function<void()> jvmCreatedHook;
juce::WaitableEvent jvmCreatedEvent (true);
thread_local bool isStartingThread = false;

void ReportJvmCreated()
{
    if (auto hook = std::exchange (jvmCreatedHook, nullptr))
        hook();
    jvmCreatedEvent.signal();
}

void TakeBackgroundStart()
{
    if (startingThread == nullptr)
        return;
    startingThread->join();
    delete startingThread;
    startingThread = nullptr;
    engineInstance = startedEngine;
    startedEngine = nullptr;
}
std::atomic<const void*> liveEngineAddress { nullptr };

// Once a JVM runs in the process it may call into the runtime and the native
// library at any time (its own threads, registered natives), so neither is
// ever unloaded after that.
std::atomic<bool> jvmExistsInProcess { false };

using GetCreatedJavaVMsFunction = jint (*) (JavaVM**, jsize, jsize*);
using CreateJavaVMFunction = jint (*) (JavaVM**, void**, void*);

void FreeLibraryUnlessJvmRuns (void*& handle)
{
    if (handle != nullptr && ! jvmExistsInProcess.load())
        dlclose (handle);
    handle = nullptr;
}

// Loads a library; when an earlier handle of it is held, the new handle is
// taken before the old one is released, so a library already in use never
// leaves memory in between.
void* ReplaceLibrary (void*& handle, const juce::String& path)
{
    void* loaded = dlopen (path.toRawUTF8(), RTLD_NOW);
    if (handle != nullptr)
    {
        if (jvmExistsInProcess.load() && loaded == nullptr)
            return nullptr;
        dlclose (handle);
    }
    handle = loaded;
    return loaded;
}

void* Symbol (void* library, const char* name)
{
    return library != nullptr ? dlsym (library, name) : nullptr;
}

void HostLog (const char* line)       { JavaEngine::Log (juce::String::fromUTF8 (line)); }
void HostLogError (const char* line)  { JavaEngine::LogError (juce::String::fromUTF8 (line)); }

const OmbrixHostServices hostServices {
    (int) sizeof (OmbrixHostServices),
    OmbrixObjects::IsLiveRecord,
    JavaEngine::IsLiveEngineAddress,
    HostLog,
    HostLogError,
    ShowJavaDropDownMenu
};

juce::String WithSeparator (const juce::File& folder)
{
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

void WriteStartupLine (const juce::String& line)
{
    juce::Logger::writeToLog (line);
}

// Frees the library handle at process exit, unless a JVM may still call in.
struct NativeLibraryExitHandler
{
    ~NativeLibraryExitHandler() { FreeLibraryUnlessJvmRuns (nativeLibraryHandle); }
};
NativeLibraryExitHandler nativeLibraryExitHandler;
}

JavaEngine* JavaEngine::GetInstance()
{
    TakeBackgroundStart();
    if (engineInstance == nullptr)
        engineInstance = new JavaEngine();
    return engineInstance;
}

void JavaEngine::StartInBackground (std::function<void()> jvmCreated, std::function<void (JavaEngine&)> started)
{
    if (engineInstance != nullptr || startingThread != nullptr)
        return;

    jvmCreatedHook = std::move (jvmCreated);
    jvmCreatedEvent.reset();
    startingThread = new std::thread ([started = std::move (started)]
    {
        isStartingThread = true;
        auto* engine = new JavaEngine();
        ReportJvmCreated();   // when the start ended before the JVM
        if (started)
            started (*engine);
        startedEngine = engine;
    });
}

void JavaEngine::WaitForBackgroundJvm()
{
    if (startingThread != nullptr)
        jvmCreatedEvent.wait();
}

bool JavaEngine::IsStartingInBackground() noexcept
{
    return startingThread != nullptr;
}

JavaEngine* JavaEngine::GetExistingInstance() noexcept
{
    return engineInstance;
}

void JavaEngine::DeleteInstance()
{
    TakeBackgroundStart();
    delete engineInstance;
}

bool JavaEngine::IsLiveEngineAddress (const void* address) noexcept
{
    return address != nullptr && address == liveEngineAddress.load();
}

juce::String JavaEngine::GetProductCommonDataFolder()
{
    auto root = PlatformFolders::GetCommonApplicationDataFolder().getFullPathName();
    return root + "/Ombrix/";
}

juce::String JavaEngine::GetRuntimeFolder()
{
    return WithSeparator (PlatformFolders::GetCommonApplicationDataFolder().getChildFile ("Ombrix/QRE22/64"));
}

juce::String JavaEngine::GetNativeLibraryFolder()
{
    return WithSeparator (PlatformFolders::GetCommonApplicationDataFolder().getChildFile ("Ombrix"));
}

juce::String JavaEngine::GetSharedLibraryFolder()
{
    // The maker's shared data folder for all users.
    return WithSeparator (juce::File (GetCompanyDataFolder (true)).getChildFile ("Ombrix"));
}

juce::String JavaEngine::GetExecutableFolder()
{
    return WithSeparator (PlatformFolders::GetExecutableFile().getParentDirectory());
}

juce::String JavaEngine::GetDocumentsFolder()
{
    // No documents folder is no folder, never the root.
    const auto documents = PlatformFolders::GetDocumentsFolder();
    return documents == juce::File() ? juce::String() : WithSeparator (documents);
}

juce::String JavaEngine::GetRuntimeLibraryPath()
{
    return juce::File (GetRuntimeFolder()).getChildFile ("lib/server/libjvm.so").getFullPathName();
}

juce::String JavaEngine::GetNativeLibraryPath()
{
    return juce::File (GetNativeLibraryFolder()).getChildFile ("libOmbrixCommon.so").getFullPathName();
}

juce::String JavaEngine::GetClassDataArchivePath()
{
    return GetProductCommonDataFolder() + "ombrix.jsa";
}

juce::String JavaEngine::GetSdkJarPath()
{
    return GetProductCommonDataFolder() + "ombrix.jar";
}

juce::String JavaEngine::ChooseClassDataArchive (const juce::File& archive, const juce::File& jar, const juce::File& runtimeLibrary)
{
    if (! archive.existsAsFile() || ! jar.existsAsFile() || ! runtimeLibrary.existsAsFile())
        return {};
    // Through links: the runtime folder is a link to the installed JDK.
    const auto madeAt = archive.getLastModificationTime();
    if (madeAt < jar.getLastModificationTime() || madeAt < runtimeLibrary.getLastModificationTime())
        return {};
    return archive.getFullPathName();
}

juce::String JavaEngine::FindClassDataArchive()
{
    return ChooseClassDataArchive (juce::File (GetClassDataArchivePath()), juce::File (GetSdkJarPath()),
                                   juce::File (GetRuntimeLibraryPath()));
}

uint16_t JavaEngine::GetWindowsBuildNumber()
{
    return 0;
}

bool JavaEngine::ChooseZgc (juce::SystemStats::OperatingSystemType osType, int windowsBuildNumber)
{
    return osType == juce::SystemStats::Windows10 && windowsBuildNumber >= 17134;
}

juce::StringArray JavaEngine::BuildJvmOptions (const juce::String& classPathOption, bool useZgc,
                                               bool profileClient, bool debugAgentEnabled, int debugPort,
                                               const juce::String& classDataArchive, const juce::String& errorFile)
{
    juce::StringArray options;
    options.add (classPathOption);
    if (useZgc)
    {
        options.add ("-XX:+UseZGC");
        options.add ("-XX:+ZGenerational");
    }
    else
    {
        options.add ("-XX:+UseG1GC");
    }
    options.add ("-XX:+UseStringDeduplication");
    options.add ("-Djava.awt.headless=true");
    if (classDataArchive.isNotEmpty())
        options.add ("-XX:SharedArchiveFile=" + classDataArchive);
    if (errorFile.isNotEmpty())
        options.add ("-XX:ErrorFile=" + errorFile);
    if (! profileClient)
    {
        options.add ("-XX:+DisableAttachMechanism");
        // The termination signals stay with the program's own handlers. The
        // JVM's would end the process from its signal thread when one came
        // while the JVM is being created (the program's start goes on beside
        // it), running the program's static destructors under its running
        // threads. A profiling client keeps them: attaching a profiler asks
        // the JVM through its quit signal.
        options.add ("-Xrs");
    }
    // The agent ends the whole process when it cannot take its port, and a
    // port outside the TCP range (no free port was found) never can.
    if (debugAgentEnabled && IsUsableDebugPort (debugPort))
        options.add ("-agentlib:jdwp=transport=dt_socket,server=y,suspend=n,address=127.0.0.1:" + juce::String (debugPort));
    return options;
}

juce::String JavaEngine::GetErrorFilePattern()
{
    return PlatformFolders::ChildOf (PlatformFolders::GetUserApplicationDataFolder().getFullPathName(),
                                     juce::String (ProgramFolders::productFolderName) + "/hs_err_pid%p.log")
        .getFullPathName();
}

JavaEngine::JavaEngine()
{
    StartUp();
}

void JavaEngine::StartUp()
{
    const auto executableFolder = GetExecutableFolder();

    const auto classPathOption = "-Djava.class.path=" + GetSdkJarPath();
    WriteStartupLine (classPathOption);

    const bool useZgc = ChooseZgc (juce::SystemStats::getOperatingSystemType(), GetWindowsBuildNumber());
    WriteStartupLine (useZgc ? "Selecting ZGC." : "Selecting G1GC.");
    // A JVM that cannot open its error file writes the report to the
    // temporary folder instead.
    PlatformFolders::CreateProgramDataFolder (juce::File (GetErrorFilePattern()).getParentDirectory());
    const auto optionTexts = BuildJvmOptions (classPathOption, useZgc, profileClientProcess,
                                              jvmDebugAgentEnabled, jvmDebugPort, FindClassDataArchive(),
                                              GetErrorFilePattern());
    if (jvmDebugAgentEnabled && ! IsUsableDebugPort (jvmDebugPort))
        WriteStartupLine ("No usable debugger port " + juce::String (jvmDebugPort)
                          + ", the JVM starts without its debug agent.");

    WriteStartupLine ("Creating Java Virtual Machine (JVM).");

    const auto runtimePath = GetRuntimeLibraryPath();
    WriteStartupLine ("Opening QRE at " + runtimePath);
    if (ReplaceLibrary (jvmLibrary, runtimePath) == nullptr)
    {
        WriteStartupLine ("Could not open virtual machine library.");
        errorCode = errorRuntimeNotLoaded;
        return;
    }

    auto getCreatedJavaVMs = reinterpret_cast<GetCreatedJavaVMsFunction> (Symbol (jvmLibrary, "JNI_GetCreatedJavaVMs"));
    auto createJavaVM = reinterpret_cast<CreateJavaVMFunction> (Symbol (jvmLibrary, "JNI_CreateJavaVM"));
    if (createJavaVM == nullptr)
    {
        WriteStartupLine ("Could not locate virtual machine library function.");
        errorCode = errorJvmNotCreated;
        return;
    }

    const auto libraryPath = GetNativeLibraryPath();
    WriteStartupLine ("Opening Common Interface at " + libraryPath);
    if (ReplaceLibrary (nativeLibraryHandle, libraryPath) == nullptr)
    {
        WriteStartupLine ("Failed to open Common Interface at " + libraryPath);
        FreeLibraryUnlessJvmRuns (jvmLibrary);
        errorCode = errorNativeLibraryNotLoaded;
        return;
    }

    if (auto getVersion = reinterpret_cast<int (*)()> (Symbol (nativeLibraryHandle, "GetLibraryVersion")))
    {
        const int version = getVersion();
        if (version != expectedLibraryVersion)
        {
            WriteStartupLine ("Common Library version " + juce::String::toHexString (version)
                              + " does not match our version " + juce::String::toHexString (expectedLibraryVersion));
            FreeLibraryUnlessJvmRuns (jvmLibrary);
            FreeLibraryUnlessJvmRuns (nativeLibraryHandle);
            errorCode = errorNativeLibraryVersion;
            return;
        }
    }

    if (auto setHostServices = reinterpret_cast<void (*) (const OmbrixHostServices*)> (Symbol (nativeLibraryHandle, "SetHostServices")))
        setHostServices (&hostServices);

    bool libraryInitialized = false;
    if (auto isInitialized = reinterpret_cast<bool (*)()> (Symbol (nativeLibraryHandle, "IsInitialized")))
        libraryInitialized = isInitialized();

    if (auto setFolders = reinterpret_cast<void (*) (const char*, const char*, const char*, const char*)> (Symbol (nativeLibraryHandle, "SetFolders")))
        setFolders (executableFolder.toRawUTF8(), GetNativeLibraryFolder().toRawUTF8(),
                    GetSharedLibraryFolder().toRawUTF8(), GetDocumentsFolder().toRawUTF8());

    {
        JavaVM* existing = nullptr;
        jsize count = 0;
        if (getCreatedJavaVMs != nullptr && getCreatedJavaVMs (&existing, 1, &count) == JNI_OK && count > 0 && existing != nullptr)
        {
            WriteStartupLine ("Attaching to existing VM..");
            javaVM = existing;
            JavaVMAttachArgs attachArgs { JNI_VERSION_10, nullptr, nullptr };
            JNIEnv* env = nullptr;
            javaVM->AttachCurrentThread (reinterpret_cast<void**> (&env), &attachArgs);
        }
        else
        {
            WriteStartupLine ("Creating new VM..");
            std::vector<JavaVMOption> options;
            for (auto& text : optionTexts)
                options.push_back ({ const_cast<char*> (text.toRawUTF8()), nullptr });

            JavaVMInitArgs initArgs {};
            initArgs.version = JNI_VERSION_10;
            initArgs.nOptions = (jint) options.size();
            initArgs.options = options.data();
            initArgs.ignoreUnrecognized = JNI_FALSE;

            JavaVM* created = nullptr;
            JNIEnv* env = nullptr;
            if (createJavaVM (&created, reinterpret_cast<void**> (&env), &initArgs) == JNI_OK)
                javaVM = created;
        }
    }

    if (isStartingThread)
        ReportJvmCreated();

    if (javaVM == nullptr)
    {
        WriteStartupLine ("ERROR:  Failed to create JVM.");
        errorCode = errorJvmNotCreated;
        return;
    }
    jvmExistsInProcess = true;
    WriteStartupLine ("JVM successfully created.");

    if (auto* env = GetJNIEnv())
    {
        if (auto cls = FindClass ("java/lang/System"))
        {
            systemClass = static_cast<jclass> (env->NewGlobalRef (cls));
            systemGcMethod = GetStaticMethodID (cls, "gc", "()V");
            env->ExceptionClear();   // a missing method only skips the garbage collection
            env->DeleteLocalRef (cls);
        }
    }

    if (! libraryInitialized)
    {
        RegisterEngineNatives();
        if (auto setInitialized = reinterpret_cast<void (*)()> (Symbol (nativeLibraryHandle, "SetInitialized")))
            setInitialized();
    }

    if (auto* env = GetJNIEnv())
    {
        if (auto cls = FindClass ("ombrix/core/OmbrixSystem"))
        {
            if (auto method = GetStaticMethodID (cls, "InitializeApplication", "()V"))
                CallStaticVoidMethod (cls, method);
            else
                env->ExceptionClear();   // an SDK without it needs no initialisation
            env->DeleteLocalRef (cls);
        }
    }

    // The class-loader interface must be reachable before the first loader exists.
    liveEngineAddress = static_cast<const OmbrixClassLoaderCommon*> (this);
    baseClassLoader = nullptr;
    ReleaseUnusedClassLoaders();

    const int apiVersion = GetApiVersion();
    WriteStartupLine ("Ombrix API Version Number " + juce::String (apiVersion));

    // Without the SDK's classes (a damaged or empty "ombrix.jar") the version
    // reads 0 and no module could run: a failed start, not a working engine.
    if (apiVersion == 0)
    {
        WriteStartupLine ("ERROR:  The Ombrix SDK classes could not be loaded.");
        errorCode = errorJvmNotCreated;
        DetachCurrentThread();
        return;
    }

    initialized = true;
    DetachCurrentThread();
}

JavaEngine::~JavaEngine()
{
    if (engineInstance == this)
        engineInstance = nullptr;
    if (liveEngineAddress.load() == static_cast<const OmbrixClassLoaderCommon*> (this))
        liveEngineAddress = nullptr;

    while (! classRecords.isEmpty())
        ReleaseClassRecord (classRecords.getLast());

    if (javaVM != nullptr)
    {
        DeleteGlobalRef (baseClassLoader);
        baseClassLoader = nullptr;
        DeleteGlobalRef (systemClass);
        systemClass = nullptr;
        DetachCurrentThread();
        javaVM = nullptr;
    }

    // A JVM that ran here keeps running, and may call into both libraries.
    FreeLibraryUnlessJvmRuns (jvmLibrary);
    FreeLibraryUnlessJvmRuns (nativeLibraryHandle);

    classDataEntries.clear();
    pendingNatives.clear();
}

void JavaEngine::CollectGarbage()
{
    if (systemClass != nullptr && systemGcMethod != nullptr)
        CallStaticVoidMethod (systemClass, systemGcMethod);
}
