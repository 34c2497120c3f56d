/*
 * Runs the save dialog against a real rack, catalog and window, and checks the files and records
 * it leaves. The fixture joins the rack to the catalog through a small adapter, so a save goes
 * from the dialog through the rack to SaveLocalProduct. Tests open the dialog with ShowForCabinet,
 * fill in its fields, then save by button, by key or by calling SaveCabinet. Buttons and message
 * dialogs work through the message loop, so their effects are awaited with PumpUntil.
 */
#include "SaveCabinetDialogFixture.h"
#include "librarybrowser/SaveCabinetDialog.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "SaveCabinetDialogKeys.h"

namespace
{
juce::MemoryBlock SavedBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// The catalog's local products as the rack reaches them.
struct LocalProductsRackCatalog : public RackCatalog
{
    explicit LocalProductsRackCatalog (Catalog& c) : catalog (c) {}
    // Both lookups report nothing found; the save and the check for an existing name are what
    // reach the catalog.
    bool FindProductByFullyQualifiedPackage (const juce::String&, TRackProduct&) const override { return false; }
    bool FindProductByID (const juce::String&, TRackProduct&) const override { return false; }
    juce::String SaveLocalProduct (const juce::String& type, const juce::String& name, const juce::String& category,
                                   const juce::MemoryBlock& data, const juce::Image& image, const juce::String& extension) override
    {
        return catalog.SaveLocalProduct (type, name, category, data, image, extension);
    }
    bool ProductFileExists (const juce::String& type, const juce::String& name, const juce::String& extension) override
    {
        return catalog.ProductFileExists (type, name, extension);
    }
    // Held by reference, so the adapter must not be called once the base fixture has released the
    // catalog.
    Catalog& catalog;
};

class SaveCabinetDialogTest : public DialogWindowFixture
{
protected:
    void SetUp() override
    {
        DialogWindowFixture::SetUp();
        rack = std::make_unique<CabinetMgr> (&record);
        // The record is completed before the dialog is built from it, as the dialog is given
        // nothing else.
        record.cabinetManager = rack.get();
        rackCatalog = std::make_unique<LocalProductsRackCatalog> (*catalog);
        rack->SetCatalog (rackCatalog.get());
        window.addAndMakeVisible (rack.get());
        rack->setBounds (window.getLocalBounds());
        cabinet = rack->AddCabinet (-1, false);
        // The saved cabinet holds one module, so it is not empty.
        cabinet->AddModule (new Module (&record), 0, true);
        dialog = std::make_unique<SaveCabinetDialog> (&record);
        // Passed as a function, so the dialog can read the categories afresh and see one that an
        // earlier save added.
        dialog->listLocalCategories = [this] { return catalog->GetLocalCategories(); };
    }

    void TearDown() override
    {
        // Goes in reverse order of SetUp: the dialog first, then the rack, which lets go of the
        // adapter before it is destroyed, and last the window and catalog of the base fixture.
        dialog.reset();
        rack->SetCatalog (nullptr);
        rack.reset();
        DialogWindowFixture::TearDown();
    }

    // Searches subfolders too, so a file counts wherever it was saved below the cabinets folder.
    juce::Array<juce::File> SavedFiles() const
    {
        return root.getChildFile ("config").getChildFile ("Ombrix Trellane").getChildFile ("cabinets")
            .findChildFiles (juce::File::findFiles, true);
    }

