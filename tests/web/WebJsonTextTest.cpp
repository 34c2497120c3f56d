#include "web/client/WebJsonText.h"
#include "web/client/WebAccount.h"
#include "web/client/WebReviews.h"
#include "web/client/PublishRequests.h"
#include "web/catalog/CatalogPageText.h"
#include "support/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    juce::String Repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }

    // Nested far past what the framework's recursive parser survives on the
    // calling thread's stack.
    const int deepLevels = 100000;

    struct TDeep { const char* name; juce::String text; };
    std::vector<TDeep> DeepAnswers()
    {
        return {
            { "arrays", Repeated ("[", deepLevels) + Repeated ("]", deepLevels) },
            { "objects", Repeated ("{\"a\":", deepLevels) + "1" + Repeated ("}", deepLevels) },
            { "under an answer's members", "{\"access_token\": \"tok\", \"data\": {\"id\": 5, \"x\": "
                                           + Repeated ("[{\"m\":", deepLevels) + "0" + Repeated ("}]", deepLevels) + "}}" },
            { "after closers", Repeated ("]", deepLevels) + Repeated ("[", deepLevels) },
            { "after escaped quotes", "[\"\\\\\", \"\\\"[\", " + Repeated ("[", deepLevels) + Repeated ("]", deepLevels) + "]" },
        };
    }
}

// Every reader of the service's answers refuses a deep document before the
// parser sees it, says so in the log, and reads nothing from it.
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
        EXPECT_TRUE (whyNot.startsWith ("nested deeper than 64 levels")) << whyNot;

        int refusals = 0;
        for (auto& line : log.Lines())
            refusals += line.startsWith ("Web answer refused: nested deeper than 64 levels at byte ") ? 1 : 0;
        EXPECT_EQ (refusals, 4) << "one line for each answer refused";
    }
}

// The limit: as deep as the limit is read; one level more is refused; brackets
// inside strings count for nothing, also after escaped quotes and
// backslashes; too many bytes are refused before the nesting is looked at.
TEST (WebJsonText, MeasureCountsBracketsOutsideStringsOnly)
{
    struct TCase { const char* name; juce::String text; WebJsonText::TResult result; };
    const auto atLimit = Repeated ("[", 63) + "{\"a\": 1}" + Repeated ("]", 63);
    const TCase cases[] =
    {
        { "64 levels", atLimit, WebJsonText::TResult::parsed },
        { "65 levels", "[" + atLimit + "]", WebJsonText::TResult::refused },
        { "brackets in a string", "{\"a\": \"" + Repeated ("[{", 500) + "\"}", WebJsonText::TResult::parsed },
        { "escaped quote keeps the string open", "[\"\\\"" + Repeated ("[", 500) + "\"]", WebJsonText::TResult::parsed },
        { "escaped backslash ends the string", "[\"\\\\\"" + Repeated ("[", 65), WebJsonText::TResult::refused },
        { "closers first", Repeated ("]", 100) + Repeated ("[", 65), WebJsonText::TResult::refused },
        { "not JSON", "<html>proxy</html>", WebJsonText::TResult::notJson },
    };
    for (const auto& c : cases)
    {
        juce::var value;
        EXPECT_EQ (WebJsonText::Parse (c.text, value), c.result) << c.name;
        EXPECT_EQ (value.isVoid(), c.result != WebJsonText::TResult::parsed) << c.name;
    }

    const juce::MemoryBlock huge (WebJsonText::maximumBytes + 1, true);
    juce::String whyNot;
    EXPECT_FALSE (WebJsonText::Measure (huge.getData(), huge.getSize(), &whyNot));
    EXPECT_TRUE (whyNot.contains ("bytes, more than an answer may have")) << whyNot;
}
