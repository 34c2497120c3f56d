#pragma once

#include "support/engine/EngineTestSupport.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/JavaModuleServices.h"
#include "runtime/engine/OmbrixObjects.h"
#include <gtest/gtest.h>

namespace JavaModuleTests
{
// The JAR of one fixture module, as the build packed it.
inline juce::MemoryBlock FixtureJar (const juce::String& fixture)
{
    juce::MemoryBlock bytes;
    juce::File (TRELLANE_FIXTURE_JARS).getChildFile (fixture + ".jar").loadFileAsData (bytes);
    return bytes;
}

// A module that writes a module file from given JARs, as the designer's
// module document does with the JARs it built.
class WriterModule : public JavaModule
{
public:
    WriterModule (OmbrixObjects* record, const juce::String& classPath, juce::Array<juce::var> jarImages)
        : JavaModule (record, false), path (classPath), jars (std::move (jarImages))
    {
    }

    int GetNumJarFiles() override { return jars.size(); }
    // A void image stands for one the designer could not supply.
    bool GetJarFileData (int index, juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (jars[index].isVoid())
            return false;
        tree.setProperty (property, jars[index], nullptr);
        return true;
    }
    juce::String GetModuleClassName() override { return path; }

private:
    juce::String path;
    juce::Array<juce::var> jars;
};

// Writes the fixture's module file into the test's temporary folder.
inline juce::File WriteModuleFile (OmbrixObjects& record, const juce::String& fixture, bool writeHeight = false,
                                   std::function<void (WriterModule&)> prepare = {})
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (fixture + ".module");
    WriterModule writer (&record, "fixtures/" + fixture, { juce::var (FixtureJar (fixture)) });
    writer.setSize (216, 300);
    if (prepare)
        prepare (writer);
    EXPECT_TRUE (writer.SaveToTree (file.getFullPathName(), writeHeight));
    return file;
}

// The process's record and rack for module tests.
struct Rack
{
    Rack()
    {
        EngineTestSupport::Engine();
        record.cabinetManager = &cabinet;
    }
    ~Rack()
    {
        record.cabinetManager = nullptr;
    }

    // A module in the rack, loaded from the file.
    std::unique_ptr<JavaModule> Load (const juce::File& file, bool expectLoaded = true)
    {
        auto module = std::make_unique<JavaModule> (&record, false);
        cabinet.AddModuleToList (module.get());
        EXPECT_EQ (module->LoadFromFile (file.getFullPathName()), expectLoaded) << file.getFileName();
        return module;
    }

    void Remove (std::unique_ptr<JavaModule>& module)
    {
        cabinet.RemoveModuleFromList (module.get());
        module.reset();
    }

    // A module from the file placed at the x in a cabinet, which owns it;
    // its slide into place is over at once.
    JavaModule* Place (const juce::File& file, Cabinet* target, int x)
    {
        auto module = std::make_unique<JavaModule> (&record, false);
        EXPECT_TRUE (module->LoadFromFile (file.getFullPathName()));
        auto* placed = module.release();
        target->AddModule (placed, x, true);
        juce::Desktop::getInstance().getAnimator().cancelAnimation (placed, true);
        return placed;
    }

    // The rack's update queue starts a timer: the message queue comes first.
    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    CabinetMgr cabinet { &record };
};

inline juce::StringArray LinesStartingWith (const juce::StringArray& lines, const juce::String& prefix)
{
    juce::StringArray found;
    for (auto& line : lines)
        if (line.startsWith (prefix))
            found.add (line);
    return found;
}

inline juce::StringArray Calls() { return LinesStartingWith (EngineTestSupport::Logger().GetLines(), "call "); }

// Runs the message loop until the condition holds or the time is up.
inline bool PumpUntil (std::function<bool()> condition, int timeoutMs = 10000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
}
