#include "app/shell_window/AuthorPointerFixture.h"
#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "platform/TranslationTable.h"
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

namespace juce
{
// One step of the framework's message loop: dispatches a queued message;
// false when none was queued.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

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

// A project of `count` knobs side by side on a grid, as on an author's panel:
// the repaint of a knob piled under thousands of others paints them all.
juce::File WriteKnobGridProject (const juce::File& file, const juce::ValueTree& model, int count)
{
    TestSupport::WriteKnobsProject (file, model, count, [] (int i) { return juce::Point<int> (10 + (i % 200) * 60, 10 + (i / 200) * 60); });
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
        juce::MemoryBlock bytes;
        ASSERT_TRUE (project.loadFileAsData (bytes));
        auto root = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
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

// The text row of the properties pane for the selected control's left edge.
CTextPropertyComponent* FindShownLeftRow (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* row = dynamic_cast<CTextPropertyComponent*> (child);
            row != nullptr && row->isShowing() && row->getName() == Translate ("props.controlLeft"))
            return row;
        if (auto* row = FindShownLeftRow (*child))
            return row;
    }
    return nullptr;
}

class ManyControlsEdit : public ManyControlsOpen
{
protected:
    // One edit of the knob that puts its left edge at the place given.
    using TEdit = std::function<void (CEditableControl& knob, int left)>;

    // Opens the project, selects the knob in the middle of the panel and
    // edits it once with the first edit (the first edit after an open
    // readies the line lookup), then again and again with the other under
    // the watchdog, in each of the rounds; the knob's position line holds
    // where it went. The seconds the longest round of watched edits took.
    double TimeEditsOfMiddleKnob (const juce::File& project, int count, int edits, int rounds, double limit,
                                  const char* what, const TEdit& firstEdit, const TEdit& edit)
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
        firstEdit (*knob, surface->getX() + 1);
        const int firstX = surface->getX();

