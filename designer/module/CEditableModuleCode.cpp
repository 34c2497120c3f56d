#include "designer/controls/JavaCodeTemplate.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CEditorCodeLines.h"
#include "designer/module/ModuleSourceTags.h"
#include "editor/CCodeEditor.h"
#include "editor/COmbrixCodeEditorComponent.h"

#include <sched.h>
#include <atomic>
#include <thread>
#include <vector>

namespace Tags = ModuleSourceTags;

namespace
{
constexpr int controlsPerInitializeMethod = 75;
// Below this many controls the threads would cost about what they save.
constexpr int controlsForCodeWorkers = 256;
// The writing's share of an open stops shrinking at a few threads, while the
// lines they wrote are put in one thread's time all the same.
constexpr int maximumCodeWorkers = 4;

// The controls' lines of a big module written on several threads: each
// thread writes a contiguous chunk of the parts into a document of its own,
// and the chunks' lines then go into the module's document in order, each
// chunk in one edit, which leaves the lines as writing them there one after
// the other would. The writing reads the controls and the services and
// changes neither; a chunk's document is made, filled and emptied by no one
// else and has no listener, so the threads share nothing that is written.
namespace SourceChunks
{
// Whether the document holds just the whole lines its writer counted and the
// empty line after them. A text holding a line break of its own has cut its
// line in two, and the part after the break takes its flag and tag from the
// line it went into, which differs between the chunk and the module's
// document: such lines are written in place instead.
bool HoldsJustTheLinesWritten (const COmbrixCodeDocument& document, int written)
{
    if (written == 0)
        return document.getNumCharacters() == 0;
    const auto* last = document.GetLineRecord (written);
    return document.getNumLines() == written + 1 && last != nullptr && last->lineLength == 0;
}

// Splits the parts [0, units) into contiguous chunks in order, a few per
// worker; `write (code, 0, first, end)` writes the parts [first, end) from
// the start of `code` and answers the index after its last line. The
// calling thread and `workers - 1` threads of their own each take the next
// chunk not yet taken until none is left, so that a thread slowed by the
// machine (or by fresh memory of its own) leaves its share to the others
// instead of being waited for. All are joined before the lines go in front
// of the target's line `lineIndex`. Answers how many lines went in, or -1
// with the target unchanged when they could not go in as written (the caller
// then writes them in place).
template <typename Writer>
int WriteInOrder (COmbrixCodeDocument& target, int lineIndex, int units, int workers, const Writer& write)
{
    if (workers < 2 || units < 1 || ! juce::isPositiveAndBelow (lineIndex, target.getNumLines()))
        return -1;

    constexpr int chunksPerWorker = 4;
    const int pieces = juce::jmin (units, workers * chunksPerWorker);
    juce::OwnedArray<COmbrixCodeDocument> chunks;
    std::vector<int> written ((size_t) pieces, 0);
    for (int k = 0; k < pieces; ++k)
        chunks.add (new COmbrixCodeDocument());

    std::atomic<int> nextChunk { 0 };
    auto writeChunks = [&]
    {
        for (int k = nextChunk++; k < pieces; k = nextChunk++)
        {
            CDocumentCodeLines code (*chunks.getUnchecked (k));
            const auto first = (int) ((juce::int64) units * k / pieces);
            const auto end = (int) ((juce::int64) units * (k + 1) / pieces);
            written[(size_t) k] = write (code, 0, first, end);
        }
    };

    {
        std::vector<std::thread> threads;
        threads.reserve ((size_t) workers - 1);
        for (int k = 1; k < workers; ++k)
            threads.emplace_back (writeChunks);
        writeChunks();
        for (auto& thread : threads)
            thread.join();
    }

    for (int k = 0; k < pieces; ++k)
        if (! HoldsJustTheLinesWritten (*chunks.getUnchecked (k), written[(size_t) k]))
            return -1;

    // Every line now ends with its break and the line named exists: no
    // chunk is refused, and the line after one chunk's lines is the next's.
    int at = lineIndex;
    for (int k = 0; k < pieces; ++k)
    {
        if (written[(size_t) k] == 0)
            continue;
        const bool inserted = target.InsertLinesOf (*chunks.getUnchecked (k), at);
        jassert (inserted);
        juce::ignoreUnused (inserted);
        at += written[(size_t) k];
    }
    return at - lineIndex;
}
}
}

//==============================================================================
// The source that follows the module: its sync answers, else the services.

void CEditableModule::AdjustSourceUpdateLock (bool release, const juce::String& reason)
{
    if (sourceSync != nullptr)
        sourceSync->AdjustSourceUpdateLock (release, reason);
    else
        CGlobalsClient::AdjustSourceUpdateLock (release, reason);
}

