#include "platform/ValueTreeReader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
    // Type bytes that lead a value in the stream.
    enum ValueKind : juce::uint8
    {
        kindInt = 1,
        kindTrue = 2,
        kindFalse = 3,
        kindDouble = 4,
        kindText = 5,
        kindInt64 = 6,
        kindArray = 7,
        kindBinary = 8,
        kindUndefined = 9
    };

    // The least bytes a property (a one-character name, its terminator and an
    // empty value), a child tree (a one-character type, its terminator and two
    // zero counts) and an array element (an empty value) take in the stream.
    constexpr juce::int64 leastPropertyBytes = 3;
    constexpr juce::int64 leastChildBytes = 4;
    constexpr juce::int64 leastElementBytes = 1;

    // Large payloads are read in pieces, so that a size the stream cannot back
    // never turns into one big allocation.
    constexpr juce::int64 pieceBytes = 1 << 16;

    // Whether the bytes are UTF-8, as the framework checks it, with a quick
    // pass over the plain ASCII most names and texts are made of.
    bool IsValidUtf8 (const char* data, size_t size) noexcept
    {
        size_t at = 0;
        for (; at + 8 <= size; at += 8)
        {
            juce::uint64 word;
            std::memcpy (&word, data + at, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
        }
        while (at < size && (juce::uint8) data[at] < 0x80)
            ++at;
        return at == size || juce::CharPointer_UTF8::isValidString (data + at, (int) (size - at));
    }

    class BoundedParser
    {
    public:
        // With a survey given, the parser only checks the bytes (everything
        // it checks when reading) and notes where the parts stand; it builds
        // no tree.
        explicit BoundedParser (juce::InputStream& s, ValueTreeReader::TTreeSurvey* surveyInto = nullptr,
                                const juce::Identifier& listed = {})
            : stream (s), bytesLeft (s.getNumBytesRemaining())
        {
            survey = surveyInto;
            listedType = listed;
            building = survey == nullptr;

            // Bytes that are in memory already are read straight from it, not
            // through a virtual call per byte; the stream is moved past what
            // was read when the parse ends.
            if (auto* inMemory = dynamic_cast<juce::MemoryInputStream*> (&s))
            {
                startPosition = inMemory->getPosition();
                memory = static_cast<const juce::uint8*> (inMemory->getData()) + startPosition;
                memorySize = (size_t) bytesLeft;
            }
            // A survey checks bytes in place: it is made on memory alone
            // (an empty block may have no address).
            jassert (building || memory != nullptr || bytesLeft == 0);
        }

        ~BoundedParser()
        {
            if (memory != nullptr)
                stream.setPosition (startPosition + offset);
        }

        juce::ValueTree ReadTop (juce::String* whyNot)
        {
            propertyPairs = 0;
            juce::ValueTree tree;
            if (! ReadTree (tree, 1))
            {
                if (whyNot != nullptr)
                    *whyNot = reason + " (at byte " + juce::String (offset) + ")";
                return {};
            }
            if (whyNot != nullptr)
                whyNot->clear();
            return tree;
        }

        // A part of bytes held in memory, surveyed before: the span is read
        // as a tree of its own, or (for the top tree) with the children at
        // the given indices passed over, each leaving an empty tree of its
        // type in its place.
        juce::ValueTree ReadPart (const ValueTreeReader::TSpan& span, const ValueTreeReader::TTreeSurvey* top,
                                  const std::vector<int>* passedOver, juce::String* whyNot,
                                  ValueTreeReader::TWalker* walkWith = nullptr)
        {
            jassert (memory != nullptr && building);
            reason.clear();
            propertyPairs = 0;
            walker = walkWith;
            building = walker == nullptr;
            // A span the bytes do not hold is refused, never read past.
            const bool inside = memory != nullptr && span.start < span.end && span.end <= memorySize;
            if (! inside)
                reason = "the part lies outside the bytes";
            offset = inside ? (juce::int64) span.start : 0;
            bytesLeft = inside ? (juce::int64) (span.end - span.start) : 0;
            surveyed = top;
            leftOut = passedOver;
            juce::ValueTree tree;
            const bool read = inside && ReadTree (tree, 1);
            surveyed = nullptr;
            leftOut = nullptr;
            walker = nullptr;
            building = true;
            if (! read)
            {
                if (whyNot != nullptr)
                    *whyNot = reason + " (at byte " + juce::String (offset) + ")";
                return {};
            }
            if (whyNot != nullptr)
                whyNot->clear();
            return tree;
        }

        juce::int64 GetOffset() const noexcept { return offset; }

    private:
        bool Fail (const juce::String& why)
        {
            if (reason.isEmpty())
                reason = why;
            return false;
        }

        bool IsLengthKnown() const noexcept { return bytesLeft >= 0; }

        bool ReadByte (juce::uint8& byte, const char* what)
        {
            if (memory != nullptr)
            {
                if (bytesLeft == 0)
                    return Fail (juce::String ("the data ends inside ") + what);
                byte = memory[offset];
            }
            else if (bytesLeft == 0 || stream.read (&byte, 1) != 1)
                return Fail (juce::String ("the data ends inside ") + what);
            ++offset;
            if (IsLengthKnown())
                --bytesLeft;
            return true;
        }

        // Appends `count` bytes to `dest`, piece by piece.
        bool ReadBytes (juce::MemoryBlock& dest, juce::int64 count, const char* what)
        {
            if (IsLengthKnown() && count > bytesLeft)
                return Fail (juce::String (what) + " claims " + juce::String (count)
                             + " bytes but only " + juce::String (bytesLeft) + " are left");
            while (count > 0)
            {
                auto piece = (int) juce::jmin (count, pieceBytes);
                auto oldSize = dest.getSize();
                dest.setSize (oldSize + (size_t) piece);
                if (! ReadPiece (static_cast<char*> (dest.getData()) + oldSize, piece, what))
                    return false;
                count -= piece;
            }
            return true;
        }

        // The same as ReadBytes into the reader's reused scratch buffer, which
        // then holds exactly the bytes read: names, texts and numbers are
        // read without an allocation each.
        bool ReadScratch (juce::int64 count, const char* what)
        {
            scratch.clear();
            if (IsLengthKnown() && count > bytesLeft)
                return Fail (juce::String (what) + " claims " + juce::String (count)
                             + " bytes but only " + juce::String (bytesLeft) + " are left");
            while (count > 0)
            {
                auto piece = (int) juce::jmin (count, pieceBytes);
                auto oldSize = scratch.size();
                scratch.resize (oldSize + (size_t) piece);
                if (! ReadPiece (scratch.data() + oldSize, piece, what))
                    return false;
                count -= piece;
            }
            return true;
        }

        bool ReadPiece (char* dest, int piece, const char* what)
        {
            if (memory != nullptr)
            {
                if ((juce::int64) piece > bytesLeft)
                    return Fail (juce::String ("the data ends inside ") + what);
                std::memcpy (dest, memory + offset, (size_t) piece);
            }
            else if (stream.read (dest, piece) != piece)
                return Fail (juce::String ("the data ends inside ") + what);
            offset += piece;
            if (IsLengthKnown())
                bytesLeft -= piece;
            return true;
        }

        bool Skip (juce::int64 count, const char* what)
        {
            if (! building)
            {
                if (count > bytesLeft)
                    return Fail (juce::String ("the data ends inside ") + what);
                offset += count;
                bytesLeft -= count;
                return true;
            }
            juce::MemoryBlock scratch;
            while (count > 0)
            {
                auto piece = juce::jmin (count, pieceBytes);
                scratch.reset();
                if (! ReadBytes (scratch, piece, what))
                    return false;
                count -= piece;
            }
            return true;
        }

        // The writer's variable-length integer: a byte giving the number of
        // little-endian bytes that follow (at most four), its top bit the sign.
        bool ReadCount (int& value, const char* what)
        {
            // A survey takes the count's bytes straight from memory when all
            // it may hold are there, with the same checks in the same order.
            if (! building && bytesLeft >= 5)
            {
                const auto* at = memory + offset;
                const auto head = at[0];
                const int numBytes = head & 0x7f;
                ++offset;
                --bytesLeft;
                if (numBytes > 4)
                    return Fail (juce::String ("malformed ") + what);
                juce::uint32 magnitude = 0;
                for (int i = 0; i < numBytes; ++i)
                    magnitude |= (juce::uint32) at[1 + i] << (8 * i);
                offset += numBytes;
                bytesLeft -= numBytes;
                if (magnitude != 0 && ((head & 0x80) != 0 || magnitude > (juce::uint32) std::numeric_limits<int>::max()))
                    return Fail (juce::String ("negative or oversized ") + what);
                value = (int) magnitude;
                return true;
            }
            juce::uint8 head = 0;
            if (! ReadByte (head, what))
                return false;
            auto numBytes = head & 0x7f;
            if (numBytes > 4)
                return Fail (juce::String ("malformed ") + what);
            juce::uint32 magnitude = 0;
            for (int i = 0; i < numBytes; ++i)
            {
                juce::uint8 b = 0;
                if (! ReadByte (b, what))
                    return false;
                magnitude |= (juce::uint32) b << (8 * i);
            }
            // No size or count is negative; the writer never marks a zero.
            if (magnitude != 0 && ((head & 0x80) != 0 || magnitude > (juce::uint32) std::numeric_limits<int>::max()))
                return Fail (juce::String ("negative or oversized ") + what);
            value = (int) magnitude;
            return true;
        }

        // A count of items that each take at least `leastBytes` must fit in
        // what is left.
        bool CheckCount (int count, juce::int64 leastBytes, const char* what)
        {
            if (IsLengthKnown() && (juce::int64) count * leastBytes > bytesLeft)
                return Fail (juce::String (what) + " " + juce::String (count)
                             + " cannot fit in the " + juce::String (bytesLeft) + " bytes left");
            return true;
        }

        // A zero-terminated UTF-8 name.
        // With makeText false only the bytes are read, into the scratch buffer.
        bool ReadName (juce::String& name, const char* what, bool makeText = true)
        {
            if (! building)
                return CheckName (what);
            scratch.clear();
            for (;;)
            {
                juce::uint8 b = 0;
                if (! ReadByte (b, what))
                    return false;
                if (b == 0)
                    break;
                scratch.push_back ((char) b);
            }
            return ! makeText || MakeText (name, scratch.data(), scratch.size(), what);
        }

        // A zero-terminated UTF-8 name made an identifier. A tree repeats a
        // few names thousands of times (every control has the same
        // properties), and the framework's identifier looks each one up in
        // its process-wide pool under a lock: each name read is made an
        // identifier once per parse.
        bool ReadIdentifier (juce::Identifier& identifier, const char* what)
        {
            juce::String name;
            if (! ReadName (name, what, false))
                return false;
            // A survey's name was found in place.
            if (! building)
                scratch.assign (nameStart, nameStart + nameSize);
            if (scratch.empty())
            {
                identifier = {};
                return true;
            }
            nameKey.assign (scratch.data(), scratch.size());
            if (const auto found = identifiers.find (nameKey); found != identifiers.end())
            {
                identifier = found->second;
                return true;
            }
            if (! MakeText (name, scratch.data(), scratch.size(), what))
                return false;
            identifier = juce::Identifier (name);
            identifiers.emplace (nameKey, identifier);
            return true;
        }

        // Counts the name just read among the read's different names: a
        // building read makes each one an identifier once, a survey or a walk
        // notes it where it stands, so both count the same names.
        bool NoteName()
        {
            if (! building)
            {
                // The same few names come tree after tree: one met before
                // was found in the small table by its bytes when it was
                // checked, without hashing it.
                if (nameIsRecent)
                    return true;
                seenNames.emplace (nameStart, nameSize);
                recentNames[nameSlot] = std::string_view (nameStart, nameSize);
            }
            const auto count = building ? identifiers.size() : seenNames.size();
            if (count > (size_t) ValueTreeReader::maximumNames)
                return Fail ("more than " + juce::String (ValueTreeReader::maximumNames) + " different names");
            return true;
        }

        static size_t RecentSlot (const char* name, size_t size) noexcept
        {
            const auto first = size > 0 ? (size_t) (juce::uint8) name[0] : 0;
            const auto last = size > 0 ? (size_t) (juce::uint8) name[size - 1] : 0;
            const auto middle = size > 0 ? (size_t) (juce::uint8) name[size / 2] : 0;
            return (size * 131 + first * 31 + middle * 7 + last) % recentSlots;
        }

        // A survey's name: found in place, checked, never made a text. Its
        // bytes are at nameStart, nameSize of them.
        bool CheckName (const char* what)
        {
            const auto* start = memory + offset;
            const auto* end = static_cast<const juce::uint8*> (std::memchr (start, 0, (size_t) bytesLeft));
            if (end == nullptr)
            {
                offset += bytesLeft;
                bytesLeft = 0;
                return Fail (juce::String ("the data ends inside ") + what);
            }
            nameStart = reinterpret_cast<const char*> (start);
            nameSize = (size_t) (end - start);
            offset += (juce::int64) nameSize + 1;
            bytesLeft -= (juce::int64) nameSize + 1;
            // A name with the bytes of one already noted was checked then.
            nameSlot = RecentSlot (nameStart, nameSize);
            const auto& recent = recentNames[nameSlot];
            nameIsRecent = nameSize > 0 && recent.size() == nameSize && SameBytes (recent.data(), nameStart, nameSize);
            if (nameSize > 0 && ! nameIsRecent && ! IsValidUtf8 (nameStart, nameSize))
                return Fail (juce::String (what) + " is not valid UTF-8");
            return true;
        }

        // Short names compared in words, without a call.
        static bool SameBytes (const char* a, const char* b, size_t size) noexcept
        {
            if (size < 8)
            {
                for (size_t i = 0; i < size; ++i)
                    if (a[i] != b[i])
                        return false;
                return true;
            }
            juce::uint64 x, y;
            for (size_t at = 0; at + 8 < size; at += 8)
            {
                std::memcpy (&x, a + at, 8);
                std::memcpy (&y, b + at, 8);
                if (x != y)
                    return false;
            }
            // The last eight bytes, overlapping those compared before.
            std::memcpy (&x, a + size - 8, 8);
            std::memcpy (&y, b + size - 8, 8);
            return x == y;
        }

        bool MakeText (juce::String& text, const char* data, size_t size, const char* what)
        {
            if (size > 0 && ! juce::CharPointer_UTF8::isValidString (data, (int) size))
                return Fail (juce::String (what) + " is not valid UTF-8");
            text = juce::String::fromUTF8 (data, (int) size);
            return true;
        }

        bool ReadValue (juce::var& value, int depth)
        {
            int size = 0;
            if (! ReadCount (size, "value size"))
                return false;
            if (size == 0)
            {
                value = juce::var();
                walked = {};
                return true;
            }
            if (IsLengthKnown() && size > bytesLeft)
                return Fail ("value claims " + juce::String (size) + " bytes but only "
                             + juce::String (bytesLeft) + " are left");

            // The value is read inside its own size, so that a damaged value
            // cannot take bytes from the ones after it.
            auto outerLeft = bytesLeft;
            bytesLeft = size;
            auto ok = ReadValueBody (value, depth);
            if (ok && bytesLeft > 0)
                ok = Skip (bytesLeft, "value");
            bytesLeft = outerLeft >= 0 ? outerLeft - size : -1;
            return ok;
        }

        bool ReadFixed (void* dest, int numBytes, const char* what)
        {
            if (! ReadScratch (numBytes, what))
                return false;
            memcpy (dest, scratch.data(), (size_t) numBytes);
            return true;
        }

        bool ReadValueBody (juce::var& value, int depth)
        {
            juce::uint8 kind = 0;
            if (! ReadByte (kind, "value"))
                return false;
            if (! building)
                return CheckValueBody (kind, depth);

            switch (kind)
            {
                case kindInt:
                {
                    juce::uint32 raw = 0;
                    if (! ReadFixed (&raw, 4, "integer value"))
                        return false;
                    value = (int) juce::ByteOrder::swapIfBigEndian (raw);
                    return true;
                }
                case kindTrue:  value = true;  return true;
                case kindFalse: value = false; return true;
                case kindDouble:
                {
                    juce::uint64 raw = 0;
                    if (! ReadFixed (&raw, 8, "real value"))
                        return false;
                    raw = juce::ByteOrder::swapIfBigEndian (raw);
                    double d = 0;
                    memcpy (&d, &raw, sizeof (d));
                    value = d;
                    return true;
                }
                case kindInt64:
                {
                    juce::uint64 raw = 0;
                    if (! ReadFixed (&raw, 8, "64-bit value"))
                        return false;
                    value = (juce::int64) juce::ByteOrder::swapIfBigEndian (raw);
                    return true;
                }
                case kindText:
                {
                    if (! ReadScratch (bytesLeft, "text value"))
                        return false;
                    const auto* data = scratch.data();
                    auto length = (size_t) 0;
                    while (length < scratch.size() && data[length] != 0)
                        ++length;
                    juce::String text;
                    if (! MakeText (text, data, length, "text value"))
                        return false;
                    value = text;
                    return true;
                }
                case kindBinary:
                {
                    juce::MemoryBlock bytes;
                    if (! ReadBytes (bytes, bytesLeft, "binary value"))
                        return false;
                    value = std::move (bytes);
                    return true;
                }
                case kindArray:
                    return ReadArray (value, depth);
                case kindUndefined:
                    value = juce::var::undefined();
                    return true;
                default:
                    // A kind this reader does not know: the framework's reader
                    // passes over it too, and its size says how far.
                    value = juce::var();
                    return true;
            }
        }

        // An array's count and its elements; a survey keeps none of them.
        bool ReadArray (juce::var& value, int depth)
        {
            if (depth >= ValueTreeReader::maximumDepth)
                return Fail ("values nested deeper than " + juce::String (ValueTreeReader::maximumDepth));
            int count = 0;
            if (! ReadCount (count, "array size") || ! CheckCount (count, leastElementBytes, "array size"))
                return false;
            juce::Array<juce::var> elements;
            for (int i = 0; i < count; ++i)
            {
                juce::var element;
                if (! ReadValue (element, depth + 1))
                    return false;
                if (building)
                    elements.add (std::move (element));
            }
            if (building)
                value = std::move (elements);
            return true;
        }

        // What ReadValueBody checks of a value, for a survey: fixed sizes,
        // texts' UTF-8 in place, arrays' counts and elements.
        bool CheckValueBody (juce::uint8 kind, int depth)
        {
            if (walker != nullptr)
                NoteWalkedValue (kind);
            switch (kind)
            {
                case kindInt:
                case kindDouble:
                case kindInt64:
                {
                    const juce::int64 size = kind == kindInt ? 4 : 8;
                    const char* what = kind == kindInt ? "integer value" : kind == kindDouble ? "real value" : "64-bit value";
                    if (size > bytesLeft)
                        return Fail (juce::String (what) + " claims " + juce::String (size) + " bytes but only "
                                     + juce::String (bytesLeft) + " are left");
                    return Skip (size, what);
                }
                case kindText:
                {
                    const auto* data = reinterpret_cast<const char*> (memory + offset);
                    const auto* end = static_cast<const char*> (std::memchr (data, 0, (size_t) bytesLeft));
                    const auto length = end != nullptr ? (size_t) (end - data) : (size_t) bytesLeft;
                    const bool valid = length == 0 || IsValidUtf8 (data, length);
                    return Skip (bytesLeft, "text value") && (valid || Fail ("text value is not valid UTF-8"));
                }
                case kindArray:
                {
                    juce::var unused;
                    const bool read = ReadArray (unused, depth);
                    // The elements' own values were noted on the way.
                    walked = {};
                    walked.kind = ValueTreeReader::TWalkedValue::Kind::other;
                    return read;
                }
                default:
                    // Binary values, the two truths, the undefined value and
                    // unknown kinds take what their size says.
                    return true;
            }
        }

        // What a walk's walker is told of a value, taken from its bytes
        // before they are checked: a value that fails its check is never told.
        void NoteWalkedValue (juce::uint8 kind)
        {
            using Kind = ValueTreeReader::TWalkedValue::Kind;
            walked = {};
            const auto* at = memory + offset;
            switch (kind)
            {
                case kindInt:
                    walked.kind = Kind::integer;
                    if (bytesLeft >= 4)
                    {
                        juce::uint32 raw = 0;
                        std::memcpy (&raw, at, 4);
                        walked.number = (int) juce::ByteOrder::swapIfBigEndian (raw);
                    }
                    break;
                case kindInt64:
                case kindDouble:
                    walked.kind = kind == kindInt64 ? Kind::integer : Kind::real;
                    if (bytesLeft >= 8)
                    {
                        juce::uint64 raw = 0;
                        std::memcpy (&raw, at, 8);
                        raw = juce::ByteOrder::swapIfBigEndian (raw);
                        if (kind == kindInt64)
                            walked.number = (juce::int64) raw;
                        else
                            std::memcpy (&walked.real, &raw, sizeof (double));
                    }
                    break;
                case kindTrue:
                case kindFalse:
                    walked.kind = Kind::boolean;
                    walked.number = kind == kindTrue ? 1 : 0;
                    break;
                case kindText:
                {
                    walked.kind = Kind::text;
                    walked.text = reinterpret_cast<const char*> (at);
                    const auto* end = static_cast<const char*> (std::memchr (walked.text, 0, (size_t) bytesLeft));
                    walked.textSize = end != nullptr ? (size_t) (end - walked.text) : (size_t) bytesLeft;
                    break;
                }
                case kindBinary:
                case kindUndefined:
                    walked.kind = Kind::other;
                    break;
                default:
                    // An unknown kind reads as an empty value.
                    break;
            }
        }

        bool ReadTree (juce::ValueTree& tree, int depth)
        {
            if (depth > ValueTreeReader::maximumDepth)
                return Fail ("trees nested deeper than " + juce::String (ValueTreeReader::maximumDepth));

            if (bytesLeft == 0)
                return Fail (depth == 1 ? "there is no data" : "the data ends inside a tree's type");
            const auto treeStart = (size_t) offset;
            juce::Identifier type;
            // A survey makes identifiers of the types it notes alone, a walk
            // none; the others are checked in place.
            if (! building && (depth > 2 || walker != nullptr))
            {
                if (! CheckName ("a tree's type"))
                    return false;
                if (nameSize == 0)
                    return Fail ("a tree has no type");
                if (walker != nullptr)
                    walker->BeginTree (depth, nameStart, nameSize, treeStart);
            }
            else if (! ReadIdentifier (type, "a tree's type"))
                return false;
            else if (type.isNull())
                return Fail ("a tree has no type");
            if (! NoteName())
                return false;
            if (building)
                tree = juce::ValueTree (type);

            // The survey notes the top tree's children, and the children of
            // the first of them of the listed type.
            bool listing = false;
            if (survey != nullptr)
            {
                if (depth == 1)
                    survey->type = type;
                else if (depth == 2)
                {
                    survey->children.back().type = type;
                    listing = survey->listedChild < 0 && type == listedType && listedType.isValid();
                    if (listing)
                        survey->listedChild = (int) survey->children.size() - 1;
                }
            }

            int numProperties = 0;
            if (! ReadCount (numProperties, "property count")
                || ! CheckCount (numProperties, leastPropertyBytes, "property count"))
                return false;
            propertyPairs += (juce::int64) numProperties * (numProperties - 1) / 2;
            if (propertyPairs > ValueTreeReader::maximumPropertyPairs)
                return Fail ("trees hold more properties than are read in good time");
            // Each value read replaces the one before.
            juce::var value;
            for (int i = 0; i < numProperties; ++i)
            {
                juce::Identifier name;
                if (! building)
                {
                    // Checked in place: no identifier is made.
                    if (! CheckName ("a property name"))
                        return false;
                    if (nameSize == 0)
                        return Fail ("a property has no name");
                }
                else if (! ReadIdentifier (name, "a property name"))
                    return false;
                else if (name.isNull())
                    return Fail ("a property has no name");
                if (! NoteName())
                    return false;
                const auto* propertyName = nameStart;
                const auto propertyNameSize = nameSize;
                if (! ReadValue (value, depth))
                    return false;
                if (building)
                    tree.setProperty (name, value, nullptr);
                else if (walker != nullptr)
                    walker->Property (depth, propertyName, propertyNameSize, walked);
            }

            int numChildren = 0;
            if (! ReadCount (numChildren, "child count")
                || ! CheckCount (numChildren, leastChildBytes, "child count"))
                return false;
            const bool passingOver = depth == 1 && leftOut != nullptr && surveyed != nullptr
                                     && numChildren == (int) surveyed->children.size();
            for (int i = 0; i < numChildren; ++i)
            {
                if (passingOver && std::find (leftOut->begin(), leftOut->end(), i) != leftOut->end())
                {
                    const auto& span = surveyed->children[(size_t) i];
                    const auto length = (juce::int64) (span.end - span.start);
                    if (offset != (juce::int64) span.start || length > bytesLeft)
                        return Fail ("the survey does not fit the bytes");
                    offset += length;
                    bytesLeft -= length;
                    tree.appendChild (juce::ValueTree (span.type), nullptr);
                    continue;
                }
                const auto start = (size_t) offset;
                if (depth == 1 && survey != nullptr)
                    survey->children.push_back ({ start, start, {} });
                juce::ValueTree child;
                if (! ReadTree (child, depth + 1))
                    return false;
                if (depth == 1 && survey != nullptr)
                    survey->children.back().end = (size_t) offset;
                else if (listing)
                    survey->listedChildren.push_back ({ start, (size_t) offset, {} });
                if (building)
                    tree.appendChild (child, nullptr);
            }
            if (walker != nullptr)
                walker->EndTree (depth, (size_t) offset);
            return true;
        }

        juce::InputStream& stream;
        const juce::uint8* memory = nullptr;
        size_t memorySize = 0;
        juce::int64 startPosition = 0;
        juce::int64 bytesLeft;
        juce::int64 offset = 0;
        juce::String reason;
        std::vector<char> scratch;
        std::string nameKey;
        std::unordered_map<std::string, juce::Identifier> identifiers;
        // The names a survey or a walk has met, in the bytes themselves.
        std::unordered_set<std::string_view> seenNames;
        // Names of seenNames, each in the slot its bytes give (a later name
        // of the same slot takes it over).
        static constexpr size_t recentSlots = 251;
        std::array<std::string_view, recentSlots> recentNames {};
        // Property comparisons the current read has cost.
        juce::int64 propertyPairs = 0;

        bool building = true;
        ValueTreeReader::TTreeSurvey* survey = nullptr;
        juce::Identifier listedType;
        const char* nameStart = nullptr;
        size_t nameSize = 0;
        // The name's slot in recentNames, and whether it holds that name.
        size_t nameSlot = 0;
        bool nameIsRecent = false;
        // A part's read: the survey it was found by, and the top tree's
        // children to pass over.
        const ValueTreeReader::TTreeSurvey* surveyed = nullptr;
        const std::vector<int>* leftOut = nullptr;
        // A part's walk: who is told, and the value last checked.
        ValueTreeReader::TWalker* walker = nullptr;
        ValueTreeReader::TWalkedValue walked;
    };
}

