// The module file: one binary value tree holding the module's JAR images,
// its resources, its resource lookup and a small information block.

#include "runtime/rack/JavaModule.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "platform/PictureTrial.h"
#include "platform/ValueTreeReader.h"

namespace
{
juce::ValueTree ReadTree (juce::InputStream& stream)
{
    return ValueTreeReader::Read (stream);
}

juce::ValueTree ReadInfoOf (const juce::String& filePath)
{
    juce::FileInputStream stream { juce::File (filePath) };
    if (! stream.openedOk())
        return {};
    auto tree = ReadTree (stream);
    return tree.isValid() ? tree.getChildWithName ("info") : juce::ValueTree();
}
}

bool JavaModule::SaveToTree (const juce::String& filePath, bool writeHeight)
{
    const juce::File target (filePath);
    juce::ValueTree module ("module"), info ("info"), code ("code"), resources ("resources"),
        lookup ("resourceLookup");
    module.appendChild (code, nullptr);
    module.appendChild (resources, nullptr);
    module.appendChild (lookup, nullptr);
    module.appendChild (info, nullptr);

    if (! WriteCode (code))
        return false;
    SaveResourcesToTree (resources);
    SaveResourceLookupToTree (lookup);
    WriteModuleInfo (info, writeHeight);

    // Written beside the target and moved over it only when complete: a
    // failed write must not cost the user the file they had.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile(), 16384);
        if (stream.failedToOpen() || stream.getStatus().failed())
            return false;
        module.writeToStream (stream);
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

bool JavaModule::WriteCode (juce::ValueTree& code)
{
    const auto idText = GetModuleIDText();
    const auto classPath = GetClassPath();
    for (int i = 0; i < GetNumJarFiles(); ++i)
    {
        // A missing image still gets its entry, with no bytes: the rest of the
        // module file is worth keeping, and a loader refuses a module whose
        // class cannot be found anyway.
        juce::ValueTree scratch ("jarData");
        if (! GetJarFileData (i, scratch, "jarData"))
            juce::Logger::writeToLog ("WriteCode: JAR image " + juce::String (i) + " of " + classPath
                                      + " is missing; its entry is written without bytes");
        juce::ValueTree child ("java " + juce::String (i));
        child.setProperty ("id", idText, nullptr);
        child.setProperty ("class", classPath, nullptr);
        child.setProperty ("jarData", scratch["jarData"], nullptr);
        code.appendChild (child, nullptr);
    }
    return true;
}

bool JavaModule::SaveResourcesToTree (juce::ValueTree& resources)
{
    juce::Array<OmbResource*> collected;
    CollectResources (collected);
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i); control != nullptr && control != this)
        {
            juce::Array<OmbResource*> own;
            control->CollectResources (own);
            for (auto* resource : own)
                collected.addIfNotAlreadyThere (resource);
        }

    for (int i = 0; i < collected.size(); ++i)
    {
        juce::ValueTree child ("r" + juce::String (i));
        collected[i]->SaveToTree (child);
        resources.appendChild (child, nullptr);
    }
    return resources.getNumChildren() > 0;
}

bool JavaModule::WriteModuleInfo (juce::ValueTree& info, bool writeHeight)
{
    juce::ValueTree jacks ("jacks");
    info.appendChild (jacks, nullptr);

    info.setProperty ("class", GetClassPath(), nullptr);
    if (writeHeight)
        info.setProperty ("height", getHeight(), nullptr);
    info.setProperty ("width", getWidth(), nullptr);
    info.setProperty ("copyright", GetCopyright(), nullptr);
    auto* engine = JavaEngine::GetExistingInstance();
    info.setProperty ("apiLevel", engine != nullptr && engine->initialized ? (int) engine->GetApiVersion() : 0, nullptr);

    jacks.setProperty ("NumJacks", GetNumJacks(), nullptr);
    for (int i = 0; i < GetNumJacks(); ++i)
        if (auto* jack = GetJack (i))
        {
            juce::ValueTree entry ("j" + juce::String (i));
            entry.setProperty ("type", jack->GetKind(), nullptr);
            entry.setProperty ("name", jack->name, nullptr);
            jacks.appendChild (entry, nullptr);
        }
    return true;
}

bool JavaModule::LoadFromFile (const juce::String& filePath)
{
    juce::Logger::writeToLog ("Loading module from file: " + filePath);
    juce::FileInputStream stream { juce::File (filePath) };
    if (! stream.openedOk())
        return false;
    return LoadFromStream (stream, filePath);
}

bool JavaModule::LoadFromMemory (const void* data, size_t size, bool builtIn)
{
    juce::MemoryInputStream stream (data, size, false);
    return LoadFromStream (stream, "in memory", builtIn);
}

