#include "editor/JavaSourceParser.h"
#include "ui/helpers/TextValidation.h"

namespace JavaSourceParser
{
bool IsPrimitiveTypeKeywordToken (const SyntaxToken& token)
{
    static const juce::StringArray names { "int", "char", "boolean", "byte", "short", "long", "float", "double", "void" };
    return token.tokenType == keywordType && names.contains (Trimmed (token));
}

bool CallerAskedToEnd()
{
    // Asking the framework takes a lock and a look-up of the thread: it is
    // asked once every so many declarations or lines.
    constexpr int callsBetweenLooks = 64;
    thread_local int callsUntilLook = 0;
    thread_local bool asked = false;
    if (asked || --callsUntilLook > 0)
        return asked;
    callsUntilLook = callsBetweenLooks;
    asked = juce::Thread::currentThreadShouldExit();
    return asked;
}

namespace
{

    bool IsBracket (const SyntaxToken& token, const char* text)
    {
        return token.tokenType == bracketType && Trimmed (token) == text;
    }

    bool IsAfter (const TTokenPosition& pos, const TTokenPosition* limit)
    {
        return limit != nullptr && *limit < pos;
    }

    // Type parameters or type arguments in a class header: read as the type
    // that begins at the name before the "<", which must end on a ">".
    bool SkipTypeArguments (TTokenPosition& h)
    {
        auto p = h;
        SyntaxToken token;
        if (! p.PreviousSignificantToken (token))
            return false;
        TBrowseVariable scratch;
        TTokenPosition end;
        if (! ParseDeclarationType (p, {}, scratch, end))
            return false;
        h = end;
        return h.CurrentToken (token) && Trimmed (token) == ">";
    }

    // Reads the declarations inside a matched body into the item and appends
    // it; false (nothing appended) when the body ends past the limit, which
    // ends the enclosing scope.
    bool AppendWithBody (std::vector<TBrowseItem>& into, TBrowseItem& item, TTokenPosition open,
                         const TTokenPosition& close, const juce::String& bodyClassName, const TTokenPosition* limit)
    {
        if (IsAfter (close, limit))
            return false;
        SyntaxToken first;
        open.NextSignificantToken (first);
        ParseScope (item.children, open, bodyClassName, &close);
        into.push_back (item);
        return true;
    }

