#pragma once

#include "platform/JuceIncludes.h"
#include <functional>
#include <optional>

class JavaEngine;

// The Java engine of the designer, or of a test client that runs without the
// debugger, begun before its window: making the window first asks the desktop
// for its settings, which can take a good part of a JVM's own start, and
// nothing of the engine's start depends on the window. The engine's lines are
// kept until the controller has written the log's opening lines (the log
// keeps the order of the start-up steps); the controller then takes the start
// over.
class CEngineEarlyStart
{
public:
    // Begins the start when the program's arguments ask for the designer or
    // a test client without a debugger port; else nothing. The designer's
    // JVM options hang on its auto-complete setting (which gives it the debug
    // agent): the setting is read and the agent's port chosen here, and an
    // unreadable settings file leaves the start to the controller, which
    // reports it. Message thread, before the main window is made. True when
    // a start began.
    static bool BeginForArguments (const juce::StringArray& arguments);

    // The debugger port chosen for a start begun here, once: the controller
    // assigns it as its own. Nothing when none was chosen (or it was taken).
    static std::optional<int> TakeDebuggerPort() noexcept;

    // Whether a start begun here waits to be taken over.
    static bool IsWaiting() noexcept;

    // Takes the start over, once the log's opening lines are written: the
    // kept lines go to the log; the finished action gets the engine on the
    // starting thread when the start ends later. Returns true (and does not
    // call the action) when the start has already ended: the caller takes the
    // engine as it is. Message thread; once per start.
    static bool TakeOver (std::function<void (JavaEngine&)> finished);
};
