/*
 * Keeps an animation's pictures as child trees of the control's tree and shows the first of them
 * in the designer. Dropped files, the frames dialog and a loaded tree change that list and then
 * call RefreshFirstFrame, which brings the picture holds, the image on show, the property panel
 * and the set-up code into line with it. Undo and redo change the tree directly, so the tree
 * callbacks note the touch for a later reload. The set-up code is one tagged block, found again by
 * its first and last tag.
 */
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"
#include "platform/PictureTrial.h"

namespace AnimationKeys
{
    const juce::Identifier msPerFrame ("ms per frame");
    const juce::Identifier autoPlay ("auto play");
    const juce::Identifier playInLoop ("play in loop");
    const juce::Identifier imagesSubTree ("imagesSubTree");
}

namespace AK = AnimationKeys;
namespace PK = PictureKeys;

namespace
{
    // These two tags bound the set-up block: InsertInitCode puts them on its first and last line,
    // and RemoveInitCode deletes everything from one to the other.
    const char* const animationStartTag = "animation code start";
    const char* const animationEndTag = "animation code end";

    bool IsFrameRateText (const juce::String& text)
    {
        // Accepts "15" and " 15 "; refuses "", "0", "1.5" and "-3". Zero consists of digits, so it
        // takes the test of the value to refuse it.
        const auto t = text.trim();
        return t.isNotEmpty() && t.containsOnly ("0123456789") && t.getLargeIntValue() > 0;
    }
}

CEditableAnimation::CEditableAnimation (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixImage (owner, true),
      CEditableControl (this, server, typeId)
{
    auto& tree = GetControlTree();
    // The defaults are written without an undo manager, so they do not become steps the author
    // could undo.
    tree.setProperty (AK::msPerFrame, 15, nullptr);
    tree.setProperty (AK::autoPlay, true, nullptr);
    tree.setProperty (AK::playInLoop, true, nullptr);
    tree.appendChild (juce::ValueTree (AK::imagesSubTree), nullptr);
    SetNativeSize (50, 50, nullptr, true);
    setSize (50, 50);
    setInterceptsMouseClicks (true, true);
    SyncPropertiesPanelTree();
}

CEditableAnimation::~CEditableAnimation()
{
    // The images go before the holds on the pictures behind them are given up.
    ClearImages();
    holds.ReleaseAll (GetGlobalsServer());
}

juce::String CEditableAnimation::GetDisplayName() const
{
    return Translate ("animation");
}

juce::Uuid CEditableAnimation::GetShownResourceId() const
{
    // The first held picture stands for the whole animation; with none held the id is null.
    return holds.GetHeld().isEmpty() ? juce::Uuid::null() : holds.GetHeld().getFirst();
}

//==============================================================================
void CEditableAnimation::AddDroppedImage (const juce::StringArray& paths)
{
    auto* server = GetGlobalsServer();
    auto* um = server != nullptr ? server->GetUndoManager (true) : nullptr;
    auto frames = GetFrames();

    for (auto& path : paths)
    {
        const juce::File file (path);
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! file.existsAsFile())
            continue;
        juce::MemoryBlock bytes;
        int w = 0, h = 0;
        // A file that cannot be read or decoded is reported and skipped; the files after it are
        // still added.
        if (! file.loadFileAsData (bytes) || ! ControlPictures::Decode (bytes, w, h, path))
        {
            ControlPictures::WarnNotAPicture (server, path);
            continue;
        }

        const juce::Uuid id;
        juce::ValueTree frame { juce::Identifier (id.toString()) };
        frames.appendChild (frame, um);
        // The begin marker is written before the frame's other properties and the end marker after
        // them. Undo runs backwards, so the begin marker is the last property it takes back, while
        // redo reaches the end marker last; valueTreePropertyChanged refreshes at just those
        // points. The counter makes each value new, since setting an equal value would send no
        // change.
        frame.setProperty (PK::undoSetImageBegin, ++markerCounter, um);
        // Asked after appending: index 0 means the list was empty, and then this picture also sets
        // the control's size.
        SetFramePicture (frame, path, bytes, w, h, frames.indexOf (frame) == 0, um);
    }
    RefreshFirstFrame();
}

