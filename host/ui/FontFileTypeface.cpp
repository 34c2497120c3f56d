#include "host/ui/FontFileTypeface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

//==============================================================================
// The font file, opened with a FreeType library of the face's own, so that
// faces used on different threads share nothing.
struct FontFileTypeface::TFont
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face's height in font units, ascent plus descent: the framework's
    // faces measure everything in this unit, and so does this one.
    float unitsHigh = 1.0f;

    ~TFont()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    static std::unique_ptr<TFont> Open (const juce::File& file, int faceIndex)
    {
        auto font = std::make_unique<TFont>();
        if (FT_Init_FreeType (&font->library) != 0)
            return nullptr;
        if (FT_New_Face (font->library, file.getFullPathName().toRawUTF8(), faceIndex, &font->face) != 0)
            return nullptr;
        if (font->face->family_name == nullptr || font->face->ascender - font->face->descender == 0)
            return nullptr;
        font->unitsHigh = (float) (font->face->ascender - font->face->descender);
        return font;
    }

    juce::String Family() const { return juce::String::fromUTF8 (face->family_name); }
    juce::String Style() const { return face->style_name != nullptr ? juce::String::fromUTF8 (face->style_name) : juce::String(); }
    float Ascent() const { return (float) face->ascender / unitsHigh; }
    bool HasKerning() const { return (face->face_flags & FT_FACE_FLAG_KERNING) != 0; }

    // The extra space after `left` when `right` follows it, in face heights;
    // 0 where the font names none.
    float Kerning (unsigned int left, unsigned int right) const
    {
        FT_Vector kerning {};
        if (FT_Get_Kerning (face, left, right, FT_KERNING_UNSCALED, &kerning) != 0 || kerning.x == 0)
            return 0.0f;
        return (float) kerning.x / unitsHigh;
    }

    // The loaded glyph's outline as a path in face heights, y growing
    // downwards. An outline point is on the curve, the control point of a
    // quadratic segment (two in a row imply an on-curve point halfway), or
    // one of the two control points of a cubic segment. False for an outline
    // that breaks those rules.
    bool OutlineToPath (juce::Path& path) const
    {
        const auto& outline = face->glyph->outline;
        const float scale = 1.0f / unitsHigh;
        auto point = [&] (int i) { return juce::Point<float> (scale * (float) outline.points[i].x, -scale * (float) outline.points[i].y); };
        auto kind = [&] (int i) { return FT_CURVE_TAG (outline.tags[i]); };
        auto halfway = [] (juce::Point<float> a, juce::Point<float> b) { return juce::Point<float> ((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f); };

        int first = 0;
        for (int contour = 0; contour < outline.n_contours; ++contour)
        {
            const int last = outline.contours[contour];
            // A contour that opens on a control point starts where the one
            // before it, its last point, ends the curve.
            if (kind (first) == FT_CURVE_TAG_CONIC)
                path.startNewSubPath (kind (last) == FT_CURVE_TAG_ON ? point (last) : halfway (point (first), point (last)));
            else
                path.startNewSubPath (point (first));

            for (int i = first; i <= last; ++i)
            {
                const auto here = point (i);
                switch (kind (i))
                {
                    case FT_CURVE_TAG_ON:
                        if (i != first)
                            path.lineTo (here);
                        break;

                    case FT_CURVE_TAG_CONIC:
                    {
                        const int next = i == last ? first : i + 1;
                        if (kind (next) == FT_CURVE_TAG_CONIC)
                        {
                            path.quadraticTo (here, halfway (here, point (next)));
                        }
                        else
                        {
                            path.quadraticTo (here, point (next));
                            ++i;   // the end point is taken
                        }
                        break;
                    }

                    case FT_CURVE_TAG_CUBIC:
                    {
                        const int second = i + 1;
                        const int end = i == last - 1 ? first : i + 2;
                        if (i >= last || kind (second) != FT_CURVE_TAG_CUBIC || kind (end) != FT_CURVE_TAG_ON)
                            return false;
                        path.cubicTo (here, point (second), point (end));
                        i += 2;
                        break;
                    }

                    default:
                        break;
                }
            }
            path.closeSubPath();
            first = last + 1;
        }
        return true;
    }
};

//==============================================================================
namespace
{
    struct TFontFile
    {
        juce::String path;
        int index = 0;
        bool operator== (const TFontFile& other) const { return path == other.path && index == other.index; }
    };
}

// The installed font files as fontconfig knows them. The configuration is
// the object's own and is freed with it: fontconfig's process-wide one is
// never freed, and a process that made it would end with memory that no one
// frees. Made on one thread, it may be read on another.
class FontFileTypeface::TInstalledFonts
{
public:
    TInstalledFonts() : config (FcInitLoadConfigAndFonts()) {}
    ~TInstalledFonts()
    {
        if (config != nullptr)
            FcConfigDestroy (config);
    }

