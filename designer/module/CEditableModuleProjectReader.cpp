/*
 * Answers each request for project file data with an empty result: ReadProjectFileTree hands back
 * an invalid tree and a reason, which LoadFromProjectFile keeps in lastProjectFileError while it
 * returns false.
 */
#include "designer/module/CEditableModule.h"

juce::ValueTree CEditableModule::ReadProjectFileTree (const juce::File& file, juce::String* whyNot)
{
    juce::ignoreUnused (file);
    if (whyNot != nullptr)
        *whyNot = "not read";
    return {};
}

bool CEditableModule::LoadFromProjectFile (const juce::File& file)
{
    lastProjectFileError.clear();
    return ReadProjectFileTree (file, &lastProjectFileError).isValid();
}

juce::String CEditableModule::ExtractBackgroundImage (const juce::ValueTree& child, bool hiRes)
{
    juce::ignoreUnused (child, hiRes);
    return {};
}

bool CEditableModule::IsBackgroundFileNewerThanProject (const juce::String& imagePath, const juce::File& projectFile)
{
    juce::ignoreUnused (imagePath, projectFile);
    return false;
}
