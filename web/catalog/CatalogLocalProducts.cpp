// Local products: files the user made on this computer (saved cabinets), each
// one "localProduct" tree in the user-level product folder of its type, with
// a catalog record tied to it by its path. A file is replaced whole, so a
// failed save keeps the older one; files from outside are read with the
// bounded tree reader.

#include "web/catalog/Catalog.h"
#include "platform/PlatformFolders.h"
#include "web/catalog/ProductArchive.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeReader.h"
#include "services/TimeStampLogger.h"

namespace
{
    juce::ValueTree ReadLocalProductTree (const juce::File& file)
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return {};
        const auto tree = ValueTreeReader::Read (in);
        return tree.hasType ("localProduct") ? tree : juce::ValueTree();
    }

    juce::String NewLocalID() { return juce::Uuid().toString(); }
}

juce::File Catalog::GetLocalProductFile (const juce::String& productType, const juce::String& name,
                                         const juce::String& extension) const
{
    const auto fileName = juce::File::createLegalFileName (name + extension);
    const auto stem = juce::File::createLegalFileName (name).removeCharacters (" \t");
    // A name the legal-name rule empties, or leaves as dots, would give a
    // hidden file such as ".cabinet".
    if (! ProductArchive::IsSafeComponent (productType) || ! ProductArchive::IsSafeComponent (fileName)
        || stem.isEmpty() || stem.containsOnly ("."))
        return {};
    const juce::File folder (GetProductFolder (productType, false));
    return juce::File::isAbsolutePath (folder.getFullPathName()) ? folder.getChildFile (fileName) : juce::File();
}

juce::StringArray Catalog::GetLocalCategories() const
{
    const juce::ScopedLock sl (lock);
    return localCategories;
}

bool Catalog::ProductFileExists (const juce::String& productType, const juce::String& name, const juce::String& extension)
{
    const auto file = GetLocalProductFile (productType, name, extension);
    return file != juce::File() && file.existsAsFile();
}

juce::String Catalog::SaveLocalProduct (const juce::String& productType, const juce::String& name,
                                        const juce::String& category, const juce::MemoryBlock& data,
                                        const juce::Image& thumbnail, const juce::String& extension)
{
    const juce::ScopedLock sl (lock);
    if (data.isEmpty())
        return {};
    const auto file = GetLocalProductFile (productType, name, extension);
    if (file == juce::File())
    {
        LogLine ("Local product not saved: the name " + name.quoted() + " gives no file name");
        return {};
    }

    juce::ValueTree tree ("localProduct");
    tree.setProperty ("data", data, nullptr);
    tree.setProperty ("category", category, nullptr);
    tree.setProperty ("name", name, nullptr);
    tree.setProperty ("productType", productType, nullptr);
    juce::MemoryOutputStream png (256);
    const bool thumbnailEncoded = thumbnail.isValid() && juce::PNGImageFormat().writeImageToStream (thumbnail, png);
    if (thumbnailEncoded)
        tree.setProperty ("image", png.getMemoryBlock(), nullptr);

    juce::String whyNot;
    if (! PlatformFolders::CreateProgramDataFolder (file.getParentDirectory())
        || ! SafeFileReplace::Write (file, false, [&] (juce::OutputStream& out)
                                     {
                                         tree.writeToStream (out);
                                         return true;
                                     }, &whyNot))
    {
        LogLine ("Local product not saved to " + file.getFullPathName() + ": " + whyNot);
        return {};
    }

    CatalogProduct existing;
    for (int index; (index = FindProductByFilePath (file.getFullPathName(), existing)) >= 0;)
        products.remove (index);

    CatalogProduct record;
    record.productID = NewLocalID();
    record.name = name;
    record.productType = productType;
    record.category = category;
    record.filePath = file.getFullPathName();
    record.localProduct = true;
    record.bOwnedByUser = true;
    record.isNewProduct = true;
    record.acquiredDate = juce::Time::getCurrentTime();
    if (thumbnailEncoded)
    {
        record.imageID = NewLocalID();
        const auto bytes = png.getMemoryBlock();
        if (! SafeFileReplace::Write (GetImagesFolder().getChildFile (record.imageID + ".png"), false,
                                      [&] (juce::OutputStream& out) { return out.write (bytes.getData(), bytes.getSize()); }))
            record.imageID = {};
    }
    if (category.isNotEmpty())
        localCategories.addIfNotAlreadyThere (category);
    InsertSorted (record);
    sendActionMessage ("catalogLocalUpdate");
    WriteCatalog();
    return record.productID;
}

bool Catalog::ReadLocalProductFile (const juce::String& filePath, juce::MemoryBlock& data)
{
    if (! juce::File::isAbsolutePath (filePath))
        return false;
    const auto tree = ReadLocalProductTree (juce::File (filePath));
    if (auto* bytes = tree["data"].getBinaryData())
    {
        data = *bytes;
        return true;
    }
    return false;
}

void Catalog::ScanLocalProducts (const juce::String& productType)
{
    if (ProductArchive::IsSafeComponent (productType))
    {
        const juce::File folder (GetProductFolder (productType, false));
        if (juce::File::isAbsolutePath (folder.getFullPathName()) && folder.isDirectory())
            for (auto& file : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
                AddLocalProductFile (file.getFullPathName());
    }

    const juce::ScopedLock sl (lock);
    for (int i = products.size(); --i >= 0;)
    {
        const auto& p = products.getReference (i);
        if (p.localProduct && (p.filePath.isEmpty() || ! juce::File::isAbsolutePath (p.filePath)
                               || ! juce::File (p.filePath).existsAsFile()))
            products.remove (i);
    }
    products.minimiseStorageOverheads();
    sendActionMessage ("catalogLocalUpdate");
}

void Catalog::AddLocalProductFile (const juce::String& filePath)
{
    if (! juce::File::isAbsolutePath (filePath))
        return;
    CatalogProduct record;
    const bool known = FindProductByFilePath (filePath, record) >= 0;
    bool thumbnailExists = false;
    if (! known)
    {
        record = {};
        record.productID = NewLocalID();
        record.imageID = NewLocalID();
        record.filePath = filePath;
        record.localProduct = true;
        record.bOwnedByUser = true;
        record.isNewProduct = true;
        record.acquiredDate = juce::Time::getCurrentTime();
    }
    else
    {
        thumbnailExists = record.imageID.isNotEmpty() && GetImagesFolder().getChildFile (record.imageID + ".png").existsAsFile();
    }

    const auto tree = ReadLocalProductTree (juce::File (filePath));
    if (! tree.isValid())
        return;
    record.productType = tree["productType"].toString();
    record.name = tree["name"].toString();
    record.category = tree["category"].toString();
    if (auto* image = tree["image"].getBinaryData())
        if (! thumbnailExists && record.imageID.isNotEmpty())
            SaveImageData (record.imageID, image->getData(), image->getSize());

    const juce::ScopedLock sl (lock);
    if (record.category.isNotEmpty())
        localCategories.addIfNotAlreadyThere (record.category);
    const auto index = known ? IndexOfID (record.productID) : -1;
    if (index >= 0)
        products.set (index, record);
    else
        InsertSorted (record);
}