bool CEditableModule::IsSourceUpdateLocked()
{
    return sourceSync != nullptr ? sourceSync->IsSourceUpdateLocked() : CGlobalsClient::IsSourceUpdateLocked();
}

int CEditableModule::GetSourceUpdateLockCount()
{
    return sourceSync != nullptr ? sourceSync->GetSourceUpdateLockCount() : CGlobalsClient::GetSourceUpdateLockCount();
}

juce::String CEditableModule::GetIndentString()
{
    return sourceSync != nullptr ? sourceSync->GetIndentString() : CGlobalsClient::GetIndentString();
}

juce::String CEditableModule::GetIndentForLevel (int level)
{
    return sourceSync != nullptr ? sourceSync->GetIndentForLevel (level) : CGlobalsClient::GetIndentForLevel (level);
}

CCodeEditor* CEditableModule::GetModuleCodeEditor()
{
    return sourceSync != nullptr ? sourceSync->GetModuleCodeEditor() : CGlobalsClient::GetModuleCodeEditor();
}

void CEditableModule::EndCodeUpdateBatch (const juce::String& reason)
{
    if (sourceSync != nullptr)
        sourceSync->EndCodeUpdateBatch (reason);
    else
        AdjustSourceUpdateLock (true, reason);
}

//==============================================================================
CEditableModule::TIndents CEditableModule::MakeIndents()
{
    TIndents indents;
    indents.unit = GetIndentString();
    indents.base = GetCodeEditorIndentClass() ? indents.unit : juce::String();
    indents.level1 = GetIndentForLevel (1);
    return indents;
}

//==============================================================================
// Line templates

juce::String CEditableModule::GetPackageLine() const
{
    const auto package = moduleTree[ModuleKeys::packageName].toString();
    if (package.isEmpty())
        return {};
    return FillJavaTemplate ("package %PACKAGE_NAME%;", { { "%PACKAGE_NAME%", package } });
}

juce::String CEditableModule::GetClassDeclarationLine() const
{
    return FillJavaTemplate ("public class %MODULE_NAME% extends OmbrixModule",
                             { { "%MODULE_NAME%", moduleTree[ModuleKeys::className].toString() } });
}

juce::String CEditableModule::GetConstructorDeclarationLine() const
{
    return FillJavaTemplate ("public %MODULE_NAME%( long moduleID, OmbrixObjects ombrixObjects )",
                             { { "%MODULE_NAME%", moduleTree[ModuleKeys::className].toString() } });
}

juce::String CEditableModule::GetSuperCallLine()
{
    // The name stands in a string literal, so the template fills it escaped:
    // a quote or backslash in the module's name cannot break the class.
    return GetIndentForLevel (1)
         + FillJavaTemplate ("super( moduleID, ombrixObjects, \"%NAME%\", %TYPE%, %WIDTH% );",
                             { { "%NAME%", moduleTree[ModuleKeys::name].toString() },
                               { "%TYPE%", moduleTree[ModuleKeys::moduleType].toString() },
                               { "%WIDTH%", moduleTree[ModuleKeys::widthInches].toString() } });
}

//==============================================================================
// Counting

int CEditableModule::CountCodeControls() const
{
    int count = 0;
    for (auto* control : controls)
        if (! control->IsBackgroundObject())
            ++count;
    return count;
}

int CEditableModule::GetInitializeControlsMethodCount() const
{
    return MethodsFor (CountCodeControls());
}

int CEditableModule::MethodsFor (int codeControls) noexcept
{
    return (codeControls + controlsPerInitializeMethod - 1) / controlsPerInitializeMethod;
}

//==============================================================================
// The constructor block

