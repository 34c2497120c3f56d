#pragma once

#include "platform/JuceIncludes.h"

// Where the program keeps its own files: the program data folder with the
// built-in resources and the help, the user's work folder with the user's
// skins, overlays and control sets, and the temporary folder. Paths as text;
// a folder whose base cannot be had is empty, and a child of an empty folder
// is empty too. Only the work folder and the temporary folder are created,
// on every call; the built-in folders are never created. The temporary
// folder is shared with other users: the one answered is this user's alone.
namespace ProgramFolders
{
    // The name of the program's folders in the data root and the documents folder.
    constexpr const char* productFolderName = "Ombrix Trellane";
    // The name of the program's folder in the system temporary folder.
    constexpr const char* tempFolderName = "OmbrixTrellane";

    // The product data root's "Ombrix Trellane"; empty without a data root.
    juce::String GetProgramDataFolder();
    juce::String GetHelpFolder();

    // The built-in resources and their sub-folders.
    juce::String GetFactoryResourcesFolder();
    juce::String GetFactoryKnobsFolder();
    juce::String GetFactoryJacksFolder();
    juce::String GetFactoryButtonsFolder();
    juce::String GetFactoryLabelsFolder();
    juce::String GetFactorySlidersFolder();
    juce::String GetFactoryVuMetersFolder();
    juce::String GetFactoryDigitalReadoutFolder();
    juce::String GetFactorySwitchesFolder();
    juce::String GetFactoryLedFolder();
    juce::String GetFactoryTemplatesFolder();
    juce::String GetFactoryScrewsFolder();

    // The documents folder's "Ombrix Trellane", created when missing.
    juce::String GetUserWorkFolder();
    juce::String GetControlSetsFolder();
    juce::String GetSkinsFolder();
    juce::String GetUserOverlaysFolder();

    // The system temporary folder's "OmbrixTrellane", created 0700 when
    // missing, and only when it is this user's own folder (no link, nobody
    // else may enter it: PlatformFolders::TakeOwnFolder); else the folder
    // "OmbrixTrellane-<uid>" beside it, taken the same way; else empty.
    // passedOver receives why each folder passed over was not taken
    // (empty when the first was).
    juce::String GetTempFolder (juce::String* passedOver = nullptr);
}
