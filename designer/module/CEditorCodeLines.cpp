#include "designer/module/CEditorCodeLines.h"
#include "editor/CCodeEditor.h"

int CEditorCodeLines::GetNumLines() const
{
    return editor.GetDocument().getNumLines();
}

int CEditorCodeLines::FindLineWithProperty (const juce::Identifier& name, const juce::var& value) const
{
    return editor.FindLineWithProperty (name, value);
}

void CEditorCodeLines::InsertLine (juce::String text, int lineIndex, bool readOnly,
                                   juce::ValueTree lineProperties)
{
    editor.InsertLine (std::move (text), lineIndex, readOnly, std::move (lineProperties));
}

void CEditorCodeLines::InsertBlankLine (int lineIndex, bool readOnly, const juce::ValueTree& lineProperties)
{
    editor.InsertBlankLines (1, lineIndex, readOnly, lineProperties);
}

void CEditorCodeLines::ReplaceLine (int lineIndex, const juce::String& text)
{
    editor.GetDocument().ReplaceLine (lineIndex, text);
}

void CEditorCodeLines::RemoveLine (int lineIndex)
{
    editor.GetDocument().RemoveLine (lineIndex);
}
