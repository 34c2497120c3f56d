/*
 * Keeps one picture's bytes, name and size in the control tree and shows it through a module
 * resource. SetImageFile writes a new picture as a group of tree changes between two markers;
 * ShowStoredPicture then turns the tree into what the runtime image displays. Loading, undo and
 * redo end in that same method, so the tree must be complete before it runs. The generated Java
 * refers to the picture by the stored name.
 */
#include "designer/controls/CEditableImage.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/PlatformFolders.h"
#include "platform/TranslationTable.h"
#include "platform/PictureTrial.h"

namespace PK = PictureKeys;

namespace
{
    const char* const imageSetImageTag = "image set image";
}

CEditableImage::CEditableImage (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixImage (owner, false),
      CEditableControl (this, server, typeId)
{
    // Both markers start equal, and the ratio of 1.0 fits the 50 by 50 size set below. None of
    // this can be undone, as no undo manager is given.
    auto& tree = GetControlTree();
    tree.setProperty (PK::imageFileName, juce::String(), nullptr);
    tree.setProperty (PK::imageUUID, juce::String(), nullptr);
    tree.setProperty (PK::aspectRatio, 1.0, nullptr);
    tree.setProperty (PK::undoSetImageBegin, 1, nullptr);
    tree.setProperty (PK::undoSetImageEnd, 1, nullptr);
    SetNativeSize (50, 50, nullptr, true);
    setSize (50, 50);
    // Selected and moved like any control, where the runtime image lets
    // clicks through.
    setInterceptsMouseClicks (true, true);
    SyncPropertiesPanelTree();
}

CEditableImage::~CEditableImage()
{
    // The runtime image lets go of its pictures before the holds on their resources are released.
    ClearImages();
    holds.ReleaseAll (GetGlobalsServer());
}

juce::String CEditableImage::GetDisplayName() const
{
    return Translate ("image");
}

juce::Uuid CEditableImage::GetShownResourceId() const
{
    return holds.GetHeld().isEmpty() ? juce::Uuid::null() : holds.GetHeld().getFirst();
}

bool CEditableImage::SetImageFile (const juce::String& path, bool loadContents, bool openTransaction)
{
    // Each check that can refuse the file, decoding included, comes before the first write, so a
    // refusal leaves the old picture and the tree as they were.
    auto* server = GetGlobalsServer();
    // A relative text names no file: it is refused before a file is made of it.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);
    if (! file.existsAsFile())
        return false;
    if (server == nullptr || server->GetResourceManagerShared() == nullptr)
        return false;

    juce::MemoryBlock bytes;
    int w = 0, h = 0;
    if (! file.loadFileAsData (bytes) || ! ControlPictures::Decode (bytes, w, h, path))
    {
        // Kept, such a file would show nothing and be dropped at the next load.
        ControlPictures::WarnNotAPicture (server, path);
        return false;
    }

    auto& tree = GetControlTree();
    // One more than the last marker, so that both marker writes are real changes: a ValueTree
    // records and reports nothing when a property is set to the value it already has. From 1 and
    // 1, the first change makes both 2.
    const int marker = (int) tree[PK::undoSetImageBegin] + 1;
    juce::UndoManager* um = nullptr;
    // Without loadContents, or while undo is suspended, the writes below are not undoable and the
    // markers stay as they are.
    if (loadContents && server->undoSuspendCount <= 0)
        um = server->GetUndoManager (true);
    if (um != nullptr)
    {
        if (openTransaction)
            server->BeginUndoTransaction (MakeUndoTransactionName ("image.setImage"));
        // Has to be the first write of the group. Undo runs the changes backwards, so this one is
        // restored last, when name, bytes and size are already back.
        tree.setProperty (PK::undoSetImageBegin, marker, um);
    }

    // The old picture goes first, so that its own name is free again.
    holds.ReleaseAll (server);
    const auto name = ControlPictures::MakeDistinctResourceName (server, ControlPictures::FileNamePart (path), bytes);
    tree.setProperty (PK::imageFileName, name, um);
    tree.setProperty (PK::imageFullPath, path, um);
    const auto id = ControlPictures::RegisterPicture (server, name, bytes);
    tree.setProperty (PK::imageUUID, id.toString(), um);

    if (loadContents)
    {
        // The bytes must be in the tree before ShowStoredPicture runs, as they are what the
        // picture can be stored from again.
        tree.setProperty (PK::imageBuffer, bytes, um);
        if (w >= 1 && h >= 1)
        {
            // The cast keeps the fraction: 100 by 200 gives 0.5, where whole numbers would give 0.
            tree.setProperty (PK::aspectRatio, (double) w / (double) h, um);
            const auto fitted = ControlPictures::FitIntoModule (server, w, h);
            SetControlSize (fitted.x, fitted.y, um, false);
            setSize (fitted.x, fitted.y);
        }
    }
    if (um != nullptr)
        tree.setProperty (PK::undoSetImageEnd, marker, um);

    SetNativeSize (getWidth(), getHeight(), nullptr, true);
    ShowStoredPicture();
    // Comes after ShowStoredPicture, which takes the control's own hold. Released sooner, the
    // newly registered picture could be left with no holder.
    ControlPictures::ReleasePicture (server, id.toString());
    // The set-up line names the picture: the source pane rewrites it.
    SetSettingChangedPending (true);
    NotifyListenersWithText ("image changed");
    return true;
}

void CEditableImage::PicturesTried()
{
    // Acts only when bytes are stored but nothing is held yet, so a picture already on show is not
    // loaded again.
    if (holds.GetHeld().isEmpty() && GetControlTree()[PK::imageBuffer].isBinaryData())
        ShowStoredPicture();
}

void CEditableImage::ShowStoredPicture()
{
    // Sync decides which resources are held and returns their ids; the runtime image is then
    // emptied and refilled from that list. An empty list leaves it blank.
    const auto shown = holds.Sync (GetGlobalsServer(), { GetControlTree() });
    ClearImages();
    for (auto& id : shown)
        AddImage (id);
    repaint();
}

void CEditableImage::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    CEditableControl::OnControlPropertyChanged (tree, key);
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;
    // The begin marker is the last key an undo restores, the end marker the
    // last a redo applies: the picture is complete again.
    if ((key == PK::undoSetImageBegin && server->IsUndoing()) || (key == PK::undoSetImageEnd && server->IsRedoing()))
    {
        ShowStoredPicture();
        TriggerPropertyPanelRebuild();
    }
}

