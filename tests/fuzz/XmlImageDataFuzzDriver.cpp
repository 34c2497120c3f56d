// Runs the image data fuzz entry over a seed corpus and damaged forms of every
// seed (the shared fuzz driver's), then over deep and wide drawings and
// hostile pictures that the driver makes itself rather than storing them
// huge: pictures declaring huge sizes, damaged pictures the framework's
// decoders do not survive, pictures whose reading costs far more than their
// size (many scans, compressed data past the rows, compressed texts), drawings
// whose reading costs far more than their size (dashed strokes, dense paths,
// many siblings, transform lists), drawings whose image elements embed them, rescale
// a pixel to huge sizes or link to files, and every one-byte damage of a JPEG
// embedded in a drawing.
//
//   image_data_fuzz <corpus folder>
//   image_data_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "XmlFuzzSeeds.h"
#include "tests/support/TestPictures.h"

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
        seeds.push_back ({ "small.jpg", TestPictures::Jpeg (8, 8) });
        seeds.push_back ({ "small.gif", TestPictures::SoundGif (4, 2) });
        seeds.push_back ({ "texts.png", TestPictures::PngWithCompressedTexts (2, 300, false, true) });
        seeds.push_back ({ "texts-after-rows.png", TestPictures::PngWithCompressedTexts (2, 300, true) });
        text ("embedded-png.svg", TestPictures::SvgEmbedding (TestPictures::Png (3, 2), "image/png", "30", "20"));
        text ("embedded-jpeg.svg", TestPictures::SvgEmbedding (TestPictures::Jpeg (8, 8), "image/jpeg", "", ""));
        return seeds;
    }

    juce::MemoryBlock Utf8 (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

    int RunHostilePictures()
    {
        const auto readBefore = FuzzDriver::SamplingState().read;
        const auto leftBefore = FuzzDriver::SamplingState().left;
        std::vector<juce::MemoryBlock> pictures {
            TestPictures::JpegWithMissingTable(),
            TestPictures::JpegDeclaring (60000, 60000),
            TestPictures::BlackOneBitPng (20000, 20000),
            TestPictures::BlackOneBitPng (16385, 1),
            TestPictures::Gif (0, 3, 2, { { 4, 3 }, { 1, 3 }, { 5, 3 } }),
            TestPictures::Gif (65535, 65535, 2, { { 4, 3 }, { 1, 3 }, { 5, 3 } }),
            TestPictures::Gif (4, 4, 12, { { 1, 13 }, { 2, 13 } }),
            TestPictures::GifWithCodesInACircle(),
        };
        for (auto& costly : TestPictures::CostlyPictures())
            pictures.push_back (std::move (costly));
        FuzzDriver::RunSampled ([&]
        {
            for (const auto& picture : pictures)
            {
                FuzzDriver::Run (picture);
                FuzzDriver::Run (Utf8 (TestPictures::SvgEmbedding (picture, "image/png", "", "")));
                FuzzDriver::Run (Utf8 (TestPictures::SvgEmbedding (picture, "image/jpeg", "8", "8")));
            }
            const auto pixel = TestPictures::Png (1, 1);
            for (const auto& [w, h] : std::vector<std::pair<const char*, const char*>> {
                     { "20000", "20000" }, { "1e30", "1" }, { "-20000", "5" }, { "0", "0" }, { "nan", "inf" }, { "16384", "1025" } })
                FuzzDriver::Run (Utf8 (TestPictures::SvgEmbedding (pixel, "image/png", w, h)));
            for (const auto& [what, drawing] : TestPictures::CostlyDrawings())
                FuzzDriver::Run (Utf8 (drawing));
            for (const char* link : { "/etc/passwd", "../../skin.png", "file:///etc/hosts", "data:image/png,notbase64" })
                FuzzDriver::Run (Utf8 ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                                       "<defs><image id=\"i\" xlink:href=\"" + juce::String (link) + "\"/></defs><use xlink:href=\"#i\"/></svg>"));
        });

        // Each byte of an embedded JPEG set to values that break its
        // markers, lengths and tables.
        const auto jpeg = TestPictures::Jpeg (8, 8);
        FuzzDriver::RunSampled ([&]
        {
            for (size_t at = 0; at < jpeg.getSize(); ++at)
                for (const juce::uint8 value : { (juce::uint8) 0x00, (juce::uint8) 0x03, (juce::uint8) 0xff })
                {
                    auto copy = jpeg;
                    static_cast<juce::uint8*> (copy.getData())[at] = value;
                    FuzzDriver::Run (Utf8 (TestPictures::SvgEmbedding (copy, "image/jpeg", "8", "8")));
                }
        });
        FuzzDriver::PrintInputsRead ("hostile pictures", readBefore, leftBefore);
        return 0;
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeImageDataSeeds);
    if (result != 0 || argc != 2)
        return result;
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"), tail ("</svg>");
    if (const int deep = XmlFuzzSeeds::RunDeepForms (head, tail); deep != 0)
        return deep;
    if (const int wide = XmlFuzzSeeds::RunWideForms (head, tail, true); wide != 0)
        return wide;
    if (const int work = XmlFuzzSeeds::RunDrawingWorkForms (head, tail); work != 0)
        return work;
    if (const int files = XmlFuzzSeeds::RunFilesOneAfterAnother (head, tail); files != 0)
        return files;
    return RunHostilePictures();
}
