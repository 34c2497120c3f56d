// The author's whole test run with real processes: a designer window in this
// process, driven by the display's own pointer where the author uses the
// mouse, with the installed JDK's javac and jar; and its test client, a
// second process with its own JVM, started over the private pipe. The client
// plays through the offline audio device run at a sound card's pace, which
// writes every block it plays to a file that the test reads.

#include "app/shell/CMainWindow.h"
#include "app/shell/CProjectPrompts.h"
#include "app/shell/CommandIds.h"
#include "designer/controls/CControlsPane.h"
#include "designer/controls/CEditableContinuousControl.h"
#include "designer/controls/CEditableControl.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "debugger/views/COutputPane.h"
#include "platform/PlatformFolders.h"
#include "source/CSourcePane.h"
#include "support/TestSupport.h"
#include "support/XConnection.h"
#include <X11/Xutil.h>
#include "support/audio/RealTimeOfflineDevice.h"
#include "ui/lists/CIxoListbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <set>

namespace
{
juce::File RoadE2ELogFile (const char* name)
{
    return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane").getChildFile (name);
}

juce::String RoadE2EClientLog() { return RoadE2ELogFile ("TrellaneTestClient.log").loadFileAsString(); }
juce::String RoadE2EDesignerLog() { return RoadE2ELogFile ("Trellane.log").loadFileAsString(); }

// The process id of this test's own client: the program started in a client
// role by this process (other test programs run clients beside it).
int RoadE2EClientPid (const juce::String& executable) { return TestSupport::FindChildProcess (executable, "_CLIENT"); }

void RoadE2EPump (int ms) { TestSupport::PumpUntil ([] { return false; }, ms); }

// A press of the display's pointer at one screen point, a drag in steps to
// another, a release, and time for the program to take it in. The pauses pace
// the gesture as a hand does; they wait for nothing.
bool RoadE2EPointerDrag (juce::Point<int> from, juce::Point<int> to, int steps, int stepMs, int settleMs)
{
    auto move = [] (juce::Point<int> p) { return TestSupport::RunXdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) }); };
    bool ok = move (from) && TestSupport::RunXdotool ({ "mousedown", "1" });
    RoadE2EPump (stepMs);
    for (int i = 1; ok && i <= steps; ++i)
    {
        ok = move (from + (to - from) * i / steps);
        RoadE2EPump (stepMs);
    }
    ok = ok && TestSupport::RunXdotool ({ "mouseup", "1" });
    RoadE2EPump (settleMs);
    return ok;
}

// The root mean square of one channel of interleaved frames.
double RoadE2ERms (const std::vector<float>& frames, int channels, int channel)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = (size_t) channel; i < frames.size(); i += (size_t) channels, ++count)
        sum += (double) frames[i] * (double) frames[i];
    return count > 0 ? std::sqrt (sum / (double) count) : 0.0;
}

// The save question is answered yes, and save as gets the test's file.
struct TRoadE2EPrompts : public CProjectPrompts
{
    juce::File saveAs;
    juce::StringArray asked, errors;

    int AskYesNoCancel (const juce::String& title, const juce::String&) override { asked.add (title); return 1; }
    bool AskYesNo (const juce::String& title, const juce::String&) override { asked.add (title); return true; }
    int AskAboutChangedFile (const juce::String& title, const juce::String&) override { asked.add (title); return 0; }
    void ShowError (const juce::String& title, const juce::String& message) override { errors.add (title + ": " + message); }
    juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return {}; }
    juce::File ChooseFileToSave (const juce::String& title, const juce::File&, const juce::String&) override
    {
        asked.add (title);
        return saveAs;
    }
};

class RoadEndToEndTest : public ::testing::Test
{
protected:
    static constexpr int channels = 2;

    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";
        if (! TestSupport::RunXdotool ({ "version" }))
            GTEST_SKIP() << "needs xdotool";