void CEditableAnimation::SetFramePicture (juce::ValueTree frame, const juce::String& path, const juce::MemoryBlock& bytes,
                                          int w, int h, bool isFirst, juce::UndoManager* um)
{
    auto* server = GetGlobalsServer();
    const auto name = ControlPictures::MakeDistinctResourceName (server, ControlPictures::FileNamePart (path), bytes);
    frame.setProperty (PK::imageFullPath, path, um);
    frame.setProperty (PK::imageFileName, name, um);
    const auto id = ControlPictures::RegisterPicture (server, name, bytes);
    frame.setProperty (PK::imageUUID, id.toString(), um);
    frame.setProperty (PK::imageBuffer, bytes, um);

    double aspect = h > 0 ? (double) w / (double) h : 1.0;
    // The first frame's ratio is taken again from the fitted whole-number size. A 301 x 100
    // picture has 3.01; if it is fitted to 150 x 50, 3.0 is stored. Later frames keep the ratio of
    // their own pixels and leave the control's size alone.
    if (isFirst && w > 0 && h > 0)
    {
        const auto fitted = ControlPictures::FitIntoModule (server, w, h);
        SetControlSize (fitted.x, fitted.y, um, false);
        setSize (fitted.x, fitted.y);
        SetNativeSize (fitted.x, fitted.y, nullptr, true);
        aspect = fitted.y < 1 ? 1.0 : (double) fitted.x / (double) fitted.y;
    }
    frame.setProperty (PK::aspectRatio, aspect, um);
    frame.setProperty (PK::undoSetImageEnd, ++markerCounter, um);

    // Held from here on by the refresh that follows.
    holds.Sync (server, FrameList());
    // Balances RegisterPicture above. It must follow Sync, which takes the frame's own hold; the
    // other way round the picture could lose its last hold in between.
    ControlPictures::ReleasePicture (server, id.toString());
}

// Appends copies of the source's usable frames to this control's list. The source must not be that
// list itself, because the callers empty it first.
void CEditableAnimation::AppendFramesFrom (const juce::ValueTree& source, juce::UndoManager* um)
{
    auto* server = GetGlobalsServer();
    auto frames = GetFrames();
    for (auto original : source)
    {
        const auto* bytes = original[PK::imageBuffer].getBinaryData();
        int w = 0, h = 0;
        // A frame still being tried is kept: it shows once its trial answers.
        if (bytes == nullptr
            || ! (ControlPictures::Decode (*bytes, w, h, original[PK::imageFileName].toString()) || ControlPictures::IsBeingTried (*bytes)))
            continue;
        // A tree can have only one parent, so a copy is appended and the source stays whole. The
        // name is settled without undo while the copy is still loose; the append is the step that
        // undo takes back.
        auto frame = original.createCopy();
        auto name = frame[PK::imageFileName].toString();
        if (name.isEmpty())
            name = ControlPictures::FileNamePart (frame[PK::imageFullPath].toString());
        frame.setProperty (PK::imageFileName, ControlPictures::MakeDistinctResourceName (server, name, *bytes), nullptr);
        frames.appendChild (frame, um);
        // Registered before the next frame asks for its name.
        holds.Sync (server, FrameList());
    }
}

void CEditableAnimation::ApplyEditedFrames (const juce::ValueTree& editedFrames)
{
    auto* server = GetGlobalsServer();
    juce::UndoManager* um = nullptr;
    // Outside any group or suspension the edit begins a transaction of its own, named after the
    // control. Otherwise none is begun here.
    if (server != nullptr && server->undoSuspendCount <= 0 && server->undoGroupCount <= 0)
    {
        um = server->GetUndoManager (false);
        if (um != nullptr)
            um->beginNewTransaction (Translate ("animation.edit").replace ("%NAME%", GetVariableName()));
    }
    else if (server != nullptr)
    {
        um = server->GetUndoManager (true);
    }

    // Raised while the frames are exchanged, so code that makes the same test as above does not
    // begin a second transaction in the middle. It must be lowered again on the way out.
    if (server != nullptr)
        ++server->undoGroupCount;
    auto frames = GetFrames();
    frames.removeAllChildren (um);
    AppendFramesFrom (editedFrames, um);
    if (server != nullptr)
        --server->undoGroupCount;

    RefreshFirstFrame();
    // A list edited in the frames dialog is a setting change of the control.
    NotifyListenersWithText ("control setting");
}

