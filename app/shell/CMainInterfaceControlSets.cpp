/*
 * Hands each control set operation on to controlSetLibrary, testing that pointer afresh on each
 * call and keeping no state here. The two existence queries answer false for want of a library,
 * and the name query answers an empty string.
 */
#include "app/shell/CMainInterface.h"

// The control sets live in their library; without one (a test client) every
// operation answers nothing.

bool CMainInterface::ControlSetExists (const juce::Uuid& setId)
{
    return controlSetLibrary != nullptr && controlSetLibrary->ControlSetExists (setId);
}

bool CMainInterface::ControlSetNameExists (const juce::String& name)
{
    return controlSetLibrary != nullptr && controlSetLibrary->ControlSetNameExists (name);
}

juce::String CMainInterface::GetControlSetName (const juce::Uuid& setId)
{
    return controlSetLibrary != nullptr ? controlSetLibrary->GetControlSetName (setId) : juce::String();
}

void CMainInterface::AddControlSet (CControlSet* controlSet, bool replace, bool save)
{
    // The caller gives up the set on both paths: with no library to hand it to, it is deleted
    // here, so the pointer must not be used or deleted after the call.
    if (controlSetLibrary != nullptr)
        controlSetLibrary->AddControlSet (controlSet, replace, save);
    else
        delete controlSet;
}

void CMainInterface::InsertControlSet (const juce::String& setName, juce::Point<int> position)
{
    if (controlSetLibrary != nullptr)
        controlSetLibrary->InsertControlSet (setName, position);
}

void CMainInterface::DeleteControlSet (const juce::Uuid& setId)
{
    if (controlSetLibrary != nullptr)
        controlSetLibrary->DeleteControlSet (setId);
}

void CMainInterface::RenameControlSet (const juce::Uuid& setId, const juce::String& newName)
{
    if (controlSetLibrary != nullptr)
        controlSetLibrary->RenameControlSet (setId, newName);
}
