/*
 * Reads the local variables, fields and array elements of a stopped Java program into trees of
 * CJavaVariable. This takes two steps: GetLocalVariables and GetVariablesForClass build nodes with
 * names, types, slots and field IDs, then GetValuesOfLocalVariables and RetrieveValues fill in
 * values, for which they need those slots and IDs. RetrieveValues and DescendIntoValue call each
 * other to go down the tree and stop at null objects and at nodes with nothing built below.
 * Inherited fields sit in a chain of superVariable parts, read with the object ID of the variable
 * that owns them. bChildrenPending tells whether a node's children still have to be asked for.
 */
#include "debugger/CDebugComm.h"

#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"
#include "debugger/JdwpValueText.h"
#include "ui/helpers/JavaSignatureText.h"

namespace
{
    constexpr juce::uint32 staticModifier = 0x0008;
    // Set by the virtual machine on fields the compiler made up; such fields
    // are no part of what the author wrote and are not listed.
    constexpr juce::uint32 hiddenModifiers = 0xf0000000;
    // Calls with depth 1 to 4 list fields, a call with 5 returns at once. Without a bound, two
    // classes that have fields of each other's type would be listed forever, as the check for a
    // field of the class's own type catches only the direct case.
    constexpr int maxFieldDepth = 4;
    // Element records built for an array field before anyone asked to see it.
    constexpr int unaskedArrayElements = 50;

    // Decides how a field is read: a static one through its type, any other through the object.
    bool IsStatic (const CJavaVariable& variable)
    {
        return (variable.javaClassVariableProperties.modifierFlags & staticModifier) != 0;
    }

    // Arrays count as references too: true for "[I" and "Ljava/lang/String;", false for "I".
    bool IsReferenceSignature (const juce::String& signature)
    {
        return signature.startsWithChar ('L') || signature.startsWithChar ('[');
    }

    // A superclass part of a variable of the given class.
    std::unique_ptr<CJavaVariable> MakeSuperVariable (const TJdwpID& superclassID, const juce::String& signature)
    {
        // The part gets the superclass's type ID but no object ID, because inherited fields live
        // in the same object; they are read with the object ID of the variable that holds the
        // part.
        auto part = std::make_unique<CJavaVariable>();
        part->referenceTypeID = superclassID;
        part->jniName = signature;
        part->translatedType = JniTypeSignatureToJavaName (signature);
        part->fieldName = part->translatedType;
        return part;
    }

    // Borrowed pointers only: the owning array must outlive the result and must not drop any of
    // its elements meanwhile.
    juce::Array<CJavaVariable*> PointersOf (const juce::OwnedArray<CJavaVariable>& variables)
    {
        return juce::Array<CJavaVariable*> (variables.begin(), variables.size());
    }
}

//==============================================================================
bool DecodeVariableTable (TJdwpMessage& reply, juce::OwnedArray<CJavaVariable>& variables, int& argumentWords)
{
    juce::int32 arguments = 0, slots = 0;
    if (! reply.ReadInt (arguments) || ! reply.ReadInt (slots))
        return false;
    // Counts words, not arguments: long and double take two each, so a static method with an int
    // and a long has 3.
    argumentWords = arguments;

    for (int i = 0; i < slots; ++i)
    {
        juce::int64 codeIndex = 0;
        juce::String name, signature;
        juce::int32 length = 0, slot = 0;
        // The reads follow the order on the wire. A variable is created only once its entry is
        // complete, so a short reply ends the list early and what came before is kept, with true
        // as the result.
        if (! reply.ReadLong (codeIndex) || ! reply.ReadString (name) || ! reply.ReadString (signature)
            || ! reply.ReadInt (length) || ! reply.ReadInt (slot))
            break;

        auto* variable = variables.add (new CJavaVariable());
        variable->fieldName = name;
        variable->jniName = signature;
        auto& local = variable->javaLocalProperties;
        // The table names no value type, so it is derived from the signature. The tag made from it
        // goes back to the virtual machine when the value is requested.
        local.type = SignatureToValueType (signature);
        local.typeTagChar = ValueTypeToJdwpTag (local.type);
        // The variable is in scope from this code index for visibleLength units: with 10 and 5, at
        // indexes 10 to 14.
        local.firstVisibleCodeIndex = codeIndex;
        local.visibleLength = length;
        local.frameIndex = slot;
        variable->translatedType = JniTypeSignatureToJavaName (signature);
    }
    return true;
}

