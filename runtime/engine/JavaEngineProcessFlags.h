#pragma once

// Process-wide role and debugging settings that the engine and the module
// natives read. The main interface writes them at start-up (the debugger
// settings before it creates or re-creates the engine).

// True in a process started as the test client.
extern bool testClientProcess;
// True in a process started as the profiling client.
extern bool profileClientProcess;
// The JDWP port of the JVM's debug agent, and whether the agent is started.
extern int jvmDebugPort;
extern bool jvmDebugAgentEnabled;
