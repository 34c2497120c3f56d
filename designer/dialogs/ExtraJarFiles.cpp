/*
 * Lets the user edit a list of files in a modal window without touching the caller's data. Launch
 * copies the caller's ValueTree into workingList and fills the list box from it; after that,
 * adding and deleting change the copy and the list box side by side, matched by record id, and set
 * modified. OK and Cancel do no more than end the modal state with 1 or 0, so whoever launched the
 * window decides what becomes of the copy. The next Launch replaces the copy and resets the flag.
 */
#include "designer/dialogs/ExtraJarFiles.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/dialogs/ExtraFileRecords.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "ui/helpers/MessageBoxes.h"

namespace EFR = ExtraFileRecords;

ExtraJarFiles::ExtraJarFiles()
{
    list = std::make_unique<CIxoListbox> ("JAR Files Listbox");
    list->setBounds (28, 24, 200, 208);
    addAndMakeVisible (*list);

    struct { std::unique_ptr<juce::TextButton>* button; const char* name; const char* text; juce::Rectangle<int> bounds; } buttons[] = {
        { &okButton, "OK Button", "OK", { 24, 256, 104, 24 } },
        { &cancelButton, "Cancel Button", "Cancel", { 176, 256, 104, 24 } },
        { &addButton, "Add Button", "+", { 256, 32, 23, 24 } },
        { &deleteButton, "delete button", "-", { 256, 72, 23, 24 } },
    };
    for (auto& b : buttons)
        *b.button = DialogControls::AddTextButton (*this, this, b.name, Translate (b.text), b.bounds);

    auto& lookAndFeel = getLookAndFeel();
    list->setColour (0x1002800, lookAndFeel.isColourSpecified (0x103e804) ? lookAndFeel.findColour (0x103e804)
                                                                          : juce::Colour (0xff363636));
    setSize (600, 400);
}

ExtraJarFiles::~ExtraJarFiles()
{
    // The SafePointer reads null once the window has been deleted elsewhere, so the same window is
    // not deleted twice.
    if (auto* w = window.getComponent())
        delete w;
}

void ExtraJarFiles::Launch (const juce::ValueTree& moduleList, const juce::Uuid& dialogId,
                            CModalKnowAbouter::Listener* listener, const juce::String& title,
                            const juce::String& patterns, const juce::String& chooser, const juce::String& folder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    filePatterns = patterns;
    chooserTitle = chooser;
    initialFolder = folder;
    modified = false;

    // The list's left and top margins are repeated at the right and the bottom: 256 + 23 + 28 =
    // 307 wide and 256 + 24 + 24 = 304 high.
    setSize (addButton->getRight() + list->getX(), okButton->getBottom() + list->getY());
    workingList = moduleList.createCopy();

    list->ClearItems();
    for (const auto& record : workingList)
    {
        const auto name = record[EFR::fileName].toString();
        // A record without a file name gets no row but stays in workingList, so it is still there
        // when the copy is read back.
        if (name.isNotEmpty())
            list->AddItem (name, EFR::IdOf (record), &record);
    }
    list->UpdateContent();

    window = LaunchModalDialog (title, this, nullptr, listener, dialogId);
}

bool ExtraJarFiles::HasName (const juce::String& name) const
{
    for (const auto& record : workingList)
        if (record[EFR::fileName].toString() == name)
            return true;
    return false;
}

void ExtraJarFiles::AddFiles (const juce::Array<juce::File>& files)
{
    const auto projects = EFR::ProjectsFolderOf (globalsServer);
    for (const auto& file : files)
    {
        // workingList grows inside this loop, so of two files with the same name from different
        // folders only the first is added, even within one call.
        if (! file.existsAsFile() || HasName (file.getFileName()))
            continue;
        const juce::Uuid id;
        auto record = EFR::MakeRecord (file, id, projects);
        list->AddItem (file.getFileName(), id, &record);
        list->UpdateContent();
        modified = true;
        // The last file really added decides the remembered folder; skipped files leave it as it
        // was.
        if (globalsServer != nullptr)
            globalsServer->SetLastJarFilesFolder (file.getParentDirectory().getFullPathName());
        workingList.appendChild (record, nullptr);
    }
}

void ExtraJarFiles::DeleteSelected()
{
    const int row = list->getSelectedRow();
    if (row < 0)
        return;
    const auto id = list->GetItemId (row);
    // Counting down keeps the indices still to be visited valid after a child is removed.
    for (int i = workingList.getNumChildren(); --i >= 0;)
    {
        if (EFR::IdOf (workingList.getChild (i)) != id)
            continue;
        workingList.removeChild (i, nullptr);
        list->RemoveItem (id);
        modified = true;
    }
    list->UpdateContent();
}

void ExtraJarFiles::buttonClicked (juce::Button* button)
{
    if (button == okButton.get() || button == cancelButton.get())
    {
        if (auto* w = window.getComponent())
            w->exitModalState (button == okButton.get() ? 1 : 0);
    }
    else if (button == addButton.get())
    {
        AddFiles (CDesignerPrompts::Get().ChooseFilesToOpen (chooserTitle, EFR::ChooserStartFolder (initialFolder, globalsServer), filePatterns));
    }
    else if (button == deleteButton.get())
    {
        DeleteSelected();
    }
}

void ExtraJarFiles::paint (juce::Graphics& g)
{
    auto& lookAndFeel = getLookAndFeel();
    g.fillAll (lookAndFeel.isColourSpecified (0x103e800) ? lookAndFeel.findColour (0x103e800) : juce::Colour (0xff282828));
}
