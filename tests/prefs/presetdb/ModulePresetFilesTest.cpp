// Module presets of a module without Java: the files per package, what a
// load does around the module's state reader, and files that hold no tree.

#include "PresetDBTestSupport.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/engine/OmbrixObjects.h"

using namespace PresetDBTests;

namespace
{
// A module of a package whose state is one number, and which notes what it
// saw while its state was read.
class PackagedModule : public Module
{
public:
    PackagedModule (OmbrixObjects* record, juce::String package) : Module (record), packageName (std::move (package)) {}
    juce::String GetPackageName() override { return packageName; }
    void SaveState (juce::ValueTree& tree) override { tree.setProperty ("level", level, nullptr); }
    void RestoreState (juce::ValueTree& tree) override
    {
        level = tree["level"];
        ++restores;
        flagWhileRead = isLoadingModulePreset;
        auto* rack = GetCabinetMgr();
        tooltipsSuppressedWhileRead = rack != nullptr && rack->GetToolTipManager() != nullptr
                                      && rack->GetToolTipManager()->IsSuppressed();
    }

    juce::String packageName;
    int level = 0, restores = 0;
    bool flagWhileRead = false, tooltipsSuppressedWhileRead = false;
};

struct ModulePresetFiles : public ::testing::Test
{
    CleanFolders folders;
    PresetDB db;
    OmbrixObjects record;
    std::unique_ptr<CabinetMgr> rack { std::make_unique<CabinetMgr> (&record) };

    PackagedModule& Put (const juce::String& package)
    {
        auto* cabinet = rack->AddCabinet (-1, false);
        auto* module = new PackagedModule (&record, package);
        module->setSize (200, 360);
        cabinet->AddModule (module, 0, true);
        return *module;
    }

    ~ModulePresetFiles() override
    {
        rack.reset();
        record.cabinetManager = nullptr;
    }
};
}

// Saving under a name again replaces the file; the presets are the
// package's, a name keeps everything before ".modpreset"; a load reads the
// state with the loading flag set and tooltips held back, and a file that
// holds no tree, or a name or index that is not there, touches nothing.
TEST_F (ModulePresetFiles, SavedPresetsAreThePackagesAndLoadAroundTheStateReader)
{
    auto& lead = Put ("org.example");
    auto& other = Put ("org.other");
    lead.level = 3;
    ASSERT_TRUE (db.SaveModulePreset (lead, "My.Lead"));
    lead.level = 5;
    ASSERT_TRUE (db.SaveModulePreset (lead, "My.Lead"));
    const auto folder = db.GetModulePresetFolder().getChildFile ("org.example");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_EQ (db.GetModulePresets ("org.example"), juce::StringArray ("My.Lead"));
    EXPECT_TRUE (db.GetModulePresets ("org.other").isEmpty());
    EXPECT_FALSE (db.LoadModulePresetByName (other, "My.Lead"));

    lead.level = 0;
    ASSERT_TRUE (db.LoadModulePresetByName (lead, "My.Lead"));
    EXPECT_EQ (lead.level, 5);
    EXPECT_TRUE (lead.flagWhileRead);
    EXPECT_FALSE (lead.isLoadingModulePreset);
    ASSERT_NE (rack->GetToolTipManager(), nullptr);
    EXPECT_TRUE (lead.tooltipsSuppressedWhileRead);
    EXPECT_FALSE (rack->GetToolTipManager()->IsSuppressed());

    // Other files of the folder are no presets.
    folder.getChildFile ("notes.txt").replaceWithText ("not a preset");
    EXPECT_EQ (db.GetModulePresets ("org.example"), juce::StringArray ("My.Lead"));

    folder.getChildFile ("Broken.modpreset").replaceWithText ("no tree");
    folder.getChildFile ("Empty.modpreset").create();
    const int restores = lead.restores;
    for (auto* name : { "Broken", "Empty", "my.lead", "Missing" })
        EXPECT_FALSE (db.LoadModulePresetByName (lead, name)) << name;
    EXPECT_FALSE (db.LoadModulePreset (lead, -1));
    EXPECT_FALSE (db.LoadModulePreset (lead, 3));
    EXPECT_EQ (lead.restores, restores);
    EXPECT_EQ (lead.level, 5);
}
