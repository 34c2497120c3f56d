#pragma once
// Reading and checking the services table (services/GlobalsServices.def).
// Shared by the generator and its tests.

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ServicesTable
{
// How the controller serves a row.
enum class Serve
{
    body,        // the controller's own hand-written body
    base,        // a body of the interface's base class; the controller keeps it
    pending,     // the subsystem has not landed: the generated body answers the empty value
    route,       // the generated body asks a component, else answers the empty value
    clientOnly   // no server operation: a member of the client alone
};

// What the client mixin has for a row.
enum class Client
{
    none,
    forward,  // a virtual forwarder
    helper,   // a non-virtual const convenience
    own       // a virtual operation of its own with an empty body
};

struct Param
{
    std::string type, name, defaultValue;
};

struct Row
{
    std::string name, result, section;
    std::vector<Param> params;
    std::string paramText;      // as written, defaults included
    std::vector<std::string> comment;
    Serve serve = Serve::body;
    std::string label;          // pending: the subsystem; route: the target
    std::string routeTarget;    // route: the component's operation called (default: the row's name)
    Client client = Client::none;
    int clientPosition = 0;
    std::string clientTarget;   // the server operation the client calls
    std::string empty;          // as written; "-" for the type's own empty value
    int line = 0;
};

struct Target
{
    std::string name, getter, header;
};

struct Table
{
    std::vector<Row> rows;
    std::vector<std::string> types;     // "class X" or "struct X"
    std::vector<Target> targets;
    std::vector<std::string> includes;  // headers the generated client bodies need
};

inline std::string Trim (const std::string& s)
{
    auto b = s.find_first_not_of (" \t\r\n");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of (" \t\r\n");
    return s.substr (b, e - b + 1);
}

// Splits at commas outside brackets, angle brackets and quotes.
inline std::vector<std::string> SplitTopLevel (const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (quoted)
        {
            current += c;
            if (c == '\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(' || c == '<' || c == '{' || c == '[')
            ++depth;
        else if (c == ')' || c == '>' || c == '}' || c == ']')
            --depth;
        else if (c == ',' && depth == 0)
        {
            parts.push_back (Trim (current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (! Trim (current).empty() || ! parts.empty())
        parts.push_back (Trim (current));
    return parts;
}

// "NAME (inner)" → inner; empty when the text is not of that shape.
inline bool Unwrap (const std::string& text, const std::string& keyword, std::string& inner)
{
    auto t = Trim (text);
    if (t.compare (0, keyword.size(), keyword) != 0)
        return false;
    auto rest = Trim (t.substr (keyword.size()));
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')')
        return false;
    inner = Trim (rest.substr (1, rest.size() - 2));
    return true;
}

inline std::string Unquote (const std::string& text)
{
    auto t = Trim (text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
        return t.substr (1, t.size() - 2);
    return t;
}

inline bool IsIdentifierChar (char c)
{
    return std::isalnum (static_cast<unsigned char> (c)) || c == '_';
}

inline bool ParseParam (const std::string& text, Param& param)
{
    auto t = Trim (text);
    auto eq = std::string::npos;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i)
    {
        if (t[i] == '<' || t[i] == '(') ++depth;
        if (t[i] == '>' || t[i] == ')') --depth;
        if (t[i] == '=' && depth == 0) { eq = i; break; }
    }
    if (eq != std::string::npos)
    {
        param.defaultValue = Trim (t.substr (eq + 1));
        t = Trim (t.substr (0, eq));
    }
    auto end = t.size();
    auto start = end;
    while (start > 0 && IsIdentifierChar (t[start - 1]))
        --start;
    if (start == end || start == 0)
        return false;
    param.name = t.substr (start);
    param.type = Trim (t.substr (0, start));
    return ! param.type.empty();
}

// The identifiers of a type that are not the framework's, keywords or built-in types.
inline std::vector<std::string> OwnTypeNames (const std::string& type)
{
    static const std::set<std::string> builtIn { "const", "void", "bool", "int", "float", "double",
                                                 "char", "unsigned", "long", "short", "std", "size_t" };
    std::vector<std::string> names;
    for (size_t i = 0; i < type.size();)
    {
        if (! IsIdentifierChar (type[i]))
        {
            ++i;
            continue;
        }
        auto start = i;
        while (i < type.size() && IsIdentifierChar (type[i]))
            ++i;
        auto word = type.substr (start, i - start);
        const bool qualified = start >= 2 && type.compare (start - 2, 2, "::") == 0;
        const bool isNamespace = type.compare (i, 2, "::") == 0;
        if (! qualified && ! isNamespace && builtIn.count (word) == 0 && ! std::isdigit (word[0]))
            names.push_back (word);
    }
    return names;
}

inline bool IsReference (const std::string& type)
{
    return ! type.empty() && type.back() == '&';
}

// The client answers a copy where the server answers a reference: without a
// server there is nothing to refer to.
inline std::string ClientResult (const Row& row)
{
    if (! IsReference (row.result))
        return row.result;
    auto type = Trim (row.result.substr (0, row.result.size() - 1));
    if (type.compare (0, 6, "const ") == 0)
        type = Trim (type.substr (6));
    return type;
}

// The empty value of a result type, or the row's own where it names one.
inline std::string EmptyValue (const Row& row, const std::string& result)
{
    if (row.empty != "-")
        return row.empty;
    if (result == "juce::Uuid")
        return "juce::Uuid::null()";
    return "{}";
}

inline std::string ArgumentList (const Row& row)
{
    std::string s;
    for (size_t i = 0; i < row.params.size(); ++i)
        s += (i > 0 ? ", " : "") + row.params[i].name;
    return s;
}

// The parameters as a definition writes them: without default values.
inline std::string DefinitionParams (const Row& row)
{
    std::string s;
    for (size_t i = 0; i < row.params.size(); ++i)
        s += (i > 0 ? ", " : "") + row.params[i].type + " " + row.params[i].name;
    return s;
}

class Reader
{
public:
    std::vector<std::string> errors;

    bool Read (const std::string& text, Table& table)
    {
        std::istringstream in (text);
        std::string rawLine, section;
        std::vector<std::string> comment;
        int lineNumber = 0;
        while (std::getline (in, rawLine))
        {
            ++lineNumber;
            auto line = Trim (rawLine);
            if (line.empty())
            {
                comment.clear();
                continue;
            }
            if (line.compare (0, 2, "//") == 0)
            {
                comment.push_back (Trim (line.substr (2)));
                continue;
            }
            std::string inner;
            if (Unwrap (line, "SECTION", inner))
                section = Unquote (inner);
            else if (Unwrap (line, "TYPE", inner))
                table.types.push_back (inner);
            else if (Unwrap (line, "INCLUDE", inner))
                table.includes.push_back (Unquote (inner));
            else if (Unwrap (line, "TARGET", inner))
            {
                auto f = SplitTopLevel (inner);
                if (f.size() != 3)
                    Error (lineNumber, "a TARGET has a name, a getter and a header");
                else
                    table.targets.push_back ({ f[0], f[1], Unquote (f[2]) });
            }
            else if (Unwrap (line, "SERVICE", inner))
            {
                Row row;
                row.line = lineNumber;
                row.section = section;
                row.comment = comment;
                if (ReadRow (inner, row))
                    table.rows.push_back (row);
            }
            else
                Error (lineNumber, "not a row: " + line);
            comment.clear();
        }
        Check (table);
        return errors.empty();
    }

private:
    void Error (int line, const std::string& message)
    {
        errors.push_back ("line " + std::to_string (line) + ": " + message);
    }

    bool ReadRow (const std::string& inner, Row& row)
    {
        auto f = SplitTopLevel (inner);
        if (f.size() != 6)
        {
            Error (row.line, "a SERVICE has six fields: name, result, (parameters), serving, client, empty value");
            return false;
        }
        row.name = f[0];
        row.result = f[1];
        row.empty = f[5];

        auto params = f[2];
        if (params.size() < 2 || params.front() != '(' || params.back() != ')')
        {
            Error (row.line, row.name + ": the parameters are written in brackets");
            return false;
        }
        row.paramText = Trim (params.substr (1, params.size() - 2));
        if (! row.paramText.empty())
            for (auto& p : SplitTopLevel (row.paramText))
            {
                Param param;
                if (! ParseParam (p, param))
                {
                    Error (row.line, row.name + ": cannot read the parameter \"" + p + "\"");
                    return false;
                }
                row.params.push_back (param);
            }

        std::string arg;
        if (f[3] == "BODY")
            row.serve = Serve::body;
        else if (f[3] == "BASE")
            row.serve = Serve::base;
        else if (f[3] == "CLIENT_ONLY")
            row.serve = Serve::clientOnly;
        else if (Unwrap (f[3], "PENDING", arg))
        {
            row.serve = Serve::pending;
            row.label = Unquote (arg);
        }
        else if (Unwrap (f[3], "ROUTE", arg))
        {
            row.serve = Serve::route;
            auto r = SplitTopLevel (arg);
            row.label = r.empty() ? std::string() : r[0];
            row.routeTarget = r.size() > 1 ? r[1] : row.name;
            if (r.size() > 2 || row.routeTarget.empty())
            {
                Error (row.line, row.name + ": a route names its target, then the target's operation it calls");
                return false;
            }
        }
        else
        {
            Error (row.line, row.name + ": serving is BODY, BASE, CLIENT_ONLY, PENDING (\"subsystem\") or ROUTE (target[, operation])");
            return false;
        }

        if (f[4] == "-")
            row.client = Client::none;
        else
        {
            std::vector<std::string> c;
            if (Unwrap (f[4], "FORWARD", arg))
                row.client = Client::forward;
            else if (Unwrap (f[4], "HELPER", arg))
                row.client = Client::helper;
            else if (Unwrap (f[4], "OWN", arg))
                row.client = Client::own;
            else
            {
                Error (row.line, row.name + ": the client is -, FORWARD (n), HELPER (n) or OWN (n)");
                return false;
            }
            c = SplitTopLevel (arg);
            row.clientPosition = c.empty() ? 0 : std::atoi (c[0].c_str());
            row.clientTarget = c.size() > 1 ? c[1] : row.name;
            if (row.clientPosition <= 0 || c.size() > 2)
            {
                Error (row.line, row.name + ": the client's place is a number from 1, then the server operation it calls");
                return false;
            }
        }
        return true;
    }

    void Check (const Table& table)
    {
        std::map<std::string, const Row*> server;
        std::set<std::string> names;
        for (auto& row : table.rows)
        {
            if (! names.insert (row.name).second)
                Error (row.line, row.name + " appears twice");
            if (row.serve != Serve::clientOnly)
                server[row.name] = &row;
        }

        std::set<std::string> declared;
        for (auto& t : table.types)
        {
            auto space = t.find (' ');
            if (space == std::string::npos || (t.compare (0, space, "class") != 0 && t.compare (0, space, "struct") != 0))
                errors.push_back ("TYPE (" + t + "): write \"class Name\" or \"struct Name\"");
            else
                declared.insert (Trim (t.substr (space + 1)));
        }
        std::set<std::string> targets;
        for (auto& t : table.targets)
            targets.insert (t.name);

        std::map<Client, std::map<int, const Row*>> places;
        for (auto& row : table.rows)
        {
            std::vector<std::string> types { row.result };
            for (auto& p : row.params)
                types.push_back (p.type);
            for (auto& type : types)
                for (auto& name : OwnTypeNames (type))
                    if (declared.count (name) == 0)
                        Error (row.line, row.name + ": the type " + name + " needs a TYPE row");

            if (row.serve == Serve::route && targets.count (row.label) == 0)
                Error (row.line, row.name + ": no TARGET named " + row.label);
            if (row.serve == Serve::pending && row.label.empty())
                Error (row.line, row.name + ": a pending row names the subsystem it waits for");
            if ((row.serve == Serve::pending || row.serve == Serve::route) && IsReference (row.result))
                Error (row.line, row.name + ": a reference has no empty value; the controller needs a body");
            if (row.serve == Serve::clientOnly && row.client == Client::none)
                Error (row.line, row.name + ": an operation of neither the server nor the client");

            if (row.client == Client::none)
                continue;
            auto kind = row.client == Client::own ? Client::forward : row.client;
            if (! places[kind].emplace (row.clientPosition, &row).second)
                Error (row.line, row.name + ": the client place " + std::to_string (row.clientPosition)
                                     + " is taken by " + places[kind][row.clientPosition]->name);
            if (row.client == Client::own)
                continue;
            auto target = server.find (row.clientTarget);
            if (target == server.end())
                Error (row.line, row.name + ": the client calls " + row.clientTarget + ", which the server lacks");
            else if (target->second->params.size() != row.params.size())
                Error (row.line, row.name + ": the client passes its arguments unchanged to " + row.clientTarget
                                     + ", which takes a different number");
        }
        for (auto& [kind, list] : places)
        {
            int expected = 1;
            for (auto& [place, row] : list)
                if (place != expected++)
                {
                    Error (row->line, "the client places of " + std::string (kind == Client::helper ? "helpers" : "operations")
                                          + " run from 1 without gaps; " + row->name + " has " + std::to_string (place));
                    break;
                }
        }
    }
};
} // namespace ServicesTable
