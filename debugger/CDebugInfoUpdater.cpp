// The class information of the debugged program for the editor's type
// knowledge: starting from the module's main class, its fields, methods and
// their locals, following the types of those variables four levels deep and
// the superclass chain.

#include "debugger/CDebugInfoUpdater.h"

#include "services/CGlobalsServer.h"
#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"
#include "debugger/CDebugComm.h"

namespace
{
    // Classes of these packages are library classes: they are kept over
    // passes and never asked for again.
    const char* const libraryPrefixes[] = { "Ljava/", "Lombrix/controllers", "Lombrix/core", "Lombrix/sources",
                                            "Lombrix/utility", "Lombrix/processors", "Lombrix/effects" };

    constexpr int maxVariableDepth = 4;
    constexpr int restartWaitMs = 500;
    constexpr int restartStepMs = 25;

    bool IsLibraryClass (const juce::String& signature)
    {
        for (auto* prefix : libraryPrefixes)
            if (signature.startsWith (prefix))
                return true;
        return false;
    }

    bool HoldsSignature (const juce::OwnedArray<TClassDebugInfo>& records, const juce::String& signature)
    {
        for (auto* record : records)
            if (record != nullptr && record->signature == signature)
                return true;
        return false;
    }
}

CDebugInfoUpdater::CDebugInfoUpdater (CDebugComm& ownerToUse)
    : juce::Thread ("debugInfoUpdater"), owner (ownerToUse)
{
}

CDebugInfoUpdater::~CDebugInfoUpdater()
{
    stopThread (2000);
}

void CDebugInfoUpdater::run()
{
    owner.UpdateBrowseInfo();
}

//==============================================================================
void CDebugComm::UpdateDebugBrowseInfo()
{
    if (shuttingDown)
        return;
    if (auto* server = GetGlobalsServer(); server != nullptr && server->IsTestClientRunning())
        return;

    if (updater->isThreadRunning())
    {
        stopUpdater = true;
        for (int waited = 0; updater->isThreadRunning() && waited < restartWaitMs; waited += restartStepMs)
            juce::Thread::sleep (restartStepMs);
    }
    if (updater->isThreadRunning())
    {
        // The old pass ends at its next check; the next call starts anew.
        LogLine ("UpdateDebugBrowseInfo: couldn't kill previous thread");
        return;
    }
    stopUpdater = false;
    updater->startThread();
}

void CDebugComm::StopUpdater (int timeoutMs)
{
    stopUpdater = true;
    if (! updater->stopThread (timeoutMs))
        LogLine ("StopUpdater: the browse info pass did not end");
}

bool CDebugComm::IsUpdaterRunning() const
{
    return updater->isThreadRunning();
}

bool CDebugComm::UpdateBrowseInfo()
{
    const auto started = juce::Time::getMillisecondCounter();
    auto* server = GetGlobalsServer();
    const auto mainClass = server != nullptr ? server->GetMainSourceClassSignature() : juce::String();
    if (mainClass.isEmpty())
        return false;

    juce::OwnedArray<TClassDebugInfo> built;
    const bool result = BuildClassInfo (mainClass, built);
    if (stopUpdater)
        return false;

    {
        // The tables change only here, whole, under the lock every reader of
        // their records holds.
        CAutoCriticalSection hold (&commLock, {}, 60000);
        const int libraryBefore = libraryClassInfos.size();
        for (int i = classInfos.size(); --i >= 0;)
            classInfos.remove (i);
        while (! built.isEmpty())
        {
            auto* record = built.removeAndReturn (0);
            if (IsLibraryClass (record->signature))
            {
                libraryClassInfos.add (record);
                LogLine ("added " + record->signature + " to perm browse info array");
            }
            else
            {
                classInfos.add (record);
            }
        }
        LogLine ("<debug> UpdateBrowseInfo took " + juce::String (juce::Time::getMillisecondCounter() - started)
                 + " ms for " + juce::String (classInfos.size()) + " local classes and "
                 + juce::String (libraryClassInfos.size() - libraryBefore) + " perm classes");
        sendActionMessage ("debugger browse info updated");
    }
    return result;
}

