#pragma once

// The sound server's client library writes its complaints (no server
// running, a refused connection) to the standard error stream until one of
// its clients is open. There they fall into the middle of whatever else the
// program prints there, such as a module's exception trace. Once sent here,
// each message is a line of the process log of its own.
namespace JackMessages
{
    // Safe to call more than once and from any program; does nothing where
    // the library is not installed.
    void SendToLog();

    // What the library is handed for its messages: each line of a message
    // (text from the library, its stray bytes replaced) becomes a log line
    // "JACK: <line>"; empty lines are left out.
    void LogMessage (const char* message);
}
