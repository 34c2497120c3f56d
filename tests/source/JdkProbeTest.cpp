/*
 * Checks how the build pipeline gets to know its JDK: it finds the folder of the tools, runs java
 * and javac for their versions, and makes the compiler's options from a version. Lines the tools
 * print go through CaptureVersion, which stores what it finds in the server's javaVersion and
 * javacVersion while the matching probe is pending. The tools answer in their own time, so the
 * tests pump messages until the strings or the pending flags have changed. Some tests run the real
 * JDK below TestJdkHome, others small shell scripts written by MakeToolScript in its place.
 */
#include "BuildPipelineFixture.h"

// Hands CaptureVersion one line per row. The java version is the quoted part, so a line with
// "21.0.2" 2024-01-16 LTS gives 21.0.2 without the date; the javac version is the word after
// javac. The runtime line names a build but has no quoted version, and sets nothing.
TEST_F (BuildPipelineTest, VersionLinesAreCapturedOncePerProbe)
{
    // An empty string means that the line must leave that version unset; no line sets both.
    struct Row { const char* line; const char* java; const char* javac; };
    const Row rows[] = {
        { "java version \"1.8.0_281\"",                      "1.8.0_281", "" },
        { "openjdk version \"17.0.1\" 2021-10-19",           "17.0.1",    "" },
        { "openjdk version \"21.0.2\" 2024-01-16 LTS",       "21.0.2",    "" },
        { "javac 17.0.1",                                    "",          "17.0.1" },
        { "javac",                                           "",          "" },
        { "openjdk",                                         "",          "" },
        { "OpenJDK Runtime Environment (build 17.0.1+12)",   "",          "" },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        // Each row gets its own server, host and pipeline, so that neither a pending probe nor a
        // captured version carries over to the next.
        TBuildServer probeServer;
        TBuildHost probeHost;
        CBuildPipeline probePipeline (probeHost, &probeServer);
        probeServer.jdkFolder = TestJdkHome().getFullPathName();
        // The line has to be captured while its probe is pending, so the probes are started first.
        probePipeline.ProbeJavaVersions();
        // Whatever the real tools print later, the line under test comes first.
        probeServer.javaVersion = {};
        // Both versions start empty, so that an expected empty string shows the line has set
        // nothing.
        probeServer.javacVersion = {};
        probePipeline.CaptureVersion (row.line);
        EXPECT_EQ (probeServer.javaVersion, row.java);
        EXPECT_EQ (probeServer.javacVersion, row.javac);
        probePipeline.StopAll();
    }
}

TEST_F (BuildPipelineTest, TheRealJdkGivesBothVersionsAndStartsTheBrowseInfoLoading)
{
    LogCapture log;
    // The browse info starts to load only with auto-complete on.
    server.autoComplete = true;
    // The wait below ends as soon as the strings are not empty, so an earlier value must not be
    // there to end it.
    server.javacVersion = {};
    pipeline.ProbeJavaVersions();
    EXPECT_TRUE (pipeline.IsJavaVersionProbePending());
    EXPECT_TRUE (pipeline.IsJavacVersionProbePending());
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return server.javaVersion.isNotEmpty() && server.javacVersion.isNotEmpty(); }, 60000))
        << host.output.joinIntoString ("\n");
    EXPECT_TRUE (server.javaVersion.startsWith ("17")) << server.javaVersion;
    EXPECT_TRUE (server.javacVersion.startsWith ("17")) << server.javacVersion;
    // One start for the two versions together, not one for each.
    EXPECT_EQ (host.browseInfoStarts, 1);

    auto bin = juce::File::addTrailingSeparator (TestJdkHome().getChildFile ("bin").getFullPathName());
    EXPECT_TRUE (log.Contains ("Requested javac version via command <" + bin + "javac -version>"));
    EXPECT_TRUE (log.Contains ("Requested java version via command <" + bin + "java -version>"));
    // A version is stored when its line arrives, which can be before the tool has ended, so the
    // end of the probes has a wait of its own.
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return ! pipeline.IsJavaVersionProbePending() && ! pipeline.IsJavacVersionProbePending(); }, 20000));
}

