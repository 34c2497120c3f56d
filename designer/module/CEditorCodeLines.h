#pragma once

#include "designer/controls/CControlCodeLines.h"

class CCodeEditor;

// A code editor's document seen as the lines a control writes its own code
// into. Holds the editor, which must outlive it.
class CEditorCodeLines : public CControlCodeLines
{
public:
    explicit CEditorCodeLines (CCodeEditor& codeEditor) noexcept : editor (codeEditor) {}

    int GetNumLines() const override;
    int FindLineWithProperty (const juce::Identifier& name, const juce::var& value) const override;
    void InsertLine (juce::String text, int lineIndex, bool readOnly,
                     juce::ValueTree lineProperties) override;
    void InsertBlankLine (int lineIndex, bool readOnly, const juce::ValueTree& lineProperties) override;
    void ReplaceLine (int lineIndex, const juce::String& text) override;
    void RemoveLine (int lineIndex) override;

private:
    CCodeEditor& editor;
};
