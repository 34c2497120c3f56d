#pragma once

#include "debugger/TClassDebugInfo.h"
#include "debugger/TDebugLocation.h"

// The debugger's connection to the debugged Java virtual machine. What stands
// here is its class cache, which the code editor's browse info reads: the
// records of the classes loaded in the virtual machine and of the library
// classes read from the browse-info file, guarded by the connection's lock.
class CDebugComm
{
public:
    CDebugComm() = default;
    virtual ~CDebugComm() = default;

    // The first present record whose signature equals the text exactly,
    // searched in `classInfos`, then in `libraryClassInfos`; null for an
    // empty text or when none matches. Takes the lock for the search, but the
    // record is only safe to read while the caller holds it too.
    TClassDebugInfo* FindClassInfo (const juce::String& signature) const;

    // Asks the virtual machine for the class object of a loaded reference
    // type (ReferenceType.ClassObject) and waits for the reply; true with
    // `classID` set when it came. Without a connected virtual machine there is
    // no reply.
    virtual bool RequestClassObject (TJdwpID referenceTypeID, TJdwpID& classID);

    // Guards the class tables; re-entrant. Take it with CAutoCriticalSection.
    juce::CriticalSection commLock;

    // Classes loaded in the debugged virtual machine; entries may be null.
    juce::OwnedArray<TClassDebugInfo> classInfos;

    // Library classes, searched after `classInfos`; entries may be null.
    juce::OwnedArray<TClassDebugInfo> libraryClassInfos;

    // Set once the library browse-info file has been read.
    std::atomic<bool> bJavaBrowseInfoLoaded { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDebugComm)
};

// The class object of a reference type: false when the debugger or the id is
// missing, the id is null or the virtual machine gives no answer.
bool GetClassIDFromReferenceTypeID (CDebugComm* debugger, const TJdwpID* referenceTypeID, TJdwpID& classID);