void CEditableModule::GenerateConstructorCode (CCodeEditor* editor, int startLine)
{
    if (editor == nullptr)
        return;

    const auto indents = MakeIndents();
    int at = startLine > 0 ? startLine : -1;

    auto add = [&] (const juce::String& text, const juce::ValueTree& tag)
    {
        editor->InsertLine (text, at, true, tag);
        if (at > 0)
            ++at;
    };

    add (indents.base + "@SuppressWarnings(\"this-escape\") ", Tags::Make (Tags::ctor));
    add (indents.base + GetConstructorDeclarationLine(), Tags::Make (Tags::ctorDecl));
    add (indents.base + "{", {});
    add (GetSuperCallLine(), Tags::Make (Tags::super));
    add ({}, Tags::Make (Tags::ctorInitStart));

    // Counted once for the calls and the methods: each count reads every
    // control's tree, and a big module's trees are far apart in memory.
    const int codeControls = CountCodeControls();
    const int methods = MethodsFor (codeControls);
    for (int k = 1; k <= methods; ++k)
        add (indents.level1 + "InitializeControls" + (k == 1 ? juce::String() : juce::String (k)) + "();", {});

    add ({}, Tags::Make (Tags::ctorInitEnd));
    add (indents.base + "}", Tags::Make (Tags::ctorEnd));
    add ({}, {});

    UpdateModuleSkinLine (editor);

    int anchor = Tags::Find (*editor, Tags::moduleSetSkin);
    if (anchor < 0)
        anchor = Tags::Find (*editor, Tags::ctorEnd);
    if (anchor >= 0)
        editor->InsertLine (indents.level1 + (IsBypassable() ? "canBeBypassed = true;" : "canBeBypassed = false;"),
                            anchor, true, Tags::Make (Tags::bypassStatement));

    GenerateInitializeControlsCode (editor, codeControls);
}

void CEditableModule::UpdateModuleSkinLine (CCodeEditor* editor)
{
    if (editor == nullptr)
        return;

    const auto skinText = moduleTree[ModuleKeys::skinID].toString();
    // The statement is written into the constructor and stays there (the
    // constructor is rewritten whole): a module without one is not searched
    // through all its controls' lines, which follow the constructor.
    const int endLine = Tags::Find (*editor, Tags::ctorEnd);
    const int skinLine = Tags::Find (*editor, Tags::moduleSetSkin, endLine);
    auto& document = editor->GetDocument();

    if (skinText.isNotEmpty())
    {
        const auto text = GetIndentForLevel (1)
                        + FillJavaTemplate ("SetSkin( \"%SKIN_NAME%\" );", { { "%SKIN_NAME%", skinText } });
        if (skinLine >= 0)
            document.ReplaceLine (skinLine, text);
        else if (endLine >= 0)
        {
            editor->InsertLine (text, endLine, true, Tags::Make (Tags::moduleSetSkin));
            editor->InsertLine ({}, endLine + 1, true, {});
        }
        return;
    }

    if (skinLine < 0)
        return;

    document.RemoveLine (skinLine);
    // The empty line written with the statement goes with it, never the
    // constructor's closing line.
    if (auto* next = document.GetLineRecord (skinLine))
        if (! next->IsTagged() && next->lineLengthWithoutNewLines == 0)
            document.RemoveLine (skinLine);
}

void CEditableModule::RegenerateConstructorCode (bool keepBreakpoints)
{
    auto* editor = GetModuleCodeEditor();
    if (editor == nullptr || IsSourceUpdateLocked())
        return;

    if (keepBreakpoints)
        editor->SaveBreakpointAnchors();

    const int d = Tags::Find (*editor, Tags::ctor);
    const int e = Tags::Find (*editor, Tags::initEnd);
    const int f = e >= d ? e : Tags::Find (*editor, Tags::ctorEnd);

    if (d > 0 && f > 0 && f >= d)
    {
        auto& document = editor->GetDocument();
        document.RemoveLines (d, juce::jmin (f + 1, document.getNumLines() - 1));
        // Written apart and put in at once: written in place, every line of
        // a module of many controls would move all the lines after it.
        CCodeEditor block (GetGlobalsServer());
        if (auto* view = block.GetEditorComponent())
            view->StopFollowingDocument();
        GenerateConstructorCode (&block, -1);
        if (! document.InsertLinesOf (block.GetDocument(), d))
            GenerateConstructorCode (editor, d);
        SetConstructorCodeStale (false);
    }

    if (keepBreakpoints)
        editor->RestoreBreakpointAnchors();
}

//==============================================================================
// Controls

bool CEditableModule::GenerateControlDeclaration (CEditableControl* control, CCodeEditor* editor, int line)
{
    if (control == nullptr || editor == nullptr)
        return false;

    if (line < 0)
    {
        const int marker = Tags::Find (*editor, Tags::variablesStart);
        if (marker < 0)
            return false;
        line = marker + 1;
    }
    // The declarations stand below the marker: never in front of the document.
    if (line <= 0)
        return false;

    CEditorCodeLines code (*editor);
    return GenerateControlDeclaration (control, code, line, MakeIndents().base);
}

bool CEditableModule::GenerateControlDeclaration (CEditableControl* control, CControlCodeLines& code, int line,
                                                  const juce::String& base)
{
    if (control == nullptr || line < 0 || control->GetJavaClassName().isEmpty() || control->IsBackgroundObject())
        return false;

    auto text = control->GetVariableDeclarationLine (base);
    if (text.isEmpty())
        return false;

    code.InsertLine (std::move (text), line, true, control->MakeLineProperties (ControlLineTags::declaration));
    return true;
}

