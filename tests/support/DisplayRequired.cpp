#include "support/TestSupport.h"

// Linked into every test program that opens windows.
[[maybe_unused]] static const bool displayRequired = TestSupport::RequireDisplay();
