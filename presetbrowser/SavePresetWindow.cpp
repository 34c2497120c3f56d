/*
 * Shows a form that saves the current preset under a collection, category, name, keywords and
 * type. Show fills the fields from the preset manager and opens the dialog; the Save button leads
 * to TrySave, which gathers the fields into pendingInfo. TrySave then saves at once or, if the
 * file exists, asks first, and dialogButtonPressed finishes the job from the same pendingInfo.
 * After a successful save SaveAndContinue carries out the follow-up given to Show: a new preset,
 * loading another file, or adopting the saved one.
 */
#include "presetbrowser/SavePresetWindow.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "platform/TranslationTable.h"
#include "prefs/presetdb/PresetDB.h"
#include "presetmanager/PresetManager.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"

namespace
{
// The label is allocated here and owned by the caller, which must put it in a smart pointer at
// once.
juce::Label* MakeFormLabel (const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds)
{
    auto* label = new juce::Label (name, text);
    label->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false, false, false);
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    label->setBounds (bounds);
    return label;
}

void SetUpFormEditor (juce::TextEditor& editor, bool consumesEscapeAndReturn)
{
    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setReadOnly (false);
    editor.setScrollbarsShown (true);
    editor.setCaretVisible (true);
    editor.setPopupMenuEnabled (true);
    // When false, Return and Escape are passed on to the parent components after the editor has
    // seen them; when true they stop at the editor.
    editor.setEscapeAndReturnKeysConsumed (consumesEscapeAndReturn);
    editor.setText ({}, false);
}

// Tops of the bands, matched by index with separatorBands, so the number of entries must equal the
// number of bands made in the constructor.
constexpr int bandYs[] = { 192, 136, 88, 33 };
}

