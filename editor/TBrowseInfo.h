#pragma once

#include "editor/TTokenPosition.h"

class CDebugComm;
class TClassDebugInfo;
struct TBrowseSymbol;

// The browse info: the editor's model of one Java source, filled by the
// source parser and completed by the debugger. Names compare exactly; line
// numbers are 0-based document lines with -1 for none; JDWP ids are 64-bit
// with 0 for none.

// One parameter of a method, in source notation.
struct TBrowseParameter
{
    juce::String type;
    juce::String name;

    bool operator== (const TBrowseParameter& other) const { return type == other.type && name == other.name; }
    bool operator!= (const TBrowseParameter& other) const { return ! operator== (other); }

    // Tree form: properties "type" and "name".
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);
};

// One declared variable: a field of a class or a local of a method.
struct TBrowseVariable
{
    juce::String type;                      // declared type in source notation
    juce::String typeJNIname;               // from the debugger
    juce::String typeFullyQualifiedName;    // from the debugger
    juce::uint64 typeClassID = 0;           // from the debugger; not in the tree form
    juce::String name;
    juce::String parentClass;               // declaring class of a field; empty for a local
    juce::StringArray typeModifiers;        // "static", "final" ... in source order
    int declarationLineNumber = -1;
    bool bStatic = false;
    int scopeEndLine = -1;                  // line of the "}" closing a local's block; -1 for a field

    // Empties the texts, the id and the modifiers; line numbers -1, not static.
    void Clear();

    // Whether the parsed declarations are the same (the debugger's fields
    // are not compared).
    bool HasSameDeclaration (const TBrowseVariable& other) const;

    // Tree form: "type", "typeJNIname", "typeFullyQualifiedName", "name",
    // "parentClass", "declarationLineNumber", "bStatic", "scopeEndLine", and a
    // child "typeModifiers" whose properties "0", "1" ... hold the words.
    // Reading clears the variable first and takes the first child, whatever
    // its type, as the modifier list.
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);
};

// One class, enum, interface, method or constructor.
class TBrowseItem
{
public:
    TBrowseItem() = default;   // empty texts, id 0, not a class, lines -1, fresh itemID

    // Empties the parameters, children, variables, name and return type; not a
    // class; the three lines -1. The debugger's names, classID and itemID stay.
    void Clear();

    // The variable `name` (of `type` when that is not empty) visible at `line`
    // among the item's own variables, the last declared first, copied into the
    // symbol's variable. A line inside a nested class, or inside any child of
    // an item that is not a class, belongs to that nested scope: false.
    // A negative line, declaration line or scope end makes a variable visible
    // everywhere.
    bool FindVariable (const juce::String& name, const juce::String& type, int line, TBrowseSymbol& symbol) const;

    // The first parameter `name` (of `type` when that is not empty); false for
    // a line outside the item's lines.
    bool FindParameter (const juce::String& name, const juce::String& type, int line, TBrowseParameter& parameter) const;

    // Replaces `methods` with copies of the children that are not classes and
    // bear the name, in order.
    void FindMethodsByName (const juce::String& name, std::vector<TBrowseItem>& methods) const;

    // A method's declaration as a call tooltip shows it: return type, name and
    // parameter list; empty for classes, constructors and unnamed items.
    juce::String GetDeclarationText() const;
    // A method's signature as the outline's tooltip shows it: the return type
    // and a blank when there is one, the name, then the parameters in
    // brackets, each its type and, when it has one, a blank and its name
    // ("void process(double x, int)"); empty for a class.
    juce::String GetSignatureText() const;

    // A method without a return type.
    bool IsConstructor() const noexcept { return ! bIsClass && returnType.isEmpty(); }
    // The order of sorted item lists: constructors first, then by name
    // ignoring case, then by name with case, then by declaration line.
    bool operator< (const TBrowseItem& other) const;

