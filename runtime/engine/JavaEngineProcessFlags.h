#pragma once

// Process-wide role and debugging settings that the engine and the modules'
// native code read. The controller fixes them at start-up, on the message
// thread, before the engine that reads them is created (the debugger settings
// before it creates or re-creates the engine).

// True in any test client (read by the modules' Java code).
extern bool testClientProcess;

// True in a profiling test client (read by the Java engine).
extern bool profileClientProcess;

// The port of the JDWP agent; -1 until a port has been chosen.
extern int jvmDebugPort;

// Whether the Java engine starts its JDWP agent on jvmDebugPort.
extern bool jvmDebugAgentEnabled;

// Set at the very end of the controller's start-up: the process is the
// designer program (any role), not the host.
extern bool designerProgramProcess;
