#include "CatalogFixture.h"
#include "web/catalog/ModulePropertiesStore.h"

class PropertiesStore : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        ModulePropertiesStore::Acquire();
        store = ModulePropertiesStore::GetInstance();
    }

    void TearDown() override
    {
        while (ModulePropertiesStore::GetInstance() != nullptr)
            ModulePropertiesStore::Release();
        CatalogFixture::TearDown();
    }

    static juce::String FileBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        juce::String shown;
        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            const auto c = (char) bytes[i];
            shown << (c == 0 ? juce::String ("<NUL>") : c == '\r' ? juce::String ("\\r") : c == '\n' ? juce::String ("\\n\n")
                                                                                               : juce::String::charToString (c));
        }
        return shown;
    }

    ModulePropertiesStore* store = nullptr;
};

// The file as the other programs of the family read it, byte for byte, and
// back through a fresh store without regard to letter case.
TEST_F (PropertiesStore, FileFormAndRoundTrip)
{
    store->SetModuleProperty ("com/maker/Filter", "mode", "2");
    ASSERT_TRUE (store->Save());
    EXPECT_EQ (FileBytes (ModulePropertiesStore::GetModulePropertiesFile()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\\r\\n\n\\r\\n\n"
               "<tree propertiesForModulesCount=\"1\" PropModulesKeys0=\"com/maker/Filter-mode\"\\r\\n\n"
               "      PropModulesValues0=\"2\"/>\\r\\n\n<NUL>");
    EXPECT_EQ (FileBytes (ModulePropertiesStore::GetManufacturerPropertiesFile()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\\r\\n\n\\r\\n\n"
               "<tree propertiesForManufacturerCount=\"0\"/>\\r\\n\n<NUL>");

    ModulePropertiesStore::Release();
    ModulePropertiesStore::Acquire();
    store = ModulePropertiesStore::GetInstance();
    EXPECT_EQ (store->GetModuleProperty ("com/maker/Filter", "mode"), "") << "a new store has read nothing";
    store->Load();
    EXPECT_EQ (store->GetModuleProperty ("COM/maker/filter", "MODE"), "2");
}

// The makers' file comes back as the modules' does; a load adds to what the
// store holds; an entry keeps the case of its first key; the store lives
// while any holder does.
TEST_F (PropertiesStore, MakersLoadsHoldersAndLetterCase)
{
    store->SetManufacturerProperty ("Maker", "colour", "red");
    store->SetModuleProperty ("A", "k", "1");
    store->SetModuleProperty ("a", "K", "2");
    ASSERT_TRUE (store->Save());
    EXPECT_TRUE (FileBytes (ModulePropertiesStore::GetModulePropertiesFile()).contains ("PropModulesKeys0=\"A-k\""));
    EXPECT_TRUE (FileBytes (ModulePropertiesStore::GetModulePropertiesFile()).contains ("PropModulesValues0=\"2\""));

    ModulePropertiesStore::Release();
    ModulePropertiesStore::Acquire();
    ModulePropertiesStore::Acquire();
    ModulePropertiesStore::Release();
    store = ModulePropertiesStore::GetInstance();
    ASSERT_NE (store, nullptr) << "one holder is left";
    store->SetModuleProperty ("x", "k", "kept");
    store->Load();
    EXPECT_EQ (store->GetManufacturerProperty ("maker", "COLOUR"), "red");
    EXPECT_EQ (store->GetManufacturerProperty ("Maker", "colour-"), "");
    EXPECT_EQ (store->GetModuleProperty ("x", "k"), "kept") << "what the file does not hold stays";
    EXPECT_EQ (store->GetModuleProperty ("a", "k"), "2");
}

// The pairs a file holds are read whatever count it claims: a missing pair
// is skipped, a huge count reads no further than the pairs present.
TEST_F (PropertiesStore, CountsThatDoNotMatchThePairs)
{
    ModulePropertiesStore::GetSettingsFolder().createDirectory();
    struct TCase { const char* xml; const char* present; const char* absent; };
    const TCase cases[] = {
        { "<tree propertiesForModulesCount=\"3\" PropModulesKeys0=\"a-k\" PropModulesValues0=\"1\""
          " PropModulesKeys2=\"c-k\" PropModulesValues2=\"3\"/>", "a c", "b" },
        { "<tree propertiesForModulesCount=\"2147483647\" PropModulesKeys0=\"d-k\" PropModulesValues0=\"4\"/>", "d", "" },
        { "<tree propertiesForModulesCount=\"1\" PropModulesKeys0=\"e-k\" PropModulesValues0=\"5\""
          " PropModulesKeys1=\"f-k\" PropModulesValues1=\"6\"/>", "e", "f" },
        { "<tree propertiesForModulesCount=\"2\" PropModulesKeys0=\"g-k\" PropModulesValues0=\"\""
          " PropModulesKeys1=\"\" PropModulesValues1=\"7\"/>", "", "g" },
    };
    for (auto& c : cases)
    {
        ModulePropertiesStore::Release();
        ModulePropertiesStore::Acquire();
        store = ModulePropertiesStore::GetInstance();
        ASSERT_TRUE (ModulePropertiesStore::GetModulePropertiesFile().replaceWithText (c.xml));
        const auto started = juce::Time::getMillisecondCounterHiRes();
        store->Load();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0) << c.xml;
        for (auto& owner : juce::StringArray::fromTokens (c.present, " ", ""))
            EXPECT_NE (store->GetModuleProperty (owner, "k"), "") << owner << " in " << c.xml;
        for (auto& owner : juce::StringArray::fromTokens (c.absent, " ", ""))
            EXPECT_EQ (store->GetModuleProperty (owner, "k"), "") << owner << " in " << c.xml;
    }
}

// Release without a save leaves the files as they were; a folder that cannot
// be written makes the save report false and keeps the older files.
TEST_F (PropertiesStore, ReleaseWithoutSaveAndFailedSave)
{
    store->SetManufacturerProperty ("Maker", "colour", "red");
    ASSERT_TRUE (store->Save());
    const auto before = FileBytes (ModulePropertiesStore::GetManufacturerPropertiesFile());
    store->SetManufacturerProperty ("Maker", "colour", "blue");
    ModulePropertiesStore::Release();
    EXPECT_EQ (ModulePropertiesStore::GetInstance(), nullptr);
    EXPECT_EQ (FileBytes (ModulePropertiesStore::GetManufacturerPropertiesFile()), before);

    // A file where the settings folder should be: nothing can be written.
    const auto folder = ModulePropertiesStore::GetSettingsFolder();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    ModulePropertiesStore::Acquire();
    store = ModulePropertiesStore::GetInstance();
    store->SetManufacturerProperty ("Maker", "colour", "green");
    EXPECT_FALSE (store->Save());
    EXPECT_TRUE (log.Text().contains ("Module properties not written"));
    folder.deleteFile();
}

// The store lies in the catalog's own "Settings" folder. A file that an
// older version left at the family's old place is read once, while the
// catalog's folder has none, and stays where it is.
TEST_F (PropertiesStore, TheCatalogsSettingsFolderAndAFileLeftAtTheOldPlace)
{
    Catalog catalog;
    catalog.InitFolders ("Ombrix Trellane");
    const juce::File settings (catalog.GetSettingsFolder());
    ModulePropertiesStore::SetSettingsFolder (settings);
    struct TUnset { ~TUnset() { ModulePropertiesStore::SetSettingsFolder ({}); } } unset;
    EXPECT_EQ (ModulePropertiesStore::GetModulePropertiesFile(), settings.getChildFile ("module-properties.xml"));
    EXPECT_EQ (settings.getParentDirectory().getFileName(), "Ombrix Trellane");

    const auto old = ModulePropertiesStore::GetEarlierSettingsFolder();
    EXPECT_EQ (old.getParentDirectory().getFileName(), "Ombrix");
    ASSERT_TRUE (old.createDirectory());
    const auto oldFile = old.getChildFile ("module-properties.xml");
    ASSERT_TRUE (oldFile.replaceWithText (R"(<tree propertiesForModulesCount="1" PropModulesKeys0="com.maker.A-mode" PropModulesValues0="2"/>)"));
    settings.getChildFile ("module-properties.xml").deleteFile();

    store->Load();
    EXPECT_EQ (store->GetModuleProperty ("com.maker.A", "mode"), "2");
    store->SetModuleProperty ("com.maker.A", "mode", "3");
    ASSERT_TRUE (store->Save());
    EXPECT_TRUE (settings.getChildFile ("module-properties.xml").loadFileAsString().contains ("PropModulesValues0=\"3\""));
    EXPECT_TRUE (oldFile.loadFileAsString().contains ("PropModulesValues0=\"2\"")) << "the old file is kept";

    // The catalog's file wins from now on.
    ModulePropertiesStore::Release();
    ModulePropertiesStore::Acquire();
    store = ModulePropertiesStore::GetInstance();
    store->Load();
    EXPECT_EQ (store->GetModuleProperty ("com.maker.A", "mode"), "3");
}
