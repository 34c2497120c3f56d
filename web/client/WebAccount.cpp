#include "web/client/WebAccount.h"
#include "web/client/WebJsonText.h"
#include "services/TimeStampLogger.h"

namespace
{
    // A member as text; numbers become their decimal text, and objects or
    // arrays (no text of the service's) become empty.
    juce::String MemberText (const juce::var& object, const char* name)
    {
        const auto value = object.getProperty (name, {});
        if (value.isObject() || value.isArray() || value.isVoid() || value.isUndefined() || value.isMethod()
            || value.isBinaryData())
            return {};
        return value.toString();
    }

    bool MemberTruth (const juce::var& object, const char* name)
    {
        const auto value = object.getProperty (name, {});
        if (value.isString())
            return value.toString().equalsIgnoreCase ("true") || value.toString().getIntValue() != 0;
        if (value.isObject() || value.isArray())
            return false;
        return (bool) value;
    }
}

juce::var WebAccount::ParseJson (const juce::String& text)
{
    juce::var result;
    juce::String whyNot;
    if (WebJsonText::Parse (text, result, &whyNot) != WebJsonText::TResult::parsed)
        LogLine ("Web answer refused: " + whyNot);
    return result;
}

bool WebAccount::RefusesCredentials (int status)
{
    // A wrong password or address is a bad request or an unauthorised one;
    // a forbidden account and a form the service would not take are
    // refusals too.
    return status == 400 || status == 401 || status == 403 || status == 422;
}

juce::String WebAccount::DescribeServiceFailure (int status)
{
    const auto shown = " (status " + juce::String (status) + ").";
    if (status >= 300 && status < 400)
        return "The service could not be reached: it sent the log-in on from address to address without end" + shown;
    if (status == 404)
        return "The service could not be reached: no log-in was found at its address" + shown;
    return "The service failed to answer the log-in" + shown;
}

bool WebAccount::IsHeaderSafe (const juce::String& value)
{
    for (auto p = value.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029)
            return false;
    }
    return true;
}

juce::String WebAccount::ParseAccessToken (const juce::var& answer)
{
    return MemberText (answer, "access_token");
}

WebUserInfo WebAccount::ParseUserInfo (const juce::var& answer)
{
    WebUserInfo info;
    const auto data = answer.getProperty ("data", {});
    if (data.getDynamicObject() != nullptr)
    {
        info.id = MemberText (data, "id");
        info.name = MemberText (data, "name");
        info.email = MemberText (data, "email");
        info.username = MemberText (data, "username");
        info.bAllowNotifications = MemberTruth (data, "allow_notifications");

        if (const auto* roles = data.getProperty ("roles", {}).getArray())
            for (int i = 0; i < juce::jmin (roles->size(), maximumElements); ++i)
                if (! (*roles)[i].isObject() && ! (*roles)[i].isArray())
                    info.roles.add ((*roles)[i].toString());

        if (const auto* makers = data.getProperty ("manufacturers", {}).getArray())
            for (int i = 0; i < juce::jmin (makers->size(), maximumElements); ++i)
            {
                const auto& element = (*makers)[i];
                ManufacturerInfo maker;
                maker.id = MemberText (element, "id");
                maker.name = MemberText (element, "name");
                maker.slug = MemberText (element, "slug");
                maker.website = MemberText (element, "website");
                info.manufacturers.add (maker);
            }
    }
    info.bLoggedIn = true;
    return info;
}

bool WebAccount::ParseNotifications (const juce::var& answer, const juce::String& homePage,
                                     juce::Array<WebNotification>& list)
{
    if (answer.getDynamicObject() == nullptr || ! answer.hasProperty ("data"))
        return false;

    list.clear();
    if (const auto* elements = answer.getProperty ("data", {}).getArray())
        for (int i = 0; i < juce::jmin (elements->size(), maximumElements); ++i)
        {
            const auto& element = (*elements)[i];
            if (element.getDynamicObject() == nullptr || MemberTruth (element, "has_read"))
                continue;
            WebNotification n;
            n.id = MemberText (element, "id");
            n.title = MemberText (element, "title");
            n.text = n.title;
            n.imageId = element.hasProperty ("image_id") ? MemberText (element, "image_id") : juce::String ("0");
            n.imageUrl = MemberText (element, "image_url");
            n.link = element.hasProperty ("link") ? MemberText (element, "link") : homePage;
            n.manufacturerId = MemberText (element, "manufacturer_id");
            if (n.id.isNotEmpty() && n.imageId.isNotEmpty() && n.link.isNotEmpty())
                list.add (n);
        }
    return true;
}