void CEditableAnimation::PicturesTried()
{
    // The frames their trial refused go, as they would have at the open.
    auto frames = GetFrames();
    bool dropped = false;
    // Counted down, so that removing a frame does not shift those still to be looked at.
    for (int i = frames.getNumChildren(); --i >= 0;)
    {
        const auto frame = frames.getChild (i);
        const auto* bytes = frame[PK::imageBuffer].getBinaryData();
        int w = 0, h = 0;
        if (bytes != nullptr && ! ControlPictures::IsBeingTried (*bytes)
            && ! ControlPictures::Decode (*bytes, w, h, frame[PK::imageFileName].toString()))
        {
            // Removed without undo, so the refusal is not a step the author can take back.
            frames.removeChild (i, nullptr);
            dropped = true;
        }
    }
    if (dropped)
    {
        RefreshFirstFrame();
        return;
    }
    // Nothing was refused, so the list is unchanged: the picture is loaded again without the panel
    // rebuild and the change notices of RefreshFirstFrame.
    const auto shown = holds.Sync (GetGlobalsServer(), FrameList());
    ClearImages();
    if (! shown.isEmpty())
        AddImage (shown.getFirst());
    repaint();
}

// The entries are handles on the frames' own nodes, in list order, not copies.
juce::Array<juce::ValueTree> CEditableAnimation::FrameList()
{
    juce::Array<juce::ValueTree> all;
    for (auto frame : GetFrames())
        all.add (frame);
    return all;
}

void CEditableAnimation::RefreshFirstFrame()
{
    // The whole list goes to the holds, though a single image is put on show. An empty list leaves
    // the control without an image.
    const auto shown = holds.Sync (GetGlobalsServer(), FrameList());

    ClearImages();
    if (! shown.isEmpty())
        AddImage (shown.getFirst());
    repaint();
    TriggerPropertyPanelRebuild();
    // The frames' names are in the set-up lines: the source pane rewrites them.
    SetSettingChangedPending (true);
    NotifyListenersWithText ("image changed");
}

//==============================================================================
// Undo and redo: a touched animation shows its (restored) first frame again
// once the step is complete.

void CEditableAnimation::NoteUndoTouch()
{
    // Ordinary edits call the refresh themselves, so the flag is raised during undo and redo
    // alone.
    if (auto* server = GetGlobalsServer())
        if (server->IsUndoing() || server->IsRedoing())
            reloadPending = true;
}

void CEditableAnimation::ReloadIfTouched()
{
    if (! reloadPending)
        return;
    // Cleared before the refresh, so that a touch noted meanwhile is not lost. Many touches end in
    // one reload here: bringing back three frames gives three child-added calls but sets the same
    // flag.
    reloadPending = false;
    RefreshFirstFrame();
}

void CEditableAnimation::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    CEditableControl::valueTreePropertyChanged (tree, key);
    if (tree.getParent() == GetFrames())
    {
        NoteUndoTouch();
        auto* server = GetGlobalsServer();
        if (server != nullptr && ((key == PK::undoSetImageBegin && server->IsUndoing())
                                  || (key == PK::undoSetImageEnd && server->IsRedoing())))
            RefreshFirstFrame();
    }
}

void CEditableAnimation::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    CEditableControl::valueTreeChildAdded (parent, child);
    NoteUndoTouch();
}

void CEditableAnimation::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    CEditableControl::valueTreeChildRemoved (parent, child, index);
    NoteUndoTouch();
}

void CEditableAnimation::valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex)
{
    CEditableControl::valueTreeChildOrderChanged (parent, oldIndex, newIndex);
    NoteUndoTouch();
}

void CEditableAnimation::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    CEditableControl::OnControlPropertyChanged (tree, key);
    NoteUndoTouch();
}

//==============================================================================
bool CEditableAnimation::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    if (! CEditableControl::CopyFromTree (saved, undoManager))
        return false;
    auto& tree = GetControlTree();
    if (! tree.hasProperty (AK::msPerFrame))
        tree.setProperty (AK::msPerFrame, 15, undoManager);

    auto frames = GetFrames();
    if (! frames.isValid())
    {
        frames = juce::ValueTree (AK::imagesSubTree);
        tree.appendChild (frames, undoManager);
    }
    // Every decodable frame of the source, under a name of its own; frames
    // not tried yet join the open's trial.
    const PictureTrial::ScopedJoin joined;
    frames.removeAllChildren (undoManager);
    AppendFramesFrom (saved.getChildWithName (AK::imagesSubTree).createCopy(), undoManager);

    // A tree that lacks the property at this point gets false, although the constructor starts a
    // new control with true.
    if (! tree.hasProperty (AK::autoPlay))
        tree.setProperty (AK::autoPlay, false, undoManager);
    if (! tree.hasProperty (AK::playInLoop))
        tree.setProperty (AK::playInLoop, true, undoManager);

    RefreshFirstFrame();
    return true;
}

