// Which of the user's products must be fetched, and the installation of what
// the download queue brings back. A downloaded file is checked whole before
// anything of it replaces an installed file: names from the service are used
// as one file-name component, archives are checked entry by entry, and the
// new file or folder is built beside the old one and moved over it, so that a
// bad download leaves the previous install as it was.

#include "web/catalog/Catalog.h"
#include "platform/PlatformFolders.h"
#include "web/catalog/ProductArchive.h"
#include "platform/ImageDecodeCheck.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeReader.h"
#include "services/TimeStampLogger.h"

namespace
{
    int ReadBuildNumberOfModuleFile (const juce::File& file)
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return 0;
        const auto tree = ValueTreeReader::Read (in);
        return (int) tree.getChildWithName ("info").getProperty ("buildNumber", 0);
    }

    bool CopyWhole (juce::InputStream& in, juce::OutputStream& out)
    {
        return out.writeFromInputStream (in, -1) >= 0 && in.isExhausted();
    }

    // A folder strictly inside `root` is the only kind ever deleted here.
    bool DeleteFolderInside (const juce::File& folder, const juce::File& root)
    {
        if (! folder.isAChildOf (root))
            return false;
        return ! folder.exists() || folder.deleteRecursively (false);
    }
}

void Catalog::SetDownloadQueue (CatalogDownloadQueue* queue) { const juce::ScopedLock sl (lock); downloadQueue = queue; }
void Catalog::SetPresetInstaller (CatalogPresetInstaller* installer) { const juce::ScopedLock sl (lock); presetInstaller = installer; }
CatalogDownloadQueue* Catalog::GetDownloadQueue() const { const juce::ScopedLock sl (lock); return downloadQueue; }
CatalogPresetInstaller* Catalog::GetPresetInstaller() const
{
    const juce::ScopedLock sl (lock);
    return presetInstaller != nullptr && presetInstaller->HasPresetDatabase() ? presetInstaller : nullptr;
}

juce::File Catalog::GetModuleFileFor (const juce::String& fullyQualifiedPackage) const
{
    const auto name = fullyQualifiedPackage.replaceCharacter ('/', '.').replaceCharacter ('\\', '.') + ".module";
    if (fullyQualifiedPackage.isEmpty() || ! ProductArchive::IsSafeComponent (name))
        return {};
    const auto folder = GetModulesFolder();
    return juce::File::isAbsolutePath (folder.getFullPathName()) ? folder.getChildFile (name) : juce::File();
}

//==============================================================================
bool Catalog::NeedsToDownload (const CatalogProduct& product, bool bMissingFilesOnly, bool bLog)
{
    if (product.productType != "modules" && product.productType != "presets")
        return false;

    if (! bMissingFilesOnly && product.compatibleBuild >= 1 && product.revisionNumber != product.compatibleBuild)
    {
        if (bLog)
            LogLine ("Catalog::NeedsToDownload() -> " + product.name
                     + " needs to download for version reasons. Compat version on server = "
                     + juce::String (product.compatibleBuild) + " cur revision = " + juce::String (product.revisionNumber)
                     + " latest server version = " + juce::String (product.revisionNumberOnServer));
        return true;
    }
    if (product.compatibleBuild <= 0 || product.revisionNumber != product.compatibleBuild)
        return false;
    if (product.filePath.isNotEmpty() && juce::File::isAbsolutePath (product.filePath) && juce::File (product.filePath).exists())
        return false;
    if (product.productType == "presets")
        if (auto* installer = GetPresetInstaller())
        {
            const auto folder = installer->GetFactoryPresetsFolder();
            if (juce::File::isAbsolutePath (folder) && ProductArchive::IsSafeComponent (product.name)
                && juce::File (folder).getChildFile (product.name).exists())
                return false;
        }
    if (bLog)
        LogLine ("Catalog::NeedsToDownload() -> " + product.name + " as file does not exist!");
    return true;
}

void Catalog::CheckProductDownloads (const juce::String& productID)
{
    CatalogProduct product;
    if (FindProductByID (productID, product) < 0 || product.localProduct)
        return;
    auto* queue = GetDownloadQueue();
    if (queue == nullptr)
        return;
    for (auto* id : { &product.imageID, &product.placeholder_id })
        if (id->isNotEmpty() && ProductArchive::IsSafeComponent (*id)
            && ! GetImagesFolder().getChildFile (*id + ".png").existsAsFile())
            queue->QueueImageDownload (*id, product);
    if (product.bOwnedByUser && NeedsToDownload (product, false, false))
        queue->AddProductForDownload (product);
}

