#pragma once

#include "platform/JuceIncludes.h"

// The keys that every designer control keeps in its "control" tree. Each text
// is part of the stored project and control-set formats: never change one.
namespace ControlKeys
{
    extern const juce::Identifier controlTree;       // type of the control tree: "control"
    extern const juce::Identifier linkedControls;    // type of its child: "linked controls"

    extern const juce::Identifier controlType;
    extern const juce::Identifier name;
    extern const juce::Identifier displayName;
    extern const juce::Identifier variableName;
    extern const juce::Identifier uuid;
    extern const juce::Identifier skin;
    extern const juce::Identifier minValue;
    extern const juce::Identifier maxValue;
    extern const juce::Identifier defaultValue;
    extern const juce::Identifier minValueString;
    extern const juce::Identifier maxValueString;
    extern const juce::Identifier defaultValueString;
    extern const juce::Identifier canBeAutomated;
    extern const juce::Identifier lockPosition;
    extern const juce::Identifier lockSize;
    extern const juce::Identifier lockAspectRatio;
    extern const juce::Identifier notes;
    extern const juce::Identifier hasOverlays;
    extern const juce::Identifier overlay;
    extern const juce::Identifier overlayFileName;
    extern const juce::Identifier zOrder;
    extern const juce::Identifier tooltipUnits;
    extern const juce::Identifier hasTextOverlay;
    extern const juce::Identifier textOverlayText;
    extern const juce::Identifier textOverlayTypeface;
    extern const juce::Identifier textOverlayFontHeight;
    extern const juce::Identifier textOverlayBold;
    extern const juce::Identifier textOverlayItalics;
    extern const juce::Identifier textOverlayTextColor;
    extern const juce::Identifier textOverlayHorizontalJustification;
    extern const juce::Identifier textOverlayVerticalJustification;
    extern const juce::Identifier textOverlayRectLeft;
    extern const juce::Identifier textOverlayRectTop;
    extern const juce::Identifier textOverlayRectWidth;
    extern const juce::Identifier textOverlayRectHeight;
    extern const juce::Identifier textOverlayHasCustomRect;
    extern const juce::Identifier preserveAspectRatioInImageOverlayRect;
    extern const juce::Identifier isBackgroundObject;
    extern const juce::Identifier wantsMouseNotifications;
    extern const juce::Identifier isHighResolution;

    // Keys the constructor does not write.
    extern const juce::Identifier left;
    extern const juce::Identifier top;
    extern const juce::Identifier width;
    extern const juce::Identifier height;
    extern const juce::Identifier tooltip;
    extern const juce::Identifier legacyName;       // "name": the internal name as older files stored it
    extern const juce::Identifier value;
    extern const juce::Identifier overlayName;
    extern const juce::Identifier function;         // the panel-copy marker

    // Line properties of generated Java lines.
    extern const juce::Identifier lineId;           // "ID"
    extern const juce::Identifier lineControlId;    // "Control ID"
}

// The value of "function" that marks a properties-panel copy.
extern const char* const kPropertiesPanelFunction;

// True when the tree's "function" equals "properties panel".
bool IsPropertiesPanelTree (const juce::ValueTree& tree);

// Keys that may be copied to selected controls of another type.
bool IsCommonProperty (const juce::Identifier& key);

// A colour as the control tree stores it: ARGB in lower-case hexadecimal
// without leading zeros ("ff2d3741"; transparent black "0").
juce::String ColourToPropertyText (juce::Colour colour);
