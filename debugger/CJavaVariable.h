#pragma once

#include "debugger/TTaggedValue.h"

// A method's local-variable slot as the virtual machine's variable table
// describes it. `type` 16 marks a variable that is no local.
struct TLocalVariableSlot
{
    int type = valueTypeNone;
    juce::uint8 typeTagChar = 0;
    juce::int64 firstVisibleCodeIndex = 0;
    int visibleLength = 0;
    int frameIndex = 0;

    void Reset() { *this = {}; }

    // Tree form: "type", "typeTagChar", "firstVisibleCodeIndex",
    // "visibleLength", "frameIndex". Reading starts from the reset record and
    // takes a stored type only when it is one of the sixteen value types.
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);
};

// A field of a class as the virtual machine describes it.
struct TFieldInfo
{
    TJdwpID fieldID = 0;
    // The class-object id the variable is known by; no operation of the
    // debugger fills it yet, but the id lookups consult it.
    TJdwpID holderObjectID = 0;
    juce::String genericSignature;
    juce::uint32 modifierFlags = 0;
    int fieldValueType = valueTypeNone;

    void Reset() { *this = {}; }

    // Tree form: "genericSignature", "modifierFlags" (int64), "fieldValueType".
    // The ids are not written, and reading leaves them as they are.
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);
};

// One variable, field, array element or superclass part of an object, as the
// debugger learns it from the virtual machine. Owns its superclass part and
// its class variables; copies are deep.
class CJavaVariable
{
public:
    CJavaVariable();
    virtual ~CJavaVariable();

    // Deletes the superclass part and the class variables, empties the names,
    // the translated type and the value, forgets the ids, the element count
    // and the value flag, and resets both sub-records. `accessModifiersString`,
    // `id` and `bChildrenPending` stay.
    virtual void Clear();

    // Makes this variable a deep copy of `other`, `id` and flags included;
    // nothing of `other` is shared. Copying onto itself does nothing.
    CJavaVariable& CopyFrom (const CJavaVariable& other);

    // Replaces the class variables by deep copies of `other`'s present ones.
    void CopyChildrenFrom (const CJavaVariable& other);

    // A java.lang.String, or an object whose superclass part is one.
    bool IsStringValue() const;

    // A string or an enum constant: a value with a display text of its own,
    // built from its characters or its constant's name and ordinal.
    bool ShowsValueText() const;

    // The last value read was an array, or the declared type is one.
    bool IsArray() const;

    // The value read since the last stop is a null reference: it refers to
    // nothing, so it has neither fields nor elements to show.
    bool IsNullReference() const;

    // True while the children of an object or array value are still to be
    // fetched. A variable whose type cannot have children loses the pending
    // flag at its first test.
    bool NeedsChildren();

    // Marks this variable, its children and its superclass chain as holding
    // no current value; run before the values of a new stop are fetched.
    void MarkValuesStale();

    // The modifier words of the field's flags ("private static final"), at
    // most one of public, private and protected.
    juce::String BuildAccessModifiersString() const;

    // Tree form (the tree's type is the caller's): "jniName", "fieldName",
    // "translatedType", "accessModifiersString", "isArrayElement", then a
    // "super" child when there is a superclass part, a "classVars" child of
    // "classVariable" children when there is at least one class variable, and
    // always "javaLocalProperties" and "javaClassVariableProperties". Values,
    // ids and flags are not written.
    void WriteToValueTree (juce::ValueTree& tree) const;

    // Clears the variable, then reads the form above. The children of
    // "classVars" are read whatever their type; unknown children are ignored.
    void ReadFromValueTree (const juce::ValueTree& tree);

    // The id the variable is known by: its object id, else its class-object
    // id, else its field id; null when all are zero.
    const TJdwpID* GetValidID() const;

    juce::String jniName;
    juce::String fieldName;
    juce::String valueText;
    juce::String translatedType;
    juce::String accessModifiersString;
    juce::Uuid id;
    int arrayLength = -1;                          // elements last fetched; -1 not fetched
    TJdwpID objectID = 0;
    TJdwpID referenceTypeID = 0;
    bool bValueCurrent = false;                    // a value was stored since the last stop
    bool bChildrenPending = true;
    std::unique_ptr<CJavaVariable> superVariable;
    juce::OwnedArray<CJavaVariable> classVars;     // entries may be null
    bool isArrayElement = false;
    TLocalVariableSlot javaLocalProperties;
    TFieldInfo javaClassVariableProperties;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CJavaVariable)
};

// Appends a child of `type` holding the record's tree form.
template <typename Record>
void AppendRecordChild (juce::ValueTree& parent, const juce::Identifier& type, const Record& record)
{
    juce::ValueTree child (type);
    record.WriteToValueTree (child);
    parent.appendChild (child, nullptr);
}

// Appends one child of `childType` per present variable, in order, each in
// the variable's tree form.
void WriteVariablesToValueTree (const juce::OwnedArray<CJavaVariable>& variables, juce::ValueTree& parent,
                                const juce::Identifier& childType);

// Appends a new variable to `variables` for each child of `parent` (only
// those of `onlyType` when it is given), read from its tree form.
void ReadVariablesFromValueTree (const juce::ValueTree& parent, juce::OwnedArray<CJavaVariable>& variables,
                                 const juce::Identifier* onlyType = nullptr);

// The id of the variable's type: the reference type of its object, else its
// class-object id; null when both are zero.
const TJdwpID* GetClassTypeID (const CJavaVariable& variable);
