#pragma once

// Asks the shown top-level windows of another process to close, as a window
// manager's close button does (the WM_DELETE_WINDOW protocol message). The
// windows are found by the process id they carry in _NET_WM_PID. Answers how
// many windows were asked; 0 without a display.
int RequestCloseOfWindowsOf (int processId);

// Sends the same windows a message that means nothing to them. A program
// reads its X events when its connection becomes readable; an event that one
// of its own requests already pulled into its queue waits for the next one.
// A desktop sends events all the time; a bare test display does not.
int NudgeWindowsOf (int processId);
