/*
 * Pairs source files with the classes compiled from them, collects the differences and fails on
 * those that the table of exceptions does not cover. LoadSources runs the disassembler and reads
 * the sources, Compare turns one parsed source and its classes into discrepancies, and the test
 * tries the leftOut entries on each in order. The kind strings link the two halves: a text changed
 * in Compare has to change in the table too. Discrepancies and sources hold bare pointers into the
 * disassembled classes and the parsed outline, which must outlive them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "JavapListing.h"
#include "platform/PlatformFolders.h"
#include "ParsedSource.h"

// The parser's outline of real sources against what the compiler made of
// them, as the JDK's disassembler lists it: every class (by the binary name
// the virtual machine knows), every method with its parameter types, every
// field, the lines of each method's code, and the class FindClassAtLine names
// for each of those lines. Whatever differs must be one of the constructs the
// parser leaves out, named in the table below; a difference no entry explains
// is a fault.
namespace
{
    // Which pointers are set depends on kind: "method only in the class files" comes with
    // javapClass and javapMember, "field only in the outline" with variable and line. A rule has
    // to test kind, or the pointer itself, before following one. None of the pointers is owned.
    struct TDiscrepancy
    {
        juce::String kind;              // what differs
        juce::String where;             // "File.java: A$B.f(int)"
        const TJavapClass* javapClass = nullptr;
        const TJavapMember* javapMember = nullptr;
        const TBrowseItem* item = nullptr;
        const TBrowseVariable* variable = nullptr;
        juce::String className;         // binary name the discrepancy belongs to
        juce::String memberName;
        int line = -1;                  // 0-based source line, when known
    };

    // One compiled source: its text, and the disassembled classes it gave.
    struct TSourceUnderTest
    {
        juce::File file;
        juce::StringArray lines;
        juce::Array<const TJavapClass*> classes;
    };

    using TExplains = std::function<bool (const TDiscrepancy&, const TSourceUnderTest&)>;

    struct TLeftOut
    {
        const char* construct;
        TExplains explains;
    };

    // A listed field's type: its declaration without the modifiers and the name.
    juce::String FieldTypeOf (const TJavapMember& field)
    {
        static const juce::StringArray modifiers { "public", "protected", "private", "static", "final", "transient", "volatile" };
        // Cuts at the last space, so spaces inside type arguments do no harm: "private static
        // final Map<K, V> cache" becomes "private static final Map<K, V>", and the loop then takes
        // off one leading modifier at a time, in whatever order they stand, until "Map<K, V>" is
        // left.
        auto text = field.declaration.upToLastOccurrenceOf (" ", false, false).trim();
        while (modifiers.contains (text.upToFirstOccurrenceOf (" ", false, false)))
            text = text.fromFirstOccurrenceOf (" ", false, false).trim();
        return NormaliseJavaType (text);
    }

    // Takes a 0-based line, so callers subtract 1 from a listed line number. An index out of range
    // reads as empty text and gives false.
    bool IsLineOfClassDeclaration (const TSourceUnderTest& source, int line, const juce::String& simpleName)
    {
        const auto text = source.lines[line];
        for (auto* keyword : { "class ", "enum ", "interface " })
            if (text.contains (juce::String (keyword) + simpleName))
                return true;
        return false;
    }

    // The 0-based lines a disassembled class's code occupies.
    juce::Range<int> CodeLinesOf (const TJavapClass& cls)
    {
        int low = std::numeric_limits<int>::max(), high = -1;
        for (auto& m : cls.methods)
            for (auto l : m.lines)
            {
                low = juce::jmin (low, l - 1);
                high = juce::jmax (high, l - 1);
            }
        return high < 0 ? juce::Range<int>() : juce::Range<int> (low, high + 1);
    }

    // The source line that declares a member of the given name (first match).
    int DeclarationLine (const TSourceUnderTest& source, const juce::String& name)
    {
        // Takes the first place where the name starts a word and a bracket follows, with or
        // without spaces between. Looking for f in "buf(x); int f(int a)", the f of buf is passed
        // over because a letter stands before it, and the second one counts. Without a hit the
        // result is -1, which callers have to check.
        for (int i = 0; i < source.lines.size(); ++i)
        {
            auto text = source.lines[i];
            auto at = text.indexOf (name);
            while (at >= 0)
            {
                const auto after = text.substring (at + name.length()).trimStart();
                const bool starts = at == 0 || ! (juce::CharacterFunctions::isLetterOrDigit (text[at - 1]) || text[at - 1] == '_');
                if (starts && after.startsWithChar ('('))
                    return i;
                at = text.indexOf (at + 1, name);
            }
        }
        return -1;
    }

    // Looks at the one line that holds the name and its opening bracket, so a declaration spread
    // over several lines is judged by that line alone. The wildcard has to fit the whole line,
    // which is why the patterns in the table begin and end with *. It needs the bare method name
    // in memberName, without parameters.
    bool DeclarationMatches (const TDiscrepancy& d, const TSourceUnderTest& source, const juce::String& wildcard)
    {
        const int line = DeclarationLine (source, d.memberName);
        return line >= 0 && source.lines[line].matchesWildcard (wildcard, false);
    }

    // Does not look at kind: once such a header is misread, whatever lies in the class may differ.
    // A discrepancy belongs to the class by its javapClass or, failing that, by its line.
    bool InsideClassWithBoundedTypeParameter (const TDiscrepancy& d, const TSourceUnderTest& source)
    {
        for (auto* cls : source.classes)
        {
            // The text right after the class name has to open with '<', and the search for "
            // extends " stops at the first '>'. So "A<T extends B>" counts, while in "A<T> extends
            // C<T>" the superclass clause does not.
            const auto params = cls->header.fromFirstOccurrenceOf (cls->binaryName, false, false);
            if (! params.startsWithChar ('<') || ! params.upToFirstOccurrenceOf (">", false, false).contains (" extends "))
                continue;
            if (d.javapClass == cls)
                return true;
            const auto range = CodeLinesOf (*cls);
            int line = d.line;
            if (line < 0 && d.item != nullptr)
                line = d.item->startBracketLineNumber;
            if (line >= range.getStart() - 3 && line <= range.getEnd())
                return true;
        }
        return false;
    }

    // Order matters. The first entry that explains a discrepancy gets it, and the test wants at
    // least one discrepancy for each entry, so a broad entry placed too early can leave a later
    // one with none.
    const TLeftOut leftOut[] = {
        { "members the compiler writes on the class's declaration line (default constructors, bridge methods, an enum's values and valueOf)",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          {
              // Methods without lines are turned away here, as the loop below would accept them
              // without having checked anything. They belong to the entry for declarations without
              // a body.
              if (d.kind != "method only in the class files" || d.javapMember->lines.isEmpty())
                  return false;
              for (auto l : d.javapMember->lines)
                  if (! IsLineOfClassDeclaration (s, l - 1, d.javapClass->SourceName()))
                      return false;
              return true;
          } },
        { "static initialisers",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          { return d.kind == "method only in the class files" && d.memberName == "static {}"; } },
        { "lambda bodies",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          { return d.kind == "method only in the class files" && d.memberName.startsWith ("lambda$"); } },
        { "fields the compiler adds (outer instance, captured locals, an enum's value array)",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          {
              return d.kind == "field only in the class files"
                  && (d.memberName.startsWith ("this$") || d.memberName.startsWith ("val$") || d.memberName.startsWith ("$"));
          } },
        { "the outer instance a constructor of an inner or local class takes",
          [] (const TDiscrepancy& d, const TSourceUnderTest&) { return d.kind == "constructor with the outer instance"; } },
        { "declarations without a body (abstract, interface and native methods)",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          { return d.kind == "method only in the class files" && d.javapMember->lines.isEmpty(); } },
        { "anonymous classes (their methods join the method that creates them)",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          {
              // A compiled anonymous class shows up as a missing class or as another name at its
              // lines. The third trace, a method that CollectClasses finds inside a method, has no
              // javapClass and is accepted by the last return.
              if (d.javapClass != nullptr && d.javapClass->IsAnonymous())
                  return d.kind == "class only in the class files" || d.kind == "class at a line of code";
              return d.kind == "method inside a method";
          } },
        { "local classes numbered past 1 (the second local class of a name is A$2L)",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          {
              if (d.kind == "class only in the outline")
                  return d.memberName == "second of its name";
              if (d.javapClass == nullptr || d.javapClass->IsAnonymous())
                  return false;
              // Takes the digits between the last $ and the source name: "A$2L" gives "2L", and
              // without "L" the number 2. "A$1L" gives 1 and "A$B" gives an empty text; neither is
              // excused, since the outline can name both.
              const auto last = d.javapClass->binaryName.fromLastOccurrenceOf ("$", false, false);
              const auto number = last.substring (0, last.length() - d.javapClass->SourceName().length());
              return number.isNotEmpty() && number != "1"
                  && (d.kind == "class only in the class files" || d.kind == "class at a line of code");
          } },
        { "class headers with a bounded type parameter (class A<T extends B>)",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s) { return InsideClassWithBoundedTypeParameter (d, s); } },
        { "enum constants",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          {
              // All three conditions are needed. Without the one on the header, a field such as
              // "static final A INSTANCE" in an ordinary class A would be excused as well,
              // although the parser has to find it.
              return d.kind == "field only in the class files" && d.javapMember->declaration.contains ("static final")
                  && FieldTypeOf (*d.javapMember) == d.javapClass->SourceName()
                  && d.javapClass->header.contains ("extends java.lang.Enum");
          } },
        { "methods whose return type is their class's own name (read as a constructor's name)",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          {
              // For a method f of class A the pattern is "*A f*", which fits "public A f()".
              return d.kind == "method only in the class files"
                  && DeclarationMatches (d, s, "*" + d.javapClass->SourceName() + " " + d.memberName + "*");
          } },
        { "qualified return types with type arguments (java.util.List<String> f())",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          { return d.kind == "method only in the class files" && DeclarationMatches (d, s, "*.*<*> " + d.memberName + "*"); } },
        { "nested type arguments closed by one '>>' token",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          { return d.kind == "method only in the class files" && DeclarationMatches (d, s, "*>>*"); } },
        { "variable arity parameters",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          { return d.kind == "method only in the class files" && d.javapMember->parameterTypes.joinIntoString (",").contains ("..."); } },
        { "bounded wildcards (? extends, ? super)",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          {
              // Not all kinds set javapMember, hence the test for null. The search is for
              // "?extends" in one word, so it depends on parameterTypes holding types with the
              // spaces taken out.
              const auto params = d.javapMember != nullptr ? d.javapMember->parameterTypes.joinIntoString (",") : juce::String();
              return d.kind == "method only in the class files" && (params.contains ("?extends") || params.contains ("?super"));
          } },
        { "parameters with a modifier or an annotation",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          {
              return d.kind == "method only in the class files"
                  && (DeclarationMatches (d, s, "*(*final *") || DeclarationMatches (d, s, "*(*@*"));
          } },
        { "qualified exceptions in a throws clause",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          {
              if (d.kind != "method only in the class files")
                  return false;
              // If the name is not found, line is -1 and the loop does not run. Otherwise the
              // declaration line and the two after it are searched, because a throws clause may
              // stand on a line of its own. From "throws java.io.IOException {" the first word,
              // "java.io.IOException", is tested for a dot; a line without throws gives an empty
              // word.
              const int line = DeclarationLine (s, d.memberName);
              for (int i = line; i >= 0 && i < juce::jmin (line + 3, s.lines.size()); ++i)
                  if (s.lines[i].fromFirstOccurrenceOf ("throws", false, false).trimStart().upToFirstOccurrenceOf (" ", false, false).contains ("."))
                      return true;
              return false;
          } },
        { "declarators after the first when the first is a new primitive array (int[] a = new int[5], b)",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          {
              if (d.kind != "field only in the class files")
                  return false;
              // A field missing from the outline has no line number to go by, so the whole source
              // is searched for a declaration of this shape that names the field after the comma.
              for (auto& text : s.lines)
                  if (text.matchesWildcard ("*= new *[*],*" + d.memberName + "*", false))
                      return true;
              return false;
          } },
        { "parameters of a declaration without a body, all but the last (read as fields)",
          [] (const TDiscrepancy& d, const TSourceUnderTest& s)
          {
              // Comes before the test of kind, so d.line may be -1 here; StringArray gives an
              // empty string for an index out of range. In "void f(int a, int b);" the parameter a
              // is what turns up as a field.
              const auto text = s.lines[d.line].trim();
              return d.kind == "field only in the outline" && text.contains ("(") && text.endsWith (");")
                  && ! text.contains ("{");
          } },
        { "locals of initialiser blocks (read as fields)",
          [] (const TDiscrepancy& d, const TSourceUnderTest&)
          {
              if (d.kind != "field only in the outline" || d.javapClass == nullptr)
                  return false;
              // Finds out whether the supposed field stands on a line that the static initialiser
              // has code for. The listed lines count from 1 and d.line from 0, hence the + 1.
              for (auto& m : d.javapClass->methods)
                  if (m.name == "static {}" && m.lines.contains (d.line + 1))
                      return true;
              return false;
          } },
    };

    // The two Describe functions write a method as the same kind of text, such as "f(int,String)",
    // and methods are matched by comparing these texts. A change to one has to be made in the
    // other, or no method matches any more.
    juce::String Describe (const TBrowseItem& method)
    {
        juce::StringArray types;
        for (auto& p : method.parameters)
            types.add (NormaliseJavaType (p.type));
        return method.name + "(" + types.joinIntoString (",") + ")";
    }

    // Uses parameterTypes as they stand, which relies on the listing reader having brought them
    // into the form NormaliseJavaType gives.
    juce::String Describe (const TJavapMember& method)
    {
        return method.name + "(" + method.parameterTypes.joinIntoString (",") + ")";
    }

    // A class of the outline with the binary name the compiler gives it.
    struct TOutlineClass
    {
        juce::String binaryName;
        const TBrowseItem* item = nullptr;
        bool secondOfItsName = false;
    };

    // Walks the outline from the outside in and builds binary names on the way. A class A with a
    // member class B and a method f that holds a class L gives "A", "A$B" and "A$1L". A method
    // hands its class's prefix on unchanged but sets inMethod; entering a class clears it again,
    // so the methods of a local class are not taken for methods inside a method.
    void CollectClasses (const std::vector<TBrowseItem>& items, const juce::String& prefix, bool inMethod,
                         juce::Array<TOutlineClass>& classes, juce::Array<const TBrowseItem*>& methodsInMethods)
    {
        for (auto& item : items)
        {
            if (item.bIsClass)
            {
                const auto name = prefix.isEmpty() ? item.name : prefix + (inMethod ? "$1" : "$") + item.name;
                // Has to be worked out before the class is added, or it would find itself. A
                // second local class L in another method of A gets the name "A$1L" again and is
                // marked, as the compiler's number for it is not known here.
                bool seen = false;
                for (auto& c : classes)
                    seen = seen || c.binaryName == name;
                classes.add ({ name, &item, seen });
                CollectClasses (item.children, name, false, classes, methodsInMethods);
            }
            else
            {
                if (inMethod)
                    methodsInMethods.add (&item);
                CollectClasses (item.children, prefix, true, classes, methodsInMethods);
            }
        }
    }

    // With a null cls the className stays empty, and a caller that knows the name from the outline
    // has to fill it in before the discrepancy is added.
    TDiscrepancy About (const char* kind, const TJavapClass* cls, const juce::String& memberName)
    {
        TDiscrepancy d;
        d.kind = kind;
        d.javapClass = cls;
        if (cls != nullptr)
            d.className = cls->binaryName;
        d.memberName = memberName;
        return d;
    }

    // Everything that differs between the outline of one source and its classes.
    juce::Array<TDiscrepancy> Compare (const TSourceUnderTest& source, const TParsedSource& parsed, int& agreements)
    {
        // First goes from the outline to the class files, then back, so that things missing on
        // either side are found. agreements is added to, not reset, and the pointers in the result
        // stay valid as long as source and parsed do.
        juce::Array<TDiscrepancy> found;
        const auto fileName = source.file.getFileName();
        // Puts where together from className and memberName, so both have to be final when this is
        // called. It takes a copy, which leaves the caller's d unchanged.
        auto add = [&] (TDiscrepancy d)
        {
            d.where = fileName + ": " + d.className + (d.memberName.isEmpty() ? juce::String() : "." + d.memberName);
            found.add (d);
        };

        juce::Array<TOutlineClass> outline;
        juce::Array<const TBrowseItem*> methodsInMethods;
        CollectClasses (parsed.info.items, {}, false, outline, methodsInMethods);
        for (auto* m : methodsInMethods)
        {
            auto d = About ("method inside a method", nullptr, Describe (*m));
            d.item = m;
            d.line = m->lineNumber;
            add (d);
        }
        // Methods and fields declared outside every class.
        for (auto& item : parsed.info.items)
            if (! item.bIsClass)
            {
                // No line is set here, so the rule for bounded type parameters falls back on the
                // item's opening bracket.
                auto d = About ("method only in the outline", nullptr, Describe (item));
                d.item = &item;
                add (d);
            }

        for (auto& oc : outline)
        {
            const TJavapClass* cls = nullptr;
            // A class marked as second of its name is not paired even though the name fits,
            // because the compiled class of that name belongs to the first one.
            for (auto* c : source.classes)
                if (c->binaryName == oc.binaryName && ! oc.secondOfItsName)
                    cls = c;
            if (cls == nullptr)
            {
                auto d = About ("class only in the outline", nullptr, oc.secondOfItsName ? "second of its name" : "");
                d.item = oc.item;
                d.line = oc.item->lineNumber;
                d.className = oc.binaryName;
                add (d);
                continue;
            }
            ++agreements;

            // Methods: by name and parameter types.
            juce::Array<const TBrowseItem*> unmatchedItems;
            // Candidates are taken out as they are matched. This way two overloads cannot claim
            // the same item, and what is left at the end exists in the outline alone.
            for (auto& child : oc.item->children)
                if (! child.bIsClass)
                    unmatchedItems.add (&child);
            for (auto& m : cls->methods)
            {
                const TBrowseItem* match = nullptr;
                bool withOuterInstance = false;
                for (auto* item : unmatchedItems)
                {
                    const auto outlineText = Describe (*item);
                    // Tries the full parameter list first, then, for constructors, the list
                    // without its first entry: a listed B(A,int) fits an outline B(int) once the A
                    // is gone. The empty returnType tells a constructor from a method that bears
                    // the class's name.
                    if (outlineText == Describe (m))
                        match = item;
                    else if (m.isConstructor && ! m.parameterTypes.isEmpty()
                             && item->name == m.name && item->returnType.isEmpty())
                    {
                        // An inner class's constructor takes the outer instance first.
                        auto rest = m.parameterTypes;
                        rest.remove (0);
                        TJavapMember shorter = m;
                        shorter.parameterTypes = rest;
                        if (outlineText == Describe (shorter))
                        {
                            match = item;
                            withOuterInstance = true;
                        }
                    }
                    if (match != nullptr)
                        break;
                }
                if (match == nullptr)
                {
                    // Passes the bare name, not Describe, because the rules search the source for
                    // it and compare it with texts such as "static {}" and "lambda$".
                    auto d = About ("method only in the class files", cls, m.name);
                    d.javapMember = &m;
                    add (d);
                    continue;
                }
                unmatchedItems.removeFirstMatchingValue (match);
                ++agreements;
                if (withOuterInstance)
                {
                    auto d = About ("constructor with the outer instance", cls, Describe (m));
                    d.javapMember = &m;
                    d.item = match;
                    add (d);
                }
                // The method's code lies between its declaration and its closing brace.
                bool inside = m.lines.isEmpty();
                // One line within the bounds is enough. A constructor could not meet more, since
                // the compiler puts the class's field initialisers into it and these keep line
                // numbers of their own. A method without lines passes.
                for (auto l : m.lines)
                    inside = inside || (l - 1 >= match->lineNumber && l - 1 <= match->endBracketLineNumber);
                if (! inside)
                {
                    // No table entry names this kind, nor "field of another type" further down.
                    // The rule for bounded type parameters, which ignores kind, is the one that
                    // can excuse them.
                    auto d = About ("code outside the method's lines", cls,
                                    Describe (m) + " lines " + juce::String (match->lineNumber) + ".."
                                        + juce::String (match->endBracketLineNumber));
                    d.javapMember = &m;
                    add (d);
                }
            }
            for (auto* item : unmatchedItems)
            {
                auto d = About ("method only in the outline", cls, Describe (*item));
                d.item = item;
                d.line = item->lineNumber;
                add (d);
            }

            // Fields: by name, and the declared type where the outline has one.
            juce::Array<const TBrowseVariable*> unmatchedFields;
            for (auto& v : oc.item->variables)
                unmatchedFields.add (&v);
            for (auto& f : cls->fields)
            {
                const TBrowseVariable* match = nullptr;
                for (auto* v : unmatchedFields)
                    if (v->name == f.name)
                        match = v;
                if (match == nullptr)
                {
                    auto d = About ("field only in the class files", cls, f.name);
                    d.javapMember = &f;
                    add (d);
                    continue;
                }
                unmatchedFields.removeFirstMatchingValue (match);
                ++agreements;
                const auto listedType = FieldTypeOf (f);
                // Compares the part before the first '<', so type arguments are left out:
                // "Map<String,Integer>" and "Map<K,V>" both count as "Map". A type without '<' is
                // compared whole.
                if (listedType.upToFirstOccurrenceOf ("<", false, false) != NormaliseJavaType (match->type).upToFirstOccurrenceOf ("<", false, false))
                {
                    auto d = About ("field of another type", cls, f.name + " " + listedType + " / " + match->type);
                    add (d);
                }
            }
            for (auto* v : unmatchedFields)
            {
                auto d = About ("field only in the outline", cls, v->name);
                d.variable = v;
                // The rules for body-less declarations and initialiser blocks read the source or
                // the listing at this line, so it has to be set.
                d.line = v->declarationLineNumber;
                add (d);
            }
        }

        for (auto* cls : source.classes)
        {
            bool inOutline = false;
            for (auto& oc : outline)
                inOutline = inOutline || (oc.binaryName == cls->binaryName && ! oc.secondOfItsName);
            if (! inOutline)
            {
                auto d = About ("class only in the class files", cls, {});
                add (d);
            }

            // Every line of code belongs to its class.
            juce::Array<int> reported;
            // Also runs for classes the outline lacks, so a missing class can give one discrepancy
            // for itself and more for its lines.
            for (auto& m : cls->methods)
                for (auto l : m.lines)
                {
                    juce::String name;
                    parsed.info.FindClassAtLine (l - 1, name);
                    // Several methods can share a source line, and reported keeps a wrong name
                    // there from being listed again. It holds numbers from 1, while
                    // FindClassAtLine is asked with l - 1.
                    if (name == cls->binaryName || reported.contains (l))
                    {
                        agreements += name == cls->binaryName ? 1 : 0;
                        continue;
                    }
                    reported.add (l);
                    auto d = About ("class at a line of code", cls, "line " + juce::String (l) + " named '" + name + "'");
                    d.javapMember = &m;
                    d.line = l - 1;
                    add (d);
                }
        }
        return found;
    }

    juce::Array<juce::File> FindFiles (const juce::File& root, const juce::String& pattern)
    {
        // Sorted because the order a folder search returns is not fixed, and the reports should
        // not change from run to run.
        auto files = root.findChildFiles (juce::File::findFiles, true, pattern);
        files.sort();
        return files;
    }

    // Disassembles the classes below `classesRoot` and pairs them with their
    // sources below `sourcesRoot` (same package folders).
    juce::Array<TSourceUnderTest> LoadSources (const juce::File& sourcesRoot, const juce::File& classesRoot,
                                               juce::Array<TJavapClass>& storage)
    {
        juce::Array<TSourceUnderTest> sources;
        const auto classFiles = FindFiles (classesRoot, "*.class");
        juce::String error;
        // The pairing below takes storage[i] to be the class of classFiles[i], so RunJavap has to
        // deliver one entry for each file, in the order given. On failure the empty result makes
        // the caller's ASSERT_FALSE end the test.
        if (! RunJavap (juce::File (TRELLANE_TEST_JDK_HOME), classFiles, storage, error))
        {
            ADD_FAILURE() << error;
            return sources;
        }
        for (auto& javaFile : FindFiles (sourcesRoot, "*.java"))
        {
            TSourceUnderTest source;
            source.file = javaFile;
            source.lines = juce::StringArray::fromLines (javaFile.loadFileAsString());
            const auto folder = javaFile.getParentDirectory().getRelativePathFrom (sourcesRoot);
            // A source can give several class files, so the name of the class file is not enough
            // to go by. The listing's source name comes without a folder, so the package folders
            // are compared as well; two files called A.java in different packages stay apart.
            for (int i = 0; i < classFiles.size(); ++i)
                if (classFiles[i].getParentDirectory().getRelativePathFrom (classesRoot) == folder
                    && storage[i].sourceFile == javaFile.getFileName())
                    source.classes.add (&storage.getReference (i));
            sources.add (source);
        }
        return sources;
    }
}

TEST (JavaOutlineConformance, OutlineAgreesWithTheCompiledClassesSaveForTheConstructsLeftOut)
{
    const auto program = PlatformFolders::GetExecutableFile();
    const struct { const char* what; juce::File sources; juce::File classes; } sets[] = {
        { "fixtures", juce::File (TRELLANE_EDITOR_JAVA_DIR),
          program.getParentDirectory().getChildFile ("test-java").getChildFile (program.getFileName()) },
        { "the SDK's own classes", juce::File (TRELLANE_SDK_SOURCES_DIR), juce::File (TRELLANE_SDK_CLASSES_DIR) },
    };

    // Keyed by the index of the entry in leftOut. It keeps copied text rather than discrepancies,
    // because the classes and outlines they point to are gone after each round.
    std::map<int, juce::StringArray> explainedBy;
    juce::StringArray unexplained;
    for (auto& set : sets)
    {
        // Declared before sources, which point into it, and not touched again after LoadSources
        // has filled it.
        juce::Array<TJavapClass> storage;
        const auto sources = LoadSources (set.sources, set.classes, storage);
        ASSERT_FALSE (sources.isEmpty()) << set.what;
        for (auto& source : sources)
        {
            ASSERT_FALSE (source.classes.isEmpty()) << "no classes compiled from " << source.file.getFullPathName();
            // Joining with "\n" keeps the numbering: entry i of source.lines is line i for the
            // parser. The comparisons between the two rest on this.
            TParsedSource parsed (source.lines.joinIntoString ("\n"));
            int agreements = 0;
            for (auto& d : Compare (source, parsed, agreements))
            {
                int rule = -1;
                for (int i = 0; i < (int) std::size (leftOut) && rule < 0; ++i)
                    if (leftOut[i].explains (d, source))
                        rule = i;
                if (rule < 0)
                    unexplained.add (d.kind + ": " + d.where);
                else
                    explainedBy[rule].add (d.where);
            }
            // Guards against a source whose differences are all excused, for instance because the
            // parser found nothing in it: without this check such a file would pass.
            EXPECT_GT (agreements, 0) << "nothing of " << source.file.getFileName() << " agreed";
        }
    }

    EXPECT_TRUE (unexplained.isEmpty()) << "differences no construct left out explains:\n"
                                        << unexplained.joinIntoString ("\n");

    // Each construct named as left out is seen in the sources, so the table
    // says what the parser really leaves out.
    for (int i = 0; i < (int) std::size (leftOut); ++i)
    {
        // Asking the map for an entry that explained nothing creates an empty list, which fails
        // here. A new entry in the table therefore needs a source that shows its construct, and
        // one the parser has learnt to read has to be removed.
        EXPECT_FALSE (explainedBy[i].isEmpty()) << "no source shows: " << leftOut[i].construct;
        std::cout << "[ left out ] " << leftOut[i].construct << ": " << explainedBy[i].joinIntoString (", ") << "\n";
    }
}

TEST (JavaOutlineConformance, ListingReaderKeepsNamesParametersAndLines)
{
    const auto classes = ParseJavapListing (
        "Compiled from \"A.java\"\n"
        "public class p.A$B<T> extends p.C<T> {\n"
        "  final p.A this$0;\n"
        "\n"
        "  p.A$B(p.A, java.util.Map<java.lang.String, java.util.List<T>>);\n"
        "    LineNumberTable:\n"
        "      line 4: 0\n"
        "      line 5: 9\n"
        "\n"
        "  public abstract void f(int[][], java.lang.String...) throws java.io.IOException;\n"
        "}\n");
    ASSERT_EQ (classes.size(), 1);
    auto& b = classes.getReference (0);
    // The package is dropped and the outer class kept, which is the form CollectClasses builds and
    // Compare looks for.
    EXPECT_EQ (b.binaryName, "A$B");
    EXPECT_EQ (b.SourceName(), "B");
    EXPECT_EQ (b.sourceFile, "A.java");
    ASSERT_EQ (b.fields.size(), 1);
    EXPECT_EQ (b.fields[0].name, "this$0");
    ASSERT_EQ (b.methods.size(), 2);
    EXPECT_TRUE (b.methods[0].isConstructor);
    // Listed as "p.A$B" but kept as "B", since the outline calls a constructor by the simple name
    // and Compare tests the two for equality.
    EXPECT_EQ (b.methods[0].name, "B");
    // Two parameters, not three: the comma inside the type arguments of Map must not split the
    // list. The outer instance A is kept here, and Compare takes it off.
    EXPECT_EQ (b.methods[0].parameterTypes, juce::StringArray ({ "A", "Map<String,List<T>>" }));
    EXPECT_EQ (b.methods[0].lines, juce::Array<int> ({ 4, 5 }));
    EXPECT_EQ (b.methods[1].parameterTypes, juce::StringArray ({ "int[][]", "String..." }));
    // The line table above belongs to the constructor and must not spill over to f. An empty list
    // is what marks a declaration without a body in the table.
    EXPECT_TRUE (b.methods[1].lines.isEmpty());
}
