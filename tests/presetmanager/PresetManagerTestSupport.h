#pragma once

#include "runtime/javamodule/JavaModuleTestSupport.h"
#include "prefs/presetdb/PresetDBTestSupport.h"
#include "presetmanager/PresetManager.h"
#include "prefs/presetdb/PresetDB.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "platform/ValueTreeReader.h"

namespace PresetManagerTests
{
using namespace JavaModuleTests;
using PresetDBTests::LockFolder;

inline void CallJava (JavaModule& module, const char* method, const char* signature, int argument)
{
    auto& engine = EngineTestSupport::Engine();
    jclass cls = engine.GetObjectClass (module.GetJavaObject());
    engine.CallVoidMethod (module.GetJavaObject(), engine.GetMethodID (cls, method, signature), (jint) argument);
    engine.DeleteLocalRef (cls);
}

inline void SetStateByte (JavaModule& module, int value) { CallJava (module, "SetStateByte", "(I)V", value); }

inline int StateByte (JavaModule& module)
{
    auto* env = EngineTestSupport::Engine().GetJNIEnv();
    jclass cls = env->GetObjectClass (module.GetJavaObject());
    const int value = env->CallIntMethod (module.GetJavaObject(), env->GetMethodID (cls, "GetStateByte", "()I"));
    env->DeleteLocalRef (cls);
    return value;
}

inline juce::StringArray LinesWith (const juce::String& text)
{
    juce::StringArray found;
    for (auto& line : EngineTestSupport::Logger().GetLines())
        if (line.contains (text))
            found.add (line);
    return found;
}

inline juce::ValueTree ReadTree (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return ValueTreeReader::Read (bytes);
}

// The test client's side of presets: a rack of modules with a state byte and two knobs in the
// process's JVM, the preset manager over it (which makes the shared
// database) and both preset folders empty before and after.
struct PresetClient : Rack
{
    PresetClient()
    {
        // Every module of the file has the two knobs that mappings target.
        file = WriteModuleFile (record, "KnobModule");
        auto probe = Load (file);
        catalog.AddProduct ({ "variation-1", "Variation", probe->GetClassName (false), file.getFullPathName() });
        Remove (probe);
        cabinet.SetCatalog (&catalog);
        folder.createDirectory();
    }
    ~PresetClient()
    {
        cabinet.ClearRack (false);
        cabinet.SetCatalog (nullptr);
        folder.deleteRecursively();
    }

    JavaModule* Place (Cabinet* target, int x) { return Rack::Place (file, target, x); }

    // A new user preset of the collection "User Presets".
    PresetInfo UserPreset (const juce::String& category, const juce::String& name)
    {
        PresetInfo info;
        info.collection = PresetManager::userCollectionName;
        info.category = category;
        info.name = name;
        info.displayName = name;
        info.presetID = juce::Uuid().toString();
        info.location = manager.GetUserPresetFilePath (info.collection, category, name);
        return info;
    }

    // A hand-made tree as a preset file outside the preset folders.
    juce::File WriteTree (const juce::ValueTree& tree, const juce::String& name)
    {
        const auto target = folder.getChildFile (juce::File::createLegalFileName (name) + ".ombrixpreset");
        target.deleteFile();
        juce::FileOutputStream out (target);
        tree.writeToStream (out);
        return target;
    }

    PresetDBTests::CleanFolders clean;
    juce::File file;
    TableRackCatalog catalog;
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("trellane-test-presetfiles-" + juce::String (juce::Time::currentTimeMillis())) };
    PresetManager manager { &record, nullptr };
};
}
