// Runs the image data fuzz entry over a seed corpus and damaged forms of every
// seed (the shared fuzz driver's), then over deep and wide drawings that the
// driver makes itself rather than storing them huge.
//
//   image_data_fuzz <corpus folder>
//   image_data_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "XmlFuzzSeeds.h"

namespace
{
    FuzzDriver::Seeds MakeImageDataSeeds()
    {
        FuzzDriver::Seeds seeds;
        auto text = [&seeds] (const char* name, const juce::String& content)
        {
            seeds.push_back ({ name, juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()) });
        };
        text ("plain.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                           "<g transform=\"translate(2,2)\"><rect width=\"30\" height=\"10\" fill=\"#f00\"/>"
                           "<circle cx=\"5\" cy=\"5\" r=\"4\" stroke=\"#00f\"/></g><path d=\"M0 0 L10 10 Z\"/></svg>");
        text ("entities.svg", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\" [\n"
                              "<!ENTITY ns_a \"http://example.com/a/\">\n]>\n"
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:a=\"&ns_a;\" width=\"8\" height=\"8\">"
                              "<!-- a comment <g> --><style><![CDATA[ rect { fill: #0f0 } ]]></style>"
                              "<text x=\"1\" y=\"7\">&amp;&#65;&#x42;</text><rect width=\"8\" height=\"8\"/></svg>");
        text ("nested.svg", XmlFuzzSeeds::Nested ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">", "<g>", "</g>", "</svg>", 12));

        juce::Image image (juce::Image::ARGB, 3, 2, true);
        image.setPixelAt (1, 1, juce::Colours::red);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        seeds.push_back ({ "small.png", png.getMemoryBlock() });
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeImageDataSeeds);
    if (result != 0 || argc != 2)
        return result;
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"), tail ("</svg>");
    const int deep = XmlFuzzSeeds::RunDeepForms (head, tail);
    return deep != 0 ? deep : XmlFuzzSeeds::RunWideForms (head, tail, true);
}
