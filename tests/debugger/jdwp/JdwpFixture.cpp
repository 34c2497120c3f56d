/*
 * Runs a Java program in a child virtual machine, attaches the debugger's CDebugComm to it over a
 * local socket, and gives tests ways to wait for what happens. TDebugSession ties the parts
 * together: it starts the VM, registers the event recorder, may put a capturing relay in between,
 * then starts the comm thread and waits for the attach. Program output and debugger events arrive
 * on other threads, so both are collected under a mutex and signalled through a condition
 * variable, and tests wait with a timeout. Teardown runs in an order that lets each thread end
 * before what it uses goes away.
 */
#include "JdwpFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace JdwpTests
{
juce::File FixtureClasses (bool withDebugInfo)
{
    return juce::File (withDebugInfo ? TRELLANE_JDWP_CLASSES : TRELLANE_JDWP_CLASSES_NODEBUG);
}

juce::File FixtureSource (const juce::String& fileName)
{
    return juce::File (TRELLANE_JDWP_JAVA_DIR).getChildFile (fileName);
}

// Returns the zero-based index of the first line carrying the marker, so a marker on the top line
// gives 0, and -1 means it was not found. The marker must be followed by a space or end the line:
// "stop" matches "// @stop" but not "// @stop2".
int MarkerLine (const juce::String& fileName, const juce::String& marker)
{
    juce::StringArray lines;
    lines.addLines (FixtureSource (fileName).loadFileAsString());
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains ("@" + marker + " ") || lines[i].endsWith ("@" + marker))
            return i;
    return -1;
}

// Polls every 5 ms. The condition is tested before the clock, so it runs at least once even with a
// timeout of 0. It runs on the calling thread and must take any locks it needs itself.
bool WaitUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

int LoadedClassCount (CDebugComm& comm)
{
    const juce::ScopedLock hold (comm.commLock);
    return comm.loadedClasses.size();
}

bool WaitForAttach (CDebugComm& comm, int timeoutMs)
{
    return WaitUntil ([&comm] {
        // Only a try-lock: if another thread holds commLock, this round counts as not attached yet
        // and the poll goes on, so the timeout still holds.
        const juce::ScopedTryLock hold (comm.commLock);
        return hold.isLocked() && comm.IsAttached() && comm.loadedClasses.size() > 0;
    }, timeoutMs);
}

//==============================================================================
TDebuggeeVM::~TDebuggeeVM()
{
    Kill();
}

// Returns true once the agent has announced its port. On a false return after the fork, the child,
// the reader thread and the pipes are still held, and Kill, which the destructor calls, releases
// them.
bool TDebuggeeVM::Start (const juce::String& mainClass, const juce::File& classes, juce::String& error, int timeoutMs,
                         bool suspended)
{
    int pipeEnds[2], inputEnds[2];
    if (::pipe (pipeEnds) != 0)
    {
        error = "no pipe";
        return false;
    }
    if (::pipe (inputEnds) != 0)
    {
        ::close (pipeEnds[0]);
        ::close (pipeEnds[1]);
        error = "no pipe";
        return false;
    }

    const juce::String java = juce::String (TRELLANE_TEST_JDK_HOME) + "/bin/java";
    // Address port 0 lets the system pick a free port, so VMs running side by side do not collide.
    // The chosen number is read back from the agent's output below.
    std::vector<std::string> args { java.toStdString(),
                                    juce::String ("-agentlib:jdwp=transport=dt_socket,server=y,suspend=")
                                        .toStdString() + (suspended ? "y" : "n") + ",address=127.0.0.1:0",
                                    "-Xshare:auto", "-cp", classes.getFullPathName().toStdString(),
                                    mainClass.toStdString() };
    // These pointers refer to the strings inside args, so args must not change or go away before
    // execv. The closing nullptr is how execv finds the end of the list.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    // The child gets its standard input from one pipe and sends both standard output and error
    // into the other. If execv fails, _exit ends the child with 127 without running the exit
    // handlers copied from the test process.
    pid = ::fork();
    if (pid == 0)
    {
        ::dup2 (inputEnds[0], 0);
        ::dup2 (pipeEnds[1], 1);
        ::dup2 (pipeEnds[1], 2);
        for (int end : { pipeEnds[0], pipeEnds[1], inputEnds[0], inputEnds[1] })
            ::close (end);
        ::execv (argv[0], argv.data());
        ::_exit (127);
    }
    ::close (pipeEnds[1]);
    ::close (inputEnds[0]);
    if (pid < 0)
    {
        ::close (pipeEnds[0]);
        ::close (inputEnds[1]);
        error = "fork failed";
        return false;
    }
    outputPipe = pipeEnds[0];
    // Close-on-exec keeps a VM started later from inheriting this write end, which would hold this
    // program's input open after the fixture closes it.
    inputPipe = inputEnds[1];
    ::fcntl (inputPipe, F_SETFD, FD_CLOEXEC);

    // Draining the pipe all the time keeps the program from blocking on a full one. The loop ends
    // when read reports end of file, which needs every write end closed, including the parent's
    // copy closed above.
    reader = std::thread ([this] {
        char buffer[4096];
        for (;;)
        {
            const auto n = ::read (outputPipe, buffer, sizeof (buffer));
            if (n <= 0)
                break;
            const std::lock_guard<std::mutex> hold (outputLock);
            output.append (buffer, (size_t) n);
            outputChanged.notify_all();
        }
    });

    const juce::String listening ("Listening for transport dt_socket at address: ");
    if (! WaitForOutput (listening, timeoutMs))
    {
        error = "the agent did not start: " + GetOutput();
        return false;
    }
    const auto text = GetOutput();
    // getIntValue reads the leading digits after the prefix: "address: 41234" gives 41234. Text
    // with no number gives 0 and is rejected.
    port = text.fromFirstOccurrenceOf (listening, false, false).getIntValue();
    if (port <= 0)
    {
        error = "no port in: " + text;
        return false;
    }
    return true;
}