//==============================================================================
juce::String CEditableAnimation::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixImage( \"%NAME%\", \"%DISPLAY_NAME%\", this, true );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

// Writes the first image, the speed, the further images and, with auto play, the start call, and
// returns the line index after them. Whatever the settings, the last line written carries the end
// tag.
int CEditableAnimation::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    const auto frames = GetControlTree().getChildWithName (AK::imagesSubTree);
    const int count = frames.getNumChildren();
    // An animation without frames writes nothing, not even tags, so RemoveInitCode then finds no
    // block of its own.
    if (code == nullptr || lineIndex < 0 || count == 0)
        return lineIndex;

    const auto variable = GetVariableName();
    const auto rate = juce::String (GetControlTree()[AK::msPerFrame].toString().getIntValue());
    const bool autoPlayOn = (bool) GetControlTree()[AK::autoPlay];
    auto imageLine = [&] (const char* lineTemplate, int frame)
    {
        return FillJavaTemplate (lineTemplate, { { "%VARIABLE_NAME%", variable },
                                                 { "%IMAGE_NAME%", frames.getChild (frame)[PK::imageFileName].toString() } });
    };

    int line = ControlCodeLines::InsertTagged (*this, *code, lineIndex, animationStartTag,
                                               imageLine ("%VARIABLE_NAME%.SetCurrentImage( \"%IMAGE_NAME%\" );", 0));
    line = ControlCodeLines::InsertTagged (*this, *code, line, "animation speed",
            FillJavaTemplate ("%VARIABLE_NAME%.SetAnimationSpeed( %milsPerFrame%, %bReset% );",
                              { { "%VARIABLE_NAME%", variable }, { "%milsPerFrame%", rate }, { "%bReset%", "true" } }));
    for (int k = 1; k < count; ++k)
    {
        // Without auto play the last image closes the block. Three frames with auto play give two
        // AddNewImage lines tagged image1 and image2 and then StartAnimation as the end, five
        // lines in all; without it the second AddNewImage has the end tag, four lines in all.
        const auto tag = (k == count - 1 && ! autoPlayOn) ? juce::String (animationEndTag) : "animation image" + juce::String (k);
        line = ControlCodeLines::InsertTagged (*this, *code, line, tag,
                                               imageLine ("%VARIABLE_NAME%.AddNewImage( \"%IMAGE_NAME%\" );", k));
    }
    // One frame without auto play leaves no line that could carry the end tag, so a blank line
    // takes it.
    if (count == 1 && ! autoPlayOn)
    {
        code->InsertBlankLine (line, true, MakeLineProperties (animationEndTag));
        ++line;
    }
    if (autoPlayOn)
        line = ControlCodeLines::InsertTagged (*this, *code, line, animationEndTag,
                FillJavaTemplate ("%VARIABLE_NAME%.StartAnimation( %MODE%, %LOOP%, %RATE%, %START_FRAME% );",
                                  { { "%VARIABLE_NAME%", variable }, { "%MODE%", "OmbrixImage.AnimationMode.Forward" },
                                    { "%LOOP%", (bool) GetControlTree()[AK::playInLoop] ? "true" : "false" },
                                    { "%RATE%", rate }, { "%START_FRAME%", "0" } }));
    return line;
}

void CEditableAnimation::RemoveInitCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    const int start = ControlCodeLines::FindTagged (*this, animationStartTag);
    const int end = ControlCodeLines::FindTagged (*this, animationEndTag);
    if (start < 0 || end < start)
        return;
    // From the bottom up, so the numbers of the lines still to be removed stay right. Anything
    // standing between the two tags goes as well.
    for (int line = end; line >= start; --line)
        code->RemoveLine (line);
}

void CEditableAnimation::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    // The number of lines and the place of the end tag depend on the frames and on auto play, so
    // the block is written anew instead of being patched.
    RewriteInitCode (code);
}

