// Measures the two edits an author makes most on a big panel, in the
// designer's own main window with a project of 1,000 knobs and then one of
// 20,000 opened through its open command: the arrow key on the selected knob
// (a nudge) and the Left field of the properties pane committed with Return.
// Each counts from the key given to the knob (or to the field's editor)
// until the knob's "SetPosition" line in the module source holds the new
// place and the window's pending paint, the source pane's included, has been
// done. The goal is one frame (16 ms) for both edits at both sizes, with the
// time flat between them: the baseline of each edit at 20,000 is the same
// edit in the same window at 1,000. Then, at each size, the close that
// File > New makes (the author having said not to save) is timed with the
// window idle and just after a nudge, while the nudge's re-parse runs: its
// goal is under 500 ms at 20,000 controls, and its baseline the idle close
// of the same project, which the re-parse must not lengthen by its own run.
//
//   edit_to_source_benchmark [edits] [knobs]   (needs DISPLAY; 15 edits of each kind per size;
//   the larger project has 20,000 knobs unless named: CTest runs one edit at 2,000 to see that it
//   still runs)

#include "platform/DisplayCheck.h"
#include "BenchmarkTimes.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/CMainWindow.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/module/CEditableModule.h"
#include "editor/CCodeEditor.h"
#include "platform/TranslationTable.h"
#include "source/CSourcePane.h"
#include "support/KnobsProject.h"
#include "support/StoredTestAccount.h"
#include "support/WindowManagerAtoms.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace juce
{
// The framework's own step of the loop that the application's message loop
// takes: dispatches a queued message; false when none was queued.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using Clock = std::chrono::steady_clock;

double Milliseconds (Clock::duration d)
{
    return std::chrono::duration<double, std::milli> (d).count();
}

double Median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The window's loop as the application runs it: each queued message is
// dispatched and the condition looked at after each, without the timed
// loop's millisecond sleep on an empty queue.
bool PumpUntil (const std::function<bool()>& condition, int timeoutMs = 120000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::microseconds (20));
    }
    return true;
}

// Runs the loop for a while: the window's timers never let its queue stay
// empty for long, so a quiet queue is no sign that an edit's work is done.
void RunLoopFor (int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
    PumpUntil ([end] { return Clock::now() >= end; });
}

// The knobs stand side by side on a grid, as on an author's panel: a knob
// piled under thousands of others would time their paint, not the edit.
bool WriteKnobsProject (const juce::File& file, const juce::ValueTree& model, int count)
{
    return TestSupport::WriteKnobsProject (file, model, count,
                                           [] (int i) { return juce::Point<int> (10 + (i % 200) * 60, 10 + (i / 200) * 60); });
}

// The text field of the properties pane's row for the knob's left edge.
CTextPropertyComponent* FindLeftRow (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* row = dynamic_cast<CTextPropertyComponent*> (child);
            row != nullptr && row->isShowing()
            && (row->getName() == "props.controlLeft" || row->getName() == Translate ("props.controlLeft")))
            return row;
        if (auto* row = FindLeftRow (*child))
            return row;
    }
    return nullptr;
}

struct TSizeTimes
{
    int controls = 0;
    double nudge = 0, property = 0, nudgeWorst = 0, propertyWorst = 0, paint = 0;
    double closeIdle = 0, closeAfterEdit = 0, closeAfterEditWorst = 0;
    int closesMeetingParse = 0, closesAfterEdit = 0;
};

class TBench
{
public:
    TBench() : window ("Ombrix Trellane", "", juce::StringArray()) {}

    CMainInterface& Controller() { return window.GetMainInterface(); }
    CEditableModule& Module() { return *Controller().GetModule(); }
    COmbrixCodeDocument& Source() { return Controller().GetSourcePaneComponent()->GetModuleSourceEditor()->GetDocument(); }

    bool Start()
    {
        return PumpUntil ([this] { return window.isShowing() && Controller().GetModule() != nullptr
                                          && Controller().GetSourcePaneComponent() != nullptr; }, 20000);
    }

    juce::ValueTree ModelKnob()
    {
        auto* knob = Module().AddNewControl (1, { 10, 10 }, true, {}, false, false, true);
        return knob != nullptr ? knob->GetControlTree().createCopy() : juce::ValueTree();
    }

