#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/ModuleSourceTags.h"
#include "editor/COmbrixCodeEditorComponent.h"

namespace Tags = ModuleSourceTags;

namespace
{
bool SameSections (const juce::Array<TUserSection>& a, const juce::Array<TUserSection>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.getReference (i).beginKey != b.getReference (i).beginKey
            || a.getReference (i).lines != b.getReference (i).lines
            || a.getReference (i).loneCarriageReturnLines != b.getReference (i).loneCarriageReturnLines)
            return false;
    return true;
}

//==============================================================================
// The marker lines of an exported file, as the designer writes them: each
// section's start line, the author's lines, its end line, then generated
// lines (which never begin with a marker) up to the next section's start
// line, in the order of the import table.

constexpr int numMarkerRows = (int) std::size (UserSections::importTable);

struct TMarkerLines
{
    int start = -1, end = -1;
};

// Which marker a line begins with, after its leading blanks and tabs.
struct TMarkerKind
{
    int startOf = -1, endOf = -1; // row indexes, -1 for none

    bool IsMarker() const noexcept { return startOf >= 0 || endOf >= 0; }
};

TMarkerKind KindOfLine (const juce::String& text)
{
    const auto trimmed = text.trimCharactersAtStart (" \t");
    TMarkerKind kind;
    if (! trimmed.startsWith ("//["))
        return kind;
    for (int row = 0; row < numMarkerRows; ++row)
    {
        if (trimmed.startsWith (UserSections::importTable[row].startMarker))
            kind.startOf = row;
        else if (trimmed.startsWith (UserSections::importTable[row].endMarker))
            kind.endOf = row;
    }
    return kind;
}

// Whether the section after the one of `row` may start with a line that
// starts the section of `nextStart`: the next row's, or the one after it
// when the next is optional (a module that cannot be bypassed is exported
// without the bypass section).
bool FollowsInOrder (int row, int nextStart)
{
    if (nextStart == row + 1)
        return true;
    return nextStart == row + 2 && ! UserSections::importTable[row + 1].required;
}

// Finds every section's marker lines in the order the designer writes them.
// A line that begins with a section's end marker ends the section only when
// the next marker line after it starts the following section (for the last
// section: when no marker line follows), so that an author's line that
// begins with a marker's text stays one of the section's lines. False when
// the text does not have that order; an optional section that is absent
// gets no lines (-1).
bool FindMarkersInWrittenOrder (const COmbrixCodeDocument& text, juce::Array<TMarkerLines>& found)
{
    const int numLines = text.getNumLines();
    juce::Array<TMarkerKind> kinds;
    kinds.resize (numLines);
    for (int i = 0; i < numLines; ++i)
        kinds.setUnchecked (i, KindOfLine (text.getLine (i)));

    juce::Array<int> nextMarker; // the first marker line after each line, -1 for none
    nextMarker.insertMultiple (0, -1, numLines);
    for (int i = numLines - 2; i >= 0; --i)
        nextMarker.setUnchecked (i, kinds.getReference (i + 1).IsMarker() ? i + 1 : nextMarker[i + 1]);

    auto firstStart = [&] (int row, int from, int before)
    {
        for (int i = from; i < before; ++i)
            if (kinds.getReference (i).startOf == row)
                return i;
        return -1;
    };

    found.clearQuick();
    int from = 0;
    for (int row = 0; row < numMarkerRows; ++row)
    {
        const bool optional = ! UserSections::importTable[row].required;
        int before = numLines;
        if (optional && row + 1 < numMarkerRows)
        {
            const int next = firstStart (row + 1, from, numLines);
            before = next >= 0 ? next : numLines;
        }

        TMarkerLines lines;
        lines.start = firstStart (row, from, before);
        if (lines.start < 0)
        {
            if (! optional)
                return false;
            found.add (lines);
            continue;
        }

        // The designer writes the end marker alone on its line: such a line
        // wins over one with more text after the marker.
        const bool last = row == numMarkerRows - 1;
        const juce::String endMarker (UserSections::importTable[row].endMarker);
        int firstAlone = -1, firstAny = -1;
        for (int i = lines.start + 1; i < numLines && firstAlone < 0; ++i)
        {
            if (kinds.getReference (i).endOf != row)
                continue;
            const int next = nextMarker[i];
            if (! (last ? next < 0 : (next >= 0 && FollowsInOrder (row, kinds.getReference (next).startOf))))
                continue;
            if (firstAny < 0)
                firstAny = i;
            if (text.getLine (i).trim() == endMarker)
                firstAlone = i;
        }
        lines.end = firstAlone >= 0 ? firstAlone : firstAny;
        if (lines.end < 0)
            return false;

        found.add (lines);
        from = lines.end + 1;
    }
    return true;
}

