#pragma once

// Wide inputs for the readers' tests and fuzz drivers, written straight as
// text or bytes: building them through the framework would cost what the
// readers' bounds spare.

#include "platform/JuceIncludes.h"

#include <string>

namespace WideForms
{
    // `count` pieces, the piece's "#" each time replaced by its number.
    inline juce::String Numbered (const char* piece, int count)
    {
        std::string text;
        const std::string form (piece);
        const auto at = form.find ('#');
        for (int i = 0; i < count; ++i)
            text += form.substr (0, at) + std::to_string (i) + form.substr (at + 1);
        return juce::String (text);
    }

    // A tree "T" in the framework's binary form: `properties` empty
    // properties (all named alike, or each its own name) and `children`
    // empty children of types of their own.
    inline juce::MemoryBlock Tree (int properties, bool distinctNames, int children)
    {
        juce::MemoryOutputStream out;
        out.write ("T", 2);
        out.writeCompressedInt (properties);
        for (int i = 0; i < properties; ++i)
        {
            const auto name = distinctNames ? "p" + juce::String (i) : juce::String ("p");
            out.write (name.toRawUTF8(), name.getNumBytesAsUTF8() + 1);
            out.writeCompressedInt (0);
        }
        out.writeCompressedInt (children);
        for (int i = 0; i < children; ++i)
        {
            const auto type = "c" + juce::String (i);
            out.write (type.toRawUTF8(), type.getNumBytesAsUTF8() + 1);
            out.writeCompressedInt (0);
            out.writeCompressedInt (0);
        }
        return out.getMemoryBlock();
    }

    // A tree "T" of `count` children, each a tree of `properties` properties
    // all named alike.
    inline juce::MemoryBlock ManyTrees (int count, int properties)
    {
        juce::MemoryOutputStream out;
        out.write ("T", 2);
        out.writeCompressedInt (0);
        out.writeCompressedInt (count);
        const auto one = Tree (properties, false, 0);
        for (int i = 0; i < count; ++i)
            out.write (one.getData(), one.getSize());
        return out.getMemoryBlock();
    }
}
