/*
 * Stands in for the application's services and its debugger connection, so that editor pane tests
 * run without a virtual machine. Tests set plain flags and fill tables; the overridden queries
 * answer from them and add their names to a call log that tests can read. A lookup runs in stages:
 * locals or class fields are listed first without values, and the values are then fetched by frame
 * or by object id and name. Queries for values can be made to fail as a group with one flag.
 */
#pragma once

#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "debugger/TDebugLocation.h"
#include "support/TestSupport.h"

// The services as the code editor pane's tests need them: the settings the
// pane and its component ask for, and a debugger double whose tables the tests
// fill by hand. Ids are plain numbers; a value is found by object id and name.
namespace PaneTests
{
// Runs the message loop for the given time.
inline void PumpFor (int ms)
{
    // The condition is never met, so the loop runs for the full time instead of returning early.
    TestSupport::PumpUntil ([] { return false; }, ms);
}

// One table row serves for locals and for class fields. The visible range matters for locals
// alone, and an object id of 0 means that the field refers to no object.
struct TFakeVariable
{
    juce::String name;
    juce::String type;
    juce::String value;
    TJdwpID objectId = 0;
    TJdwpID referenceTypeId = 0;
    juce::int64 firstVisible = 0;
    int visibleLength = 1000;
};

class TEditorServices : public CEmptyGlobalsServer
{
public:
    bool autoUpdateExternalSource = true;
    bool typeTips = true;
    bool debuggerTips = true;
    bool autoCompleteShowing = false;
    bool debugging = false;
    bool paused = false;
    bool compiledWithDebugInfo = true;
    // Not deleted here, so a test must keep its debugger double alive for as long as the editor
    // may ask for it.
    CDebugComm* debugComm = nullptr;

    // The debugger double's tables.
    std::vector<TFakeVariable> locals;                       // in the virtual machine's order
    std::map<TJdwpID, std::vector<TFakeVariable>> classFields; // by reference-type id
    // Field values live here and not in the value member of a classFields row, which the queries
    // do not read.
    std::map<std::pair<TJdwpID, juce::String>, juce::String> objectValues; // (object id, field) -> value
    bool failValueQueries = false;

    bool GetAutoUpdateExternalSource() override { CEmptyGlobalsServer::GetAutoUpdateExternalSource(); return autoUpdateExternalSource; }
    bool GetShouldEditorDisplayTypeTooltips() override { return typeTips; }
    bool GetShouldEditorDisplayDebuggerTooltips() override { return debuggerTips; }
    bool IsAutoCompleteListVisible() override { return autoCompleteShowing; }
    bool IsDebugging() override { return debugging; }
    // Setting paused alone has no effect; debugging must be set too.
    bool IsDebuggeeStopped() override { return debugging && paused; }
    bool IsSourceCompiledWithDebugInfo() override { CEmptyGlobalsServer::IsSourceCompiledWithDebugInfo(); return compiledWithDebugInfo; }
    CDebugComm* GetDebugComm() override { return debugComm; }

    // Gives names, types and visible ranges but no values. Locals that share a name are all
    // listed, and choosing between them by code range is left to the caller. This succeeds even
    // when value queries are set to fail.
    bool GetLocalVariables (const TDebugLocation*, juce::OwnedArray<CJavaVariable>* variables, bool) override
    {
        calls.add ("GetLocalVariables");
        for (auto& l : locals)
        {
            auto* v = variables->add (new CJavaVariable());
            v->fieldName = l.name;
            v->translatedType = l.type;
            v->javaLocalProperties.firstVisibleCodeIndex = l.firstVisible;
            v->javaLocalProperties.visibleLength = l.visibleLength;
        }
        return true;
    }

    bool GetValueOfLocalVariable (const TDebugLocation*, const juce::uint8* frameId, CJavaVariable* variable) override
    {
        calls.add ("GetValueOfLocalVariable");
        if (failValueQueries || frameId == nullptr)
            return false;
        // The first row with the name wins, so of two locals with the same name in different
        // scopes the later one's value is never returned.
        for (auto& l : locals)
            if (l.name == variable->fieldName)
            {
                variable->valueText = l.value;
                variable->objectID = l.objectId;
                variable->referenceTypeID = l.referenceTypeId;
                return true;
            }
        return false;
    }

    bool GetVariablesForClass (const juce::uint8* referenceTypeId, juce::OwnedArray<CJavaVariable>* fields, bool) override
    {
        calls.add ("GetVariablesForClass");
        if (referenceTypeId == nullptr)
            return false;
        TJdwpID id;
        // The id arrives as raw bytes, so it is copied out rather than read through a cast
        // pointer. The caller must supply at least sizeof (TJdwpID) bytes.
        std::memcpy (&id, referenceTypeId, sizeof (id));
        auto found = classFields.find (id);
        if (found == classFields.end())
            return false;
        // Field ids follow the list order from 101 and start again with each call, so they are
        // unique within one class but not across classes.
        TJdwpID fieldId = 100;
        for (auto& f : found->second)
        {
            auto* v = fields->add (new CJavaVariable());
            v->fieldName = f.name;
            v->translatedType = f.type;
            v->referenceTypeID = f.referenceTypeId;
            v->javaClassVariableProperties.fieldID = ++fieldId;
        }
        return true;
    }

    bool RetrieveObjectValues (const juce::uint8* objectId, juce::OwnedArray<CJavaVariable>* fields, bool) override
    {
        calls.add ("RetrieveObjectValues");
        if (failValueQueries || objectId == nullptr)
            return false;
        // A field without a table entry keeps the value it had, and the call still reports
        // success. The log gains one GetObjectValues entry per field after the one for this call.
        for (auto* f : *fields)
            GetObjectValues (objectId, f);
        return true;
    }

    bool GetObjectValues (const juce::uint8* objectId, CJavaVariable* field) override
    {
        calls.add ("GetObjectValues");
        if (failValueQueries || objectId == nullptr)
            return false;
        TJdwpID id;
        std::memcpy (&id, objectId, sizeof (id));
        auto found = objectValues.find ({ id, field->fieldName });
        if (found == objectValues.end())
            return false;
        field->valueText = found->second;
        // The object id is matched by field name across all classes, whatever class the object
        // has. If "next" has object id 50 under type 5 and 90 under type 9, the field ends up with
        // 90, because the map is walked in ascending order of type id. Tests should give such
        // fields distinct names.
        for (auto& [typeId, list] : classFields)
            for (auto& f : list)
                if (f.name == field->fieldName && f.objectId != 0)
                    field->objectID = f.objectId;
        return true;
    }
};

// A debugger connection whose virtual machine answers class-object requests
// from a table.
class TDebuggerDouble : public CDebugComm
{
public:
    std::map<TJdwpID, TJdwpID> classObjects;   // reference-type id -> class object id

    bool RequestClassObject (TJdwpID referenceTypeID, TJdwpID& classID) override
    {
        // For an unknown type classID is left as it was, so callers must check the result first.
        auto found = classObjects.find (referenceTypeID);
        if (found == classObjects.end())
            return false;
        classID = found->second;
        return true;
    }

    // Registers a class by signature and id only. A class object for it needs its own entry in
    // classObjects under the same id.
    void AddLoadedClass (const juce::String& signature, TJdwpID referenceTypeId)
    {
        auto* record = classInfos.add (new TClassDebugInfo());
        record->signature = signature;
        record->classID = referenceTypeId;
    }
};
} // namespace PaneTests
