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

    // The crash report's place follows the other options.
    EXPECT_EQ (JavaEngine::BuildJvmOptions (cp, false, true, false, -1, {}, "/home/a/.config/Ombrix Trellane/hs_err_pid%p.log"),
               (juce::StringArray { cp, "-XX:+UseG1GC", "-XX:+UseStringDeduplication", "-Djava.awt.headless=true",
                                    "-XX:ErrorFile=/home/a/.config/Ombrix Trellane/hs_err_pid%p.log" }));
}

TEST (JvmOptions, ClassDataArchiveIsMappedOnlyWhileNewerThanTheJarAndTheRuntime)
{
    const juce::String cp ("-Djava.class.path=/data/Ombrix/ombrix.jar");
    EXPECT_EQ (JavaEngine::BuildJvmOptions (cp, false, false, false, -1, "/data/Ombrix/ombrix.jsa"),
               (juce::StringArray { cp, "-XX:+UseG1GC", "-XX:+UseStringDeduplication", "-Djava.awt.headless=true",
                                    "-XX:SharedArchiveFile=/data/Ombrix/ombrix.jsa", "-XX:+DisableAttachMechanism", "-Xrs" }));

    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto archive = folder.getChildFile ("ombrix.jsa"), jar = folder.getChildFile ("ombrix.jar");
    const auto runtime = folder.getChildFile ("jdk/lib/server/libjvm.so");
    ASSERT_TRUE (runtime.getParentDirectory().createDirectory());
    // The runtime is reached through a link, as the product's runtime folder is.
    const auto linkedRuntime = folder.getChildFile ("QRE/lib/server/libjvm.so");
    ASSERT_TRUE (folder.getChildFile ("jdk").createSymbolicLink (folder.getChildFile ("QRE"), true));
    for (auto& file : { archive, jar, runtime })
        ASSERT_TRUE (file.replaceWithText ("x"));

    const auto now = juce::Time::getCurrentTime();
    const auto hourAgo = now - juce::RelativeTime::hours (1);
    struct Case
    {
        const char* what;
        juce::Time archiveTime, jarTime, runtimeTime;
        bool chosen;
    };
    const Case cases[] = {
        { "made after both", now, hourAgo, hourAgo, true },
        { "made in the same second as the jar", now, now, hourAgo, true },
        { "the jar was rebuilt after it", hourAgo, now, hourAgo, false },
        { "the runtime was updated after it", hourAgo, hourAgo, now, false },
    };
    for (auto& c : cases)
    {
        archive.setLastModificationTime (c.archiveTime);
        jar.setLastModificationTime (c.jarTime);
        runtime.setLastModificationTime (c.runtimeTime);
        EXPECT_EQ (JavaEngine::ChooseClassDataArchive (archive, jar, linkedRuntime).isNotEmpty(), c.chosen) << c.what;
    }

    archive.setLastModificationTime (now);
    jar.setLastModificationTime (hourAgo);
    runtime.setLastModificationTime (hourAgo);
    EXPECT_EQ (JavaEngine::ChooseClassDataArchive (archive, jar, linkedRuntime), archive.getFullPathName());
    EXPECT_TRUE (JavaEngine::ChooseClassDataArchive (folder.getChildFile ("missing.jsa"), jar, linkedRuntime).isEmpty());
    EXPECT_TRUE (JavaEngine::ChooseClassDataArchive (archive, folder.getChildFile ("missing.jar"), linkedRuntime).isEmpty());
    EXPECT_TRUE (JavaEngine::ChooseClassDataArchive (archive, jar, folder.getChildFile ("missing.so")).isEmpty());
    folder.deleteRecursively();
}
