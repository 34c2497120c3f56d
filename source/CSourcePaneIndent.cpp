/*
 * Rewrites the leading whitespace of the module source and passes tab settings to the open
 * editors. The SetCodeEditor methods store or apply a preference first, then convert the text only
 * when the caller asks and the value really changed. Every conversion goes through ReindentLines,
 * which hands single lines to a small function and writes back those that differ. Class
 * indentation touches only the lines between the class brackets, while tab and width conversions
 * cover the whole document. Loading a project leaves the text alone and passes it on to be parsed.
 */
#include "source/CSourcePane.h"

#include "designer/module/ModuleSourceTags.h"

// Re-indenting the module source when the indentation preferences change.
// Each operation rewrites only the lines it changes, without undo. Opening a
// project re-indents nothing: its text stays as the author wrote it.

namespace SourcePaneIndent
{
    // The conversions rely on this check: a size of 0 would divide by zero in
    // ConvertLeadingSpacesToTabs and give an empty unit for spaces.
    bool IsValidTabSize (int size) { return size >= 1 && size <= 9; }

    // One level of indentation. With tabs the size plays no part: (true, 4) gives one tab, (false,
    // 4) gives four spaces.
    juce::String Unit (bool usesTabs, int tabSize)
    {
        return usesTabs ? juce::String ("\t") : juce::String::repeatedString (" ", tabSize);
    }

    // Stops at the first other character, so two spaces followed by a tab count as 2 when c is a
    // space.
    int CountLeading (const juce::String& text, juce::juce_wchar c)
    {
        int n = 0;
        while (n < text.length() && text[n] == c)
            ++n;
        return n;
    }
}

// The range is inclusive and is clipped to the document, so callers pass the largest int as last
// to reach the end. An empty range, with last below first, changes nothing.
void CSourcePane::ReindentLines (int first, int last, bool skipReadOnly,
                                 const std::function<juce::String (const juce::String&)>& change)
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr)
        return;

    auto& document = editor->GetDocument();
    for (int i = juce::jmax (0, first); i <= last && i < document.getNumLines(); ++i)
    {
        auto* record = document.GetLineRecord (i);
        if (record == nullptr || (skipReadOnly && record->readOnly))
            continue;

        // The function sees the line without its line end, so a blank line arrives as an empty
        // string, which IndentClassBody tests for.
        const auto text = record->line.trimCharactersAtEnd ("\r\n");
        const auto changed = change (text);
        if (changed != text)
            document.ReplaceLine (i, changed);
    }
}

bool CSourcePane::FindClassBody (int& first, int& last) const
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr)
        return false;

    const int open = ModuleSourceTags::Find (*editor, "class open bracket");
    const int close = ModuleSourceTags::Find (*editor, "class closing bracket");
    if (open < 0 || close < 0 || open >= close || close >= editor->GetDocument().getNumLines())
        return false;

    first = open + 1;
    last = close - 1;
    return true;
}

// Mode 2 leaves read-only lines as they are; other modes move them too.
void CSourcePane::IndentClassBody (bool usesTabs, int tabSize, int mode)
{
    int first = 0, last = -1;
    if (! SourcePaneIndent::IsValidTabSize (tabSize) || ! FindClassBody (first, last))
        return;

    const auto unit = SourcePaneIndent::Unit (usesTabs, tabSize);
    ReindentLines (first, last, mode == 2, [&unit] (const juce::String& text)
    {
        // Blank lines get no unit, so indenting does not fill them with trailing whitespace.
        return text.isEmpty() ? text : unit + text;
    });
}

void CSourcePane::UnindentClassBody (bool usesTabs, int tabSize, int mode)
{
    int first = 0, last = -1;
    if (! SourcePaneIndent::IsValidTabSize (tabSize) || ! FindClassBody (first, last))
        return;

    const auto unit = SourcePaneIndent::Unit (usesTabs, tabSize);
    ReindentLines (first, last, mode == 2, [&unit] (const juce::String& text)
    {
        // Takes off at most one unit, and only a complete one: with a unit of four spaces, a line
        // starting with two spaces or with a tab stays as it is.
        return text.startsWith (unit) ? text.substring (unit.length()) : text;
    });
}

void CSourcePane::ConvertLeadingSpacesToTabs (int tabSize)
{
    if (! SourcePaneIndent::IsValidTabSize (tabSize))
        return;

    ReindentLines (0, std::numeric_limits<int>::max(), false, [tabSize] (const juce::String& text)
    {
        const int n = SourcePaneIndent::CountLeading (text, ' ');
        if (n == 0)
            return text;
        // Spaces that do not fill a tab are kept: 10 spaces at size 4 become two tabs and two
        // spaces.
        return juce::String::repeatedString ("\t", n / tabSize) + juce::String::repeatedString (" ", n % tabSize)
             + text.substring (n);
    });
}