bool JavaModule::LoadFromStream (juce::InputStream& stream, const juce::String& source, bool builtIn)
{
    const auto module = ReadTree (stream);
    if (! module.isValid())
        return false;

    bool result = false;
    const auto resources = module.getChildWithName ("resources");
    if (resources.isValid())
    {
        result = LoadResourcesFromTree (resources);
        // Known before the module's classes make its controls and draw them,
        // by the bytes the file carries: a record of the same id that another
        // module put in the store first keeps its own bytes, which stay
        // unknown.
        if (builtIn)
            for (const auto& child : resources)
                if (auto* bytes = child["data"].getBinaryData())
                    PictureTrial::KnowOwnContent (bytes->getData(), bytes->getSize());
    }
    const auto lookup = module.getChildWithName ("resourceLookup");
    if (lookup.isValid())
        result = LoadResourceLookup (lookup) || result;

    if (! result)
        return false;

    const auto info = module.getChildWithName ("info");
    if (info.isValid())
        result = ReadModuleInfo (info) || result;
    const auto code = module.getChildWithName ("code");
    if (code.isValid())
        result = LoadClasses (code, source);

    if (result && infoHeight > 0)
        setBounds (getX(), getY(), getWidth(), infoHeight);
    return result;
}

bool JavaModule::LoadResourcesFromTree (const juce::ValueTree& resources)
{
    auto* store = ResourceManager::GetInstance();
    // A reload gives back what the module held before.
    for (auto& id : heldResourceIDs)
        store->ReleaseResource (id);
    heldResourceIDs.clear();

    store->AddResourcesFromTree (resources);

    juce::Array<OmbResource*> own;
    CollectResources (own);
    juce::Array<juce::Uuid> acquired;
    for (const auto& child : resources)
        acquired.add (juce::Uuid (child["id"].toString()));
    for (auto* resource : own)
        heldResourceIDs.addIfNotAlreadyThere (resource->GetId());
    for (auto& id : acquired)
        heldResourceIDs.addIfNotAlreadyThere (id);
    return true;
}

bool JavaModule::ReadModuleInfo (const juce::ValueTree& info)
{
    className = info["class"].toString();
    infoHeight = (int) info["height"];
    infoWidth = (int) info["width"];
    copyright = info["copyright"].toString();
    buildNumber = (int) info["buildNumber"];
    if (info.hasProperty ("apiLevel"))
    {
        apiLevel = (int) info["apiLevel"];
        hasApiLevel = true;
    }
    return true;
}

bool JavaModule::LoadClasses (const juce::ValueTree& code, const juce::String& source)
{
    JavaEngine* engine = JavaEngine::GetInstance();
    if (engine == nullptr || ! engine->initialized)
        return false;

    if (! loadsClassesAfresh)
    {
        for (auto* record : engine->GetClassRecords())
            if (className == record->classPath)
                return CreateJavaObject (className, OmbrixComponent::componentID);
    }
    else
    {
        // Bytes of the old build that were never defined must not answer
        // for the new build's classes.
        auto& waiting = engine->GetClassDataEntries();
        for (int i = waiting.size(); --i >= 0;)
            if (waiting[i]->key == className)
                waiting.remove (i);
    }

    const auto started = juce::Time::getMillisecondCounter();
    juce::String creationPath;
    bool result = false;
    auto classBytesLeft = ClassArchiveLimits::maxModuleClassBytes;
    for (const auto& child : code)
    {
        if (creationPath.isEmpty() && child.hasProperty ("class"))
            creationPath = child["class"].toString();
        if (! child.hasProperty ("jarData"))
            continue;

        if (auto* bytes = child["jarData"].getBinaryData())
        {
            auto jar = std::make_shared<juce::MemoryBlock> (*bytes);
            juce::String whyNot;
            const bool indexed = IndexJarClasses (engine, jar, className, &whyNot, &classBytesLeft);
            if (whyNot.isNotEmpty())
            {
                // What the archives before it gave is let go with the module.
                auto& waiting = engine->GetClassDataEntries();
                for (int i = waiting.size(); --i >= 0;)
                    if (waiting[i]->key == className)
                        waiting.remove (i);
                juce::Logger::writeToLog ("ERROR: The module " + source + " is refused: " + whyNot + ".");
                return false;
            }
            juce::Logger::writeToLog ("** Jarmb use count: " + juce::String ((int) jar.use_count()));
            result = indexed;
            if (! indexed)
                juce::Logger::writeToLog ("ERROR: Failed to load module JAR file.");
        }
        else
        {
            juce::Logger::writeToLog ("ERROR: Module JAR file has no binary data.");
            result = false;
        }
    }

    if (creationPath.isEmpty())
        juce::Logger::writeToLog ("ERROR: Module class name not found.");

    if (result && creationPath.isNotEmpty())
    {
        // A module whose object cannot be made or whose Initialize throws is
        // not a loaded module: the caller must not place it.
        result = CreateJavaObject (creationPath, OmbrixComponent::componentID);
        juce::Logger::writeToLog ("Total module load time: "
                                  + juce::String ((int) (juce::Time::getMillisecondCounter() - started)) + " ms");
    }
    return result;
}

int JavaModule::ReadModuleFileBuildNumber (const juce::String& filePath)
{
    const auto info = ReadInfoOf (filePath);
    return info.isValid() ? (int) info["buildNumber"] : 0;
}

std::pair<int, int> JavaModule::ReadModuleFileSize (const juce::String& filePath)
{
    const auto info = ReadInfoOf (filePath);
    if (! info.isValid())
        return { 0, 0 };
    const int height = (int) info["height"];
    return { (int) info["width"], height == 0 ? 360 : height };
}
