#include "platform/ProgramFolders.h"
#include "platform/PlatformFolders.h"

namespace
{
    // A relative or empty base gives an empty child, never a folder in the
    // current directory.
    juce::String ChildOf (const juce::String& folder, const char* path)
    {
        if (! juce::File::isAbsolutePath (folder))
            return {};
        return juce::File (folder).getChildFile (path).getFullPathName();
    }

    juce::String CreatedWhenMissing (const juce::File& folder)
    {
        if (! folder.isDirectory())
            folder.createDirectory();
        return folder.getFullPathName();
    }
}

juce::String ProgramFolders::GetProgramDataFolder()
{
    auto common = PlatformFolders::GetCommonApplicationDataFolder();
    if (common == juce::File())
        return {};
    return common.getChildFile (productFolderName).getFullPathName();
}

juce::String ProgramFolders::GetHelpFolder()                  { return ChildOf (GetProgramDataFolder(), "help"); }
juce::String ProgramFolders::GetFactoryResourcesFolder()      { return ChildOf (GetProgramDataFolder(), "resources"); }
juce::String ProgramFolders::GetFactoryKnobsFolder()          { return ChildOf (GetFactoryResourcesFolder(), "knobs"); }
juce::String ProgramFolders::GetFactoryJacksFolder()          { return ChildOf (GetFactoryResourcesFolder(), "jacks"); }
juce::String ProgramFolders::GetFactoryButtonsFolder()        { return ChildOf (GetFactoryResourcesFolder(), "buttons"); }
juce::String ProgramFolders::GetFactoryLabelsFolder()         { return ChildOf (GetFactoryButtonsFolder(), "labels"); }
juce::String ProgramFolders::GetFactorySlidersFolder()        { return ChildOf (GetFactoryResourcesFolder(), "sliders"); }
juce::String ProgramFolders::GetFactoryVuMetersFolder()       { return ChildOf (GetFactoryResourcesFolder(), "vumeters"); }
juce::String ProgramFolders::GetFactoryDigitalReadoutFolder() { return ChildOf (GetFactoryResourcesFolder(), "digital-readout"); }
juce::String ProgramFolders::GetFactorySwitchesFolder()       { return ChildOf (GetFactoryResourcesFolder(), "switches"); }
juce::String ProgramFolders::GetFactoryLedFolder()            { return ChildOf (GetFactoryResourcesFolder(), "led"); }
juce::String ProgramFolders::GetFactoryTemplatesFolder()      { return ChildOf (GetFactoryResourcesFolder(), "templates"); }
juce::String ProgramFolders::GetFactoryScrewsFolder()         { return ChildOf (GetFactoryResourcesFolder(), "screws"); }

juce::String ProgramFolders::GetUserWorkFolder()
{
    return CreatedWhenMissing (PlatformFolders::GetDocumentsFolder().getChildFile (productFolderName));
}

juce::String ProgramFolders::GetControlSetsFolder()  { return ChildOf (GetUserWorkFolder(), "control sets"); }
juce::String ProgramFolders::GetSkinsFolder()        { return ChildOf (GetUserWorkFolder(), "resources/skins"); }
juce::String ProgramFolders::GetUserOverlaysFolder() { return ChildOf (GetUserWorkFolder(), "resources/overlays"); }

juce::String ProgramFolders::GetTempFolder()
{
    return CreatedWhenMissing (PlatformFolders::GetTemporaryFolder().getChildFile ("OmbrixTrellane"));
}
