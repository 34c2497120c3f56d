// Build-time generator: turns the table of SDK natives into the callback
// interface, the program's operation bodies, the native library's exports and
// the Java native declarations, so that the four can never disagree.
//
// Usage: trellane_natives_gen <java template folder> <java output folder> <c++ output folder>
// Fails (exit code 1, message on stderr) when the table is inconsistent.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
enum Kind { BODY, STUB, ENGINE, STATIC };

struct Row
{
    std::string classPath, javaName, signature, symbol;
    int slot;
    Kind kind;
};

#define OMBRIX_NATIVE(classPath, javaName, signature, symbol, slot, kind) \
    Row { classPath, javaName, signature, #symbol, slot, kind },

const std::vector<Row> rows = {
#include "runtime/engine/OmbrixNatives.def"
};
#undef OMBRIX_NATIVE

struct Type
{
    std::string jni;   // C++ JNI type
    std::string java;  // Java source type
};

bool Fail (const std::string& message)
{
    std::cerr << "natives table: " << message << "\n";
    return false;
}

// Reads one field type at pos; false for a malformed signature.
bool ParseType (const std::string& sig, size_t& pos, Type& type)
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

bool ParseSignature (const std::string& sig, std::vector<Type>& params, Type& result)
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

std::string ParamList (const std::vector<Type>& params, bool named)
{
    std::string s;
    for (size_t i = 0; i < params.size(); ++i)
        s += ", " + params[i].jni + (named ? " a" + std::to_string (i + 1) : std::string());
    return s;
}

std::string ArgList (const std::vector<Type>& params)
{
    std::string s;
    for (size_t i = 0; i < params.size(); ++i)
        s += ", a" + std::to_string (i + 1);
    return s;
}

// Writes only when the text differs, so that an unchanged table rebuilds nothing.
bool WriteIfChanged (const std::filesystem::path& path, const std::string& text)
{
    {
        std::ifstream in (path, std::ios::binary);
        if (in)
        {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return true;
        }
    }
    std::filesystem::create_directories (path.parent_path());
    std::ofstream out (path, std::ios::binary);
    out << text;
    return out.good() || Fail ("cannot write " + path.string());
}

struct Operation
{
    const Row* row;
    std::vector<Type> params;
    Type result;
};

bool CheckTable (std::vector<Operation>& operations)
{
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

        auto prefix = row.symbol.substr (0, row.symbol.find ('_'));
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

const char* header = "// Generated from runtime/engine/OmbrixNatives.def by trellane_natives_gen. Do not edit.\n";

std::string InterfaceHeader (const std::vector<Operation>& operations)
{
    std::ostringstream s;
    s << header
      << "#pragma once\n#include <jni.h>\n\n"
      << "// The callback interface through which the native library reaches the\n"
      << "// program: one operation per native symbol, in slot order. Each receives the\n"
      << "// caller's environment, the Java object and the Java arguments, runs on the\n"
      << "// calling thread and returns the native's result.\n"
      << "class OmbrixCommon\n{\npublic:\n    OmbrixCommon() = default;\n    virtual ~OmbrixCommon();\n\n";
    for (auto& op : operations)
        s << "    /* " << op.row->slot << " */ virtual " << op.result.jni << " " << op.row->symbol
          << " (JNIEnv* env, jobject object" << ParamList (op.params, true) << ");\n";
    s << "\n    // Number of operations after the destructor.\n"
      << "    static constexpr int operationCount = " << operations.size() << ";\n"
      << "\n    OmbrixCommon (const OmbrixCommon&) = delete;\n"
      << "    OmbrixCommon& operator= (const OmbrixCommon&) = delete;\n};\n";
    return s.str();
}

std::string BodiesHeader (const std::vector<Operation>& operations)
{
    std::ostringstream s;
    s << header << "#pragma once\n#include <jni.h>\n\n"
      << "// The program's bodies of the natives that have one; the callback operation\n"
      << "// of the same symbol calls them.\n";
    for (auto& op : operations)
        if (op.row->kind == BODY)
            s << op.result.jni << " Native_" << op.row->symbol << " (JNIEnv* env, jobject object"
              << ParamList (op.params, true) << ");\n";
    return s.str();
}

std::string OperationsSource (const std::vector<Operation>& operations)
{
    std::ostringstream s;
    s << header
      << "#include \"OmbrixCommonInterface.h\"\n#include \"OmbrixNativeBodies.h\"\n"
      << "#include \"runtime/engine/OmbrixCommonSupport.h\"\n\n"
      << "OmbrixCommon::~OmbrixCommon() = default;\n\n";
    for (auto& op : operations)
    {
        s << op.result.jni << " OmbrixCommon::" << op.row->symbol << " (JNIEnv* env, jobject object"
          << ParamList (op.params, true) << ")\n{\n";
        if (op.row->kind == BODY)
        {
            s << "    " << (op.result.jni == "void" ? "" : "return ") << "Native_" << op.row->symbol
              << " (env, object" << ArgList (op.params) << ");\n";
        }
        else
        {
            s << "    (void) env; (void) object;";
            for (size_t i = 0; i < op.params.size(); ++i)
                s << " (void) a" << i + 1 << ";";
            s << "\n    ReportMissingNativeBody (\"" << op.row->symbol << "\");\n";
            if (op.result.jni != "void")
                s << "    return {};\n";
        }
        s << "}\n\n";
    }
    return s.str();
}

std::string ExportsSource (const std::vector<Operation>& operations)
{
    std::ostringstream s;
    s << header
      << "#include \"OmbrixCommonInterface.h\"\n#include \"native/OmbrixCommonLibrary.h\"\n\n"
      << "// Each export forwards its call unchanged to the operation of the same name\n"
      << "// on the callback object of the record that the Java object names.\n"
      << "extern \"C\"\n{\n";
    for (auto& op : operations)
    {
        s << "JNIEXPORT " << op.result.jni << " JNICALL " << op.row->symbol << " (JNIEnv* env, jobject object"
          << ParamList (op.params, true) << ")\n{\n"
          << "    OmbrixCommon* callbacks = FindCallbacksOf (env, object, \"" << op.row->symbol << "\");\n"
          << "    if (callbacks == nullptr)\n        return" << (op.result.jni == "void" ? "" : " {}") << ";\n"
          << "    " << (op.result.jni == "void" ? "" : "return ") << "callbacks->" << op.row->symbol
          << " (env, object" << ArgList (op.params) << ");\n}\n\n";
    }
    s << "}\n";
    return s.str();
}

std::string JavaDeclarations (const std::string& classPath)
{
    std::ostringstream s;
    s << "    // Native methods (generated; served by the native library).\n";
    for (auto& row : rows)
    {
        if (row.classPath != classPath)
            continue;
        std::vector<Type> params;
        Type result;
        ParseSignature (row.signature, params, result);
        s << "    public " << (row.kind == STATIC ? "static " : "") << "native " << result.java << " "
          << row.javaName << "(";
        for (size_t i = 0; i < params.size(); ++i)
            s << (i > 0 ? ", " : "") << params[i].java << " a" << i + 1;
        s << ");\n";
    }
    return s.str();
}

const std::string marker = "// @native-methods";

bool GenerateJava (const std::filesystem::path& templates, const std::filesystem::path& output)
{
    std::set<std::string> classesWithNatives, classesSeen;
    for (auto& row : rows)
        classesWithNatives.insert (row.classPath);

    for (auto& entry : std::filesystem::recursive_directory_iterator (templates))
    {
        if (! entry.is_regular_file() || entry.path().extension() != ".java")
            continue;
        auto relative = std::filesystem::relative (entry.path(), templates);
        auto classPath = relative.generic_string();
        classPath = classPath.substr (0, classPath.size() - 5);

        std::ifstream in (entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto source = text.str();

        auto at = source.find (marker);
        const bool wanted = classesWithNatives.count (classPath) > 0;
        if (wanted && at == std::string::npos)
            return Fail (entry.path().string() + " lacks the line " + marker);
        if (at != std::string::npos)
        {
            if (! wanted)
                return Fail (entry.path().string() + " has no natives in the table");
            auto lineStart = source.rfind ('\n', at);
            lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
            auto lineEnd = source.find ('\n', at);
            source = source.substr (0, lineStart) + JavaDeclarations (classPath)
                     + (lineEnd == std::string::npos ? std::string() : source.substr (lineEnd + 1));
            classesSeen.insert (classPath);
        }
        if (! WriteIfChanged (output / relative, source))
            return false;
    }

    for (auto& c : classesWithNatives)
        if (classesSeen.count (c) == 0)
            return Fail ("no Java source for " + c);
    return true;
}
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: trellane_natives_gen <java templates> <java output> <c++ output>\n";
        return 2;
    }

    std::vector<Operation> operations;
    if (! CheckTable (operations))
        return 1;

    const std::filesystem::path cppOut (argv[3]);
    if (! WriteIfChanged (cppOut / "OmbrixCommonInterface.h", InterfaceHeader (operations))
        || ! WriteIfChanged (cppOut / "OmbrixNativeBodies.h", BodiesHeader (operations))
        || ! WriteIfChanged (cppOut / "OmbrixCommonOperations.cpp", OperationsSource (operations))
        || ! WriteIfChanged (cppOut / "OmbrixCommonExports.cpp", ExportsSource (operations))
        || ! GenerateJava (argv[1], argv[2]))
        return 1;
    return 0;
}