        // Each test starts from the designer's default settings.
        RoadE2ELogFile ("Ombrix Trellane.settings").deleteFile();
        folder = TestSupport::GetTestRoot().getChildFile ("road-e2e")
                     .getChildFile (::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder.deleteRecursively();
        folder.createDirectory();
        capture = folder.getChildFile ("client-output.f32");
        ::setenv (trellane_test::RealTimeOfflineDevice::captureVariable, capture.getFullPathName().toRawUTF8(), 1);
        prompts.saveAs = folder.getChildFile ("EndToEnd.obxm");

        OpenDesigner ({});
    }

    // A designer window as the program starts it, with this command line.
    void OpenDesigner (const juce::String& commandLine)
    {
        window.reset();
        window = std::make_unique<CMainWindow> ("Ombrix Trellane", commandLine, juce::StringArray());
        window->setBounds (0, 0, 1500, 1000);
        window->setVisible (true);
        auto& controller = Controller();
        controller.SetJdkFolder (TRELLANE_TEST_JDK_HOME);
        controller.showRoadWarning = [this] (const juce::String& title, const juce::String&) { warnings.add (title); };
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.javacVersion.isNotEmpty(); }, 60000));
    }

    void TearDown() override
    {
        // A client still running is asked to end before it is forced to.
        for (auto* executable : { TRELLANE_OFFLINE_CLIENT, TRELLANE_EXECUTABLE })
            if (auto pid = RoadE2EClientPid (executable); pid > 0)
            {
                ::kill (pid, SIGTERM);
                if (! TestSupport::PumpUntil ([&] { return RoadE2EClientPid (executable) < 0; }, 10000))
                    ::kill (pid, SIGKILL);
            }
        window.reset();
        ::unsetenv (trellane_test::RealTimeOfflineDevice::captureVariable);
        folder.deleteRecursively();
    }

    CMainInterface& Controller() { return window->GetMainInterface(); }
    CEditableModule& Module() { return *Controller().GetModule(); }
    COmbrixCodeDocument& Source() { return Controller().GetSourcePaneComponent()->GetModuleSourceEditor()->GetDocument(); }

    // The client plays through the offline device.
    void UseOfflineClient()
    {
        auto& controller = Controller();
        controller.SetTestClientExecutableForTest (TRELLANE_OFFLINE_CLIENT);
        ASSERT_TRUE (controller.SetStoredAudioState ("<DEVICESETUP deviceType=\"Offline\" audioOutputDeviceName=\"Offline Shared\" "
                                                     "audioInputDeviceName=\"Offline Shared\" audioDeviceRate=\"48000.0\" "
                                                     "audioDeviceBufferSize=\"512\"/>"));
    }

    // The row of the palette list that shows the kind.
    CIxoListBoxItem* PaletteRow (CControlsPane& pane, int row)
    {
        std::function<CIxoListBoxItem* (juce::Component&)> find = [&] (juce::Component& c) -> CIxoListBoxItem*
        {
            if (auto* item = dynamic_cast<CIxoListBoxItem*> (&c))
                if (item->row == row && item->isShowing())
                    return item;
            for (auto* child : c.getChildren())
                if (auto* found = find (*child))
                    return found;
            return nullptr;
        };
        return find (pane.GetList());
    }

    // Drags the palette row of a kind with the display's pointer and drops it
    // at a point of the module.
    bool DropFromPalette (int typeId, juce::Point<int> inModule)
    {
        auto* pane = dynamic_cast<CControlsPane*> (Controller().GetControlsPaneHolder());
        if (pane == nullptr)
            return false;
        int row = -1;
        for (int r = 0; r < pane->GetList().GetModel()->getNumRows() && row < 0; ++r)
            if (pane->GetControlTypeIndex (pane->GetList().GetModel()->GetItemId (r)) == typeId)
                row = r;
        if (row < 0)
            return false;
        pane->GetList().scrollToEnsureRowIsOnscreen (row);
        RoadE2EPump (100);
        auto* item = PaletteRow (*pane, row);
        if (item == nullptr)
            return false;
        return RoadE2EPointerDrag (item->localPointToGlobal (item->getLocalBounds().getCentre()),
                                   Module().localPointToGlobal (inModule), 10, 40, 300);
    }

    CEditableControl* ControlOfType (int typeId)
    {
        for (auto* control : Module().GetControls())
            if (control->GetControlType() == typeId)
                return control;
        return nullptr;
    }

    int LineWith (const juce::String& text, int from = 0)
    {
        for (int i = from; i < Source().getNumLines(); ++i)
            if (Source().getLine (i).contains (text))
                return i;
        return -1;
    }

    // Inserts lines before a line of the module source, as the author types them.
    void InsertBefore (int line, const juce::String& text)
    {
        Source().insertText (COmbrixCodeDocument::Position (Source(), line, 0), text);
    }

    // Test mode from idle until the client has put the module under test
    // into its rack and started its audio.
    void StartRun()
    {
        RoadE2ELogFile ("TrellaneTestClient.log").deleteFile();
        capture.deleteFile();
        ASSERT_TRUE (Controller().PerformMenuItem (CommandIds::buildRun));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return RoadE2EDesignerLog().contains ("Launched debugger Client"); }, 120000))
            << RoadE2EDesignerLog() << warnings.joinIntoString ("\n");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return RoadE2EClientLog().contains ("Loading test-mode settings to cabinet mgr & modules"); }, 60000))
            << RoadE2EClientLog();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return RoadE2EClientLog().contains ("Enter EnableChosenMIDIDevices"); }, 30000))
            << RoadE2EClientLog();
    }

    // Stops the run from the designer and waits for the client to go.
    void StopRun (const juce::String& executable)
    {
        ASSERT_TRUE (Controller().PerformMenuItem (CommandIds::buildRun));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return RoadE2EClientPid (executable) < 0; }, 30000)) << RoadE2EClientLog();
        EXPECT_EQ (2, Controller().GetTestModePhase());
    }

    // The last frames the client played, once at least that many are there.
    std::vector<float> LastFrames (int frames)
    {
        std::vector<float> samples;
        const auto bytes = (juce::int64) (frames * channels * (int) sizeof (float));
        if (! TestSupport::PumpUntil ([&] { return capture.getSize() >= bytes; }, 20000))
            return samples;
        juce::FileInputStream in (capture);
        const auto whole = (in.getTotalLength() / (juce::int64) (channels * sizeof (float))) * (juce::int64) (channels * sizeof (float));
        in.setPosition (whole - bytes);
        samples.resize ((size_t) (frames * channels));
        in.read (samples.data(), (int) bytes);
        return samples;
    }

    // The client's main window, raised, and its place on the screen.
    juce::Rectangle<int> RaiseClientWindow (int pid)
    {
        XConnection x;
        std::vector<Window> mapped;
        if (x.display == nullptr
            || ! TestSupport::PumpUntil ([&] { mapped = x.MappedWindowsOf (pid); return ! mapped.empty(); }, 20000))
            return {};
        TestSupport::RunXdotool ({ "windowraise", juce::String ((juce::int64) mapped.back()) });
        RoadE2EPump (1000);
        return x.SizeOf (mapped.back());
    }

    // A press, a drag in steps and a release of the display's pointer,
    // between two points of the client's window.
    bool DragInClient (juce::Rectangle<int> window, juce::Point<int> from, juce::Point<int> to)
    {
        return RoadE2EPointerDrag (window.getPosition() + from, window.getPosition() + to, 12, 60, 500);
    }

    // Where the client draws a control of the module under test: the module
    // stands beside the test-signal module, at this place of the client's
    // first window, and its controls where the designer placed them.
    static constexpr int clientModuleX = 415, clientModuleY = 91;
    juce::Point<int> ClientPointOf (CEditableControl& control)
    {
        return juce::Point<int> (clientModuleX, clientModuleY) + control.GetRuntimeComponent()->getBounds().getCentre();
    }

    // Places of the test-signal module's jacks in the client's first window.
    static juce::Point<int> TestSignalOut() { return { 300, 353 }; }
    static juce::Point<int> ToHostLeft() { return { 340, 413 }; }

    // The level of the last half second the client played, once it has
    // settled: two looks a little apart agree (a loaded machine may still be
    // playing blocks from before the last change at the first look).
    double LevelNow()
    {
        RoadE2EPump (700);
        auto level = RoadE2ERms (LastFrames (24000), channels, 0);
        for (int look = 0; look < 20; ++look)
        {
            RoadE2EPump (300);
            const auto next = RoadE2ERms (LastFrames (24000), channels, 0);
            const auto settled = std::abs (next - level) <= 0.005 * std::max (next, level);
            level = next;
            if (settled)
                break;
        }
        return level;
    }

    // The pixels of an area of the client's window, and how many of two
    // looks differ clearly (a knob's ring of light flickers by a shade).
    static std::vector<juce::uint32> PixelsOfClient (int pid, juce::Rectangle<int> area)
    {
        std::vector<juce::uint32> pixels;
        XConnection x;
        std::vector<Window> mapped;
        if (x.display == nullptr || (mapped = x.MappedWindowsOf (pid)).empty())
            return pixels;
        if (auto* image = XGetImage (x.display, mapped.back(), area.getX(), area.getY(), (unsigned) area.getWidth(),
                                     (unsigned) area.getHeight(), AllPlanes, ZPixmap))
        {
            for (int y = 0; y < area.getHeight(); ++y)
                for (int px = 0; px < area.getWidth(); ++px)
                    pixels.push_back ((juce::uint32) XGetPixel (image, px, y));
            XDestroyImage (image);
        }
        return pixels;
    }

    static int DifferingPixels (const std::vector<juce::uint32>& a, const std::vector<juce::uint32>& b)
    {
        if (a.size() != b.size() || a.empty())
            return -1;
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : { 0, 8, 16 })
                if (std::abs ((int) ((a[i] >> shift) & 0xff) - (int) ((b[i] >> shift) & 0xff)) > 48)
                {
                    ++count;
                    break;
                }
        return count;
    }

    // How many colours the client shows in an area: a control drawn with
    // its skin has its shading, a bare panel or a flat disc a colour or two.
    static size_t ShadesIn (const std::vector<juce::uint32>& pixels)
    {
        return std::set<juce::uint32> (pixels.begin(), pixels.end()).size();
    }

    // How many pixels differ clearly from a colour.
    static int PixelsUnlike (const std::vector<juce::uint32>& pixels, juce::uint32 colour)
    {
        int count = 0;
        for (auto pixel : pixels)
            for (int shift : { 0, 8, 16 })
                if (std::abs ((int) ((pixel >> shift) & 0xff) - (int) ((colour >> shift) & 0xff)) > 12)
                {
                    ++count;
                    break;
                }
        return count;
    }

    juce::StringArray OutputRows()
    {
        juce::StringArray rows;
        if (auto* pane = Controller().GetOutputPane())
            for (int i = 0; i < pane->GetNumOutputRows(); ++i)
                rows.add (pane->GetOutputItemText (i));
        return rows;
    }

    // A picture of the client's window as the display shows it.
    void SaveClientScreenshot (int pid, const char* name)
    {
        XConnection x;
        std::vector<Window> mapped;
        if (x.display == nullptr
            || ! TestSupport::PumpUntil ([&] { mapped = x.MappedWindowsOf (pid); return ! mapped.empty(); }, 20000))
            return;
        const auto frame = x.SizeOf (mapped.back());
        TestSupport::RunXdotool ({ "windowraise", juce::String ((juce::int64) mapped.back()) });
        RoadE2EPump (1500);
        TestSupport::ShootScreenArea (frame, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile (name));
    }

    // A picture of the topmost window of the client (an open menu).
    static void SaveMenuScreenshot (XConnection& x, int pid, const char* name)
    {
        const auto mapped = x.MappedWindowsOf (pid);
        if (mapped.empty())
            return;
        const auto frame = x.SizeOf (mapped.back());
        TestSupport::ShootScreenArea (frame, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile (name));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TRoadE2EPrompts prompts;
    ScopedProjectPrompts installedPrompts { prompts };
    std::unique_ptr<CMainWindow> window;
    juce::File folder, capture;
    juce::StringArray warnings;
};
} // namespace