    // The files listed for a family and style, each once.
    std::vector<TFontFile> Listed (const juce::String& family, const juce::String& style) const
    {
        std::vector<TFontFile> files;
        if (config == nullptr)
            return files;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* wanted = FcObjectSetBuild (FC_FILE, FC_INDEX, nullptr);
        if (pattern != nullptr && wanted != nullptr)
        {
            FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
            FcPatternAddString (pattern, FC_STYLE, reinterpret_cast<const FcChar8*> (style.toRawUTF8()));
            if (FcFontSet* set = FcFontList (config, pattern, wanted))
            {
                for (int i = 0; i < set->nfont; ++i)
                {
                    FcChar8* file = nullptr;
                    int index = 0;
                    if (FcPatternGetString (set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                        continue;
                    if (FcPatternGetInteger (set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
                        index = 0;
                    TFontFile found { juce::String::fromUTF8 (reinterpret_cast<const char*> (file)), index };
                    if (std::find (files.begin(), files.end(), found) == files.end())
                        files.push_back (found);
                }
                FcFontSetDestroy (set);
            }
        }
        if (wanted != nullptr)
            FcObjectSetDestroy (wanted);
        if (pattern != nullptr)
            FcPatternDestroy (pattern);
        return files;
    }

private:
    FcConfig* config;
    JUCE_DECLARE_NON_COPYABLE (TInstalledFonts)
};

//==============================================================================
juce::Typeface::Ptr FontFileTypeface::CreateFromFile (const juce::File& file, int faceIndex)
{
    auto opened = TFont::Open (file, faceIndex);
    if (opened == nullptr)
        return nullptr;
    const auto family = opened->Family();
    const auto style = opened->Style();
    const auto ascent = opened->Ascent();
    auto* face = new FontFileTypeface (std::move (opened));
    face->setCharacteristics (family, style, ascent, L' ');
    return juce::Typeface::Ptr (face);
}

std::shared_ptr<const FontFileTypeface::TInstalledFonts> FontFileTypeface::ListInstalledFonts()
{
    return std::make_shared<const TInstalledFonts>();
}

std::vector<juce::Typeface::Ptr> FontFileTypeface::CreateLike (const std::vector<juce::Typeface::Ptr>& faces)
{
    return CreateLike (faces, *ListInstalledFonts());
}

std::vector<juce::Typeface::Ptr> FontFileTypeface::CreateLike (const std::vector<juce::Typeface::Ptr>& faces,
                                                               const TInstalledFonts& installed)
{
    std::vector<juce::Typeface::Ptr> made (faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
    {
        if (faces[f] == nullptr)
            continue;
        const auto& like = *faces[f];
        // fontconfig lists a file under every family and style it answers
        // to; the framework knows a file by the family and style the file
        // itself names, and so the file must name `like`'s.
        std::unique_ptr<TFont> match;
        bool ambiguous = false;
        for (const auto& file : installed.Listed (like.getName(), like.getStyle()))
        {
            auto opened = TFont::Open (juce::File (file.path), file.index);
            if (opened == nullptr || opened->Family() != like.getName() || opened->Style() != like.getStyle())
                continue;
            ambiguous = ambiguous || match != nullptr;
            match = std::move (opened);
        }
        if (ambiguous || match == nullptr || match->Ascent() != like.getAscent())
            continue;
        const auto ascent = match->Ascent();
        auto* face = new FontFileTypeface (std::move (match));
        face->setCharacteristics (like.getName(), like.getStyle(), ascent, L' ');
        made[f] = face;
    }
    return made;
}

FontFileTypeface::FontFileTypeface (std::unique_ptr<TFont> opened) : font (std::move (opened)) {}

FontFileTypeface::~FontFileTypeface() = default;

bool FontFileTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    if (known.count (character) != 0)
        return false;

    // A character the font lacks is drawn with the font's own missing-glyph
    // shape, glyph 0, as the framework's face draws it.
    const auto glyphIndex = (unsigned int) FT_Get_Char_Index (font->face, (FT_ULong) character);
    juce::Path shape;
    const bool outlined = FT_Load_Glyph (font->face, glyphIndex,
                                         FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) == 0
                          && font->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE
                          && font->OutlineToPath (shape);
    if (! outlined)
    {
        known.insert (character);
        unloadable.push_back (character);
        // A glyph loaded before may still kern against this character.
        if (font->HasKerning() && glyphIndex != 0)
            for (const auto& left : loaded)
                addKerningPair (left.character, character, font->Kerning (left.glyphIndex, glyphIndex));
        return false;
    }

    // Scaled as the framework scales, by the reciprocal of the height, so
    // that every advance is the very same number.
    addGlyph (character, shape, (float) font->face->glyph->metrics.horiAdvance * (1.0f / font->unitsHigh));
    known.insert (character);
    loaded.push_back ({ character, glyphIndex });

    // Kerning is only known between characters of the font's character map:
    // a character outside it (glyph 0) has none after any other.
    if (font->HasKerning())
    {
        for (const auto& other : loaded)
        {
            if (other.glyphIndex != 0)
                addKerningPair (character, other.character, font->Kerning (glyphIndex, other.glyphIndex));
            if (other.character != character && glyphIndex != 0)
                addKerningPair (other.character, character, font->Kerning (other.glyphIndex, glyphIndex));
        }
        for (const auto right : unloadable)
            if (const auto rightIndex = (unsigned int) FT_Get_Char_Index (font->face, (FT_ULong) right); rightIndex != 0)
                addKerningPair (character, right, font->Kerning (glyphIndex, rightIndex));
    }
    return true;
}

void FontFileTypeface::LoadEveryCharacterOf (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (const auto c = t.getAndAdvance(); known.count (c) == 0)
            loadGlyphIfPossible (c);
}

float FontFileTypeface::getStringWidth (const juce::String& text)
{
    LoadEveryCharacterOf (text);
    return juce::CustomTypeface::getStringWidth (text);
}

void FontFileTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    LoadEveryCharacterOf (text);
    juce::CustomTypeface::getGlyphPositions (text, glyphs, xOffsets);
}
