#pragma once

#include "platform/JuceIncludes.h"

// The appearance record of the designer's lists and drop-down lists: colours,
// margins, icon sizes and font. Copied whole between list boxes, models and
// drop-down lists. One process-wide default, which the designer look and feel
// overwrites when it is built.
struct ListboxAppearance
{
    juce::uint32 backgroundColour = 0xffffffff;
    juce::uint32 textColour = 0xff202020;
    juce::uint32 selectedColour = 0xff5555ff;
    juce::uint32 selectedTextColour = 0xfff0f0f0;
    juce::uint32 outlineColour = 0xff111111;
    juce::uint32 alternateRowColour = 0xffdddddd;   // even rows
    juce::uint32 rowColour = 0xffffffff;            // odd rows
    int horizontalMargin = 8;
    int verticalMargin = 2;
    int textBottomMargin = 8;
    int iconTopMargin = 12;
    int iconTextGap = 8;
    int iconWidth = 0;
    int iconHeight = 0;
    int outlineThickness = 1;
    bool multipleSelection = false;
    bool reservedFlag = true;
    bool alternateRowColours = false;
    bool dragAllSelectedRows = false;
    juce::String typefaceName;
    float fontHeight = -1.0f;
};

// A copy of the process-wide default style.
ListboxAppearance GetDefaultDropdownStyle();
// Replaces the process-wide default style (the designer look and feel does).
void SetDefaultDropdownStyle (const ListboxAppearance& style);

// Row height of a drop-down list: text rows when iconHeight <= 0.
int GetDropdownRowHeight (int iconHeight);
// Column width of a drop-down list for the widest text and icon.
int GetDropdownColumnWidth (int textWidth, int iconWidth);
