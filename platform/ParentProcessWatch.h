#pragma once

#include "platform/JuceIncludes.h"

// A child process that must not outlive the process that started it (the
// designer's test client). The parent names itself in the child's
// environment; the child asks the system to send it a signal when that
// parent goes, and checks right after the request that the parent has not
// gone already (a parent that went before the request stood sends nothing).
namespace ParentProcessWatch
{
    // The environment variable that names the parent's process id.
    constexpr const char* variableName = "TRELLANE_DESIGNER_PID";

    // The parent's side: this process's own entry for the child's environment
    // ("TRELLANE_DESIGNER_PID=<pid>"). The system tells the child when the
    // thread that started it ends, so the child is started from the thread
    // that lasts as long as the process (the message thread).
    std::string EntryForChild();

    // The child's side, as it starts: takes the variable out of the
    // environment (the child's own children have another parent) and, when
    // it names a process, has `signalNumber` sent to this process once its
    // parent goes. False when the parent is no longer the process named: it
    // has gone, and this process should end. True without the variable
    // (started by hand), when nothing is watched.
    bool EndWithParent (int signalNumber);
}
