/*
 * Asks the debugged Java virtual machine about arrays, strings, threads, classes and code
 * locations over JDWP, and turns the answers into values and display text. The requests go through
 * QueryExchange, which sends a command, waits for its reply and checks the error code under
 * commLock; QueryAboutID wraps it for commands whose body is a single ID. The callers then read
 * the reply piece by piece in protocol order, as each read starts where the last one ended.
 * ResolveLocation turns raw IDs into class, method and line, and feeds both call stacks and stop
 * messages. The threads list, the objectTypes table and libraryClassInfos are shared and used here
 * under the same lock.
 */
#include "debugger/CDebugComm.h"

#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"
#include "debugger/JdwpValueText.h"
#include "ui/helpers/JavaSignatureText.h"

namespace
{
    // FillStringOrEnumText and HasNonObjectSuperclass compare these with whole signatures, so the
    // leading L and the closing semicolon must stay.
    const juce::String objectSignature ("Ljava/lang/Object;"), stringSignature ("Ljava/lang/String;"),
        enumSignature ("Ljava/lang/Enum;");

    // Array values are asked for in pieces of this many, each in its own
    // exchange, so that a huge array does not hold the connection for long.
    constexpr int arrayChunkSize = 1000;
}

//==============================================================================
bool CDebugComm::QueryExchange (TJdwpCommand& command, TJdwpMessage& reply, int replyKind, const TQueryTexts& texts,
                                int waitMs)
{
    // Held from the send until the reply is in, so that no other thread's exchange comes between
    // the two. Callers such as GetArrayValues already hold it here, so the lock must let its own
    // thread in again.
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // Callers look at the reply even after a failure: RetrieveValues tests its size,
    // GetLocalVariables its error code. Nothing of an earlier exchange may remain in it.
    reply.Reset();
    if (! isThreadRunning() || ! IsAttached() || ! SendMessage (command, replyKind, {}, 1500))
    {
        // An empty text in the set silences that one log line; GetClassObjectReflectedType uses
        // this for failed sends, GetLocalVariables for error replies.
        if (texts.sendFailed.isNotEmpty())
            LogLine (texts.sendFailed);
        return false;
    }
    if (! WaitForReply (reply, command.GetID(), waitMs) || reply.GetSize() < jdwpHeaderSize)
    {
        LogLine (texts.noReply);
        // Reported to the user only while the connection stands, so that a detach during the wait
        // is not shown as a slow answer.
        if (IsAttached())
            PostOutputPaneMessage ("Debugger: " + texts.noReply + " within " + juce::String (waitMs) + " ms");
        return false;
    }
    if (reply.GetErrorCode() != 0)
    {
        if (texts.error.isNotEmpty())
            LogJdwpError (reply.GetErrorCode(), texts.error);
        return false;
    }
    return true;
}

// Sends a command whose whole body is one ID. A null ID is refused before anything is sent and
// without a log line, so callers may pass an unset ID and simply get false.
bool CDebugComm::QueryAboutID (int commandSet, int command, const TJdwpID& id, TJdwpIDKind kind, TJdwpMessage& reply,
                               int replyKind, const TQueryTexts& texts)
{
    if (IsNullJdwpID (&id, kind))
        return false;
    TJdwpCommand packet (commandSet, command);
    packet.WriteID (id, kind);
    return QueryExchange (packet, reply, replyKind, texts);
}

// Handles what has already arrived without waiting for more: a wait of 0 ends the loop as soon as
// no message is ready. Long walks over fields call this between exchanges so that events do not
// pile up.
void CDebugComm::DrainIncomingMessages()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpMessage message;
    while (ReadNextMessage (message, 0))
        ProcessMessage (message);
}

//==============================================================================
bool CDebugComm::GetNumElementsInArray (const TJdwpID& arrayID, int& length)
{
    // Set first, so that a caller that goes on after a false return sees an empty array.
    length = 0;
    TJdwpMessage reply;
    if (! QueryAboutID (13, 1, arrayID, TJdwpIDKind::object, reply, ltGetArrayValues,
                        { "SendMessage for GetNumElementsInArray failed", "GetNumElementsInArray: no reply",
                          "GetNumElementsInArray" }))
        return false;

    juce::int32 value = 0;
    if (! reply.ReadInt (value))
    {
        LogLine ("GetNumElementsInArray: invalid reply length");
        return false;
    }
    length = value;
    return true;
}

