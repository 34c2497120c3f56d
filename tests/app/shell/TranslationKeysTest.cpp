#include "support/TestSupport.h"
#include "platform/TranslationTable.h"
#include "app/shell/CModuleCategories.h"
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Every text the program looks up in the translation file must be there: a
// key without an entry shows as its own text ("Undo control.notes.1").
//
// The keys are read from the program's sources in the forms the code uses
// them: a literal handed to the translation call (either side of a choice
// too), the transaction keys handed to the undo-name maker, to the panel
// commit or set as a transaction key, the rows of the transaction tables
// (each gives a ".1" and a ".multi" entry), the property labels and tooltips
// ("props." keys) and the titles and bodies of the designer's warnings.
namespace
{
    const char* const sourceFolders[] = { "app", "callbacks", "debugger", "designer", "editor", "host", "objects",
                                          "platform", "prefs", "runtime", "services", "source", "ui", "web" };

    // Looked up but deliberately without an entry: the key itself is shown.
    const char* const keysShownAsWritten[] = { "knob.knobValueControlsRing.multi",
                                               // the tab-size field's first text and the background
                                               // dialog's empty file-name labels
                                               "4", "fn" };

    juce::File SourceRoot() { return juce::File (TRELLANE_SOURCE_ROOT); }

    // Keys of the file, compared without regard to case as the lookup does.
    std::set<std::string> ReadTranslationKeys (const juce::File& file)
    {
        std::set<std::string> keys;
        const std::regex entry (R"tqs(^\s*"((?:[^"\\]|\\.)*)"\s*=\s*")tqs");
        for (auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
        {
            std::smatch m;
            const auto text = line.toStdString();
            if (std::regex_search (text, m, entry))
                keys.insert (juce::String (m[1].str()).toLowerCase().toStdString());
        }
        return keys;
    }

    // The source without its comments (which hold texts that are never
    // looked up); the string literals are kept, and listed.
    std::string StripComments (const std::string& text, std::vector<std::string>& literals)
    {
        std::string out;
        out.reserve (text.size());
        const size_t n = text.size();
        for (size_t i = 0; i < n;)
        {
            const char c = text[i];
            if (c == '"' || c == '\'')
            {
                size_t j = i + 1;
                while (j < n && text[j] != c && text[j] != '\n')
                    j += text[j] == '\\' ? 2 : 1;
                j = std::min (j, n - 1);
                if (c == '"')
                    literals.push_back (text.substr (i + 1, j - i - 1));
                out.append (text, i, j - i + 1);
                i = j + 1;
            }
            else if (text.compare (i, 2, "//") == 0)
            {
                const auto j = text.find ('\n', i);
                i = j == std::string::npos ? n : j;
            }
            else if (text.compare (i, 2, "/*") == 0)
            {
                const auto j = text.find ("*/", i + 2);
                i = j == std::string::npos ? n : j + 2;
                out += ' ';
            }
            else
            {
                out += c;
                ++i;
            }
        }
        return out;
    }

    std::vector<std::string> Literals (const std::string& text)
    {
        std::vector<std::string> found;
        StripComments (text, found);
        return found;
    }

    struct TUse { std::string key; std::string where; };

    // The stretch of code from each place the word stands up to the end of
    // its statement (or block), where the patterns are tried.
    template <class Body>
    void ForEachStatementFrom (const std::string& code, const std::string& word, const std::string& end, Body body,
                               bool wholeWord = false)
    {
        for (auto at = code.find (word); at != std::string::npos; at = code.find (word, at + word.size()))
        {
            if (wholeWord && at > 0 && (std::isalnum ((unsigned char) code[at - 1]) != 0 || code[at - 1] == '_'))
                continue;
            const auto stop = code.find (end, at);
            body (code.substr (at, (stop == std::string::npos ? code.size() : stop) - at));
        }
    }

    void CollectKeys (const juce::File& file, std::vector<TUse>& uses)
    {
        std::vector<std::string> literals;
        const auto code = StripComments (file.loadFileAsString().toStdString(), literals);
        const auto where = file.getRelativePathFrom (SourceRoot()).toStdString();
        auto add = [&] (const std::string& key) { if (! key.empty()) uses.push_back ({ key, where }); };
        auto addTransaction = [&] (const std::string& key)
        {
            add (key + ".1");
            add (key + ".multi");
        };
        auto tryPattern = [] (const std::string& stretch, const std::regex& pattern, std::smatch& m)
        {
            return std::regex_search (stretch, m, pattern, std::regex_constants::match_continuous);
        };

        static const std::regex translated (R"re(Translate\s*\(\s*"((?:[^"\\\n]|\\.)*)"\s*\))re");
        static const std::regex translatedChoice (R"re(Translate\s*\(\s*[^;()"]*\?\s*"((?:[^"\\\n]|\\.)*)"\s*:\s*"((?:[^"\\\n]|\\.)*)"\s*\))re");
        ForEachStatementFrom (code, "Translate", ";", [&] (const std::string& stretch)
        {
            std::smatch m;
            if (tryPattern (stretch, translated, m))
                add (m[1].str());
            else if (tryPattern (stretch, translatedChoice, m))
            {
                add (m[1].str());
                add (m[2].str());
            }
        }, true);

        static const std::regex undoName (R"re(MakeUndoTransactionName\s*\(\s*"((?:[^"\\\n]|\\.)*)"\s*\))re");
        ForEachStatementFrom (code, "MakeUndoTransactionName", ";", [&] (const std::string& stretch)
        {
            std::smatch m;
            if (tryPattern (stretch, undoName, m))
                addTransaction (m[1].str());
        });
        ForEachStatementFrom (code, "CommitPanelProperty (", ";", [&] (const std::string& stretch)
        {
            for (auto& l : Literals (stretch))
                addTransaction (l);
        });
        static const std::regex assigned (R"re(ransactionKey\s*=\s*"((?:[^"\\\n]|\\.)*)")re");
        ForEachStatementFrom (code, "ransactionKey", ";", [&] (const std::string& stretch)
        {
            std::smatch m;
            if (tryPattern (stretch, assigned, m))
                addTransaction (m[1].str());
        });
        static const std::regex table (R"re(Transactions\s*\[\]\s*=\s*\{)re");
        ForEachStatementFrom (code, "Transactions", "};", [&] (const std::string& stretch)
        {
            std::smatch m;
            if (tryPattern (stretch, table, m))
                for (auto& l : Literals (stretch))
                    addTransaction (l);
        });

        for (auto& l : literals)
            if (l.rfind ("props.", 0) == 0)
                add (l);
    }

    // A text that starts as English text does (a capital or a bracket) shows
    // as written when the file lacks it; every other key must be there.
    bool IsShownAsWritten (const std::string& key)
    {
        for (auto* exempt : keysShownAsWritten)
            if (key == exempt)
                return true;
        const auto first = (unsigned char) key[0];
        return std::isupper (first) != 0 || first == '(';
    }
}

TEST (TranslationKeys, EveryKeyTheProgramLooksUpIsInTheEnglishFile)
{
    const auto file = SourceRoot().getChildFile ("resources/common/Ombrix Trellane/english.tqs");
    ASSERT_TRUE (file.existsAsFile());
    const auto keys = ReadTranslationKeys (file);
    ASSERT_GT (keys.size(), 100u);

    std::vector<TUse> uses;
    for (auto* folder : sourceFolders)
        for (auto& source : SourceRoot().getChildFile (folder).findChildFiles (juce::File::findFiles, true, "*.cpp;*.h"))
            CollectKeys (source, uses);
    ASSERT_GT (uses.size(), 1000u) << "the sources were not read";
    // The transaction keys of the control base reach the check.
    int controlKeys = 0;
    for (auto& use : uses)
        controlKeys += use.key == "control.variableName.1" ? 1 : 0;
    EXPECT_GT (controlKeys, 0);

    std::set<std::string> missing;
    for (auto& use : uses)
        if (! IsShownAsWritten (use.key) && keys.count (juce::String (use.key).toLowerCase().toStdString()) == 0)
            missing.insert ("\"" + use.key + "\" (" + use.where + ")");
    std::string list;
    for (auto& m : missing)
        list += m + "\n";
    EXPECT_TRUE (missing.empty()) << missing.size() << " keys without an entry:\n" << list;
}

// The undo steps that the module's own dialogs leave, and the tooltip of the
// module's extra skins row, read as the author is meant to read them.
TEST (TranslationKeys, TheModuleDialogsUndoStepsAndTooltipsReadAsTheAuthorIsMeantToReadThem)
{
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        SourceRoot().getChildFile ("resources/common/Ombrix Trellane/english.tqs").loadFileAsString()));
    struct TTableBack { ~TTableBack() { TranslationTable::SetCurrent (nullptr); } } tableBack;

    const std::pair<const char*, const char*> cases[] = {
        { "extraSkins.undo", "Edit Extra Skins" },
        { "undo.editExtraResources", "Edit extra resources" },
        { "module.tooltip.extraSkins",
          "Extra Skins: Allows you to embed skins in your module that you can access via calls to SetSkin()" },
    };
    for (auto& c : cases)
        EXPECT_EQ (Translate (c.first), juce::String (c.second)) << c.first;
}

// The lines the output pane gains when the debugger stops or resumes and when
// a publish succeeded, and the warnings of a log-in that failed.
TEST (TranslationKeys, TheControllersMessagesReadAsTheAuthorIsMeantToReadThem)
{
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        SourceRoot().getChildFile ("resources/common/Ombrix Trellane/english.tqs").loadFileAsString()));
    struct TTableBack { ~TTableBack() { TranslationTable::SetCurrent (nullptr); } } tableBack;

    const std::pair<const char*, const char*> cases[] = {
        { "dbg.hitBreakpoint", "Hit Breakpoint" },
        { "dbg.step", "Step Completed" },
        { "dbg.paused", "Execution Paused" },
        { "dbg.resume", "Resuming Execution" },
        { "publish.success", "Publish succeeded" },
        { "publish.noInternetTitle", "Not Connected to Internet" },
        { "child.noInternetTitle", "Not Connected to Internet" },
        { "publish.noLoginTitle", "Login Failed" },
        { "child.noLoginTitle", "Login Failed" },
        { "child.noLoginBody", "Ombrix Trellane couldn't log in. Please check that your login information is correct." },
    };
    for (auto& c : cases)
        EXPECT_EQ (Translate (c.first), juce::String (c.second)) << c.first;
}

// The test client's module menus and the designer's clear-settings question
// read as the author is meant to read them.
TEST (TranslationKeys, TheModuleCategoriesAndTheClearSettingsQuestionReadAsMeant)
{
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        SourceRoot().getChildFile ("resources/common/Ombrix Trellane/english.tqs").loadFileAsString()));
    struct TTableBack { ~TTableBack() { TranslationTable::SetCurrent (nullptr); } } tableBack;

    const char* const categories[] = {
        "Controllers", "CV Processors", "Drums", "Effects", "Envelope Generators", "Filters",
        "Instruments", "I/O", "Logic", "Metering", "MIDI", "Mixers", "Oscillators",
        "Polyphonic Utilities", "Processors", "Sequencers", "Sources", "Switches", "Utilities",
        "Visualizers", "In Development", "In Beta",
    };
    for (int row = 0; row < ModuleCategories::numRows; ++row)
        EXPECT_EQ (Translate (ModuleCategories::GetRow (row).key), juce::String (categories[row])) << row;

    const std::pair<const char*, const char*> cases[] = {
        { "clearTestSettings.title", "Clear Test Settings?" },
        { "clearTestSettings.body",
          "This will clear all cable connections and control settings from test/debug mode. Do you want to proceed?" },
    };
    for (auto& c : cases)
        EXPECT_EQ (Translate (c.first), juce::String (c.second)) << c.first;
}
