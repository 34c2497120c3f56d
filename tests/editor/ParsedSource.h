#pragma once

#include "editor/COmbrixCodeDocument.h"
#include "editor/JavaSourceParser.h"

// A Java source in a code document, cut into token lines as the editor cuts
// them for the parser, and parsed into a browse-info tree.
struct TParsedSource
{
    explicit TParsedSource (const juce::String& text)
    {
        document.replaceAllContent (text, false);
        CJavaCodeTokenizer tokenizer;
        TokenizeDocumentLines (document, lines, &tokenizer, 1);
        info.ParseVariables (lines);
    }

    COmbrixCodeDocument document;
    juce::OwnedArray<CodeEditorLine> lines;
    TBrowseInfo info;
};

// A compact outline: classes as "class Name{...}", methods as
// "ret name(type name,...){...}" (constructors without a return type),
// children in braces, separated by "; ".
inline juce::String Outline (const std::vector<TBrowseItem>& items)
{
    juce::StringArray parts;
    for (auto& item : items)
    {
        juce::String text;
        if (item.bIsClass)
            text << "class " << item.name;
        else
        {
            juce::StringArray params;
            for (auto& p : item.parameters)
                params.add (p.type + " " + p.name);
            text << (item.returnType.isEmpty() ? juce::String() : item.returnType + " ") << item.name
                 << "(" << params.joinIntoString (",") << ")";
        }
        if (! item.children.empty())
            text << "{" << Outline (item.children) << "}";
        parts.add (text);
    }
    return parts.joinIntoString ("; ");
}

// The variables of an item: "mods type name @line" with "..end" for a local's
// scope end and "in Parent" for a field, separated by "; ".
inline juce::String Variables (const TBrowseItem& item)
{
    juce::StringArray parts;
    for (auto& v : item.variables)
    {
        juce::String text;
        if (! v.typeModifiers.isEmpty())
            text << v.typeModifiers.joinIntoString (" ") << " ";
        text << v.type << " " << v.name << " @" << v.declarationLineNumber;
        if (v.scopeEndLine >= 0)
            text << ".." << v.scopeEndLine;
        if (v.parentClass.isNotEmpty())
            text << " in " << v.parentClass;
        if (v.bStatic != v.typeModifiers.contains ("static"))
            text << " (static flag differs)";
        parts.add (text);
    }
    return parts.joinIntoString ("; ");
}
