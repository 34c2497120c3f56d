/*
 * Checks the validators for package names, Java identifiers and number texts. Most are predicates
 * run over tables of texts and expected answers through one helper. The package name check also
 * shows an alert, so its test loads the English texts, catches the box and compares the wording.
 */
#include "ui/helpers/TextValidation.h"
#include "platform/PlatformFolders.h"
#include "AlertCatcher.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>

namespace
{
    struct PackageNames : public ::testing::Test
    {
        juce::ScopedJuceInitialiser_GUI gui;
        std::unique_ptr<juce::LocalisedStrings> strings;

        void SetUp() override
        {
            // The expected alerts are English, so the English table is read from the folder beside
            // the test executable and made the current one.
            auto file = PlatformFolders::GetExecutableFile().getParentDirectory()
                            .getChildFile ("common/Ombrix Trellane/english.tqs");
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (file.loadFileAsString()));
        }
        // The current table is shared by the whole process, so it is taken away again before other
        // tests run.
        void TearDown() override { TranslationTable::SetCurrent (nullptr); }
    };

    struct Check { const char* text; bool expected; };

    // The texts are read as UTF-8 because one of them has accented letters. The name serves only
    // to tell in a failure message which predicate was at fault.
    void ExpectAll (bool (*predicate) (const juce::String&), std::initializer_list<Check> cases, const char* name)
    {
        for (auto& c : cases)
            EXPECT_EQ (predicate (juce::String::fromUTF8 (c.text)), c.expected) << name << "(\"" << c.text << "\")";
    }
}

TEST_F (PackageNames, FirstFaultDecidesTheAlert)
{
    struct Case { const char* name; bool upper; bool valid; const char* alert; };
    // Names with two faults fix the order of the checks: ".com..x" also begins with a period, but
    // the double period is reported. Upper case is a fault only when the flag is false, as the two
    // "Com.example" rows show. A null alert means that no box may appear.
    const Case cases[] = {
        { "", false, false, "Empty Package Name. Package names can't be blank." },
        { "com..example", false, false, "Consecutive Periods in Package Name. Package names can't contain more than one consecutive period." },
        { ".com..x", false, false, "Consecutive Periods in Package Name." },
        { "Com.example", false, false, "Invalid Character in Package Name. Package names can only contain numbers, periods, underscores, and lower-case letters." },
        { "com.ex-ample", true, false, "Invalid Character in Package Name." },
        { "Com.example", true, true, nullptr },
        { ".com", false, false, "Invalid Package Name. Package names can't begin or end with a period." },
        { "com.", false, false, "Invalid Package Name. Package names can't begin or end with a period." },
        { "com.2d.tools", false, false, "Invalid Package Name. Package names and their individual segments can't begin with numbers." },
        { "com.class.tools", false, false, "Invalid Package Name. One of your package name segments consists of the Java reserved keyword \"class\", which is not allowed." },
        { "com._.tools", false, false, "keyword \"_\"" },
        { "com.maker.filters_2", false, true, nullptr },
    };

    for (auto& c : cases)
    {
        // A new catcher for each name, so that what it has seen belongs to this name alone. It
        // must also close the box, or the validation would never return.
        AlertCatcher catcher ([] (juce::AlertWindow& w) { AlertCatcher::PressKey (w, juce::KeyPress::returnKey); });
        EXPECT_EQ (ValidatePackageName (c.name, c.upper), c.valid) << c.name;
        if (c.alert == nullptr)
            EXPECT_TRUE (catcher.seen.isEmpty()) << c.name;
        else
        {
            // Exactly one alert, so the check has to stop at the first fault. ASSERT leaves the
            // test here if the list is empty, before its first entry is read.
            ASSERT_EQ (catcher.seen.size(), 1) << c.name;
            EXPECT_TRUE (catcher.seen[0].contains (c.alert)) << c.name << " -> " << catcher.seen[0];
        }
    }
}