    void ShowForCabinet()
    {
        dialog->Show (cabinet, rack.get(), cabinet->getPosition() + juce::Point<int> (20, 0));
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetHostDialog()->IsOpen(); }, 2000));
    }

    // The host dialog can be null, so that case counts as closed.
    bool Open() const { return dialog->GetHostDialog() != nullptr && dialog->GetHostDialog()->IsOpen(); }

    // triggerClick just posts the click, so the message loop has to run before a test can see its
    // effect.
    void Click (juce::Button& button) { button.triggerClick(); TestSupport::PumpUntil ([&] { return ! button.isDown(); }, 500); }

    // The answer button of the message dialog that gives this result.
    void Answer (int result)
    {
        auto* question = dialog->GetMessageDialog();
        // The question opens through the message loop, so its buttons are searched once it is
        // showing.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return question->IsShowing(); }, 2000));
        juce::Button* chosen = nullptr;
        // A button's component id holds its result as a number, which finds the answer without
        // relying on its label.
        for (auto* button : question->buttons)
            if (button->getComponentID().getIntValue() == result)
                chosen = button;
        ASSERT_NE (chosen, nullptr);
        chosen->triggerClick();
        // Waits for the question to close, so the caller sees the dialog after the answer was
        // handled.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! question->IsShowing(); }, 2000));
    }

    // Declared before the rack and the dialog, which both keep a pointer to it, so it is destroyed
    // after them.
    OmbrixObjects record;
    std::unique_ptr<CabinetMgr> rack;
    std::unique_ptr<LocalProductsRackCatalog> rackCatalog;
    Cabinet* cabinet = nullptr;
    std::unique_ptr<SaveCabinetDialog> dialog;
};
}

// The first show: no local categories ("(no choices)"), the cables switch
// on, the category box takes the focus; Save with either field empty does
// nothing; a typed category and name save a local product and close.
TEST_F (SaveCabinetDialogTest, FirstSaveWritesALocalProductAndCloses)
{
    ShowForCabinet();
    EXPECT_EQ (dialog->GetHostDialog()->title, "Save Cabinet");
    EXPECT_EQ (dialog->GetHostDialog()->dialogId, "SaveCabinet");
    EXPECT_EQ (dialog->getWidth(), 315);
    EXPECT_EQ (dialog->getHeight(), 180);
    EXPECT_EQ (dialog->categoryDrop->getNumItems(), 0);
    EXPECT_EQ (dialog->categoryDrop->getTextWhenNoChoicesAvailable(), "(no choices)");
    EXPECT_TRUE (dialog->cablesToggle->getToggleState());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog->categoryDrop->hasKeyboardFocus (true); }, 2000));
    // The category's text is open for typing.
    juce::Label* categoryText = nullptr;
    // A JUCE combo box keeps its text in a child label, and that label tells whether the text is
    // being edited.
    for (auto* child : dialog->categoryDrop->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            categoryText = label;
    ASSERT_NE (categoryText, nullptr);
    EXPECT_TRUE (categoryText->isBeingEdited());

    // A name without a category saves nothing, nor a category without a name.
    dialog->nameField->setText ("Sub Rack");
    // The category is still empty here, so the dialog stays open and no file appears.
    Click (*dialog->saveButton);
    EXPECT_TRUE (Open());
    EXPECT_TRUE (SavedFiles().isEmpty());
    dialog->nameField->clear();
    // Now the reverse case, a category with the name cleared.
    dialog->categoryDrop->setText ("Basses", juce::dontSendNotification);
    Click (*dialog->saveButton);
    EXPECT_TRUE (Open());
    EXPECT_TRUE (SavedFiles().isEmpty());

    dialog->nameField->setText ("Sub Rack");
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "save-cabinet-dialog.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    Click (*dialog->saveButton);
    // Closing follows the posted click, so it is awaited before the files are counted.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Open(); }, 2000));
    ASSERT_EQ (SavedFiles().size(), 1);
    EXPECT_EQ (SavedFiles()[0].getFileName(), "Sub Rack.cabinet");
    EXPECT_TRUE (catalog->GetLocalCategories().contains ("Basses"));

    // The next show keeps the values, lists the category and puts the focus
    // into the name field.
    ShowForCabinet();
    EXPECT_EQ (dialog->nameField->getText(), "Sub Rack");
    EXPECT_EQ (dialog->categoryDrop->getText(), "Basses");
    ASSERT_EQ (dialog->categoryDrop->getNumItems(), 1);
    EXPECT_EQ (dialog->categoryDrop->getItemText (0), "Basses");
    // JUCE uses item id 0 for no selection, so the list starts at 1.
    EXPECT_EQ (dialog->categoryDrop->getItemId (0), 1);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog->nameField->hasKeyboardFocus (true); }, 2000));

    // Cancel closes it without saving.
    Click (*dialog->cancelButton);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Open(); }, 2000));
    // The count is still the one file from the first save.
    EXPECT_EQ (SavedFiles().size(), 1);
}

