#pragma once

#include "runtime/engine/EngineTestSupport.h"
#include "runtime/controls/ControlTestSupport.h"

// A Java module compiled with the real javac against ombrix.jar, loaded into
// a one-module rack that shows on the screen, so that the controls it creates
// through the SDK's natives are real components in a real window.
class JavaPanel
{
public:
    // `source` is the module class; "%PACKAGE%" in it is replaced by a package
    // of this panel's own, so that every panel defines fresh classes.
    explicit JavaPanel (const juce::String& source);
    ~JavaPanel();

    bool IsLoaded() const noexcept { return module != nullptr; }
    const juce::String& GetError() const noexcept { return error; }

    void Call (const char* method);
    void Call (const char* method, int argument);
    juce::String CallString (const char* method);

    // The control the module created under that name, as its class.
    template <typename Control>
    Control* Find (const juce::String& name)
    {
        auto* control = rack.module->FindComponentByName (name);
        return control != nullptr ? dynamic_cast<Control*> (control->component) : nullptr;
    }

    // Gives the rack a skin file under a name and skin type, as a module's
    // resource lookup would; Java then picks it with _SetSkin.
    void AddSkin (const juce::String& name, const juce::String& skinType, const juce::String& path);

    TestRack rack;

private:
    jmethodID Method (const char* name, const char* signature);

    JavaEngine& engine;
    jobject module = nullptr;
    juce::String error;
    juce::OwnedArray<Skin> skins;
};

// Parses "a,b,c,d;a,b,c,d;" as the Java curve reports its edits.
std::vector<std::array<float, 4>> ParseEdits (const juce::String& text);
