#pragma once

#include "platform/JuceIncludes.h"
#include <optional>

class CMainInterface;
class CSettingsFile;

// The designer settings file: its name and place, how it is opened, and the
// one table of keys through which the controller's preferences, account,
// audio state, recent files and pane layout are written and read back, in the
// file's writing and reading orders. Owned by the controller, whose settings
// operations call it; message thread only.
class CDesignerSettings
{
public:
    explicit CDesignerSettings (CMainInterface& controller);
    ~CDesignerSettings();

    // The framework defaults plus 3000 ms before saving and XML storage.
    static juce::PropertiesFile::Options MakeBaseFileOptions();

    // Moves an old "opt" file to the "settings" name when only the old one
    // exists, then names the role's settings file in the options.
    void MakeSettingsOptions (juce::PropertiesFile::Options& options) const;
    // The same for a role known before any controller exists.
    static void MakeSettingsOptionsFor (juce::PropertiesFile::Options& options, bool forClient);

    // Whether the designer's settings file asks for auto-complete, read
    // before the controller exists (its engine then starts with the debug
    // agent at once). Nothing when the file cannot be read: the controller
    // reads it again, says so in its log and moves it aside. Message thread.
    static std::optional<bool> ReadDesignerAutoCompleteEarly();

    // Opens the file for these options. A file that exists but cannot be read
    // is logged and moved aside to "<name>.unreadable" so that it is never
    // overwritten; when it cannot be moved, the returned object never saves.
    static std::unique_ptr<juce::PropertiesFile> OpenFile (const juce::PropertiesFile::Options& options);

    // Reads a file that belongs to another process (the designer's file, read
    // by a test client): never moved aside and never written.
    static std::unique_ptr<juce::PropertiesFile> OpenForeignFile (const juce::PropertiesFile::Options& options);

    // The process's settings file for these options, read from disk only once
    // per start: the first caller opens it, the main window then takes the
    // same object when it asks for the same file.
    juce::PropertiesFile& GetStartupFile (const juce::PropertiesFile::Options& options);
    std::unique_ptr<juce::PropertiesFile> TakeStartupFile (const juce::PropertiesFile::Options& options);

    // Every key except "main window state", in the writing order.
    void Save (juce::PropertiesFile& file);
    // Every key except "main window state", in the reading order.
    void Load (juce::PropertiesFile& file);
    // The account keys, handed to the web client.
    void LoadLoginInfo (juce::PropertiesFile& file);
    // Only the module source's indentation keys (tab size, tabs, class
    // indentation), read as Load reads them: the designer's start-up takes
    // them before it writes its first project.
    void LoadSourceIndentation (juce::PropertiesFile& file);

    // The key under which the account password and access token are stored.
    static juce::String GetCipherKey();

    // The audio device state read at start-up, preferred to a fresh capture.
    const juce::XmlElement* GetKeptAudioState() const noexcept { return keptAudioState.get(); }

    // "use openGL" when the file has none: on when the primary display is scaled.
    static bool DefaultUseOpenGL();

    static constexpr const char* mainWindowStateKey = "main window state";
    // Where the module source's gutter, with its breakpoints, stood on the
    // screen ("x y width height") when the designer last started a test
    // client; empty while the source is not shown. A client with no place of
    // its own stays clear of it.
    static constexpr const char* sourceGutterPlaceKey = "source gutter place";
    static constexpr const char* enableAutoCompleteKey = "enable auto complete";

    // One key of the table; defined with the table.
    struct TRow;

private:
    static const std::vector<TRow>& Rows();
    static std::vector<const TRow*> RowsInReadingOrder();
    void WriteRecentFiles (juce::PropertiesFile& file);
    void ReadRecentFiles (juce::PropertiesFile& file);
    void WriteAccount (juce::PropertiesFile& file);
    void ReadAccount (juce::PropertiesFile& file);
    void WriteAudioState (juce::PropertiesFile& file);
    void ReadAudioState (juce::PropertiesFile& file);
    void WriteUpdaterState (juce::PropertiesFile& file);
    void ReadUpdaterState (juce::PropertiesFile& file);
    void WriteColumnWidths (juce::PropertiesFile& file);
    void ReadColumnWidths (juce::PropertiesFile& file);
    void WritePaneLayout (juce::PropertiesFile& file);
    void ReadPaneLayout (juce::PropertiesFile& file);
    void WriteRow (const TRow& row, juce::PropertiesFile& file);
    void ReadRow (const TRow& row, juce::PropertiesFile& file);

    CMainInterface& owner;
    std::unique_ptr<juce::XmlElement> keptAudioState;
    std::unique_ptr<juce::PropertiesFile> startupFile;
    juce::File startupPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDesignerSettings)
};
