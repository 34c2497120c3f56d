/*
 * Builds a Java module in two steps, javac and then jar, and follows both tools without blocking
 * the message thread. A launcher thread clears the folder, writes the sources and assembles the
 * command line; its closing message brings the job back to the message thread, which starts the
 * compiler. A timer then polls the running tool and moves buildState from 1 (compiling) through 2
 * (compiled) to 3 (packing) and back to 0. Requests that arrive during a background build are kept
 * as four flags and served when it finishes. The file lock guards the folders and copied files
 * that both threads touch.
 */
#include "source/CBuildPipeline.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "ui/helpers/FileNameHelpers.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>
#include <sys/stat.h>

namespace
{
    // The two prefixes tell the listener which kind of launcher ended; the 32 hex digits of the
    // thread's id follow directly.
    const char* const compilerLaunchedPrefix = "Compiler_Launched:";
    const char* const debuggerLaunchedPrefix = "Debugger_Launched:";
    const char* const proxyRoleToken = "TQ CHILD LAUNCHER PROXY INSTANCE";
    const char* const buildFolderName = ProgramFolders::tempFolderName;
    // Polling interval while a tool runs; a tool whose output ends also triggers a poll through
    // handleAsyncUpdate, without waiting for the next tick.
    constexpr int toolTimerMs = 100;

    juce::String UuidDigits (const juce::Uuid& id)
    {
        // Group size 0 leaves out spaces, so 16 bytes become 32 unbroken digits that
        // actionListenerCallback can parse back into the same id.
        return juce::String::toHexString (id.getRawData(), 16, 0);
    }

    // Writes the text as UTF-8 without a byte-order mark, replacing the file.
    void WriteTextFile (const juce::File& file, const juce::String& text)
    {
        juce::FileOutputStream out (file, 16384);
        if (! out.openedOk())
            return;
        // JUCE opens an existing file positioned at its end. Without going back to the start and
        // truncating, the new text would be appended to the old.
        out.setPosition (0);
        out.truncate();
        // The null line ending leaves the text's own line breaks as they are.
        out.writeText (text, false, false, nullptr);
        out.flush();
    }

    // Makes a new folder of this build's own in the temporary folder: 128
    // random bits after "build-" (a "-" that no class name, and so no
    // module's own folder, holds; short enough beside any class name),
    // created 0700 where nothing stood, then judged as opened (a folder, this
    // user's, private, no link). Empty when none could be had, with why.
    juce::String MakeFreshBuildFolder (const juce::String& temp, juce::String& whyNot)
    {
        // Only a name that is already taken leads to another attempt, four at most; any other
        // failure ends the search at once.
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            juce::uint8 bits[16];
            if (::getrandom (bits, sizeof (bits), 0) != (ssize_t) sizeof (bits))
            {
                whyNot = "no random folder name (" + juce::String (std::strerror (errno)) + ")";
                return {};
            }
            const auto folder = PlatformFolders::ChildOf (temp, "build-" + juce::String::toHexString (bits, (int) sizeof (bits), 0));
            if (folder == juce::File())
                return {};
            // mkdir fails with EEXIST for anything of that name, a link included, so success means
            // that the folder was created by this very call.
            if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) != 0)
            {
                if (errno == EEXIST)
                    continue;
                whyNot = "folder <" + folder.getFullPathName() + "> could not be created (" + juce::String (std::strerror (errno)) + ")";
                return {};
            }
            if (! PlatformFolders::IsOwnPrivateFolder (folder, &whyNot))
                return {};
            return folder.getFullPathName();
        }
        whyNot = "no new folder name in <" + temp + ">";
        return {};
    }
}

//==============================================================================
void CBuildPipeline::Host::ShowBuildAlert (int iconType, const juce::String& title, const juce::String& text)
{
    // Icon type 2 is the warning; every other value shows the information icon.
    auto icon = iconType == 2 ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::InfoIcon;
    // The box is posted to the message thread with its texts captured by value, so the caller
    // neither waits for it nor has to keep the strings.
    juce::MessageManager::callAsync ([icon, title, text]
    {
        juce::AlertWindow::showMessageBoxAsync (icon, title, text, Translate ("OK"));
    });
}

