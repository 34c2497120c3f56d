/*
 * Emits a node strictly front to back with no checks, so a caller using the pieces directly must
 * keep the order head, properties, child count, children, and write exactly as many of each as it
 * announced, because a reader finds the parts by those counts.
 */
#include "platform/ValueTreeWriter.h"

void ValueTreeWriter::WriteHead (juce::OutputStream& out, const juce::Identifier& type, int numProperties)
{
    out.writeString (type.toString());
    out.writeCompressedInt (numProperties);
}

void ValueTreeWriter::WriteProperty (juce::OutputStream& out, const juce::Identifier& name, const juce::var& value)
{
    out.writeString (name.toString());
    value.writeToStream (out);
}

void ValueTreeWriter::WriteChildCount (juce::OutputStream& out, int numChildren)
{
    out.writeCompressedInt (numChildren);
}

void ValueTreeWriter::WriteWithStandIn (juce::OutputStream& out, const juce::ValueTree& tree,
                                        const juce::ValueTree& standIn,
                                        const std::function<void (juce::OutputStream&)>& writeStandIn)
{
    if (standIn.isValid() && tree == standIn)
    {
        writeStandIn (out);
        return;
    }
    // Only the nodes on the way down to the stand-in are taken apart; every
    // other subtree goes out whole by the framework's own writer.
    if (! standIn.isValid() || ! standIn.isAChildOf (tree))
    {
        tree.writeToStream (out);
        return;
    }

    WriteHead (out, tree.getType(), tree.getNumProperties());
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        WriteProperty (out, name, tree[name]);
    }
    WriteChildCount (out, tree.getNumChildren());
    for (const auto& child : tree)
        WriteWithStandIn (out, child, standIn, writeStandIn);
}
