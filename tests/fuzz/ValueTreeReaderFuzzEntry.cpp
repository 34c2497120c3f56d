// Fuzz entry point of the bounded value tree reader, in the form coverage
// fuzzers call: any bytes in, and the process stops on a broken promise.

#include "platform/ValueTreeReader.h"
#include "UnknownLengthStream.h"
#include "WalkTranscript.h"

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

    // The survey lists the children of the top tree's first child.
    ValueTreeReader::TTreeSurvey survey;
    juce::String surveyWhy;
    const juce::Identifier listed = tree.getNumChildren() > 0 ? tree.getChild (0).getType() : juce::Identifier ("none");
    if (ValueTreeReader::Survey (data, size, listed, survey, &surveyWhy) != tree.isValid() || surveyWhy != why)
        Broken ("a survey refuses what a read refuses, for the same reason");

    // A walk of the bytes refuses what a read refuses, and meets what it builds.
    TWalkTranscript walk;
    juce::String walkWhy;
    if (size > 0)
    {
        ValueTreeReader::TPartReader walked (data, size);
        if (walked.Walk ({ 0, size, {} }, walk, &walkWhy) != tree.isValid() || walkWhy != why)
            Broken ("a walk refuses what a read refuses, for the same reason");
    }

    if (! tree.isValid())
    {
        if (why.isEmpty() || streamWhy.isEmpty())
            Broken ("a refusal says why");
        return 0;
    }
    if (walk.Text() != TWalkTranscript::Of (tree))
        Broken ("a walk meets what the read builds");
    if (why.isNotEmpty())
        Broken ("a tree read has no reason attached");

    // Compared as written bytes, so that NaN values compare equal to themselves.
    auto written = Write (tree);
    if (Write (streamTree) != written)
        Broken ("a stream of unknown length reads the same tree");
    auto again = ValueTreeReader::Read (written);
    if (! again.isValid() || Write (again) != written)
        Broken ("what it reads writes and reads back unchanged");

    // Its parts, read apart, are the tree's.
    ValueTreeReader::TPartReader parts (data, size);
    if ((int) survey.children.size() != tree.getNumChildren()
        || Write (parts.ReadTopLeavingOut (survey, {})) != written)
        Broken ("the surveyed top tree reads as the whole");
    for (size_t i = 0; i < survey.listedChildren.size(); ++i)
        if (Write (parts.Read (survey.listedChildren[i])) != Write (tree.getChild (0).getChild ((int) i)))
            Broken ("a surveyed part reads as the tree's own");
    return 0;
}