void CEditableModule::GenerateControlDeclarations (CCodeEditor* editor, int firstLine)
{
    if (editor == nullptr)
        return;

    // The declarations stand in the order of each going in directly below
    // the marker, the last control's first. They are written in that order
    // one after the other, rather than each in front of all the others,
    // which would move every line written so far once per control.
    if (firstLine <= 0)
    {
        // A line to be found from the marker is found for each control.
        int line = firstLine;
        for (int i = controls.size(); --i >= 0;)
            if (GenerateControlDeclaration (controls.getUnchecked (i), editor, line))
                ++line;
        return;
    }

    const auto base = MakeIndents().base;
    const int count = controls.size();
    auto write = [this, &base, count] (CControlCodeLines& code, int line, int first, int end)
    {
        // A copy of its own, as for the InitializeControls methods.
        const juce::String ownBase (base.getCharPointer());
        for (int k = first; k < end; ++k)
            if (GenerateControlDeclaration (controls.getUnchecked (count - 1 - k), code, line, ownBase))
                ++line;
        return line;
    };

    const int workers = CodeWorkersFor (count, count);
    if (workers > 1 && SourceChunks::WriteInOrder (editor->GetDocument(), firstLine, count, workers, write) >= 0)
        return;

    CEditorCodeLines code (*editor);
    write (code, firstLine, 0, count);
}

int CEditableModule::GenerateControlCreationCode (CEditableControl* control, CCodeEditor* editor, int line)
{
    return GenerateControlCreationCode (control, editor, line, GetIndentForLevel (1));
}

int CEditableModule::GenerateControlCreationCode (CEditableControl* control, CCodeEditor* editor, int line,
                                                  const juce::String& level1)
{
    if (editor == nullptr)
        return line;
    CEditorCodeLines code (*editor);
    return GenerateControlCreationCode (control, code, line, level1);
}

int CEditableModule::GenerateControlCreationCode (CEditableControl* control, CControlCodeLines& code, int line,
                                                  const juce::String& level1)
{
    if (control == nullptr || control->GetJavaClassName().isEmpty() || control->IsBackgroundObject() || line < 0)
        return line;

    // Each line is made after its indent in one text, which the document takes.
    auto add = [&] (juce::String text, const TLineTag& tag)
    {
        code.InsertLine (std::move (text), line++, true, control->MakeLineProperties (tag));
    };

    add ({}, ControlLineTags::blankLine);
    add (level1 + control->GetDeclarationTemplate(), ControlLineTags::newLine);
    add (control->GetAddComponentLine (level1), ControlLineTags::addComponent);
    add (control->GetWantsMouseNotificationsLine (level1), ControlLineTags::mouse);
    if (control->IsHighResolution())
        add (control->GetHighDensityLine (level1), ControlLineTags::highDensity);
    if (control->HasSetPositionCode())
        add (control->GetSetPositionLine (level1), ControlLineTags::position);
    if (control->HasSetSizeCode())
        InsertControlSizeLine (control, code, line++, level1);
    if (InsertControlSkinLine (control, code, line, level1))
        ++line;

    return control->InsertInitCode (&code, line);
}

void CEditableModule::InsertControlSizeLine (CEditableControl* control, CCodeEditor* editor, int line,
                                             const juce::String& level1)
{
    if (editor == nullptr)
        return;
    CEditorCodeLines code (*editor);
    InsertControlSizeLine (control, code, line, level1);
}

void CEditableModule::InsertControlSizeLine (CEditableControl* control, CControlCodeLines& code, int line,
                                             const juce::String& level1)
{
    if (control == nullptr)
        return;
    code.InsertLine (control->GetSetSizeLine (level1), line, true, control->MakeLineProperties (ControlLineTags::size));
}

bool CEditableModule::InsertControlSkinLine (CEditableControl* control, CCodeEditor* editor, int line,
                                             const juce::String& level1)
{
    if (editor == nullptr)
        return false;
    CEditorCodeLines code (*editor);
    return InsertControlSkinLine (control, code, line, level1);
}

bool CEditableModule::InsertControlSkinLine (CEditableControl* control, CControlCodeLines& code, int line,
                                             const juce::String& level1)
{
    if (control == nullptr || ! control->HasSkins())
        return false;
    // A control wearing the default skin still has the line, holding only
    // its indent, where an update writes the skin's name.
    auto text = control->GetSetSkinLine (level1);
    code.InsertLine (text.isEmpty() ? level1 : std::move (text), line, true,
                     control->MakeLineProperties (ControlLineTags::skin));
    return true;
}

