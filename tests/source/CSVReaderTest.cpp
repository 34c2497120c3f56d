#include "source/ApiTables.h"
#include "source/CCSVReader.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <cstring>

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

    EXPECT_EQ (reader.GetValue (0, "Function Name"), "Knob");
    EXPECT_EQ (reader.GetValue (0, "Return Type"), "");
    EXPECT_EQ (reader.GetValue (1, "signature"), "SetValue(double value, boolean notify)");

    struct Case { int row; const char* column; };
    for (auto c : { Case { 0, "function name" }, Case { -1, "ID" }, Case { 2, "ID" }, Case { 0, "" }, Case { 0, "Nope" } })
        EXPECT_EQ (reader.GetValue (c.row, c.column), "") << c.row << " " << c.column;

    // The empty result is the reader's own string.
    EXPECT_EQ (&reader.GetValue (9, "ID"), &reader.GetValue (-3, "x"));
}

TEST (CSVReader, ShortRowsGiveEmptyCellsForTheMissingColumns)
{
    CCSVReader reader;
    auto file = WriteTable ("short.csv", "a,b,c\n1,2\n");
    ASSERT_TRUE (reader.Load (file.getFullPathName(), ',', false, '"'));
    ASSERT_EQ (reader.GetNumRows(), 2);
    EXPECT_EQ (reader.GetValue (1, "a"), "1");
    EXPECT_EQ (reader.GetValue (1, "b"), "2");
    EXPECT_EQ (reader.GetValue (1, "c"), "");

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
        const char* position = c.text;
        const char* const end = c.text + std::strlen (c.text);
        EXPECT_EQ (CCSVReader::ParseRow (position, end, ',', '"'), c.cells) << c.text;
        EXPECT_STREQ (position, c.rest) << c.text;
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
    EXPECT_EQ (reader.GetValue (0, "signature"), "A(int a, int b)");
    ASSERT_TRUE (reader.Load (TestSupport::GetTestRoot().getChildFile ("help/quotes.csv").getFullPathName(), ',', true, '"'));
    EXPECT_EQ (reader.GetValue (0, "signature"), "say \"hi\"");
    ASSERT_TRUE (reader.Load (TestSupport::GetTestRoot().getChildFile ("help/linebreak.csv").getFullPathName(), ',', true, '"'));
    EXPECT_EQ (reader.GetValue (0, "signature"), "A(\r\n)");
    EXPECT_EQ (reader.GetValue (1, "ID"), "2");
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
    EXPECT_FALSE (reader.SetCell (row, -1, "w"));
    EXPECT_EQ (reader.GetValue (row, "y"), "v");
    EXPECT_FALSE (reader.RemoveRow (1));
    EXPECT_TRUE (reader.RemoveRow (0));
    EXPECT_EQ (reader.GetNumRows(), 0);
}

//==============================================================================
// The reader walks its text once. It must split every table exactly as a
// plain reading by character index does: the reference below holds the text
// as UTF-32, where an index costs nothing, and follows the same rules.
namespace
{
    struct TReferenceTable
    {
        bool loaded = false;
        juce::StringArray header;
        std::vector<juce::StringArray> rows;
        juce::StringArray logged;
    };

