#pragma once

// A termination request from the system (SIGTERM, SIGINT) is a quit like any
// other, so that the settings are saved: the handler only sets a flag, which
// the message thread takes and turns into a quit request.
//
// The JVM installs handlers of its own for these signals when it starts, so
// the handlers are installed again right after the engine is created.
void InstallTerminationHandlers();

// True once for each termination request received since the last call.
bool TakeTerminationRequest();