//==============================================================================
// One build or debugger start off the message thread; it ends with one action
// message that names it, upon which the pipeline deletes it.
class CBuildPipeline::CompilerLauncherThread : public juce::Thread,
                                               public juce::ActionBroadcaster
{
public:
    CompilerLauncherThread (int modeToUse, CBuildPipeline* ownerToUse, juce::Uuid idToUse, bool debugToUse, bool backgroundToUse)
        : juce::Thread (UuidDigits (idToUse)),
          owner (ownerToUse), mode (modeToUse), id (idToUse)
    {
        // The constructor runs before the thread starts, so the job can be filled without a lock.
        job.debug = debugToUse;
        job.background = backgroundToUse;
        addActionListener (owner);
    }

    // Waits up to ten seconds for run to return, since run works on the owner's members.
    ~CompilerLauncherThread() override { stopThread (10000); }

    void run() override
    {
        if (owner == nullptr)
            return;
        // Mode 1 starts the debugger and leaves the job unused; any other mode prepares a compile.
        if (mode == 1)
        {
            owner->host.StartDebuggingFromLauncher();
            sendActionMessage (debuggerLaunchedPrefix + UuidDigits (id));
            return;
        }
        owner->PrepareCompile (job);
        // Sent last, when the job is complete: the message thread reads the job only after this
        // message has reached it.
        sendActionMessage (compilerLaunchedPrefix + UuidDigits (id));
    }

    CBuildPipeline* owner;
    int mode;
    juce::Uuid id;
    // Passed back and forth without a lock: the message thread fills it before startThread, the
    // launcher works on it, and the message thread copies it after stopThread.
    TCompileJob job;
};

//==============================================================================
CBuildPipeline::CBuildPipeline (Host& hostToUse, CGlobalsServer* serverToUse)
    : host (hostToUse), server (serverToUse)
{
}

CBuildPipeline::~CBuildPipeline()
{
    stopTimer();
    // The launcher threads go before the files are cleaned up, because a thread still in
    // PrepareCompile could add copies to the list or take a new fresh folder.
    launcherThreads.clear();
    StopAll();
    // A fresh folder's name is never taken again: it goes with the pipeline.
    const juce::ScopedLock sl (fileLock);
    DeleteFreshFolder();
}

void CBuildPipeline::StopAll()
{
    // Version probes are ended here only; StopBuildTools leaves them running.
    probeProcesses.clear();
    StopBuildTools();
}

bool CBuildPipeline::StopBuildTools()
{
    // Taken before the processes are reset, so the result tells whether a compiler or jar process
    // was there to end.
    const bool ended = javacProcess != nullptr || jarProcess != nullptr;
    // The queue is emptied too, so that a stopped build is not followed by one requested earlier.
    queuedDebugBackground = queuedReleaseBackground = queuedDebugForeground = queuedReleaseForeground = false;
    javacProcess.reset();
    jarProcess.reset();
    buildState = 0;
    const juce::ScopedLock sl (fileLock);
    // The copied jars served only the build that ends here; their list is shared with the launcher
    // thread, hence the lock.
    DeleteExtraFileCopies();
    return ended;
}

//==============================================================================
// Requests

bool CBuildPipeline::IsBackgroundBuildRunning() const
{
    return server != nullptr && server->IsBackgroundBuild();
}

// Has three outcomes: with nothing running it launches a build, during a background build it
// records the request in a flag, and during a foreground build it drops the request.
void CBuildPipeline::QueueCompile (bool debug, bool background)
{
    if (! IsBusy())
    {
        auto javacVersion = server != nullptr ? server->javacVersion : juce::String();
        // MakeCompilerOptions chooses the release option by this version, so no build starts
        // before it is known. Only a foreground request tells the user; a background one just
        // logs.
        if (javacVersion.isEmpty())
        {
            LogLine ("Not running compile, don't know compiler version yet");
            if (! background && server != nullptr)
                server->PostOutputPaneMessage ("Compile canceled, java hasn't returned the compiler version yet. "
                                               "If this always happens, make sure you have the JDK installed.");
            return;
        }

        // Stays true until StartCompile, covering the time in which buildState is still 0 although
        // a launcher thread is at work.
        launching = true;
        launchingBackground = background;
        auto* thread = launcherThreads.add (new CompilerLauncherThread (0, this, juce::Uuid(), debug, background));
        // The sources are fetched before the thread starts, so PrepareCompile finds them in the
        // job and need not ask the host for them from its own thread.
        thread->job.sourceText = host.GetBuildSourceText();
        thread->job.extraSources = host.GetBuildExtraSources();
        thread->startThread();
        return;
    }

    // A build that is being prepared counts as running with the kind it was asked as.
    bool runningIsBackground = launching ? launchingBackground : backgroundBuild;
    // Only a background build can have successors. A foreground request made during a foreground
    // build, for example, returns here and is not remembered.
    if (server == nullptr || ! runningIsBackground)
        return;

    // Flags, not counters: three debug background requests during one build lead to a single later
    // build.
    if (background)
    {
        (debug ? queuedDebugBackground : queuedReleaseBackground) = true;
        LogLine (debug ? "Compile: queueing debug bg compile" : "Compile: queueing release bg compile");
    }
    else
    {
        (debug ? queuedDebugForeground : queuedReleaseForeground) = true;
        LogLine (debug ? "Compile: queueing debug fg compile" : "Compile: queueing release fg compile");
    }
}

// The debug and background flags passed here mean nothing, since a thread of mode 1 never touches
// its job.
void CBuildPipeline::LaunchDebuggerThread()
{
    auto* thread = launcherThreads.add (new CompilerLauncherThread (1, this, juce::Uuid(), false, false));
    thread->startThread();
}

