#include "web/client/WebJsonText.h"
#include "web/client/WebAccount.h"
#include "web/client/WebReviews.h"
#include "web/client/PublishRequests.h"
#include "web/catalog/CatalogPageText.h"
#include "platform/Utf8Text.h"
#include "support/LogCapture.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{
    juce::String Repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }

    // Nested far past what the framework's recursive parser survives on the
    // calling thread's stack.
    const int deepLevels = 100000;

    struct TDeep { const char* name; juce::String text; const char* reason; };
    std::vector<TDeep> DeepAnswers()
    {
        const char* const tooDeep = "nested deeper than 64 levels at byte ";
        return {
            { "arrays", Repeated ("[", deepLevels) + Repeated ("]", deepLevels), tooDeep },
            { "objects", Repeated ("{\"a\":", deepLevels) + "1" + Repeated ("}", deepLevels), tooDeep },
            { "under an answer's members", "{\"access_token\": \"tok\", \"data\": {\"id\": 5, \"x\": "
                                           + Repeated ("[{\"m\":", deepLevels) + "0" + Repeated ("}]", deepLevels) + "}}",
              tooDeep },
            { "after closers", Repeated ("]", deepLevels) + Repeated ("[", deepLevels),
              "not JSON at byte 0: the document is no object or array" },
            { "after escaped quotes", "[\"\\\\\", \"\\\"[\", " + Repeated ("[", deepLevels) + Repeated ("]", deepLevels) + "]",
              tooDeep },
            // The framework's parser reads strings in single quotes too: a
            // double quote inside one opens no string, and the brackets
            // after it stand outside any string.
            { "a double quote inside single quotes", "['\"'," + Repeated ("[", 60000) + Repeated ("]", 60000) + ",'\"']",
              "not JSON at byte 1: a string in single quotes" },
        };
    }

    const char* ResultName (WebJsonText::TResult result)
    {
        switch (result)
        {
            case WebJsonText::TResult::parsed: return "parsed";
            case WebJsonText::TResult::refused: return "refused";
            case WebJsonText::TResult::notJson: return "notJson";
        }
        return "?";
    }
}

// Every reader of the service's answers refuses a deep document, and one
// whose strings the framework's parser reads differently, before the parser
// sees it, says so in the log, and reads nothing from it.
TEST (WebJsonText, DeepAnswersAreRefusedByEveryReaderWithALogLine)
{
    for (const auto& deep : DeepAnswers())
    {
        SCOPED_TRACE (deep.name);
        LogCapture log;
        const auto answer = WebAccount::ParseJson (deep.text);
        EXPECT_TRUE (answer.isVoid());
        EXPECT_TRUE (WebAccount::ParseAccessToken (answer).isEmpty());
        EXPECT_TRUE (WebAccount::ParseUserInfo (answer).id.isEmpty());
        juce::Array<WebNotification> list;
        EXPECT_FALSE (WebAccount::ParseNotifications (answer, "https://home", list));
        EXPECT_TRUE (WebReviews::ParseReviews (WebAccount::ParseJson (deep.text)).reviews.isEmpty());
        EXPECT_FALSE (PublishRequests::ReadStageOneAnswer (deep.text).valid);
        EXPECT_EQ (PublishRequests::ErrorText (422, deep.text), "Error code: 422. ");
        juce::var page;
        juce::String whyNot;
        EXPECT_FALSE (CatalogPageText::Parse (deep.text, page, &whyNot));
        EXPECT_TRUE (whyNot.startsWith (deep.reason)) << whyNot;

        int refusals = 0;
        for (auto& line : log.Lines())
            refusals += line.startsWith ("Web answer refused: " + juce::String (deep.reason)) ? 1 : 0;
        EXPECT_EQ (refusals, 4) << "one line for each answer refused";
    }
}

