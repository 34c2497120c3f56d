#include "platform/ImageDecodeCheck.h"
#include "platform/PictureTrial.h"
#include "platform/XmlInputCheck.h"
#include "support/TestPictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // The body's exit status in a child process whose address space is
    // bounded as the fuzz drivers bound theirs, but under a sanitizer,
    // whose shadow memory needs more (-signal when it was killed):
    // a decoder that crashes, or asks for what the picture cannot back,
    // ends the child, not the tests.
    int StatusOfPictureChild (const std::function<int()>& body)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // The check and the framework's decoder are what the child holds
            // to: no trial of its own may refuse what the decoder would crash on.
            PictureTrial::TurnOff();
#if ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
            rlimit limit { 1024L * 1024 * 1024, 1024L * 1024 * 1024 };
            ::setrlimit (RLIMIT_AS, &limit);
#endif
            ::alarm (60);
            ::_exit (body());
        }
        int status = 0;
        ::waitpid (pid, &status, 0);
        return WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
    }

    // The lines logged while it lives.
    struct PictureLogLines : public juce::Logger
    {
        PictureLogLines() { juce::Logger::setCurrentLogger (this); }
        ~PictureLogLines() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override { lines.add (message); }
        bool Contains (const juce::String& line) const { return lines.contains (line); }
        juce::StringArray lines;
    };

    const juce::String tooLarge = " pixels, more than a picture may have (16384 on a side, 16777216 in all)";
}

// Damaged and huge pictures never reach the framework's decoders: each is
// refused with its reason, read from the header before anything is decoded,
// and logged under the name it was given. Each of these ended the process
// (or asked for gigabytes) in the framework's decoder.
// An interlaced 4 x 9 GIF of four colours whose first data block says 21
// bytes and holds 10.
static juce::MemoryBlock GifCutInsideABlock()
{
    const unsigned char bytes[] = { 0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x04, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x2c,
                                    0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x09, 0x00, 0xc1, 0xff, 0x00, 0x00, 0x00, 0xff,
                                    0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x02, 0x15, 0x44, 0xa8, 0x11, 0xa1, 0x46,
                                    0x84, 0x1a, 0x11, 0x6a, 0x44 };
    return juce::MemoryBlock (bytes, sizeof (bytes));
}

TEST (ImageDecodeCheck, DamagedAndHugePicturesAreRefusedBeforeTheFrameworkDecodesThem)
{
    struct Case { const char* what; juce::MemoryBlock bytes; juce::String reason; };
    const Case cases[] = {
        { "a JPEG naming a table it lacks", TestPictures::JpegWithMissingTable(), "is a damaged JPEG picture" },
        { "a sound 20,000 square one-bit PNG", TestPictures::BlackOneBitPng (20000, 20000), "is 20000 by 20000" + tooLarge },
        { "a PNG one pixel past the side", TestPictures::BlackOneBitPng (16385, 1), "is 16385 by 1" + tooLarge },
        { "a PNG one row past the pixels", TestPictures::BlackOneBitPng (4096, 4097), "is 4096 by 4097" + tooLarge },
        { "a JPEG declaring 60,000 square", TestPictures::JpegDeclaring (60000, 60000), "is 60000 by 60000" + tooLarge },
        { "a GIF frame 0 pixels wide", TestPictures::Gif (0, 3, 2, { { 4, 3 }, { 1, 3 }, { 5, 3 } }), "is a damaged GIF picture" },
        { "a GIF frame of 65535 square", TestPictures::Gif (65535, 65535, 2, { { 4, 3 }, { 1, 3 }, { 5, 3 } }), "is 65535 by 65535" + tooLarge },
        { "a GIF minimum code size of 12", TestPictures::Gif (4, 4, 12, { { 1, 13 }, { 2, 13 } }), "is a damaged GIF picture" },
        { "GIF codes that chain in a circle", TestPictures::GifWithCodesInACircle(), "is a damaged GIF picture" },
        // Its image data ends inside a block: the framework's decoder reads
        // codes on from what its buffer held before, and past it, and wrote
        // past its stack (found by the sanitizer's fuzz run).
        { "a GIF whose data ends inside a block", GifCutInsideABlock(), "is a damaged GIF picture" },
    };
    for (const auto& c : cases)
    {
        int width = -1, height = -1;
        EXPECT_EQ (ImageDecodeCheck::FindProblem (c.bytes.getData(), c.bytes.getSize(), &width, &height), c.reason) << c.what;
        EXPECT_EQ (width, 0) << c.what;

        const auto status = StatusOfPictureChild ([&]
        {
            PictureLogLines log;
            juce::String why;
            const auto image = ImageDecodeCheck::Decode (c.bytes.getData(), c.bytes.getSize(), "/skins/hostile.pic", &why);
            return image.isNull() && why == "it " + c.reason
                   && log.Contains ("Picture /skins/hostile.pic refused: it " + c.reason) ? 0 : 1;
        });
        EXPECT_EQ (status, 0) << c.what;
    }
}

