// Favourites and custom categories in their settings files.
#include "CatalogFixture.h"

// Adds four products to the catalog and gives the tests raw access to the settings files, so that
// line endings, blanks and the closing zero byte are compared as they lie on disk.
class CatalogUserChoicesTest : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        auto a = Product ("1"), b = Product ("2"), c = Product ("3"), d = Product ("4");
        a.modulePackageName = "com.a";
        b.modulePackageName = "com.b";
        c.modulePackageName = "com.b";   // the same package as the one before it
        d.modulePackageName = "";
        // The order counts: "2" and "3" share com.b, and the favourites test expects the mark on
        // "2" and the later, unmarked "3" to take the name out again on saving.
        AddProducts ({ a, b, c, d });
    }

    void WriteBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    void WriteText (const juce::File& file, const juce::String& text, bool zeroByte = true)
    {
        juce::MemoryOutputStream out;
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (zeroByte)
            out.writeByte (0);
        WriteBytes (file, out.getMemoryBlock());
    }

    // Expected content in the form WriteText gives by default: UTF-8 text and one zero byte. Bytes
    // ("") is therefore one byte long, not empty.
    juce::MemoryBlock Bytes (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock FileBytes (const juce::File& file)
    {
        // Stays empty when the file can't be read, so a missing file never equals Bytes (""),
        // which holds its zero byte.
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    bool IsFavourite (const char* id)
    {
        CatalogProduct p;
        // The result of the lookup is not checked, so the id must be one that SetUp added;
        // otherwise the answer is just the flag of a fresh CatalogProduct.
        catalog->FindProductByID (id, p);
        return p.bIsFavorite;
    }
};

TEST_F (CatalogUserChoicesTest, FavouritesFileReadAndWrittenByteForByte)
{
    const auto file = SettingsFile ("favorites.txt");
    // Lines ended every way, blanks around a name, a package nobody has.
    WriteText (file, "  com.b \r\nunknown.pkg\ncom.x\r");
    // \r\n, \n and a lone \r each end a line, the last break adds no empty fourth entry, and the
    // blanks around com.b are kept.
    EXPECT_EQ (catalog->LoadFavorites(), juce::StringArray ({ "  com.b ", "unknown.pkg", "com.x" }));
    // Applying ignores the blanks around a name: "  com.b " marks product "2". Saving does not,
    // which is why that line and a plain com.b count as two names further down.
    catalog->ApplyFavorites();
    EXPECT_TRUE (IsFavourite ("2"));
    EXPECT_FALSE (IsFavourite ("3")) << "only the first record of a package";
    EXPECT_FALSE (IsFavourite ("1"));

    CatalogProduct a;
    catalog->FindProductByID ("1", a);
    a.bIsFavorite = true;
    catalog->UpdateProduct (a, false);
    ASSERT_TRUE (catalog->SaveFavorites());
    // Names compare exactly: the line with blanks stays, com.a is added, and
    // the com.b the marked record adds is taken out again by the later,
    // unmarked record of that package.
    EXPECT_EQ (FileBytes (file), Bytes ("  com.b \r\nunknown.pkg\r\ncom.x\r\ncom.a"));

    // Never cleared by applying; an empty list is one zero byte.
    WriteText (file, "");
    catalog->ApplyFavorites();
    EXPECT_TRUE (IsFavourite ("1"));
    // Product "1" is still marked although the file lists nothing; left so, the save would write
    // com.a again.
    a.bIsFavorite = false;
    catalog->UpdateProduct (a, false);
    auto b = a;
    catalog->FindProductByID ("2", b);
    b.bIsFavorite = false;
    catalog->UpdateProduct (b, false);
    ASSERT_TRUE (catalog->SaveFavorites());
    EXPECT_EQ (FileBytes (file), Bytes (""));
    file.deleteFile();
    EXPECT_TRUE (catalog->LoadFavorites().isEmpty());

    // A favourite without a package writes an empty entry.
    CatalogProduct d;
    catalog->FindProductByID ("4", d);
    d.bIsFavorite = true;
    catalog->UpdateProduct (d, false);
    a.bIsFavorite = true;
    catalog->UpdateProduct (a, false);
    catalog->SaveFavorites();
    // The entries "com.a" and "" are joined by \r\n, so the break at the end is the separator
    // before the empty name and not a line end.
    EXPECT_EQ (FileBytes (file), Bytes ("com.a\r\n"));
    catalog->SaveFavorites();
    EXPECT_EQ (FileBytes (file), Bytes ("com.a\r\n")) << "saved again: each name once";
}

TEST_F (CatalogUserChoicesTest, CustomTagsFile)
{
    const auto file = SettingsFile ("customtags.xml");
    // The names of the root and its children play no part in reading, only the attributes do; the
    // comment and the loose text are passed over.
    WriteText (file, "<anything><x package=\"com.b\" customCategory=\"Drums\"/>"
                     "<y package=\"gone.pkg\" customCategory=\"Old\" tag=\"kept\"/><!-- -->text</anything>");
    catalog->ApplyCustomTags();
    CatalogProduct b;
    catalog->FindProductByID ("2", b);
    EXPECT_EQ (b.customCategory, "Drums");
    EXPECT_EQ (b.metaTags, "") << "no tag attribute reads as empty";
    EXPECT_EQ (b.category, "") << "applying leaves the effective category to the next merge";

    CatalogProduct a;
    catalog->FindProductByID ("1", a);
    a.metaTags = "warm & <bright>";
    catalog->UpdateProduct (a, false);
    ASSERT_TRUE (catalog->SaveCustomTags());
    // The entries are numbered afresh from t0, so x and y are gone. gone.pkg is carried over
    // although no product has that package, and com.b stands once although two products share it.
    const auto expected = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<customs>\r\n"
                                        "  <t0 package=\"com.a\" customCategory=\"\" tag=\"warm &amp; &lt;bright&gt;\"/>\r\n"
                                        "  <t1 package=\"com.b\" customCategory=\"Drums\" tag=\"\"/>\r\n"
                                        "  <t2 package=\"gone.pkg\" customCategory=\"Old\" tag=\"kept\"/>\r\n"
                                        "</customs>\r\n");
    EXPECT_EQ (FileBytes (file), Bytes (expected));

    // An emptied record keeps its file entry, so it comes back.
    a.metaTags = {};
    catalog->UpdateProduct (a, false);
    catalog->SaveCustomTags();
    catalog->ApplyCustomTags();
    catalog->FindProductByID ("1", a);
    EXPECT_EQ (a.metaTags, "warm & <bright>");

    // Nothing tagged and no previous entries: the file goes.
    catalog->ClearProductsOfType ("modules");
    // Clearing the products is not enough: a save carries over entries it finds in the file, as it
    // did with gone.pkg.
    file.deleteFile();
    EXPECT_TRUE (catalog->SaveCustomTags());
    EXPECT_FALSE (file.exists());

    // Empty, cut-off, plain or wrongly nested text gives an invalid tree, not the part that could
    // be read.
    for (auto* bad : { "", "<open", "not xml at all", "<a><b></a>" })
    {
        WriteText (file, bad);
        EXPECT_FALSE (catalog->LoadCustomTags().isValid()) << bad;
    }
}

