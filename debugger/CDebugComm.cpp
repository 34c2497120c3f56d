#include "debugger/CDebugComm.h"

TClassDebugInfo* CDebugComm::FindClassInfo (const juce::String& signature) const
{
    if (signature.isEmpty())
        return nullptr;

    const juce::ScopedLock hold (commLock);
    for (auto* table : { &classInfos, &libraryClassInfos })
        for (auto* record : *table)
            if (record != nullptr && record->signature == signature)
                return record;
    return nullptr;
}

bool CDebugComm::RequestClassObject (TJdwpID, TJdwpID&)
{
    return false;
}

bool GetClassIDFromReferenceTypeID (CDebugComm* debugger, const TJdwpID* referenceTypeID, TJdwpID& classID)
{
    if (debugger == nullptr || referenceTypeID == nullptr || *referenceTypeID == 0)
        return false;

    return debugger->RequestClassObject (*referenceTypeID, classID);
}
