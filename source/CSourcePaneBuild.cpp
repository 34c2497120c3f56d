// The pane's side of building: its requests, the texts it hands the compile
// pipeline, the notices it passes to its listeners, and the jump from a
// compiler message to its line.

#include "source/CSourcePane.h"

CBuildPipeline& CSourcePane::GetBuildPipeline()
{
    if (buildPipeline == nullptr)
        buildPipeline = std::make_unique<CBuildPipeline> (*this, GetGlobalsServer());
    return *buildPipeline;
}

void CSourcePane::QueueCompile (bool debug, bool background)
{
    GetBuildPipeline().QueueCompile (debug, background);
}

void CSourcePane::ProbeJavaVersions()
{
    GetBuildPipeline().ProbeJavaVersions();
}

juce::String CSourcePane::GetModuleJarPath()
{
    return GetBuildPipeline().GetModuleJarPath();
}

juce::String CSourcePane::GetCompileSourceFile()
{
    return GetBuildPipeline().GetCompileSourceFile();
}

void CSourcePane::DeleteCompileFolder()
{
    // The breakpoints of anonymous classes are placed by what these classes
    // say of their lines, after their files have gone.
    auto read = ReadCompiledClassLines();
    if (! read.isEmpty())
        builtClassLines = std::move (read);
    GetBuildPipeline().ClearCompileTempFolder();
}

juce::Array<TClassFileLines> CSourcePane::ReadCompiledClassLines()
{
    auto& pipeline = GetBuildPipeline();
    const auto folder = pipeline.GetCompileTempFolder();
    // Without a compile folder of its own the build writes into the
    // temporary folder itself, whose other files are not the module's.
    if (folder.isEmpty() || juce::File (folder) == juce::File (pipeline.GetTempFolder()))
        return {};
    return ReadClassLinesBelow (juce::File (folder));
}

juce::String CSourcePane::GetBuildSourceText()
{
    return GetModuleSourceText();
}

juce::Array<CBuildPipeline::Host::TExtraSource> CSourcePane::GetBuildExtraSources()
{
    juce::Array<TExtraSource> extras;
    for (auto* editor : editorTabs)
        if (editor != nullptr && editor->editorId != moduleSourceId)
            extras.add ({ editor->tabName, editor->GetDocument().getAllContent() });
    return extras;
}

bool CSourcePane::HasEditorTabs()
{
    return ! editorTabs.isEmpty();
}

void CSourcePane::BuildCompileStarting()
{
    CallPaneListeners ([] (Listener& l) { l.CompileStarting(); });
}

void CSourcePane::BuildFinished (bool success, const juce::String& jarPath)
{
    CallPaneListeners ([&] (Listener& l) { l.BuildFinished (success, jarPath); });
}

void CSourcePane::BuildOutput (const juce::String& text)
{
    CallPaneListeners ([&] (Listener& l) { l.CompilerOutput (text); });
}

//==============================================================================
void CSourcePane::SelectSourceTab (CCodeEditor* editor, bool grabFocus)
{
    if (editor == nullptr || ! editorTabs.contains (editor))
        return;

    for (auto* tab : editorTabs)
        if (tab != editor)
            tab->setVisible (false);
    const bool changedTab = activeEditor != editor;
    activeEditor = editor;
    editor->setVisible (true);
    editor->toFront (grabFocus);
    if (tabChooser.getSelectedId() != editor->tabIndex)
        tabChooser.setSelectedId (editor->tabIndex, juce::dontSendNotification);
    if (changedTab)
        RefreshBrowseInfo (editor, false);
    HighlightOutlineAtCaret();
    resized();
}

void CSourcePane::GoToMessageLocation (int row, const juce::Uuid& rowId, const juce::String& rowText)
{
    juce::ignoreUnused (rowId);
    auto compileFile = GetCompileSourceFile();

    // Which tab a text names, and under which path: the module source under
    // its compiled file, an extra file under the copy the last build made.
    auto findTab = [&] (const juce::String& text, juce::String& matchedPath) -> CCodeEditor*
    {
        if (compileFile.isNotEmpty() && text.startsWith (compileFile + ":"))
        {
            matchedPath = compileFile;
            return GetModuleSourceEditor();
        }
        auto compileFolder = juce::File (compileFile).getParentDirectory();
        for (auto* editor : editorTabs)
        {
            if (editor == nullptr || editor->editorId == moduleSourceId || compileFile.isEmpty())
                continue;
            auto name = CBuildPipeline::SafeFileNameOf (editor->tabName);
            if (name.isEmpty())
                continue;
            auto path = compileFolder.getChildFile (name).getFullPathName();
            if (text.startsWith (path + ":"))
            {
                matchedPath = path;
                return editor;
            }
        }
        return nullptr;
    };

    CCodeEditor* tab = nullptr;
    juce::String matchedPath, matchedText;
    for (int back = 0; back < 3 && tab == nullptr; ++back)
    {
        matchedText = back == 0 ? rowText : GetOutputItemText (row - back);
        tab = findTab (matchedText, matchedPath);
    }
    if (tab == nullptr)
        return;

    auto rest = matchedText.fromFirstOccurrenceOf (matchedPath + ":", false, false);
    auto number = rest.upToFirstOccurrenceOf (":", false, false);
    if (number.isEmpty() || ! number.containsOnly ("0123456789"))
        return;
    auto line = number.getIntValue() - 1;
    if (line < 0)
        return;

    if (tab != activeEditor)
        SelectSourceTab (tab, true);
    if (auto* component = tab->GetEditorComponent())
    {
        component->GoToLine (line);
        component->ScrollToShowLine (line);
    }
}
