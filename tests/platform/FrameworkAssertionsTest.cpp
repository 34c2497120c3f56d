#include "platform/FrameworkAssertions.h"
#include "support/FrameworkAssertionCheck.h"
#include <gtest/gtest-spi.h>

// An assertion that the list does not name is the failure of the test that
// raised it; a listed one is not, and only its own line and its own caller
// are listed.
TEST (FrameworkAssertionCheck, AnAssertionFailsItsTestUnlessTheListNamesItsPlaceAndCaller)
{
    using FrameworkAssertionCheck::Raised;
    EXPECT_NONFATAL_FAILURE (Raised ("/modules/juce_Example.cpp", 41, "Reader.cpp"), "juce_Example.cpp:41 (called from Reader.cpp) failed");

    FrameworkAssertionCheck::ScopedAllowance allowed ("juce_Example.cpp", 41, "Reader.cpp", "the check's own test");
    Raised ("/modules/juce_Example.cpp", 41, "Reader.cpp");
    EXPECT_NONFATAL_FAILURE (Raised ("/modules/juce_Example.cpp", 41, "Writer.cpp"), "juce_Example.cpp:41 (called from Writer.cpp) failed");
    EXPECT_NONFATAL_FAILURE (Raised ("/modules/juce_Example.cpp", 42, "Reader.cpp"), "juce_Example.cpp:42 (called from Reader.cpp) failed");
    EXPECT_NONFATAL_FAILURE (Raised ("/modules/juce_Other.cpp", 41, "Reader.cpp"), "juce_Other.cpp:41 (called from Reader.cpp) failed");
}

TEST (FrameworkAssertionCheck, TheListNeedsAPlaceAndAReasonOnEveryEntry)
{
    juce::StringArray errors;
    const auto entries = FrameworkAssertionCheck::ParseList ("# a comment\n"
                                                             "\n"
                                                             "juce_Timer.cpp:336 Pump.cpp stopped late on purpose  # and a note\n"
                                                             "juce_Timer.cpp:337 Pump.cpp\n"
                                                             "juce_Timer.cpp:x Pump.cpp why\n"
                                                             "modules/juce_Timer.cpp:5 Pump.cpp a folder in the name\n"
                                                             "juce_Timer.cpp Pump.cpp why\n"
                                                             "juce_Timer.cpp:338 no caller named\n",
                                                             errors);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].fileName, "juce_Timer.cpp");
    EXPECT_EQ (entries[0].line, 336);
    EXPECT_EQ (entries[0].caller, "Pump.cpp");
    EXPECT_EQ (entries[0].reason, "stopped late on purpose");
    ASSERT_EQ (errors.size(), 5);
    EXPECT_TRUE (errors[0].startsWith ("line 4: juce_Timer.cpp:337 gives no reason")) << errors[0];
    EXPECT_TRUE (errors[1].startsWith ("line 5:")) << errors[1];
    EXPECT_TRUE (errors[2].startsWith ("line 6:")) << errors[2];
    EXPECT_TRUE (errors[3].startsWith ("line 7:")) << errors[3];
    EXPECT_TRUE (errors[4].startsWith ("line 8: juce_Timer.cpp:338 names no calling file")) << errors[4];
}

#if JUCE_DEBUG
static void FindAColourThatNoLookAndFeelSets()
{
    juce::LookAndFeel_V4 lookAndFeel;
    (void) lookAndFeel.findColour (0x7e57001);
}
#endif

// Where the framework's assertions are live, the framework's own jassert
// reaches the check through the header it reads first; under a sanitizer the
// check names the file that called into the framework.
TEST (FrameworkAssertionCheck, TheFrameworksOwnAssertionFailsTheTestNamingItsCaller)
{
#if JUCE_DEBUG
 #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    EXPECT_NONFATAL_FAILURE (FindAColourThatNoLookAndFeelSets(), "(called from FrameworkAssertionsTest.cpp) failed");
 #else
    EXPECT_NONFATAL_FAILURE (FindAColourThatNoLookAndFeelSets(), "juce_LookAndFeel.cpp:");
 #endif
#else
    GTEST_SKIP() << "this build compiles the framework's assertions out";
#endif
}
