#include "app/shell/CDesignerSettings.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/CSettingsFile.h"
#include "platform/XmlInputCheck.h"
#include "debugger/views/COutputPane.h"
#include "services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include "services/CredentialCipher.h"
#include "ui/helpers/TextValidation.h"
#include "web/OmbrixWeb.h"
#include <cmath>

#ifndef TRELLANE_SETTINGS_CIPHER_KEY
 #define TRELLANE_SETTINGS_CIPHER_KEY "OnTrelvaPondix"
#endif

namespace
{
    const char* const productFolderName = "Ombrix Trellane";
    const char* const recentFileKeyPrefix = "recently opened ";
    constexpr int maxRecentFiles = 15;

    // The framework's reading of a whole number (leading blanks, a sign, the
    // digits up to the first other character, 0 for none), without its
    // overflow: a stored number too large for any limit saturates.
    juce::int64 ParseWhole (const juce::String& text)
    {
        auto t = text.trimStart().getCharPointer();
        const bool negative = *t == '-';
        if (*t == '-' || *t == '+')
            ++t;

        juce::int64 value = 0;
        constexpr juce::int64 ceiling = (juce::int64) 1 << 40;
        while (t.isDigit())
        {
            value = juce::jmin (ceiling, value * 10 + (t.getAndAdvance() - '0'));
        }
        return negative ? -value : value;
    }

    bool IsWithin (double value, double minimum, double maximum)
    {
        return std::isfinite (value) && value >= minimum && value <= maximum;
    }

    juce::String ExistingFolderOrEmpty (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).isDirectory() ? path : juce::String();
    }

    // Whether a text is the framework's base-64 form of a whole number of
    // 8-byte blocks, which is what the cipher writes. Earlier files hold the
    // access token in clear, and that must be used as it is.
    bool IsCipherBlockText (const juce::String& text)
    {
        auto dot = text.indexOfChar ('.');
        if (dot <= 0 || dot > 12 || ! text.substring (0, dot).containsOnly ("0123456789"))
            return false;

        auto count = text.substring (0, dot).getLargeIntValue();
        if (count <= 0 || count % 8 != 0)
            return false;

        auto characters = text.substring (dot + 1);
        return characters.length() == (int) ((count * 8 + 5) / 6)
            && characters.containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
    }

    bool RecentFileIndexOf (const juce::String& key, juce::int64& index)
    {
        if (! key.startsWith (recentFileKeyPrefix))
            return false;
        auto number = key.substring ((int) std::strlen (recentFileKeyPrefix));
        if (number.isEmpty() || ! number.containsOnly ("0123456789"))
            return false;
        index = ParseWhole (number);
        return true;
    }
}

//==============================================================================
// The table. Rows stand in the file's writing order; each row also names its
// place in the reading order, which the settings file gives apart from it.
// A value outside a row's limits (or not finite) is not applied, or, where
// the row says so, reads as the row's default.

enum class TKind { folder, flag, whole, real, text, typeface, fontHeight, step };
enum class TRoles { all, designer };
enum class TOutside { ignored, readsAsDefault };

struct CDesignerSettings::TRow
{
    int number;                 // the key's number in the settings file's list
    const char* key;
    TKind kind;
    TRoles writtenBy, readBy;
    int readPosition;
    std::function<juce::var (CMainInterface&)> get;
    std::function<void (CMainInterface&, const juce::var&)> set;
    std::function<juce::var (CMainInterface&)> fallback;
    double minimum = 0.0, maximum = 0.0;
    TOutside outside = TOutside::ignored;
    void (CDesignerSettings::*write) (juce::PropertiesFile&) = nullptr;
    void (CDesignerSettings::*read) (juce::PropertiesFile&) = nullptr;
};

namespace
{
    using Row = CDesignerSettings::TRow;
    using C = CMainInterface;

    juce::var Constant (juce::var value) { return value; }

    template <typename Getter, typename Setter>
    Row Folder (int number, const char* key, int readPosition, Getter get, Setter set)
    {
        return { number, key, TKind::folder, TRoles::all, TRoles::all, readPosition,
                 [get] (C& c) { return juce::var ((c.*get)()); },
                 [set] (C& c, const juce::var& v) { (c.*set) (v.toString()); }, {} };
    }

