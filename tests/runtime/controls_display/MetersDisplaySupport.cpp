/*
 * Compiles a Java module's source at run time, loads it into a rack shown on the desktop and lets
 * a test call its methods through JNI. The constructor works in stages and stops at the first
 * failure, leaving the reason in the error text and the module null. Calls look their method up on
 * the loaded module, so they need a panel that loaded. The edit parser turns text from such a call
 * back into numbers.
 */
#include "MetersDisplaySupport.h"
#include "runtime/engine/JavaEngine.h"

namespace
{
    int nextPanel = 0;
}

JavaPanel::JavaPanel (const juce::String& source)
    : engine (EngineTestSupport::Engine())
{
    if (! engine.initialized)
    {
        error = "the Java engine did not start";
        return;
    }

    // Counts from 1 across the process, giving meterspanel1, then meterspanel2.
    const auto package = "meterspanel" + juce::String (++nextPanel);
    const auto classPath = package + "/MetersModule";
    juce::String compilerOutput;
    auto classes = EngineTestSupport::CompileJava ({ { classPath, source.replace ("%PACKAGE%", package) } }, compilerOutput);
    if (classes == juce::File())
    {
        error = compilerOutput;
        return;
    }
    if (! IndexJarClasses (&engine, EngineTestSupport::MakeJar (EngineTestSupport::ClassFilesIn (classes)), classPath))
    {
        error = "the classes could not be indexed";
        return;
    }

    rack.module->setBounds (0, 0, 400, 300);
    rack.module->addToDesktop (0);
    rack.module->setVisible (true);

    ModuleClassRecord record;
    module = engine.LoadModuleClass (&rack.objects, classPath, rack.module->OmbrixComponent::componentID, &record, false, nullptr);
    if (module == nullptr)
    {
        error = "the module class did not load";
        return;
    }
    // The method id comes from the record passed to the load above, so this must follow it.
    engine.CallVoidMethod (module, record.methods[ModuleClassRecord::initialize]);
}

JavaPanel::~JavaPanel()
{
    // The module does not own its controls; the rack's owner releases them.
    juce::Array<OmbrixComponent*> controls;
    // Gathered first, because deleting a component takes it out of the child list being walked.
    for (auto* child : rack.module->getChildren())
        if (auto* control = dynamic_cast<OmbrixComponent*> (child))
            controls.add (control);
    for (auto* control : controls)
        control->ReleaseSkinAndDelete();
    rack.module->removeFromDesktop();
    skins.clear();
}

jmethodID JavaPanel::Method (const char* name, const char* signature)
{
    jclass cls = engine.GetObjectClass (module);
    jmethodID method = engine.GetMethodID (cls, name, signature);
    // The method id stays valid without this reference, as the module object keeps its class
    // loaded.
    engine.DeleteLocalRef (cls);
    return method;
}

void JavaPanel::Call (const char* method)
{
    engine.CallVoidMethod (module, Method (method, "()V"));
}

void JavaPanel::Call (const char* method, int argument)
{
    engine.CallVoidMethod (module, Method (method, "(I)V"), (jint) argument);
}

juce::String JavaPanel::CallString (const char* method)
{
    auto* env = engine.GetJNIEnv();
    auto text = (jstring) engine.CallObjectMethod (module, Method (method, "()Ljava/lang/String;"));
    auto result = JavaStringToString (env, text);
    env->DeleteLocalRef (text);
    return result;
}

void JavaPanel::AddSkin (const juce::String& name, const juce::String& skinType, const juce::String& path)
{
    // Owned before loading, so a skin that fails to load is still freed, but gets no lookup entry.
    auto* skin = skins.add (new Skin());
    if (skin->LoadFromFile (path))
        rack.module->AddResourceLookup (name, skinType, skin->GetID());
}

std::vector<std::array<float, 4>> ParseEdits (const juce::String& text)
{
    std::vector<std::array<float, 4>> edits;
    for (const auto& item : juce::StringArray::fromTokens (text, ";", {}))
    {
        if (item.isEmpty())
            continue;
        auto numbers = juce::StringArray::fromTokens (item, ",", {});
        // Missing numbers stay zero and extras are dropped: "1,2" gives 1, 2, 0, 0.
        std::array<float, 4> edit {};
        for (int i = 0; i < 4 && i < numbers.size(); ++i)
            edit[(size_t) i] = numbers[i].getFloatValue();
        edits.push_back (edit);
    }
    return edits;
}
