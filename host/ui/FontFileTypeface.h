#pragma once

#include "platform/JuceIncludes.h"
#include <memory>
#include <unordered_set>
#include <vector>

// A face read from a font file with FreeType, giving the outlines, advances
// and kerning that the framework's own face of that file gives, for less
// work per glyph. On loading a glyph, the framework's face looks up its
// kerning against every character of the font: thousands in a common
// sans-serif, tens of milliseconds for the printable ASCII of one face, which
// a start-up spent on every face its first window draws with. This face looks
// up a new glyph's kerning only against the glyphs loaded before it, and
// loads every character of a text before it measures the text, so that each
// pair in the text is known by then.
//
// One thread at a time, like the framework's faces.
class FontFileTypeface : public juce::CustomTypeface
{
public:
    // For each of `faces` (faces that the framework made from installed font
    // files), the face standing for it: read from the one installed file
    // whose family and style are its own, and named as it is. Null where no
    // such file is found, where more than one is (the framework's choice
    // among them is not known), or where the file reads otherwise than the
    // framework's face: the caller keeps that face. The installed files are
    // looked up once for all of them.
    static std::vector<juce::Typeface::Ptr> CreateLike (const std::vector<juce::Typeface::Ptr>& faces);

    // The installed files as fontconfig lists them, for CreateLike. Loading
    // the list reads fontconfig's configuration and caches, some milliseconds
    // that need no face: a caller may load it on another thread while the
    // faces are made.
    class TInstalledFonts;
    static std::shared_ptr<const TInstalledFonts> ListInstalledFonts();
    static std::vector<juce::Typeface::Ptr> CreateLike (const std::vector<juce::Typeface::Ptr>& faces,
                                                        const TInstalledFonts& installed);

    // The face of a font file, named by the family and style it holds; null
    // when the file holds no face that FreeType reads.
    static juce::Typeface::Ptr CreateFromFile (const juce::File& file, int faceIndex = 0);

    ~FontFileTypeface() override;

    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    struct TFont;
    explicit FontFileTypeface (std::unique_ptr<TFont> opened);
    void LoadEveryCharacterOf (const juce::String& text);

    std::unique_ptr<TFont> font;
    struct TLoaded
    {
        juce::juce_wchar character;
        unsigned int glyphIndex;
    };
    std::vector<TLoaded> loaded;
    // Characters whose glyph FreeType could not give as an outline: the
    // framework's face has no glyph for them either, and they are drawn
    // through the fallback face.
    std::vector<juce::juce_wchar> unloadable;
    // Every character asked for so far, in one of the two lists.
    std::unordered_set<juce::juce_wchar> known;

    JUCE_DECLARE_NON_COPYABLE (FontFileTypeface)
};