// Reads count elements from firstIndex on; a negative count means all up to the end. True does not
// promise count values, because a value that cannot be read ends its piece early, so callers must
// go by values.size().
bool CDebugComm::GetArrayValues (const TJdwpID& arrayID, TTaggedValueList& values, int count, int firstIndex)
{
    values.clearQuick();
    if (IsNullJdwpID (&arrayID, TJdwpIDKind::object))
        return false;

    if (count < 0)
    {
        int length = 0;
        if (! GetNumElementsInArray (arrayID, length))
        {
            LogLine ("GetArrayValues failed, couldn't retrieve array size");
            return false;
        }
        if (length < 1)
        {
            LogLine ("GetArrayValues returning, array size 0");
            return true;
        }
        // With length 10 and firstIndex 4 this gives 6. A firstIndex at or past the end gives zero
        // or less, the loop below does not run, and the result is an empty list and true.
        count = length - firstIndex;
    }

    // For 2500 elements from index 0 the rounds ask for 1000 at 0, 1000 at 1000 and 500 at 2000;
    // remaining then drops to -500 and ends the loop.
    for (int remaining = count, first = firstIndex; remaining > 0; remaining -= arrayChunkSize, first += arrayChunkSize)
    {
        const int chunk = juce::jmin (remaining, arrayChunkSize);
        TJdwpCommand command (13, 2);
        command.WriteID (arrayID, TJdwpIDKind::object);
        command.WriteInt (first);
        command.WriteInt (chunk);

        // Taken afresh in each round and released at its end, which lets other threads in between
        // two pieces unless the caller holds the lock itself.
        CAutoCriticalSection hold (&commLock, {}, 60000);
        TJdwpMessage reply;
        if (! QueryExchange (command, reply, ltGetArrayValues,
                             { "SendMessage for GetArrayValues failed", "GetArrayValues: no reply", "GetArrayValues" }))
            return false;

        juce::uint8 regionTag = 0;
        juce::int32 valueCount = 0;
        if (! reply.ReadByte (regionTag) || ! reply.ReadInt (valueCount))
        {
            LogLine ("GetArrayValues: reply too short for the region's tag and count");
            return false;
        }

        // A primitive region sends bare payloads; any other region tags each value.
        const bool untagged = IsPrimitiveValueType (JdwpTagToValueType (regionTag));
        for (int i = 0; i < valueCount; ++i)
        {
            TTaggedValue value;
            // For an int[] this is final, as the tag comes once for the whole region. For an
            // Object[] the next read replaces it, since one element may be a string and the next
            // an array.
            value.tag = regionTag;
            if (! untagged && ! reply.ReadByte (value.tag))
                break;
            if (! ReadValue (reply, value.tag, value.valueText, value.valueType, &value.objectID))
                break;
            values.add (value);
        }
    }
    return true;
}

// FillStringOrEnumText puts quotes around the text only on a true return, so an empty Java string
// shows as two quotes while a failed read changes nothing.
bool CDebugComm::GetValueOfStringObject (const TJdwpID& stringID, juce::String& text)
{
    text.clear();
    TJdwpMessage reply;
    if (! QueryAboutID (10, 1, stringID, TJdwpIDKind::object, reply, ltRemoveBreakpoint,
                        { "SendMessage for get string value failed", "GetValueOfStringObject: no reply",
                          "GetValueOfStringObject" }))
        return false;
    return reply.ReadString (text);
}

// True means the virtual machine answered, not that there is a name; DescribeStop therefore also
// tests for an empty one.
bool CDebugComm::GetThreadName (const TJdwpID& threadID, juce::String& name)
{
    name.clear();
    TJdwpMessage reply;
    if (! QueryAboutID (11, 1, threadID, TJdwpIDKind::object, reply, ltGetThreadName,
                        { "GetThreadName SendMessage failed", "Get thread name: no reply received", "Get thread name" }))
        return false;

    // A reply too short for its string still counts as answered: the thread
    // is then simply left out of the lists for want of a name.
    if (! reply.ReadString (name))
        name.clear();
    return true;
}

