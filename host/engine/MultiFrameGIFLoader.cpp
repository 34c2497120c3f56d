/*
 * Walks a GIF stream block by block and turns its images into pictures the size of the logical
 * screen. LoadFrames drives it: extension blocks may set a transparent index for the next image,
 * and an image block picks a colour table, is decoded by DecodeImage and, when it is only partial,
 * is laid over the previous frame. DecodeImage pulls codes through ReadCode, which takes its bytes
 * from NextByteOfBlock. All of them share one stream position, so each step has to leave it at the
 * start of the next block.
 */
#include "host/engine/MultiFrameGIFLoader.h"
#include <cstring>

namespace
{
    int ReadLittleEndian16 (const juce::uint8* bytes)
    {
        // Low byte first: the bytes 0x40 0x01 give 320. The result lies in 0 to 65535 and is never
        // negative.
        return bytes[0] | (bytes[1] << 8);
    }
}

MultiFrameGIFLoader::MultiFrameGIFLoader (juce::InputStream& in)
    : input (in)
{
    // Without any colour table an image shows in grey levels of its indexes.
    for (int i = 0; i < 256; ++i)
    {
        globalTable[i] = juce::PixelARGB (255, (juce::uint8) i, (juce::uint8) i, (juce::uint8) i);
        currentTable[i] = globalTable[i];
    }
}

bool MultiFrameGIFLoader::ReadColourTable (int numEntries, juce::PixelARGB* table)
{
    // Callers pass 2 << n with n from 0 to 7, so 2 to 256 entries, which fits both tables. On a
    // short read the entries already stored stay.
    for (int i = 0; i < numEntries; ++i)
    {
        juce::uint8 rgb[3];
        if (input.read (rgb, 3) != 3)
            return false;
        table[i] = juce::PixelARGB (255, rgb[0], rgb[1], rgb[2]);
    }
    return true;
}

// Goes from length byte to length byte until the zero length that ends a chain, so the position
// must be on a length byte. A stream that ends right after a block also fails, since at least the
// zero length has to follow.
bool MultiFrameGIFLoader::SkipSubBlocks()
{
    for (;;)
    {
        juce::uint8 length = 0;
        if (input.read (&length, 1) != 1)
            return false;
        if (length == 0)
            return true;
        if (! input.setPosition (input.getPosition() + length) || input.isExhausted())
            return false;
    }
}