// What the strict grammar refuses is refused, also what the framework's
// parser would read (strings in single quotes, its own escapes, loose
// numbers, text after the document); what it passes the parser reads; the
// nesting limit holds, with brackets inside strings counting for nothing.
TEST (WebJsonText, OnlyStrictJsonWithinTheLimitsReachesTheParser)
{
    using R = WebJsonText::TResult;
    struct TCase { const char* name; std::string bytes; R result; };
    const auto atLimit = (Repeated ("[", 63) + "{\"a\": 1}" + Repeated ("]", 63)).toStdString();
    const TCase cases[] =
    {
        { "64 levels", atLimit, R::parsed },
        { "65 levels", "[" + atLimit + "]", R::refused },
        { "brackets in a string", ("{\"a\": \"" + Repeated ("[{", 500) + "\"}").toStdString(), R::parsed },
        { "escaped quote keeps the string open", ("[\"\\\"" + Repeated ("[", 500) + "\"]").toStdString(), R::parsed },
        { "escaped backslash ends the string", ("[\"\\\\\"" + Repeated ("[", 65)).toStdString(), R::refused },
        { "closers first", (Repeated ("]", 100) + Repeated ("[", 65)).toStdString(), R::refused },
        { "single-quoted string", "['a']", R::refused },
        { "single-quoted member name", "{'a': 1}", R::refused },
        { "double quote inside single quotes", ("['\"'," + Repeated ("[", 70) + Repeated ("]", 70) + ",'\"']").toStdString(), R::refused },
        { "escaped single quote", "[\"it\\'s\"]", R::refused },
        { "bell escape", "[\"\\a\"]", R::refused },
        { "unknown escape", "[\"\\x41\"]", R::refused },
        { "short unicode escape", "[\"\\u12\"]", R::refused },
        { "unicode escapes", "[\"\\u00e9 \\ud83d\\ude00 \\/\"]", R::parsed },
        { "lone first surrogate half", "[\"\\ud83c\"]", R::refused },
        { "first half before a letter", "[\"\\ud83cx\"]", R::refused },
        { "lone second surrogate half", "[\"\\udfb9\"]", R::refused },
        { "reversed surrogate halves", "[\"\\udfb9\\ud83c\"]", R::refused },
        { "two first halves", "[\"\\ud83c\\ud83c\"]", R::refused },
        { "first half before an escaped letter", "[\"\\ud83c\\u0041\"]", R::refused },
        { "first half before another escape", "[\"\\ud83c\\n\"]", R::refused },
        { "pair in a member name", "{\"\\ud83c\\udfb9\": 1}", R::parsed },
        { "tab inside a string", "[\"a\tb\"]", R::refused },
        { "NUL inside a string", std::string ("[\"a\0b\"]", 7), R::refused },
        { "NUL after the document", std::string ("{}\0", 3), R::refused },
        { "numbers", "[-0, 1.5e+3, 0.25, -12, 2E-2, 123456789012345678]", R::parsed },
        { "leading zero", "[01]", R::refused },
        { "point without digits", "[1.]", R::refused },
        { "point first", "[.5]", R::refused },
        { "minus and blank", "[- 1]", R::refused },
        { "plus sign", "[+1]", R::refused },
        { "hex number", "[0x10]", R::refused },
        { "exponent without digits", "[1e]", R::refused },
        { "literals", "[true, false, null]", R::parsed },
        { "capital literal", "[True]", R::refused },
        { "cut literal", "[nul]", R::refused },
        { "undefined", "[undefined]", R::refused },
        { "text after the document", "{} x", R::refused },
        { "two documents", "{},{}", R::refused },
        { "blanks after the document", "{} \r\n\t", R::parsed },
        { "vertical tab as a blank", "[1,\v2]", R::refused },
        { "byte order mark", "\xef\xbb\xbf{}", R::refused },
        { "trailing comma in an array", "[1,]", R::refused },
        { "trailing comma in an object", "{\"a\": 1,}", R::refused },
        { "unquoted member name", "{a: 1}", R::refused },
        { "missing colon", "{\"a\" 1}", R::refused },
        { "cut inside a string", "{\"a\": \"b", R::refused },
        { "cut inside an escape", "[\"\\", R::refused },
        { "cut after a member", "{\"a\": 1", R::refused },
        { "a string alone", "\"x\"", R::refused },
        { "a number alone", "5", R::refused },
        { "empty", "", R::refused },
        { "blanks only", "  \n", R::refused },
        { "not JSON", "<html>proxy</html>", R::refused },
        { "UTF-8", "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]", R::parsed },
        { "not UTF-8", "[\"\xff\"]", R::refused },
        { "overlong UTF-8", "[\"\xc0\xaf\"]", R::refused },
        { "UTF-8 surrogate", "[\"\xed\xa0\x80\"]", R::refused },
        { "cut UTF-8", "[\"\xe2\x82\"]", R::refused },
        // Strict JSON that the framework cannot hold is refused before it: an
        // empty member name (it would raise the framework's assertion) and
        // an escaped NUL (the framework's texts end at one).
        { "empty member name", "{\"\": 1}", R::refused },
        { "escaped NUL", "[\"a\\u0000b\"]", R::refused },
    };
    for (const auto& c : cases)
    {
        juce::var value;
        juce::String whyNot;
        const auto result = WebJsonText::Parse (c.bytes.data(), c.bytes.size(), value, &whyNot);
        EXPECT_STREQ (ResultName (result), ResultName (c.result)) << c.name << ": " << whyNot;
        EXPECT_EQ (value.isVoid(), c.result != R::parsed) << c.name;
        EXPECT_EQ (whyNot.isEmpty(), c.result == R::parsed) << c.name;
    }

    // What passes reads as JSON says, escapes included.
    juce::var value;
    ASSERT_EQ (WebJsonText::Parse (juce::String (R"({"s": "q\" b\\ s\/ \b\f\n\r\t \u00e9", "n": -2.5e1, "i": 7})"), value),
               R::parsed);
    EXPECT_EQ (value["s"].toString(), juce::String::fromUTF8 ("q\" b\\ s/ \b\f\n\r\t \xc3\xa9"));
    EXPECT_EQ ((double) value["n"], -25.0);
    EXPECT_EQ ((int) value["i"], 7);

    // An escaped pair is the one character it names, as its raw bytes are;
    // an escaped backslash before "u" is no escape.
    const juce::String keys = juce::String::fromUTF8 ("Keys \xf0\x9f\x8e\xb9");
    for (auto* json : { R"({"name": "Keys \ud83c\udfb9"})", R"({"name": "Keys \uD83C\uDFB9"})",
                        "{\"name\": \"Keys \xf0\x9f\x8e\xb9\"}" })
    {
        ASSERT_EQ (WebJsonText::Parse (juce::String::fromUTF8 (json), value), R::parsed) << json;
        const auto name = value["name"].toString();
        EXPECT_EQ (name, keys) << json;
        const auto* bytes = name.toRawUTF8();
        EXPECT_TRUE (Utf8Text::IsValid (bytes, std::strlen (bytes))) << json;
        EXPECT_STREQ (bytes, "Keys \xf0\x9f\x8e\xb9") << json;
    }
    ASSERT_EQ (WebJsonText::Parse (juce::String (R"({"\ud83d\ude00": "\\ud83c\\udfb9 \ud83c\udfb9\ud83c\udfb9"})"), value),
               R::parsed);
    auto* object = value.getDynamicObject();
    ASSERT_NE (object, nullptr);
    EXPECT_STREQ (object->getProperties().getName (0).toString().toRawUTF8(), "\xf0\x9f\x98\x80");
    EXPECT_STREQ (object->getProperties().getValueAt (0).toString().toRawUTF8(),
                  "\\ud83c\\udfb9 \xf0\x9f\x8e\xb9\xf0\x9f\x8e\xb9");

    const juce::MemoryBlock huge (WebJsonText::maximumBytes + 1, true);
    juce::String whyNot;
    EXPECT_FALSE (WebJsonText::Check (huge.getData(), huge.getSize(), &whyNot));
    EXPECT_TRUE (whyNot.contains ("bytes, more than an answer may have")) << whyNot;
}

