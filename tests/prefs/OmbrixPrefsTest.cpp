/*
 * Runs the host's preferences against real files: tests write a settings file, build an
 * OmbrixPrefs, and then look at the record, the file on disk, the log folder or the module
 * properties store. The constructor loads, and the record is back on disk once the object is
 * destroyed, so many tests keep the object in an inner block and read the file after it. The
 * process logger, the host instance count and the store are shared by the whole process, so a test
 * that changes one has to put it back. The last tests cover the log banner, the cable layer and
 * the folder paths.
 */
#include "prefs/OmbrixPrefs.h"
#include "prefs/HostLogFiles.h"
#include "runtime/rack/CableMgr.h"
#include "services/TimeStampLogger.h"
#include "web/catalog/ModulePropertiesStore.h"
#include "web/catalog/Catalog.h"
#include "web/client/SharedLoginFile.h"
#include "prefs/presetdb/PresetDB.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <regex>
#include <thread>

namespace
{
    juce::File HostSettingsFile()
    {
        return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix/Settings/Ombrix Modular.settings");
    }

    // Replaces the host settings file with these keys.
    void WriteHostSettings (std::initializer_list<std::pair<const char*, juce::String>> values)
    {
        auto file = HostSettingsFile();
        // A PropertiesFile loads what is on disk when it is constructed, so the old file must go
        // before the writer is made, or its keys would survive into the new one.
        file.deleteFile();
        juce::PropertiesFile::Options o;
        // A negative delay switches off the timed save, so the write happens at the explicit save
        // below and not at some later moment.
        o.millisecondsBeforeSaving = -1;
        juce::PropertiesFile writer (file, o);
        for (auto& v : values)
            writer.setValue (v.first, v.second);
        writer.save();
    }

    // Loads from disk at each call, so the result is a snapshot: it shows nothing that is written
    // after the call.
    std::unique_ptr<juce::PropertiesFile> ReadHostSettings()
    {
        juce::PropertiesFile::Options o;
        o.millisecondsBeforeSaving = -1;
        return std::make_unique<juce::PropertiesFile> (HostSettingsFile(), o);
    }

    // Gives each test a clean start: no settings file, no logs, no shared instance. The module
    // properties file is not cleared here, so the migration tests prepare it themselves.
    struct HostPrefs : public ::testing::Test
    {
        // Action messages and display queries need JUCE's message manager. As a member it exists
        // before SetUp and outlives TearDown.
        juce::ScopedJuceInitialiser_GUI gui;

        void SetUp() override
        {
            HostSettingsFile().deleteFile();
            HostLogFiles::GetLogsFolder().deleteRecursively();
        }

        void TearDown() override
        {
            // A test may have made the shared instance directly or through the gate. Deleting it
            // here and setting the count to 0 closes the gate for the next test.
            OmbrixPrefs::DeleteInstance();
            HostInstanceCount = 0;
        }

        static juce::Array<juce::File> TextLogs()
        {
            // Looks only at the folder itself, not below it. The order of the result is not
            // promised, so tests index it only where a single log is expected.
            return HostLogFiles::GetLogsFolder().findChildFiles (juce::File::findFiles, false, "*.txt");
        }

        // Makes files one after another, each created strictly later than the last.
        static void MakeFiles (const juce::File& folder, const juce::String& prefix, int count, const char* extension)
        {
            folder.createDirectory();
            juce::int64 previous = 0;
            for (int i = 0; i < count; ++i)
            {
                auto f = folder.getChildFile (prefix + juce::String (i).paddedLeft ('0', 2) + extension);
                // Two files made in quick succession can get the same creation time, and then it
                // would be open which one is older. If the last file got 1000 and this one also
                // gets 1000, it is made again until the clock moves on.
                for (;;)
                {
                    // Deleting first makes every attempt a new creation. Rewriting an existing
                    // file might keep its old time, and the loop would not end.
                    f.deleteFile();
                    f.replaceWithText ("old");
                    auto created = HostLogFiles::GetCreationTimeMs (f);
                    if (created > previous)
                    {
                        previous = created;
                        break;
                    }
                    juce::Thread::yield();
                }
            }
        }
    };
}

TEST_F (HostPrefs, NoFileGivesTheDefaultsAndMakesTheRecordingFolder)
{
    OmbrixPrefs prefs;
    HostSettings defaults;
    auto& s = prefs.settings;
    EXPECT_EQ (s.WindowWidth, defaults.WindowWidth);
    EXPECT_EQ (s.DefaultZoom, 100);
    EXPECT_EQ (s.CabinetTheme, "Mahogany Wood");
    EXPECT_EQ (s.KnobStyle, (int) juce::Slider::RotaryVerticalDrag);
    EXPECT_FLOAT_EQ (s.LastStandaloneTempo, 120.0f);
    EXPECT_TRUE (s.LoggingOn);
    EXPECT_TRUE (s.LoadLastPresetStandalone);
    for (auto& view : s.libViews)
    {
        EXPECT_EQ (view.LibFilterType, 0);
        EXPECT_EQ (view.LibViewType, 0);
    }
    EXPECT_EQ (s.cables.CableColor, juce::Colour (255, 179, 0));
    EXPECT_FLOAT_EQ (s.cables.TransparencyLevel, 0.3f);
    // There are three preference trees, typed libpref0 to libpref2, and each exists even when the
    // file holds no XML for it.
    EXPECT_EQ (s.libPrefTrees.size(), 3);
    EXPECT_TRUE (s.libPrefTrees[2].hasType ("libpref2"));
    auto recording = PlatformFolders::GetDocumentsFolder().getChildFile ("Ombrix Modular");
    EXPECT_EQ (s.RecordingFolder, recording.getFullPathName());
    // SetUp does not create this folder; loading the default path does so as a side effect.
    EXPECT_TRUE (recording.isDirectory());
    EXPECT_EQ (s.lastAutoCheckTime.toMilliseconds(), 0);
}

