#pragma once

// On a bare X server without a window manager the window-manager atoms do not
// exist, and the framework then uses atom 0 in requests about its windows,
// which ends the process. This interns them and keeps a connection open (so
// that the server does not reset and forget them) while it lives. The test
// main holds one for the whole test program; nothing happens without a
// display.
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();

    // Whether an X display could be opened.
    bool IsConnected() const noexcept { return display != nullptr; }

private:
    void* display = nullptr;
};
