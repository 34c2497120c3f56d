#include "ui/helpers/CTextImage.h"

namespace
{
    // Room around the glyphs' boxes for their edges' smoothing, which may
    // reach a pixel past them.
    constexpr int glyphMargin = 2;
}

bool CTextImage::Matches (const juce::String& text, const juce::Font& font, juce::Colour colour,
                          juce::Rectangle<int> area, juce::Justification justification) const
{
    return drawnText == text && drawnColour == colour && drawnArea == area && drawnJustification == justification
           && drawnFont == font && (! image.isNull() || empty);
}

void CTextImage::Draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                       juce::Justification justification, juce::Colour colour)
{
    g.setColour (colour);
    if (text.isEmpty() || area.isEmpty())
        return;

    // A scaled or rotated context would show the image's pixels enlarged:
    // the text is drawn as it comes there.
    auto& context = g.getInternalContext();
    if (context.getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.drawText (text, area, justification, true);
        return;
    }
    if (! context.clipRegionIntersects (area))
        return;

    // The image is copied at the context's opacity: a see-through colour
    // would count twice, so only solid colours are kept in images.
    const auto font = g.getCurrentFont();
    if (! colour.isOpaque())
    {
        g.drawText (text, area, justification, true);
        return;
    }

    if (! Matches (text, font, colour, area, justification))
    {
        // The same arrangement as the context's own drawText, in the same
        // area: the glyphs land on the same fractions of a pixel, and their
        // boxes give the image's place and size.
        juce::GlyphArrangement arrangement;
        arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, (float) area.getWidth(), true);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), (float) area.getX(), (float) area.getY(),
                                   (float) area.getWidth(), (float) area.getHeight(), justification);
        const auto box = arrangement.getBoundingBox (0, -1, true).getSmallestIntegerContainer().expanded (glyphMargin);

        drawnText = text;
        drawnFont = font;
        drawnColour = colour;
        drawnArea = area;
        drawnJustification = justification;
        empty = box.isEmpty() || arrangement.getNumGlyphs() == 0;
        image = {};
        if (! empty)
        {
            origin = box.getPosition();
            image = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
            juce::Graphics into (image);
            into.setOrigin (-origin);
            into.setFont (font);
            into.setColour (colour);
            into.drawText (text, area, justification, true);
        }
    }
    if (! empty)
        g.drawImageAt (image, origin.x, origin.y);
}

void CTextImage::Release()
{
    image = {};
    drawnText.clear();
    empty = true;
}

//==============================================================================
CTextImageCache::CTextImageCache (size_t capacityToUse)
    : capacity (juce::jmax ((size_t) 1, capacityToUse))
{
}

juce::uint64 CTextImageCache::KeyOf (const juce::String& text, juce::Rectangle<int> area,
                                     juce::Justification justification, juce::Colour colour)
{
    // The font is the entry's image's own concern: a row drawn in another
    // font draws its image again.
    auto key = (juce::uint64) text.hashCode64();
    for (const auto part : { area.getX(), area.getY(), area.getWidth(), area.getHeight(), (int) colour.getARGB(),
                             justification.getFlags() })
        key = key * 1000003u + (juce::uint64) (juce::uint32) part;
    return key;
}

CTextImageCache::TEntry* CTextImageCache::Find (const juce::String& text, juce::Rectangle<int> area,
                                                juce::Justification justification, juce::Colour colour) const
{
    const auto [first, last] = entries.equal_range (KeyOf (text, area, justification, colour));
    for (auto it = first; it != last; ++it)
        if (it->second->text == text && it->second->area == area && it->second->colour == colour
            && it->second->justification == justification.getFlags())
            return it->second.get();
    return nullptr;
}

bool CTextImageCache::HoldsImage (const juce::String& text, juce::Rectangle<int> area,
                                  juce::Justification justification, juce::Colour colour) const
{
    return Find (text, area, justification, colour) != nullptr;
}

void CTextImageCache::Draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                            juce::Justification justification, juce::Colour colour)
{
    const auto key = KeyOf (text, area, justification, colour);
    TEntry* entry = Find (text, area, justification, colour);
    if (entry == nullptr)
    {
        if (entries.size() >= capacity)
        {
            auto oldest = entries.begin();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->second->lastUse < oldest->second->lastUse)
                    oldest = it;
            entries.erase (oldest);
        }
        auto made = std::make_unique<TEntry>();
        made->text = text;
        made->area = area;
        made->colour = colour;
        made->justification = justification.getFlags();
        entry = made.get();
        entries.emplace (key, std::move (made));
    }
    entry->lastUse = ++uses;
    entry->image.Draw (g, text, area, justification, colour);
}