void CBuildPipeline::actionListenerCallback (const juce::String& message)
{
    // Messages with neither prefix are not meant for this listener and are ignored.
    bool compiler = message.startsWith (compilerLaunchedPrefix);
    if (! compiler && ! message.startsWith (debuggerLaunchedPrefix))
        return;

    auto prefix = compiler ? compilerLaunchedPrefix : debuggerLaunchedPrefix;
    juce::Uuid id (message.fromFirstOccurrenceOf (prefix, false, false));
    // The thread is looked up by id, so a message whose thread is no longer in the list has no
    // effect.
    for (int i = 0; i < launcherThreads.size(); ++i)
    {
        auto* thread = launcherThreads[i];
        if (thread->id != id)
            continue;
        // The message is sent from inside run, so the thread may still be returning; it has to
        // have ended before its job is read and the object deleted.
        thread->stopThread (10000);
        // Copied out first, because removing the entry deletes the thread together with its job.
        auto job = thread->job;
        bool wasCompile = thread->mode == 0;
        launcherThreads.remove (i);
        // A failing start can serve the queue and add a new launcher to this same array, so the
        // old entry is removed beforehand and the loop is left right after.
        if (wasCompile)
            StartCompile (job);
        return;
    }
}

//==============================================================================
// Paths

juce::String CBuildPipeline::GetTempFolder() const
{
    if (server != nullptr)
        return server->GetTempFolder();
    return ProgramFolders::GetTempFolder();
}

juce::String CBuildPipeline::GetCompileTempFolder() const
{
    return FindCompileFolder (nullptr);
}

// Picks the folder in a fixed order: the fresh folder of the latest build if it still passes its
// checks, then the module's own folder, else an empty string. It may create or adjust the module's
// folder, so even asking for the path can touch the disk.
juce::String CBuildPipeline::FindCompileFolder (juce::String* whyNot) const
{
    const auto temp = GetTempFolder();
    auto className = server != nullptr ? server->GetModuleClassName() : juce::String();
    // Only a Java name becomes a folder name: an empty name or ".." would make
    // the compile folder the temporary folder or one above it. Without a
    // temporary folder there is no compile folder: never one at the root.
    if (! IsJavaIdentifier (className) || ! juce::File::isAbsolutePath (temp))
        return {};
    // The fresh folder the latest build took, while it is still this user's
    // private folder there: its class files and jar are the latest build's.
    const juce::ScopedLock sl (fileLock);
    // The parent is compared as well, so a fresh folder made under an earlier temporary folder is
    // no longer used once that setting has changed.
    if (freshFolder.isNotEmpty() && juce::File (freshFolder).getParentDirectory() == juce::File (temp)
        && PlatformFolders::IsOwnPrivateFolder (juce::File (freshFolder)))
        return freshFolder;
    // The module's own folder, made private like the temporary folder; one
    // that cannot be made or taken (a file or a link of that name, a full
    // disk) gives none, and whyNot says why.
    const auto folder = PlatformFolders::ChildOf (temp, className);
    if (PlatformFolders::TakeOwnFolder (folder, whyNot))
        return folder.getFullPathName();
    return {};
}

juce::String CBuildPipeline::GetCompileSourceFile() const
{
    if (server == nullptr)
        return {};
    return PlatformFolders::ChildOf (GetCompileTempFolder(), server->GetModuleClassName() + ".java").getFullPathName();
}

// Gives the folder in which javac puts the module's class file: for package "demo.tools" it is
// demo/tools below the compile folder, without a package the compile folder itself. Empty when
// there is no compile folder or the package name is malformed.
juce::String CBuildPipeline::GetClassOutputFolder() const
{
    auto folder = GetCompileTempFolder();
    if (folder.isEmpty())
        return {};
    auto package = server != nullptr ? server->GetModulePackageName() : juce::String();
    if (package.isEmpty())
        return juce::File::addTrailingSeparator (folder);
    if (! IsJavaPackageName (package))
        return {};
    return PlatformFolders::ChildOf (folder, package.replaceCharacter ('.', '/')).getFullPathName();
}

juce::String CBuildPipeline::GetClassFilePath() const
{
    if (server == nullptr)
        return {};
    return PlatformFolders::ChildOf (GetClassOutputFolder(), server->GetModuleClassName() + ".class").getFullPathName();
}

// The jar lies at the top of the compile folder whatever the package is, so clearing that folder
// removes it too.
juce::String CBuildPipeline::GetModuleJarPath() const
{
    if (server == nullptr)
        return {};
    return PlatformFolders::ChildOf (GetCompileTempFolder(), server->GetModuleClassName() + ".jar").getFullPathName();
}