    // From the position of an opening brace: the brace that closes it.
    template <typename Step, typename Accept>
    bool MatchClosingBrace (TTokenPosition& h, Step step, Accept isBrace)
    {
        int depth = 0;
        SyntaxToken token;
        while (step (h, token))
        {
            if (! isBrace (token))
                continue;
            // A constructor of some hundred thousand lines is one body.
            if (CallerAskedToEnd())
                return false;
            const auto t = Trimmed (token);
            if (t == "{")
                ++depth;
            else if (t == "}" && --depth < 0)
                return true;
        }
        return false;
    }
}

void ParseScope (std::vector<TBrowseItem>& into, TTokenPosition& pos, const juce::String& className,
                 const TTokenPosition* limit)
{
    SyntaxToken token;
    if (! pos.CurrentToken (token))
        return;

    for (;;)
    {
        if (IsAfter (pos, limit) || CallerAskedToEnd())
            return;

        const auto t = Trimmed (token);
        bool declared = false;

        if (token.tokenType == keywordType && (t == "class" || t == "enum" || t == "interface"))
        {
            TBrowseItem item;
            TTokenPosition close, open;
            if (ParseClassHeader (pos, item, close, open))
            {
                if (! AppendWithBody (into, item, open, close, item.name, limit))
                    return;
                pos = close;
                declared = true;
            }
        }

        if (! declared && (token.tokenType == keywordType || token.tokenType == identifierType))
        {
            TBrowseItem item;
            bool typeRead = true;
            if (t != className)
            {
                juce::String type;
                TTokenPosition typeEnd;
                typeRead = ParseType (pos, type, typeEnd, 0);
                if (typeRead)
                {
                    if (IsAfter (typeEnd, limit))
                        return;
                    item.returnType = type;
                    item.lineNumber = pos.line;
                    pos = typeEnd;
                    if (! pos.NextSignificantToken (token))
                        return;
                }
            }

            SyntaxToken nameToken;
            if (typeRead && pos.CurrentToken (nameToken) && nameToken.tokenType == identifierType
                && ParseParameterList (pos, &item.parameters))
            {
                if (item.lineNumber == -1)
                    item.lineNumber = pos.line;
                TTokenPosition open, close;
                if (FindMethodBody (pos, item, open, close))
                {
                    if (! AppendWithBody (into, item, open, close, className, limit))
                        return;
                    pos = close;
                }
            }
        }

        if (! pos.NextSignificantToken (token))
            return;
    }
}

bool ParseClassHeader (TTokenPosition h, TBrowseItem& item, TTokenPosition& close, TTokenPosition& open)
{
    const int keywordLine = h.line;
    SyntaxToken token;
    if (! h.NextSignificantToken (token) || token.tokenType != identifierType)
        return false;

    item.name = Trimmed (token);
    item.bIsClass = true;
    item.lineNumber = keywordLine;
    if (! IsValidJavaIdentifier (item.name))
        return false;

    // 0 after the name, 1 after its type parameters, 2 after "extends",
    // "implements" or ",", 5 after a supertype's first name, 4 after a ".",
    // 3 after a qualified part or type arguments.
    int state = 0;
    for (;;)
    {
        if (! h.NextSignificantToken (token))
            return false;
        const auto t = Trimmed (token);
        const int y = token.tokenType;
        const bool opensBody = y == bracketType && t == "{";
        const bool startsSupertypes = y == keywordType && (t == "extends" || t == "implements");

        if (state == 0 || state == 1)
        {
            if (opensBody)
                break;
            if (startsSupertypes)
                state = 2;
            else if (y == stringType)
                return false;
            else if (t == "<" && state == 0)
            {
                if (! SkipTypeArguments (h))
                    return false;
                state = 1;
            }
            else
                return false;
        }
        else if (state == 2 || state == 4)
        {
            if (y != identifierType || ! IsValidJavaIdentifier (t))
                return false;
            state = state == 2 ? 5 : 3;
        }
        else
        {
            if (opensBody)
                break;
            if (startsSupertypes)
                state = 2;
            else if (y != stringType && t == ".")
                state = 4;
            else if (y != stringType && t == ",")
                state = 2;
            else if (state == 5 && y != stringType && t == "<")
            {
                if (! SkipTypeArguments (h))
                    return false;
                state = 3;
            }
            else
                return false;
        }
    }

    item.startBracketLineNumber = h.line;
    open = h;
    if (! MatchClosingBrace (h, [] (TTokenPosition& p, SyntaxToken& t) { return p.NextSignificantToken (t); },
                             [] (const SyntaxToken& t) { return t.tokenType == bracketType; }))
        return false;
    item.endBracketLineNumber = h.line;
    close = h;
    return true;
}

bool FindMethodBody (TTokenPosition h, TBrowseItem& item, TTokenPosition& open, TTokenPosition& close)
{
    SyntaxToken nameToken;
    if (! h.CurrentToken (nameToken) || nameToken.tokenType != identifierType || ! ParseParameterList (h, nullptr))
        return false;
    item.name = Trimmed (nameToken);

    SyntaxToken token;
    if (! h.FindNextBracket ("{", token))
        return false;
    open = h;
    item.startBracketLineNumber = h.line;

    auto s = h;
    if (! MatchClosingBrace (s, [] (TTokenPosition& p, SyntaxToken& t) { return p.NextSignificantTokenSkippingStrings (t); },
                             [] (const SyntaxToken&) { return true; }))
        return false;
    item.endBracketLineNumber = s.line;
    close = s;
    return true;
}

bool ParseParameterList (TTokenPosition h, juce::Array<TBrowseParameter>* parameters)
{
    if (parameters != nullptr)
        parameters->clearQuick();
    auto fail = [parameters]
    {
        if (parameters != nullptr)
            parameters->clearQuick();
        return false;
    };

    SyntaxToken token;
    if (! h.CurrentToken (token) || token.tokenType != identifierType || Trimmed (token).isEmpty())
        return false;
    if (! h.NextSignificantToken (token) || token.tokenType == stringType || Trimmed (token) != "(")
        return false;

    // 0 before the first parameter, 1 before a name, 2 after a parameter,
    // 3 after ",".
    int state = 0;
    juce::String type;
    for (bool listEnded = false; ! listEnded;)
    {
        if (! h.NextSignificantToken (token))
            return fail();
        const auto t = Trimmed (token);
        const int y = token.tokenType;

        if (state == 0 && y == bracketType && t == ")")
            listEnded = true;
        else if (state == 0 || state == 3)
        {
            TTokenPosition end;
            if (! ParseType (h, type, end, 0))
                return fail();
            h = end;
            state = 1;
        }
        else if (state == 1)
        {
            if (y != identifierType)
                return fail();
            // Pairs after the name belong to the type: "int a[]" is an "int[]".
            TTokenPosition end;
            const int pairs = CountArrayBrackets (h, end);
            if (pairs > 0)
            {
                type << juce::String::repeatedString ("[]", pairs);
                h = end;
            }
            if (parameters != nullptr)
                parameters->add ({ type, t });
            type.clear();
            state = 2;
        }
        else
        {
            if (y == bracketType && t == ")")
                listEnded = true;
            else if (y != stringType && t == ",")
                state = 3;
            else
                return fail();
        }
    }

    if (! h.NextSignificantToken (token))
        return fail();
    if (IsBracket (token, "{"))
        return true;
    if (Trimmed (token) != "throws")
        return fail();   // no body: an abstract, interface or native declaration

    if (! h.NextSignificantToken (token) || token.tokenType != identifierType)
        return fail();
    // 2 after an exception's name, 1 after ",".
    for (int throwsState = 2;;)
    {
        if (! h.NextSignificantToken (token))
            return fail();
        const auto t = Trimmed (token);
        if (throwsState == 2)
        {
            if (token.tokenType == stringType)
                return fail();
            if (t == "{")
                return true;
            if (t != ",")
                return fail();
            throwsState = 1;
        }
        else
        {
            if (token.tokenType != identifierType)
                return fail();
            throwsState = 2;
        }
    }
}

bool ParseType (TTokenPosition h, juce::String& type, TTokenPosition& end, int depth)
{
    SyntaxToken token;
    if (! h.CurrentToken (token))
        return false;

    auto withArrayPairs = [&type, &end] (const TTokenPosition& last)
    {
        end = last;
        TTokenPosition pairsEnd;
        const int pairs = CountArrayBrackets (last, pairsEnd);
        if (pairs > 0)
        {
            type << juce::String::repeatedString ("[]", pairs);
            end = pairsEnd;
        }
        return true;
    };

    if (token.tokenType == keywordType)
    {
        if (! IsPrimitiveTypeKeywordToken (token))
            return false;
        type = Trimmed (token);
        return withArrayPairs (h);
    }
    if (token.tokenType != identifierType)
        return false;

    juce::String text = Trimmed (token);
    // 0 after the first name, 1 after "<", 5 after "?", 6 after a type
    // argument, 2 after the closing ">", 3 after "[", 4 after "[]", 7 after
    // ".", 8 after a qualified part.
    int state = 0;
    for (;;)
    {
        const auto q = h;
        if (! h.NextSignificantToken (token))
            return false;
        const auto t = Trimmed (token);
        const int y = token.tokenType;

        switch (state)
        {
            case 0:
                if (y == stringType)
                    return false;
                if (y == identifierType || (depth > 0 && (t == ">" || t == ",")))
                {
                    type = text;
                    return y == identifierType ? withArrayPairs (q) : (end = q, true);
                }
                if (t == "<")       { text << "<"; state = 1; }
                else if (t == "[")  { text << "["; state = 3; }
                else if (t == ".")  { text << "."; state = 7; }
                else
                    return false;
                break;

            case 1:
                if (y != stringType && t == "?")
                {
                    text << "?";
                    state = 5;
                }
                else
                {
                    juce::String argument;
                    TTokenPosition argumentEnd;
                    if (! ParseType (h, argument, argumentEnd, depth + 1))
                        return false;
                    text << argument;
                    h = argumentEnd;
                    state = 6;
                }
                break;

            case 5:
            case 6:
                if (y == stringType)
                    return false;
                if (t == ",")       { text << ","; state = 1; }
                else if (t == ">")  { text << ">"; state = 2; }
                else
                    return false;
                break;

            case 2:
                // Array pairs after type arguments are not part of the type.
                type = text;
                end = q;
                return true;

            case 3:
                if (y != bracketType || t != "]")
                    return false;
                text << "]";
                state = 4;
                break;

            case 4:
                if (y == bracketType && t == "[")
                {
                    text << "[";
                    state = 3;
                    break;
                }
                type = text;
                end = q;
                return true;

            case 7:
                if (y != identifierType)
                    return false;
                text << t;
                state = 8;
                break;

            default: // 8
                if (y == stringType)
                    return false;
                if (t == ".")
                {
                    text << ".";
                    state = 7;
                    break;
                }
                // Type arguments after a qualified name are not part of the type.
                type = text;
                return withArrayPairs (q);
        }
    }
}

int CountArrayBrackets (TTokenPosition start, TTokenPosition& end)
{
    int count = 0;
    auto p = start;
    TTokenPosition last;
    SyntaxToken token;
    if (! p.NextSignificantToken (token))
        return 0;

    while (IsBracket (token, "["))
    {
        last = p;
        if (! p.NextSignificantToken (token))
            break;
        if (! IsBracket (token, "]"))
            break;
        ++count;
        last = p;
        if (! p.NextSignificantToken (token))
            break;
    }
    if (count > 0)
        end = last;
    return count;
}
}