namespace ValueTreeReader
{
    juce::ValueTree Read (juce::InputStream& stream, juce::String* whyNot)
    {
        BoundedParser parser (stream);
        return parser.ReadTop (whyNot);
    }

    juce::ValueTree Read (const void* data, size_t numBytes, juce::String* whyNot)
    {
        if (data == nullptr)
            numBytes = 0;
        juce::MemoryInputStream in (data, numBytes, false);
        return Read (in, whyNot);
    }

    juce::ValueTree Read (const juce::MemoryBlock& block, juce::String* whyNot)
    {
        return Read (block.getData(), block.getSize(), whyNot);
    }

    bool Survey (const void* data, size_t numBytes, const juce::Identifier& listedType, TTreeSurvey& survey,
                 juce::String* whyNot)
    {
        survey = {};
        if (data == nullptr)
            numBytes = 0;
        juce::MemoryInputStream in (data, numBytes, false);
        BoundedParser parser (in, &survey, listedType);
        // Surveyed, the bytes build no tree: the verdict is the reason alone.
        juce::String reason = "unread";
        parser.ReadTop (&reason);
        const bool valid = reason.isEmpty();
        if (! valid)
            survey = {};
        else
            survey.end = (size_t) parser.GetOffset();
        if (whyNot != nullptr)
            *whyNot = reason;
        return valid;
    }

