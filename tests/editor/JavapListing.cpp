/*
 * Runs the JDK's javap over class files and turns its text into TJavapClass records. RunJavap
 * hands the output to ParseJavapListing, which reads it line by line and remembers the class and
 * member it is in, so that line table entries land on the member listed just before them.
 * Declarations are taken apart by ParseMember, and parameter types go through NormaliseJavaType,
 * so that a qualified type from the listing can equal the short one written in source.
 */
#include "JavapListing.h"

namespace
{
    bool IsNameChar (juce::juce_wchar c)
    {
        // "." and "$" count as name characters so that a qualified or nested name is collected
        // whole before LastPart cuts it.
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '$' || c == '.';
    }

    juce::String LastPart (const juce::String& dotted)
    {
        // A name without the separator comes back whole, so "int" stays "int", while
        // "java.util.Map$Entry" becomes "Map$Entry" and then "Entry".
        auto part = dotted.fromLastOccurrenceOf (".", false, false);
        return part.fromLastOccurrenceOf ("$", false, false);
    }

    // Splits at the commas that are not inside angle brackets.
    juce::StringArray SplitTopLevel (const juce::String& text)
    {
        juce::StringArray parts;
        int depth = 0;
        juce::String current;
        for (auto c : text)
        {
            if (c == '<') ++depth;
            if (c == '>') --depth;
            // In "Map<String, Integer>, int" the first comma is met at depth 1 and kept, the
            // second at depth 0, which gives two parts.
            if (c == ',' && depth == 0)
            {
                parts.add (current.trim());
                current.clear();
                continue;
            }
            current << juce::String::charToString (c);
        }
        // Empty text adds no part, so a method listed with "()" gets no parameter types rather
        // than one empty type.
        if (current.trim().isNotEmpty())
            parts.add (current.trim());
        return parts;
    }

    TJavapMember ParseMember (const juce::String& line, const juce::String& classBinaryName)
    {
        TJavapMember member;
        member.declaration = line.trim().upToLastOccurrenceOf (";", false, false);
        // Tested before the search for "(", because a static initialiser has no parenthesis and
        // would be taken for a field.
        if (member.declaration == "static {}")
        {
            member.isMethod = true;
            member.name = member.declaration;
            return member;
        }
        const int open = member.declaration.indexOfChar ('(');
        if (open < 0)
        {
            member.name = member.declaration.fromLastOccurrenceOf (" ", false, false);
            return member;
        }
        member.isMethod = true;
        const auto qualified = member.declaration.substring (0, open).trim().fromLastOccurrenceOf (" ", false, false);
        const auto simple = qualified.fromLastOccurrenceOf (".", false, false);
        // A constructor is listed under its class's binary name: "p.A$B(int)" leaves "A$B", which
        // equals classBinaryName, and the member is then named "B".
        member.isConstructor = simple == classBinaryName;
        member.name = member.isConstructor ? LastPart (simple) : simple;
        // The first ")" after the opening one ends the parameters, so a throws clause behind it is
        // not read as types.
        const int close = member.declaration.indexOfChar (open, ')');
        for (auto& type : SplitTopLevel (member.declaration.substring (open + 1, close)))
            member.parameterTypes.add (NormaliseJavaType (type));
        return member;
    }
}

juce::String TJavapClass::SourceName() const
{
    auto last = binaryName.fromLastOccurrenceOf ("$", false, false);
    int i = 0;
    while (i < last.length() && juce::CharacterFunctions::isDigit (last[i]))
        ++i;
    return last.substring (i);
}

bool TJavapClass::IsAnonymous() const
{
    // An empty binaryName also has an empty SourceName; asking for a "$" keeps it from counting as
    // anonymous.
    return binaryName.containsChar ('$') && SourceName().isEmpty();
}

