#include "app/shell_window/ProjectWindowFixture.h"
#include "support/KnobsProject.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// A project of 20,000 controls opens in the designer's window the whole way,
// from the file to the window painted with the source in the editor, and
// opens from the command line once the window is shown.

namespace
{
// Ends the test program when the guarded work takes longer than the limit,
// so that a freeze fails the test instead of stopping the run.
class TWatchdog
{
public:
    TWatchdog (double seconds, const char* what)
        : watcher ([this, seconds, what]
          {
              std::unique_lock<std::mutex> lock (mutex);
              if (! finished.wait_for (lock, std::chrono::duration<double> (seconds), [this] { return done; }))
              {
                  std::fprintf (stderr, "FAILED: %s took longer than %.0f s\n", what, seconds);
                  std::fflush (stderr);
                  std::_Exit (1);
              }
          })
    {
    }

    ~TWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        finished.notify_all();
        watcher.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;
};

// A project of `count` knobs piled into a corner of the panel.
juce::File WriteKnobsProject (const juce::File& file, const juce::ValueTree& model, int count)
{
    TestSupport::WriteKnobsProject (file, model, count, [] (int i) { return juce::Point<int> ((i * 7) % 120, (i * 13) % 300); });
    return file;
}
}

class ManyControlsOpen : public ProjectWindowTest
{
protected:
    juce::ValueTree ModelKnob()
    {
        auto* knob = AddKnob (10, 10);
        return knob != nullptr ? knob->GetControlTree().createCopy() : juce::ValueTree();
    }

    // Opens the project through the designer's own command and waits for the
    // window painted with it and for the message loop to answer again.
    void OpenAndPaint (const juce::File& project)
    {
        Controller().OpenProject (project.getFullPathName(), false);
        const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true);
        EXPECT_FALSE (picture.isNull());
        bool answered = false;
        juce::MessageManager::callAsync ([&answered] { answered = true; });
        EXPECT_TRUE (TestSupport::PumpUntil ([&answered] { return answered; }, 60000));
    }
};

