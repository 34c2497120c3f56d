// Measures the author's round trip from a saved one-line edit of a user
// section to the test client playing the rebuilt module: the test-mode road
// of a designer window in this process (save, javac, jar, module file, a test
// client started over the pipe, its settings, the module loaded and the audio
// started) until the module's first sample, which it logs through the SDK;
// the line is read from the client's log. The client plays on the offline
// device, run at a sound card's pace.
//
// The baseline, in the same run, is a bare javac + jar + java of the same
// source: javac with the arguments the road's build makes (its own options
// function, class path and tools), jar with the road's flags, and a JVM whose
// harness loads the class from the jar and prints a line. Every round runs
// both sides, the side that goes first alternating from round to round, and
// the headline is the median of the rounds' ratios. The road's steps are
// timed from the time stamps of the designer's and the client's logs.
//
//   edit_to_sound_benchmark [rounds]     (needs DISPLAY; 15 rounds by default,
//                                         after one warm-up round)
//
// javac's own time moves by a tenth or more from one run to the next, on
// either side, which makes single rounds' ratios spread widely: the rounds
// are many so that their median is steady.

#include "platform/DisplayCheck.h"
#include "app/shell/CMainWindow.h"
#include "app/shell/CommandIds.h"
#include "platform/PlatformFolders.h"
#include "platform/SpawnArguments.h"
#include "source/CBuildPipeline.h"
#include "source/CSourcePane.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int defaultRounds = 15;
constexpr double msPerDay = 24.0 * 60.0 * 60.0 * 1000.0;