// The whole module source before and after an import, so that one undo
// step takes the import back. The document's own text steps cannot span a
// regeneration (they are retired by it), so the step swaps whole states:
// text, tags, read-only flags and breakpoints.
class CSourceImportAction : public juce::UndoableAction
{
public:
    struct TState
    {
        juce::String text;
        juce::ValueTree lineInfo;
    };

    static TState Take (CCodeEditor& editor)
    {
        TState state { editor.GetDocument().getAllContent(), juce::ValueTree ("line properties") };
        editor.GetDocument().WriteLineInfo (state.lineInfo);
        return state;
    }

    CSourceImportAction (CCodeEditor& codeEditor, TState beforeImport, TState afterImport)
        : editor (&codeEditor), before (std::move (beforeImport)), after (std::move (afterImport))
    {
    }

    bool perform() override
    {
        // The import itself already wrote the new text.
        if (std::exchange (firstPerform, false))
            return true;
        Apply (after);
        return true;
    }

    bool undo() override
    {
        Apply (before);
        return true;
    }

    int getSizeInUnits() override { return (before.text.length() + after.text.length()) / 16 + 1; }

private:
    void Apply (const TState& state)
    {
        if (editor == nullptr)
            return;
        const int firstVisible = editor->GetFirstVisibleLine();
        editor->ReplaceAllText (state.text, false);
        editor->GetDocument().ReadLineInfo (state.lineInfo);
        editor->ScrollToLine (firstVisible);
    }

    juce::Component::SafePointer<CCodeEditor> editor;
    TState before, after;
    bool firstPerform = true;
};
}

//==============================================================================
namespace
{
// Every section's head line (the first line tagged so) in one walk over the
// lines, which a module of many controls makes long; then each head's run of
// editable lines after it. `Lines` answers for one line its tag id (null when
// untagged), whether it is read-only or holds a breakpoint, and its text with
// its break.
template <typename Lines>
void CollectSections (juce::Array<TUserSection>& sections, const Lines& source)
{
    const int numLines = source.NumLines();
    constexpr int numTags = (int) std::size (UserSections::collectOrder);
    int heads[numTags];
    std::fill (std::begin (heads), std::end (heads), -1);
    int headsMissing = numTags;
    for (int i = 0; i < numLines && headsMissing > 0; ++i)
    {
        const auto* id = source.TagId (i);
        if (id == nullptr || ! id->isString())
            continue;
        const auto text = id->toString();
        for (int t = 0; t < numTags; ++t)
            if (heads[t] < 0 && text == UserSections::collectOrder[t])
            {
                heads[t] = i;
                --headsMissing;
                break;
            }
    }

    for (int t = 0; t < numTags; ++t)
    {
        const auto* tag = UserSections::collectOrder[t];
        const int head = heads[t];
        if (head < 0)
            continue;

        TUserSection section;
        section.beginKey = tag;
        for (int i = head + 1; i < numLines && ! source.IsReadOnly (i); ++i)
        {
            if (source.HasBreakpoint (i))
                section.breakpointLines.add (section.lines.size());
            section.AddDocumentLine (source.TextWithBreak (i));
        }

        if (section.HasNonBlankLine())
            sections.add (section);
    }
}

struct TDocumentLines
{
    const COmbrixCodeDocument& document;

