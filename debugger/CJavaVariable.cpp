#include "debugger/CJavaVariable.h"

namespace
{
    const juce::Identifier typeId ("type"), typeTagCharId ("typeTagChar"),
        firstVisibleCodeIndexId ("firstVisibleCodeIndex"), visibleLengthId ("visibleLength"),
        frameIndexId ("frameIndex");
    const juce::Identifier genericSignatureId ("genericSignature"), modifierFlagsId ("modifierFlags"),
        fieldValueTypeId ("fieldValueType");
    const juce::Identifier jniNameId ("jniName"), fieldNameId ("fieldName"), translatedTypeId ("translatedType"),
        accessModifiersStringId ("accessModifiersString"), isArrayElementId ("isArrayElement");
    const juce::Identifier superId ("super"), classVarsId ("classVars"), classVariableId ("classVariable"),
        javaLocalPropertiesId ("javaLocalProperties"), javaClassVariablePropertiesId ("javaClassVariableProperties");

    // A stored value type outside the sixteen tags (a damaged or foreign
    // file) reads as none rather than as a type the views would act on.
    int ValueTypeFrom (const juce::var& stored)
    {
        const auto value = (int) stored;
        return juce::isPositiveAndBelow (value, (int) valueTypeNone) ? value : (int) valueTypeNone;
    }
}

void TLocalVariableSlot::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (typeId, type, nullptr);
    tree.setProperty (typeTagCharId, (int) typeTagChar, nullptr);
    tree.setProperty (firstVisibleCodeIndexId, firstVisibleCodeIndex, nullptr);
    tree.setProperty (visibleLengthId, visibleLength, nullptr);
    tree.setProperty (frameIndexId, frameIndex, nullptr);
}

void TLocalVariableSlot::ReadFromValueTree (const juce::ValueTree& tree)
{
    Reset();
    type = ValueTypeFrom (tree.getProperty (typeId, (int) valueTypeNone));
    typeTagChar = (juce::uint8) (int) tree.getProperty (typeTagCharId, 0);
    firstVisibleCodeIndex = (juce::int64) tree.getProperty (firstVisibleCodeIndexId, 0);
    visibleLength = tree.getProperty (visibleLengthId, 0);
    frameIndex = tree.getProperty (frameIndexId, 0);
}

void TFieldInfo::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (genericSignatureId, genericSignature, nullptr);
    tree.setProperty (modifierFlagsId, (juce::int64) modifierFlags, nullptr);
    tree.setProperty (fieldValueTypeId, fieldValueType, nullptr);
}

void TFieldInfo::ReadFromValueTree (const juce::ValueTree& tree)
{
    genericSignature = tree.getProperty (genericSignatureId).toString();
    modifierFlags = (juce::uint32) (juce::int64) tree.getProperty (modifierFlagsId, 0);
    fieldValueType = ValueTypeFrom (tree.getProperty (fieldValueTypeId, (int) valueTypeNone));
}

CJavaVariable::CJavaVariable() = default;

CJavaVariable::~CJavaVariable()
{
    CJavaVariable::Clear();
}

void CJavaVariable::Clear()
{
    superVariable.reset();
    classVars.clear();
    jniName.clear();
    fieldName.clear();
    translatedType.clear();
    valueText.clear();
    arrayLength = -1;
    objectID = 0;
    referenceTypeID = 0;
    bValueCurrent = false;
    isArrayElement = false;
    javaLocalProperties.Reset();
    javaClassVariableProperties.Reset();
}

CJavaVariable& CJavaVariable::CopyFrom (const CJavaVariable& other)
{
    if (&other == this)
        return *this;

    javaLocalProperties = other.javaLocalProperties;
    javaClassVariableProperties = other.javaClassVariableProperties;
    objectID = other.objectID;
    referenceTypeID = other.referenceTypeID;
    jniName = other.jniName;
    fieldName = other.fieldName;
    valueText = other.valueText;
    translatedType = other.translatedType;
    id = other.id;
    bValueCurrent = other.bValueCurrent;
    accessModifiersString = other.accessModifiersString;
    isArrayElement = other.isArrayElement;
    bChildrenPending = other.bChildrenPending;
    arrayLength = other.arrayLength;
    CopyChildrenFrom (other);

    superVariable.reset();
    if (other.superVariable != nullptr)
    {
        superVariable = std::make_unique<CJavaVariable>();
        superVariable->CopyFrom (*other.superVariable);
    }
    return *this;
}

void CJavaVariable::CopyChildrenFrom (const CJavaVariable& other)
{
    if (&other == this)
        return;

    classVars.clear();
    for (auto* child : other.classVars)
        if (child != nullptr)
            classVars.add (new CJavaVariable())->CopyFrom (*child);
}

namespace
{
    const juce::String javaStringSignature ("Ljava/lang/String;"), javaEnumSignature ("Ljava/lang/Enum;");
    constexpr juce::uint32 enumModifier = 0x4000;
}

bool CJavaVariable::IsStringValue() const
{
    return jniName == javaStringSignature || (superVariable != nullptr && superVariable->jniName == javaStringSignature);
}