// Saving again under the name asks, whatever the category, over the rack's
// window: "No" and "Cancel" keep everything; "Yes" replaces the file and its
// record gets a new id. The cables switch keeps the user's choice.
TEST_F (SaveCabinetDialogTest, TheOverwriteQuestionGoesByNameAlone)
{
    ShowForCabinet();
    dialog->categoryDrop->setText ("Basses", juce::dontSendNotification);
    dialog->nameField->setText ("Sub Rack");
    dialog->cablesToggle->setToggleState (false, juce::sendNotificationSync);
    // Called directly, the save is finished on return, so the check below needs no pumping.
    dialog->SaveCabinet();
    ASSERT_FALSE (Open());
    // Kept as the reference for whether a later answer touched the file.
    const auto firstBytes = SavedBytes (SavedFiles()[0]);

    ShowForCabinet();
    EXPECT_FALSE (dialog->cablesToggle->getToggleState());
    // The category changes and the name stays, so a question that appears can only be due to the
    // name.
    dialog->categoryDrop->setText ("Leads", juce::dontSendNotification);
    // Both refusals go through the same steps: the dialog stays open, the name is kept and the
    // file has the same bytes.
    for (int answer : { SafeMsgDialog::resultNo, SafeMsgDialog::resultCancel })
    {
        Click (*dialog->saveButton);
        auto* question = dialog->GetMessageDialog();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return question->IsShowing(); }, 2000));
        EXPECT_EQ (question->GetWindow()->dialogId, "saveOverExisting");
        EXPECT_EQ (question->GetWindow()->title, "Overwrite existing cabinet?");
        // The record has no host component at this point, so the question is placed over the
        // window that holds the rack.
        EXPECT_EQ (question->parentComponent, rack->getTopLevelComponent());
        if (answer == SafeMsgDialog::resultNo)
            TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "save-cabinet-overwrite.png",
                                          window.createComponentSnapshot (window.getLocalBounds()));
        Answer (answer);
        EXPECT_TRUE (Open());
        EXPECT_EQ (dialog->nameField->getText(), "Sub Rack");
        EXPECT_EQ (SavedBytes (SavedFiles()[0]), firstBytes);
    }

    Click (*dialog->saveButton);
    Answer (SafeMsgDialog::resultYes);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Open(); }, 2000));
    ASSERT_EQ (SavedFiles().size(), 1);
    // The bytes must differ after "Yes", which shows that the file was written again and not just
    // left in place.
    EXPECT_NE (SavedBytes (SavedFiles()[0]), firstBytes);
    CatalogFilter filter;
    filter.bCheckLocal = filter.bLocal = true;
    juce::Array<CatalogProduct> locals;
    catalog->GetProducts (locals, &filter);
    // One local product must remain, so the old record was replaced and not joined by a second,
    // and it has the new category.
    ASSERT_EQ (locals.size(), 1);
    EXPECT_EQ (locals[0].category, "Leads");

    // With a host main component in the record the question is asked over it.
    juce::Component mainComponent;
    window.addAndMakeVisible (mainComponent);
    mainComponent.setBounds (window.getLocalBounds());
    // The record keeps a plain pointer to a local variable, so it has to be cleared before this
    // test ends.
    record.hostInterface = &mainComponent;
    ShowForCabinet();
    Click (*dialog->saveButton);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetMessageDialog()->IsShowing(); }, 2000));
    EXPECT_EQ (dialog->GetMessageDialog()->parentComponent, &mainComponent);
    Answer (SafeMsgDialog::resultCancel);
    record.hostInterface = nullptr;
    // "Cancel" leaves the save dialog open, so it is closed here.
    dialog->GetHostDialog()->Close();
}

