// A Java module's own settings and its maker's, kept through the natives in
// the properties store and its files across a restart of the store.

#include "JavaModuleTestSupport.h"
#include "runtime/rack/JavaModuleServices.h"
#include "web/catalog/ModulePropertiesStore.h"
#include "support/TestSupport.h"

using namespace JavaModuleTests;
using EngineTestSupport::Logger;

namespace
{
// The program's services as far as the store goes: the real store, and the
// fixtures' package made by one maker.
struct TStoreServices : JavaModuleServices
{
    // Answers from the store's lifetime: true between Acquire and Release, false afterwards. One
    // installed services object thus covers both the stored and the storeless steps of a test.
    bool HasPropertyStore() override { return ModulePropertiesStore::GetInstance() != nullptr; }
    juce::String GetModuleProperty (const juce::String& owner, const juce::String& key) override
    {
        // The instance is dereferenced unchecked, so a store must exist when this runs.
        // HasPropertyStore tells a caller whether one does; the other three accessors have the
        // same precondition.
        return ModulePropertiesStore::GetInstance()->GetModuleProperty (owner, key);
    }
    void SetModuleProperty (const juce::String& owner, const juce::String& key, const juce::String& value) override
    {
        ModulePropertiesStore::GetInstance()->SetModuleProperty (owner, key, value);
    }
    juce::String GetManufacturerProperty (const juce::String& maker, const juce::String& key) override
    {
        return ModulePropertiesStore::GetInstance()->GetManufacturerProperty (maker, key);
    }
    void SetManufacturerProperty (const juce::String& maker, const juce::String& key, const juce::String& value) override
    {
        ModulePropertiesStore::GetInstance()->SetManufacturerProperty (maker, key, value);
    }
    bool IsWebClientAlive() override { return true; }
    juce::String FindManufacturerOfPackage (const juce::String& package) override
    {
        // Matches the package part of the class path, so "fixtures/RecordingModule" belongs to
        // "Fixture Maker". Any other package gets an empty string, meaning no known maker.
        return package == "fixtures" ? "Fixture Maker" : juce::String();
    }
};

// Runs a Java method of the module by name through JNI. The "()V" signature limits it to methods
// without arguments or result, and the module's Java object must be ready.
void CallModule (JavaModule& module, const char* method)
{
    auto& engine = EngineTestSupport::Engine();
    jclass cls = engine.GetObjectClass (module.GetJavaObject());
    engine.CallVoidMethod (module.GetJavaObject(), engine.GetMethodID (cls, method, "()V"));
    // Native code that was not entered from Java gets no automatic release of local references, so
    // the class reference is dropped by hand.
    engine.DeleteLocalRef (cls);
}
}

TEST (ModulePropertiesNatives, KeptAcrossARestartOfTheStore)
{
    Rack rack;
    // A folder that did not exist before keeps settings left by an earlier run from satisfying the
    // checks.
    const auto home = TestSupport::GetTestRoot().getChildFile ("module-properties-natives").getNonexistentChildFile ("case", "");
    home.createDirectory();
    ::setenv ("XDG_CONFIG_HOME", home.getFullPathName().toRawUTF8(), 1);
    TStoreServices services;
    // Install receives the address of a local, so it has to be replaced by nullptr before this
    // scope ends.
    JavaModuleServices::Install (&services);

    ModulePropertiesStore::Acquire();
    ModulePropertiesStore::GetInstance()->Load();
    auto module = rack.Load (WriteModuleFile (rack.record, "RecordingModule"));
    ASSERT_TRUE (module->IsJavaObjectReady());
    CallModule (*module, "StoreProperties");
    // The maker's colour is waited for, so a value that arrives after the Java call has returned
    // still counts. The module's mode is then read once, without waiting.
    ASSERT_TRUE (TestSupport::PumpUntil ([] {
        return ModulePropertiesStore::GetInstance()->GetManufacturerProperty ("Fixture Maker", "colour") == "red"; }));
    EXPECT_EQ (ModulePropertiesStore::GetInstance()->GetModuleProperty ("fixtures/RecordingModule", "mode"), "2");
    ASSERT_TRUE (ModulePropertiesStore::GetInstance()->Save());
    ModulePropertiesStore::Release();
    // With the store released, this text comes from disk. The entry's name joins owner and key
    // with a hyphen: "fixtures/RecordingModule" and "mode".
    EXPECT_TRUE (ModulePropertiesStore::GetModulePropertiesFile().loadFileAsString().contains ("fixtures/RecordingModule-mode"));

    // A new store, as at the next start, reads the files back.
    ModulePropertiesStore::Acquire();
    ModulePropertiesStore::GetInstance()->Load();
    // Lines logged before the restart must not match below. The Java object is still the same one;
    // only the store is new.
    Logger().Clear();
    CallModule (*module, "ReadProperties");
    EXPECT_TRUE (Logger().GetLines().contains ("properties 2 red")) << Logger().GetLines().joinIntoString ("\n");
    ModulePropertiesStore::Release();

    // Without a store the module's own setting reads empty (its maker's
    // reads as no text at all, which the natives decide).
    Logger().Clear();
    CallModule (*module, "ReadProperties");
    const auto lines = Logger().GetLines();
    // Both texts have two spaces after "properties", because the empty mode stands between them;
    // they differ only in how the maker's missing colour prints.
    EXPECT_TRUE (lines.contains ("properties  null") || lines.contains ("properties  ")) << lines.joinIntoString ("\n");

    rack.Remove (module);
    JavaModuleServices::Install (nullptr);
}