    int NumLines() const { return document.getNumLines(); }
    const juce::var* TagId (int i) const
    {
        const auto* record = document.GetLineRecord (i);
        return record->IsTagged() ? record->lineProperties.getPropertyPointer (Tags::id) : nullptr;
    }
    bool IsReadOnly (int i) const { return document.IsLineReadOnly (i); }
    bool HasBreakpoint (int i) const { return document.HasBreakpoint (i); }
    juce::String TextWithBreak (int i) const { return document.getLine (i); }
};

// Stored lines with their marks, read as the document would hold them once
// it had taken both. Lines without a carriage return only, so that each
// line's text is the stored line and the document's break after it.
struct TStoredLines
{
    const juce::StringArray& lines;
    const CEditableModule::TStoredLineMarks& marks;

    int NumLines() const { return lines.size(); }
    const juce::var* TagId (int i) const { return marks.tagIds[(size_t) i]; }
    bool IsReadOnly (int i) const { return marks.readOnly[(size_t) i] != 0; }
    bool HasBreakpoint (int i) const { return marks.breakpoint[(size_t) i] != 0; }
    juce::String TextWithBreak (int i) const { return lines[i]; }
};

// What the document would take from the line information, node by node.
CEditableModule::TStoredLineMarks MarksOfLineInfo (const juce::StringArray& lines, const juce::ValueTree& lineInfo)
{
    CEditableModule::TStoredLineMarks marks (lines.size());
    for (const auto& node : lineInfo)
    {
        const auto* number = node.getPropertyPointer (LineInfoKeys::lineNumberKey);
        const bool tagged = node.getNumChildren() > 0;
        marks.Take (number != nullptr ? (int) *number : -1, node.getProperty (LineInfoKeys::readOnlyKey),
                    node.getProperty (LineInfoKeys::breakpointKey), tagged,
                    tagged ? node.getChild (0).getPropertyPointer (Tags::id) : nullptr);
    }
    return marks;
}
}

void CEditableModule::CollectUserSections (juce::Array<TUserSection>& sections, CCodeEditor* editor)
{
    sections.clearQuick();
    if (editor != nullptr)
        CollectSections (sections, TDocumentLines { editor->GetDocument() });
}

void CEditableModule::CollectStoredUserSections (juce::Array<TUserSection>& sections, const juce::StringArray& lines,
                                                 const juce::ValueTree& lineInfo)
{
    CollectStoredUserSections (sections, lines, MarksOfLineInfo (lines, lineInfo));
}

void CEditableModule::CollectStoredUserSections (juce::Array<TUserSection>& sections, const juce::StringArray& lines,
                                                 const TStoredLineMarks& marks)
{
    sections.clearQuick();
    if (marks.tagIds.size() == (size_t) lines.size())
        CollectSections (sections, TStoredLines { lines, marks });
}

bool CEditableModule::InsertUserSection (CCodeEditor* editor, const juce::Array<TUserSection>& sections,
                                         const juce::String& tag)
{
    const auto* section = UserSections::Find (sections, tag);
    if (section == nullptr || editor == nullptr)
        return false;

    auto& document = editor->GetDocument();
    for (int i = 0; i < section->lines.size(); ++i)
    {
        // With the author's own line break: a CR stays where he had one.
        const int line = document.InsertLine (section->LineWithBreak (i), -1, false, {}, false);
        document.SetBreakpoint (line, section->breakpointLines.contains (i));
    }
    return true;
}

void CEditableModule::RegenerateSourceKeepingUserCode (CCodeEditor* source, CCodeEditor* target, bool withMarkers)
{
    if (target == nullptr)
        target = GetModuleCodeEditor();
    if (target == nullptr)
        return;
    if (source == nullptr)
        source = GetModuleCodeEditor();
    if (source == nullptr)
        return;

    juce::Array<TUserSection> sections;
    CollectUserSections (sections, source);
    TakeSectionsForRegeneration (sections, source == GetModuleCodeEditor(), withMarkers);

    // The module code editor is shown, parsed and listened to: it takes the
    // whole class in one edit rather than line by line as it is written.
    if (target == GetModuleCodeEditor())
    {
        CCodeEditor generated (GetGlobalsServer());
        if (auto* view = generated.GetEditorComponent())
            view->StopFollowingDocument();
        GenerateModuleSource (&generated, &sections, withMarkers);
        target->ReplaceAllLines (generated.GetDocument());
        return;
    }

    target->ReplaceAllText ({}, false);
    GenerateModuleSource (target, &sections, withMarkers);
}

