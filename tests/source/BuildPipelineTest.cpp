/*
 * Runs whole builds through the pipeline with the test JDK or fake tool scripts, and checks what
 * reaches the outside. A test sets the server's fields and the host's texts, calls QueueCompile,
 * then pumps the message loop until the pipeline is idle. Only then does it read the host's events
 * and output rows, the captured log and the files on disk. Where a test runs several builds, it
 * usually puts a fresh TBuildHost into the same object first, so that events and rows belong to
 * one build; source and extras have to be filled in again wherever the build needs them.
 */
#include "BuildPipelineFixture.h"
#include "platform/ProgramFolders.h"
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Runs a command to its end; its output, or "" when it failed.
    juce::String RunToEnd (const juce::StringArray& command, juce::uint32* exitCode = nullptr)
    {
        juce::ChildProcess process;
        // Only a command that cannot be started gives "" here, and exitCode is then left
        // untouched. A command that runs and ends with a non-zero code still returns its text.
        if (! process.start (command))
            return {};
        // Reading comes before waiting: the read lasts until the child closes its output. Waiting
        // first could stall, since a child that fills the pipe stops until somebody reads it.
        auto text = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        if (exitCode != nullptr)
            *exitCode = process.getExitCode();
        return text;
    }

    // A JAR holding lib/Tool.class, for the class path of a build.
    juce::File MakeLibraryJar (const juce::File& folder)
    {
        auto sources = folder.getChildFile ("libsrc");
        // create() also makes the missing parent folders libsrc/lib, which the write after it
        // needs.
        sources.getChildFile ("lib/Tool.java").create();
        sources.getChildFile ("lib/Tool.java").replaceWithText ("package lib;\npublic class Tool { public static int Three() { return 3; } }\n");
        auto classes = folder.getChildFile ("libclasses");
        classes.createDirectory();
        auto bin = TestJdkHome().getChildFile ("bin");
        RunToEnd ({ bin.getChildFile ("javac").getFullPathName(), "-d", classes.getFullPathName(),
                    sources.getChildFile ("lib/Tool.java").getFullPathName() });
        // The blank in the name puts a path with a space on the build's class path.
        auto jar = folder.getChildFile ("Tool Library.jar");
        // "-C classes ." packs the folder's contents relative to it, so the entry is
        // lib/Tool.class and matches the package name. Packing the folder by its full path would
        // give entries that the compiler cannot resolve.
        RunToEnd ({ bin.getChildFile ("jar").getFullPathName(), "cf", jar.getFullPathName(), "-C", classes.getFullPathName(), "." });
        return jar;
    }

    // Finds the first row at or after from that equals the text as a whole, or -1. A row that only
    // contains the text does not count.
    int IndexOf (const juce::StringArray& lines, const juce::String& text, int from = 0)
    {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i] == text)
                return i;
        return -1;
    }
}

TEST_F (BuildPipelineTest, ForegroundBuildCompilesTheExtraFilesAgainstTheExtraJarAndPacksTheClasses)
{
    LogCapture log;
    // The library is made in root, outside the compile folder; the server's WriteExtraFileToTemp
    // copies it in when the pipeline asks for it.
    server.extraJars.add (MakeLibraryJar (root));
    ASSERT_TRUE (server.extraJars[0].existsAsFile());
    // This line compiles only with lib.Tool on the class path, so a successful build shows that
    // the extra JAR was really used.
    host.source = ModuleSourceText ("        int value = lib.Tool.Three();");

    // The first argument asks for a debug build and the second for a background one, so this is a
    // debug build in the foreground.
    pipeline.QueueCompile (true, false);
    ASSERT_TRUE (WaitForBuilds());

    auto jar = CompileFolder().getChildFile ("MyModule.jar");
    EXPECT_EQ (host.events, StartAndEnd ("end 1 " + jar.getFullPathName())) << host.output.joinIntoString ("\n");
    // The four rows must come in this order, though others may lie between them. Each search
    // starts behind the last hit: "Compile starting" found at row 0 makes the next search begin at
    // row 1. A missing row gives -1, which fails the check and sends the next search back to row
    // 0.
    int step = 0;
    for (auto text : { "Compile starting", "Compile succeeded", "Jar file creation starting", "Jar file creation succeeded" })
    {
        auto at = IndexOf (host.output, text, step);
        EXPECT_GE (at, step) << text << " in\n" << host.output.joinIntoString ("\n");
        step = at + 1;
    }

    auto listing = RunToEnd ({ TestJdkHome().getChildFile ("bin/jar").getFullPathName(), "tf", jar.getFullPathName() });
    EXPECT_TRUE (listing.contains ("com/mycompany/newmodule/MyModule.class")) << listing;
    EXPECT_TRUE (listing.contains ("com/mycompany/newmodule/Helper.class")) << listing;
    EXPECT_FALSE (listing.contains (".java")) << "the sources are deleted before packing";

    // The leading colon in the text looked for means that another class path entry stands before
    // the copy, and the " -d " after it that the copy is the last entry.
    auto commandLine = log.Lines().joinIntoString ("\n");
    EXPECT_TRUE (commandLine.contains (":" + CompileFolder().getChildFile ("Tool Library.jar").getFullPathName() + " -d "))
        << "the extra JAR's copy follows the SDK on the class path:\n" << commandLine;
    EXPECT_FALSE (CompileFolder().getChildFile ("Tool Library.jar").exists()) << "the copy is gone before packing";
    EXPECT_FALSE (server.backgroundMark);
}

