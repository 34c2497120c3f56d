// Fuzz entry point of image data on its way to the framework's decoders and
// SVG parser, in the form coverage fuzzers call: any bytes are loaded as a
// picture the way a project's background and a resource's drawing are (the
// picture holder through its temporary copy, and the drawing made straight
// from the bytes). The process stops on a broken promise.

#include "FuzzFixture.h"
#include "platform/XmlInputCheck.h"
#include "ui/helpers/CImageFile.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    [[noreturn]] void ImageDataBroken (const char* promise)
    {
        std::fprintf (stderr, "image data check broke its promise: %s\n", promise);
        std::abort();
    }

    // Levels of the parsed tree, measured without recursion.
    int ParsedDepth (const juce::XmlElement& root)
    {
        int deepest = 0;
        std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };
        while (! pending.empty())
        {
            auto [element, depth] = pending.back();
            pending.pop_back();
            deepest = juce::jmax (deepest, depth);
            for (auto* child : element->getChildIterator())
                pending.push_back ({ child, depth + 1 });
        }
        return deepest;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Drawings are components: they need the message manager, which the
    // fuzz main keeps to the end of the run. Every refused picture is
    // logged; thousands of runs need none of it.
    struct SilentLog : public juce::Logger
    {
        SilentLog() { juce::Logger::setCurrentLogger (this); }
        ~SilentLog() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String&) override {}
    };
    FuzzFixture::Kept<SilentLog>();

    // What the check passes, the parser reads no deeper than the limit
    // (levels with content, an empty element and a text below the last).
    const auto text = juce::String::createStringFromData (data, (int) size);
    if (XmlInputCheck::FindProblem (text).isEmpty())
        if (auto parsed = juce::parseXML (text))
            if (ParsedDepth (*parsed) > XmlInputCheck::maximumDepth + 2)
                ImageDataBroken ("an accepted text parses no deeper than the limit");

    juce::String why;
    auto drawing = XmlInputCheck::CreateDrawable (data, size, &why);
    if ((drawing == nullptr) == why.isEmpty())
        ImageDataBroken ("a refusal, and only a refusal, has a reason");

    CImageFile holder;
    const bool loaded = holder.LoadFromMemory (juce::MemoryBlock (data, size));
    if (loaded != (holder.GetType() != imageKindNone))
        ImageDataBroken ("a holder has a kind exactly when it loaded");
    if (loaded && holder.GetImage() == nullptr && holder.GetDrawable() == nullptr)
        ImageDataBroken ("a loaded holder has a picture");
    holder.Clear();
    return 0;
}
