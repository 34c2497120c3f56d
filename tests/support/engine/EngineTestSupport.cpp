/*
 * Gives the tests of one program a shared engine, the lines it logged while starting, a process
 * runner with a time limit, and helpers for class files and JAR images. Static initialisers
 * register the clean-up and install the callbacks before main runs. Engine() creates the engine on
 * first need, and StartupLines() goes through it so that there are lines to return. For Java
 * fixtures, FixtureClasses reads the compiled files through ClassFilesIn, and its map can go
 * straight to MakeJar.
 */
#include "support/engine/EngineTestSupport.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include "callbacks/OmbrixCallbacks.h"
#include <gtest/gtest.h>

namespace EngineTestSupport
{
namespace
{
// Deletes the engine and detaches the logger when the test program ends.
class EngineEnvironment : public ::testing::Environment
{
public:
    // The engine goes first, so that what it logs while being deleted still has a logger.
    // Detaching afterwards keeps JUCE from holding a pointer to the static logger once that is
    // destroyed.
    void TearDown() override
    {
        JavaEngine::DeleteInstance();
        juce::Logger::setCurrentLogger (nullptr);
    }
};

// Googletest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] auto* const engineEnvironment = ::testing::AddGlobalTestEnvironment (new EngineEnvironment());

// The program installs its callback operations at start-up; a test program
// that drives natives from Java has them before its first record is made.
[[maybe_unused]] const bool callbacksInstalled = (InstallOmbrixCallbacks(), true);
}

JvmInspection::CapturingLogger& Logger()
{
    static JvmInspection::CapturingLogger logger;
    return logger;
}

static juce::StringArray& StartupStore()
{
    static juce::StringArray lines;
    return lines;
}

// An existing engine is returned with the logger and the stored lines untouched. Otherwise the
// logger is installed and emptied before the engine is made, and its lines are copied at once,
// because later logging or a Clear() would change them.
JavaEngine& Engine()
{
    if (auto* existing = JavaEngine::GetExistingInstance())
        return *existing;
    juce::Logger::setCurrentLogger (&Logger());
    Logger().Clear();
    auto* engine = JavaEngine::GetInstance();
    StartupStore() = Logger().GetLines();
    return *engine;
}

juce::StringArray StartupLines()
{
    Engine();
    return StartupStore();
}

// Standard output and standard error end up in one text. A program that cannot be started also
// answers -1, with a message in place of its output; on a timeout the output so far is kept and
// marked.
int RunProcess (const juce::StringArray& command, juce::String& output, int timeoutMs)
{
    juce::ChildProcess child;
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        output = "could not start " + command[0];
        return -1;
    }
    juce::MemoryOutputStream collected;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    char buffer[4096];
    for (;;)
    {
        const int read = child.readProcessOutput (buffer, sizeof (buffer));
        if (read > 0)
        {
            collected.write (buffer, (size_t) read);
            continue;
        }
        if (! child.isRunning())
            break;
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            child.kill();
            output = collected.toString() + "\n(timed out)";
            return -1;
        }
    }
    output = collected.toString();
    return (int) child.getExitCode();
}

std::map<juce::String, juce::MemoryBlock> FixtureClasses (const juce::String& package)
{
    const auto program = PlatformFolders::GetExecutableFile();
    const auto classes = program.getParentDirectory().getChildFile ("test-java").getChildFile (program.getFileName());
    std::map<juce::String, juce::MemoryBlock> result;
    // The names are relative to the package folder, so the package is put back in front: "C.class"
    // in package "demo" becomes "demo/C.class".
    for (auto& [name, bytes] : ClassFilesIn (classes.getChildFile (package)))
        result[package + "/" + name] = bytes;
    return result;
}

std::map<juce::String, juce::MemoryBlock> ClassFilesIn (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> result;
    for (auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.class"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        // JAR entry names use forward slashes on every platform, while relative paths on Windows
        // have backslashes.
        result[file.getRelativePathFrom (folder).replaceCharacter ('\\', '/')] = bytes;
    }
    return result;
}

std::shared_ptr<juce::MemoryBlock> MakeJar (const std::map<juce::String, juce::MemoryBlock>& entries)
{
    juce::ZipFile::Builder builder;
    // The builder owns each stream and reads it only in writeToStream. The entries go in sorted by
    // name, since they come from a std::map.
    for (auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes, true), 6, name, juce::Time::getCurrentTime());
    auto jar = std::make_shared<juce::MemoryBlock>();
    juce::MemoryOutputStream out (*jar, false);
    builder.writeToStream (out, nullptr);
    // The stream lets its block grow beyond what was written; flushing trims the block to the real
    // size of the JAR.
    out.flush();
    return jar;
}

jmethodID Method (JavaEngine& engine, jobject object, const char* name, const char* signature)
{
    jclass cls = engine.GetObjectClass (object);
    jmethodID method = engine.GetMethodID (cls, name, signature);
    // Releases the local reference, so that many lookups in one native frame do not pile up
    // references; the method ID does not depend on it.
    engine.DeleteLocalRef (cls);
    return method;
}
}
