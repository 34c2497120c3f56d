#include "support/FrameworkAssertionCheck.h"
#include "platform/FrameworkAssertions.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace
{
struct CheckState
{
    std::mutex lock;
    std::vector<FrameworkAssertionCheck::Allowed> allowed;
    // Listed assertions already told about: each is printed once.
    std::set<std::string> told;
    std::vector<std::string> outsideTests;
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
        const auto reason = line.fromFirstOccurrenceOf (" ", false, false).trim();
        const auto fileName = place.upToLastOccurrenceOf (":", false, false);
        const auto lineText = place.fromLastOccurrenceOf (":", false, false);
        const bool placed = place.contains (":") && fileName.isNotEmpty() && ! fileName.containsChar ('/')
                         && lineText.containsOnly ("0123456789") && lineText.getIntValue() > 0;
        if (! placed)
            errors.add ("line " + juce::String (i + 1) + ": \"" + place + "\" is not file:line");
        else if (reason.isEmpty())
            errors.add ("line " + juce::String (i + 1) + ": " + place + " gives no reason");
        else
            entries.push_back ({ fileName, lineText.getIntValue(), reason });
    }
    return entries;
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
    if (! state.outsideTests.empty())
    {
        std::fprintf (stderr, "Framework assertions failed outside any test, which fails this program; mend each "
                              "cause, or name it with its reason in tools/framework-assertions.txt:\n");
        for (auto& place : state.outsideTests)
            std::fprintf (stderr, "    %s\n", place.c_str());
    }
    return (int) state.outsideTests.size();
}

void Raised (const char* file, int line) noexcept
{
    const std::string name = FileNameOf (file);
    const auto place = name + ":" + std::to_string (line);
    auto& state = State();
    {
        const std::lock_guard<std::mutex> held (state.lock);
        for (auto& entry : state.allowed)
        {
            if (entry.line == line && entry.fileName == name.c_str())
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
                                    << "cause, or name it with its reason in tools/framework-assertions.txt.";
        return;
    }

    std::fprintf (stderr, "Framework assertion failed outside any test at %s\n", place.c_str());
    const std::lock_guard<std::mutex> held (state.lock);
    state.outsideTests.push_back (place);
}

ScopedAllowance::ScopedAllowance (const juce::String& fileNameIn, int lineIn, const juce::String& reason)
    : fileName (fileNameIn), line (lineIn)
{
    auto& state = State();
    const std::lock_guard<std::mutex> held (state.lock);
    state.allowed.push_back ({ fileName, line, reason });
}

ScopedAllowance::~ScopedAllowance()
{
    auto& state = State();
    const std::lock_guard<std::mutex> held (state.lock);
    for (auto i = state.allowed.begin(); i != state.allowed.end(); ++i)
    {
        if (i->fileName == fileName && i->line == line)
        {
            state.allowed.erase (i);
            break;
        }
    }
}
}