// Numbers the parser cannot hold (its sums would overflow) leave the answer
// readable, each as the text it was sent as; a 64-bit whole number stays a
// number of that value.
TEST (WebJsonText, NumbersPastTheParsersSumsAreReadAsTheirText)
{
    struct TCase { const char* number; bool asText; juce::int64 whole; };
    const TCase cases[] =
    {
        { "123456789012345678", false, 123456789012345678 },
        { "1234567890123456789", false, 1234567890123456789 },
        { "9223372036854775807", false, std::numeric_limits<juce::int64>::max() },
        { "-9223372036854775807", false, -std::numeric_limits<juce::int64>::max() },
        { "9223372036854775808", true, 0 },
        { "-9223372036854775808", true, 0 },
        { "1700000000000000000000", true, 0 },
        { "18446744073709551616", true, 0 },
        { "99999999999999999999.5", true, 0 },
        { "1e1234567890", true, 0 },
        { "-2.5E-12345678901", true, 0 },
    };
    for (const auto& c : cases)
    {
        const auto json = juce::String (R"({"before": "a", "id": )") + c.number + R"(, "after": [1, 2]})";
        juce::var value;
        juce::String whyNot;
        ASSERT_EQ (WebJsonText::Parse (json, value, &whyNot), WebJsonText::TResult::parsed) << c.number << ": " << whyNot;
        EXPECT_EQ (value["before"].toString(), "a") << c.number;
        EXPECT_EQ (value["after"].size(), 2) << c.number;
        const auto id = value["id"];
        EXPECT_EQ (id.isString(), c.asText) << c.number;
        EXPECT_EQ (id.toString(), c.number) << c.number;
        if (! c.asText)
        {
            EXPECT_EQ ((juce::int64) id, c.whole) << c.number;
        }
    }
    // A number written again as a string keeps the text around it whole.
    juce::var value;
    ASSERT_EQ (WebJsonText::Parse (juce::String ("[12345678901234567890,\"\\ud83c\\udfb9\",-98765432109876543210]"), value),
               WebJsonText::TResult::parsed);
    ASSERT_EQ (value.size(), 3);
    EXPECT_EQ (value[0].toString(), "12345678901234567890");
    EXPECT_STREQ (value[1].toString().toRawUTF8(), "\xf0\x9f\x8e\xb9");
    EXPECT_EQ (value[2].toString(), "-98765432109876543210");
}

// The program's own JSON strings pass the strict check and read back as
// written, control characters included (the framework's escaping writes the
// bell as "\a", which is no JSON).
TEST (WebJsonText, QuotedTextsReadBackUnchanged)
{
    juce::String controls;
    for (juce::juce_wchar c = 1; c < 0x20; ++c)
        controls += juce::String::charToString (c);
    const juce::String texts[] = { "", "plain", "q\" b\\ \\a /", controls, "\a\a", juce::String::fromUTF8 ("\xc3\xa9 \xe2\x82\xac \x7f") };
    for (const auto& text : texts)
    {
        juce::var value;
        juce::String whyNot;
        ASSERT_EQ (WebJsonText::Parse ("[" + WebJsonText::Quoted (text) + "]", value, &whyNot), WebJsonText::TResult::parsed)
            << text << ": " << whyNot;
        EXPECT_EQ (value[0].toString(), text);
    }
}
