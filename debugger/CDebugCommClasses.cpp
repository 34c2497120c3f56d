#include "debugger/CDebugComm.h"

#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"

int CDebugComm::GetAllClassIDs()
{
    ClearLoadedClasses();
    if (JdwpIDSizes.referenceTypeIDSize == 0)
        return 0;

    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (1, 3, 0);
    TJdwpMessage reply;
    if (! SendAndWait (command, reply, ltGetClassIDs, "GetAllClassIDs", 2000, {},
                       { nullptr, "GetAllClassIDs: send message falied" }))
        return 0;

    juce::int32 count = 0;
    if (! reply.ReadInt (count))
    {
        LogLine ("GetAllClassIDs: invalid buffer size");
        return 0;
    }

    for (juce::int32 i = 0; i < count; ++i)
    {
        juce::uint8 tag = 0;
        auto record = std::make_unique<TLoadedClass>();
        if (! reply.ReadByte (tag) || ! reply.ReadID (record->typeID, TJdwpIDKind::referenceType)
            || ! reply.ReadString (record->signature) || ! reply.ReadInt (record->status))
            break;

        AddLoadedClass (tag, std::move (record));
    }
    return loadedClasses.size() + loadedInterfaces.size() + loadedArrayTypes.size();
}

bool CDebugComm::AddLoadedClass (juce::uint8 typeTag, std::unique_ptr<TLoadedClass> record, bool announced)
{
    if (record == nullptr)
        return false;
    CAutoCriticalSection hold (&commLock, {}, 60000);
    auto& list = typeTag == 3 ? loadedArrayTypes : typeTag == 2 ? loadedInterfaces : loadedClasses;
    int firstOfSignature = -1;
    for (int i = 0; i < list.size(); ++i)
    {
        const auto* known = list.getUnchecked (i);
        if (known == nullptr)
            continue;
        if (SameJdwpID (known->typeID, record->typeID, TJdwpIDKind::referenceType))
            return false;
        if (firstOfSignature < 0 && known->signature == record->signature)
            firstOfSignature = i;
    }
    // The lookups by signature take the first: the class just prepared is
    // the definition now in use, not the one it replaces.
    if (announced && firstOfSignature >= 0)
        list.insert (firstOfSignature, record.release());
    else
        list.add (record.release());
    return true;
}

void CDebugComm::ClearLoadedClasses()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    loadedClasses.clear();
    loadedInterfaces.clear();
    loadedArrayTypes.clear();
}

juce::String CDebugComm::GetClassSignature (const TJdwpID& classID) const
{
    const juce::ScopedLock hold (commLock);
    for (auto* record : loadedClasses)
        if (record != nullptr && SameJdwpID (record->typeID, classID, TJdwpIDKind::referenceType))
            return record->signature;
    return {};
}

bool CDebugComm::FindLoadedClass (const juce::String& signature, TLoadedClass& found) const
{
    const juce::ScopedLock hold (commLock);
    for (auto* record : loadedClasses)
        if (record != nullptr && record->signature == signature)
        {
            found = *record;
            return true;
        }
    return false;
}

juce::Array<TMethodInfo> CDebugComm::GetMethodInfoForClass (const TJdwpID& classID)
{
    if (IsNullJdwpID (&classID, TJdwpIDKind::referenceType))
        return {};

    CAutoCriticalSection hold (&commLock, "GetMethodInfoForClass", 2000);
    if (auto cached = methodCache.find (classID); cached != methodCache.end())
        return cached->second;

    TJdwpCommand command (2, 5);
    command.WriteID (classID, TJdwpIDKind::referenceType);
    TJdwpMessage reply;
    if (! SendAndWait (command, reply, ltGetMethodInfo, "GetMethodInfoForClass", 2000, "GetMethodForClass error:"))
        return {};

    juce::Array<TMethodInfo> methods;
    juce::int32 count = 0;
    reply.ReadInt (count);
    for (juce::int32 i = 0; i < count; ++i)
    {
        TMethodInfo method;
        if (! reply.ReadID (method.methodID, TJdwpIDKind::method) || ! reply.ReadString (method.methodName)
            || ! reply.ReadString (method.jniSignature) || ! reply.ReadInt (method.flags))
            break;
        methods.add (method);
    }
    methodCache[classID] = methods;
    return methods;
}

TMethodLineNumberInfo CDebugComm::GetLineInfoForMethod (const TJdwpID& classID, const TMethodInfo& method)
{
    TMethodLineNumberInfo result;
    if (IsNullJdwpID (&classID, TJdwpIDKind::referenceType) || IsNullJdwpID (&method.methodID, TJdwpIDKind::method))
    {
        LogLine ("GetLineInfoForMethod: class or method ID null or zero");
        return result;
    }

    CAutoCriticalSection hold (&commLock, "GetLineNumberInfoForMethod", 2000);
    const auto key = std::make_pair (classID, method.methodID);
    if (auto cached = lineTableCache.find (key); cached != lineTableCache.end())
        return cached->second;

    TJdwpCommand command (6, 1);
    command.WriteID (classID, TJdwpIDKind::referenceType);
    command.WriteID (method.methodID, TJdwpIDKind::method);
    TJdwpMessage reply;
    if (! SendAndWait (command, reply, ltGetLineNumberInfo, "GetLineInfoForMethod", 2000,
                      "GetLineNumberInfoForClass error:",
                      { "GetLineInfoForMethod: send request failed", "GetLineInfoForMethod: reply didn't arrive" }))
    {
        // Native and abstract methods have no table; that answer holds for
        // the session.
        if (reply.GetErrorCode() == 101)
            lineTableCache[key] = result;
        return result;
    }

    juce::int32 count = 0;
    if (! reply.ReadLong (result.lowestValidCodeIndex))
    {
        LogLine ("GetLineInfoForMethod: data too small for lowestValidCodeIndex");
        return result;
    }
    if (! reply.ReadLong (result.highestValidCodeIndex))
    {
        LogLine ("GetLineInfoForMethod: data too small for highestValidCodeIndex");
        return result;
    }
    if (! reply.ReadInt (count))
    {
        LogLine ("GetLineInfoForMethod: data too small to read entries count");
        return result;
    }
    for (juce::int32 i = 0; i < count; ++i)
    {
        TLineInfo line;
        if (! reply.ReadLong (line.lineCodeIndex) || ! reply.ReadInt (line.lineNumber))
            break;
        result.lines.add (line);
    }
    lineTableCache[key] = result;
    return result;
}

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
