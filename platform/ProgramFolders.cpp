/*
 * Builds the program's folder paths as strings on top of PlatformFolders, with an empty string for
 * a folder that cannot be had. The factory paths hang below the common data folder and are put
 * together without creating anything. The user paths hang below the documents folder, and asking
 * for one creates the work folder when it is missing. The temporary folder is taken as this user's
 * own before its path is given out.
 */
#include "platform/ProgramFolders.h"
#include "platform/PlatformFolders.h"

#include <unistd.h>

namespace
{
    // A relative or empty base gives an empty child, never a folder in the
    // current directory.
    juce::String ChildOf (const juce::String& folder, const char* path)
    {
        return PlatformFolders::ChildOf (folder, path).getFullPathName();
    }

    // The path comes back whether or not the creation succeeded, so a path alone does not prove
    // that the folder exists.
    juce::String CreatedWhenMissing (const juce::File& folder)
    {
        if (folder != juce::File() && ! folder.isDirectory())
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
// The labels sit one level deeper than the other sets, in resources/buttons/labels.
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
    return CreatedWhenMissing (PlatformFolders::ChildOf (PlatformFolders::GetDocumentsFolder().getFullPathName(), productFolderName));
}

// Only the work folder is created on the way; the subfolder named here may still be missing.
// Without a documents folder the empty path carries through to an empty result.
juce::String ProgramFolders::GetControlSetsFolder()  { return ChildOf (GetUserWorkFolder(), "control sets"); }
juce::String ProgramFolders::GetSkinsFolder()        { return ChildOf (GetUserWorkFolder(), "resources/skins"); }
juce::String ProgramFolders::GetUserOverlaysFolder() { return ChildOf (GetUserWorkFolder(), "resources/overlays"); }

juce::String ProgramFolders::GetTempFolder (juce::String* passedOver)
{
    // Whoever makes the shared name first owns it. Another user's folder
    // there (or a link) leaves this user the name with the user id, the same
    // in every process of this user's, so the test client finds what the
    // designer wrote.
    const auto base = PlatformFolders::GetTemporaryFolder();
    juce::StringArray refused;
    // For user id 1000 the second name ends in "-1000". It is also tried when the first folder is
    // this user's but others could write into it, as with mode 0775; one of mode 0755 is tightened
    // and kept.
    for (const auto& name : { juce::String (tempFolderName), juce::String (tempFolderName) + "-" + juce::String ((int) ::geteuid()) })
    {
        const auto folder = base.getChildFile (name);
        juce::String why;
        if (PlatformFolders::TakeOwnFolder (folder, &why))
        {
            // Empty when the first name was taken; otherwise it tells why that name was refused,
            // although a folder is returned.
            if (passedOver != nullptr)
                *passedOver = refused.joinIntoString ("; ");
            return folder.getFullPathName();
        }
        refused.add (why);
    }
    if (passedOver != nullptr)
        *passedOver = refused.joinIntoString ("; ");
    return {};
}
