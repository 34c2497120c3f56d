/*
 * Builds the property rows for typeface and justification, and turns the stored justification
 * ordinals into framework flags or Java enum names. The row builders and the converters share one
 * numbering (horizontal 0 to 3, vertical 0 to 2), so a change to an ordinal in one has to be made
 * in the others too. The range clean-up stands apart: it parses three texts, settles their order
 * as numbers and writes back just the texts it had to replace.
 */
#include "designer/controls/PropertyBuilders.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/TextValidation.h"

juce::StringArray GetTypefaceChoices()
{
    return { "<Sans-Serif>", "Arial", "Arial Black", "Comic Sans MS", "Courier New", "Georgia", "Impact",
             "Times New Roman", "Trebuchet", "Verdana" };
}

void CreateTypefaceChoiceProperty (juce::Array<juce::PropertyComponent*>& components, juce::Value& value)
{
    auto names = GetTypefaceChoices();
    // The stored values are the shown names themselves, so renaming a typeface in the list also
    // changes what is written to the value.
    juce::Array<juce::var> stored;
    for (auto& n : names)
        stored.add (n);
    components.add (new CChoicePropertyComponent (value, Translate ("props.typeface"), names, stored,
                                                  Translate ("props.tooltip.typeface")));
}

void CreateHorizontalJustificationProperty (juce::Array<juce::PropertyComponent*>& components, juce::Value& value,
                                            bool withJustified, const juce::String& tooltip)
{
    juce::StringArray texts { Translate ("props.horzLeft"), Translate ("props.horzCenter"),
                              Translate ("props.horzRight") };
    // Paired with the texts by position: the entry at index 2, "right", stores 2, which the
    // converters below read as right.
    juce::Array<juce::var> stored { 0, 1, 2 };
    if (withJustified)
    {
        // Text and stored value are added together, since the two arrays must keep the same length
        // and order.
        texts.add (Translate ("props.horzJustified"));
        stored.add (3);
    }
    components.add (new CChoicePropertyComponent (value, Translate ("props.horzOrient"), texts, stored, tooltip));
}

void CreateVerticalJustificationProperty (juce::Array<juce::PropertyComponent*>& components, juce::Value& value,
                                          const juce::String& tooltip)
{
    juce::StringArray texts { Translate ("props.vertTop"), Translate ("props.vertCenter"),
                              Translate ("props.vertBottom") };
    components.add (new CChoicePropertyComponent (value, Translate ("props.vertOrient"), texts, { 0, 1, 2 }, tooltip));
}

int JustificationFlagsFromOrdinals (int horizontal, int vertical)
{
    // Each axis yields one flag and the two are or-ed: right (2) with bottom (16) gives 18. An
    // unknown ordinal falls through to centred, so the result has a flag for both axes.
    const int across = horizontal == 0 ? juce::Justification::left
                     : horizontal == 2 ? juce::Justification::right
                     : horizontal == 3 ? juce::Justification::horizontallyJustified
                                       : juce::Justification::horizontallyCentred;
    const int down = vertical == 0 ? juce::Justification::top
                   : vertical == 2 ? juce::Justification::bottom
                                   : juce::Justification::verticallyCentred;
    return across | down;
}

juce::String HorizontalJustificationToJavaName (const juce::String& prefix, int horizontal)
{
    switch (horizontal)
    {
        case 0:  return prefix + "Left";
        case 2:  return prefix + "Right";
        case 3:  return prefix + "HorizJustified";
        default: return prefix + "HorizCentered";
    }
}

juce::String TextOverlayJustificationToJavaName (const juce::String& prefix, int horizontal, int vertical)
{
    // The arguments come in the order top, bottom, middle, not in the order of the ordinals;
    // middle also serves any unknown vertical value.
    auto pick = [vertical] (const char* top, const char* bottom, const char* middle)
    {
        return juce::String (vertical == 0 ? top : vertical == 2 ? bottom : middle);
    };

    switch (horizontal)
    {
        case 0:  return prefix + pick ("TopLeft", "BottomLeft", "CenteredLeft");
        case 2:  return prefix + pick ("TopRight", "BottomRight", "CenteredRight");
        // The justified name has no vertical variants, so the vertical ordinal is ignored here.
        case 3:  return prefix + "HorizJustified";
        default: return prefix + pick ("CenteredTop", "CenteredBottom", "Centered");
    }
}

bool IsTextOverlayProperty (const juce::Identifier& key)
{
    using namespace ControlKeys;
    for (auto* k : { &hasTextOverlay, &textOverlayText, &textOverlayTypeface, &textOverlayFontHeight, &textOverlayBold,
                     &textOverlayItalics, &textOverlayTextColor, &textOverlayHorizontalJustification,
                     &textOverlayVerticalJustification, &textOverlayRectLeft, &textOverlayRectTop,
                     &textOverlayRectWidth, &textOverlayRectHeight, &textOverlayHasCustomRect })
        if (key == *k)
            return true;
    return false;
}

void NormaliseRangeTexts (juce::String& minimumText, juce::String& maximumText, juce::String& defaultText)
{
    const bool minIsNumber = IsValidNumber (minimumText);
    const bool maxIsNumber = IsValidNumber (maximumText);
    const bool defaultIsNumber = IsValidNumber (defaultText);

    // A missing bound copies the other one, and both become 0 when neither is a number. With
    // "abc", "10" and "5" both bounds are 10, the default 5 falls outside and the texts end as
    // "10.00", "10" and "10.00".
    double minimum = minIsNumber ? minimumText.trim().getDoubleValue()
                                 : (maxIsNumber ? maximumText.trim().getDoubleValue() : 0.0);
    double maximum = maxIsNumber ? maximumText.trim().getDoubleValue() : minimum;
    const double low = juce::jmin (minimum, maximum);
    const double high = juce::jmax (minimum, maximum);
    // Can be true only when both texts were numbers, because a copied bound equals its source.
    const bool swapped = minimum > maximum;

    double def = defaultIsNumber ? defaultText.trim().getDoubleValue() : 0.0;
    const bool defaultReplaced = ! defaultIsNumber || def < low || def > high;
    if (defaultReplaced)
        def = (low + high) * 0.5;

    // The designer formats what it replaced itself; what the author typed
    // and is kept stays as typed.
    if (! minIsNumber || swapped)
        minimumText = juce::String (low, 2);
    // A swap rewrites both bounds, as each text now holds the other's number: "10" and "2" become
    // "2.00" and "10.00", while a default of "5" stays as typed.
    if (! maxIsNumber || swapped)
        maximumText = juce::String (high, 2);
    if (defaultReplaced)
        defaultText = juce::String (def, 2);
}
