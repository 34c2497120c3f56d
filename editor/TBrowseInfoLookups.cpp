/*
 * Resolves names in the source to the declarations and classes behind them. GetExpressionTokensAt
 * reads a dotted expression backwards into a chain of names, which FindQualifiedSymbol and
 * FindDeclaration then walk from type to type; a bare name goes through FindInItem. Both walks get
 * from a variable to its class through FindClass, which asks the parsed tree before the debugger's
 * records. Results are handed out as copies in the caller's objects.
 */
#include "editor/TBrowseInfo.h"

#include "services/CAutoCriticalSection.h"
#include "debugger/CDebugComm.h"
#include "editor/CJavaCodeTokenizer.h"
#include "ui/helpers/TextValidation.h"

namespace
{
    // Tells which part of a TBrowseSymbol the search filled in, which TypeOf has to know before it
    // reads a type.
    enum class Found { nothing, variable, parameter };

    bool LinesEnclose (const TBrowseItem& item, int line)
    {
        // Both ends count. The range starts at the declaration's own line, not at the opening
        // bracket, so a method's header belongs to the method.
        return item.lineNumber <= line && line <= item.endBracketLineNumber;
    }

    // The symbol search of one item and its descendants. With a line, the
    // children whose lines enclose it are searched before the item's own
    // declarations, so that a local or a parameter shadows the field of its
    // name; the other children are searched after, in order.
    Found FindInItem (const TBrowseItem& item, const juce::String& name, const juce::String& type, int line,
                      TBrowseSymbol& symbol)
    {
        // A negative line encloses no child, so the item's own declarations then come first and
        // all children follow in order.
        auto enclosing = [line] (const TBrowseItem& child) { return line >= 0 && LinesEnclose (child, line); };

        for (auto& child : item.children)
            if (enclosing (child))
                if (auto found = FindInItem (child, name, type, line, symbol); found != Found::nothing)
                    return found;

        auto found = Found::nothing;
        if (item.FindVariable (name, type, line, symbol))
            found = Found::variable;
        else if (item.FindParameter (name, type, line, symbol.parameter))
            found = Found::parameter;

        if (found != Found::nothing)
        {
            // Set at the level where the hit occurs; the outer calls return without touching it,
            // so it names the item that declares the symbol.
            symbol.item = item;
            return found;
        }

        for (auto& child : item.children)
            if (! enclosing (child))
                if (auto inChild = FindInItem (child, name, type, line, symbol); inChild != Found::nothing)
                    return inChild;

        return Found::nothing;
    }

    // The declared type of what a lookup found, by source name and, for a
    // variable the debugger has seen, its class id.
    struct DeclaredType
    {
        juce::String name;
        juce::uint64 classID = 0;
    };

    DeclaredType TypeOf (Found found, const TBrowseSymbol& symbol)
    {
        // A parameter has no class id to offer, and the 0 makes FindClass go by the type's name.
        if (found == Found::parameter)
            return { symbol.parameter.type, 0 };
        return { symbol.variable.type, symbol.variable.typeClassID };
    }
}

// Depth first, the item itself before its children, so the first class of that simple name wins.
// The output is written only on success.
bool FindClassByName (const TBrowseItem& item, const juce::String& name, TBrowseItem& classItem)
{
    if (item.bIsClass && item.name == name)
    {
        classItem = item;
        return true;
    }
    for (auto& child : item.children)
        if (FindClassByName (child, name, classItem))
            return true;
    return false;
}

bool FindClassByName (const std::vector<TBrowseItem>& items, const juce::String& name, TBrowseItem& classItem)
{
    for (auto& item : items)
        if (FindClassByName (item, name, classItem))
            return true;
    return false;
}

bool TBrowseInfo::FindSymbolInItem (const TBrowseItem& item, const juce::String& name, const juce::String& type,
                                    int line, TBrowseSymbol& symbol) const
{
    return FindInItem (item, name, type, line, symbol) != Found::nothing;
}

// The parsed tree answers first, so a class with source keeps its line numbers. Of the records,
// one with the given id is preferred over one found by name; a null or zero id skips that step.
// Callers pass source names as well as JNI names.
bool TBrowseInfo::FindClass (const juce::String& name, const juce::uint64* classID, TBrowseItem& classItem) const
{
    if (FindClassByName (items, name, classItem))
        return true;

    if (debugComm == nullptr)
        return false;

    // Debugger threads add records meanwhile; the lock is re-entrant, so a
    // caller may hold it already.
    CAutoCriticalSection hold (&debugComm->commLock, {}, 60000);

    if (classID != nullptr && *classID != 0)
        for (auto* table : { &debugComm->classInfos, &debugComm->libraryClassInfos })
            for (auto* record : *table)
                if (record != nullptr && record->classID == *classID)
                {
                    // The record is turned into an item while the lock is still held, so the
                    // caller does not need the record afterwards.
                    BuildItemFromClassRecord (classItem, *record, debugComm);
                    return true;
                }

    if (auto* record = debugComm->FindClassInfo (name))
    {
        BuildItemFromClassRecord (classItem, *record, debugComm);
        return true;
    }
    return false;
}