TEST_F (HostPrefs, StoredValuesAreClampedAndConverted)
{
    struct Case { const char* tempo; float expected; };
    // A tempo outside the range falls back to the default instead of moving to the nearest limit:
    // 451 gives 120, not 450. The limits themselves are accepted, as 1.0 and 450 show, and "abc"
    // reads as 0, which is too low.
    for (auto c : { Case { "0.5", 120.0f }, Case { "1.0", 1.0f }, Case { "450", 450.0f }, Case { "451", 120.0f },
                    Case { "abc", 120.0f }, Case { "nan", 120.0f }, Case { "inf", 120.0f } })
    {
        WriteHostSettings ({ { "LastStandaloneTempo", c.tempo } });
        OmbrixPrefs prefs;
        EXPECT_FLOAT_EQ (prefs.settings.LastStandaloneTempo, c.expected) << c.tempo;
    }

    // The file holds a small index and the record a JUCE slider style, so loading and saving each
    // convert. An unknown index such as 7 loads as the vertical drag style and is saved as 0.
    struct Style { const char* stored; int style; int writtenBack; };
    for (auto c : { Style { "0", juce::Slider::RotaryVerticalDrag, 0 }, Style { "1", juce::Slider::RotaryHorizontalDrag, 1 },
                    Style { "2", juce::Slider::Rotary, 2 }, Style { "7", juce::Slider::RotaryVerticalDrag, 0 } })
    {
        WriteHostSettings ({ { "KnobStyle", c.stored } });
        {
            // The object must be gone before the file is read below, because its values are on
            // disk only after it has been destroyed.
            OmbrixPrefs prefs;
            EXPECT_EQ (prefs.settings.KnobStyle, c.style) << c.stored;
        }
        // The fallback is -1 so that a missing key cannot pass for the expected index 0.
        EXPECT_EQ (ReadHostSettings()->getIntValue ("KnobStyle", -1), c.writtenBack) << c.stored;
    }

    // Numbers that are not finite keep what the record had, and are never
    // saved back as such.
    WriteHostSettings ({ { "TransparencyLevel", "nan" }, { "Antensity", "inf" }, { "CableThickness", "-nan" } });
    {
        OmbrixPrefs prefs;
        // The expected values are the defaults of the record: 0.3, 0.5 and 1.0.
        EXPECT_FLOAT_EQ (prefs.settings.cables.TransparencyLevel, 0.3f);
        EXPECT_DOUBLE_EQ (prefs.settings.cables.Antensity, 0.5);
        EXPECT_DOUBLE_EQ (prefs.settings.cables.CableThickness, 1.0);
    }
    for (auto* key : { "TransparencyLevel", "Antensity", "CableThickness" })
        EXPECT_TRUE (std::isfinite (ReadHostSettings()->getValue (key).getDoubleValue())) << key;

    // One file with a mix of cases. Transparency is clamped, so 1.5 becomes 1.0, unlike the tempo,
    // which falls back. A zoom of "x" reads as 0 and is kept. A tree whose text is not XML becomes
    // an empty tree of the right type.
    WriteHostSettings ({ { "TransparencyLevel", "1.5" }, { "CableColor", "ff00ff00" }, { "DefaultZoom", "x" },
                         { "LoggingOn", "1" }, { "libpref1", "<libpref1 view=\"grid\"/>" }, { "libpref2", "not xml" },
                         { "lastAutoCheckTime", "2025-03-04T05:06:07.000Z" }, { "MinCabinetWidth", "800" } });
    {
        OmbrixPrefs prefs;
        auto& s = prefs.settings;
        EXPECT_FLOAT_EQ (s.cables.TransparencyLevel, 1.0f);
        EXPECT_EQ (s.cables.CableColor, juce::Colour (0xff00ff00));
        EXPECT_EQ (s.DefaultZoom, 0);
        EXPECT_EQ (s.MinCabinetWidth, 800);
        EXPECT_EQ (s.libPrefTrees[1]["view"].toString(), "grid");
        EXPECT_TRUE (s.libPrefTrees[2].hasType ("libpref2"));
        EXPECT_EQ (s.lastAutoCheckTime, juce::Time::fromISO8601 ("2025-03-04T05:06:07.000Z"));
        // An alpha below 0x10 makes the hex form one digit shorter, which the check on the saved
        // text relies on.
        s.cables.CableColor = juce::Colour (0x0a0b0c0d);
    }
    auto file = ReadHostSettings();
    // The colour is stored as hex without leading zeros, so 0x0a0b0c0d is written with seven
    // digits.
    EXPECT_EQ (file->getValue ("CableColor"), "a0b0c0d");
    EXPECT_EQ (file->getValue ("TransparencyLevel").getDoubleValue(), 1.0);
    EXPECT_TRUE (file->getValue ("libpref1").contains ("grid"));
    // This key is read but not written back, so a save must not add it to a file that lacked it.
    EXPECT_FALSE (file->containsKey ("UseTestServer"));
}

