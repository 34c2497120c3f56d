/*
 * Keeps breakpoints on their lines while generated text is rewritten or a project is loaded, and
 * collects the class details that debugging needs. Anchors taken by SaveBreakpointAnchors before a
 * rewrite are looked up again by RestoreBreakpointAnchors after it, which also tries the ones
 * RestoreBreakpoints had to leave waiting. Replacing the whole text empties that waiting list, so
 * stored breakpoints have to be restored after the text is in. OnDebuggingStarting tokenises the
 * source, derives names and signature from the tokens, and matches the signature against the
 * debugger's class list.
 */
#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"
#include "debugger/CDebugComm.h"
#include "editor/CCodeEditor.h"

using namespace LineInfoKeys;

namespace
{
const juce::Identifier idKey ("ID");
const juce::Identifier controlIdKey ("Control ID");
const juce::Identifier linePropertiesType ("line properties");

// The tag of a generated line that can anchor a breakpoint: one holding both ids.
const juce::ValueTree* AnchorTag (const COmbrixCodeDocument& document, int line)
{
    auto* record = document.GetLineRecord (line);
    if (record == nullptr || ! record->IsTagged())
        return nullptr;
    // The result points into the document's own line record, so it is to be used before the lines
    // change again.
    const auto& tag = record->lineProperties;
    return tag.hasProperty (idKey) && tag.hasProperty (controlIdKey) ? &tag : nullptr;
}

bool IsTokenOf (const SyntaxToken& token, int type, const char* text)
{
    return token.tokenType == type && token.text.trim() == text;
}
} // namespace

// Call before the generator rewrites the lines. Only breakpoints on lines tagged with both ids get
// an anchor; those on other lines are not remembered here. The line count is kept as the search
// distance for the way back.
void CCodeEditor::SaveBreakpointAnchors()
{
    breakpointAnchors.clear();
    anchorSearchWindow = document.getNumLines();
    if (! document.HasAnyBreakpoint())
        return;

    for (int i = 0; i < document.getNumLines(); ++i)
        if (document.HasBreakpoint (i))
            if (auto* tag = AnchorTag (document, i))
                breakpointAnchors.add ({ (*tag)[idKey].toString(), (*tag)[controlIdKey].toString(), i });
}

void CCodeEditor::RestoreBreakpointAnchors()
{
    const int numLines = document.getNumLines();

    for (const auto& anchor : breakpointAnchors)
    {
        const int first = juce::jmax (0, anchor.line - anchorSearchWindow);
        const int end = juce::jmin (anchor.line + anchorSearchWindow, numLines);

        for (int i = first; i < end; ++i)
        {
            auto* tag = AnchorTag (document, i);
            if (tag != nullptr && (*tag)[idKey].toString() == anchor.id
                && (*tag)[controlIdKey].toString() == anchor.controlId)
            {
                // The first line with both ids takes the breakpoint; later lines carrying the same
                // pair are left alone.
                document.SetBreakpoint (i, true);
                break;
            }
        }
    }

    // Runs backwards so that removing an entry does not shift those still to be visited. Anchors
    // whose line is not found stay for the next call.
    for (int k = storedAnchors.size(); --k >= 0;)
    {
        const auto& anchor = storedAnchors.getReference (k);
        const int line = document.FindTaggedLine (idKey, anchor.id, controlIdKey, anchor.controlId);
        if (line >= 0)
        {
            document.SetBreakpoint (line, true);
            // `anchor` refers into this array, so it must not be used after the removal.
            storedAnchors.remove (k);
        }
    }

    if (editorComponent != nullptr)
        editorComponent->repaint();
}

void CCodeEditor::RestoreBreakpoints (const juce::ValueTree& tree)
{
    const auto lineProperties = tree.getChildWithName (linePropertiesType);
    if (! lineProperties.isValid())
        return;

    for (const auto& node : lineProperties)
        RestoreBreakpoint (node);
}

void CCodeEditor::RestoreBreakpoints (const std::vector<juce::ValueTree>& lineNodes)
{
    for (const auto& node : lineNodes)
        RestoreBreakpoint (node);
}

void CCodeEditor::RestoreBreakpoint (const juce::ValueTree& node)
{
    // All four properties must be present, otherwise the node is passed over. For the breakpoint
    // only its presence is tested, not its value.
    if (! (node.hasProperty (breakpointKey) && node.hasProperty (readOnlyKey)
           && node.hasProperty (lineTextKey) && node.hasProperty (lineNumberKey)))
        return;

    // The stored text ends as the line ended when it was saved; the line's
    // break may since have been written another way.
    const int n = node[lineNumberKey];
    if (juce::isPositiveAndBelow (n, document.getNumLines())
        && document.getLine (n).trimCharactersAtEnd ("\r\n") == node[lineTextKey].toString().trimCharactersAtEnd ("\r\n"))
    {
        document.SetBreakpoint (n, true);
        return;
    }
    // The node's children are the line's tags. Without one that holds both ids nothing is kept,
    // and the breakpoint is dropped.
    for (const auto& tag : node)
        if (tag.hasProperty (idKey) && tag.hasProperty (controlIdKey))
            storedAnchors.add ({ tag[idKey].toString(), tag[controlIdKey].toString(), n });
}

