/*
 * Carries what the debugger knows about classes into the browse items. ApplyDebugClassInfo stamps
 * one parsed item with its class names and id, then passes the matching record to
 * ApplyClassRecord, which fills in variable types and descends into nested classes.
 * BuildItemFromClassRecord goes the other way and makes an item from a record alone, for FindClass
 * to return when the parsed tree has no such class. The JNI names and ids written here are what
 * later lookups use to get from a variable to its class.
 */
#include "editor/TBrowseInfo.h"

#include "services/CAutoCriticalSection.h"
#include "debugger/CDebugComm.h"
#include "ui/helpers/JavaSignatureText.h"

namespace
{
    // The class record bearing a reference-type id, loaded classes first.
    // Records read from the library file carry id 0 until the debugger meets
    // the class, so 0 stands for no id and matches nothing.
    const TClassDebugInfo* FindClassInfoByID (const CDebugComm& debugger, juce::uint64 id)
    {
        if (id == 0)
            return nullptr;
        for (auto* table : { &debugger.classInfos, &debugger.libraryClassInfos })
            for (auto* record : *table)
                if (record != nullptr && record->classID == id)
                    return record;
        return nullptr;
    }

    // Matching is by name alone, and the first known variable of a name wins. A variable without a
    // match keeps the types it had, and an id already present stays when the signature yields
    // none.
    void ApplyVariableTypes (juce::Array<TBrowseVariable>& variables, const juce::OwnedArray<CJavaVariable>& known)
    {
        for (auto& v : variables)
            for (auto* f : known)
                if (f != nullptr && f->fieldName == v.name)
                {
                    v.typeJNIname = f->jniName;
                    v.typeFullyQualifiedName = JniSignatureToClassName (f->jniName);
                    if (auto* id = GetClassTypeID (*f))
                        v.typeClassID = *id;
                    break;
                }
    }
}

// A null id returns before anything changes, the stored debugger included. A null debugger still
// stamps names and id, but leaves the tree with no records to consult. Only top-level items are
// compared with the class name.
void TBrowseInfo::ApplyDebugClassInfo (CDebugComm* debugger, const juce::String& className, const juce::String& jniSignature,
                                       const juce::uint64* referenceTypeID, const juce::String& qualifiedName)
{
    if (referenceTypeID == nullptr)
        return;

    // The lock stays held until the method returns, because the record found below is a pointer
    // into the debugger's tables.
    CAutoCriticalSection hold (debugger != nullptr ? &debugger->commLock : nullptr, {}, 60000);
    debugComm = debugger;

    for (auto& item : items)
    {
        if (item.name != className)
            continue;

        item.fullyQualifiedName = qualifiedName;
        item.jniName = jniSignature;
        item.classID = *referenceTypeID;

        if (debugger != nullptr)
            if (auto* record = FindClassInfoByID (*debugger, *referenceTypeID))
                ApplyClassRecord (debugger, item, *record);
        // Stops at the first item of that name; a later one is left as it was.
        return;
    }
}

void TBrowseInfo::ApplyClassRecord (CDebugComm* debugger, TBrowseItem& item, const TClassDebugInfo& record)
{
    ApplyVariableTypes (item.variables, record.memberVariables);

    for (auto& child : item.children)
    {
        if (child.bIsClass)
        {
            // A nested class is matched by its own id, not by name, so one whose id is still 0 is
            // left unchanged along with everything below it.
            if (debugger != nullptr)
                if (auto* nested = FindClassInfoByID (*debugger, child.classID))
                    ApplyClassRecord (debugger, child, *nested);
            continue;
        }

        // Overloads share the first record of their name: the records carry
        // no parameter list to tell them apart by.
        for (auto* method : record.methods)
            if (method != nullptr && method->methodInfo.methodName == child.name)
            {
                ApplyVariableTypes (child.variables, method->localVariables.variables);
                break;
            }
    }
}

void BuildItemFromClassRecord (TBrowseItem& item, const TClassDebugInfo& record, CDebugComm* debugComm)
{
    item.Clear();

    auto simpleName = record.signature;
    // For "Lcom/foo/Bar;" the loop leaves "Lcom/foo/Bar", and the part after the last slash gives
    // "Bar". A nested "Lcom/foo/Outer$Inner;" gives "Outer$Inner".
    while (simpleName.endsWithChar (';'))
        simpleName = simpleName.dropLastCharacters (1);
    item.name = simpleName.fromLastOccurrenceOf ("/", false, false);
    item.jniName = record.signature;
    item.fullyQualifiedName = JniSignatureToClassName (record.signature);
    item.classID = record.classID;
    item.bIsClass = record.classID != 0;
    // With -1 as its last line, the item encloses no line from 0 up, so searches by line do not
    // take it for source.
    item.lineNumber = item.startBracketLineNumber = item.endBracketLineNumber = -1;

    // Without a debugger the item stops at its class header and gets no members.
    if (debugComm == nullptr)
        return;

    for (auto* f : record.memberVariables)
    {
        if (f == nullptr)
            continue;
        TBrowseVariable v;
        v.type = JniTypeSignatureToJavaName (f->jniName);
        v.typeJNIname = f->jniName;
        v.typeFullyQualifiedName = JniSignatureToClassName (f->jniName);
        if (auto* id = GetClassTypeID (*f))
            v.typeClassID = *id;
        v.name = f->fieldName;
        item.variables.add (v);
    }

    for (auto* m : record.methods)
    {
        if (m == nullptr)
            continue;
        TBrowseItem method;
        method.name = m->methodInfo.methodName;
        method.jniName = m->methodInfo.jniSignature;
        // In a method item this field holds the method's id, so it must not be used to look up a
        // class.
        method.classID = m->methodInfo.methodID;
        method.returnType = JniMethodReturnTypeToJavaName (m->signature);
        item.children.push_back (method);
    }
}