juce::String CBuildPipeline::GetSdkJarPath() const
{
    // Without a known data folder the bare name, as without a server: never
    // a jar at the root.
    const auto sdk = server != nullptr ? PlatformFolders::ChildOf (server->GetCommonDataFolder(), "Ombrix/ombrix.jar")
                                       : juce::File();
    return sdk != juce::File() ? sdk.getFullPathName() : juce::String ("ombrix.jar");
}

// Checks the form of the name only: "Mod_1" passes, "1Mod" and "my-mod" do not. Since dots,
// slashes and hyphens are refused, a name that passes is a single path component and can never be
// "..".
bool CBuildPipeline::IsJavaIdentifier (const juce::String& name)
{
    if (name.isEmpty())
        return false;
    auto isStart = [] (juce::juce_wchar c) { return juce::CharacterFunctions::isLetter (c) || c == '_' || c == '$'; };
    auto text = name.getCharPointer();
    if (! isStart (*text))
        return false;
    // The first character has been checked already, so the loop starts at the second, where digits
    // are allowed as well.
    for (++text; ! text.isEmpty(); ++text)
        if (! isStart (*text) && ! juce::CharacterFunctions::isDigit (*text))
            return false;
    return true;
}

bool CBuildPipeline::IsJavaPackageName (const juce::String& name)
{
    auto parts = juce::StringArray::fromTokens (name, ".", {});
    // One dot must give two parts, two dots three. An empty part, as in "demo..tools", then fails
    // the identifier check below.
    if (name.isEmpty() || parts.size() != name.retainCharacters (".").length() + 1)
        return false;
    for (auto& part : parts)
        if (! IsJavaIdentifier (part))
            return false;
    return true;
}

juce::String CBuildPipeline::SafeFileNameOf (const juce::String& storedName)
{
    return StoredFileNameOf (storedName);
}

bool CBuildPipeline::IsSafeCompileFolder (const juce::File& folder) const
{
    // Only a folder strictly inside the program's own temporary folder is
    // ever deleted as a whole.
    juce::File temp (GetTempFolder());
    const auto tempName = temp.getFileName();
    // The temporary folder must bear the program's own name, alone or followed by "-" and a
    // suffix, and the candidate must be its direct child. The hyphen in "build-" fails the last
    // test, which is why DeleteFreshFolder makes checks of its own.
    return (tempName == buildFolderName || tempName.startsWith (juce::String (buildFolderName) + "-"))
        && folder.getParentDirectory() == temp
        && folder != temp
        && IsJavaIdentifier (folder.getFileName());
}

void CBuildPipeline::ClearCompileTempFolder()
{
    // While a launcher thread prepares a build, only its own clearing may run:
    // the message thread would pull the sources from under that build.
    if (launching && juce::MessageManager::existsAndIsCurrentThread())
        return;
    // PrepareCompile already holds this lock when it calls here; that works because JUCE's
    // CriticalSection can be entered again by the same thread.
    const juce::ScopedLock sl (fileLock);
    // The fresh folder is forgotten before the name check, so the next FindCompileFolder tries the
    // module's own folder again.
    DeleteFreshFolder();
    juce::File temp (GetTempFolder());
    auto className = server != nullptr ? server->GetModuleClassName() : juce::String();
    if (! IsJavaIdentifier (className))
        return;
    auto folder = temp.getChildFile (className);
    // A link is left alone, since deleting recursively is meant for a real folder at this place
    // and not for whatever a link points to.
    if (folder.isDirectory() && ! folder.isSymbolicLink() && IsSafeCompileFolder (folder))
        folder.deleteRecursively();
}

void CBuildPipeline::DeleteFreshFolder()
{
    // Only the folder this pipeline made, still where it made it and still
    // this user's private folder (not a link) is deleted; it is forgotten
    // either way.
    const juce::File folder (freshFolder);
    // The member is cleared before the checks, so a folder that fails them is left on disk and not
    // tried again.
    freshFolder.clear();
    if (folder != juce::File() && folder.getParentDirectory() == juce::File (GetTempFolder())
        && PlatformFolders::IsOwnPrivateFolder (folder))
        folder.deleteRecursively();
}

//==============================================================================
// Preparing a build (launcher thread)

void CBuildPipeline::WriteMainSourceFile (const juce::String& path, const juce::String& text)
{
    // An empty path means that there is no source file to write, and nothing happens.
    if (path.isNotEmpty())
        WriteTextFile (juce::File (path), text);
}

void CBuildPipeline::DeleteExtraFileCopies()
{
    for (auto& path : extraFileCopies)
    {
        juce::File file (path);
        // Copies that are already gone are skipped, so calling this twice, or after the whole
        // folder was cleared, does no harm.
        if (file.existsAsFile())
            file.deleteFile();
    }
    extraFileCopies.clear();
}

