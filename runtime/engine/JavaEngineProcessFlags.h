#pragma once

// Process-wide role and debugging settings that the engine and the module
// natives read. The main interface writes them at start-up (the debugger
// settings before it creates or re-creates the engine).
#include "app/services/ProcessFlags.h"
