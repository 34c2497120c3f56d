#include "DesignerProcess.h"
#include "platform/DisplayCheck.h"
#include "platform/ProgramFolders.h"
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <sys/prctl.h>

using namespace DesignerTest;

// Starts the designer, waits until it has loaded its settings, asks it to
// quit with SIGTERM and expects a clean exit.
static void RunDesignerOnce (const juce::File& home, const juce::File& log)
{
    log.deleteFile();
    DesignerProcess designer (home);
    ASSERT_TRUE (designer.Start());

    // The login line is written once the settings have been loaded.
    auto started = TestSupport::PumpUntil ([&]
    {
        return designer.HasExited() || log.loadFileAsString().contains ("Ombrix Server -> ");
    }, 60000);
    ASSERT_TRUE (started) << "the designer did not start in time";
    ASSERT_FALSE (designer.exited) << "the designer ended early";

    ::kill (designer.pid, SIGTERM);
    ASSERT_TRUE (designer.WaitForExit (30000)) << "the designer did not quit after SIGTERM";
    EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;
}

TEST (TrellaneProcess, DesignerKeepsLogAndSettingsInItsConfigFolder)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    auto home = TestSupport::GetTestRoot().getChildFile ("designer-home");
    auto productFolder = home.getChildFile (".config/Ombrix Trellane");
    auto settings = productFolder.getChildFile ("Ombrix Trellane.settings");
    auto log = productFolder.getChildFile ("Trellane.log");

    // A build leftover a week old in the program's temporary folder.
    auto leftover = home.getChildFile ("tmp/OmbrixTrellane/old.png");
    leftover.getParentDirectory().createDirectory();
    leftover.replaceWithText ("x");
    leftover.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (200));

    // First run: nothing stored yet.
    RunDesignerOnce (home, log);
    EXPECT_TRUE (log.loadFileAsString().contains ("Trellane version : 2.9.2"));
    EXPECT_FALSE (leftover.exists()) << "the temporary folder is cleaned at start";
    ASSERT_TRUE (settings.existsAsFile());
    {
        juce::PropertiesFile saved (settings, options);
        EXPECT_TRUE (saved.isValidFile());
        EXPECT_TRUE (saved.getValue ("main window state").isNotEmpty());
        EXPECT_TRUE (saved.containsKey ("enable auto complete"));
        EXPECT_TRUE (saved.containsKey ("accesstoken"));
        saved.setValue ("jdk folder", "/kept/jdk");
        saved.setValue ("code editor tab size", 5);
        saved.setValue ("main window state", "120 130 1100 650");
    }

    // Second run: the stored values survive.
    RunDesignerOnce (home, log);
    EXPECT_TRUE (log.loadFileAsString().contains ("Trellane version : "));

    juce::PropertiesFile saved (settings, options);
    EXPECT_EQ (saved.getValue ("jdk folder"), "/kept/jdk");
    EXPECT_EQ (saved.getIntValue ("code editor tab size"), 5);
    EXPECT_EQ (saved.getValue ("main window state"), "120 130 1100 650") << "the window opens where it was";
}

// A termination request while the designer starts (its JVM may still be
// being made beside the window) ends it by the system's own ending before
// its window holds anything worth saving, and in order once the window
// stands: never by a crash, a hang or the JVM's own ending.
TEST (TrellaneProcess, ATerminationRequestDuringTheStartEndsTheDesigner)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    auto home = TestSupport::GetTestRoot().getChildFile ("early-quit-home");
    constexpr int atFirstPaint = -1;
    for (const int delayMs : { 0, 15, 40, atFirstPaint, atFirstPaint })
    {
        home.deleteRecursively();
        home.getChildFile (".config").createDirectory();
        home.getChildFile ("tmp").createDirectory();
        const auto painted = home.getChildFile ("painted");
        const auto settings = ProductFolderOf (home).getChildFile ("Ombrix Trellane.settings");

        DesignerProcess designer (home);
        designer.paintedSignal = painted;
        ASSERT_TRUE (designer.Start());
        if (delayMs == atFirstPaint)
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return designer.HasExited() || painted.exists(); }, 60000));
        else
            juce::Thread::sleep (delayMs);
        ASSERT_FALSE (designer.exited) << "the designer ended before the request";
        const bool windowStood = painted.exists();
        ::kill (designer.pid, SIGTERM);

        ASSERT_TRUE (designer.WaitForExit (30000)) << "the designer did not end after SIGTERM " << delayMs << " ms in";
        const bool inOrder = WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0;
        const bool systemEnding = WIFSIGNALED (designer.status) && WTERMSIG (designer.status) == SIGTERM;
        if (windowStood)
        {
            EXPECT_TRUE (inOrder) << "status " << designer.status << " after the first paint";
            EXPECT_TRUE (settings.existsAsFile()) << "the settings were not saved";
        }
        else
        {
            EXPECT_TRUE (inOrder || systemEnding) << "status " << designer.status << " " << delayMs << " ms in";
        }
    }
}

