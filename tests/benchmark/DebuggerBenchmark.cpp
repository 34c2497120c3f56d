// Time from resuming a stopped program to its next stop shown with the call
// stack and the locals, against the JDK's jdb attached to another run of the
// same program doing the same stop, "where" and "locals". The designer's side
// counts when its threads and call stack lists and its locals tree (every
// row's value fetched) have been painted. The two sides take turns, round by
// round, so that a change in the machine's load meets both; the headline is
// the median of the per-round ratios designer / jdb (goal: 1.0 or less). A
// bare JDWP command and reply on a socket of a third run is printed as the
// floor that no debugger goes below.

#include "services/CGlobalsServer.h"
#include "app/shell/CMainInterface.h"
#include "debugger/CDebugComm.h"
#include "debugger/views/COutputPane.h"
#include "debugger/views/CThreadsSubPane.h"
#include "debugger/views/CVariablesTreeView.h"
#include "debugger/views/CVariablesValueTreeItem.h"
#include "support/WindowManagerAtoms.h"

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

// The program under the JDK's debugger agent, suspended before main.
bool StartTarget (TChild& vm, int& port)
{
    const std::string java = std::string (TRELLANE_JDK_HOME) + "/bin/java";
    if (! vm.Start ({ java, "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:0", "-cp",
                      TRELLANE_BENCH_CLASSES, "BenchTarget" }))
        return false;
    const std::string listening = "Listening for transport dt_socket at address: ";
    const auto at = vm.WaitFor (listening, 0);
    if (at == std::string::npos)
        return false;
    vm.WaitFor ("\n", at);
    port = std::atoi (vm.Text().c_str() + at);
    return port > 0;
}