// Appends to fields without clearing it. declaredCount receives the number stated in the reply,
// hidden fields included, so it can be larger than the number of records added; pass null if it is
// not wanted.
bool DecodeFieldList (TJdwpMessage& reply, juce::OwnedArray<CJavaVariable>& fields, int* declaredCount)
{
    juce::int32 count = 0;
    if (! reply.ReadInt (count))
        return false;
    if (declaredCount != nullptr)
        *declaredCount = count;

    for (int i = 0; i < count; ++i)
    {
        TJdwpID fieldID = 0;
        juce::String name, signature, genericSignature;
        juce::int32 modifiers = 0;
        if (! reply.ReadID (fieldID, TJdwpIDKind::field) || ! reply.ReadString (name) || ! reply.ReadString (signature)
            || ! reply.ReadString (genericSignature) || ! reply.ReadInt (modifiers))
            break;
        // Tested only after the whole entry has been read; skipping earlier would leave the reader
        // in the middle of this field. Any one of the four top bits is enough to hide it.
        if (((juce::uint32) modifiers & hiddenModifiers) != 0)
            continue;

        auto* field = fields.add (new CJavaVariable());
        field->fieldName = name;
        field->jniName = signature;
        auto& info = field->javaClassVariableProperties;
        info.fieldID = fieldID;
        info.genericSignature = genericSignature;
        info.modifierFlags = (juce::uint32) modifiers;
        field->translatedType = JniTypeSignatureToJavaName (signature);
        field->accessModifiersString = field->BuildAccessModifiersString();
    }
    return true;
}

//==============================================================================
bool CDebugComm::GetLocalVariables (const TDebugLocation& location, juce::OwnedArray<CJavaVariable>& variables,
                                    bool expand, int* argumentWords, int* replyError)
{
    variables.clear();
    if (replyError != nullptr)
        *replyError = 0;
    if (IsNullJdwpID (&location.classID, TJdwpIDKind::referenceType) || IsNullJdwpID (&location.methodID, TJdwpIDKind::method))
    {
        LogLine ("GetLocalVariables: class ID or method ID blank");
        return false;
    }

    TJdwpCommand command (6, 2);
    command.WriteID (location.classID, TJdwpIDKind::referenceType);
    command.WriteID (location.methodID, TJdwpIDKind::method);
    TJdwpMessage reply;
    // A method compiled without its variable table answers ABSENT_INFORMATION,
    // which is no fault worth a log line: the caller shows no locals.
    if (! QueryExchange (command, reply, ltGetLocalVariables,
                         { "GetLocalVariables SendMessage failed", "GetLocalVariables no reply received", {} }))
    {
        // Lets the caller tell a method without a variable table from a connection that gave no
        // answer.
        if (replyError != nullptr)
            *replyError = reply.GetErrorCode();
        return false;
    }

    // Decoded aside first, so that the caller's list stays empty when the reply cannot be read.
    juce::OwnedArray<CJavaVariable> read;
    int words = 0;
    if (! DecodeVariableTable (reply, read, words))
    {
        LogLine ("GetLocalVariables invalid reply length");
        return false;
    }
    if (argumentWords != nullptr)
        *argumentWords = words;

    while (! read.isEmpty())
    {
        // Taking from the front keeps the order of the table and hands ownership to the caller's
        // list.
        auto* variable = read.removeAndReturn (0);
        variables.add (variable);
        FillLocalVariableClass (*variable, expand);
    }
    return true;
}

void CDebugComm::FillLocalVariableClass (CJavaVariable& variable, bool expand)
{
    TJdwpID classID = 0;
    TLoadedClass loaded;
    // The table of loaded classes is tried first. The virtual machine is asked only about object
    // types, and for a class it has not loaded classID stays 0, which the test below catches.
    if (FindLoadedClass (variable.jniName, loaded))
        classID = loaded.typeID;
    else if (variable.javaLocalProperties.type == valueTypeObject)
        GetClassObjectReflectedType (variable.jniName, classID);

    if (! IsNullJdwpID (&classID, TJdwpIDKind::referenceType))
    {
        variable.referenceTypeID = classID;
        TJdwpID superclassID = 0;
        juce::String superSignature;
        // An empty signature means there is no superclass, as for java.lang.Object, and no part is
        // made.
        if (GetSuperClassInfo (classID, superclassID, superSignature) && superSignature.isNotEmpty())
        {
            variable.superVariable = MakeSuperVariable (superclassID, superSignature);
            // A variable shown as text may need its inherited fields even when it is not expanded:
            // an enum constant's name is declared in java.lang.Enum.
            if (expand || variable.ShowsValueText())
            {
                auto& part = *variable.superVariable;
                GetVariablesForClass (superclassID, part.classVars, expand, 1);
                // Marks the part as asked for even if it turned out to have no fields, so that
                // DescendIntoValue does not list it again.
                part.bChildrenPending = false;
            }
        }
    }

    // Arrays are left out: their elements can be built only with the array's object ID, which
    // comes with the value.
    if (variable.jniName.startsWithChar ('L') && (expand || variable.ShowsValueText()))
    {
        if (FindLoadedClass (variable.jniName, loaded))
            GetVariableInfo (&variable, true);
        variable.bChildrenPending = false;
    }
}

