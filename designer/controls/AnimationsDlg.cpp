#include "designer/controls/AnimationsDlg.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/ControlPictures.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/helpers/MessageBoxes.h"

namespace AnimationsDlgParts
{
    enum RowMenuItem { moveUp = 1, moveDown = 2, deleteRow = 3 };

    juce::Colour LookAndFeelColour (juce::Component& c, int id, juce::uint32 fallback)
    {
        auto& lookAndFeel = c.getLookAndFeel();
        return lookAndFeel.isColourSpecified (id) ? lookAndFeel.findColour (id) : juce::Colour (fallback);
    }
}

namespace ADP = AnimationsDlgParts;
namespace PK = PictureKeys;

AnimationsDlg::AnimationsDlg()
{
    addButton = std::make_unique<juce::TextButton> ("Add Button");
    addButton->setButtonText (Translate ("+"));
    addButton->setBounds (256, 48, 23, 24);
    addButton->addListener (this);
    addAndMakeVisible (*addButton);

    list = std::make_unique<CIxoListbox> ("Image Files Listbox");
    list->setBounds (40, 40, 200, 208);
    list->setColour (0x1002800, ADP::LookAndFeelColour (*this, 0x103e804, 0xff363636));
    list->AddListener (this);
    addAndMakeVisible (*list);

    deleteButton = std::make_unique<juce::TextButton> ("delete button");
    deleteButton->setButtonText (Translate ("-"));
    deleteButton->setBounds (256, 88, 23, 24);
    deleteButton->addListener (this);
    addAndMakeVisible (*deleteButton);

    setSize (600, 400);
}

AnimationsDlg::~AnimationsDlg()
{
    if (auto* w = window.getComponent())
        delete w;
    list->RemoveListener (this);
}

void AnimationsDlg::Launch (const juce::ValueTree& frames, const juce::Uuid& dialogId,
                            CModalKnowAbouter::Listener* listener, const juce::String& title,
                            const juce::String& patterns, const juce::String& fileChooserTitle,
                            const juce::String& folder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    filePatterns = patterns;
    chooserTitle = fileChooserTitle;
    initialFolder = folder;
    modified = false;

    setSize (addButton->getRight() + list->getX(), list->getHeight() + 2 * list->getY());
    workingList = frames.isValid() ? frames.createCopy() : juce::ValueTree ("animation files");

    list->ClearItems();
    for (auto frame : workingList)
    {
        const auto name = frame[PK::imageFileName].toString();
        if (name.isNotEmpty())
            list->AddItem (name, juce::Uuid (frame[PK::imageUUID].toString()), &frame);
    }
    list->UpdateContent();
    if (auto* model = list->GetModel())
        model->dragReorder = true;

    window = LaunchModalDialog (title, this, nullptr, listener, dialogId);
}

juce::ValueTree AnimationsDlg::MakeFrame (const juce::File& file)
{
    juce::MemoryBlock bytes;
    int width = 0, height = 0;
    const bool decoded = file.loadFileAsData (bytes) && ControlPictures::Decode (bytes, width, height, file.getFullPathName());

    // Same-named files of different folders are different pictures: each
    // takes a name of its own, and only the same content shares a resource.
    auto name = ControlPictures::FileNamePart (file.getFullPathName());
    juce::Uuid id;
    auto* server = globalsServer;
    auto* store = server != nullptr ? server->GetResourceManagerShared() : nullptr;
    if (decoded)
    {
        name = ControlPictures::MakeDistinctResourceName (server, name, bytes);
        const auto known = server != nullptr ? server->GetResourceIdByName (name) : juce::Uuid::null();
        if (! known.isNull() && store != nullptr && store->FindResource (known, false) != nullptr)
        {
            id = known;
        }
        else if (store != nullptr)
        {
            id = ControlPictures::RegisterPicture (server, name, bytes);
            addedPictures.add (id);
        }
    }
    else if (server != nullptr)
    {
        const auto known = server->GetResourceIdByName (name);
        if (! known.isNull())
            id = known;
        else
            server->RegisterResource (id.toString(), name, "image");
    }

    juce::ValueTree frame { juce::Identifier (id.toString()) };
    frame.setProperty (PK::imageUUID, id.toString(), nullptr);
    frame.setProperty (PK::imageFullPath, file.getFullPathName(), nullptr);
    frame.setProperty (PK::imageFileName, name, nullptr);
    if (decoded)
    {
        frame.setProperty (PK::aspectRatio, height < 1 ? 1.0 : (double) width / (double) height, nullptr);
        frame.setProperty (PK::imageBuffer, bytes, nullptr);
    }
    return frame;
}

