#pragma once

#include "platform/ValueTreeReader.h"

#include <vector>

// What a walk over a tree's bytes is told, written as text, and the same
// text made from a tree read whole: the two agree when the walk met what
// the read built. Each tree gives its depth and type, each property its name
// and its value as a walk tells values apart. Written to a stream, which
// grows by doubling (a text appended to is copied whole each time): the
// widest trees the reader takes are written in time.
class TWalkTranscript : public ValueTreeReader::TWalker
{
public:
    juce::MemoryOutputStream out;
    ValueTreeReader::TSpan top;                       // the walked tree's own bytes
    std::vector<ValueTreeReader::TSpan> childSpans;   // those of its children

    void BeginTree (int depth, const char* type, size_t typeSize, size_t start) override
    {
        out << depth << ' ' << juce::String::fromUTF8 (type, (int) typeSize) << '\n';
        if (depth == 1)
            top.start = start;
        else if (depth == 2)
            childSpans.push_back ({ start, start, {} });
    }

    void Property (int depth, const char* name, size_t nameSize, const ValueTreeReader::TWalkedValue& value) override
    {
        out << depth << ' ' << juce::String::fromUTF8 (name, (int) nameSize) << '=' << Describe (value) << '\n';
    }

    void EndTree (int depth, size_t end) override
    {
        if (depth == 1)
            top.end = end;
        else if (depth == 2)
            childSpans.back().end = end;
    }

    juce::String Text() const { return out.toUTF8(); }

    static juce::String Of (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream result;
        Write (tree, 1, result);
        return result.toUTF8();
    }

private:
    static void Write (const juce::ValueTree& tree, int depth, juce::MemoryOutputStream& result)
    {
        result << depth << ' ' << tree.getType().toString() << '\n';
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            result << depth << ' ' << name.toString() << '=' << Describe (tree.getProperty (name)) << '\n';
        }
        for (const auto& child : tree)
            Write (child, depth + 1, result);
    }


    using TValue = ValueTreeReader::TWalkedValue;

    static juce::String Describe (const TValue& value)
    {
        switch (value.kind)
        {
            case TValue::Kind::integer: return "i" + juce::String (value.number);
            case TValue::Kind::boolean: return "b" + juce::String (value.number);
            case TValue::Kind::real:    return "r" + juce::String (value.real, 17);
            case TValue::Kind::text:    return "t" + juce::String::fromUTF8 (value.text, (int) value.textSize);
            case TValue::Kind::none:    return "n";
            case TValue::Kind::other:   return "o";
        }
        return "?";
    }

    static juce::String Describe (const juce::var& value)
    {
        if (value.isInt() || value.isInt64())
            return "i" + juce::String ((juce::int64) value);
        if (value.isBool())
            return "b" + juce::String ((bool) value ? 1 : 0);
        if (value.isDouble())
            return "r" + juce::String ((double) value, 17);
        if (value.isString())
            return "t" + value.toString();
        if (value.isVoid())
            return "n";
        return "o";
    }
};
