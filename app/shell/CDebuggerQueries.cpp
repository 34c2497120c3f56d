/*
 * Answers the debugger views' questions by checking their pointers, turning raw id bytes into ids
 * and passing the request to the shared debug connection. Null arguments give false, 0, null or an
 * empty string instead of reaching the connection. Questions about source tabs first resolve the
 * tab's class to a reference type, which is stored in the tab itself, as are the fields fetched
 * for it. Several methods return pointers into tabs, variables or the connection, so those must
 * outlive the pointer's use.
 */
#include "app/shell/CDebuggerQueries.h"
#include "editor/CCodeEditor.h"
#include "ui/helpers/JavaSignatureText.h"

namespace
{
// An id slot from the bytes the services pass; false for none.
bool ReadSlot (const juce::uint8* bytes, TJdwpID& id)
{
    // Only a null pointer counts as no id; a slot that holds the value 0 is read and passed on.
    if (bytes == nullptr)
        return false;
    // Copying the bytes avoids any demand on the alignment of the caller's pointer, which must
    // have sizeof (TJdwpID) readable bytes behind it.
    std::memcpy (&id, bytes, sizeof (id));
    return true;
}
} // namespace

CDebuggerQueries::CDebuggerQueries (CDebugComm& connection) : debugComm (connection) {}

juce::String CDebuggerQueries::ClassSignatureOf (const juce::String& className)
{
    // Text that is already a signature passes through unchanged. Both ends are tested because a
    // plain name may start with L too: "List" becomes "LList;", and "java.util.List" becomes
    // "Ljava/util/List;".
    if (className.startsWithChar ('L') && className.endsWithChar (';'))
        return className;
    return "L" + className.replaceCharacter ('.', '/') + ";";
}

bool CDebuggerQueries::IsDebugging()
{
    return debugComm.IsAttached();
}

bool CDebuggerQueries::IsDebuggeeStopped()
{
    // Detached, this and IsDebuggeeRunning are both false, so "not stopped" must not be read as
    // "running".
    return IsDebugging() && debugComm.GetRunState() == CDebugComm::runStateStopped;
}

bool CDebuggerQueries::IsDebuggeeRunning()
{
    return IsDebugging() && debugComm.GetRunState() == CDebugComm::runStateRunning;
}

void CDebuggerQueries::GetVariableInfo (CJavaVariable* variable, bool fetchValues)
{
    if (variable != nullptr)
        debugComm.GetVariableInfo (variable, fetchValues);
}

bool CDebuggerQueries::GetVariablesForClass (const juce::uint8* referenceTypeId, juce::OwnedArray<CJavaVariable>* fields,
                                           bool fetchValues)
{
    TJdwpID id = 0;
    if (fields == nullptr || ! ReadSlot (referenceTypeId, id) || ! IsDebugging())
        return false;
    debugComm.GetVariablesForClass (id, *fields, fetchValues, 1);
    // True says that the request was made, not that any field came back.
    return true;
}

bool CDebuggerQueries::RetrieveObjectValues (const juce::uint8* objectId, juce::OwnedArray<CJavaVariable>* fields,
                                           bool fetchValues)
{
    TJdwpID id = 0;
    return fields != nullptr && ReadSlot (objectId, id) && debugComm.RetrieveValues (id, *fields, fetchValues);
}

bool CDebuggerQueries::GetThreadIDs (juce::Array<TThreadEntry*>* threads, bool clearFirst)
{
    return threads != nullptr && debugComm.GetThreadIDs (*threads, clearFirst);
}

bool CDebuggerQueries::GetCallStack (const juce::uint8* threadId, TCallStack* callStack)
{
    TJdwpID id = 0;
    return callStack != nullptr && ReadSlot (threadId, id) && debugComm.GetCallStack (id, *callStack, 2000);
}

bool CDebuggerQueries::GetLocalVariables (const TDebugLocation* location, juce::OwnedArray<CJavaVariable>* variables,
                                        bool fetchFields)
{
    return location != nullptr && variables != nullptr
           && debugComm.GetLocalVariables (*location, *variables, fetchFields);
}

