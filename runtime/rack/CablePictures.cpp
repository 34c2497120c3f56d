/*
 * Makes the cable layer's pictures from code alone, with no image files to load. The plugs are SVG
 * texts that are parsed into drawables on request, while the poly strands and the signal dot are
 * drawn into small ARGB images. Nothing is kept between calls, so each call does the work again
 * and a caller that draws often should hold on to the result.
 */
#include "runtime/rack/CablePictures.h"

namespace CablePictureSources
{
    // Grey metal plugs: a ring lit from the top left around a darker barrel.
    const char* const audioPlug = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 21" width="21" height="21">
<defs>
<radialGradient id="ring" cx="0.35" cy="0.3" r="0.8">
<stop offset="0" stop-color="#f4f4f4"/><stop offset="0.55" stop-color="#9a9a9a"/><stop offset="1" stop-color="#4a4a4a"/>
</radialGradient>
<linearGradient id="barrel" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="#5c5c5c"/><stop offset="1" stop-color="#1e1e1e"/>
</linearGradient>
</defs>
<circle cx="10.5" cy="10.5" r="10" fill="url(#ring)"/>
<circle cx="10.5" cy="10.5" r="6.5" fill="url(#barrel)"/>
</svg>)svg";

    // The pins mirror each other about the middle at 24.5: 14 and 35, 17 and 32, with the fifth on
    // the axis.
    const char* const midiPlug = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 49 49" width="49" height="49">
<defs>
<linearGradient id="shell" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="#ececec"/><stop offset="0.5" stop-color="#a4a4a4"/><stop offset="1" stop-color="#505050"/>
</linearGradient>
<radialGradient id="face" cx="0.5" cy="0.45" r="0.6">
<stop offset="0" stop-color="#6a6a6a"/><stop offset="1" stop-color="#262626"/>
</radialGradient>
</defs>
<circle cx="24.5" cy="24.5" r="24" fill="url(#shell)"/>
<circle cx="24.5" cy="24.5" r="17" fill="url(#face)"/>
<circle cx="14" cy="24.5" r="2" fill="#c8c8c8"/><circle cx="35" cy="24.5" r="2" fill="#c8c8c8"/>
<circle cx="17" cy="17" r="2" fill="#c8c8c8"/><circle cx="32" cy="17" r="2" fill="#c8c8c8"/>
<circle cx="24.5" cy="14" r="2" fill="#c8c8c8"/>
</svg>)svg";

    // Rounded squares set this plug apart from the two round ones.
    const char* const polyPlug = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 25 25" width="25" height="25">
<defs>
<radialGradient id="ring" cx="0.3" cy="0.3" r="0.85">
<stop offset="0" stop-color="#f0f0f0"/><stop offset="0.6" stop-color="#8c8c8c"/><stop offset="1" stop-color="#3c3c3c"/>
</radialGradient>
<linearGradient id="core" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#505050"/><stop offset="1" stop-color="#181818"/>
</linearGradient>
</defs>
<rect x="0.5" y="0.5" width="24" height="24" rx="6" fill="url(#ring)"/>
<rect x="5.5" y="5.5" width="14" height="14" rx="3" fill="url(#core)"/>
</svg>)svg";
}

// Any type other than 1 and 2 gets the audio plug. The result is null if the SVG text cannot be
// parsed, so it needs a check before drawing.
std::unique_ptr<juce::Drawable> CablePictures::CreatePlugPicture (int cableType)
{
    const char* source = cableType == 1 ? CablePictureSources::midiPlug
                       : cableType == 2 ? CablePictureSources::polyPlug
                                        : CablePictureSources::audioPlug;
    if (auto xml = juce::parseXML (juce::String (source)))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

juce::Image CablePictures::CreatePolyTexture()
{
    // Diagonal light and dark strands, tiled along poly cables.
    juce::Image texture (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (texture);
    // Strands rise from the bottom edge at i to the top edge at i + 8. They start outside the
    // image so that the corners are covered, and their spacing of 4 divides the size of 8, so
    // tiles join: the strand from -4 enters the left edge at height 4, where the one from 4 leaves
    // the right edge.
    for (int i = -8; i < 16; i += 4)
    {
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.drawLine ((float) i, 8.0f, (float) i + 8.0f, 0.0f, 1.2f);
        // The dark strand lies 2 pixels to the right, midway between two light ones.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawLine ((float) i + 2.0f, 8.0f, (float) i + 10.0f, 0.0f, 1.0f);
    }
    return texture;
}

juce::Image CablePictures::CreateDotImage()
{
    // A bright bead with a soft rim.
    juce::Image dot (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (dot);
    // The radial gradient runs about 4.5 pixels from its centre, from white to fully transparent.
    // The opaque yellow halfway, at about 2.3 pixels, keeps the bead solid before it fades.
    juce::ColourGradient glow (juce::Colours::white, 3.5f, 3.5f, juce::Colour (0x00ffffc0), 4.0f, 8.0f, true);
    glow.addColour (0.5, juce::Colour (0xffffffa0));
    g.setGradientFill (glow);
    g.fillEllipse (0.0f, 0.0f, 8.0f, 8.0f);
    return dot;
}
