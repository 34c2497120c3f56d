/*
 * Sends focus requests and key events over an X connection of its own, opened on first use and
 * then kept.
 */
#include "SaveCabinetDialogKeys.h"

#include <cstdint>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
    Display* TypingDisplay()
    {
        static Display* display = XOpenDisplay (nullptr);
        return display;
    }
}

bool TypedKeys::FocusWindow (void* nativeHandle)
{
    auto* display = TypingDisplay();
    if (display == nullptr)
        return false;
    XSetInputFocus (display, (::Window) (uintptr_t) nativeHandle, RevertToParent, CurrentTime);
    // Waits until the server has handled the focus request, so that keys sent afterwards go to
    // this window.
    XSync (display, False);
    return true;
}

bool TypedKeys::SetReturnDown (bool down)
{
    auto* display = TypingDisplay();
    if (display == nullptr)
        return false;
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Return), down ? True : False, CurrentTime);
    XFlush (display);
    return true;
}
