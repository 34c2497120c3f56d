#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// The module's main source as a control writes its generated lines into it: a
// document of lines, each of which may be read-only and may carry a
// line-properties tree. The source pane hands a control the document of its
// module source editor through this interface, so that the controls need not
// know the editor. No operation is recorded for undo.
class CControlCodeLines
{
public:
    virtual ~CControlCodeLines() = default;

    virtual int GetNumLines() const = 0;

    // The first line whose line properties hold the name with that value; -1 when none.
    virtual int FindLineWithProperty (const juce::Identifier& name, const juce::var& value) const = 0;

    // Inserts the text as a new line before the line with that index (at the
    // end for a negative index or one past the last line), with a line end.
    // The line takes the properties as its own (see COmbrixCodeDocument::insert).
    virtual void InsertLine (juce::String text, int lineIndex, bool readOnly,
                             juce::ValueTree lineProperties) = 0;

    // Inserts one empty line the same way.
    virtual void InsertBlankLine (int lineIndex, bool readOnly, const juce::ValueTree& lineProperties) = 0;

    // Replaces the text of a line, keeping its read-only flag and properties.
    virtual void ReplaceLine (int lineIndex, const juce::String& text) = 0;

    // Removes a whole line; nothing for an index outside the document.
    virtual void RemoveLine (int lineIndex) = 0;
};