//==============================================================================
// Import of an exported source file

void CEditableModule::ReportImportFailure (const juce::File& file, const juce::String& reason, const juce::String& marker)
{
    lastImportError = "Can't import source from file \"" + file.getFullPathName() + "\", " + reason + " \"" + marker + "\"";
    LogLine (lastImportError);
    if (moduleTree[ModuleKeys::sourceFileWriteDate].toString().isNotEmpty())
        PostOutputPaneMessage (lastImportError);
}

bool CEditableModule::ImportSectionsFromText (const juce::String& text, const juce::File& file,
                                              juce::Array<TUserSection>& imported)
{
    COmbrixCodeDocument scratch;
    scratch.replaceAllContent (text, false);

    juce::Array<TUserSection> current;
    CollectUserSections (current, GetModuleCodeEditor());

    // A file in the order the designer writes is read by that order, so that
    // no author line is taken for a marker; any other file (sections moved or
    // markers missing) is read marker by marker from the top, as it always was.
    juce::Array<TMarkerLines> ordered;
    const bool inWrittenOrder = FindMarkersInWrittenOrder (scratch, ordered);

    for (int rowIndex = 0; rowIndex < numMarkerRows; ++rowIndex)
    {
        const auto& row = UserSections::importTable[rowIndex];
        const bool isBypassRow = juce::String (row.tag) == UserSections::bypassTag;

        const int start = inWrittenOrder ? ordered[rowIndex].start : scratch.FindLineStartingWith (row.startMarker);
        if (start < 0)
        {
            if (row.required)
            {
                ReportImportFailure (file, "missing marker tag", row.startMarker);
                return false;
            }
            if (isBypassRow)
                imported.add (bypassedSampleCode);
            continue;
        }

        const int end = inWrittenOrder ? ordered[rowIndex].end : scratch.FindLineStartingWith (row.endMarker);
        if (end < 0)
        {
            if (row.required)
            {
                ReportImportFailure (file, "missing marker tag", row.endMarker);
                return false;
            }
            continue;
        }
        if (end <= start)
        {
            if (row.required)
            {
                ReportImportFailure (file, "invalid marker tag set", row.startMarker);
                return false;
            }
            continue;
        }

        TUserSection section;
        section.beginKey = row.tag;
        for (int i = start + 1; i < end; ++i)
            section.AddExportedLine (scratch.getLine (i));

        if (const auto* known = UserSections::Find (current, row.tag))
            if (! known->breakpointLines.isEmpty())
                section.breakpointLines = known->breakpointLines;

        if (! section.lines.isEmpty())
            imported.add (section);
        if (isBypassRow)
            bypassedSampleCode = section;
    }
    return true;
}

bool CEditableModule::ImportSourceFile (const juce::File& file)
{
    const auto text = file.existsAsFile() ? file.loadFileAsString() : juce::String();
    auto* editor = GetModuleCodeEditor();
    const int firstVisible = editor != nullptr ? editor->GetFirstVisibleLine() : 0;

    juce::Array<TUserSection> imported;
    if (! ImportSectionsFromText (text, file, imported))
        return false;
    lastImportError.clear();

    if (editor == nullptr)
        return true;

    // One undoable step that leaves the rest of the designer's history alone.
    auto before = CSourceImportAction::Take (*editor);
    editor->ReplaceAllText ({}, false);
    GenerateModuleSource (editor, &imported, false);
    auto after = CSourceImportAction::Take (*editor);
    editor->ScrollToLine (firstVisible);

    juce::Array<TUserSection> nowInEditor;
    CollectUserSections (nowInEditor, editor);
    RememberExportedSections (nowInEditor);

    if (auto* undoManager = CGlobalsClient::GetUndoManager (true))
    {
        if (auto* services = GetGlobalsServer())
            services->BeginUndoTransaction (Translate ("module.importSource"));
        undoManager->perform (new CSourceImportAction (*editor, std::move (before), std::move (after)));
    }
    return true;
}

