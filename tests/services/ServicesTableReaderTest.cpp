#include "tools/services/ServicesCode.h"
#include <gtest/gtest.h>

namespace
{
    const std::string types = "TYPE (class CEditableControl)\nTYPE (class CEditableModule)\n";

    struct Case
    {
        const char* what;
        const char* rows;
        const char* error;   // a part of the expected message; empty when the table is sound
    };

    const Case cases[] =
    {
        { "a sound table",
          "SERVICE (GetModule, CEditableModule*, (), PENDING (\"module document\"), FORWARD (1), -)\n"
          "SERVICE (GetEditableModule, CEditableModule*, (), BODY, FORWARD (2, GetModule), -)\n"
          "SERVICE (Launch, void, (bool start), CLIENT_ONLY, OWN (3), -)\n"
          "SERVICE (GetZ, int, (CEditableControl* control, bool flag = true), BODY, HELPER (1), -1)\n", "" },
        { "a name twice",
          "SERVICE (GetModule, CEditableModule*, (), BODY, -, -)\n"
          "SERVICE (GetModule, CEditableModule*, (), BODY, -, -)\n", "appears twice" },
        { "a type without its TYPE row",
          "SERVICE (GetSkin, Skin*, (), BODY, -, -)\n", "the type Skin needs a TYPE row" },
        { "a gap in the client's order",
          "SERVICE (A, void, (), BODY, FORWARD (1), -)\nSERVICE (B, void, (), BODY, FORWARD (3), -)\n", "without gaps" },
        { "two operations in one client place",
          "SERVICE (A, void, (), BODY, FORWARD (1), -)\nSERVICE (B, void, (), BODY, FORWARD (1), -)\n", "is taken by A" },
        { "a pending row without its subsystem",
          "SERVICE (A, int, (), PENDING (\"\"), -, -)\n", "names the subsystem" },
        { "a pending reference",
          "SERVICE (A, juce::StringArray&, (), PENDING (\"web\"), -, -)\n", "a reference has no empty value" },
        { "a route to no target",
          "SERVICE (A, int, (), ROUTE (module), -, -)\n", "no TARGET named module" },
        { "a route with more than its target and operation",
          "TARGET (module, GetModule, \"m.h\")\nSERVICE (A, int, (), ROUTE (module, B, C), -, -)\n", "a route names its target" },
        { "a forwarder to a missing operation",
          "SERVICE (A, int, (), BODY, FORWARD (1, B), -)\n", "which the server lacks" },
        { "a forwarder that drops an argument",
          "SERVICE (A, int, (int x), BODY, -, -)\nSERVICE (B, int, (), CLIENT_ONLY, HELPER (1, A), -)\n", "different number" },
        { "an operation of neither side",
          "SERVICE (A, int, (), CLIENT_ONLY, -, -)\n", "neither the server nor the client" },
        { "a row with a field missing",
          "SERVICE (A, int, (), BODY, -)\n", "six fields" },
        { "an unknown serving",
          "SERVICE (A, int, (), SOMETIMES, -, -)\n", "serving is" },
    };
}

TEST (ServicesTableReader, RefusesInconsistentTablesWithTheRowAndTheReason)
{
    for (auto& c : cases)
    {
        ServicesTable::Table table;
        ServicesTable::Reader reader;
        const bool ok = reader.Read (types + c.rows, table);
        std::string all;
        for (auto& e : reader.errors)
            all += e + "\n";

        if (*c.error == 0)
            EXPECT_TRUE (ok) << c.what << ": " << all;
        else
        {
            EXPECT_FALSE (ok) << c.what;
            EXPECT_NE (all.find (c.error), std::string::npos) << c.what << ": " << all;
            EXPECT_NE (all.find ("line "), std::string::npos) << c.what << ": " << all;
        }
    }
}

