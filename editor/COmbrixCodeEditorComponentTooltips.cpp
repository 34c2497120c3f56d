/*
 * Finds the text to show for the token under the mouse: a call, a type with its name or, while the
 * debuggee is stopped, a value. The mouse position becomes a line and column, then a token in
 * allLines with its neighbours, then a symbol from the browse tree. For a value, the symbol is
 * sought among the frame's locals and then the fields of 'this', while a qualified name goes
 * through its qualifier's object. The lists in debugLocals and debugThisFields are kept between
 * calls, so they must be emptied when the stop or frame changes.
 */
#include "services/CAutoCriticalSection.h"
#include "debugger/CDebugComm.h"
#include "editor/COmbrixCodeEditorComponent.h"
#include "ui/helpers/JavaSignatureText.h"

namespace
{
constexpr int maxContextTokens = 5;

// Only the pointer type changes; nothing is copied, so the result is valid just as long as the id
// it points to.
const juce::uint8* IdBytes (const TJdwpID* id) noexcept
{
    return reinterpret_cast<const juce::uint8*> (id);
}

juce::String NameAndValue (const juce::String& name, const juce::String& value)
{
    return name + ": " + value;
}

// A symbol may have only its variable or only its parameter filled in. The test for an empty name
// keeps the unfilled one from matching.
bool NameMatches (const juce::String& name, const TBrowseSymbol& symbol)
{
    return name.isNotEmpty() && (name == symbol.variable.name || name == symbol.parameter.name);
}
} // namespace

juce::String COmbrixCodeEditorComponent::getTooltip()
{
    return GetTooltipAt (getMouseXYRelative());
}

juce::String COmbrixCodeEditorComponent::GetTooltipAt (juce::Point<int> mouse)
{
    auto* services = GetGlobalsServer();
    if (services == nullptr || ! services->mouseMovedSinceKey)
        return {};

    const bool typeTips = services->GetShouldEditorDisplayTypeTooltips();
    const bool debuggerTips = services->GetShouldEditorDisplayDebuggerTooltips();
    if ((! typeTips && ! debuggerTips) || services->IsAutoCompleteListVisible())
        return {};

    if (lineHeight <= 0 || charWidth <= 0.0f)
        return {};

    const int line = mouse.y / lineHeight + firstLineOnScreen;
    const int column = (int) ((double) (mouse.x - getGutterSize()) / (double) charWidth + xOffset);

    THoverContext context;
    if (! FindHoverContext (line, column, context))
        return {};

    const auto word = context.token.text.trim();

    TBrowseItem scratch;
    juce::String callText;
    // A recognised call ends the search even when type tooltips are off; the result is then empty
    // and no value is looked up.
    if (browseInfo.BuildCallTooltip (word, context.nextTokens, context.position, scratch, callText, { &browseInfo }))
        return typeTips ? callText : juce::String();

    TBrowseSymbol symbol;
    std::vector<TBrowseItem> chainItems;
    juce::StringArray chain;
    if (! browseInfo.FindSymbolAt (word, {}, line, symbol, context.position, chainItems, chain))
        return {};

    // While stopped, the value takes the place of the type text, even if no value can be read and
    // the result is empty.
    if (services->IsDebugging() && services->IsDebuggeeStopped() && debuggerTips)
        return GetDebuggerValueText (symbol, chainItems, chain);

    if (typeTips)
    {
        if (symbol.variable.type.isNotEmpty() && symbol.variable.name.isNotEmpty())
            return symbol.variable.type + " " + symbol.variable.name;
        if (symbol.parameter.type.isNotEmpty() && symbol.parameter.name.isNotEmpty())
            return symbol.parameter.type + " " + symbol.parameter.name;
    }
    return {};
}

bool COmbrixCodeEditorComponent::FindHoverContext (int line, int column, THoverContext& context)
{
    if (! juce::isPositiveAndBelow (line, document.getNumLines()))
        return false;

    // The token cache may be rebuilt by the parse thread meanwhile.
    CAutoCriticalSection hold (&lock, {}, 60000);

    const int tabSize = juce::jmax (1, document.GetTabSize());
    const auto lineText = document.getLine (line);
    // The space to the right of the text belongs to no token.
    if (column >= ExpandedTabLength (lineText, tabSize))
        return false;

    // The cached lines can be fewer than the document's after an edit; the array answers null for
    // an index outside it.
    auto* tokenLine = allLines[line];
    if (tokenLine == nullptr || tokenLine->tokens.isEmpty())
        return false;

    for (int i = 0; i < tokenLine->tokens.size(); ++i)
    {
        const auto& token = tokenLine->tokens.getReference (i);
        // Both ends in display columns: a token's text holds the white space
        // before it, and a tab there is wider than one character.
        const int start = IndexToColumn (token.indexInLine, lineText, tabSize);
        const int end = IndexToColumn (token.indexInLine + token.text.length(), lineText, tabSize);
        // Both ends are included, so a column shared by two tokens goes to the earlier one: in
        // "int x", column 3 is the end of "int" and the start of " x", and "int" is taken.
        if (start <= column && column <= end)
            return FillHoverContext (context, TTokenPosition (&allLines, line, i));
    }
    return false;
}

bool COmbrixCodeEditorComponent::FillHoverContext (THoverContext& context, TTokenPosition position)
{
    if (! position.CurrentToken (context.token))
        return false;
    context.position = position;

    SyntaxToken token;
    // The walks use copies, so context.position stays on the hovered token. Both lists run away
    // from it, nearest token first, and are shorter near the ends of the text.
    auto forwards = position;
    for (int i = 0; i < maxContextTokens && forwards.NextSignificantToken (token); ++i)
        context.nextTokens.add (token);

    auto backwards = position;
    for (int i = 0; i < maxContextTokens && backwards.PreviousSignificantToken (token); ++i)
        context.previousTokens.add (token);

    return true;
}

