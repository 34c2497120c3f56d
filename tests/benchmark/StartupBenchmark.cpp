// Measures how long the designer takes from its start to a shown main window,
// against a bare program that creates a JVM with the same options and shows
// an empty window. Both run as child processes with a fresh home folder; the
// time ends when the process's top-level window is mapped on the X display.
//
//   startup_benchmark [rounds]     (needs DISPLAY)

#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <jni.h>
#include <dlfcn.h>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>
#include <string>

namespace
{
    using Clock = std::chrono::steady_clock;

    // The bare program: the JVM with the engine's options, then an empty window.
    int RunBareProgram()
    {
        // Like the framework's own handler in an application: a bare X server
        // lacks some atoms that a window manager would have created.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        juce::ScopedJuceInitialiser_GUI framework;

        const auto classPath = "-Djava.class.path=" + JavaEngine::GetProductCommonDataFolder() + "ombrix.jar";
        const auto optionTexts = JavaEngine::BuildJvmOptions (classPath, false, false, false, -1);

        auto* library = ::dlopen (JavaEngine::GetRuntimeLibraryPath().toRawUTF8(), RTLD_NOW | RTLD_GLOBAL);
        if (library == nullptr)
            return 2;
        using CreateFunction = jint (*) (JavaVM**, void**, void*);
        auto create = reinterpret_cast<CreateFunction> (::dlsym (library, "JNI_CreateJavaVM"));
        if (create == nullptr)
            return 2;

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
        if (create (&vm, reinterpret_cast<void**> (&env), &args) != JNI_OK)
            return 3;

        juce::DocumentWindow window ("bare", juce::Colours::lightgrey, juce::DocumentWindow::allButtons);
        window.setUsingNativeTitleBar (true);
        window.centreWithSize (1000, 700);
        window.setVisible (true);

        // Runs until the benchmark ends it.
        juce::MessageManager::getInstance()->runDispatchLoop();
        return 0;
    }

    struct XWatcher
    {
        XWatcher() : display (XOpenDisplay (nullptr))
        {
            if (display != nullptr)
                pidAtom = XInternAtom (display, "_NET_WM_PID", False);
        }
        ~XWatcher() { if (display != nullptr) XCloseDisplay (display); }

        bool HasMappedWindow (pid_t pid)
        {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            bool found = false;
            if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
                return false;

            for (unsigned int i = 0; i < count && ! found; ++i)
            {
                Atom type = 0; int format = 0; unsigned long items = 0, after = 0; unsigned char* data = nullptr;
                if (XGetWindowProperty (display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                        &items, &after, &data) == Success && data != nullptr)
                {
                    if (items == 1 && (pid_t) *reinterpret_cast<unsigned long*> (data) == pid)
                    {
                        XWindowAttributes attributes {};
                        found = XGetWindowAttributes (display, children[i], &attributes) != 0
                                 && attributes.map_state == IsViewable;
                    }
                    XFree (data);
                }
            }
            if (children != nullptr)
                XFree (children);
            return found;
        }

        Display* display;
        Atom pidAtom = 0;
    };

    // Starts the program with a fresh home and answers the milliseconds until
    // its window shows; -1 when it did not within a minute.
    double TimeToWindow (const std::string& program, const std::vector<std::string>& arguments, const juce::File& home)
    {
        home.deleteRecursively();
        home.getChildFile (".config").createDirectory();
        home.getChildFile ("tmp").createDirectory();
        const auto homeText = home.getFullPathName().toStdString();
        const auto configText = home.getChildFile (".config").getFullPathName().toStdString();
        const auto tmpText = home.getChildFile ("tmp").getFullPathName().toStdString();

        XWatcher watcher;
        if (watcher.display == nullptr)
            return -1;

        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::setenv ("HOME", homeText.c_str(), 1);
            ::setenv ("XDG_CONFIG_HOME", configText.c_str(), 1);
            ::setenv ("TMPDIR", tmpText.c_str(), 1);
            std::vector<std::string> texts { program };
            texts.insert (texts.end(), arguments.begin(), arguments.end());
            std::vector<char*> args;
            for (auto& text : texts)
                args.push_back (text.data());
            args.push_back (nullptr);
            ::execv (program.c_str(), args.data());
            ::_exit (127);
        }

        double elapsed = -1;
        while (std::chrono::duration<double> (Clock::now() - start).count() < 60.0)
        {
            int status = 0;
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                std::printf ("%s ended before its window showed (status %d)\n", program.c_str(), status);
                return -1;
            }
            if (watcher.HasMappedWindow (pid))
            {
                elapsed = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
                break;
            }
            ::usleep (2000);
        }

        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        return elapsed;
    }

    double Median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values.empty() ? -1 : values[values.size() / 2];
    }
}

int main (int argc, char** argv)
{
    if (argc > 1 && std::string (argv[1]) == "--bare")
        return RunBareProgram();

    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::printf ("The benchmark needs an X display (DISPLAY).\n");
        return 1;
    }

    // A window can vanish between listing and reading it; that is no failure.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    const int rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 5;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto designer = self.getSiblingFile ("trellane").getFullPathName().toStdString();
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trellane-startup-benchmark");

    std::vector<double> designerTimes, bareTimes;
    for (int i = 0; i < rounds; ++i)
    {
        bareTimes.push_back (TimeToWindow (self.getFullPathName().toStdString(), { "--bare" }, home));
        designerTimes.push_back (TimeToWindow (designer, {}, home));
        std::printf ("round %d: designer %.1f ms, bare JVM + empty window %.1f ms\n", i + 1, designerTimes.back(), bareTimes.back());
    }
    home.deleteRecursively();

    const double designerMedian = Median (designerTimes);
    const double bareMedian = Median (bareTimes);
    if (designerMedian <= 0 || bareMedian <= 0)
    {
        std::printf ("A program did not show its window.\n");
        return 1;
    }

    std::printf ("median: designer %.1f ms, bare %.1f ms, ratio %.2f\n", designerMedian, bareMedian, designerMedian / bareMedian);
    return 0;
}