TEST (TrellaneProcess, CloseButtonQuitsTheDesignerAndKeepsTheLayout)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    XConnection x;
    ASSERT_NE (x.display, nullptr);

    auto home = TestSupport::GetTestRoot().getChildFile ("close-home");
    auto settings = ProductFolderOf (home).getChildFile ("Ombrix Trellane.settings");
    auto log = ProductFolderOf (home).getChildFile ("Trellane.log");

    // A settings file from an older layout: a row and a pane this program does
    // not have. The layout built at start-up is used and nothing crashes.
    settings.getParentDirectory().createDirectory();
    settings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"main.7.pane.row.height\" val=\"300\"/>\n"
                              "  <VALUE name=\"main.oldPane.pane.visible\" val=\"1\"/>\n"
                              "  <VALUE name=\"jdk folder\" val=\"/kept/jdk\"/>\n</PROPERTIES>\n");

    DesignerProcess designer (home);
    ASSERT_TRUE (designer.Start());

    std::vector<Window> windows;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        if (designer.HasExited())
            return true;
        windows = x.WindowsOf (designer.pid);
        for (auto window : windows)
            if (x.IsMapped (window))
                return log.loadFileAsString().contains ("Ombrix Server -> ");
        return false;
    }, 60000));
    ASSERT_FALSE (designer.exited) << "the designer ended early";

    auto text = log.loadFileAsString();
    EXPECT_TRUE (text.contains ("Trellane version : 2.9.2"));
    EXPECT_TRUE (text.contains ("Global Java engine initialization = 1, Error Code = 0"));

    // The JVM starts beside the panes and the window, yet the log reads in the
    // order of the start-up steps: banner, engine, result, then what follows.
    const juce::StringArray ordered { "command line = <", "Creating new VM..", "Ombrix API Version Number",
                                      "Global Java engine initialization = ", "Ombrix Server -> " };
    for (int i = 1; i < ordered.size(); ++i)
        EXPECT_LT (text.indexOf (ordered[i - 1]), text.indexOf (ordered[i])) << ordered[i] << "\n" << text;

    for (auto window : windows)
        x.SendCloseRequest (window);

    ASSERT_TRUE (designer.WaitForExit (30000)) << "the close button did not quit the designer";
    EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile saved (settings, options);
    EXPECT_EQ (saved.getValue ("jdk folder"), "/kept/jdk");
    EXPECT_TRUE (saved.containsKey ("main.design.pane.width")) << "the layout is saved on the way out";
    EXPECT_TRUE (saved.containsKey ("main.output.pane.visible"));
}

TEST (TrellaneProcess, BrokenSettingsFileStartsWithDefaultsAndIsKept)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    auto home = TestSupport::GetTestRoot().getChildFile ("broken-home");
    auto settings = ProductFolderOf (home).getChildFile ("Ombrix Trellane.settings");
    settings.getParentDirectory().createDirectory();
    settings.replaceWithText ("<PROPERTIES><VALUE name=");

    const auto log = ProductFolderOf (home).getChildFile ("Trellane.log");
    RunDesignerOnce (home, log);
    EXPECT_TRUE (settings.getSiblingFile ("Ombrix Trellane.settings.unreadable").existsAsFile())
        << "the unreadable file is moved aside, not overwritten";
    EXPECT_TRUE (settings.existsAsFile());
    // Said in the log, once, before the engine starts.
    const auto text = log.loadFileAsString();
    const int problem = text.indexOf ("Settings file could not be read, defaults are used: ");
    EXPECT_GE (problem, 0) << text;
    EXPECT_EQ (text.indexOf (problem + 1, "Settings file could not be read"), -1) << text;
    EXPECT_GT (text.indexOf ("Creating new VM.."), problem) << text;
    EXPECT_TRUE (text.contains ("Global Java engine initialization = 1, Error Code = 0")) << text;
}