// Every key the settings object writes, under its own name, in its order and
// in its stored form: a misspelt key would read back as its default and lose
// the user's choice without any other test noticing.
TEST_F (HostPrefs, EveryKeyIsWrittenUnderItsNameInOrderAndForm)
{
    const auto when = juce::Time::fromISO8601 ("2025-03-04T05:06:07.000Z");
    {
        OmbrixPrefs prefs;
        auto& s = prefs.settings;
        // The standalone and plug-in sizes differ by one, so a value saved from the wrong pair
        // shows up as 1001 against 1002.
        s.WindowWidth = 1001;
        s.WindowHeight = 801;
        s.PluginWindowWidth = 1002;
        s.PluginWindowHeight = 802;
        s.ShowingPerform = false;
        s.ShowingCables = false;
        s.TabPanelWidth = 650;
        s.LastStandaloneTempo = 98.5f;
        s.AddUndoForControls = false;
        s.DefaultZoom = 125;
        s.LibraryOnLeft = false;
        s.HiDefMode = true;
        s.MinCabinetWidth = 700;
        s.tooltipDelayMils = 350;
        s.bAskToUpdateModules = true;
        s.bMouseWheelingOverControlsAdjustsValue = true;
        s.LastPrefPage = "Cables";
        s.bUseMultipleThreadsForMixingV2 = true;
        s.numThreadsForMixingV2 = 3;
        s.bProgramChangesChangePresets = false;
        s.bDelayPlayUntilMeasure = false;
        s.bAutoAlignNewCabinets = true;
        s.bShowTooltipsWhenAdjustingAControl = true;
        s.bAllowDraggingOfModulesFromAnySpot = true;
        s.bShowTooltipsOnMouseDown = false;
        s.bPinPresetDrop = true;
        s.bAskToSavePresets = false;
        s.bLocalWantsNotifications = false;
        s.bAwaitingMessageFromServer = true;
        s.KnobStyle = juce::Slider::RotaryHorizontalDrag;
        // Gives the nine fields the values 1 to 9, each used once, so a swapped tab or field is
        // noticed. Tab 1, for example, gets view 2, filter 5 and sort 8.
        for (int i = 0; i < 3; ++i)
            s.libViews[i] = { i + 1, i + 4, i + 7 };
        s.ActiveLibTab = 2;
        s.LoadLastPresetStandalone = false;
        s.LastPresetLoadedForStandalone = "Warm pad";
        s.lastPreset.name = "Cold pad";
        s.cables.TransparencyLevel = 0.25f;
        s.cables.Antensity = 0.75;
        s.cables.b3DCables = false;
        s.cables.CableShadows = false;
        s.cables.TransButCurModule = true;
        s.cables.TransButCurJack = false;
        s.cables.CablesMoveAway = true;
        s.cables.CableColor = juce::Colour (0xff123456);
        s.cables.AnimateCables = false;
        s.cables.RandomCableColor = false;
        s.cables.CableThickness = 2.5;
        s.cables.HideCablesDuringModuleDrag = false;
        s.cables.bDoJackPlatterAnimations = false;
        s.RecordingFolder = "/somewhere/recordings";
        s.bShowVariations = false;
        s.lastAutoCheckTime = when;
        s.lastVersionUsed = "7.1";
        s.libPrefTrees.getReference (1).setProperty ("view", "grid", nullptr);
        // The test server switch and the cabinet theme are set here although neither is saved. The
        // table below leaves them out, and the second load must find their defaults.
        s.UseTestServer = true;
        s.CabinetTheme = "Oak";
    }

    // Only the window pair of the kind of process this is.
    const bool standalone = juce::JUCEApplicationBase::isStandaloneApp();
    const juce::String windowKey = standalone ? "Window" : "PluginWindow";
    const juce::String otherKey = standalone ? "PluginWindow" : "Window";
    const juce::String width = standalone ? "1001" : "1002", height = standalone ? "801" : "802";
    // The rows follow the order of the file, so a new setting needs its row at the place where it
    // is written. An empty value, as for propertiesForModulesCount, means the key is present but
    // holds no text.
    const std::vector<std::pair<juce::String, juce::String>> expected {
        { windowKey + "Width", width }, { windowKey + "Height", height }, { "Showing Perform", "0" },
        { "Showing Library", "1" }, { "Showing Cables", "0" }, { "TabPanel Width", "650" },
        { "LastStandaloneTempo", "98.5" }, { "AddUndoForControls", "0" }, { "DoubleClickToEdit", "1" },
        { "DefaultZoom", "125" }, { "LibraryOnLeft", "0" }, { "HiDefMode", "1" }, { "MinCabinetWidth", "700" },
        { "LoggingOn", "1" }, { "tooltipDelayMils", "350" }, { "bAskToUpdateModules", "1" },
        { "bMouseWheelingOverControlsAdjustsValue", "1" }, { "LastPrefPage", "Cables" },
        { "bUseMultipleThreadsForMixingV2", "1" }, { "numThreadsForMixingV2", "3" },
        { "bProgramChangesChangePresets", "0" }, { "bDelayPlayUntilMeasure", "0" }, { "bAutoAlignNewCabinets", "1" },
        { "bShowTooltipsWhenAdjustingAControl", "1" }, { "bAllowDraggingOfModulesFromAnySpot", "1" },
        { "bShowTooltipsOnMouseDown", "0" }, { "bPinPresetDrop", "1" }, { "bAskToSavePresets", "0" },
        { "bLocalWantsNotifications", "0" }, { "bAwaitingMessageFromServer", "1" }, { "KnobStyle", "1" },
        { "LibViewType0", "1" }, { "LibFilterType0", "4" }, { "LibSortType0", "7" },
        { "LibViewType1", "2" }, { "LibFilterType1", "5" }, { "LibSortType1", "8" },
        { "LibViewType2", "3" }, { "LibFilterType2", "6" }, { "LibSortType2", "9" },
        { "ActiveLibTab", "2" }, { "LoadLastPresetStandalone", "0" }, { "LastPresetLoadedForStandalone", "Warm pad" },
        { "last-preset-", "" },
        { "TransparencyLevel", "0.25" }, { "Antensity", "0.75" }, { "3DCables", "0" }, { "CableShadows", "0" },
        { "TransButCurModule", "1" }, { "TransButCurJack", "0" }, { "CablesMoveAway", "1" },
        { "CableColor", "ff123456" }, { "AnimateCables", "0" }, { "RandomCableColor", "0" },
        { "CableThickness", "2.5" }, { "HideCablesDuringModuleDrag", "0" }, { "bDoJackPlatterAnimations", "0" },
        { "RecordingFolder", "/somewhere/recordings" }, { "bShowVariations", "0" },
        { "lastAutoCheckTime", when.toISO8601 (true) }, { "lastVersionUsed", "7.1" },
        { "propertiesForModulesCount", "" },
        { "libpref0", "<libpref0/>" }, { "libpref1", "<libpref1 view=\"grid\"/>" }, { "libpref2", "<libpref2/>" } };

    // The names in the order the file holds them; the preset description's
    // keys count as one entry at their place.
    auto xml = juce::parseXML (HostSettingsFile());
    // The order can only be seen in the raw XML, where each child element carries its key in the
    // name attribute. The values are checked afterwards through PropertiesFile.
    ASSERT_NE (xml, nullptr);
    juce::StringArray names;
    for (auto* value : xml->getChildIterator())
    {
        auto name = value->getStringAttribute ("name");
        if (name.startsWith ("last-preset-"))
            name = "last-preset-";
        // Only neighbours are merged. A preset key that strayed from its group would add a second
        // "last-preset-" entry and break the comparison.
        if (names.isEmpty() || names[names.size() - 1] != name)
            names.add (name);
    }
    juce::StringArray expectedNames;
    for (auto& e : expected)
        expectedNames.add (e.first);
    // Both lists are joined into one string, so a failure prints the complete order and not just
    // the first difference.
    EXPECT_EQ (names.joinIntoString ("|"), expectedNames.joinIntoString ("|"));

    auto file = ReadHostSettings();
    for (auto& e : expected)
    {
        // The prefix is a placeholder and not a real key, so looking it up would prove nothing.
        // The preset's name is checked on its own below.
        if (e.first != "last-preset-")
        {
            EXPECT_EQ (file->getValue (e.first), e.second) << e.first;
        }
    }
    EXPECT_FALSE (file->containsKey (otherKey + "Width"));
    EXPECT_EQ (file->getValue ("last-preset-name"), "Cold pad");
    // Confirms that the expected time text has its dividers, as in 2025-03-04, since the table
    // compares against whatever toISO8601 returns.
    EXPECT_TRUE (when.toISO8601 (true).contains ("-") && when.toISO8601 (true).contains (":"));

    // Read back, the record is the one that was saved, the read-only keys aside.
    OmbrixPrefs again;
    const auto& s = again.settings;
    // The first object saved one pair only, so only that pair can be read back: 1001 for a
    // standalone process and 1002 for a plug-in.
    EXPECT_EQ (standalone ? s.WindowWidth : s.PluginWindowWidth, 1001 + (standalone ? 0 : 1));
    EXPECT_EQ (s.KnobStyle, (int) juce::Slider::RotaryHorizontalDrag);
    EXPECT_EQ (s.libViews[2].LibSortType, 9);
    EXPECT_EQ (s.cables.CableColor, juce::Colour (0xff123456));
    EXPECT_FALSE (s.cables.b3DCables);
    EXPECT_EQ (s.lastAutoCheckTime, when);
    EXPECT_EQ (s.lastPreset.name, "Cold pad");
    EXPECT_EQ (s.libPrefTrees[1]["view"].toString(), "grid");
    EXPECT_FALSE (s.UseTestServer);
    EXPECT_EQ (s.CabinetTheme, "Mahogany Wood");
}

