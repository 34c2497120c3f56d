#pragma once

#include "platform/JuceIncludes.h"

// Makes a framework assertion (jassert, in the Debug trees where it is live)
// fail the test that raised it, unless tools/framework-assertions.txt names
// its file and line, the file that called into the code holding it, and the
// reason it is left. The test main and the fuzz drivers install the check
// before the first input and remove it after the last; an assertion raised
// outside any test (between tests, in a fuzz run, or while the framework is
// set up or shut down) fails the program with a message naming it.
//
// The calling file is the first file on the stack, from the assertion
// outwards, that is not the assertion's own: the sanitizers' symbolizer names
// it (inlined calls too). A build without one (an unsanitized Debug build)
// cannot name it, and matches an entry by the framework's place alone.
namespace FrameworkAssertionCheck
{
    struct Allowed
    {
        juce::String fileName; // as the framework names it: the file's name, no folder
        int line = 0;
        juce::String caller;   // the calling file's name, no folder
        juce::String reason;
    };

    // The list's entries, one a line: "file:line caller reason", where the
    // caller is a file's name; '#' starts a comment. An entry that is not
    // "file:line", names no calling file or gives no reason is an error named
    // in errors (with its line number).
    std::vector<Allowed> ParseList (const juce::String& text, juce::StringArray& errors);

    // The repository's list, tools/framework-assertions.txt.
    juce::File ListFile();

    // Reads the list and installs the check; false (with the reason on
    // stderr) when the list is missing or malformed.
    bool Install (const juce::File& list);

    // Removes the check. Answers the number of assertions raised outside any
    // test that the list does not name, after printing each place once with
    // the number of times it was raised.
    int Finish();

    // After Finish, at the end of main: an assertion raised while the
    // process ends (the framework's leak detector reports each class of
    // objects still alive at exit with one, from the static destructors)
    // makes the process exit with status 1 once every exit handler has run,
    // the sanitizer's leak check included, after a line that says so.
    void WatchExit();

    // What an assertion does while the check is installed (called by the
    // framework's assertion through the handler, which names the caller from
    // the stack; callable with a caller by the check's own tests in builds
    // whose assertions are compiled out). An empty caller is one the build
    // cannot name.
    void Raised (const char* file, int line) noexcept;
    void Raised (const char* file, int line, const juce::String& caller) noexcept;

    // The file that called into the code at `file` (a path or a name), from
    // the stack of the calling thread; empty when this build cannot tell.
    juce::String CallerOf (const char* file);

    // Adds an entry to the list for the scope's lifetime (the check's own
    // tests; not for mending a test's assertions, which go in the file).
    class ScopedAllowance
    {
    public:
        ScopedAllowance (const juce::String& fileName, int line, const juce::String& caller, const juce::String& reason);
        ~ScopedAllowance();

    private:
        juce::String fileName;
        int line;
        juce::String caller;
    };
}