bool CEditableImage::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    if (! CEditableControl::CopyFromTree (saved, undoManager))
        return false;
    auto& tree = GetControlTree();
    // The id that came with the saved tree is not kept; ShowStoredPicture, further down, works out
    // what to show.
    tree.setProperty (PK::imageUUID, juce::String(), undoManager);

    // A picture not tried yet joins the open's trial: the control shows it
    // once that has answered.
    const PictureTrial::ScopedJoin joined;
    // Null when the property is missing or not binary. The name is then left alone, and the rest
    // still runs.
    const auto* bytes = saved[PK::imageBuffer].getBinaryData();
    int w = 0, h = 0;
    if (bytes != nullptr
        && (ControlPictures::Decode (*bytes, w, h, saved[PK::imageFileName].toString()) || ControlPictures::IsBeingTried (*bytes)))
    {
        // A tree without a name falls back to the file part of its full path. The name may still
        // change, so the tree is given the distinct one, which the Java line will use.
        auto name = saved[PK::imageFileName].toString();
        if (name.isEmpty())
            name = ControlPictures::FileNamePart (saved[PK::imageFullPath].toString());
        // Two pictures of one name but other content keep apart.
        const auto distinct = ControlPictures::MakeDistinctResourceName (GetGlobalsServer(), name, *bytes);
        if (distinct != tree[PK::imageFileName].toString())
            tree.setProperty (PK::imageFileName, distinct, undoManager);
    }
    ShowStoredPicture();
    SetNativeSize (getWidth(), getHeight(), nullptr, false);
    return true;
}

juce::String CEditableImage::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixImage( \"%NAME%\", \"%DISPLAY_NAME%\", this, false );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

int CEditableImage::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;
    // Uses the name from the tree, which SetImageFile also registers the resource under, so the
    // Java line and the resource agree.
    return ControlCodeLines::InsertTagged (*this, *code, lineIndex, imageSetImageTag,
            FillJavaTemplate ("%VARIABLE_NAME%.SetCurrentImage( \"%IMAGE_NAME%\" );",
                              { { "%VARIABLE_NAME%", GetVariableName() },
                                { "%IMAGE_NAME%", GetControlTree()[PK::imageFileName].toString() } }));
}

void CEditableImage::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    RewriteInitCode (code);
}

void CEditableImage::RemoveInitCode (CControlCodeLines* code)
{
    if (code != nullptr)
        ControlCodeLines::RemoveTagged (*this, *code, { imageSetImageTag });
}

void CEditableImage::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);

    auto path = GetPanelValue (PK::imageFullPath);
    auto* chooser = new CImageFileChooserButtonPropertyComponent (
        path, Translate ("props.image"), GetPanelTree()[PK::imageFullPath].toString(),
        GetPanelTree()[PK::imageFileName].toString(), Translate ("dialog.selectImage"), juce::Uuid(),
        Translate ("props.tooltip.image"));
    chooser->AddListener (this);
    // The last folder used may have been removed since, in which case the chooser opens in the
    // pictures folder.
    const juce::File last (GetLastImagesFolder());
    chooser->SetInitialFolder (last.isDirectory() ? last.getFullPathName()
                                                  : PlatformFolders::GetPicturesFolder().getFullPathName());
    components.add (chooser);

    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

void CEditableImage::OnImageFileChosen (const juce::String& path, const juce::Uuid& tag)
{
    juce::ignoreUnused (tag);
    // The result is not looked at: the folder is remembered and the panel rebuilt whether or not
    // the file was taken.
    SetImageFile (path, true, true);
    const auto folder = juce::File (path).getParentDirectory();
    if (folder.isDirectory())
        if (auto* server = GetGlobalsServer())
            server->SetLastImagesFolder (folder.getFullPathName());
    TriggerPropertyPanelRebuild();
}