    Row Flag (int number, const char* key, TRoles writtenBy, int readPosition, bool fallback,
              std::function<juce::var (C&)> get, std::function<void (C&, const juce::var&)> set)
    {
        return { number, key, TKind::flag, writtenBy, TRoles::designer, readPosition, std::move (get), std::move (set),
                 [fallback] (C&) { return Constant (fallback); } };
    }

    Row Step (int number, const char* key, TRoles writtenBy, TRoles readBy, int readPosition,
              void (CDesignerSettings::*write) (juce::PropertiesFile&),
              void (CDesignerSettings::*read) (juce::PropertiesFile&))
    {
        Row row { number, key, TKind::step, writtenBy, readBy, readPosition, {}, {}, {} };
        row.write = write;
        row.read = read;
        return row;
    }

}

const std::vector<CDesignerSettings::TRow>& CDesignerSettings::Rows()
{
    {
        static const std::vector<Row> rows = []
        {
            std::vector<Row> r;
            const auto all = TRoles::all, designer = TRoles::designer;

            r.push_back (Folder (1, "last projects folder", 1, &C::GetLastProjectsFolder, &C::SetLastProjectsFolder));
            r.push_back (Folder (2, "last images folder", 2, &C::GetLastImagesFolder, &C::SetLastImagesFolder));
            r.push_back (Folder (3, "last jar files folder", 3, &C::GetLastJarFilesFolder, &C::SetLastJarFilesFolder));
            r.push_back (Folder (4, "last extra resources folder", 4, &C::GetLastExtraResourcesFolder, &C::SetLastExtraResourcesFolder));
            r.push_back (Folder (5, "last audio files folder", 5, &C::GetLastAudioFilesFolder, &C::SetLastAudioFilesFolder));
            r.push_back (Folder (6, "last module source export folder", 6, &C::GetLastModuleSourceExportFolder, &C::SetLastModuleSourceExportFolder));

            r.push_back (Flag (7, "use openGL", all, 10, false,
                               [] (C& c) { return juce::var (c.GetUseOpenGL()); }, [] (C& c, const juce::var& v) { c.SetUseOpenGL (v); }));
            r.back().fallback = [] (C&) { return juce::var (CDesignerSettings::DefaultUseOpenGL()); };

            r.push_back ({ 8, "jdk folder", TKind::text, all, all, 50,
                           [] (C& c) { return juce::var (c.GetJdkFolder()); },
                           [] (C& c, const juce::var& v) { c.SetJdkFolder (v.toString()); },
                           [] (C&) { return juce::var (juce::String()); } });

            r.push_back (Flag (9, "auto update", all, 21, false,
                               [] (C& c) { return juce::var (c.GetAutoUpdateApp()); }, [] (C& c, const juce::var& v) { c.SetAutoUpdateApp (v); }));

            r.push_back ({ 10, "compress project files", TKind::whole, all, designer, 22,
                           [] (C& c) { return juce::var (c.GetCompressionLevel()); },
                           [] (C& c, const juce::var& v) { c.SetCompressionLevel (v); },
                           [] (C&) { return juce::var (0); }, 0.0, 9.0 });

            r.push_back (Flag (11, "code editor uses tabs", all, 18, false,
                               [] (C& c) { return juce::var (c.GetCodeEditorUsesTabs()); },
                               [] (C& c, const juce::var& v) { c.SetCodeEditorUsesTabs (v, false); }));

            r.push_back ({ 12, "code editor tab size", TKind::whole, all, designer, 17,
                           [] (C& c) { return juce::var (c.GetCodeEditorTabSize()); },
                           [] (C& c, const juce::var& v) { c.SetCodeEditorTabSize (v, false); },
                           [] (C&) { return juce::var (3); }, 1.0, 9.0, TOutside::readsAsDefault });

            r.push_back (Flag (13, "code editor type tooltips", all, 19, true,
                               [] (C& c) { return juce::var (c.GetShouldEditorDisplayTypeTooltips()); },
                               [] (C& c, const juce::var& v) { c.SetShouldEditorDisplayTypeTooltips (v); }));
            r.push_back (Flag (14, "code editor debugger tooltips", all, 20, true,
                               [] (C& c) { return juce::var (c.GetShouldEditorDisplayDebuggerTooltips()); },
                               [] (C& c, const juce::var& v) { c.SetShouldEditorDisplayDebuggerTooltips (v); }));
            r.push_back (Flag (15, "code editor indent class", all, 23, false,
                               [] (C& c) { return juce::var (c.GetCodeEditorIndentClass()); },
                               [] (C& c, const juce::var& v) { c.SetCodeEditorIndentClass (v, false); }));
            r.push_back (Flag (16, "backup files when saving", all, 24, true,
                               [] (C& c) { return juce::var (c.GetBackupFilesWhenSaving()); },
                               [] (C& c, const juce::var& v) { c.SetBackupFilesWhenSaving (v); }));
            r.push_back (Flag (17, "reset zoom on mode switch", all, 25, true,
                               [] (C& c) { return juce::var (c.GetResetZoomOnModeSwitch()); },
                               [] (C& c, const juce::var& v) { c.SetResetZoomOnModeSwitch (v); }));

            // The grid commands offer sizes up to 20 pixels; a stored size is
            // applied while it stays a size the design surface can draw.
            r.push_back ({ 18, "grid size", TKind::real, all, designer, 40,
                           [] (C& c) { return juce::var ((double) c.GetGridSize()); },
                           [] (C& c, const juce::var& v) { c.SetGridSize ((float) (double) v); },
                           [] (C& c) { return juce::var ((double) c.GetGridSize()); }, -10000.0, 10000.0 });

            // The four snap choices are the bits 1, 2, 4 and 8.
            r.push_back ({ 19, "snap options", TKind::whole, all, designer, 41,
                           [] (C& c) { return juce::var (c.GetSnapOptions()); },
                           [] (C& c, const juce::var& v) { c.SetSnapOptions (v); },
                           [] (C&) { return juce::var (0); }, 0.0, 15.0 });

            r.push_back ({ 20, "code editor typeface", TKind::typeface, all, designer, 43,
                           [] (C& c) { return juce::var (c.GetCodeEditorFont().getTypefaceName()); },
                           [] (C& c, const juce::var& v) { c.SetCodeEditorTypeface (v.toString()); },
                           [] (C&) { return juce::var (juce::String()); } });

            r.push_back ({ 21, "code editor font height", TKind::fontHeight, all, designer, 44,
                           [] (C& c) { return juce::var ((double) c.GetCodeEditorFont().getHeight()); },
                           [] (C& c, const juce::var& v) { c.SetCodeEditorFontHeight ((float) (double) v); },
                           [] (C&) { return juce::var (juce::String()); }, 4.0, 100.0 });

            r.push_back ({ 22, "selection rect opacity", TKind::real, all, designer, 42,
                           [] (C& c) { return juce::var ((double) c.GetSelectionRectOpacity()); },
                           [] (C& c, const juce::var& v) { c.SetSelectionRectOpacity ((float) (double) v); },
                           [] (C&) { return juce::var (1.0); }, 0.0, 1.0 });

            // Keys 23 to 26: "password", "email", "accesstoken", "UseTestServer".
            r.push_back (Step (23, "account", all, designer, 30, &CDesignerSettings::WriteAccount, &CDesignerSettings::ReadAccount));
            r.push_back (Step (27, "audio settings", designer, designer, 60, &CDesignerSettings::WriteAudioState, &CDesignerSettings::ReadAudioState));
            r.push_back (Step (28, "software updater", designer, designer, 61, &CDesignerSettings::WriteUpdaterState, &CDesignerSettings::ReadUpdaterState));

            r.push_back (Flag (30, "show compiler warnings", designer, 11, true,
                               [] (C& c) { return juce::var (c.GetShowCompilerWarnings()); },
                               [] (C& c, const juce::var& v) { c.SetShowCompilerWarnings (v); }));
            r.push_back (Flag (31, "verbose compiler output", designer, 12, false,
                               [] (C& c) { return juce::var (c.GetShowVerboseCompilerOutput()); },
                               [] (C& c, const juce::var& v) { c.SetShowVerboseCompilerOutput (v); }));
            r.push_back (Flag (32, CDesignerSettings::enableAutoCompleteKey, designer, 13, false,
                               [] (C& c) { return juce::var (c.GetAutoComplete()); },
                               [] (C& c, const juce::var& v) { c.SetAutoComplete (v); }));
            r.push_back (Flag (33, "enable library tooltips", designer, 26, true,
                               [] (C& c) { return juce::var (c.GetTooltipsEnabledForLibrary()); },
                               [] (C& c, const juce::var& v) { c.SetTooltipsEnabledForLibrary (v); }));
            r.push_back (Flag (34, "auto-update external source", designer, 14, false,
                               [] (C& c) { return juce::var (c.GetAutoUpdateExternalSource()); },
                               [] (C& c, const juce::var& v) { c.SetAutoUpdateExternalSource (v); }));
            r.push_back (Flag (35, "auto-update external jar files", designer, 15, true,
                               [] (C& c) { return juce::var (c.GetAutoUpdateExternalJarFiles()); },
                               [] (C& c, const juce::var& v) { c.SetAutoUpdateExternalJarFiles (v); }));
            r.push_back (Flag (36, "auto-import module source", designer, 16, false,
                               [] (C& c) { return juce::var (c.GetAutoImportModuleSource()); },
                               [] (C& c, const juce::var& v) { c.SetAutoImportModuleSource (v); }));

            r.push_back (Step (37, recentFileKeyPrefix, all, all, 70, &CDesignerSettings::WriteRecentFiles, &CDesignerSettings::ReadRecentFiles));
            r.push_back (Step (38, "debugger vars col width.", all, all, 80, &CDesignerSettings::WriteColumnWidths, &CDesignerSettings::ReadColumnWidths));
            r.push_back (Step (39, "pane layout", all, all, 90, &CDesignerSettings::WritePaneLayout, &CDesignerSettings::ReadPaneLayout));
            return r;
        }();
        return rows;
    }
}

