#pragma once

#include "services/TimeStampLogger.h"
#include "support/TestSupport.h"

// Makes a time-stamped log file below the test root the process logger for
// its lifetime, and reads back what was logged.
class LogCapture
{
public:
    LogCapture()
        : file (TestSupport::GetTestRoot().getChildFile ("logs").getNonexistentChildFile ("capture", ".log")),
          logger (file)
    {
        InstallProcessLogger (&logger);
    }

    ~LogCapture() { InstallProcessLogger (nullptr); }

    // The whole file, banner and time stamps included.
    juce::String Text() const { return file.loadFileAsString(); }

    // The logged lines without their time stamps.
    juce::StringArray Lines() const
    {
        juce::StringArray result;
        for (auto& line : juce::StringArray::fromLines (Text()))
            if (line.matchesWildcard ("??:??:??.??? *", false))
                result.add (line.substring (13));
        return result;
    }

    bool Contains (const juce::String& text) const { return Lines().contains (text); }

private:
    juce::File file;
    TimeStampLogger logger;
};