TEST_F (CatalogUserChoicesTest, AFailedWriteKeepsTheFiles)
{
    const auto favourites = SettingsFile ("favorites.txt");
    const auto tags = SettingsFile ("customtags.xml");
    WriteText (favourites, "com.keep");
    WriteText (tags, "<customs><t0 package=\"com.keep\" customCategory=\"C\" tag=\"T\"/></customs>");
    const auto oldFavourites = FileBytes (favourites), oldTags = FileBytes (tags);

    // The Settings folder made a file: nothing can be written beside them.
    const auto settings = favourites.getParentDirectory();
    // Moved aside rather than deleted, so the two files are still there to compare at the end.
    const auto moved = settings.getSiblingFile ("Settings-away");
    ASSERT_TRUE (settings.moveFileTo (moved));
    ASSERT_TRUE (settings.replaceWithText ("in the way"));
    CatalogProduct a;
    catalog->FindProductByID ("1", a);
    // A mark and a tag, so that both saves have something new to write.
    a.bIsFavorite = true;
    a.metaTags = "x";
    catalog->UpdateProduct (a, false);
    EXPECT_FALSE (catalog->SaveFavorites());
    EXPECT_FALSE (catalog->SaveCustomTags());
    ASSERT_TRUE (settings.deleteFile());
    // The two File objects are only paths; they lead to the files again once the folder has its
    // old name back.
    ASSERT_TRUE (moved.moveFileTo (settings));
    EXPECT_EQ (FileBytes (favourites), oldFavourites);
    EXPECT_EQ (FileBytes (tags), oldTags);
}