// The open dialog remembers its folder per module class; a module whose
// package no catalog product has keeps its maker's settings under the
// debugging maker.
TEST (ModulePropertiesNatives, TheOpenDialogRemembersItsFolderAndAnUnknownMakerIsTheDebugOne)
{
    Rack rack;
    const auto home = TestSupport::GetTestRoot().getChildFile ("module-dialog-natives").getNonexistentChildFile ("case", "");
    const auto samples = home.getChildFile ("samples");
    samples.createDirectory();
    ::setenv ("XDG_CONFIG_HOME", home.getFullPathName().toRawUTF8(), 1);

    struct TClientServices : TStoreServices
    {
        bool IsTestClient() override { return true; }
        juce::File ChooseFileToOpen (const juce::String&, const juce::File& folder, const juce::String&) override
        {
            // Records the folder each dialog is offered, then returns an empty file, so nothing is
            // chosen. The folder is expected to be remembered even so.
            folders.add (folder.getFullPathName());
            return {};
        }
        // Hides the base's answer for "fixtures", which leaves the module without a known maker.
        juce::String FindManufacturerOfPackage (const juce::String&) override { return {}; }
        juce::StringArray folders;
    } services;
    JavaModuleServices::Install (&services);
    ModulePropertiesStore::Acquire();
    ModulePropertiesStore::GetInstance()->Load();

    auto module = rack.Load (WriteModuleFile (rack.record, "RecordingModule"));
    ASSERT_TRUE (module->IsJavaObjectReady());
    auto& engine = EngineTestSupport::Engine();
    auto openTwice = [&] (const juce::String& folder)
    {
        jclass cls = engine.GetObjectClass (module->GetJavaObject());
        jstring text = StringToJavaString (engine.GetJNIEnv(), folder);
        engine.CallVoidMethod (module->GetJavaObject(), engine.GetMethodID (cls, "OpenTwice", "(Ljava/lang/String;)V"), text);
        engine.DeleteLocalRef (text);
        engine.DeleteLocalRef (cls);
    };
    openTwice (samples.getFullPathName());
    const juce::StringArray inSamples { samples.getFullPathName(), samples.getFullPathName() };
    EXPECT_EQ (services.folders, inSamples);
    EXPECT_EQ (ModulePropertiesStore::GetInstance()->GetModuleProperty ("fixtures/RecordingModule", "___internalFolder"),
               samples.getFullPathName());

    // A remembered folder that has gone is not offered.
    samples.deleteRecursively();
    services.folders.clear();
    // An empty path names no folder, so only the remembered one could be offered, and it was just
    // deleted. Both calls must therefore record an empty string.
    openTwice ({});
    const juce::StringArray nowhere { juce::String(), juce::String() };
    EXPECT_EQ (services.folders, nowhere);

    CallModule (*module, "StoreProperties");
    EXPECT_TRUE (TestSupport::PumpUntil ([] {
        return ModulePropertiesStore::GetInstance()->GetManufacturerProperty ("<<debugcurrentmodule>>", "colour") == "red"; }));

    // The module goes first, while the store and the services it may call are still in place.
    rack.Remove (module);
    ModulePropertiesStore::Release();
    JavaModuleServices::Install (nullptr);
}