// A module in no package compiles its class straight into the compile folder,
// and the jar step packs that folder itself.
TEST_F (BuildPipelineTest, AModuleWithoutAPackageIsPackedFromTheCompileFolder)
{
    LogCapture log;
    server.packageName = {};
    // Helper.java declares the package that this module no longer has, and a class in the unnamed
    // package could not reach it by its simple name. So the extra file goes, and the call to
    // Helper.Twice is replaced below.
    host.extras.clear();
    host.source = ModuleSourceText().replace ("package com.mycompany.newmodule;", "").replace ("Helper.Twice (1)", "1");
    // The path is worked out from the names alone, before anything is built: with no package there
    // are no subfolders between the compile folder and the class file.
    EXPECT_EQ (pipeline.GetClassFilePath(), CompileFolder().getChildFile ("MyModule.class").getFullPathName());

    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds());
    auto jar = CompileFolder().getChildFile ("MyModule.jar");
    EXPECT_EQ (host.events, StartAndEnd ("end 1 " + jar.getFullPathName())) << host.output.joinIntoString ("\n");

    const auto listing = RunToEnd ({ TestJdkHome().getChildFile ("bin/jar").getFullPathName(), "tf", jar.getFullPathName() });
    // The listing is split into rows so that the entry must match as a whole. A search in the
    // plain text would also accept com/mycompany/newmodule/MyModule.class.
    EXPECT_TRUE (juce::StringArray::fromLines (listing).contains ("MyModule.class")) << listing;
    EXPECT_TRUE (log.Text().contains ("jar command line: ")) << log.Text();
    EXPECT_TRUE (log.Text().contains (" cvf " + jar.getFullPathName() + " -C " + juce::File::addTrailingSeparator (CompileFolder().getFullPathName()) + " ."))
        << log.Text();
}

TEST_F (BuildPipelineTest, ACompileErrorGivesEachDiagnosticLineInOrderAndTheReturnCode)
{
    // The unbalanced quote must not join this diagnostic to the ones after it.
    host.source = ModuleSourceText ("        String text = \"unclosed;");
    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds());

    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
    // javac begins a diagnostic with the file's path, the line number and the kind. The number is
    // 12 because ModuleSourceText puts its argument on that line.
    auto prefix = CompileFolder().getChildFile ("MyModule.java").getFullPathName() + ":12: error: ";
    auto first = -1;
    for (int i = 0; i < host.output.size(); ++i)
        if (host.output[i].startsWith (prefix))
        {
            first = i;
            break;
        }
    ASSERT_GE (first, 0) << host.output.joinIntoString ("\n");
    // javac prints the offending source line below its message. Had the quote joined the rows,
    // this text would be in row first itself. An index past the end gives an empty string in a
    // StringArray, so a missing row fails the check without reading out of bounds.
    EXPECT_TRUE (host.output[first + 1].contains ("\"unclosed;")) << "the source line is a row of its own";
    EXPECT_EQ (host.output[host.output.size() - 1], "Compile failed, return code 1");
    // A failed compile must stop before the jar step, so that row may not appear at all.
    EXPECT_EQ (IndexOf (host.output, "Jar file creation starting"), -1);
}

