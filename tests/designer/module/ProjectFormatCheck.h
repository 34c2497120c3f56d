#pragma once

#include "platform/JuceIncludes.h"
#include <vector>

// A reader of the stored tree layout written from the format's rules alone,
// to check plain project files without the program's reader or the
// framework's. A tree is its type as zero-terminated UTF-8, a packed count of
// properties (each a name like the type, then a packed size and that many
// bytes of value), a packed count of children and the children. A packed
// number is one byte giving the count of bytes that follow (its top bit marks
// a negative number), then those bytes, lowest first.
struct TStoredNode
{
    juce::String type;
    juce::StringArray keys;
    std::vector<TStoredNode> children;
};

class TStoredTreeScanner
{
public:
    TStoredTreeScanner (const void* data, size_t size) : bytes (static_cast<const juce::uint8*> (data)), end (size) {}

    // False when the bytes do not hold one whole tree.
    bool Scan (TStoredNode& node, int depth = 0)
    {
        if (depth > 64 || ! Text (node.type))
            return false;
        juce::int64 count = 0;
        if (! Packed (count) || count < 0)
            return false;
        for (juce::int64 i = 0; i < count; ++i)
        {
            juce::String key;
            juce::int64 size = 0;
            if (! Text (key) || ! Packed (size) || size < 0 || (size_t) size > end - pos)
                return false;
            node.keys.add (key);
            pos += (size_t) size;
        }
        if (! Packed (count) || count < 0)
            return false;
        for (juce::int64 i = 0; i < count; ++i)
        {
            TStoredNode child;
            if (! Scan (child, depth + 1))
                return false;
            node.children.push_back (std::move (child));
        }
        return true;
    }

    bool AtEnd() const { return pos == end; }

private:
    bool Text (juce::String& out)
    {
        const auto start = pos;
        while (pos < end && bytes[pos] != 0)
            ++pos;
        if (pos >= end)
            return false;
        out = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + start), (int) (pos - start));
        ++pos;
        return true;
    }

    bool Packed (juce::int64& out)
    {
        if (pos >= end)
            return false;
        const auto head = bytes[pos++];
        const int n = head & 0x7f;
        if (n > 4 || (size_t) n > end - pos)
            return false;
        juce::uint32 value = 0;
        for (int i = 0; i < n; ++i)
            value |= (juce::uint32) bytes[pos++] << (8 * i);
        out = (head & 0x80) != 0 ? -(juce::int64) value : (juce::int64) value;
        return true;
    }

    const juce::uint8* bytes;
    size_t end;
    size_t pos = 0;
};