        double seconds = 0;
        for (int round = 0; round < rounds; ++round)
        {
            TWatchdog guard (limit, what);
            const auto start = juce::Time::getMillisecondCounterHiRes();
            for (int i = 1; i <= edits; ++i)
                edit (*knob, firstX + round * edits + i);
            seconds = std::max (seconds, (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        }
        EXPECT_EQ (surface->getX(), firstX + rounds * edits) << what;
        const int line = Pane().GetControlSourceLine (knob, "control.SetPosition");
        EXPECT_TRUE (Source().getLine (line).contains ("SetPosition( " + juce::String (surface->getX()) + ","))
            << what << ": " << Source().getLine (line);
        return seconds;
    }

    // The same edits at 1,000 knobs (the longer of two rounds), then at
    // 20,000 under a watchdog of `multiple` times what they took at 1,000,
    // and at least `leastLimit` seconds.
    void CompareEditsAtOneAndTwentyThousand (double multiple, double leastLimit, const char* kind, int edits,
                                             const TEdit& firstEdit, const TEdit& edit)
    {
        ASSERT_TRUE (WaitUntilShowing());
        const auto model = ModelKnob();
        ASSERT_TRUE (model.isValid());
        const auto small = WriteKnobGridProject (folder.getChildFile ("Thousand.obxm"), model, 1000);
        const auto large = WriteKnobGridProject (folder.getChildFile ("Twenty.obxm"), model, 20000);
        const auto whatSmall = juce::String (kind) + " at 1,000 controls";
        const auto whatLarge = juce::String (kind) + " at 20,000 controls";
        const double calibration = TimeEditsOfMiddleKnob (small, 1000, edits, 2, 600, whatSmall.toRawUTF8(), firstEdit, edit);
        const double seconds = TimeEditsOfMiddleKnob (large, 20000, edits, 1, std::max (leastLimit, multiple * calibration),
                                                      whatLarge.toRawUTF8(), firstEdit, edit);
        // Printed for the reader, never compared: the speed is the benchmark's.
        std::printf ("%d times %s took %.3f s at 1,000 controls and %.3f s at 20,000\n", edits, kind, calibration, seconds);
    }

    // The properties pane's Left field of the selected knob.
    CLabelComp& LeftField()
    {
        auto* row = FindShownLeftRow (*Controller().GetPropertiesPaneHolder());
        EXPECT_NE (row, nullptr);
        return row->GetLabel();
    }
};

// A nudge costs one control's work: each arrow key on the selected knob
// rewrites that knob's lines without scanning the source, which at 20,000
// knobs made every key cost some fifteen times its cost at 1,000. The
// watchdog's limit is eight times the same nudges at 1,000 knobs, measured
// first in the same window, so that a slow machine or build stretches both.
TEST_F (ManyControlsEdit, ANudgeAtTwentyThousandControlsCostsWhatItCostsAtOneThousand)
{
    const TEdit nudge = [] (CEditableControl& knob, int)
    {
        EXPECT_TRUE (knob.GetRuntimeComponent()->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    };
    CompareEditsAtOneAndTwentyThousand (8.0, 1.0, "nudging", 40, nudge, nudge);
}

// A value committed in the Left field costs one control's work too: the
// end of the edit's batch rewrites the one control it marked, in place,
// without walking every control for marks, which at 20,000 knobs made each
// commit cost some four times its cost at 1,000: the watchdog's limit is two
// and a half times the same commits at 1,000. The first commit is the
// author's whole road (the field's editor opened, the text typed, Return);
// the watched ones write the field as its Return does, without opening and
// closing its editor each time, which costs the same at any size and would
// hide the commit's own cost.
TEST_F (ManyControlsEdit, ALeftFieldCommitAtTwentyThousandControlsCostsWhatItCostsAtOneThousand)
{
    const TEdit typeAndReturn = [this] (CEditableControl&, int left)
    {
        auto& field = LeftField();
        field.showEditor();
        auto* editor = field.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (juce::String (left), true);
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        // The editor hands Return to the field through a message of its own.
        while (field.getCurrentTextEditor() != nullptr)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::yield();
    };
    const TEdit commit = [this] (CEditableControl&, int left)
    {
        LeftField().setText (juce::String (left), juce::sendNotificationSync);
    };
    CompareEditsAtOneAndTwentyThousand (2.5, 0.1, "committing the Left field", 1000, typeAndReturn, commit);
}

namespace
{
// The file chooser of File > Open as it ends: a window of its own in front
// with the keyboard focus, closed as the file is chosen. While the open that
// follows holds the message loop, the author clicks File once.
struct TClosingChooserPrompts : TScriptedProjectPrompts
{
    juce::Point<int> clickDuringOpen, pointerAfterClick;
    bool chooserWasActive = false;

    juce::File ChooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& patterns) override
    {
        auto answer = TScriptedProjectPrompts::ChooseFileToOpen (title, start, patterns);
        {
            juce::DocumentWindow chooser ("Open Project", juce::Colours::darkgrey, 0);
            chooser.setUsingNativeTitleBar (true);
            chooser.centreWithSize (400, 300);
            chooser.setVisible (true);
            chooser.toFront (true);
            chooser.enterModalState (true);
            chooserWasActive = TestSupport::PumpUntil ([&chooser] { return chooser.isActiveWindow(); }, 5000);
            chooser.exitModalState (0);
        }
        // Queued by the display while the open runs, dispatched after it.
        TestSupport::RunXdotool ({ "mousemove", juce::String (clickDuringOpen.x), juce::String (clickDuringOpen.y),
                                   "click", "1" });
        // A question to the display, as the open's paints ask, after the
        // click has come: the click is read off the connection with its answer.
        pointerAfterClick = juce::Desktop::getMousePosition();
        return answer;
    }
};
}

// A click on File made while the open of a big project held the window
// opens the menu once the open is done, and the clicks after it work: a
// click read off the display's connection during the open waited, unseen by
// the loop, for the next click.
TEST_F (AuthorPointerTest, AClickOnFileDuringABigOpenOpensTheMenuAfterIt)
{
    if (! StartPointer())
        GTEST_SKIP() << "no xdotool";
    auto* knob = AddKnob (10, 10);
    ASSERT_NE (knob, nullptr);
    const auto model = knob->GetControlTree().createCopy();
    const auto file = folder.getChildFile ("Two Thousand.obxm");
    WriteKnobsProject (file, model, 2000);

    TClosingChooserPrompts chooser;
    chooser.fileAnswer = file;
    chooser.yesNoCancelAnswer = 2;   // the knob added above is not kept
    chooser.clickDuringOpen = TestSupport::FindMenuBarItemOnScreen (*window, "File");
    ASSERT_FALSE (chooser.clickDuringOpen.isOrigin());
    ScopedProjectPrompts installed (chooser);
    // File > Open..., chosen from the menu with the keys.
    ASSERT_TRUE (OpenMenu ("File"));
    ASSERT_TRUE (Keys ({ "Down", "Down", "Return" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Module().GetControls().size() == 2000; }, 60000));
    ASSERT_TRUE (chooser.chooserWasActive);
    EXPECT_EQ (chooser.pointerAfterClick, chooser.clickDuringOpen);
    ASSERT_EQ (Module().GetControls().size(), 2000);

    auto menuShowing = []
    {
        auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        return menu != nullptr && menu->isShowing();
    };
    EXPECT_TRUE (TestSupport::PumpUntil (menuShowing, 5000)) << "the click made during the open opened no menu";
    ShootScreen ("designer-file-menu-after-big-open.png");
    // The next click closes it, and the one after opens it again.
    ASSERT_TRUE (ClickAt (chooser.clickDuringOpen));
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return ! AnyModal(); }, 5000));
    ASSERT_TRUE (ClickAt (chooser.clickDuringOpen));
    EXPECT_TRUE (TestSupport::PumpUntil (menuShowing, 5000));
    CloseMenus();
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

    // How long the re-parse after an edit takes is the yardstick of the stop
    // below: it is waited for once the opened project's own parse is done,
    // however fast the machine ran that one.
    OpenAndPaint (large);
    ASSERT_EQ (Module().GetControls().size(), 20000);
    ASSERT_TRUE (parserIdle());
    ASSERT_TRUE (nudgeMiddleKnob (20000, "nudging at 20,000 controls for the yardstick"));
    ASSERT_TRUE (Pane().IsParserRunning());
    const auto parseStart = now();
    ASSERT_TRUE (parserIdle());
    const double parse = now() - parseStart;
    const double idle = close (20000, std::max (1.0, 25.0 * idleCalibration), "closing 20,000 controls");

    // Asked to end, the running parse lets go of the pane in a small part of
    // the time it still runs; waiting for the step it was in took some two
    // thirds of it.
    OpenAndPaint (large);
    ASSERT_TRUE (parserIdle());
    ASSERT_TRUE (nudgeMiddleKnob (20000, "nudging at 20,000 controls before the stop"));
    ASSERT_TRUE (Pane().IsParserRunning());
    auto start = now();
    EXPECT_TRUE (Pane().StopParserReading (10000));
    const double stop = now() - start;
    EXPECT_LT (stop, parse / 3) << "the re-parse took " << parse << " s";
    EXPECT_TRUE (parserIdle());

    // After an edit the stopped parse still frees its lines and tree on its
    // own thread while the close runs: on two busy cores that work takes
    // the close's processor part of the time, which the close of 1,000
    // controls, with a parse a twentieth of the size, never meets. The
    // idle close of 20,000 measured above is the other yardstick: waiting
    // for the re-parse took several times as long as it.
    ASSERT_TRUE (nudgeMiddleKnob (20000, "nudging at 20,000 controls"));
    EXPECT_TRUE (Pane().IsParserRunning());
    const double edit = close (20000, std::max ({ 1.0, 25.0 * editCalibration, 4.0 * idle }),
                               "closing 20,000 controls after an edit");
    // Printed for the reader, never compared: the speed is the benchmark's.
    std::printf ("closing took %.3f s at 1,000 controls and %.3f s at 20,000; after an edit %.3f s and %.3f s; "
                 "the parser let go in %.3f s of a parse of %.3f s\n",
                 idleCalibration, idle, editCalibration, edit, stop, parse);
}