TEST_F (BuildPipelineTest, EveryWayABuildCanEndFinishesItExactlyOnce)
{
    auto realJavac = TestJdkHome().getChildFile ("bin/javac").getFullPathName();
    struct Case
    {
        const char* name;
        // Changes the case's server, and may write into the case's own folder, before the pipeline
        // is created.
        std::function<void (TBuildServer&, const juce::File&)> setUp;
        const char* lastOutput;   // "" when only the log tells
        bool success;
        const char* logLine;      // "" for none
    };
    // Writes both tools as shell scripts and returns the JDK home, whose name holds a blank. With
    // jarRuns false the jar script exists but lacks execute permission, so launching it fails,
    // which is a different ending from a script that runs and returns an error.
    auto fakeJdk = [] (const juce::File& dir, const juce::String& javac, const juce::String& jar, bool jarRuns = true)
    {
        MakeToolScript (dir.getChildFile ("fake jdk/bin/javac"), javac);
        MakeToolScript (dir.getChildFile ("fake jdk/bin/jar"), jar, jarRuns);
        return dir.getChildFile ("fake jdk").getFullPathName();
    };
    // Cases about the jar step let the fake javac exec the real one with the same arguments, so
    // that a class file exists and the build gets that far. A tool killed by a signal is reported
    // the way a shell does it, as 128 plus the signal number: KILL is 9 and gives 137, TERM is 15
    // and gives 143.
    const Case cases[] = {
        { "javac ends at once without a class", [&] (TBuildServer& s, const juce::File& dir)
            { s.jdkFolder = fakeJdk (dir, "exit 0", "exit 0"); },
          "Compile failed, class file not created", false, "" },
        { "javac cannot run", [&] (TBuildServer& s, const juce::File& dir)
            { s.jdkFolder = fakeJdk (dir, "exit 0", "exit 0");
              // The permission is taken away after the script is written, so the file is there but
              // cannot be launched.
              juce::File (s.jdkFolder).getChildFile ("bin/javac").setExecutePermission (false); },
          "", false, "Java compiler failed to launch. JDK Path is <" },
        { "jar cannot run", [&] (TBuildServer& s, const juce::File& dir)
            { s.jdkFolder = fakeJdk (dir, "exec '" + realJavac + "' \"$@\"", "exit 0", false); },
          "Jar process failed to launch; there might be an error in your JDK installation", false, "" },
        { "jar fails", [&] (TBuildServer& s, const juce::File& dir)
            { s.jdkFolder = fakeJdk (dir, "exec '" + realJavac + "' \"$@\"", "echo packing; exit 3"); },
          "Jar file creation failed, return code 3", false, "" },
        { "javac ended by a signal", [&] (TBuildServer& s, const juce::File& dir)
            { s.jdkFolder = fakeJdk (dir, "echo compiling; kill -KILL $$", "exit 0"); },
          "Compile failed, return code 137", false, "" },
        { "jar ended by a signal", [&] (TBuildServer& s, const juce::File& dir)
            { s.jdkFolder = fakeJdk (dir, "exec '" + realJavac + "' \"$@\"", "kill -TERM $$"); },
          "Jar file creation failed, return code 143", false, "" },
        { "jar makes no file", [&] (TBuildServer& s, const juce::File& dir)
            { s.jdkFolder = fakeJdk (dir, "exec '" + realJavac + "' \"$@\"", "exit 0"); },
          "Jar file creation failed", false, "" },
        { "paths with blanks and quotes", [] (TBuildServer& s, const juce::File& dir)
            { auto temp = dir.getChildFile ("with blank \"quoted\"").getChildFile ("OmbrixTrellane");
              // The folder has to exist before the build, and its blank and double quotes must
              // come through both the javac and the jar command unharmed.
              temp.createDirectory();
              s.tempFolder = temp.getFullPathName(); },
          "Jar file creation succeeded", true, "" },
        { "a class name that is not a Java name", [] (TBuildServer& s, const juce::File&)
            { s.className = ".."; },
          "Compile failed: the module's class name or package name is not a valid Java name", false, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LogCapture log;
        TBuildServer caseServer;
        caseServer.tempFolder = server.tempFolder;
        caseServer.jdkFolder = server.jdkFolder;
        caseServer.javacVersion = "17.0.1";
        TBuildHost caseHost;
        caseHost.source = ModuleSourceText();
        caseHost.extras = host.extras;
        auto dir = root.getChildFile (juce::String (c.name).replaceCharacter (' ', '_'));
        dir.createDirectory();
        // Runs after the default folders are set, because most cases replace jdkFolder or
        // tempFolder and would otherwise be overwritten.
        c.setUp (caseServer, dir);

        // Declared after the host and the server it is given, so it is destroyed before them.
        CBuildPipeline casePipeline (caseHost, &caseServer);
        casePipeline.QueueCompile (false, false);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! casePipeline.IsBusy(); }, 60000));
        EXPECT_EQ (caseHost.starts, 1);
        // A launch failure, an exit code and a missing file are noticed at different points of a
        // build; whichever comes, BuildFinished must be called once, neither skipped nor repeated.
        EXPECT_EQ (caseHost.ends, 1) << caseHost.output.joinIntoString ("\n");
        ASSERT_EQ (caseHost.events.size(), 2);
        EXPECT_EQ (caseHost.events[1].startsWith ("end 1"), c.success) << caseHost.output.joinIntoString ("\n");
        if (juce::String (c.lastOutput).isNotEmpty())
        {
            EXPECT_EQ (caseHost.output[caseHost.output.size() - 1], c.lastOutput);
        }
        if (juce::String (c.logLine).isNotEmpty())
        {
            EXPECT_TRUE (log.Lines().joinIntoString ("\n").contains (c.logLine)) << log.Lines().joinIntoString ("\n");
        }
        // Only a compiler that cannot be launched raises an alert. A jar tool that cannot be
        // launched is reported as an output row.
        EXPECT_EQ (caseHost.alerts.size(), juce::String (c.name) == "javac cannot run" ? 1 : 0);
    }
}