SavePresetWindow::SavePresetWindow (OmbrixObjects* record)
    : objects (record)
{
    // Type 2 is an instrument, 1 an effect. This is the choice offered until Show finds a listed
    // current preset, whose type then replaces it.
    pendingInfo.presetType = 2;

    // The bands are black strips behind the four input rows. They are added before the other
    // children, so the fields are drawn on top of them; resized() places them.
    for (int i = 0; i < 4; ++i)
    {
        auto* band = separatorBands.add (new juce::Label ("new label", {}));
        band->setFont (juce::Font (3.3f, juce::Font::plain).withTypefaceStyle ("Regular"));
        band->setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
        band->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        band->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        band->setEditable (false, false, false);
        band->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (band);
    }

    categoryDrop = std::make_unique<juce::ComboBox> ("categoryDrop");
    // The text can be edited so that a new category can be typed; the collection box below only
    // offers what is listed.
    categoryDrop->setEditableText (true);
    categoryDrop->setJustificationType (juce::Justification::centredLeft);
    categoryDrop->setTextWhenNothingSelected ({});
    categoryDrop->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    categoryDrop->setBounds (48, 88, 336, 24);
    addAndMakeVisible (*categoryDrop);

    categoryLabel.reset (MakeFormLabel ("categoryLabel", Translate ("Category:"), { 48, 64, 88, 24 }));
    addAndMakeVisible (*categoryLabel);
    nameLabel.reset (MakeFormLabel ("presetName", Translate ("Name:"), { 48, 112, 88, 24 }));
    addAndMakeVisible (*nameLabel);

    nameEditor = std::make_unique<juce::TextEditor> ("new text editor");
    // Return typed in the name field is passed on and so reaches the Save button's shortcut,
    // whereas the keywords field keeps Return and Escape to itself.
    SetUpFormEditor (*nameEditor, false);
    nameEditor->setBounds (48, 136, 336, 24);
    addAndMakeVisible (*nameEditor);

    saveButton = std::make_unique<juce::TextButton> ("SaveButton");
    saveButton->setButtonText (Translate ("Save"));
    saveButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    saveButton->setWantsKeyboardFocus (true);
    saveButton->setBounds (208, 264, 86, 24);
    addAndMakeVisible (*saveButton);

    cancelButton = std::make_unique<juce::TextButton> ("Cancel Button");
    cancelButton->setButtonText (Translate ("Cancel"));
    cancelButton->setWantsKeyboardFocus (true);
    cancelButton->setBounds (304, 264, 80, 24);
    addAndMakeVisible (*cancelButton);

    keywordLabel.reset (MakeFormLabel ("keywordLabel", Translate ("Keywords:"), { 48, 168, 88, 24 }));
    addAndMakeVisible (*keywordLabel);

    keywordsEditor = std::make_unique<juce::TextEditor> ("keywords");
    SetUpFormEditor (*keywordsEditor, true);
    keywordsEditor->setBounds (48, 192, 336, 24);
    addAndMakeVisible (*keywordsEditor);

    typeLabel.reset (MakeFormLabel ("typeLabel", Translate ("Type:"), { 48, 224, 64, 24 }));
    addAndMakeVisible (*typeLabel);

    effectToggle = std::make_unique<juce::ToggleButton> ("Effect");
    effectToggle->setButtonText ("Effect");
    // Shares its radio group with the instrument toggle, so turning one on turns the other off and
    // TrySave needs to read only this one.
    effectToggle->setRadioGroupId (1);
    effectToggle->setBounds (96, 223, 88, 24);
    addAndMakeVisible (*effectToggle);

    instrumentToggle = std::make_unique<juce::ToggleButton> ("Instrument");
    instrumentToggle->setButtonText ("Instrument");
    instrumentToggle->setRadioGroupId (1);
    instrumentToggle->setBounds (184, 224, 120, 24);
    addAndMakeVisible (*instrumentToggle);

    collectionDrop = std::make_unique<ComboBox_IgnoreKeys> ("Collection Drop");
    collectionDrop->setEditableText (false);
    collectionDrop->setJustificationType (juce::Justification::centredLeft);
    collectionDrop->setTextWhenNothingSelected ({});
    collectionDrop->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    collectionDrop->setBounds (48, 32, 336, 24);
    addAndMakeVisible (*collectionDrop);

    collectionLabel.reset (MakeFormLabel ("Collection Label", Translate ("Collection:"), { 48, 8, 88, 24 }));
    addAndMakeVisible (*collectionLabel);

    // Calls resized(), which places the bands, so they must exist by now.
    setSize (425, 310);

    categoryDrop->addListener (this);
    collectionDrop->addListener (this);
    saveButton->addListener (this);
    cancelButton->addListener (this);
    effectToggle->addListener (this);
    instrumentToggle->addListener (this);

    messageDialog = std::make_unique<SafeMsgDialog> (this, GetDialogOwner());
}

SavePresetWindow::~SavePresetWindow()
{
    // Drops a focus request still waiting from Show, so handleAsyncUpdate cannot run on a form
    // being destroyed.
    cancelPendingUpdate();
    messageDialog.reset();
    if (dialogHolder != nullptr)
    {
        // Closed while the listener is still set and the controls still exist, so a callback made
        // during the close finds a whole object. After that the listener is cleared.
        dialogHolder->Close();
        dialogHolder->listener = nullptr;
        dialogHolder.reset();
    }
    categoryDrop->removeListener (this);
    collectionDrop->removeListener (this);
    saveButton->removeListener (this);
    cancelButton->removeListener (this);
    effectToggle->removeListener (this);
    instrumentToggle->removeListener (this);
}

PresetManager* SavePresetWindow::GetManager() const
{
    return objects != nullptr ? objects->presetManager : nullptr;
}

// The host component comes first, then the top-level window of the rack; null when there is
// neither. It is asked again before each dialog, as the owner may have changed.
juce::Component* SavePresetWindow::GetDialogOwner() const
{
    if (objects == nullptr)
        return nullptr;
    if (objects->hostInterface != nullptr)
        return objects->hostInterface;
    // The test client sets no host component: the rack's window is the
    // live component its dialogs belong to.
    if (auto* rack = CabinetMgr::Of (objects))
        return rack->getTopLevelComponent();
    return nullptr;
}

bool SavePresetWindow::IsOpen() const
{
    return dialog != nullptr && dialog->IsOpen();
}

