/*
 * Feeds hand-built JDWP reply packets and values to the debugger's decoders and compares the
 * texts, types and ids that come out. TReplyBytes collects the data bytes in wire order, and its
 * Message puts a reply header before them and yields a message ready for reading. Several tests
 * cut a reply short to pin down what is kept and what counts as failure. The id widths are global,
 * so tests that decode ids from packets set them with UseEightByteIDs first.
 */
#include "debugger/CDebugComm.h"
#include "debugger/JdwpValueText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // A reply packet around the given data, as the virtual machine sends it.
    class TReplyBytes
    {
    public:
        TReplyBytes& Byte (int value) { bytes.push_back ((juce::uint8) value); return *this; }
        // Writes the lowest size bytes of the value, highest first, as JDWP orders them: Int (258,
        // 2) gives 01 02. Higher bits are dropped, which lets 0xf0001010 pass through the signed
        // parameter and still go out as f0 00 10 10.
        TReplyBytes& Int (juce::int64 value, int size = 4)
        {
            for (int i = size; --i >= 0;)
                Byte ((int) ((juce::uint64) value >> (8 * i)) & 0xff);
            return *this;
        }
        // A JDWP string is a four-byte length and then the bytes, with no terminator: "I" becomes
        // 00 00 00 01 49. The length counts bytes, not characters.
        TReplyBytes& Text (const char* text)
        {
            Int ((int) std::strlen (text));
            for (auto* c = text; *c != 0; ++c)
                Byte (*c);
            return *this;
        }

        // Returns the message by value, so a chain on a temporary TReplyBytes can end with this
        // call.
        TJdwpMessage Message() const
        {
            // The eleven header bytes: length (filled in below), packet id 7, the reply flag 0x80
            // and error code 0.
            std::vector<juce::uint8> packet { 0, 0, 0, 0, 0, 0, 0, 7, 0x80, 0, 0 };
            packet.insert (packet.end(), bytes.begin(), bytes.end());
            // The length field counts the header too, so two data bytes give 13.
            const auto size = (juce::uint32) packet.size();
            for (int i = 0; i < 4; ++i)
                packet[(size_t) i] = (juce::uint8) (size >> (24 - 8 * i));
            TJdwpMessage message;
            // An ASSERT_ macro returns without a value and would not compile in a method that
            // returns a message, hence EXPECT_TRUE.
            EXPECT_TRUE (message.SetPacket (packet.data(), packet.size()));
            return message;
        }

    private:
        std::vector<juce::uint8> bytes;
    };

    // The sizes outlive the test that sets them. Each test that reads ids from a packet calls this
    // itself, so that it passes alone and in any order.
    void UseEightByteIDs()
    {
        for (auto* size : { &JdwpIDSizes.fieldIDSize, &JdwpIDSizes.methodIDSize, &JdwpIDSizes.objectIDSize,
                            &JdwpIDSizes.referenceTypeIDSize, &JdwpIDSizes.frameIDSize })
            size->store (8);
    }
}

