/*
 * Registers the GUI environment before main runs; GoogleTest then owns it.
 */
#include "host/GuiTestKit.h"

static auto* const accountGuiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
