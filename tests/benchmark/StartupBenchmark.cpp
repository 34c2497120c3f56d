// Measures how long the designer takes from its start until its main window
// has been painted, against a bare program that creates a JVM with the same
// options and paints an empty window, and beside an empty window without a
// JVM as the floor. Every program runs as a child process with a fresh home
// folder and says when its window's first paint has reached the display
// through the file named by TRELLANE_PAINTED_SIGNAL; the designer's log is
// watched from the start for the line that says its engine has started. The
// designer starts as on a computer where the author has logged in before: a
// stored account in its home, which it logs in with in the background (at a
// closed loopback port here) instead of opening the login window. The
// programs take turns in each round, and their medians are compared. A
// program ends with every process it started (the designer's JDK version
// probes) before the next one starts, so that no start runs beside what the
// one before left running. Beside them, the designer's first start with 20
// skins of the user's whose pictures no trial has seen yet.
//
//   startup_benchmark [rounds]     (needs DISPLAY)

#include "platform/DisplayCheck.h"
#include "runtime/engine/JavaEngine.h"
#include "platform/PlatformFolders.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "platform/FirstPaintSignal.h"
#include "web/client/SharedLoginFile.h"
#include "platform/ProcessAllocator.h"
#include <X11/Xlib.h>
#include <jni.h>
#include <dlfcn.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>
#include <string>

namespace
{
    using Clock = std::chrono::steady_clock;

    // The window of the bare programs: what the designer's window is, without
    // content, telling its first paint the way the designer's window does.
    class BareWindow : public juce::DocumentWindow
    {
    public:
        BareWindow() : juce::DocumentWindow ("bare", juce::Colours::lightgrey, juce::DocumentWindow::allButtons)
        {
            centreWithSize (1000, 700);
            setUsingNativeTitleBar (true);
            setResizable (true, false);
            setVisible (true);
            paintSignal.WindowBuilt (*this);
        }

        void paintOverChildren (juce::Graphics&) override { paintSignal.WindowPainted(); }

    private:
        FirstPaintSignal paintSignal;
    };