bool CDebugComm::GetValueOfLocalVariable (const TDebugLocation& location, const TJdwpID* frameID, CJavaVariable* variable)
{
    if (variable == nullptr)
        return false;
    return GetValuesOfLocalVariables (location, frameID, juce::Array<CJavaVariable*> { variable });
}

// Reads all the given variables in one exchange. It fails as a whole: one slot the virtual machine
// refuses spoils the request for all, and on false none has changed. The frame ID holds only while
// the thread stays suspended.
bool CDebugComm::GetValuesOfLocalVariables (const TDebugLocation& location, const TJdwpID* frameID,
                                            const juce::Array<CJavaVariable*>& variables)
{
    // Null pointers are refused here because the loops below use each one without a test.
    if (frameID == nullptr || variables.isEmpty() || variables.contains (nullptr)
        || IsNullJdwpID (&location.threadID, TJdwpIDKind::object))
        return false;

    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (16, 1);
    command.WriteID (location.threadID, TJdwpIDKind::object);
    command.WriteID (*frameID, TJdwpIDKind::frame);
    command.WriteInt (variables.size());
    for (auto* variable : variables)
    {
        // Slot and tag were both taken from the variable table; the tag tells the virtual machine
        // as what type to read the slot.
        command.WriteInt (variable->javaLocalProperties.frameIndex);
        command.WriteByte (variable->javaLocalProperties.typeTagChar);
    }
    TJdwpMessage reply;
    if (! QueryExchange (command, reply, ltGetLocalValues,
                         { "GetValueOfLocalVariable: SendMessage failed", "GetValueOfLocalVariable: no reply received",
                           "GetValueOfLocalVariable" }))
        return false;

    juce::int32 count = 0;
    if (! reply.ReadInt (count))
    {
        LogLine ("GetValueOfLocalVariable: invalid reply message length");
        return false;
    }
    // Values carry no slot number and are matched by position, so a different count makes them
    // impossible to assign.
    if (count != variables.size())
    {
        LogLine ("GetValueOfLocalVariable: invalid reply number of values");
        return false;
    }

    // Every value is read before any is taken: a reply cut short changes none.
    struct TRead { juce::String text; int type = valueTypeNone; TJdwpID objectID = 0; };
    std::vector<TRead> values ((size_t) count);
    for (auto& value : values)
        if (! ReadTaggedValue (reply, value.text, value.type, &value.objectID))
        {
            LogLine ("GetValueOfLocalVariable: error reading value");
            return false;
        }

    for (int i = 0; i < variables.size(); ++i)
    {
        auto* variable = variables.getUnchecked (i);
        auto& value = values[(size_t) i];
        // Text and object ID must be in place before FillStringOrEnumText, which fetches a string
        // by that ID.
        variable->valueText = value.text;
        variable->objectID = value.objectID;
        variable->javaClassVariableProperties.fieldValueType = value.type;
        variable->bValueCurrent = true;

        FillStringOrEnumText (*variable);
        // Own and inherited fields are read with the same object ID, since one object holds both.
        if (! IsNullJdwpID (&variable->objectID, TJdwpIDKind::object))
        {
            RetrieveValues (variable->objectID, PointersOf (variable->classVars), true);
            if (variable->superVariable != nullptr)
                RetrieveValues (variable->objectID, PointersOf (variable->superVariable->classVars), true);
        }
        // An enum constant's name and ordinal are known only now.
        if (variable->valueText.isEmpty())
            FillStringOrEnumText (*variable);
        // Comes last because it only supplies what is still lacking: a string or enum text already
        // found is kept, and a null reference gets its null text.
        DescribeReferenceValue (*variable);
    }
    return true;
}

// True with objectID 0 is a normal answer for a static or native method, which has no "this";
// callers must test the ID as well.
bool CDebugComm::GetThisObject (const TJdwpID& threadID, const TJdwpID& frameID, TJdwpID& objectID)
{
    objectID = 0;
    if (IsNullJdwpID (&threadID, TJdwpIDKind::object) || IsNullJdwpID (&frameID, TJdwpIDKind::frame))
        return false;

    TJdwpCommand command (16, 3);
    command.WriteID (threadID, TJdwpIDKind::object);
    command.WriteID (frameID, TJdwpIDKind::frame);
    TJdwpMessage reply;
    if (! QueryExchange (command, reply, ltGetLocalValues,
                         { "GetThisObject: SendMessage failed", "GetThisObject: no reply", "GetThisObject" }))
        return false;

    juce::String ignored;
    int type = valueTypeNone;
    TJdwpID found = 0;
    if (! ReadTaggedValue (reply, ignored, type, &found))
    {
        LogLine ("GetThisObject: invalid reply length");
        return false;
    }
    objectID = found;
    return true;
}

