/*
 * Loads a compiled module for testing, gives it the designed module's id and passes its first
 * control values through one save and restore.
 */
#include "designer/module/CTestModeModule.h"

#include "services/TimeStampLogger.h"

CTestModeModule::CTestModeModule (CGlobalsServer* services, OmbrixObjects* record, const juce::String& moduleFile,
                                  const juce::Uuid& moduleId)
    : JavaModule (record, 0, 360, {}, false), CGlobalsClient (services)
{
    bLoaded = LoadFromFile (moduleFile);
    // A group size of 0 leaves out spaces, so the 16 bytes become 32 hex digits in a row.
    const auto idText = juce::String::toHexString (moduleId.getRawData(), 16, 0);
    LogLine ("CTestModeModule::Load returns " + juce::String (bLoaded ? "1" : "0") + ", id = " + idText);
    SetModuleUUIDFromString (idText);

    // The module's own code decides each control's first value.
    LogLine ("Saving and restoring all initial control values.");
    juce::ValueTree state ("modState");
    // The tree lives only for this round trip.
    SaveState (state);
    RestoreState (state);
    LogLine ("All initial control values restored.");
}

CTestModeModule::~CTestModeModule()
{
    LogLine ("~CTestModeModule");
}
