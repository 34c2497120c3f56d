#include "platform/JuceIncludes.h"

#include <gtest/gtest.h>

namespace
{
// The sound manager runs a timer on the message thread: the test thread is
// the message thread of this program.
struct AudioMessageThreadEnvironment : ::testing::Environment
{
    void SetUp() override { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }
};
} // namespace

[[maybe_unused]] static auto* const audioMessageThreadEnvironment = ::testing::AddGlobalTestEnvironment (new AudioMessageThreadEnvironment());
