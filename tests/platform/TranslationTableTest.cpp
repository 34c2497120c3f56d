/*
 * The same file text is given to TranslationTable and to the framework's juce::LocalisedStrings,
 * and their lookups, entry counts, language and countries are compared, with the framework as the
 * reference. Further tests check how unreadable lines are reported, how Translate follows the
 * current table while other threads read it, and how texts reach juce::translate. The current
 * table and the framework's mappings are shared by the whole process, so the tests that set them
 * clear them again before they end.
 */
#include "platform/TranslationTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    // The file's lines that the framework can read, as the program hands them
    // to the framework's own table.
    juce::String ReadableLines (const juce::String& fileText)
    {
        // Leaving lines out shifts the numbers of those after them, so the result serves for
        // comparing texts and not for line numbers.
        juce::StringArray readable;
        for (auto& line : juce::StringArray::fromLines (fileText))
            if (TranslationTable::IsReadableLine (line))
                readable.add (line);
        return readable.joinIntoString ("\n");
    }

    // Clears the current table when the test's scope ends, however it is left, so that later tests
    // start without one.
    struct TCurrentTableBack
    {
        ~TCurrentTableBack() { TranslationTable::SetCurrent (nullptr); }
    };
}

TEST (TranslationTable, LinesReadAsTheFrameworkReadsThem)
{
    // Line ends are mixed on purpose: the countries line ends in \r\n, the others in \n, and a
    // stray \r would show up in the country codes.
    const auto file = juce::String::fromUTF8 (
        "language: English (test)\n"
        "countries: gb  us\r\n"
        "\n"
        "\"Edit\" = \"Bearbeiten\"\n"
        "  \"spaced\"   =   \"around\"   trailing words\n"
        "\"a \\\"quoted\\\" key\" = \"it\\'s\\tTAB\\r\\nnext\"\n"
        "\"back\\\\n\" = \"slash\"\n"
        "\"empty text\" = \"\"\n"
        "\"\" = \"empty key\"\n"
        "\"twice\" = \"first\"\n"
        "\"TWICE\" = \"second\"\n"
        "\"cancel\" = \"Cancel\"\n"
        "\"caf\xc3\xa9\" = \"Caf\xc3\xa9\"\n"
        "\"\xc3\x89t\xc3\xa9\" = \"summer\"\n");

    // Without an expected text, the case folding of letters beyond ASCII is
    // the framework's: only the agreement with it is checked.
    struct Case { const char* key; const char* expected; };
    const Case cases[] = {
        { "Edit", "Bearbeiten" },
        { "EDIT", "Bearbeiten" },
        { "spaced", "around" },
        { "a \"quoted\" key", "it's\tTAB\r\nnext" },
        { "back\\\n", "slash" },          // "\\n" keeps its first backslash and reads the rest as a line end
        { "empty text", "empty text" },   // an empty text adds nothing
        { "", "" },
        { "twice", "second" },            // the later line for the key wins, whatever its case
        { "Twice", "second" },
        { "CANCEL", "Cancel" },
        { "Missing key", "Missing key" },
        { "caf\xc3\xa9", "Caf\xc3\xa9" },
        { "CAF\xc3\x89", nullptr },
        { "\xc3\xa9t\xc3\xa9", nullptr },
    };

    // The table gets the whole text, the framework the filtered one. The framework's second
    // argument makes its keys ignore case, without which "EDIT" would not find "Edit".
    const TranslationTable table (file);
    const juce::LocalisedStrings framework (ReadableLines (file), true);
    for (const auto& c : cases)
    {
        const auto key = juce::String::fromUTF8 (c.key);
        if (c.expected != nullptr)
        {
            EXPECT_EQ (table.Lookup (key), juce::String::fromUTF8 (c.expected)) << c.key;
        }
        // For the cases with a null expected text this comparison is the whole check.
        EXPECT_EQ (table.Lookup (key), framework.translate (key)) << c.key;
    }

    // "twice" and "TWICE" are one key when case is ignored, so they must count as one entry in
    // both.
    EXPECT_EQ (table.GetNumEntries(), framework.getMappings().size());
    EXPECT_EQ (table.GetLanguageName(), framework.getLanguageName());
    EXPECT_EQ (table.GetCountryCodes(), framework.getCountryCodes());
    // Agreement alone would also hold if both lists were empty, so the codes are checked against
    // literals too. The two spaces between them must not yield an empty code.
    EXPECT_EQ (table.GetCountryCodes(), juce::StringArray ("gb", "us"));
}

TEST (TranslationTable, UnreadableLinesAreReportedWithTheirNumbersAndAddNothing)
{
    struct Case { const char* line; bool readable; };
    const Case cases[] = {
        { "\"Edit\" = \"Edit\"", true },
        { "  \"a \\\" quote\" = \"b\"  ", true },
        { "language: English", true },
        { "countries: gb us", true },
        { "", true },
        { "   ", true },
        { "\"Edit\" = ", false },
        { "\"Edit\" = \"unterminated", false },
        { "\"Edit\"", false },
        { "\"Edit", false },
        { "\"Edit\" \"Edit\"", false },
        { "\"Edit\" = text", false },
        { "// a comment", false },
        { "garbage", false },
    };

    // The cases double as the lines of one file: case i becomes line i + 1.
    juce::StringArray lines;
    for (const auto& c : cases)
    {
        EXPECT_EQ (TranslationTable::IsReadableLine (c.line), c.readable) << c.line;
        lines.add (c.line);
    }

    juce::Array<int> reported;
    juce::StringArray reportedLines;
    const TranslationTable table (lines.joinIntoString ("\r\n"), [&] (int number, const juce::String& line)
    {
        reported.add (number);
        reportedLines.add (line);
    });

    juce::Array<int> expected;
    // Numbers count from 1 and include blank and header lines. The first unreadable case has index
    // 6, so the first number expected is 7, and the last is 14.
    for (int i = 0; i < (int) std::size (cases); ++i)
        if (! cases[i].readable)
            expected.add (i + 1);
    EXPECT_EQ (reported, expected);
    EXPECT_EQ (reportedLines[0], cases[expected[0] - 1].line) << "the line as written";
    // The two entries come from the first two cases. The broken lines that also start with "Edit"
    // must add none.
    EXPECT_EQ (table.GetNumEntries(), 2);
    EXPECT_EQ (table.Lookup ("Edit"), "Edit");
    EXPECT_EQ (table.Lookup ("a \" quote"), "b");
}

