/*
 * Registers the GUI environment with googletest during static initialisation, before tests run.
 */
#include "host/GuiTestKit.h"

static auto* const presetBrowserGuiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
