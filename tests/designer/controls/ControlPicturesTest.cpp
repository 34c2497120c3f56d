#include "designer/controls/ControlPictures.h"
#include "support/TestPictures.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// A control's picture bytes come from the author's files and from projects:
// drawings that would send the framework's SVG reader into endless recursion
// (nested too deep, or linking back to themselves) are refused, not drawn.
TEST (ControlPictures, DecodeMeasuresGoodDrawingsAndRefusesOnesThatRecurse)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"30\" height=\"12\">");
    struct Case { const char* what; juce::String text; bool decodes; };
    const Case cases[] = {
        { "a plain drawing", head + "<rect width=\"30\" height=\"12\"/></svg>", true },
        { "nested 20,000 levels", head + juce::String::repeatedString ("<g>", 20000) + juce::String::repeatedString ("</g>", 20000) + "</svg>", false },
        { "a use of itself", head + "<use id=\"u\" xlink:href=\"#u\"/></svg>", false },
    };
    for (const auto& c : cases)
    {
        int width = -1, height = -1;
        EXPECT_EQ (ControlPictures::Decode (juce::MemoryBlock (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()), width, height), c.decodes) << c.what;
        EXPECT_EQ (width, c.decodes ? 30 : 0) << c.what;
        EXPECT_EQ (height, c.decodes ? 12 : 0) << c.what;
    }
}

// Image and animation controls read their pictures from projects and
// control sets: a damaged or huge picture is refused, with its file's name in
// the log, before the framework's decoder ends the process or asks for
// gigabytes. In a child process, which the decoder ended before the check.
TEST (ControlPictures, DamagedAndHugePicturesAreRefusedWithTheirNames)
{
    juce::ScopedJuceInitialiser_GUI gui;
    struct Case { const char* file; juce::MemoryBlock bytes; juce::String reason; };
    const Case cases[] = {
        { "missing-table.jpg", TestPictures::JpegWithMissingTable(), "it is a damaged JPEG picture" },
        { "huge.png", TestPictures::BlackOneBitPng (20000, 20000),
          "it is 20000 by 20000 pixels, more than a picture may have (16384 on a side, 16777216 in all)" },
        { "circle.gif", TestPictures::GifWithCodesInACircle(), "it is a damaged GIF picture" },
        { "huge-image.svg", [] { const auto svg = TestPictures::SvgEmbedding (TestPictures::Png (1, 1), "image/png", "20000", "20000");
                                 return juce::MemoryBlock (svg.toRawUTF8(), svg.getNumBytesAsUTF8()); }(),
          "it scales an embedded picture to 20000 by 20000 pixels, not between 1 and 16384 on a side and 16777216 in all" },
    };
    for (const auto& c : cases)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::alarm (20);
            struct Lines : public juce::Logger
            {
                void logMessage (const juce::String& message) override { all.add (message); }
                juce::StringArray all;
            } lines;
            juce::Logger::setCurrentLogger (&lines);
            int width = -1, height = -1;
            const bool decoded = ControlPictures::Decode (c.bytes, width, height, c.file);
            juce::Logger::setCurrentLogger (nullptr);
            ::_exit (! decoded && width == 0 && height == 0
                     && lines.all.contains (juce::String ("Picture ") + c.file + " refused: " + c.reason) ? 0 : 1);
        }
        int status = 0;
        ::waitpid (pid, &status, 0);
        EXPECT_TRUE (WIFEXITED (status)) << c.file << " killed by signal " << WTERMSIG (status);
        EXPECT_EQ (WEXITSTATUS (status), 0) << c.file;
    }

    int width = 0, height = 0;
    EXPECT_TRUE (ControlPictures::Decode (TestPictures::Jpeg (16, 8), width, height, "sound.jpg"));
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (16, 8));
}
