#include "source/CCSVReader.h"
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

TEST (CSVReader, RowsSplitAsTheTablesAreWritten)
{
    struct Case { const char* text; juce::StringArray cells; };
    const Case cases[] = {
        { "a,b,", { "a", "b" } },
        { "a,b,\n", { "a", "b", "" } },
        { "\"x, y\",\"\"\"q\"\"\",\"", { "x, y", "\"\"q\"\"", "" } },
        { "\"open, never closed\nnext", { "open, never closed" } },
    };

    for (auto& c : cases)
    {
        int position = 0;
        const juce::String text (c.text);
        EXPECT_EQ (CCSVReader::ParseRow (text, position, ',', text.length(), '"'), c.cells) << c.text;
    }

    int position = 0;
    const juce::String lines ("a\r\n\r\n\nb");
    EXPECT_EQ (CCSVReader::ParseRow (lines, position, ',', lines.length(), '"'), juce::StringArray ("a"));
    EXPECT_EQ (lines[position], 'b');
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
