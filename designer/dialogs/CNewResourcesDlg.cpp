/*
 * Edits a list of resource files in a modal table. The same resources are held twice, as records
 * in workingList and as rows of the table, and a record's id ties the two together. Launch fills
 * both from the module's list; AddResourceFile and RemoveResource change both and set modified. OK
 * and Cancel merely end the modal state with 1 or 0, and nothing is written back to the module's
 * list here.
 */
#include "designer/dialogs/CNewResourcesDlg.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/dialogs/ExtraFileRecords.h"
#include "platform/PlatformFolders.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "ui/helpers/MessageBoxes.h"

namespace EFR = ExtraFileRecords;

CNewResourcesDlg::CNewResourcesDlg()
{
    table = std::make_unique<CIxoTableListBox>();
    table->setName ("resource table");
    table->setBounds (24, 22, 500, 379);
    addAndMakeVisible (*table);

    // Each entry points to the member that will own its button, so the loop can create all four
    // the same way and store them in place.
    struct { std::unique_ptr<juce::TextButton>* button; const char* name; const char* text; juce::Rectangle<int> bounds; } buttons[] = {
        { &newButton, "new button", "+", { 547, 82, 26, 24 } },
        { &okButton, "ok button", "rezdlg.ok", { 289, 424, 100, 24 } },
        { &cancelButton, "cancel button", "rezdlg.cancel", { 415, 424, 100, 24 } },
        { &deleteButton, "delete button", "-", { 547, 129, 26, 24 } },
    };
    for (auto& b : buttons)
        *b.button = DialogControls::AddTextButton (*this, this, b.name, Translate (b.text), b.bounds);

    setSize (600, 400);
    const int outline = table->getOutlineThickness();
    // The name column takes what the two 100 wide columns leave inside the outline: with an
    // outline of 1 that is 500 - 2 - 200 = 298. The ids 1, 2 and 3 are the ones ShowRecord writes
    // its cells by.
    table->AddColumn ("Name", 1, table->getWidth() - 2 * outline - 200, 100, CIxoTableListBox::TextColumn);
    table->AddColumn ("Type", 2, 100, 50, CIxoTableListBox::TextColumn);
    table->AddColumn ("Size", 3, 100, 50, CIxoTableListBox::TextColumn);
    // The table got its bounds before it had columns, so its layout is run once more.
    table->resized();
}

// Takes the window down first, then tells the listeners, the last added first. Listeners are held
// as plain pointers and must still be alive here. okPressed covers the object's whole life: Launch
// resets modified but not this flag.
CNewResourcesDlg::~CNewResourcesDlg()
{
    if (auto* w = window.getComponent())
        delete w;
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->ResourcesDialogDestroyed (this, okPressed);
}

// Any type other than 1 and 5 reads as binary, including the 0 that a record without a type
// yields.
juce::String CNewResourcesDlg::TypeText (int resourceType)
{
    return Translate (resourceType == 1 ? "rez.Image" : resourceType == 5 ? "rez.Audio" : "rez.Binary");
}

// Adds a row under the record's id, which is how RemoveResource finds it again, and fills the
// cells by the row index. It leaves workingList alone, so Launch can call it while walking that
// list.
void CNewResourcesDlg::ShowRecord (const juce::ValueTree& record)
{
    const int row = table->AddRow (EFR::IdOf (record));
    table->updateContent();
    table->FitColumnsToWidth();
    table->model.SetCellText (row, 1, record[EFR::fileName].toString());
    table->model.SetCellText (row, 3, record[EFR::size].toString());
    table->model.SetCellText (row, 2, TypeText ((int) record[EFR::resourceType]));
    table->repaint();
}

void CNewResourcesDlg::Launch (const juce::Uuid& dialogId, CModalKnowAbouter::Listener* listener,
                               const juce::ValueTree& moduleList, juce::UndoManager*, const juce::String& title,
                               const juce::String& patterns)
{
    JUCE_ASSERT_MESSAGE_THREAD
    modified = false;
    // A deep copy shares nothing with the module's tree, so Cancel has nothing to take back and
    // the undo manager goes unused.
    workingList = moduleList.createCopy();
    chooserTitle = title;
    filePatterns = patterns;

    // The object is reused, so rows and selection of an earlier opening must go before the new
    // list is shown.
    table->model.ClearRows();
    table->deselectAllRows();
    table->updateContent();
    for (const auto& record : workingList)
        ShowRecord (record);

    auto& lookAndFeel = getLookAndFeel();
    table->setColour (0x100b800, lookAndFeel.isColourSpecified (0x103e805) ? lookAndFeel.findColour (0x103e805)
                                                                           : juce::Colour (0xff363636));
    // The table's left and top margins are repeated at the right and bottom: 573 + 24 = 597 wide
    // and 448 + 22 = 470 high.
    setSize (newButton->getRight() + table->getX(), okButton->getBottom() + table->getY());
    window = LaunchModalDialog (Translate ("extraRezDlg"), this, nullptr, listener, dialogId);
}

