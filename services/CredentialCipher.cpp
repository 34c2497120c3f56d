/*
 * Turns the text's UTF-8 bytes into padded 8-byte blocks, enciphers them in place and writes them
 * as base-64; deciphering takes the same steps backwards. Both directions share the key set-up and
 * the block walk, so a change to the byte order or the padding makes text that is already stored
 * unreadable. No state is kept between calls.
 */
#include "services/CredentialCipher.h"

namespace
{
    juce::BlowFish MakeCipher (const juce::String& key)
    {
        const char* keyBytes = key.toRawUTF8();
        auto keyLength = (int) key.getNumBytesAsUTF8();
        static const char zeroByte = 0;
        if (keyLength == 0)
            return juce::BlowFish (&zeroByte, 1);
        return juce::BlowFish (keyBytes, keyLength);
    }

    juce::uint32 ReadWord (const juce::uint8* bytes) noexcept
    {
        // The first byte is the lowest: 01 02 03 04 gives 0x04030201 whatever the machine's own
        // byte order.
        return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8)
             | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
    }

    void WriteWord (juce::uint8* bytes, juce::uint32 word) noexcept
    {
        bytes[0] = (juce::uint8) word;
        bytes[1] = (juce::uint8) (word >> 8);
        bytes[2] = (juce::uint8) (word >> 16);
        bytes[3] = (juce::uint8) (word >> 24);
    }

    // Enciphers or deciphers every 8-byte block in place; size is a multiple of 8.
    void ProcessBlocks (const juce::BlowFish& cipher, juce::MemoryBlock& block, bool encrypt)
    {
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (size_t offset = 0; offset + 8 <= block.getSize(); offset += 8)
        {
            auto left = ReadWord (bytes + offset);
            auto right = ReadWord (bytes + offset + 4);
            if (encrypt)
                cipher.encrypt (left, right);
            else
                cipher.decrypt (left, right);
            WriteWord (bytes + offset, left);
            WriteWord (bytes + offset + 4, right);
        }
    }
}

juce::String EncryptString (juce::String text, juce::String key)
{
    if (text.isEmpty())
        return {};

    auto length = text.getNumBytesAsUTF8();
    // Padding is 1 to 8 bytes, each holding the count: 5 bytes of text get three bytes of 3, and 8
    // bytes get a whole extra block of 8s. Without that block the reader could not tell text from
    // padding.
    auto padding = 8 - (length % 8);

    juce::MemoryBlock padded (length + padding);
    padded.copyFrom (text.toRawUTF8(), 0, length);
    for (size_t i = 0; i < padding; ++i)
        static_cast<juce::uint8*> (padded.getData())[length + i] = (juce::uint8) padding;

    ProcessBlocks (MakeCipher (key), padded, true);
    return padded.toBase64Encoding();
}

juce::String DecryptString (juce::String cipherText, juce::String key)
{
    if (cipherText.isEmpty())
        return {};

    // A damaged count would make the decoder allocate that many bytes: a
    // count larger than the characters can carry is refused.
    auto dot = cipherText.indexOfChar ('.');
    if (dot < 0)
        return {};
    auto count = cipherText.substring (0, dot).getLargeIntValue();
    auto characters = (juce::int64) (cipherText.length() - dot - 1);
    // A character carries 6 bits, and 8 bytes of slack are allowed: 16 bytes are written as "16."
    // and 22 characters, for which the limit is 22 * 6 / 8 + 8 = 24.
    if (count < 0 || count > (characters * 6) / 8 + 8)
        return {};

    juce::MemoryBlock block;
    block.fromBase64Encoding (cipherText);

    auto size = block.getSize();
    // Any other size cannot come from EncryptString; its bytes skip the cipher and go to the text
    // steps as they are.
    if (size % 8 == 0)
    {
        ProcessBlocks (MakeCipher (key), block, false);
        if (size > 0)
        {
            auto last = static_cast<const juce::uint8*> (block.getData())[size - 1];
            // A last byte of 3 in an 8-byte block leaves 5 bytes; a value outside 1 to 8 is no
            // padding and removes nothing.
            if (last >= 1 && last <= 8 && last <= size)
                block.setSize (size - last);
        }
    }

    if (block.getSize() == 0)
        return {};

    // The text ends at the first zero byte.
    auto* bytes = static_cast<const char*> (block.getData());
    size_t textLength = 0;
    while (textLength < block.getSize() && bytes[textLength] != 0)
        ++textLength;

    if (juce::CharPointer_UTF8::isValidString (bytes, (int) textLength))
        return juce::String::fromUTF8 (bytes, (int) textLength);

    // Bytes that are not UTF-8 (a wrong key, damaged text) are read one
    // character per byte, so that the result is still some text.
    juce::String text;
    // Characters from 128 to 255 take two bytes each in UTF-8, hence twice the count.
    text.preallocateBytes (textLength * 2);
    for (size_t i = 0; i < textLength; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (juce::uint8) bytes[i]);
    return text;
}