void SavePresetWindow::CloseDialog()
{
    if (auto* d = dialog.get())
        d->Close();
}

void SavePresetWindow::ClearFollowUps()
{
    // presetToLoadInfo may keep its old value, because it is read only when the path to load is
    // not empty.
    newPresetAfterSave = false;
    presetToLoadAfterSave = {};
}

bool SavePresetWindow::IsAcceptableFolderName (const juce::String& name)
{
    if (name == "." || name == "..")
        return false;
    // The slash is tested besides the platform's own separator, so "a/b" is refused everywhere and
    // "a\b" where the backslash separates folders. A name such as "..a" passes, being an ordinary
    // folder name.
    return ! name.containsChar ('/') && ! name.containsChar (juce::File::getSeparatorChar());
}

void SavePresetWindow::Show (bool newPresetAfter, const juce::String& pathToLoad, const PresetInfo* presetToLoad)
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return;

    // Each opening replaces the follow-ups of the one before. The preset info is copied, so the
    // caller's object need not outlive this call.
    newPresetAfterSave = newPresetAfter;
    presetToLoadAfterSave = pathToLoad;
    presetToLoadInfo = presetToLoad != nullptr ? *presetToLoad : PresetInfo();

    // The current preset's name and the last keywords serve only when the current preset has no
    // row in the manager's list; otherwise the listed entry replaces them below.
    PresetInfo current;
    manager->GetCurrentPresetInfo (current);
    auto nameText = current.displayName;
    auto keywordsText = manager->GetLastKeywords();

    shownInfo = PresetInfo();
    if (manager->GetCurrentPresetIndex() >= 0)
    {
        manager->GetPresetInfo (manager->GetCurrentPresetIndex(), shownInfo);
        if (shownInfo.IsVariationEntry())
        {
            // A variation is saved with its main preset: the form shows that.
            const int mainIndex = manager->FindPresetIndexByName (shownInfo.mainPresetDisplayName);
            // If the main preset is not found, the form keeps showing the variation's own entry.
            if (mainIndex >= 0)
                manager->GetPresetInfo (mainIndex, shownInfo);
        }
        nameText = shownInfo.displayName;
        keywordsText = shownInfo.keywords;
        pendingInfo.presetType = shownInfo.presetType;
    }

    keywordsEditor->setText (keywordsText, false);
    // Any type other than 1 is shown as an instrument.
    if (pendingInfo.presetType == 1)
        effectToggle->setToggleState (true, juce::dontSendNotification);
    else
        instrumentToggle->setToggleState (true, juce::dontSendNotification);
    nameEditor->setText (nameText, false);
    nameEditor->setSelectAllWhenFocused (true);

    // A change call caused by this clear arrives after Show has set the new text, so
    // SelectCollection may run once more with the same name.
    collectionDrop->clear (juce::sendNotificationAsync);
    const auto collections = manager->GetCollectionNames();
    for (int i = 0; i < collections.size(); ++i)
        collectionDrop->addItem (collections[i], i + 1);

    if (shownInfo.collection.isEmpty())
        shownInfo.collection = PresetManager::userCollectionName;
    collectionDrop->setText (shownInfo.collection, juce::dontSendNotification);
    // Called directly because the text above is set silently, and comboBoxChanged would not run to
    // fill the category list.
    SelectCollection (shownInfo.collection);

    // Made at the first opening and used again for later ones.
    if (dialogHolder == nullptr)
    {
        dialogHolder = std::make_unique<SafeDialog> (true, false, false);
        dialogHolder->listener = this;
        dialog = dialogHolder.get();
    }

    auto* owner = GetDialogOwner();
    messageDialog->parentComponent = owner;
    // The ID "SavePreset" is what closeButtonPressed compares to tell this form from the message
    // dialogs.
    dialogHolder->Show (owner, this, Translate ("Save Preset"), { 115, 40, getWidth(), getHeight() + 31 }, "SavePreset");
    // The focus is set later, from handleAsyncUpdate, since a component can take it only once it
    // is on screen.
    triggerAsyncUpdate();
}