// A recording folder read back as a relative path names no place of the
// user's; it is kept as text, and nothing is made beside the working folder.
TEST_F (HostPrefs, OnlyAnAbsoluteRecordingFolderIsMade)
{
    const auto absolute = PlatformFolders::GetDocumentsFolder().getChildFile ("Takes of today");
    // Removed beforehand, so that finding the folder later proves the constructor made it.
    absolute.deleteRecursively();
    WriteHostSettings ({ { "RecordingFolder", absolute.getFullPathName() } });
    {
        OmbrixPrefs prefs;
        EXPECT_EQ (prefs.settings.RecordingFolder, absolute.getFullPathName());
        EXPECT_TRUE (absolute.isDirectory());
    }

    // A relative path would resolve against the working directory, so this is where a folder made
    // by mistake would appear.
    const auto relative = juce::File::getCurrentWorkingDirectory().getChildFile ("takes-relative");
    relative.deleteRecursively();
    WriteHostSettings ({ { "RecordingFolder", "takes-relative" } });
    OmbrixPrefs prefs;
    EXPECT_EQ (prefs.settings.RecordingFolder, "takes-relative");
    EXPECT_FALSE (relative.exists());
}

TEST_F (HostPrefs, OldModulePropertiesMoveToTheStoreWithoutLosingItsFiles)
{
    // The store's own file already keeps a property; migrating must not drop it.
    ModulePropertiesStore::Acquire();
    ModulePropertiesStore::GetInstance()->SetModuleProperty ("com/maker/Old", "mode", "2");
    ModulePropertiesStore::GetInstance()->SetManufacturerProperty ("maker", "colour", "red");
    ModulePropertiesStore::GetInstance()->Save();
    ModulePropertiesStore::Release();

    // The count says how many numbered pairs follow. A key is split at its dash, so "abc-level"
    // becomes property "level" of module "abc", while "nodash" has nothing to split and is
    // dropped.
    WriteHostSettings ({ { "propertiesForModulesCount", "2" }, { "PropModulesKeys0", "abc-level" },
                         { "PropModulesValues0", "5" }, { "PropModulesKeys1", "nodash" }, { "PropModulesValues1", "x" } });
    {
        OmbrixPrefs prefs;
        // Read while the object is still alive: the old keys leave the file during construction
        // and do not wait for the destructor.
        auto file = ReadHostSettings();
        for (auto* key : { "propertiesForModulesCount", "PropModulesKeys0", "PropModulesValues0", "PropModulesKeys1",
                           "PropModulesValues1" })
            EXPECT_FALSE (file->containsKey (key)) << key;
    }
    // The migration held the store only for its own work, so after it no holder remains.
    EXPECT_EQ (ModulePropertiesStore::GetInstance(), nullptr);

    ModulePropertiesStore::Acquire();
    auto* store = ModulePropertiesStore::GetInstance();
    // A newly acquired store is filled from disk here, so the checks below prove what was really
    // saved and not what was left in memory.
    store->Load();
    EXPECT_EQ (store->GetModuleProperty ("abc", "level"), "5");
    // The property was stored as "mode", so this also shows that property names are matched
    // without regard to case.
    EXPECT_EQ (store->GetModuleProperty ("com/maker/Old", "MODE"), "2");
    EXPECT_EQ (store->GetManufacturerProperty ("maker", "colour"), "red");
    EXPECT_EQ (store->GetModuleProperty ("nodash", ""), "");
    ModulePropertiesStore::Release();

    juce::MemoryBlock bytes;
    ModulePropertiesStore::GetModulePropertiesFile().loadFileAsData (bytes);
    ASSERT_GT (bytes.getSize(), 0u);
    // The store's file ends with a zero byte, which a reader of its raw bytes has to expect.
    EXPECT_EQ (bytes[bytes.getSize() - 1], 0);
}

