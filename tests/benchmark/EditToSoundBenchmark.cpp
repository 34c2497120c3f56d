// Measures the author's round trip from a saved one-line edit of a user
// section to the test client playing the rebuilt module: the test-mode road
// of a designer window in this process (save, javac, jar, module file, a test
// client started over the pipe, its settings, the module loaded and the audio
// started) until the module's first sample, which it logs through the SDK;
// the line is read from the client's log. The client plays on the offline
// device, run at a sound card's pace. The baseline, in the same run, is a
// bare javac + jar + java of the same source, whose harness loads the class
// from the jar and prints a line. Prints both medians and their ratio.
//
//   edit_to_sound_benchmark [rounds]     (needs DISPLAY)

#include "app/shell/CMainWindow.h"
#include "app/shell/CommandIds.h"
#include "platform/PlatformFolders.h"
#include "source/CSourcePane.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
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

juce::String ClientLogText()
{
    return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane")
        .getChildFile ("TrellaneTestClient.log").loadFileAsString();
}

bool RunTool (const juce::StringArray& command, juce::String* output = nullptr)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return false;
    auto text = process.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    return process.waitForProcessToFinish (120000) && process.getExitCode() == 0;
}

double Median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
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
    if (! RunTool ({ jdk + "/bin/javac", "-d", harnessFolder.getFullPathName(), harnessFolder.getChildFile ("Harness.java").getFullPathName() }))
        return 5;

    std::vector<double> roadTimes, bareTimes;
    for (int round = 0; round <= rounds; ++round)
    {
        // The one-line edit, saved with the project by the road's save.
        const auto roundText = "round " + juce::String (round);
        source.deleteSection (COmbrixCodeDocument::Position (source, roundLine, 0),
                              COmbrixCodeDocument::Position (source, roundLine + 1, 0));
        source.insertText (COmbrixCodeDocument::Position (source, roundLine, 0),
                           "    String roundName = \"" + roundText + "\";\n");

        PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane").getChildFile ("TrellaneTestClient.log").deleteFile();
        const auto roadStart = juce::Time::getMillisecondCounterHiRes();
        if (! controller.PerformMenuItem (CommandIds::buildRun))
            return 6;
        if (! PumpUntilDone ([&] { return ClientLogText().contains ("first sample of " + roundText); }, 120000))
        {
            std::fprintf (stderr, "the test client did not play the module\n%s\n", ClientLogText().toRawUTF8());
            return 7;
        }
        const auto roadMs = juce::Time::getMillisecondCounterHiRes() - roadStart;

        // Stop the run and let the client go before the next round.
        controller.PerformMenuItem (CommandIds::buildRun);
        PumpUntilDone ([&] { return controller.GetTestClientProcess() == nullptr || ! controller.GetTestClientProcess()->IsRunning(); }, 30000);

        // The bare road for the same source.
        auto work = root.getChildFile ("bare" + juce::String (round));
        auto classes = work.getChildFile ("classes");
        classes.createDirectory();
        const auto className = controller.GetModuleClassName();
        auto javaFile = work.getChildFile (className + ".java");
        javaFile.replaceWithText (source.getAllContent());
        const auto jar = work.getChildFile ("module.jar").getFullPathName();
        const auto qualified = controller.GetModulePackageName() + "." + className;
        juce::String printed;
        const auto bareStart = juce::Time::getMillisecondCounterHiRes();
        const bool bareOk = RunTool ({ jdk + "/bin/javac", "-nowarn", "-encoding", "UTF-8", "-cp", TRELLANE_SDK_JAR,
                                       "-d", classes.getFullPathName(), javaFile.getFullPathName() })
                            && RunTool ({ jdk + "/bin/jar", "cf", jar, "-C", classes.getFullPathName(), "." })
                            && RunTool ({ jdk + "/bin/java", "-cp",
                                          juce::String (TRELLANE_SDK_JAR) + ":" + jar + ":" + harnessFolder.getFullPathName(),
                                          "Harness", qualified }, &printed);
        const auto bareMs = juce::Time::getMillisecondCounterHiRes() - bareStart;
        if (! bareOk || ! printed.contains ("loaded " + qualified))
        {
            std::fprintf (stderr, "the bare road failed: %s\n", printed.toRawUTF8());
            return 8;
        }

        // The first round warms both roads up and is not counted.
        std::printf ("round %d: road %.0f ms, bare %.0f ms%s\n", round, roadMs, bareMs, round == 0 ? " (warm-up)" : "");
        if (round > 0)
        {
            roadTimes.push_back (roadMs);
            bareTimes.push_back (bareMs);
        }
    }

    const auto road = Median (roadTimes), bare = Median (bareTimes);
    std::printf ("edit to sound: road %.0f ms, bare javac+jar+java %.0f ms, ratio %.2f (goal <= 1.2)\n", road, bare,
                 bare > 0.0 ? road / bare : 0.0);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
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
        status = RunBenchmark (argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 3);
        juce::DeletedAtShutdown::deleteAll();
    }
    benchRoot.deleteRecursively();
    return status;
}
