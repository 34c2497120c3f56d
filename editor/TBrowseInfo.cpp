#include "editor/TBrowseInfo.h"

#include "editor/CJavaCodeTokenizer.h"

#include <unordered_map>

namespace
{
    namespace ids
    {
        const juce::Identifier name ("name"), jniName ("jniName"), fullyQualifiedName ("fullyQualifiedName"),
            bIsClass ("bIsClass"), lineNumber ("lineNumber"), startBracketLineNumber ("startBracketLineNumber"),
            endBracketLineNumber ("endBracketLineNumber"), returnType ("returnType"), classID ("classID"),
            parameters ("parameters"), variables ("variables"), children ("children");
        const juce::Identifier type ("type"), typeJNIname ("typeJNIname"),
            typeFullyQualifiedName ("typeFullyQualifiedName"), parentClass ("parentClass"),
            declarationLineNumber ("declarationLineNumber"), bStatic ("bStatic"), scopeEndLine ("scopeEndLine"),
            typeModifiers ("typeModifiers");
    }

    juce::Identifier IndexType (int index) { return juce::Identifier (juce::String (index)); }

    // Appends one child per record, typed by its index: "0", "1" ...
    template <typename Records>
    void AppendIndexed (juce::ValueTree& parent, const Records& records)
    {
        int index = 0;
        for (auto& record : records)
        {
            juce::ValueTree child (IndexType (index++));
            record.WriteToValueTree (child);
            parent.appendChild (child, nullptr);
        }
    }

    bool SameParameterTypes (const TBrowseItem& a, const TBrowseItem& b)
    {
        if (a.parameters.size() != b.parameters.size())
            return false;
        for (int i = 0; i < a.parameters.size(); ++i)
            if (a.parameters.getReference (i).type != b.parameters.getReference (i).type)
                return false;
        return true;
    }

    // Whether an old item declares the same thing as a new one: a class by
    // kind and name, a method also by its parameter types, so that an
    // overload takes the state of its own old declaration.
    bool SameDeclaration (const TBrowseItem& oldItem, const TBrowseItem& newItem)
    {
        return oldItem.bIsClass == newItem.bIsClass && oldItem.name == newItem.name
               && (newItem.bIsClass || SameParameterTypes (oldItem, newItem));
    }

    // A variable's name and declared type, by which a re-parsed variable
    // finds its old self.
    struct TVariableKey
    {
        juce::String name, type;
        bool operator== (const TVariableKey& other) const { return name == other.name && type == other.type; }
    };

    struct TVariableKeyHash
    {
        size_t operator() (const TVariableKey& key) const noexcept
        {
            return (size_t) key.name.hashCode64() * 31u + (size_t) key.type.hashCode64();
        }
    };

    struct Match
    {
        const TBrowseItem* item = nullptr;
        const TBrowseItem* parent = nullptr;
    };

    // The old item that corresponds to new item `n` (parent `np`), looked for
    // from old item `o` (parent `op`).
    Match FindOldMatch (const TBrowseItem& n, const TBrowseItem* np, const TBrowseItem& o, const TBrowseItem* op)
    {
        if (np != nullptr)
        {
            if (o.name == np->name && o.bIsClass == np->bIsClass)
                for (auto& c : o.children)
                    if (auto m = FindOldMatch (n, np, c, &o); m.item != nullptr)
                        return m;

            if (op == nullptr || op->jniName != np->jniName)
                return {};
        }
        else if (op != nullptr)
        {
            return {};
        }

        if (SameDeclaration (o, n))
            return { &o, op };

        for (auto c = o.children.rbegin(); c != o.children.rend(); ++c)
            if (SameDeclaration (*c, n))
                return { &*c, &o };

        return {};
    }

    void CopyItemState (TBrowseItem& n, const TBrowseItem* np, const TBrowseItem& o, const TBrowseItem* op)
    {
        const auto m = FindOldMatch (n, np, o, op);
        if (m.item == nullptr)
            return;

        // Only what the debugger supplied is carried; the parse's own
        // definitions (return type, lines, parameters) are the new tree's.
        if (m.item->jniName.isNotEmpty())
            n.jniName = m.item->jniName;
        if (m.item->fullyQualifiedName.isNotEmpty())
            n.fullyQualifiedName = m.item->fullyQualifiedName;
        n.classID = m.item->classID;

        // Each new variable takes the state of the first old one of its name
        // and type, found by a look-up: a module's class holds a field per
        // control, and comparing every new field with every old one made a
        // re-parse of a big panel quadratic.
        const auto& oldVariables = m.item->variables;
        if (! n.variables.isEmpty() && ! oldVariables.isEmpty())
        {
            std::unordered_map<TVariableKey, const TBrowseVariable*, TVariableKeyHash> oldByKey;
            oldByKey.reserve ((size_t) oldVariables.size());
            for (auto& w : oldVariables)
                oldByKey.emplace (TVariableKey { w.name, w.type }, &w);
            for (auto& v : n.variables)
                if (auto found = oldByKey.find (TVariableKey { v.name, v.type }); found != oldByKey.end())
                {
                    v.typeJNIname = found->second->typeJNIname;
                    v.typeFullyQualifiedName = found->second->typeFullyQualifiedName;
                }
        }

        for (auto& c : n.children)
            CopyItemState (c, &n, *m.item, m.parent);
    }