TEST_F (HostPrefs, MigrationLeavesSavingToAnotherHolder)
{
    // With no file to begin with, the check at the end can tell whether the migration saved
    // anything.
    ModulePropertiesStore::GetModulePropertiesFile().deleteFile();
    // The test holds the store while the settings load. The migration then adds its values to this
    // shared instance but leaves the file unwritten, because the instance belongs to someone else
    // too.
    ModulePropertiesStore::Acquire();
    WriteHostSettings ({ { "propertiesForModulesCount", "1" }, { "PropModulesKeys0", "abc-level" }, { "PropModulesValues0", "5" } });
    {
        OmbrixPrefs prefs;
    }
    EXPECT_EQ (ModulePropertiesStore::GetInstance()->GetModuleProperty ("abc", "level"), "5");
    EXPECT_FALSE (ModulePropertiesStore::GetModulePropertiesFile().exists());
    ModulePropertiesStore::Release();
}

// A store that cannot be written keeps the moved values in the host
// settings, to be moved again at the next start.
TEST_F (HostPrefs, AFailedStoreSaveKeepsTheOldKeys)
{
    // A folder where the store's file should be: the save fails.
    const auto blocker = ModulePropertiesStore::GetModulePropertiesFile();
    // Clears whatever is at the path, file or folder, so that the create below can turn the path
    // into a folder.
    blocker.deleteRecursively();
    ASSERT_TRUE (blocker.getChildFile ("in the way").create());
    WriteHostSettings ({ { "propertiesForModulesCount", "1" }, { "PropModulesKeys0", "abc-level" }, { "PropModulesValues0", "5" } });
    {
        OmbrixPrefs prefs;
    }
    // Removed before the checks, so that even if one of them fails, later tests find the path
    // free.
    blocker.deleteRecursively();
    auto file = ReadHostSettings();
    for (auto* key : { "propertiesForModulesCount", "PropModulesKeys0", "PropModulesValues0" })
        EXPECT_TRUE (file->containsKey (key)) << key;
    // The hold on the store is given back even when the save fails.
    EXPECT_EQ (ModulePropertiesStore::GetInstance(), nullptr);
}

TEST_F (HostPrefs, TheGateYieldsSettingsOnlyWhileAHostIsActive)
{
    EXPECT_EQ (GetHostInstanceCount(), 0);
    EXPECT_EQ (GetOmbrixSettingsIfActive(), nullptr);
    // Asking the gate with a count of 0 must not create the instance as a side effect.
    EXPECT_FALSE (OmbrixPrefs::HasInstance());

    auto* prefs = OmbrixPrefs::GetInstance();
    // An existing instance is not enough: the count alone keeps the gate shut.
    EXPECT_EQ (GetOmbrixSettingsIfActive(), nullptr);
    OmbrixPrefs::DeleteInstance();

    HostInstanceCount = 1;
    // The instance was deleted just above, so with a count of 1 the gate itself has to make a new
    // one.
    auto* settings = GetOmbrixSettingsIfActive();
    ASSERT_NE (settings, nullptr);
    EXPECT_TRUE (OmbrixPrefs::HasInstance());
    EXPECT_EQ (GetOmbrixSettingsIfActive(), settings);
    EXPECT_EQ (&OmbrixPrefs::GetInstance()->settings, settings);
    // The pointer refers to the instance deleted earlier. It is named here only to silence the
    // unused warning and must not be dereferenced.
    juce::ignoreUnused (prefs);
}