    // Tree form (the tree's type is the caller's); "classID" is written only
    // when not 0. Reading starts from a new item; a missing line number reads
    // as 0, and "classID" is taken only from an 8-byte binary value.
    void WriteToValueTree (juce::ValueTree& tree) const;
    static TBrowseItem ReadFromValueTree (const juce::ValueTree& tree);

    // The parsed definitions are the same; the debugger's fields and itemID
    // are not compared.
    bool operator== (const TBrowseItem& other) const;
    bool operator!= (const TBrowseItem& other) const { return ! operator== (other); }

    juce::String name;
    juce::String jniName;                   // from the debugger
    juce::String fullyQualifiedName;        // from the debugger
    juce::uint64 classID = 0;               // JDWP class (or method) id from the debugger
    bool bIsClass = false;
    int lineNumber = -1;
    int startBracketLineNumber = -1;
    int endBracketLineNumber = -1;
    juce::Uuid itemID;                      // carried by copies; not in the tree form
    juce::Array<TBrowseParameter> parameters;
    juce::Array<TBrowseVariable> variables;
    juce::String returnType;
    std::vector<TBrowseItem> children;
};

// What a symbol lookup found: the variable or parameter, and the item in
// whose variables or parameters it was found.
struct TBrowseSymbol
{
    TBrowseSymbol() { variable.Clear(); }

    TBrowseVariable variable;
    TBrowseParameter parameter;
    TBrowseItem item;
};

// A class built from a debugger class record, for a class the source does
// not declare: its fields and, when a debugger is given, its methods. Call
// with the debugger's lock held.
void BuildItemFromClassRecord (TBrowseItem& item, const TClassDebugInfo& record, CDebugComm* debugComm);

// The first class named `name` in the item or its descendants, depth first.
bool FindClassByName (const TBrowseItem& item, const juce::String& name, TBrowseItem& classItem);
bool FindClassByName (const std::vector<TBrowseItem>& items, const juce::String& name, TBrowseItem& classItem);

// The root of a browse-info tree.
class TBrowseInfo
{
public:
    explicit TBrowseInfo (CDebugComm* debugComm = nullptr);
    TBrowseInfo (const TBrowseInfo&) = default;

    // Copies the items, treeID and bNeedsParse; keeps this tree's debugComm.
    TBrowseInfo& operator= (const TBrowseInfo& other);

    //==========================================================================
    // Records and their tree form

    // One child per top-level item, typed "0", "1" ..., appended to the tree.
    void WriteToValueTree (juce::ValueTree& tree) const;
    // Replaces the items with those of the tree's children, in position order.
    void LoadFromValueTree (const juce::ValueTree& tree);

    // Carries what the debugger added to the previous tree into this freshly
    // parsed one: JNI and qualified names, ids and the variables' JNI types.
    // Methods are matched by name and parameter types.
    void CopyStateFromOld (const TBrowseInfo& oldTree);

    static bool HasSameDefinitions (const TBrowseInfo& a, const TBrowseInfo& b);

    // The innermost class whose braces enclose the line, and the method of it
    // whose braces do (left as it was when none does).
    bool FindClassAndMethodAtLine (int line, TBrowseItem& classItem, TBrowseItem& methodItem) const;

    // The name under which the debugger knows the class at the line, for
    // breakpoints; empty when the line lies outside the main class.
    juce::String GetClassNameAtLine (int line) const;

    //==========================================================================
    // Parsing (the source parser's files hold these bodies)

    // Rebuilds the items from the document's token lines.
    void ParseVariables (const juce::OwnedArray<CodeEditorLine>& lines);

    // The items equal the given ones, pairwise by position.
    bool HasSameItems (const std::vector<TBrowseItem>& oldItems) const;

    // The class whose body contains the line, or null, and the name under
    // which the Java virtual machine knows it.
    const TBrowseItem* FindClassAtLine (int line, juce::String& className) const;

    //==========================================================================
    // Debugger class information