void Catalog::QueueNeededDownloads (bool bMissingFilesOnly)
{
    auto* queue = GetDownloadQueue();
    if (queue == nullptr)
        return;
    CatalogFilter owned;
    owned.bCheckOwned = true;
    owned.bOwned = true;
    juce::Array<CatalogProduct> all, modules, others;
    GetProducts (all, &owned);
    for (auto& product : all)
    {
        if (NeedsToDownload (product, bMissingFilesOnly, true) && ! queue->IsProductQueuedForDownload (product.productID))
            (product.productType == "modules" ? modules : others).add (product);
        juce::Image unused;
        GetImage (product, product.placeholder_id, unused, true, true);
    }

    queue->AddProductsForDownload (others);
    if (! modules.isEmpty())
    {
        std::stable_sort (modules.begin(), modules.end(), [] (const CatalogProduct& a, const CatalogProduct& b)
        {
            return CompareCatalogOrder (a.productID, b.productID) < 0;
        });
        juce::StringArray ids;
        for (auto& product : modules)
            ids.add (product.productID);
        queue->PrepareModulesForCatalog (ids);
        queue->AddProductsForDownload (modules);
    }
}

int Catalog::CountUpdatesAvailable()
{
    CatalogFilter owned;
    owned.bCheckOwned = true;
    owned.bOwned = true;
    juce::Array<CatalogProduct> all;
    GetProducts (all, &owned);
    int count = 0;
    for (auto& product : all)
        if (NeedsToDownload (product, false, false) && product.filePath.isNotEmpty()
            && juce::File::isAbsolutePath (product.filePath) && juce::File (product.filePath).exists())
            ++count;
    return count;
}

bool Catalog::HasProductsRequiringNewerSoftware()
{
    CatalogFilter owned;
    owned.bCheckOwned = true;
    owned.bOwned = true;
    juce::Array<CatalogProduct> all;
    GetProducts (all, &owned);
    for (auto& product : all)
        if ((product.productType == "modules" || product.productType == "presets")
            && product.compatibleBuild < product.revisionNumber)
            return true;
    return false;
}

//==============================================================================
bool Catalog::GetImage (const CatalogProduct& product, const juce::String& imageID, juce::Image& image,
                        bool bQueueIfMissing, bool bExistsOnly)
{
    if (imageID.isEmpty() || ! ProductArchive::IsSafeComponent (imageID))
        return false;
    const auto file = GetImagesFolder().getChildFile (imageID + ".png");
    if (file.existsAsFile())
    {
        if (bExistsOnly)
            return true;
        const auto hash = file.hashCode64();
        auto loaded = juce::ImageCache::getFromHashCode (hash);
        if (! loaded.isValid())
        {
            loaded = ImageDecodeCheck::Decode (file);
            if (loaded.isValid())
                juce::ImageCache::addImageToCache (loaded, hash);
        }
        if (loaded.isValid())
        {
            image = loaded;
            return true;
        }
    }
    if (bQueueIfMissing)
        if (auto* queue = GetDownloadQueue())
            queue->QueueImageDownload (imageID, product);
    return false;
}

bool Catalog::GetSoundFile (const juce::String& soundID, juce::File& file, bool bQueueIfMissing)
{
    if (! ProductArchive::IsSafeComponent (soundID))
        return false;
    file = GetSoundsFolder().getChildFile (soundID + ".mp3");
    if (file.existsAsFile())
        return true;
    if (bQueueIfMissing)
        if (auto* queue = GetDownloadQueue())
            queue->QueueSoundDownload (soundID);
    return false;
}

bool Catalog::SaveImageData (const juce::String& imageID, const void* data, size_t numBytes)
{
    juce::MemoryInputStream in (data, numBytes, false);
    return SaveImageFile (imageID, in);
}