juce::String NormaliseJavaType (const juce::String& type)
{
    // "..." of a variable arity is kept whole; the dots of names are not.
    // Names are cut before blanks go, so that "? extends T" stays "?extendsT".
    auto text = type.replace ("...", "\x01");
    juce::String result, name;
    auto flush = [&]
    {
        if (name.isNotEmpty())
            result << LastPart (name);
        name.clear();
    };
    for (auto c : text)
    {
        if (IsNameChar (c))
        {
            name << juce::String::charToString (c);
            continue;
        }
        flush();
        result << juce::String::charToString (c);
    }
    // A name at the very end has no character after it to flush it: "int" would otherwise give an
    // empty result.
    flush();
    return result.removeCharacters (" \t\r\n").replace ("\x01", "...");
}

juce::Array<TJavapClass> ParseJavapListing (const juce::String& listing)
{
    juce::Array<TJavapClass> classes;
    juce::String sourceFile;
    TJavapClass* current = nullptr;
    TJavapMember* lastMember = nullptr;

    for (auto& line : juce::StringArray::fromLines (listing))
    {
        if (line.startsWith ("Compiled from \""))
        {
            sourceFile = line.fromFirstOccurrenceOf ("\"", false, false).upToLastOccurrenceOf ("\"", false, false);
            continue;
        }
        if (line.isNotEmpty() && ! line.startsWithChar (' ') && line.trimEnd().endsWithChar ('{'))
        {
            TJavapClass cls;
            cls.header = line.trimEnd().dropLastCharacters (1).trimEnd();
            cls.sourceFile = sourceFile;
            auto words = juce::StringArray::fromTokens (cls.header, " ", "");
            // The loop stops one word early, so a name can be read after the keyword. The cut at
            // "<" comes before the cut at the last dot, or a dot inside type arguments would
            // decide the name.
            for (int i = 0; i + 1 < words.size(); ++i)
                if (words[i] == "class" || words[i] == "interface")
                {
                    cls.binaryName = words[i + 1].upToFirstOccurrenceOf ("<", false, false)
                                                 .fromLastOccurrenceOf (".", false, false);
                    break;
                }
            classes.add (cls);
            // The pointer stays good until the next add, which may move the elements; that happens
            // only here, where both pointers are set anew.
            current = &classes.getReference (classes.size() - 1);
            lastMember = nullptr;
            continue;
        }
        if (current == nullptr)
            continue;
        if (line == "}")
        {
            current = nullptr;
            continue;
        }
        // Members are indented by exactly two blanks; the tables below them are indented deeper.
        if (line.startsWith ("  ") && ! line.startsWith ("   ") && line.trimEnd().endsWithChar (';'))
        {
            auto member = ParseMember (line, current->binaryName);
            auto& list = member.isMethod ? current->methods : current->fields;
            list.add (member);
            lastMember = &list.getReference (list.size() - 1);
            continue;
        }
        if (lastMember != nullptr && line.trimStart().startsWith ("line ") && line.containsChar (':'))
            lastMember->lines.add (line.trimStart().substring (5).upToFirstOccurrenceOf (":", false, false).getIntValue());
    }
    return classes;
}

bool RunJavap (const juce::File& jdkHome, const juce::Array<juce::File>& classFiles,
               juce::Array<TJavapClass>& classes, juce::String& error)
{
    const auto javap = jdkHome.getChildFile ("bin/javap");
    if (! javap.existsAsFile())
    {
        error = "no disassembler at " + javap.getFullPathName();
        return false;
    }
    // The time limit keeps a stuck JVM from holding the test run.
    juce::StringArray command { "timeout", "120", javap.getFullPathName(), "-p", "-l" };
    for (auto& f : classFiles)
        command.add (f.getFullPathName());

    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        error = "cannot start " + javap.getFullPathName();
        return false;
    }
    // Reading to the end comes before the wait, since a process whose output pipe is full would
    // block and never finish.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (10000);
    if (process.getExitCode() != 0)
    {
        error = "the disassembler failed (" + juce::String (process.getExitCode()) + "): " + output.substring (0, 2000);
        return false;
    }
    classes = ParseJavapListing (output);
    // Each class file should give one class. By now the caller's array has already been replaced,
    // unlike on the failures above.
    if (classes.size() != classFiles.size())
    {
        error = "listed " + juce::String (classes.size()) + " classes of " + juce::String (classFiles.size());
        return false;
    }
    return true;
}
