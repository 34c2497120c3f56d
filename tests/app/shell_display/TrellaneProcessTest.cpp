#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace
{
    // The designer started as a child process with its own home folders.
    struct DesignerProcess
    {
        explicit DesignerProcess (const juce::File& homeFolder, juce::StringArray programArguments = {})
            : home (homeFolder), arguments (std::move (programArguments)) {}

        ~DesignerProcess()
        {
            if (pid > 0 && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        bool Start()
        {
            auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("trellane");
            if (! exe.existsAsFile())
                return false;

            auto homePath = home.getFullPathName().toStdString();
            auto configPath = home.getChildFile (".config").getFullPathName().toStdString();
            auto tmpPath = home.getChildFile ("tmp").getFullPathName().toStdString();
            auto exePath = exe.getFullPathName().toStdString();

            pid = ::fork();
            if (pid == 0)
            {
                ::setenv ("HOME", homePath.c_str(), 1);
                ::setenv ("XDG_CONFIG_HOME", configPath.c_str(), 1);
                ::setenv ("TMPDIR", tmpPath.c_str(), 1);
                ::unsetenv ("TRELLANE_COMMON_DATA");
                std::vector<std::string> texts { exePath };
                for (const auto& argument : arguments)
                    texts.push_back (argument.toStdString());
                std::vector<char*> args;
                for (auto& text : texts)
                    args.push_back (text.data());
                args.push_back (nullptr);
                ::execv (exePath.c_str(), args.data());
                ::_exit (127);
            }
            return pid > 0;
        }

        // Whether the process has ended; records its status when it has.
        bool HasExited()
        {
            if (exited)
                return true;
            if (::waitpid (pid, &status, WNOHANG) == pid)
                exited = true;
            return exited;
        }

        bool WaitForExit (int timeoutMs)
        {
            return TestSupport::PumpUntil ([this] { return HasExited(); }, timeoutMs);
        }

        juce::File home;
        juce::StringArray arguments;
        pid_t pid = -1;
        int status = 0;
        bool exited = false;
    };
}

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

namespace
{
    juce::File ProductFolderOf (const juce::File& home) { return home.getChildFile (".config/Ombrix Trellane"); }

    // The top-level X windows of a process, found by their _NET_WM_PID.
    struct XConnection
    {
        XConnection() : display (XOpenDisplay (nullptr))
        {
            // Windows of other programs may vanish while they are listed.
            XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
            if (display != nullptr)
            {
                // A bare X server has no window manager to create these; the
                // program only uses them when they exist.
                protocols = XInternAtom (display, "WM_PROTOCOLS", False);
                deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
                pidAtom = XInternAtom (display, "_NET_WM_PID", False);
            }
        }
        ~XConnection() { if (display != nullptr) XCloseDisplay (display); }

        std::vector<Window> WindowsOf (pid_t pid)
        {
            std::vector<Window> result;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
                return result;

            for (unsigned int i = 0; i < count; ++i)
            {
                Atom type = 0; int format = 0; unsigned long items = 0, after = 0; unsigned char* data = nullptr;
                if (XGetWindowProperty (display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                        &items, &after, &data) == Success && data != nullptr)
                {
                    if (items == 1 && (pid_t) *reinterpret_cast<unsigned long*> (data) == pid)
                        result.push_back (children[i]);
                    XFree (data);
                }
            }
            if (children != nullptr)
                XFree (children);
            return result;
        }

        bool IsMapped (Window window)
        {
            XWindowAttributes attributes {};
            return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
        }

        // What a window manager sends when the user presses the close button.
        void SendCloseRequest (Window window)
        {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long) deleteWindow;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent (display, window, False, NoEventMask, &event);
            XFlush (display);
        }

        Display* display;
        Atom protocols = 0, deleteWindow = 0, pidAtom = 0;
    };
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

    RunDesignerOnce (home, ProductFolderOf (home).getChildFile ("Trellane.log"));
    EXPECT_TRUE (settings.getSiblingFile ("Ombrix Trellane.settings.unreadable").existsAsFile())
        << "the unreadable file is moved aside, not overwritten";
    EXPECT_TRUE (settings.existsAsFile());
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
    EXPECT_FALSE (ProductFolderOf (home).getChildFile ("Trellane.log").exists());
    EXPECT_TRUE (ProductFolderOf (home).getChildFile ("Ombrix Trellane Client.settings").existsAsFile());
    EXPECT_EQ (designerSettings.loadFileAsString(), brokenText);
    EXPECT_FALSE (designerSettings.getSiblingFile ("Ombrix Trellane.settings.unreadable").exists());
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