    // Applies the debugger's knowledge of the main class `className`: its
    // names and id, then the JNI types of its variables from the class record
    // with that id. Nothing without an id. Takes the debugger's lock.
    void ApplyDebugClassInfo (CDebugComm* debugger, const juce::String& className, const juce::String& jniSignature,
                              const juce::uint64* referenceTypeID, const juce::String& qualifiedName);

    // Fills the JNI types of the variables of an item, of its nested classes
    // (by their ids) and of its methods from a class record. Call with the
    // debugger's lock held.
    void ApplyClassRecord (CDebugComm* debugger, TBrowseItem& item, const TClassDebugInfo& record);

    //==========================================================================
    // Lookups

    // The declaration of `name` seen from `line` in the item: the innermost
    // item whose lines enclose the line is searched first, then the enclosing
    // ones, then the other children in order.
    bool FindSymbolInItem (const TBrowseItem& item, const juce::String& name, const juce::String& type,
                           int line, TBrowseSymbol& symbol) const;

    // A class of this source by name, else (with a debugger) a class record by
    // id, then by signature.
    bool FindClass (const juce::String& name, const juce::uint64* classID, TBrowseItem& classItem) const;

    // The declaration of `name` reached through the chain of names before it
    // (a.b for a.b.name): the first link is found by scope from `line`, every
    // later link and the name as a field of the type of the link before.
    // `walked` receives the item in which each step was found.
    bool FindQualifiedSymbol (const TBrowseItem& item, const juce::String& name, const juce::String& type, int line,
                              TBrowseSymbol& symbol, const juce::StringArray& chain,
                              std::vector<TBrowseItem>& walked) const;

    // The class a chain leads to (for completion after a "."): the class item
    // for an empty chain; else the type of the first name, seen from the line
    // in the method then in the class, followed through the later names.
    bool FindDeclaration (int line, const juce::StringArray& chain, const TBrowseItem& classItem,
                          const TBrowseItem& methodItem, TBrowseItem& declaration) const;

    // The tooltip's lookup of the name at a position: through the chain of
    // names before it when there is one (`chain` receives it), else by scope
    // from the line in each top-level item.
    bool FindSymbolAt (const juce::String& name, const juce::String& type, int line, TBrowseSymbol& symbol,
                       const TTokenPosition& position, std::vector<TBrowseItem>& walked, juce::StringArray& chain) const;

    //==========================================================================
    // Call tooltips

    // The signatures, one a line and each once, of the methods a call of
    // `word` (at `position`, followed on its line by `nextTokens`) can mean:
    // those of the class at the line, or of the type of the qualifier before
    // the ".", from this source, the debugger's class records or `classTrees`.
    // `item` receives the first matching method of a browse tree. False, with
    // `text` unchanged, when the word is not a call or nothing is known of it.
    bool BuildCallTooltip (const juce::String& word, const juce::Array<SyntaxToken>& nextTokens,
                           const TTokenPosition& position, TBrowseItem& item, juce::String& text,
                           const juce::Array<const TBrowseInfo*>& classTrees) const;

    std::vector<TBrowseItem> items;         // top-level declarations; the first is the main class
    juce::Uuid treeID;
    bool bNeedsParse = true;
    CDebugComm* debugComm = nullptr;        // not owned
};

// Reads the dotted names that end at `position` (with the name at the
// position when `includeCurrent` is set, else those before the "." that
// precedes it) into `chain`, in source order. False, with the chain unchanged,
// when there is none.
bool GetExpressionTokensAt (TTokenPosition position, juce::StringArray& chain, bool includeCurrent);

// Steps forwards from `position` to the `closeText` token that closes the
// block the position lies in, counting `openText` tokens (when not empty) as
// nested blocks. False when the tokens run out first.
bool FindMatchingCloseToken (TTokenPosition position, const juce::String& closeText, const juce::String& openText,
                             TTokenPosition& closePosition);

// Whether a token is a keyword other than a primitive type or void.
bool IsNonPrimitiveKeywordToken (const SyntaxToken& token);
