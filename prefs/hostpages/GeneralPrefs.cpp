/*
 * Builds a page of controls over the shared OmbrixPrefs settings, with no OK step: a click on a
 * toggle changes the setting at once. The constructor creates the controls and then fills them
 * through RefreshFromSettings, which sets them silently so that no listener writes back. A new
 * preset folder, browsed or typed, goes through OfferPresetFolder, which checks it and asks about
 * moving the presets; the default folder is offered by its own button with the same question. The
 * folder changes only in dialogButtonPressed, which reads the offered path back from the
 * question's userData.
 */
#include "prefs/hostpages/GeneralPrefs.h"
#include "host/audio/OmbSoundManager.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "host/ui/DialogControls.h"
#include "platform/PageOpener.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/hostpages/PrefsHost.h"
#include "prefs/presetdb/PresetDB.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "services/TimeStampLogger.h"
#include "web/OmbrixWeb.h"

namespace GeneralPageParts
{
    // Both folder questions carry this id, and dialogButtonPressed ignores an answer with a
    // different one, so the three uses must stay the same.
    const char* const movePresetsId = "move-presets";

    // Blocks in the chooser's own event loop until the user is done. Cancelling gives an empty
    // juce::File, which buttonClicked tests for.
    juce::File ChooseWithSystemDialog (const juce::String& title, const juce::File& start)
    {
        juce::FileChooser chooser (title, start);
        if (chooser.browseForDirectory())
            return chooser.getResult();
        return {};
    }
}

// Hands out a reference to one static function object, made on the first call. Assigning to it
// replaces the chooser for every page in the process until it is assigned again.
GeneralPrefs::FolderChooser& GeneralPrefs::GetFolderChooser()
{
    static FolderChooser chooser { &GeneralPageParts::ChooseWithSystemDialog };
    return chooser;
}

// Falls back to the default both when there is no database and when its folder is empty.
juce::String GeneralPrefs::GetCurrentPresetFolder()
{
    juce::String folder;
    if (auto* db = PresetDB::GetInstance())
        folder = db->GetUserPresetFolder();
    return folder.isNotEmpty() ? folder : PresetDB::GetDefaultUserPresetFolder();
}

GeneralPrefs::GeneralPrefs (OmbrixObjects* record)
    : objects (record)
{
    using namespace DialogControls;
    question = std::make_unique<SafeMsgDialog> (this, this);

    presetGroup = std::make_unique<juce::GroupComponent> ("Preset Group", Translate ("Preset Folder:"));
    presetGroup->setTextLabelPosition (juce::Justification::centredLeft);
    // The frame (y 136 to 256) is only decoration around the folder field and its two buttons, so
    // it must not take mouse clicks.
    presetGroup->setInterceptsMouseClicks (false, false);
    presetGroup->setBounds (16, 136, 432, 120);
    addAndMakeVisible (*presetGroup);

    undoToggle = AddToggleButton (*this, this, "Add Undo On Mouse Edits Of Controls",
                                  Translate ("Add Undo For Module Control Changes With the Mouse"), { 16, 8, 400, 24 });
    clearCacheButton = AddTextButton (*this, this, "Clear Cache", Translate ("Clear Cache Files"), { 23, 279, 136, 24 });
    deleteModulesButton = AddTextButton (*this, this, "clearModules", Translate ("Delete Module Files"), { 167, 279, 136, 24 });
    logToggle = AddToggleButton (*this, this, "Log File", Translate ("Create A Log File For Usage"), { 15, 91, 216, 24 });
    logFolderButton = AddTextButton (*this, this, "Show Log Folder", "Show Log Folder", { 239, 91, 120, 24 });

    presetFolderField = std::make_unique<juce::Label> ("Preset Folder Edit", GetCurrentPresetFolder());
    presetFolderField->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    presetFolderField->setJustificationType (juce::Justification::centredLeft);
    // Editing starts on a single or double click. The last argument keeps the typed text when
    // focus is lost, so clicking elsewhere commits it and leads to labelTextChanged.
    presetFolderField->setEditable (true, true, false);
    presetFolderField->setWantsKeyboardFocus (true);
    presetFolderField->setColour (juce::Label::outlineColourId, juce::Colour (0xff948a8a));
    presetFolderField->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    presetFolderField->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xfff0f8ff));
    presetFolderField->addListener (this);
    presetFolderField->setBounds (32, 160, 400, 24);
    addAndMakeVisible (*presetFolderField);

    browseButton = AddTextButton (*this, this, "Choose Folder", Translate ("Browse..."), { 40, 208, 136, 24 });
    defaultButton = AddTextButton (*this, this, "Set Default Preset Folder", Translate ("Set Default"), { 184, 208, 136, 24 });
    loadLastToggle = AddToggleButton (*this, this, "Load Last Preset", Translate ("Load Last Preset On Startup (Standalone Only)"),
                                      { 16, 36, 400, 24 });
    askSaveToggle = AddToggleButton (*this, this, "askToSavePresets", Translate ("Ask To Save Presets"), { 16, 64, 400, 24 });
    // Starting states only; RefreshFromSettings replaces all three before the constructor ends.
    for (auto* t : { undoToggle.get(), loadLastToggle.get(), askSaveToggle.get() })
        t->setToggleState (true, juce::dontSendNotification);

    setSize (600, 400);
    // Must come after every control has been made, because the refresh dereferences them without
    // checks.
    RefreshFromSettings();
}