    bool Encloses (const TBrowseItem& item, int line)
    {
        return item.startBracketLineNumber <= line && line <= item.endBracketLineNumber;
    }

    bool AnswerClassAndMethod (const TBrowseItem& item, int line, TBrowseItem& classItem, TBrowseItem& methodItem)
    {
        for (auto& c : item.children)
            if (AnswerClassAndMethod (c, line, classItem, methodItem))
                return true;

        if (! item.bIsClass || ! Encloses (item, line))
            return false;

        classItem = item;
        for (auto& c : item.children)
            if (! c.bIsClass && Encloses (c, line))
            {
                methodItem = c;
                break;
            }
        return true;
    }
}

//==============================================================================
void TBrowseParameter::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (ids::type, type, nullptr);
    tree.setProperty (ids::name, name, nullptr);
}

void TBrowseParameter::ReadFromValueTree (const juce::ValueTree& tree)
{
    type = tree.getProperty (ids::type).toString();
    name = tree.getProperty (ids::name).toString();
}

//==============================================================================
void TBrowseVariable::Clear()
{
    *this = TBrowseVariable();
}

bool TBrowseVariable::HasSameDeclaration (const TBrowseVariable& other) const
{
    return type == other.type && name == other.name && parentClass == other.parentClass
           && typeModifiers == other.typeModifiers && declarationLineNumber == other.declarationLineNumber
           && bStatic == other.bStatic && scopeEndLine == other.scopeEndLine;
}

void TBrowseVariable::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (ids::type, type, nullptr);
    tree.setProperty (ids::typeJNIname, typeJNIname, nullptr);
    tree.setProperty (ids::typeFullyQualifiedName, typeFullyQualifiedName, nullptr);
    tree.setProperty (ids::name, name, nullptr);
    tree.setProperty (ids::parentClass, parentClass, nullptr);
    tree.setProperty (ids::declarationLineNumber, declarationLineNumber, nullptr);
    tree.setProperty (ids::bStatic, bStatic, nullptr);
    tree.setProperty (ids::scopeEndLine, scopeEndLine, nullptr);

    juce::ValueTree modifiers (ids::typeModifiers);
    for (int i = 0; i < typeModifiers.size(); ++i)
        modifiers.setProperty (IndexType (i), typeModifiers[i], nullptr);
    tree.appendChild (modifiers, nullptr);
}

void TBrowseVariable::ReadFromValueTree (const juce::ValueTree& tree)
{
    Clear();
    type = tree.getProperty (ids::type).toString();
    typeJNIname = tree.getProperty (ids::typeJNIname).toString();
    typeFullyQualifiedName = tree.getProperty (ids::typeFullyQualifiedName).toString();
    name = tree.getProperty (ids::name).toString();
    parentClass = tree.getProperty (ids::parentClass).toString();
    declarationLineNumber = tree.getProperty (ids::declarationLineNumber, 0);
    bStatic = tree.getProperty (ids::bStatic, false);
    scopeEndLine = tree.getProperty (ids::scopeEndLine, 0);

    const auto modifiers = tree.getChild (0);
    for (int i = 0; modifiers.hasProperty (IndexType (i)); ++i)
        typeModifiers.add (modifiers.getProperty (IndexType (i)).toString());
}

//==============================================================================
void TBrowseItem::Clear()
{
    parameters.clear();
    children.clear();
    variables.clear();
    name.clear();
    returnType.clear();
    bIsClass = false;
    lineNumber = startBracketLineNumber = endBracketLineNumber = -1;
}

bool TBrowseItem::FindVariable (const juce::String& varName, const juce::String& type, int line, TBrowseSymbol& symbol) const
{
    if (line >= 0)
        for (auto& k : children)
            if ((k.bIsClass || ! bIsClass) && k.lineNumber <= line && line <= k.endBracketLineNumber)
                return false;

    for (int i = variables.size(); --i >= 0;)
    {
        auto& v = variables.getReference (i);
        if (v.name != varName || (type.isNotEmpty() && v.type != type))
            continue;
        if (line < 0 || v.declarationLineNumber < 0 || v.scopeEndLine < 0
            || (v.declarationLineNumber <= line && line <= v.scopeEndLine))
        {
            symbol.variable = v;
            return true;
        }
    }
    return false;
}

bool TBrowseItem::FindParameter (const juce::String& paramName, const juce::String& type, int line, TBrowseParameter& parameter) const
{
    if (line >= 0 && (line < lineNumber || line > endBracketLineNumber))
        return false;

    for (auto& p : parameters)
        if (p.name == paramName && (type.isEmpty() || p.type == type))
        {
            parameter = p;
            return true;
        }
    return false;
}

void TBrowseItem::FindMethodsByName (const juce::String& methodName, std::vector<TBrowseItem>& methods) const
{
    methods.clear();
    for (auto& c : children)
        if (! c.bIsClass && c.name == methodName)
            methods.push_back (c);
}

