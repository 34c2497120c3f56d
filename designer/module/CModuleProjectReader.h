#pragma once

#include "platform/JuceIncludes.h"
#include "platform/ValueTreeReader.h"

class CEditableModule;

// A project file read whole and checked, its parts found but not yet read:
// what an open makes sure of before it replaces the project that is open.
struct TCheckedProjectFile
{
    juce::File file;
    juce::MemoryBlock bytes;                // the tree's, unpacked when the file is an archive
    ValueTreeReader::TTreeSurvey survey;    // the controls are the listed child
};

//==============================================================================
// Reads a project file into a freshly made module under design: the module's
// properties (values the designer cannot use keep the new module's own), the
// background pictures, the extra files, the embedded resources and the names
// they go by, the controls, and the author's source with its line information.
// It sees the module through its public interface alone. Message thread only
// (the stored source and the controls' trees are read beside it, each from
// its own part of the file's bytes).
class CModuleProjectReader
{
public:
    explicit CModuleProjectReader (CEditableModule& moduleToFill) noexcept : module (moduleToFill) {}

    // Reads the project into the module. False, with the module left as it
    // was made and the reason in whyNot, when the file holds no project tree;
    // whyNot is emptied otherwise.
    bool Read (const juce::File& file, juce::String& whyNot);
    // The same for a file checked before. The controls' trees are read on a
    // thread of their own while the message thread makes each control from
    // them, and the stored source on another; the bytes are held meanwhile.
    bool Read (const TCheckedProjectFile& checked, juce::String& whyNot);

    // Told, while the controls are made, the share of them made so far.
    std::function<void (double)> progress;

    // The project tree a file holds (plain or zipped), invalid when none;
    // the reason goes to whyNot. Reading is bounded: damaged files are refused.
    static juce::ValueTree ReadProjectFileTree (const juce::File& file, juce::String* whyNot = nullptr);
    // Reads the file whole and checks its tree as ReadProjectFileTree does,
    // with the same reasons for a refusal, without building the tree.
    static bool CheckProjectFile (const juce::File& file, TCheckedProjectFile& checked, juce::String* whyNot = nullptr);

    // What an open reads of the stored source from the project tree alone,
    // on a thread of its own while the controls are made.
    struct TStoredSource;
    // The controls' trees and the module code of checked bytes, read on
    // threads of their own beside the open.
    class TProjectParts;

private:
    bool ReadParts (const juce::ValueTree& project, TProjectParts& parts, const juce::File& file, juce::String& whyNot);

    // Puts a project's source into the module code editor and regenerates it
    // around the author's sections. Line information that does not fit the
    // stored text, or leaves a section's head untagged, is found anew from
    // the generated lines' text; when that fails, or would leave an author
    // line outside its section, the text is kept as stored, unregenerated,
    // and the author is told. Without a stored source the new module's source
    // is regenerated around the controls read.
    void LoadModuleSource (TProjectParts& parts);

    CEditableModule& module;

    JUCE_DECLARE_NON_COPYABLE (CModuleProjectReader)
};
