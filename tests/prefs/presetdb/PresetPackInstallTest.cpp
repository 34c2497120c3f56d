// Preset packs from the catalog's downloads, installed through a real preset
// database into the factory presets folder.

#include "PresetDBTestSupport.h"
#include "prefs/presetdb/PresetCatalogInstaller.h"
#include "support/LogCapture.h"

using namespace PresetDBTests;

namespace
{
// Members are destroyed in reverse order, so the catalog goes before the log capture and the
// folders declared above it.
struct PresetPackInstall : public ::testing::Test
{
    CleanFolders folders;
    LogCapture log;
    const juce::File zips { TestSupport::GetTestRoot().getChildFile ("pack-zips") };
    std::unique_ptr<Catalog> catalog;

    PresetPackInstall()
    {
        // Zips left by an earlier run go first; this also ensures that the path "gone", used at
        // the end of the test, names nothing.
        zips.deleteRecursively();
        catalog = std::make_unique<Catalog>();
        catalog->InitFolders ("Ombrix Trellane");
        catalog->SetPresetInstaller (&PresetCatalogInstaller::Get());
        for (auto* id : { "pads", "empty" })
        {
            juce::DynamicObject::Ptr object = new juce::DynamicObject();
            object->setProperty ("id", id);
            // The JSON carries only an id, which is enough for the lookup below to find a record;
            // the other fields are then set on a local copy and reach the catalog through
            // UpdateProduct.
            catalog->ParseProductJSON (juce::var (object.get()));
            CatalogProduct pack;
            catalog->FindProductByID (id, pack);
            pack.productType = "presets";
            pack.name = juce::String (id) == "pads" ? "Pads" : "Empty";
            pack.bOwnedByUser = true;
            // The installed revision starts below the compatible build, so a successful install
            // shows as 1 becoming 3 and a refused one stays at 1.
            pack.compatibleBuild = 3;
            pack.revisionNumber = 1;
            catalog->UpdateProduct (pack, false);
        }
    }

    bool Install (const juce::String& id, const juce::File& zip)
    {
        // The catalog gets the id and a stream, not the zip's file name, so the folder name "Pads"
        // cannot come from "Pads.zip".
        juce::FileInputStream in (zip);
        return catalog->InstallProductZip (id, in, true, {});
    }

    // Looks the record up anew on each call, so a check after an install or a reload sees the
    // catalog's current state, not an older copy.
    CatalogProduct Stored (const juce::String& id)
    {
        CatalogProduct p;
        catalog->FindProductByID (id, p);
        return p;
    }

    static ZipEntrySpec Preset (const juce::String& path) { return { path, PresetBytes (path), false, 0 }; }
};
}

// Without a preset database nothing is installed; with one the pack lands in
// the factory folder and its record moves on; a pack that yields no preset
// is not installed.
TEST_F (PresetPackInstall, PacksInstallThroughTheDatabase)
{
    const auto pads = WriteZip (zips.getChildFile ("Pads.zip"), { Preset ("Warm/Soft.ombrixpreset"), Preset ("Cold/Ice.ombrixpreset") });
    EXPECT_FALSE (Install ("pads", pads)) << "no preset database in this process yet";
    EXPECT_EQ (Stored ("pads").revisionNumber, 1);

    // The database is not handed to the catalog or the installer: constructing it is all that
    // changes between the refused install above and the same install below. It must therefore stay
    // after the first attempt.
    PresetDB db;
    ASSERT_TRUE (Install ("pads", pads));
    EXPECT_TRUE (FactoryRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset").existsAsFile());
    EXPECT_EQ (Stored ("pads").revisionNumber, 3);
    EXPECT_TRUE (Stored ("pads").filePath.isNotEmpty());

    const auto nothing = WriteZip (zips.getChildFile ("Empty.zip"), { { "readme.txt", PresetBytes ("readme.txt"), false, 0 } });
    EXPECT_FALSE (Install ("empty", nothing));
    EXPECT_EQ (Stored ("empty").revisionNumber, 1) << "a pack without presets does not count as installed";
    EXPECT_TRUE (Stored ("empty").filePath.isEmpty());
    EXPECT_TRUE (log.Text().contains ("Preset pack Empty gave no presets: not installed"));

    // At the next start a pack missing from the factory folder is fetched again.
    EXPECT_FALSE (catalog->NeedsToDownload (Stored ("pads"), false, false));
    // Only this copy gets the dead path; the stored record keeps its own. The answer is still no
    // download, because the Pads folder exists.
    auto moved = Stored ("pads");
    moved.filePath = zips.getChildFile ("gone").getFullPathName();
    EXPECT_FALSE (catalog->NeedsToDownload (moved, false, false)) << "its name is in the factory presets folder";
    FactoryRoot().getChildFile ("Pads").deleteRecursively();
    // Reloading is what notices the deleted folder: it clears the stored path, and the pack then
    // counts as needing a download.
    catalog->LoadCatalog (false);
    EXPECT_TRUE (Stored ("pads").filePath.isEmpty());
    EXPECT_TRUE (log.Text().contains ("to redownload again, as it is missing in the new Factory Preset folder."));
    EXPECT_TRUE (catalog->NeedsToDownload (Stored ("pads"), false, false));
}
