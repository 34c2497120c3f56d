#pragma once

#include "platform/JuceIncludes.h"

#include <functional>

// Writes the framework's binary ValueTree format (what juce::ValueTree::
// writeToStream writes and ValueTreeReader reads) piece by piece, so that a
// large part of a file can be written straight from where its data lives,
// without first building thousands of tree nodes only to write them once.
// A node is its head (type and number of properties), its properties, then
// the number of its children followed by the children. Any thread.
namespace ValueTreeWriter
{
    void WriteHead (juce::OutputStream& out, const juce::Identifier& type, int numProperties);
    void WriteProperty (juce::OutputStream& out, const juce::Identifier& name, const juce::var& value);
    void WriteChildCount (juce::OutputStream& out, int numChildren);

    // Writes the tree in the framework's form, except that the node
    // `standIn` (wherever it is inside the tree, or the tree itself) is
    // written by `writeStandIn` in its place, which must write one whole node.
    // With an invalid stand-in the bytes are those of tree.writeToStream.
    void WriteWithStandIn (juce::OutputStream& out, const juce::ValueTree& tree, const juce::ValueTree& standIn,
                           const std::function<void (juce::OutputStream&)>& writeStandIn);
}
