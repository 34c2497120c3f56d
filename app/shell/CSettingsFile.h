#pragma once

#include "platform/JuceIncludes.h"

// A settings file of the framework's PropertiesFile kind, stored as the XML
// the program writes, that reads and writes itself in time linear in its keys.
//
// The framework's own loader accepts its binary formats as well, parses XML of
// any depth recursively and adds each key with a search through all earlier
// keys; a damaged or hostile file could so overflow the stack or take minutes.
// This one reads only the program's XML format, refuses nesting deeper than
// the program ever writes before parsing, and fills and writes its keys in
// one pass. Callers use it as any PropertiesFile; message thread only.
class CSettingsFile : public juce::PropertiesFile
{
public:
    enum class TReadResult { missing, read, unreadable };

    // Reads the file at this path. With saving on (the options' doNotSave
    // false), changes are written there after the options' delay, and when
    // the object goes.
    CSettingsFile (const juce::File& path, const juce::PropertiesFile::Options& options);
    ~CSettingsFile() override;

    TReadResult GetReadResult() const noexcept   { return readResult; }
    // Why the file could not be read; empty when it could.
    const juce::String& GetReadProblem() const noexcept { return readProblem; }
    const juce::File& GetPath() const noexcept { return path; }

    // Writes the keys now; false when saving is off or the file cannot be written.
    bool save();
    bool saveIfNeeded();
    void SetSavingEnabled (bool shouldSave);
    bool IsSavingEnabled() const noexcept { return ! realOptions.doNotSave; }

    // Removes every key of a settings file for which the predicate holds, in
    // one pass over the keys; the file then needs saving.
    static void RemoveKeysWhere (juce::PropertiesFile& file, const std::function<bool (const juce::String&)>& shouldRemove);

    // The permissions the file is written with, whatever it had: it holds secrets.
    static constexpr int privateFileMode = 0600;

    // Deeper than any file the program writes: the file element, a value and
    // the XML a value may hold (the audio device state and its children).
    static constexpr int maxNesting = 32;

private:
    void propertyChanged() override;
    void Read();
    // Takes the others' access away from a file that has it (saving files only).
    void MakePrivate();
    // Replaces every key and value of a file; keeps the order given.
    static void ReplaceContents (juce::PropertiesFile& file, const juce::StringArray& keys, const juce::StringArray& values);

    struct SaveTimer : public juce::Timer
    {
        explicit SaveTimer (CSettingsFile& f) : owner (f) {}
        void timerCallback() override { stopTimer(); owner.saveIfNeeded(); }
        CSettingsFile& owner;
    };

    juce::File path;
    juce::PropertiesFile::Options realOptions;
    TReadResult readResult = TReadResult::missing;
    juce::String readProblem;
    bool bSaveFailureLogged = false;
    SaveTimer saveTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSettingsFile)
};
