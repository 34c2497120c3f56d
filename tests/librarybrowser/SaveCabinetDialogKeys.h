#pragma once

// Keys typed on the X server's keyboard, as a person types them, for the
// shortcuts that the framework reads from the keyboard's state. Kept apart
// from the tests: the X headers' macros clash with the framework's names.
namespace TypedKeys
{
    // Gives the window the X keyboard focus; false without a display.
    bool FocusWindow (void* nativeHandle);
    // Presses or releases Return; false without a display.
    bool SetReturnDown (bool down);
}
