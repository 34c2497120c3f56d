#pragma once

#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>

// The designer program run as a child process with a home of its own, and the
// X windows it shows.
namespace DesignerTest
{
    inline juce::File ProductFolderOf (const juce::File& home) { return home.getChildFile (".config/Ombrix Trellane"); }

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

        // The product data root for the child; empty keeps the program's own.
        juce::File commonData;
        // Where the child's standard error goes; none keeps the test's.
        juce::File standardError;

        bool Start()
        {
            auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("trellane");
            if (! exe.existsAsFile())
                return false;

            auto homePath = home.getFullPathName().toStdString();
            auto configPath = home.getChildFile (".config").getFullPathName().toStdString();
            auto tmpPath = home.getChildFile ("tmp").getFullPathName().toStdString();
            auto exePath = exe.getFullPathName().toStdString();
            auto commonPath = commonData.getFullPathName().toStdString();
            auto errorPath = standardError.getFullPathName().toStdString();

            pid = ::fork();
            if (pid == 0)
            {
                ::setenv ("HOME", homePath.c_str(), 1);
                ::setenv ("XDG_CONFIG_HOME", configPath.c_str(), 1);
                ::setenv ("TMPDIR", tmpPath.c_str(), 1);
                if (commonPath.empty())
                    ::unsetenv ("TRELLANE_COMMON_DATA");
                else
                    ::setenv ("TRELLANE_COMMON_DATA", commonPath.c_str(), 1);

                if (! errorPath.empty())
                {
                    auto fd = ::open (errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    if (fd >= 0)
                        ::dup2 (fd, 2);
                }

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

        // In stacking order, bottom first.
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

        std::vector<Window> MappedWindowsOf (pid_t pid)
        {
            std::vector<Window> mapped;
            for (auto window : WindowsOf (pid))
                if (IsMapped (window))
                    mapped.push_back (window);
            return mapped;
        }

        // The window's title; the framework stores it as UTF-8 text.
        juce::String NameOf (Window window)
        {
            Atom type = 0; int format = 0; unsigned long items = 0, after = 0; unsigned char* data = nullptr;
            juce::String result;
            if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format,
                                    &items, &after, &data) == Success && data != nullptr)
            {
                if (format == 8)
                    result = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) items);
                XFree (data);
            }
            return result;
        }

        juce::Rectangle<int> SizeOf (Window window)
        {
            XWindowAttributes attributes {};
            XGetWindowAttributes (display, window, &attributes);
            return { attributes.x, attributes.y, attributes.width, attributes.height };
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
