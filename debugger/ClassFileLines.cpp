/*
 * Walks a Java class file from front to back and keeps just its name and the source lines in its
 * methods' line tables. ReadClassLinesBelow finds the files and hands the bytes of each to
 * ReadClassFileLines, which reads the constant pool first because the later sections refer to
 * names by pool index. One TClassReader carries the position through all sections, so every part
 * has to be read or skipped in file order and to the exact byte. Once the reader has failed, the
 * loops stop and the file is refused.
 */
#include "debugger/ClassFileLines.h"

namespace
{
    // A class file cannot hold more than 65535 methods of 64 KB code each,
    // but the module's classes are small: a larger file is no class of ours.
    constexpr juce::int64 largestClassFile = 16 * 1024 * 1024;

    // Big-endian reads that fail, and stay failed, once the bytes run out.
    class TClassReader
    {
    public:
        TClassReader (const juce::uint8* dataToRead, size_t sizeToRead) : data (dataToRead), size (sizeToRead) {}

        bool Ok() const noexcept { return ok; }
        size_t Position() const noexcept { return position; }

        // Returns 0 on failure, which is also a valid value, so callers have to ask Ok before they
        // rely on a result. The bytes 01 2C read as 1 * 256 + 44 = 300.
        juce::uint32 Read (int bytes)
        {
            if (! ok || size - position < (size_t) bytes)
            {
                ok = false;
                return 0;
            }
            juce::uint32 value = 0;
            for (int i = 0; i < bytes; ++i)
                value = (value << 8) | data[position++];
            return value;
        }

        juce::uint32 U1() { return Read (1); }
        juce::uint32 U2() { return Read (2); }
        juce::uint32 U4() { return Read (4); }

        void Skip (size_t bytes)
        {
            // The position never passes size, so this subtraction cannot wrap, while position +
            // bytes could with a huge length from the file. A skip that does not fit leaves the
            // position where it was.
            if (! ok || size - position < bytes)
                ok = false;
            else
                position += bytes;
        }

        const juce::uint8* Here() const noexcept { return data + position; }

    private:
        const juce::uint8* data;
        size_t size;
        size_t position = 0;
        bool ok = true;
    };

    // One constant pool slot. Text is not copied: textStart is an offset into the file's bytes, so
    // it is of use only together with the data it was read from.
    struct TPoolEntry
    {
        juce::uint8 tag = 0;
        juce::uint32 index = 0;   // a class entry's name index
        size_t textStart = 0, textLength = 0;
    };

    enum PoolTag : juce::uint8
    {
        poolUtf8 = 1, poolInteger = 3, poolFloat = 4, poolLong = 5, poolDouble = 6, poolClass = 7, poolString = 8,
        poolField = 9, poolMethod = 10, poolInterfaceMethod = 11, poolNameAndType = 12, poolMethodHandle = 15,
        poolMethodType = 16, poolDynamic = 17, poolInvokeDynamic = 18, poolModule = 19, poolPackage = 20
    };

    // The bytes that follow the tag. Utf8 entries carry their own length and are read before this
    // is asked; an unknown tag gives -1, since without its size the next entry cannot be found.
    int PoolEntrySize (juce::uint8 tag) noexcept
    {
        switch (tag)
        {
            case poolInteger: case poolFloat: case poolField: case poolMethod: case poolInterfaceMethod:
            case poolNameAndType: case poolDynamic: case poolInvokeDynamic:
                return 4;
            case poolLong: case poolDouble: return 8;
            case poolClass: case poolString: case poolMethodType: case poolModule: case poolPackage: return 2;
            case poolMethodHandle: return 3;
            default: return -1;
        }
    }

    // An index out of range or one that leads to another kind of entry is simply no match. The
    // text in the file has no terminating zero, hence the comparison of lengths before the bytes.
    bool IsUtf8Named (const std::vector<TPoolEntry>& pool, const juce::uint8* data, juce::uint32 index, const char* name)
    {
        if (index == 0 || index >= pool.size() || pool[index].tag != poolUtf8)
            return false;
        const auto length = std::strlen (name);
        return pool[index].textLength == length && std::memcmp (data + pool[index].textStart, name, length) == 0;
    }

    // Skips a field's or method's attributes, or reads a method's line
    // tables out of its Code attribute.
    bool ReadMemberAttributes (TClassReader& reader, const std::vector<TPoolEntry>& pool, const juce::uint8* data,
                               juce::Array<int>* lines)
    {
        const auto count = reader.U2();
        for (juce::uint32 a = 0; a < count && reader.Ok(); ++a)
        {
            const auto name = reader.U2();
            const auto length = reader.U4();
            // Where the attribute must end by its own length, compared below with where its parts
            // really ended.
            const auto end = reader.Position() + length;
            if (lines == nullptr || ! IsUtf8Named (pool, data, name, "Code"))
            {
                reader.Skip (length);
                continue;
            }
            reader.U2();   // max stack
            reader.U2();   // max locals
            reader.Skip (reader.U4());
            reader.Skip ((size_t) reader.U2() * 8);   // exception table
            const auto codeAttributes = reader.U2();
            for (juce::uint32 c = 0; c < codeAttributes && reader.Ok(); ++c)
            {
                const auto codeName = reader.U2();
                const auto codeLength = reader.U4();
                if (! IsUtf8Named (pool, data, codeName, "LineNumberTable"))
                {
                    reader.Skip (codeLength);
                    continue;
                }
                const auto entries = reader.U2();
                // Two bytes of count, then four per entry: 3 entries need a length of 14. Any
                // other length would leave the reader off the start of the next attribute.
                if (codeLength != 2 + (juce::uint32) entries * 4)
                    return false;
                for (juce::uint32 e = 0; e < entries && reader.Ok(); ++e)
                {
                    reader.U2();   // code index
                    lines->add ((int) reader.U2());
                }
            }
            // Nested lengths that disagree with the outer one make the file invalid. A reader that
            // ran out of bytes is reported by the return below instead.
            if (reader.Ok() && reader.Position() != end)
                return false;
        }
        return reader.Ok();
    }
}

