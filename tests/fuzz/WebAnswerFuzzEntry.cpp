// Fuzz entry point of the web client's answer readers (login token, account,
// notifications), in the form coverage fuzzers call: any bytes in as the
// answer's text, and the process stops on a broken promise.

#include "web/client/WebRequest.h"
#include "web/client/WebAccount.h"
#include "platform/Utf8Text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    [[noreturn]] void WebAnswerBroken (const char* promise)
    {
        std::fprintf (stderr, "web answer reader broke its promise: %s\n", promise);
        std::abort();
    }

    bool IsUtf8 (const juce::String& text)
    {
        const auto* bytes = text.toRawUTF8();
        return Utf8Text::IsValid (bytes, std::strlen (bytes));
    }

    // Every text of a parsed answer, member names included, is UTF-8: an
    // escaped surrogate pair becomes the character it names. The check holds
    // answers to a few dozen levels, so the walk recurses little.
    void CheckTexts (const juce::var& value)
    {
        if (value.isString() && ! IsUtf8 (value.toString()))
            WebAnswerBroken ("every text of an answer is UTF-8");
        if (const auto* list = value.getArray())
            for (const auto& element : *list)
                CheckTexts (element);
        if (auto* object = value.getDynamicObject())
            for (const auto& member : object->getProperties())
            {
                if (! IsUtf8 (member.name.toString()))
                    WebAnswerBroken ("every member name of an answer is UTF-8");
                CheckTexts (member.value);
            }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Read as the web client reads an answer's body.
    WebAnswer received;
    received.body = juce::MemoryBlock (data, size);
    const auto text = received.BodyText();
    const auto answer = WebAccount::ParseJson (text);
    CheckTexts (answer);

    const auto token = WebAccount::ParseAccessToken (answer);
    if (answer.getDynamicObject() == nullptr && token.isNotEmpty())
        WebAnswerBroken ("a token only from an object");

    const auto info = WebAccount::ParseUserInfo (answer);
    if (! info.bLoggedIn)
        WebAnswerBroken ("a parsed account counts as logged in");
    if (info.roles.size() > WebAccount::maximumElements || info.manufacturers.size() > WebAccount::maximumElements)
        WebAnswerBroken ("lists stay within their bound");
    if (answer.getProperty ("data", {}).getDynamicObject() == nullptr
        && (info.id.isNotEmpty() || ! info.roles.isEmpty() || ! info.manufacturers.isEmpty()))
        WebAnswerBroken ("nothing from an answer without an account object");

    juce::Array<WebNotification> list;
    list.add ({ "kept", "", "", "0", "", "https://l", "" });
    const bool hasData = WebAccount::ParseNotifications (answer, "https://home", list);
    if (! hasData && (list.size() != 1 || list[0].id != "kept"))
        WebAnswerBroken ("an answer without data keeps the list");
    if (list.size() > WebAccount::maximumElements)
        WebAnswerBroken ("the list stays within its bound");
    for (auto& n : list)
        if (n.id.isEmpty() || n.imageId.isEmpty() || n.link.isEmpty())
            WebAnswerBroken ("every kept notification has an id, an image id and a link");
    return 0;
}
