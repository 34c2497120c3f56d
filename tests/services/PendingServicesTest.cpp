#include "GlobalsServicesRows.h"
#include <gtest/gtest.h>
#include <regex>

namespace
{
    // Every subsystem a row may wait for, with the class that answers its
    // rows once it has landed. A row that names another subsystem fails, so
    // that a new one is entered here with its class.
    struct TAwaitedSubsystem
    {
        const char* label;
        const char* answeringClass;
    };
    const TAwaitedSubsystem awaitedSubsystems[] =
    {
        { "module document", "CEditableModule" },
        { "source pane", "CSourcePane" },
        { "web account", "SoftwareUpdater" },
    };

    // The texts of the project's own headers and bodies: the tests, the build
    // trees and the services generator (which names every row) left out.
    juce::StringArray ReadProjectSources()
    {
        const juce::File root (TRELLANE_SOURCE_ROOT);
        juce::StringArray texts;
        for (const auto& top : juce::RangedDirectoryIterator (root, false, "*", juce::File::findDirectories))
        {
            const auto name = top.getFile().getFileName();
            if (name == "tests" || name == "tools" || name.startsWith ("build") || name.startsWith ("."))
                continue;
            for (const auto& entry : juce::RangedDirectoryIterator (top.getFile(), true, "*.h;*.cpp;*.mm;*.inc", juce::File::findFiles))
                texts.add (entry.getFile().loadFileAsString());
        }
        return texts;
    }

    bool AnySourceMatches (const juce::StringArray& sources, const juce::String& word, const std::string& pattern)
    {
        const std::regex expression (pattern);
        for (auto& text : sources)
            if (text.contains (word) && std::regex_search (text.toStdString(), expression))
                return true;
        return false;
    }
}

// A row waits only while nothing could answer it: its subsystem's class is
// not in the sources, and no code outside the tests calls it (such a caller
// would always get the empty value).
TEST (GlobalsServicesTable, NoRowWaitsForASubsystemThatHasLandedOrHasACaller)
{
    const auto sources = ReadProjectSources();
    ASSERT_GT (sources.size(), 100) << "the project's sources were not found under " << TRELLANE_SOURCE_ROOT;

    for (auto& row : globalsServiceRows)
    {
        if (juce::String (row.serve) != "pending")
            continue;

        const TAwaitedSubsystem* subsystem = nullptr;
        for (auto& s : awaitedSubsystems)
            if (juce::String (s.label) == row.label)
                subsystem = &s;
        ASSERT_NE (subsystem, nullptr) << row.name << " waits for \"" << row.label
                                       << "\", which is not listed here with the class that will answer it";

        const std::string className (subsystem->answeringClass);
        EXPECT_FALSE (AnySourceMatches (sources, className, "\\bclass\\s+" + className + "\\b\\s*(final\\s*)?[:{]"))
            << row.name << " waits for \"" << row.label << "\", but " << className
            << " has landed: route the row to it";
        EXPECT_FALSE (AnySourceMatches (sources, row.name, "\\b" + std::string (row.name) + "\\s*\\("))
            << row.name << " is called or answered outside the tests, where the row always gives the empty value";
    }
}