TEST (JdwpValueDecoding, PrimitiveTextsAndObjectIDs)
{
    UseEightByteIDs();
    struct TCase
    {
        char tag;
        std::vector<int> payload;
        const char* text;
        int type;
    };
    // The payload is in wire order and the width follows from the tag: 'S' with ff fb is 65531 -
    // 65536 = -5. A boolean is true for 2 as well as 1. The float 3d cc cc cd must print as "0.1"
    // and not with the extra digits it would show when widened to a double.
    const TCase cases[] = {
        { 'B', { 0x7f }, "127 (7f)", valueTypeByte },
        { 'B', { 0x80 }, "-128 (80)", valueTypeByte },   // signed, as Java holds it
        { 'B', { 0xff }, "-1 (ff)", valueTypeByte },
        { 'B', { 0x05 }, "5 (05)", valueTypeByte },
        { 'C', { 0x00, 0x41 }, "'A' (65)", valueTypeChar },
        { 'C', { 0x00, 0xe9 }, "'\xc3\xa9' (233)", valueTypeChar },
        { 'C', { 0x80, 0x00 }, "'\xe8\x80\x80' (32768)", valueTypeChar },   // unsigned, past the signed range
        { 'S', { 0xff, 0xfb }, "-5", valueTypeShort },
        { 'I', { 0x80, 0, 0, 0 }, "-2147483648", valueTypeInt },
        { 'J', { 0, 0, 0, 0, 0, 0, 0x01, 0x00 }, "256", valueTypeLong },
        { 'Z', { 0x02 }, "true", valueTypeBoolean },
        { 'Z', { 0x00 }, "false", valueTypeBoolean },
        { 'D', { 0x44, 0x15, 0xaf, 0x1d, 0x78, 0xb5, 0x8c, 0x40 }, "1e+20", valueTypeDouble },
        { 'D', { 0xc0, 0x04, 0, 0, 0, 0, 0, 0 }, "-2.5", valueTypeDouble },
        { 'F', { 0x3d, 0xcc, 0xcc, 0xcd }, "0.1", valueTypeFloat },
    };
    for (const auto& c : cases)
    {
        TReplyBytes bytes;
        for (auto b : c.payload)
            bytes.Byte (b);
        bytes.Byte (0x99);   // whatever follows stays unread
        auto message = bytes.Message();
        // Starting from "old" and no type shows that both are really written; the id must stay 0
        // for a primitive.
        juce::String text ("old");
        int type = valueTypeNone;
        TJdwpID id = 0;
        ASSERT_TRUE (ReadValue (message, (juce::uint8) c.tag, text, type, &id)) << c.tag;
        EXPECT_EQ (text, juce::String::fromUTF8 (c.text)) << c.tag;
        EXPECT_EQ (type, c.type) << c.tag;
        EXPECT_EQ (message.BytesLeft(), 1) << c.tag;
        EXPECT_EQ (id, 0u);
    }

    // An object kind keeps the text and takes the id, bytes in wire order.
    auto message = TReplyBytes().Int (0x1a2b, 8).Message();
    juce::String text ("kept");
    int type = valueTypeNone;
    TJdwpID id = 0;
    ASSERT_TRUE (ReadValue (message, 's', text, type, &id));
    EXPECT_EQ (text, "kept");
    EXPECT_EQ (type, (int) valueTypeString);
    // The id keeps the wire bytes in memory order, so 1a 2b come last whatever the byte order of
    // the host.
    EXPECT_EQ (FormatJdwpID (&id), "0x0 0 0 0 0 0 1a 2b");
}

TEST (JdwpValueDecoding, BadTagsShortPayloadsAndVoid)
{
    UseEightByteIDs();
    LogCapture log;
    juce::String text ("old");
    int type = valueTypeInt;
    TJdwpID id = 0;

    auto message = TReplyBytes().Byte (1).Byte (2).Message();
    // Void has no payload: the read succeeds, takes no bytes and leaves text and type as they
    // were.
    EXPECT_TRUE (ReadValue (message, 'V', text, type, &id));
    EXPECT_EQ (message.BytesLeft(), 2);
    EXPECT_EQ (type, (int) valueTypeInt);
    EXPECT_EQ (text, "old");

    EXPECT_FALSE (ReadValue (message, 'X', text, type, &id));
    EXPECT_TRUE (log.Contains ("ReadValue: invalid field type 88"));

    // Two bytes are left, too few for an int (4) or an object id (8). A failed read takes nothing,
    // so the count stays at 2. The byte read further down has enough data and fails for its null
    // id pointer.
    EXPECT_FALSE (ReadValue (message, 'I', text, type, &id));
    EXPECT_EQ (message.BytesLeft(), 2);
    EXPECT_FALSE (ReadValue (message, 'L', text, type, &id));
    EXPECT_FALSE (ReadValue (message, 'B', text, type, nullptr));
    EXPECT_EQ (message.BytesLeft(), 2);

    // Without even a tag byte the tagged read fails, and unlike the void read above it resets text
    // and type.
    auto empty = TReplyBytes().Message();
    EXPECT_FALSE (ReadTaggedValue (empty, text, type, &id));
    EXPECT_TRUE (text.isEmpty());
    EXPECT_EQ (type, (int) valueTypeNone);
}

