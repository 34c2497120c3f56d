/*
 * Registers the GUI environment during static initialisation; GoogleTest then owns it.
 */
#include "host/GuiTestKit.h"

static auto* const dialogsGuiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