void SavePresetWindow::SelectCollection (const juce::String& name)
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return;
    // Switches the manager itself, and must come before GetCategoryNames is asked below.
    manager->SetCurrentCollection (name);

    // The first category that is not empty wins: that of the preset shown, the last one used, then
    // that of the current preset.
    auto category = shownInfo.category;
    if (category.isEmpty())
        category = manager->GetLastCategory();
    if (category.isEmpty())
    {
        PresetInfo current;
        manager->GetCurrentPresetInfo (current);
        category = current.category;
    }
    // These three are views of the list and not places to save in. They are taken out of the
    // choices, and a category that turns out to be one of them leaves the field empty for the user
    // to fill.
    const juce::StringArray pseudo { PresetManager::allPresetsName, PresetManager::recentName, PresetManager::favoritesName };
    if (pseudo.contains (category))
        category = {};

    auto names = manager->GetCategoryNames();
    for (auto& p : pseudo)
        names.removeString (p);

    categoryDrop->clear (juce::sendNotificationAsync);
    for (int i = 0; i < names.size(); ++i)
        categoryDrop->addItem (names[i], i + 1);
    // Set as text, not by item, so a category that this collection does not have yet can still be
    // shown.
    categoryDrop->setText (category, juce::dontSendNotification);
}

// Ends in one of three ways: a bad folder name is refused, an existing file leads to a question,
// and otherwise the preset is saved and the form closed. In the first two the form stays open.
void SavePresetWindow::TrySave()
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return;

    const auto category = categoryDrop->getText();
    const auto name = nameEditor->getText();
    const auto keywords = keywordsEditor->getText();
    const auto collection = collectionDrop->getText();

    // The two names become folders under the preset folder: a name that
    // climbs out of it or splits into several folders is not taken.
    if (! IsAcceptableFolderName (collection) || ! IsAcceptableFolderName (category))
    {
        auto* owner = GetDialogOwner();
        messageDialog->parentComponent = owner;
        messageDialog->ShowMessage ("badPresetFolderName", SafeMsgDialog::warningIcon, Translate ("Invalid Name"),
                                    Translate ("Collection and category names cannot be \".\" or \"..\" or hold a path separator."),
                                    {}, {});
        return;
    }

    auto fileName = juce::File::createLegalFileName (name);
    if (fileName.isEmpty())
        fileName = juce::Uuid().toString();

    pendingInfo.presetType = effectToggle->getToggleState() ? 1 : 2;
    pendingInfo.collection = collection;
    pendingInfo.category = category;
    pendingInfo.name = name;
    pendingInfo.displayName = name;
    pendingInfo.keywords = keywords;
    // A new ID for a new preset; the checks below put back the known ID when an existing or
    // factory preset is being replaced.
    pendingInfo.presetID = juce::Uuid().toString();
    pendingInfo.location = manager->GetUserPresetFilePath (collection, category, fileName);

    auto& database = *manager->GetDatabase();
    PresetInfo current;
    manager->GetCurrentPresetInfo (current);
    // With name, category and collection unchanged this is the same preset, so its own file is the
    // target. A factory preset goes to its matching user path; a user preset without a factory
    // version is written back to where it lies, even if its file name differs from the one built
    // above.
    if (current.location.isNotEmpty() && current.name == name && current.category == category
        && current.collection == collection)
    {
        if (IsInFactoryPresetsFolder (current.location))
            pendingInfo.location = database.GetUserPresetPath (current.location);
        else if (! HasFactoryVersion (pendingInfo.location) && database.IsInUserPresetFolder (current.location))
            pendingInfo.location = current.location;
    }

    // The path is tested for being absolute first, because juce::File expects a full path.
    if (juce::File::isAbsolutePath (pendingInfo.location) && juce::File (pendingInfo.location).exists())
    {
        const int listed = manager->FindPresetIndexByLocation (pendingInfo.location);
        if (listed >= 0)
        {
            PresetInfo existing;
            manager->GetPresetInfo (listed, existing);
            pendingInfo.presetID = existing.presetID;
        }
        auto* owner = GetDialogOwner();
        messageDialog->parentComponent = owner;
        // The answer comes to dialogButtonPressed under this ID, so pendingInfo must stay as it is
        // until then.
        messageDialog->AskYesNoCancel ("saveOverExisting", Translate ("Overwrite existing preset?"),
                                       Translate ("Would you like to overwrite this preset?"), {}, {}, {}, {});
        return;
    }

    // Reached when no file exists at the target. If the path has a factory counterpart on disk,
    // the saved preset takes over that preset's ID when it is listed.
    const auto factoryPath = PresetDB::GetFactoryPresetPath (pendingInfo.location);
    if (factoryPath.isNotEmpty() && juce::File::isAbsolutePath (factoryPath) && juce::File (factoryPath).existsAsFile())
    {
        const int listed = manager->FindPresetIndexByLocation (factoryPath);
        if (listed >= 0)
        {
            PresetInfo factory;
            manager->GetPresetInfo (listed, factory);
            pendingInfo.presetID = factory.presetID;
        }
    }
    SaveAndContinue (pendingInfo);
    CloseDialog();
}

