/*
 * Builds the dark placeholder that holds a module's place in the rack, sized from the saved
 * missingInfo tree. BuildPlaceholderPanel has to run first: it stores the class path that
 * GetClassName answers and sets the area that paint fills.
 */
#include "runtime/controls/rack/MissingModule.h"

namespace
{
    // A size as saved; text, huge and non-finite values read safely.
    juce::int64 SizeOf (const juce::var& value)
    {
        if (value.isDouble())
        {
            // Clamped before the cast, because converting a double outside the int64 range is
            // undefined. NaN and infinities become 0, which BuildPlaceholderPanel refuses.
            const double number = value;
            return std::isfinite (number) ? (juce::int64) juce::jlimit (-1.0e15, 1.0e15, number) : 0;
        }
        return value.isString() ? value.toString().getLargeIntValue() : (juce::int64) value;
    }
}

MissingModule::MissingModule (OmbrixObjects* record, const juce::String& moduleIdText)
    : JavaModule (record, false)
{
    SetModuleUUIDFromString (moduleIdText);
}

bool MissingModule::BuildPlaceholderPanel (const juce::ValueTree& missingInfo)
{
    moduleType = missingInfo.getProperty ("packageName").toString();
    // Kept in 64 bits until clamped, so a saved 5000000000 ends as 8192 instead of wrapping in an
    // int.
    const auto width = SizeOf (missingInfo.getProperty ("width", 0));
    const auto height = SizeOf (missingInfo.getProperty ("height", 0));
    if (moduleType.isEmpty() || width <= 0 || height <= 0)
        return false;
    // A damaged entry must not make a component larger than any screen.
    setSize ((int) juce::jmin<juce::int64> (width, maxDisplaySize), (int) juce::jmin<juce::int64> (height, maxDisplaySize));
    return true;
}

juce::String MissingModule::GetClassName (bool)
{
    return moduleType;
}

void MissingModule::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
