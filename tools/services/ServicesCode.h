#pragma once
// The text the services generator writes from the services table: the
// interface's and the client's declarations and bodies, the controller's
// declarations and generated bodies, and the test support. Shared by the
// generator and its tests.

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tools/services/ServicesTable.h"

namespace ServicesCode
{
using namespace ServicesTable;

inline const char* banner = "// Generated from services/GlobalsServices.def by trellane_services_gen. Do not edit.\n";

// Comment lines of at most about 90 columns at the given indent.
inline std::string Wrapped (const std::string& text, const std::string& indent)
{
    std::istringstream words (text);
    std::string word, line, out;
    while (words >> word)
    {
        if (! line.empty() && line.size() + word.size() + 1 > 86)
        {
            out += indent + "// " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (! line.empty())
        out += indent + "// " + line + "\n";
    return out;
}

inline std::string Comment (const Row& row, const std::string& indent)
{
    std::string s;
    for (auto& c : row.comment)
        s += indent + "// " + c + "\n";
    return s;
}

inline bool IsServer (const Row& row) { return row.serve != Serve::clientOnly; }

// "Name()" or "Name (a, b)", the way the system writes calls and declarations.
inline std::string Call (const std::string& name, const std::string& inner)
{
    return inner.empty() ? name + "()" : name + " (" + inner + ")";
}

inline std::vector<const Row*> ClientRows (const Table& table, bool helpers)
{
    std::vector<const Row*> list;
    for (auto& row : table.rows)
        if (row.client != Client::none && (row.client == Client::helper) == helpers)
            list.push_back (&row);
    std::sort (list.begin(), list.end(), [] (auto* a, auto* b) { return a->clientPosition < b->clientPosition; });
    return list;
}

inline std::string TypesHeader (const Table& table)
{
    std::ostringstream s;
    s << banner << "#pragma once\n\n"
      << "// The types that the services interface names. The interface only passes\n"
      << "// pointers and references to them, so the layers that define them stay above it.\n";
    for (auto& t : table.types)
        s << t << ";\n";
    return s.str();
}

inline std::string ServerDeclarations (const Table& table)
{
    std::ostringstream s;
    s << banner;
    std::string section;
    for (auto& row : table.rows)
    {
        if (! IsServer (row))
            continue;
        if (row.section != section)
        {
            section = row.section;
            s << "\n    //==========================================================================\n"
              << Wrapped (section, "    ") << "\n";
        }
        s << Comment (row, "    ") << "    virtual " << row.result << " " << Call (row.name, row.paramText)
          << (row.serve == Serve::base ? ";\n" : " = 0;\n");
    }
    return s.str();
}

inline std::string ClientDeclarations (const Table& table)
{
    std::ostringstream s;
    s << banner << "\n    // Forwarders, each to the server operation of its name unless noted.\n";
    for (auto* row : ClientRows (table, false))
    {
        if (row->client == Client::own)
            s << "    // Empty here; a component that has the work overrides it.\n";
        else if (row->clientTarget != row->name)
            s << "    // Forwards to " << row->clientTarget << ".\n";
        if (row->empty != "-")
            s << "    // Without a server: " << row->empty << ".\n";
        s << "    virtual " << ClientResult (*row) << " " << Call (row->name, row->paramText) << ";\n";
    }
    s << "\n    // Conveniences that call the server directly, null-safe in the same way.\n";
    for (auto* row : ClientRows (table, true))
    {
        if (row->clientTarget != row->name)
            s << "    // The server's " << row->clientTarget << ".\n";
        if (row->empty != "-")
            s << "    // Without a server: " << row->empty << ".\n";
        s << "    " << ClientResult (*row) << " " << Call (row->name, row->paramText) << " const;\n";
    }
    return s.str();
}

inline std::string ClientBodies (const Table& table)
{
    std::ostringstream s;
    s << banner << "#include \"services/CGlobalsClient.h\"\n";
    for (auto& include : table.includes)
        s << "#include \"" << include << "\"\n";
    for (auto helpers : { false, true })
        for (auto* row : ClientRows (table, helpers))
        {
            const auto result = ClientResult (*row);
            s << "\n" << result << " CGlobalsClient::" << Call (row->name, DefinitionParams (*row))
              << (helpers ? " const" : "") << "\n{\n";
            if (row->client == Client::own)
            {
                s << "}\n";
                continue;
            }
            const auto call = "server->" + Call (row->clientTarget, ArgumentList (*row));
            if (result == "void")
            {
                if (row->empty == "-")
                    s << "    if (server != nullptr)\n        " << call << ";\n";
                else
                    s << "    if (server == nullptr)\n    {\n        " << row->empty << "\n        return;\n    }\n"
                      << "    " << call << ";\n";
            }
            else
                s << "    if (server == nullptr)\n        return " << EmptyValue (*row, result) << ";\n"
                  << "    return " << call << ";\n";
            s << "}\n";
        }
    return s.str();
}

inline std::string ControllerDeclarations (const Table& table)
{
    std::ostringstream s;
    s << banner;
    std::string section;
    for (auto& row : table.rows)
    {
        if (! IsServer (row) || row.serve == Serve::base)
            continue;
        if (row.section != section)
        {
            section = row.section;
            s << "\n" << Wrapped (section, "    ");
        }
        s << "    " << row.result << " " << Call (row.name, row.paramText) << " override;\n";
    }
    return s.str();
}

inline std::string ControllerBodies (const Table& table, const std::string& controller, const std::string& header)
{
    std::ostringstream s;
    s << banner
      << "// The controller's operations that wait for their subsystem answer the empty\n"
      << "// value of their result; those that route ask their component when it exists.\n\n"
      << "#include \"" << header << "\"\n";
    for (auto& include : table.includes)
        s << "#include \"" << include << "\"\n";
    for (auto& target : table.targets)
        s << "#include \"" << target.header << "\"\n";

    std::map<std::string, const Target*> targets;
    for (auto& target : table.targets)
        targets[target.name] = &target;

    for (auto& row : table.rows)
    {
        if (row.serve != Serve::pending && row.serve != Serve::route)
            continue;
        s << "\n" << row.result << " " << controller << "::" << Call (row.name, DefinitionParams (row)) << "\n{\n";
        if (row.serve == Serve::route)
        {
            auto* target = targets[row.label];
            s << "    if (auto* target = " << target->getter << "())\n        "
              << (row.result == "void" ? "" : "return ") << "target->" << Call (row.routeTarget, ArgumentList (row)) << ";\n";
            if (row.result == "void" && row.empty != "-")
                s << "    else\n    {\n        " << row.empty << "\n    }\n";
        }
        else if (row.result == "void" && row.empty != "-")
            s << "    " << row.empty << "\n";
        if (row.result != "void")
            s << "    return " << EmptyValue (row, row.result) << ";\n";
        s << "}\n";
    }
    return s.str();
}

inline std::string Quoted (const std::string& text)
{
    std::string s = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + "\"";
}

inline const char* ServeName (Serve serve)
{
    switch (serve)
    {
        case Serve::body:       return "body";
        case Serve::base:       return "base";
        case Serve::pending:    return "pending";
        case Serve::route:      return "route";
        case Serve::clientOnly: return "client only";
    }
    return "";
}

inline const char* ClientName (Client client)
{
    switch (client)
    {
        case Client::none:    return "none";
        case Client::forward: return "forward";
        case Client::helper:  return "helper";
        case Client::own:     return "own";
    }
    return "";
}

// The rows as data, for tests that hold the generated code to the table.
inline std::string RowsHeader (const Table& table)
{
    std::ostringstream s;
    s << banner << "#pragma once\n\n"
      << "struct TGlobalsServiceRow\n{\n"
      << "    const char* name;\n"
      << "    const char* serve;          // body, base, pending, route or client only\n"
      << "    const char* label;          // pending: the subsystem waited for; route: the component\n"
      << "    const char* routeTarget;    // route: the component's operation it calls\n"
      << "    const char* client;         // none, forward, helper or own\n"
      << "    const char* clientTarget;   // the server operation the client calls\n"
      << "    const char* emptyValue;     // \"-\" for the result type's own\n"
      << "};\n\n"
      << "inline constexpr TGlobalsServiceRow globalsServiceRows[] =\n{\n";
    for (auto& row : table.rows)
        s << "    { " << Quoted (row.name) << ", " << Quoted (ServeName (row.serve)) << ", " << Quoted (row.label) << ", "
          << Quoted (row.routeTarget) << ", " << Quoted (ClientName (row.client)) << ", " << Quoted (row.clientTarget) << ", " << Quoted (row.empty) << " },\n";
    s << "};\n";
    return s.str();
}

// A server that records the name of every operation called and answers each
// with the empty value of its row. The generator of a big module's source
// asks its questions from several threads at once, so the record is locked;
// the calls made meanwhile stand in no particular order among themselves.
inline std::string RecordingServer (const Table& table)
{
    std::ostringstream s;
    s << banner << "#pragma once\n#include \"services/CGlobalsServer.h\"\n";
    for (auto& include : table.includes)
        s << "#include \"" << include << "\"\n";
    s << "\nclass CRecordingGlobalsServer : public CGlobalsServer\n{\npublic:\n"
      << "    juce::StringArray calls;\n"
      << "    juce::CriticalSection callsLock;\n\n"
      << "    void Record (const char* name)\n    {\n"
      << "        const juce::ScopedLock held (callsLock);\n"
      << "        calls.add (name);\n    }\n";
    for (auto& row : table.rows)
    {
        if (! IsServer (row) || row.serve == Serve::base)
            continue;
        s << "\n    " << row.result << " " << Call (row.name, row.paramText) << " override\n    {\n"
          << "        Record (" << Quoted (row.name) << ");\n";
        if (IsReference (row.result))
            s << "        static " << ClientResult (row) << " none;\n        return none;\n";
        else if (row.result != "void")
            s << "        return " << EmptyValue (row, row.result) << ";\n";
        else if (row.empty != "-")
            s << "        " << row.empty << "\n";
        s << "    }\n";
    }
    s << "};\n";
    return s.str();
}

// One entry per client operation: its name, the server operation it reaches,
// a call with default arguments and the answer expected without a server.
// Describe (value) and Describe () must be declared before the include.
inline std::string ClientCalls (const Table& table)
{
    std::set<std::string> clientNames;
    for (auto& row : table.rows)
        if (row.client != Client::none)
            clientNames.insert (row.name);

    std::ostringstream s;
    s << banner;
    for (auto helpers : { false, true })
        for (auto* row : ClientRows (table, helpers))
        {
            const auto result = ClientResult (*row);
            std::string arguments, arguments2;
            for (size_t i = 0; i < row->params.size(); ++i)
            {
                arguments += "std::decay_t<" + row->params[i].type + "> a" + std::to_string (i + 1) + " {}; ";
                arguments2 += (i > 0 ? ", a" : "a") + std::to_string (i + 1);
            }
            const auto call = "c." + Call (row->name, arguments2);
            s << "{ " << Quoted (row->name) << ", " << Quoted (row->client == Client::own ? "" : row->clientTarget) << ",\n"
              << "  [] (CGlobalsClient& c) { " << arguments
              << (result == "void" ? call + "; return Describe();" : "return Describe (" + call + ");") << " },\n";
            if (result == "void")
                s << "  [] (CGlobalsClient&) { return Describe(); } },\n";
            else
            {
                auto empty = EmptyValue (*row, result);
                // An empty value that asks the client itself asks the client under test.
                for (auto& name : clientNames)
                    empty = std::regex_replace (empty, std::regex ("^" + name + "\\b"), "self." + name);
                s << "  [] (CGlobalsClient& self) { (void) self; " << result << " expected = " << empty
                  << "; return Describe (expected); } },\n";
            }
        }
    return s.str();
}
} // namespace ServicesCode