// The author's whole road: a new module; a knob, an input jack and an output
// jack dropped from the palette with the pointer; the author's code in Notify
// and ProcessSample; the build with the save question answered; test mode;
// in the client, cables drawn with the pointer from a test signal into the
// module and from the module to the host, and the knob turned to two places,
// with the level the client plays following the gain the knob sent; the stop
// brings both cables and the knob's value into the project, and the next run
// plays through the restored cables with the knob where it was left.
TEST_F (RoadEndToEndTest, AModuleDesignedFromThePaletteBuildsAndPlaysInTheClient)
{
    UseOfflineClient();
    auto& controller = Controller();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::fileNew));
    RoadE2EPump (300);
    ASSERT_EQ (0, Module().GetControls().size());

    // Knob, voltage input and voltage output, as the palette names them.
    const int knobType = 1, inputType = 7, outputType = 8;
    ASSERT_TRUE (DropFromPalette (knobType, { 60, 80 }));
    ASSERT_TRUE (DropFromPalette (inputType, { 40, 220 }));
    ASSERT_TRUE (DropFromPalette (outputType, { 105, 220 }));
    auto* knob = ControlOfType (knobType);
    auto* input = ControlOfType (inputType);
    auto* output = ControlOfType (outputType);
    ASSERT_NE (knob, nullptr) << "the knob was not dropped";
    ASSERT_NE (input, nullptr) << "the input jack was not dropped";
    ASSERT_NE (output, nullptr) << "the output jack was not dropped";
    EXPECT_EQ (3, Module().GetControls().size());
    EXPECT_TRUE (controller.IsProjectModified());
    juce::File (TRELLANE_SCREENSHOT_DIR).createDirectory();
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "road-e2e-designer.png",
                                  controller.createComponentSnapshot (controller.getLocalBounds(), true));

    // The author's code: the knob sets the gain (and writes down each value
    // it hears, for the test), the output is the input times the gain.
    const auto gains = folder.getChildFile ("gains.txt");
    const auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0) << Source().getAllContent();
    InsertBefore (userLine + 1, "    double gain = 1.0;\n");
    const auto knobCase = LineWith ("case Knob_Changed:");
    ASSERT_GE (knobCase, 0);
    ASSERT_TRUE (Source().getLine (knobCase + 1).trim() == "{") << Source().getLine (knobCase + 1);
    InsertBefore (knobCase + 2, "            if (component == " + knob->GetVariableName() + ")\n"
                                "            {\n"
                                "                gain = doubleValue;\n"
                                "                try { java.nio.file.Files.writeString(java.nio.file.Path.of(\""
                                    + gains.getFullPathName() + "\"), doubleValue + \"\\n\", "
                                    "java.nio.file.StandardOpenOption.CREATE, java.nio.file.StandardOpenOption.APPEND); }\n"
                                "                catch (java.io.IOException e) {}\n"
                                "            }\n");
    const auto process = LineWith ("public void ProcessSample()");
    ASSERT_GE (process, 0);
    const auto processUser = LineWith ("add your own code here", process);
    ASSERT_GT (processUser, process);
    InsertBefore (processUser + 1, "        " + output->GetVariableName() + ".SetValue(" + input->GetVariableName() + ".GetValue() * gain);\n");

    // Build and test mode: the unnamed project is saved first.
    RoadE2EPump (100);
    StartRun();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE (prompts.saveAs.existsAsFile()) << "saved before the build";
    EXPECT_EQ (controller.GetProjectPath(), prompts.saveAs.getFullPathName());
    EXPECT_FALSE (controller.IsProjectModified());
    EXPECT_EQ (1, controller.GetTestModePhase());
    EXPECT_TRUE (RoadE2EClientLog().contains ("CTestModeModule::Load returns 1")) << RoadE2EClientLog();
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
    EXPECT_FALSE (RoadE2EClientLog().contains ("No audio output device could be opened"));

    // The client plays: a second of what it sends to its device is read.
    const auto frames = LastFrames (48000);
    ASSERT_EQ ((size_t) (48000 * channels), frames.size()) << "the client's device wrote no samples";
    for (auto sample : frames)
        ASSERT_TRUE (std::isfinite (sample));
    const auto grown = capture.getSize();
    RoadE2EPump (500);
    EXPECT_GT (capture.getSize(), grown) << "the device keeps playing";

    const auto pid = RoadE2EClientPid (TRELLANE_OFFLINE_CLIENT);
    ASSERT_GT (pid, 0);
    ASSERT_FALSE (RaiseClientWindow (pid).isEmpty());
    // Nothing is patched to the host yet: the client sends silence.
    EXPECT_LT (LevelNow(), 1.0e-6);
    SaveClientScreenshot (pid, "road-e2e-client.png");

    // The author's jacks are drawn with their skin, not as bare discs: the
    // middle of an author's jack matches the middle of a test-signal jack
    // drawn with a skin of the same kind far more than a flat grey disc does.
    const auto window = RaiseClientWindow (pid);
    const auto inputAt = ClientPointOf (*input), outputAt = ClientPointOf (*output);
    {
        const auto jackArea = juce::Rectangle<int> (16, 16).withCentre (inputAt);
        const auto pixels = PixelsOfClient (pid, jackArea);
        ASSERT_FALSE (pixels.empty());
        EXPECT_GT (ShadesIn (pixels), 4u) << "the author's input jack is drawn flat, without its skin";
    }

    // Cables with the pointer: a test signal into the module's input, and
    // the module's output to the host.
    ASSERT_TRUE (DragInClient (window, TestSignalOut(), inputAt));
    ASSERT_TRUE (DragInClient (window, outputAt, ToHostLeft()));
    SaveClientScreenshot (pid, "road-e2e-client-cabled.png");
    const auto unturned = LevelNow();
    EXPECT_GT (unturned, 1.0e-3) << "the sound does not pass from the test signal through the module to the host";

    // The knob turned to two places: the level follows the gain it sent.
    auto lastGain = [&]
    {
        const auto lines = juce::StringArray::fromLines (gains.loadFileAsString().trimEnd());
        return lines.isEmpty() ? -1.0 : lines[lines.size() - 1].getDoubleValue();
    };
    const auto knobAt = ClientPointOf (*knob);
    const auto knobArea = juce::Rectangle<int> (40, 40).withCentre (knobAt);
    const auto untouched = PixelsOfClient (pid, knobArea);
    ASSERT_TRUE (DragInClient (window, knobAt, knobAt + juce::Point<int> (0, 25)));
    const auto firstLevel = LevelNow();
    const auto firstGain = lastGain();
    const auto turned = PixelsOfClient (pid, knobArea);
    ASSERT_GT (DifferingPixels (turned, untouched), 40) << "the knob did not turn";
    ASSERT_TRUE (DragInClient (window, knobAt, knobAt + juce::Point<int> (0, 20)));
    const auto secondLevel = LevelNow();
    const auto secondGain = lastGain();
    SaveClientScreenshot (pid, "road-e2e-client-knob-turned.png");
    const auto finalKnob = PixelsOfClient (pid, knobArea);
    ASSERT_GT (firstGain, 0.02) << gains.loadFileAsString();
    ASSERT_GT (secondGain, 0.02) << gains.loadFileAsString();
    ASSERT_GT (std::abs (secondGain - firstGain), 0.05) << "the second turn moved the knob too little: " << gains.loadFileAsString();
    const auto expected = secondGain / firstGain;
    EXPECT_NEAR (secondLevel / firstLevel, expected, 0.05 * expected)
        << "levels " << firstLevel << " and " << secondLevel << " for gains " << firstGain << " and " << secondGain;

    // A right click on a jack opens the jack's menu, a new window of the
    // client, which Escape closes; it is not the module's menu, which a right
    // click on the module's bare panel opens.
    {
        XConnection x;
        ASSERT_NE (x.display, nullptr);
        auto menuAt = [&] (juce::Point<int> at, const char* screenshot)
        {
            juce::Rectangle<int> menu;
            const auto before = x.MappedWindowsOf (pid).size();
            if (! TestSupport::RunXdotool ({ "mousemove", juce::String (window.getX() + at.x), juce::String (window.getY() + at.y) })
                || ! TestSupport::RunXdotool ({ "click", "3" }))
                return menu;
            if (TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (pid).size() > before; }, 10000))
            {
                RoadE2EPump (300);
                menu = x.SizeOf (x.MappedWindowsOf (pid).back());
                if (screenshot != nullptr)
                    SaveMenuScreenshot (x, pid, screenshot);
            }
            TestSupport::RunXdotool ({ "key", "Escape" });
            EXPECT_TRUE (TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (pid).size() == before; }, 10000)) << "the menu stays";
            return menu;
        };
        const auto jackMenu = menuAt (inputAt, "road-e2e-client-jack-menu.png");
        const auto moduleMenu = menuAt (inputAt + juce::Point<int> (30, 60), nullptr);
        EXPECT_FALSE (jackMenu.isEmpty()) << "no menu opened on the jack";
        EXPECT_FALSE (moduleMenu.isEmpty()) << "no menu opened on the module";
        EXPECT_NE (jackMenu.getHeight(), moduleMenu.getHeight()) << "the jack opened the module's menu";
    }

    // The stop brings both cables and the knob's value back into the
    // project's test-mode state.
    StopRun (TRELLANE_OFFLINE_CLIENT);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return RoadE2EDesignerLog().contains ("Received dmcTestModeSettings from client"); }, 10000));
    const auto& state = *controller.GetTestModeState();
    const auto& tested = state.testModule;
    ASSERT_TRUE (tested.hasProperty (knob->GetVariableName())) << tested.toXmlString();
    EXPECT_NEAR ((double) tested[knob->GetVariableName()], secondGain, 1.0e-6) << tested.toXmlString();
    const auto moduleId = juce::String::toHexString (controller.GetTestModeModuleUUID().getRawData(), 16, 0);
    juce::StringArray patched;
    for (const auto& cable : state.testModeCables)
        for (auto end : { 1, 2 })
            if (cable["j" + juce::String (end) + "mod"].toString() == moduleId)
                patched.add (cable["mj" + juce::String (end) + "name"].toString());
    EXPECT_EQ (2, state.testModeCables.getNumChildren()) << state.testModeCables.toXmlString();
    EXPECT_EQ (2, patched.size()) << state.testModeCables.toXmlString();

    // The next run plays through the restored cables, with the knob where
    // the author left it.
    StartRun();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE (RoadE2EClientLog().contains ("LaunchTestModeModule: cable settings set")) << RoadE2EClientLog();
    EXPECT_FALSE (RoadE2EClientLog().contains ("Failed to connect cable")) << RoadE2EClientLog();
    const auto again = RoadE2EClientPid (TRELLANE_OFFLINE_CLIENT);
    ASSERT_GT (again, 0);
    ASSERT_FALSE (RaiseClientWindow (again).isEmpty());
    RoadE2EPump (500);
    EXPECT_LT (DifferingPixels (PixelsOfClient (again, knobArea), finalKnob), 10) << "the knob's value did not come back";
    const auto restoredLevel = LevelNow();
    EXPECT_NEAR (restoredLevel, secondLevel, 0.05 * secondLevel) << "the restored cables do not carry the sound";
    SaveClientScreenshot (again, "road-e2e-client-second-run.png");
    StopRun (TRELLANE_OFFLINE_CLIENT);
    EXPECT_TRUE (prompts.errors.isEmpty()) << prompts.errors.joinIntoString ("\n");
}