void TBrowseItem::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (ids::name, name, nullptr);
    tree.setProperty (ids::jniName, jniName, nullptr);
    tree.setProperty (ids::fullyQualifiedName, fullyQualifiedName, nullptr);
    tree.setProperty (ids::bIsClass, bIsClass, nullptr);
    tree.setProperty (ids::lineNumber, lineNumber, nullptr);
    tree.setProperty (ids::startBracketLineNumber, startBracketLineNumber, nullptr);
    tree.setProperty (ids::endBracketLineNumber, endBracketLineNumber, nullptr);
    tree.setProperty (ids::returnType, returnType, nullptr);
    if (classID != 0)
    {
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (classID);
        tree.setProperty (ids::classID, juce::var (&littleEndian, sizeof (littleEndian)), nullptr);
    }

    juce::ValueTree params (ids::parameters);
    AppendIndexed (params, parameters);
    tree.appendChild (params, nullptr);

    juce::ValueTree vars (ids::variables);
    AppendIndexed (vars, variables);
    tree.appendChild (vars, nullptr);

    juce::ValueTree kids (ids::children);
    AppendIndexed (kids, children);
    tree.appendChild (kids, nullptr);
}

TBrowseItem TBrowseItem::ReadFromValueTree (const juce::ValueTree& tree)
{
    TBrowseItem item;
    item.name = tree.getProperty (ids::name).toString();
    item.jniName = tree.getProperty (ids::jniName).toString();
    item.fullyQualifiedName = tree.getProperty (ids::fullyQualifiedName).toString();
    item.bIsClass = tree.getProperty (ids::bIsClass, false);
    item.lineNumber = tree.getProperty (ids::lineNumber, 0);
    item.startBracketLineNumber = tree.getProperty (ids::startBracketLineNumber, 0);
    item.endBracketLineNumber = tree.getProperty (ids::endBracketLineNumber, 0);
    item.returnType = tree.getProperty (ids::returnType).toString();

    // Only a value of exactly the written size is an id; anything else (a
    // shorter block would be read past its end) leaves none.
    if (auto* block = tree.getProperty (ids::classID).getBinaryData(); block != nullptr && block->getSize() == sizeof (juce::uint64))
        item.classID = juce::ByteOrder::littleEndianInt64 (block->getData());

    for (const auto& p : tree.getChildWithName (ids::parameters))
    {
        TBrowseParameter parameter;
        parameter.ReadFromValueTree (p);
        item.parameters.add (parameter);
    }
    for (const auto& v : tree.getChildWithName (ids::variables))
    {
        TBrowseVariable variable;
        variable.ReadFromValueTree (v);
        item.variables.add (variable);
    }
    for (const auto& c : tree.getChildWithName (ids::children))
        item.children.push_back (ReadFromValueTree (c));
    return item;
}

bool TBrowseItem::operator== (const TBrowseItem& other) const
{
    if (name != other.name || bIsClass != other.bIsClass || lineNumber != other.lineNumber
        || startBracketLineNumber != other.startBracketLineNumber
        || endBracketLineNumber != other.endBracketLineNumber || returnType != other.returnType
        || parameters != other.parameters
        || variables.size() != other.variables.size())
        return false;

    for (int i = 0; i < variables.size(); ++i)
        if (! variables.getReference (i).HasSameDeclaration (other.variables.getReference (i)))
            return false;

    return children == other.children;
}

//==============================================================================
TBrowseInfo::TBrowseInfo (CDebugComm* comm) : debugComm (comm) {}

TBrowseInfo& TBrowseInfo::operator= (const TBrowseInfo& other)
{
    treeID = other.treeID;
    items = other.items;
    bNeedsParse = other.bNeedsParse;
    return *this;
}

void TBrowseInfo::WriteToValueTree (juce::ValueTree& tree) const
{
    AppendIndexed (tree, items);
}

void TBrowseInfo::LoadFromValueTree (const juce::ValueTree& tree)
{
    items.clear();
    for (const auto& child : tree)
        items.push_back (TBrowseItem::ReadFromValueTree (child));
}

void TBrowseInfo::CopyStateFromOld (const TBrowseInfo& oldTree)
{
    for (size_t i = 0; i < items.size() && i < oldTree.items.size(); ++i)
        CopyItemState (items[i], nullptr, oldTree.items[i], nullptr);
}

bool TBrowseInfo::HasSameDefinitions (const TBrowseInfo& a, const TBrowseInfo& b)
{
    return a.items == b.items;
}

bool TBrowseInfo::FindClassAndMethodAtLine (int line, TBrowseItem& classItem, TBrowseItem& methodItem) const
{
    for (auto& item : items)
        if (AnswerClassAndMethod (item, line, classItem, methodItem))
            return true;
    return false;
}

//==============================================================================
bool IsNonPrimitiveKeywordToken (const SyntaxToken& token)
{
    static const juce::StringArray primitives { "int", "char", "boolean", "byte", "short", "long", "float", "double", "void" };
    return token.tokenType == CJavaCodeTokenizer::tokenType_keyword && ! primitives.contains (token.text.trim());
}