bool COmbrixCodeEditorComponent::FetchThisFields (CJavaVariable& thisLocal, const TStackFrame& frame)
{
    // Fields fetched earlier are used again without asking the debuggee.
    if (! debugThisFields.isEmpty())
        return true;

    // The object id is tested after the call because reading the local is what supplies it.
    if (! GetValueOfLocalVariable (&debugLocation, IdBytes (&frame.frameID), &thisLocal) || thisLocal.objectID == 0)
        return false;

    GetVariablesForClass (IdBytes (GetClassTypeID (thisLocal)), &debugThisFields, false);
    return RetrieveObjectValues (IdBytes (&thisLocal.objectID), &debugThisFields, false);
}

juce::String COmbrixCodeEditorComponent::GetDebuggerValueText (const TBrowseSymbol& symbol,
                                                               const std::vector<TBrowseItem>& chainItems,
                                                               const juce::StringArray& chain)
{
    if (GetDebugComm() == nullptr)
        return {};

    const auto& variable = symbol.variable;
    if (variable.declarationLineNumber >= 0 && variable.scopeEndLine >= 0
        && (debugStopLine < variable.declarationLineNumber || debugStopLine > variable.scopeEndLine))
        return variable.name + ": out of scope";

    if (debugLocals.isEmpty() && ! GetLocalVariables (&debugLocation, &debugLocals, false))
        return {};

    auto* frame = juce::isPositiveAndBelow (debugFrameIndex, debugCallStack.frames.size())
                      ? debugCallStack.frames[debugFrameIndex] : nullptr;
    if (frame == nullptr)
        return {};

    if (! chainItems.empty() && ! chain.isEmpty())
        return GetDebuggerMemberValueText (symbol, chain, *frame);

    CJavaVariable* thisLocal = nullptr;
    for (int i = debugLocals.size(); --i >= 0;)
    {
        auto* local = debugLocals[i];
        if (local == nullptr)
            continue;
        if (local->fieldName == "this")
            thisLocal = local;

        // Locals of the same name can live in different code ranges, so the name alone does not
        // decide. With one range from 8 of length 12 and another from 30 of length 10, code index
        // 35 selects the second.
        const auto& slot = local->javaLocalProperties;
        if (NameMatches (local->fieldName, symbol) && slot.firstVisibleCodeIndex <= debugLocation.codeIndex
            && debugLocation.codeIndex <= slot.firstVisibleCodeIndex + slot.visibleLength)
        {
            // A matching local hides a field of the same name, so a failed read ends here and does
            // not go on to the fields.
            if (! GetValueOfLocalVariable (&debugLocation, IdBytes (&frame->frameID), local) || local->valueText.isEmpty())
                return {};
            return NameAndValue (local->fieldName, local->valueText);
        }
    }

    // A static method has no 'this', and then there are no fields to search.
    if (thisLocal == nullptr || ! FetchThisFields (*thisLocal, *frame))
        return {};

    for (auto* field : debugThisFields)
        if (field != nullptr && field->fieldName == variable.name)
            return field->valueText.isEmpty() ? juce::String() : NameAndValue (variable.name, field->valueText);
    return {};
}

juce::String COmbrixCodeEditorComponent::GetDebuggerMemberValueText (const TBrowseSymbol& symbol,
                                                                     const juce::StringArray& chain,
                                                                     const TStackFrame& frame)
{
    // Through more than one qualifier ('a.b.count') the hovered field belongs
    // to an object this lookup never reads; a value read from the first
    // object would be another field's, so nothing is shown.
    if (GetDebugComm() == nullptr || chain.size() != 1)
        return {};

    const auto& qualifier = chain[0];
    CJavaVariable* first = nullptr;
    CJavaVariable* thisLocal = nullptr;

    for (int i = debugLocals.size(); --i >= 0;)
    {
        auto* local = debugLocals[i];
        if (local == nullptr)
            continue;
        if (local->fieldName == "this")
            thisLocal = local;
        // If the qualifier is "this" itself, the same local serves as both first and thisLocal.
        if (local->fieldName == qualifier)
        {
            if (! GetValueOfLocalVariable (&debugLocation, IdBytes (&frame.frameID), local))
                return {};
            first = local;
        }
    }

    // The qualifier is not a local, so it may be a field of the current object.
    if (first == nullptr)
    {
        if (thisLocal == nullptr || ! FetchThisFields (*thisLocal, frame))
            return {};
        for (auto* field : debugThisFields)
            if (field != nullptr && field->fieldName == qualifier)
            {
                first = field;
                break;
            }
        if (first == nullptr)
            return {};
    }

    if (first->objectID == 0 && first->javaClassVariableProperties.fieldID == 0)
        return {};
    if (first->referenceTypeID == 0)
        return {};

    // The array owns its entries and is freed on return, so member must not be kept; the result is
    // a string of its own.
    juce::OwnedArray<CJavaVariable> fields;
    GetVariablesForClass (IdBytes (&first->referenceTypeID), &fields, false);

    CJavaVariable* member = nullptr;
    for (auto* field : fields)
        if (field != nullptr && NameMatches (field->fieldName, symbol))
        {
            member = field;
            break;
        }
    if (member == nullptr)
        return {};

    // Only the matched field is passed on to be read, whereas FetchThisFields reads the whole
    // list.
    if (! GetObjectValues (IdBytes (first->GetValidID()), member) || member->valueText.isEmpty())
        return {};
    return NameAndValue (member->fieldName, member->valueText);
}