    TReferenceTable ReadReferenceTable (const juce::String& name, const juce::String& text, juce::juce_wchar delimiter,
                                        bool firstRowIsHeader, juce::juce_wchar quote)
    {
        std::u32string t;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            t += (char32_t) p.getAndAdvance();
        const size_t n = t.size();
        size_t i = 0;
        int line = 1;

        auto atEnd = [&] { return i < n && (t[i] == '\r' || t[i] == '\n'); };
        auto skipEnd = [&]
        {
            if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n')
                ++i;
            ++i;
            ++line;
        };
        auto toString = [] (const std::u32string& s)
        {
            return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (s.c_str())));
        };
        auto readRow = [&]
        {
            juce::StringArray cells;
            while (atEnd())
                skipEnd();
            if (i >= n)
                return cells;
            for (;;)
            {
                std::u32string cell;
                if (t[i] == (char32_t) quote)
                {
                    for (++i; i < n;)
                    {
                        if (t[i] == (char32_t) quote)
                        {
                            ++i;
                            if (i < n && t[i] == (char32_t) quote)
                            {
                                cell += t[i++];
                                continue;
                            }
                            break;
                        }
                        if (t[i] == '\n' || (t[i] == '\r' && ! (i + 1 < n && t[i + 1] == '\n')))
                            ++line;
                        cell += t[i++];
                    }
                }
                while (i < n && t[i] != (char32_t) delimiter && ! atEnd())
                    cell += t[i++];
                cells.add (toString (cell));
                if (i >= n)
                    return cells;
                if (atEnd())
                {
                    skipEnd();
                    return cells;
                }
                ++i;
            }
        };

        TReferenceTable table;
        table.header = readRow();
        if (table.header.isEmpty())
            return table;
        table.loaded = true;
        if (! firstRowIsHeader)
        {
            i = 0;
            line = 1;
        }
        while (i < n)
        {
            while (atEnd())
                skipEnd();
            const int rowLine = line;
            auto cells = readRow();
            if (cells.isEmpty())
                break;
            if (firstRowIsHeader && cells.size() != table.header.size())
            {
                table.logged.add ("CCSVReader: " + name + " line " + juce::String (rowLine) + " skipped: "
                                  + juce::String (cells.size()) + " cells where the header has "
                                  + juce::String (table.header.size()));
                continue;
            }
            table.rows.push_back (cells);
        }
        return table;
    }

    void ExpectReadAsReference (const juce::File& file, juce::juce_wchar delimiter, bool firstRowIsHeader,
                                juce::juce_wchar quote)
    {
        const auto name = file.getFileName();
        const auto expected = ReadReferenceTable (name, file.loadFileAsString(), delimiter, firstRowIsHeader, quote);
        LogCapture log;
        CCSVReader reader;
        ASSERT_EQ (reader.Load (file.getFullPathName(), delimiter, firstRowIsHeader, quote), expected.loaded) << name;
        if (! expected.loaded)
            return;
        EXPECT_EQ (reader.GetColumnNames(), expected.header) << name;
        ASSERT_EQ (reader.GetNumRows(), (int) expected.rows.size()) << name;
        for (int r = 0; r < reader.GetNumRows(); ++r)
            EXPECT_EQ (*reader.GetRow (r), expected.rows[(size_t) r]) << name << " row " << r;
        juce::StringArray logged;
        for (auto& line : log.Lines())
            if (line.startsWith ("CCSVReader: "))
                logged.add (line);
        EXPECT_EQ (logged, expected.logged) << name;
    }
}

TEST (CSVReader, EveryShippedApiTableReadsAsByCharacterIndex)
{
    const auto help = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help");
    const auto tables = help.findChildFiles (juce::File::findFiles, false, "*.csv");
    ASSERT_GT (tables.size(), 40);
    int rows = 0;
    for (auto& table : tables)
    {
        ExpectReadAsReference (table, ',', true, '"');
        CCSVReader reader;
        reader.Load (table.getFullPathName(), ',', true, '"');
        rows += reader.GetNumRows();
    }
    EXPECT_GT (rows, 400) << "the tables were read";
}

TEST (CSVReader, UnusualTextsReadAsByCharacterIndex)
{
    struct Case { const char* name; const char* utf8; juce::juce_wchar delimiter; bool header; juce::juce_wchar quote; };
    const Case cases[] = {
        { "accents.csv", "n\xc3\xa4me,\xe2\x82\xac\r\n\"\xc3\xa9t\xc3\xa9, \"\"\xf0\x9f\x8e\xb9\"\"\",x\xc3\x9f\r\n", ',', true, '"' },
        { "semicolons.csv", "a;b\r\"x;\"\"y\"\"\";z\r\r\"two\rlines\";w\nshort\n", ';', true, '"' },
        { "section.csv", "h1\xc2\xa7h2\nv1\xc2\xa7\"q\xc2\xa7q\"\n\xc2\xa7\n", 0xa7, true, '"' },
        { "guillemet.csv", "a,b\n\xc2\xabx,\xc2\xab\xc2\xaby\xc2\xab,z\n", ',', true, 0xab },
        { "tabs.csv", "a\tb\n1\t\"2\t3\"\n\n\n4\t5\t6\n7\t8", '\t', true, '"' },
        { "open.csv", "a,b\n1,2\n\"open,cell\nstill open", ',', true, '"' },
        { "trailing.csv", "a,b\n1,", ',', false, '"' },
        { "dropped.csv", "a,b\n\"multi\r\nline\",2,3\r\n4,5\r\n6\r\n", ',', true, '"' },
        { "blank.csv", "\n\r\n\r", ',', true, '"' },
    };
    for (auto& c : cases)
        ExpectReadAsReference (WriteTable (c.name, juce::String::fromUTF8 (c.utf8)), c.delimiter, c.header, c.quote);
}
