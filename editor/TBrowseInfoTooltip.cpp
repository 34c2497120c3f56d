/*
 * Writes methods out as text, orders items, and builds the tooltip for a method call.
 * BuildCallTooltip looks behind the called name for a qualifier: without one the methods come from
 * the class around the line, with one from the class of the qualifier's type. Parsed items and
 * debugger records feed the same list of texts, which is stripped of duplicates and joined one per
 * line.
 */
#include "editor/TBrowseInfo.h"

#include "services/CAutoCriticalSection.h"
#include "debugger/CDebugComm.h"
#include "editor/CJavaCodeTokenizer.h"
#include "ui/helpers/TextValidation.h"

namespace
{
    // The identifier before the "." that precedes a called name, when there
    // is one; comments and line breaks between them do not count.
    bool FindQualifier (TTokenPosition position, juce::String& qualifier, TTokenPosition& qualifierPosition)
    {
        // The outputs are written only on success. The position returned is that of the qualifier
        // itself, so the names before it can be read from there: for "a.b.run(" the qualifier is b
        // and the chain found later is {a}.
        SyntaxToken token;
        if (! position.PreviousSignificantToken (token) || token.tokenType == CJavaCodeTokenizer::tokenType_string
            || token.text.trim() != ".")
            return false;
        if (! position.PreviousSignificantToken (token) || token.tokenType != CJavaCodeTokenizer::tokenType_identifier
            || ! IsValidJavaIdentifier (token.text.trim()))
            return false;

        qualifier = token.text.trim();
        qualifierPosition = position;
        return true;
    }

    // Only texts are collected; unlike the search in source, this gives the caller no item to go
    // to.
    void CollectRecordMethods (const TClassDebugInfo& record, const juce::String& methodName, juce::StringArray& texts)
    {
        for (auto* method : record.methods)
            if (method != nullptr && method->methodInfo.methodName == methodName)
                if (auto text = method->GetDisplayText(); text.isNotEmpty())
                    texts.add (text);
    }

    void CollectSourceMethods (const TBrowseItem& classItem, const juce::String& methodName, TBrowseItem& item,
                               juce::StringArray& texts)
    {
        std::vector<TBrowseItem> methods;
        classItem.FindMethodsByName (methodName, methods);
        if (methods.empty())
            return;

        // The caller's item becomes the first overload while the texts list them all. With no
        // match the item keeps its old value.
        item = methods.front();
        for (auto& m : methods)
            texts.add (m.GetDeclarationText());
    }
}

juce::String TBrowseItem::GetDeclarationText() const
{
    // An item without a return type gives no text here, whereas GetSignatureText still writes it,
    // without the type.
    if (bIsClass || returnType.isEmpty() || name.isEmpty())
        return {};

    juce::StringArray params;
    for (auto& p : parameters)
        params.add (p.type + " " + p.name);
    return returnType + " " + name + "(" + params.joinIntoString (", ") + ")";
}

bool TBrowseItem::operator< (const TBrowseItem& other) const
{
    if (IsConstructor() != other.IsConstructor())
        return IsConstructor();
    if (const int byLetters = name.compareIgnoreCase (other.name); byLetters != 0)
        return byLetters < 0;
    if (const int byCase = name.compare (other.name); byCase != 0)
        return byCase < 0;
    return lineNumber < other.lineNumber;
}

juce::String TBrowseItem::GetSignatureText() const
{
    if (bIsClass)
        return {};

    juce::StringArray params;
    // A parameter without a name is shown by its type alone, as in "int add(int, int)".
    for (auto& p : parameters)
        params.add (p.name.isNotEmpty() ? p.type + " " + p.name : p.type);
    return (returnType.isNotEmpty() ? returnType + " " : juce::String()) + name + "(" + params.joinIntoString (", ") + ")";
}

bool TBrowseInfo::BuildCallTooltip (const juce::String& word, const juce::Array<SyntaxToken>& nextTokens,
                                    const TTokenPosition& position, TBrowseItem& item, juce::String& text,
                                    const juce::Array<const TBrowseInfo*>& classTrees) const
{
    // Only a name directly followed by an opening bracket counts as a call.
    if (nextTokens.isEmpty() || nextTokens.getReference (0).text.trim() != "(")
        return false;

    const auto methodName = word.trim();
    juce::StringArray texts;
    juce::String qualifier;
    TTokenPosition qualifierPosition;

    if (! FindQualifier (position, qualifier, qualifierPosition))
    {
        TBrowseItem classItem, methodItem;
        if (! FindClassAndMethodAtLine (position.line, classItem, methodItem))
            return false;

        CollectSourceMethods (classItem, methodName, item, texts);
        // The debugger's record of the surrounding class is asked only when its source has no
        // method of that name.
        if (texts.isEmpty())
        {
            if (debugComm == nullptr)
                return false;

            CAutoCriticalSection hold (&debugComm->commLock, {}, 60000);
            auto* record = debugComm->FindClassInfo (classItem.jniName);
            if (record == nullptr)
                return false;
            CollectRecordMethods (*record, methodName, texts);
        }
    }
    else
    {
        TBrowseSymbol symbol;
        juce::StringArray chain;
        std::vector<TBrowseItem> walked;
        bool found = false;

        // The qualifier is left out of its own chain because it is passed as the name to find. An
        // empty chain means it stands alone and is searched for from its line.
        if (GetExpressionTokensAt (qualifierPosition, chain, false) && ! chain.isEmpty())
        {
            for (auto& top : items)
                if ((found = FindQualifiedSymbol (top, qualifier, {}, qualifierPosition.line, symbol, chain, walked)))
                    break;
        }
        else
        {
            for (auto& top : items)
                if ((found = FindSymbolInItem (top, qualifier, {}, qualifierPosition.line, symbol)))
                    break;
        }
        if (! found)
            return false;

        // A lookup that found a parameter leaves the variable part cleared;
        // the qualifier's type is then the parameter's.
        const auto isParameter = symbol.variable.name.isEmpty();
        const auto typeName = isParameter ? symbol.parameter.type : symbol.variable.type;
        const auto typeJNIname = isParameter ? juce::String() : symbol.variable.typeJNIname;

        // Held to the end of this branch, because the record is read through a pointer into the
        // debugger's tables.
        CAutoCriticalSection hold (debugComm != nullptr ? &debugComm->commLock : nullptr, {}, 60000);

        // A record takes precedence over the source trees, and the item is then left unchanged.
        if (auto* record = debugComm != nullptr ? debugComm->FindClassInfo (typeJNIname) : nullptr)
        {
            CollectRecordMethods (*record, methodName, texts);
        }
        else
        {
            for (auto* tree : classTrees)
            {
                TBrowseItem classItem;
                if (tree != nullptr && FindClassByName (tree->items, typeName, classItem))
                {
                    CollectSourceMethods (classItem, methodName, item, texts);
                    // The first tree that has the class decides, even if the method is not in it;
                    // later trees are not tried.
                    break;
                }
            }
        }
        if (texts.isEmpty())
            return false;
    }

    // The comparison respects case, so methods whose names differ only in case keep separate
    // lines.
    texts.removeDuplicates (false);
    text = texts.joinIntoString ("\n");
    return true;
}
