/*
 * Registers the GUI environment with GoogleTest, which owns it, during static initialisation.
 */
#include "host/GuiTestKit.h"

static auto* const hostPagesGuiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
