// Time from resuming a stopped module to its next stop shown in the
// designer's own window, against the JDK's jdb attached to another run of the
// same module doing "cont", "where", "locals" and "dump this".
//
// The designer's side is the real main window: its debugger connection, its
// source pane and controller take the stop by their own route (the listener
// report, the action messages, the editor's jump to the stop line, the
// output line, the menus' rebuild) and its output pane fills the threads and
// call stack, the locals (every value read) and the class tab (the module's
// fields through "this"). A stop counts once all of that is there and the
// window's own paint of it has reached the display, as the author sees it;
// each tab likewise. jdb's side counts from "cont" to the prompt
// after "dump this": its stop line, the stack, the locals and the fields of
// the module object, the four things the window shows.
//
// The two sides take turns round by round, so that a change in the
// machine's load meets both; the headline is the median of the per-round
// ratios designer / jdb (goal: 1.0 or less). A bare JDWP command and reply on
// a socket of a third run is printed as the floor that no debugger goes
// below.

#include "platform/DisplayCheck.h"
#include "BenchmarkTimes.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/CMainWindow.h"
#include "app/shell/CommandIds.h"
#include "debugger/CDebugComm.h"
#include "designer/module/CEditableModule.h"
#include "debugger/views/COutputPane.h"
#include "debugger/views/CThreadsSubPane.h"
#include "debugger/views/CVariablesTreeView.h"
#include "debugger/views/CVariablesValueTreeItem.h"
#include "editor/CCodeEditor.h"
#include "platform/TranslationTable.h"
#include "source/CSourcePane.h"
#include "support/StoredTestAccount.h"
#include "support/WindowManagerAtoms.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace juce
{
// One step of the framework's own message loop, the one the application's
// loop takes: dispatches a queued message; false when none was queued and
// `returnIfNoPendingMessages` is set.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr int defaultRounds = 30;
constexpr int floorRoundTrips = 200;

// A child process whose standard output and error are collected and whose
// standard input can be written.
class TChild
{
public:
    ~TChild()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
        if (input >= 0)
            ::close (input);
        if (reader.joinable())
            reader.join();
        if (output >= 0)
            ::close (output);
    }

    bool Start (const std::vector<std::string>& args)
    {
        int out[2], in[2];
        if (::pipe (out) != 0 || ::pipe (in) != 0)
            return false;
        std::vector<char*> argv;
        auto copy = args;
        for (auto& a : copy)
            argv.push_back (a.data());
        argv.push_back (nullptr);
        pid = ::fork();
        if (pid == 0)
        {
            ::dup2 (in[0], 0);
            ::dup2 (out[1], 1);
            ::dup2 (out[1], 2);
            ::close (in[1]);
            ::close (out[0]);
            ::execv (argv[0], argv.data());
            ::_exit (127);
        }
        ::close (in[0]);
        ::close (out[1]);
        input = in[1];
        output = out[0];
        reader = std::thread ([this] {
            char buffer[4096];
            for (;;)
            {
                const auto n = ::read (output, buffer, sizeof (buffer));
                if (n <= 0)
                    break;
                const std::lock_guard<std::mutex> hold (lock);
                text.append (buffer, (size_t) n);
                changed.notify_all();
            }
        });
        return pid > 0;
    }

    void Write (const std::string& line) { [[maybe_unused]] auto n = ::write (input, line.data(), line.size()); }

    // Waits for the text to appear after `from`; its end, or npos.
    size_t WaitFor (const std::string& wanted, size_t from, int timeoutMs = 20000)
    {
        std::unique_lock<std::mutex> hold (lock);
        size_t at = std::string::npos;
        changed.wait_for (hold, std::chrono::milliseconds (timeoutMs), [&] {
            at = text.find (wanted, from);
            return at != std::string::npos;
        });
        return at == std::string::npos ? at : at + wanted.size();
    }

    size_t Size()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return text.size();
    }

    std::string Text()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return text;
    }

private:
    pid_t pid = -1;
    int input = -1, output = -1;
    std::thread reader;
    std::mutex lock;
    std::condition_variable changed;
    std::string text;
};

// The compiled module: its classes folder, its main class and its source.
struct TModule
{
    juce::File classes;
    juce::String mainClass;
    juce::String source;
    int stopLine = -1;   // 0-based
};

