/*
 * Finds anonymous class bodies by matching braces over the editor's tokens, not by parsing Java.
 * FindBodies gives the bodies, FindBodyAt picks the one around a line, and ChooseClassOfBody
 * matches that body with a built class by comparing line ranges. Nothing is kept between calls, so
 * bodies go stale once the document's lines change.
 */
#include "source/AnonymousClassLines.h"
#include "editor/CJavaCodeTokenizer.h"
#include "editor/CodeEditorLine.h"

namespace
{
    struct TAnonymousToken
    {
        int line = 0;
        int type = 0;
        juce::String text;
    };

    // Every token that is code, trimmed, with its line.
    std::vector<TAnonymousToken> CodeTokens (const juce::OwnedArray<CodeEditorLine>& tokenLines)
    {
        std::vector<TAnonymousToken> tokens;
        for (int line = 0; line < tokenLines.size(); ++line)
            if (auto* tokenLine = tokenLines[line])
                for (const auto& token : tokenLine->tokens)
                {
                    if (token.tokenType == CJavaCodeTokenizer::tokenType_comment)
                        continue;
                    auto text = token.text.trim();
                    if (text.isNotEmpty())
                        tokens.push_back ({ line, token.tokenType, text });
                }
        return tokens;
    }

    // The tokens between "new" and the "(" of an anonymous class: a type
    // name, dotted, with its type arguments.
    bool IsTypeNameToken (const TAnonymousToken& token)
    {
        if (token.type == CJavaCodeTokenizer::tokenType_identifier)
            return true;
        if (token.text == "." || token.text == "," || token.text == "?" || token.text == "&"
            || token.text == "extends" || token.text == "super")
            return true;
        // Accepts a run such as ">>" too, so `new Map<String, List<Integer>>() {` passes whether
        // the closing brackets come as one token or two.
        return token.text.containsOnly ("<>");
    }

    // Whether the "{" at `open` begins the body of an anonymous class: it
    // follows "new", a type name and the constructor's arguments.
    bool OpensAnonymousBody (const std::vector<TAnonymousToken>& tokens, size_t open)
    {
        if (open == 0 || tokens[open - 1].text != ")")
            return false;
        // Walks back to the "(" that matches the last ")". In `new Foo(a(1)) {` the depth goes 1,
        // 2, 1, 0 and the walk stops at the "(" after `Foo`. Only bracket tokens count, so a
        // parenthesis in a string literal does not upset it.
        int depth = 0;
        size_t i = open - 1;
        for (;; --i)
        {
            const auto& text = tokens[i].text;
            if (tokens[i].type == CJavaCodeTokenizer::tokenType_bracket)
            {
                if (text == ")")
                    ++depth;
                else if (text == "(" && --depth == 0)
                    break;
            }
            // Leaves before the unsigned index would wrap below zero.
            if (i == 0)
                return false;
        }
        if (i == 0 || ! IsTypeNameToken (tokens[i - 1]))
            return false;
        // Goes back over the type name until `new`; the first token that cannot be part of a type
        // name shows that the brace opens something else.
        for (size_t j = i; j-- > 0;)
        {
            if (tokens[j].type == CJavaCodeTokenizer::tokenType_keyword && tokens[j].text == "new")
                return j + 1 < i;
            if (! IsTypeNameToken (tokens[j]))
                return false;
        }
        return false;
    }

    int NestingDepth (const juce::String& className)
    {
        return className.retainCharacters ("$").length();
    }

    bool IsAnonymousOrLocal (const juce::String& className)
    {
        // Without a "$" the whole name would come back, hence the check for one below. "Outer$1"
        // and "Outer$1Local" count, "Outer$Inner" does not.
        const auto last = className.fromLastOccurrenceOf ("$", false, false);
        return className.containsChar ('$') && last.isNotEmpty() && juce::CharacterFunctions::isDigit (last[0]);
    }
}

namespace AnonymousClassLines
{
juce::Array<TBody> FindBodies (const juce::OwnedArray<CodeEditorLine>& tokenLines)
{
    const auto tokens = CodeTokens (tokenLines);
    struct TOpen { int line; bool anonymous; };
    std::vector<TOpen> open;
    juce::Array<TBody> bodies;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const auto& token = tokens[i];
        if (token.type != CJavaCodeTokenizer::tokenType_bracket)
            continue;
        if (token.text == "{")
        {
            // Every "{" is pushed, also those of methods and blocks, so that each "}" pops its own
            // partner. A "}" with nothing open is passed over, and a "{" never closed gives no
            // body.
            open.push_back ({ token.line, OpensAnonymousBody (tokens, i) });
        }
        else if (token.text == "}" && ! open.empty())
        {
            const auto closed = open.back();
            open.pop_back();
            if (closed.anonymous)
                bodies.add ({ closed.line, token.line });
        }
    }
    return bodies;
}

bool FindBodyAt (const juce::Array<TBody>& bodies, int line, TBody& body)
{
    bool found = false;
    for (const auto& candidate : bodies)
        // The innermost body holding the line opens last.
        if (candidate.openLine < line && line < candidate.closeLine && (! found || candidate.openLine > body.openLine))
        {
            body = candidate;
            found = true;
        }
    return found;
}

juce::String ChooseClassOfBody (const juce::Array<TClassFileLines>& classes, const juce::String& topLevel,
                                const TBody& body)
{
    const TClassFileLines* chosen = nullptr;
    for (const auto& candidate : classes)
    {
        if (topLevel.isEmpty() || ! candidate.className.startsWith (topLevel + "$")
            || ! IsAnonymousOrLocal (candidate.className) || candidate.lines.isEmpty())
            continue;
        // Java lines count from 1.
        if (candidate.lines.getFirst() < body.openLine + 1 || candidate.lines.getLast() > body.closeLine + 1)
            continue;
        if (chosen == nullptr || NestingDepth (candidate.className) < NestingDepth (chosen->className)
            || (NestingDepth (candidate.className) == NestingDepth (chosen->className)
                && candidate.lines.getLast() - candidate.lines.getFirst() > chosen->lines.getLast() - chosen->lines.getFirst()))
            chosen = &candidate;
    }
    return chosen != nullptr ? chosen->className : juce::String();
}
}
