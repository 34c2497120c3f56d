#pragma once

// A test that needs the display's keyboard focus, pointer or screen pixels to
// itself can have an X server of its own instead of running alone on the
// shared one: with TRELLANE_OWN_DISPLAY=1 in its environment the test main
// starts Xvfb on a free display number, points DISPLAY at it (child processes
// inherit it) and stops it when the program ends. The server also goes when
// the test program is killed.
class OwnDisplay
{
public:
    // Starts the server when the environment asks for one; false when it was
    // asked for and could not be started within its time limit.
    bool StartIfAsked();
    ~OwnDisplay();

private:
    int serverPid = -1;
};