// Gives a reference a text when its value brought none: a null text, or its type together with its
// object ID. It may send queries for the type, so it belongs after the values of a reply have been
// read.
void CDebugComm::DescribeReferenceValue (CJavaVariable& variable)
{
    // Either sign is enough: the declared signature or the type of the value that came back.
    // Primitives keep their text.
    if (! IsReferenceSignature (variable.jniName) && ! IsObjectValueType (variable.javaClassVariableProperties.fieldValueType))
        return;
    const int width = JdwpIDSizes.Width (TJdwpIDKind::object);
    // Comes before the test for existing text, so a variable that has become null loses the text
    // of its former object.
    if (IsNullJdwpID (&variable.objectID, TJdwpIDKind::object))
    {
        variable.valueText = ReferenceValueText ({}, 0, width);
        return;
    }
    // A text already present wins. Types shown by their own text get it from FillStringOrEnumText,
    // and arrays are left without one here.
    if (variable.valueText.isNotEmpty() || variable.ShowsValueText() || variable.IsArray())
        return;

    // The class of the object itself, which may be a subclass of the
    // declared one.
    juce::String typeName;
    // A field declared as Object that holds an ArrayList is shown as java.util.ArrayList.
    TJdwpID typeID = 0;
    if (GetReferenceIDFromObjectID (variable.objectID, typeID))
        if (const auto signature = GetClassSignature (typeID); signature.isNotEmpty())
            typeName = JniTypeSignatureToJavaName (signature);
    // If the object's own type cannot be found out, the declared one is used.
    if (typeName.isEmpty())
        typeName = variable.translatedType.isNotEmpty() ? variable.translatedType : JniTypeSignatureToJavaName (variable.jniName);
    variable.valueText = ReferenceValueText (typeName, variable.objectID, width);
}

// Reads one static field. Its value belongs to the type, so no object ID is involved.
// RetrieveValues falls back on this when the batched request fails.
bool CDebugComm::GetValueOfStaticVariable (const TJdwpID& referenceTypeID, CJavaVariable& variable)
{
    variable.valueText.clear();
    if (IsNullJdwpID (&referenceTypeID, TJdwpIDKind::referenceType))
        return false;

    TJdwpCommand command (2, 6);
    command.WriteID (referenceTypeID, TJdwpIDKind::referenceType);
    command.WriteInt (1);
    command.WriteID (variable.javaClassVariableProperties.fieldID, TJdwpIDKind::field);
    TJdwpMessage reply;
    if (! QueryExchange (command, reply, ltGetMethodInfo,
                         { "GetValueOfStaticVariable: SendMessage failed", "GetValueOfStaticVariable: no reply",
                           "GetValueOfStaticVariable" }))
        return false;

    // The reply opens with the number of values, which was asked for as 1.
    if (! reply.Skip (4))
    {
        LogLine ("GetValueOfStaticVariable: invalid reply num-field field");
        return false;
    }
    if (! ReadTaggedValue (reply, variable.valueText, variable.javaClassVariableProperties.fieldValueType, &variable.objectID))
    {
        LogLine ("GetValueOfStaticVariable: can't read value field");
        return false;
    }
    DescribeReferenceValue (variable);
    // A value still without text is not marked yet; FillStringOrEnumText sets the flag once it has
    // read the characters of a string.
    if (variable.valueText.isNotEmpty())
        variable.bValueCurrent = true;
    return true;
}

// Reads several static fields of one type in one exchange. All values are read before any variable
// is changed, so after a false return the caller can start over field by field. It also returns
// false for an empty list, where that second try does nothing. The list must hold no null
// pointers.
bool CDebugComm::GetValuesOfStaticVariables (const TJdwpID& referenceTypeID, const juce::Array<CJavaVariable*>& statics)
{
    if (statics.isEmpty() || IsNullJdwpID (&referenceTypeID, TJdwpIDKind::referenceType))
        return false;

    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (2, 6);
    command.WriteID (referenceTypeID, TJdwpIDKind::referenceType);
    command.WriteInt (statics.size());
    for (auto* v : statics)
        command.WriteID (v->javaClassVariableProperties.fieldID, TJdwpIDKind::field);
    TJdwpMessage reply;
    if (! QueryExchange (command, reply, ltGetMethodInfo,
                         { "GetValueOfStaticVariable: SendMessage failed", "GetValueOfStaticVariable: no reply",
                           "GetValueOfStaticVariable" }))
        return false;

    juce::int32 count = 0;
    // The reply pairs values with fields by position alone, so the counts must agree.
    if (! reply.ReadInt (count) || count != statics.size())
    {
        LogLine ("GetValueOfStaticVariable: invalid reply num-field field");
        return false;
    }
    struct TRead { juce::String text; int type = valueTypeNone; TJdwpID objectID = 0; };
    std::vector<TRead> values ((size_t) count);
    for (auto& value : values)
        if (! ReadTaggedValue (reply, value.text, value.type, &value.objectID))
        {
            LogLine ("GetValueOfStaticVariable: can't read value field");
            return false;
        }
    for (int i = 0; i < statics.size(); ++i)
    {
        auto& v = *statics.getUnchecked (i);
        auto& value = values[(size_t) i];
        v.valueText = value.text;
        v.javaClassVariableProperties.fieldValueType = value.type;
        v.objectID = value.objectID;
        DescribeReferenceValue (v);
        if (v.valueText.isNotEmpty())
            v.bValueCurrent = true;
    }
    return true;
}

