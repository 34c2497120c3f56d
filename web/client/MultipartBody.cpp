#include "web/client/MultipartBody.h"

juce::String MultipartBody::Opening (const juce::String& boundary)
{
    return "\r\n\r\n--" + boundary + "\r\n";
}

juce::String MultipartBody::Field (const juce::String& boundary, const juce::String& name, const juce::String& value)
{
    return "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n--" + boundary + "\r\n";
}

bool MultipartBody::IsSafeValue (const juce::String& boundary, const juce::String& value)
{
    return ! value.containsChar ('\r') && ! value.containsChar ('\n') && ! value.contains (boundary);
}
