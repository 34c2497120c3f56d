#include "CatalogFixture.h"

class LocalProducts : public CatalogFixture
{
protected:
    static juce::MemoryBlock Payload (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

    static juce::Image Thumbnail()
    {
        juce::Image image (juce::Image::ARGB, 6, 4, true);
        image.clear (image.getBounds(), juce::Colours::teal);
        return image;
    }

    juce::File Cabinets() const { return UserFamilyFolder().getChildFile ("cabinets"); }

    juce::Array<CatalogProduct> Locals()
    {
        CatalogFilter filter;
        filter.bCheckLocal = true;
        filter.bLocal = true;
        juce::Array<CatalogProduct> found;
        catalog->GetProducts (found, &filter);
        return found;
    }

    // A new catalog over the same folders, as at the next start.
    void Restart()
    {
        catalog->removeActionListener (this);
        catalog.reset();
        catalog = std::make_unique<Catalog>();
        catalog->InitFolders ("Ombrix Trellane");
        catalog->addActionListener (this);
        catalog->LoadCatalog (false);
    }
};

// Saving twice under one name keeps one file and one record with a new id;
// the record and its thumbnail survive a restart, and the payload reads back.
TEST_F (LocalProducts, SaveReplacesAndSurvivesARestart)
{
    const auto first = catalog->SaveLocalProduct ("cabinets", "Bass Rack", "Mine", Payload ("one"), Thumbnail(), ".cabinet");
    const auto second = catalog->SaveLocalProduct ("cabinets", "Bass Rack", "Mine", Payload ("two"), Thumbnail(), ".cabinet");
    ASSERT_TRUE (first.isNotEmpty() && second.isNotEmpty());
    EXPECT_NE (first, second);
    EXPECT_EQ (first.length(), 32);
    EXPECT_TRUE (first.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (Cabinets().findChildFiles (juce::File::findFiles, true).size(), 1);
    ASSERT_EQ (Locals().size(), 1);
    const auto saved = Locals()[0];
    EXPECT_EQ (saved.productID, second);
    EXPECT_EQ (saved.category, "Mine");
    EXPECT_TRUE (catalog->GetImagesFolder().getChildFile (saved.imageID + ".png").existsAsFile());
    EXPECT_TRUE (catalog->GetLocalCategories().contains ("Mine"));
    EXPECT_TRUE (saved.bOwnedByUser && saved.isNewProduct);
    EXPECT_GT (saved.acquiredDate.toMilliseconds(), 0);
    Deliver();
    EXPECT_GE (CountMessages ("catalogLocalUpdate"), 2);

    // The file other programs of the maker read: one tree, its properties in order.
    juce::FileInputStream in (juce::File (saved.filePath));
    auto tree = juce::ValueTree::readFromStream (in);
    ASSERT_TRUE (tree.hasType ("localProduct"));
    juce::StringArray keys;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        keys.add (tree.getPropertyName (i).toString());
    EXPECT_EQ (keys, juce::StringArray ({ "data", "category", "name", "productType", "image" }));

    Restart();
    ASSERT_EQ (Locals().size(), 1);
    EXPECT_EQ (Locals()[0].productID, second);
    juce::MemoryBlock payload;
    ASSERT_TRUE (catalog->ReadLocalProductFile (Locals()[0].filePath, payload));
    EXPECT_EQ (payload.toString(), "two");

    // A file changed outside the program gives its record the new category
    // at the next start; the record stays the same product.
    tree.setProperty ("category", "Moved", nullptr);
    {
        juce::FileOutputStream out (juce::File (saved.filePath));
        out.setPosition (0);
        out.truncate();
        tree.writeToStream (out);
    }
    Restart();
    ASSERT_EQ (Locals().size(), 1);
    EXPECT_EQ (Locals()[0].productID, second);
    EXPECT_EQ (Locals()[0].category, "Moved");
    EXPECT_TRUE (catalog->GetLocalCategories().contains ("Moved"));
}

// What changes in the folder outside the program shows at the next start: a
// deleted file drops its record, a copied-in file becomes a product with its
// thumbnail, and a file of another kind adds nothing.
TEST_F (LocalProducts, StartUpScanFollowsTheFolder)
{
    catalog->SaveLocalProduct ("cabinets", "Gone", "", Payload ("g"), {}, ".cabinet");
    const auto copied = catalog->SaveLocalProduct ("cabinets", "Copied", "Shared", Payload ("c"), Thumbnail(), ".cabinet");
    const auto copiedFile = Cabinets().getChildFile ("Copied.cabinet");
    const auto carried = root.getChildFile ("carried.cabinet");
    ASSERT_TRUE (copiedFile.moveFileTo (carried));
    catalog->ScanLocalProducts ("cabinets");
    Cabinets().getChildFile ("Gone.cabinet").deleteFile();
    ASSERT_TRUE (catalog->WriteCatalog());

    Cabinets().getChildFile ("sub").createDirectory();
    ASSERT_TRUE (carried.copyFileTo (Cabinets().getChildFile ("sub/Brought In.cabinet")));
    juce::ValueTree other ("somethingElse");
    other.setProperty ("data", Payload ("x"), nullptr);
    juce::FileOutputStream out (Cabinets().getChildFile ("other.cabinet"));
    other.writeToStream (out);
    out.flush();
    Cabinets().getChildFile ("junk.cabinet").replaceWithText ("not a tree");

    Restart();
    const auto locals = Locals();
    ASSERT_EQ (locals.size(), 1);
    EXPECT_EQ (locals[0].name, "Copied");
    EXPECT_EQ (locals[0].category, "Shared");
    EXPECT_NE (locals[0].productID, copied);
    EXPECT_TRUE (locals[0].isNewProduct && locals[0].bOwnedByUser);
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (catalog->GetImagesFolder().getChildFile (locals[0].imageID + ".png")).isValid());
}

// Names are made legal file names; names that would give a hidden file or
// none are refused; an empty payload saves nothing; a file without data
// reads as false.
TEST_F (LocalProducts, NamesAndBadFiles)
{
    struct TCase { const char* name; const char* file; };
    const TCase saved[] = { { "Bass: Deep?", "Bass Deep.cabinet" }, { "a/b", "ab.cabinet" } };
    for (auto& c : saved)
    {
        EXPECT_TRUE (catalog->SaveLocalProduct ("cabinets", c.name, "", Payload ("p"), {}, ".cabinet").isNotEmpty()) << c.name;
        EXPECT_TRUE (Cabinets().getChildFile (c.file).existsAsFile()) << c.name;
        EXPECT_TRUE (catalog->ProductFileExists ("cabinets", c.name, ".cabinet")) << c.name;
    }
    for (auto name : { "..", "??", "", ". .", "::" })
    {
        EXPECT_TRUE (catalog->SaveLocalProduct ("cabinets", name, "", Payload ("p"), {}, ".cabinet").isEmpty()) << name;
        EXPECT_FALSE (catalog->ProductFileExists ("cabinets", name, ".cabinet")) << name;
    }
    EXPECT_FALSE (Cabinets().getChildFile (".cabinet").exists());
    EXPECT_FALSE (Cabinets().getChildFile ("...cabinet").exists());
    EXPECT_TRUE (catalog->SaveLocalProduct ("cabinets", "Empty", "", {}, {}, ".cabinet").isEmpty());
    EXPECT_TRUE (catalog->SaveLocalProduct ("../x", "Up", "", Payload ("p"), {}, ".cabinet").isEmpty());

    const auto noThumb = Locals()[0];
    EXPECT_TRUE (noThumb.imageID.isEmpty()) << "no valid thumbnail, no image id";

    juce::ValueTree withoutData ("localProduct");
    withoutData.setProperty ("name", "x", nullptr);
    const auto file = Cabinets().getChildFile ("nodata.cabinet");
    {
        juce::FileOutputStream out (file);
        withoutData.writeToStream (out);
    }
    juce::MemoryBlock payload (3, true);
    EXPECT_FALSE (catalog->ReadLocalProductFile (file.getFullPathName(), payload));
    EXPECT_EQ (payload.getSize(), 3u);
    EXPECT_FALSE (catalog->ReadLocalProductFile (Cabinets().getChildFile ("missing.cabinet").getFullPathName(), payload));
}