void CEditableModule::ImportSourceIfChanged()
{
    auto* services = GetGlobalsServer();
    const auto stored = moduleTree[ModuleKeys::sourceFileWriteDate].toString();
    if (services == nullptr || ! services->GetAutoImportModuleSource() || stored.isEmpty())
        return;

    const auto path = services->GetModuleSourceExportPath();
    if (path.isEmpty())
        return;
    const juce::File file (path);
    // Only a file: a pipe or a device put there is never read.
    const auto onDisk = FileContent::DigestOf (file);
    if (onDisk.isEmpty())
        return;

    // Changed when it holds other bytes than this designer last wrote or
    // read: a file time is kept by an edit within the same second and set
    // back by a copy. A project saved before its content was recorded has
    // only the time to go by.
    const auto known = moduleTree[ModuleKeys::sourceFileContent].toString();
    if (known.isNotEmpty() ? onDisk == known
                           : file.getLastModificationTime().toMilliseconds() <= ModuleKeys::ReadSourceFileWriteDate (stored))
        return;

    // The exported file changed outside; when the designer's sections changed
    // as well, the import would drop those edits, so the author decides.
    bool import = true;
    if (DesignerSectionsChangedSinceExport())
        import = CDesignerPrompts::Get().AskYesNo (
            Translate ("module.importChangedSource.title"),
            Translate ("module.importChangedSource.body") + "\n\n" + file.getFullPathName());

    if (import)
        ImportSourceFile (file);

    // Stored also after a failed or declined import, so that the same file is
    // not tried again until it changes; the author has seen this file, so a
    // save replaces it unasked.
    const auto written = file.getLastModificationTime().toMilliseconds();
    moduleTree.setProperty (ModuleKeys::sourceFileWriteDate, juce::String (written), nullptr);
    moduleTree.setProperty (ModuleKeys::sourceFileContent, FileContent::DigestOf (file), nullptr);
    sourceFileStamp = TFileStamp::Take (file);
}

void CEditableModule::CheckSourceBesideProjectOnOpen (const juce::File& project)
{
    const auto file = GetSourceFileBesideProject (project.getFullPathName());
    sourceFileStamp = TFileStamp::Absent (file);
    if (file == juce::File() || ! file.existsAsFile())
        return;

    // What this designer last wrote or read of it (its time tells nothing:
    // an edit within the same second keeps it, a copy may set it back), or
    // the lines a save would write.
    juce::MemoryBlock bytes;
    const bool isFile = FileContent::ReadRegular (file, bytes);
    const auto stored = moduleTree[ModuleKeys::sourceFileContent].toString();
    bool known = isFile && stored.isNotEmpty() && FileContent::Digest (bytes.getData(), bytes.getSize()) == stored;
    if (isFile && ! known)
        if (auto* services = GetGlobalsServer())
        {
            juce::StringArray onDisk, written;
            onDisk.addLines (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));
            written.addLines (services->GetModuleSourceFileText());
            known = onDisk == written;
        }
    if (known)
    {
        sourceFileStamp = TFileStamp::Take (file);
        return;
    }

    // The project stays the source of the module; the file's own edits are
    // not lost unasked.
    LogLine ("CheckSourceBesideProjectOnOpen: <" + file.getFullPathName() + "> was changed outside and is not read");
    PostOutputPaneMessage (Translate ("module.sourceDiffers").replace ("%FILE%", file.getFullPathName()));
}

void CEditableModule::TakeSectionsForRegeneration (juce::Array<TUserSection>& sections, bool ofModuleCode, bool withMarkers)
{
    // The form with markers is what goes to the exported file: remember what
    // the designer's sections were then. The first regeneration of the module
    // source (as a project is opened) gives the sections the project was
    // saved and exported with.
    if ((withMarkers || ! exportedSectionsKnown) && ofModuleCode)
        RememberExportedSections (sections);

    if (const auto* bypassed = UserSections::Find (sections, UserSections::bypassTag))
        bypassedSampleCode = *bypassed;
    else if (IsBypassable() && ! bypassedSampleCode.lines.isEmpty())
        sections.add (bypassedSampleCode);
}

