/*
 * Builds a zip archive in memory from a list of entries. Make writes each entry's local header and
 * data to one stream while collecting its directory record in a second, then appends that
 * directory and the end record. Sizes, names and duplicates are taken as given and not checked, so
 * a test can describe archives that contradict themselves.
 */
#pragma once

#include "platform/JuceIncludes.h"
#include <string>
#include <vector>

// Zip archives made byte by byte for tests: stored (uncompressed) entries
// under any name, links, and sizes declared larger than the data, which the
// framework's zip writer cannot make.
namespace TestZip
{
    struct TEntry
    {
        juce::String name;
        juce::MemoryBlock data;
        bool link = false;                // a symbolic link (the data is its target)
        juce::int64 declaredSize = -1;    // the size the directory announces (-1: the data's)
        std::string rawName;              // when not empty, the name's bytes as they stand (any bytes)
    };

    inline TEntry File (const juce::String& name, const juce::String& text)
    {
        return { name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), false, -1 };
    }

    // Link, declared size and raw name keep their defaults here; a test sets them on the returned
    // entry.
    inline TEntry File (const juce::String& name, const juce::MemoryBlock& data) { return { name, data, false, -1 }; }

    inline juce::uint32 Crc32 (const juce::MemoryBlock& data)
    {
        juce::uint32 crc = 0xffffffffu;
        for (size_t i = 0; i < data.getSize(); ++i)
        {
            crc ^= (juce::uint8) data[i];
            // Handles one bit per turn without a branch: 0 - 1 wraps to all ones and lets the
            // polynomial through, 0 - 0 masks it out. Empty data gives 0.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // Offsets and sizes are 32 bits and name lengths 16 bits, which bounds what an archive can
    // hold. An empty list gives just the 22-byte end record.
    inline juce::MemoryBlock Make (const std::vector<TEntry>& entries)
    {
        juce::MemoryOutputStream out, directory;
        for (auto& e : entries)
        {
            const auto offset = (juce::uint32) out.getPosition();
            const auto crc = Crc32 (e.data);
            const auto size = (juce::uint32) e.data.getSize();
            // Only the uncompressed size is replaced: 5 bytes of data with a declaredSize of 1000
            // are announced as 5 stored and 1000 unpacked, in both headers. A declared 0 counts
            // too.
            const auto declared = e.declaredSize >= 0 ? (juce::uint32) e.declaredSize : size;
            const std::string name = e.rawName.empty() ? std::string (e.name.toRawUTF8()) : e.rawName;
            const auto nameBytes = (juce::uint16) name.size();

            out.writeInt (0x04034b50);
            out.writeShort (10); out.writeShort (0); out.writeShort (0);
            out.writeShort (0); out.writeShort (0x21);
            out.writeInt ((int) crc); out.writeInt ((int) size); out.writeInt ((int) declared);
            out.writeShort ((short) nameBytes); out.writeShort (0);
            out.write (name.data(), nameBytes);
            out.write (e.data.getData(), e.data.getSize());

            directory.writeInt (0x02014b50);
            directory.writeShort (0x031e); directory.writeShort (10);
            directory.writeShort (0); directory.writeShort (0);
            directory.writeShort (0); directory.writeShort (0x21);
            directory.writeInt ((int) crc); directory.writeInt ((int) size); directory.writeInt ((int) declared);
            directory.writeShort ((short) nameBytes); directory.writeShort (0); directory.writeShort (0);
            directory.writeShort (0); directory.writeShort (0);
            // The upper 16 bits are the Unix mode: 0xa1ff is a symbolic link with 0777, 0x81a4 a
            // regular file with 0644.
            directory.writeInt ((int) (e.link ? 0xa1ff0000u : 0x81a40000u));
            directory.writeInt ((int) offset);
            directory.write (name.data(), nameBytes);
        }
        // Must be taken before the directory is appended, as the end record points to its start.
        const auto directoryOffset = (juce::uint32) out.getPosition();
        out << directory.getMemoryBlock();
        out.writeInt (0x06054b50);
        out.writeShort (0); out.writeShort (0);
        out.writeShort ((short) entries.size()); out.writeShort ((short) entries.size());
        out.writeInt ((int) directory.getDataSize()); out.writeInt ((int) directoryOffset);
        out.writeShort (0);
        return out.getMemoryBlock();
    }
}