TEST (TrellaneProcess, DesignerWithAutoCompleteStartsItsEngineWithTheAgentOnTheLoggedPort)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    auto home = TestSupport::GetTestRoot().getChildFile ("autocomplete-home");
    home.deleteRecursively();
    auto log = ProductFolderOf (home).getChildFile ("Trellane.log");
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        ProductFolderOf (home).createDirectory();
        juce::PropertiesFile file (ProductFolderOf (home).getChildFile ("Ombrix Trellane.settings"), options);
        file.setValue ("enable auto complete", true);
        ASSERT_TRUE (file.save());
    }

    DesignerProcess designer (home);
    ASSERT_TRUE (designer.Start());
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        return designer.HasExited() || log.loadFileAsString().contains ("Ombrix Server -> ");
    }, 60000));
    ASSERT_FALSE (designer.exited);

    // The engine begins before the window and the log, with the agent on the
    // port chosen for it; the log still tells the steps in their order.
    auto text = log.loadFileAsString();
    int from = 0;
    for (auto* step : { "command line = <", "assigning debugger port ", "Creating new VM..", "JVM successfully created.",
                        "Global Java engine initialization = 1, Error Code = 0", "Ombrix Server -> " })
    {
        const int at = text.indexOf (from, step);
        EXPECT_GE (at, 0) << "\"" << step << "\" missing or out of order in\n" << text;
        if (at >= 0)
            from = at;
    }

    // The agent answers on the logged port, on the loopback address.
    const int port = text.fromFirstOccurrenceOf ("assigning debugger port ", false, false).getIntValue();
    ASSERT_GE (port, 9010) << text;
    juce::StreamingSocket agent;
    ASSERT_TRUE (agent.connect ("127.0.0.1", port, 5000)) << "nothing listens on port " << port;
    const char handshake[] = "JDWP-Handshake";
    ASSERT_EQ (agent.write (handshake, 14), 14);
    char answer[15] = {};
    int got = 0;
    while (got < 14 && agent.waitUntilReady (true, 10000) == 1)
    {
        const int n = agent.read (answer + got, 14 - got, false);
        if (n <= 0)
            break;
        got += n;
    }
    EXPECT_EQ (juce::String (answer), "JDWP-Handshake");
    agent.close();

    ::kill (designer.pid, SIGTERM);
    ASSERT_TRUE (designer.WaitForExit (30000));
    EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;
}

TEST (TrellaneProcess, TestClientLogsToItsOwnFile)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    auto home = TestSupport::GetTestRoot().getChildFile ("client-home");
    auto clientLog = ProductFolderOf (home).getChildFile ("TrellaneTestClient.log");

    // The designer's file, which the client reads for the login, cannot be
    // read just now; it is the designer's and stays as it is.
    auto designerSettings = ProductFolderOf (home).getChildFile ("Ombrix Trellane.settings");
    const juce::String brokenText ("<PROPERTIES><VALUE name=");
    designerSettings.getParentDirectory().createDirectory();
    designerSettings.replaceWithText (brokenText);

    DesignerProcess client (home, { "NON_DEBUG_CLIENT31" });
    ASSERT_TRUE (client.Start());
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        // The login line comes once the window has read its settings.
        return client.HasExited() || clientLog.loadFileAsString().contains ("Ombrix Server -> ");
    }, 60000));
    ASSERT_FALSE (client.exited);

    ::kill (client.pid, SIGTERM);
    ASSERT_TRUE (client.WaitForExit (30000));
    EXPECT_TRUE (WIFEXITED (client.status) && WEXITSTATUS (client.status) == 0) << "status " << client.status;

    auto text = clientLog.loadFileAsString();
    EXPECT_TRUE (text.contains ("command line = <NON_DEBUG_CLIENT31>"));
    EXPECT_TRUE (text.contains ("debugger client pipe <ombrix trellane debugger pipe31>"));
    // The client's engine begins before its window, yet its lines follow the
    // log's opening lines in the order of the start-up steps.
    int from = 0;
    for (auto* step : { "command line = <", "debugger client pipe <", "Creating new VM..", "JVM successfully created.",
                        "Ombrix API Version Number", "Global Java engine initialization = 1, Error Code = 0", "Ombrix Server -> " })
    {
        const int at = text.indexOf (from, step);
        EXPECT_GE (at, 0) << "\"" << step << "\" missing or out of order in\n" << text;
        if (at >= 0)
            from = at;
    }
    EXPECT_FALSE (ProductFolderOf (home).getChildFile ("Trellane.log").exists());
    EXPECT_TRUE (ProductFolderOf (home).getChildFile ("Ombrix Trellane Client.settings").existsAsFile());
    EXPECT_EQ (designerSettings.loadFileAsString(), brokenText);
    EXPECT_FALSE (designerSettings.getSiblingFile ("Ombrix Trellane.settings.unreadable").exists());
}