//==============================================================================
// The InitializeControls methods

void CEditableModule::GenerateInitializeControlsCode (CCodeEditor* editor)
{
    GenerateInitializeControlsCode (editor, CountCodeControls());
}

void CEditableModule::GenerateInitializeControlsCode (CCodeEditor* editor, int codeControls)
{
    if (editor == nullptr || IsSourceUpdateLocked() || codeControls == 0)
        return;

    const int e = Tags::Find (*editor, Tags::ctorEnd);
    if (e < 0)
        return;

    const auto base = MakeIndents().base;
    const auto level1 = GetIndentForLevel (1);
    editor->InsertLine ({}, e + 1, true, Tags::Make (Tags::initStart));
    int t = e + 2;

    // Background objects have no code and are no method's share.
    juce::Array<CEditableControl*> withCode;
    withCode.ensureStorageAllocated (juce::jmax (0, codeControls));
    for (auto* control : controls)
        if (! control->IsBackgroundObject())
            withCode.add (control);

    // The methods are the parts the threads share out: each writes whole
    // methods, their opening and closing lines with their controls'.
    const int methods = MethodsFor (codeControls);
    auto write = [&] (CControlCodeLines& code, int line, int first, int end)
    {
        return WriteInitializeMethods (code, line, withCode, first, end, methods, base, level1);
    };

    const int workers = CodeWorkersFor (methods, withCode.size());
    const int written = workers > 1 ? SourceChunks::WriteInOrder (editor->GetDocument(), t, methods, workers, write) : -1;
    if (written >= 0)
    {
        t += written;
    }
    else
    {
        CEditorCodeLines code (*editor);
        t = write (code, t, 0, methods);
    }

    editor->InsertLine ({}, t, true, Tags::Make (Tags::initEnd));
}

int CEditableModule::WriteInitializeMethods (CControlCodeLines& code, int line,
                                             const juce::Array<CEditableControl*>& codeControls, int firstMethod,
                                             int endMethod, int methods, const juce::String& base,
                                             const juce::String& level1)
{
    // Copies of their own for the lines' indents: threads writing at once
    // would otherwise all count references to the same two texts on every
    // line, and wait on each other to do so.
    const juce::String ownBase (base.getCharPointer()), ownLevel1 (level1.getCharPointer());
    for (int c = firstMethod; c < endMethod; ++c)
    {
        const auto name = "InitializeControls" + (c == 0 ? juce::String() : juce::String (c + 1));
        code.InsertLine (ownBase + "void " + name + "()", line++, true, {});
        code.InsertLine (ownBase + "{", line++, true, {});

        // A control without a Java class writes nothing but takes its place
        // in the method's share all the same.
        const int end = juce::jmin (codeControls.size(), (c + 1) * controlsPerInitializeMethod);
        for (int k = c * controlsPerInitializeMethod; k < end; ++k)
            line = GenerateControlCreationCode (codeControls.getUnchecked (k), code, line, ownLevel1);

        juce::ValueTree bracket;
        if (c == methods - 1)
        {
            bracket = juce::ValueTree (juce::Identifier (name));
            bracket.setProperty (Tags::id, Tags::initBracket, nullptr);
        }
        code.InsertLine (ownBase + "}", line++, true, bracket);
        code.InsertLine ({}, line++, true, {});
    }
    return line;
}

namespace
{
// The processors this process may run on: a process confined to some of the
// machine's (a container, a pinned run) gains nothing from more threads.
int ProcessorsOfThisProcess()
{
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    if (sched_getaffinity (0, sizeof (allowed), &allowed) == 0)
        if (const int count = CPU_COUNT (&allowed); count > 0)
            return count;
    return juce::SystemStats::getNumCpus();
}
}

int CEditableModule::CodeWorkersFor (int units, int controlCount) const
{
    int workers = codeGenerationWorkers;
    if (workers == 0)
        workers = controlCount >= controlsForCodeWorkers ? juce::jmin (ProcessorsOfThisProcess(), maximumCodeWorkers) : 1;
    return juce::jlimit (1, juce::jmax (1, units), workers);
}

void CEditableModule::RebuildAutoGeneratedVariables()
{
    auto* editor = GetModuleCodeEditor();
    if (editor == nullptr)
        return;

    const int a = Tags::Find (*editor, Tags::variablesStart);
    const int b = Tags::Find (*editor, Tags::variablesEnd);
    if (a == -1 || b - 1 <= 0)
        return;

    if (b > a + 1)
        editor->GetDocument().RemoveLines (a + 1, b - 1);

    GenerateControlDeclarations (editor, a + 1);
}
