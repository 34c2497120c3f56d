#include "designer/module/CEditableModule.h"
#include "ui/helpers/CImageFile.h"

void CEditableModule::UpdateCustomBackgroundImage (bool bForce, bool bAddBG) { juce::ignoreUnused (bForce, bAddBG); }
void CEditableModule::UpdateCustomBackgroundImageFromColor (bool bAddBG) { juce::ignoreUnused (bAddBG); }
void CEditableModule::UpdateBackgroundSkin (const juce::String& normalPath, const juce::Image* normalImage,
                                            const juce::String& hiResPath, const juce::Image* hiResImage)
{
    juce::ignoreUnused (normalPath, normalImage, hiResPath, hiResImage);
}
void CEditableModule::ClearBackgroundImages (bool normal, bool hiRes) { juce::ignoreUnused (normal, hiRes); }
void CEditableModule::SetBackgroundImageFile (const juce::String& path, bool hiRes) { juce::ignoreUnused (path, hiRes); }

int CEditableModule::CountBackgroundObjects() const
{
    int count = 0;
    for (auto* control : controls)
        if (control->IsBackgroundObject())
            ++count;
    return count;
}

bool CEditableModule::HasNoBackgroundImageFile() const
{
    return moduleTree[ModuleKeys::backgroundImageFile].toString().isEmpty()
        && moduleTree[ModuleKeys::backgroundFileName].toString().isEmpty();
}
