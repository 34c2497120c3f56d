/*
 * Defines the property names of control trees, with small helpers that test a tree or key and turn
 * a colour into its stored text. The identifiers are built when the program starts, so
 * initialisers of globals in other source files must not rely on them.
 */
#include "designer/controls/ControlPropertyKeys.h"

namespace ControlKeys
{
    const juce::Identifier controlTree ("control");
    const juce::Identifier linkedControls ("linked controls");

    // The text is what counts in a tree, and it often differs from the C++ name: "Control Type"
    // has a space, "Z-Order" a hyphen, and isHighResolution uses "::" where its neighbours use a
    // dot. Making them uniform would lose the values already stored.
    const juce::Identifier controlType ("Control Type");
    const juce::Identifier name ("CEditableControl.name");
    const juce::Identifier displayName ("display name");
    const juce::Identifier variableName ("variable name");
    const juce::Identifier uuid ("UUID");
    const juce::Identifier skin ("skin");
    const juce::Identifier minValue ("minValue");
    const juce::Identifier maxValue ("maxValue");
    const juce::Identifier defaultValue ("defaultValue");
    const juce::Identifier minValueString ("minValueString");
    const juce::Identifier maxValueString ("maxValueString");
    const juce::Identifier defaultValueString ("defaultValueString");
    const juce::Identifier canBeAutomated ("canBeAutomated");
    const juce::Identifier lockPosition ("lockPosition");
    const juce::Identifier lockSize ("lockSize");
    const juce::Identifier lockAspectRatio ("lock aspect ratio");
    const juce::Identifier notes ("notes");
    const juce::Identifier hasOverlays ("hasOverlays");
    const juce::Identifier overlay ("overlay");
    const juce::Identifier overlayFileName ("overlayFileName");
    const juce::Identifier zOrder ("Z-Order");
    const juce::Identifier tooltipUnits ("tooltip units");
    const juce::Identifier hasTextOverlay ("hasTextOverlay");
    const juce::Identifier textOverlayText ("textOverlayText");
    const juce::Identifier textOverlayTypeface ("textOverlayTypeface");
    const juce::Identifier textOverlayFontHeight ("textOverlayFontHeight");
    const juce::Identifier textOverlayBold ("textOverlayBold");
    const juce::Identifier textOverlayItalics ("textOverlayItalics");
    const juce::Identifier textOverlayTextColor ("textOverlayTextColor");
    const juce::Identifier textOverlayHorizontalJustification ("textOverlayHorizontalJustification");
    const juce::Identifier textOverlayVerticalJustification ("textOverlayVerticalJustification");
    const juce::Identifier textOverlayRectLeft ("textOverlayRectLeft");
    const juce::Identifier textOverlayRectTop ("textOverlayRectTop");
    const juce::Identifier textOverlayRectWidth ("textOverlayRectWidth");
    const juce::Identifier textOverlayRectHeight ("textOverlayRectHeight");
    const juce::Identifier textOverlayHasCustomRect ("textOverlayHasCustomRect");
    const juce::Identifier preserveAspectRatioInImageOverlayRect ("preserveAspectRatioInImageOverlayRect");
    const juce::Identifier isBackgroundObject ("CEditableControl.IsBackgroundObject");
    const juce::Identifier wantsMouseNotifications ("CEditableControl.WantsMouseNotifications");
    const juce::Identifier isHighResolution ("CEditableControl::IsHighResolution");

    const juce::Identifier left ("left");
    const juce::Identifier top ("top");
    const juce::Identifier width ("width");
    const juce::Identifier height ("height");
    const juce::Identifier tooltip ("tooltip");
    // Not the same key as name above, whose text is "CEditableControl.name"; a tree can hold both
    // at once.
    const juce::Identifier legacyName ("name");
    const juce::Identifier value ("value");
    const juce::Identifier overlayName ("overlayName");
    const juce::Identifier function ("function");

    const juce::Identifier lineId ("ID");
    const juce::Identifier lineControlId ("Control ID");
}

const char* const kPropertiesPanelFunction = "properties panel";

bool IsPropertiesPanelTree (const juce::ValueTree& tree)
{
    // A tree without the property yields an empty text, so an ordinary control gives false. The
    // right side is a char pointer, but the comparison is by content because the left side is a
    // juce::String.
    return tree.getProperty (ControlKeys::function).toString() == kPropertiesPanelFunction;
}

bool IsCommonProperty (const juce::Identifier& key)
{
    using namespace ControlKeys;
    // The list holds addresses, which avoids copying the identifiers on each call. Keys tied to
    // one control or kind, such as uuid, variableName, skin and the value range, are absent and so
    // give false.
    for (auto* common : { &controlType, &left, &top, &width, &height, &canBeAutomated, &value, &tooltip,
                          &notes, &lockPosition, &lockSize, &lockAspectRatio, &zOrder, &wantsMouseNotifications })
        if (key == *common)
            return true;
    return false;
}

juce::String ColourToPropertyText (juce::Colour colour)
{
    // The int is written as its bit pattern, so an opaque colour gets no minus sign. The length
    // varies: ARGB 0f102030 becomes "f102030", seven digits, so a reader has to parse a number and
    // not cut fixed pairs.
    return juce::String::toHexString ((int) colour.getARGB());
}
