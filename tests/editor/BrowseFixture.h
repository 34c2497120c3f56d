#pragma once

#include "editor/CJavaCodeTokenizer.h"
#include "editor/TBrowseInfo.h"

// Java text cut into the token lines the lookups walk, by the real tokenizer,
// and small builders of hand-made browse trees that mirror such a text.
struct TokenLines
{
    explicit TokenLines (const juce::String& source)
    {
        document.replaceAllContent (source);
        TokenizeDocumentLines (document, lines, &tokenizer, 1);
    }

    // The position of the `occurrence`-th token on `line` whose trimmed text
    // is `text`.
    TTokenPosition At (int line, const juce::String& text, int occurrence = 0) const
    {
        auto* l = lines[line];
        for (int i = 0; l != nullptr && i < l->tokens.size(); ++i)
            if (l->tokens.getReference (i).text.trim() == text && occurrence-- == 0)
                return { &lines, line, i };
        ADD_FAILURE() << "no token " << text << " on line " << line;
        return { &lines, line, 0 };
    }

    // The tokens after a position on its line.
    juce::Array<SyntaxToken> After (const TTokenPosition& p) const
    {
        juce::Array<SyntaxToken> result;
        auto& tokens = lines[p.line]->tokens;
        for (int i = p.token + 1; i < tokens.size(); ++i)
            result.add (tokens.getReference (i));
        return result;
    }

    juce::CodeDocument document;
    CJavaCodeTokenizer tokenizer;
    juce::OwnedArray<CodeEditorLine> lines;
};

inline TBrowseItem MakeClass (const juce::String& name, int line, int endLine)
{
    TBrowseItem item;
    item.name = name;
    item.bIsClass = true;
    item.lineNumber = item.startBracketLineNumber = line;
    item.endBracketLineNumber = endLine;
    return item;
}

inline TBrowseItem MakeMethod (const juce::String& returnType, const juce::String& name, int line, int endLine,
                               std::initializer_list<TBrowseParameter> parameters = {})
{
    TBrowseItem item;
    item.returnType = returnType;
    item.name = name;
    item.lineNumber = item.startBracketLineNumber = line;
    item.endBracketLineNumber = endLine;
    for (auto& p : parameters)
        item.parameters.add (p);
    return item;
}

// A field when scopeEnd is -1, else a local visible to that line.
inline TBrowseVariable MakeVariable (const juce::String& type, const juce::String& name, int line, int scopeEnd = -1)
{
    TBrowseVariable v;
    v.type = type;
    v.name = name;
    v.declarationLineNumber = line;
    v.scopeEndLine = scopeEnd;
    return v;
}
