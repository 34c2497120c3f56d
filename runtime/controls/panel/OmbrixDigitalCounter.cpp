/*
 * Shows an integer, or free bar patterns, in a row of equally wide cells drawn from skin images.
 * SetValue() switches to number mode, SetDigitBars() and ClearDigitBars() to segment mode, and the
 * last such call decides what is painted. Cell 0 is the rightmost, so paint() and DescribeCells()
 * count the index down while moving left to right. The digit count fixes the range of values, so
 * it has to be set before the value.
 */
#include "runtime/controls/panel/OmbrixDigitalCounter.h"
#include <cmath>

// Entry k belongs to bit 1 << k of a segment mask, so this order must match the Segment enum.
// Entry 3, the middle bar, is also the minus sign.
const char* const OmbrixDigitalCounter::segmentSections[numSegments]
    = { "bar-top", "bar-top-left", "bar-top-right", "bar-middle", "bar-bottom-left", "bar-bottom-right", "bar-bottom" };

namespace
{
    int PowerOfTen (int exponent)
    {
        // With at most nine digits the largest result is 1,000,000,000, which still fits a 32-bit
        // int.
        return (int) std::pow (10.0, (double) exponent);
    }

    // Negative, so they cannot be mistaken for 0 to 9, which paint() uses as indices into
    // digitImages.
    constexpr int minusCell = -2;
    constexpr int unlitCell = -1;
}

OmbrixDigitalCounter::OmbrixDigitalCounter (OmbrixObjects* globalsRecord, int digits)
    : OmbrixComponent (globalsRecord, this)
{
    ForwardMouseToJava();
    backImages.SetOwner (this);
    digitOffImages.SetOwner (this);
    // All ten digit sets and seven bar sets exist from here on, so skin loading and drawing index
    // them without a null test.
    for (int k = 0; k < 10; ++k)
        digitImages.add (new SkinImageSet())->SetOwner (this);
    for (int k = 0; k < numSegments; ++k)
        barImages.add (new SkinImageSet())->SetOwner (this);

    // Must come before the loop below, which runs to the limited count: a request for 12 digits
    // gives 9 masks.
    SetDigitCount (digits);
    for (int i = 0; i < numberOfDigits; ++i)
        segmentMasks.add (0);
}

OmbrixDigitalCounter::~OmbrixDigitalCounter()
{
    digitImages.clear();
    barImages.clear();
    // Weak references to the counter turn null here, before the base classes are torn down.
    masterReference.clear();
    backImages.Clear();
    digitOffImages.Clear();
}

void OmbrixDigitalCounter::RepaintAll()
{
    juce::Rectangle<int> whole;
    RepaintThreadSafe (whole, false);
}

void OmbrixDigitalCounter::SetDigitCount (int digits)
{
    numberOfDigits = LimitDigits (digits);
    // Three digits give 999 down to -99, because the minus sign takes a cell of its own. One digit
    // has no room for it, so the range is 0 to 9.
    maximum = PowerOfTen (numberOfDigits) - 1;
    minimum = numberOfDigits > 1 ? 1 - PowerOfTen (numberOfDigits - 1) : 0;
}

void OmbrixDigitalCounter::SetDigitMask (int digit, int bars)
{
    // A digit past the last cell names the last one.
    digit = juce::jmin (digit, numberOfDigits - 1);
    // Index 0 is the rightmost cell. Gaps are filled with zero masks, which draw as unlit cells.
    while (segmentMasks.size() <= digit)
        segmentMasks.add (0);
    segmentMasks.set (digit, bars);
}

void OmbrixDigitalCounter::SetDigitBars (int digit, int bars)
{
    numberMode = false;
    if (digit < 0)
        return;
    SetDigitMask (digit, bars);
    RepaintAll();
}

void OmbrixDigitalCounter::ClearDigitBars (int digit)
{
    numberMode = false;
    // A negative digit means every cell; otherwise one mask is cleared.
    if (digit < 0)
    {
        for (auto& mask : segmentMasks)
            mask = 0;
    }
    else
    {
        SetDigitMask (digit, 0);
    }
    RepaintAll();
}

void OmbrixDigitalCounter::SetJustification (int flags)
{
    justification = flags;
    RepaintAll();
}

void OmbrixDigitalCounter::SetNumberOfDigits (int digits)
{
    SetDigitCount (digits);
    // The old number may lie outside the new range, while zero fits every digit count.
    value = 0;
    RepaintAll();
}

void OmbrixDigitalCounter::SetValue (double newValue, bool updateControl, bool)
{
    // Without updateControl the value is dropped altogether: it is not stored and the mode does
    // not change.
    if (! updateControl)
        return;
    numberMode = true;
    // Out-of-range doubles (NaN included) are limited before the conversion,
    // which would otherwise be undefined.
    const double limited = std::isnan (newValue) ? 0.0 : juce::jlimit ((double) minimum, (double) maximum, newValue);
    // The cast cuts toward zero: 12.7 shows 12 and -3.9 shows -3. With three digits, 5000 has
    // already become 999.
    value = juce::jlimit (minimum, maximum, (int) limited);
    RepaintAll();
}

