#include "host/ui/FontFileTypeface.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
    // The faces the program reads again from their files: the platform's
    // sans-serif, plain and bold, and its monospaced face.
    struct TFaceCase
    {
        const char* label;
        juce::Font font;
    };

    std::vector<TFaceCase> FaceCases()
    {
        return { { "sans-serif", juce::Font (juce::Font::getDefaultSansSerifFontName(), "Regular", 15.0f) },
                 { "sans-serif bold", juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", 15.0f) },
                 { "monospaced", juce::Font (juce::Font::getDefaultMonospacedFontName(), "Regular", 15.0f) } };
    }

    juce::Image Drawn (const juce::Typeface::Ptr& face, const juce::String& text, float height)
    {
        juce::Image image (juce::Image::ARGB, 900, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (face).withHeight (height), text, 3.25f, 28.0f);
        glyphs.draw (g);
        return image;
    }

    int DifferingPixels (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    }

    int InkedPixels (const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
        return count;
    }
}

// The program's face of a file and the framework's face of the same file
// measure, place, outline and draw every text alike: kerned pairs whose
// characters are both new to the face, pairs whose second character came
// first, characters beyond ASCII, and characters the font lacks (its
// missing-glyph shape, or the fallback face).
TEST (FontFileTypeface, MeasuresPlacesAndDrawsAsTheFrameworksFaceOfTheSameFile)
{
    juce::ScopedJuceInitialiser_GUI framework;
    juce::String printable;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        printable << juce::String::charToString (c);
    // In this order on a fresh face: the first texts' pairs are all new, the
    // later ones meet characters loaded singly before them.
    const juce::String texts[] = { "AVATAR Today, Wally LT. Yo! P.", "V", "AV", "fi", "Tf", printable,
                                   juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9 \xce\xa9mega \xe2\x80\x94 \xe2\x82\xac 5 \xc3\xbc\xc3\xb1"),
                                   juce::CharPointer_UTF8 ("\xe4\xb8\xad x \xf0\x9f\x98\x80 y"), juce::String() };

    for (const auto& c : FaceCases())
    {
        SCOPED_TRACE (c.label);
        const auto theirs = juce::Font::getDefaultTypefaceForFont (c.font);
        ASSERT_NE (theirs, nullptr);
        const auto ours = FontFileTypeface::CreateLike ({ theirs }).front();
        ASSERT_NE (ours, nullptr) << "the installed file of " << theirs->getName() << " " << theirs->getStyle();
        EXPECT_EQ (ours->getName(), theirs->getName());
        EXPECT_EQ (ours->getStyle(), theirs->getStyle());
        EXPECT_EQ (ours->getAscent(), theirs->getAscent());
        EXPECT_EQ (ours->getDescent(), theirs->getDescent());
        EXPECT_EQ (ours->getHeightToPointsFactor(), theirs->getHeightToPointsFactor());

        // One glyph outlined before any text is measured: its kerning then
        // comes from the glyphs loaded after it.
        juce::Path ourT, theirT;
        EXPECT_EQ (ours->getOutlineForGlyph ('T', ourT), theirs->getOutlineForGlyph ('T', theirT));
        EXPECT_TRUE (ourT == theirT);

        bool anyKerned = false;
        for (const auto& text : texts)
        {
            SCOPED_TRACE (text.toStdString());
            EXPECT_EQ (ours->getStringWidth (text), theirs->getStringWidth (text));
            juce::Array<int> ourGlyphs, theirGlyphs;
            juce::Array<float> ourOffsets, theirOffsets;
            ours->getGlyphPositions (text, ourGlyphs, ourOffsets);
            theirs->getGlyphPositions (text, theirGlyphs, theirOffsets);
            EXPECT_EQ (ourGlyphs, theirGlyphs);
            EXPECT_EQ (ourOffsets, theirOffsets);

            for (auto t = text.getCharPointer(); ! t.isEmpty();)
            {
                const auto ch = t.getAndAdvance();
                juce::Path ourShape, theirShape;
                EXPECT_EQ (ours->getOutlineForGlyph ((int) ch, ourShape), theirs->getOutlineForGlyph ((int) ch, theirShape));
                EXPECT_TRUE (ourShape == theirShape) << "the outline of U+" << juce::String::toHexString ((int) ch);
                if (! t.isEmpty())
                {
                    const auto pair = juce::String::charToString (ch) + juce::String::charToString (*t);
                    anyKerned = anyKerned
                                || theirs->getStringWidth (pair) != theirs->getStringWidth (juce::String::charToString (ch))
                                                                        + theirs->getStringWidth (juce::String::charToString (*t));
                }
            }

            for (const float height : { 11.0f, 15.0f, 23.5f })
            {
                const auto ourImage = Drawn (ours, text, height);
                EXPECT_EQ (DifferingPixels (ourImage, Drawn (theirs, text, height)), 0) << "at " << height;
                if (text.containsNonWhitespaceChars())
                    EXPECT_GT (InkedPixels (ourImage), 0);
            }
        }
        // The font kerns some pair of these texts: the comparison covered
        // kerning and not only advances.
        if (c.font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
            EXPECT_TRUE (anyKerned);
    }
}

// Where the framework's file is not known for certain, no face is made: for
// a family no installed file holds, and for a family and style that two
// installed files hold (the framework's choice between them is its own).
TEST (FontFileTypeface, MakesNoFaceWhereTheFrameworksFileIsNotKnown)
{
    juce::ScopedJuceInitialiser_GUI framework;
    juce::Typeface::Ptr unknown (new juce::CustomTypeface());
    static_cast<juce::CustomTypeface&> (*unknown).setCharacteristics ("No Such Family Anywhere", "Regular", 0.8f, L' ');
    const auto theirs = juce::Font::getDefaultTypefaceForFont (FaceCases().front().font);
    ASSERT_NE (theirs, nullptr);
    const auto made = FontFileTypeface::CreateLike ({ unknown, nullptr, theirs });
    ASSERT_EQ (made.size(), 3u);
    EXPECT_EQ (made[0], nullptr);
    EXPECT_EQ (made[1], nullptr);
    EXPECT_NE (made[2], nullptr);

    // The installed file of that face.
    juce::File installed;
    for (const auto& file : juce::File ("/usr/share/fonts").findChildFiles (juce::File::findFiles, true, "*.ttf;*.otf"))
        if (auto face = FontFileTypeface::CreateFromFile (file);
            face != nullptr && face->getName() == theirs->getName() && face->getStyle() == theirs->getStyle())
            installed = file;
    ASSERT_TRUE (installed.existsAsFile());

    // A second copy of it among the user's own fonts, where fontconfig
    // looks as well.
    const auto dataHome = juce::File::createTempFile ("data-home");
    ASSERT_TRUE (dataHome.getChildFile ("fonts").createDirectory());
    ASSERT_TRUE (installed.copyFileTo (dataHome.getChildFile ("fonts/SecondCopy" + installed.getFileExtension())));
    const char* previous = std::getenv ("XDG_DATA_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (FontFileTypeface::CreateLike ({ theirs }).front(), nullptr);
    if (previous != nullptr)
        ::setenv ("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv ("XDG_DATA_HOME");
    dataHome.deleteRecursively();
    EXPECT_NE (FontFileTypeface::CreateLike ({ theirs }).front(), nullptr);
}