TEST (TranslationTable, TheShippedFileTranslatesEveryKeyAsTheFrameworkDid)
{
    const auto file = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();

    int unreadable = 0;
    const TranslationTable table (text, [&] (int, const juce::String&) { ++unreadable; });
    const juce::LocalisedStrings framework (ReadableLines (text), true);

    EXPECT_EQ (unreadable, 0);
    // Two empty tables would agree on everything, so the test stops here unless the file gave a
    // substantial number of entries.
    ASSERT_GT (table.GetNumEntries(), 1000);
    EXPECT_EQ (table.GetNumEntries(), framework.getMappings().size());
    const auto& mappings = framework.getMappings();
    // With equal counts, finding the framework's keys one by one also shows that the table holds
    // no extra ones.
    for (int i = 0; i < mappings.size(); ++i)
    {
        const auto& key = mappings.getAllKeys()[i];
        EXPECT_EQ (table.Lookup (key), mappings.getAllValues()[i]) << key;
        // Upper-casing may change letters beyond ASCII in ways that do not fold back, so the
        // expected text is what the framework finds for the changed key, not the value at i.
        EXPECT_EQ (table.Lookup (key.toUpperCase()), framework.translate (key.toUpperCase())) << key;
    }
}

TEST (TranslationTable, TranslateReadsTheCurrentTableOnAnyThread)
{
    TCurrentTableBack back;
    TranslationTable::SetCurrent (nullptr);
    EXPECT_EQ (Translate ("menu:file"), "menu:file") << "without a table a text shows as written";

    // "menu:file" differs between the tables and "stay" does not. A reader may therefore get
    // either text for the first but must get "Stays" for the second, whichever table is current.
    auto first = std::make_shared<const TranslationTable> ("\"menu:file\" = \"File\"\n\"stay\" = \"Stays\"");
    auto second = std::make_shared<const TranslationTable> ("\"menu:file\" = \"Datei\"\n\"stay\" = \"Stays\"");
    TranslationTable::SetCurrent (first);
    EXPECT_EQ (Translate ("MENU:FILE"), "File");
    EXPECT_EQ (Translate ("menu:other"), "menu:other");

    // Readers on other threads see one whole table or the other while the
    // current table is replaced under them, never a torn or freed one.
    std::atomic<bool> done { false };
    // Readers count mismatches here, and the test's own thread checks the total after joining
    // them.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back ([&]
        {
            while (! done.load())
            {
                // The table may be replaced between the two Translate calls, so the pair is not
                // required to come from one table.
                const auto file = Translate ("menu:file");
                if ((file != "File" && file != "Datei") || Translate ("stay") != "Stays")
                    ++wrong;
            }
        });
    // Even rounds set the second table and odd ones the first, so the last round, 19999, leaves
    // the first one current.
    for (int i = 0; i < 20000; ++i)
        TranslationTable::SetCurrent (i % 2 == 0 ? second : first);
    // Must come before the joins: the readers loop until they see it.
    done = true;
    for (auto& t : readers)
        t.join();
    EXPECT_EQ (wrong.load(), 0);
}

TEST (TranslationTable, TheFrameworksWidgetsGetTheSameTextsBesideTheStart)
{
    // The second key is in lower case and is looked up below as "MIDI Input", so the shared table
    // has to ignore case as well.
    const juce::String text = "\"Cancel\" = \"Abbrechen\"\n\"midi input\" = \"MIDI Input Jack\"\n";
    TranslationTable::ShareWithFramework (text);
    // The framework's table arrives from its own thread.
    for (int i = 0; i < 1000 && juce::translate ("Cancel") == "Cancel"; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    // The wait gives up after 1000 rounds of 5 ms, about five seconds. This check then fails the
    // test if the text never arrived.
    EXPECT_EQ (juce::translate ("Cancel"), "Abbrechen");
    EXPECT_EQ (juce::translate ("MIDI Input"), "MIDI Input Jack");

    // A second sharing replaces the first once built; withdrawing waits for it.
    TranslationTable::ShareWithFramework ("\"Cancel\" = \"Annuler\"\n");
    TranslationTable::ShareWithFramework ("\"Cancel\" = \"Annulla\"\n");
    for (int i = 0; i < 1000 && juce::translate ("Cancel") != "Annulla"; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    // The wait looks for the last text shared, since "Abbrechen" or "Annuler" may still be seen on
    // the way to it.
    EXPECT_EQ (juce::translate ("Cancel"), "Annulla");

    TranslationTable::ShareWithFramework (text);
    TranslationTable::WithdrawFromFramework();
    // Checked at once, without polling: after the withdrawal no table still being built may arrive
    // and bring "Abbrechen" back.
    EXPECT_EQ (juce::translate ("Cancel"), "Cancel");
}