void CBuildPipeline::DeleteOldClassFiles()
{
    juce::File folder (GetClassOutputFolder());
    if (GetClassOutputFolder().isEmpty() || ! folder.isDirectory())
        return;
    // Looks in the module's own package folder only, not below it. A class file left here from
    // before would let OnCompileFinished take it for the result of the new build.
    for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.class"))
        file.deleteFile();
}

// True when nothing matching is left to delete, also when nothing matched at all; false when a
// file resisted or the folder is empty text. The remaining files are still tried after a failure.
bool CBuildPipeline::DeleteFilesMatching (const juce::String& pattern, const juce::String& folder)
{
    if (folder.isEmpty())
        return false;
    bool allDeleted = true;
    for (auto& file : juce::File (folder).findChildFiles (juce::File::findFiles, false, pattern))
        if (! file.deleteFile())
            allDeleted = false;
    return allDeleted;
}

juce::StringArray CBuildPipeline::MakeCompilerOptions (bool debug, bool warnings, bool verbose,
                                                       const juce::String& javacVersion,
                                                       const juce::String& classPath,
                                                       const juce::String& outputFolder)
{
    juce::StringArray options;
    // A release build asks javac to leave out all debugging information, line numbers included.
    options.add (debug ? "-g" : "-g:none");
    if (warnings)
        options.add ("-Xlint:all");
    if (verbose)
        options.add ("-Xdiags:verbose");
    options.addArray ({ "-encoding", "utf-8" });

    // Reads the leading number of the version: "21.0.1" gives 21 and is held to release 17,
    // "14.0.2" gives 14 and is held to 13, while "17.0.2" gives exactly 17 and gets no release
    // option.
    auto version = (float) javacVersion.getDoubleValue();
    if (version > 17.0f)
        options.addArray ({ "--release", "17" });
    else if (version >= 14.0f && version < 15.0f)
        options.addArray ({ "--release", "13" });

    // With -d, javac creates the package's folders below the output folder, which is where
    // GetClassOutputFolder looks for them.
    options.addArray ({ "-classpath", classPath, "-d", outputFolder });
    return options;
}

// Runs on the launcher thread and starts no compiler. Problems are left in the job as refused or
// failure, and StartCompile reports them on the message thread.
void CBuildPipeline::PrepareCompile (TCompileJob& job)
{
    // Done before the lock is taken, so the lock is not held while the host stops its debugger.
    host.StopDebuggingForBuild();

    const juce::ScopedLock sl (fileLock);

    auto className = server != nullptr ? server->GetModuleClassName() : juce::String();
    auto package = server != nullptr ? server->GetModulePackageName() : juce::String();
    // An empty package is allowed and means the default package; an empty class name is not, as it
    // names the source, class and jar files.
    if (! IsJavaIdentifier (className) || (package.isNotEmpty() && ! IsJavaPackageName (package)))
    {
        job.refused = true;
        return;
    }

    // Clearing comes before the search, because FindCompileFolder makes the module's folder anew
    // after it was deleted.
    ClearCompileTempFolder();
    juce::String ownWhyNot;
    auto compileFolder = FindCompileFolder (&ownWhyNot);
    const auto temp = GetTempFolder();
    if (compileFolder.isEmpty() && juce::File::isAbsolutePath (temp))
    {
        // The module's own folder cannot be had: the build takes a fresh
        // folder of its own beside it, so that the jar packs only what this
        // build wrote, never what else lies in the temporary folder.
        juce::String freshWhyNot;
        compileFolder = MakeFreshBuildFolder (temp, freshWhyNot);
        if (compileFolder.isEmpty())
        {
            job.failure = Translate ("compile.fail.noCompileFolder") + " (" + ownWhyNot + "; " + freshWhyNot + ")";
            return;
        }
        // Remembered before any path is asked for, so that the source, class and jar paths all
        // lead into this folder from here on.
        freshFolder = compileFolder;
        LogLine ("Compile: building in the fresh folder <" + compileFolder + ">: " + ownWhyNot);
    }
    if (compileFolder.isEmpty())
    {
        // No folder of this user's to build in: nothing is written anywhere.
        juce::String why;
        // Asked again only for the reason, which goes into the message in brackets when there is
        // one.
        ProgramFolders::GetTempFolder (&why);
        job.failure = Translate ("compile.fail.noTempFolder") + (why.isNotEmpty() ? " (" + why + ")" : juce::String());
        return;
    }
    auto sourceFile = GetCompileSourceFile();
    WriteMainSourceFile (sourceFile, job.sourceText);

    juce::StringArray extraSources;
    const auto& extras = job.extraSources;
    for (int i = 0; i < extras.size(); ++i)
    {
        auto name = SafeFileNameOf (extras[i].fileName);
        // An extra source without a usable file name is left out of the build, and the host gets
        // no call for it.
        if (name.isEmpty())
            continue;
        auto copy = PlatformFolders::ChildOf (compileFolder, name);
        // What already has this name is removed first, so the text goes into a newly created file.
        copy.deleteFile();
        WriteTextFile (copy, extras[i].text);
        extraSources.add (copy.getFullPathName());
        // The index is the position in the job's list, with skipped sources counted, so the host
        // can match it to its own entries.
        host.ExtraSourceCompiled (i, copy.getFullPathName());
    }

    auto classPath = GetSdkJarPath();
    // Copies of the previous build are dropped before the list is filled again; otherwise their
    // paths would mix with those of this build.
    DeleteExtraFileCopies();
    int extraCount = server != nullptr ? server->GetNumExtraJarFiles() : 0;
    for (int i = 0; i < extraCount; ++i)
    {
        auto path = server->WriteExtraFileToTemp (i, compileFolder);
        // Only a jar that really lies on disk joins the class path, and only then is it noted for
        // deletion.
        if (path.isNotEmpty() && juce::File (path).existsAsFile())
        {
            // A colon separates class path entries on Linux, as in "sdk.jar:first.jar:second.jar";
            // the SDK's jar comes first and so wins when classes have the same name.
            classPath << ":" << path;
            extraFileCopies.add (path);
        }
    }

    job.binFolder = GetJdkBinFolder();
    // The folder is joined to the tool's name as it is, so it must end in a separator. Without a
    // folder the bare name is used.
    job.arguments.add (job.binFolder.isEmpty() ? juce::String ("javac") : job.binFolder + "javac");
    job.arguments.addArray (MakeCompilerOptions (job.debug,
                                                 server != nullptr && server->GetShowCompilerWarnings(),
                                                 server != nullptr && server->GetShowVerboseCompilerOutput(),
                                                 server != nullptr ? server->javacVersion : juce::String(),
                                                 classPath, compileFolder));
    // Sources come after the options, the module's own first.
    job.arguments.add (sourceFile);
    job.arguments.addArray (extraSources);

    if (! job.background)
        LogLine ("Compiling command line: " + job.arguments.joinIntoString (" "));

    // The last step before the compiler may start, so that a class file found afterwards comes
    // from this build.
    DeleteOldClassFiles();
}

