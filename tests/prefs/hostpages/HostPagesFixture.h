#pragma once

#include "host/GuiTestKit.h"
#include "platform/PlatformFolders.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/hostpages/PrefsHost.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "web/OmbrixWeb.h"

// A host main component as the pages see it: it records what they ask of
// it, stores the tooltip delay only while the host settings are active, and
// may have audio devices, an updater and a build text.
struct TestPrefsHost : juce::Component, PrefsHost
{
    struct TMessage
    {
        juce::String id, title, text;
        int iconKind = 0;
        bool ask = false;
    };

    void ShowMessageOrAsk (const juce::String& id, const juce::String& title, const juce::String& text, int iconKind,
                           bool ask, const juce::var&) override
    {
        messages.push_back ({ id, title, text, iconKind, ask });
    }
    void ApplyInterfaceScale() override { ++scaleApplied; }
    void ApplyLibraryLayout() override { ++layoutApplied; }
    void SetTooltipDelay (int ms) override
    {
        tooltipDelay = ms;
        if (auto* active = GetOmbrixSettingsIfActive())
            active->tooltipDelayMils = ms;
    }
    juce::AudioDeviceManager* GetAudioDeviceManager() override { return devices.get(); }
    const juce::XmlElement* GetStoredAudioDeviceState() const override { return storedState.get(); }
    void SetStoredAudioDeviceState (std::unique_ptr<juce::XmlElement> state) override
    {
        storedState = std::move (state);
        ++stateReplaced;
    }
    SoftwareUpdater* GetSoftwareUpdater() override { return updater; }
    juce::String GetBuildText() const override { return buildText; }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3a3a3a)); }

    std::vector<TMessage> messages;
    int scaleApplied = 0, layoutApplied = 0, tooltipDelay = -1, stateReplaced = 0;
    std::unique_ptr<juce::AudioDeviceManager> devices;
    std::unique_ptr<juce::XmlElement> storedState;
    SoftwareUpdater* updater = nullptr;
    juce::String buildText { "2.4.17" };
};

// A window holding a host main component over a rack, the record naming
// both, and fresh host settings on the test's own HOME.
class HostPagesFixture : public ::testing::Test
{
public:
    static juce::File HostSettingsFile()
    {
        return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix/Settings/Ombrix Modular.settings");
    }

    void SetUp() override
    {
        HostSettingsFile().deleteFile();
        OmbrixWeb::AddRef();
        host = new TestPrefsHost();
        host->setBounds (0, 0, 800, 600);
        window.addAndMakeVisible (host);
        record.hostInterface = host;   // the record deletes it
        rack = std::make_unique<CabinetMgr> (&record);
    }

    void TearDown() override
    {
        rack.reset();
        OmbrixWeb::Release();
        OmbrixPrefs::DeleteInstance();
        HostInstanceCount = 0;
    }

    static void OpenGate (bool open) { HostInstanceCount = open ? 1 : 0; }

    // The host settings as the file holds them after a save.
    static juce::String Stored (const juce::String& key)
    {
        OmbrixPrefs::GetInstance()->SaveSettings();
        juce::PropertiesFile::Options o;
        o.millisecondsBeforeSaving = -1;
        juce::PropertiesFile file (HostSettingsFile(), o);
        return file.getValue (key, "<none>");
    }

    // The child of that name (the test stops without one).
    template <typename T>
    static T& Child (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                if (auto* found = dynamic_cast<T*> (c))
                    return *found;
        ADD_FAILURE() << "no child named " << name;
        std::abort();
    }

    static void Click (juce::Component& c) { GuiTestKit::Click (c, c.getLocalBounds().getCentre()); }

    // Shows a page in the host main component.
    template <typename Page>
    Page& Show (std::unique_ptr<Page>& page)
    {
        host->addAndMakeVisible (*page);
        page->setTopLeftPosition (0, 0);
        return *page;
    }

    GuiTestKit::TestWindow window { 800, 600 };
    OmbrixObjects record;
    TestPrefsHost* host = nullptr;
    std::unique_ptr<CabinetMgr> rack;
};