void CEditableModule::RememberExportedSections (const juce::Array<TUserSection>& sections)
{
    exportedSections.clearQuick();
    for (auto& s : sections)
        if (s.HasNonBlankLine())
            exportedSections.add (s);
    exportedSectionsKnown = true;
}

void CEditableModule::ForgetExportedSections() noexcept
{
    exportedSections.clearQuick();
    exportedSectionsKnown = false;
}

bool CEditableModule::DesignerSectionsChangedSinceExport()
{
    juce::Array<TUserSection> current;
    CollectUserSections (current, GetModuleCodeEditor());

    // Without an export in this session the sections as they stand are the
    // ones the project was saved (and exported) with.
    if (! exportedSectionsKnown)
    {
        RememberExportedSections (current);
        return false;
    }
    return ! SameSections (current, exportedSections);
}

//==============================================================================
// The module code in the project file

void CEditableModule::RemoveModuleCodeChild()
{
    auto child = moduleTree.getChildWithName (ModuleKeys::moduleCodeType);
    if (child.isValid())
        moduleTree.removeChild (child, nullptr);
}

void CEditableModule::AddModuleCodeChild (juce::ValueTree& tree)
{
    juce::ValueTree code (ModuleKeys::moduleCodeType);
    juce::ValueTree lineInfo (ModuleKeys::lineProperties);

    if (auto* editor = GetModuleCodeEditor())
    {
        code.setProperty (ModuleKeys::moduleSource, editor->GetDocument().getAllContent(), nullptr);
        editor->GetDocument().WriteLineInfo (lineInfo);
    }
    else
        code.setProperty (ModuleKeys::moduleSource, juce::String(), nullptr);

    code.appendChild (lineInfo, nullptr);
    tree.appendChild (code, nullptr);
}

//==============================================================================
juce::File CEditableModule::GetSourceFileBesideProject (const juce::String& projectPath)
{
    if (projectPath.isEmpty())
        return {};
    const int dot = projectPath.lastIndexOfChar ('.');
    const int separator = projectPath.lastIndexOfChar (juce::File::getSeparatorChar());
    const auto extension = dot > separator ? projectPath.substring (dot) : juce::String();
    return juce::File ((extension.isNotEmpty() && extension != ".java" ? projectPath.substring (0, dot) : projectPath)
                       + ".java");
}

bool CEditableModule::MakeSourceBesideProject (const juce::String& projectPath, SafeFileReplace::TReplacement& replacement,
                                               juce::String* content)
{
    if (content != nullptr)
        content->clear();
    auto* services = GetGlobalsServer();
    const auto target = GetSourceFileBesideProject (projectPath);
    if (services == nullptr || target == juce::File())
        return false;

    const auto text = services->GetModuleSourceFileText();
    // The backup keeps the text a write replaced; a write that would change
    // nothing leaves the file and the backup of the change before.
    juce::MemoryBlock onDisk;
    if (FileContent::ReadRegular (target, onDisk))
    {
        // The same lines: what this designer would write, read back.
        juce::StringArray oldLines, newLines;
        oldLines.addLines (juce::String::createStringFromData (onDisk.getData(), (int) onDisk.getSize()));
        newLines.addLines (text);
        if (oldLines == newLines)
        {
            if (content != nullptr)
                *content = FileContent::Digest (onDisk.getData(), onDisk.getSize());
            return false;
        }
    }

    // The bytes the file will hold, and what it will be known by.
    const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (content != nullptr)
        *content = FileContent::Digest (bytes.getData(), bytes.getSize());
    replacement.target = target;
    replacement.keepBackup = true;
    replacement.writer = [bytes] (juce::OutputStream& out) { return out.write (bytes.getData(), bytes.getSize()); };
    return true;
}

void CEditableModule::WriteSourceBesideProject (const juce::String& projectPath)
{
    SafeFileReplace::TReplacement source;
    if (MakeSourceBesideProject (projectPath, source))
        SafeFileReplace::WriteAll ({ source });
}