TEST_F (HostPrefs, SwitchingOffNeverClosesTheDesignersOwnLog)
{
    auto designerLog = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane/Trellane.log");
    TimeStampLogger designer (designerLog);
    // From here on the process has a logger the host did not install. The host may neither remove
    // it nor start a second one beside it.
    InstallProcessLogger (&designer);

    WriteHostSettings ({ { "LoggingOn", "0" } });
    {
        OmbrixPrefs prefs;
        EXPECT_FALSE (prefs.settings.LoggingOn);
        EXPECT_EQ (GetProcessLogger(), &designer);
        // The first argument switches the log and the second says whether to remember the choice.
        // There is no host log to stop here, so only the setting may change.
        prefs.SetHostLogging (false, true);
        prefs.SetHostLogging (true, true); // a log exists: nothing starts
        EXPECT_FALSE (prefs.IsHostLogRunning());
        EXPECT_EQ (GetProcessLogger(), &designer);
        LogLine ("still writing");
    }
    EXPECT_EQ (GetProcessLogger(), &designer);
    // The logger is a local object, so it is uninstalled before it goes out of scope. Otherwise
    // the process would keep a pointer to a dead one.
    InstallProcessLogger (nullptr);
    EXPECT_TRUE (designerLog.loadFileAsString().contains ("still writing"));
    // No host log was ever started, so its folder was not created either.
    EXPECT_FALSE (HostLogFiles::GetLogsFolder().exists());
}

TEST_F (HostPrefs, SwitchingOnStartsOneDatedLogWithItsBanner)
{
    {
        OmbrixPrefs prefs; // LoggingOn is on by default and no log exists
        ASSERT_TRUE (prefs.IsHostLogRunning());
        ASSERT_NE (GetProcessLogger(), nullptr);
        // Switching on while the log already runs reports true and opens no second file.
        EXPECT_TRUE (prefs.SetHostLogging (true, false));
        EXPECT_EQ (TextLogs().size(), 1);
        LogLine ("hello host");

        auto log = TextLogs()[0];
        // The pattern is written in pieces because two question marks followed by a dash form a
        // trigraph, which some compilers would replace with another character. The pieces are
        // joined only after that step.
        EXPECT_TRUE (log.getFileName().matchesWildcard ("Log????" "-??" "-??_??" "-??" "-??.txt", false)) << log.getFileName();
        // The log is still open at this point, so its lines have to reach the file as they are
        // written.
        auto text = log.loadFileAsString();
        EXPECT_TRUE (text.contains ("Ombrix firing up - caution!"));
        for (auto* expected : { "Ombrix Modular version = 2.9.2", "O/S = ", " (64 bits)", "Actual Computer Name = ",
                                "Clean Computer Name = ", "Host Name = ", "Display Language = ", " # Physical CPUS = ",
                                " MegaHz", "RAM = ", "CPU Model = ", "CPU Vendor = ", ", SSE2: ", ", MMX: ",
                                "Build = Linux", "Display 0 DPI = ", "Display 0  Size = 0 0 ", " (MAIN)", "hello host" })
            EXPECT_TRUE (text.contains (expected)) << expected;

        // Off without remembering: the log stops, the switch keeps its value.
        EXPECT_FALSE (prefs.SetHostLogging (false, false));
        EXPECT_EQ (GetProcessLogger(), nullptr);
        EXPECT_TRUE (prefs.settings.LoggingOn);
        // With no logger installed, a line is simply discarded.
        LogLine ("dropped");
        EXPECT_FALSE (log.loadFileAsString().contains ("dropped"));
    }

    // The next loading switches logging on again.
    {
        OmbrixPrefs prefs;
        // The switch was still on when the first object saved, so a new object starts logging by
        // itself.
        EXPECT_TRUE (prefs.IsHostLogRunning());
    }
    // Destroying the object ends its log and uninstalls the logger.
    EXPECT_EQ (GetProcessLogger(), nullptr);
}

TEST_F (HostPrefs, StartingALogKeepsTheNineteenNewestTextFiles)
{
    auto folder = HostLogFiles::GetLogsFolder();
    MakeFiles (folder, "old-", 25, ".txt");
    // These files and the subfolder are there to be left alone: the clean-up may touch only text
    // files directly in the folder.
    MakeFiles (folder, "keep-", 3, ".dat");
    folder.getChildFile ("sub").createDirectory();
    folder.getChildFile ("sub/inner.txt").replaceWithText ("x");
    {
        OmbrixPrefs prefs;
        ASSERT_TRUE (prefs.IsHostLogRunning());
    }
    auto logs = TextLogs();
    // 19 old files stay and the new log makes 20. Of the 25 old ones, 25 - 19 = 6 go, and those
    // are the oldest, old-00 to old-05.
    EXPECT_EQ (logs.size(), 20);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ (folder.getChildFile ("old-" + juce::String (i).paddedLeft ('0', 2) + ".txt").exists(), i >= 6) << i;
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.dat"), 3);
    EXPECT_TRUE (folder.getChildFile ("sub/inner.txt").exists());
}

TEST_F (HostPrefs, NineteenOldLogsAreAllKept)
{
    // The boundary case: 19 old files are exactly the number kept, so nothing is deleted and the
    // new log brings the total to 20.
    MakeFiles (HostLogFiles::GetLogsFolder(), "old-", 19, ".txt");
    {
        OmbrixPrefs prefs;
    }
    EXPECT_EQ (TextLogs().size(), 20);
}

