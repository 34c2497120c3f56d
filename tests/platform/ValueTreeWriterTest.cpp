#include "platform/ValueTreeWriter.h"

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock FrameworkBytes (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock WriterBytes (const juce::ValueTree& tree, const juce::ValueTree& standIn,
                                   const std::function<void (juce::OutputStream&)>& writeStandIn)
    {
        juce::MemoryOutputStream out;
        ValueTreeWriter::WriteWithStandIn (out, tree, standIn, writeStandIn);
        return out.getMemoryBlock();
    }

    // A module-like tree: typed properties, a binary value, children before
    // and after the branch that holds the stand-in two levels down.
    struct TTreeWithStandIn
    {
        // ValueTree objects are handles to shared nodes, so standIn still refers to the very node
        // that the constructor puts under "code".
        juce::ValueTree root { "module" }, standIn { "line properties" };

        TTreeWithStandIn()
        {
            // The cast comes before the shift because 1 << 40 does not fit a 32-bit int. The value
            // makes the writer handle a 64-bit property beside the plain int.
            root.setProperty ("int", -7, nullptr).setProperty ("text", "t", nullptr).setProperty ("big", (juce::int64) 1 << 40, nullptr);
            root.setProperty ("bytes", juce::MemoryBlock ("abc", 3), nullptr).setProperty ("flag", false, nullptr);
            juce::ValueTree before ("before"), after ("after"), code ("code"), inner ("inner");
            before.setProperty ("x", 1.5, nullptr);
            before.appendChild (inner, nullptr);
            code.setProperty ("source", "class A {}", nullptr);
            code.appendChild (standIn, nullptr);
            code.appendChild (juce::ValueTree ("trailing"), nullptr);
            root.appendChild (before, nullptr);
            root.appendChild (code, nullptr);
            root.appendChild (after, nullptr);
        }
    };

    // What the stand-in's writer puts in its place, built as a tree.
    juce::ValueTree Replacement()
    {
        juce::ValueTree lines ("line properties");
        for (int i = 0; i < 200; ++i)
        {
            juce::ValueTree node ("line info");
            node.setProperty ("line number", i * 37, nullptr);
            juce::ValueTree tag ("T");
            tag.setProperty ("ID", "t" + juce::String (i), nullptr);
            node.appendChild (tag, nullptr);
            lines.appendChild (node, nullptr);
        }
        return lines;
    }
}

TEST (ValueTreeWriter, StandInIsWrittenInPlaceOfItsNodeByteForByte)
{
    TTreeWithStandIn fixture;
    const auto replacement = Replacement();

    // The framework's bytes of the same tree with the replacement standing
    // where the stand-in was.
    auto expectedTree = fixture.root.createCopy();
    auto code = expectedTree.getChildWithName ("code");
    code.removeChild (0, nullptr);
    code.addChild (replacement.createCopy(), 0, nullptr);

    int calls = 0;
    const auto bytes = WriterBytes (fixture.root, fixture.standIn, [&] (juce::OutputStream& out)
    {
        ++calls;
        // Written piece by piece, as a large part of a file is.
        ValueTreeWriter::WriteHead (out, replacement.getType(), 0);
        // The format has a fixed order: type and property count, then the properties, then the
        // child count and the children. The counts must match what follows, or a reader would take
        // later bytes for the wrong thing.
        ValueTreeWriter::WriteChildCount (out, replacement.getNumChildren());
        for (const auto& node : replacement)
        {
            // The 1 announces the single WriteProperty that follows.
            ValueTreeWriter::WriteHead (out, node.getType(), 1);
            ValueTreeWriter::WriteProperty (out, "line number", node["line number"]);
            ValueTreeWriter::WriteChildCount (out, 1);
            // The framework writes the innermost node itself, so its bytes and the writer's pieces
            // have to fit together in one stream.
            node.getChild (0).writeToStream (out);
        }
    });
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (bytes, FrameworkBytes (expectedTree));
    juce::MemoryInputStream in (bytes, false);
    EXPECT_TRUE (juce::ValueTree::readFromStream (in).isEquivalentTo (expectedTree));
}

TEST (ValueTreeWriter, WithoutAStandInInTheTreeTheBytesAreTheFrameworks)
{
    TTreeWithStandIn fixture;
    int calls = 0;
    auto count = [&calls] (juce::OutputStream&) { ++calls; };
    const juce::ValueTree elsewhere ("line properties");

    EXPECT_EQ (WriterBytes (fixture.root, {}, count), FrameworkBytes (fixture.root));
    EXPECT_EQ (WriterBytes (fixture.root, elsewhere, count), FrameworkBytes (fixture.root));
    EXPECT_EQ (calls, 0);

    // The tree itself as the stand-in: only the writer's bytes.
    const auto whole = WriterBytes (fixture.root, fixture.root, [] (juce::OutputStream& out)
                                    { ValueTreeWriter::WriteHead (out, "x", 0); ValueTreeWriter::WriteChildCount (out, 0); });
    // A head with no properties and a child count of 0 is a complete empty tree, so nothing of the
    // root may appear around it.
    EXPECT_EQ (whole, FrameworkBytes (juce::ValueTree ("x")));
}
