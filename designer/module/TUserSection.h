#pragma once

#include "platform/JuceIncludes.h"

// One run of the author's own lines in the module source, found by the tag
// of the read-only line that heads it.
struct TUserSection
{
    juce::String beginKey;           // the section's tag
    juce::String endKey;             // carried and stored, never set here
    juce::StringArray lines;         // without line breaks
    juce::Array<int> breakpointLines; // indexes into lines

    void Clear();
    // Writes "beginCodeKey", "endCodeKey" and the "userCode" and
    // "breakpointLines" children (each only when it has entries) into node.
    void SaveToTree (juce::ValueTree& node) const;
    // Empties the record, then reads what SaveToTree wrote.
    void LoadFromTree (const juce::ValueTree& node);

    bool HasNonBlankLine() const;
};

// One pair of markers around a section in the exported source file.
struct TUserSectionMarkers
{
    const char* startMarker;
    const char* endMarker;
    const char* tag;
    bool required;
};

namespace UserSections
{
    // The tags in the order in which the module source holds them (and
    // collection visits them).
    extern const char* const collectOrder[15];
    // The marker pairs in the order in which an import reads them.
    extern const TUserSectionMarkers importTable[15];

    inline const char* const bypassTag = "ProcessBypassedSample.pre-user";

    // The first section with the tag (case-sensitive), or null.
    const TUserSection* Find (const juce::Array<TUserSection>& sections, const juce::String& tag);
}