void CSourcePane::ConvertLeadingTabsToSpaces (int tabSize, int mode)
{
    if (! SourcePaneIndent::IsValidTabSize (tabSize))
        return;

    ReindentLines (0, std::numeric_limits<int>::max(), mode == 2, [tabSize] (const juce::String& text)
    {
        const int t = SourcePaneIndent::CountLeading (text, '\t');
        if (t == 0)
            return text;
        // Only the tabs at the very start are replaced: two tabs and a space at size 4 become nine
        // spaces.
        return juce::String::repeatedString (" ", t * tabSize) + text.substring (t);
    });
}

void CSourcePane::ChangeIndentWidth (int oldSize, int newSize, int mode)
{
    // A stored size below 1 can only come from a hand-edited file; the lines
    // then stay as they are rather than being divided by it.
    if (oldSize < 1 || newSize < 1 || oldSize == newSize)
        return;

    ReindentLines (0, std::numeric_limits<int>::max(), mode == 2, [oldSize, newSize] (const juce::String& text)
    {
        const int n = SourcePaneIndent::CountLeading (text, ' ');
        if (n == 0)
            return text;
        // Whole levels are rescaled and the rest is kept: 10 spaces from width 4 to 2 are two
        // levels and 2 over, so 2 * 2 + 2 = 6.
        return juce::String::repeatedString (" ", (n / oldSize) * newSize + n % oldSize) + text.substring (n);
    });
}

//==============================================================================
void CSourcePane::SetCodeEditorUsesTabs (bool usesTabs, bool convert)
{
    // Kept before the overwrite, because the conversion below runs only if the setting really
    // changed.
    const bool previous = bEditorsUseTabs;
    bEditorsUseTabs = usesTabs;

    // Each open editor keeps its own width; only the choice between inserting tabs and inserting
    // spaces changes.
    for (auto* editor : editorTabs)
        if (auto* component = editor->GetEditorComponent())
            component->setTabSize (component->getTabSize(), ! usesTabs);

    auto* editor = GetModuleSourceEditor();
    if (! convert || previous == usesTabs || editor == nullptr)
        return;

    if (usesTabs)
        ConvertLeadingSpacesToTabs (editor->GetCodeEditorTabSize());
    else
        ConvertLeadingTabsToSpaces (editor->GetCodeEditorTabSize(), 0);
}

void CSourcePane::SetCodeEditorTabSize (int tabSize, bool convert)
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr || ! SourcePaneIndent::IsValidTabSize (tabSize))
        return;

    // Read before the loop below sets the new width, since ChangeIndentWidth needs both.
    const int oldSize = editor->GetCodeEditorTabSize();
    for (auto* tab : editorTabs)
        if (auto* component = tab->GetEditorComponent())
            component->setTabSize (tabSize, component->areSpacesInsertedForTabs());

    // A source indented with tabs needs no rewriting, as its tabs simply show at the new width.
    if (convert && oldSize != tabSize && ! editor->GetCodeEditorUsesTabs() && oldSize > 0)
        ChangeIndentWidth (oldSize, tabSize, 0);
}

void CSourcePane::SetCodeEditorIndentClass (bool indentClass, bool reformat)
{
    auto* server = GetGlobalsServer();
    // Read before bIndentClass is overwritten. The server's value takes precedence over the pane's
    // own, so a server that already holds the new value means the body is not moved.
    const bool stored = server != nullptr ? server->GetCodeEditorIndentClass() : bIndentClass;
    bIndentClass = indentClass;
    if (! reformat || indentClass == stored)
        return;

    if (indentClass)
        IndentClassBody (bEditorsUseTabs, GetCodeEditorTabSize(), 0);
    else
        UnindentClassBody (bEditorsUseTabs, GetCodeEditorTabSize(), 0);
}

//==============================================================================
void CSourcePane::OnProjectLoaded()
{
    // The tab settings stored with the project are not applied to its text:
    // an open never changes a character the author wrote. The designer's own
    // preferences govern how tabs show and how new lines are indented.
    if (GetFollowedModule() == nullptr)
        return;

    bProjectLoaded = true;
    if (auto* editor = GetModuleSourceEditor())
        if (auto* component = editor->GetEditorComponent())
        {
            component->ScrollToShowLine (juce::jmax (0, editor->GetDocument().getNumLines() - 1));
            component->ScrollToShowLine (0);
            component->repaint();
        }

    // Hands a copy of the text to the parser thread, so the outline is filled later and not when
    // this returns.
    ProjectLoadedIntoEditors();
    repaint();
}