// For "a.b.c" the chain is {a, b} and the name is c. The walk looks up a from the line, b in the
// type of a, and c in the type of b. On success walked holds the item declaring a and then the two
// type classes, one entry more than the chain. If a step fails, walked is empty and, with a chain
// given, the symbol is untouched.
bool TBrowseInfo::FindQualifiedSymbol (const TBrowseItem& item, const juce::String& name, const juce::String& type,
                                       int line, TBrowseSymbol& symbol, const juce::StringArray& chain,
                                       std::vector<TBrowseItem>& walked) const
{
    walked.clear();
    if (chain.isEmpty())
        return FindSymbolInItem (item, name, type, line, symbol);

    // The first name is seen from the line; each later one is a field of the
    // type of the name before it, wherever that type is declared.
    TBrowseSymbol scratch;
    auto found = FindInItem (item, chain[0], {}, line, scratch);
    if (found == Found::nothing)
        return false;
    walked.push_back (scratch.item);

    // The loop runs one step past the chain's last index: that extra pass looks up the name
    // itself, and only there does the type filter apply.
    for (int i = 1; i <= chain.size(); ++i)
    {
        const auto last = i == chain.size();
        const auto typeOfPrevious = TypeOf (found, scratch);

        TBrowseItem typeClass;
        TBrowseSymbol member;
        // Line -1 is passed because the caller's line means nothing inside another class. Only the
        // class's variables are asked, not its methods' locals.
        if (! FindClass (typeOfPrevious.name, &typeOfPrevious.classID, typeClass)
            || ! typeClass.FindVariable (last ? name : chain[i], last ? type : juce::String(), -1, member))
        {
            walked.clear();
            return false;
        }

        // FindVariable is given only the member, so the declaring item is filled in here. The kind
        // is reset too: after a first name that was a parameter, TypeOf would otherwise go on
        // reading the parameter's type.
        member.item = typeClass;
        walked.push_back (typeClass);
        scratch = member;
        found = Found::variable;
    }

    symbol = scratch;
    return true;
}

// Yields the class of the chain's last name, not the variable itself; an empty chain stands for
// the surrounding class.
bool TBrowseInfo::FindDeclaration (int line, const juce::StringArray& chain, const TBrowseItem& classItem,
                                   const TBrowseItem& methodItem, TBrowseItem& declaration) const
{
    if (chain.isEmpty())
    {
        declaration = classItem;
        return true;
    }

    // Types are found by their JNI names, which the debugger fills in.
    auto classOfFirstName = [&] (TBrowseItem& out)
    {
        // Locals come before fields, so a local hides a field of its name within its scope, both
        // end lines included. A negative line turns the scope test off. A local whose class cannot
        // be found does not end the search.
        if (methodItem.name.isNotEmpty())
            for (auto& v : methodItem.variables)
                if (v.name == chain[0]
                    && (line < 0 || (v.declarationLineNumber <= line && line <= v.scopeEndLine))
                    && FindClass (v.typeJNIname, nullptr, out))
                    return true;

        for (auto& v : classItem.variables)
            if (v.name == chain[0] && FindClass (v.typeJNIname, nullptr, out))
                return true;

        return false;
    };

    TBrowseItem current;
    if (! classOfFirstName (current))
        return false;

    for (int i = 1; i < chain.size(); ++i)
    {
        TBrowseSymbol member;
        TBrowseItem next;
        if (! current.FindVariable (chain[i], {}, -1, member) || ! FindClass (member.variable.typeJNIname, nullptr, next))
            return false;
        current = next;
    }

    declaration = current;
    return true;
}

// Once a chain has been read, its failure is final: for "a.x" a plain search could return an
// unrelated x. The plain search leaves walked as it was.
bool TBrowseInfo::FindSymbolAt (const juce::String& name, const juce::String& type, int line, TBrowseSymbol& symbol,
                                const TTokenPosition& position, std::vector<TBrowseItem>& walked,
                                juce::StringArray& chain) const
{
    if (GetExpressionTokensAt (position, chain, false) && ! chain.isEmpty())
    {
        for (auto& item : items)
            if (FindQualifiedSymbol (item, name, type, line, symbol, chain, walked))
                return true;
        return false;
    }

    // The token reader writes the chain only on success, so names from an earlier call could still
    // be in it.
    chain.clear();
    for (auto& item : items)
        if (FindSymbolInItem (item, name, type, line, symbol))
            return true;
    return false;
}

//==============================================================================
bool GetExpressionTokensAt (TTokenPosition position, juce::StringArray& chain, bool includeCurrent)
{
    // Walks backwards, expecting a name and a dot in turn. In "a.b.c" with the position on c, it
    // collects b, then puts a before it, giving {a, b}; with the current token included the result
    // is {a, b, c}. The position is a copy, so the caller's does not move.
    SyntaxToken token;
    bool expectName = includeCurrent;
    if (! (includeCurrent ? position.CurrentToken (token) : position.PreviousSignificantToken (token)))
        return false;

    juce::StringArray collected;
    // A string literal ends the walk whatever its text, so its contents are not taken for a name
    // or a dot.
    while (token.tokenType != CJavaCodeTokenizer::tokenType_string)
    {
        const auto text = token.text.trim();
        if (expectName)
        {
            if (token.tokenType != CJavaCodeTokenizer::tokenType_identifier || ! IsValidJavaIdentifier (text))
                break;
            collected.insert (0, text);
        }
        else if (text != ".")
        {
            break;
        }
        expectName = ! expectName;

        if (! position.PreviousSignificantToken (token))
            break;
    }

    if (collected.isEmpty())
        return false;
    chain = collected;
    return true;
}

bool FindMatchingCloseToken (TTokenPosition position, const juce::String& closeText, const juce::String& openText,
                             TTokenPosition& closePosition)
{
    // The count starts inside the bracket, so the position must already be on the opening token.
    // For "(a(b)c)" the inner pair takes the depth to 1 and back to 0, and the last ")" takes it
    // to -1, which is the match. An empty opening text turns nesting off, and the first closing
    // token then matches.
    int depth = 0;
    SyntaxToken token;
    while (position.NextSignificantTokenSkippingStrings (token))
    {
        const auto text = token.text.trim();
        if (openText.isNotEmpty() && text == openText)
        {
            ++depth;
        }
        else if (text == closeText && --depth < 0)
        {
            closePosition = position;
            return true;
        }
    }
    return false;
}
