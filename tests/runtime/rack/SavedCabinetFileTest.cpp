#include "RackTestSupport.h"

namespace
{
// Keeps the log lines written while it lives.
struct CapturedLog : public juce::Logger
{
    CapturedLog() { previous = juce::Logger::getCurrentLogger(); juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::Logger* previous = nullptr;
    juce::StringArray lines;
};

juce::String CategoryIn (const juce::File& file)
{
    juce::FileInputStream in (file);
    return juce::ValueTree::readFromStream (in)["category"].toString();
}
}

// A saved cabinet replaces an older file of its name only once it is written
// whole; a write that cannot finish leaves what was there, leaves nothing
// half-written beside it, says why, and reports the failure.
TEST (SavedCabinetFiles, AFailedWriteKeepsWhatWasThereAndSaysSo)
{
    const juce::TemporaryFile temporary;
    const auto folder = temporary.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const juce::MemoryBlock data ("cabinet bytes", 13);

    const auto target = folder.getChildFile ("Bass.cabinet");
    ASSERT_TRUE (RackLocalProducts::WriteLocalProductFile (target, "cabinets", "Bass", "First", data, {}));
    ASSERT_TRUE (RackLocalProducts::WriteLocalProductFile (target, "cabinets", "Bass", "Second", data, {}));
    EXPECT_EQ (CategoryIn (target), "Second");

    // Something in the target's place that a new file cannot replace.
    const auto blocked = folder.getChildFile ("Lead.cabinet");
    ASSERT_TRUE (blocked.getChildFile ("kept").create());
    CapturedLog log;
    EXPECT_FALSE (RackLocalProducts::WriteLocalProductFile (blocked, "cabinets", "Lead", "Third", data, {}));
    EXPECT_TRUE (blocked.getChildFile ("kept").existsAsFile());
    EXPECT_TRUE (log.lines.joinIntoString ("\n").contains ("Could not save " + blocked.getFullPathName()));
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false).size(), 2);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
    EXPECT_EQ (CategoryIn (target), "Second");
    folder.deleteRecursively();
}
