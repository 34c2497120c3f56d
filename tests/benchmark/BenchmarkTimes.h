#pragma once

// What several benchmark programs share: the clock they read, the median of
// their rounds, and a home folder of their own below which the program's
// folders lie.

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace BenchmarkTimes
{
inline double Now() { return juce::Time::getMillisecondCounterHiRes(); }

inline double Median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Makes a fresh folder from the mkdtemp pattern (ending in "XXXXXX") and
// points HOME and XDG_CONFIG_HOME at it; an empty file when none was made.
inline juce::File MakeHome (const char* pattern)
{
    std::vector<char> name (pattern, pattern + std::char_traits<char>::length (pattern) + 1);
    const char* made = mkdtemp (name.data());
    if (made == nullptr)
        return {};
    setenv ("HOME", made, 1);
    setenv ("XDG_CONFIG_HOME", (juce::String (made) + "/.config").toRawUTF8(), 1);
    return juce::File (made);
}
}