//==============================================================================
// Starting and following the tools (message thread)

void CBuildPipeline::SendOutput (const juce::String& text)
{
    host.BuildOutput (text);
}

// Takes over a prepared job on the message thread. Every way out either leaves a process with the
// timer running or goes through FinishBuild, so that the host hears of the end and the queue is
// served.
void CBuildPipeline::StartCompile (const TCompileJob& prepared)
{
    launching = false;
    auto job = prepared;

    // A foreground request that came while this build was prepared makes it a
    // foreground build; the queued requests merge into it.
    if (queuedDebugForeground || queuedReleaseForeground)
        job.background = false;
    queuedDebugBackground = queuedReleaseBackground = queuedDebugForeground = queuedReleaseForeground = false;
    // The kind stays as it was prepared: a debug background build that absorbs a release
    // foreground request runs as a debug build in the foreground.
    debugBuild = job.debug;
    backgroundBuild = job.background;
    // Left over from an earlier build, an exit report would be taken for the result of this one.
    proxiedCompilerId = -1;
    proxiedExitKnown = false;
    proxiedExitCode = 0;

    if (server != nullptr)
        server->SetBackgroundBuild (job.background);
    // Set before the host is told, and also for jobs that fail at once below, so each started job
    // passes through the same start and finish calls.
    buildState = 1;
    host.BuildCompileStarting();

    if (job.refused)
    {
        LogLine ("Not running compile: the module's class or package name is not a Java name");
        SendOutput (Translate ("compile.fail.badname"));
        FinishBuild (false, {});
        return;
    }

    if (job.failure.isNotEmpty())
    {
        LogLine ("Not running compile: " + job.failure);
        SendOutput (job.failure);
        FinishBuild (false, {});
        return;
    }

    auto compiler = job.arguments[0];
    // Checked before starting because a background build starts the proxy, which could start even
    // when the compiler cannot.
    if (! CToolProcess::IsRunnable (compiler))
    {
        // The compiler cannot run: the author is told where it was looked for.
        queuedDebugBackground = queuedReleaseBackground = queuedDebugForeground = queuedReleaseForeground = false;
        if (! job.background)
            host.ShowBuildAlert (2, Translate ("no.javac.title"), Translate ("no.javac.body"));
        if (job.binFolder.isEmpty())
            LogLine ("Java compiler failed to launch. Not attempting to use a JDK Path (because none is provided).");
        else
            LogLine ("Java compiler failed to launch. JDK Path is <" + job.binFolder + ">");
        FinishBuild (false, {});
        return;
    }

    javacProcess = std::make_unique<CToolProcess>();
    // Attached before Start, so that a compiler that ends at once is noticed as well.
    WakeOnEnd (*javacProcess);
    bool started = false;
    if (job.background)
    {
        // The proxy runs the compiler, reports its process id, waits for it
        // and reports its exit status before it ends itself.
        juce::StringArray command;
        // The command is the program, the role token and then the complete compiler command line,
        // whose first entry is the compiler itself.
        command.add (proxyProgram.isNotEmpty() ? proxyProgram
                                               : PlatformFolders::GetExecutableFile().getFullPathName());
        command.add (proxyRoleToken);
        command.addArray (job.arguments);
        started = javacProcess->Start (command);
    }
    else
    {
        started = javacProcess->Start (job.arguments);
    }

    if (! started)
    {
        // Dropped at once, so that neither the timer nor StopBuildTools finds a process that never
        // ran.
        javacProcess.reset();
        if (! job.background)
            host.ShowBuildAlert (2, Translate ("no.javac.title"), Translate ("no.javac.body"));
        LogLine ("Java compiler failed to launch. JDK Path is <" + job.binFolder + ">");
        FinishBuild (false, {});
        return;
    }

    if (! job.background)
    {
        if (! javacProcess->IsRunning())
            LogLine ("Failure to launch compile: bRunning 0, bLaunched 1");
        LogLine ("Compile started");
        SendOutput (Translate ("compile.start"));
    }
    startTimer (toolTimerMs);
}