    struct TPartReader::TImpl
    {
        TImpl (const void* data, size_t numBytes) : in (data, data != nullptr ? numBytes : 0, false), parser (in) {}
        juce::MemoryInputStream in;
        BoundedParser parser;
    };

    TPartReader::TPartReader (const void* data, size_t numBytes) : impl (std::make_unique<TImpl> (data, numBytes)) {}
    TPartReader::~TPartReader() = default;

    juce::ValueTree TPartReader::Read (const TSpan& span, juce::String* whyNot)
    {
        return impl->parser.ReadPart (span, nullptr, nullptr, whyNot);
    }

    bool TPartReader::Walk (const TSpan& span, TWalker& walker, juce::String* whyNot)
    {
        juce::String reason = "unwalked";
        impl->parser.ReadPart (span, nullptr, nullptr, &reason, &walker);
        if (whyNot != nullptr)
            *whyNot = reason;
        return reason.isEmpty();
    }

    juce::ValueTree TPartReader::ReadTopLeavingOut (const TTreeSurvey& survey, const std::vector<int>& leftOut,
                                                   juce::String* whyNot)
    {
        return impl->parser.ReadPart ({ 0, survey.end, survey.type }, &survey, &leftOut, whyNot);
    }

    namespace
    {
        // Takes out of the tree every child that is held from outside it,
        // whole; what stays is held by its parent alone.
        void TakeOutHeldNodes (juce::ValueTree& node)
        {
            for (int i = node.getNumChildren(); --i >= 0;)
            {
                auto child = node.getChild (i);
                if (child.getReferenceCount() > 2)
                    node.removeChild (i, nullptr);
                else
                    TakeOutHeldNodes (child);
            }
        }

