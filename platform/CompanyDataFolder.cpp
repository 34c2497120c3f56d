/*
 * Chooses between two platform folders and returns the path as text, without itself creating the
 * folder.
 */
#include "platform/CompanyDataFolder.h"
#include "platform/PlatformFolders.h"

juce::String GetCompanyDataFolder (bool common)
{
    if (common)
        return PlatformFolders::GetCommonApplicationDataFolder().getChildFile ("ZorvikAudio").getFullPathName();
    return PlatformFolders::GetUserApplicationDataFolder().getFullPathName();
}
