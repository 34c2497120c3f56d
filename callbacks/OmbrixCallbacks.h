#pragma once

// Binds the native library's callback interface to the program's native
// bodies: from the call on, every new OmbrixObjects record gets a callback
// object whose operations call them. The program calls it once at start-up,
// before the first record is made; a second call changes nothing. Any thread.
void InstallOmbrixCallbacks();
