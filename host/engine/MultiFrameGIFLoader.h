#pragma once

#include "platform/JuceIncludes.h"

// Decodes every image of a GIF87a or GIF89a stream into frames. Images that
// cover only part of the logical screen are laid over a copy of the previous
// frame, so each frame after the first is a whole picture. Delays, disposal,
// background colour and loop count are not read.
class MultiFrameGIFLoader
{
public:
    // What a picture from outside may decode to: far above any animation a
    // panel shows, far below what would exhaust memory. A frame (or a logical
    // screen that frames are laid over) of more pixels is not decoded, and
    // decoding stops at the frame that would pass either of the other two.
    static constexpr int maximumFrames = 10000;
    static constexpr juce::int64 maximumPixelsPerFrame = (juce::int64) 16 * 1024 * 1024;
    static constexpr juce::int64 maximumTotalPixels = (juce::int64) 64 * 1024 * 1024;

    // The stream is not owned and must outlive the loader.
    explicit MultiFrameGIFLoader (juce::InputStream& input);

    // Appends the decoded frames. False when the stream is not a GIF or its
    // logical screen is empty; true otherwise, also when no frame decoded.
    bool LoadFrames (juce::Array<juce::Image>& frames);

private:
    bool ReadColourTable (int numEntries, juce::PixelARGB* table);
    bool SkipSubBlocks();
    bool DecodeImage (juce::Image& frame, bool interlaced, bool hasAlpha);
    void ResetDecoder (int minimumCodeSize);
    int ReadCode();
    int NextByteOfBlock();

    juce::InputStream& input;
    juce::PixelARGB currentTable[256];
    juce::PixelARGB globalTable[256];

    // LZW state.
    int codeSize = 0, minCodeSize = 0, clearCode = 0, endCode = 0, nextFree = 0, codeLimit = 0;
    juce::uint16 prefix[4096] = {};
    juce::uint8 suffix[4096] = {};
    juce::uint8 stack[4097] = {};
    int blockRemaining = 0;
    juce::uint32 bitBuffer = 0;
    int bitCount = 0;
    bool zeroBlockSeen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFrameGIFLoader)
};
