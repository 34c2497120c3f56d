#pragma once

#include "platform/JuceIncludes.h"

// A plain panel filled with one colour, for the rack, viewports, the skin
// editor and other coloured backgrounds.
class ColorComponent : public juce::Component
{
public:
    ColorComponent() = default;
    ~ColorComponent() override { masterReference.clear(); }

    // 32-bit ARGB; repaints the whole panel.
    void SetColor (juce::uint32 argb);
    juce::uint32 GetColor() const noexcept { return colour; }

    void paint (juce::Graphics& g) override;

private:
    juce::uint32 colour = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ColorComponent)
};