    // The knob's position line holds the place, and the window has painted.
    bool ReachedSourceAndScreen (CEditableControl& knob, int x, std::vector<double>& paints)
    {
        const auto wanted = "SetPosition( " + juce::String (x) + ",";
        if (! PumpUntil ([&] { return Source().getLine (Controller().GetSourcePaneComponent()->GetControlSourceLine (&knob, "control.SetPosition"))
                                          .contains (wanted); }, 20000))
            return false;
        const auto start = Clock::now();
        if (auto* peer = window.getPeer())
            peer->performAnyPendingRepaintsNow();
        paints.push_back (Milliseconds (Clock::now() - start));
        return true;
    }

    // Each edit starts with the window idle: the re-parse that the last edit
    // started has ended, so that it is not counted in this one.
    void Settle()
    {
        RunLoopFor (30);
        PumpUntil ([this] { return ! Controller().GetSourcePaneComponent()->IsParserRunning(); }, 30000);
        RunLoopFor (30);
    }

    bool Measure (const juce::File& project, int edits, TSizeTimes& times)
    {
        Controller().OpenProject (project.getFullPathName(), false);
        if (! PumpUntil ([this] { return ! Module().GetControls().isEmpty(); }))
            return false;
        RunLoopFor (500);
        Settle();
        times.controls = Module().GetControls().size();

        // A knob in the middle of the panel, and so of the source.
        auto* knob = Module().GetControls()[times.controls / 2];
        auto* surface = knob->GetRuntimeComponent();
        Module().SelectControl (knob, false);
        Settle();

        std::vector<double> nudges, properties, paints;
        for (int e = 0; e < edits; ++e)
        {
            // The arrow key, as the focused knob receives it.
            const int nudged = knob->GetRuntimeComponent()->getX() + 1;
            const auto start = Clock::now();
            if (surface == nullptr || ! surface->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)))
                return Fail ("the knob took no arrow key");
            if (! ReachedSourceAndScreen (*knob, nudged, paints))
                return Fail ("the nudge did not reach the source");
            nudges.push_back (Milliseconds (Clock::now() - start));
            Settle();

            // The Left field: typed, then committed with Return.
            auto* row = FindLeftRow (*Controller().GetPropertiesPaneHolder());
            if (row == nullptr)
                return Fail ("no Left field in the properties pane");
            auto& label = row->GetLabel();
            label.showEditor();
            auto* field = label.getCurrentTextEditor();
            if (field == nullptr)
                return Fail ("the Left field opened no editor");
            const int typed = nudged + 10;
            field->setText (juce::String (typed), true);
            const auto commit = Clock::now();
            field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            if (! ReachedSourceAndScreen (*knob, typed, paints))
                return Fail ("the Left field's commit did not reach the source");
            properties.push_back (Milliseconds (Clock::now() - commit));
            Settle();
        }
        times.nudge = Median (nudges);
        times.property = Median (properties);
        times.nudgeWorst = *std::max_element (nudges.begin(), nudges.end());
        times.propertyWorst = *std::max_element (properties.begin(), properties.end());
        times.paint = Median (paints);
        return true;
    }

    // The close as File > New makes it once the author has said not to save,
    // with the window idle and just after a nudge, while the nudge's re-parse
    // runs: the close asks the parse to end and does not wait for it. The
    // sides alternate within each round.
    bool MeasureCloses (const juce::File& project, int rounds, TSizeTimes& times)
    {
        auto* pane = Controller().GetSourcePaneComponent();
        std::vector<double> idle, afterEdit;
        for (int round = 0; round < rounds; ++round)
        {
            for (const bool edited : { round % 2 == 1, round % 2 == 0 })
            {
                Controller().OpenProject (project.getFullPathName(), false);
                if (! PumpUntil ([this] { return ! Module().GetControls().isEmpty(); }))
                    return Fail ("the project did not open");
                Settle();
                if (edited)
                {
                    auto* knob = Module().GetControls()[Module().GetControls().size() / 2];
                    Module().SelectControl (knob, false);
                    Settle();
                    if (! knob->GetRuntimeComponent()->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)))
                        return Fail ("the knob took no arrow key");
                    // The re-parse follows the edit a second later.
                    ++times.closesAfterEdit;
                    if (PumpUntil ([pane] { return pane->IsParserRunning(); }, 3000))
                        ++times.closesMeetingParse;
                }
                const auto start = Clock::now();
                Controller().NewProject();
                (edited ? afterEdit : idle).push_back (Milliseconds (Clock::now() - start));
                Settle();
            }
        }
        times.closeIdle = Median (idle);
        times.closeAfterEdit = Median (afterEdit);
        times.closeAfterEditWorst = *std::max_element (afterEdit.begin(), afterEdit.end());
        return true;
    }

    static bool Fail (const char* what)
    {
        std::printf ("%s\n", what);
        return false;
    }

    CMainWindow window;
};
}