TEST (JdwpValueDecoding, LinesOfCodeIndexes)
{
    const juce::Array<TLineInfo> table { TLineInfo { 0, 10 }, TLineInfo { 8, 14 }, TLineInfo { 8, 15 }, TLineInfo { 16, 30 } };
    const std::pair<juce::int64, int> cases[] = {
        { 0, 10 }, { 5, 10 }, { 8, 14 }, { 12, 14 }, { 16, 30 }, { 20, 30 }, { -1, -1 },
    };
    for (const auto& [codeIndex, line] : cases)
        EXPECT_EQ (LineForCodeIndex (table, codeIndex), line) << codeIndex;
    EXPECT_EQ (LineForCodeIndex ({}, 3), -1);
}

TEST (JdwpValueDecoding, EnumConstantTexts)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "\"RED\"", "0", "RED (0)" },
        { "RED", "", "RED" },
        { "", "4", "4" },
        { "\"\"", "", "" },
    };
    for (const auto& [name, ordinal, text] : cases)
    {
        // The ordinal is added before the name, so the parts have to be found by field name and
        // not by position. Quotes around the name are taken off.
        CJavaVariable part;
        part.classVars.add (new CJavaVariable())->fieldName = "ordinal";
        part.classVars.getLast()->valueText = ordinal;
        part.classVars.add (new CJavaVariable())->fieldName = "name";
        part.classVars.getLast()->valueText = name;
        EXPECT_EQ (BuildEnumValueText (part), text) << name << "/" << ordinal;
    }
}

// The id counts only as far as its width and is read in wire order, so a
// machine with 4-byte ids numbers the object as one with 8-byte ids would.
TEST (JdwpValueDecoding, ReferenceTexts)
{
    struct TCase { std::vector<juce::uint8> bytes; int width; const char* text; };
    // With width 4 only the first four bytes count: 00 00 01 02 is 258 despite the ff bytes behind
    // it, and a 1 in the fifth byte still means null. The id prints unsigned, so a set top bit
    // gives 2^63 + 1 and no minus sign.
    const TCase cases[] = {
        { { 0, 0, 0, 0, 0, 0, 0x01, 0x02 }, 8, "instance of foo.Bar (id=258)" },
        { { 0, 0, 0x01, 0x02, 0xff, 0xff, 0xff, 0xff }, 4, "instance of foo.Bar (id=258)" },
        { { 0x80, 0, 0, 0, 0, 0, 0, 0x01 }, 8, "instance of foo.Bar (id=9223372036854775809)" },
        { { 0, 0, 0, 0, 0x01, 0, 0, 0 }, 4, "null" },
        { { 0, 0, 0, 0, 0, 0, 0, 0 }, 8, "null" },
    };
    for (auto& c : cases)
    {
        TJdwpID id = 0;
        std::memcpy (&id, c.bytes.data(), sizeof (id));
        EXPECT_EQ (ReferenceValueText ("foo.Bar", id, c.width), c.text) << c.width;
    }
}

