/*
 * Asks for a category, a name and whether to keep the cables, then has the rack write the cabinet
 * to a file. Show refills the category list and puts the component into a dialog window that is
 * made once and reused. The Save button leads through SaveCabinet, which checks the name and asks
 * before overwriting, to Write, which does the saving. The answer to the overwrite question comes
 * back later through dialogButtonPressed, so the fields and the cabinet reference must stay valid
 * between the two steps.
 */
#include "librarybrowser/SaveCabinetDialog.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "platform/TranslationTable.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "web/OmbrixWeb.h"
#include "web/catalog/Catalog.h"

namespace
{
    void StyleSaveCabinetLabel (juce::Label& label)
    {
        label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    }

    // A label without text that serves only as a coloured strip; resized gives it its place.
    std::unique_ptr<juce::Label> BlackRowLabel()
    {
        auto label = std::make_unique<juce::Label> ("new label", juce::String());
        label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
        label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        return label;
    }
}

SaveCabinetDialog::SaveCabinetDialog (OmbrixObjects* objectsRecord) : objects (objectsRecord)
{
    // Kept as a replaceable function, which Show calls each time it fills the list. The reference
    // count is tested first, so GetInstance is called only while the web client has users;
    // otherwise the list is empty.
    listLocalCategories = []
    {
        return OmbrixWeb::GetRefCount() > 0 ? OmbrixWeb::GetInstance()->GetCatalog().GetLocalCategories()
                                            : juce::StringArray();
    };

    saveButton = std::make_unique<juce::TextButton> ("SaveButton");
    saveButton->setButtonText (Translate ("Save"));
    saveButton->setWantsKeyboardFocus (true);
    saveButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    saveButton->addListener (this);
    addAndMakeVisible (saveButton.get());
    saveButton->setBounds (126, 141, 86, 24);

    cancelButton = std::make_unique<juce::TextButton> ("Cancel Button");
    cancelButton->setButtonText (Translate ("Cancel"));
    cancelButton->setWantsKeyboardFocus (true);
    cancelButton->addListener (this);
    addAndMakeVisible (cancelButton.get());
    cancelButton->setBounds (222, 141, 80, 24);

    // Black strips under the category and the name rows.
    nameBackground = BlackRowLabel();
    // Both strips are added before the drop-down and the name field, because JUCE draws later
    // siblings on top; added after them, they would cover them.
    addAndMakeVisible (nameBackground.get());
    categoryBackground = BlackRowLabel();
    addAndMakeVisible (categoryBackground.get());

    categoryDrop = std::make_unique<juce::ComboBox> ("categoryDrop");
    // Editable, so the user can type a category that is not in the list yet.
    categoryDrop->setEditableText (true);
    categoryDrop->setJustificationType (juce::Justification::centredLeft);
    categoryDrop->setTextWhenNothingSelected ({});
    categoryDrop->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    categoryDrop->addListener (this);
    addAndMakeVisible (categoryDrop.get());
    categoryDrop->setBounds (28, 24, 252, 24);

    categoryLabel = std::make_unique<juce::Label> ("categoryLabel", Translate ("Category:"));
    StyleSaveCabinetLabel (*categoryLabel);
    addAndMakeVisible (categoryLabel.get());
    categoryLabel->setBounds (28, 0, 88, 24);

    nameLabel = std::make_unique<juce::Label> ("presetName", Translate ("Name:"));
    StyleSaveCabinetLabel (*nameLabel);
    addAndMakeVisible (nameLabel.get());
    nameLabel->setBounds (28, 48, 88, 24);

    nameField = std::make_unique<juce::TextEditor> ("new text editor");
    nameField->setMultiLine (false);
    nameField->setReturnKeyStartsNewLine (false);
    nameField->setReadOnly (false);
    nameField->setScrollbarsShown (true);
    nameField->setCaretVisible (true);
    nameField->setPopupMenuEnabled (true);
    // Return goes on to the Save button's shortcut.
    nameField->setEscapeAndReturnKeysConsumed (false);
    addAndMakeVisible (nameField.get());
    nameField->setBounds (28, 72, 252, 24);

    cablesToggle = std::make_unique<juce::ToggleButton> ("Save Cables On Cabinet");
    cablesToggle->setButtonText (Translate ("Save With Cables"));
    cablesToggle->setToggleState (true, juce::dontSendNotification);
    cablesToggle->addListener (this);
    addAndMakeVisible (cablesToggle.get());
    cablesToggle->setBounds (32, 104, 224, 24);

    messageDialog = std::make_unique<SafeMsgDialog> (this, this);
    // Must stay behind the creation of the two strips: setSize calls resized, which uses both
    // without a null test.
    setSize (dialogWidth, dialogHeight);
}