// Return typed on the keyboard into the name field acts as Save; with an
// empty name nothing happens.
TEST_F (SaveCabinetDialogTest, ReturnInTheNameFieldSaves)
{
    ShowForCabinet();
    dialog->categoryDrop->setText ("Pads", juce::dontSendNotification);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    // Typed keys go to the window that has the X server's focus, so the native window is focused
    // first and the name field after it.
    ASSERT_TRUE (TypedKeys::FocusWindow (peer->getNativeHandle()));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return peer->isFocused(); }, 3000));
    dialog->nameField->grabKeyboardFocus();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->nameField->hasKeyboardFocus (true); }, 2000));
    auto pressReturn = []
    {
        for (bool down : { true, false })
        {
            TypedKeys::SetReturnDown (down);
            // Waits until JUCE sees the new key state before going on. Without it the release
            // could follow so fast that the press is never noticed.
            TestSupport::PumpUntil ([down] { return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::returnKey) == down; }, 1000);
        }
    };

    // The name is still empty, so Return must neither save nor close the dialog.
    pressReturn();
    EXPECT_TRUE (Open());
    EXPECT_TRUE (SavedFiles().isEmpty());

    dialog->nameField->setText ("Wide Pad");
    pressReturn();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Open(); }, 3000));
    ASSERT_EQ (SavedFiles().size(), 1);
    EXPECT_EQ (SavedFiles()[0].getFileName(), "Wide Pad.cabinet");
}

// Names that would give a hidden file are refused with a message; a write that
// fails (the folder is a file) is reported and the dialog stays; a cabinet
// deleted meanwhile saves nothing and the dialog closes. Legal-name
// replacements (":" and "?") save.
TEST_F (SaveCabinetDialogTest, RefusedNamesAndFailedWritesAreReported)
{
    // "saved" tells whether the name should give a file; the refused names lead to the
    // "badCabinetName" message.
    struct Case { const char* name; bool saved; };
    const Case cases[] = { { "..", false }, { "??", false }, { " . ", false }, { "A:B?", true } };
    for (auto& c : cases)
    {
        // A refused name leaves the dialog open, so the next round shows it again over the same
        // cabinet.
        ShowForCabinet();
        dialog->categoryDrop->setText ("Mine", juce::dontSendNotification);
        dialog->nameField->setText (c.name);
        dialog->SaveCabinet();
        if (c.saved)
        {
            EXPECT_FALSE (Open()) << c.name;
            // A saved name closes the dialog without a message, so there is nothing to answer.
            continue;
        }
        auto* message = dialog->GetMessageDialog();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return message->IsShowing(); }, 2000)) << c.name;
        EXPECT_EQ (message->GetWindow()->dialogId, "badCabinetName");
        Answer (SafeMsgDialog::resultOk);
        EXPECT_TRUE (Open()) << c.name;
    }
    // Of the four names, "A:B?" alone has left a file.
    EXPECT_EQ (SavedFiles().size(), 1);

    // The folder of saved cabinets cannot be made: nothing is written.
    const auto folder = root.getChildFile ("config").getChildFile ("Ombrix Trellane").getChildFile ("cabinets");
    ASSERT_TRUE (folder.deleteRecursively());
    // A plain file now has the folder's name, so the folder cannot be created and the write has to
    // fail.
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    ShowForCabinet();
    dialog->nameField->setText ("Blocked");
    dialog->SaveCabinet();
    auto* message = dialog->GetMessageDialog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return message->IsShowing(); }, 2000));
    EXPECT_EQ (message->GetWindow()->dialogId, "saveCabinetFailed");
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "save-cabinet-failed.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    Answer (SafeMsgDialog::resultOk);
    EXPECT_TRUE (Open());
    // With the obstacle gone a save could succeed again, so the empty result below is due to the
    // removed cabinet.
    ASSERT_TRUE (folder.deleteFile());

    // The cabinet goes while the dialog is open.
    dialog->nameField->setText ("Gone");
    // The dialog was shown for this cabinet and has to notice that it is gone. The test does not
    // use its own pointer after this.
    rack->RemoveCabinet (cabinet, true, false);
    dialog->SaveCabinet();
    EXPECT_FALSE (Open());
    EXPECT_TRUE (SavedFiles().isEmpty());
}
