/*
 * During static initialisation, hands GoogleTest a GUI environment it will own.
 */
#include "host/GuiTestKit.h"

static auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());