SaveCabinetDialog::~SaveCabinetDialog()
{
    // Drops a focus request still waiting from Show, so that handleAsyncUpdate cannot run on a
    // half-destroyed dialog.
    cancelPendingUpdate();
    // The window goes first, while the controls of the content it shows still exist.
    dialogHost.reset();
    saveButton.reset();
    cancelButton.reset();
    nameBackground.reset();
    categoryBackground.reset();
    categoryDrop.reset();
    categoryLabel.reset();
    nameLabel.reset();
    nameField.reset();
    cablesToggle.reset();
    messageDialog.reset();
}

CabinetMgr* SaveCabinetDialog::GetRack() const
{
    return CabinetMgr::Of (objects);
}

bool SaveCabinetDialog::NameGivesFile (const juce::String& name)
{
    const auto stem = juce::File::createLegalFileName (name).removeCharacters (" \t");
    return stem.isNotEmpty() && ! stem.containsOnly (".");
}

void SaveCabinetDialog::Show (Cabinet* cabinetToSave, juce::Component* owner, juce::Point<int> position)
{
    // The reference turns null if the cabinet is deleted while the dialog is open, which is why
    // Write tests it again.
    cabinet = cabinetToSave;
    // The typed category stays; the list is the catalog's of now.
    const auto typed = categoryDrop->getText();
    // Clearing the list also clears the text, hence the copy taken above and put back below. No
    // notification is sent, since this is not a choice by the user.
    categoryDrop->clear (juce::dontSendNotification);
    // Item ids start at 1 because a ComboBox reserves 0 for "nothing selected".
    int id = 1;
    for (auto& category : listLocalCategories != nullptr ? listLocalCategories() : juce::StringArray())
        categoryDrop->addItem (category, id++);
    categoryDrop->setText (typed, juce::dontSendNotification);

    if (dialogHost == nullptr)
    {
        dialogHost = std::make_unique<SafeDialog> (true, false, false);
        dialogHost->listener = this;
    }
    dialogHost->Show (owner, this, "Save Cabinet", { position.x, position.y, getWidth(), getHeight() + 31 }, "SaveCabinet");
    // The focus is set by a later message, once the window is up, because a component that is not
    // showing cannot take it.
    triggerAsyncUpdate();
}

void SaveCabinetDialog::handleAsyncUpdate()
{
    // The dialog may have been closed again before this update ran.
    if (! isShowing())
        return;
    // A category kept from the last time leaves only the name to enter, so the focus goes there.
    // With an empty category, as on first use, typing starts in the category box.
    if (categoryDrop->getText().isNotEmpty())
    {
        nameField->grabKeyboardFocus();
    }
    else
    {
        categoryDrop->grabKeyboardFocus();
        categoryDrop->showEditor();
    }
}

void SaveCabinetDialog::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
    {
        // With either field empty, Save does nothing and the dialog stays open. The cables toggle
        // also reports here but needs no action, as Write reads its state.
        if (categoryDrop->getText().isNotEmpty() && nameField->getText().isNotEmpty())
            SaveCabinet();
    }
    else if (button == cancelButton.get())
    {
        if (dialogHost != nullptr)
            dialogHost->Close();
    }
}