bool TDebuggeeVM::SendLine (const juce::String& line)
{
    if (inputPipe < 0)
        return false;
    const auto text = (line + "\n").toStdString();
    // A program that is gone must not end the test with SIGPIPE.
    const auto previous = ::signal (SIGPIPE, SIG_IGN);
    const auto written = ::write (inputPipe, text.data(), text.size());
    ::signal (SIGPIPE, previous);
    // A failed write (-1) and a partial one both count as failure.
    return written == (ssize_t) text.size();
}

juce::String TDebuggeeVM::GetOutput() const
{
    const std::lock_guard<std::mutex> hold (outputLock);
    return juce::String::fromUTF8 (output.data(), (int) output.size());
}

// Searches everything printed since the start, so text that came before the call matches at once.
// The wait releases outputLock, which lets the reader append meanwhile.
bool TDebuggeeVM::WaitForOutput (const juce::String& text, int timeoutMs) const
{
    std::unique_lock<std::mutex> hold (outputLock);
    const auto wanted = text.toStdString();
    return outputChanged.wait_for (hold, std::chrono::milliseconds (timeoutMs),
                                   [&] { return output.find (wanted) != std::string::npos; });
}

bool TDebuggeeVM::IsRunning()
{
    int code = 0;
    // A zero timeout makes one waitpid check. If that reaps the child, the status is kept, so a
    // later WaitForExit can still report it.
    return ! WaitForExit (0, code);
}

bool TDebuggeeVM::WaitForExit (int timeoutMs, int& exitCode)
{
    // With no child started there is nothing to wait for: the result is true and exitCode stays
    // untouched.
    if (pid <= 0)
        return true;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! reaped)
    {
        int status = 0;
        const auto result = ::waitpid (pid, &status, WNOHANG);
        if (result == pid)
        {
            reaped = true;
            // Follows the shell convention for signals: exit(3) gives 3, while death by SIGKILL
            // (9) gives 128 + 9 = 137.
            exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            break;
        }
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep (10);
    }
    exitCode = exitStatus;
    return true;
}

void TDebuggeeVM::Kill()
{
    // Once the child is reaped the system may give its pid to another process, so the signal goes
    // out only before that.
    if (pid > 0 && ! reaped)
    {
        ::kill (pid, SIGKILL);
        int status = 0;
        ::waitpid (pid, &status, 0);
        reaped = true;
    }
    // The join comes after the child's death, which closes its end of the pipe and so ends the
    // read loop, and before the close, because the reader still uses outputPipe. Resetting the
    // descriptors to -1 lets Kill run again without closing them twice.
    if (reader.joinable())
        reader.join();
    if (outputPipe >= 0)
        ::close (outputPipe);
    outputPipe = -1;
    if (inputPipe >= 0)
        ::close (inputPipe);
    inputPipe = -1;
}

