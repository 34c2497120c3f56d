// Time from resuming a stopped program to the next stop shown in the output
// pane's locals tab with every row's value fetched, against the JDK's jdb
// attached to another run of the same program doing the same stop and
// "locals". Prints both times and their ratio (goal: 1.0 or less).

#include "services/CGlobalsServer.h"
#include "app/shell/CMainInterface.h"
#include "debugger/CDebugComm.h"
#include "debugger/views/COutputPane.h"

#include <condition_variable>
#include <mutex>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int stopsMeasured = 30;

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

// Hears the stops of the designer's debugger connection.
struct TStops : public CDebugComm::Listener
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<TDebugLocation> hits;
    void OnBreakpointHit (const TDebugLocation& location, const juce::Uuid&) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        hits.push_back (location);
        changed.notify_all();
    }
    bool Next (size_t index, TDebugLocation& location)
    {
        std::unique_lock<std::mutex> hold (lock);
        if (! changed.wait_for (hold, std::chrono::seconds (20), [&] { return hits.size() > index; }))
            return false;
        location = hits[index];
        return true;
    }
};

double MeasureDesigner (int line)
{
    TChild vm;
    int port = 0;
    if (! StartTarget (vm, port))
        return -1;

    CMainInterface controller;
    COutputPane pane (&controller);
    pane.setSize (1000, 400);
    auto* comm = controller.GetDebugComm();
    TStops stops;
    comm->AddListener (&stops);
    comm->SetPort (port);
    comm->startThread();
    while (! comm->IsAttached())
        juce::Thread::sleep (5);
    comm->QueueRequest (std::make_unique<TBreakpointRequest> ("LBenchTarget;", line, true));
    for (;;)
    {
        const juce::ScopedLock hold (comm->commLock);
        if (comm->incomingRequests.isEmpty())
            break;
    }

    double total = 0;
    for (int i = 0; i <= stopsMeasured; ++i)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        comm->Resume();
        TDebugLocation stop;
        if (! stops.Next ((size_t) i, stop))
            return -1;
        pane.OnDebugExecutionPaused (stop);
        pane.TitleBarTabSelected (COutputPane::localsTabIndex);
        auto* root = pane.GetLocalsTab().root.get();
        for (int r = 0; root != nullptr && r < root->getNumSubItems(); ++r)
            if (auto* item = root->GetSubVariableItem (r); item != nullptr && item->GetVariable() != nullptr
                                                            && ! item->GetVariable()->bValueCurrent)
                std::fprintf (stderr, "row %s has no value\n", item->GetNode()["name"].toString().toRawUTF8());
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
        if (i > 0)   // the first stop also loads the classes' tables
            total += elapsed;
    }
    comm->StopThreads (2000);
    comm->RemoveListener (&stops);
    return total / stopsMeasured;
}

double MeasureJdb (int line)
{
    TChild vm;
    int port = 0;
    if (! StartTarget (vm, port))
        return -1;
    TChild jdb;
    const std::string jdbPath = std::string (TRELLANE_JDK_HOME) + "/bin/jdb";
    if (! jdb.Start ({ jdbPath, "-attach", "127.0.0.1:" + std::to_string (port) }))
        return -1;
    if (jdb.WaitFor ("> ", 0) == std::string::npos)
        return -1;
    jdb.Write ("stop at BenchTarget:" + std::to_string (line + 1) + "\n");
    if (jdb.WaitFor ("breakpoint BenchTarget:", 0) == std::string::npos)
        return -1;

    double total = 0;
    for (int i = 0; i <= stopsMeasured; ++i)
    {
        const auto from = jdb.Size();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        jdb.Write (i == 0 ? "run\n" : "cont\n");
        const auto hit = jdb.WaitFor ("Breakpoint hit:", from);
        if (hit == std::string::npos)
            return -1;
        if (jdb.WaitFor ("main[1] ", hit) == std::string::npos)
            return -1;
        const auto asked = jdb.Size();
        jdb.Write ("locals\n");
        const auto locals = jdb.WaitFor ("Local variables:", asked);
        if (locals == std::string::npos || jdb.WaitFor ("main[1] ", locals) == std::string::npos)
            return -1;
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
        if (i > 0)
            total += elapsed;
    }
    jdb.Write ("exit\n");
    return total / stopsMeasured;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI framework;
    const int line = StopLine();
    if (line < 0)
    {
        std::printf ("debugger_benchmark: no stop line in the program\n");
        return 1;
    }
    const double jdbMs = MeasureJdb (line);
    const double designerMs = MeasureDesigner (line);
    if (jdbMs <= 0 || designerMs <= 0)
    {
        std::printf ("debugger_benchmark: a run failed (jdb %.2f ms, designer %.2f ms)\n", jdbMs, designerMs);
        return 1;
    }
    std::printf ("debugger_benchmark: resume to stop with the locals shown, mean of %d stops\n", stopsMeasured);
    std::printf ("  jdb (stop and locals):        %8.2f ms\n", jdbMs);
    std::printf ("  designer (stop, locals tree): %8.2f ms\n", designerMs);
    std::printf ("  ratio designer / jdb:         %8.2f (goal <= 1.0)\n", designerMs / jdbMs);
    return 0;
}
