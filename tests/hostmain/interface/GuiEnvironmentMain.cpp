/*
 * Registers the GUI test environment with GoogleTest, which owns and deletes it.
 */
#include "host/GuiTestKit.h"

static auto* const mainComponentGuiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
