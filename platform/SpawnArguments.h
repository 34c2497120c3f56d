#pragma once

#include "platform/JuceIncludes.h"

#include <string>
#include <vector>

// A command's words as the null-ended argument array that posix_spawn takes.
// The array points into this object's own copies of the words, so it stays
// valid for as long as this object lives. Any thread.
class TSpawnArguments
{
public:
    explicit TSpawnArguments (const juce::StringArray& command)
    {
        for (auto& word : command)
            words.push_back (word.toStdString());
        for (auto& word : words)
            pointers.push_back (word.data());
        pointers.push_back (nullptr);
    }

    TSpawnArguments (const TSpawnArguments&) = delete;
    TSpawnArguments& operator= (const TSpawnArguments&) = delete;

    // The program (the first word) and the whole array.
    const char* Program() const { return pointers[0]; }
    char* const* Argv() const { return pointers.data(); }

private:
    std::vector<std::string> words;
    std::vector<char*> pointers;
};