bool CDebuggerQueries::GetValueOfLocalVariable (const TDebugLocation* location, const juce::uint8* frameId,
                                              CJavaVariable* variable)
{
    TJdwpID frame = 0;
    // The connection gets the address of the local copy, so the caller's frame bytes are never
    // written through.
    return location != nullptr && variable != nullptr && ReadSlot (frameId, frame)
           && debugComm.GetValueOfLocalVariable (*location, &frame, variable);
}

// Works by name alone, without a tab: the class must be among the loaded ones, and its type id
// then selects what fills the variable. A class that isn't loaded yet gives false.
bool CDebuggerQueries::FillClassVariable (const juce::String& className, CJavaVariable* variable, bool fetchValues)
{
    TLoadedClass loaded;
    return variable != nullptr && className.isNotEmpty()
           && debugComm.FindLoadedClass (ClassSignatureOf (className), loaded)
           && debugComm.FillSuperClassVariable (loaded.typeID, variable, fetchValues);
}

bool CDebuggerQueries::FillClassVariable (const juce::OwnedArray<CCodeEditor>& tabs, const juce::String& className,
                                          CJavaVariable* variable, bool fetchValues)
{
    if (variable == nullptr || className.isEmpty())
        return false;
    // The first tab with this class name decides. When its class can't be resolved the answer is
    // false, and later tabs are not tried.
    for (auto* editor : tabs)
        if (editor != nullptr && editor->className == className)
        {
            ResolveTabClass (*editor);
            return editor->refTypeId != 0
                   && debugComm.FillSuperClassVariable ((TJdwpID) editor->refTypeId, variable, fetchValues);
        }
    return false;
}

bool CDebuggerQueries::GetArrayElements (CJavaVariable* arrayVariable, int first, int count)
{
    // The range goes on as given; only the variable is checked here.
    return arrayVariable != nullptr && debugComm.RefreshArrayElementValues (arrayVariable, first, count);
}

bool CDebuggerQueries::GetObjectFields (CJavaVariable* arrayVariable, bool withValues, int first, int count)
{
    return arrayVariable != nullptr && debugComm.BuildArrayElementVariables (arrayVariable, withValues, first, count);
}

int CDebuggerQueries::GetLocationInfo (const TDebugLocation* location, juce::String& className, juce::String& methodName,
                                     int& line, bool dotted)
{
    if (location == nullptr)
        return 0;
    // The three output arguments are the connection's to fill; after the 0 for a null location
    // they still hold what the caller put there.
    return debugComm.ResolveLocation (*location, className, methodName, line, dotted);
}

bool CDebuggerQueries::HasSuperclassBesidesObject (const juce::uint8* referenceTypeId)
{
    TJdwpID id = 0;
    return ReadSlot (referenceTypeId, id) && debugComm.HasNonObjectSuperclass (id);
}

juce::String CDebuggerQueries::GetSuperClassName (const juce::uint8* referenceTypeId)
{
    TJdwpID id = 0, superclassId = 0;
    juce::String signature;
    // A superclass id of 0 means there is none, as for java.lang.Object, and gives an empty name
    // just as a failed request does.
    if (! ReadSlot (referenceTypeId, id) || ! IsDebugging() || ! debugComm.GetSuperClassInfo (id, superclassId, signature)
        || superclassId == 0)
        return {};
    return JniSignatureToClassName (signature);
}

int CDebuggerQueries::GetClassFields (const juce::uint8* referenceTypeId)
{
    TJdwpID id = 0;
    return ReadSlot (referenceTypeId, id) ? debugComm.GetFieldCount (id) : 0;
}

int CDebuggerQueries::GetArrayLength (CJavaVariable* arrayVariable)
{
    // 0 stands for a missing variable as well as for an empty array.
    return arrayVariable != nullptr ? debugComm.GetArrayLength (arrayVariable, nullptr) : 0;
}

juce::uint8* CDebuggerQueries::GetArrayElementTypeID (CJavaVariable* arrayVariable)
{
    if (arrayVariable == nullptr)
        return nullptr;
    // The slot lives in the variable, which the caller owns and may write.
    auto* id = debugComm.ResolveVariableClassID (arrayVariable);
    return const_cast<juce::uint8*> (reinterpret_cast<const juce::uint8*> (id));
}