// A test client started by a process that names itself as its designer
// ends with that process, whatever became of the pipe: here there is none.
// A designer that went before the client could watch for it ends the client
// at once, before its log; one that goes later (killed, so that it told
// nothing) leaves the client a termination request, and it quits in order.
TEST (TrellaneProcess, TestClientEndsWithTheDesignerThatStartedIt)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    // The client that loses its parent becomes this process's child.
    struct TAdoptOrphans
    {
        TAdoptOrphans() { ::prctl (PR_SET_CHILD_SUBREAPER, 1); }
        ~TAdoptOrphans() { ::prctl (PR_SET_CHILD_SUBREAPER, 0); }
    } adopt;
    const auto exe = PlatformFolders::GetExecutableFile().getSiblingFile ("trellane").getFullPathName();

    struct TCase
    {
        const char* what;
        const char* shellLine;
        bool parentGoesLater;
    };
    const TCase cases[] = {
        { "the named designer is not the parent", "TRELLANE_DESIGNER_PID=1 exec \"$0\" \"$@\"", false },
        { "the designer is killed later", "TRELLANE_DESIGNER_PID=$$ \"$0\" \"$@\" & wait", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto home = TestSupport::GetTestRoot().getChildFile ("orphan-client-home");
        home.deleteRecursively();
        auto clientLog = ProductFolderOf (home).getChildFile ("TrellaneTestClient.log");
        DesignerProcess parent (home, { "NON_DEBUG_CLIENT47" });
        parent.shellLine = c.shellLine;
        ASSERT_TRUE (parent.Start());

        if (! c.parentGoesLater)
        {
            ASSERT_TRUE (parent.WaitForExit (30000)) << "the client did not end";
            EXPECT_TRUE (WIFEXITED (parent.status) && WEXITSTATUS (parent.status) == 0) << "status " << parent.status;
            EXPECT_FALSE (clientLog.exists()) << clientLog.loadFileAsString();
            continue;
        }

        int client = -1;
        ASSERT_TRUE (TestSupport::PumpUntil ([&]
        {
            client = TestSupport::FindChildProcess (exe, "NON_DEBUG_CLIENT", parent.pid);
            return client > 0 && clientLog.loadFileAsString().contains ("Ombrix Server -> ");
        }, 60000)) << clientLog.loadFileAsString();
        ::kill (parent.pid, SIGKILL);
        ASSERT_TRUE (parent.WaitForExit (10000));

        int status = 0;
        const bool ended = TestSupport::PumpUntil ([&] { return ::waitpid (client, &status, WNOHANG) == client; }, 10000);
        if (! ended)
        {
            ::kill (client, SIGKILL);
            ::waitpid (client, nullptr, 0);
        }
        ASSERT_TRUE (ended) << "the client runs on without its designer";
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "status " << status;
        EXPECT_TRUE (clientLog.loadFileAsString().contains ("Entered CloseApp")) << clientLog.loadFileAsString().getLastCharacters (2000);
    }
}