//==============================================================================
void CEditableAnimation::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);

    auto rate = GetPanelValue (AK::msPerFrame);
    auto* rateRow = new CTextPropertyComponent (rate, Translate ("props.frameRate"), 0, 5, "0123456789", false,
                                                Translate ("props.anim.tooltip.frameRate"));
    // Digits alone would still allow "0"; the checker leads to IsInputValid, which refuses it.
    rateRow->SetInputChecker (this, Translate ("badFrameRate.title"), Translate ("badFrameRate.body"),
                              AK::msPerFrame, GetUUID());
    components.add (rateRow);

    auto play = GetPanelValue (AK::autoPlay);
    components.add (new CBooleanPropertyComponent (play, " ", Translate ("props.autoPlay"),
                                                   Translate ("props.tooltip.autoPlay")));

    auto* button = new CNotifierButtonPropertyComponent (Translate ("animFiles.btnLabel"),
                                                         Translate ("animFiles.btnTest"), sourceFilesButtonId,
                                                         Translate ("props.tooltip.animFilesButton"));
    button->AddListener (this);
    components.add (button);

    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

bool CEditableAnimation::IsInputValid (const juce::Identifier& key, const juce::String& text, const juce::Uuid& controlId,
                                       juce::String& alertBody, juce::String& alertTitle)
{
    if (key != AK::msPerFrame)
        return CEditableControl::IsInputValid (key, text, controlId, alertBody, alertTitle);
    if (IsFrameRateText (text))
        return true;
    alertBody = Translate ("badFrameRate.body");
    alertTitle = Translate ("badFrameRate.title");
    return false;
}

bool CEditableAnimation::OnPanelPropertyChanged (const juce::Identifier& key)
{
    // True means the change is dealt with. The base class is asked first, and the keys below are
    // seen only if it declines.
    if (CEditableControl::OnPanelPropertyChanged (key))
        return true;
    if (key == AK::msPerFrame)
    {
        // The row's checker refuses bad texts; one that reaches the tree
        // another way keeps the stored rate.
        if (! IsFrameRateText (GetPanelTree()[key].toString()))
        {
            // If "0" arrives while 15 is stored, the panel goes back to 15 and nothing is
            // committed.
            GetPanelTree().setProperty (key, GetControlTree()[key], nullptr);
            return true;
        }
        CommitPanelProperty (key, "animation.frameRate", true);
    }
    else if (key == AK::autoPlay || key == AK::playInLoop)
    {
        CommitPanelProperty (key, "animation.autoPlay", true);
        if (key == AK::autoPlay)
            TriggerPropertyPanelRebuild();
    }
    else
    {
        return false;
    }
    return true;
}

void CEditableAnimation::OnNotifierButtonClicked (CNotifierButtonPropertyComponent* component, const juce::Uuid& tag)
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::ignoreUnused (component);
    if (tag != sourceFilesButtonId)
        return;
    // The dialog is made on first use and kept, so it can exist with no window open; an opening is
    // therefore recognised by its window.
    if (framesDialog == nullptr)
    {
        framesDialog = std::make_unique<AnimationsDlg>();
        framesDialog->globalsServer = GetGlobalsServer();
    }
    // One opening at a time.
    if (framesDialog->GetWindow() != nullptr)
        return;

    juce::String folder;
    if (auto* server = GetGlobalsServer())
    {
        const auto last = server->GetLastImagesFolder();
        // The path is tested before a juce::File is made from it, since that class expects an
        // absolute path. A folder that is gone leaves the string empty.
        if (juce::File::isAbsolutePath (last) && juce::File (last).isDirectory())
            folder = last;
    }
    framesDialog->Launch (GetFrames(), framesDialogId, this, Translate ("animDlg.title"),
                          "*.jpg;*.jpeg;*.png;*.svg;*.gif", Translate ("animOpenFileDlg.title"), folder);
}

void CEditableAnimation::OnModalStateFinished (int result, juce::Uuid dialogId)
{
    juce::ignoreUnused (result);
    if (dialogId != framesDialogId || framesDialog == nullptr)
        return;
    // The window has no OK: whatever closed it, a changed list is taken over.
    const auto& edited = framesDialog->GetWorkingList();
    // The lists are compared by content, so a frame added and taken out again in the dialog makes
    // no undo step.
    if (framesDialog->IsModified() && ! edited.isEquivalentTo (GetFrames()))
        ApplyEditedFrames (edited);
    // Follows ApplyEditedFrames, so the control already holds the pictures it took over when the
    // dialog gives up its own.
    framesDialog->ReleaseAddedPictures();
}