// Called before each message, because the rack and its window are looked up anew each time.
void SaveCabinetDialog::PlaceMessageDialog()
{
    // Over the host main component when the record names one; the test
    // client has none, and asks over the rack's window.
    if (objects != nullptr && objects->hostInterface != nullptr)
    {
        messageDialog->parentComponent = objects->hostInterface;
        return;
    }
    auto* rack = GetRack();
    messageDialog->parentComponent = rack != nullptr ? rack->getTopLevelComponent() : getTopLevelComponent();
}

void SaveCabinetDialog::SaveCabinet()
{
    const auto name = nameField->getText();
    // The name is checked first, so the search for an existing file below only sees names that can
    // give one.
    if (! NameGivesFile (name))
    {
        PlaceMessageDialog();
        messageDialog->ShowMessage ("badCabinetName", SafeMsgDialog::warningIcon, Translate ("Save Cabinet"),
                                    Translate ("The name \"%s\" gives no file name. Please choose another name.")
                                        .replace ("%s", name),
                                    {}, {});
        return;
    }
    auto* rack = GetRack();
    if (rack != nullptr && rack->GetCatalog().ProductFileExists ("cabinets", name, ".cabinet"))
    {
        PlaceMessageDialog();
        // The method returns without writing; only a Yes, delivered to dialogButtonPressed, goes
        // on to Write.
        messageDialog->AskYesNoCancel ("saveOverExisting", Translate ("Overwrite existing cabinet?"),
                                       Translate ("Would you like to overwrite this saved cabinet?"), {}, {}, {}, {});
        return;
    }
    Write();
}

void SaveCabinetDialog::Write()
{
    // Fetched again rather than passed in, since Write may run long after SaveCabinet, when the
    // overwrite question is answered. The fields are likewise read at that moment. Without a
    // cabinet or a rack there is nothing to write, and the dialog just closes.
    auto* rack = GetRack();
    if (cabinet != nullptr && rack != nullptr)
    {
        if (! rack->SaveCabinetToFile (cabinet.getComponent(), nameField->getText(), categoryDrop->getText(),
                                       cablesToggle->getToggleState()))
        {
            // Nothing was written: the dialog stays with its values.
            juce::Logger::writeToLog ("SaveCabinetDialog: the cabinet " + nameField->getText().quoted()
                                      + " was not saved");
            PlaceMessageDialog();
            messageDialog->ShowMessage ("saveCabinetFailed", SafeMsgDialog::warningIcon, Translate ("Save Cabinet"),
                                        Translate ("The cabinet could not be saved."), {}, {});
            // Leaves before the close below, so the user can change the name or category and try
            // again.
            return;
        }
    }
    if (dialogHost != nullptr)
        dialogHost->Close();
}

bool SaveCabinetDialog::dialogButtonPressed (const juce::String& dialogId, int result)
{
    // Any other answer leaves the save dialog open with its values. The two warning messages
    // report here too, under their own ids, and cause nothing.
    if (dialogId == "saveOverExisting" && result == SafeMsgDialog::resultYes)
        Write();
    return true;
}

bool SaveCabinetDialog::closeButtonPressed (const juce::String& dialogId)
{
    // Both the dialog's own window and its message boxes report here; the id is the one given in
    // Show. Closing a message box counts as Cancel, so closing the overwrite question never
    // overwrites.
    if (dialogId == "SaveCabinet")
        return true;
    return dialogButtonPressed (dialogId, SafeMsgDialog::resultCancel);
}

void SaveCabinetDialog::resized()
{
    // The offsets 72 and 24 and the height 24 repeat the bounds the constructor gives the name
    // field and the category box. If those rows move, the strips must move with them.
    nameBackground->setBounds (-4, 72, getWidth(), 24);
    categoryBackground->setBounds (-4, 24, getWidth(), 24);
}

void SaveCabinetDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
