#pragma once

// Sends what the framework's connection to the display server still holds
// to the server now. A painted frame is handed to the server as a request
// that waits in the connection until the message loop next reads the
// display's events; a message that runs before that (a child process
// started after the first paint) kept the frame from the screen meanwhile.
// Nothing without a display. Message thread.
void SendHeldRequestsToDisplay();
