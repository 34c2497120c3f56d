#pragma once

#include "designer/controls/CControlCodeLines.h"

class CCodeEditor;
class COmbrixCodeDocument;

// A code document seen as the lines a control writes its own code into.
// Holds the document, which must outlive it. The generator also writes a big
// module's controls through it into documents of their own, one per thread.
class CDocumentCodeLines : public CControlCodeLines
{
public:
    explicit CDocumentCodeLines (COmbrixCodeDocument& codeDocument) noexcept : document (codeDocument) {}

    int GetNumLines() const override;
    int FindLineWithProperty (const juce::Identifier& name, const juce::var& value) const override;
    void InsertLine (juce::String text, int lineIndex, bool readOnly,
                     juce::ValueTree lineProperties) override;
    void InsertBlankLine (int lineIndex, bool readOnly, const juce::ValueTree& lineProperties) override;
    void ReplaceLine (int lineIndex, const juce::String& text) override;
    void RemoveLine (int lineIndex) override;

private:
    COmbrixCodeDocument& document;
};

// The same for a code editor's document. Holds the editor's document, so the
// editor must outlive it.
class CEditorCodeLines : public CDocumentCodeLines
{
public:
    explicit CEditorCodeLines (CCodeEditor& codeEditor) noexcept;
};