//==============================================================================
void TEventRecorder::Add (TEvent event)
{
    const std::lock_guard<std::mutex> hold (lock);
    events.push_back (std::move (event));
    changed.notify_all();
}

// Each kind has its own position in the shared list. With events A, B, A, asking for A, B, A
// returns entries 0, 1 and 2, and asking for B first does not skip the first A. On a timeout,
// event and the position stay as they were.
bool TEventRecorder::Next (const juce::String& kind, TEvent& event, int timeoutMs)
{
    std::unique_lock<std::mutex> hold (lock);
    auto& start = taken[kind];
    const auto found = [&] {
        for (size_t i = start; i < events.size(); ++i)
            if (events[i].kind == kind)
            {
                event = events[i];
                start = i + 1;
                return true;
            }
        return false;
    };
    return changed.wait_for (hold, std::chrono::milliseconds (timeoutMs), found);
}

int TEventRecorder::Count (const juce::String& kind) const
{
    const std::lock_guard<std::mutex> hold (lock);
    // Counts all events recorded so far, including those Next has already handed out.
    return (int) std::count_if (events.begin(), events.end(), [&] (auto& e) { return e.kind == kind; });
}

//==============================================================================
// With TRELLANE_JDWP_CAPTURE_DIR set, sessions talk through this relay, which
// writes every packet the virtual machine sends into that folder, one file
// each, named by the command it answers ("<test>-<n>-reply-<set>-<command>")
// or the event kind it starts with ("<test>-<n>-event-<kind>"): the seeds of
// the packet reader's fuzz corpus are made this way.
class TCaptureProxy
{
public:
    TCaptureProxy (int vmPort, const juce::File& folder) : target (vmPort), output (folder)
    {
        listener.createListener (0, "127.0.0.1");
        port = listener.getBoundPort();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        prefix = info != nullptr ? juce::String (info->test_suite_name()) + "." + info->name() : "session";
        // The thread starts last because Run uses the members set above.
        relay = std::thread ([this] { Run(); });
    }

    ~TCaptureProxy()
    {
        // The flag is set before the listener closes, so the relay finds it set when its wait for
        // a client is cut short.
        stop = true;
        listener.close();
        if (relay.joinable())
            relay.join();
    }

    int GetPort() const noexcept { return port; }

private:
    void Run()
    {
        // Serves a single client: one connection is accepted, and the relay ends when either side
        // drops.
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        juce::StreamingSocket vm;
        if (client == nullptr || ! vm.connect ("127.0.0.1", target, 3000))
            return;

        std::vector<juce::uint8> fromClient, fromVM;
        bool clientShookHands = false, vmShookHands = false;
        while (! stop)
        {
            bool moved = false;
            // The client side goes first, and both run on this one thread, so a command's id is in
            // the map before its reply is parsed, without a lock.
            moved |= Pump (*client, vm, fromClient, clientShookHands, false);
            moved |= Pump (vm, *client, fromVM, vmShookHands, true);
            if (! moved)
                juce::Thread::sleep (1);
            if (! client->isConnected() || ! vm.isConnected())
                break;
        }
    }

