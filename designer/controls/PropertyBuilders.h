#pragma once

#include "platform/JuceIncludes.h"

// Groups of property rows that several control classes share, the Java names
// of the justification values, and the clean-up of the range texts of the
// continuous controls. Every builder appends rows (the caller hands the array
// to the property panel, which takes ownership) bound to the given value of
// the control's panel copy. Names and tooltips are translation keys;
// typeface names and Java names are never translated. Message thread only.

// The ten typeface choices, "<Sans-Serif>" first; each stores its own text.
juce::StringArray GetTypefaceChoices();

void CreateTypefaceChoiceProperty (juce::Array<juce::PropertyComponent*>& components, juce::Value& value);

// Left 0, centre 1, right 2 and, only when withJustified, justified 3.
void CreateHorizontalJustificationProperty (juce::Array<juce::PropertyComponent*>& components, juce::Value& value,
                                            bool withJustified, const juce::String& tooltip);

// Top 0, centre 1, bottom 2.
void CreateVerticalJustificationProperty (juce::Array<juce::PropertyComponent*>& components, juce::Value& value,
                                          const juce::String& tooltip);

// The framework's justification flags of a horizontal ordinal (0 left, 2
// right, 3 justified, anything else centred) and a vertical one (0 top, 2
// bottom, anything else centred): top left 9, centred 36.
int JustificationFlagsFromOrdinals (int horizontal, int vertical);

// The Java enum name of a horizontal justification appended to the prefix
// ("OmbrixLabel.Justification." and the like); anything unknown is centred.
juce::String HorizontalJustificationToJavaName (const juce::String& prefix, int horizontal);

// The enum name of a text overlay's two justifications, appended to the prefix.
juce::String TextOverlayJustificationToJavaName (const juce::String& prefix, int horizontal, int vertical);

// True for the keys of the text overlay section (and its shared custom rectangle).
bool IsTextOverlayProperty (const juce::Identifier& key);

// Cleans up the minimum, maximum and default texts of a knob or slider in
// place: a text that is no number takes a value from the others, minimum and
// maximum are put in order, a default outside them goes to their middle.
// Only rewritten texts change, and they show exactly two decimals.
void NormaliseRangeTexts (juce::String& minimumText, juce::String& maximumText, juce::String& defaultText);