TEST_F (BuildPipelineTest, AMissingCompilerAlertsTheAuthorAndEndsTheBuild)
{
    LogCapture log;
    // No JDK setting, and no javac on the search path.
    server.jdkFolder = {};
    // PATH belongs to the whole test process, so the old value is kept here and put back as soon
    // as the build has ended.
    auto oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    auto emptyBin = root.getChildFile ("empty bin");
    emptyBin.createDirectory();
    ::setenv ("PATH", emptyBin.getFullPathName().toRawUTF8(), 1);

    pipeline.QueueCompile (true, false);
    // The result is stored and asserted only after PATH is restored: a failing ASSERT leaves the
    // test at once, and later tests would then run with the empty folder as their search path.
    bool ended = WaitForBuilds (20000);
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);
    ASSERT_TRUE (ended);

    EXPECT_EQ (host.alerts, juce::StringArray ({ "2 Java Compiler Error" }));
    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
    EXPECT_TRUE (log.Contains ("Java compiler failed to launch. Not attempting to use a JDK Path (because none is provided)."));
}

TEST_F (BuildPipelineTest, WithoutACompilerVersionNoBuildStarts)
{
    LogCapture log;
    server.javacVersion = {};
    pipeline.QueueCompile (false, false);
    pipeline.QueueCompile (false, true);
    // Checked without pumping the message loop: both requests are turned down inside QueueCompile,
    // and nothing is left waiting.
    EXPECT_FALSE (pipeline.IsBusy());
    EXPECT_EQ (host.starts, 0);
    EXPECT_TRUE (log.Contains ("Not running compile, don't know compiler version yet"));
    EXPECT_EQ (server.posted.size(), 1) << "only the foreground request tells the output pane";
}

TEST_F (BuildPipelineTest, NamesThatAreNotJavaNamesNeverReachTheTemporaryFolder)
{
    auto temp = juce::File (server.tempFolder);
    // The two files stand where a bad name would lead if it were used as a path: "" and "."
    // resolve to the temporary folder itself, ".." to its parent. Emptying such a compile folder
    // would delete them.
    auto planted = temp.getChildFile ("planted.txt");
    planted.replaceWithText ("keep");
    auto above = temp.getParentDirectory().getChildFile ("above.txt");
    above.replaceWithText ("keep");

    for (auto name : { "", "..", "a/b", "." })
    {
        SCOPED_TRACE (name);
        // Assigning replaces the contents of the same object, so the reference the pipeline was
        // given stays valid. The source and the extras become empty too, which does not matter
        // here because the name is refused.
        host = TBuildHost();
        server.className = name;
        pipeline.QueueCompile (false, false);
        ASSERT_TRUE (WaitForBuilds (20000));
        EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
        EXPECT_EQ (host.output.size(), 1);
    }
    EXPECT_TRUE (planted.existsAsFile());
    EXPECT_TRUE (above.existsAsFile());

    server.className = "MyModule";
    // The two dots leave an empty part between them, so the package name is refused although the
    // class name is valid again.
    server.packageName = "com..x";
    host = TBuildHost();
    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds (20000));
    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));

    // What follows the last slash or backslash is kept, whichever of the two the stored name uses:
    // both "../x.java" and "a\\x.java" give "x.java".
    for (auto stored : { "../x.java", "/etc/x.java", "a\\x.java" })
        EXPECT_EQ (CBuildPipeline::SafeFileNameOf (stored), "x.java");
    // Where nothing usable remains, the answer is empty: "a/" has no text after the slash, and "."
    // and ".." name folders.
    for (auto stored : { "..", ".", "", "a/" })
        EXPECT_EQ (CBuildPipeline::SafeFileNameOf (stored), "");
}