// The framework's JPEG source suspends where the data ends, and its decoder
// reads on from a header cut short in the wrong state and divides by zero:
// every cut of a JPEG is refused or decodes, and the process survives them.
TEST (ImageDecodeCheck, EveryCutOfAJpegIsRefusedOrDecodes)
{
    const auto jpeg = TestPictures::Jpeg (8, 8);
    const auto status = StatusOfPictureChild ([&]
    {
        for (size_t cut = 1; cut < jpeg.getSize(); ++cut)
        {
            juce::String why;
            const auto image = ImageDecodeCheck::Decode (jpeg.getData(), cut, {}, &why);
            if (image.isNull() == why.isEmpty() && cut > 24)
                return 1;
        }
        return 0;
    });
    EXPECT_EQ (status, 0);
}

// Sound pictures up to the bounds decode as the framework decodes them,
// with the size the check read; bytes that are no picture pass the check
// and decode to nothing.
TEST (ImageDecodeCheck, SoundPicturesUpToTheBoundsDecode)
{
    struct Case { const char* what; juce::MemoryBlock bytes; int width, height; };
    const Case cases[] = {
        { "a PNG", TestPictures::Png (6, 4), 6, 4 },
        { "a JPEG", TestPictures::Jpeg (16, 8), 16, 8 },
        { "a GIF", TestPictures::SoundGif (4, 2), 4, 2 },
        { "an interlaced GIF", TestPictures::SoundGif (3, 11, true), 3, 11 },
        { "a PNG as long as a side may be", TestPictures::BlackOneBitPng (16384, 2), 16384, 2 },
        { "a PNG of all the pixels allowed", TestPictures::BlackOneBitPng (4096, 4096), 4096, 4096 },
        { "a high-resolution module at its widest", TestPictures::Png (4320, 720), 4320, 720 },
    };
    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        EXPECT_EQ (ImageDecodeCheck::FindProblem (c.bytes.getData(), c.bytes.getSize(), &width, &height), "") << c.what;
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (c.width, c.height)) << c.what;
        juce::String why = "unset";
        const auto image = ImageDecodeCheck::Decode (c.bytes.getData(), c.bytes.getSize(), "sound", &why);
        EXPECT_EQ (juce::Point<int> (image.getWidth(), image.getHeight()), juce::Point<int> (c.width, c.height)) << c.what;
        EXPECT_EQ (why, "") << c.what;
    }

    const juce::MemoryBlock text ("<svg/> is no picture", 20);
    EXPECT_EQ (ImageDecodeCheck::FindProblem (text.getData(), text.getSize()), "");
    EXPECT_TRUE (ImageDecodeCheck::Decode (text.getData(), text.getSize(), "text").isNull());

    auto folder = TestSupport::GetTestRoot().getChildFile ("image-decode-check");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    auto file = folder.getChildFile ("knob.jpg");
    const auto damaged = TestPictures::JpegWithMissingTable();
    ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
    PictureLogLines log;
    juce::String why;
    EXPECT_TRUE (ImageDecodeCheck::Decode (file, &why).isNull());
    EXPECT_EQ (why, "it is a damaged JPEG picture");
    EXPECT_TRUE (log.Contains ("Picture " + file.getFullPathName() + " refused: it is a damaged JPEG picture"));
    folder.deleteRecursively();
}