TEST (JdwpValueDecoding, FieldListsAndVariableTables)
{
    UseEightByteIDs();
    // Each entry is id, name, signature, generic signature and flags. The second is left out,
    // while the third stays although it too has the bit 0x1000, so that bit alone does not drop a
    // field. The fourth is cut: the call still succeeds with what came before, and declared stays
    // at 4, which lets a caller notice the shortfall.
    auto fields = TReplyBytes().Int (4)
                      .Int (1, 8).Text ("plain").Text ("I").Text ("").Int (0x0002)
                      .Int (2, 8).Text ("made").Text ("LOuter;").Text ("").Int ((juce::int64) 0xf0001010)
                      .Int (3, 8).Text ("marked").Text ("[J").Text ("").Int (0x1008)
                      .Int (4, 8).Text ("cut")   // the rest is missing
                      .Message();
    juce::OwnedArray<CJavaVariable> list;
    int declared = 0;
    ASSERT_TRUE (DecodeFieldList (fields, list, &declared));
    EXPECT_EQ (declared, 4);
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[0]->accessModifiersString, "private");
    EXPECT_EQ (list[1]->fieldName, "marked");
    EXPECT_EQ (list[1]->accessModifiersString, "static synthetic");
    EXPECT_EQ (list[1]->translatedType, "long[]");
    EXPECT_EQ (FormatJdwpID (&list[1]->javaClassVariableProperties.fieldID), "0x0 0 0 0 0 0 0 3");

    // The first number is the words used by arguments, the second the count of entries. These
    // entries carry no generic signature, unlike the fields above: after the signature come the
    // visible length and the slot.
    auto table = TReplyBytes().Int (2).Int (2)
                     .Int (0, 8).Text ("args").Text ("[Ljava/lang/String;").Int (40).Int (0)
                     .Int (6, 8).Text ("i").Text ("I")   // cut before its length
                     .Message();
    juce::OwnedArray<CJavaVariable> locals;
    int words = 0;
    ASSERT_TRUE (DecodeVariableTable (table, locals, words));
    EXPECT_EQ (words, 2);
    ASSERT_EQ (locals.size(), 1);
    EXPECT_EQ (locals[0]->javaLocalProperties.type, (int) valueTypeArray);
    EXPECT_EQ (locals[0]->javaLocalProperties.typeTagChar, '[');
    EXPECT_EQ (locals[0]->javaLocalProperties.visibleLength, 40);
    EXPECT_EQ (locals[0]->translatedType, "java.lang.String[]");

    // Ends before the entry count, so there is no table to keep a part of and the call fails.
    auto tooShort = TReplyBytes().Int (1).Message();
    EXPECT_FALSE (DecodeVariableTable (tooShort, locals, words));
}

// A frames reply is decoded up to the first frame that does not fit; the
// frames before it stay and the stack counts as read. Without the class in
// the loaded lists a frame's location is "[unknown]".
TEST (JdwpValueDecoding, CallStackReplyKeepsCompleteFrames)
{
    UseEightByteIDs();
    // Each frame is a frame id, a type tag, a class id, a method id and a code index; the third
    // ends after its tag.
    auto reply = TReplyBytes().Int (3)
                     .Int (0x51, 8).Byte (1).Int (0x61, 8).Int (0x71, 8).Int (4, 8)
                     .Int (0x52, 8).Byte (1).Int (0x62, 8).Int (0x72, 8).Int (9, 8)
                     .Int (0x53, 8).Byte (1)
                     .Message();
    CDebugComm comm;
    TCallStack stack;
    const TJdwpID thread = 0x99;
    ASSERT_TRUE (comm.ProcessCallStackReply (reply, thread, &stack));
    EXPECT_TRUE (stack.bValid);
    ASSERT_EQ (stack.frames.size(), 2);
    EXPECT_EQ (stack.frames[1]->location.codeIndex, 9);
    // The reply does not name the thread; the frame gets it from the argument.
    EXPECT_EQ (stack.frames[1]->location.threadID, thread);
    EXPECT_EQ (stack.frames[0]->locationText, "[unknown]");

    // Without a stack to fill and no such thread in the cache: nothing.
    auto again = TReplyBytes().Int (0).Message();
    EXPECT_FALSE (comm.ProcessCallStackReply (again, thread, nullptr));
}

// A string from the virtual machine is read to its declared end whatever it
// holds; bytes that are not UTF-8 are replaced, and what follows is read on.
TEST (JdwpValueDecoding, StringsThatAreNotUtf8AreReadWithTheirStrayBytesReplaced)
{
    // The byte e9 opens a longer sequence, but a space follows: one mark replaces it and the space
    // survives. c0 is never valid in UTF-8 and af cannot stand alone, so they give two marks.
    // Reading 42 afterwards proves that exactly the declared seven bytes were taken.
    auto message = TReplyBytes().Text ("caf\xe9 \xc0\xaf").Int (42).Message();
    juce::String text;
    ASSERT_TRUE (message.ReadString (text));
    const auto mark = juce::String::charToString (0xfffd);
    EXPECT_EQ (text, "caf" + mark + " " + mark + mark);
    juce::int32 after = 0;
    ASSERT_TRUE (message.ReadInt (after));
    EXPECT_EQ (after, 42);
}