//==============================================================================
void CDebugComm::GetVariablesForClass (const TJdwpID& referenceTypeID, juce::OwnedArray<CJavaVariable>& fields,
                                       bool expand, int depth)
{
    // Stands before the clear, so a list beyond the limit keeps what it holds.
    if (depth > maxFieldDepth)
        return;
    fields.clear();
    if (IsNullJdwpID (&referenceTypeID, TJdwpIDKind::referenceType))
        return;

    TJdwpMessage reply;
    if (! RequestFields (referenceTypeID, reply))
        return;
    if (! DecodeFieldList (reply, fields, nullptr))
    {
        LogLine ("GetVariablesForClass: reply buffer invalid size");
        return;
    }

    if (expand)
        for (auto* field : fields)
            if (field->IsArray() && BuildArrayElementVariables (field, false, 0, unaskedArrayElements))
                field->bChildrenPending = false;

    for (auto* field : fields)
    {
        // Each field can cost several exchanges, so messages that arrived meanwhile are handled
        // before the next one.
        DrainIncomingMessages();
        TLoadedClass loaded;
        // A type that is not in the loaded-class table gets no children now; DescendIntoValue
        // looks it up again once an object is there.
        if (field->superVariable != nullptr || ! FindLoadedClass (field->jniName, loaded))
            continue;

        // Set before the test below, so the next field of a linked-list node still knows its type
        // although its fields are not listed.
        field->referenceTypeID = loaded.typeID;
        // A field of the class's own type would list the class again, and again.
        if (SameJdwpID (loaded.typeID, referenceTypeID, TJdwpIDKind::referenceType))
            continue;

        // Going down costs an exchange or more per field, so without expand it is done only for
        // types whose text is made from their fields.
        if (expand || field->ShowsValueText())
        {
            GetVariablesForClass (loaded.typeID, field->classVars, expand, depth + 1);
            field->bChildrenPending = false;
        }

        TJdwpID superclassID = 0;
        juce::String superSignature;
        if (GetSuperClassInfo (loaded.typeID, superclassID, superSignature) && superSignature.isNotEmpty())
        {
            field->superVariable = MakeSuperVariable (superclassID, superSignature);
            // Without expand the part stays a bare name; DescendIntoValue lists its fields when
            // values are read and the part is still pending.
            if (expand)
            {
                GetVariablesForClass (superclassID, field->superVariable->classVars, expand, depth + 1);
                field->superVariable->bChildrenPending = false;
            }
        }
    }
}

// The virtual machine lists only the fields the type itself declares, which is why inherited ones
// need a superclass part and a request of their own. This form of the command includes the generic
// signature that DecodeFieldList expects.
bool CDebugComm::RequestFields (const TJdwpID& referenceTypeID, TJdwpMessage& reply)
{
    TJdwpCommand command (2, 14);
    command.WriteID (referenceTypeID, TJdwpIDKind::referenceType);
    return QueryExchange (command, reply, ltGetFields,
                          { "Message Send Failed - GetVariablesForClass", "No message reply received - GetVariablesForClass",
                            "GetVariablesForClass" });
}

// Takes just the leading count and decodes no field. It therefore includes fields that
// DecodeFieldList hides, and 0 can mean no fields or a failed query.
int CDebugComm::GetFieldCount (const TJdwpID& referenceTypeID)
{
    if (IsNullJdwpID (&referenceTypeID, TJdwpIDKind::referenceType))
        return 0;

    TJdwpMessage reply;
    juce::int32 count = 0;
    if (! RequestFields (referenceTypeID, reply))
        return 0;
    if (! reply.ReadInt (count))
    {
        LogLine ("GetVariablesForClass: reply buffer invalid size");
        return 0;
    }
    return count;
}