TEST_F (HostPrefs, ClearLogsLeavesOnlyAFreshLog)
{
    MakeFiles (HostLogFiles::GetLogsFolder(), "old-", 5, ".txt");
    OmbrixPrefs prefs;
    prefs.ClearLogs();
    auto logs = TextLogs();
    // Counts folders as well as files. The five old logs and the one opened by the constructor are
    // gone, and a new log has taken their place.
    ASSERT_EQ (HostLogFiles::GetLogsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE (logs[0].loadFileAsString().contains ("Ombrix Modular version = 2.9.2"));
    EXPECT_TRUE (prefs.settings.LoggingOn);

    // With logging off and remembered, clearing removes the folder and starts nothing, so the
    // folder stays away.
    prefs.SetHostLogging (false, true);
    prefs.ClearLogs();
    EXPECT_FALSE (HostLogFiles::GetLogsFolder().exists());
    EXPECT_FALSE (prefs.settings.LoggingOn);
    EXPECT_EQ (GetProcessLogger(), nullptr);
}

TEST_F (HostPrefs, FoldersAndMachineLogin)
{
    // Both data folder forms end in a slash, so a file name can be added directly. The maker
    // folder has none, and a caller must add its own.
    EXPECT_TRUE (OmbrixPrefs::GetOmbrixDataFolder (false).endsWith ("/Ombrix/"));
    EXPECT_TRUE (OmbrixPrefs::GetOmbrixDataFolder (true).endsWith ("/ZorvikAudio/Ombrix/"));
    EXPECT_TRUE (OmbrixPrefs::GetMakerDataFolder().endsWith ("/ZorvikAudio"));
    EXPECT_FALSE (OmbrixPrefs::HasMachineLevelLogin());
}

TEST (HostLogFiles, NamesAndComputerName)
{
    // JUCE counts months from 0, so month 3 is April and appears as 04. Every part is padded to
    // two digits.
    EXPECT_EQ (HostLogFiles::GetLogFileName (juce::Time (2023, 3, 5, 6, 7, 8)), "Log2023-04-05_06-07-08.txt");
}

// The banner line by line: its order, each line's words and the numbers'
// text form (a whole DPI or scale shows without a decimal point).
TEST (HostLogFiles, TheBannerDescribesTheMachineLineByLine)
{
    juce::ScopedJuceInitialiser_GUI gui;
    using juce::SystemStats;
    const auto lines = HostLogFiles::GetBannerLines();
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    ASSERT_FALSE (displays.isEmpty());
    // There are 13 fixed lines and two for each display, so one display gives 15. This is an
    // ASSERT because the checks below find their lines by position.
    ASSERT_EQ (lines.size(), 13 + 2 * displays.size()) << lines.joinIntoString ("\n");

    // regex_match has to cover the entire line, so stray text before or after the pattern also
    // fails.
    auto matches = [] (const juce::String& line, const char* pattern)
    { return std::regex_match (line.toStdString(), std::regex (pattern)); };

    EXPECT_EQ (lines[0], "Ombrix Modular version = 2.9.2");
    EXPECT_EQ (lines[1], "O/S = " + SystemStats::getOperatingSystemName() + " (64 bits)");
    EXPECT_EQ (lines[2], "Actual Computer Name = " + SystemStats::getComputerName());
    EXPECT_TRUE (lines[3].startsWith ("Clean Computer Name = ")) << lines[3];
    EXPECT_EQ (lines[4], "Host Name = " + SystemStats::getComputerName());
    EXPECT_EQ (lines[5], "Display Language = " + SystemStats::getDisplayLanguage());
    EXPECT_TRUE (matches (lines[6], "Num CPUS = [0-9]+ # Physical CPUS = [0-9]+")) << lines[6];
    EXPECT_TRUE (matches (lines[7], "CPU Speed = [0-9]+ MegaHz")) << lines[7];
    EXPECT_TRUE (matches (lines[8], "RAM = [0-9]+ MB")) << lines[8];
    EXPECT_EQ (lines[9], "CPU Model = " + SystemStats::getCpuModel());
    EXPECT_EQ (lines[10], "CPU Vendor = " + SystemStats::getCpuVendor());
    EXPECT_TRUE (matches (lines[11], "SSE: (true|false), SSE2: (true|false), SSE3: (true|false), "
                                     "SSE41: (true|false), SSE42: (true|false), MMX: (true|false)")) << lines[11];
    // This line names the platform, so the expectation holds only for a Linux build.
    EXPECT_EQ (lines[12], "Build = Linux");

    for (int i = 0; i < displays.size(); ++i)
    {
        const auto n = juce::String (i);
        const auto& display = displays.getReference (i);
        const auto dpiLine = lines[13 + 2 * i], sizeLine = lines[14 + 2 * i];
        // The optional decimals must end in a digit other than 0, so "96" and "1.25" match while
        // "96.0" and "1.50" do not.
        EXPECT_TRUE (matches (dpiLine, "Display [0-9]+ DPI = [0-9]+(\\.[0-9]*[1-9])? & scale = [0-9]+(\\.[0-9]*[1-9])?"))
            << dpiLine;
        EXPECT_TRUE (dpiLine.startsWith ("Display " + n + " DPI = ")) << dpiLine;
        const auto area = display.totalArea;
        EXPECT_EQ (sizeLine, "Display " + n + "  Size = " + juce::String (area.getX()) + " " + juce::String (area.getY())
                                 + " " + juce::String (area.getWidth()) + " " + juce::String (area.getHeight())
                                 + (display.isMain ? " (MAIN)" : ""));
    }
}

TEST_F (HostPrefs, PrefsChangedReachesActionListeners)
{
    struct Listener : public juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } listener;

    OmbrixPrefs prefs;
    prefs.addActionListener (&listener);
    prefs.SendPrefsChanged();
    // The message is delivered through the message loop and not during the call, so the loop has
    // to run before the listener hears anything.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return listener.messages.size() == 1; }));
    EXPECT_EQ (listener.messages[0], "Prefs_Changed");
    prefs.removeActionListener (&listener);
}