TEST_F (BuildPipelineTest, BackgroundBuildsFollowTheProxysReport)
{
    pipeline.SetLauncherProxyProgram (TRELLANE_PROGRAM);

    // Success, judged by the proxy's exit report and the class file.
    pipeline.QueueCompile (true, true);
    ASSERT_TRUE (WaitForBuilds());
    EXPECT_EQ (host.events, StartAndEnd ("end 1 " + CompileFolder().getChildFile ("MyModule.jar").getFullPathName()))
        << host.output.joinIntoString ("\n");
    // In a background build "Compile succeeded" is the very first row; a foreground build shows
    // "Compile starting" before it.
    EXPECT_EQ (IndexOf (host.output, "Compile succeeded"), 0) << "javac's own output is not read";

    // A failing compiler's exit code reaches the build.
    host = TBuildHost();
    host.source = ModuleSourceText ("        int broken = ;");
    pipeline.QueueCompile (true, true);
    ASSERT_TRUE (WaitForBuilds());
    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
    // The return code is the only row: javac's diagnostics do not reach the host from a background
    // build.
    EXPECT_EQ (host.output, juce::StringArray ({ "Compile failed, return code 1" }));
    // The server is not reset between the builds, so the count covers both: the successful one
    // before added nothing to it.
    EXPECT_EQ (server.backgroundEnds, 1) << "a failed background build ends the background mark";

    // A proxy that ends without reporting its compiler.
    host = TBuildHost();
    host.source = ModuleSourceText();
    // This program ends at once with exit code 0 and runs no compiler. The proxy's own success
    // must therefore not be taken for the compiler's.
    pipeline.SetLauncherProxyProgram ("/bin/true");
    pipeline.QueueCompile (true, true);
    ASSERT_TRUE (WaitForBuilds());
    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
    EXPECT_EQ (host.output, juce::StringArray ({ "Compile failed: the compiler was not seen to end" }));
}

TEST_F (BuildPipelineTest, RequestsDuringABackgroundBuildMergeIntoOneBuildForegroundFirst)
{
    LogCapture log;
    pipeline.SetLauncherProxyProgram (TRELLANE_PROGRAM);
    pipeline.QueueCompile (true, true);
    // Requests made while the build is still being prepared merge into it;
    // these come once its compiler runs.
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return pipeline.GetBuildState() == 1; }, 60000));
    // Three requests of different kinds are made while the compiler runs. They become one
    // follow-up build, and the foreground release request decides its kind.
    pipeline.QueueCompile (true, true);
    pipeline.QueueCompile (false, true);
    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds());

    // One start for the build that was running and one for the three merged requests; without
    // merging there would be four.
    EXPECT_EQ (host.starts, 2);
    EXPECT_EQ (host.ends, 2);
    EXPECT_TRUE (log.Contains ("Compile: queueing debug bg compile"));
    EXPECT_TRUE (log.Contains ("Compile: queueing release bg compile"));
    EXPECT_TRUE (log.Contains ("Compile: queueing release fg compile"));
    // The follow-up build is a release foreground build: its command line is logged.
    auto lines = log.Lines().joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("Compiling command line: ")) << lines;
    EXPECT_TRUE (lines.contains (" -g:none ")) << lines;
    // Row 0 belongs to the background build, so the row of the foreground build has to come later.
    EXPECT_GT (IndexOf (host.output, "Compile starting"), 0) << "only the second build shows javac's start";

    // While a foreground build runs, requests are dropped.
    host = TBuildHost();
    host.source = ModuleSourceText();
    pipeline.QueueCompile (false, false);
    // Waiting for state 1 makes the next request arrive while the compiler runs; during
    // preparation it would be merged and not dropped.
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return pipeline.GetBuildState() == 1; }, 60000));
    pipeline.QueueCompile (true, true);
    ASSERT_TRUE (WaitForBuilds());
    EXPECT_EQ (host.starts, 1);
}

