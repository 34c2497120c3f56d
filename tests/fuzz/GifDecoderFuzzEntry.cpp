// Fuzz entry point of the program's own GIF decoder, which reads animated
// pictures from skins, resources and projects, and of the checked road to
// the framework's decoder, which reads still ones: any bytes in as a picture
// stream, and the process stops on a broken promise.

#include "host/engine/MultiFrameGIFLoader.h"
#include "platform/ImageDecodeCheck.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void GifDecoderBroken (const char* promise)
    {
        std::fprintf (stderr, "GIF decoder broke its promise: %s\n", promise);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    MultiFrameGIFLoader loader (in);
    juce::Array<juce::Image> frames;
    const bool ok = loader.LoadFrames (frames);
    if (! ok && ! frames.isEmpty())
        GifDecoderBroken ("a refused stream gives no frame");
    if (frames.size() > MultiFrameGIFLoader::maximumFrames)
        GifDecoderBroken ("the frames stay within their count");
    juce::int64 pixels = 0;
    for (auto& frame : frames)
    {
        if (! frame.isValid() || frame.getWidth() <= 0 || frame.getHeight() <= 0)
            GifDecoderBroken ("every frame is a picture");
        const auto area = (juce::int64) frame.getWidth() * frame.getHeight();
        if (area > MultiFrameGIFLoader::maximumPixelsPerFrame)
            GifDecoderBroken ("every frame stays within its size");
        pixels += area;
    }
    if (pixels > MultiFrameGIFLoader::maximumTotalPixels)
        GifDecoderBroken ("all frames together stay within their size");

    // A still picture of the same bytes is the framework's decoder's, behind
    // the picture check: what the check lets through decodes within bounds.
    juce::String why;
    const auto still = ImageDecodeCheck::Decode (data, size, {}, &why);
    if (still.isValid() && (still.getWidth() > ImageDecodeCheck::maximumSide || still.getHeight() > ImageDecodeCheck::maximumSide
                            || (juce::int64) still.getWidth() * still.getHeight() > ImageDecodeCheck::maximumPixels))
        GifDecoderBroken ("a still picture stays within a picture's bounds");
    return 0;
}