TEST (TextValidation, JavaIdentifiers)
{
    // Reserved words are compared with their case, so "Class" passes. The literals "true" and
    // "null" and the single underscore are refused like keywords.
    ExpectAll (IsValidJavaIdentifier, {
        { "$value", true }, { "_x1", true }, { "gain", true }, { "\xc3\xa9t\xc3\xa9", true },
        { "1x", false }, { "a-b", false }, { "int", false }, { "", false }, { " x", false },
        { "true", false }, { "null", false }, { "_", false }, { "Class", true },
    }, "IsValidJavaIdentifier");
    EXPECT_TRUE (IsValidJavaIdentifierText ("$value"));
}

TEST (TextValidation, NumberTexts)
{
    // Blanks around the text are allowed. There may be one '.' and one 'e', the last character
    // must be a digit, and no sign is accepted, not even in the exponent: "1e5" passes, "5." and
    // "1e-5" do not.
    ExpectAll (IsValidUnsignedNumber, {
        { "12", true }, { " 12 ", true }, { "1.5", true }, { ".5", true }, { "1e5", true }, { "1.5e10", true },
        { "", false }, { "5.", false }, { "5e", false }, { "1e-5", false }, { "1.2.3", false }, { "1e5e5", false },
        // The order of '.' and 'e' is not examined: stored properties hold such texts.
        { "e5", true }, { "1e.5", true }, { ".e5", true }, { ".", false }, { "e", false }, { ".e", false },
        { "0x10", false }, { "-1", false },
    }, "IsValidUnsignedNumber");

    // One sign may come first, with blanks after it; what follows is held to the unsigned rules.
    ExpectAll (IsValidNumber, {
        { "+3.5", true }, { "-.5", true }, { "- 2", true }, { "-12", true }, { "+-3", false }, { "-", false },
        { "", false }, { "--1", false },
    }, "IsValidNumber");

    ExpectAll (IsValidSignedInteger, {
        { "-12", true }, { " 12 ", true }, { "0", true }, { "-", false }, { "--1", false }, { "1-", false },
        { "-1-2", false }, { "1.0", false }, { "", false },
    }, "IsValidSignedInteger");

    // "99999999999" is beyond a 32-bit int and still counts as positive, so the answer must not
    // depend on a conversion to int. Leading zeros are fine, but zeros alone are not positive.
    ExpectAll (IsPositiveIntegerText, { { "007", true }, { "0", false }, { "00", false }, { "", false },
                                        { "99999999999", true }, { "-1", false } }, "IsPositiveIntegerText");
    ExpectAll (IsNonNegativeIntegerText, { { "0", true }, { "12", true }, { "", false }, { "1.5", false } },
               "IsNonNegativeIntegerText");
    ExpectAll (IsNonNegativeIntegerText2, { { "0", true }, { "x", false } }, "IsNonNegativeIntegerText2");
    // Blanks are dropped at the ends only; one between digits makes the text invalid.
    ExpectAll (IsDigitsOnly, { { " 42 ", true }, { "", false }, { "4 2", false } }, "IsDigitsOnly");
    // Fractions are allowed and both ends of 0 to 360 belong to the range, so 360.5 is already too
    // much.
    ExpectAll (IsValidAngleText, { { "0", true }, { "360", true }, { "360.5", false }, { "90.25", true },
                                   { "-1", false } }, "IsValidAngleText");
    ExpectAll (IsNotBlank, { { " a ", true }, { "  ", false } }, "IsNotBlank");

    // A value outside the range of int stops at the nearest limit and does not wrap round to an
    // unrelated number.
    EXPECT_EQ (ClampedIntegerValue ("99999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ (ClampedIntegerValue ("-99999999999"), std::numeric_limits<int>::min());
    EXPECT_TRUE (IsOneToNine (1) && IsOneToNine (9) && ! IsOneToNine (0) && ! IsOneToNine (10));
    // Both bounds belong to the range, and 3.99 is not rounded up to 4.
    EXPECT_TRUE (IsInFourToHundred (4.0) && IsInFourToHundred (100.0) && ! IsInFourToHundred (3.99));
    // The set has no capitals, in line with the alert for "Com.example", and no hyphen.
    EXPECT_EQ (GetPackageNameCharacters(), "_.0123456789abcdefghijklmnopqrstuvwxyz");
}
