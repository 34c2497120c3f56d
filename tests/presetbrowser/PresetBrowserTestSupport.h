/*
 * Sets up a preset drop list over a manager and preset files on disk, so that tests can drive the
 * list and read back what the manager lists. Presets are written first, then scanned into the
 * manager's database, and only then do the rows reflect them. The preference settings are one
 * shared instance, so a change made here outlasts the client unless ActiveHostSettings, created
 * before it, puts the old values back.
 */
#pragma once

#include "host/GuiTestKit.h"
#include "presetmanager/PresetManagerTestSupport.h"
#include "presetbrowser/PresetDropList.h"
#include "presetbrowser/SavePresetWindow.h"
#include "prefs/OmbrixPrefs.h"
#include "host/ui/SearchEditBox.h"
#include "runtime/controls/panel/OmbrixToggle.h"

namespace PresetBrowserTests
{
using namespace PresetManagerTests;
using namespace GuiTestKit;

// A preset file that loads: the header, an empty "cabinets" and, when
// given, its variation names.
inline juce::File WriteBrowserPreset (const juce::File& root, const juce::String& collection,
                                      const juce::String& category, const juce::String& name, int type,
                                      const juce::StringArray& variations = {})
{
    // The folders alone carry collection and category: "Mine", "Pads", "Warm" gives
    // Mine/Pads/Warm.ombrixpreset.
    const auto file = root.getChildFile (collection).getChildFile (category).getChildFile (name + ".ombrixpreset");
    file.getParentDirectory().createDirectory();
    juce::ValueTree main ("main");
    main.setProperty ("preset_File_Version", 1, nullptr);
    main.setProperty ("presetName", name, nullptr);
    main.setProperty ("presetType", type, nullptr);
    main.setProperty ("optionalKeywords", "kw " + name, nullptr);
    main.appendChild (juce::ValueTree ("cabinets"), nullptr);
    if (! variations.isEmpty())
    {
        juce::ValueTree snapshots ("snapshots");
        snapshots.setProperty ("num-snaps", variations.size(), nullptr);
        for (auto& v : variations)
            snapshots.appendChild (juce::ValueTree ("snapshot").setProperty ("name", v, nullptr), nullptr);
        main.appendChild (snapshots, nullptr);
    }
    // FileOutputStream appends to an existing file, so without the delete a rewritten preset would
    // still begin with its old tree.
    file.deleteFile();
    juce::FileOutputStream out (file);
    main.writeToStream (out);
    return file;
}

struct ActionLog : public juce::ActionListener
{
    // Broadcasts arrive through the message loop, so a test has to pump before it looks at the
    // messages.
    explicit ActionLog (juce::ActionBroadcaster& b) : source (&b) { source->addActionListener (this); }
    ~ActionLog() override { Stop(); }
    // Stops listening; needed before the source goes first.
    void Stop()
    {
        if (source != nullptr)
            source->removeActionListener (this);
        // Makes a second Stop harmless, such as the destructor's after a test's own call.
        source = nullptr;
    }
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::ActionBroadcaster* source;
    juce::StringArray messages;
};

// Host settings seen as active (variation entries are listed then), reset
// to what they were afterwards.
struct ActiveHostSettings
{
    ActiveHostSettings() { ++HostInstanceCount; saved = OmbrixPrefs::GetInstance()->settings; }
    ~ActiveHostSettings() { OmbrixPrefs::GetInstance()->settings = saved; --HostInstanceCount; }
    HostSettings saved;
};

// A test client's rack in a window with its preset manager and the
// browser that the manager drives, over presets of two collections.
struct BrowserClient : PresetClient
{
    BrowserClient()
    {
        record.presetManager = &manager;
        window.addChildComponent (cabinet);
        window.addAndMakeVisible (parent);
        parent.setBounds (0, 0, 1200, 800);
        browser = std::make_unique<PresetDropList> (&record);
        manager.SetBrowser (browser.get());
        // Shared setting: a pin left on by an earlier test would keep the list open after a load.
        OmbrixPrefs::GetInstance()->settings.bPinPresetDrop = false;
    }
    ~BrowserClient()
    {
        // Detached before the list is destroyed, so the manager is not left with a pointer to it.
        manager.SetBrowser (nullptr);
        browser.reset();
        record.presetManager = nullptr;
        window.removeChildComponent (&cabinet);
    }

    // Six presets in three categories; "Bass 10" is there to tell natural order from plain text
    // order, which would put it before "Bass 2".
    void WriteStandardPresets (const juce::StringArray& leadVariations = {})
    {
        const auto user = PresetDBTests::UserRoot();
        for (auto* name : { "Bass 1", "Bass 2", "Bass 3", "Bass 10" })
            WriteBrowserPreset (user, "User Presets", "Bass", name, 2);
        WriteBrowserPreset (user, "User Presets", "Leads", "Lead", 1, leadVariations);
        WriteBrowserPreset (user, "Mine", "Pads", "Warm", 2);
        Rescan();
    }

    void Rescan()
    {
        PresetDBTests::RunScanner (*manager.GetDatabase());
        // This wait ends at once if categories were already listed, so after a later rescan a test
        // waits for its own new entry.
        TestSupport::PumpUntil ([this] { return manager.GetCategoryNames().size() > 0; }, 3000);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    void Show (juce::Point<int> at = { 10, 10 })
    {
        browser->ShowDropList (&parent, at);
    }

    // Reads the manager's rows, not the drawn ones, so it works with the list hidden.
    juce::StringArray RowNames()
    {
        juce::StringArray names;
        for (int i = 0; i < manager.GetNumPresets(); ++i)
        {
            PresetInfo info;
            manager.GetPresetInfo (i, info);
            names.add (info.displayName);
        }
        return names;
    }

    void Pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    TestWindow window { 1300, 900, juce::Colour (0xff202020), 20, 20 };
    juce::Component parent;
    std::unique_ptr<PresetDropList> browser;
};

inline juce::File ScreenshotFolder() { return juce::File (TRELLANE_SCREENSHOT_DIR); }
}