    bool StartJvm()
    {
        const auto classPath = "-Djava.class.path=" + JavaEngine::GetSdkJarPath();
        const auto optionTexts = JavaEngine::BuildJvmOptions (classPath, false, false, false, -1, JavaEngine::FindClassDataArchive());

        auto* library = ::dlopen (JavaEngine::GetRuntimeLibraryPath().toRawUTF8(), RTLD_NOW | RTLD_GLOBAL);
        if (library == nullptr)
            return false;
        using CreateFunction = jint (*) (JavaVM**, void**, void*);
        auto create = reinterpret_cast<CreateFunction> (::dlsym (library, "JNI_CreateJavaVM"));
        if (create == nullptr)
            return false;

        std::vector<std::string> texts;
        for (const auto& text : optionTexts)
            texts.push_back (text.toStdString());
        std::vector<JavaVMOption> options (texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            options[i].optionString = texts[i].data();

        JavaVMInitArgs args {};
        args.version = JNI_VERSION_10;
        args.nOptions = (jint) options.size();
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        return create (&vm, reinterpret_cast<void**> (&env), &args) == JNI_OK;
    }

    // The bare programs: the JVM with the engine's options (unless it is the
    // floor), then an empty window. They run until the benchmark ends them.
    int RunBareProgram (bool withJvm)
    {
        // Like the framework's own handler in an application: a bare X server
        // lacks some atoms that a window manager would have created.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        juce::ScopedJuceInitialiser_GUI framework;

        if (withJvm && ! StartJvm())
            return 3;

        BareWindow window;
        juce::MessageManager::getInstance()->runDispatchLoop();
        return 0;
    }

    // Ends the program and whatever it started, and returns once they have
    // all gone (at most 10 s). The program leads a process group of its own;
    // this process is the subreaper of its orphans (see main).
    void EndProgramAndItsChildren (pid_t pid)
    {
        ::kill (-pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        const auto giveUp = Clock::now() + std::chrono::seconds (10);
        while (Clock::now() < giveUp)
        {
            const pid_t ended = ::waitpid (-1, nullptr, WNOHANG);
            if (ended < 0 && errno == ECHILD)
                return;
            if (ended <= 0)
                ::usleep (1000);
        }
    }

    struct TStart
    {
        double paintedMs = -1;  // until the window's first paint; -1 when it did not come within a minute
        double lineMs = -1;     // until the log held the line; -1 when none was asked for or it did not come
    };

    // Starts the program with a fresh home and waits for its window's first
    // paint. When a log line is given, the program's log is read from the
    // start for it as well, and the wait lasts until both have come.
    // With user skins, the home holds that many skins of the user's, each
    // wearing a picture of its own that no trial has seen.
    TStart TimeStart (const std::string& program, const std::vector<std::string>& arguments, const juce::File& home,
                      const char* logLine = nullptr, bool storedAccount = false, int userSkins = 0)
    {
        home.deleteRecursively();
        home.getChildFile (".config").createDirectory();
        home.getChildFile ("tmp").createDirectory();
        const auto skins = home.getChildFile ("Documents/Ombrix Trellane/resources/skins");
        for (int i = 0; i < userSkins; ++i)
        {
            skins.createDirectory();
            juce::Image image (juce::Image::ARGB, 48 + i, 48, true);
            juce::Graphics (image).fillAll (juce::Colour ((juce::uint32) (0xff203040 + i * 0x050301)));
            const auto picture = skins.getChildFile ("knob " + juce::String (i) + ".png");
            {
                juce::FileOutputStream out (picture);
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
            const auto id = juce::String::toHexString (0x5100 + i).paddedLeft ('0', 32);
            const auto imageId = juce::String::toHexString (0x5200 + i).paddedLeft ('0', 32);
            skins.getChildFile ("knob " + juce::String (i) + ".skin")
                .replaceWithText ("<skin ID=\"" + id + "\" Name=\"User knob " + juce::String (i) + "\" type=\"knob\" defaultSize=\"48,48\">"
                                  "<Sections><knobBack><normal ID=\"" + imageId + "\" Type=\"image\" Data=\""
                                  + picture.getFullPathName() + "\"/></knobBack></Sections></skin>");
        }
        const auto homeText = home.getFullPathName().toStdString();
        const auto configText = home.getChildFile (".config").getFullPathName().toStdString();
        if (storedAccount)
        {
            // Written where the child will look: this process's folders are
            // pointed at the fresh home for the write.
            const std::string ownHome = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
            const std::string ownConfig = std::getenv ("XDG_CONFIG_HOME") != nullptr ? std::getenv ("XDG_CONFIG_HOME") : "";
            ::setenv ("HOME", homeText.c_str(), 1);
            ::setenv ("XDG_CONFIG_HOME", configText.c_str(), 1);
            SharedLoginFile::Write ("benchmark@trellane.invalid", "stored-benchmark-password");
            ::setenv ("HOME", ownHome.c_str(), 1);
            if (ownConfig.empty())
                ::unsetenv ("XDG_CONFIG_HOME");
            else
                ::setenv ("XDG_CONFIG_HOME", ownConfig.c_str(), 1);
        }
        const auto tmpText = home.getChildFile ("tmp").getFullPathName().toStdString();
        const auto signalText = home.getChildFile ("painted").getFullPathName().toStdString();
        const auto log = home.getChildFile (".config/Ombrix Trellane/Trellane.log");

        TStart result;
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::setpgid (0, 0);
            ::setenv ("HOME", homeText.c_str(), 1);
            ::setenv ("XDG_CONFIG_HOME", configText.c_str(), 1);
            ::setenv ("TMPDIR", tmpText.c_str(), 1);
            ::setenv (FirstPaintSignal::variableName, signalText.c_str(), 1);
            // No request leaves the machine: the login meets a closed port.
            ::setenv ("TRELLANE_WEB_PRODUCTION_URL", "http://127.0.0.1:9", 0);
            ::setenv ("TRELLANE_WEB_STAGING_URL", "http://127.0.0.1:9", 0);
            std::vector<std::string> texts { program };
            texts.insert (texts.end(), arguments.begin(), arguments.end());
            std::vector<char*> args;
            for (auto& text : texts)
                args.push_back (text.data());
            args.push_back (nullptr);
            ::execv (program.c_str(), args.data());
            ::_exit (127);
        }

        auto elapsedMs = [start] { return std::chrono::duration<double, std::milli> (Clock::now() - start).count(); };
        bool lineDue = logLine != nullptr;
        juce::int64 logSizeRead = 0;
        while (elapsedMs() < 60000.0 && (result.paintedMs < 0 || lineDue))
        {
            int status = 0;
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                std::printf ("%s ended before its window was painted (status %d)\n", program.c_str(), status);
                EndProgramAndItsChildren (pid);
                return {};
            }

            struct stat info {};
            if (result.paintedMs < 0 && ::stat (signalText.c_str(), &info) == 0)
                result.paintedMs = elapsedMs();

            // The log is read again only when it has grown.
            if (lineDue && log.getSize() != logSizeRead)
            {
                logSizeRead = log.getSize();
                if (log.loadFileAsString().contains (logLine))
                {
                    result.lineMs = elapsedMs();
                    lineDue = false;
                }
            }
            ::usleep (500);
        }

        EndProgramAndItsChildren (pid);
        return result;
    }

    double Median (std::vector<double> values)
    {
        values.erase (std::remove_if (values.begin(), values.end(), [] (double v) { return v < 0; }), values.end());
        std::sort (values.begin(), values.end());
        if (values.empty())
            return -1;
        const auto middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }
}

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    if (argc > 1 && std::string (argv[1]) == "--bare")
        return RunBareProgram (true);
    if (argc > 1 && std::string (argv[1]) == "--floor")
        return RunBareProgram (false);

