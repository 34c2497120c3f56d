/*
 * Registers the GUI test environment during static initialisation.
 */
#include "host/GuiTestKit.h"

// googletest owns and deletes the environment; never free it.
static auto* const jvmGuiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