GeneralPrefs::~GeneralPrefs()
{
    // The controls go while the page is still a whole GeneralPrefs, each leaving its parent as it
    // is destroyed. The question dialog, which was given this page, goes last.
    presetGroup.reset();
    undoToggle.reset();
    clearCacheButton.reset();
    deleteModulesButton.reset();
    logToggle.reset();
    logFolderButton.reset();
    presetFolderField.reset();
    browseButton.reset();
    defaultButton.reset();
    loadLastToggle.reset();
    askSaveToggle.reset();
    question.reset();
}

// Nothing here notifies. A notifying setText on the folder field would reach labelTextChanged and
// could raise a question that the user never asked for.
void GeneralPrefs::RefreshFromSettings()
{
    const auto& s = OmbrixPrefs::GetInstance()->settings;
    logToggle->setToggleState (s.LoggingOn, juce::dontSendNotification);
    askSaveToggle->setToggleState (s.bAskToSavePresets, juce::dontSendNotification);
    logFolderButton->setEnabled (s.LoggingOn);
    presetFolderField->setText (GetCurrentPresetFolder(), juce::dontSendNotification);
    loadLastToggle->setToggleState (s.LoadLastPresetStandalone, juce::dontSendNotification);
    undoToggle->setToggleState (s.AddUndoForControls, juce::dontSendNotification);
}

void GeneralPrefs::ShowHostMessage (const juce::String& id, const juce::String& title, const juce::String& text,
                                    int iconKind, bool ask)
{
    // The host main component answers these; without one there is nobody to
    // tell or to act on the answer.
    if (auto* host = PrefsHost::Of (objects))
        host->ShowMessageOrAsk (id, title, text, iconKind, ask, {});
}

// JUCE flips a toggle before it reports the click, so getToggleState already gives the new value.
// Clicks are matched by pointer, not by component name or text.
void GeneralPrefs::buttonClicked (juce::Button* button)
{
    auto* prefs = OmbrixPrefs::GetInstance();
    auto& s = prefs->settings;
    if (button == undoToggle.get())
    {
        s.AddUndoForControls = undoToggle->getToggleState();
    }
    else if (button == loadLastToggle.get())
    {
        s.LoadLastPresetStandalone = loadLastToggle->getToggleState();
    }
    else if (button == askSaveToggle.get())
    {
        s.bAskToSavePresets = askSaveToggle->getToggleState();
    }
    else if (button == logToggle.get())
    {
        prefs->SetHostLogging (logToggle->getToggleState(), true);
        // Read back from the setting, not from the toggle, so the folder button follows the
        // logging state that SetHostLogging left behind.
        logFolderButton->setEnabled (s.LoggingOn);
    }
    else if (button == logFolderButton.get())
    {
        if (auto* log = GetProcessLogger())
            PageOpener::OpenFolder (log->getLogFile());
    }
    else if (button == clearCacheButton.get())
    {
        ClearCacheFiles();
    }
    else if (button == deleteModulesButton.get())
    {
        // Only puts the question; no module file is deleted in this method. The id travels with
        // the message so that the answer can be recognised.
        ShowHostMessage ("delModuleFiles", Translate ("Delete Module Files?"),
                         Translate ("This will delete ALL module files you have downloaded.  The module files will automatically "
                                    "redownload afterwards, if you are connected to the Internet and are logged in to your Ombrix "
                                    "Modular account.  Are you sure you want to proceed?"),
                         SafeMsgDialog::questionIcon, true);
    }
    else if (button == browseButton.get())
    {
        auto* rack = CabinetMgr::Of (objects);
        // Controls hold their value changes back from Java while a native
        // dialog runs its own event loop.
        if (rack != nullptr)
            rack->nativeDialogOpen = true;
        // The call returns only when the chooser has closed, so the flag on the rack covers
        // exactly the time the dialog is open. Without a rack the chooser still opens.
        auto chosen = GetFolderChooser() (Translate ("Choose Preset Folder..."), juce::File (GetCurrentPresetFolder()));
        if (rack != nullptr)
            rack->nativeDialogOpen = false;
        // The false says that the field was not edited, so a refusal leaves its text alone.
        OfferPresetFolder (chosen != juce::File() && chosen.isDirectory() ? chosen.getFullPathName() : juce::String(), false);
    }
    else if (button == defaultButton.get())
    {
        const auto defaultFolder = PresetDB::GetDefaultUserPresetFolder();
        // Asks only if the folder would really change. The default path goes straight to the
        // question and does not pass through OfferPresetFolder.
        if (GetCurrentPresetFolder() != defaultFolder)
            question->AskYesNoCancel (GeneralPageParts::movePresetsId, Translate ("Move Presets to Default Location?"),
                                      Translate ("Would you like to move your existing presets to the default location?"),
                                      {}, {}, {}, defaultFolder);
    }
}