void AnimationsDlg::AddFiles (const juce::Array<juce::File>& files)
{
    for (auto& file : files)
    {
        if (! file.existsAsFile())
            continue;
        auto frame = MakeFrame (file);
        workingList.appendChild (frame, nullptr);
        list->AddItem (frame[PK::imageFileName].toString(), juce::Uuid (frame[PK::imageUUID].toString()), &frame);
        list->UpdateContent();
        modified = true;
    }
}

void AnimationsDlg::DeleteSelectedFrame()
{
    const int row = list->getSelectedRow (0);
    if (row < 0)
        return;
    // Only the deleted frame leaves the list: a frame without a file name has
    // no row, and a rebuild from the rows would drop it as well.
    const auto id = list->GetItemId (row);
    for (int i = 0; i < workingList.getNumChildren(); ++i)
        if (juce::Uuid (workingList.getChild (i)[PK::imageUUID].toString()) == id)
        {
            workingList.removeChild (i, nullptr);
            break;
        }
    list->RemoveItem (id);
    modified = true;
}

void AnimationsDlg::ShowRowMenu (int row)
{
    auto* model = list->GetModel();
    if (model == nullptr || model->getNumRows() <= 1 || row < 0 || row >= model->getNumRows()
        || list->GetItemId (row).isNull())
        return;

    juce::PopupMenu menu;
    if (row > 0)
        menu.addItem (ADP::moveUp, Translate ("anim_popup:move up"));
    if (row < model->getNumRows() - 1)
        menu.addItem (ADP::moveDown, Translate ("anim_popup:move down"));
    menu.addItem (ADP::deleteRow, Translate ("anim_popup:delete"));

    // The menu stands by the row clicked, not below the whole list.
    switch (CDesignerPrompts::Get().ShowMenu (menu, list->getComponentForRowNumber (row)))
    {
        case ADP::moveUp:    list->MoveItem (row, -1); break;
        case ADP::moveDown:  list->MoveItem (row, 1); break;
        case ADP::deleteRow: list->RemoveItem (list->GetItemId (row)); break;
        default:             return;
    }
    modified = true;
    RebuildWorkingList();
}

void AnimationsDlg::RebuildWorkingList()
{
    juce::ValueTree rebuilt (workingList.getType());
    if (auto* model = list->GetModel())
        for (int row = 0; row < model->getNumRows(); ++row)
        {
            auto record = model->GetItemTree (row);
            if (record.isValid())
                rebuilt.appendChild (record.createCopy(), nullptr);
        }
    workingList = rebuilt;
}

void AnimationsDlg::ReleaseAddedPictures()
{
    for (auto& id : addedPictures)
        ControlPictures::ReleasePicture (globalsServer, id.toString());
    addedPictures.clear();
}

void AnimationsDlg::ListboxItemClicked (CIxoListbox*, int row, const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        ShowRowMenu (row);
}

void AnimationsDlg::ListboxItemMoved (int, int)
{
    RebuildWorkingList();
    modified = true;
}

void AnimationsDlg::buttonClicked (juce::Button* button)
{
    if (button == addButton.get())
    {
        const juce::File start (juce::File::isAbsolutePath (initialFolder) ? initialFolder : juce::String());
        AddFiles (CDesignerPrompts::Get().ChooseFilesToOpen (chooserTitle, start, filePatterns));
    }
    else if (button == deleteButton.get())
    {
        DeleteSelectedFrame();
    }
}

void AnimationsDlg::paint (juce::Graphics& g)
{
    g.fillAll (ADP::LookAndFeelColour (*this, 0x103e800, 0xff282828));
}
