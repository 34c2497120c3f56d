// The part of a Java module's state that its Java object keeps, bypass with
// undo, and the undo steps that the Java code records itself.

#include "platform/TranslationTable.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/ModuleUndo.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
jfieldID BooleanField (JNIEnv* env, jobject object, const char* name)
{
    jclass cls = env->GetObjectClass (object);
    jfieldID field = env->GetFieldID (cls, name, "Z");
    env->ExceptionClear();
    env->DeleteLocalRef (cls);
    return field;
}

void PerformStateStep (OmbrixObjects* record, const juce::String& moduleIdText, const juce::ValueTree& before,
                       const juce::ValueTree& after)
{
    CabinetMgr::Of (record)->GetUndoManager().perform (new ModuleStateUndo (record, moduleIdText, before, after));
}

bool RackFlag (CabinetMgr* rack, bool CabinetMgr::*flag)
{
    return rack != nullptr && rack->*flag;
}
}

void JavaModule::SaveState (juce::ValueTree& state)
{
    JavaEngine* engine = JavaEngine::GetExistingInstance();
    auto* env = engine != nullptr && javaObject != nullptr ? engine->GetJNIEnv() : nullptr;
    if (env != nullptr && classRecord.methods[ModuleClassRecord::getStateInformation] != nullptr)
    {
        const auto which = RackFlag (GetCabinetMgr(), &CabinetMgr::savingVariation)
                               ? ModuleClassRecord::getStateInformationForVariations
                               : ModuleClassRecord::getStateInformation;
        if (auto* method = classRecord.methods[which])
        {
            auto bytes = (jbyteArray) engine->CallObjectMethod (javaObject, method);
            if (bytes != nullptr)
            {
                const jsize size = env->GetArrayLength (bytes);
                if (size > 0 && state.isValid())
                {
                    juce::MemoryBlock block ((size_t) size);
                    env->GetByteArrayRegion (bytes, 0, size, static_cast<jbyte*> (block.getData()));
                    state.setProperty ("ModuleStateData", block, nullptr);
                }
                env->DeleteLocalRef (bytes);
            }
        }
    }
    Module::SaveState (state);
}

void JavaModule::CallStatus (bool variation, bool loading)
{
    JavaEngine* engine = JavaEngine::GetExistingInstance();
    const auto which = variation ? ModuleClassRecord::setVariationLoadingStatus : ModuleClassRecord::setPresetLoadingStatus;
    if (engine != nullptr && javaObject != nullptr)
        if (auto* method = classRecord.methods[which])
            engine->CallVoidMethod (javaObject, method, (jboolean) loading);
}

void JavaModule::RestoreState (juce::ValueTree& state)
{
    const bool variation = RackFlag (GetCabinetMgr(), &CabinetMgr::loadingVariation);
    if (variation && ! variationsAffectThisModule)
        return;

    CallStatus (variation, true);

    JavaEngine* engine = JavaEngine::GetExistingInstance();
    auto* env = engine != nullptr && javaObject != nullptr ? engine->GetJNIEnv() : nullptr;
    const auto which = variation ? ModuleClassRecord::setStateInformationForVariations
                                 : ModuleClassRecord::setStateInformation;
    auto* method = classRecord.methods[which];
    if (env != nullptr && classRecord.methods[ModuleClassRecord::setStateInformation] != nullptr && method != nullptr)
    {
        if (auto* block = state["ModuleStateData"].getBinaryData())
        {
            jbyteArray bytes = env->NewByteArray ((jsize) block->getSize());
            if (bytes != nullptr)
            {
                env->SetByteArrayRegion (bytes, 0, (jsize) block->getSize(), static_cast<const jbyte*> (block->getData()));
                engine->CallVoidMethod (javaObject, method, bytes);
                env->DeleteLocalRef (bytes);
            }
            else
            {
                engine->CheckException (env);
            }
        }
    }

    Module::RestoreState (state);
    CallStatus (variation, false);
}