// Once a module file holds what was built, the compile folder goes, and only
// the module's own folder inside the program's temporary folder: never the
// temporary folder itself, nor what a link in its place points to.
TEST_F (BuildPipelineTest, TheCompileFolderGoesOnlyWhenItIsTheModulesOwn)
{
    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds());
    ASSERT_TRUE (CompileFolder().getChildFile ("MyModule.jar").existsAsFile()) << "a build leaves its jar for the module file";
    auto temp = juce::File (server.tempFolder);
    auto planted = temp.getChildFile ("planted.txt");
    // This file lies next to the module's folder, so it shows whether clearing reaches beyond that
    // folder.
    planted.replaceWithText ("keep");

    pipeline.ClearCompileTempFolder();
    EXPECT_FALSE (CompileFolder().exists());
    EXPECT_TRUE (planted.existsAsFile());

    auto elsewhere = root.getChildFile ("elsewhere");
    elsewhere.getChildFile ("kept.txt").create();
    // The link is made at temp/MyModule and points to elsewhere. The name is free for it because
    // the call above removed the folder.
    ASSERT_TRUE (elsewhere.createSymbolicLink (temp.getChildFile ("MyModule"), true));
    pipeline.ClearCompileTempFolder();
    EXPECT_TRUE (elsewhere.getChildFile ("kept.txt").existsAsFile());

    // With these names the compile folder would be the temporary folder itself or its parent, so
    // clearing has to do nothing.
    for (auto name : { "", "..", "." })
    {
        SCOPED_TRACE (name);
        server.className = name;
        pipeline.ClearCompileTempFolder();
        EXPECT_TRUE (planted.existsAsFile());
        EXPECT_TRUE (temp.isDirectory());
    }
}

// The module's own compile folder that cannot be had (a file or a link of
// its name) leaves the build a fresh private folder of its own in the
// temporary folder, with a real javac and jar: the jar holds only what the
// build wrote, never what else lies in the temporary folder, nothing is
// written where a link leads, and each build's folder is a new one.
TEST_F (BuildPipelineTest, AnUnmadeCompileFolderLeavesTheBuildAFreshFolderOfItsOwn)
{
    const auto temp = juce::File (server.tempFolder);
    const auto elsewhere = root.getChildFile ("link target");
    ASSERT_TRUE (elsewhere.createDirectory());
    // If a build used the temporary folder itself as its compile folder, these two files would
    // turn up in its jar.
    ASSERT_TRUE (temp.getChildFile ("stray.txt").replaceWithText ("not the module's"));
    ASSERT_TRUE (temp.getChildFile ("module background.png").replaceWithText ("a picture"));
    struct Case { const char* name; std::function<bool()> plant; };
    const Case cases[] = {
        { "a file of the module's name", [this] { return CompileFolder().replaceWithText ("x"); } },
        { "a link of the module's name", [this, &elsewhere] { return elsewhere.createSymbolicLink (CompileFolder(), true); } },
    };
    // With no extra file and no call to Helper, the source compiles alone, so resetting the host
    // in the loop has only the source to carry over.
    host.extras.clear();
    host.source = ModuleSourceText().replace ("Helper.Twice (1)", "1");
    juce::StringArray folders;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Frees the name for the next obstacle, whatever the round before left there.
        CompileFolder().deleteRecursively();
        CompileFolder().deleteFile();
        ASSERT_TRUE (c.plant());
        EXPECT_EQ (pipeline.GetCompileTempFolder(), "") << "no folder before a build made one";
        // The second build meets the same obstacle and must neither reuse the first one's folder
        // nor leave it behind.
        for (int build = 0; build < 2; ++build)
        {
            LogCapture log;
            const auto source = host.source;
            host = TBuildHost();
            host.source = source;
            pipeline.QueueCompile (false, false);
            ASSERT_TRUE (WaitForBuilds());
            ASSERT_EQ (host.events.size(), 2) << host.output.joinIntoString ("\n");
            // The fresh folder's name cannot be known beforehand, so it is read from the end
            // event. After a failed build the text "end 1 " is not found, the path is empty and
            // the comparison of the events below fails.
            const juce::File jar (host.events[1].fromFirstOccurrenceOf ("end 1 ", false, false));
            const auto folder = jar.getParentDirectory();
            EXPECT_EQ (host.events, StartAndEnd ("end 1 " + jar.getFullPathName())) << host.output.joinIntoString ("\n");
            EXPECT_EQ (folder.getParentDirectory(), temp);
            EXPECT_TRUE (folder.getFileName().startsWith ("build-")) << folder.getFullPathName();
            EXPECT_FALSE (folders.contains (folder.getFullPathName())) << "a fresh folder for every build";
            for (auto& earlier : folders)
                EXPECT_FALSE (juce::File (earlier).exists()) << "the previous build's folder went: " << earlier;
            folders.add (folder.getFullPathName());
            struct stat info {};
            // lstat looks at the entry itself and does not follow a link, so a link to a folder
            // would not pass as a directory here.
            ASSERT_EQ (::lstat (folder.getFullPathName().toRawUTF8(), &info), 0);
            EXPECT_TRUE (S_ISDIR (info.st_mode));
            // The mask leaves only the permission bits: 0700 gives the owner full access and
            // everyone else none.
            EXPECT_EQ (info.st_mode & 0777, 0700u);
            EXPECT_EQ (info.st_uid, ::geteuid());
            EXPECT_EQ (pipeline.GetCompileTempFolder(), folder.getFullPathName()) << "the jar stays findable";
            EXPECT_EQ (pipeline.GetModuleJarPath(), jar.getFullPathName());

            const auto listing = RunToEnd ({ TestJdkHome().getChildFile ("bin/jar").getFullPathName(), "tf", jar.getFullPathName() });
            EXPECT_TRUE (listing.contains ("com/mycompany/newmodule/MyModule.class")) << listing;
            // The listing is trimmed first, since an empty row from its last newline would match
            // neither prefix and fail the check.
            for (auto& entry : juce::StringArray::fromLines (listing.trim()))
                EXPECT_TRUE (entry.startsWith ("META-INF/") || entry.startsWith ("com/")) << entry << " in\n" << listing;
            EXPECT_TRUE (log.Text().contains ("Compile: building in the fresh folder <" + folder.getFullPathName() + ">: folder <"
                                              + CompileFolder().getFullPathName() + ">")) << log.Text();
            EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        }
        // Once the module file holds the jar, the fresh folder goes too, and
        // nothing else of the temporary folder's.
        pipeline.ClearCompileTempFolder();
        // The last entry is the second build's folder; the first one's had already gone when the
        // second build ran.
        EXPECT_FALSE (juce::File (folders.strings.getLast()).exists());
        EXPECT_EQ (pipeline.GetCompileTempFolder(), "");
        EXPECT_TRUE (temp.getChildFile ("stray.txt").existsAsFile());
        EXPECT_TRUE (temp.getChildFile ("module background.png").existsAsFile());
    }

    // Where no fresh folder can be made either (the temporary folder was
    // swapped for a file), the build says why, writes nothing and starts no
    // compiler.
    LogCapture log;
    host = TBuildHost();
    host.source = ModuleSourceText().replace ("Helper.Twice (1)", "1");
    const auto swapped = root.getChildFile ("swapped tmp");
    ASSERT_TRUE (swapped.replaceWithText ("a file"));
    // The path now names a plain file, so neither the module's folder nor a fresh one can be
    // created below it.
    server.tempFolder = swapped.getFullPathName();
    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds());
    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
    ASSERT_EQ (host.output.size(), 1) << host.output.joinIntoString ("\n");
    // The message gives the reason for each folder in the order tried: first the module's own,
    // then the fresh one. The fresh name's ending varies, so only the text before and after it is
    // compared.
    EXPECT_TRUE (host.output[0].startsWith ("Compile failed: no folder of the build's own could be made in the temporary folder (folder <"
                                            + swapped.getChildFile ("MyModule").getFullPathName() + "> is not a directory; folder <"
                                            + swapped.getFullPathName() + "/build-")) << host.output[0];
    EXPECT_TRUE (host.output[0].endsWith ("> could not be created (Not a directory))")) << host.output[0];
    EXPECT_FALSE (log.Text().contains ("Compiling command line"));
    EXPECT_EQ (swapped.loadFileAsString(), "a file");
}