bool PumpUntilDone (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

juce::File LogFolder()
{
    return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane");
}

juce::String ClientLogText()
{
    return LogFolder().getChildFile ("TrellaneTestClient.log").loadFileAsString();
}

juce::String DesignerLogText()
{
    return LogFolder().getChildFile ("Trellane.log").loadFileAsString();
}

// A bare tool run as a shell runs it: spawned without copying this large
// process (the framework's child process forks it, which costs milliseconds
// per tool that a bare run never pays), its output read to the end and the
// tool waited for at once.
bool RunTool (const juce::StringArray& command, juce::String* output = nullptr)
{
    int readEnd = -1;
    const pid_t child = SpawnWithOutputPipe (command, readEnd);
    if (child < 0)
        return false;

    juce::MemoryOutputStream text;
    char buffer[4096];
    for (;;)
    {
        const auto got = ::read (readEnd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.write (buffer, (size_t) got);
    }
    ::close (readEnd);
    int status = 0;
    pid_t answer;
    do
        answer = ::waitpid (child, &status, 0);
    while (answer < 0 && errno == EINTR);
    if (output != nullptr)
        *output = text.toString();
    return answer == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

double Median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double MillisecondOfDay (juce::Time time)
{
    return ((time.getHours() * 60.0 + time.getMinutes()) * 60.0 + time.getSeconds()) * 1000.0 + time.getMilliseconds();
}

// The time stamp ("HH:MM:SS.mmm ") of the first log line from the given
// character on that contains the text, as milliseconds of the day.
std::optional<double> StampOf (const juce::String& log, const juce::String& text, int from = 0)
{
    const int at = log.indexOf (from, text);
    if (at < 0)
        return {};
    const int lineStart = log.substring (0, at).lastIndexOfChar ('\n') + 1;
    const auto stamp = log.substring (lineStart, lineStart + 12);
    if (stamp.length() != 12 || stamp[2] != ':' || stamp[5] != ':' || stamp[8] != '.')
        return {};
    return ((stamp.substring (0, 2).getIntValue() * 60.0 + stamp.substring (3, 5).getIntValue()) * 60.0
            + stamp.substring (6, 8).getIntValue()) * 1000.0 + stamp.substring (9, 12).getIntValue();
}

// One step of the road, between two log lines (each in the designer's log
// or the client's).
struct TStep
{
    const char* name;
    bool fromClient;
    const char* from;
    bool toClient;
    const char* to;
};

// The steps in road order; each ends where the next begins. "edit" is the
// round's start, taken by this program's clock.
const TStep roadSteps[] = {
    { "save+prepare", false, nullptr, false, "Compile started" },
    { "javac", false, "Compile started", false, "jar command line: " },
    { "jar", false, "jar command line: ", false, "FinishRenderToModule: need to update bg" },
    { "module file", false, "FinishRenderToModule: need to update bg", false, "Launched debugger Client" },
    { "client start", false, "Launched debugger Client", true, "sending dmcHasLaunched" },
    { "settings", true, "sending dmcHasLaunched", true, "LaunchTestModeModule: fn = <" },
    { "module load", true, "LaunchTestModeModule: fn = <", true, "Loading test-mode settings to cabinet mgr & modules" },
    { "first sample", true, "Loading test-mode settings to cabinet mgr & modules", true, "first sample of " },
};
constexpr int numRoadSteps = (int) (sizeof (roadSteps) / sizeof (roadSteps[0]));

// The steps' durations of one round (negative where a line was missing).
std::vector<double> MeasureSteps (const juce::String& designerLog, const juce::String& clientLog, double roundStart)
{
    std::vector<double> durations;
    for (const auto& step : roadSteps)
    {
        auto from = step.from == nullptr ? std::optional<double> (roundStart)
                                         : StampOf (step.fromClient ? clientLog : designerLog, step.from);
        auto to = StampOf (step.toClient ? clientLog : designerLog, step.to);
        if (! from || ! to)
        {
            durations.push_back (-1.0);
            continue;
        }
        auto ms = *to - *from;
        if (ms < -msPerDay / 2)
            ms += msPerDay;   // the round crossed midnight
        durations.push_back (ms);
    }
    return durations;
}

juce::String StepsText (const std::vector<double>& durations)
{
    juce::StringArray parts;
    for (int i = 0; i < numRoadSteps; ++i)
        parts.add (juce::String (roadSteps[i].name) + " " + (durations[(size_t) i] < 0.0 ? juce::String ("-") : juce::String (juce::roundToInt (durations[(size_t) i]))));
    return parts.joinIntoString (", ");
}

juce::String BareStepsText (const std::vector<double>& durations)
{
    if (durations.size() != 3)
        return "-";
    return "javac " + juce::String (juce::roundToInt (durations[0])) + ", jar " + juce::String (juce::roundToInt (durations[1]))
         + ", java " + juce::String (juce::roundToInt (durations[2]));
}

int RunBenchmark (int rounds)
{
    const juce::String jdk (TRELLANE_JDK_HOME);
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    controller.SetJdkFolder (jdk);
    controller.SetTestClientExecutableForTest (TRELLANE_BENCHMARK_CLIENT);
    // The client opens the offline device it knows by this state.
    if (! controller.SetStoredAudioState ("<DEVICESETUP deviceType=\"Offline\" audioOutputDeviceName=\"Offline Shared\" "
                                          "audioInputDeviceName=\"Offline Shared\" audioDeviceRate=\"48000.0\" "
                                          "audioDeviceBufferSize=\"512\"/>"))
        return 2;
    controller.showRoadWarning = [] (const juce::String& title, const juce::String&)
    {
        std::fprintf (stderr, "warning: %s\n", title.toRawUTF8());
    };
    if (! PumpUntilDone ([&] { return controller.javacVersion.isNotEmpty(); }, 60000))
        return 2;

    auto* pane = controller.GetSourcePaneComponent();
    auto& pipeline = pane->GetBuildPipeline();
    auto& source = pane->GetModuleSourceEditor()->GetDocument();
    auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("edit-to-sound");
    root.deleteRecursively();
    root.createDirectory();
    if (! controller.SaveProjectToFile (root.getChildFile ("bench.obxm").getFullPathName()))
        return 3;

    auto lineWith = [&source] (const juce::String& text)
    {
        for (int i = 0; i < source.getNumLines(); ++i)
            if (source.getLine (i).contains (text))
                return i;
        return -1;
    };
    // The module logs its first sample once; the edit of each round is the
    // one line that names the round.
    int processLine = -1;
    for (int i = 0; i < source.getNumLines() && processLine < 0; ++i)
        if (source.getLine (i).startsWith ("public void ProcessSample()"))
            processLine = i;
    if (processLine < 0 || ! source.getLine (processLine + 2).contains ("add your own code here"))
        return 4;
    source.insertText (COmbrixCodeDocument::Position (source, processLine + 3, 0),
                       "   if (! firstSampleLogged) { firstSampleLogged = true; Log (\"first sample of \" + roundName); }\n");
    const auto userLine = lineWith ("Add your own variables and functions here");
    if (userLine < 0)
        return 4;
    source.insertText (COmbrixCodeDocument::Position (source, userLine + 1, 0),
                       "    boolean firstSampleLogged = false;\n    String roundName = \"\";\n");
    const auto roundLine = userLine + 2;

    // The tools and the class path the road's build uses.
    const auto sdkJar = pipeline.GetSdkJarPath();
    const auto javac = pipeline.GetJavaToolPath ("javac");
    const auto jarTool = pipeline.GetJavaToolPath ("jar");
    const auto java = pipeline.GetJavaToolPath ("java");

    // The baseline's harness, compiled once: loads the class from the jar.
    auto harnessFolder = root.getChildFile ("harness");
    harnessFolder.createDirectory();
    harnessFolder.getChildFile ("Harness.java").replaceWithText (
        "public class Harness {\n"
        "    public static void main (String[] args) throws Exception {\n"
        "        Class<?> c = Class.forName (args[0], true, Harness.class.getClassLoader());\n"
        "        System.out.println (\"loaded \" + c.getName());\n"
        "    }\n"
        "}\n");
    if (! RunTool ({ javac, "-d", harnessFolder.getFullPathName(), harnessFolder.getChildFile ("Harness.java").getFullPathName() }))
        return 5;

    // The road's side of a round: the saved edit until the first sample.
    auto runRoad = [&] (const juce::String& roundText, double& roadMs, std::vector<double>& steps) -> int
    {
        LogFolder().getChildFile ("TrellaneTestClient.log").deleteFile();
        const int designerLogStart = DesignerLogText().length();
        const auto roundStartOfDay = MillisecondOfDay (juce::Time::getCurrentTime());
        const auto roadStart = juce::Time::getMillisecondCounterHiRes();
        if (! controller.PerformMenuItem (CommandIds::buildRun))
            return 6;
        if (! PumpUntilDone ([&] { return ClientLogText().contains ("first sample of " + roundText); }, 120000))
        {
            std::fprintf (stderr, "the test client did not play the module\n%s\n", ClientLogText().toRawUTF8());
            return 7;
        }
        roadMs = juce::Time::getMillisecondCounterHiRes() - roadStart;
        steps = MeasureSteps (DesignerLogText().substring (designerLogStart), ClientLogText(), roundStartOfDay);

        // Stop the run and let the client go before the next step.
        controller.PerformMenuItem (CommandIds::buildRun);
        PumpUntilDone ([&] { return controller.GetTestClientProcess() == nullptr || ! controller.GetTestClientProcess()->IsRunning(); }, 30000);
        return 0;
    };

    // The bare side: the same source through javac, jar and a JVM.
    auto runBare = [&] (int round, double& bareMs, std::vector<double>& bareSteps) -> int
    {
        auto work = root.getChildFile ("bare" + juce::String (round));
        auto classes = work.getChildFile ("classes");
        classes.createDirectory();
        const auto className = controller.GetModuleClassName();
        auto javaFile = work.getChildFile (className + ".java");
        javaFile.replaceWithText (source.getAllContent());
        const auto jar = work.getChildFile ("module.jar").getFullPathName();
        const auto qualified = controller.GetModulePackageName() + "." + className;

        juce::StringArray compile { javac };
        compile.addArray (CBuildPipeline::MakeCompilerOptions (false, controller.GetShowCompilerWarnings(),
                                                               controller.GetShowVerboseCompilerOutput(),
                                                               controller.javacVersion, sdkJar, classes.getFullPathName()));
        compile.add (javaFile.getFullPathName());

        juce::String printed;
        const auto bareStart = juce::Time::getMillisecondCounterHiRes();
        bool bareOk = RunTool (compile);
        const auto compiled = juce::Time::getMillisecondCounterHiRes();
        bareOk = bareOk && RunTool ({ jarTool, "cvf", jar, "-C", classes.getFullPathName(), "." });
        const auto packed = juce::Time::getMillisecondCounterHiRes();
        bareOk = bareOk && RunTool ({ java, "-cp", sdkJar + ":" + jar + ":" + harnessFolder.getFullPathName(),
                                      "Harness", qualified }, &printed);
        const auto loaded = juce::Time::getMillisecondCounterHiRes();
        bareMs = loaded - bareStart;
        bareSteps = { compiled - bareStart, packed - compiled, loaded - packed };
        if (! bareOk || ! printed.contains ("loaded " + qualified))
        {
            std::fprintf (stderr, "the bare road failed: %s\n", printed.toRawUTF8());
            return 8;
        }
        return 0;
    };

    std::vector<double> roadTimes, bareTimes, ratios;
    std::vector<std::vector<double>> stepTimes ((size_t) numRoadSteps), bareStepTimes (3);
    for (int round = 0; round <= rounds; ++round)
    {
        // The one-line edit, saved with the project by the road's save.
        const auto roundText = "round " + juce::String (round);
        source.deleteSection (COmbrixCodeDocument::Position (source, roundLine, 0),
                              COmbrixCodeDocument::Position (source, roundLine + 1, 0));
        source.insertText (COmbrixCodeDocument::Position (source, roundLine, 0),
                           "    String roundName = \"" + roundText + "\";\n");

        double roadMs = 0.0, bareMs = 0.0;
        std::vector<double> steps, bareSteps;
        const bool roadFirst = round % 2 == 0;
        for (int side = 0; side < 2; ++side)
        {
            const int failed = (side == 0) == roadFirst ? runRoad (roundText, roadMs, steps) : runBare (round, bareMs, bareSteps);
            if (failed != 0)
                return failed;
        }

        // The first round warms both roads up and is not counted.
        const double ratio = bareMs > 0.0 ? roadMs / bareMs : 0.0;
        std::printf ("round %d (%s first): road %.0f ms, bare %.0f ms, ratio %.2f%s\n    road steps (ms): %s\n"
                     "    bare steps (ms): %s\n", round, roadFirst ? "road" : "bare", roadMs, bareMs, ratio,
                     round == 0 ? " (warm-up)" : "", StepsText (steps).toRawUTF8(), BareStepsText (bareSteps).toRawUTF8());
        std::fflush (stdout);
        if (round == 0)
            continue;
        roadTimes.push_back (roadMs);
        bareTimes.push_back (bareMs);
        ratios.push_back (ratio);
        for (int i = 0; i < numRoadSteps; ++i)
            if (steps[(size_t) i] >= 0.0)
                stepTimes[(size_t) i].push_back (steps[(size_t) i]);
        for (size_t i = 0; i < bareSteps.size(); ++i)
            bareStepTimes[i].push_back (bareSteps[i]);
    }

    std::vector<double> stepMedians;
    for (auto& times : stepTimes)
        stepMedians.push_back (times.empty() ? -1.0 : Median (times));
    std::vector<double> bareStepMedians;
    for (auto& times : bareStepTimes)
        bareStepMedians.push_back (Median (times));
    std::printf ("road steps, medians of %d rounds (ms): %s\n", rounds, StepsText (stepMedians).toRawUTF8());
    std::printf ("bare steps, medians of %d rounds (ms): %s\n", rounds, BareStepsText (bareStepMedians).toRawUTF8());
    std::printf ("road %.0f ms, bare javac+jar+java %.0f ms (medians)\n", Median (roadTimes), Median (bareTimes));
    std::printf ("edit to sound (headline): median of %d per-round ratios road/bare %.2f (goal <= 1.1)\n", rounds,
                 Median (ratios));
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    if (! DisplayCheck::RequireDisplay (argv[0], DisplayCheck::TestProgramAdvice()))
        return DisplayCheck::noDisplayExitStatus;
    // A home, configuration and temporary folder of its own, which the test
    // client it starts shares.
    char pattern[] = "/tmp/trellane-bench-XXXXXX";
    const char* made = ::mkdtemp (pattern);
    if (made == nullptr)
        return 2;
    juce::File benchRoot (made);
    for (auto* sub : { "home/.config", "tmp" })
        benchRoot.getChildFile (sub).createDirectory();
    ::setenv ("HOME", benchRoot.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", benchRoot.getChildFile ("home/.config").getFullPathName().toRawUTF8(), 1);
    ::setenv ("TMPDIR", benchRoot.getChildFile ("tmp").getFullPathName().toRawUTF8(), 1);

    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        status = RunBenchmark (argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : defaultRounds);
        juce::DeletedAtShutdown::deleteAll();
    }
    benchRoot.deleteRecursively();
    return status;
}
