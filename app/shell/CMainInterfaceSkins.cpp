// The services of the skin library: the controller answers from its
// CSkinLibrary. After teardown has freed the library, they answer nothing.

#include "app/shell/CMainInterface.h"
#include "platform/ProgramFolders.h"
#include "designer/module/CEditableModule.h"

int CMainInterface::GetNumFactorySkins()      { return skinLibrary != nullptr ? skinLibrary->GetNumSkins (true) : 0; }
int CMainInterface::GetNumUserSkins()         { return skinLibrary != nullptr ? skinLibrary->GetNumSkins (false) : 0; }
Skin* CMainInterface::GetFactorySkin (int index)   { return skinLibrary != nullptr ? skinLibrary->GetSkin (true, index) : nullptr; }
Skin* CMainInterface::GetFactorySkinAt (int index) { return GetFactorySkin (index); }
Skin* CMainInterface::GetUserSkin (int index)      { return skinLibrary != nullptr ? skinLibrary->GetSkin (false, index) : nullptr; }
Skin* CMainInterface::GetUserSkinAt (int index)    { return GetUserSkin (index); }

juce::Image CMainInterface::GetFactorySkinThumbnail (int index)
{
    return skinLibrary != nullptr ? skinLibrary->GetThumbnail (true, index) : juce::Image();
}

juce::Image CMainInterface::GetUserSkinThumbnail (int index)
{
    return skinLibrary != nullptr ? skinLibrary->GetThumbnail (false, index) : juce::Image();
}

juce::String CMainInterface::GetSkinNameForUUID (const juce::Uuid& skinId)
{
    return skinLibrary != nullptr ? skinLibrary->GetSkinNameForUUID (skinId) : juce::String();
}

Skin* CMainInterface::FindFactorySkin (const juce::String& name, const juce::String& type)
{
    return skinLibrary != nullptr ? skinLibrary->FindSkin (true, name, type) : nullptr;
}

Skin* CMainInterface::FindUserSkin (const juce::String& name, const juce::String& type)
{
    return skinLibrary != nullptr ? skinLibrary->FindSkin (false, name, type) : nullptr;
}

Skin* CMainInterface::FindSkinByUUIDAndType (const juce::Uuid& skinId, const juce::String& type)
{
    return skinLibrary != nullptr ? skinLibrary->FindSkinByUUIDAndType (skinId, type) : nullptr;
}

juce::Image CMainInterface::GetSkinThumbnailByUUID (const juce::Uuid& skinId)
{
    return skinLibrary != nullptr ? skinLibrary->GetSkinThumbnailByUUID (skinId) : juce::Image();
}

juce::OwnedArray<TSkinThumb>* CMainInterface::GetKnobRingThumbnails (Skin* knobSkin)
{
    return skinLibrary != nullptr ? skinLibrary->GetKnobRingThumbnails (knobSkin) : nullptr;
}

juce::OwnedArray<OverlayRecord>* CMainInterface::GetButtonOverlayThumbnails (Skin* buttonSkin, bool toggle)
{
    return skinLibrary != nullptr ? skinLibrary->GetButtonOverlayThumbnails (buttonSkin, toggle) : nullptr;
}

OverlayRecord* CMainInterface::FindButtonOverlayByUUID (const juce::Uuid& overlayId)
{
    return skinLibrary != nullptr ? skinLibrary->FindButtonOverlayByUUID (overlayId) : nullptr;
}

OverlayRecord* CMainInterface::MakeButtonOverlayThumbnail (Skin* skin, OverlayRecord* overlay, bool toggle, CEditableControl* button)
{
    return skinLibrary != nullptr ? skinLibrary->MakeButtonOverlayThumbnail (skin, overlay, toggle, button) : nullptr;
}

void CMainInterface::ApplySkinToControl (Skin* skin, CEditableControl* control)
{
    if (skinLibrary != nullptr)
        skinLibrary->ApplySkinToControl (skin, control);
}

void CMainInterface::ReloadUserSkin (const juce::Uuid& oldSkinId, const juce::String& skinFile)
{
    if (skinLibrary != nullptr)
        skinLibrary->ReloadUserSkin (oldSkinId, skinFile);
}

void CMainInterface::ReloadUserSkins()
{
    if (skinLibrary != nullptr)
        skinLibrary->ReloadUserSkins();
    // The controls the skin editor detached take the reloaded skin.
    if (auto* module = GetModule())
        module->ReattachSkinToControls();
}

void CMainInterface::AddUserSkin (const Skin* skin, const juce::String& skinType)
{
    if (skinLibrary != nullptr)
        skinLibrary->AddUserSkin (skin, skinType);
}

void CMainInterface::SkinSaved (const juce::String& skinFile)
{
    if (skinLibrary != nullptr)
        skinLibrary->SkinSaved (skinFile);
}

void CMainInterface::SkinSaved (const juce::File& skinFile, const juce::String&)
{
    SkinSaved (skinFile.getFullPathName());
}

void CMainInterface::OpenSkinEditor()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (skinEditor == nullptr)
    {
        skinEditor = std::make_unique<SkinEditor> (rackRecord.get(), this);
        skinEditor->SetFolders (juce::File (ProgramFolders::GetFactoryTemplatesFolder()),
                                juce::File (GetSkinsFolder()));
        skinEditor->addActionListener (this);
        skinEditor->AddListener (this);
        skinEditor->globalsServer = this;
    }
    skinEditor->Show (this);
}
