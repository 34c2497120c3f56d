#pragma once

#include "prefs/presetdb/PresetDB.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <unistd.h>

namespace PresetDBTests
{
// A rack preset file: a "main" tree with its name and, when given, the
// variation names under "snapshots".
inline juce::File WritePreset (const juce::File& root, const juce::String& collection, const juce::String& category,
                               const juce::String& baseName, const juce::String& presetName = {},
                               const juce::StringArray& variations = {})
{
    const auto file = root.getChildFile (collection).getChildFile (category).getChildFile (baseName + ".ombrixpreset");
    file.getParentDirectory().createDirectory();
    juce::ValueTree main ("main");
    main.setProperty ("presetName", presetName.isNotEmpty() ? presetName : baseName, nullptr);
    main.setProperty ("presetType", 3, nullptr);
    main.setProperty ("optionalKeywords", "warm soft", nullptr);
    if (! variations.isEmpty())
    {
        juce::ValueTree snapshots ("snapshots");
        snapshots.setProperty ("num-snaps", variations.size(), nullptr);
        for (auto& name : variations)
            snapshots.appendChild (juce::ValueTree ("snapshot").setProperty ("name", name, nullptr), nullptr);
        main.appendChild (snapshots, nullptr);
    }
    file.deleteFile();
    juce::FileOutputStream out (file);
    main.writeToStream (out);
    return file;
}

inline juce::File UserRoot() { return juce::File (PresetDB::GetDefaultUserPresetFolder()); }
inline juce::File FactoryRoot() { return juce::File (PresetDB::GetFactoryPresetsFolder()); }

// Both preset folders empty, before and after each test. The message queue
// comes first: the database's broadcasts are posted to it.
struct CleanFolders
{
    CleanFolders() { juce::MessageManager::getInstance(); Clean(); }
    ~CleanFolders() { Clean(); }
    static void Clean()
    {
        UserRoot().deleteRecursively();
        FactoryRoot().deleteRecursively();
        UserRoot().createDirectory();
    }
};

// A folder nobody may write into, not even root (whom permissions do not
// bind); false when that cannot be done here.
inline bool LockFolder (const juce::File& folder, bool locked)
{
    if (geteuid() == 0)
        return std::system (("chattr " + juce::String (locked ? "+i" : "-i") + " \"" + folder.getFullPathName()
                             + "\" 2>/dev/null").toRawUTF8()) == 0;
    return folder.setReadOnly (locked, false);
}

// The scanner's run on the caller's thread, as the thread would do it.
inline void RunScanner (PresetDB& db)
{
    db.run();
}

// Waits until the scanner thread has ended its run.
inline bool WaitForScanner (PresetDB& db, int timeoutMs = 20000)
{
    return TestSupport::PumpUntil ([&db] { return ! db.isThreadRunning(); }, timeoutMs);
}

// A zip written byte by byte, so that entries can be what no archiver makes
// from real files: names that climb out, links, false sizes.
struct ZipEntrySpec
{
    juce::String name;
    juce::MemoryBlock data;
    bool link = false;
    juce::uint32 declaredSize = 0; // 0: the real size
};

inline juce::uint32 Crc32Of (const juce::MemoryBlock& data)
{
    juce::uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        crc ^= (juce::uint8) data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline juce::File WriteZip (const juce::File& file, const std::vector<ZipEntrySpec>& entries)
{
    juce::MemoryOutputStream out, central;
    for (auto& entry : entries)
    {
        const auto offset = (juce::uint32) out.getPosition();
        const auto crc = Crc32Of (entry.data);
        const auto size = (juce::uint32) entry.data.getSize();
        const auto name = entry.name.toRawUTF8();
        const auto nameLength = (juce::uint16) entry.name.getNumBytesAsUTF8();
        out.writeInt (0x04034b50); out.writeShort (20); out.writeShort (0); out.writeShort (0);
        out.writeShort (0); out.writeShort (0x21); out.writeInt ((int) crc); out.writeInt ((int) size);
        out.writeInt ((int) size); out.writeShort ((short) nameLength); out.writeShort (0);
        out.write (name, nameLength);
        out.write (entry.data.getData(), entry.data.getSize());

        central.writeInt (0x02014b50); central.writeShort ((short) ((3 << 8) | 20)); central.writeShort (20);
        central.writeShort (0); central.writeShort (0); central.writeShort (0); central.writeShort (0x21);
        central.writeInt ((int) crc); central.writeInt ((int) size);
        central.writeInt ((int) (entry.declaredSize != 0 ? entry.declaredSize : size));
        central.writeShort ((short) nameLength); central.writeShort (0); central.writeShort (0);
        central.writeShort (0); central.writeShort (0);
        central.writeInt ((int) ((entry.link ? 0xA1FFu : 0x81A4u) << 16));
        central.writeInt ((int) offset);
        central.write (name, nameLength);
    }
    const auto centralOffset = (juce::uint32) out.getPosition();
    out.write (central.getData(), central.getDataSize());
    out.writeInt (0x06054b50); out.writeShort (0); out.writeShort (0);
    out.writeShort ((short) entries.size()); out.writeShort ((short) entries.size());
    out.writeInt ((int) central.getDataSize()); out.writeInt ((int) centralOffset); out.writeShort (0);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

// The bytes of a small preset file, for zip entries.
inline juce::MemoryBlock PresetBytes (const juce::String& name)
{
    juce::MemoryOutputStream out;
    juce::ValueTree ("main").setProperty ("presetName", name, nullptr).writeToStream (out);
    return out.getMemoryBlock();
}
}
