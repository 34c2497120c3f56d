#pragma once

#include "platform/JuceIncludes.h"

// A memory stream that does not tell its length, as a decompressing stream
// does not: readers must then bound themselves by what they actually read.
struct UnknownLengthStream : public juce::InputStream
{
    UnknownLengthStream (const void* data, size_t size) : in (data, size, false) {}
    explicit UnknownLengthStream (const juce::MemoryBlock& block) : in (block, false) {}
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return in.isExhausted(); }
    int read (void* dest, int n) override { return in.read (dest, n); }
    juce::int64 getPosition() override { return in.getPosition(); }
    bool setPosition (juce::int64 p) override { return in.setPosition (p); }
    juce::MemoryInputStream in;
};