bool CDebuggerQueries::GetObjectValues (const juce::uint8* objectId, CJavaVariable* field)
{
    TJdwpID id = 0;
    return field != nullptr && ReadSlot (objectId, id) && debugComm.GetObjectValues (id, field);
}

bool CDebuggerQueries::RefreshThreadList (const TDebugLocation* location)
{
    return location != nullptr && debugComm.UpdateThreadCallStack (*location);
}

juce::Array<TThreadEntry*>* CDebuggerQueries::GetThreadList()
{
    // This is the connection's own list, not a copy: the caller must not delete it, and sees later
    // changes to it.
    return &debugComm.threads;
}

//==============================================================================
void CDebuggerQueries::ResolveTabClass (CCodeEditor& editor)
{
    // The tab's class as the virtual machine knows it: its reference type is
    // looked up among the loaded classes when the tab has none yet.
    TLoadedClass loaded;
    // A reference type of 0 marks an unresolved tab. A failed look-up leaves the 0, so the next
    // call tries again, for instance once the class has been loaded; a found id is kept and spares
    // further look-ups.
    if (editor.refTypeId == 0 && IsDebugging() && debugComm.FindLoadedClass (editor.GetClassSignature(), loaded))
        editor.refTypeId = (juce::int64) loaded.typeID;
}

juce::OwnedArray<CJavaVariable>* CDebuggerQueries::GetSourceTabClassVariables (const juce::OwnedArray<CCodeEditor>& tabs,
                                                                              const juce::String& className)
{
    if (className.isEmpty())
        return nullptr;
    for (auto* editor : tabs)
        if (editor != nullptr && editor->className == className)
        {
            // The fields come from the virtual machine the first time they
            // are asked for.
            ResolveTabClass (*editor);
            // Fields are requested without values and kept in the tab, so later calls return the
            // stored list. An empty list is requested again on each call while the class is
            // resolved and the debugger attached.
            if (editor->classFields.isEmpty() && editor->refTypeId != 0 && IsDebugging())
                debugComm.GetVariablesForClass ((TJdwpID) editor->refTypeId, editor->classFields, false, 1);
            // The tab owns the list, which may be empty when the class could not be resolved. Null
            // is returned only for an empty name or when no tab matches.
            return &editor->classFields;
        }
    return nullptr;
}

juce::uint8* CDebuggerQueries::GetSourceTabObjectID (const juce::OwnedArray<CCodeEditor>& tabs, int tabIndex)
{
    // An index outside the tabs gives null: with three tabs, both -1 and 3 do.
    auto* editor = juce::isPositiveAndBelow (tabIndex, tabs.size()) ? tabs[tabIndex] : nullptr;
    // Points at the slot inside the tab, so it is not null even while the id there is 0.
    return editor != nullptr ? reinterpret_cast<juce::uint8*> (&editor->classId) : nullptr;
}

juce::uint8* CDebuggerQueries::GetSourceTabRefTypeID (const juce::OwnedArray<CCodeEditor>& tabs, int tabIndex)
{
    auto* editor = juce::isPositiveAndBelow (tabIndex, tabs.size()) ? tabs[tabIndex] : nullptr;
    if (editor == nullptr)
        return nullptr;
    ResolveTabClass (*editor);
    // The slot is returned even if resolving failed, so a caller must test the id in it for 0 as
    // well as the pointer for null.
    return reinterpret_cast<juce::uint8*> (&editor->refTypeId);
}

juce::String CDebuggerQueries::MainSourceClassSignature (const CCodeEditor* editor)
{
    if (editor == nullptr)
        return {};
    auto signature = editor->GetClassSignature();
    // Only when the editor has no signature of its own is one built from the package and class
    // names: "a.b" and "C" give "La/b/C;", and without a package "C" gives "LC;". With no class
    // name either, the result stays empty.
    if (signature.isEmpty() && editor->className.isNotEmpty())
        signature = ClassSignatureOf ((editor->packageName.isNotEmpty() ? editor->packageName + "." : juce::String())
                                      + editor->className);
    return signature;
}
