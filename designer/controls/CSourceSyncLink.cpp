/*
 * Passes each call on unchanged to the services object given at construction and keeps no state
 * between calls; the pointer is tested on each call.
 */
#include "designer/controls/CSourceSyncLink.h"
#include "services/CGlobalsServer.h"

void CServicesSourceSyncLink::AdjustSourceUpdateLock (bool release, const juce::String& reason)
{
    if (server != nullptr)
        server->AdjustSourceUpdateLock (release, reason);
}

void CServicesSourceSyncLink::EndCodeUpdateBatch (const juce::String& reason)
{
    if (server != nullptr)
        server->EndCodeUpdateBatch (reason);
}

int CServicesSourceSyncLink::GetSourceUpdateLockCount()
{
    return server != nullptr ? server->GetSourceUpdateLockCount() : 0;
}

int CServicesSourceSyncLink::GetControlSourceLine (CEditableControl* control, const juce::String& tag)
{
    return server != nullptr ? server->GetControlSourceLine (control, tag) : -1;
}

juce::String CServicesSourceSyncLink::GetIndentForLevel (int level)
{
    return server != nullptr ? server->GetIndentForLevel (level) : juce::String ("\t");
}
