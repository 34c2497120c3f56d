#include "services/CGlobalsClient.h"
#include "CEmptyGlobalsServer.h"
#include "GlobalsServicesRows.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include <gtest/gtest.h>
#include <map>
#include <type_traits>

namespace
{
    // Results of every type in one comparable form.
    juce::String Describe() { return "void"; }
    juce::String Describe (bool b) { return b ? "true" : "false"; }
    juce::String Describe (int i) { return juce::String (i); }
    juce::String Describe (float f) { return juce::String (f); }
    juce::String Describe (double d) { return juce::String (d); }
    juce::String Describe (const void* p) { return p == nullptr ? "null" : "pointer"; }
    juce::String Describe (const juce::String& s) { return "\"" + s + "\""; }
    juce::String Describe (const juce::Uuid& id) { return id.isNull() ? "null id" : id.toString(); }
    juce::String Describe (const juce::Image& image) { return image.isNull() ? "null image" : "image"; }
    juce::String Describe (const juce::Font& font) { return font == juce::Font() ? "default font" : font.toString(); }
    juce::String Describe (const juce::StringArray& list) { return juce::String (list.size()) + " items"; }

    // One entry per client operation of the services table, generated from
    // it: the server operation its row names, a call with default arguments,
    // and the row's empty value as the client should answer it.
    struct ClientCall
    {
        const char* operation;
        const char* serverOperation;   // empty for an operation of the client's own
        juce::String (*call) (CGlobalsClient&);
        juce::String (*rowEmptyValue) (CGlobalsClient&);
    };

    const ClientCall clientCalls[] =
    {
#include "GlobalsClientCalls.inc"
    };

    const TGlobalsServiceRow* FindRow (const juce::String& name)
    {
        for (auto& row : globalsServiceRows)
            if (name == row.name)
                return &row;
        return nullptr;
    }
}

TEST (GlobalsClient, WithoutServerEveryOperationAnswersTheEmptyValueOfItsRow)
{
    juce::ScopedJuceInitialiser_GUI framework; // fonts need the framework's caches
    CGlobalsClient client (nullptr);

    for (auto& c : clientCalls)
        EXPECT_EQ (c.call (client), c.rowEmptyValue (client)) << c.operation;
}

// The values the forwarding rule names, held against the table's rows: a row
// that loses its exception fails here, not in a caller.
TEST (GlobalsClient, TheTableKeepsTheForwardingRulesExceptions)
{
    juce::ScopedJuceInitialiser_GUI framework;
    CGlobalsClient client (nullptr);

    const std::map<juce::String, juce::String> expected
    {
        { "GetIndentString", "\"\t\"" },          { "GetIndentForLevel", "\"\t\"" },
        { "FindSourceLineWithId", "-1" },         { "GetZOrderIndex", "-1" },
        { "GetCodeEditorTabSize", "3" },          { "GetDesignZoom", "1" },
        { "GetMinDesignZoom", "1" },              { "GetMaxDesignZoom", "1" },
        { "GetTempo", "120" },                    { "GetSelectedControlId", "null id" },
        { "GetTestModeModuleUUID", "null id" },   { "GetCodeEditorFont", "default font" },
        { "GetModule", "null" },                  { "CanEditModule", "false" },
        { "GetNumSelectedControls", "0" },        { "GetModuleClassName", "\"\"" },
        { "GetRecentFiles", "0 items" },          { "GetSkinThumbnailById", "null image" },
        { "GetAutoUpdateExternalJarFiles", "true" },
        { "GetTempFolder", Describe (ProgramFolders::GetTempFolder()) },
        { "GetProjectsFolder", Describe (PlatformFolders::GetDocumentsFolder().getFullPathName()) },
    };

    int checked = 0;
    for (auto& c : clientCalls)
        if (auto it = expected.find (c.operation); it != expected.end())
        {
            EXPECT_EQ (c.call (client), it->second) << c.operation;
            ++checked;
        }
    EXPECT_EQ (checked, (int) expected.size()) << "an operation named here is no longer in the table";
}

TEST (GlobalsClient, EveryOperationReachesTheServerOperationItsRowNames)
{
    juce::ScopedJuceInitialiser_GUI framework;
    CEmptyGlobalsServer server;
    CGlobalsClient client (&server);

    for (auto& c : clientCalls)
    {
        server.calls.clear();
        c.call (client);

        const juce::String target (c.serverOperation);
        if (target.isEmpty())
        {
            EXPECT_TRUE (server.calls.isEmpty()) << c.operation << " reached " << server.calls[0];
            continue;
        }

        // A base-class body answers from other operations (IsDebuggerActive from IsDebugging).
        auto* targetRow = FindRow (target);
        ASSERT_NE (targetRow, nullptr) << c.operation;
        if (juce::String (targetRow->serve) == "base")
            continue;

        ASSERT_FALSE (server.calls.isEmpty()) << c.operation << " reached nothing";
        EXPECT_EQ (server.calls[0], target) << c.operation;
    }
}

// The operations whose subsystem has not landed: each answers its empty value
// through the generated default until its issue turns the row into a body or
// a route. The list is printed so that an issue's closing note can name the
// rows it served.
TEST (GlobalsServicesTable, ListsTheOperationsWaitingForTheirSubsystem)
{
    std::map<juce::String, juce::StringArray> bySubsystem;
    int total = 0;
    for (auto& row : globalsServiceRows)
        if (juce::String (row.serve) == "pending")
        {
            EXPECT_STRNE (row.label, "") << row.name << " waits without naming its subsystem";
            bySubsystem[row.label].add (row.name);
            ++total;
        }

    std::cout << total << " services-interface operations wait for their subsystem:\n";
    for (auto& [subsystem, names] : bySubsystem)
        std::cout << "  " << subsystem << " (" << names.size() << "): " << names.joinIntoString (", ") << "\n";
}
