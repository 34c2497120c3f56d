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