    if (! DisplayCheck::RequireDisplay (argv[0], DisplayCheck::TestProgramAdvice()))
        return DisplayCheck::noDisplayExitStatus;

    // The orphans of an ended program come to this process, which waits for
    // them before the next start.
    ::prctl (PR_SET_CHILD_SUBREAPER, 1);

    const int rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 5;
    const auto self = PlatformFolders::GetExecutableFile().getFullPathName().toStdString();
    const auto designer = juce::File (self).getSiblingFile ("trellane").getFullPathName().toStdString();
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trellane-startup-benchmark");

    // The designer shows its window while its JVM may still start: the time
    // until its log says the engine has started is shown beside it.
    enum { designerSide, bareSide, floorSide, userSkinsSide, numSides };
    constexpr int userSkinCount = 20;
    std::vector<double> times[numSides], engineTimes;
    for (int round = 0; round < rounds; ++round)
    {
        // Each program goes first in turn, so that none always follows the
        // same neighbour (and its warm caches).
        for (int turn = 0; turn < numSides; ++turn)
        {
            const int side = (round + turn) % numSides;
            if (side == designerSide)
            {
                const auto start = TimeStart (designer, {}, home, "Global Java engine initialization = ", true);
                times[side].push_back (start.paintedMs);
                engineTimes.push_back (start.lineMs);
            }
            else if (side == userSkinsSide)
            {
                // Beside the goal: the user's skins' pictures are tried off
                // the message thread while the window paints.
                times[side].push_back (TimeStart (designer, {}, home, nullptr, true, userSkinCount).paintedMs);
            }
            else
                times[side].push_back (TimeStart (self, { side == bareSide ? "--bare" : "--floor" }, home).paintedMs);
        }
        std::printf ("round %d: designer %.1f ms (engine started at %.1f ms), bare JVM + window %.1f ms, "
                     "window alone %.1f ms, designer's first start with %d new user skins %.1f ms\n", round + 1,
                     times[designerSide].back(), engineTimes.back(), times[bareSide].back(), times[floorSide].back(),
                     userSkinCount, times[userSkinsSide].back());
    }
    home.deleteRecursively();

    const double designerMedian = Median (times[designerSide]);
    const double bareMedian = Median (times[bareSide]);
    const double floorMedian = Median (times[floorSide]);
    if (designerMedian <= 0 || bareMedian <= 0 || floorMedian <= 0)
    {
        std::printf ("A program did not paint its window.\n");
        return 1;
    }

    std::printf ("median until the window was painted: designer %.1f ms, bare JVM + window %.1f ms, "
                 "window alone (floor) %.1f ms\n", designerMedian, bareMedian, floorMedian);
    std::printf ("median until the designer's engine had started: %.1f ms\n", Median (engineTimes));
    std::printf ("median until the window was painted at the designer's first start with %d new user skins: %.1f ms "
                 "(%.2f of the bare JVM + window)\n", userSkinCount, Median (times[userSkinsSide]),
                 Median (times[userSkinsSide]) / bareMedian);
    std::printf ("headline: designer / bare JVM + window = %.2f (goal <= 1.3)\n", designerMedian / bareMedian);
    return 0;
}