void SavePresetWindow::SaveAndContinue (PresetInfo& info)
{
    auto* manager = GetManager();
    // A new preset or another file replaces the current one only after the save has succeeded. A
    // new preset takes precedence over a path to load.
    if (manager != nullptr && manager->SavePreset (info))
    {
        if (newPresetAfterSave)
        {
            manager->NewPreset();
        }
        else if (presetToLoadAfterSave.isNotEmpty())
        {
            // A local copy, so nothing that happens during the load can change the collection and
            // category restored after it.
            const auto toLoad = presetToLoadInfo;
            manager->LoadPresetFile (presetToLoadAfterSave, true);
            manager->SetCurrentCollection (toLoad.collection);
            manager->SetCurrentCategory (toLoad.category);
        }
        else
        {
            manager->AdoptSavedPreset (info);
        }
    }
    // Cleared after a failed save too, so a later save does not repeat an old request.
    ClearFollowUps();
}

void SavePresetWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void SavePresetWindow::resized()
{
    const int width = juce::roundToInt ((float) getWidth());
    for (int i = 0; i < separatorBands.size(); ++i)
        separatorBands[i]->setBounds (0, bandYs[i], width, 24);
}

void SavePresetWindow::handleAsyncUpdate()
{
    // An empty category gets the focus first, because Save does nothing until it is filled in.
    if (categoryDrop->getText().isEmpty())
        categoryDrop->grabKeyboardFocus();
    else
        nameEditor->grabKeyboardFocus();
}

bool SavePresetWindow::closeButtonPressed (const juce::String& dialogId)
{
    // The form itself may simply close. Closing a message dialog counts as Cancel, so an overwrite
    // question closed this way saves nothing.
    const bool answer = dialogId == "SavePreset" ? true : dialogButtonPressed (dialogId, SafeMsgDialog::resultCancel);
    ClearFollowUps();
    return answer;
}

bool SavePresetWindow::dialogButtonPressed (const juce::String& dialogId, int result)
{
    // Only a Yes to the overwrite question acts. After any other answer the form stays open with
    // its fields unchanged, so another name can be tried.
    if (dialogId == "saveOverExisting" && result == SafeMsgDialog::resultYes)
    {
        SaveAndContinue (pendingInfo);
        CloseDialog();
    }
    return true;
}

void SavePresetWindow::comboBoxChanged (juce::ComboBox* box)
{
    // A change of category needs no action here; TrySave reads its text when saving.
    if (box == collectionDrop.get())
        SelectCollection (collectionDrop->getText());
}

void SavePresetWindow::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
    {
        // Save is ignored while the category or the name is empty. The type toggles also report
        // here but need no branch, since TrySave reads their state.
        if (categoryDrop->getText().isNotEmpty() && nameEditor->getText().isNotEmpty())
            TrySave();
    }
    else if (button == cancelButton.get())
    {
        CloseDialog();
    }
}