void OmbrixDigitalCounter::ApplySkin (Skin& newSkin)
{
    backImages.LoadFromSkin (newSkin, "back");
    digitOffImages.LoadFromSkin (newSkin, "numoff");
    for (int k = 0; k < 10; ++k)
        digitImages[k]->LoadFromSkin (newSkin, "num" + juce::String (k));
    for (int k = 0; k < numSegments; ++k)
    {
        // Cleared first, so a bar that the new skin lacks does not keep the previous skin's
        // picture.
        barImages[k]->Clear();
        if (newSkin.IndexOfSection (segmentSections[k]) >= 0)
            barImages[k]->LoadFromSkin (newSkin, segmentSections[k]);
    }
}

// Call it from the highest i down to 0 with the flag starting false: the flag carries over whether
// a non-zero digit has appeared to the left, which separates a leading blank from a real zero.
int OmbrixDigitalCounter::NumberCellImage (int i, bool& significantSoFar) const
{
    int v = value;
    int minusPosition = -1;
    if (v < 0)
    {
        v = -v;
        // The cell just left of the number: for -5, log10 gives 0.69, plus 1 and cut is position
        // 1; for -99 it is position 2.
        minusPosition = (int) (std::log10 ((double) v) + 1.0);
    }
    if (i == minusPosition && barImages[3]->HasImages())
        return minusCell;

    // For 305 the cells 2, 1 and 0 give 3, 0 and 5.
    const int d = (v / PowerOfTen (i)) % 10;
    if (d != 0)
    {
        significantSoFar = true;
        return d;
    }
    // The zero in 305 shows because the 3 came before it; cell 0 shows even for the value 0. In a
    // three-digit counter, 7 has two unlit cells before it.
    if (significantSoFar || i == 0)
        return 0;
    return unlitCell;
}

juce::Rectangle<int> OmbrixDigitalCounter::GetFirstCellBounds() const
{
    const int w = getWidth(), h = getHeight();
    const auto offBounds = digitOffImages.GetNormalBounds();
    const float r = backImages.HasImages() && backImages.GetNormalBounds().getHeight() > 0
                        ? (float) offBounds.getHeight() / (float) backImages.GetNormalBounds().getHeight()
                        : 1.0f;
    // Cell height keeps the skin's proportion: a digit image 30 high on a background 40 high gives
    // 60 in a component 80 high.
    const int g = (int) ((float) h * r);
    // Width shrinks to fit but does not grow past the image: at width 100 with three digits, (100
    // - 4) / 3 is 32, yet a 20-pixel image keeps 20. The count is at least 1, so the division
    // holds.
    const int c = juce::jmin ((w - 4) / numberOfDigits, offBounds.getWidth());

    int x, y;
    // Left is tested before right and top before bottom, so the first wins if both flags are set;
    // neither means centred.
    if ((justification & juce::Justification::left) != 0)        x = 2;
    else if ((justification & juce::Justification::right) != 0)  x = w - numberOfDigits * c - 2;
    else                                                         x = w / 2 - (numberOfDigits * c) / 2;
    if ((justification & juce::Justification::top) != 0)         y = 1;
    else if ((justification & juce::Justification::bottom) != 0) y = h - g - 1;
    else                                                         y = h / 2 - g / 2;
    return { x, y, c, g };
}

void OmbrixDigitalCounter::paint (juce::Graphics& g)
{
    if (backImages.HasImages())
        backImages.Draw (g, 0, false, 0.0f);
    // The unlit image also sets the cell size, so without it no cell can be placed.
    if (! digitOffImages.HasImages())
        return;

    auto cell = GetFirstCellBounds();
    if (numberMode)
    {
        bool significant = false;
        for (int i = numberOfDigits - 1; i >= 0; --i)
        {
            const int image = NumberCellImage (i, significant);
            if (image == minusCell)
            {
                // The minus bar lies over an unlit cell, whereas a digit image is drawn alone.
                digitOffImages.Draw (g, 0, false, 0.0f, cell);
                barImages[3]->Draw (g, 0, false, 0.0f, cell);
            }
            else if (image == unlitCell)
                digitOffImages.Draw (g, 0, false, 0.0f, cell);
            else
                digitImages[image]->Draw (g, 0, false, 0.0f, cell);
            cell.translate (cell.getWidth(), 0);
        }
        return;
    }

    for (int i = segmentMasks.size() - 1; i >= 0; --i)
    {
        digitOffImages.Draw (g, 0, false, 0.0f, cell);
        for (int k = 0; k < numSegments; ++k)
            if ((segmentMasks[i] & (1 << k)) != 0)
                barImages[k]->Draw (g, 0, false, 0.0f, cell);
        cell.translate (cell.getWidth(), 0);
    }
}

juce::StringArray OmbrixDigitalCounter::DescribeCells() const
{
    juce::StringArray cells;
    if (! numberMode)
    {
        for (int i = segmentMasks.size() - 1; i >= 0; --i)
            cells.add (juce::String (segmentMasks[i]));
        return cells;
    }
    // Repeats the walk of paint(), flag included, so the text matches the picture.
    bool significant = false;
    for (int i = numberOfDigits - 1; i >= 0; --i)
    {
        const int image = NumberCellImage (i, significant);
        cells.add (image == minusCell ? "-" : image == unlitCell ? " " : juce::String (image));
    }
    return cells;
}
