// A module build as the download queue hands it over: a zip holding one
// module file, installed by the catalog under its class path and then loaded
// into the rack by the virtual machine.

#include "JavaModuleTestSupport.h"
#include "web/catalog/Catalog.h"
#include "support/TestZip.h"
#include "support/TestSupport.h"

using namespace JavaModuleTests;

// The product record must name the class path, since installing files the module under it and not
// under the name inside the zip.
TEST (InstalledModule, ADownloadedBuildIsInstalledAndLoads)
{
    Rack rack;
    // A folder that did not exist before keeps a file installed by an earlier run from passing the
    // existence check below.
    const auto home = TestSupport::GetTestRoot().getChildFile ("installed-module").getNonexistentChildFile ("case", "");
    home.getChildFile ("config").createDirectory();
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    ::setenv ("TRELLANE_COMMON_DATA", home.getChildFile ("common").getFullPathName().toRawUTF8(), 1);

    juce::MemoryBlock moduleBytes;
    ASSERT_TRUE (WriteModuleFile (rack.record, "RecordingModule").loadFileAsData (moduleBytes));
    {
        // The catalog lives in this inner block, so it is gone before the data folder variable is
        // unset.
        Catalog catalog;
        catalog.InitFolders ("Ombrix Trellane");
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("id", "rec");
        catalog.ParseProductJSON (juce::var (object.get()));
        CatalogProduct product;
        ASSERT_GE (catalog.FindProductByID ("rec", product), 0);
        product.productType = "modules";
        product.fullyQualifiedPackage = "fixtures/RecordingModule";
        product.compatibleBuild = 3;
        product.bOwnedByUser = true;
        // The edits above touch a local copy; this hands them to the catalog before the install
        // looks the product up by its id.
        catalog.UpdateProduct (product, false);

        const auto zip = TestZip::Make ({ TestZip::File ("RecordingModule.module", moduleBytes) });
        // The stream reads the zip's memory without copying it, so zip must outlive it.
        juce::MemoryInputStream in (zip, false);
        ASSERT_TRUE (catalog.InstallProductZip ("rec", in, true, {}));
        // The slash in the class path becomes a dot: fixtures/RecordingModule is stored as
        // fixtures.RecordingModule.module.
        const auto installed = catalog.GetModulesFolder().getChildFile ("fixtures.RecordingModule.module");
        ASSERT_TRUE (installed.existsAsFile());
        // A fresh lookup is needed, as the copy from before the install has no new path.
        ASSERT_GE (catalog.FindProductByID ("rec", product), 0);
        EXPECT_EQ (product.filePath, installed.getFullPathName());

        auto module = rack.Load (installed);
        EXPECT_EQ (module->GetClassName (false), "fixtures/RecordingModule");
        rack.Remove (module);
    }
    ::unsetenv ("TRELLANE_COMMON_DATA");
}
