/*
 * Finds the viewable windows of a process among the direct children of the X root window and sends
 * each a client message. Both public functions share SendToWindowsOf, which opens its own display
 * connection for the call and differs only in the message type it sends.
 */
#include "support/WindowCloseRequest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
// Gives -1 when the property is missing or has another shape. Xlib delivers 32-bit items as longs,
// even where a long has 64 bits, hence the cast.
long WindowProcessId (Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
        && data != nullptr && format == 32 && items == 1)
        pid = *reinterpret_cast<long*> (data);
    if (data != nullptr)
        XFree (data);
    return pid;
}

int SendToWindowsOf (int processId, bool close)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 0;

    // With True the atom is not created: if it does not exist, no window can carry the property
    // and the search is skipped.
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    const auto messageType = XInternAtom (display, close ? "WM_PROTOCOLS" : "TRELLANE_TEST_NUDGE", False);
    const auto deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    int asked = 0;

    Window root = DefaultRootWindow (display), rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (pidAtom != None && XQueryTree (display, root, &rootReturn, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (WindowProcessId (display, children[i], pidAtom) != processId
                || XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;

            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = messageType;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long) deleteWindow;
            event.xclient.data.l[1] = CurrentTime;
            // With an empty event mask the event goes to the client that created the window. The
            // count tells what was sent, not what the program did with it.
            if (XSendEvent (display, children[i], False, NoEventMask, &event) != 0)
                ++asked;
        }
    }
    if (children != nullptr)
        XFree (children);
    XSync (display, False);
    XCloseDisplay (display);
    return asked;
}
} // namespace

int RequestCloseOfWindowsOf (int processId) { return SendToWindowsOf (processId, true); }
int NudgeWindowsOf (int processId) { return SendToWindowsOf (processId, false); }
