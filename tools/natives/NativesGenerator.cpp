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

#include "tools/GeneratedFiles.h"
#include "tools/natives/NativesTableCheck.h"

namespace
{
using namespace NativesTable;

bool Fail (const std::string& message)
{
    std::cerr << "natives table: " << message << "\n";
    return false;
}

#define OMBRIX_NATIVE(classPath, javaName, signature, symbol, slot, kind) \
    Row { classPath, javaName, signature, #symbol, slot, kind },

const std::vector<Row> rows = {
#include "runtime/engine/OmbrixNatives.def"
};
#undef OMBRIX_NATIVE

using GeneratedFiles::WriteIfChanged;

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
          << " (JNIEnv* env, jobject object" << ParamList (op.params) << ");\n";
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
              << ParamList (op.params) << ");\n";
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
          << ParamList (op.params) << ")\n{\n";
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
          << ParamList (op.params) << ")\n{\n"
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
    std::string error;
    if (! CheckTable (rows, operations, error))
    {
        Fail (error);
        return 1;
    }

    const std::filesystem::path cppOut (argv[3]);
    if (! WriteIfChanged (cppOut / "OmbrixCommonInterface.h", InterfaceHeader (operations))
        || ! WriteIfChanged (cppOut / "OmbrixNativeBodies.h", BodiesHeader (operations))
        || ! WriteIfChanged (cppOut / "OmbrixCommonOperations.cpp", OperationsSource (operations))
        || ! WriteIfChanged (cppOut / "OmbrixCommonExports.cpp", ExportsSource (operations))
        || ! GenerateJava (argv[1], argv[2]))
        return 1;
    return 0;
}
