#pragma once

#include "runtime/controls/panel/ColorSquare.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The round colour swatch: a filled circle in its colour, or the five-sector
// random-colour icon while a random colour is chosen. Everything but the
// painting is the square swatch's. Message thread.
class ColorCircle : public ColorSquare
{
public:
    // Opaque red with a white hover outline.
    ColorCircle();
    ~ColorCircle() override;

    void paint (juce::Graphics& g) override;

    const SkinImageSet& GetRandomIcon() const noexcept { return randomIcon; }

    // The built-in 17 x 17 random-colour icon (SVG text).
    static const char* RandomIconSvg() noexcept;

private:
    SkinImageSet randomIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorCircle)
};
