#pragma once

#include "platform/JuceIncludes.h"

// One run of the author's own lines in the module source, found by the tag
// of the read-only line that heads it.
struct TUserSection
{
    juce::String beginKey;           // the section's tag
    juce::String endKey;             // carried and stored, never set here
    juce::StringArray lines;         // without line feeds; a CR before the line feed stays
    juce::Array<int> breakpointLines; // indexes into lines
    // Indexes into lines whose line ends with a carriage return alone: that
    // CR is the line's break, and no line feed is written after it. Not
    // stored with the record.
    juce::Array<int> loneCarriageReturnLines;

    void Clear();
    // Writes "beginCodeKey", "endCodeKey" and the "userCode" and
    // "breakpointLines" children (each only when it has entries) into node.
    void SaveToTree (juce::ValueTree& node) const;
    // Empties the record, then reads what SaveToTree wrote.
    void LoadFromTree (const juce::ValueTree& node);

    bool HasNonBlankLine() const;

    // Appends one line of a code document, given with its line break: the
    // text up to the line feed (a CR LF line keeps its CR); a line that a
    // lone CR ends keeps it and is listed as such.
    void AddDocumentLine (const juce::String& textWithBreak);
    // Appends one line of an exported file, given with its line break: the
    // file's CR LF (or LF) is taken off, as the export wrote every line
    // break of the module source as CR LF; a lone CR stays, as in
    // AddDocumentLine.
    void AddExportedLine (const juce::String& textWithBreak);
    // The line as it goes back into a code document, with its break: a
    // lone-CR line as it is, any other line followed by a line feed.
    juce::String LineWithBreak (int index) const;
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