bool CJavaVariable::ShowsValueText() const
{
    if (jniName == javaStringSignature)
        return true;
    if (superVariable != nullptr && (superVariable->jniName == javaStringSignature || superVariable->jniName == javaEnumSignature))
        return true;
    return (javaClassVariableProperties.modifierFlags & enumModifier) != 0;
}

bool CJavaVariable::IsArray() const
{
    return javaClassVariableProperties.fieldValueType == valueTypeArray || jniName.startsWithChar ('[');
}

bool CJavaVariable::IsNullReference() const
{
    const bool reference = jniName.startsWithChar ('L') || jniName.startsWithChar ('[')
                           || IsObjectValueType (javaClassVariableProperties.fieldValueType);
    return reference && bValueCurrent && objectID == 0 && valueText == "null";
}

bool CJavaVariable::NeedsChildren()
{
    if (! bChildrenPending)
        return false;

    const bool canHaveChildren = jniName.startsWithChar ('L') || jniName.startsWithChar ('[');
    if (! canHaveChildren)
    {
        bChildrenPending = false;
        return false;
    }
    return classVars.isEmpty();
}

void CJavaVariable::MarkValuesStale()
{
    for (auto* part = this; part != nullptr; part = part->superVariable.get())
    {
        part->bValueCurrent = false;
        part->arrayLength = -1;
        for (auto* child : part->classVars)
            if (child != nullptr)
                child->MarkValuesStale();
    }
}

juce::String CJavaVariable::BuildAccessModifiersString() const
{
    const auto flags = javaClassVariableProperties.modifierFlags;
    juce::StringArray words;

    if ((flags & 0x0001) != 0)
        words.add ("public");
    else if ((flags & 0x0002) != 0)
        words.add ("private");
    else if ((flags & 0x0004) != 0)
        words.add ("protected");

    static constexpr std::pair<juce::uint32, const char*> others[] = {
        { 0x0008, "static" }, { 0x0010, "final" }, { 0x0040, "volatile" }, { 0x0080, "transient" }, { 0x1000, "synthetic" }
    };
    for (const auto& [bit, word] : others)
        if ((flags & bit) != 0)
            words.add (word);

    return words.joinIntoString (" ");
}

void CJavaVariable::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (jniNameId, jniName, nullptr);
    tree.setProperty (fieldNameId, fieldName, nullptr);
    tree.setProperty (translatedTypeId, translatedType, nullptr);
    tree.setProperty (accessModifiersStringId, accessModifiersString, nullptr);
    tree.setProperty (isArrayElementId, isArrayElement, nullptr);

    if (superVariable != nullptr)
        AppendRecordChild (tree, superId, *superVariable);

    juce::ValueTree vars (classVarsId);
    WriteVariablesToValueTree (classVars, vars, classVariableId);
    if (vars.getNumChildren() > 0)
        tree.appendChild (vars, nullptr);

    AppendRecordChild (tree, javaLocalPropertiesId, javaLocalProperties);
    AppendRecordChild (tree, javaClassVariablePropertiesId, javaClassVariableProperties);
}

void CJavaVariable::ReadFromValueTree (const juce::ValueTree& tree)
{
    Clear();
    jniName = tree.getProperty (jniNameId).toString();
    fieldName = tree.getProperty (fieldNameId).toString();
    translatedType = tree.getProperty (translatedTypeId).toString();
    accessModifiersString = tree.getProperty (accessModifiersStringId).toString();
    isArrayElement = tree.getProperty (isArrayElementId, false);

    for (const auto& child : tree)
    {
        const auto type = child.getType();
        if (type == superId)
        {
            if (superVariable == nullptr)
                superVariable = std::make_unique<CJavaVariable>();
            superVariable->ReadFromValueTree (child);
        }
        else if (type == classVarsId)
        {
            ReadVariablesFromValueTree (child, classVars);
        }
        else if (type == javaLocalPropertiesId)
        {
            javaLocalProperties.ReadFromValueTree (child);
        }
        else if (type == javaClassVariablePropertiesId)
        {
            javaClassVariableProperties.ReadFromValueTree (child);
        }
    }
}

const TJdwpID* CJavaVariable::GetValidID() const
{
    if (objectID != 0)
        return &objectID;
    if (javaClassVariableProperties.holderObjectID != 0)
        return &javaClassVariableProperties.holderObjectID;
    if (javaClassVariableProperties.fieldID != 0)
        return &javaClassVariableProperties.fieldID;
    return nullptr;
}

void WriteVariablesToValueTree (const juce::OwnedArray<CJavaVariable>& variables, juce::ValueTree& parent,
                                const juce::Identifier& childType)
{
    for (auto* v : variables)
        if (v != nullptr)
            AppendRecordChild (parent, childType, *v);
}

void ReadVariablesFromValueTree (const juce::ValueTree& parent, juce::OwnedArray<CJavaVariable>& variables,
                                 const juce::Identifier* onlyType)
{
    for (const auto& child : parent)
        if (onlyType == nullptr || child.hasType (*onlyType))
            variables.add (new CJavaVariable())->ReadFromValueTree (child);
}

const TJdwpID* GetClassTypeID (const CJavaVariable& variable)
{
    if (variable.referenceTypeID != 0)
        return &variable.referenceTypeID;
    if (variable.javaClassVariableProperties.holderObjectID != 0)
        return &variable.javaClassVariableProperties.holderObjectID;
    return nullptr;
}
