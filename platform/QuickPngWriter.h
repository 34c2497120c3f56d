#pragma once

#include "platform/JuceIncludes.h"

// Writes an image as a PNG file's bytes quickly: each row is stored with the
// "up" filter (the difference to the row above) and deflated at the fastest
// level. The program's rendered module backgrounds are rows of one colour or
// a gentle shade, which this packs about as small as the framework's writer,
// which tries every filter on every row at its default level, in a small
// part of its time. Any reader of PNG files reads the result; an image with
// an alpha channel is written with its straight (not premultiplied) alpha.
namespace QuickPngWriter
{
    // Appends the PNG to the stream; false when the image is empty or the
    // stream refused a write.
    bool Write (const juce::Image& image, juce::OutputStream& out);
}