void CBuildPipeline::HandleToolLines (const juce::StringArray& lines)
{
    for (auto& line : lines)
    {
        SendOutput (line);
        // Each line is also offered to the version capture, since probes and build tools share
        // this path.
        CaptureVersion (line);
    }
}

void CBuildPipeline::HandleProxyReport (const juce::StringArray& lines)
{
    for (auto& line : lines)
    {
        // "pid 4321" stores 4321; a line with neither prefix is ignored.
        if (line.startsWith ("pid "))
            proxiedCompilerId = line.substring (4).getIntValue();
        else if (line.startsWith ("exit "))
        {
            proxiedExitKnown = true;
            // Read as a 64-bit number first, because an unsigned status such as 4294967295 does
            // not fit a signed int.
            proxiedExitCode = (juce::uint32) line.substring (5).getLargeIntValue();
        }
    }
}

void CBuildPipeline::timerCallback()
{
    // Counts down, so that removing a finished probe does not shift the ones still to be visited.
    for (int i = probeProcesses.size(); --i >= 0;)
    {
        auto* probe = probeProcesses[i];
        juce::StringArray lines;
        probe->TakeLines (lines);
        HandleToolLines (lines);
        if (! probe->WasStarted() || probe->HasEnded())
            probeProcesses.remove (i);
    }

    if (buildState == 1 && javacProcess != nullptr)
    {
        juce::StringArray lines;
        javacProcess->TakeLines (lines);
        // In a background build the process is the proxy, so its lines are read as reports and do
        // not reach the output pane.
        if (backgroundBuild)
            HandleProxyReport (lines);
        else
            HandleToolLines (lines);
        // This may start jar at once; the else below then leaves the new process to the next poll.
        if (javacProcess->HasEnded())
            OnCompileFinished();
    }
    else if (buildState == 3 && jarProcess != nullptr)
    {
        juce::StringArray lines;
        jarProcess->TakeLines (lines);
        HandleToolLines (lines);
        if (jarProcess->HasEnded())
            OnJarFinished();
    }

    // Worked out after the handlers above, as they may have ended one tool and started another.
    // Counting only the states that have a process keeps the timer from running idle.
    bool toolsLeft = ! probeProcesses.isEmpty()
                  || (buildState == 1 && javacProcess != nullptr)
                  || (buildState == 3 && jarProcess != nullptr);
    if (! toolsLeft)
    {
        stopTimer();
        javaProbePending = false;
        javacProbePending = false;
    }
}

void CBuildPipeline::WakeOnEnd (CToolProcess& process)
{
    // The process is owned by this pipeline and stops its reader before the
    // pipeline goes, so the call never outlives it.
    process.SetOutputEndedCallback ([this] { triggerAsyncUpdate(); });
}

void CBuildPipeline::handleAsyncUpdate()
{
    // A wake-up can arrive after the timer was stopped; it is ignored then, because no tool is
    // being followed any more.
    if (isTimerRunning())
        timerCallback();
}