// The SVG reader decodes an image element's embedded picture unchecked,
// rescales it to the element's size, and opens any other link as a path of
// the machine. Such drawings are refused whole, with the reason; embedded
// pictures within the bounds are drawn.
TEST (ImageDecodeCheck, DrawingsWhoseImagesAreHugeDamagedOrFilesAreRefused)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto png = TestPictures::Png (1, 1);
    const auto jpeg = TestPictures::Jpeg (8, 8);
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"9\" height=\"9\">");
    const juce::String scaledText = "scales an embedded picture to ";
    const juce::String bounds = " pixels, not between 1 and 16384 on a side and 16777216 in all";

    struct Case { const char* what; juce::String svg; juce::String reason; };
    const Case cases[] = {
        { "a pixel scaled to 20,000 square", TestPictures::SvgEmbedding (png, "image/png", "20000", "20000"), "it " + scaledText + "20000 by 20000" + bounds },
        { "a pixel scaled to 1e30 wide", TestPictures::SvgEmbedding (png, "image/png", "1e30", "2"), "it " + scaledText + "1e+30 by 2" + bounds },
        { "a picture at its own 20,000 square", TestPictures::SvgEmbedding (TestPictures::BlackOneBitPng (20000, 20000), "image/png", "", ""),
          "it embeds a picture that is 20000 by 20000 pixels, more than a picture may have (16384 on a side, 16777216 in all)" },
        { "a damaged JPEG", TestPictures::SvgEmbedding (TestPictures::JpegWithMissingTable(), "image/jpeg", "8", "8"), "it embeds a picture that is a damaged JPEG picture" },
        { "a GIF under a PNG's type", TestPictures::SvgEmbedding (TestPictures::GifWithCodesInACircle(), "image/png", "", ""), "it embeds a picture that is a damaged GIF picture" },
        { "a file of the machine", head + "<image width=\"9\" height=\"9\" xlink:href=\"/etc/passwd\"/></svg>",
          "it links an image to a file; a drawing's pictures must be embedded in it" },
        { "a relative file through a use", head + "<defs><IMAGE id=\"i\" xlink:href=\"../pic.png\"/></defs><use xlink:href=\"#i\"/></svg>",
          "it links an image to a file; a drawing's pictures must be embedded in it" },
        { "a picture at its own size", TestPictures::SvgEmbedding (jpeg, "image/jpeg", "", ""), "" },
        { "a picture scaled within the bounds", TestPictures::SvgEmbedding (png, "image/png", "40", "30.7"), "" },
        { "a link of other embedded data", head + "<image xlink:href=\"data:text/plain;base64,aGVsbG8=\"/><rect width=\"2\" height=\"2\"/></svg>", "" },
    };
    for (const auto& c : cases)
    {
        const auto parsed = juce::parseXML (c.svg);
        ASSERT_NE (parsed, nullptr) << c.what;
        EXPECT_EQ (ImageDecodeCheck::FindSvgImageProblem (*parsed), c.reason.fromFirstOccurrenceOf ("it ", false, false)) << c.what;

        // The drawing is made in a child: before the check, several of
        // these ended the process.
        const auto status = StatusOfPictureChild ([&]
        {
            juce::String why;
            const auto drawing = XmlInputCheck::CreateSvgDrawable (c.svg, &why);
            return (drawing == nullptr) == c.reason.isNotEmpty() && why == c.reason ? 0 : 1;
        });
        EXPECT_EQ (status, 0) << c.what;
    }
}

