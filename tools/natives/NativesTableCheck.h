#pragma once
// The natives table's rows and the checks that keep the generated interface,
// exports and Java declarations consistent. Shared by the generator and its
// tests.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace NativesTable
{
// How the program serves a row (see runtime/engine/OmbrixNatives.def).
enum Kind { BODY, STUB, ENGINE, STATIC };

struct Row
{
    std::string classPath, javaName, signature, symbol;
    int slot;
    Kind kind;
};

struct Type
{
    std::string jni;   // C++ JNI type
    std::string java;  // Java source type
};

// Reads one field type at pos; false for a malformed signature.
inline bool ParseType (const std::string& sig, size_t& pos, Type& type)
{
    if (pos >= sig.size())
        return false;

    int dimensions = 0;
    while (sig[pos] == '[')
    {
        ++dimensions;
        if (++pos >= sig.size())
            return false;
    }

    std::string base, javaBase;
    const char c = sig[pos];
    switch (c)
    {
        case 'Z': base = "jboolean"; javaBase = "boolean"; break;
        case 'B': base = "jbyte";    javaBase = "byte";    break;
        case 'C': base = "jchar";    javaBase = "char";    break;
        case 'S': base = "jshort";   javaBase = "short";   break;
        case 'I': base = "jint";     javaBase = "int";     break;
        case 'J': base = "jlong";    javaBase = "long";    break;
        case 'F': base = "jfloat";   javaBase = "float";   break;
        case 'D': base = "jdouble";  javaBase = "double";  break;
        case 'L':
        {
            auto end = sig.find (';', pos);
            if (end == std::string::npos)
                return false;
            auto name = sig.substr (pos + 1, end - pos - 1);
            base = name == "java/lang/String" ? "jstring" : "jobject";
            javaBase = name;
            std::replace (javaBase.begin(), javaBase.end(), '/', '.');
            std::replace (javaBase.begin(), javaBase.end(), '$', '.');
            pos = end;
            break;
        }
        default: return false;
    }
    ++pos;

    type.java = javaBase;
    for (int i = 0; i < dimensions; ++i)
        type.java += "[]";

    if (dimensions == 0)
        type.jni = base;
    else if (dimensions == 1 && c != 'L')
        type.jni = base + "Array";
    else
        type.jni = "jobjectArray";
    return true;
}

inline bool ParseSignature (const std::string& sig, std::vector<Type>& params, Type& result)
{
    if (sig.empty() || sig[0] != '(')
        return false;
    size_t pos = 1;
    while (pos < sig.size() && sig[pos] != ')')
    {
        Type t;
        if (! ParseType (sig, pos, t))
            return false;
        params.push_back (t);
    }
    if (pos >= sig.size())
        return false;
    ++pos;
    if (pos < sig.size() && sig[pos] == 'V' && pos + 1 == sig.size())
    {
        result = { "void", "void" };
        return true;
    }
    return ParseType (sig, pos, result) && pos == sig.size();
}

// The parameters after the environment and the object: ", jint a1, jstring a2".
inline std::string ParamList (const std::vector<Type>& params)
{
    std::string s;
    for (size_t i = 0; i < params.size(); ++i)
        s += ", " + params[i].jni + " a" + std::to_string (i + 1);
    return s;
}

inline std::string ArgList (const std::vector<Type>& params)
{
    std::string s;
    for (size_t i = 0; i < params.size(); ++i)
        s += ", a" + std::to_string (i + 1);
    return s;
}

struct Operation
{
    const Row* row;
    std::vector<Type> params;
    Type result;
};

// Checks the rows and collects one operation per distinct symbol, in slot
// order; the operations point into `rows`, which must outlive them. False,
// with the reason in `error`, for an inconsistent table.
inline bool CheckTable (const std::vector<Row>& rows, std::vector<Operation>& operations, std::string& error)
{
    auto Fail = [&error] (const std::string& message) { error = message; return false; };
    std::map<std::string, const Row*> bySymbol;
    std::map<int, std::string> bySlot;
    std::set<std::string> javaMethods;

    for (auto& row : rows)
    {
        std::vector<Type> params;
        Type result;
        if (! ParseSignature (row.signature, params, result))
            return Fail ("malformed signature " + row.signature + " of " + row.symbol);

        if (! javaMethods.insert (row.classPath + "." + row.javaName + row.signature).second)
            return Fail ("Java method registered twice: " + row.classPath + "." + row.javaName + row.signature);

        const bool engine = row.kind == ENGINE || row.kind == STATIC;
        if (engine != (row.symbol.rfind ("JavaEngine_", 0) == 0))
            return Fail ("only JavaEngine symbols are the library's own: " + row.symbol);
        if (engine != (row.slot == 0))
            return Fail ("slot of " + row.symbol);

        auto found = bySymbol.find (row.symbol);
        if (found != bySymbol.end())
        {
            if (found->second->signature != row.signature || found->second->slot != row.slot
                 || found->second->kind != row.kind)
                return Fail ("rows of symbol " + row.symbol + " disagree");
            continue;
        }
        bySymbol[row.symbol] = &row;

        if (engine)
            continue;

        if (! bySlot.emplace (row.slot, row.symbol).second)
            return Fail ("slot " + std::to_string (row.slot) + " used by " + bySlot[row.slot] + " and " + row.symbol);
        operations.push_back ({ &row, params, result });
    }

    std::sort (operations.begin(), operations.end(),
               [] (const Operation& a, const Operation& b) { return a.row->slot < b.row->slot; });
    for (size_t i = 0; i < operations.size(); ++i)
        if (operations[i].row->slot != (int) i + 1)
            return Fail ("operation slots must run from 1 without gaps; missing " + std::to_string (i + 1));
    return true;
}
}