void CNewResourcesDlg::AddResourceFile (const juce::String& path)
{
    // Tested before the File is built, because juce::File asserts on a relative path. An empty
    // path ends here too.
    if (! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (! file.existsAsFile())
        return;
    const auto name = file.getFileName();

    // Names count as the module counts them: letter case makes another name.
    for (int row = table->model.getNumRows(); --row >= 0;)
    {
        if (table->model.GetCellText (row, 1) != name)
            continue;
        const auto body = Translate ("resource file exists.body").replace ("%FILE_NAME%", name);
        if (! CDesignerPrompts::Get().AskYesNo (Translate ("resource file exists.title"), body))
            return;
        // Removing a row moves the later ones up; as the loop runs from the last row to the first,
        // the rows still to be compared keep their index.
        RemoveResource (table->model.GetRowId (row));
    }

    // A default-constructed juce::Uuid is a new random id, not the null one.
    const juce::Uuid id;
    const int type = EFR::DetectResourceType (file);
    const auto sizeText = EFR::DescribeSize (file.getSize());
    auto record = EFR::MakeRecord (file, id, EFR::ProjectsFolderOf (globalsServer));
    // Size and type must be in the record before ShowRecord, which copies them into the cells as
    // text.
    record.setProperty (EFR::size, sizeText, nullptr);
    record.setProperty (EFR::resourceType, type, nullptr);
    ShowRecord (record);

    workingList.appendChild (record, nullptr);
    modified = true;
    // The folder is remembered at once, so a later Cancel does not undo it.
    if (globalsServer != nullptr)
        globalsServer->SetLastExtraResourcesFolder (file.getParentDirectory().getFullPathName());
}

void CNewResourcesDlg::RemoveResource (const juce::Uuid& id)
{
    for (int i = 0; i < workingList.getNumChildren(); ++i)
    {
        if (EFR::IdOf (workingList.getChild (i)) != id)
            continue;
        // The record goes first, then its row. The method returns straight after, since the
        // removal has shifted the indices the loop counts by. An unknown id gets here never and
        // leaves modified as it was.
        workingList.removeChild (i, nullptr);
        for (int row = 0; row < table->model.getNumRows(); ++row)
            if (table->model.GetRowId (row) == id)
            {
                table->model.RemoveRow (row);
                break;
            }
        table->updateContent();
        table->FitColumnsToWidth();
        modified = true;
        return;
    }
}

void CNewResourcesDlg::buttonClicked (juce::Button* button)
{
    if (button == okButton.get() || button == cancelButton.get())
    {
        auto* w = window.getComponent();
        if (w == nullptr)
            return;
        // Set before the modal state ends, so the flag is in place by the time anyone is told.
        if (button == okButton.get())
            okPressed = true;
        w->exitModalState (button == okButton.get() ? 1 : 0);
    }
    else if (button == newButton.get())
    {
        const auto start = EFR::ChooserStartFolder (globalsServer != nullptr ? globalsServer->GetLastExtraResourcesFolder()
                                                                             : juce::String(), globalsServer);
        // Every chosen file goes through the same checks, so declining to replace one name skips
        // that file and goes on with the next.
        for (const auto& file : CDesignerPrompts::Get().ChooseFilesToOpen (chooserTitle, start, filePatterns))
            if (file.existsAsFile())
                AddResourceFile (file.getFullPathName());
    }
    else if (button == deleteButton.get())
    {
        // A copy of the id, because RemoveResource takes it by reference and may change the
        // table's selection while it works.
        const auto selected = table->model.selectedRowId;
        if (! selected.isNull())
            RemoveResource (selected);
    }
}

void CNewResourcesDlg::paint (juce::Graphics& g)
{
    // The dark ground first, under a look-and-feel colour that may let it through.
    g.fillAll (juce::Colour (0xff282828));
    auto& lookAndFeel = getLookAndFeel();
    g.fillAll (lookAndFeel.isColourSpecified (0x103e800) ? lookAndFeel.findColour (0x103e800) : juce::Colour (0xff282828));
}
