#include "platform/FrameworkAssertions.h"
#include "support/FrameworkAssertionCheck.h"
#include <gtest/gtest-spi.h>

// An assertion that the list does not name is the failure of the test that
// raised it; a listed one is not, and only its own line is listed.
TEST (FrameworkAssertionCheck, AnAssertionFailsItsTestUnlessTheListNamesItsPlace)
{
    EXPECT_NONFATAL_FAILURE (FrameworkAssertionCheck::Raised ("/modules/juce_Example.cpp", 41), "juce_Example.cpp:41 failed");

    FrameworkAssertionCheck::ScopedAllowance allowed ("juce_Example.cpp", 41, "the check's own test");
    FrameworkAssertionCheck::Raised ("/modules/juce_Example.cpp", 41);
    EXPECT_NONFATAL_FAILURE (FrameworkAssertionCheck::Raised ("/modules/juce_Example.cpp", 42), "juce_Example.cpp:42 failed");
    EXPECT_NONFATAL_FAILURE (FrameworkAssertionCheck::Raised ("/modules/juce_Other.cpp", 41), "juce_Other.cpp:41 failed");
}

TEST (FrameworkAssertionCheck, TheListNeedsAPlaceAndAReasonOnEveryEntry)
{
    juce::StringArray errors;
    const auto entries = FrameworkAssertionCheck::ParseList ("# a comment\n"
                                                             "\n"
                                                             "juce_Timer.cpp:336 stopped late on purpose  # and a note\n"
                                                             "juce_Timer.cpp:337\n"
                                                             "juce_Timer.cpp:x why\n"
                                                             "modules/juce_Timer.cpp:5 a folder in the name\n"
                                                             "juce_Timer.cpp why\n",
                                                             errors);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].fileName, "juce_Timer.cpp");
    EXPECT_EQ (entries[0].line, 336);
    EXPECT_EQ (entries[0].reason, "stopped late on purpose");
    ASSERT_EQ (errors.size(), 4);
    EXPECT_TRUE (errors[0].startsWith ("line 4: juce_Timer.cpp:337 gives no reason")) << errors[0];
    EXPECT_TRUE (errors[1].startsWith ("line 5:")) << errors[1];
    EXPECT_TRUE (errors[2].startsWith ("line 6:")) << errors[2];
    EXPECT_TRUE (errors[3].startsWith ("line 7:")) << errors[3];
}

#if JUCE_DEBUG
static void FindAColourThatNoLookAndFeelSets()
{
    juce::LookAndFeel_V4 lookAndFeel;
    (void) lookAndFeel.findColour (0x7e57001);
}
#endif

// Where the framework's assertions are live, the framework's own jassert
// reaches the check through the header it reads first.
TEST (FrameworkAssertionCheck, TheFrameworksOwnAssertionFailsTheTest)
{
#if JUCE_DEBUG
    EXPECT_NONFATAL_FAILURE (FindAColourThatNoLookAndFeelSets(), "juce_LookAndFeel.cpp:");
#else
    GTEST_SKIP() << "this build compiles the framework's assertions out";
#endif
}
