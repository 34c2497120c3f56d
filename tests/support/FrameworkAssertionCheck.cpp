#include "support/FrameworkAssertionCheck.h"
#include "platform/FrameworkAssertions.h"
#include <gtest/gtest.h>
#include <execinfo.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

// The sanitizers' symbolizer, where a sanitizer runtime is linked in.
extern "C" void __sanitizer_symbolize_pc (void* pc, const char* format, char* text, size_t size) __attribute__ ((weak));

namespace
{
struct CheckState
{
    std::mutex lock;
    std::vector<FrameworkAssertionCheck::Allowed> allowed;
    // Listed assertions already told about: each is printed once.
    std::set<std::string> told;
    // Places raised outside any test, in the order first raised, and how
    // often each was: a fuzz run may raise one at every input.
    std::vector<std::pair<std::string, int>> outsideTests;
};

// Never destroyed: a framework thread may still assert while static objects
// go away.
CheckState& State()
{
    static auto* state = new CheckState();
    return *state;
}

// The framework reports the file by its name alone; so does the list.
const char* FileNameOf (const char* path)
{
    const char* slash = std::strrchr (path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void Handler (const char* file, int line) noexcept
{
    FrameworkAssertionCheck::Raised (file, line);
}

// The assertions raised after main, while the process ends. Plain atomics:
// the static objects of the framework may be gone.
std::atomic<int> leakReportsAtExit { 0 };
std::atomic<int> assertionsAtExit { 0 };

void ExitHandler (const char* file, int line) noexcept
{
    const char* name = std::strrchr (file, '/');
    name = name != nullptr ? name + 1 : file;
    if (std::strcmp (name, "juce_LeakedObjectDetector.h") == 0)
        ++leakReportsAtExit;
    else
    {
        ++assertionsAtExit;
        std::fprintf (stderr, "Framework assertion failed while the program ended, at %s:%d\n", name, line);
    }
}

// Runs with the shared objects' destructors, after every exit handler (the
// static objects' destructors, the leak detector's reports among them, and
// the sanitizer's leak check).
__attribute__ ((destructor)) void FailOnReportsAtExit()
{
    const int leaks = leakReportsAtExit.load();
    const int others = assertionsAtExit.load();
    if (leaks == 0 && others == 0)
        return;
    if (leaks > 0)
        std::fprintf (stderr, "The framework's leak detector found objects still alive at exit (%d class%s, "
                              "\"*** Leaked objects detected\" above), which fails this program: delete them "
                              "before the program ends.\n", leaks, leaks == 1 ? "" : "es");
    if (others > 0)
        std::fprintf (stderr, "%d framework assertion%s failed while the program ended, which fails this program.\n",
                      others, others == 1 ? "" : "s");
    std::fflush (stderr);
    ::_exit (1);
}

// The names of the files of one return address, its inlined calls first;
// the symbolizer is slow, and a listed assertion may fire at every paint.
std::vector<std::string> FilesAt (void* address)
{
    static std::mutex lock;
    static auto* known = new std::map<void*, std::vector<std::string>>();
    const std::lock_guard<std::mutex> held (lock);
    if (auto found = known->find (address); found != known->end())
        return found->second;

    std::vector<std::string> files;
    char text[4096] = {};
    // One byte back: the call itself, not what follows it.
    __sanitizer_symbolize_pc (static_cast<char*> (address) - 1, "%s", text, sizeof (text) - 1);
    for (const char* frame = text; *frame != 0; frame += std::strlen (frame) + 1)
        files.push_back (FileNameOf (frame));
    known->emplace (address, files);
    return files;
}
}

namespace FrameworkAssertionCheck
{
std::vector<Allowed> ParseList (const juce::String& text, juce::StringArray& errors)
{
    std::vector<Allowed> entries;
    const auto lines = juce::StringArray::fromLines (text);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].upToFirstOccurrenceOf ("#", false, false).trim();
        if (line.isEmpty())
            continue;

        const auto place = line.upToFirstOccurrenceOf (" ", false, false);
        const auto rest = line.fromFirstOccurrenceOf (" ", false, false).trim();
        const auto caller = rest.upToFirstOccurrenceOf (" ", false, false);
        const auto reason = rest.fromFirstOccurrenceOf (" ", false, false).trim();
        const auto fileName = place.upToLastOccurrenceOf (":", false, false);
        const auto lineText = place.fromLastOccurrenceOf (":", false, false);
        const bool placed = place.contains (":") && fileName.isNotEmpty() && ! fileName.containsChar ('/')
                         && lineText.containsOnly ("0123456789") && lineText.getIntValue() > 0;
        const bool called = caller.containsChar ('.') && ! caller.containsChar ('/') && ! caller.containsChar (':');
        const auto at = "line " + juce::String (i + 1) + ": ";
        if (! placed)
            errors.add (at + "\"" + place + "\" is not file:line");
        else if (! called)
            errors.add (at + place + " names no calling file");
        else if (reason.isEmpty())
            errors.add (at + place + " gives no reason");
        else
            entries.push_back ({ fileName, lineText.getIntValue(), caller, reason });
    }
    return entries;
}

juce::File ListFile()
{
    return juce::File (TRELLANE_FRAMEWORK_ASSERTIONS_LIST);
}

bool Install (const juce::File& list)
{
    if (! list.existsAsFile())
    {
        std::fprintf (stderr, "The list of allowed framework assertions (%s) is missing.\n", list.getFullPathName().toRawUTF8());
        return false;
    }

    juce::StringArray errors;
    auto entries = ParseList (list.loadFileAsString(), errors);
    if (! errors.isEmpty())
    {
        std::fprintf (stderr, "The list of allowed framework assertions (%s) cannot be read:\n    %s\n",
                      list.getFullPathName().toRawUTF8(), errors.joinIntoString ("\n    ").toRawUTF8());
        return false;
    }

    {
        auto& state = State();
        const std::lock_guard<std::mutex> held (state.lock);
        state.allowed = std::move (entries);
    }
    FrameworkAssertionHandlerSlot().store (&Handler, std::memory_order_release);
    return true;
}

int Finish()
{
    FrameworkAssertionHandlerSlot().store (nullptr, std::memory_order_release);

    auto& state = State();
    const std::lock_guard<std::mutex> held (state.lock);
    int raised = 0;
    if (! state.outsideTests.empty())
    {
        std::fprintf (stderr, "Framework assertions failed outside any test, which fails this program; mend each "
                              "cause, or name it with its caller and reason in tools/framework-assertions.txt:\n");
        for (auto& [place, times] : state.outsideTests)
        {
            std::fprintf (stderr, "    %s, %d time%s\n", place.c_str(), times, times == 1 ? "" : "s");
            raised += times;
        }
    }
    return raised;
}

void WatchExit()
{
    FrameworkAssertionHandlerSlot().store (&ExitHandler, std::memory_order_release);
}

juce::String CallerOf (const char* file)
{
    if (__sanitizer_symbolize_pc == nullptr)
        return {};
    const std::string asserting = FileNameOf (file);
    void* frames[64];
    const int count = backtrace (frames, 64);
    bool inAsserting = false;
    // From the innermost call outwards: past the check's own frames to the
    // asserting file, then the first other file. Frames without a file (a
    // system library's) are passed over.
    for (int i = 1; i < count; ++i)
    {
        for (const auto& name : FilesAt (frames[i]))
        {
            if (name.empty() || name.find ('.') == std::string::npos)
                continue;
            if (name == asserting)
                inAsserting = true;
            else if (inAsserting)
                return juce::String (name);
        }
    }
    return {};
}

void Raised (const char* file, int line) noexcept
{
    Raised (file, line, CallerOf (file));
}

void Raised (const char* file, int line, const juce::String& caller) noexcept
{
    const std::string name = FileNameOf (file);
    const auto place = name + ":" + std::to_string (line)
                     + (caller.isNotEmpty() ? " (called from " + caller.toStdString() + ")" : std::string());
    auto& state = State();
    {
        const std::lock_guard<std::mutex> held (state.lock);
        for (auto& entry : state.allowed)
        {
            if (entry.line == line && entry.fileName == name.c_str() && (caller.isEmpty() || entry.caller == caller))
            {
                // Told once a program: a listed assertion may fire at every
                // paint.
                if (state.told.insert (place).second)
                    std::fprintf (stderr, "Listed framework assertion raised at %s (%s)\n", place.c_str(),
                                  entry.reason.toRawUTF8());
                return;
            }
        }
    }

    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    {
        ADD_FAILURE_AT (file, line) << "The framework's assertion at " << place << " failed in this test. Mend its "
                                    << "cause, or name it with its caller and reason in tools/framework-assertions.txt.";
        return;
    }

    const std::lock_guard<std::mutex> held (state.lock);
    for (auto& [known, times] : state.outsideTests)
    {
        if (known == place)
        {
            ++times;
            return;
        }
    }
    std::fprintf (stderr, "Framework assertion failed outside any test at %s\n", place.c_str());
    state.outsideTests.emplace_back (place, 1);
}

ScopedAllowance::ScopedAllowance (const juce::String& fileNameIn, int lineIn, const juce::String& callerIn,
                                  const juce::String& reason)
    : fileName (fileNameIn), line (lineIn), caller (callerIn)
{
    auto& state = State();
    const std::lock_guard<std::mutex> held (state.lock);
    state.allowed.push_back ({ fileName, line, caller, reason });
}

ScopedAllowance::~ScopedAllowance()
{
    auto& state = State();
    const std::lock_guard<std::mutex> held (state.lock);
    for (auto i = state.allowed.begin(); i != state.allowed.end(); ++i)
    {
        if (i->fileName == fileName && i->line == line && i->caller == caller)
        {
            state.allowed.erase (i);
            break;
        }
    }
}
}
