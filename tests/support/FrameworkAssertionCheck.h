#pragma once

#include "platform/JuceIncludes.h"

// Makes a framework assertion (jassert, in the Debug trees where it is live)
// fail the test that raised it, unless tools/framework-assertions.txt names
// its file and line with the reason it is left. The test main installs the
// check before the first test and removes it after the last; an assertion
// raised outside any test (between tests, or while the test main sets up or
// shuts down the framework) fails the program with a message naming it.
namespace FrameworkAssertionCheck
{
    struct Allowed
    {
        juce::String fileName; // as the framework names it: the file's name, no folder
        int line = 0;
        juce::String reason;
    };

    // The list's entries, one a line: "file:line reason"; '#' starts a
    // comment. An entry without a reason, or one that is not "file:line", is
    // an error named in errors (with its line number).
    std::vector<Allowed> ParseList (const juce::String& text, juce::StringArray& errors);

    // Reads the list and installs the check; false (with the reason on
    // stderr) when the list is missing or malformed.
    bool Install (const juce::File& list);

    // Removes the check. Answers the number of assertions raised outside any
    // test that the list does not name, after printing each of them.
    int Finish();

    // What an assertion does while the check is installed (called by the
    // framework's assertion through the handler; callable by the check's own
    // tests in builds whose assertions are compiled out).
    void Raised (const char* file, int line) noexcept;

    // Adds an entry to the list for the scope's lifetime (the check's own
    // tests; not for mending a test's assertions, which go in the file).
    class ScopedAllowance
    {
    public:
        ScopedAllowance (const juce::String& fileName, int line, const juce::String& reason);
        ~ScopedAllowance();

    private:
        juce::String fileName;
        int line;
    };
}
