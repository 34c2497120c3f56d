#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;

// What a Java-backed module reaches beyond the rack's cabinet manager: the
// process kind, the rack's message box and file dialogs, the property store
// and catalog, and the web client's state. The layers above install the real
// services; until they do, the default answers as a process without those
// parts would (no store, no message boxes). Message thread.
class JavaModuleServices
{
public:
    virtual ~JavaModuleServices() = default;

    // Installs the services (not owned); null puts the default back.
    static void Install (JavaModuleServices* services) noexcept;
    static JavaModuleServices& Get() noexcept;

    // Whether this process runs as the test client (message boxes and file
    // dialogs of modules are shown only there).
    virtual bool IsTestClient() { return false; }
    // The message box of the record's main component, else of its rack; the
    // type is the ordinal of the SDK's message box type.
    virtual void ShowMessageBox (OmbrixObjects* record, const juce::String& dialogId, int type,
                                 const juce::String& title, const juce::String& message) {}
    // Modal file choosers; empty when cancelled.
    virtual juce::File ChooseFileToOpen (const juce::String& title, const juce::File& folder, const juce::String& patterns);
    virtual juce::File ChooseFileToSave (const juce::String& title, const juce::File& initialFile, const juce::String& patterns);
    // The properties store; without one the getters answer empty.
    virtual bool HasPropertyStore() { return false; }
    virtual juce::String GetModuleProperty (const juce::String& owner, const juce::String& key) { return {}; }
    virtual void SetModuleProperty (const juce::String& owner, const juce::String& key, const juce::String& value) {}
    virtual juce::String GetManufacturerProperty (const juce::String& manufacturer, const juce::String& key) { return {}; }
    virtual void SetManufacturerProperty (const juce::String& manufacturer, const juce::String& key,
                                          const juce::String& value) {}
    // Whether the web client is alive (its reference count above 0).
    virtual bool IsWebClientAlive() { return false; }
    // The manufacturer of the catalog product with that package; empty when
    // no product has it.
    virtual juce::String FindManufacturerOfPackage (const juce::String& packageName) { return {}; }

};