bool ReadClassFileLines (const void* data, size_t size, TClassFileLines& out)
{
    // Cleared first and filled in only after the last check, so a refused file leaves no partial
    // result.
    out = {};
    if (data == nullptr)
        return false;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    TClassReader reader (bytes, size);
    if (reader.U4() != 0xcafebabe)
        return false;
    reader.U2();   // minor version
    reader.U2();   // major version

    const auto poolCount = reader.U2();
    if (! reader.Ok() || poolCount == 0)
        return false;
    // The count is one more than the highest index, as slot 0 is not used. Slot 0 and the second
    // slot of an eight-byte constant keep tag 0, so a reference to either fails the tag checks. A
    // long at index 5 puts the next entry at index 7.
    std::vector<TPoolEntry> pool (poolCount);
    for (juce::uint32 i = 1; i < poolCount && reader.Ok(); ++i)
    {
        auto& entry = pool[i];
        entry.tag = (juce::uint8) reader.U1();
        if (entry.tag == poolUtf8)
        {
            entry.textLength = reader.U2();
            entry.textStart = reader.Position();
            reader.Skip (entry.textLength);
            continue;
        }
        const int entrySize = PoolEntrySize (entry.tag);
        if (entrySize < 0)
            return false;
        if (entry.tag == poolClass)
            entry.index = reader.U2();
        else
            reader.Skip ((size_t) entrySize);
        // Eight-byte constants take two slots.
        if (entry.tag == poolLong || entry.tag == poolDouble)
            ++i;
    }

    reader.U2();   // access flags
    const auto thisClass = reader.U2();
    reader.U2();   // superclass
    reader.Skip ((size_t) reader.U2() * 2);   // interfaces
    // Checked only now because a class entry may name a text that comes later in the pool. Passing
    // the Ok test also means that the text ranges stored in the pool lie within the data.
    if (! reader.Ok() || thisClass == 0 || thisClass >= poolCount || pool[thisClass].tag != poolClass)
        return false;
    const auto nameIndex = pool[thisClass].index;
    if (nameIndex == 0 || nameIndex >= poolCount || pool[nameIndex].tag != poolUtf8)
        return false;

    const auto fields = reader.U2();
    for (juce::uint32 f = 0; f < fields && reader.Ok(); ++f)
    {
        reader.Skip (6);   // access flags, name, descriptor
        if (! ReadMemberAttributes (reader, pool, bytes, nullptr))
            return false;
    }
    // Collects the lines of all methods, in file order and with repeats, until they are sorted
    // below.
    juce::Array<int> lines;
    const auto methods = reader.U2();
    for (juce::uint32 m = 0; m < methods && reader.Ok(); ++m)
    {
        reader.Skip (6);
        if (! ReadMemberAttributes (reader, pool, bytes, &lines))
            return false;
    }
    // The class's own attributes close the file.
    const auto attributes = reader.U2();
    for (juce::uint32 a = 0; a < attributes && reader.Ok(); ++a)
    {
        reader.U2();
        reader.Skip (reader.U4());
    }
    // Bytes left over after the last attribute refuse the file just as missing ones do.
    if (! reader.Ok() || reader.Position() != size)
        return false;

    // Names are modified UTF-8; the ones javac writes for a module's classes
    // read as UTF-8, and a name that does not is no class of the module's.
    const auto* name = reinterpret_cast<const char*> (bytes + pool[nameIndex].textStart);
    const auto nameLength = (int) pool[nameIndex].textLength;
    if (! juce::CharPointer_UTF8::isValidString (name, nameLength))
        return false;
    out.className = juce::String::fromUTF8 (name, nameLength);
    // Sorting puts equal lines side by side, so comparing with the previous one is enough to drop
    // repeats: 12, 10, 12, 11 becomes 10, 11, 12.
    lines.sort();
    for (int i = 0; i < lines.size(); ++i)
        if (i == 0 || lines.getUnchecked (i) != lines.getUnchecked (i - 1))
            out.lines.add (lines.getUnchecked (i));
    return true;
}

juce::Array<TClassFileLines> ReadClassLinesBelow (const juce::File& root, int maxFiles)
{
    juce::Array<TClassFileLines> classes;
    if (! root.isDirectory())
        return classes;
    int seen = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.class", juce::File::findFiles))
    {
        // Counts every match, also those skipped or refused below, so the limit bounds the work
        // and not the number of results.
        if (++seen > maxFiles)
            break;
        const auto& file = entry.getFile();
        // The size is tested before loading, so an oversized file never gets into memory.
        if (file.isSymbolicLink() || entry.getFileSize() > largestClassFile)
            continue;
        juce::MemoryBlock content;
        TClassFileLines read;
        if (file.loadFileAsData (content) && ReadClassFileLines (content.getData(), content.getSize(), read))
            classes.add (read);
    }
    return classes;
}