bool Catalog::SaveImageFile (const juce::String& imageID, juce::InputStream& stream)
{
    if (! ProductArchive::IsSafeComponent (imageID))
    {
        LogLine ("Error!  Refused image ID=" + imageID.quoted() + ": it cannot name a file");
        return false;
    }
    const auto target = GetImagesFolder().getChildFile (imageID + ".png");
    target.deleteFile();
    const auto start = stream.getPosition();

    char head[24] = {};
    const auto got = stream.read (head, 24);
    stream.setPosition (start);
    if (got >= 4 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G')
    {
        juce::PNGImageFormat png;
        if (! png.canUnderstand (stream))
        {
            LogLine ("Error!  Corrupt image ID=" + imageID);
            return false;
        }
        stream.setPosition (start);
        return SafeFileReplace::Write (target, false, [&] (juce::OutputStream& out)
        {
            return out.writeFromInputStream (stream, -1) > 0;
        });
    }
    // Downloaded pictures are checked before the framework decodes them.
    auto decodeChecked = [&]
    {
        juce::MemoryBlock bytes;
        stream.readIntoMemoryBlock (bytes);
        return ImageDecodeCheck::Decode (bytes.getData(), bytes.getSize(), "image ID=" + imageID);
    };
    if (got >= 24 && (juce::uint8) head[0] == 0xFF && (juce::uint8) head[1] == 0xD8 && (juce::uint8) head[2] == 0xFF)
    {
        const auto decoded = decodeChecked();
        if (! decoded.isValid() || decoded.getWidth() == 0 || decoded.getHeight() == 0)
        {
            LogLine ("Error!  Corrupt image ID=" + imageID);
            return false;
        }
        return SafeFileReplace::Write (target, false, [&] (juce::OutputStream& out)
        {
            juce::JPEGImageFormat writer;
            return writer.writeImageToStream (decoded, out);
        });
    }
    juce::GIFImageFormat gif;
    if (gif.canUnderstand (stream))
    {
        stream.setPosition (start);
        const auto decoded = decodeChecked();
        if (! decoded.isValid() || decoded.getWidth() == 0 || decoded.getHeight() == 0)
            LogLine ("Error!  Corrupt image ID=" + imageID);
    }
    return false;
}

bool Catalog::SaveSoundFile (const juce::String& soundID, juce::InputStream& stream)
{
    if (! ProductArchive::IsSafeComponent (soundID))
    {
        LogLine ("Refused sound ID=" + soundID.quoted() + ": it cannot name a file");
        return false;
    }
    const auto target = GetSoundsFolder().getChildFile (soundID + ".mp3");
    PlatformFolders::CreateProgramDataFolder (target.getParentDirectory());
    return SafeFileReplace::Write (target, false, [&] (juce::OutputStream& out) { return CopyWhole (stream, out); });
}

//==============================================================================
bool Catalog::InstallProductZip (const juce::String& productID, juce::InputStream& stream, bool isZip,
                                 const juce::String& fileName)
{
    const juce::ScopedLock sl (lock);
    const auto index = IndexOfID (productID);
    if (index < 0)
    {
        LogLine ("Catalog::InstallProductZip() - no product " + productID.quoted() + " in the catalog: nothing installed");
        return false;
    }
    auto product = products.getReference (index);

    bool installed;
    if (product.productType == "presets")
        installed = InstallPresetPack (product, stream);
    else if (product.productType == "modules")
        installed = InstallModule (product, stream, isZip);
    else
        installed = InstallOtherProduct (product, stream, isZip, fileName);

    if (installed)
    {
        const auto stored = IndexOfID (productID);
        if (stored >= 0)
            products.set (stored, product);
    }
    WriteCatalog();
    return installed;
}

bool Catalog::InstallModule (CatalogProduct& product, juce::InputStream& stream, bool isZip)
{
    const auto target = GetModuleFileFor (product.fullyQualifiedPackage);
    if (target == juce::File())
    {
        LogLine ("Failed to write module to : " + product.fullyQualifiedPackage.quoted()
                 + " (the package names no file inside the Modules folder)");
        return false;
    }
    if (! PlatformFolders::CreateProgramDataFolder (target.getParentDirectory()))
    {
        LogLine ("Failed to write module to : " + target.getFullPathName());
        return false;
    }

    juce::String whyNot;
    if (isZip)
    {
        juce::ZipFile zip (&stream, false);
        if (zip.getNumEntries() != 1)
        {
            LogLine ("Bad zip file for product " + product.name);
            return false;
        }
        auto refusal = ProductArchive::CheckArchive (zip, stream, maxInstallBytes);
        if (refusal.isEmpty() && zip.getEntry (0)->filename.endsWithChar ('/'))
            refusal = "its one entry is a folder";
        if (refusal.isNotEmpty())
        {
            LogLine ("Bad zip file for product " + product.name + ": " + refusal);
            return false;
        }
        const juce::File unpackArea (GetCachePath ("Modules"));
        const auto unpacked = unpackArea.getChildFile (zip.getEntry (0)->filename);
        if (! PlatformFolders::CreateProgramDataFolder (unpackArea) || ! unpacked.isAChildOf (unpackArea))
        {
            LogLine ("Failed to unzip module to : " + target.getFullPathName());
            return false;
        }
        const auto why = ProductArchive::UnpackAll (zip, stream, unpackArea, maxInstallBytes);
        if (why.isNotEmpty() || ! unpacked.existsAsFile() || unpacked.isSymbolicLink())
        {
            LogLine ("Failed to unzip module to : " + target.getFullPathName() + (why.isNotEmpty() ? " (" + why + ")" : juce::String()));
            return false;
        }
        juce::FileInputStream in (unpacked);
        if (! in.openedOk() || ! SafeFileReplace::Write (target, false, [&] (juce::OutputStream& out) { return CopyWhole (in, out); }, &whyNot))
        {
            LogLine ("Failed to write module to : " + target.getFullPathName() + " (" + whyNot + ")");
            return false;
        }
    }
    else if (! SafeFileReplace::Write (target, false, [&] (juce::OutputStream& out) { return CopyWhole (stream, out); }, &whyNot))
    {
        LogLine ("Failed to write module to : " + target.getFullPathName() + " (" + whyNot + ")");
        return false;
    }

    product.filePath = target.getFullPathName();
    if (product.revisionNumber != product.compatibleBuild)
        product.acquiredDate = juce::Time::getCurrentTime();
    product.revisionNumber = product.compatibleBuild;
    LogLine ("Saved " + product.name + " build in file = " + juce::String (ReadBuildNumberOfModuleFile (target))
             + ". Compatible build = " + juce::String (product.revisionNumber)
             + ". Latest build on server= " + juce::String (product.revisionNumberOnServer));
    return true;
}

bool Catalog::InstallPresetPack (CatalogProduct& product, juce::InputStream& stream)
{
    auto* installer = GetPresetInstaller();
    if (installer == nullptr)
    {
        LogLine ("Preset pack " + product.name + " not installed: this program has no preset database");
        return false;
    }
    juce::ZipFile zip (&stream, false);
    const auto refusal = ProductArchive::CheckArchive (zip, stream, maxInstallBytes);
    if (zip.getNumEntries() == 0 || refusal.isNotEmpty())
    {
        LogLine ("Bad zip file for product " + product.name + (refusal.isNotEmpty() ? ": " + refusal : juce::String()));
        return false;
    }
    if (! installer->ImportCollection (zip, product.name, true))
    {
        LogLine ("Failed to import preset pack " + product.name);
        return false;
    }
    // A pack counts as installed only when its collection in the factory
    // presets folder holds presets.
    const auto path = installer->GetCollectionPath (product.name);
    const auto component = path.isNotEmpty() ? juce::File (path).getFileName() : product.name;
    const juce::File factory (installer->GetFactoryPresetsFolder());
    if (! juce::File::isAbsolutePath (factory.getFullPathName()) || ! ProductArchive::IsSafeComponent (component)
        || ! installer->FactoryCollectionHoldsPresets (component))
    {
        LogLine ("Preset pack " + product.name + " gave no presets: not installed");
        return false;
    }
    product.filePath = path.isNotEmpty() ? path : factory.getChildFile (component).getFullPathName();
    product.revisionNumber = product.compatibleBuild;
    return true;
}

bool Catalog::InstallOtherProduct (CatalogProduct& product, juce::InputStream& stream, bool isZip,
                                   const juce::String& fileName)
{
    const juce::File downloads (GetCachePath ("Downloads"));
    if (! ProductArchive::IsSafeComponent (product.productID))
    {
        LogLine ("Failed to write product to : " + product.productID.quoted() + " (the id names no folder)");
        return false;
    }
    const auto folder = downloads.getChildFile (product.productID);
    // Built beside the old folder, which is replaced only once the new one is whole.
    const auto staging = downloads.getChildFile ("." + product.productID + "-" + juce::Uuid().toString());
    if (! PlatformFolders::CreateProgramDataFolder (staging))
    {
        LogLine ("Failed to write product to : " + folder.getFullPathName());
        return false;
    }

    juce::File installedPath = folder;
    if (isZip)
    {
        juce::ZipFile zip (&stream, false);
        const auto why = zip.getNumEntries() == 0 ? juce::String ("the archive holds nothing")
                                                  : ProductArchive::UnpackAll (zip, stream, staging, maxInstallBytes);
        if (why.isNotEmpty())
        {
            LogLine ("Failed to unzip product to : " + folder.getFullPathName() + juce::File::getSeparatorString()
                     + " (" + why + ")");
            DeleteFolderInside (staging, downloads);
            return false;
        }
    }
    else
    {
        const auto name = fileName.isNotEmpty() ? fileName : product.productID;
        if (! ProductArchive::IsSafeComponent (name))
        {
            LogLine ("Failed to write product to : " + name.quoted() + " (the name names no file in "
                     + folder.getFullPathName() + ")");
            DeleteFolderInside (staging, downloads);
            return false;
        }
        juce::String whyNot;
        if (! SafeFileReplace::Write (staging.getChildFile (name), false,
                                      [&] (juce::OutputStream& out) { return CopyWhole (stream, out); }, &whyNot))
        {
            LogLine ("Failed to write product to : " + folder.getChildFile (name).getFullPathName() + " (" + whyNot + ")");
            DeleteFolderInside (staging, downloads);
            return false;
        }
        installedPath = folder.getChildFile (name);
    }

    if (! DeleteFolderInside (folder, downloads) || ! staging.moveFileTo (folder))
    {
        LogLine ("Failed to write product to : " + folder.getFullPathName());
        DeleteFolderInside (staging, downloads);
        return false;
    }
    LogLine ("Wrote product file to " + installedPath.getFullPathName());
    product.filePath = installedPath.getFullPathName();
    product.revisionNumber = product.compatibleBuild;
    return true;
}

//==============================================================================
void Catalog::CheckFactoryPresets()
{
    auto* installer = GetPresetInstaller();
    if (installer == nullptr)
        return;
    const juce::File factory (installer->GetFactoryPresetsFolder());
    juce::Array<CatalogProduct> all;
    GetProducts (all, nullptr);
    for (auto& product : all)
    {
        if (product.productType != "presets" || product.filePath.isEmpty())
            continue;
        const auto component = product.filePath.fromLastOccurrenceOf ("\\", false, false)
                                   .fromLastOccurrenceOf ("/", false, false);
        if (juce::File::isAbsolutePath (product.filePath) && juce::File (product.filePath).exists()
            && ProductArchive::IsSafeComponent (component) && factory.getChildFile (component).exists())
            continue;
        LogLine ("Clearing preset '" + component + "' to redownload again, as it is missing in the new Factory Preset folder.");
        const juce::ScopedLock sl (lock);
        const auto index = IndexOfID (product.productID);
        if (index >= 0)
            products.getReference (index).filePath = {};
    }
}

void Catalog::DeleteAllModuleFiles()
{
    LogLine ("Deleting all module files!");
    const auto folder = GetModulesFolder();
    const auto family = juce::File (GetProductFolder ({}, IsMachineLevelMode()));
    // Only the Modules folder of this family, never a link's target.
    if (juce::File::isAbsolutePath (folder.getFullPathName()) && folder.getFileName() == "Modules"
        && folder.isAChildOf (family) && ! folder.isSymbolicLink())
    {
        folder.deleteRecursively (false);
        PlatformFolders::CreateProgramDataFolder (folder);
    }
    else
    {
        LogLine ("ERROR: Catalog::DeleteAllModuleFiles() - no Modules folder of the family (" + folder.getFullPathName()
                 + "): nothing deleted");
    }
    LogLine ("Done deleting all module files!");
}

void Catalog::RecordMissingImage (const CatalogProduct& product, const juce::String& imageID, bool isPlaceholder,
                                  int imageSize, int bytesReceived)
{
    if (isPlaceholder && product.productType != "modules")
        return;
    if (missingImages.isEmpty())
        missingImages.add ("ImageID,ProductID,IsPlaceHolder,ProductName,ImageSize,AmountDownloaded");
    const auto line = (imageID.isEmpty() ? juce::String ("0") : imageID) + "," + product.productID + ","
                      + (isPlaceholder ? "true" : "false") + "," + product.name + "," + juce::String (imageSize) + ","
                      + juce::String (bytesReceived);
    LogLine ("Failed to get image: " + line);
    missingImages.addIfNotAlreadyThere (line);

    juce::String text;
    for (auto& entry : missingImages)
        text << entry.replace ("\r\n", "\n").replace ("\n", "\r\n") << "\r\n";
    const auto file = PlatformFolders::ChildOf (GetCachePath ({}), "missing-images.txt");
    PlatformFolders::CreateProgramDataFolder (file.getParentDirectory());
    SafeFileReplace::Write (file, false, [&] (juce::OutputStream& out) { return out.writeText (text, false, false, nullptr); });
}