// An object keeps its class for life, so the type is asked for once per object ID and then taken
// from objectTypes. The lock covers the table as well as the exchange. On failure referenceTypeID
// keeps the value it had.
bool CDebugComm::GetReferenceIDFromObjectID (const TJdwpID& objectID, TJdwpID& referenceTypeID)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    if (const auto known = objectTypes.find (objectID); known != objectTypes.end())
    {
        referenceTypeID = known->second;
        return true;
    }
    TJdwpMessage reply;
    if (! QueryAboutID (9, 1, objectID, TJdwpIDKind::object, reply, ltGetReferenceType,
                        { "GetReferenceIDFromObjectID: SendMessage failed", "GetReferenceIDFromObjectID: read reply failed",
                          "GetReferenceIDFromObjectID: reply error" }))
        return false;

    TJdwpID found = 0;
    // One byte ahead of the ID tells class, interface and array apart; it is not needed here.
    if (! reply.Skip (1) || ! reply.ReadID (found, TJdwpIDKind::referenceType))
    {
        LogLine ("GetReferenceIDFromObjectID: reply invalid size");
        return false;
    }
    referenceTypeID = found;
    // Each stop brings new objects (a string built in a loop); a long session
    // starts the table afresh now and then.
    if (objectTypes.size() >= 20000)
        objectTypes.clear();
    // Only complete answers are stored, so a query that failed is sent again next time.
    objectTypes[objectID] = found;
    return true;
}

// A reference type ID and the object ID of its java.lang.Class instance are different kinds of ID,
// possibly of different widths; hence the ID is written as one kind and read back as the other.
bool CDebugComm::GetClassIDFromReferenceTypeID (const TJdwpID& referenceTypeID, TJdwpID& classObjectID)
{
    TJdwpMessage reply;
    if (! QueryAboutID (2, 11, referenceTypeID, TJdwpIDKind::referenceType, reply, ltGetClassObject,
                        { "GetClassIDFromReferenceTypeID: SendMessage failed",
                          "GetClassIDFromReferenceTypeID: read reply failed",
                          "GetClassIDFromReferenceTypeID reply error" }))
        return false;

    TJdwpID found = 0;
    if (! reply.ReadID (found, TJdwpIDKind::object))
    {
        LogLine ("GetClassIDFromReferenceTypeID: reply invalid size");
        return false;
    }
    classObjectID = found;
    LogLine ("GetClassIDFromReferenceTypeID: refType " + FormatJdwpID (&referenceTypeID) + " returns class type "
             + FormatJdwpID (&classObjectID));
    return true;
}

// Looks a type up by its JNI signature among the loaded classes. When none matches, the count is 0
// and the result is still true with referenceTypeID untouched, so callers must set it to 0
// beforehand and test it afterwards.
bool CDebugComm::GetClassObjectReflectedType (const juce::String& signature, TJdwpID& referenceTypeID)
{
    TJdwpCommand command (1, 2);
    if (signature.isNotEmpty())
        command.WriteString (signature);

    TJdwpMessage reply;
    if (! QueryExchange (command, reply, ltClassesBySignature,
                         { {}, "GetClassObjectReflectedType: read reply failed", "GetClassObjectReflectedType: reply error" }))
        return false;

    juce::int32 count = 0;
    if (! reply.ReadInt (count))
    {
        LogLine ("GetClassObjectReflectedType: replay invalid size");
        return false;
    }

    // With several classes of the name (several loaders) the last one stays.
    for (int i = 0; i < count; ++i)
    {
        TJdwpID found = 0;
        if (! reply.Skip (1) || ! reply.ReadID (found, TJdwpIDKind::referenceType))
            break;
        // Taken before the four status bytes are skipped, so an entry cut off after its ID still
        // counts.
        referenceTypeID = found;
        if (! reply.Skip (4))
            break;
    }
    return true;
}

