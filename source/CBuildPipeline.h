#pragma once

#include "platform/JuceIncludes.h"
#include "source/CToolProcess.h"

class CGlobalsServer;

//==============================================================================
// Builds the module under design into a JAR with the author's JDK: writes the
// module source and the extra Java files into the module's compile folder
// below the program's temporary folder (or a fresh private folder of the
// build's own beside it when that cannot be had), runs javac (in the foreground as a
// child process, in the background through the launcher proxy), checks the
// class file, packs the classes with jar, and reports every step as a text and
// the end of every build as exactly one BuildFinished. Requests made while a
// background build runs are merged into one follow-up build, foreground
// first. It also finds the JDK's bin folder and runs the start-up version
// probes, whose output goes through the same reading.
//
// The source pane owns one and answers its Host. Message thread, except the
// file work of a build, which runs on a launcher thread of its own.
class CBuildPipeline : private juce::Timer,
                       private juce::ActionListener,
                       private juce::AsyncUpdater
{
public:
    // What the pipeline needs of its owner.
    class Host
    {
    public:
        virtual ~Host() = default;

        // An extra Java file open in a tab, in tab order.
        struct TExtraSource
        {
            juce::String fileName;
            juce::String text;
        };

        // The texts to compile, taken on the message thread when a build is
        // asked for.
        virtual juce::String GetBuildSourceText() = 0;
        virtual juce::Array<TExtraSource> GetBuildExtraSources() { return {}; }
        // The extra source at that index was written to path for this build
        // (launcher thread).
        virtual void ExtraSourceCompiled (int index, const juce::String& path) { juce::ignoreUnused (index, path); }
        // Any debugging session of the pane ends before a build (launcher thread).
        virtual void StopDebuggingForBuild() {}
        // Mode 1 of a launcher thread: prepare the pane for debugging.
        virtual void StartDebuggingFromLauncher() {}
        // False only while the pane has no editor tab: the class file is then not checked.
        virtual bool HasEditorTabs() { return true; }

        // Build notifications, on the message thread.
        virtual void BuildCompileStarting() = 0;
        virtual void BuildFinished (bool success, const juce::String& jarPath) = 0;
        virtual void BuildOutput (const juce::String& text) = 0;

        // The Java version became known and auto-complete is on.
        virtual void StartBrowseInfoLoading() {}
        // A warning alert (icon 2) for the author; shown without waiting.
        virtual void ShowBuildAlert (int iconType, const juce::String& title, const juce::String& text);
    };

    CBuildPipeline (Host& host, CGlobalsServer* server);
    ~CBuildPipeline() override;

    //==========================================================================
    // Requests
    void QueueCompile (bool debug, bool background);
    // A launcher thread in debugger mode (the pane's LaunchDebugger).
    void LaunchDebuggerThread();
    // True until every launcher thread has finished and its message has been
    // handled: a debugger launch may still be preparing the pane. Message thread.
    bool HasLauncherThreads() const { JUCE_ASSERT_MESSAGE_THREAD return ! launcherThreads.isEmpty(); }

    // 0 idle, 1 compiling, 2 compiled (jar being started), 3 packing.
    int GetBuildState() const noexcept { return buildState; }
    bool IsBusy() const noexcept { return buildState != 0 || launching; }
    bool IsDebugBuild() const noexcept { return debugBuild; }
    // Ends the running tools and the version probes and forgets queued
    // requests (the pipeline goes).
    void StopAll();
    // The project was closed: ends a running javac or jar without waiting
    // and without a BuildFinished, forgets queued requests and deletes the
    // copies of the extra files. The version probes run on. True when a
    // build's tool was ended.
    bool StopBuildTools();
    // Deletes the module's compile folder, and only one strictly inside the
    // program's temporary folder, named after the module class, and the fresh
    // folder the latest build made when that one could not be had. Nothing
    // while a launcher thread prepares the next build in it. Any thread; takes
    // the build's file lock.
    void ClearCompileTempFolder();

    //==========================================================================
    // Paths of a build (the module's names come from the server)
    juce::String GetTempFolder() const;
    juce::String GetCompileTempFolder() const;
    juce::String GetCompileSourceFile() const;
    juce::String GetClassOutputFolder() const;
    juce::String GetClassFilePath() const;
    juce::String GetModuleJarPath() const;
    juce::String GetSdkJarPath() const;

    // True for a Java identifier; package names are identifiers joined by ".".
    static bool IsJavaIdentifier (const juce::String& name);
    static bool IsJavaPackageName (const juce::String& name);
    // The last component of a stored file name ("/" and "\" both separate);
    // empty when that is empty, "." or "..".
    static juce::String SafeFileNameOf (const juce::String& storedName);

    //==========================================================================
    // The JDK (CBuildPipelineJdk.cpp)
    // The bin folder below the "jdk folder" setting, with a trailing separator;
    // empty when there is none.
    juce::String GetJdkBinFolder() const;
    // The first folder at or below folder (at most four levels down, linked
    // folders not entered) that holds both javac and jar; remembered per folder.
    static juce::String FindJdkBinFolder (const juce::String& folder);
    // The tool in the bin folder, or the bare name for the search path.
    juce::String GetJavaToolPath (const juce::String& tool) const;
    // Runs java, jdb and javac with -version; the timer reads their output.
    void ProbeJavaVersions();
    bool IsJavaVersionProbePending() const noexcept { return javaProbePending; }
    bool IsJavacVersionProbePending() const noexcept { return javacProbePending; }
    // One line of tool output: the version lines of the probes are captured.
    void CaptureVersion (const juce::String& line);

    // The javac arguments after the compiler: everything but the sources.
    static juce::StringArray MakeCompilerOptions (bool debug, bool warnings, bool verbose,
                                                  const juce::String& javacVersion,
                                                  const juce::String& classPath,
                                                  const juce::String& outputFolder);

    // The program started as the launcher proxy: this program by default.
    void SetLauncherProxyProgram (const juce::String& path) { proxyProgram = path; }

    // The background build's compiler, as the proxy reported it (-1 none).
    int GetProxiedCompilerId() const noexcept { return proxiedCompilerId; }

private:
    class CompilerLauncherThread;

    // What a launcher thread prepared for the message thread to start.
    struct TCompileJob
    {
        bool debug = false;
        bool background = false;
        bool refused = false;          // the module's names are not Java names
        juce::String failure;          // why the build cannot start, for the author
        juce::StringArray arguments;   // compiler first
        juce::String binFolder;
        juce::String sourceText;
        juce::Array<Host::TExtraSource> extraSources;
    };

    void actionListenerCallback (const juce::String& message) override;
    void timerCallback() override;
    // A tool's end is handled at once instead of at the timer's next tick.
    void handleAsyncUpdate() override;
    void WakeOnEnd (CToolProcess& process);

    // Launcher thread: steps up to the start of the compiler.
    void PrepareCompile (TCompileJob& job);
    // Message thread: starts the compiler of a prepared job.
    void StartCompile (const TCompileJob& job);

    void WriteMainSourceFile (const juce::String& path, const juce::String& text);
    void DeleteExtraFileCopies();
    void DeleteOldClassFiles();
    static bool DeleteFilesMatching (const juce::String& pattern, const juce::String& folder);

    void HandleToolLines (const juce::StringArray& lines);
    void HandleProxyReport (const juce::StringArray& lines);
    void OnCompileFinished();
    void LaunchJarTool();
    void OnJarFinished();
    // The one end of every build: the notification, the background mark, the
    // state, and the queued requests.
    void FinishBuild (bool success, const juce::String& jarPath);
    void ServeQueue();
    void SendOutput (const juce::String& text);
    bool IsBackgroundBuildRunning() const;
    bool IsSafeCompileFolder (const juce::File& folder) const;
    // The compile folder: the fresh folder the latest build made while it is
    // still there, else the module's own; empty when neither can be had
    // (whyNot says why the module's own cannot) or without a temporary folder.
    juce::String FindCompileFolder (juce::String* whyNot) const;
    // Deletes and forgets the fresh folder (file lock held).
    void DeleteFreshFolder();

    Host& host;
    CGlobalsServer* server;

    int buildState = 0;
    bool launching = false;           // a launcher thread prepares a build
    bool launchingBackground = false;
    bool queuedDebugBackground = false, queuedReleaseBackground = false;
    bool queuedDebugForeground = false, queuedReleaseForeground = false;
    bool debugBuild = false;
    bool backgroundBuild = false;

    std::unique_ptr<CToolProcess> javacProcess;   // or the launcher proxy
    std::unique_ptr<CToolProcess> jarProcess;
    juce::OwnedArray<CToolProcess> probeProcesses;
    bool javaProbePending = false;
    bool javacProbePending = false;

    juce::String proxyProgram;
    // What the launcher proxy reported of the compiler it runs.
    int proxiedCompilerId = -1;
    bool proxiedExitKnown = false;
    juce::uint32 proxiedExitCode = 0;

    juce::CriticalSection fileLock;   // the files of a build, the copies list and the fresh folder
    juce::StringArray extraFileCopies;
    // The folder of the build's own, made with a name nobody can guess, when
    // the module's own compile folder could not be had; empty otherwise.
    juce::String freshFolder;
    juce::OwnedArray<CompilerLauncherThread> launcherThreads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CBuildPipeline)
};
