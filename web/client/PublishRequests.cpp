#include "web/client/PublishRequests.h"
#include "web/client/WebAccount.h"
#include "web/client/WebJsonText.h"

namespace
{
    juce::String PublishMember (const juce::String& name, const juce::String& value)
    {
        return "\"" + name + "\": " + value;
    }

    juce::String PublishText (const juce::var& value)
    {
        // Objects and arrays have no text of their own: the framework would
        // give "[object]"-like stand-ins, which mean nothing to the author.
        if (value.isVoid() || value.isUndefined() || value.isObject() || value.isArray())
            return {};
        return value.toString();
    }
}

bool PublishRequests::IsDigits (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789");
}

juce::String PublishRequests::StageOnePath (const PublishInfo& info)
{
    return info.IsUpdate() ? "/api/products/" + info.productID : juce::String ("/api/products");
}

bool PublishRequests::MakeBody (const PublishInfo& info, int apiVersion, juce::String& body, juce::String& error)
{
    juce::StringArray members;
    const auto api = WebJsonText::Quoted (juce::String (apiVersion));
    if (info.IsUpdate())
    {
        // The id becomes part of the address.
        if (! IsDigits (info.productID))
        {
            error = "The product id \"" + info.productID + "\" is not a number.";
            return false;
        }
        members.add (PublishMember ("name", WebJsonText::Quoted (info.name)));
        members.add (PublishMember ("api_version", api));
        members.add (PublishMember ("build_comments", WebJsonText::Quoted (info.buildComments)));
        members.add (PublishMember ("category", WebJsonText::Quoted (info.category)));
    }
    else
    {
        // The id stands unquoted in the body: anything but digits would
        // change the body's members.
        if (! IsDigits (info.manufacturerID))
        {
            error = "No manufacturer chosen for the module (manufacturer id \"" + info.manufacturerID + "\").";
            return false;
        }
        members.add (PublishMember ("name", WebJsonText::Quoted (info.name)));
        members.add (PublishMember ("manufacturer_id", info.manufacturerID));
        members.add (PublishMember ("class_name", WebJsonText::Quoted (info.className)));
        members.add (PublishMember ("package_name", WebJsonText::Quoted (info.packageName)));
        members.add (PublishMember ("build_comments", WebJsonText::Quoted (info.buildComments)));
        members.add (PublishMember ("category", WebJsonText::Quoted (info.category)));
        members.add (PublishMember ("api_version", api));
        members.add (PublishMember ("product_type", WebJsonText::Quoted ("modules")));
    }
    body = "{" + members.joinIntoString (",") + "}";
    return true;
}

PublishRequests::TStageOneAnswer PublishRequests::ReadStageOneAnswer (const juce::String& text)
{
    TStageOneAnswer result;
    const auto parsed = WebAccount::ParseJson (text);
    const auto data = parsed.getProperty ("data", {});
    if (data.getDynamicObject() == nullptr)
        return result;
    result.data = data;
    result.productID = PublishText (data.getProperty ("id", {}));
    result.editURL = PublishText (data.getProperty ("edit_url", {}));
    // The id is the next stages' path component: letters, digits, "-" and
    // "_" only.
    result.valid = result.productID.isNotEmpty()
                   && result.productID.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_");
    return result;
}

juce::String PublishRequests::ErrorText (int statusCode, const juce::String& answerText)
{
    const auto parsed = WebAccount::ParseJson (answerText);
    auto text = "Error code: " + juce::String (statusCode) + ". " + PublishText (parsed.getProperty ("message", {}));
    const auto errors = parsed.getProperty ("errors", {});
    if (errors.getDynamicObject() != nullptr)
        for (auto name : { "product_type", "product_type_id", "manufacturer_id", "name", "package_name", "class_name" })
        {
            const auto list = errors.getProperty (name, {});
            if (list.isArray() && list.size() > 0)
                text << PublishText (list[0]);
        }
    if (text.length() > maximumErrorTextLength)
        text = text.substring (0, maximumErrorTextLength) + "...";
    return text;
}
