/*
 * Hands page text to WebJsonText::Parse and reduces that reader's result to a yes or no; the
 * string overload only passes on its UTF-8 bytes.
 */
#include "web/catalog/CatalogPageText.h"
#include "web/client/WebJsonText.h"

// Neither Parse passes these limits on, so changing one side alone has to stop the build.
static_assert (CatalogPageText::maximumBytes == WebJsonText::maximumBytes
               && CatalogPageText::maximumDepth == WebJsonText::maximumDepth,
               "a page is measured as every other answer is");

bool CatalogPageText::Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot)
{
    return WebJsonText::Parse (utf8, numBytes, value, whyNot) == WebJsonText::TResult::parsed;
}

bool CatalogPageText::Parse (const juce::String& text, juce::var& value, juce::String* whyNot)
{
    return Parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), value, whyNot);
}