int StopLine()
{
    juce::StringArray source;
    juce::File (TRELLANE_BENCH_SOURCE).readLines (source);
    for (int i = 0; i < source.size(); ++i)
        if (source[i].contains ("@bench-stop"))
            return i;
    return -1;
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
// jdb: "cont", the hit, "where", "locals", each read up to its prompt.
class TJdbSide
{
public:
    bool Start (int line)
    {
        int port = 0;
        if (! StartTarget (vm, port))
            return false;
        const std::string jdbPath = std::string (TRELLANE_JDK_HOME) + "/bin/jdb";
        if (! jdb.Start ({ jdbPath, "-attach", "127.0.0.1:" + std::to_string (port) }))
            return false;
        if (jdb.WaitFor ("> ", 0) == std::string::npos)
            return false;
        jdb.Write ("stop at BenchTarget:" + std::to_string (line + 1) + "\n");
        if (jdb.WaitFor ("breakpoint BenchTarget:", 0) == std::string::npos)
            return false;
        return Stop ("run\n") > 0;
    }

    double Stop() { return Stop ("cont\n"); }

private:
    double Stop (const std::string& go)
    {
        const auto from = jdb.Size();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        jdb.Write (go);
        const auto hit = jdb.WaitFor ("Breakpoint hit:", from);
        if (hit == std::string::npos || jdb.WaitFor ("main[1] ", hit) == std::string::npos)
            return -1;
        auto asked = jdb.Size();
        jdb.Write ("where\n");
        const auto stack = jdb.WaitFor ("BenchTarget.main", asked);
        if (stack == std::string::npos || jdb.WaitFor ("main[1] ", stack) == std::string::npos)
            return -1;
        asked = jdb.Size();
        jdb.Write ("locals\n");
        const auto locals = jdb.WaitFor ("Local variables:", asked);
        if (locals == std::string::npos || jdb.WaitFor ("main[1] ", locals) == std::string::npos)
            return -1;
        return juce::Time::getMillisecondCounterHiRes() - started;
    }

    TChild vm, jdb;
};

//==============================================================================
// Hears the stops of the designer's debugger connection on its thread, and
// composes the stop's place there as the designer's report does. Like the
// designer's report, a stop reaches the message thread as a message: a stop
// counts only from when the message loop has delivered it.
struct TStops : public CDebugComm::Listener
{
    CDebugComm* comm = nullptr;
    std::mutex lock;
    std::vector<std::pair<TDebugLocation, juce::String>> hits;
    size_t delivered = 0;   // message thread only

    void OnBreakpointHit (const TDebugLocation& location, const juce::Uuid&) override
    {
        TStackFrame frame;
        frame.location = location;
        const auto place = comm->GetLocationText (frame);
        {
            const std::lock_guard<std::mutex> hold (lock);
            hits.emplace_back (location, place);
        }
        juce::MessageManager::callAsync ([this] { ++delivered; });
    }
    // Runs the message loop until the stop of the index has been delivered.
    bool Next (size_t index, TDebugLocation& location, juce::String& place)
    {
        const auto end = juce::Time::getMillisecondCounter() + 20000u;
        while (delivered <= index)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        const std::lock_guard<std::mutex> hold (lock);
        location = hits[index].first;
        place = hits[index].second;
        return true;
    }
};

// The designer: its debugger connection and its output pane on the screen.
// A stop counts once the output line is added, the threads and call stack
// lists and the locals tree (with every value) are filled, and both views
// have been painted.
class TDesignerSide
{
public:
    ~TDesignerSide()
    {
        if (auto* comm = controller.GetDebugComm())
        {
            comm->StopThreads (2000);
            comm->RemoveListener (&stops);
        }
        if (window != nullptr)
            window->setContentNonOwned (nullptr, false);
    }

    bool Start (int line)
    {
        int port = 0;
        if (! StartTarget (vm, port))
            return false;
        window = std::make_unique<juce::DocumentWindow> ("debugger benchmark", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (&pane, false);
        window->setBounds (50, 50, 1000, 400);
        window->setVisible (true);

        comm = controller.GetDebugComm();
        stops.comm = comm;
        comm->AddListener (&stops);
        comm->SetPort (port);
        comm->startThread();
        for (int waited = 0; ! comm->IsAttached(); waited += 5)
        {
            if (waited > 20000)
                return false;
            juce::Thread::sleep (5);
        }
        std::atomic<bool> placed { false };
        comm->QueueRequest (std::make_unique<TBreakpointRequest> ("LBenchTarget;", line, true));
        comm->CallWhenRequestsWorkedOff ([&placed] { placed = true; });
        for (int waited = 0; ! placed; ++waited)
        {
            if (waited > 20000)
                return false;
            juce::Thread::sleep (1);
        }
        // The first stop also loads the classes' tables.
        return Stop() > 0;
    }

    double Stop()
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        comm->Resume();
        TDebugLocation stop;
        juce::String place;
        if (! stops.Next (stopsSeen++, stop, place))
            return -1;
        pane.OnDebugExecutionPaused (stop);
        pane.AddOutputText ("Hit breakpoint: " + place);
        pane.TitleBarTabSelected (COutputPane::localsTabIndex);
        if (! Paint())
            return -1;
        return juce::Time::getMillisecondCounterHiRes() - started;
    }

    int missingValues = 0;

private:
    // Paints the locals tree and the threads and call stack lists as the
    // window would, each into its own picture; false when one is empty.
    bool Paint()
    {
        auto& threads = pane.GetThreadsView();
        auto* locals = pane.GetLocalsTab().view.get();
        auto* root = pane.GetLocalsTab().root.get();
        if (locals == nullptr || root == nullptr || root->getNumSubItems() == 0
            || threads.GetCallStackList().GetModel() == nullptr || threads.GetCallStackList().GetModel()->getNumRows() == 0)
            return false;
        for (int r = 0; r < root->getNumSubItems(); ++r)
            if (auto* item = root->GetSubVariableItem (r); item != nullptr && item->GetVariable() != nullptr
                                                            && ! item->GetVariable()->bValueCurrent)
                ++missingValues;
        threads.setBounds (locals->getBounds());
        for (juce::Component* view : { (juce::Component*) locals, (juce::Component*) &threads })
        {
            juce::Image picture (juce::Image::ARGB, juce::jmax (1, view->getWidth()), juce::jmax (1, view->getHeight()), true);
            juce::Graphics g (picture);
            view->paintEntireComponent (g, true);
        }
        return true;
    }

    TChild vm;
    CMainInterface controller;
    COutputPane pane { &controller };
    std::unique_ptr<juce::DocumentWindow> window;
    CDebugComm* comm = nullptr;
    TStops stops;
    size_t stopsSeen = 0;
};

//==============================================================================
// The floor: one VirtualMachine.IDSizes command and its reply on a bare
// socket to a third run's agent; the median in milliseconds.
double RawRoundTrip()
{
    TChild vm;
    int port = 0;
    if (! StartTarget (vm, port))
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
} // namespace

int main (int argc, char** argv)
{
    WindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI framework;
    const int rounds = argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : defaultRounds;
    const int line = StopLine();
    if (line < 0)
    {
        std::printf ("debugger_benchmark: no stop line in the program\n");
        return 1;
    }

    const double floorMs = RawRoundTrip();
    TJdbSide jdb;
    TDesignerSide designer;
    if (floorMs <= 0 || ! jdb.Start (line) || ! designer.Start (line))
    {
        std::printf ("debugger_benchmark: a side did not start (raw JDWP %.3f ms)\n", floorMs);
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
            std::printf ("debugger_benchmark: round %d failed (jdb %.2f ms, designer %.2f ms)\n", round, j, d);
            return 1;
        }
        jdbMs.push_back (j);
        designerMs.push_back (d);
        ratios.push_back (d / j);
    }

    std::printf ("debugger_benchmark: resume to the next stop with the call stack and the locals shown,\n"
                 "  %d alternating rounds (median / mean)\n", rounds);
    std::printf ("  raw JDWP round trip (floor):        %8.3f ms\n", floorMs);
    std::printf ("  jdb (stop, where, locals):          %8.2f / %8.2f ms\n", Median (jdbMs), Mean (jdbMs));
    std::printf ("  designer (stop, stack and locals\n"
                 "    filled and painted):              %8.2f / %8.2f ms\n", Median (designerMs), Mean (designerMs));
    if (designer.missingValues > 0)
        std::printf ("  designer locals rows without a value: %d\n", designer.missingValues);
    std::printf ("  headline: designer / jdb, median of the rounds' ratios: %.2f (goal <= 1.0)\n", Median (ratios));
    return 0;
}