bool MultiFrameGIFLoader::LoadFrames (juce::Array<juce::Image>& frames)
{
    input.setPosition (0);

    juce::uint8 header[6];
    if (input.read (header, 6) != 6)
        return false;
    // Compared as bytes: the header of a damaged stream is no text.
    if (std::memcmp (header, "GIF87a", 6) != 0 && std::memcmp (header, "GIF89a", 6) != 0)
        return false;

    juce::uint8 screen[4];
    if (input.read (screen, 4) != 4)
        return false;
    const int screenWidth = ReadLittleEndian16 (screen);
    const int screenHeight = ReadLittleEndian16 (screen + 2);
    if (screenWidth == 0 || screenHeight == 0)
        return false;
    // Every frame is as large as the screen once it is laid over it: a
    // screen past the limit gives no frame at all.
    if ((juce::int64) screenWidth * screenHeight > maximumPixelsPerFrame)
        return true;

    juce::uint8 flags[3];
    if (input.read (flags, 3) != 3)
        return false;
    if ((flags[0] & 0x80) != 0)
    {
        // The low three bits give the table size: 1 means 2 << 1 = 4 entries, 7 means 256. Entries
        // past a shorter table keep the grey levels set in the constructor.
        ReadColourTable (2 << (flags[0] & 7), globalTable);
        std::copy (globalTable, globalTable + 256, currentTable);
    }

    // Holds for the next image only: it is set by a graphic control block and goes back to -1
    // after each image, whether that was kept or not.
    int transparentIndex = -1;
    juce::Image previous;
    const auto screenPixels = (juce::int64) screenWidth * screenHeight;
    juce::int64 pixelsDecoded = 0;
    int framesDecoded = 0;

    // With a screen of 4096 x 4096, just within the limit per frame, four frames reach the total
    // limit exactly and the fifth is not started. A byte that opens no known block is passed over,
    // and the loop tries the next one.
    for (;;)
    {
        // Each frame that is kept is a whole screen.
        if (framesDecoded >= maximumFrames || pixelsDecoded + screenPixels > maximumTotalPixels)
            break;

        juce::uint8 type = 0;
        if (input.read (&type, 1) != 1 || type == ';')
            break;

        if (type == '!')
        {
            juce::uint8 label = 0;
            if (input.read (&label, 1) != 1)
                break;
            if (label == 0xf9)
            {
                juce::uint8 size = 0;
                if (input.read (&size, 1) != 1)
                    break;
                if (size != 0)
                {
                    juce::uint8 block[256] = {};
                    if (input.read (block, size) != size)
                        break;
                    // Bit 0 of the first byte says whether the index in the fourth byte counts.
                    // The block is zeroed beforehand, so one shorter than four bytes gives index 0
                    // rather than a stray value.
                    transparentIndex = (block[0] & 1) != 0 ? block[3] : -1;
                }
            }
            // For a graphic control block this takes what follows the data just read, normally the
            // zero length alone; for any other label it skips the whole extension.
            if (! SkipSubBlocks())
                break;
        }
        else if (type == ',')
        {
            juce::uint8 descriptor[9];
            if (input.read (descriptor, 9) != 9)
                continue;
            const int left = ReadLittleEndian16 (descriptor);
            const int top = ReadLittleEndian16 (descriptor + 2);
            const int width = ReadLittleEndian16 (descriptor + 4);
            const int height = ReadLittleEndian16 (descriptor + 6);
            const juce::uint8 imageFlags = descriptor[8];

            if ((imageFlags & 0x80) != 0)
                ReadColourTable (2 << (imageFlags & 7), currentTable);
            else
                std::copy (globalTable, globalTable + 256, currentTable);

            // The product is taken in 64 bits because 65535 x 65535 does not fit in an int.
            if (width == 0 || height == 0 || (juce::int64) width * height > maximumPixelsPerFrame)
            {
                // The data begin with the minimum code size, which is no
                // block length: read as one, it would swallow what follows.
                juce::uint8 minimumCodeSize = 0;
                if (input.read (&minimumCodeSize, 1) != 1)
                    break;
                SkipSubBlocks();
                transparentIndex = -1;
                continue;
            }

            const bool hasAlpha = transparentIndex >= 0;
            juce::Image frame (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
            if (! frame.isValid())
                break;
            frame.getProperties()->set ("originalImageHadAlpha", hasAlpha);
            // Done after the colour table was chosen, which would overwrite the entry, and before
            // decoding, which reads it. For an image without its own table, the copy from
            // globalTable undoes the entry again.
            if (hasAlpha)
                currentTable[transparentIndex] = juce::PixelARGB (0, 0, 0, 0);

            // False only when the stream ends before the minimum code size. Damaged image data
            // still count as a frame, with the pixels decoded so far.
            if (! DecodeImage (frame, (imageFlags & 0x40) != 0, hasAlpha))
            {
                transparentIndex = -1;
                continue;
            }

            // An image that covers the screen replaces the previous frame outright, and its
            // transparent pixels stay clear.
            const bool coversScreen = left == 0 && top == 0 && width == screenWidth && height == screenHeight;
            if (! coversScreen)
            {
                // A partial image is laid over the previous frame, or over a
                // transparent screen when it is the first.
                juce::Image whole = previous.isValid() ? previous.createCopy()
                                                       : juce::Image (juce::Image::ARGB, screenWidth, screenHeight, true);
                // The previous frame is RGB when it covered the screen without a transparent
                // index.
                if (whole.getFormat() != juce::Image::ARGB)
                    whole = whole.convertedToFormat (juce::Image::ARGB);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        const auto colour = frame.getPixelAt (x, y);
                        // Clear pixels let the previous frame show through, and whatever lies
                        // outside the screen is cut off: at left 90 on a screen 100 wide, only
                        // columns 0 to 9 of the image land.
                        if (colour.getAlpha() != 0 && left + x < whole.getWidth() && top + y < whole.getHeight())
                            whole.setPixelAt (left + x, top + y, colour);
                    }
                frame = whole;
            }

            frames.add (frame);
            ++framesDecoded;
            pixelsDecoded += screenPixels;
            // Assigning a juce::Image shares its pixels, so this is the same picture as the one in
            // frames. The createCopy above keeps a later partial image from drawing into it.
            previous = frame;
            transparentIndex = -1;
        }
    }
    return true;
}

void MultiFrameGIFLoader::ResetDecoder (int minimumCodeSize)
{
    // For a minimum of 2 the literals are 0 to 3, clear is 4, end is 5, the first free code is 6,
    // and codes start 3 bits wide with a limit of 8. Older entries from nextFree up may stay, as
    // DecodeImage refuses codes beyond nextFree.
    minCodeSize = minimumCodeSize;
    clearCode = 1 << minimumCodeSize;
    endCode = clearCode + 1;
    codeSize = minimumCodeSize + 1;
    codeLimit = 1 << codeSize;
    nextFree = clearCode + 2;
    for (int i = 0; i < clearCode && i < 4096; ++i)
    {
        prefix[i] = 0xffff;
        suffix[i] = (juce::uint8) i;
    }
}

int MultiFrameGIFLoader::NextByteOfBlock()
{
    // Once the zero length has been read the image data are over; reading on would eat into the
    // next block of the file.
    if (zeroBlockSeen)
        return -1;
    if (blockRemaining == 0)
    {
        juce::uint8 length = 0;
        if (input.read (&length, 1) != 1)
            return -1;
        if (length == 0)
        {
            zeroBlockSeen = true;
            return -1;
        }
        blockRemaining = length;
    }
    juce::uint8 value = 0;
    if (input.read (&value, 1) != 1)
        return -1;
    --blockRemaining;
    return value;
}

