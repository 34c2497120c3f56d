/*
 * Keeps one section of module source as plain lines and moves it between document text, exported
 * text and a ValueTree. Lines come in one at a time through the two Add methods, which also note
 * the lone carriage returns that LineWithBreak needs to give a line its own break back. SaveToTree
 * and LoadFromTree mirror each other through numbered properties, so their names and numbering
 * have to change together. The tables tie export markers to section tags, and Find looks a section
 * up by such a tag.
 */
#include "designer/module/TUserSection.h"

namespace
{
const juce::Identifier beginCodeKey ("beginCodeKey");
const juce::Identifier endCodeKey ("endCodeKey");
const juce::Identifier userCode ("userCode");
const juce::Identifier breakpointLinesKey ("breakpointLines");

// Gives each list entry a property name of its own: "userCode" with index 0 becomes "userCode0".
// Saving and loading both build their names here.
juce::Identifier Numbered (const juce::Identifier& stem, int index)
{
    return juce::Identifier (stem.toString() + juce::String (index));
}
}

void TUserSection::Clear()
{
    beginKey.clear();
    endKey.clear();
    lines.clear();
    breakpointLines.clear();
    loneCarriageReturnLines.clear();
}

void TUserSection::AddDocumentLine (const juce::String& textWithBreak)
{
    const int lineFeed = textWithBreak.indexOfChar ('\n');
    // The size is read before the line is appended, so it is the new line's own index: a third
    // line ended by a lone CR is listed as 2.
    if (lineFeed < 0 && textWithBreak.endsWithChar ('\r'))
        loneCarriageReturnLines.add (lines.size());
    lines.add (lineFeed < 0 ? textWithBreak : textWithBreak.substring (0, lineFeed));
}

void TUserSection::AddExportedLine (const juce::String& textWithBreak)
{
    const int lineFeed = textWithBreak.indexOfChar ('\n');
    if (lineFeed < 0)
    {
        AddDocumentLine (textWithBreak);
        return;
    }
    // "a" CR LF is stored here as "a", where AddDocumentLine would store "a" CR. One CR at most is
    // dropped, so an extra one before it remains part of the text.
    auto text = textWithBreak.substring (0, lineFeed);
    if (text.endsWithChar ('\r'))
        text = text.dropLastCharacters (1);
    lines.add (text);
}

juce::String TUserSection::LineWithBreak (int index) const
{
    const auto& text = lines[index];
    // A CR at the end is not proof enough, since a CR LF line keeps its CR too and still needs the
    // line feed. Only a listed line goes back unchanged.
    if (loneCarriageReturnLines.contains (index) && text.endsWithChar ('\r'))
        return text;
    return text + "\n";
}

void TUserSection::SaveToTree (juce::ValueTree& node) const
{
    // The children below are appended, not replaced, so node should not hold them yet: loading
    // reads the first child of each name.
    node.setProperty (beginCodeKey, beginKey, nullptr);
    node.setProperty (endCodeKey, endKey, nullptr);

    if (! lines.isEmpty())
    {
        juce::ValueTree code (userCode);
        for (int i = 0; i < lines.size(); ++i)
            code.setProperty (Numbered (userCode, i), lines[i], nullptr);
        node.appendChild (code, nullptr);
    }

    if (! breakpointLines.isEmpty())
    {
        juce::ValueTree breakpoints (breakpointLinesKey);
        for (int i = 0; i < breakpointLines.size(); ++i)
            breakpoints.setProperty (Numbered (breakpointLinesKey, i), breakpointLines[i], nullptr);
        node.appendChild (breakpoints, nullptr);
    }
}

void TUserSection::LoadFromTree (const juce::ValueTree& node)
{
    Clear();
    beginKey = node[beginCodeKey].toString();
    endKey = node[endCodeKey].toString();

    auto code = node.getChildWithName (userCode);
    // Stops at the first missing number, so the numbering must run from 0 without a gap. If the
    // child is absent, the tree is invalid, has no properties and the list stays empty.
    for (int i = 0; code.hasProperty (Numbered (userCode, i)); ++i)
        lines.add (code[Numbered (userCode, i)].toString());

    auto breakpoints = node.getChildWithName (breakpointLinesKey);
    for (int i = 0; breakpoints.hasProperty (Numbered (breakpointLinesKey, i)); ++i)
        breakpointLines.add ((int) breakpoints[Numbered (breakpointLinesKey, i)]);
}

bool TUserSection::HasNonBlankLine() const
{
    for (auto& l : lines)
        if (l.containsNonWhitespaceChars())
            return true;
    return false;
}

namespace UserSections
{
const char* const collectOrder[15] = {
    "user imports",
    "class declaration",
    "Initialize.pre-user",
    "Shutdown.pre-user",
    "Notify.pre-user",
    "ProcessSample.pre-user",
    "ProcessBypassedSample.pre-user",
    "GetTooltipText.pre-user",
    "GetStateInformation.pre-user",
    "SetStateInformation.pre-user",
    "GetStateInformationForVariations.pre-user",
    "SetStateInformationForVariations.pre-user",
    "OnUndoRedo.pre-user",
    "EditComponentValue.pre-user",
    "user code and variables",
};

// Holds the same tags as collectOrder in another order: "EditComponentValue.pre-user" is ninth
// here and fourteenth there. Match the two by tag, not by index.
const TUserSectionMarkers importTable[15] = {
    { "//[user-imports]", "//[/user-imports]", "user imports", true },
    { "//[user-inheritance]", "//[/user-inheritance]", "class declaration", true },
    { "//[user-Initialize]", "//[/user-Initialize]", "Initialize.pre-user", true },
    { "//[user-Destroy]", "//[/user-Destroy]", "Shutdown.pre-user", true },
    { "//[user-Notify]", "//[/user-Notify]", "Notify.pre-user", true },
    { "//[user-ProcessSample]", "//[/user-ProcessSample]", "ProcessSample.pre-user", true },
    { "//[user-ProcessBypassedSample]", "//[/user-ProcessBypassedSample]", "ProcessBypassedSample.pre-user", false },
    { "//[user-GetTooltipText]", "//[/user-GetTooltipText]", "GetTooltipText.pre-user", true },
    { "//[user-EditComponentValue]", "//[/user-EditComponentValue]", "EditComponentValue.pre-user", true },
    { "//[user-OnUndoRedo]", "//[/user-OnUndoRedo]", "OnUndoRedo.pre-user", true },
    { "//[user-GetStateInformation]", "//[/user-GetStateInformation]", "GetStateInformation.pre-user", true },
    { "//[user-SetStateInformation]", "//[/user-SetStateInformation]", "SetStateInformation.pre-user", true },
    { "//[user-GetStateInformationForVariations]", "//[/user-GetStateInformationForVariations]",
      "GetStateInformationForVariations.pre-user", true },
    { "//[user-SetStateInformationForVariations]", "//[/user-SetStateInformationForVariations]",
      "SetStateInformationForVariations.pre-user", true },
    { "//[user-code-and-variables]", "//[/user-code-and-variables]", "user code and variables", true },
};

// The result points into the array, so it is valid only until the array is changed or destroyed.
const TUserSection* Find (const juce::Array<TUserSection>& sections, const juce::String& tag)
{
    for (auto& s : sections)
        if (s.beginKey == tag)
            return &s;
    return nullptr;
}
}
