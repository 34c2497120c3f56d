#pragma once

// A termination request from the system (SIGTERM, SIGINT, and SIGHUP, which
// a closed terminal sends) is a quit like any other, so that the settings are
// saved: once the main window is shown and reads its settings, the handler
// only sets a flag, which the message thread takes and turns into a quit
// request. Before that there is nothing to save, and a request ends the
// process at once, however long the start-up still has to run (the engine,
// the resources, the panes).
//
// The JVM installs handlers of its own for these signals when it starts, so
// the handlers are installed again right after the engine is created.
void InstallTerminationHandlers();

// From this call on, requests wait for the message thread (TakeTerminationRequest).
void QueueTerminationRequests();

// True once for each termination request received since the last call.
bool TakeTerminationRequest();