int MultiFrameGIFLoader::ReadCode()
{
    // Codes are packed from the lowest bit up and may span bytes and sub-blocks. With 3-bit codes
    // the byte 0x8C gives 4, then 1, and its two top bits wait for the next byte.
    while (bitCount < codeSize)
    {
        const int next = NextByteOfBlock();
        if (next < 0)
            return -1;
        bitBuffer |= (juce::uint32) next << bitCount;
        bitCount += 8;
    }
    const int code = (int) (bitBuffer & ((1u << codeSize) - 1));
    bitBuffer >>= codeSize;
    bitCount -= codeSize;
    return code;
}

bool MultiFrameGIFLoader::DecodeImage (juce::Image& frame, bool interlaced, bool hasAlpha)
{
    juce::uint8 minimum = 0;
    if (input.read (&minimum, 1) != 1)
        return false;
    if (minimum < 1 || minimum > 11)
    {
        SkipSubBlocks();
        return true;   // damaged: the frame keeps its cleared content
    }

    ResetDecoder (minimum);
    // Reset per image and not in ResetDecoder, because a clear code in mid-stream must keep the
    // bits and block bytes that follow it.
    blockRemaining = 0;
    bitBuffer = 0;
    bitCount = 0;
    zeroBlockSeen = false;

    const int width = frame.getWidth();
    const int height = frame.getHeight();
    juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::writeOnly);

    int x = 0, row = 0, pass = 0;
    // Interlaced rows come in four passes: 0, 8, 16..., then 4, 12..., then 2, 6..., then 1, 3...
    const int passStart[4] = { 0, 4, 2, 1 };
    const int passStep[4] = { 8, 8, 4, 2 };
    const int step = interlaced ? 8 : 1;
    int rowStep = step;
    bool finished = false;

    auto putPixel = [&] (int index)
    {
        if (finished)
            return;
        const auto colour = currentTable[index & 255];
        // Table colours are either opaque or wholly clear, so their premultiplied values equal the
        // plain ones that juce::Colour expects.
        if (hasAlpha)
            pixels.setPixelColour (x, row, juce::Colour (colour.getNativeARGB()));
        else
            pixels.setPixelColour (x, row, juce::Colour (colour.getRed(), colour.getGreen(), colour.getBlue()));

        if (++x >= width)
        {
            x = 0;
            row += rowStep;
            // A loop, since a low image has passes without rows: at height 3 the order is row 0,
            // then 4 is too far, then 2, then 1, and the image is finished.
            while (row >= height)
            {
                if (! interlaced || ++pass >= 4)
                {
                    finished = true;
                    return;
                }
                row = passStart[pass];
                rowStep = passStep[pass];
            }
        }
    };

    // Negative means no code since the last clear; the literal that comes next adds no table
    // entry.
    int previousCode = -1;
    juce::uint8 firstOfPrevious = 0;

    while (! finished)
    {
        const int code = ReadCode();
        if (code < 0 || code == endCode)
            break;

        if (code == clearCode)
        {
            ResetDecoder (minCodeSize);
            previousCode = -1;
            continue;
        }

        int stackSize = 0;
        int current = code;
        if (previousCode < 0)
        {
            if (code >= clearCode)
                break;   // damaged: the first code must be a literal
            putPixel (code);
            previousCode = code;
            firstOfPrevious = (juce::uint8) code;
            continue;
        }

        // The code about to be defined may already be used: its string is the previous one plus
        // that string's first index. With a minimum of 2, the codes 4, 1, 6 give index 1 and then
        // 1, 1.
        if (code >= nextFree)
        {
            if (code > nextFree)
                break;   // a code that refers to itself or beyond
            stack[stackSize++] = firstOfPrevious;
            current = previousCode;
        }

        int guard = 0;
        while (current >= clearCode)
        {
            if (current >= 4096 || ++guard > 4096 || stackSize >= 4096)
                return true;
            stack[stackSize++] = suffix[current];
            current = prefix[current];
        }
        // The walk above stops at 4096 stacked values, which leaves the last of the 4097 places
        // for this literal.
        stack[stackSize++] = suffix[current];
        const juce::uint8 first = suffix[current];

        // A full table takes no more entries, and codes stay 12 bits wide until a clear code.
        // Before that the width grows as soon as nextFree reaches the limit, from 3 to 4 bits at
        // 8.
        if (nextFree < 4096)
        {
            prefix[nextFree] = (juce::uint16) previousCode;
            suffix[nextFree] = first;
            ++nextFree;
            if (nextFree >= codeLimit && codeSize < 12)
            {
                ++codeSize;
                codeLimit = 1 << codeSize;
            }
        }

        // The chain was followed from the last index to the first, so popping restores the order.
        while (stackSize > 0 && ! finished)
            putPixel (stack[--stackSize]);

        previousCode = code;
        firstOfPrevious = first;
    }

    // The rest of the data up to the zero-length block.
    if (! zeroBlockSeen)
    {
        // Finishes the block in progress first, so that SkipSubBlocks starts on a length byte.
        if (blockRemaining > 0)
            input.setPosition (input.getPosition() + blockRemaining);
        blockRemaining = 0;
        SkipSubBlocks();
    }
    return true;
}