// The module under the JDK's debugger agent, its class loaded, waiting for
// a line on its standard input before it starts its loop.
bool StartTarget (TChild& vm, int& port, const TModule& module)
{
    const std::string java = std::string (TRELLANE_JDK_HOME) + "/bin/java";
    if (! vm.Start ({ java, "-agentlib:jdwp=transport=dt_socket,server=y,suspend=n,address=127.0.0.1:0", "-cp",
                      module.classes.getFullPathName().toStdString(), module.mainClass.toStdString() }))
        return false;
    const std::string listening = "Listening for transport dt_socket at address: ";
    const auto at = vm.WaitFor (listening, 0);
    if (at == std::string::npos)
        return false;
    vm.WaitFor ("\n", at);
    port = std::atoi (vm.Text().c_str() + at);
    return port > 0 && vm.WaitFor ("module ready", 0) != std::string::npos;
}

// The benchmark's module under the package and class name of the designer's
// module source, compiled with the JDK's javac (debug information on).
bool BuildModule (const juce::String& package, const juce::String& className, const juce::File& folder, TModule& module)
{
    module.source = juce::File (TRELLANE_BENCH_TEMPLATE).loadFileAsString()
                        .replace ("%PACKAGE%", package).replace ("%CLASS%", className);
    juce::StringArray lines;
    lines.addLines (module.source);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains ("@bench-stop"))
            module.stopLine = i;
    const auto sourceFile = folder.getChildFile ("src").getChildFile (package.replace (".", "/")).getChildFile (className + ".java");
    module.classes = folder.getChildFile ("classes");
    module.mainClass = package + "." + className;
    if (module.stopLine < 0 || ! sourceFile.getParentDirectory().createDirectory()
        || ! sourceFile.replaceWithText (module.source) || ! module.classes.createDirectory())
        return false;
    juce::ChildProcess javac;
    const juce::StringArray args { juce::String (TRELLANE_JDK_HOME) + "/bin/javac", "-g", "-d",
                                   module.classes.getFullPathName(), sourceFile.getFullPathName() };
    if (! javac.start (args))
        return false;
    const auto output = javac.readAllProcessOutput();
    if (javac.getExitCode() != 0)
    {
        std::printf ("debugger_benchmark: javac failed: %s\n", output.toRawUTF8());
        return false;
    }
    return true;
}