TEST (TrellaneProcess, LauncherProxyStartsItsCommandAndQuitsWithoutWindowOrLog)
{
    juce::ScopedJuceInitialiser_GUI framework;
    auto home = TestSupport::GetTestRoot().getChildFile ("proxy-home");
    auto marker = home.getChildFile ("out dir/made by \"child\"; DEBUG_CLIENT1");
    marker.getParentDirectory().createDirectory();

    DesignerProcess proxy (home, { "TQ CHILD LAUNCHER PROXY INSTANCE", "/usr/bin/touch", marker.getFullPathName() });
    ASSERT_TRUE (proxy.Start());
    ASSERT_TRUE (proxy.WaitForExit (30000)) << "the proxy did not quit";
    EXPECT_TRUE (WIFEXITED (proxy.status) && WEXITSTATUS (proxy.status) == 0) << "status " << proxy.status;

    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return marker.existsAsFile(); }, 10000))
        << "the command ran with its argument unchanged";
    EXPECT_FALSE (ProductFolderOf (home).exists()) << "no log and no settings";
}

// Started where no display can be opened (over ssh or from a service, or
// with DISPLAY naming a display that is not there), the designer and its
// test client say so on the standard error stream, naming DISPLAY and the
// set-up command that starts the designer under Xvfb, and end with their own
// status before their look and feel or virtual machine are made: no crash
// and no crash report of the virtual machine left behind.
TEST (TrellaneProcess, WithoutADisplayEachRoleSaysSoAndEndsWithItsOwnStatus)
{
    struct Case { const char* what; const char* display; const char* role; const char* problem; };
    const Case cases[] = {
        { "designer, DISPLAY unset", "", nullptr, "DISPLAY is not set" },
        { "designer, DISPLAY naming no display", ":999", nullptr, "(\":999\") could not be opened" },
        { "test client, DISPLAY unset", "", "NON_DEBUG_CLIENT7", "DISPLAY is not set" },
        { "debugging client, DISPLAY naming no display", ":999", "DEBUG_CLIENT7", "(\":999\") could not be opened" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto home = TestSupport::GetTestRoot().getChildFile ("no-display-home");
        home.deleteRecursively();
        ASSERT_TRUE (home.getChildFile (".config").createDirectory());
        ASSERT_TRUE (home.getChildFile ("tmp").createDirectory());

        DesignerProcess designer (home, c.role != nullptr ? juce::StringArray (c.role) : juce::StringArray());
        designer.display = juce::String (c.display);
        designer.standardError = home.getChildFile ("stderr.txt");
        ASSERT_TRUE (designer.Start());
        ASSERT_TRUE (designer.WaitForExit (30000)) << "the program still runs without a display";

        const auto said = designer.standardError.loadFileAsString();
        EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == DisplayCheck::noDisplayExitStatus)
            << "status " << designer.status << "\n" << said;
        EXPECT_TRUE (said.contains ("trellane: no X display can be opened: ")) << said;
        EXPECT_TRUE (said.contains (c.problem)) << said;
        EXPECT_TRUE (said.contains ("DISPLAY=")) << said;
        EXPECT_TRUE (said.contains ("bash tools/setup.sh run")) << said;
        EXPECT_FALSE (said.contains ("A fatal error has been detected")) << said;
        const auto reports = home.findChildFiles (juce::File::findFiles, true, "hs_err*");
        EXPECT_TRUE (reports.isEmpty()) << reports[0].getFullPathName();
    }
}

namespace
{
    // An X display that takes every connection and never answers, as a
    // stuck forwarded display does: a listening socket at the display's
    // path (and at its abstract name, which the display library tries
    // first) that accepts nothing. Connections wait in its queue.
    struct TSilentDisplay
    {
        TSilentDisplay()
        {
            // The folder of the displays' sockets, as a display server makes it.
            if (::mkdir ("/tmp/.X11-unix", 01777) == 0)
                ::chmod ("/tmp/.X11-unix", 01777);
            for (int candidate = 4400 + (int) (::getpid() % 500); candidate < 6000 && number < 0; ++candidate)
            {
                const auto path = "/tmp/.X11-unix/X" + std::to_string (candidate);
                const int file = Listen (path, false);
                if (file < 0)
                    continue;
                const int abstract = Listen (path, true);
                if (abstract < 0)
                {
                    ::close (file);
                    ::unlink (path.c_str());
                    continue;
                }
                fileSocket = file;
                abstractSocket = abstract;
                socketPath = path;
                number = candidate;
            }
        }

