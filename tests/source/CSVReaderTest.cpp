#include "source/ApiTables.h"
#include "source/CCSVReader.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    juce::File WriteTable (const juce::String& name, const juce::String& text)
    {
        auto file = TestSupport::GetTestRoot().getChildFile ("help").getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }
}

TEST (CSVReader, CellsAreFoundByExactColumnName)
{
    auto file = WriteTable ("knobAPI.csv",
                            "ID,Function Name,Return Type,signature\r\n"
                            "1,Knob,,\"Knob()\"\r\n"
                            "1001,SetValue,void,\"SetValue(double value, boolean notify)\"\r\n");
    CCSVReader reader;
    ASSERT_TRUE (reader.Load (file.getFullPathName(), ',', true, '"'));
    ASSERT_EQ (reader.GetNumRows(), 2);

    EXPECT_EQ (reader.GetCell (0, "Function Name"), "Knob");
    EXPECT_EQ (reader.GetCell (0, "Return Type"), "");
    EXPECT_EQ (reader.GetCell (1, "signature"), "SetValue(double value, boolean notify)");

    struct Case { int row; const char* column; };
    for (auto c : { Case { 0, "function name" }, Case { -1, "ID" }, Case { 2, "ID" }, Case { 0, "" }, Case { 0, "Nope" } })
        EXPECT_EQ (reader.GetCell (c.row, c.column), "") << c.row << " " << c.column;

    // The empty result is the reader's own string.
    EXPECT_EQ (&reader.GetCell (9, "ID"), &reader.GetCell (-3, "x"));
}

TEST (CSVReader, ShortRowsGiveEmptyCellsForTheMissingColumns)
{
    CCSVReader reader;
    auto file = WriteTable ("short.csv", "a,b,c\n1,2\n");
    ASSERT_TRUE (reader.Load (file.getFullPathName(), ',', false, '"'));
    ASSERT_EQ (reader.GetNumRows(), 2);
    EXPECT_EQ (reader.GetCell (1, "a"), "1");
    EXPECT_EQ (reader.GetCell (1, "b"), "2");
    EXPECT_EQ (reader.GetCell (1, "c"), "");

    // With a header, rows of another length are dropped.
    ASSERT_TRUE (reader.Load (file.getFullPathName(), ',', true, '"'));
    EXPECT_EQ (reader.GetNumRows(), 0);
}

TEST (CSVReader, RowsSplitAsStandardCsv)
{
    struct Case { const char* text; juce::StringArray cells; const char* rest; };
    const Case cases[] = {
        // A trailing comma is an empty last cell, with or without a line end.
        { "a,b,", { "a", "b", "" }, "" },
        { "a,b,\r\nc", { "a", "b", "" }, "c" },
        // A quoted comma stays in its cell; a doubled quote is one quote.
        { "\"x, y\",\"say \"\"hi\"\"\",z", { "x, y", "say \"hi\"", "z" }, "" },
        // A quoted cell holds a line break; the row goes on after it.
        { "\"two\r\nlines\",b\nnext", { "two\r\nlines", "b" }, "next" },
        // Blank lines before a row hold nothing.
        { "\r\n\r\n\na,,b\r\n", { "a", "", "b" }, "" },
        // Quotes inside an unquoted cell are taken as written.
        { "ab\"c,d", { "ab\"c", "d" }, "" },
        { "\n\r\n", {}, "" },
    };

    for (auto& c : cases)
    {
        int position = 0;
        const juce::String text (c.text);
        EXPECT_EQ (CCSVReader::ParseRow (text, position, ',', text.length(), '"'), c.cells) << c.text;
        EXPECT_EQ (text.substring (position), juce::String (c.rest)) << c.text;
    }
}