// For java.lang.Object the call succeeds with a null superclass and an empty signature. Callers
// that climb the chain must test the signature, not just the return value.
bool CDebugComm::GetSuperClassInfo (const TJdwpID& classID, TJdwpID& superclassID, juce::String& superclassSignature)
{
    superclassSignature.clear();
    TJdwpMessage reply;
    if (! QueryAboutID (3, 1, classID, TJdwpIDKind::referenceType, reply, ltGetSuperClass,
                        { "GetSuperClassInfo: SendMessage failed", "GetSuperClassInfo: ReadMessage failed",
                          "GetSuperClassInfo: reply error" }))
        return false;

    TJdwpID found = 0;
    if (! reply.ReadID (found, TJdwpIDKind::referenceType))
    {
        LogLine ("GetSuperClassInfo: reply too small");
        return false;
    }
    superclassID = found;
    superclassSignature = GetClassSignature (superclassID);
    return true;
}

// True for java.lang.Integer, whose superclass is java.lang.Number; false for java.lang.String,
// which extends Object directly, and for Object itself. A failed query also gives false.
bool CDebugComm::HasNonObjectSuperclass (const TJdwpID& classID)
{
    if (IsNullJdwpID (&classID, TJdwpIDKind::referenceType))
        return false;

    TJdwpID superclassID = 0;
    juce::String signature;
    return GetSuperClassInfo (classID, superclassID, signature)
           && ! IsNullJdwpID (&superclassID, TJdwpIDKind::referenceType) && signature.isNotEmpty()
           && signature != objectSignature;
}

//==============================================================================
void CDebugComm::FillStringOrEnumText (CJavaVariable& variable)
{
    // The characters are no part of the object's value in a reply and need an exchange of their
    // own. A null string has a null ID, which is refused, so its text and flag stay as they are.
    if (variable.jniName == stringSignature)
    {
        juce::String text;
        if (GetValueOfStringObject (variable.objectID, text))
        {
            variable.valueText = "\"" + text + "\"";
            variable.bValueCurrent = true;
        }
        return;
    }

    // The name and ordinal of an enum constant are fields of java.lang.Enum, so the superclass
    // part must already hold its values; callers read them first. Without them the text comes out
    // empty and the old one is kept.
    if (variable.superVariable != nullptr && variable.superVariable->jniName == enumSignature)
    {
        const auto text = BuildEnumValueText (*variable.superVariable);
        if (text.isNotEmpty())
            variable.valueText = text;
    }
}

// The result tells how far the lookup came: 0 no class, 1 class only, 2 class and method, 3 a line
// as well. What was not found stays empty, or -1 for the line.
int CDebugComm::ResolveLocation (const TDebugLocation& location, juce::String& className, juce::String& methodName,
                                 int& line, bool translate)
{
    className.clear();
    methodName.clear();
    line = -1;

    className = GetClassSignature (location.classID);
    if (className.isEmpty())
        return 0;
    if (translate)
        className = JniTypeSignatureToJavaName (className);

    // A copy that must live until the end of the function, because method points into it.
    const auto methods = GetMethodInfoForClass (location.classID);
    const TMethodInfo* method = nullptr;
    for (const auto& candidate : methods)
        if (SameJdwpID (candidate.methodID, location.methodID, TJdwpIDKind::method))
        {
            method = &candidate;
            break;
        }
    if (method == nullptr)
        return 1;

    methodName = method->methodName;
    const auto table = GetLineInfoForMethod (location.classID, *method);
    // The line is that of the last entry at or before the code index; adding
    // the code-index distance to a line number would mix two units.
    line = LineForCodeIndex (table.lines, location.codeIndex);
    return line < 0 ? 2 : 3;
}

juce::String CDebugComm::GetLocationText (const TStackFrame& frame)
{
    juce::String className, methodName;
    int line = -1;
    switch (ResolveLocation (frame.location, className, methodName, line, true))
    {
        case 0:  return "[unknown]";
        case 1:  return className;
        case 2:  return className + "." + methodName;
        default: break;
    }
    return juce::String ("%module%.%method%, line %line%")
        .replace ("%module%", className)
        .replace ("%method%", methodName)
        .replace ("%line%", juce::String (line));
}

juce::String CDebugComm::DescribeStop (const TDebugLocation& location)
{
    TStackFrame frame;
    frame.location = location;
    const auto place = GetLocationText (frame);
    juce::String name;
    // The thread ID is tested for null and for -1 first, so the name is asked for only when there
    // is a thread to ask about.
    if (IsNullJdwpID (&location.threadID, TJdwpIDKind::object) || location.threadID == (TJdwpID) -1
        || ! GetThreadName (location.threadID, name) || name.isEmpty())
        return place;
    return "\"thread=" + name + "\", " + place;
}