// The version alone decides about --release: 21.0.2 gets 17 and 14.0.2 gets 13, while 15, 17, its
// updates and 1.8.0_281 get no such option.
TEST (CompilerOptions, FollowTheBuildKindThePreferencesAndTheCompilerVersion)
{
    struct Row { bool debug, warnings, verbose; const char* version; const char* expected; };
    const Row rows[] = {
        { true,  false, false, "17",        "-g -encoding utf-8 -classpath CP -d OUT" },
        { false, false, false, "17.0.1",    "-g:none -encoding utf-8 -classpath CP -d OUT" },
        { true,  true,  true,  "17.0.15",   "-g -Xlint:all -Xdiags:verbose -encoding utf-8 -classpath CP -d OUT" },
        { true,  false, false, "21.0.2",    "-g -encoding utf-8 --release 17 -classpath CP -d OUT" },
        { true,  false, false, "14.0.2",    "-g -encoding utf-8 --release 13 -classpath CP -d OUT" },
        { true,  false, false, "15",        "-g -encoding utf-8 -classpath CP -d OUT" },
        { true,  false, false, "1.8.0_281", "-g -encoding utf-8 -classpath CP -d OUT" },
    };
    // The options are joined for the comparison only; the method returns each argument as its own
    // element.
    for (auto& row : rows)
        EXPECT_EQ (CBuildPipeline::MakeCompilerOptions (row.debug, row.warnings, row.verbose, row.version, "CP", "OUT")
                       .joinIntoString (" "), row.expected) << row.version;

    // The path is read as the element after -classpath, so splitting it at its blanks or putting
    // quotation marks round it would fail the comparison.
    auto withBlanks = CBuildPipeline::MakeCompilerOptions (true, false, false, "17", "/a b/ombrix.jar:/c \"d\"/x.jar", "/o u t");
    EXPECT_EQ (withBlanks[withBlanks.indexOf ("-classpath") + 1], "/a b/ombrix.jar:/c \"d\"/x.jar") << "one argument, unquoted";
}

// The answer is the bin folder with a trailing separator, or an empty string when none is found. A
// bin folder counts only with both javac and jar in it.
TEST_F (BuildPipelineTest, TheJdkIsFoundBelowTheChosenFolderWithoutFollowingLinks)
{
    auto jdkBin = juce::File::addTrailingSeparator (TestJdkHome().getChildFile ("bin").getFullPathName());
    EXPECT_EQ (CBuildPipeline::FindJdkBinFolder (TestJdkHome().getFullPathName()), jdkBin);

    // A folder above holding two JDKs, a link round in a circle and a link to a JDK.
    auto above = root.getChildFile ("Java");
    MakeToolScript (above.getChildFile ("jdk-11/bin/javac"), "exit 0");
    MakeToolScript (above.getChildFile ("jdk-11/bin/jar"), "exit 0");
    MakeToolScript (above.getChildFile ("jdk-17/bin/javac"), "exit 0");
    MakeToolScript (above.getChildFile ("jdk-17/bin/jar"), "exit 0");
    // Has javac but no jar, and its name sorts ahead of the two whole JDKs, so it must be passed
    // over.
    MakeToolScript (above.getChildFile ("half/bin/javac"), "exit 0");
    // Points back at the folder being searched; following it would never come to an end.
    ASSERT_TRUE (above.createSymbolicLink (above.getChildFile ("aaa-loop"), true));
    ASSERT_TRUE (TestJdkHome().createSymbolicLink (above.getChildFile ("aab-link"), true));
    EXPECT_EQ (CBuildPipeline::FindJdkBinFolder (above.getFullPathName()),
               juce::File::addTrailingSeparator (above.getChildFile ("jdk-11/bin").getFullPathName()));

    // Deeper than four levels is not searched.
    auto deep = root.getChildFile ("deep");
    // Counted from deep, this bin folder is five levels down; counted from deep/1 it is four, so
    // only the second search reaches it.
    MakeToolScript (deep.getChildFile ("1/2/3/4/bin/javac"), "exit 0");
    MakeToolScript (deep.getChildFile ("1/2/3/4/bin/jar"), "exit 0");
    EXPECT_EQ (CBuildPipeline::FindJdkBinFolder (deep.getFullPathName()), "");
    EXPECT_EQ (CBuildPipeline::FindJdkBinFolder (deep.getChildFile ("1").getFullPathName()),
               juce::File::addTrailingSeparator (deep.getChildFile ("1/2/3/4/bin").getFullPathName()));

    // A remembered folder is searched again once its tools are gone.
    above.getChildFile ("jdk-11").deleteRecursively();
    EXPECT_EQ (CBuildPipeline::FindJdkBinFolder (above.getFullPathName()),
               juce::File::addTrailingSeparator (above.getChildFile ("jdk-17/bin").getFullPathName()));

    EXPECT_EQ (CBuildPipeline::FindJdkBinFolder (""), "");
    EXPECT_EQ (CBuildPipeline::FindJdkBinFolder ("relative/path"), "");
    // With no JDK folder set, the tool's path is its bare name.
    server.jdkFolder = {};
    EXPECT_EQ (pipeline.GetJavaToolPath ("javac"), "javac");
}

