// The tabs of the project's extra Java files: created from the module's
// records, kept sorted after the module source, and handing their text and
// breakpoints back to the records.

#include "source/CSourcePane.h"
#include "platform/Utf8Text.h"
#include "designer/module/ModuleKeys.h"
#include "ui/helpers/FileNameHelpers.h"

namespace
{
    // These strings are the names under which the records hold their data; changing one would
    // leave existing file names or breakpoints unread.
    const juce::Identifier extraFileNameKey ("extra-file file name");
    const juce::Identifier breakpointsKey ("extra file breakpoints");
    const juce::Identifier breakpointType ("a breakpoint");
    const juce::Identifier lineNumberKey ("line number");
    const juce::Identifier lineTextKey ("line text");

    juce::Uuid RecordId (const juce::ValueTree& record)
    {
        return juce::Uuid (record[ModuleKeys::extraFileUUID].toString());
    }

    // The stored text: bytes as the dialogs keep them, or text.
    juce::String RecordText (const juce::ValueTree& record)
    {
        const auto& value = record[ExtraFileIds::buffer];
        if (auto* block = value.getBinaryData())
            return Utf8Text::Replacing (block->getData(), block->getSize());
        return value.toString();
    }

    bool ListHasId (const juce::ValueTree& list, const juce::Uuid& id)
    {
        // Compares IDs and not names, so a renamed file still counts as the same record.
        for (const auto& record : list)
            if (RecordId (record) == id)
                return true;
        return false;
    }
}

CCodeEditor* CSourcePane::FindEditorByUuid (const juce::Uuid& id) const
{
    // The module source has an ID as well and can be the result; callers that deal with extra
    // files only check for moduleSourceId.
    for (auto* editor : editorTabs)
        if (editor != nullptr && editor->editorId == id)
            return editor;
    return nullptr;
}

bool CSourcePane::CreateExtraFileTab (const juce::ValueTree& record)
{
    auto id = RecordId (record);
    // One tab per ID: a second request leaves the existing tab and its edits alone and reports
    // that nothing was created.
    if (FindEditorByUuid (id) != nullptr)
        return false;
    auto fileName = record[extraFileNameKey].toString();
    if (fileName.isEmpty())
        return false;

    // Must reach the insertion into editorTabs below, as that list is where the other methods look
    // for it.
    auto* editor = new CCodeEditor (GetGlobalsServer());
    editor->AddListener (this);
    editor->editorId = id;
    auto font = GetCodeEditorFont();
    editor->SetFontName (font.getTypefaceName());
    editor->SetFontHeight (font.getHeight());
    if (auto* component = editor->GetEditorComponent())
        component->setTabSize (GetCodeEditorTabSize(), ! GetCodeEditorUsesTabs());

    auto text = RecordText (record);
    editor->ReplaceAllText (text, false);
    // Read back from the document instead of using the record's text, so a change made by loading
    // itself does not count as an edit in IsExtraFileTabEdited.
    extraTabOpenedText[id.toString()] = editor->GetDocument().getAllContent();

    auto path = ResolveExtraFilePath (record, GetProjectsFolder());
    if (path.isNotEmpty() && juce::File (path).existsAsFile())
        editor->SetWatchedFile (path);

    GetBody().addAndMakeVisible (editor);
    // Attached after the text is loaded, so undo does not step back to an empty file.
    editor->document.SetExternalUndoManager (GetUndoManager (false));
    if (activeEditor != nullptr)
        editor->setBounds (activeEditor->getBounds());
    editor->toBack();
    // With another editor showing, the new tab stays hidden behind it until it is selected.
    editor->setVisible (activeEditor == nullptr);

    // Serves as the item ID in the tab chooser and is independent of the position in editorTabs,
    // which shifts with sorting.
    editor->tabIndex = nextTabNumber++;
    editor->tabName = fileName;

    // Only a breakpoint whose line still reads as stored comes back; the
    // stored text may end as its line ended when it was saved.
    auto& document = editor->GetDocument();
    for (const auto& stored : record.getChildWithName (breakpointsKey))
    {
        if (! stored.hasProperty (lineNumberKey) || ! stored.hasProperty (lineTextKey))
            continue;
        int line = stored[lineNumberKey];
        if (line >= 0 && line < document.getNumLines()
            && document.getLine (line).trimCharactersAtEnd ("\r\n")
                   == stored[lineTextKey].toString().trimCharactersAtEnd ("\r\n"))
            document.SetBreakpoint (line, true);
    }

    // Finds the sorted place, ignoring case. Position 0 belongs to the module source, so the
    // search starts at 1: "beta" goes between "Alpha" and "Delta" at index 2. A name equal to an
    // existing one lands after it.
    int insertAt = editorTabs.size();
    for (int i = 1; i < editorTabs.size(); ++i)
        if (editorTabs[i]->tabName.compareIgnoreCase (fileName) > 0)
        {
            insertAt = i;
            break;
        }
    editorTabs.insert (insertAt, editor);

    if (tabChooser.indexOfItemId (editor->tabIndex) < 0)
        RebuildTabChooser();
    return true;
}

void CSourcePane::AddExtraFileTabs (const juce::ValueTree& extraJavaFiles)
{
    bool created = false;
    // The call must stand on the left: with created first, the short circuit would skip every
    // record after the first success.
    for (const auto& record : extraJavaFiles)
        created = CreateExtraFileTab (record) || created;
    if (created)
    {
        tabChooser.setVisible (true);
        resized();
    }
}