TEST (ServicesTableReader, ReadsParametersDefaultsCommentsAndSections)
{
    ServicesTable::Table table;
    ServicesTable::Reader reader;
    ASSERT_TRUE (reader.Read (types +
        "SECTION (\"Z-order\")\n"
        "// Moves it.\n"
        "SERVICE (Bring, void, (CEditableControl* control, juce::Array<juce::PropertyComponent*>& list, bool undoable = true), "
        "PENDING (\"module document\"), FORWARD (1), -)\n", table));

    ASSERT_EQ (table.rows.size(), 1u);
    auto& row = table.rows[0];
    EXPECT_EQ (row.section, "Z-order");
    ASSERT_EQ (row.comment.size(), 1u);
    EXPECT_EQ (row.comment[0], "Moves it.");
    ASSERT_EQ (row.params.size(), 3u);
    EXPECT_EQ (row.params[1].type, "juce::Array<juce::PropertyComponent*>&");
    EXPECT_EQ (row.params[1].name, "list");
    EXPECT_EQ (row.params[2].defaultValue, "true");
    EXPECT_EQ (ServicesTable::DefinitionParams (row),
               "CEditableControl* control, juce::Array<juce::PropertyComponent*>& list, bool undoable");
    EXPECT_EQ (ServicesTable::ArgumentList (row), "control, list, undoable");
    EXPECT_EQ (row.label, "module document");
}

TEST (ServicesTableReader, EmptyValuesFollowTheResultType)
{
    ServicesTable::Row row;
    row.empty = "-";
    EXPECT_EQ (ServicesTable::EmptyValue (row, "juce::Uuid"), "juce::Uuid::null()"); // a fresh Uuid is random
    EXPECT_EQ (ServicesTable::EmptyValue (row, "bool"), "{}");
    row.empty = "-1";
    EXPECT_EQ (ServicesTable::EmptyValue (row, "int"), "-1");

    row.result = "juce::StringArray&";
    EXPECT_EQ (ServicesTable::ClientResult (row), "juce::StringArray");
    row.result = "const juce::String&";
    EXPECT_EQ (ServicesTable::ClientResult (row), "juce::String");
}

// A component that lands turns PENDING into ROUTE; its rows then ask the
// component and keep the empty value without it.
TEST (ServicesCode, RoutedRowsAskTheirComponentElseAnswerTheEmptyValue)
{
    ServicesTable::Table table;
    ServicesTable::Reader reader;
    ASSERT_TRUE (reader.Read (types +
        "TARGET (module, GetModule, \"app/module/CEditableModule.h\")\n"
        "SERVICE (GetModule, CEditableModule*, (), BODY, -, -)\n"
        "SERVICE (GetZOrderIndex, int, (CEditableControl* control), ROUTE (module), -, -1)\n"
        "SERVICE (GetSize, void, (int& width, int& height), ROUTE (module), -, width = 0; height = 0;)\n"
        "SERVICE (GetWidth, int, (), PENDING (\"module document\"), -, -)\n"
        "SERVICE (IsModuleFrozen, bool, (), ROUTE (module, IsFrozen), -, -)\n", table)) << reader.errors[0];

    const auto bodies = ServicesCode::ControllerBodies (table, "CController", "app/CController.h");
    auto contains = [&bodies] (const std::string& text) { return bodies.find (text) != std::string::npos; };

    EXPECT_TRUE (contains ("#include \"app/module/CEditableModule.h\""));
    EXPECT_TRUE (contains ("int CController::GetZOrderIndex (CEditableControl* control)\n{\n"
                           "    if (auto* target = GetModule())\n        return target->GetZOrderIndex (control);\n"
                           "    return -1;\n}")) << bodies;
    EXPECT_TRUE (contains ("void CController::GetSize (int& width, int& height)\n{\n"
                           "    if (auto* target = GetModule())\n        target->GetSize (width, height);\n"
                           "    else\n    {\n        width = 0; height = 0;\n    }\n}")) << bodies;
    EXPECT_TRUE (contains ("int CController::GetWidth()\n{\n    return {};\n}")) << bodies;
    // A route may call the component's own name for the operation.
    EXPECT_TRUE (contains ("bool CController::IsModuleFrozen()\n{\n"
                           "    if (auto* target = GetModule())\n        return target->IsFrozen();\n"
                           "    return {};\n}")) << bodies;
    EXPECT_FALSE (contains ("CController::GetModule")) << "a body row is the controller's own";
}
