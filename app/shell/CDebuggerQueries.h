#pragma once

#include "platform/JuceIncludes.h"
#include "debugger/CDebugComm.h"

class CCodeEditor;
class CJavaVariable;

// The debugger data that the services hand out, answered by the debugger's
// connection to the test client's virtual machine. Each checks its
// arguments first: a missing pointer answers the neutral value (false, 0 or
// null), as the services do without the component that owns the data. Ids
// travel as pointers to 8-byte slots. Message thread.
class CDebuggerQueries
{
public:
    // The connection is not owned and outlives this object.
    explicit CDebuggerQueries (CDebugComm& connection);

    // Attached to a virtual machine, and whether it is stopped or running.
    bool IsDebugging();
    bool IsDebuggeeStopped();
    bool IsDebuggeeRunning();

    void GetVariableInfo (CJavaVariable* variable, bool fetchValues);
    bool GetVariablesForClass (const juce::uint8* referenceTypeId, juce::OwnedArray<CJavaVariable>* fields, bool fetchValues);
    bool RetrieveObjectValues (const juce::uint8* objectId, juce::OwnedArray<CJavaVariable>* fields, bool fetchValues);
    bool GetThreadIDs (juce::Array<TThreadEntry*>* threads, bool clearFirst);
    bool GetCallStack (const juce::uint8* threadId, TCallStack* callStack);
    bool GetLocalVariables (const TDebugLocation* location, juce::OwnedArray<CJavaVariable>* variables, bool fetchFields);
    bool GetValueOfLocalVariable (const TDebugLocation* location, const juce::uint8* frameId, CJavaVariable* variable);
    // The class by "foo.Bar" or its signature "Lfoo/Bar;".
    bool FillClassVariable (const juce::String& className, CJavaVariable* variable, bool fetchValues);
    // The same for the class of the source tab with that class name, which
    // knows its package; false when no tab has it.
    bool FillClassVariable (const juce::OwnedArray<CCodeEditor>& tabs, const juce::String& className, CJavaVariable* variable,
                            bool fetchValues);
    bool GetArrayElements (CJavaVariable* arrayVariable, int first, int count);
    bool GetObjectFields (CJavaVariable* arrayVariable, bool withValues, int first, int count);
    // How much of the location was named: 3 with class, method and line.
    int GetLocationInfo (const TDebugLocation* location, juce::String& className, juce::String& methodName, int& line, bool dotted);
    bool HasSuperclassBesidesObject (const juce::uint8* referenceTypeId);
    // The dotted name of the reference type's superclass; "" when it has
    // none (java.lang.Object) or while not attached.
    juce::String GetSuperClassName (const juce::uint8* referenceTypeId);
    int GetClassFields (const juce::uint8* referenceTypeId);
    int GetArrayLength (CJavaVariable* arrayVariable);
    // The slot inside the variable, which the caller owns.
    juce::uint8* GetArrayElementTypeID (CJavaVariable* arrayVariable);
    bool GetObjectValues (const juce::uint8* objectId, CJavaVariable* field);
    bool RefreshThreadList (const TDebugLocation* location);
    juce::Array<TThreadEntry*>* GetThreadList();

    // "foo.Bar" or "Lfoo/Bar;" as a JNI class signature.
    static juce::String ClassSignatureOf (const juce::String& className);

    // The source tabs' classes in the virtual machine. The fields of the
    // tab whose class has the name, read from the machine the first time
    // (the tab keeps them); null when no tab has that class.
    juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::OwnedArray<CCodeEditor>& tabs, const juce::String& className);
    // The slot of the tab's class object id, or null past the tabs.
    static juce::uint8* GetSourceTabObjectID (const juce::OwnedArray<CCodeEditor>& tabs, int tabIndex);
    // The slot of the tab's reference type id, looked up among the loaded
    // classes while debugging when the tab has none yet; null past the tabs.
    juce::uint8* GetSourceTabRefTypeID (const juce::OwnedArray<CCodeEditor>& tabs, int tabIndex);
    // The module source's class signature, made from its package and class
    // name when the editor has none; empty without an editor.
    static juce::String MainSourceClassSignature (const CCodeEditor* editor);

private:
    void ResolveTabClass (CCodeEditor& editor);

    CDebugComm& debugComm;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDebuggerQueries)
};
