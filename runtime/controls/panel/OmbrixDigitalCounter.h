#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The seven-segment read-out a Java module puts on its panel: a fixed number
// of digit cells that show an integer (number mode) or, per cell, any mix of
// the seven bar images (segment mode). Display only.
// Message thread; the natives post their changes here, and every repaint
// goes through the base's thread-safe repaint.
class OmbrixDigitalCounter : public juce::Component,
                             public OmbrixComponent,
                             public juce::SettableTooltipClient
{
public:
    OmbrixDigitalCounter (OmbrixObjects* globals, int numberOfDigits);
    ~OmbrixDigitalCounter() override;

    // Segment bits, in drawing order.
    enum Segment { barTop = 1, barTopLeft = 2, barTopRight = 4, barMiddle = 8,
                   barBottomLeft = 16, barBottomRight = 32, barBottom = 64 };
    static constexpr int numSegments = 7;
    static const char* const segmentSections[numSegments];

    // The digit counts a counter can hold: the cell width divides by the
    // count, and ten digits no longer fit the 32-bit limits.
    static constexpr int minDigits = 1;
    static constexpr int maxDigits = 9;
    static int LimitDigits (int digits) { return juce::jlimit (minDigits, maxDigits, digits); }

    void SetDigitBars (int digit, int bars);
    void ClearDigitBars (int digit);
    void SetJustification (int flags);
    void SetNumberOfDigits (int digits);

    void SetValue (double value, bool updateControl, bool notifyJava) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "digital-counter"; }

    void paint (juce::Graphics& g) override;
    juce::String getTooltip() override { return GetValueText(); }

    // What each cell shows, left to right: in number mode "0"-"9", "-" for
    // the minus sign and " " for a blank position; in segment mode the mask.
    juce::StringArray DescribeCells() const;
    // Where the block of cells sits: the first cell's rectangle.
    juce::Rectangle<int> GetFirstCellBounds() const;

    int GetNumberOfDigits() const noexcept { return numberOfDigits; }
    bool IsNumberMode() const noexcept { return numberMode; }
    int GetDisplayedValue() const noexcept { return value; }
    int GetMaximum() const noexcept { return maximum; }
    int GetMinimum() const noexcept { return minimum; }
    int GetJustification() const noexcept { return justification; }
    const juce::Array<int>& GetSegmentMasks() const noexcept { return segmentMasks; }

protected:
    void RepaintAll();
    // The digit count, limited, and the range of values it can show.
    void SetDigitCount (int digits);
    // Stores a digit's segment mask (a digit past the last cell names the
    // last one), growing the mask list as needed; digit is 0 or more.
    void SetDigitMask (int digit, int bars);
    // Which image of the number-mode cell i (counted from the right) shows:
    // 0-9 a digit, -1 the unlit cell, -2 the minus sign.
    int NumberCellImage (int i, bool& significantSoFar) const;

    SkinImageSet backImages;
    SkinImageSet digitOffImages;
    int numberOfDigits = 1;
    bool numberMode = true;
    juce::OwnedArray<SkinImageSet> digitImages;
    int value = 0;
    int maximum = 9;
    int minimum = 0;
    int justification = juce::Justification::centred;
    juce::OwnedArray<SkinImageSet> barImages;
    juce::Array<int> segmentMasks;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixDigitalCounter)
    JUCE_DECLARE_NON_COPYABLE (OmbrixDigitalCounter)
};