TEST_F (HostPrefs, WritersOnOtherThreadsSurviveTheSwitch)
{
    OmbrixPrefs prefs;
    std::atomic<bool> stop { false };
    std::atomic<int> written { 0 };
    // Writes lines without pause while the main thread swaps the logger, so a logger destroyed in
    // the middle of a write would be likely to show here.
    std::thread writer ([&]
    {
        while (! stop)
        {
            LogLine ("from another thread");
            ++written;
        }
    });

    for (int i = 0; i < 20; ++i)
    {
        // Neither call is remembered, so the stored switch does not change while the log is
        // stopped and started twenty times.
        prefs.SetHostLogging (false, false);
        prefs.SetHostLogging (true, false);
    }
    // Makes sure the writer really ran. This is an EXPECT on purpose: leaving the test early would
    // skip the join, and destroying a thread that is still joinable ends the process.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return written > 100; }));
    stop = true;
    writer.join();
    EXPECT_TRUE (prefs.IsHostLogRunning());
}

// The cable block read from the host settings file reaches a cable layer whole:
// intensity (kept out of the layer's stored record), thickness, transparency and
// the colour choice; the settings object is made on the way when there is none.
TEST_F (HostPrefs, TheCableBlockOfTheSettingsFileReachesACableLayer)
{
    // The file has to be in place before the settings object exists, because it is read only when
    // that object is made.
    WriteHostSettings ({ { "Antensity", "0.005" }, { "CableThickness", "0.4" }, { "TransparencyLevel", "0.8" },
                         { "RandomCableColor", "0" }, { "CableColor", "ff102030" } });
    ASSERT_FALSE (OmbrixPrefs::HasInstance());

    CableMgr layer (nullptr);
    // Taken before the settings are applied, so the later comparison shows that the layer's own
    // record did not take over 0.005.
    const double storedIntensity = layer.GetCableSettings().Antensity;
    ApplyHostCablePrefs (layer);

    EXPECT_TRUE (OmbrixPrefs::HasInstance());
    // The record does not show the applied intensity, so its effect on the animation is the
    // visible sign that it arrived.
    EXPECT_FALSE (layer.GetCableSettings().bAnimationRunning);   // 0.005 stops the animation
    EXPECT_DOUBLE_EQ (layer.GetCableSettings().Antensity, storedIntensity);
    EXPECT_DOUBLE_EQ (layer.GetCableSettings().CableThickness, 0.4);
    EXPECT_FLOAT_EQ (layer.GetTransparencyLevel(), 0.8f);
    EXPECT_FALSE (layer.IsRandomColour());
    // With the random choice off, the layer returns the stored colour instead of picking one.
    EXPECT_EQ (layer.PickCableColour(), juce::Colour (0xff102030));
}

// A user the system does not know, run without HOME, where even the fallback
// home cannot be had (another user's folder in its place): no folder of the
// host's, the catalog's or the shared login's is known, and none is a name
// joined to nothing (a folder at the root of the file system, or a relative
// one in the current folder).
TEST (HostFolders, WithoutAnyHomeNoFolderIsANameAtTheRoot)
{
    const auto user = TestSupport::UnknownUserId();
    // An id of 0 means that no unknown user was found. It is also root's id, for which the planted
    // folder would be no obstacle.
    ASSERT_NE (user, (uid_t) 0) << "no unknown user id";
    TestSupport::ScopedOpenFolder open;
    ASSERT_TRUE (open.temporary.isDirectory());
    // The fallback home is named after the user id, so a folder of that name with another owner
    // takes its place.
    ASSERT_TRUE (TestSupport::PlantForeignFolder (open.temporary.getChildFile ("OmbrixTrellane-home-" + juce::String ((int) user))));

    // The lambda runs as the other user and hands back only text, so all checks are made out here
    // on the returned lines.
    const auto found = TestSupport::RunAsUnknownUser (user, nullptr, open.temporary, []
    {
        juce::StringArray paths;
        Catalog catalog;
        catalog.InitFolders ("Ombrix Trellane");
        paths.add ("catalog=" + catalog.GetCatalogFile (false));
        paths.add ("cache=" + catalog.GetCachePath ("Images"));
        paths.add ("download=" + catalog.GetDownloadFolder ("product"));
        paths.add ("modules=" + catalog.GetProductFolder ("Modules", false));
        paths.add ("catalog settings=" + catalog.GetSettingsFolder());
        paths.add ("shared login=" + SharedLoginFile::UserAreaFile().getFullPathName());
        paths.add ("module properties=" + ModulePropertiesStore::GetModulePropertiesFile().getFullPathName());
        paths.add ("host logs=" + HostLogFiles::GetLogsFolder().getFullPathName());
        paths.add ("host data=" + OmbrixPrefs::GetOmbrixDataFolder (false));
        paths.add ("maker data=" + OmbrixPrefs::GetMakerDataFolder());
        paths.add ("presets=" + PresetDB::GetDefaultUserPresetFolder());
        return paths.joinIntoString ("\n") + "\n";
    });
    // The text ends with a line break. Without the trim it could count as one more, empty line.
    const auto lines = juce::StringArray::fromLines (found.trimEnd());
    // One line for each path. If the run under the other user fails, the text is too short and
    // stops here, instead of letting the loop below pass on nothing.
    ASSERT_EQ (lines.size(), 11) << found;
    for (const auto& line : lines)
        EXPECT_TRUE (line.endsWithChar ('=')) << "a folder without a home: " << line;
}