int Run (int edits, int largeCount, const juce::File& folder)
{
    // Each close round opens the project twice.
    constexpr int closeRounds = 3;
    std::vector<TSizeTimes> sizes;
    bool ok = true;
    {
        TBench bench;
        ok = bench.Start();
        const auto model = ok ? bench.ModelKnob() : juce::ValueTree();
        ok = ok && model.isValid();
        for (int count : { 1000, largeCount })
        {
            const auto file = folder.getChildFile (juce::String (count) + " knobs.obxm");
            TSizeTimes times;
            ok = ok && WriteKnobsProject (file, model, count) && bench.Measure (file, edits, times);
            const int lines = ok ? bench.Source().getNumLines() : 0;
            ok = ok && bench.MeasureCloses (file, closeRounds, times);
            if (! ok)
                break;
            sizes.push_back (times);
            std::printf ("%6d controls: nudge median %.2f ms (worst %.2f), Left field median %.2f ms (worst %.2f); "
                         "of an edit the paint %.2f ms; %d source lines\n",
                         times.controls, times.nudge, times.nudgeWorst, times.property, times.propertyWorst,
                         times.paint, lines);
            std::printf ("%6d controls: close median %.0f ms idle, %.0f ms just after an edit (worst %.0f; "
                         "%d of %d met its re-parse running)\n",
                         times.controls, times.closeIdle, times.closeAfterEdit, times.closeAfterEditWorst,
                         times.closesMeetingParse, times.closesAfterEdit);
        }
    }
    if (! ok || sizes.size() != 2)
    {
        std::printf ("the benchmark could not run\n");
        return 1;
    }

    const auto& small = sizes[0];
    const auto& large = sizes[1];
    const double slowest = std::max ({ small.nudge, small.property, large.nudge, large.property });
    std::printf ("edit to source line painted: slowest median %.2f ms (goal: 16 ms or less); "
                 "%d / 1,000 controls: nudge %.2f, Left field %.2f (goal: flat)\n",
                 slowest, large.controls, small.nudge > 0 ? large.nudge / small.nudge : 0.0,
                 small.property > 0 ? large.property / small.property : 0.0);
    std::printf ("close of %d controls just after an edit: %.0f ms (goal: under 500 ms at 20,000), "
                 "%.2f times the idle close (goal: the re-parse not waited for)\n",
                 large.controls, large.closeAfterEdit, large.closeIdle > 0 ? large.closeAfterEdit / large.closeIdle : 0.0);
    return 0;
}

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    if (! DisplayCheck::RequireDisplay (argv[0], DisplayCheck::TestProgramAdvice()))
        return DisplayCheck::noDisplayExitStatus;
    // Its own home, settings and temporary folders, and a web client that
    // reaches nothing, as the window tests have: the designer it opens
    // touches no real settings and logs in with a dummy account.
    const auto root = BenchmarkTimes::MakeDesignerRoot ("/tmp/trellane-edit-to-source-XXXXXX", { "projects" });
    if (root == juce::File())
        return 2;
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    int result = 1;
    {
        WindowManagerAtoms atoms;
        juce::ScopedJuceInitialiser_GUI framework;
        SharedLoginFile::Write (TNoStoredTestAccount::email, TNoStoredTestAccount::password);
        result = Run (argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 15,
                      argc > 2 ? juce::jmax (1001, std::atoi (argv[2])) : 20000, root.getChildFile ("projects"));
        juce::DeletedAtShutdown::deleteAll();
    }
    root.deleteRecursively();
    return result;
}
