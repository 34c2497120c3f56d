#include "runtime/engine/JavaEngine.h"
#include <gtest/gtest.h>

TEST (JvmOptions, GarbageCollectorAndOptionListFollowTheProcessRole)
{
    // ZGC only on Windows 10 from build 17134; everything else (Linux here,
    // where the build number is not available) takes G1.
    EXPECT_TRUE (JavaEngine::ChooseZgc (juce::SystemStats::Windows10, 17134));
    EXPECT_FALSE (JavaEngine::ChooseZgc (juce::SystemStats::Windows10, 17133));
    EXPECT_FALSE (JavaEngine::ChooseZgc (juce::SystemStats::Windows8_1, 20000));
    EXPECT_FALSE (JavaEngine::ChooseZgc (juce::SystemStats::Linux, 0));
    EXPECT_EQ (JavaEngine::GetWindowsBuildNumber(), 0);
    EXPECT_FALSE (JavaEngine::ChooseZgc (juce::SystemStats::getOperatingSystemType(), JavaEngine::GetWindowsBuildNumber()));

    const juce::String cp ("-Djava.class.path=/data/Ombrix/ombrix.jar");
    struct Case
    {
        bool zgc, profile, agent;
        int port;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { true, false, false, -1, { cp, "-XX:+UseZGC", "-XX:+ZGenerational", "-XX:+UseStringDeduplication",
                                    "-Djava.awt.headless=true", "-XX:+DisableAttachMechanism", "-Xrs" } },
        { false, false, true, 9009, { cp, "-XX:+UseG1GC", "-XX:+UseStringDeduplication", "-Djava.awt.headless=true",
                                      "-XX:+DisableAttachMechanism", "-Xrs",
                                      "-agentlib:jdwp=transport=dt_socket,server=y,suspend=n,address=127.0.0.1:9009" } },
        { false, true, false, -1, { cp, "-XX:+UseG1GC", "-XX:+UseStringDeduplication", "-Djava.awt.headless=true" } },
        // No free port was found: an agent on it would end the process.
        { false, true, true, -1, { cp, "-XX:+UseG1GC", "-XX:+UseStringDeduplication", "-Djava.awt.headless=true" } },
        { false, true, true, 65536, { cp, "-XX:+UseG1GC", "-XX:+UseStringDeduplication", "-Djava.awt.headless=true" } },
    };
    for (auto& c : cases)
        EXPECT_EQ (JavaEngine::BuildJvmOptions (cp, c.zgc, c.profile, c.agent, c.port), c.expected)
            << c.expected.joinIntoString (" ");
}
