#include "support/engine/EngineTestSupport.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace EngineTestSupport;

namespace
{
// The lines of a first start that creates the JVM, with the data root given.
juce::StringArray ExpectedStartupLines (const juce::String& common)
{
    return { "-Djava.class.path=" + common + "/Ombrix/ombrix.jar",
             "Selecting G1GC.",
             "Creating Java Virtual Machine (JVM).",
             "Opening QRE at " + common + "/Ombrix/QRE22/64/lib/server/libjvm.so",
             "Opening Common Interface at " + common + "/Ombrix/libOmbrixCommon.so",
             "Creating new VM..",
             "JVM successfully created.",
             "Ombrix API Version Number 1" };
}
}

TEST (JavaEngineStartup, StartsTheJvmWithTheExactOptionsAndLogLines)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    EXPECT_EQ (engine.errorCode, 0);

    const auto common = PlatformFolders::GetCommonApplicationDataFolder().getFullPathName();
    const auto classPath = "-Djava.class.path=" + common + "/Ombrix/ombrix.jar";
    EXPECT_EQ (StartupLines(), ExpectedStartupLines (common)) << StartupLines().joinIntoString ("\n");

    // What the JVM itself reports having been started with (it lists the
    // class path as a property, not among its arguments).
    auto* env = engine.GetJNIEnv();
    auto expectedOptions = JavaEngine::BuildJvmOptions (classPath, false, false, false, -1, JavaEngine::FindClassDataArchive(),
                                                        JavaEngine::GetErrorFilePattern());
    expectedOptions.remove (0);
    EXPECT_EQ (JvmInspection::GetInputArguments (env), expectedOptions);
    jclass systemClass = engine.FindClass ("java/lang/System");
    jstring key = env->NewStringUTF ("java.class.path");
    auto value = static_cast<jstring> (env->CallStaticObjectMethod (systemClass,
        env->GetStaticMethodID (systemClass, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;"), key));
    EXPECT_EQ ("-Djava.class.path=" + JavaStringToString (env, value), classPath);

    // The SDK's application initialisation ran, and the base loader exists.
    jclass system = engine.FindClass ("ombrix/core/OmbrixSystem");
    ASSERT_NE (system, nullptr);
    EXPECT_TRUE (env->CallStaticBooleanMethod (system, env->GetStaticMethodID (system, "IsInitialized", "()Z")));
    EXPECT_NE (engine.GetBaseClassLoader(), nullptr);
    EXPECT_EQ (engine.GetApiVersion(), 1);

    // The thread that started the engine left the JVM at the end and came
    // back as a daemon, like every other thread: it keeps no JVM alive.
    jclass threadClass = engine.FindClass ("java/lang/Thread");
    jobject current = env->CallStaticObjectMethod (threadClass, env->GetStaticMethodID (threadClass, "currentThread", "()Ljava/lang/Thread;"));
    EXPECT_TRUE (env->CallBooleanMethod (current, env->GetMethodID (threadClass, "isDaemon", "()Z")));
    env->DeleteLocalRef (current);
    env->DeleteLocalRef (threadClass);
}

namespace
{
struct ProbeRun
{
    int exitCode = -1;
    juce::String output;

    bool Has (const juce::String& text) const { return output.contains (text); }
    juce::StringArray Options() const
    {
        juce::StringArray options;
        for (auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith ("OPTION: "))
                options.add (line.fromFirstOccurrenceOf ("OPTION: ", false, false));
        return options;
    }
};

// Runs the probe with the product data root pointed at the given folder.
ProbeRun RunProbe (const juce::File& dataRoot, const juce::StringArray& arguments = {})
{
    const char* previous = std::getenv ("TRELLANE_COMMON_DATA");
    const juce::String saved = previous != nullptr ? juce::String (previous) : juce::String();
    ::setenv ("TRELLANE_COMMON_DATA", dataRoot.getFullPathName().toRawUTF8(), 1);

    juce::StringArray command { TRELLANE_ENGINE_PROBE };
    command.addArray (arguments);
    ProbeRun run;
    run.exitCode = RunProcess (command, run.output);

    if (previous != nullptr)
        ::setenv ("TRELLANE_COMMON_DATA", saved.toRawUTF8(), 1);
    else
        ::unsetenv ("TRELLANE_COMMON_DATA");
    return run;
}

juce::File TestLibrary (const char* name)
{
    return juce::File (TRELLANE_TEST_LIBS_DIR).getChildFile (name);
}

// A data root with the real runtime and SDK, and the given native library.
juce::File MakeDataRoot (const juce::String& name, const juce::File& nativeLibrary)
{
    auto root = TestSupport::GetTestRoot().getChildFile (name);
    auto ombrix = root.getChildFile ("Ombrix");
    ombrix.getChildFile ("QRE22").createDirectory();
    juce::File (TRELLANE_TEST_JDK_HOME).createSymbolicLink (ombrix.getChildFile ("QRE22/64"), true);
    TestSupport::GetBuiltCommonData().getChildFile ("Ombrix/ombrix.jar").createSymbolicLink (ombrix.getChildFile ("ombrix.jar"), true);
    if (nativeLibrary.existsAsFile())
        nativeLibrary.copyFileTo (ombrix.getChildFile ("libOmbrixCommon.so"));
    return root;
}
}

TEST (JavaEngineStartup, BrokenInstallationsFailWithTheirCodesInChildProcesses)
{
    {
        auto root = TestSupport::GetTestRoot().getChildFile ("no-runtime");
        root.createDirectory();
        auto run = RunProbe (root);
        EXPECT_TRUE (run.Has ("RESULT initialized=0 errorCode=1")) << run.output;
        EXPECT_TRUE (run.Has ("LOG: Could not open virtual machine library.")) << run.output;
        EXPECT_FALSE (run.Has ("Opening Common Interface")) << run.output;
        EXPECT_TRUE (run.Has ("NO JVM: env=0 class=0 api=0 module=0 parse=1.5")) << run.output;
        EXPECT_TRUE (run.Has ("LOADED: runtime=0 library=0")) << run.output;
    }
    {
        // A "runtime" that is a shared library without the JVM's entry points.
        auto root = TestSupport::GetTestRoot().getChildFile ("bad-runtime");
        auto jvm = root.getChildFile ("Ombrix/QRE22/64/lib/server/libjvm.so");
        jvm.getParentDirectory().createDirectory();
        ASSERT_TRUE (TestLibrary ("libOmbrixCommonNoVersion.so").copyFileTo (jvm));
        auto run = RunProbe (root);
        EXPECT_TRUE (run.Has ("RESULT initialized=0 errorCode=2")) << run.output;
        EXPECT_TRUE (run.Has ("LOG: Could not locate virtual machine library function.")) << run.output;
        // The runtime stays loaded; the library was never opened.
        EXPECT_TRUE (run.Has ("LOADED: runtime=1 library=0")) << run.output;
    }
    {
        auto root = MakeDataRoot ("no-library", {});
        auto run = RunProbe (root);
        EXPECT_TRUE (run.Has ("RESULT initialized=0 errorCode=5")) << run.output;
        EXPECT_TRUE (run.Has ("LOG: Failed to open Common Interface at " + root.getFullPathName() + "/Ombrix/libOmbrixCommon.so")) << run.output;
        EXPECT_TRUE (run.Has ("LOADED: runtime=0 library=0")) << run.output;
    }
    {
        auto root = MakeDataRoot ("old-library", TestLibrary ("libOmbrixCommonV20901.so"));
        auto run = RunProbe (root);
        EXPECT_TRUE (run.Has ("RESULT initialized=0 errorCode=6")) << run.output;
        EXPECT_TRUE (run.Has ("LOG: Common Library version 20901 does not match our version 20902\n")) << run.output;
        EXPECT_FALSE (run.Has ("Creating new VM")) << run.output;
        // Both libraries are let go.
        EXPECT_TRUE (run.Has ("LOADED: runtime=0 library=0")) << run.output;
    }
    {
        // A jar without the SDK's classes: the JVM starts, but no module could run.
        auto root = MakeDataRoot ("empty-sdk", TestSupport::GetBuiltCommonData().getChildFile ("Ombrix/libOmbrixCommon.so"));
        auto jar = root.getChildFile ("Ombrix/ombrix.jar");
        jar.deleteFile();
        ASSERT_TRUE (jar.replaceWithText ({}));
        auto run = RunProbe (root);
        EXPECT_TRUE (run.Has ("RESULT initialized=0 errorCode=2")) << run.output;
        EXPECT_TRUE (run.Has ("LOG: JVM successfully created.")) << run.output;
        EXPECT_TRUE (run.Has ("LOG: ERROR:  The Ombrix SDK classes could not be loaded.")) << run.output;
        // A JVM ran: both libraries stay, the JVM may still call into them.
        EXPECT_TRUE (run.Has ("LOADED: runtime=1 library=1")) << run.output;
    }
    {
        auto root = MakeDataRoot ("unversioned-library", TestLibrary ("libOmbrixCommonNoVersion.so"));
        auto run = RunProbe (root);
        EXPECT_TRUE (run.Has ("RESULT initialized=1 errorCode=0")) << run.output;
        EXPECT_EQ (run.exitCode, 0) << run.output;
    }
}

TEST (JavaEngineStartup, RecreatedEngineJoinsTheRunningJvmAndKeepsItsNatives)
{
    auto run = RunProbe (TestSupport::GetBuiltCommonData(), { "--recreate" });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    auto afterDelete = run.output.fromFirstOccurrenceOf ("ENGINE DELETED", false, false);
    EXPECT_TRUE (run.Has ("LOG: Java log before re-creation")) << run.output;
    EXPECT_TRUE (afterDelete.contains ("LOG: Attaching to existing VM..")) << run.output;
    EXPECT_TRUE (afterDelete.contains ("RESULT initialized=1 errorCode=0")) << run.output;
    EXPECT_FALSE (afterDelete.contains ("Creating new VM..")) << run.output;
    // The library stayed loaded and bound: Java still reaches the program.
    EXPECT_TRUE (afterDelete.contains ("LOG: Java log after re-creation")) << run.output;
    // The library says its natives are bound: the new engine binds none
    // again (a binding made in between stays).
    EXPECT_TRUE (afterDelete.contains ("RECORDING PATH=bound by the probe")) << run.output;
}

TEST (JavaEngineStartup, BackgroundStartWritesTheSameLinesAndServesTheCaller)
{
    auto run = RunProbe (TestSupport::GetBuiltCommonData(), { "--background", "--recreate" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.Has ("STARTING=1 EXISTING=0")) << run.output;
    EXPECT_TRUE (run.Has ("JVM CREATED FIRST=1")) << run.output;
    EXPECT_TRUE (run.Has ("TAKEN: started elsewhere=1 starting=0")) << run.output;

    // The lines of a start on the caller's own thread, in the same order.
    const auto beforeDelete = run.output.upToFirstOccurrenceOf ("ENGINE DELETED", false, false);
    juce::StringArray lines;
    for (auto& line : juce::StringArray::fromLines (beforeDelete))
        if (line.startsWith ("LOG: ") && ! line.contains ("Java log"))
            lines.add (line.fromFirstOccurrenceOf ("LOG: ", false, false));
    EXPECT_EQ (lines, ExpectedStartupLines (TestSupport::GetBuiltCommonData().getFullPathName())) << run.output;

    // The natives were bound on the starting thread: Java reaches the program
    // from the caller's thread, and after the engine is made again.
    EXPECT_TRUE (run.Has ("RESULT initialized=1 errorCode=0")) << run.output;
    EXPECT_TRUE (run.Has ("LOG: Java log before re-creation")) << run.output;
    EXPECT_TRUE (run.output.fromFirstOccurrenceOf ("ENGINE DELETED", false, false).contains ("LOG: Java log after re-creation")) << run.output;
}

// A process whose JVM dies of a fatal signal leaves the JVM's crash report in
// the folder of the program's logs, not in the folder it was started from.
TEST (JavaEngineStartup, ACrashReportGoesToTheLogFolder)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("crash-report");
    root.deleteRecursively();
    const auto startedIn = root.getChildFile ("started-in");
    const auto config = root.getChildFile ("config");
    ASSERT_TRUE (startedIn.createDirectory());

    const auto ownFolder = juce::File::getCurrentWorkingDirectory();
    const char* previous = std::getenv ("XDG_CONFIG_HOME");
    const juce::String saved = previous != nullptr ? juce::String (previous) : juce::String();
    ::setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
    startedIn.setAsCurrentWorkingDirectory();
    auto run = RunProbe (TestSupport::GetBuiltCommonData(), { "--crash" });
    ownFolder.setAsCurrentWorkingDirectory();
    if (previous != nullptr)
        ::setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
    else
        ::unsetenv ("XDG_CONFIG_HOME");

    EXPECT_TRUE (run.Has ("RESULT initialized=1 errorCode=0")) << run.output;
    EXPECT_TRUE (run.Has ("A fatal error has been detected")) << run.output;
    EXPECT_EQ (startedIn.getNumberOfChildFiles (juce::File::findFiles, "hs_err_pid*.log"), 0);
    const auto logFolder = config.getChildFile ("Ombrix Trellane");
    const auto reports = logFolder.findChildFiles (juce::File::findFiles, false, "hs_err_pid*.log");
    ASSERT_EQ (reports.size(), 1) << run.output;
    EXPECT_TRUE (reports[0].loadFileAsString().contains ("SIGSEGV"));
    root.deleteRecursively();
}

TEST (JavaEngineStartup, ProfilingClientWithDebugAgentGetsItsOptions)
{
    juce::StreamingSocket probe;
    ASSERT_TRUE (probe.createListener (0, "127.0.0.1"));
    const int port = probe.getBoundPort();
    probe.close();

    auto run = RunProbe (TestSupport::GetBuiltCommonData(), { "--profile", "--debug-port=" + juce::String (port) });
    EXPECT_TRUE (run.Has ("RESULT initialized=1 errorCode=0")) << run.output;
    const auto options = run.Options();
    ASSERT_FALSE (options.isEmpty()) << run.output;
    EXPECT_FALSE (options.contains ("-XX:+DisableAttachMechanism"));
    EXPECT_EQ (options[options.size() - 1],
               "-agentlib:jdwp=transport=dt_socket,server=y,suspend=n,address=127.0.0.1:" + juce::String (port));
}

namespace
{
int UnusedPort()
{
    juce::StreamingSocket probe;
    if (! probe.createListener (0, "127.0.0.1"))
        return -1;
    const int port = probe.getBoundPort();
    probe.close();
    return port;
}
}

// The agent is part of the JVM's start: its setting counts only for the
// engine that creates the JVM. An engine made again in the same process joins
// the running JVM, which keeps the options it started with.
TEST (JavaEngineStartup, DebugAgentFollowsTheSettingOnlyWhenTheJvmStarts)
{
    const int before = UnusedPort();
    ASSERT_GT (before, 0);
    auto started = RunProbe (TestSupport::GetBuiltCommonData(), { "--debug-port=" + juce::String (before) });
    EXPECT_TRUE (started.Has ("RESULT initialized=1 errorCode=0")) << started.output;
    EXPECT_TRUE (started.Has ("DEBUG PORT OPEN=1")) << started.output;

    const int after = UnusedPort();
    ASSERT_GT (after, 0);
    auto joined = RunProbe (TestSupport::GetBuiltCommonData(), { "--debug-port-on-recreate=" + juce::String (after) });
    EXPECT_EQ (joined.exitCode, 0) << joined.output;
    auto second = joined.output.fromFirstOccurrenceOf ("ENGINE DELETED", false, false);
    EXPECT_TRUE (second.contains ("LOG: Attaching to existing VM..")) << joined.output;
    EXPECT_TRUE (second.contains ("RESULT initialized=1 errorCode=0")) << joined.output;
    EXPECT_TRUE (second.contains ("DEBUG PORT OPEN=0")) << joined.output;
    EXPECT_FALSE (joined.output.contains ("agentlib")) << joined.output;
}

// A set agent flag without a port (none was free) would make the agent end
// the process as the JVM starts: the JVM starts without it, and says so.
TEST (JavaEngineStartup, DebugAgentWithoutAUsablePortIsLeftOut)
{
    auto run = RunProbe (TestSupport::GetBuiltCommonData(), { "--debug-port=-1" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.Has ("RESULT initialized=1 errorCode=0")) << run.output;
    EXPECT_TRUE (run.Has ("LOG: No usable debugger port -1, the JVM starts without its debug agent.")) << run.output;
    EXPECT_FALSE (run.Options().joinIntoString (" ").contains ("agentlib")) << run.output;
}

// The build's class data archive holds the SDK's classes: the engine's JVM
// takes them from it. The JVM reports each class's source when asked through
// the environment, which a JVM made through the invocation interface reads too.
TEST (JavaEngineStartup, TheSdkClassesComeFromTheBuiltClassDataArchive)
{
    ASSERT_TRUE (JavaEngine::FindClassDataArchive().isNotEmpty()) << "the build made no usable archive";

    const char* previous = std::getenv ("JAVA_TOOL_OPTIONS");
    const juce::String saved = previous != nullptr ? juce::String (previous) : juce::String();
    ::setenv ("JAVA_TOOL_OPTIONS", "-Xlog:class+load=info:stdout", 1);
    auto run = RunProbe (TestSupport::GetBuiltCommonData());
    if (previous != nullptr)
        ::setenv ("JAVA_TOOL_OPTIONS", saved.toRawUTF8(), 1);
    else
        ::unsetenv ("JAVA_TOOL_OPTIONS");

    EXPECT_TRUE (run.Has ("RESULT initialized=1 errorCode=0")) << run.output;
    EXPECT_TRUE (run.Options().joinIntoString (" ").contains ("-XX:SharedArchiveFile=" + JavaEngine::FindClassDataArchive())) << run.output;
    EXPECT_TRUE (run.Has ("ombrix.core.OmbrixSystem source: shared objects file")) << run.output;
    EXPECT_TRUE (run.Has ("java.lang.Object source: shared objects file")) << run.output;
    EXPECT_FALSE (run.Has ("ombrix.core.OmbrixSystem source: file:")) << run.output;
}
