#pragma once

#include "platform/JuceIncludes.h"

// Writes an image as a PNG file's bytes quickly: each row is stored with the
// "up" filter (the difference to the row above) and deflated by repeats of
// the byte, the pixel or the row before, in the format's fixed codes. The
// program's rendered module backgrounds are rows of one colour or a gentle
// shade, which this packs small in a small part of the time a general
// deflater takes; other pictures come out larger, never wrong. Any reader of
// PNG files reads the result; an image with an alpha channel is written with
// its straight (not premultiplied) alpha.
namespace QuickPngWriter
{
    // Appends the PNG to the stream; false when the image is empty or the
    // stream refused a write.
    bool Write (const juce::Image& image, juce::OutputStream& out);
}
