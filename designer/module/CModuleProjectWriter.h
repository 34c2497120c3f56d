#pragma once

#include "platform/FileStamp.h"
#include "platform/JuceIncludes.h"

#include <functional>

class CEditableModule;

//==============================================================================
// Writes a module under design to its project file: the module tree with the
// children a project adds for the write only (background pictures, embedded
// resources, the names of resources and skins, the source with its line
// information, the extra files, the bypass section), plain or zipped. It sees
// the module through its public interface alone. Message thread only.
class CModuleProjectWriter
{
public:
    explicit CModuleProjectWriter (CEditableModule& moduleToWrite) noexcept : module (moduleToWrite) {}

    // Writes the project to the file: the plain tree at compression level 0,
    // else a zip archive of one entry. The new bytes go to a file beside the
    // target, are checked, and only then replace it; the old file is kept as
    // "<name>.bak" when writeBackup is set. The source file beside the
    // project, when the save writes it, is replaced together with the
    // project: both take their new content or both keep their old. False,
    // with the old files and the module's tree as they were, when the project
    // or its source could not be written; the reason is then in whyNot (else
    // it is emptied). The files are compared with what the module last saw
    // of them (CEditableModule::SaveProjectFile); one found changed is
    // named in changedFile. whileWaiting is the wait for another writer's
    // lock (SafeFileReplace::WriteAll).
    bool Write (const juce::File& file, bool writeBackup, const TFileStamp& projectAsSeen, juce::String& whyNot,
                juce::File& changedFile, const std::function<bool (const juce::File&)>& whileWaiting = {});

    // The tree as the file stores it: at level 0 (or out of 1 to 9) the plain
    // bytes, else a zip archive of one entry holding them. False when the
    // archive could not be written to the stream.
    static bool WriteProjectBytes (const juce::ValueTree& tree, int compressionLevel, juce::OutputStream& out);

private:
    // The same, with the node `standIn` of the tree written by `writeStandIn`
    // in its place (none when invalid).
    static bool WriteProjectBytes (const juce::ValueTree& tree, int compressionLevel, juce::OutputStream& out,
                                   const juce::ValueTree& standIn,
                                   const std::function<void (juce::OutputStream&)>& writeStandIn);

    // The children that describe what the module uses beside its own tree.
    juce::ValueTree MakeArtResources (const juce::StringArray& backgroundIds);
    juce::ValueTree MakeResourceNames (const juce::StringArray& backgroundIds);
    juce::ValueTree MakeSkinNames();
    // One "skin names" child: typed by the id text, with id, name and type.
    static juce::ValueTree MakeSkinUse (const juce::String& idText, const juce::String& name, const juce::String& type);

    CEditableModule& module;

    JUCE_DECLARE_NON_COPYABLE (CModuleProjectWriter)
};