void JavaModule::SetStateInfo (Module* other, bool withUndo)
{
    if (other == nullptr || ! other->SavesState())
        return;

    juce::ValueTree after ("stateInfo");
    other->SaveState (after);

    if (withUndo && globals != nullptr && globals->cabinetManager != nullptr)
    {
        juce::ValueTree before ("stateInfo");
        SaveState (before);
        PerformStateStep (globals, GetModuleIDText(), before, after);
    }
    RestoreState (after);
}

void JavaModule::SetBypassed (bool shouldBeBypassed, bool withUndo)
{
    if (shouldBeBypassed == bypassed)
        return;

    JavaEngine* engine = JavaEngine::GetExistingInstance();
    if (auto* env = engine != nullptr && javaObject != nullptr ? engine->GetJNIEnv() : nullptr)
        if (jfieldID field = BooleanField (env, javaObject, "isBypassed"))
            env->SetBooleanField (javaObject, field, (jboolean) shouldBeBypassed);

    if (withUndo && globals != nullptr && globals->cabinetManager != nullptr)
    {
        juce::ValueTree before ("before");
        SaveState (before);
        bypassed = shouldBeBypassed;
        juce::ValueTree after ("after");
        SaveState (after);
        CabinetMgr::Of (globals)->pendingUndoName = Translate ("ByPass Module");
        CabinetMgr::Of (globals)->pendingUndo = true;
        CabinetMgr::Of (globals)->BeginPendingUndoTransaction();
        PerformStateStep (globals, GetModuleIDText(), before, after);
    }

    bypassed = shouldBeBypassed;
    repaint();
}

bool JavaModule::CanBeBypassed()
{
    JavaEngine* engine = JavaEngine::GetExistingInstance();
    auto* env = engine != nullptr && javaObject != nullptr ? engine->GetJNIEnv() : nullptr;
    if (env == nullptr)
        return false;
    jfieldID field = BooleanField (env, javaObject, "canBeBypassed");
    return field != nullptr && env->GetBooleanField (javaObject, field) == JNI_TRUE;
}

void JavaModule::NotifyUndoRedo (jstring nodeName, double value, jobject object)
{
    JavaEngine* engine = JavaEngine::GetExistingInstance();
    if (engine != nullptr && javaObject != nullptr)
        if (auto* method = classRecord.methods[ModuleClassRecord::onUndoRedo])
            engine->CallVoidMethod (javaObject, method, nodeName, (jdouble) value, object);
}

JavaModuleUndo::JavaModuleUndo (OmbrixObjects* recordToUse, double first, jobject firstObj, double second,
                                jobject secondObj, const juce::String& idText, jstring name)
    : record (recordToUse), firstNumber (first), firstObject (firstObj), secondNumber (second),
      secondObject (secondObj), moduleIdText (idText), nodeName (name)
{
}

JavaModuleUndo::~JavaModuleUndo()
{
    // Undo histories are cleared while the program shuts down, when the
    // engine may be gone already: never start one for this.
    if (auto* engine = JavaEngine::GetExistingInstance())
    {
        if (nodeName != nullptr)
            engine->DeleteGlobalRef (nodeName);
        if (firstObject != nullptr)
            engine->DeleteGlobalRef (firstObject);
        if (secondObject != nullptr)
            engine->DeleteGlobalRef (secondObject);
    }
}

void JavaModuleUndo::Notify (double number, jobject object)
{
    if (record == nullptr || ! OmbrixObjects::IsLiveRecord (record) || record->cabinetManager == nullptr)
        return;
    if (auto* module = dynamic_cast<JavaModule*> (CabinetMgr::Of (record)->FindModuleByID (moduleIdText)))
        module->NotifyUndoRedo (nodeName, number, object);
}

bool JavaModuleUndo::perform()
{
    if (firstPerform)
        firstPerform = false;
    else
        Notify (secondNumber, secondObject);
    return true;
}

bool JavaModuleUndo::undo()
{
    Notify (firstNumber, firstObject);
    return true;
}
