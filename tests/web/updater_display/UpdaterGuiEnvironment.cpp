/*
 * Registers a GUI environment before main runs; GoogleTest owns and deletes it.
 */
#include "host/GuiTestKit.h"

static auto* const updaterGuiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