// A project of palette controls, opened when the designer starts (named on
// its command line) and from the recent list: the client draws each control
// with its skin.
TEST_F (RoadEndToEndTest, AProjectOpenedAtStartUpOrFromRecentHasEveryControlDrawnInTheClient)
{
    // Knob, slider, button and the two voltage jacks, as the palette names them.
    const int types[] = { 1, 2, 3, 7, 8 };
    const juce::Point<int> places[] = { { 60, 60 }, { 20, 130 }, { 90, 140 }, { 40, 230 }, { 105, 230 } };
    const auto project = folder.getChildFile ("Panel.obxm");
    {
        ASSERT_TRUE (Controller().PerformMenuItem (CommandIds::fileNew));
        for (size_t i = 0; i < std::size (types); ++i)
            ASSERT_NE (Module().AddNewControl (types[i], places[i], true, {}, false, false, true), nullptr) << types[i];
        ASSERT_TRUE (Controller().SaveProjectToFile (project.getFullPathName()));
    }

    enum class TWay { startUp, recent };
    const std::pair<TWay, const char*> ways[] = { { TWay::startUp, "opened at start-up" }, { TWay::recent, "opened from Recent" } };
    for (const auto& [way, name] : ways)
    {
        SCOPED_TRACE (name);
        if (way == TWay::startUp)
        {
            OpenDesigner (project.getFullPathName().quoted());
            // The project opens once the window has been painted.
            ASSERT_TRUE (TestSupport::PumpUntil (
                [&] { return Controller().GetProjectPath() == project.getFullPathName(); }, 60000));
        }
        else
        {
            OpenDesigner ({});
            Controller().AddRecentFile (project.getFullPathName());
            ASSERT_TRUE (Controller().PerformMenuItem (CommandIds::recentFilesFirst));
        }
        if (HasFatalFailure())
            return;
        ASSERT_EQ (Controller().GetProjectPath(), project.getFullPathName());
        ASSERT_EQ ((int) std::size (types), Module().GetControls().size());
        UseOfflineClient();
        StartRun();
        if (HasFatalFailure())
            return;
        const auto pid = RoadE2EClientPid (TRELLANE_OFFLINE_CLIENT);
        ASSERT_GT (pid, 0);
        ASSERT_FALSE (RaiseClientWindow (pid).isEmpty());
        SaveClientScreenshot (pid, way == TWay::startUp ? "road-e2e-client-start-up-project.png" : "road-e2e-client-recent-project.png");
        // Each control covers most of its middle with colours of its own,
        // unlike a bare place of the panel; a jack shows its skin's ring and
        // socket, not a flat disc.
        const auto bare = PixelsOfClient (pid, juce::Rectangle<int> (14, 14).withCentre ({ clientModuleX + 70, clientModuleY + 300 }));
        ASSERT_FALSE (bare.empty());
        for (auto* control : Module().GetControls())
        {
            const auto pixels = PixelsOfClient (pid, juce::Rectangle<int> (14, 14).withCentre (ClientPointOf (*control)));
            EXPECT_GT (PixelsUnlike (pixels, bare[0]), (int) pixels.size() / 2) << "control type " << control->GetControlType() << " is not drawn";
            if (control->GetControlType() == 7 || control->GetControlType() == 8)
                EXPECT_GT (ShadesIn (pixels), 4u) << "jack type " << control->GetControlType() << " is drawn flat, without its skin";
        }
        StopRun (TRELLANE_OFFLINE_CLIENT);
    }
}

