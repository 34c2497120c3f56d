#pragma once

#include "editor/TBrowseInfo.h"
#include "editor/TTokenPosition.h"

// The recogniser that turns a Java source's token lines into the outline of a
// browse-info tree (classes, enums, interfaces, methods and constructors with
// their parameters, return types and brace lines), and the second pass that
// adds the variables declared directly in each class and method. It is not a
// Java grammar: it records what it can match and passes over everything else,
// so a source being typed still gives as much outline as can be read.
//
// A position given by value is the function's own copy; one given by
// reference is moved. Token texts are compared trimmed. The token lines must
// not change while these run (callers hold the editor's lock).
namespace JavaSourceParser
{
    using TTokenLines = juce::OwnedArray<CodeEditorLine>;

    constexpr int keywordType = CJavaCodeTokenizer::tokenType_keyword;
    constexpr int identifierType = CJavaCodeTokenizer::tokenType_identifier;
    constexpr int stringType = CJavaCodeTokenizer::tokenType_string;
    constexpr int bracketType = CJavaCodeTokenizer::tokenType_bracket;

    // Token texts carry the white space read before them; the parser
    // compares them without it.
    inline juce::String Trimmed (const SyntaxToken& token) { return token.text.trim(); }

    // A keyword token that names a primitive type or void.
    bool IsPrimitiveTypeKeywordToken (const SyntaxToken& token);

    // Whether the calling thread has been asked to end (never the message
    // thread): a parse running on it then stops at its next declaration, and
    // cutting a text into tokens at its next lines, so that the thread ends
    // within moments instead of after the whole source. Their caller gives
    // the unfinished result up. Looked at every so many calls; once asked,
    // the answer stays yes for that thread.
    bool CallerAskedToEnd();

    //==========================================================================
    // Structure pass

    // Appends to `into` the declarations found from `pos` up to `limit` (or
    // the end of the tokens when null). `className` is the enclosing class's
    // name; a declaration that starts with it is read as a constructor.
    void ParseScope (std::vector<TBrowseItem>& into, TTokenPosition& pos, const juce::String& className,
                     const TTokenPosition* limit);

    // From the "class", "enum" or "interface" keyword: the name (into the
    // item with its line), type parameters and supertypes, and the body's
    // braces (their lines into the item, their positions into open and close).
    bool ParseClassHeader (TTokenPosition h, TBrowseItem& item, TTokenPosition& close, TTokenPosition& open);

    // From a method's name: its parameter list, then the body's braces.
    bool FindMethodBody (TTokenPosition h, TBrowseItem& item, TTokenPosition& open, TTokenPosition& close);

    // From a method's name: "(", parameters each with its own type, ")", an
    // optional throws clause of simple names, and "{". Fills `parameters`
    // when given; empties it on failure.
    bool ParseParameterList (TTokenPosition h, juce::Array<TBrowseParameter>* parameters);

    // A primitive type or a (dotted, generic or array) class type from the
    // token at h; `end` is its last token. Type texts carry no blanks.
    bool ParseType (TTokenPosition h, juce::String& type, TTokenPosition& end, int depth);

    // The "[" "]" pairs after `start`; `end` is the last of them when any.
    int CountArrayBrackets (TTokenPosition start, TTokenPosition& end);

    //==========================================================================
    // Variable pass

    // A child's lines, which the variable pass leaves to the child.
    struct TNestedRange
    {
        int startLine = -1;
        int endLine = -1;
    };

    // Fills the variables of the item's descendants, then of the item: the
    // fields of a class, the locals of a method.
    void ParseItemVariables (const TTokenLines& lines, TBrowseItem& item);

    // Moves `pos` to the line after each nested range it has reached; true
    // when it moved. `index` is -1 once the ranges are used up.
    bool SkipNestedRanges (TTokenPosition& pos, int& index, int& nextStart, const juce::Array<TNestedRange>& ranges);

    // The modifiers (moving `pos` over them) and the type of a declaration,
    // into the variable. Fails for a declaration that starts with the owner's
    // own name.
    bool ParseDeclarationType (TTokenPosition& pos, const juce::String& ownerName, TBrowseVariable& variable,
                               TTokenPosition& end);

    // A literal, or a dotted name followed by ",", ";", "(" or "[".
    bool ParseInitialValue (TTokenPosition pos, juce::String& value, TTokenPosition& end);
}