double Median (std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort (values.begin(), values.end());
    const auto mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Mean (const std::vector<double>& values)
{
    double sum = 0;
    for (auto v : values)
        sum += v;
    return values.empty() ? 0 : sum / (double) values.size();
}

//==============================================================================
//==============================================================================
// jdb: "cont", the hit, "where", "locals" and "dump this", each read up to
// its prompt.
class TJdbSide
{
public:
    bool Start (const TModule& module)
    {
        int port = 0;
        if (! StartTarget (vm, port, module))
            return false;
        const std::string jdbPath = std::string (TRELLANE_JDK_HOME) + "/bin/jdb";
        if (! jdb.Start ({ jdbPath, "-attach", "127.0.0.1:" + std::to_string (port) }))
            return false;
        if (jdb.WaitFor ("> ", 0) == std::string::npos)
            return false;
        const auto where = module.mainClass.toStdString();
        jdb.Write ("stop at " + where + ":" + std::to_string (module.stopLine + 1) + "\n");
        if (jdb.WaitFor ("breakpoint " + where + ":", 0) == std::string::npos)
            return false;
        return Stop (true) > 0;
    }

    double Stop() { return Stop (false); }
    std::string Text() { return jdb.Text(); }

private:
    // The first stop comes when the module starts its loop.
    double Stop (bool first)
    {
        const auto from = jdb.Size();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        if (first)
            vm.Write ("go\n");
        else
            jdb.Write ("cont\n");
        const auto hit = jdb.WaitFor ("Breakpoint hit:", from);
        if (hit == std::string::npos || jdb.WaitFor ("main[1] ", hit) == std::string::npos)
            return -1;
        struct TAsk { const char* command; const char* answer; };
        const TAsk asks[] = { { "where\n", ".main (" }, { "locals\n", "Local variables:" }, { "dump this\n", "this = {" } };
        for (auto& ask : asks)
        {
            const auto asked = jdb.Size();
            jdb.Write (ask.command);
            const auto answer = jdb.WaitFor (ask.answer, asked);
            if (answer == std::string::npos || jdb.WaitFor ("main[1] ", answer) == std::string::npos)
                return -1;
        }
        return juce::Time::getMillisecondCounterHiRes() - started;
    }

    TChild vm, jdb;
};

//==============================================================================
// The designer's main window debugging the module: the module's source in
// its source tab, its breakpoint set in the editor, the session started as
// a debug run starts it, and every resume the author's resume command.
class TDesignerSide
{
public:
    ~TDesignerSide()
    {
        if (window != nullptr)
        {
            window->removeChildComponent (&paintWatch);
            Controller().OnDebuggingStopped();
            window.reset();
        }
    }

    // The designer's module's package and class name, once its window is up
    // (a module without them gets the benchmark's own).
    bool Open (juce::String& package, juce::String& className)
    {
        window = std::make_unique<CMainWindow> ("Ombrix Trellane", "", juce::StringArray());
        if (! PumpUntil ([this] { return Editor() != nullptr && Controller().GetModule() != nullptr; }))
            return false;
        // The window renders its skins' thumbnails once after its start, one
        // at a time on its loop; a stop waits for none of that, so the rounds
        // begin once it is done.
        if (! PumpUntil ([this] { return Controller().GetSkinLibrary().GetQueuedSkins().isEmpty(); }))
            return false;
        window->addAndMakeVisible (paintWatch);
        paintWatch.setBounds (window->getLocalBounds());
        paintWatch.setAlwaysOnTop (true);
        package = Controller().GetModule()->GetModulePackageName().trim();
        className = Controller().GetModule()->GetModuleClassName().trim();
        if (package.isEmpty())
            package = "com.example.bench";
        if (className.isEmpty() || ! juce::CharacterFunctions::isLetter (className[0]))
            className = "BenchModule";
        return true;
    }

    // What kept the session from its first stop; empty when it stopped.
    juce::String Start (const TModule& module)
    {
        int port = 0;
        if (! StartTarget (vm, port, module))
            return "the module did not start";
        stopLine = module.stopLine;
        Editor()->ReplaceAllText (module.source, false);
        Controller().GetDebugComm()->SetPort (port);
        Controller().OnDebuggingStarting (false);
        if (! Controller().GetDebugComm()->IsAttached())
            return "the debugger did not attach";

        Editor()->GetDocument().SetBreakpoint (stopLine, true);
        bool answered = false;
        Controller().GetSourcePaneComponent()->SendBreakpointsAndWait ([&answered] { answered = true; });
        if (! PumpUntil ([&] { return answered; }))
            return "the breakpoint was not answered";
        // The first stop, when the module starts its loop, also loads the
        // classes' tables.
        return Stop (true) > 0 ? juce::String() : "no first stop: " + Missing();
    }

    // What the window does not show yet of a stop.
    juce::String Missing()
    {
        auto& output = *Controller().GetOutputPane();
        auto* stack = output.GetThreadsView().GetCallStackList().GetModel();
        juce::StringArray missing;
        if (! HitLineSince (0))
            missing.add ("output line");
        if (! Controller().IsDebuggeeStopped())
            missing.add ("stopped state");
        if (! StopMarked())
            missing.add ("editor mark");
        if (! Filled (output.GetLocalsTab()))
            missing.add ("locals (" + Rows (output.GetLocalsTab()) + ")");
        if (! Filled (output.GetClassTab()))
            missing.add ("class tab (" + Rows (output.GetClassTab()) + ")");
        if (stack == nullptr || stack->getNumRows() == 0)
            missing.add ("call stack");
        return missing.joinIntoString (", ");
    }

    double Stop (bool first = false)
    {
        auto& output = *Controller().GetOutputPane();
        const int rowsBefore = output.GetNumOutputRows();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        if (first)
            vm.Write ("go\n");
        else if (! Controller().PerformMenuItem (CommandIds::debugResume))
            return -1;
        const auto stopShown = [&] {
            auto* stack = output.GetThreadsView().GetCallStackList().GetModel();
            return HitLineSince (rowsBefore) && Controller().IsDebuggeeStopped() && StopMarked() && stack != nullptr
                   && stack->getNumRows() > 0;
        };
        auto mark = started;
        const auto lap = [&mark] (std::vector<double>& into)
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            into.push_back (now - mark);
            mark = now;
        };
        // The window's own paint of what the stop changed (the editor's mark,
        // the output pane's new line, the stack), on the display.
        if (! WaitForPaintOfWhole (output, stopShown))
            return -1;
        lap (stopRouteMs);
        // The call stack, the class tab and the locals, each tab shown and
        // the output pane painted, as the author's clicks on them would have
        // them (jdb's "where", "dump this" and "locals").
        auto* tabs = output.GetTitleBar().GetTabBar();
        if (tabs == nullptr)
            return -1;
        for (const int tab : { (int) COutputPane::threadsTabIndex, (int) COutputPane::classTabIndex,
                               (int) COutputPane::localsTabIndex })
        {
            tabs->setCurrentTabIndex (tab);
            bool shown = false;
            if (tab == COutputPane::threadsTabIndex)
            {
                shown = WaitForPaintOfWhole (output, [&] {
                    return output.GetCurrentTab() == tab && output.GetThreadsView().isShowing();
                });
            }
            else
            {
                auto& tree = tab == COutputPane::classTabIndex ? output.GetClassTab() : output.GetLocalsTab();
                shown = WaitForPaintOfWhole (output, [&] {
                    return output.GetCurrentTab() == tab && tree.view != nullptr && tree.view->isShowing() && Filled (tree);
                });
            }
            if (! shown)
                return -1;
            lap (tab == COutputPane::threadsTabIndex ? stackTabMs : tab == COutputPane::classTabIndex ? classTabMs : localsTabMs);
        }
        return juce::Time::getMillisecondCounterHiRes() - started;
    }

    // Where a stop's time went, per round, each part until its paint reached
    // the display.
    std::vector<double> stopRouteMs, stackTabMs, classTabMs, localsTabMs;

    // Waits until the window's own paint of the change, whole, has reached
    // the display: the first paint of the window made while the change stood
    // whole (the paint watch looks at it as the window paints), into an
    // image that the window hands to the display after the paint returns;
    // the next message comes after that (as the start-up benchmark's paint
    // signal counts it). Once the change stands whole, the pane that changed
    // is asked for one more pixel of its own, which lies in what the change
    // asked for anyway, so that a paint comes even when the change's own
    // paint came before it stood whole.
    bool WaitForPaintOfWhole (juce::Component& changedPane, const std::function<bool()>& whole)
    {
        const int paintsBefore = paintWatch.wholePaints;
        paintWatch.whole = whole;
        bool asked = false;
        const bool painted = PumpUntil ([&] {
            if (! asked && whole())
            {
                changedPane.repaint (0, 0, 1, 1);
                asked = true;
            }
            return paintWatch.wholePaints > paintsBefore;
        });
        paintWatch.whole = nullptr;
        if (! painted)
            return false;
        bool handedOn = false;
        juce::MessageManager::callAsync ([&handedOn] { handedOn = true; });
        return PumpUntil ([&handedOn] { return handedOn; });
    }

    bool HitLineSince (int firstRow)
    {
        auto& output = *Controller().GetOutputPane();
        for (int row = firstRow; row < output.GetNumOutputRows(); ++row)
            if (output.GetOutputItemText (row).startsWith (Translate ("dbg.hitBreakpoint")))
                return true;
        return false;
    }

    juce::Image Picture() { return window->createComponentSnapshot (window->getLocalBounds()); }

private:
    CMainInterface& Controller() { return window->GetMainInterface(); }
    CCodeEditor* Editor()
    {
        auto* pane = window != nullptr ? window->GetMainInterface().GetSourcePaneComponent() : nullptr;
        return pane != nullptr ? pane->GetModuleSourceEditor() : nullptr;
    }

    bool StopMarked()
    {
        auto* record = Editor()->GetDocument().GetLineRecord (stopLine);
        return record != nullptr && record->executionPoint;
    }

    // Rows, each with its value read (a superclass's row, named by its class,
    // holds no value of its own).
    template <typename Tree>
    static bool Filled (Tree& tree)
    {
        auto* root = tree.root.get();
        if (root == nullptr || root->getNumSubItems() == 0)
            return false;
        for (int r = 0; r < root->getNumSubItems(); ++r)
        {
            auto* item = root->GetSubVariableItem (r);
            if (item == nullptr || item->GetVariable() == nullptr)
                return false;
            if (! item->GetVariable()->bValueCurrent && ! item->GetVariable()->fieldName.containsChar ('.'))
                return false;
        }
        return true;
    }

    // The rows, those without a current value marked with "?".
    template <typename Tree>
    static juce::String Rows (Tree& tree)
    {
        juce::StringArray rows;
        if (auto* root = tree.root.get())
            for (int r = 0; r < root->getNumSubItems(); ++r)
                if (auto* item = root->GetSubVariableItem (r); item != nullptr && item->GetVariable() != nullptr)
                    rows.add (item->GetVariable()->fieldName + (item->GetVariable()->bValueCurrent ? "" : "?"));
        return rows.joinIntoString (" ");
    }

    // The window's loop as the application runs it: each queued message is
    // dispatched, and the condition is looked at after each. The
    // application's loop wakes as soon as a message is posted, but the
    // framework's timed loop sleeps a whole millisecond whenever its queue
    // is empty, a sleep the window never has; an empty queue is looked at
    // again after a few microseconds instead.
    static bool PumpUntil (std::function<bool()> condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + 20000u;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::microseconds (20));
        }
        return true;
    }

    // Lies over the whole window, transparent and deaf to the mouse, and
    // counts the window's paints made while the change waited for stood
    // whole: any part of the window that is painted is under it, and the
    // overlay is painted last.
    struct TPaintWatch : juce::Component
    {
        TPaintWatch()
        {
            setInterceptsMouseClicks (false, false);
            setOpaque (false);
        }
        void paint (juce::Graphics&) override
        {
            if (whole != nullptr && whole())
                ++wholePaints;
        }
        std::function<bool()> whole;
        int wholePaints = 0;
    };

    TChild vm;
    std::unique_ptr<CMainWindow> window;
    TPaintWatch paintWatch;
    int stopLine = -1;
};

