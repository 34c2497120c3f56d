/*
 * Converts file names and paths for storage and moves the bytes of extra files between the disk
 * and a value tree record. A record pairs a buffer with the write time that belongs to it, and
 * both sync directions first resolve the record's paths to an existing file. A file newer than the
 * stored time is read into the buffer; an older one is overwritten from it. Writes go through a
 * temporary file, so a failed write leaves the target's earlier content in place.
 */
#include "ui/helpers/FileNameHelpers.h"
#include "services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"

namespace ExtraFileIds
{
    // These strings are the property names in the records; a changed one would no longer find
    // values stored under the old name.
    const juce::Identifier absolutePath ("extra-file windows abs path");
    const juce::Identifier macAbsolutePath ("extra-file mac abs path");
    const juce::Identifier relativePath ("extra-file windows relative path");
    const juce::Identifier macRelativePath ("extra-file mac relative path");
    const juce::Identifier lastWriteTime ("extra-file last write time");
    const juce::Identifier buffer ("extra-file buffer");
}

namespace
{
    struct Escape { const char* character; const char* code; };

    // Applied in this order by both directions.
    const Escape escapes[] = {
        { "\"", "&34&" }, { "#", "&35&" }, { "@", "&64&" }, { ",", "&44&" }, { ";", "&59&" },
        { ":", "&58&" }, { "<", "&60&" }, { ">", "&62&" }, { "*", "&42&" }, { "^", "&94&" },
        { "|", "&124&" }, { "?", "&63&" }, { "\\", "&92&" }, { "/", "&47&" },
    };

    // Relative paths are stored with either separator; this system uses its own.
    juce::String ToNativeSeparators (const juce::String& path)
    {
        return path.replaceCharacter ('\\', '/');
    }

    juce::File ChildOf (const juce::String& baseFolder, const juce::String& relative)
    {
        return PlatformFolders::ChildOf (baseFolder, ToNativeSeparators (relative));
    }

    // Returns a pointer into the tree's own value, not a copy, so it holds only while the property
    // stays unchanged. Null when the property is missing or not binary.
    juce::MemoryBlock* GetBinary (const juce::ValueTree& tree, const juce::Identifier& property)
    {
        auto* value = tree.getPropertyPointer (property);
        return value != nullptr ? value->getBinaryData() : nullptr;
    }

    // Writes the bytes over the file; a failure is logged and leaves any
    // earlier file as it was. True when every byte was written.
    bool WriteBytesOrLog (const juce::String& filePath, const juce::MemoryBlock& bytes)
    {
        if (juce::File::isAbsolutePath (filePath)
            && WriteFileThroughTemporary (juce::File (filePath), bytes.getData(), bytes.getSize()))
            return true;
        LogLine ("Could not write the file <" + filePath + ">");
        return false;
    }
}

// The codes consist of digits and ampersands, which the table does not replace, so a later pass
// leaves earlier codes intact: "a:b" becomes "a&58&b".
juce::String EncodeFileNameChars (const juce::String& text)
{
    auto result = text;
    for (auto& e : escapes)
        result = result.replace (e.character, e.code);
    return result;
}

juce::String DecodeFileNameChars (const juce::String& text)
{
    auto result = text;
    for (auto& e : escapes)
        result = result.replace (e.code, e.character);
    return result;
}

bool IsAbsolutePath (const juce::String& text)
{
    return text.startsWithChar (juce::File::getSeparatorChar()) && ! text.containsAnyOf ("\"*?<>|");
}

bool IsExistingFilePath (const juce::String& text)
{
    return IsAbsolutePath (text) && juce::File (text).existsAsFile();
}

// Both separators count, whatever system stored the name: "C:\pics\a.png" and "pics/a.png" give
// "a.png". A name ending in a separator, or whose last part is "." or "..", gives an empty string.
juce::String StoredFileNameOf (const juce::String& storedName)
{
    auto name = storedName.replaceCharacter ('\\', '/').fromLastOccurrenceOf ("/", false, false);
    if (name.isEmpty() || name == "." || name == "..")
        return {};
    return name;
}

// Appends this system's separator, so "/a" becomes "/a/"; an empty path becomes the separator
// alone.
juce::String AddTrailingBackslash (const juce::String& path)
{
    auto separator = juce::File::getSeparatorString();
    return path.endsWith (separator) ? path : path + separator;
}

// An absolute path that exists wins over the relative ones, which are tried under the base folder.
// Only existing files are returned, so an empty result means none of the four keys led to one.
juce::String ResolveExtraFilePath (const juce::ValueTree& record, const juce::String& baseFolder)
{
    auto relative = record[ExtraFileIds::relativePath].toString();
    auto macRelative = record[ExtraFileIds::macRelativePath].toString();

    // Projects from other systems may fill only one of the two absolute keys.
    for (auto& key : { ExtraFileIds::absolutePath, ExtraFileIds::macAbsolutePath })
    {
        auto absolute = record[key].toString();
        if (absolute.isNotEmpty() && IsExistingFilePath (absolute))
            return absolute;
    }

    for (auto& candidate : { relative, macRelative })
    {
        auto file = ChildOf (baseFolder, candidate);
        if (file != juce::File() && file.existsAsFile())
            return file.getFullPathName();
    }
    return {};
}

