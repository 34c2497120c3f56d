/*
 * Runs text search over the editor tabs on behalf of the search bar. Marking and clearing go
 * through SearchAllTabs to each tab, while stepping between hits, focus and scrolling concern the
 * active editor alone and do nothing without one. FindInSource opens the bar and fills its field;
 * OnSearchClose and HideSearchBar both hide it, lay the pane out again and then scroll to the
 * caret.
 */
#include "source/CSourcePane.h"

void CSourcePane::SearchAllTabs (const juce::String& text)
{
    // Every tab marks its hits and selects the first one from its caret's
    // line on; an empty text removes the marks and leaves the carets.
    for (auto* editor : editorTabs)
    {
        if (text.isEmpty())
            editor->ClearSearchText();
        else
            editor->SetSearchText (text);
    }
}

void CSourcePane::OnSearchTextChanged (const juce::String& text)
{
    SearchAllTabs (text);
}

void CSourcePane::OnSearchTextCleared()
{
    SearchAllTabs ({});
}

void CSourcePane::OnSearchNext()
{
    if (activeEditor != nullptr)
        if (auto* component = activeEditor->GetEditorComponent())
            component->GoToNextSearchHit (true, false);
}

void CSourcePane::OnSearchPrevious()
{
    if (activeEditor != nullptr)
        if (auto* component = activeEditor->GetEditorComponent())
            component->GoToNextSearchHit (false, false);
}

void CSourcePane::OnSearchReturn (bool shift)
{
    if (shift)
        OnSearchPrevious();
    else
        OnSearchNext();
}

// Unlike HideSearchBar, this drops the marks in every case and hands the keyboard back to the
// editor.
void CSourcePane::OnSearchClose()
{
    searchBar.setVisible (false);
    OnSearchTextCleared();
    // JUCE expects a component to be showing when it grabs the focus, hence the isShowing test.
    if (activeEditor != nullptr)
        if (auto* component = activeEditor->GetEditorComponent())
            if (component->isShowing())
                component->grabKeyboardFocus();
    resized();
    ShowActiveCaretFromLineStart();
}

void CSourcePane::ShowActiveCaretFromLineStart()
{
    // The view the closed search leaves is the one a caret placed at the hit
    // would have.
    if (activeEditor != nullptr)
        if (auto* component = activeEditor->GetEditorComponent())
            component->ScrollToShowCaretFromLineStart();
}

void CSourcePane::OnSearchEscape()
{
    OnSearchClose();
}

void CSourcePane::FindInSource()
{
    auto& field = searchBar.GetTextField();

    if (! searchBar.isVisible())
    {
        searchBar.setVisible (true);
        if (field.getText() != searchBar.GetRememberedText())
            field.setText (searchBar.GetRememberedText(), true);
        resized();
    }

    if (field.getText().isNotEmpty())
        field.selectAll();

    if (activeEditor != nullptr)
    {
        juce::String selected;
        if (auto* component = activeEditor->GetEditorComponent())
        {
            if (component->selectionStart.getLineNumber() != component->selectionEnd.getLineNumber())
            {
                searchBar.FocusField();
                return;
            }
            selected = component->getTextInRange (component->getHighlightedRegion());
        }

        if (selected.isNotEmpty())
        {
            if (selected != field.getText())
                field.setText (selected, true);
            field.selectAll();
        }
    }

    searchBar.FocusField();
}

// With clearHits false the marks stay in the tabs although the bar is gone.
void CSourcePane::HideSearchBar (bool clearHits)
{
    searchBar.setVisible (false);
    searchBar.RememberText();
    if (clearHits)
        OnSearchTextCleared();
    resized();
    ShowActiveCaretFromLineStart();
}

juce::String CSourcePane::GetSearchText()
{
    return searchBar.GetTextField().getText();
}

bool CSourcePane::IsSearchBarVisible()
{
    return searchBar.isVisible();
}
