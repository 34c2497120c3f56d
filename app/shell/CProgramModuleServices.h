#pragma once

#include "runtime/rack/JavaModuleServices.h"

class CMainInterface;

// What the program's Java modules reach beyond the rack: the process kind and
// the web client's state. The controller installs it at start-up in both roles
// and removes it at exit; the catalog, downloads and host parts add their
// answers here. Message thread.
class CProgramModuleServices : public JavaModuleServices
{
public:
    explicit CProgramModuleServices (CMainInterface& owner);
    ~CProgramModuleServices() override;

    bool IsTestClient() override;
    // Through the record's main component when there is one, else the rack's
    // message entry; a record without either shows nothing.
    void ShowMessageBox (OmbrixObjects* record, const juce::String& dialogId, int type, const juce::String& title,
                         const juce::String& message) override;
    // Answers from the web client's user count, so asking never creates it.
    bool IsWebClientAlive() override;
    // From the process's product catalog; asking never creates the web client.
    juce::String FindManufacturerOfPackage (const juce::String& packageName) override;
    // The process's properties store, while one is held (a test client's).
    bool HasPropertyStore() override;
    juce::String GetModuleProperty (const juce::String& owner, const juce::String& key) override;
    void SetModuleProperty (const juce::String& owner, const juce::String& key, const juce::String& value) override;
    juce::String GetManufacturerProperty (const juce::String& manufacturer, const juce::String& key) override;
    void SetManufacturerProperty (const juce::String& manufacturer, const juce::String& key,
                                  const juce::String& value) override;

private:
    CMainInterface& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CProgramModuleServices)
};