// Takes the first identifier after the first "class" keyword, so "public final class Foo extends
// Bar" gives "Foo". The flag lives across lines, which lets the name stand on a line below the
// keyword. Empty when there is none.
juce::String CCodeEditor::FindClassNameInTokens (const juce::OwnedArray<CodeEditorLine>& tokenLines) const
{
    if (editorComponent == nullptr)
        return {};

    bool afterClass = false;
    for (auto* line : tokenLines)
    {
        if (line == nullptr)
            continue;
        for (const auto& token : line->tokens)
        {
            if (! afterClass)
                afterClass = IsTokenOf (token, CJavaCodeTokenizer::tokenType_keyword, "class");
            else if (token.tokenType == CJavaCodeTokenizer::tokenType_identifier && token.text.trim().isNotEmpty())
                return token.text.trim();
        }
    }
    return {};
}

juce::String CCodeEditor::FindPackageNameInTokens (const juce::OwnedArray<CodeEditorLine>& tokenLines) const
{
    if (editorComponent == nullptr)
        return {};

    for (auto* line : tokenLines)
    {
        if (line == nullptr)
            continue;
        for (int i = 0; i < line->tokens.size(); ++i)
        {
            if (! IsTokenOf (line->tokens.getReference (i), CJavaCodeTokenizer::tokenType_keyword, "package"))
                continue;

            // Only the declaration's first line counts.
            juce::String name;
            // Joins the trimmed pieces up to the semicolon, so "package com.example.app;" gives
            // "com.example.app" however the tokenizer splits it.
            for (int j = i + 1; j < line->tokens.size(); ++j)
            {
                const auto text = line->tokens.getReference (j).text.trim();
                if (text == ";")
                    break;
                name << text;
            }
            return name;
        }
    }
    return {};
}

juce::String CCodeEditor::GetClassSignature() const
{
    return editorComponent != nullptr ? editorComponent->classSignature : juce::String();
}

void CCodeEditor::RebuildBrowseInfo (CDebugComm* debugComm)
{
    if (editorComponent != nullptr)
        editorComponent->RebuildBrowseInfo (debugComm);
}

bool CCodeEditor::OnDebuggingStarting (CDebugComm* debugger, const juce::String& defaultPackage)
{
    LogLine ("Entered CCodeEditor::OnDebuggingStarting");

    // Everything from an earlier session is reset before the first exit, so a failed start leaves
    // no stale ids or names behind.
    classFields.clear();
    className = {};
    packageName = {};
    classId = 0;
    refTypeId = 0;
    if (editorComponent == nullptr)
        return false;
    editorComponent->classSignature = {};

    {
        // The component's line list is cleared, refilled and searched under its lock, so that no
        // other holder of the lock sees it half built.
        CAutoCriticalSection hold (&editorComponent->lock, {}, 60000);
        editorComponent->allLines.clear();
        editorComponent->TokenizeLines (&editorComponent->allLines, true);

        className = FindClassNameInTokens (editorComponent->allLines);
        if (className.isEmpty())
            return false;

        packageName = FindPackageNameInTokens (editorComponent->allLines);
        if (packageName.isEmpty())
            packageName = defaultPackage;
    }

    // Package "com.example" and class "Main" give "Lcom.example.Main;" and then
    // "Lcom/example/Main;". It is stored before the debugger is looked at, so GetClassSignature
    // answers even when a later step returns false.
    const auto signature = ("L" + packageName + "." + className + ";").replaceCharacter ('.', '/');
    editorComponent->classSignature = signature;

    LogLine ("OnDebuggingStarting: getting ref type ID");
    if (debugger == nullptr)
        return false;
    TJdwpID referenceType = 0;
    {
        // The class list is searched under the debugger's lock, and the id is copied out so that
        // the record is not touched once the lock is released.
        const juce::ScopedLock hold (debugger->commLock);
        const TClassDebugInfo* record = nullptr;
        for (auto* candidate : debugger->classInfos)
            if (candidate != nullptr && candidate->signature == signature)
            {
                record = candidate;
                break;
            }
        if (record == nullptr)
            return false;
        referenceType = record->classID;
        refTypeId = (juce::int64) referenceType;
    }

    LogLine ("OnDebuggingStarting: getting class object ID");
    TJdwpID classObject = 0;
    // On failure refTypeId stays set while classId is still 0, so the return value tells whether
    // both are usable.
    if (! GetClassIDFromReferenceTypeID (debugger, &referenceType, classObject))
        return false;
    classId = (juce::int64) classObject;

    LogLine ("OnDebuggingStarting: class " + className + ", refTypeID = " + FormatJdwpID (&referenceType)
             + ", classID = " + FormatJdwpID (&classObject));

    // With debug info in the source classFields stays empty; the start counts as successful either
    // way.
    if (! IsSourceCompiledWithDebugInfo())
        GetVariablesForClass (reinterpret_cast<const juce::uint8*> (&referenceType), &classFields, true);

    return true;
}
