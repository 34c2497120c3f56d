#include "editor/JavaSourceParser.h"
#include "ui/helpers/TextValidation.h"

namespace JavaSourceParser
{
namespace
{
    constexpr int commentType = CJavaCodeTokenizer::tokenType_comment;
    constexpr int integerType = CJavaCodeTokenizer::tokenType_integer;
    constexpr int floatType = CJavaCodeTokenizer::tokenType_float;

    bool IsDeclarationModifier (const juce::String& text)
    {
        // "protected", "abstract", "synchronized" and "strictfp" are not among
        // them: a declaration that starts with one is not read.
        static const juce::StringArray words { "static", "public", "private", "default", "final",
                                               "native", "volatile", "transient", "synthetic" };
        return words.contains (text);
    }

    juce::Array<TNestedRange> NestedRangesOf (const TBrowseItem& item)
    {
        juce::Array<TNestedRange> ranges;
        for (auto& child : item.children)
            ranges.add ({ child.lineNumber, child.endBracketLineNumber });
        std::stable_sort (ranges.begin(), ranges.end(),
                          [] (const TNestedRange& a, const TNestedRange& b) { return a.startLine < b.startLine; });
        return ranges;
    }

    // The declarations of one item's body, in the order of its tokens.
    class TDeclarationScanner
    {
    public:
        TDeclarationScanner (const TTokenLines& tokenLines, TBrowseItem& owner)
            : lines (tokenLines), item (owner), ranges (NestedRangesOf (owner))
        {
            if (! ranges.isEmpty())
            {
                rangeIndex = 0;
                nextRangeStart = ranges.getReference (0).startLine;
            }
        }

        void Run()
        {
            if (item.startBracketLineNumber == -1)
                return;
            TTokenPosition pos (&lines, item.startBracketLineNumber, 0);
            SyntaxToken token;
            if (! pos.CurrentToken (token))
                return;
            while (! (token.tokenType == bracketType && Trimmed (token) == "{"))
                if (! pos.NextToken (token))
                    return;
            if (! pos.NextSignificantTokenSkippingStrings (token))
                return;

            while (pos.line <= item.endBracketLineNumber && ! CallerAskedToEnd())
            {
                if (ReadDeclaration (pos) == TOutcome::stopItem)
                    return;
                if (! pos.NextSignificantTokenSkippingStrings (token))
                    return;
            }
        }

    private:
        enum class TOutcome { next, stopItem };

        bool Skip (TTokenPosition& p) { return SkipNestedRanges (p, rangeIndex, nextRangeStart, ranges); }

        // One attempt at a declaration from `pos`; leaves `pos` where the
        // scan goes on with the next significant token.
        TOutcome ReadDeclaration (TTokenPosition& pos)
        {
            auto p = pos;
            if (Skip (p))
                pos = p;

            TBrowseVariable variable;
            variable.Clear();
            TTokenPosition typeEnd;
            const bool continues = continuation;
            if (continues)
            {
                variable.type = lastDeclaredType;
                typeEnd = p;
            }
            else
            {
                auto start = p;
                if (! ParseDeclarationType (start, item.name, variable, typeEnd))
                    return TOutcome::next;
            }

            if (p.line > item.endBracketLineNumber)
                return TOutcome::stopItem;
            if (Skip (p))
            {
                pos = p;
                continuation = false;
                return TOutcome::next;
            }

            SyntaxToken token;
            p = typeEnd;
            if (! continues && ! p.NextSignificantTokenSkippingStrings (token))
                return TOutcome::stopItem;
            continuation = false;

            SyntaxToken nameToken;
            p.CurrentToken (nameToken);
            const auto name = Trimmed (nameToken);
            if (nameToken.tokenType != identifierType || name.isEmpty() || ! IsValidJavaIdentifier (name))
                return TOutcome::next;
            const int nameLine = p.line;
            if (Skip (p))
            {
                pos = p;
                return TOutcome::next;
            }
            if (! p.NextSignificantTokenSkippingStrings (token))
                return TOutcome::next;
            if (Skip (p))
            {
                pos = p;
                return TOutcome::next;
            }
            if (p.line > item.endBracketLineNumber)
                return TOutcome::stopItem;

            const auto t = Trimmed (token);
            if (t != ";" && t != "=" && t != ",")
                return TOutcome::next;

            variable.name = name;
            variable.declarationLineNumber = nameLine;
            if (item.bIsClass)
                variable.parentClass = item.name;
            else
            {
                TTokenPosition blockEnd;
                if (FindMatchingCloseToken (p, "}", "{", blockEnd))
                    variable.scopeEndLine = blockEnd.line;
            }
            item.variables.add (variable);

            bool more = true;
            if (t == "=")
            {
                if (! p.NextSignificantToken (token))
                    return TOutcome::stopItem;
                if (Trimmed (token) == "new")
                {
                    more = false;
                    if (! p.NextSignificantToken (token))
                        return TOutcome::stopItem;
                    // "new int[5]" and the like: the scan goes on from the
                    // type after "new". Going back to the declaration's start
                    // would read a declaration with modifiers a second time.
                    if (! IsNonPrimitiveKeywordToken (token) && token.tokenType != identifierType)
                    {
                        pos = p;
                        return TOutcome::next;
                    }
                    while (p.NextSignificantToken (token))
                    {
                        const auto walked = Trimmed (token);
                        if (walked == "," || walked == ";")
                        {
                            more = walked == ",";
                            break;
                        }
                    }
                }
                else
                {
                    juce::String value;
                    TTokenPosition valueEnd;
                    if (! ParseInitialValue (p, value, valueEnd))
                        more = false;
                    else
                    {
                        // The token after the whole value decides whether the
                        // list goes on, also after a dotted name ("B.C, d").
                        p = valueEnd;
                        if (! p.NextSignificantToken (token))
                            return TOutcome::stopItem;
                    }
                }
            }

            SyntaxToken atP;
            if (more && p.CurrentToken (atP) && Trimmed (atP) == ",")
            {
                continuation = true;
                lastDeclaredType = variable.type;
            }
            pos = p;
            return TOutcome::next;
        }