// Lists a variable's own fields and adds its superclass part if it has none. Through
// FillSuperClassVariable, which calls back here, this climbs the whole chain: for an Integer first
// Number, then Object.
void CDebugComm::GetVariableInfo (CJavaVariable* variable, bool expand)
{
    if (variable == nullptr)
        return;

    const auto* classID = GetClassTypeID (*variable);
    // With no known class the ID is 0, and GetVariablesForClass then just empties the list.
    const TJdwpID typeID = classID != nullptr ? *classID : 0;
    GetVariablesForClass (typeID, variable->classVars, expand, 1);

    if (variable->superVariable != nullptr || ! variable->jniName.startsWithChar ('L'))
        return;

    CJavaVariable part;
    // For java.lang.Object the call succeeds but the name is empty, so nothing is attached and the
    // climb ends. Filling a local part first means that only a usable one reaches the variable.
    if (FillSuperClassVariable (typeID, &part, false) && part.jniName.isNotEmpty())
    {
        variable->superVariable = std::make_unique<CJavaVariable>();
        variable->superVariable->CopyFrom (part);
    }
}

bool CDebugComm::FillSuperClassVariable (const TJdwpID& classID, CJavaVariable* variable, bool expand)
{
    if (variable == nullptr || IsNullJdwpID (&classID, TJdwpIDKind::referenceType))
        return false;

    // Whatever the variable held is dropped even if the query then fails.
    variable->Clear();
    if (! GetSuperClassInfo (classID, variable->referenceTypeID, variable->jniName))
        return false;

    variable->id = juce::Uuid();
    variable->translatedType = JniTypeSignatureToJavaName (variable->jniName);
    variable->fieldName = variable->translatedType;
    // Down to java.lang.Object, whose empty superclass signature ends the chain.
    GetVariableInfo (variable, expand);
    return true;
}

// Returns the class ID a variable can be listed by, looking it up if it is not known yet. A
// looked-up ID is stored in the variable and the pointer leads into it, so it must not outlive the
// variable.
const TJdwpID* CDebugComm::ResolveVariableClassID (CJavaVariable* variable)
{
    if (variable == nullptr)
        return nullptr;
    if (const auto* known = GetClassTypeID (*variable))
        return known;
    if (! IsReferenceSignature (variable->jniName))
        return nullptr;

    auto signature = variable->jniName;
    // Takes off one dimension to reach the element class: "[Ljava/lang/String;" becomes
    // "Ljava/lang/String;". "[I" becomes "I" and "[[I" becomes "[I"; neither starts with L, so
    // both give null.
    if (signature.startsWithChar ('['))
        signature = signature.substring (1);
    TLoadedClass loaded;
    if (! signature.startsWithChar ('L') || ! FindLoadedClass (signature, loaded))
        return nullptr;
    variable->referenceTypeID = loaded.typeID;
    return &variable->referenceTypeID;
}

//==============================================================================
bool CDebugComm::BuildArrayElementVariables (CJavaVariable* array, bool withValues, int firstIndex, int maxCount)
{
    if (array == nullptr || ! array->IsArray())
        return false;
    // The first page replaces the old elements, later pages are appended. Pages must therefore be
    // asked for in order and without gaps, or element k would not stand at position k, on which
    // RefreshArrayElementValues relies.
    if (firstIndex == 0)
        array->classVars.clear();
    // Tested after the clear, so an array variable that has become null does not keep the elements
    // of its former array.
    if (IsNullJdwpID (&array->objectID, TJdwpIDKind::object))
        return false;
    array->bChildrenPending = false;

    int length = 0;
    if (! GetNumElementsInArray (array->objectID, length))
        return false;

    // One dimension less: the elements of an int[][] are int[].
    const auto elementSignature = array->jniName.startsWithChar ('[') ? array->jniName.substring (1) : array->jniName;
    const auto elementTypeName = JniTypeSignatureToJavaName (elementSignature);
    TJdwpID elementClassID = 0;
    // Looked up once for all elements, as they share the declared type. The ID stays 0 when that
    // class is not loaded.
    if (! IsPrimitiveValueType (SignatureToValueType (elementSignature)))
    {
        TLoadedClass loaded;
        if (FindLoadedClass (elementSignature, loaded))
            elementClassID = loaded.typeID;
        else
            GetClassObjectReflectedType (elementSignature, elementClassID);
    }

    // A page at a time also without values: a float[1 << 20] must not turn
    // into a million records; the views ask for more as they need it.
    int count = juce::jmax (0, length - firstIndex);
    // With length 120, firstIndex 100 and maxCount 50, only the 20 remaining elements are built. A
    // maxCount of 0 or less sets no limit.
    if (maxCount > 0)
        count = juce::jmin (count, maxCount);

    TTaggedValueList values;
    if (withValues && count > 0)
        GetArrayValues (array->objectID, values, count, firstIndex);

    for (int k = 0; k < count; ++k)
    {
        auto* element = array->classVars.add (new CJavaVariable());
        element->fieldName = "[" + juce::String (firstIndex + k) + "]";
        element->jniName = elementSignature;
        element->translatedType = elementTypeName;
        element->isArrayElement = true;
        element->referenceTypeID = elementClassID;
        // If the values could not be read, or not all of them, the elements are still built, and
        // those without a value stay unmarked.
        if (withValues && k < values.size())
        {
            const auto& value = values.getReference (k);
            element->valueText = value.valueText;
            element->objectID = value.objectID;
            element->javaClassVariableProperties.fieldValueType = value.valueType;
            element->bValueCurrent = true;
            DescribeReferenceValue (*element);
        }
    }
    return true;
}

