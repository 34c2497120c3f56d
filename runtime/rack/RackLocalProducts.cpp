/*
 * Saves a product as a binary value tree of type localProduct and reads its data block back.
 * Writing goes through a temporary file that replaces the target only once it is complete; reading
 * hands out bytes only after the tree's type and its data property have been checked. Both report
 * failure by returning false, and a file that cannot be opened for reading is the one case that is
 * not logged.
 */
#include "runtime/rack/RackCatalog.h"
#include "platform/PlatformFolders.h"
#include "platform/ValueTreeReader.h"

bool RackLocalProducts::WriteLocalProductFile (const juce::File& target, const juce::String& productType,
                                               const juce::String& name, const juce::String& category,
                                               const juce::MemoryBlock& data, const juce::Image& image)
{
    juce::ValueTree product ("localProduct");
    product.setProperty ("data", data, nullptr);
    product.setProperty ("category", category, nullptr);
    product.setProperty ("name", name, nullptr);
    product.setProperty ("productType", productType, nullptr);
    juce::MemoryOutputStream png;
    // An image that is invalid or cannot be encoded is left out: the product is still saved, just
    // without an image property.
    if (image.isValid() && juce::PNGImageFormat().writeImageToStream (image, png))
        product.setProperty ("image", png.getMemoryBlock(), nullptr);

    const auto folder = target.getParentDirectory();
    if (! PlatformFolders::CreateProgramDataFolder (folder))
    {
        juce::Logger::writeToLog ("Could not save " + target.getFullPathName() + ": cannot make its folder");
        return false;
    }
    // Written beside the target first: until the new file is complete the
    // old one stays as it was.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the temporary file takes the target's place,
        // since some platforms refuse to move a file that is still open.
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (! out.openedOk())
        {
            juce::Logger::writeToLog ("Could not save " + target.getFullPathName() + ": " + out.getStatus().getErrorMessage());
            return false;
        }
        product.writeToStream (out);
        // Up to 16384 bytes may still wait in the buffer, so a full disk may show only in this
        // flush; the status is therefore read after it.
        out.flush();
        if (out.getStatus().failed())
        {
            juce::Logger::writeToLog ("Could not save " + target.getFullPathName() + ": " + out.getStatus().getErrorMessage());
            return false;
        }
    }
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        juce::Logger::writeToLog ("Could not save " + target.getFullPathName() + ": the file could not be replaced");
        return false;
    }
    return true;
}

bool RackLocalProducts::ReadLocalProductFile (const juce::File& file, juce::MemoryBlock& data)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    juce::String whyNot;
    const auto tree = ValueTreeReader::Read (in, &whyNot);
    if (! tree.hasType ("localProduct"))
    {
        juce::Logger::writeToLog ("Not a saved product file: " + file.getFullPathName()
                                  + (whyNot.isNotEmpty() ? " (" + whyNot + ")" : juce::String()));
        return false;
    }
    // getBinaryData gives null when the property is missing or holds no binary block. The caller's
    // block is assigned only here, so a failed read leaves it as it was.
    if (auto* bytes = tree["data"].getBinaryData())
    {
        data = *bytes;
        return true;
    }
    juce::Logger::writeToLog ("Saved product file without data: " + file.getFullPathName());
    return false;
}