        const TTokenLines& lines;
        TBrowseItem& item;
        const juce::Array<TNestedRange> ranges;
        int rangeIndex = -1;
        int nextRangeStart = 0;
        bool continuation = false;
        juce::String lastDeclaredType;
    };
}

void ParseItemVariables (const TTokenLines& lines, TBrowseItem& item)
{
    for (auto& child : item.children)
        ParseItemVariables (lines, child);
    TDeclarationScanner (lines, item).Run();
}

bool SkipNestedRanges (TTokenPosition& pos, int& index, int& nextStart, const juce::Array<TNestedRange>& ranges)
{
    if (index == -1 || pos.line < nextStart)
        return false;

    auto moved = pos;
    while (moved.line >= nextStart)
    {
        moved = TTokenPosition (pos.lines, ranges.getReference (index).endLine + 1, 0);
        if (++index < ranges.size())
            nextStart = ranges.getReference (index).startLine;
        else
            index = -1;
        if (! moved.IsValid() || index == -1)
            break;
    }
    pos = moved;
    return true;
}

bool ParseDeclarationType (TTokenPosition& pos, const juce::String& ownerName, TBrowseVariable& variable,
                           TTokenPosition& end)
{
    SyntaxToken token;
    if (! pos.CurrentToken (token))
        return false;
    // A declaration that begins with the item's own name (a constructor call,
    // a field of the class's own type written first) is not read.
    if (ownerName.isNotEmpty() && Trimmed (token) == ownerName)
        return false;

    for (;;)
    {
        if (token.tokenType == stringType)
            return false;
        const auto t = Trimmed (token);
        if (! IsDeclarationModifier (t))
            break;
        variable.typeModifiers.add (t);
        if (t == "static")
            variable.bStatic = true;
        if (! pos.NextSignificantToken (token))
            return false;
    }

    juce::String type;
    if (! ParseType (pos, type, end, 0))
        return false;
    variable.type = type;
    return true;
}

bool ParseInitialValue (TTokenPosition pos, juce::String& value, TTokenPosition& end)
{
    SyntaxToken token;
    if (! pos.CurrentToken (token))
        return false;
    while (token.tokenType == commentType)
        if (! pos.NextSignificantToken (token))
            return false;

    if (token.tokenType == integerType || token.tokenType == floatType || token.tokenType == stringType)
    {
        value = token.text;
        end = pos;
        return true;
    }
    if (token.tokenType != identifierType)
        return false;

    juce::String text = Trimmed (token);
    bool nameExpected = false;
    for (;;)
    {
        if (! pos.NextSignificantToken (token) || token.tokenType == stringType)
            return false;
        const auto t = Trimmed (token);
        if (nameExpected)
        {
            if (token.tokenType != identifierType)
                return false;
            text << t;
            nameExpected = false;
        }
        else if (t == ".")
        {
            text << ".";
            nameExpected = true;
        }
        else if (t == "," || t == ";" || t == "(" || t == "[")
        {
            pos.PreviousSignificantToken (token);
            value = text;
            end = pos;
            return true;
        }
        else
            return false;
    }
}
}