void CBuildPipeline::OnCompileFinished()
{
    juce::uint32 exitCode = 0;
    bool noReport = false;
    if (backgroundBuild)
    {
        // The proxy's report decides; a proxy that ended without one never
        // saw its compiler end.
        noReport = ! proxiedExitKnown;
        // The fallback to the proxy's own exit code never decides the result, since a missing
        // report is handled first below.
        exitCode = proxiedExitKnown ? proxiedExitCode : javacProcess->GetExitCode();
    }
    else
    {
        exitCode = javacProcess->GetExitCode();
    }
    // Released only now, after its exit code was read.
    javacProcess.reset();
    proxiedCompilerId = -1;

    bool success = false;
    juce::String text;
    if (noReport)
    {
        text = Translate ("compile.fail.noreport");
    }
    else if (exitCode == 0)
    {
        auto classFile = GetClassFilePath();
        // Exit code 0 is not enough while editor tabs are open: the module's class file must exist
        // too. Without tabs the exit code alone decides.
        if (host.HasEditorTabs() && (classFile.isEmpty() || ! juce::File (classFile).existsAsFile()))
            text = Translate ("compile.fail.noclass");
        else
        {
            success = true;
            text = Translate ("compile.success");
        }
    }
    else
    {
        text = Translate ("compile.fail") + " " + juce::String (exitCode);
    }

    SendOutput (text);
    if (! success)
    {
        FinishBuild (false, {});
        return;
    }
    // State 2 lasts only until LaunchJarTool has started jar or given up; the timer polls no build
    // tool in it.
    buildState = 2;
    LaunchJarTool();
}

void CBuildPipeline::LaunchJarTool()
{
    if (buildState != 2)
        return;

    juce::String jarPath, compileFolder, sourceFolder;
    bool deleted = false;
    {
        // Held for the file work only, and released before a tool starts or FinishBuild launches
        // the next build.
        const juce::ScopedLock sl (fileLock);
        // The extra jars were needed for compiling only; left in place, they would be packed into
        // the module's jar.
        DeleteExtraFileCopies();
        jarPath = GetModuleJarPath();
        compileFolder = GetCompileTempFolder();
        // The sources are deleted for the same reason, as jar packs everything below the folder.
        deleted = DeleteFilesMatching ("*.java", compileFolder);
        auto package = server != nullptr ? server->GetModulePackageName() : juce::String();
        // With a package, packing starts at the compile folder so that entries keep their path,
        // such as demo/tools/Mod.class. Without one, the class folder is that same folder.
        sourceFolder = package.isEmpty() ? GetClassOutputFolder() : compileFolder;
    }

    // A release build stops here rather than pack source files; a debug build goes on with them.
    if (! deleted && ! debugBuild)
    {
        auto text = Translate ("compile.fail.delTempFiles").replace ("%FOLDER%", compileFolder);
        if (server != nullptr)
            server->AddOutputText (text);
        LogLine (text);
        FinishBuild (false, {});
        return;
    }

    auto binFolder = GetJdkBinFolder();
    // The "-C folder ." arguments make entry names relative to that folder, so no absolute path
    // ends up in the jar.
    juce::StringArray arguments { binFolder.isEmpty() ? juce::String ("jar") : binFolder + "jar",
                                  "cvf", jarPath, "-C", sourceFolder, "." };
    jarProcess = std::make_unique<CToolProcess>();
    WakeOnEnd (*jarProcess);
    bool started = jarProcess->Start (arguments);
    if (! IsBackgroundBuildRunning())
        LogLine ("jar command line: " + arguments.joinIntoString (" "));

    if (! started)
    {
        jarProcess.reset();
        SendOutput (Translate ("link.noStart"));
        FinishBuild (false, {});
        return;
    }

    // Set only once jar has started, because the timer polls the jar process in state 3 alone.
    buildState = 3;
    SendOutput (Translate ("link.start"));
    startTimer (toolTimerMs);
}

void CBuildPipeline::OnJarFinished()
{
    auto exitCode = jarProcess != nullptr ? jarProcess->GetExitCode() : 0u;
    jarProcess.reset();
    auto jarPath = GetModuleJarPath();

    bool success = false;
    juce::String text;
    if (exitCode == 0)
    {
        // A jar tool that reports success without leaving a file still counts as a failed build.
        success = jarPath.isNotEmpty() && juce::File (jarPath).existsAsFile();
        text = Translate (success ? "link.success" : "link.fail.nojar");
    }
    else
    {
        text = Translate ("link.fail") + " " + juce::String (exitCode);
    }
    SendOutput (text);
    FinishBuild (success, jarPath);
}

void CBuildPipeline::FinishBuild (bool success, const juce::String& jarPath)
{
    // The host is told while buildState still shows a build; the state returns to 0 only after the
    // calls here.
    host.BuildFinished (success, jarPath);
    // The check also proves that the server exists, so it can be used without a null test of its
    // own.
    if (! success && IsBackgroundBuildRunning())
        server->StartBackgroundBuild (false);
    // Has to come before the queue is served, or QueueCompile would find this build still running
    // and start nothing.
    buildState = 0;
    ServeQueue();
}

// Starts one request at most, foreground before background and release before debug. The flags are
// not cleared here: StartCompile clears all four, so with a release foreground and a debug
// background request waiting, only the release build runs.
void CBuildPipeline::ServeQueue()
{
    if (queuedReleaseForeground)      QueueCompile (false, false);
    else if (queuedDebugForeground)   QueueCompile (true, false);
    else if (queuedReleaseBackground) QueueCompile (false, true);
    else if (queuedDebugBackground)   QueueCompile (true, true);
}
