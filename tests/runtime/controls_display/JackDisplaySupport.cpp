/*
 * Compiles Java test sources into an in-memory JAR by running javac as a child process, hands out
 * the process's single Java engine, and creates window-manager atoms through a dynamically loaded
 * X library. A compile goes from source text to files on disk, then through javac to class files,
 * which are zipped into memory. Failures come back as a null JAR with the process output, or as an
 * object that holds no display.
 */
#include "runtime/controls_display/JackDisplaySupport.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <dlfcn.h>

namespace JackDisplaySupport
{
namespace
{
class EngineEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { JavaEngine::DeleteInstance(); }
};

// Registered during static initialisation, so it is in place before the tests run; GoogleTest owns
// the object and calls TearDown after the last test.
[[maybe_unused]] auto* const engineEnvironment = ::testing::AddGlobalTestEnvironment (new EngineEnvironment());

// Answers the exit code, or -1 when the process can't start or outlasts the timeout, so a caller
// need only test for nonzero.
int Run (const juce::StringArray& command, juce::String& output, int timeoutMs = 60000)
{
    juce::ChildProcess child;
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        output = "could not start " + command[0];
        return -1;
    }
    if (! child.waitForProcessToFinish (timeoutMs))
    {
        child.kill();
        output = child.readAllProcessOutput() + "\n(timed out)";
        return -1;
    }
    output = child.readAllProcessOutput();
    return (int) child.getExitCode();
}
}

JavaEngine& Engine()
{
    if (auto* existing = JavaEngine::GetExistingInstance())
        return *existing;
    return *JavaEngine::GetInstance();
}

std::shared_ptr<juce::MemoryBlock> CompileToJar (const std::map<juce::String, juce::String>& sources, juce::String& output)
{
    // A new directory per call (jack-javac-1, then jack-javac-2) keeps one compile's classes out
    // of the next JAR, which takes in every class file it finds.
    static int counter = 0;
    auto root = TestSupport::GetTestRoot().getChildFile ("jack-javac-" + juce::String (++counter));
    auto sourceDir = root.getChildFile ("src");
    auto classDir = root.getChildFile ("classes");
    classDir.createDirectory();

    auto ombrix = PlatformFolders::GetCommonApplicationDataFolder().getChildFile ("Ombrix");
    juce::StringArray command { ombrix.getChildFile ("QRE22/64/bin/javac").getFullPathName(), "-nowarn",
                                "-cp", ombrix.getChildFile ("ombrix.jar").getFullPathName(),
                                "-d", classDir.getFullPathName() };
    for (auto& [classPath, text] : sources)
    {
        // The key "jacktest/JackModule" becomes src/jacktest/JackModule.java, so the package
        // directory has to be created first.
        auto file = sourceDir.getChildFile (classPath + ".java");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        command.add (file.getFullPathName());
    }
    if (Run (command, output) != 0)
        return nullptr;

    juce::ZipFile::Builder builder;
    // Searching the directory also picks up nested classes; entry names relative to it, such as
    // jacktest/JackModule.class, match the package layout class loaders look up.
    for (auto& file : classDir.findChildFiles (juce::File::findFiles, true, "*.class"))
        builder.addFile (file, 6, file.getRelativePathFrom (classDir));
    auto jar = std::make_shared<juce::MemoryBlock>();
    juce::MemoryOutputStream out (*jar, false);
    builder.writeToStream (out, nullptr);
    // Trims the block to the bytes written, as the stream allocates ahead.
    out.flush();
    return jar;
}

WindowManagerAtoms::WindowManagerAtoms()
{
    library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto open = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto intern = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
    if (open == nullptr || intern == nullptr)
        return;
    display = open (nullptr);
    // The final 0 is only_if_exists, so missing atoms are created.
    if (display != nullptr)
        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" })
            intern (display, name, 0);
}

WindowManagerAtoms::~WindowManagerAtoms()
{
    // The display closes before the library is unloaded, since XCloseDisplay lives in it.
    if (display != nullptr)
        if (auto close = reinterpret_cast<int (*) (void*)> (dlsym (library, "XCloseDisplay")))
            close (display);
    if (library != nullptr)
        dlclose (library);
}
}