// The tree is passed by value but shares its data with the caller's, so the caller's record
// changes. With base "/p/a", the file "/p/b/x.png" is stored as "../b/x.png"; without an absolute
// base both relative keys are set to empty, replacing old values.
void SetExtraFilePaths (juce::ValueTree record, const juce::File& file, const juce::String& baseFolder)
{
    const auto absolute = file.getFullPathName();
    record.setProperty (ExtraFileIds::absolutePath, absolute, nullptr);
    record.setProperty (ExtraFileIds::macAbsolutePath, absolute, nullptr);

    juce::String relative;
    if (baseFolder.isNotEmpty() && juce::File::isAbsolutePath (baseFolder))
        relative = file.getRelativePathFrom (juce::File (baseFolder)).replaceCharacter ('\\', '/');
    record.setProperty (ExtraFileIds::relativePath, relative, nullptr);
    record.setProperty (ExtraFileIds::macRelativePath, relative, nullptr);
}

bool RefreshExtraFileIfChanged (juce::ValueTree record, const juce::String& baseFolder)
{
    if (! record.hasProperty (ExtraFileIds::lastWriteTime) || ! record.hasProperty (ExtraFileIds::buffer))
        return false;

    auto path = ResolveExtraFilePath (record, baseFolder);
    if (path.isEmpty())
        return false;

    auto stored = juce::Time::fromISO8601 (record[ExtraFileIds::lastWriteTime].toString());
    // Read before the bytes are loaded: if the file is written again meanwhile, the recorded time
    // is the earlier one and the next check loads it again.
    auto onDisk = juce::File (path).getLastModificationTime();
    if (stored.toMilliseconds() >= onDisk.toMilliseconds())
        return false;

    if (! LoadFileIntoTreeProperty (path, record, ExtraFileIds::buffer))
        return false;

    // Set only after a successful load, so a failed one is tried again. The text keeps
    // milliseconds, which lets the next comparison find equal times and stop.
    record.setProperty (ExtraFileIds::lastWriteTime, onDisk.toISO8601 (true), nullptr);
    return true;
}

// The opposite direction to RefreshExtraFileIfChanged; equal times make both do nothing. A file
// missing from the disk is not recreated, since resolving needs an existing one. The record stays
// as it is: the caller receives the new time to store.
bool RestoreExtraFileIfOlder (const juce::ValueTree& record, const juce::String& baseFolder,
                              juce::String& newTime)
{
    newTime = {};
    if (! record.hasProperty (ExtraFileIds::lastWriteTime) || ! record.hasProperty (ExtraFileIds::buffer))
        return false;

    auto path = ResolveExtraFilePath (record, baseFolder);
    if (path.isEmpty())
        return false;

    juce::File file (path);
    auto stored = juce::Time::fromISO8601 (record[ExtraFileIds::lastWriteTime].toString());
    if (file.getLastModificationTime().toMilliseconds() >= stored.toMilliseconds())
        return false;

    // Here the write's own result counts: a copy that was not written must
    // not be reported with a new time, or the stored bytes would later be
    // taken as older than the disk copy.
    auto* bytes = GetBinary (record, ExtraFileIds::buffer);
    if (bytes == nullptr || bytes->isEmpty() || ! WriteBytesOrLog (path, *bytes))
        return false;

    // Asked again after the write, because replacing the file gave it a new modification time.
    newTime = file.getLastModificationTime().toISO8601 (true);
    return true;
}

bool LoadFileIntoTreeProperty (const juce::String& filePath, juce::ValueTree tree,
                               const juce::Identifier& property)
{
    if (filePath.isEmpty() || ! juce::File::isAbsolutePath (filePath))
        return false;

    juce::File file (filePath);
    if (! file.existsAsFile() || file.getSize() <= 0)
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // The length is compared with what was read, so a partial read leaves the property's old value
    // in place.
    auto expected = (size_t) in.getTotalLength();
    juce::MemoryBlock bytes;
    if (in.readIntoMemoryBlock (bytes) != expected || expected == 0)
        return false;

    // Without an undo manager, the change cannot be undone.
    tree.setProperty (property, juce::var (std::move (bytes)), nullptr);
    return true;
}

bool SaveBinaryPropertyToFile (const juce::String& filePath, const juce::ValueTree& tree,
                               const juce::Identifier& property)
{
    auto* bytes = GetBinary (tree, property);
    if (bytes == nullptr || bytes->isEmpty())
        return false;

    // Callers take the answer as "there was something to write"; whether
    // the write worked is only logged.
    WriteBytesOrLog (filePath, *bytes);
    return true;
}

bool WriteFileThroughTemporary (const juce::File& target, const void* data, size_t numBytes)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the size is checked and the file takes the
        // target's place. Flushing first brings out write errors that buffering would otherwise
        // hold back until the close.
        juce::FileOutputStream out (temporary.getFile());
        if (out.failedToOpen() || ! out.write (data, numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // A short write (a full disk, a size limit) is not always reported by the
    // stream, so the size on disk decides. Only a complete copy takes the
    // target's place; otherwise the temporary file goes with its scope.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}

juce::String GetBinaryPropertyAsText (const juce::ValueTree& tree, const juce::Identifier& property)
{
    auto* bytes = GetBinary (tree, property);
    if (bytes == nullptr)
        return {};
    return juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize());
}