        // One thread for the process, made at the first release and ended at
        // the framework's shutdown, after it has freed what it was given.
        class TAsideReleaser : private juce::Thread, public juce::DeletedAtShutdown
        {
        public:
            TAsideReleaser() : juce::Thread ("tree release") { startThread (juce::Thread::Priority::low); }

            ~TAsideReleaser() override
            {
                signalThreadShouldExit();
                wake.signal();
                stopThread (-1);
                std::vector<juce::ValueTree> left;
                {
                    const juce::ScopedLock hold (lock);
                    left.swap (queue);
                }
                left.clear();
                clearSingletonInstance();
            }

            void Add (juce::ValueTree&& tree)
            {
                {
                    const juce::ScopedLock hold (lock);
                    queue.push_back (std::move (tree));
                    ++handed;
                }
                wake.signal();
            }

            void WaitUntilFreed()
            {
                juce::int64 target = 0;
                {
                    const juce::ScopedLock hold (lock);
                    target = handed;
                }
                while (freed.load() < target && isThreadRunning())
                    done.wait (50);
            }

            JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (TAsideReleaser)

        private:
            void run() override
            {
                while (! threadShouldExit())
                {
                    std::vector<juce::ValueTree> taken;
                    {
                        const juce::ScopedLock hold (lock);
                        taken.swap (queue);
                    }
                    if (taken.empty())
                    {
                        wake.wait (-1);
                        continue;
                    }
                    const auto count = (juce::int64) taken.size();
                    taken.clear();
                    freed += count;
                    done.signal();
                }
            }

            juce::CriticalSection lock;
            std::vector<juce::ValueTree> queue;
            juce::int64 handed = 0;
            std::atomic<juce::int64> freed { 0 };
            juce::WaitableEvent wake, done;
        };

        JUCE_IMPLEMENT_SINGLETON (TAsideReleaser)
    }

    void ReleaseAside (juce::ValueTree& tree)
    {
        if (! tree.isValid() || tree.getReferenceCount() > 1)
        {
            tree = juce::ValueTree();
            return;
        }
        TakeOutHeldNodes (tree);
        TAsideReleaser::getInstance()->Add (std::move (tree));
        tree = juce::ValueTree();
    }

    void WaitForReleasesAside()
    {
        if (auto* releaser = TAsideReleaser::getInstanceWithoutCreating())
            releaser->WaitUntilFreed();
    }
}