void CDebugComm::AddMethodEntries (TClassDebugInfo& record, bool followLocals, juce::OwnedArray<TClassDebugInfo>& built,
                                   int depth)
{
    for (auto& method : GetMethodInfoForClass (record.classID))
    {
        if (stopUpdater)
            return;
        auto* entry = record.methods.add (new TMethodEntry());
        entry->methodInfo = method;
        TDebugLocation location;
        location.classID = record.classID;
        location.methodID = method.methodID;
        // The argument words tell the call tooltip which locals are the
        // method's parameters.
        GetLocalVariables (location, entry->localVariables.variables, false,
                           &entry->localVariables.wordsInFrameUsedByArguments);
        if (followLocals)
            for (auto* local : entry->localVariables.variables)
                AddVariableClassInfo (local, built, depth);
    }
}

bool CDebugComm::BuildClassInfo (const juce::String& signature, juce::OwnedArray<TClassDebugInfo>& built)
{
    TLoadedClass loaded;
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        bool found = false;
        for (auto* candidate : loadedClasses)
            if (candidate != nullptr && candidate->signature == signature)
            {
                loaded = *candidate;
                found = true;
                break;
            }
        if (! found)
            return false;
    }

    auto record = std::make_unique<TClassDebugInfo>();
    record->signature = signature;
    record->classID = loaded.typeID;
    GetVariablesForClass (record->classID, record->memberVariables, false, 1);
    AddMethodEntries (*record, true, built, 0);
    if (stopUpdater)
        return false;

    auto* kept = built.add (record.release());
    for (auto* member : kept->memberVariables)
    {
        if (stopUpdater)
            break;
        AddVariableClassInfo (member, built, 0);
    }
    if (stopUpdater)
        return false;
    AddSuperclassInfo (kept->classID, *kept);
    return true;
}

void CDebugComm::AddVariableClassInfo (CJavaVariable* variable, juce::OwnedArray<TClassDebugInfo>& built, int depth)
{
    if (variable == nullptr || ! variable->jniName.startsWithChar ('L') || depth >= maxVariableDepth)
        return;
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        if (HoldsSignature (built, variable->jniName) || HoldsSignature (libraryClassInfos, variable->jniName))
            return;
    }

    auto record = std::make_unique<TClassDebugInfo>();
    record->signature = variable->jniName;
    record->classID = variable->referenceTypeID;
    GetVariablesForClass (record->classID, record->memberVariables, false, 1);
    AddMethodEntries (*record, false, built, depth);
    if (stopUpdater)
        return;

    auto* kept = built.add (record.release());
    for (auto* member : kept->memberVariables)
    {
        if (stopUpdater)
            return;
        AddVariableClassInfo (member, built, depth + 1);
    }
    if (! stopUpdater)
        AddSuperclassInfo (kept->classID, *kept);
}

void CDebugComm::AddSuperclassInfo (const TJdwpID& classID, TClassDebugInfo& record)
{
    TJdwpID current = classID;
    for (;;)
    {
        if (stopUpdater || ! HasNonObjectSuperclass (current))
            return;
        TJdwpID superclassID = 0;
        juce::String superSignature;
        if (! GetSuperClassInfo (current, superclassID, superSignature) || superclassID == current)
            return;

        bool fromLibrary = false;
        {
            CAutoCriticalSection hold (&commLock, {}, 60000);
            for (auto* library : libraryClassInfos)
                if (library != nullptr && library->signature == superSignature)
                {
                    for (auto* method : library->methods)
                        if (method != nullptr)
                            record.methods.add (new TMethodEntry (*method));
                    for (auto* member : library->memberVariables)
                        if (member != nullptr)
                            record.memberVariables.add (new CJavaVariable())->CopyFrom (*member);
                    fromLibrary = true;
                    break;
                }
        }
        if (! fromLibrary)
        {
            TClassDebugInfo inherited;
            inherited.classID = superclassID;
            juce::OwnedArray<TClassDebugInfo> unused;
            AddMethodEntries (inherited, false, unused, 0);
            while (! inherited.methods.isEmpty())
                record.methods.add (inherited.methods.removeAndReturn (0));
        }
        current = superclassID;
    }
}
