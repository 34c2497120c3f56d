#pragma once

#include "platform/JuceIncludes.h"

// The framework's PNG and JPEG decoders do not recover from a damaged file:
// the system libraries they call expect an error handler that never returns,
// and the process crashes. Its GIF decoder trusts the sizes and codes a file
// gives, and every decoder allocates what the header asks for, unchecked: a
// small PNG declaring 20,000 by 20,000 pixels asks for gigabytes. Picture
// bytes from outside the program (skins, projects, resources, downloads,
// pictures embedded in SVG drawings) reach the framework's decoders only
// through Decode below, which reads the header first and bounds the size,
// then decodes PNG and JPEG data once with the system libraries and proper
// error handling, the work of the reader bounded (a JPEG's scans, a PNG's
// compressed data past its rows and its compressed texts), and hands that
// picture on; it walks a
// GIF's first frame as the framework reads it, and the framework decodes it.
// Any thread.
namespace ImageDecodeCheck
{
    // Largest picture decoded: a module is at most 2160 by 360 pixels, 4320
    // by 720 at high resolution; these bounds leave room five times over.
    constexpr int maximumSide = 16384;
    constexpr juce::int64 maximumPixels = (juce::int64) 4096 * 4096;
    // Most readings of a JPEG picture's blocks that its scans may ask for
    // together: a baseline picture reads them once, an encoder's progressive
    // one some five to ten times.
    constexpr int maximumJpegBlockReadings = 32;
    // Largest picture file read.
    constexpr juce::int64 maximumFileBytes = (juce::int64) 256 * 1024 * 1024;
    // Most bytes a PNG picture's compressed chunks besides its rows (texts,
    // colour profile) may inflate to, all together: the PNG library inflates
    // each, up to 8 MB, wherever it stands, and throws texts away; a real
    // picture's are some kilobytes.
    constexpr juce::int64 maximumPngSideDataBytes = (juce::int64) 8 * 1024 * 1024;

    // Empty when the bytes may be handed to the framework's decoders;
    // otherwise why not, worded to follow "it ", e.g. "is a damaged JPEG
    // picture". Bytes that are no PNG, JPEG or GIF picture pass (the
    // framework decodes nothing from them). The picture's size, as the
    // framework's decoder will give it, goes to width and height when given
    // (0 when the bytes are no picture or are refused).
    juce::String FindProblem (const void* data, size_t size, int* width = nullptr, int* height = nullptr);

    // The one road from picture bytes from outside to an image: checked, and
    // decoded as the framework decodes them. A null image when the bytes are no picture
    // or the check refuses them; a refusal is logged as "Picture <name>
    // refused: it ..." (when a name is given) and its reason goes to whyNot.
    juce::Image Decode (const void* data, size_t size, const juce::String& name, juce::String* whyNot = nullptr);
    // A picture whose trial still runs in the background gives a null image
    // and no reason on the message thread (PictureTrial::Try): it is not
    // loaded yet.
    // Logs "Picture <name> refused: <reason>" (the reason worded from "it "),
    // once per name, reason and content (the bytes the readers are given;
    // a drawing's as UTF-8 text) in the process; nothing without a name.
    void LogRefusal (const juce::String& name, const juce::String& reason, const void* data = nullptr, size_t size = 0);
    // The same for a file's content, named by its full path; a file larger
    // than maximumFileBytes, or that cannot be read, gives a null image.
    juce::Image Decode (const juce::File& file, juce::String* whyNot = nullptr);

    // Empty when every image element of an SVG drawing may be read by the
    // framework's SVG reader; otherwise why not, worded to follow "it ". The
    // reader opens an image's link as a file path unless it is embedded
    // data, decodes embedded PNG and JPEG data unchecked, and rescales the
    // picture to the element's width and height: a link to a file is
    // refused, embedded pictures are checked as above, and the size they are
    // rescaled to is bounded as a picture's.
    juce::String FindSvgImageProblem (const juce::XmlElement& svg);
}
