// A test program whose only test passes and which keeps one object with the
// framework's leak detector alive to its end, still pointed to (so that the
// sanitizer's own leak check finds nothing): the AddressSanitizer job must
// fail it by the leak detector's report at exit (tools/setup.sh,
// asan_fixture_tests). Not a test of the system.

#include "platform/JuceIncludes.h"
#include <gtest/gtest.h>

namespace
{
class TKeptToTheEnd
{
public:
    int value = 1;

private:
    JUCE_LEAK_DETECTOR (TKeptToTheEnd)
};

TKeptToTheEnd* kept = nullptr;
}

TEST (SanitizerFixture, KeepsOneDetectedObjectToTheEnd)
{
    kept = new TKeptToTheEnd();
    EXPECT_EQ (kept->value, 1);
}