        ~TSilentDisplay()
        {
            if (number < 0)
                return;
            ::close (fileSocket);
            ::close (abstractSocket);
            ::unlink (socketPath.c_str());
        }

        juce::String Name() const { return ":" + juce::String (number); }

        // Whether any connection has come to the display.
        bool WasConnected() const
        {
            pollfd fds[2] = { { fileSocket, POLLIN, 0 }, { abstractSocket, POLLIN, 0 } };
            return ::poll (fds, 2, 0) > 0;
        }

        static int Listen (const std::string& path, bool abstract)
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const size_t offset = abstract ? 1 : 0;
            if (path.size() + offset >= sizeof (address.sun_path))
                return -1;
            std::memcpy (address.sun_path + offset, path.data(), path.size());
            const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
            if (fd < 0 || ::bind (fd, (const sockaddr*) &address, length) != 0 || ::listen (fd, 64) != 0)
            {
                if (fd >= 0)
                    ::close (fd);
                return -1;
            }
            return fd;
        }

        int number = -1;
        int fileSocket = -1;
        int abstractSocket = -1;
        std::string socketPath;
    };
}

// A display that takes the connection and never answers: the designer gives
// up on it within its limit and ends with the status of a missing display,
// saying why; the launcher proxy, which shows nothing, never goes near it
// and runs its command.
TEST (TrellaneProcess, ADisplayThatNeverAnswersEndsTheDesignerAndIsNotTouchedByTheProxy)
{
    juce::ScopedJuceInitialiser_GUI framework;
    TSilentDisplay silent;
    ASSERT_GE (silent.number, 0) << "no free display number for the silent display";
    const auto home = TestSupport::GetTestRoot().getChildFile ("silent-display-home");
    home.deleteRecursively();
    ASSERT_TRUE (home.getChildFile (".config").createDirectory());
    ASSERT_TRUE (home.getChildFile ("tmp").createDirectory());

    {
        const auto marker = home.getChildFile ("proxied ran");
        DesignerProcess proxy (home, { "TQ CHILD LAUNCHER PROXY INSTANCE", "/usr/bin/touch", marker.getFullPathName() });
        proxy.display = silent.Name();
        proxy.standardError = home.getChildFile ("proxy-stderr.txt");
        ASSERT_TRUE (proxy.Start());
        ASSERT_TRUE (proxy.WaitForExit (30000)) << "the proxy hangs under a display that never answers";
        EXPECT_TRUE (WIFEXITED (proxy.status) && WEXITSTATUS (proxy.status) == 0) << "status " << proxy.status;
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return marker.existsAsFile(); }, 10000));
        EXPECT_FALSE (silent.WasConnected()) << "the proxy opened the display";
        // Nothing of the display library's; a debug build of the framework
        // names its version there first, whatever the program does.
        juce::StringArray said;
        said.addLines (proxy.standardError.loadFileAsString());
        said.removeEmptyStrings();
        said.removeString (juce::SystemStats::getJUCEVersion());
        EXPECT_EQ (said.joinIntoString ("\n"), juce::String());
    }

    DesignerProcess designer (home);
    designer.display = silent.Name();
    designer.standardError = home.getChildFile ("stderr.txt");
    ASSERT_TRUE (designer.Start());
    ASSERT_TRUE (designer.WaitForExit (60000)) << "the designer waits for the display without limit";
    const auto said = designer.standardError.loadFileAsString();
    EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == DisplayCheck::noDisplayExitStatus)
        << "status " << designer.status << "\n" << said;
    EXPECT_TRUE (said.contains ("trellane: no X display can be opened: the display DISPLAY names (\"" + silent.Name()
                                + "\") did not answer within 5 seconds")) << said;
    EXPECT_TRUE (said.contains ("bash tools/setup.sh run")) << said;
    EXPECT_TRUE (silent.WasConnected()) << "the designer asked the display";
}

