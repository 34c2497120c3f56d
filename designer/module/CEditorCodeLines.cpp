#include "designer/module/CEditorCodeLines.h"
#include "editor/CCodeEditor.h"

// The editor's own line operations only pass their arguments on to its
// document, so writing to the document is writing through the editor.

int CDocumentCodeLines::GetNumLines() const
{
    return document.getNumLines();
}

int CDocumentCodeLines::FindLineWithProperty (const juce::Identifier& name, const juce::var& value) const
{
    return document.FindLineWithProperty (name, value);
}

void CDocumentCodeLines::InsertLine (juce::String text, int lineIndex, bool readOnly,
                                     juce::ValueTree lineProperties)
{
    document.InsertLine (std::move (text), lineIndex, readOnly, std::move (lineProperties), true);
}

void CDocumentCodeLines::InsertBlankLine (int lineIndex, bool readOnly, const juce::ValueTree& lineProperties)
{
    document.InsertBlankLines (1, lineIndex, readOnly, lineProperties);
}

void CDocumentCodeLines::ReplaceLine (int lineIndex, const juce::String& text)
{
    document.ReplaceLine (lineIndex, text);
}

void CDocumentCodeLines::RemoveLine (int lineIndex)
{
    document.RemoveLine (lineIndex);
}

CEditorCodeLines::CEditorCodeLines (CCodeEditor& codeEditor) noexcept
    : CDocumentCodeLines (codeEditor.GetDocument())
{
}