// On a machine without a sound card or sound server, the program's own
// client finds no output device: the run still starts and the module is in
// the rack, and the designer's output pane says why there is no sound.
TEST_F (RoadEndToEndTest, WithoutAnAudioDeviceTheRunStartsAndTheOutputPaneSaysWhy)
{
    {
        juce::AudioDeviceManager probe;
        probe.initialise (0, 2, nullptr, true);
        if (probe.getCurrentAudioDevice() != nullptr)
            GTEST_SKIP() << "this machine has an audio output device";
    }
    auto& controller = Controller();
    controller.SetTestClientExecutableForTest (TRELLANE_EXECUTABLE);
    StartRun();
    if (HasFatalFailure())
        return;

    const juce::String told ("No audio output device could be opened (");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return OutputRows().joinIntoString ("\n").contains (told); }, 20000))
        << OutputRows().joinIntoString ("\n") << "\n-----\n" << RoadE2EDesignerLog().fromLastOccurrenceOf ("Launched debugger Client", true, false);
    int rows = 0;
    for (auto& row : OutputRows())
        if (row.startsWith (told))
        {
            ++rows;
            EXPECT_TRUE (row.contains ("ALSA") || row.contains ("JACK")) << row;
            EXPECT_TRUE (row.contains ("ProcessSample")) << row;
        }
    EXPECT_EQ (1, rows) << "one line";
    EXPECT_TRUE (RoadE2EClientLog().contains (told)) << "and the client's log";

    // The rest of the road works: the module is in the rack and the stop
    // brings the client's state back.
    EXPECT_TRUE (RoadE2EClientLog().contains ("CTestModeModule::Load returns 1"));
    EXPECT_EQ (1, controller.GetTestModePhase());
    StopRun (TRELLANE_EXECUTABLE);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return RoadE2EDesignerLog().contains ("Received dmcTestModeSettings from client"); }, 10000));
}