// The open's steps are linear or n log n: the watchdog's limit is a hundred
// times the whole open of 1,000 knobs measured first, where linear steps take
// twenty times and the pair scans that froze the window for minutes took some
// four hundred times. The limit scales with the build and the machine's load,
// so that it catches the old steps without timing the open.
TEST_F (ManyControlsOpen, TwentyThousandControlsOpenWithoutFreezing)
{
    ASSERT_TRUE (WaitUntilShowing());
    const auto model = ModelKnob();
    ASSERT_TRUE (model.isValid());
    const auto small = WriteKnobsProject (folder.getChildFile ("Thousand.obxm"), model, 1000);
    const auto large = WriteKnobsProject (folder.getChildFile ("Twenty.obxm"), model, 20000);

    // Twice, the longer counting: the first open also meets the fonts, the
    // skins and the files for the first time.
    double calibration = 0;
    for (int round = 0; round < 2; ++round)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        OpenAndPaint (small);
        calibration = std::max (calibration, (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    }
    ASSERT_EQ (Module().GetControls().size(), 1000);

    {
        TWatchdog guard (std::max (30.0, 100.0 * calibration), "opening 20,000 controls to the painted window");
        const auto start = juce::Time::getMillisecondCounterHiRes();
        OpenAndPaint (large);
        // Printed for the reader, never compared: the speed is the benchmark's.
        std::printf ("1,000 controls opened to the painted window in %.2f s, 20,000 in %.2f s\n", calibration,
                     (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    }

    const auto& controls = Module().GetControls();
    ASSERT_EQ (controls.size(), 20000);
    // The panel the controls were made on while it was off the screen is
    // shown again with them.
    EXPECT_TRUE (Module().isShowing());
    EXPECT_EQ (controls.getFirst()->GetVariableName(), "knob1");
    EXPECT_EQ (controls.getLast()->GetVariableName(), "knob20000");
    EXPECT_EQ ((int) controls.getLast()->GetControlTree()["Z-Order"], 19999);
    const auto source = Source().getAllContent();
    EXPECT_TRUE (source.contains (" knob20000;"));
    EXPECT_TRUE (source.contains ("knob20000 = new OmbrixKnob("));
    EXPECT_EQ (juce::File (Controller().GetProjectPath()), large);
}

// A project named on the command line opens after the window is shown, not
// inside its constructor, with its progress painted in the window.
TEST_F (ManyControlsOpen, CommandLineProjectOpensInTheShownWindowWithItsProgress)
{
    ASSERT_TRUE (WaitUntilShowing());
    const auto model = ModelKnob();
    ASSERT_TRUE (model.isValid());
    const auto project = WriteKnobsProject (folder.getChildFile ("Command Line.obxm"), model, 3000);

    window.reset();
    window = std::make_unique<CMainWindow> ("Ombrix Trellane", project.getFullPathName().quoted(), juce::StringArray());
    EXPECT_TRUE (Controller().GetProjectPath().isEmpty());
    EXPECT_EQ (Module().GetControls().size(), 0);

    ASSERT_TRUE (TestSupport::PumpUntil ([this, &project] { return Controller().GetProjectPath() == project.getFullPathName(); },
                                         120000));
    EXPECT_EQ (Module().GetControls().size(), 3000);
    EXPECT_GT (Controller().GetLastOpenProgressSteps(), 0);
    TestSupport::PumpUntil ([] { return false; }, 300);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-command-line-project.png",
                                  window->createComponentSnapshot (window->getLocalBounds()));
}

// Knobs stored without names are named while the project opens, each with
// the next number of the knobs' count, and a knob added after the open takes
// the number after the last.
TEST_F (ManyControlsOpen, KnobsStoredWithoutNamesAreNamedOneNumberApart)
{
    ASSERT_TRUE (WaitUntilShowing());
    auto model = ModelKnob();
    ASSERT_TRUE (model.isValid());
    const int count = 4000;
    auto project = WriteKnobsProject (folder.getChildFile ("Nameless.obxm"), model, count);
    {
        // The same project with the names and the count taken out.
        juce::FileInputStream in (project);
        auto root = juce::ValueTree::readFromStream (in);
        ASSERT_TRUE (root.isValid());
        root.removeProperty ("next knob ID", nullptr);
        auto list = root.getChildWithName ("controls");
        for (auto knob : list)
            for (auto* key : { "variable name", "CEditableControl.name", "display name" })
                knob.removeProperty (key, nullptr);
        project.deleteFile();
        juce::FileOutputStream out (project);
        root.writeToStream (out);
    }

    Controller().OpenProject (project.getFullPathName(), false);
    const auto& controls = Module().GetControls();
    ASSERT_EQ (controls.size(), count);
    for (int i : { 0, 1, 2, 3899, count - 1 })
    {
        const auto expected = "knob" + juce::String (i + 1);
        EXPECT_EQ (controls[i]->GetVariableName(), expected) << "knob " << i;
        EXPECT_EQ (controls[i]->GetName(), expected) << "knob " << i;
        EXPECT_EQ (controls[i]->GetDisplayNameProperty(), expected) << "knob " << i;
    }
    auto* added = AddKnob (20, 20);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (added->GetVariableName(), "knob" + juce::String (count + 1));
    EXPECT_TRUE (Source().getAllContent().contains ("knob4001 = new OmbrixKnob("));
}

// A nudge costs one control's work: each arrow key on the selected knob
// rewrites that knob's lines without scanning the source, which at 20,000
// knobs made every key cost some fifteen times its cost at 1,000. The
// watchdog's limit is eight times the same nudges at 1,000 knobs, measured
// first in the same window, so that a slow machine or build stretches both.
TEST_F (ManyControlsOpen, ANudgeAtTwentyThousandControlsCostsWhatItCostsAtOneThousand)
{
    ASSERT_TRUE (WaitUntilShowing());
    const auto model = ModelKnob();
    ASSERT_TRUE (model.isValid());
    constexpr int nudges = 40;

    // The knob in the middle of the panel, selected and nudged once (the
    // first edit after an open readies the line lookup), then nudged again
    // and again under the watchdog; its position line holds where it went.
    auto nudgeMiddleKnob = [this] (const juce::File& project, int count, double limit, const char* what)
    {
        OpenAndPaint (project);
        EXPECT_EQ (Module().GetControls().size(), count) << what;
        auto* knob = Module().GetControls()[count / 2];
        auto* surface = knob != nullptr ? knob->GetRuntimeComponent() : nullptr;
        if (surface == nullptr)
        {
            ADD_FAILURE() << what << ": no knob";
            return 0.0;
        }
        Module().SelectControl (knob, false);
        const juce::KeyPress right (juce::KeyPress::rightKey);
        EXPECT_TRUE (surface->keyPressed (right)) << what;
        const int firstX = surface->getX();

        double seconds = 0;
        {
            TWatchdog guard (limit, what);
            const auto start = juce::Time::getMillisecondCounterHiRes();
            for (int i = 0; i < nudges; ++i)
                surface->keyPressed (right);
            seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        }
        EXPECT_EQ (surface->getX(), firstX + nudges) << what;
        const int line = Pane().GetControlSourceLine (knob, "control.SetPosition");
        EXPECT_TRUE (Source().getLine (line).contains ("SetPosition( " + juce::String (surface->getX()) + ","))
            << what << ": " << Source().getLine (line);
        return seconds;
    };

    const auto small = WriteKnobsProject (folder.getChildFile ("Thousand.obxm"), model, 1000);
    const auto large = WriteKnobsProject (folder.getChildFile ("Twenty.obxm"), model, 20000);
    const double calibration = nudgeMiddleKnob (small, 1000, 600, "nudging at 1,000 controls");
    const double seconds = nudgeMiddleKnob (large, 20000, std::max (1.0, 8.0 * calibration), "nudging at 20,000 controls");
    // Printed for the reader, never compared: the speed is the benchmark's.
    std::printf ("%d nudges took %.3f s at 1,000 controls and %.3f s at 20,000\n", nudges, calibration, seconds);
}

// A close costs each control's own work, also while the re-parse of an edit
// runs: the controls leave their layers in one pass, and a running parse
// stops within moments when asked instead of being waited for. Freed from
// the last to the first, each control's component looked itself up in its
// layer from the front; a close just after an edit waited for the whole
// re-parse, which compared every field with every other. The watchdogs'
// limits are a multiple of the same closes at 1,000 knobs measured first in
// the same window, and the parser's stop is held against the parse it stops.
TEST_F (ManyControlsOpen, ACloseAtTwentyThousandControlsCostsWhatItCostsAtOneThousand)
{
    ASSERT_TRUE (WaitUntilShowing());
    const auto model = ModelKnob();
    ASSERT_TRUE (model.isValid());

    auto parserIdle = [this] { return TestSupport::PumpUntil ([this] { return ! Pane().IsParserRunning(); }, 60000); };
    auto now = [] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; };
    // After an edit: the knob in the middle nudged, and its re-parse begun.
    auto nudgeMiddleKnob = [this] (int count, const char* what)
    {
        auto* knob = Module().GetControls()[count / 2];
        auto* surface = knob != nullptr ? knob->GetRuntimeComponent() : nullptr;
        if (surface == nullptr)
            return false;
        Module().SelectControl (knob, false);
        EXPECT_TRUE (surface->keyPressed (juce::KeyPress (juce::KeyPress::rightKey))) << what;
        TestSupport::PumpUntil ([this] { return Pane().IsParserRunning(); }, 5000);
        return true;
    };
    // The close as File > New makes it once the author has said not to save.
    auto close = [&] (int count, double limit, const char* what)
    {
        double seconds = 0;
        {
            TWatchdog guard (limit, what);
            const auto start = now();
            Controller().NewProject();
            seconds = now() - start;
        }
        EXPECT_EQ (Module().GetControls().size(), 0) << what;
        EXPECT_FALSE (Source().getAllContent().contains ("knob" + juce::String (count))) << what;
        EXPECT_TRUE (parserIdle()) << what;
        return seconds;
    };

    const auto small = WriteKnobsProject (folder.getChildFile ("Thousand.obxm"), model, 1000);
    const auto large = WriteKnobsProject (folder.getChildFile ("Twenty.obxm"), model, 20000);
    // Twice each, the longer counting: the first close also meets the empty
    // module's skins for the first time.
    double idleCalibration = 0, editCalibration = 0;
    for (int round = 0; round < 2; ++round)
    {
        OpenAndPaint (small);
        EXPECT_TRUE (parserIdle());
        idleCalibration = std::max (idleCalibration, close (1000, 600, "closing 1,000 controls"));
        OpenAndPaint (small);
        EXPECT_TRUE (parserIdle());
        ASSERT_TRUE (nudgeMiddleKnob (1000, "nudging at 1,000 controls"));
        editCalibration = std::max (editCalibration, close (1000, 600, "closing 1,000 controls after an edit"));
    }

    // The opened project's parse runs when the window has painted: how long
    // it still takes is the yardstick of the stop below.
    OpenAndPaint (large);
    ASSERT_EQ (Module().GetControls().size(), 20000);
    ASSERT_TRUE (Pane().IsParserRunning());
    const auto parseStart = now();
    ASSERT_TRUE (parserIdle());
    const double parse = now() - parseStart;
    const double idle = close (20000, std::max (1.0, 25.0 * idleCalibration), "closing 20,000 controls");

    // Asked to end, the running parse lets go of the pane in a small part of
    // the time it still runs; waiting for the step it was in took some two
    // thirds of it.
    OpenAndPaint (large);
    ASSERT_TRUE (Pane().IsParserRunning());
    auto start = now();
    EXPECT_TRUE (Pane().StopParserReading (10000));
    const double stop = now() - start;
    EXPECT_LT (stop, parse / 3) << "the parse took " << parse << " s after the paint";
    EXPECT_TRUE (parserIdle());

    ASSERT_TRUE (nudgeMiddleKnob (20000, "nudging at 20,000 controls"));
    EXPECT_TRUE (Pane().IsParserRunning());
    const double edit = close (20000, std::max (1.0, 25.0 * editCalibration), "closing 20,000 controls after an edit");
    // Printed for the reader, never compared: the speed is the benchmark's.
    std::printf ("closing took %.3f s at 1,000 controls and %.3f s at 20,000; after an edit %.3f s and %.3f s; "
                 "the parser let go in %.3f s of a parse of %.3f s\n",
                 idleCalibration, idle, editCalibration, edit, stop, parse);
}
