// Minimal bodies so that the editor links; the pane's file watch, services
// and line operations replace them.
#include "editor/CCodeEditor.h"

void CCodeEditor::WriteCodeEditorLineInfo (juce::ValueTree& tree)
{
    document.WriteLineInfo (tree);
}

bool CCodeEditor::GetCodeEditorUsesTabs()
{
    return editorComponent != nullptr && ! editorComponent->areSpacesInsertedForTabs();
}

int CCodeEditor::GetCodeEditorTabSize()
{
    return editorComponent != nullptr ? document.GetTabSize() : 3;
}

void CCodeEditor::timerCallback()
{
    stopTimer();
}

void CCodeEditor::actionListenerCallback (const juce::String&) {}