TEST (CSVReader, TablesLoadAsStandardCsvAndLogDroppedRows)
{
    const juce::String header = "\"ID\",\"Function Name\",\"Return Type\",\"# parameters\",\"signature\",\"help key\",\"signature prefix\",\"native\"";
    struct Case { const char* name; juce::String body; juce::StringArray secondCells; int rows; int droppedLine; };
    const Case cases[] = {
        { "commas", "1,A,,0,\"A(int a, int b)\",k,public,0\n", {}, 1, 0 },
        { "quotes", "1,A,,0,\"say \"\"hi\"\"\",k,public,0\n", {}, 1, 0 },
        // Nine cells under eight: dropped, logged with its line; the next row loads.
        { "nine", "1,A,,0,A(),k,public,0,extra\r\n2,B,,0,B(),k,public,0\r\n", {}, 1, 2 },
        // A trailing comma adds a ninth, empty cell.
        { "trailing", "1,A,,0,A(),k,public,0,\n2,B,,0,B(),k,public,0", {}, 1, 2 },
        // A blank line before the header and between rows is skipped.
        { "blank", "2,B,,0,B(),k,public,0\r\n\r\n\r\n3,C,,0,C(),k,public,1\r\n\r\n", {}, 2, 0 },
        // A quoted line break stays inside its cell.
        { "linebreak", "1,A,,0,\"A(\r\n)\",k,public,0\r\n2,B,,0,B(),k,public,0\r\n", {}, 2, 0 },
    };

    for (auto& c : cases)
    {
        LogCapture log;
        const juce::String name = juce::String (c.name) + ".csv";
        const juce::String text = (juce::String (c.name) == "blank" ? "\r\n" : "") + header + "\r\n" + c.body;
        CCSVReader reader;
        ASSERT_TRUE (reader.Load (WriteTable (name, text).getFullPathName(), ',', true, '"')) << c.name;
        EXPECT_EQ (reader.GetColumnNames().size(), 8) << c.name;
        EXPECT_EQ (reader.GetNumRows(), c.rows) << c.name;

        const bool logged = log.Text().contains (name + " line " + juce::String (c.droppedLine) + " skipped");
        EXPECT_EQ (logged, c.droppedLine > 0) << c.name << "\n" << log.Text();
    }

    CCSVReader reader;
    ASSERT_TRUE (reader.Load (TestSupport::GetTestRoot().getChildFile ("help/commas.csv").getFullPathName(), ',', true, '"'));
    EXPECT_EQ (reader.GetCell (0, "signature"), "A(int a, int b)");
    ASSERT_TRUE (reader.Load (TestSupport::GetTestRoot().getChildFile ("help/quotes.csv").getFullPathName(), ',', true, '"'));
    EXPECT_EQ (reader.GetCell (0, "signature"), "say \"hi\"");
    ASSERT_TRUE (reader.Load (TestSupport::GetTestRoot().getChildFile ("help/linebreak.csv").getFullPathName(), ',', true, '"'));
    EXPECT_EQ (reader.GetCell (0, "signature"), "A(\r\n)");
    EXPECT_EQ (reader.GetCell (1, "ID"), "2");
}

TEST (CSVReader, ApiTableRowsBecomeTempNodesInFileOrder)
{
    auto file = WriteTable ("rows.csv",
                            "ID,Function Name,Return Type,# parameters,signature,help key,signature prefix,native\r\n"
                            "1,Knob,,0,Knob(),knob.constructor,public,0\r\n"
                            "1001,SetValue,void,1,SetValue(double v),knob.SetValue,public native,1\r\n"
                            "x7,Odd,int,0,Odd(),knob.Odd,public, 1\r\n");
    juce::ValueTree first ("Knob"), second ("Knob");
    LoadApiTable (file.getFullPathName(), first);
    LoadApiTable (file.getFullPathName(), second);
    ASSERT_EQ (first.getNumChildren(), 3);
    EXPECT_TRUE (first.isEquivalentTo (second));
    EXPECT_NE (first.getChild (0), second.getChild (0));

    const auto row = first.getChild (1);
    EXPECT_EQ (row.getType().toString(), "temp");
    EXPECT_EQ (row["function name"].toString(), "SetValue");
    EXPECT_EQ (row["full signature"].toString(), "SetValue(double v)");
    EXPECT_TRUE (static_cast<bool> (row["native"]));

    const auto odd = TApiFunction::FromRow (first.getChild (2));
    EXPECT_EQ (odd.ID, 0);
    EXPECT_FALSE (odd.native);
    EXPECT_EQ (TApiFunction::FromRow (first.getChild (0)).returnType, "");

    juce::ValueTree none ("None");
    LoadApiTable (TestSupport::GetTestRoot().getChildFile ("help/absent.csv").getFullPathName(), none);
    EXPECT_EQ (none.getNumChildren(), 0);
}

TEST (CSVReader, MissingTablesAndEditing)
{
    CCSVReader reader;
    EXPECT_FALSE (reader.Load ("", ',', true, '"'));
    EXPECT_FALSE (reader.Load (TestSupport::GetTestRoot().getChildFile ("none.csv").getFullPathName(), ',', true, '"'));
    EXPECT_FALSE (reader.Load (TestSupport::GetTestRoot().getFullPathName(), ',', true, '"'));
    EXPECT_FALSE (reader.Load (WriteTable ("empty.csv", "").getFullPathName(), ',', true, '"'));

    ASSERT_TRUE (reader.Load (WriteTable ("h.csv", "x,y\n").getFullPathName(), ',', true, '"'));
    EXPECT_EQ (reader.GetNumRows(), 0);
    const int row = reader.AddRow();
    EXPECT_EQ (row, 0);
    EXPECT_TRUE (reader.SetCell (row, 1, "v"));
    EXPECT_FALSE (reader.SetCell (row, 2, "w"));
    EXPECT_FALSE (reader.SetCell (1, 0, "w"));
    EXPECT_EQ (reader.GetCell (row, "y"), "v");
    EXPECT_FALSE (reader.RemoveRow (1));
    EXPECT_TRUE (reader.RemoveRow (0));
    EXPECT_EQ (reader.GetNumRows(), 0);
}
