#include "designer/module/CEditableModule.h"

bool CEditableModule::SaveProjectFile (const juce::File& file, bool writeBackup)
{
    juce::ignoreUnused (file, writeBackup);
    lastProjectFileError = "not written";
    return false;
}

bool CEditableModule::SaveBGImageFile (juce::ValueTree& tree, bool hiRes)
{
    juce::ignoreUnused (tree, hiRes);
    return false;
}
