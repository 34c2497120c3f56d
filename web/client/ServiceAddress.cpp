#include "web/client/ServiceAddress.h"

namespace
{
    juce::String SchemeOf (const juce::String& address)
    {
        return address.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    }

    // The host without port, brackets or user part.
    juce::String HostOf (const juce::String& address)
    {
        if (! address.contains ("://"))
            return {};
        auto authority = address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false)
                                .upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
        authority = authority.fromLastOccurrenceOf ("@", false, false);
        if (authority.startsWithChar ('['))
            return authority.substring (1).upToFirstOccurrenceOf ("]", false, false).toLowerCase();
        return authority.upToFirstOccurrenceOf (":", false, false).toLowerCase();
    }
}

bool ServiceAddress::IsLoopbackHost (const juce::String& host)
{
    const auto h = host.toLowerCase();
    if (h == "localhost" || h == "::1")
        return true;
    auto parts = juce::StringArray::fromTokens (h, ".", "");
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (auto& p : parts)
        if (p.isEmpty() || ! p.containsOnly ("0123456789") || p.getIntValue() > 255)
            return false;
    return true;
}

bool ServiceAddress::MaySendTo (const juce::String& address)
{
    const auto scheme = SchemeOf (address);
    const auto host = HostOf (address);
    if (host.isEmpty())
        return false;
    return scheme == "https" || (scheme == "http" && IsLoopbackHost (host));
}

juce::String ServiceAddress::SiteOf (const juce::String& address)
{
    if (! address.contains ("://") || HostOf (address).isEmpty())
        return {};
    auto authority = address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false)
                            .upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    return (SchemeOf (address) + "://" + authority.fromLastOccurrenceOf ("@", false, false)).toLowerCase();
}

bool ServiceAddress::IsOnServiceSite (const juce::String& address, const juce::StringArray& baseAddresses)
{
    const auto site = SiteOf (address);
    const auto authority = address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    // A user part ("site@elsewhere") would hide the real host from a reader.
    if (site.isEmpty() || authority.containsChar ('@'))
        return false;
    for (auto& base : baseAddresses)
        if (MaySendTo (base) && SiteOf (base) == site)
            return true;
    return false;
}

juce::String ServiceAddress::ResolveLocation (const juce::String& from, const juce::String& location)
{
    const auto trimmed = location.trim();
    if (trimmed.contains ("://"))
        return trimmed;
    const auto site = from.upToFirstOccurrenceOf ("://", true, false)
                      + from.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    if (trimmed.startsWith ("//"))
        return SchemeOf (from) + ":" + trimmed;
    if (trimmed.startsWithChar ('/'))
        return site + trimmed;
    auto path = from.fromFirstOccurrenceOf ("://", false, false).fromFirstOccurrenceOf ("/", true, false)
                    .upToFirstOccurrenceOf ("?", false, false);
    return site + path.upToLastOccurrenceOf ("/", true, false) + trimmed;
}
