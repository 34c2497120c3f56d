#pragma once

#include "debugger/JdwpID.h"

// The type of a value as the debugger records keep it: 0 to 15 in the order of
// the JDWP tag constants (array, byte, char, object, float, double, int, long,
// short, void, boolean, string, thread, thread group, class loader, class
// object), 16 for none.
enum TValueType : int
{
    valueTypeArray = 0,
    valueTypeNone = 16
};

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
// its class variables.
class CJavaVariable
{
public:
    CJavaVariable();
    virtual ~CJavaVariable();

    // Deletes the superclass part and the class variables, empties the names,
    // the translated type and the value, and resets both sub-records.
    // `accessModifiersString` stays.
    virtual void Clear();

    // Tree form (the tree's type is the caller's): "jniName", "fieldName",
    // "translatedType", "accessModifiersString", "isArrayElement", then a
    // "super" child when there is a superclass part, a "classVars" child of
    // "classVariable" children when there is at least one class variable, and
    // always "javaLocalProperties" and "javaClassVariableProperties". Values
    // and ids are not written.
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
    TJdwpID objectID = 0;
    TJdwpID referenceTypeID = 0;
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