// Puts new values into elements that BuildArrayElementVariables made earlier instead of making new
// ones, so the nodes and whatever refers to them stay.
bool CDebugComm::RefreshArrayElementValues (CJavaVariable* array, int firstIndex, int maxCount)
{
    if (array == nullptr)
        return false;
    int length = 0;
    if (! GetNumElementsInArray (array->objectID, length))
        return false;

    int count = juce::jmax (0, length - juce::jmax (0, firstIndex));
    if (maxCount > 0)
        count = juce::jmin (count, maxCount);

    TTaggedValueList values;
    if (! GetArrayValues (array->objectID, values, count, firstIndex))
        return false;

    // Done only once the values are here, so a failed exchange leaves the flags alone. All
    // elements become outdated, those outside the requested range too; only the ones filled below
    // turn current again.
    for (auto* child : array->classVars)
        if (child != nullptr)
        {
            child->bValueCurrent = false;
            child->arrayLength = -1;
        }
    array->arrayLength = count;

    // Element k stands at position k of the children, as they were built from
    // the array's start.
    for (int i = 0; i < values.size(); ++i)
        if (auto* child = array->classVars[juce::jmax (0, firstIndex) + i])
        {
            // With firstIndex 100 the value at i = 3 goes to child 103. Positions with no element
            // built yet yield null and are passed over.
            const auto& value = values.getReference (i);
            child->valueText = value.valueText;
            child->objectID = value.objectID;
            DescribeReferenceValue (*child);
            // Must follow DescribeReferenceValue, which gives object elements the text tested
            // here.
            child->bValueCurrent = child->valueText.isNotEmpty();
        }
    return true;
}

// Gives 0 for a null array, an empty one and a failed query alike.
int CDebugComm::GetArrayLength (CJavaVariable* array, const TJdwpID* holderObjectID)
{
    if (array == nullptr || ! array->IsArray())
        return 0;
    if (IsNullJdwpID (&array->objectID, TJdwpIDKind::object))
    {
        // The array's own ID is not known yet, so its field is first read from the object that
        // holds it. That also stores the ID in the variable for later calls.
        if (holderObjectID == nullptr || ! GetObjectValues (*holderObjectID, array)
            || IsNullJdwpID (&array->objectID, TJdwpIDKind::object))
            return 0;
    }
    int length = 0;
    return GetNumElementsInArray (array->objectID, length) ? length : 0;
}

bool CDebugComm::GetObjectValues (const TJdwpID& objectID, CJavaVariable* variable)
{
    if (variable == nullptr)
        return false;
    if (! RetrieveValues (objectID, { variable }, false))
        return false;

    auto* part = variable->superVariable.get();
    // The superclass part stands for the same object, so it takes over the ID unless it has a
    // valid one already.
    if (part != nullptr && part->GetValidID() == nullptr && ! IsNullJdwpID (&variable->objectID, TJdwpIDKind::object))
        part->objectID = variable->objectID;
    variable->bValueCurrent = true;
    return true;
}

//==============================================================================
bool CDebugComm::RetrieveValues (const TJdwpID& objectID, juce::OwnedArray<CJavaVariable>& variables, bool expand)
{
    return RetrieveValues (objectID, PointersOf (variables), expand);
}