//==============================================================================
bool CDebugComm::ProcessCallStackReply (TJdwpMessage& reply, const TJdwpID& threadID, TCallStack* callStack)
{
    CScopeTimer timing ("ProcessCallStackReply took", -1);
    CAutoCriticalSection hold (&commLock, "ProcessCallStackReply", 2000);
    // Without a target the stack is filed under the listed thread with this ID; if the list has no
    // such thread, nothing is decoded.
    if (callStack == nullptr)
    {
        for (auto* entry : threads)
            if (entry != nullptr && ! IsNullJdwpID (&entry->threadID, TJdwpIDKind::object)
                && SameJdwpID (entry->threadID, threadID, TJdwpIDKind::object))
            {
                callStack = &entry->callStack;
                break;
            }
        if (callStack == nullptr)
            return false;
    }

    callStack->Clear();
    callStack->threadID = threadID;

    juce::int32 frameCount = 0;
    if (! reply.ReadInt (frameCount))
    {
        LogLine ("GetCallStack: invalid reply size");
        return false;
    }

    for (int i = 0; i < frameCount; ++i)
    {
        auto frame = std::make_unique<TStackFrame>();
        // The frame belongs to the unique_ptr until both parts are read, so a frame cut short is
        // freed and those before it stay.
        if (! reply.ReadID (frame->frameID, TJdwpIDKind::frame) || ! reply.ReadLocation (frame->location))
            break;
        // The location in the reply carries no thread, yet GetValuesOfLocalVariables refuses a
        // location without one.
        frame->location.threadID = threadID;
        frame->locationText = GetLocationText (*frame);
        callStack->frames.add (frame.release());
    }
    callStack->bValid = true;
    return true;
}

bool CDebugComm::UpdateThreadCallStack (const TDebugLocation& location)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // The list is rebuilt from nothing, so no pointer to an earlier entry or its call stack may be
    // kept across this call.
    threads.DeleteAll();
    const bool listed = GetThreadIDs (threads, false);
    if (threads.isEmpty())
        return listed;

    // Only the stopped thread gets its call stack here, at most 100 deep as passed on; false if
    // the new list lacks that thread.
    for (auto* entry : threads)
        if (entry != nullptr && ! IsNullJdwpID (&entry->threadID, TJdwpIDKind::object)
            && SameJdwpID (entry->threadID, location.threadID, TJdwpIDKind::object))
            return GetCallStack (entry->threadID, entry->callStack, 100);
    return false;
}

//==============================================================================
void CDebugComm::AddLibraryClassInfo (const juce::String& signature, const juce::ValueTree& apiTree,
                                      const juce::ValueTree* extraApiTree)
{
    auto record = std::make_unique<TClassDebugInfo>();
    record->signature = signature;

    // Both tables share one row layout and end up in one record, the extra one after the main one.
    for (const auto* tree : { &apiTree, extraApiTree })
    {
        if (tree == nullptr)
            continue;
        for (const auto& row : *tree)
        {
            const auto functionName = row.getProperty ("function name").toString();
            const auto fullSignature = row.getProperty ("full signature").toString();
            if (functionName.isEmpty() || fullSignature.isEmpty())
                continue;

            const auto returnType = row.getProperty ("return type").toString();
            auto* entry = record->methods.add (new TMethodEntry());
            entry->methodInfo.methodName = functionName;
            // A return type of int and a full signature of length() become "int length()".
            entry->signature = returnType.isEmpty() ? fullSignature : returnType + " " + fullSignature;
        }
    }

    // The record is finished by now, so the lock is held just for the append.
    CAutoCriticalSection hold (&commLock, {}, 60000);
    libraryClassInfos.add (record.release());
}

// The first ID comes by value so that a caller may pass one variable for both: the called method
// stores its result before it logs the ID it was given.
bool CDebugComm::RequestClassObject (TJdwpID referenceTypeID, TJdwpID& classID)
{
    return GetClassIDFromReferenceTypeID (referenceTypeID, classID);
}
