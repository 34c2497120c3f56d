/*
 * Makes the records for extra files and answers the questions around them: where a chooser starts,
 * what id a record carries, how a size reads and what kind of file it is. The functions keep no
 * state between calls. MakeRecord takes its projects folder as text, which ProjectsFolderOf can
 * supply, and IdOf reads back the id that MakeRecord stored.
 */
#include "designer/dialogs/ExtraFileRecords.h"
#include "platform/PlatformFolders.h"
#include "services/CGlobalsServer.h"
#include "ui/helpers/CImageFile.h"
#include "ui/helpers/FileNameHelpers.h"

namespace ExtraFileRecords
{
    // These strings are the property names inside the records; after a change, values stored under
    // the old name are no longer found.
    const juce::Identifier fileName ("extra-file file name");
    const juce::Identifier uuid ("extra-file UUID");
    const juce::Identifier size ("extra-file size");
    const juce::Identifier resourceType ("extra-file restype");

    juce::String ProjectsFolderOf (CGlobalsServer* services)
    {
        if (services != nullptr)
            return services->GetLastProjectsFolder();
        return PlatformFolders::GetDocumentsFolder().getFullPathName();
    }

    juce::ValueTree MakeRecord (const juce::File& file, const juce::Uuid& id, const juce::String& projectsFolder)
    {
        const auto name = file.getFileName();
        juce::ValueTree record { juce::Identifier (name) };
        // Every key is set once here, in the order the project file keeps.
        record.setProperty (fileName, name, nullptr);
        // The empty paths reserve their places in the key order; SetExtraFilePaths comes last and
        // needs the projects folder.
        record.setProperty (ExtraFileIds::absolutePath, juce::String(), nullptr);
        record.setProperty (ExtraFileIds::macAbsolutePath, juce::String(), nullptr);
        record.setProperty (ExtraFileIds::relativePath, juce::String(), nullptr);
        record.setProperty (ExtraFileIds::macRelativePath, juce::String(), nullptr);
        // Read before the bytes, so a file written in between carries the older time, not one
        // newer than its contents.
        record.setProperty (ExtraFileIds::lastWriteTime, file.getLastModificationTime().toISO8601 (true), nullptr);
        record.setProperty (uuid, id.toString(), nullptr);
        LoadFileIntoTreeProperty (file.getFullPathName(), record, ExtraFileIds::buffer);
        SetExtraFilePaths (record, file, projectsFolder);
        return record;
    }

    juce::File FolderFile (const juce::String& path)
    {
        // A juce::File must be given an absolute path; other text would be resolved against the
        // working directory.
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    juce::File ChooserStartFolder (const juce::String& lastUsed, CGlobalsServer* services)
    {
        // An empty or deleted folder fails isDirectory and falls through to the next choice.
        if (const auto folder = FolderFile (lastUsed); folder.isDirectory())
            return folder;
        if (const auto projects = FolderFile (ProjectsFolderOf (services)); projects.isDirectory())
            return projects;
        return PlatformFolders::GetDocumentsFolder();
    }

    juce::Uuid IdOf (const juce::ValueTree& record)
    {
        const auto text = record[uuid].toString();
        // The null id is named outright because a default-made Uuid is a random one.
        return text.isEmpty() ? juce::Uuid::null() : juce::Uuid (text);
    }

    // Each larger unit replaces the one before. 1536 bytes stay at KB and give 1536 / 1024 = "1.5
    // KB"; 2097152 pass the second test and give "2.0 MB". Zero reads "0 bytes".
    juce::String DescribeSize (juce::int64 bytes)
    {
        if (bytes == 1)
            return "1 byte";
        if (bytes < 1024)
            return juce::String (bytes) + " bytes";
        const char* unit = " KB";
        double divisor = 1024.0;
        if (bytes >= 1024 * 1024)
        {
            unit = " MB";
            divisor = 1024.0 * 1024.0;
        }
        if (bytes >= 1024 * 1024 * 1024)
        {
            unit = " GB";
            divisor = 1024.0 * 1024.0 * 1024.0;
        }
        return juce::String ((double) bytes / divisor, 1) + unit;
    }

    // The extension only makes a file a candidate for a picture; it must also load. A .png that
    // fails to load goes on to the sound test and, failing that too, counts as binary.
    int DetectResourceType (const juce::File& file)
    {
        const auto extension = file.getFileExtension().toLowerCase();
        const bool pictureName = extension == ".jpg" || extension == ".jpeg" || extension == ".png"
                                 || extension == ".svg" || extension == ".gif";
        if (pictureName && file.isAbsolutePath (file.getFullPathName()))
        {
            CImageFile picture;
            if (picture.LoadFromFile (file.getFullPathName(), 0))
                return 1;
        }

        juce::AudioFormatManager formats;
        // Without registered formats no reader could be made, and each sound would count as
        // binary.
        formats.registerBasicFormats();
        // The caller owns the reader; it is made only to see whether the file opens, and is
        // deleted at once.
        if (std::unique_ptr<juce::AudioFormatReader> reader { formats.createReaderFor (file) })
            return 5;
        return 2;
    }
}