std::vector<const CDesignerSettings::TRow*> CDesignerSettings::RowsInReadingOrder()
{
    {
        std::vector<const TRow*> order;
        for (auto& row : Rows())
            order.push_back (&row);
        std::stable_sort (order.begin(), order.end(),
                          [] (const TRow* a, const TRow* b) { return a->readPosition < b->readPosition; });
        return order;
    }
}

//==============================================================================
CDesignerSettings::CDesignerSettings (CMainInterface& controller)
    : owner (controller)
{
}

CDesignerSettings::~CDesignerSettings() = default;

juce::String CDesignerSettings::GetCipherKey()
{
    return TRELLANE_SETTINGS_CIPHER_KEY;
}

bool CDesignerSettings::DefaultUseOpenGL()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale > 1.0;
    return false;
}

juce::PropertiesFile::Options CDesignerSettings::MakeBaseFileOptions()
{
    juce::PropertiesFile::Options options;
    options.commonToAllUsers = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

void CDesignerSettings::MakeSettingsOptions (juce::PropertiesFile::Options& options) const
{
    MakeSettingsOptionsFor (options, owner.IsAnyClient());
}

void CDesignerSettings::MakeSettingsOptionsFor (juce::PropertiesFile::Options& options, bool forClient)
{
    options.applicationName = forClient ? "Ombrix Trellane Client" : productFolderName;
    options.folderName = productFolderName;
    options.osxLibrarySubFolder = "Application Support";
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.processLock = nullptr;

    options.filenameSuffix = "opt";
    auto oldFile = PlatformFolders::GetPropertiesFileFor (options);
    options.filenameSuffix = "settings";
    auto newFile = PlatformFolders::GetPropertiesFileFor (options);

    if (oldFile.existsAsFile() && ! newFile.existsAsFile())
        oldFile.moveFileTo (newFile);
}

std::unique_ptr<juce::PropertiesFile> CDesignerSettings::OpenFile (const juce::PropertiesFile::Options& options)
{
    auto path = PlatformFolders::GetPropertiesFileFor (options);
    auto file = std::make_unique<CSettingsFile> (path, options);
    if (file->GetReadResult() != CSettingsFile::TReadResult::unreadable)
        return file;

    // The file exists but could not be read. Its values are not lost by
    // saving over it: it is moved aside, and only when that fails does this
    // run keep its settings unsaved.
    LogLine ("Settings file could not be read, defaults are used: " + path.getFullPathName()
             + " (" + file->GetReadProblem() + ")");

    if (path.existsAsFile())
    {
        auto aside = path.getSiblingFile (path.getFileName() + ".unreadable");
        if (aside.exists())
            aside = aside.getNonexistentSibling (false);

        if (path.moveFileTo (aside))
        {
            LogLine ("Unreadable settings file kept as " + aside.getFullPathName());
            return std::make_unique<CSettingsFile> (path, options);
        }
    }

    LogLine ("Settings of this run will not be saved to " + path.getFullPathName());
    file->SetSavingEnabled (false);
    return file;
}

std::optional<bool> CDesignerSettings::ReadDesignerAutoCompleteEarly()
{
    auto options = MakeBaseFileOptions();
    MakeSettingsOptionsFor (options, false);
    // Only read: the controller opens the file for saving a moment later.
    options.doNotSave = true;
    const CSettingsFile file (PlatformFolders::GetPropertiesFileFor (options), options);
    if (file.GetReadResult() == CSettingsFile::TReadResult::unreadable)
        return std::nullopt;
    return file.getBoolValue (enableAutoCompleteKey, false);
}

std::unique_ptr<juce::PropertiesFile> CDesignerSettings::OpenForeignFile (const juce::PropertiesFile::Options& options)
{
    auto readOnly = options;
    readOnly.doNotSave = true;
    auto path = PlatformFolders::GetPropertiesFileFor (readOnly);
    auto file = std::make_unique<CSettingsFile> (path, readOnly);
    if (file->GetReadResult() == CSettingsFile::TReadResult::unreadable)
        LogLine ("Settings file could not be read: " + path.getFullPathName() + " (" + file->GetReadProblem() + ")");
    return file;
}

juce::PropertiesFile& CDesignerSettings::GetStartupFile (const juce::PropertiesFile::Options& options)
{
    auto path = PlatformFolders::GetPropertiesFileFor (options);
    if (startupFile == nullptr || path != startupPath)
    {
        startupFile = OpenFile (options);
        startupPath = path;
    }
    return *startupFile;
}

std::unique_ptr<juce::PropertiesFile> CDesignerSettings::TakeStartupFile (const juce::PropertiesFile::Options& options)
{
    GetStartupFile (options);
    startupPath = juce::File();
    return std::move (startupFile);
}

//==============================================================================
void CDesignerSettings::Save (juce::PropertiesFile& file)
{
    const bool designer = ! owner.IsAnyClient();
    for (auto& row : Rows())
        if (designer || row.writtenBy == TRoles::all)
            WriteRow (row, file);
}

void CDesignerSettings::Load (juce::PropertiesFile& file)
{
    const bool designer = ! owner.IsAnyClient();
    for (auto* row : RowsInReadingOrder())
        if (designer || row->readBy == TRoles::all)
            ReadRow (*row, file);
}

void CDesignerSettings::LoadSourceIndentation (juce::PropertiesFile& file)
{
    for (auto* row : RowsInReadingOrder())
        if (row->number == 11 || row->number == 12 || row->number == 15)   // tabs, tab size, indent class
            ReadRow (*row, file);
}

void CDesignerSettings::WriteRow (const TRow& row, juce::PropertiesFile& file)
{
    if (row.kind == TKind::step)
    {
        (this->*row.write) (file);
        return;
    }
    file.setValue (row.key, row.get (owner));
}

void CDesignerSettings::ReadRow (const TRow& row, juce::PropertiesFile& file)
{
    if (row.kind == TKind::step)
    {
        (this->*row.read) (file);
        return;
    }

    const bool present = file.containsKey (row.key);
    const auto text = file.getValue (row.key);

    switch (row.kind)
    {
        case TKind::folder:
            if (auto folder = ExistingFolderOrEmpty (text); folder.isNotEmpty())
                row.set (owner, folder);
            break;

        case TKind::flag:
            row.set (owner, present ? ParseWhole (text) != 0 : (bool) row.fallback (owner));
            break;

        case TKind::whole:
        {
            const auto value = present ? ParseWhole (text) : (juce::int64) (int) row.fallback (owner);
            if (IsWithin ((double) value, row.minimum, row.maximum))
                row.set (owner, (int) value);
            else if (row.outside == TOutside::readsAsDefault)
                row.set (owner, row.fallback (owner));
            break;
        }

        case TKind::real:
        {
            const double value = present ? text.getDoubleValue() : (double) row.fallback (owner);
            if (IsWithin (value, row.minimum, row.maximum))
                row.set (owner, value);
            break;
        }

        case TKind::text:
            row.set (owner, present ? text : row.fallback (owner).toString());
            break;

        case TKind::typeface:
            if (text.isNotEmpty())
                row.set (owner, text);
            break;

        case TKind::fontHeight:
            if (IsValidUnsignedNumber (text) && IsWithin (text.getDoubleValue(), row.minimum, row.maximum))
                row.set (owner, text.getDoubleValue());
            break;

        case TKind::step:
            break;
    }
}

//==============================================================================
void CDesignerSettings::WriteAccount (juce::PropertiesFile& file)
{
    auto* web = OmbrixWeb::GetInstance();
    auto login = web->GetLoginInfo();
    file.setValue ("password", EncryptString (login.password, GetCipherKey()));
    file.setValue ("email", login.email);
    file.setValue ("accesstoken", EncryptString (login.accessToken, GetCipherKey()));
    file.setValue ("UseTestServer", web->GetUseTestServer());
}

void CDesignerSettings::ReadAccount (juce::PropertiesFile& file)
{
    LoadLoginInfo (file);
    OmbrixWeb::GetInstance()->Start (juce::WeakReference<juce::Component> (&owner), true, true);
}

void CDesignerSettings::LoadLoginInfo (juce::PropertiesFile& file)
{
    LoginInfo info;
    info.password = DecryptString (file.getValue ("password"), GetCipherKey());
    info.email = file.getValue ("email");

    auto storedToken = file.getValue ("accesstoken");
    info.accessToken = IsCipherBlockText (storedToken) ? DecryptString (storedToken, GetCipherKey()) : storedToken;

    auto* web = OmbrixWeb::GetInstance();
    web->SetLoginInfo (info);
    web->SetUseTestServer (ParseWhole (file.getValue ("UseTestServer")) != 0);
    LogLine ("Ombrix Server -> " + web->GetBaseURL());
}

void CDesignerSettings::WriteAudioState (juce::PropertiesFile& file)
{
    // The controller's state follows the preferences dialog; the one read at
    // start-up stands in until the dialog has been used.
    std::unique_ptr<juce::XmlElement> state;
    if (auto* stored = owner.GetStoredAudioState())
        state = std::make_unique<juce::XmlElement> (*stored);
    else if (keptAudioState != nullptr)
        state = std::make_unique<juce::XmlElement> (*keptAudioState);
    if (state != nullptr)
    {
        owner.AddRememberedMidiInputs (state.get());
        file.setValue ("audio settings", state.get());
        return;
    }

    // Nothing chosen yet: the device the framework opens by default, for a moment.
    owner.StartAudio();
    owner.EnableChosenMIDIDevices();
    if (auto current = owner.GetAudioDeviceManager()->createStateXml())
    {
        owner.AddRememberedMidiInputs (current.get());
        file.setValue ("audio settings", current.get());
        LogLine ("SaveToPropertiesFile, audioSettings:");
        CMainInterface::LogAudioManagerSettings (current.get());
    }
    owner.DisableChosenMIDIDevices();
    owner.StopAudio();
}

void CDesignerSettings::ReadAudioState (juce::PropertiesFile& file)
{
    keptAudioState.reset();
    // The stored value is text from the settings file: checked before it is parsed.
    auto state = XmlInputCheck::Parse (file.getValue ("audio settings"));
    // Inputs absent when the state was saved are kept name-only; they come
    // out before the device manager sees the state, and are enabled by name.
    auto absentNames = CMainInterface::CollectMidiInputNames (state.get());
    if (state == nullptr)
        return;

    auto* devices = owner.GetAudioDeviceManager();
    devices->initialise (2, 2, state.get(), true);
    if (! absentNames.isEmpty())
        owner.EnableMidiInputsByName (absentNames);
    owner.StoreEnabledMIDIDevices();
    owner.DisableChosenMIDIDevices();
    owner.ShutdownAudio();
    owner.ReadMidiInputNames (state.get());
    owner.RememberAbsentMidiInputs();
    keptAudioState = std::make_unique<juce::XmlElement> (*state);
    owner.SetStoredAudioState (state->toString());
    LogLine ("LoadFromPropertiesFile, audioSettings:");
    CMainInterface::LogAudioManagerSettings (state.get());
}

// Keys 28 and 29 ("lastUpdateAsk", "bAllowAskDialog") belong to the software
// updater, which writes and reads them itself; a process without one (a test
// client) leaves them alone.
void CDesignerSettings::WriteUpdaterState (juce::PropertiesFile& file)
{
    if (auto* updater = owner.GetSoftwareUpdater())
        updater->SaveSettings (file);
}

void CDesignerSettings::ReadUpdaterState (juce::PropertiesFile& file)
{
    if (auto* updater = owner.GetSoftwareUpdater())
        updater->LoadSettings (file);
}

// Key 38: the name and value column widths of the output pane's two debugger
// variable views, "class" and "locals", each under the key's prefix, the
// view's name, a dot and the column number.
namespace
{
    template <typename Visit>
    void ForEachVariablesView (COutputPane* pane, Visit&& visit)
    {
        if (pane == nullptr)
            return;
        if (auto* view = pane->GetClassTab().view.get())
            visit (*view, "class");
        if (auto* view = pane->GetLocalsTab().view.get())
            visit (*view, "locals");
    }

    juce::String ColumnWidthKey (const char* viewName, int column)
    {
        return "debugger vars col width." + juce::String (viewName) + "." + juce::String (column);
    }
}

void CDesignerSettings::WriteColumnWidths (juce::PropertiesFile& file)
{
    ForEachVariablesView (owner.GetOutputPane(), [&file] (CVariablesTreeView& view, const char* name)
    {
        for (int column = 0; column < 2; ++column)
            file.setValue (ColumnWidthKey (name, column), view.GetStoredColumnWidth (column));
    });
}

void CDesignerSettings::ReadColumnWidths (juce::PropertiesFile& file)
{
    // A missing, unreadable or non-positive width keeps the view's own.
    ForEachVariablesView (owner.GetOutputPane(), [&file] (CVariablesTreeView& view, const char* name)
    {
        double widths[2];
        for (int column = 0; column < 2; ++column)
            widths[column] = file.getDoubleValue (ColumnWidthKey (name, column), view.GetStoredColumnWidth (column));
        view.SetColumnWidths (widths[0], widths[1]);
    });
}

void CDesignerSettings::WritePaneLayout (juce::PropertiesFile& file)
{
    if (auto* panes = owner.GetPaneManager())
        panes->SaveLayout (file);
}

void CDesignerSettings::ReadPaneLayout (juce::PropertiesFile& file)
{
    // A layout that names rows or panes this program does not have keeps the
    // layout built at start-up.
    if (auto* panes = owner.GetPaneManager())
        panes->LoadLayout (file);
}

void CDesignerSettings::WriteRecentFiles (juce::PropertiesFile& file)
{
    auto& recentFiles = owner.GetRecentFiles();
    int written = 0;
    for (; written < maxRecentFiles && written < recentFiles.size(); ++written)
        file.setValue (recentFileKeyPrefix + juce::String (written), recentFiles[written]);

    // Keys of higher numbers left by an earlier, longer list would bring
    // removed entries back at the next start. They go in one pass over the
    // keys, however many an old or damaged file holds.
    auto isStale = [written] (const juce::String& key)
    {
        juce::int64 index = 0;
        return RecentFileIndexOf (key, index) && index >= written;
    };

    CSettingsFile::RemoveKeysWhere (file, isStale);
}

void CDesignerSettings::ReadRecentFiles (juce::PropertiesFile& file)
{
    auto& recentFiles = owner.GetRecentFiles();
    recentFiles.clear();
    for (int i = 0; i < maxRecentFiles; ++i)
    {
        auto path = file.getValue (recentFileKeyPrefix + juce::String (i));
        if (path.isEmpty())
            break;
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            recentFiles.add (path);
    }
}
