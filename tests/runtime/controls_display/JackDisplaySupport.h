#pragma once

#include "runtime/engine/JavaEngine.h"
#include <map>

// What the jack's display tests need of a real JVM and a real X server.
namespace JackDisplaySupport
{
// The process's Java engine, started on first use and deleted when the test
// program ends.
JavaEngine& Engine();

// Compiles Java sources (class path -> text) against ombrix.jar with the
// javac of the product's Java runtime; answers a JAR image of the classes, or
// null after a failed compile (the compiler's output in `output`).
std::shared_ptr<juce::MemoryBlock> CompileToJar (const std::map<juce::String, juce::String>& sources,
                                                 juce::String& output);

// On a bare X server without a window manager the framework's window-manager
// atoms do not exist yet, and requests that name atom 0 end the process.
// This interns them (through the X library the framework loads itself) and
// keeps the connection open while it lives.
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();

private:
    void* library = nullptr;
    void* display = nullptr;
};
}