// What the readers do with a picture is bounded as they read it: a JPEG's
// scans each read every block of the picture, and a PNG's compressed data
// past its rows is inflated to its end. Each refused form below passed the
// check before and held the reader for seconds at the sizes a file may
// have; the same forms as a real encoder writes them pass. A CMYK JPEG,
// which the framework cannot decode, is named for what it is.
TEST (ImageDecodeCheck, PicturesThatCostTheReaderMoreThanTheirSizeAreRefused)
{
    const juce::String manyScans = "is a JPEG picture of more scans than an encoder writes "
                                   "(together they read its blocks more than 32 times over)";
    const juce::String pastRows = "is a PNG picture whose compressed data goes on past its rows";
    const juce::String sideData = "is a PNG picture whose texts and colour profile inflate to more than 8 MB";
    struct Case { const char* what; juce::MemoryBlock bytes; juce::String reason; };
    const Case cases[] = {
        { "a progressive JPEG of 200 empty scans", TestPictures::JpegOfManyScans (512, 512, 200), manyScans },
        { "a progressive JPEG of 40 empty scans of one block", TestPictures::JpegOfManyScans (8, 8, 40), manyScans },
        { "a 1 by 1 PNG with 64 MB of compressed zeros past its row", TestPictures::PngWithDataPastItsRows (64 << 20), pastRows },
        { "a 1 by 1 PNG with one byte past its row", TestPictures::PngWithDataPastItsRows (1), pastRows },
        { "a CMYK JPEG", TestPictures::LibraryJpeg (16, 8, JCS_CMYK, false), "is a CMYK JPEG picture, which is not supported: save it as RGB" },
        { "a huge CMYK JPEG", TestPictures::LibraryJpeg (20000, 1, JCS_CMYK, false), "is 20000 by 1" + tooLarge },
        { "a PNG of 190 compressed texts of 8 MB before its rows", TestPictures::PngWithCompressedTexts (190, 8000000, false), sideData },
        { "a PNG of 190 compressed international texts of 8 MB after its rows",
          TestPictures::PngWithCompressedTexts (190, 8000000, true, true), sideData },
        { "a PNG whose two texts inflate to a byte more than the bound",
          TestPictures::PngWithCompressedTexts (2, 4 * 1024 * 1024 + 1, true), sideData },
        { "a PNG whose two texts inflate to the bound", TestPictures::PngWithCompressedTexts (2, 4 * 1024 * 1024, true), "" },
        { "a PNG of a few compressed texts", TestPictures::PngWithCompressedTexts (3, 20000, false, true), "" },
        { "a PNG of 60,000 small compressed texts", TestPictures::PngWithCompressedTexts (60000, 20, true), "" },
        { "a progressive JPEG as the library writes it", TestPictures::LibraryJpeg (512, 512, JCS_RGB, true), "" },
        { "a grey one with 24 scans more", TestPictures::JpegOfManyScans (64, 64, 24), "" },
        { "a PNG whose data chunk goes on past its stream's end", TestPictures::PngWithDataPastItsRows (1000, true), "" },
        { "an interlaced PNG as the library writes it", TestPictures::LibraryPng (33, 17, PNG_COLOR_TYPE_RGB, 16, true), "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ImageDecodeCheck::FindProblem (c.bytes.getData(), c.bytes.getSize()), c.reason) << c.what;
        PictureLogLines log;
        juce::String why;
        const auto image = ImageDecodeCheck::Decode (c.bytes.getData(), c.bytes.getSize(), "/skins/costly.pic", &why);
        EXPECT_EQ (image.isNull(), c.reason.isNotEmpty()) << c.what;
        if (c.reason.isNotEmpty())
        {
            EXPECT_TRUE (log.Contains ("Picture /skins/costly.pic refused: it " + c.reason)) << c.what;
        }
    }
}

// The picture handed on is the check's own decode, made as the framework's
// decoder makes it: for every colour type, depth, interlace and
// transparency of PNG, and for JPEGs baseline, progressive and grey, the
// same format, pixels and properties as the framework's own picture.
TEST (ImageDecodeCheck, TheCheckedPictureIsTheFrameworksPicture)
{
    struct Case { const char* what; juce::MemoryBlock bytes; };
    std::vector<Case> cases {
        { "an RGB JPEG", TestPictures::Jpeg (19, 7) },
        { "a progressive RGB JPEG", TestPictures::LibraryJpeg (37, 21, JCS_RGB, true) },
        { "a grey JPEG", TestPictures::LibraryJpeg (9, 30, JCS_GRAYSCALE, false) },
        { "a framework's PNG", TestPictures::Png (13, 5) },
    };
    for (const auto& [colourType, depths] : std::vector<std::pair<int, std::vector<int>>> {
             { PNG_COLOR_TYPE_GRAY, { 1, 2, 4, 8, 16 } }, { PNG_COLOR_TYPE_PALETTE, { 1, 2, 4, 8 } },
             { PNG_COLOR_TYPE_RGB, { 8, 16 } }, { PNG_COLOR_TYPE_GRAY_ALPHA, { 8, 16 } }, { PNG_COLOR_TYPE_RGB_ALPHA, { 8, 16 } } })
        for (const auto depth : depths)
            for (const bool interlaced : { false, true })
                for (const bool transparency : { false, true })
                    if (! transparency || (colourType & PNG_COLOR_MASK_ALPHA) == 0)
                        cases.push_back ({ "a PNG", TestPictures::LibraryPng (11, 9, colourType, depth, interlaced, transparency) });

    for (const auto& c : cases)
    {
        const auto checked = ImageDecodeCheck::Decode (c.bytes.getData(), c.bytes.getSize(), "sound");
        const auto framework = juce::ImageFileFormat::loadFrom (c.bytes.getData(), c.bytes.getSize());
        ASSERT_TRUE (framework.isValid()) << c.what;
        ASSERT_TRUE (checked.isValid()) << c.what;
        EXPECT_EQ (checked.getFormat(), framework.getFormat()) << c.what;
        EXPECT_EQ (checked.getBounds(), framework.getBounds()) << c.what;
        EXPECT_EQ (checked.getProperties()->getWithDefault ("originalImageHadAlpha", -1),
                   framework.getProperties()->getWithDefault ("originalImageHadAlpha", -1)) << c.what;
        int differing = 0;
        for (int y = 0; y < framework.getHeight(); ++y)
            for (int x = 0; x < framework.getWidth(); ++x)
                differing += checked.getPixelAt (x, y) != framework.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << c.what;
    }
}
