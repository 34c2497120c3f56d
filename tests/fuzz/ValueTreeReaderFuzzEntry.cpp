// Fuzz entry point of the bounded value tree reader, in the form coverage
// fuzzers call: any bytes in, and the process stops on a broken promise.

#include "platform/ValueTreeReader.h"
#include "UnknownLengthStream.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    juce::MemoryBlock Write (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    [[noreturn]] void Broken (const char* promise)
    {
        std::fprintf (stderr, "value tree reader broke its promise: %s\n", promise);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String why;
    auto tree = ValueTreeReader::Read (data, size, &why);

    UnknownLengthStream stream (data, size);
    juce::String streamWhy;
    auto streamTree = ValueTreeReader::Read (stream, &streamWhy);

    if (tree.isValid() != streamTree.isValid())
        Broken ("a stream of unknown length reads as the bytes do");
    if (! tree.isValid())
    {
        if (why.isEmpty() || streamWhy.isEmpty())
            Broken ("a refusal says why");
        return 0;
    }
    if (why.isNotEmpty())
        Broken ("a tree read has no reason attached");

    // Compared as written bytes, so that NaN values compare equal to themselves.
    auto written = Write (tree);
    if (Write (streamTree) != written)
        Broken ("a stream of unknown length reads the same tree");
    auto again = ValueTreeReader::Read (written);
    if (! again.isValid() || Write (again) != written)
        Broken ("what it reads writes and reads back unchanged");
    return 0;
}