// A user the system does not know, started without HOME (a container's or a
// service's arbitrary user id): where no folder of the user's own can be
// had, the designer says why and ends with its own status; otherwise every
// folder of the user's comes from one fallback in the temporary folder,
// which it names, and nothing of the user's lands anywhere else.
TEST (TrellaneProcess, WithoutAHomeTheDesignerKeepsItsFoldersInOneFallbackOrSaysWhyNot)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";
    juce::ScopedJuceInitialiser_GUI framework;
    const auto user = TestSupport::UnknownUserId();
    ASSERT_NE (user, (uid_t) 0) << "no unknown user id";
    TestSupport::ScopedOpenFolder open;
    ASSERT_TRUE (open.temporary.isDirectory());
    const auto fallback = open.temporary.getChildFile ("OmbrixTrellane-home-" + juce::String ((int) user));
    // Another user reaches the program only where the build lies in folders
    // everyone may enter.
    const auto program = PlatformFolders::GetExecutableFile().getSiblingFile ("trellane").getFullPathName();
    if (TestSupport::RunAsUnknownUser (user, nullptr, open.temporary, [&]
        { return juce::String (::access (program.toRawUTF8(), X_OK) == 0 ? "reached" : "not reached"); }) != "reached")
        GTEST_SKIP() << "another user cannot reach " << program;

    {
        ASSERT_TRUE (TestSupport::PlantForeignFolder (fallback));
        DesignerProcess designer (open.folder);
        designer.userId = user;
        designer.standardError = open.folder.getChildFile ("no-home.txt");
        ASSERT_TRUE (designer.Start());
        ASSERT_TRUE (designer.WaitForExit (30000)) << "the designer went on without a home";
        const auto said = designer.standardError.loadFileAsString();
        EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == PlatformFolders::noHomeExitStatus)
            << "status " << designer.status << "\n" << said;
        EXPECT_TRUE (said.contains ("trellane: no home folder: HOME is not set to an absolute path and user id "
                                    + juce::String ((int) user) + " has no home in the password database, and the fallback folder <"
                                    + fallback.getFullPathName() + "> belongs to another user (uid 65534).")) << said;
        EXPECT_TRUE (said.contains ("Set HOME to a folder of this user's own")) << said;
        EXPECT_EQ (fallback.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        ASSERT_TRUE (fallback.deleteRecursively());
    }

    DesignerProcess designer (open.folder);
    designer.userId = user;
    designer.standardError = open.folder.getChildFile ("fallback.txt");
    ASSERT_TRUE (designer.Start());
    const auto log = fallback.getChildFile (".config/Ombrix Trellane/Trellane.log");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return designer.HasExited() || log.loadFileAsString().contains ("Ombrix Server -> "); },
                                         60000)) << "the designer did not start in time";
    ASSERT_FALSE (designer.exited) << "the designer ended, status " << designer.status << "\n"
                                   << designer.standardError.loadFileAsString();
    EXPECT_TRUE (designer.standardError.loadFileAsString().contains (
        "the user's folders are kept in " + fallback.getFullPathName() + ", which the system may empty."))
        << designer.standardError.loadFileAsString();
    EXPECT_TRUE (fallback.getChildFile ("Documents/Ombrix Trellane").isDirectory());
    ::kill (designer.pid, SIGTERM);
    ASSERT_TRUE (designer.WaitForExit (30000)) << "the designer did not quit after SIGTERM";
    EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;
    EXPECT_TRUE (fallback.getChildFile (".config/Ombrix Trellane/Ombrix Trellane.settings").existsAsFile());

    // What the user's designer made lies in the fallback or in the
    // program's own temporary folder, nowhere else.
    const auto programTemporary = open.temporary.getChildFile (ProgramFolders::tempFolderName);
    for (const auto& entry : juce::RangedDirectoryIterator (open.folder, true, "*", juce::File::findFilesAndDirectories))
    {
        struct stat info {};
        const auto file = entry.getFile();
        if (::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && info.st_uid == user)
            EXPECT_TRUE (file == fallback || file.isAChildOf (fallback) || file == programTemporary
                         || file.isAChildOf (programTemporary)) << file.getFullPathName();
    }
}