//==============================================================================
// The floor: one VirtualMachine.IDSizes command and its reply on a bare
// socket to a third run's agent; the median in milliseconds.
double RawRoundTrip (const TModule& module)
{
    TChild vm;
    int port = 0;
    if (! StartTarget (vm, port, module))
        return -1;
    const int s = ::socket (AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) port);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    const int one = 1;
    ::setsockopt (s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
    auto readExactly = [s] (void* buffer, size_t size)
    {
        size_t got = 0;
        while (got < size)
        {
            const auto n = ::recv (s, static_cast<char*> (buffer) + got, size - got, 0);
            if (n <= 0)
                return false;
            got += (size_t) n;
        }
        return true;
    };
    const char handshake[] = "JDWP-Handshake";
    char reply[14];
    if (::connect (s, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::send (s, handshake, 14, MSG_NOSIGNAL) != 14 || ! readExactly (reply, 14))
    {
        ::close (s);
        return -1;
    }

    std::vector<double> times;
    for (int i = 1; i <= floorRoundTrips; ++i)
    {
        const unsigned char command[11] = { 0, 0, 0, 11, (unsigned char) (i >> 24), (unsigned char) (i >> 16),
                                            (unsigned char) (i >> 8), (unsigned char) i, 0, 1, 7 };
        unsigned char header[11];
        const auto started = juce::Time::getMillisecondCounterHiRes();
        if (::send (s, command, sizeof (command), MSG_NOSIGNAL) != (ssize_t) sizeof (command) || ! readExactly (header, 11))
            break;
        const auto length = ((size_t) header[0] << 24) | ((size_t) header[1] << 16) | ((size_t) header[2] << 8) | header[3];
        std::vector<char> body (length > 11 ? length - 11 : 0);
        if (! body.empty() && ! readExactly (body.data(), body.size()))
            break;
        times.push_back (juce::Time::getMillisecondCounterHiRes() - started);
    }
    ::close (s);
    return times.size() == (size_t) floorRoundTrips ? Median (times) : -1;
}

int Run (int rounds, const juce::File& root)
{
    TDesignerSide designer;
    juce::String package, className;
    TModule module;
    if (! designer.Open (package, className) || ! BuildModule (package, className, root.getChildFile ("module"), module))
    {
        std::printf ("debugger_benchmark: the designer's module could not be built\n");
        return 1;
    }

    const double floorMs = RawRoundTrip (module);
    TJdbSide jdb;
    if (floorMs <= 0 || ! jdb.Start (module))
    {
        std::printf ("debugger_benchmark: jdb did not start (raw JDWP %.3f ms):\n%s\n", floorMs, jdb.Text().c_str());
        return 1;
    }
    if (const auto problem = designer.Start (module); problem.isNotEmpty())
    {
        std::printf ("debugger_benchmark: the designer did not start: %s\n", problem.toRawUTF8());
        return 1;
    }

    std::vector<double> jdbMs, designerMs, ratios;
    for (int round = 0; round < rounds; ++round)
    {
        // Alternate which side goes first, so that neither always follows the other.
        double j = 0, d = 0;
        if (round % 2 == 0)
        {
            j = jdb.Stop();
            d = designer.Stop();
        }
        else
        {
            d = designer.Stop();
            j = jdb.Stop();
        }
        if (j <= 0 || d <= 0)
        {
            std::printf ("debugger_benchmark: round %d failed (jdb %.2f ms, designer %.2f ms; missing: %s)\n", round, j, d,
                         designer.Missing().toRawUTF8());
            return 1;
        }
        jdbMs.push_back (j);
        designerMs.push_back (d);
        ratios.push_back (d / j);
    }
    if (const auto* file = std::getenv ("TRELLANE_BENCH_SCREENSHOT"))
    {
        juce::File picture (file);
        picture.deleteFile();
        if (auto stream = picture.createOutputStream())
            juce::PNGImageFormat().writeImageToStream (designer.Picture(), *stream);
    }

    std::printf ("debugger_benchmark: resume to the next stop shown, %d alternating rounds (median / mean)\n", rounds);
    std::printf ("  raw JDWP round trip (floor):                   %8.3f ms\n", floorMs);
    std::printf ("  jdb (cont, where, locals, dump this):          %8.2f / %8.2f ms\n", Median (jdbMs), Mean (jdbMs));
    std::printf ("  designer window (stop line, editor mark, stack,\n"
                 "    class tab and locals, each on the display):  %8.2f / %8.2f ms\n", Median (designerMs),
                 Mean (designerMs));
    std::printf ("  of the designer's time (medians, each until its paint was on the display): the stop route to the output line\n"
                 "    and the editor's mark %.2f ms, the stack tab %.2f ms, the class tab %.2f ms, the locals %.2f ms\n",
                 Median (designer.stopRouteMs), Median (designer.stackTabMs), Median (designer.classTabMs),
                 Median (designer.localsTabMs));
    std::printf ("  headline: designer / jdb, median of the rounds' ratios: %.2f (goal <= 1.0)\n", Median (ratios));
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    if (! DisplayCheck::RequireDisplay (argv[0], DisplayCheck::TestProgramAdvice()))
        return DisplayCheck::noDisplayExitStatus;
    // Its own home, settings and temporary folders, and a web client that
    // reaches nothing, as the window tests have: the designer it opens
    // touches no real settings and logs in with a dummy account.
    const auto root = BenchmarkTimes::MakeDesignerRoot ("/tmp/trellane-debugger-benchmark-XXXXXX");
    if (root == juce::File())
        return 2;
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    int result = 1;
    {
        WindowManagerAtoms atoms;
        juce::ScopedJuceInitialiser_GUI framework;
        SharedLoginFile::Write (TNoStoredTestAccount::email, TNoStoredTestAccount::password);
        result = Run (argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : defaultRounds, root);
        juce::DeletedAtShutdown::deleteAll();
    }
    juce::MessageManager::deleteInstance();
    // A failed run keeps its folder, with the designer's log, for a look.
    if (result == 0 && std::getenv ("TRELLANE_BENCH_KEEP") == nullptr)
        root.deleteRecursively();
    else
        std::printf ("debugger_benchmark: the run's files are kept in %s\n", root.getFullPathName().toRawUTF8());
    return result;
}
