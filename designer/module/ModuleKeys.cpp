#include "designer/module/ModuleKeys.h"
#include "platform/TranslationTable.h"

namespace ModuleKeys
{
void SetNewModuleProperties (juce::ValueTree& tree, const juce::Uuid& testModeId)
{
    tree.setProperty (name, Translate ("defaultModuleName"), nullptr);
    tree.setProperty (className, "MyModule", nullptr);
    tree.setProperty (packageName, "com.mycompany.newmodule", nullptr);
    tree.setProperty (manufacturer, "My Company", nullptr);
    tree.setProperty (moduleType, "ModuleType.ModuleType_Utility", nullptr);
    tree.setProperty (widthInches, "2.0", nullptr);
    tree.setProperty (widthPixels, 144.0, nullptr);
    tree.setProperty (skin, "default", nullptr);
    tree.setProperty (skinID, juce::String(), nullptr);
    tree.setProperty (backgroundImageFile, juce::String(), nullptr);
    tree.setProperty (backgroundFileName, juce::String(), nullptr);
    tree.setProperty (hiResBackgroundImageFile, juce::String(), nullptr);
    tree.setProperty (hiResBackgroundFileName, juce::String(), nullptr);
    tree.setProperty (showScrews, false, nullptr);
    tree.setProperty (useWornScrews, false, nullptr);
    tree.setProperty (notes, juce::String(), nullptr);
    tree.setProperty (copyright, juce::String(), nullptr);
    tree.setProperty (backgroundColor, juce::String::toHexString ((juce::int64) 0xff231f20), nullptr);
    tree.setProperty (testModeModuleUUID, testModeId.toString(), nullptr);

    for (auto* counter : { &nextKnobID, &nextInputJackID, &nextOutputJackID, &nextPolyInputJackID,
                           &nextPolyOutputJackID, &nextSliderID, &nextMidiInputJackID, &nextMidiOutputJackID,
                           &nextButtonID, &nextToggleButtonID, &nextListboxID, &nextVUMeterID,
                           &nextAnalogVUMeterID, &nextScrollbarID, &nextLEDID, &nextCounterID, &nextCanvasID,
                           &nextSwitchID, &nextImageID, &nextAnimationID, &nextTextLabelID,
                           &nextEditableTextID, &nextCurveID })
        tree.setProperty (*counter, 1, nullptr);

    tree.setProperty (tabSize, 3, nullptr);
    tree.setProperty (useTabs, false, nullptr);
    tree.setProperty (indentClass, false, nullptr);
    tree.setProperty (bypassable, false, nullptr);
    tree.setProperty (zoomLevel, 1.0, nullptr);
    tree.setProperty (lastModuleSourceExportFile, juce::String(), nullptr);
    tree.setProperty (sourceFileWriteDate, juce::String(), nullptr);
}

juce::int64 ReadSourceFileWriteDate (const juce::String& stored)
{
    auto text = stored.trim();
    if (text.isEmpty())
        return 0;

    // Some project files hold the save time as ISO 8601 text; read as a
    // number it would give the year and make every file look newer.
    if (text.containsChar ('-') || text.containsChar ('T'))
        return juce::Time::fromISO8601 (text).toMilliseconds();

    return text.getLargeIntValue();
}
}

bool ParseModuleWidthInches (const juce::String& text, int& pixels)
{
    juce::StringArray parts;
    parts.addTokens (text, ".", "\"");
    if (parts.size() != 2)
        return false;
    const auto& whole = parts[0];
    const auto& fraction = parts[1];
    if (! whole.containsOnly ("0123456789") || ! fraction.containsOnly ("0123456789"))
        return false;
    // Read as the decimal number it shows: 2.25 inches are 162 pixels. Long
    // digit runs are cut so the value stays a number.
    const double inches = whole.substring (0, 6).getIntValue()
                        + (fraction.isEmpty() ? 0.0 : ("0." + fraction.substring (0, 9)).getDoubleValue());
    pixels = juce::jlimit (14, 2160, (int) (inches * 72.0));
    return true;
}