    bool Pump (juce::StreamingSocket& from, juce::StreamingSocket& to, std::vector<juce::uint8>& pending,
               bool& shookHands, bool fromVM)
    {
        if (from.waitUntilReady (true, 0) != 1)
            return false;
        juce::uint8 buffer[65536];
        const int n = from.read (buffer, sizeof (buffer), false);
        if (n <= 0)
        {
            from.close();
            return false;
        }
        // Bytes are passed on before any parsing, so splitting into packets never holds up the
        // traffic. pending is a separate copy kept for the capture.
        to.write (buffer, n);
        pending.insert (pending.end(), buffer, buffer + n);
        // Each direction opens with the 14 bytes of "JDWP-Handshake", which have no packet header
        // and must be dropped before lengths can be read.
        if (! shookHands && pending.size() >= 14)
        {
            pending.erase (pending.begin(), pending.begin() + 14);
            shookHands = true;
        }
        // A packet header is 11 bytes: big-endian length (header included), id, flags, then two
        // more bytes. A packet that has only partly arrived stays in pending until more is read.
        while (shookHands && pending.size() >= 11)
        {
            const auto length = (size_t) ((pending[0] << 24) | (pending[1] << 16) | (pending[2] << 8) | pending[3]);
            if (length < 11 || pending.size() < length)
                break;
            const int id = (pending[4] << 24) | (pending[5] << 16) | (pending[6] << 8) | pending[7];
            if (! fromVM)
                commands[id] = juce::String (pending[9]) + "-" + juce::String (pending[10]);
            else
            {
                // The top flag bit marks a reply, named through the id of its command: set 1,
                // command 7 gives "reply-1-7". Otherwise it is an event packet, where the first
                // event kind sits at byte 16, after the header, one suspend policy byte and a
                // four-byte count.
                const bool reply = (pending[8] & 0x80) != 0;
                const auto what = reply ? "reply-" + commands[id] : "event-" + juce::String (length > 16 ? pending[16] : 0);
                output.createDirectory();
                output.getChildFile (prefix + "-" + juce::String (++count).paddedLeft ('0', 4) + "-" + what + ".bin")
                    .replaceWithData (pending.data(), length);
            }
            pending.erase (pending.begin(), pending.begin() + (long) length);
        }
        return true;
    }

    int target;
    juce::File output;
    juce::StreamingSocket listener;
    int port = 0;
    juce::String prefix;
    std::map<int, juce::String> commands;
    int count = 0;
    std::atomic<bool> stop { false };
    std::thread relay;
};

// Does not throw on failure: ready stays unset and problem says why, so a test should check ready
// first.
TDebugSession::TDebugSession (const juce::String& mainClass, bool withDebugInfo, CGlobalsServer* server)
    : comm (server)
{
    if (! vm.Start (mainClass, FixtureClasses (withDebugInfo), problem))
        return;

    // The recorder is added before the thread starts, so that no early event is missed.
    comm.AddListener (&events);
    comm.SetPort (vm.GetPort());
    if (const auto* folder = std::getenv ("TRELLANE_JDWP_CAPTURE_DIR"))
    {
        capture = std::make_unique<TCaptureProxy> (vm.GetPort(), juce::File (folder));
        comm.SetPort (capture->GetPort());
    }
    comm.startThread();

    // Attached, and the start-up requests (sizes, version, classes) done.
    if (! WaitForAttach (comm, 20000))
    {
        problem = "the debugger did not attach: " + vm.GetOutput();
        return;
    }
    ready = true;
}

TDebugSession::~TDebugSession()
{
    // The comm threads are told to stop while the recorder and relay they use still exist.
    comm.StopThreads (2000);
    comm.RemoveListener (&events);
    capture.reset();
}

int TDebugSession::LineOf (const TDebugLocation& location)
{
    TMethodInfo method;
    method.methodID = location.methodID;
    const auto table = comm.GetLineInfoForMethod (location.classID, method);
    int line = -1;
    juce::int64 best = -1;
    for (auto& entry : table.lines)
        if (entry.lineCodeIndex <= location.codeIndex && entry.lineCodeIndex > best)
        {
            best = entry.lineCodeIndex;
            line = entry.lineNumber;
        }
    return line;
}

// Turns "Ldemo/Main;" and a method run into "demo/Main.run", slashes kept. An unknown method id
// gives an empty string.
juce::String TDebugSession::MethodOf (const TDebugLocation& location)
{
    const auto signature = comm.GetClassSignature (location.classID);
    for (auto& method : comm.GetMethodInfoForClass (location.classID))
        if (method.methodID == location.methodID)
            return signature.fromFirstOccurrenceOf ("L", false, false).upToLastOccurrenceOf (";", false, false)
                   + "." + method.methodName;
    return {};
}

void TDebugSession::QueueBreakpoint (const juce::String& signature, int line, bool add)
{
    comm.QueueRequest (std::make_unique<TBreakpointRequest> (signature, line, add));
    // An empty queue means the request has been taken off it, not that the VM has answered. The
    // wait's result is ignored, so this also returns after a timeout.
    WaitUntil ([this] {
        const juce::ScopedLock hold (comm.commLock);
        return comm.incomingRequests.isEmpty();
    });
}
} // namespace JdwpTests