// Reads the given fields of one object: instance fields in one exchange, statics through the
// object's type, then the values below each of them. False means that something could not be read,
// yet values read up to there are kept; only a failed instance exchange ends the work early.
bool CDebugComm::RetrieveValues (const TJdwpID& objectID, const juce::Array<CJavaVariable*>& variables, bool expand)
{
    if (IsNullJdwpID (&objectID, TJdwpIDKind::object))
        return false;

    bool result = true;
    juce::Array<CJavaVariable*> instanceFields;
    // Nodes without a field ID, such as array elements and superclass parts, cannot be requested
    // this way, but they still take part in the descent at the end.
    for (auto* v : variables)
        if (v != nullptr && ! IsStatic (*v) && ! IsNullJdwpID (&v->javaClassVariableProperties.fieldID, TJdwpIDKind::field))
            instanceFields.add (v);

    CAutoCriticalSection hold (&commLock, {}, 60000);
    if (! instanceFields.isEmpty())
    {
        DrainIncomingMessages();
        TJdwpCommand command (9, 2);
        command.WriteID (objectID, TJdwpIDKind::object);
        command.WriteInt (instanceFields.size());
        for (auto* v : instanceFields)
            command.WriteID (v->javaClassVariableProperties.fieldID, TJdwpIDKind::field);

        TJdwpMessage reply;
        if (! QueryExchange (command, reply, ltGetObjectValues,
                             { "RetrieveValues: SendMessage failed", "RetrieveValues: no reply", "Retrieve Values reply error" }))
        {
            // No reply came at all, so whatever else has arrived is handled before giving up.
            if (reply.GetSize() == 0)
                DrainIncomingMessages();
            return false;
        }

        juce::int32 count = 0;
        if (! reply.ReadInt (count))
        {
            LogJdwpError (0, "Retrieve Values: reply invalid size");
            return false;
        }

        int read = 0;
        // Bounded by both counts, so a reply with fewer or more values than asked for stays within
        // the list.
        for (int k = 0; k < instanceFields.size() && k < count; ++k)
        {
            auto& v = *instanceFields.getUnchecked (k);
            // Read straight into the variables, unlike the locals: if value 3 is broken, 0 to 2
            // are already updated and stay so.
            if (! ReadTaggedValue (reply, v.valueText, v.javaClassVariableProperties.fieldValueType, &v.objectID))
            {
                // The values after a broken one cannot be found in the reply.
                LogLine ("RetrieveValues: failed to read value " + juce::String (k) + " of " + juce::String (count));
                result = false;
                break;
            }
            v.bValueCurrent = true;
            ++read;
        }
        // Covers only the values read in full; after a break at k = 3, read is 3.
        for (int k = 0; k < read; ++k)
            DescribeReferenceValue (*instanceFields.getUnchecked (k));
    }

    // More variables than instance fields means there may be statics among them. The object's own
    // type also serves for statics inherited from a superclass.
    if (variables.size() > instanceFields.size())
    {
        TJdwpID referenceTypeID = 0;
        if (! GetReferenceIDFromObjectID (objectID, referenceTypeID))
            LogLine ("RetrieveValues: can't get ref type for loading static values");
        else
        {
            juce::Array<CJavaVariable*> statics;
            for (auto* v : variables)
                if (v != nullptr && IsStatic (*v))
                    statics.add (v);
            // One exchange for all; one by one when a field spoils it for all.
            if (! GetValuesOfStaticVariables (referenceTypeID, statics))
                for (auto* v : statics)
                    GetValueOfStaticVariable (referenceTypeID, *v);
        }
    }

    // Goes on after a failure, so one unreadable object does not keep its siblings from being
    // filled.
    for (auto* v : variables)
        if (v != nullptr && ! DescendIntoValue (*v, expand))
            result = false;
    return result;
}

// Fills what lies below a variable that has just received its object ID. Nothing to do counts as
// success; false comes only from a failed read of the variable's own fields.
bool CDebugComm::DescendIntoValue (CJavaVariable& variable, bool expand)
{
    // Only an object has fields to read; a field id is no object id.
    if (IsNullJdwpID (&variable.objectID, TJdwpIDKind::object))
        return true;
    // Without expand only types whose text depends on their fields are followed.
    if (! expand && ! variable.ShowsValueText())
        return true;

    if (IsNullJdwpID (&variable.referenceTypeID, TJdwpIDKind::referenceType))
    {
        TLoadedClass loaded;
        // A class that is not loaded has no known fields to read, which is no failure.
        if (! FindLoadedClass (variable.jniName, loaded))
            return true;
        variable.referenceTypeID = loaded.typeID;
    }

    // The superclass part goes first, because the text of an enum constant is made from fields
    // declared in java.lang.Enum.
    if (auto* part = variable.superVariable.get())
    {
        if (part->bChildrenPending)
        {
            // Lists the fields if that was put off; they need their IDs before values can be asked
            // for.
            if (part->classVars.isEmpty() && IsReferenceSignature (part->jniName))
                GetVariableInfo (part, false);
            part->bChildrenPending = false;
        }
        RetrieveValues (variable.objectID, PointersOf (part->classVars), true);
        // A type shown as text is complete at this point, so its own fields are not read.
        if (variable.ShowsValueText())
        {
            FillStringOrEnumText (variable);
            return true;
        }
    }

    bool result = true;
    // The descent ends where no children were built. Its depth thus follows the tree of records
    // and not the objects, so objects that refer to each other in a circle do not keep it going.
    if (! variable.classVars.isEmpty())
    {
        // Array elements are no fields and have no field ID; GetArrayValues reads them.
        if (variable.javaClassVariableProperties.fieldValueType != valueTypeArray)
        {
            if (RetrieveValues (variable.objectID, PointersOf (variable.classVars), true))
                variable.bValueCurrent = true;
            else
                result = false;
        }
        FillStringOrEnumText (variable);
    }
    return result;
}
