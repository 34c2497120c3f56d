#pragma once

// Process-wide settings that the controller fixes at start-up and that the
// Java engine and the modules' native code read later. They are written on
// the message thread before the engine that reads them is created.

// True in any test client (read by the modules' Java code).
inline bool testClientProcess = false;

// True in a profiling test client (read by the Java engine).
inline bool profileClientProcess = false;

// The port of the JDWP agent; -1 until a port has been chosen.
inline int jvmDebugPort = -1;

// Whether the Java engine starts its JDWP agent on jvmDebugPort.
inline bool jvmDebugAgentEnabled = false;