void GeneralPrefs::ClearCacheFiles()
{
    // Stops the host log, deletes the logs (only inside the user's own
    // folders) and switches logging back as it was.
    OmbrixPrefs::GetInstance()->ClearLogs();

    auto* web = OmbrixWeb::GetInstance();
    web->GetCatalog().DeleteCache();
    // The downloads are cancelled before Start is called again, and the catalog cache is already
    // gone by then. When nobody is logged in, neither call is made.
    if (web->IsLoggedIn())
    {
        web->CancelDownloads (false);
        web->Start ({}, true, false);
    }

    // The thumbnails held by the sound manager are cleared first, then the file on disk. Without a
    // record or a sound manager both are left as they are.
    if (objects != nullptr && objects->soundManager != nullptr)
    {
        objects->soundManager->ClearThumbCache();
        OmbSoundManager::GetThumbCacheFile().deleteFile();
    }

    ShowHostMessage ("delCacheFiles", Translate ("Cleared Cache!"), Translate ("Your cached files have been cleared."),
                     SafeMsgDialog::informationIcon, false);
}

// Reached when the user commits an edit, not from the silent setText calls in this class. The true
// lets a refusal put the old folder back in the field.
void GeneralPrefs::labelTextChanged (juce::Label* label)
{
    if (label == presetFolderField.get())
        OfferPresetFolder (presetFolderField->getText(), true);
}

void GeneralPrefs::OfferPresetFolder (const juce::String& folder, bool fromField)
{
    const auto current = GetCurrentPresetFolder();
    // Compared as files rather than as text, so "/a/Presets/" equals "/a/Presets" and raises no
    // question. The absolute-path test comes first because juce::File expects a full path;
    // relative text goes on to the validity check below.
    if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder) && juce::File (folder) == juce::File (current))
        return;

    // A missing database counts as a refusal, since nothing could store the folder.
    auto* db = PresetDB::GetInstance();
    if (db != nullptr && db->IsValidUserPresetFolder (folder))
    {
        // Nothing is stored yet. The folder goes along as the last argument and comes back in
        // dialogButtonPressed.
        question->AskYesNoCancel (GeneralPageParts::movePresetsId, Translate ("Move Presets to New Location?"),
                                  Translate ("Would you like to move your existing presets to the new location?"),
                                  {}, {}, {}, folder);
        return;
    }

    ShowHostMessage ("invalid_folder", Translate ("Unable To Set Folder!"),
                     Translate ("Selected folder was not allowed. Reverting to previous folder."),
                     SafeMsgDialog::informationIcon, false);
    if (fromField)
        presetFolderField->setText (current, juce::dontSendNotification);
}

// Takes the answer to either folder question. Any result other than Cancel sets the folder, and
// only Yes also asks for the presets to be moved. Every path returns true, even when the folder
// could not be set.
bool GeneralPrefs::dialogButtonPressed (const juce::String& dialogId, int result)
{
    if (dialogId != GeneralPageParts::movePresetsId || result == SafeMsgDialog::resultCancel)
        return true;

    const auto offered = question->userData.toString();
    if (! juce::File::isAbsolutePath (offered))
        return true;
    juce::File folder (offered);
    // The bare desktop is swapped for a subfolder, so presets do not lie loose on it:
    // "/Users/me/Desktop" becomes "/Users/me/Desktop/Ombrix Modular Presets". A folder inside the
    // desktop is used as it is.
    if (folder == juce::File::getSpecialLocation (juce::File::userDesktopDirectory))
        folder = folder.getChildFile ("Ombrix Modular Presets");

    // Succeeds for a folder that already exists and creates missing parents. On failure the
    // database is not touched and the field returns to the current folder.
    if (! folder.createDirectory())
    {
        presetFolderField->setText (GetCurrentPresetFolder(), juce::dontSendNotification);
        return true;
    }

    auto* db = PresetDB::GetInstance();
    const bool set = db != nullptr && db->SetUserPresetFolder (folder.getFullPathName(), result == SafeMsgDialog::resultYes);
    // Shows the folder now in use, which after the desktop swap differs from the path that was
    // offered.
    presetFolderField->setText (set ? folder.getFullPathName() : GetCurrentPresetFolder(), juce::dontSendNotification);
    return true;
}

void GeneralPrefs::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