void CSourcePane::OpenExtraFileTab (const juce::ValueTree& record)
{
    if (FindEditorByUuid (RecordId (record)) != nullptr)
        return;
    CreateExtraFileTab (record);
    RebuildTabChooser();
    // The chooser is of use only when there is a second tab to switch to.
    if (editorTabs.size() >= 2)
    {
        tabChooser.setVisible (true);
        resized();
    }
}

void CSourcePane::RemoveTabOf (const juce::Uuid& id)
{
    auto* editor = FindEditorByUuid (id);
    if (editor == nullptr || editor->editorId == moduleSourceId)
        return;
    // The module source is selected before the removal, so activeEditor does not go on pointing to
    // the removed editor.
    if (editor == activeEditor)
        SelectSourceTab (GetModuleSourceEditor(), false);
    editor->RemoveListener (this);
    extraTabOpenedText.erase (id.toString());
    // Comes last, since the editor is still used above. The chooser still lists the tab
    // afterwards; callers rebuild it, once for several removals.
    editorTabs.removeObject (editor);
}

void CSourcePane::RemoveExtraFileTab (const juce::ValueTree& record)
{
    // The parser has to stop reading before an editor it may be working on is removed.
    StopParserReading (10000);
    auto id = RecordId (record);
    if (FindEditorByUuid (id) == nullptr)
        return;
    RemoveTabOf (id);
    RebuildTabChooser();
    if (editorTabs.size() == 1)
    {
        tabChooser.setVisible (false);
        resized();
    }
}

void CSourcePane::UpdateExtraFileTabs (const juce::ValueTree& oldList, const juce::ValueTree& newList)
{
    StopParserReading (10000);
    const int before = editorTabs.size();
    bool removed = false;
    for (int i = oldList.getNumChildren(); --i >= 0;)
    {
        auto id = RecordId (oldList.getChild (i));
        // With old records A and B and new ones B and C, A's tab goes, B's stays with its edits
        // and C's is created further down.
        if (! ListHasId (newList, id) && FindEditorByUuid (id) != nullptr)
        {
            RemoveTabOf (id);
            removed = true;
        }
    }
    if (removed)
        RebuildTabChooser();

    for (const auto& record : newList)
        if (! ListHasId (oldList, RecordId (record)))
            CreateExtraFileTab (record);

    const int after = editorTabs.size();
    // Acts only when the tab count crosses between one and two: going from 1 to 3 shows the
    // chooser, going from 2 to 4 changes nothing.
    if ((before <= 1) != (after <= 1))
    {
        tabChooser.setVisible (after >= 2);
        resized();
    }
}

juce::String CSourcePane::GetExtraFileText (const juce::Uuid& extraFileId)
{
    auto* editor = FindEditorByUuid (extraFileId);
    // An empty result can mean an empty file or no such tab.
    return editor != nullptr ? editor->GetDocument().getAllContent() : juce::String();
}

bool CSourcePane::IsExtraFileTabEdited (const juce::Uuid& extraFileId)
{
    auto* editor = FindEditorByUuid (extraFileId);
    if (editor == nullptr || editor->editorId == moduleSourceId)
        return false;
    auto opened = extraTabOpenedText.find (extraFileId.toString());
    // Compares whole texts, so an edit that was taken back reads as unedited. A tab without a
    // remembered text counts as edited.
    return opened == extraTabOpenedText.end() || opened->second != editor->GetDocument().getAllContent();
}

void CSourcePane::SetExtraFileBreakpoints (juce::ValueTree& extraJavaFiles)
{
    // The copy shares its data with the tree's child, so changes to record reach extraJavaFiles.
    for (auto record : extraJavaFiles)
    {
        auto* editor = FindEditorByUuid (RecordId (record));
        // A record without an open tab keeps the breakpoints it already has.
        if (editor == nullptr || editor->editorId == moduleSourceId)
            continue;

        auto breakpoints = record.getChildWithName (breakpointsKey);
        if (! breakpoints.isValid())
        {
            breakpoints = juce::ValueTree (breakpointsKey);
            // Passing no undo manager keeps these updates out of the undo history.
            record.appendChild (breakpoints, nullptr);
        }
        else
        {
            // The list is rebuilt from the document, so breakpoints removed in the editor vanish
            // from the record too.
            breakpoints.removeAllChildren (nullptr);
        }

        auto& document = editor->GetDocument();
        for (int line = 0; line < document.getNumLines(); ++line)
        {
            if (! document.HasBreakpoint (line))
                continue;
            juce::ValueTree stored (breakpointType);
            stored.setProperty (lineNumberKey, line, nullptr);
            // The text is kept next to the number so that CreateExtraFileTab can tell whether the
            // line is still the same.
            stored.setProperty (lineTextKey, document.getLine (line).trimCharactersAtEnd ("\r\n"), nullptr);
            breakpoints.appendChild (stored, nullptr);
        }
    }
}

void CSourcePane::RebuildTabChooser()
{
    tabChooser.clear (juce::dontSendNotification);
    for (auto* editor : editorTabs)
        if (editor != nullptr && editor->tabName.isNotEmpty() && editor->tabIndex != 0)
            tabChooser.addItem (editor->tabName, editor->tabIndex);

    auto* shown = activeEditor != nullptr ? activeEditor : GetModuleSourceEditor();
    // The notification is asynchronous, so the chooser's listeners react after the caller has
    // finished changing the tabs.
    if (shown != nullptr)
        tabChooser.setSelectedId (shown->tabIndex, juce::sendNotificationAsync);
}
