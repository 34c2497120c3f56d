#pragma once

// What several benchmark programs share: the clock they read, the median of
// their rounds, a home folder of their own below which the program's
// folders lie, and the plain word rule of the search baselines.

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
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
// A folder of its own for a benchmark that runs the designer's window, made
// from the pattern: "home/.config", "tmp" and the other folders named below
// it, HOME, XDG_CONFIG_HOME and TMPDIR set to them, and the web service's
// addresses (unless set already) on a closed port of this machine, so that
// the designer touches no real settings and reaches no service. No file
// when the folder could not be made.
inline juce::File MakeDesignerRoot (const char* pattern, std::initializer_list<const char*> moreFolders = {})
{
    std::vector<char> name (pattern, pattern + std::char_traits<char>::length (pattern) + 1);
    const char* made = mkdtemp (name.data());
    if (made == nullptr)
        return {};
    const juce::File root (made);
    for (auto* folder : { "home/.config", "tmp" })
        root.getChildFile (folder).createDirectory();
    for (auto* folder : moreFolders)
        root.getChildFile (folder).createDirectory();
    setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", root.getChildFile ("home/.config").getFullPathName().toRawUTF8(), 1);
    setenv ("TMPDIR", root.getChildFile ("tmp").getFullPathName().toRawUTF8(), 1);
    setenv ("TRELLANE_WEB_PRODUCTION_URL", "http://127.0.0.1:9", 0);
    setenv ("TRELLANE_WEB_STAGING_URL", "http://127.0.0.1:9", 0);
    return root;
}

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

namespace BenchmarkBaselines
{
// The word rule of the catalog's and the preset list's searches, written
// plainly: true when one of the non-blank texts holds every search word,
// case ignored. Texts is any range of juce::String pointers.
template <typename Texts>
bool OneTextHoldsEveryWord (const Texts& texts, const juce::StringArray& searchWords)
{
    for (auto* text : texts)
    {
        if (text->trim().isEmpty())
            continue;
        bool all = true;
        for (auto& w : searchWords)
            all = all && text->containsIgnoreCase (w);
        if (all)
            return true;
    }
    return false;
}

// The catalog's word match over a product's category, name, maker, each
// keyword and meta tags. A template so that the programs without the catalog
// need not include it.
template <typename Product>
bool PlainMatch (const Product& p, const juce::StringArray& searchWords)
{
    std::vector<const juce::String*> texts { &p.category, &p.name, &p.manufacturer };
    for (auto& k : p.keywords)
        texts.push_back (&k);
    texts.push_back (&p.metaTags);
    return OneTextHoldsEveryWord (texts, searchWords);
}
}
