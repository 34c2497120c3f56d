#pragma once

#include "platform/JuceIncludes.h"

#include <sys/types.h>
#include <vector>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The event names the X headers define as numbers are the framework's class
// names too (`juce::KeyPress`): a header of the program's included after
// this one must still compile.
#undef KeyPress
#undef KeyRelease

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
            nudge = XInternAtom (display, "TRELLANE_TEST_NUDGE", False);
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

    // The window that has the keyboard focus (None or PointerRoot when no
    // window has it).
    Window FocusedWindow()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);
        return focus;
    }

    // Whether one of the process's mapped windows has the keyboard focus.
    bool HasFocusIn (pid_t pid)
    {
        const auto focus = FocusedWindow();
        for (auto window : MappedWindowsOf (pid))
            if (window == focus)
                return true;
        return false;
    }

    // What a window manager sends when the user presses the close button.
    void SendCloseRequest (Window window) { SendProtocolMessage (window, protocols, (long) deleteWindow); }

    // A message that means nothing to the window. A program reads its X
    // events when its connection becomes readable; an event that one of its
    // own requests already pulled into its queue waits for the next one. A
    // desktop sends events all the time, a bare test display does not.
    void SendNudge (Window window) { SendProtocolMessage (window, nudge, 0); }

    Display* display;
    Atom protocols = 0, deleteWindow = 0, pidAtom = 0, nudge = 0;

private:
    void SendProtocolMessage (Window window, Atom type, long value)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = value;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, window, False, NoEventMask, &event);
        XFlush (display);
    }
};