namespace
{
    // A build server that answers the program's own temporary folder, as
    // the designer's controller does.
    struct TProgramTempServer : TBuildServer
    {
        juce::String GetTempFolder() override { return ProgramFolders::GetTempFolder(); }
    };
}

// A link or another user's folder planted where the temporary folder goes
// never receives the build; without a folder of the user's own the build
// writes nothing, starts no compiler and says which folders it passed over.
TEST_F (BuildPipelineTest, APlantedTemporaryFolderNeverReceivesTheBuild)
{
    const auto tmp = root.getChildFile ("planted tmp");
    TestSupport::ScopedTemporaryFolder scoped (tmp);
    const auto shared = tmp.getChildFile ("OmbrixTrellane");
    // The second choice carries the user's id in its name: user 1000 gets OmbrixTrellane-1000.
    const auto own = tmp.getChildFile ("OmbrixTrellane-" + juce::String ((int) ::geteuid()));
    const auto elsewhere = root.getChildFile ("their folder");
    ASSERT_TRUE (elsewhere.createDirectory());

    TProgramTempServer programServer;
    programServer.jdkFolder = server.jdkFolder;
    programServer.javacVersion = "17.0.1";
    CBuildPipeline programPipeline (host, &programServer);
    // Runs one build with a cleared record: source and extras are carried over, while earlier
    // events and rows go. It returns false if the build has not ended within two minutes.
    auto build = [&]
    {
        const auto source = host.source;
        const auto extras = host.extras;
        host = TBuildHost();
        host.source = source;
        host.extras = extras;
        programPipeline.QueueCompile (false, false);
        return TestSupport::PumpUntil ([&] { return ! programPipeline.IsBusy(); }, 120000);
    };

    for (auto* planted : { "link", "foreign" })
    {
        SCOPED_TRACE (planted);
        // deleteFile removes a link without touching the folder it points to; a real folder left
        // at that name goes with the recursive call.
        shared.deleteFile();
        shared.deleteRecursively();
        ASSERT_TRUE (juce::String (planted) == "link" ? elsewhere.createSymbolicLink (shared, true)
                                                      : TestSupport::PlantForeignFolder (shared));
        ASSERT_TRUE (build());
        // With the shared name taken, the build moves to the folder bearing the user's id and
        // keeps the usual MyModule layout inside it.
        const auto jar = own.getChildFile ("MyModule/MyModule.jar");
        EXPECT_EQ (host.events, StartAndEnd ("end 1 " + jar.getFullPathName())) << host.output.joinIntoString ("\n");
        EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        // Applies to the foreign folder only; for the link, the check on elsewhere already covers
        // where it leads.
        if (shared.isDirectory() && ! shared.isSymbolicLink())
            EXPECT_EQ (shared.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }

    // The builds above left their jar in this folder. It has to go before a foreign folder can
    // stand in its place and leave the build with no folder to use.
    ASSERT_TRUE (own.deleteRecursively());
    ASSERT_TRUE (TestSupport::PlantForeignFolder (own));
    LogCapture log;
    ASSERT_TRUE (build());
    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
    ASSERT_EQ (host.output.size(), 1) << host.output.joinIntoString ("\n");
    EXPECT_TRUE (host.output[0].startsWith ("Compile failed: no temporary folder of this user's own to build in (folder <"
                                            + shared.getFullPathName() + "> belongs to another user")) << host.output[0];
    EXPECT_TRUE (host.output[0].contains ("folder <" + own.getFullPathName() + "> belongs to another user")) << host.output[0];
    EXPECT_EQ (own.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (log.Lines().joinIntoString ("\n").contains ("Compiling command line"));
}

// A server without a temporary folder: the build ends with the reason and
// touches nothing, the root least of all.
TEST_F (BuildPipelineTest, WithoutATemporaryFolderNoFileIsWrittenAndNoCompilerRuns)
{
    server.tempFolder = {};
    // With an empty temporary folder, a path joined with a slash would begin at the root: "" +
    // "/MyModule" is "/MyModule". The files must be absent beforehand, so that finding one at the
    // end can only come from the build.
    const juce::File atRoot[] = { juce::File ("/MyModule"), juce::File ("/Helper.java"), juce::File ("/MyModule.java") };
    for (auto& file : atRoot)
        ASSERT_FALSE (file.exists()) << file.getFullPathName();

    LogCapture log;
    // The three path questions answer "" as well, so a caller never gets a path at the root.
    EXPECT_EQ (pipeline.GetCompileTempFolder(), "");
    EXPECT_EQ (pipeline.GetModuleJarPath(), "");
    EXPECT_EQ (pipeline.GetClassFilePath(), "");
    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds (20000));
    EXPECT_EQ (host.events, StartAndEnd ("end 0 "));
    ASSERT_EQ (host.output.size(), 1);
    EXPECT_TRUE (host.output[0].startsWith ("Compile failed: no temporary folder of this user's own to build in")) << host.output[0];
    EXPECT_FALSE (log.Lines().joinIntoString ("\n").contains ("Compiling command line"));
    for (auto& file : atRoot)
        EXPECT_FALSE (file.exists()) << file.getFullPathName();
}

// A foreground request made while a background build is still being prepared
// turns that build into a foreground one: the author's command builds with
// javac's output shown, once, and no background build is left over.
TEST_F (BuildPipelineTest, AForegroundRequestDuringABackgroundBuildsPreparationMakesItAForegroundBuild)
{
    LogCapture log;
    pipeline.SetLauncherProxyProgram (TRELLANE_PROGRAM);
    pipeline.QueueCompile (true, true);
    // Follows the first request without running the message loop in between, so the background
    // build cannot have reached its compiler yet.
    pipeline.QueueCompile (false, false);
    ASSERT_TRUE (WaitForBuilds());

    // A single start and end show that the second request changed the build being prepared and did
    // not queue another behind it.
    EXPECT_EQ (host.starts, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_TRUE (log.Contains ("Compile: queueing release fg compile"));
    EXPECT_GE (IndexOf (host.output, "Compile starting"), 0) << host.output.joinIntoString ("\n");
    // A mark left set would make IsBackgroundBuild answer true after the foreground build had
    // ended.
    EXPECT_FALSE (server.backgroundMark);
}