// A JDK whose tools answer with more than one version line: the first line of
// each kind is taken and later ones are not, and the browse info loads only
// with auto-complete on. A javac that names no version leaves none, and once
// its probe has ended no later tool line is taken for one.
TEST_F (BuildPipelineTest, EachVersionIsTakenFromTheFirstLineThatGivesIt)
{
    // Writes a JDK of four scripts and returns its folder. java prints to the error stream, as the
    // real one does for -version; only the javac script differs between cases.
    auto makeJdk = [this] (const char* name, const juce::String& javacBody)
    {
        const auto jdk = root.getChildFile (name);
        MakeToolScript (jdk.getChildFile ("bin/java"), "echo 'openjdk version \"17.0.1\" 2021-10-19' >&2\n"
                                                       "echo 'openjdk version \"99.0\" 2099-01-01' >&2");
        MakeToolScript (jdk.getChildFile ("bin/javac"), javacBody);
        MakeToolScript (jdk.getChildFile ("bin/jdb"), "echo 'This is jdb version 17.0 (Java SE version 17.0.1)'");
        MakeToolScript (jdk.getChildFile ("bin/jar"), "exit 0");
        return jdk.getFullPathName();
    };
    // The name also serves as the folder of the case's JDK, so no two cases may share one.
    const struct
    {
        const char* name;
        juce::String javac;
        bool autoComplete;
        const char* javacVersion;
    } cases[] = {
        { "talkative", "echo 'javac 17.0.1'; echo 'javac 99.0'; echo 'last line'", false, "17.0.1" },
        { "talkative with completion", "echo 'javac 17.0.1'; echo 'javac 99.0'; echo 'last line'", true, "17.0.1" },
        { "silent", "echo 'Picked up JAVA_TOOL_OPTIONS: -Xss2m'; echo 'last line'", true, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TBuildServer probeServer;
        TBuildHost probeHost;
        CBuildPipeline probePipeline (probeHost, &probeServer);
        probeServer.jdkFolder = makeJdk (c.name, c.javac);
        probeServer.javacVersion = {};
        probeServer.autoComplete = c.autoComplete;
        probePipeline.ProbeJavaVersions();
        // The scripts of javac print "last line" at their end, so once it is in the output the
        // second version line has been offered too.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! probePipeline.IsJavaVersionProbePending()
                                                          && ! probePipeline.IsJavacVersionProbePending()
                                                          && probeHost.output.contains ("last line"); }, 20000))
            << probeHost.output.joinIntoString ("\n");
        EXPECT_EQ (probeServer.javaVersion, "17.0.1");
        EXPECT_EQ (probeServer.javacVersion, juce::String (c.javacVersion));
        // In the silent case the loading starts as well: it does not depend on javac having named
        // a version.
        EXPECT_EQ (probeHost.browseInfoStarts, c.autoComplete ? 1 : 0);

        // Both probes have ended by now, so 98.0 must neither replace 17.0.1 nor fill the version
        // the silent javac left empty.
        probePipeline.CaptureVersion ("javac 98.0");
        EXPECT_EQ (probeServer.javacVersion, juce::String (c.javacVersion));
    }
}
