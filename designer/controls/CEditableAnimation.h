#pragma once

#include "designer/controls/AnimationsDlg.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CEditableControl.h"
#include "designer/controls/ControlPictures.h"
#include "runtime/controls/panel/OmbrixImage.h"

namespace AnimationKeys
{
    extern const juce::Identifier msPerFrame;     // "ms per frame"
    extern const juce::Identifier autoPlay;       // "auto play"
    extern const juce::Identifier playInLoop;     // "play in loop"
    extern const juce::Identifier imagesSubTree;  // "imagesSubTree": the frames in playing order
}

//==============================================================================
// The designer's frame animation: an ordered list of frame pictures, each
// kept like the image control's picture (bytes, author's file name, resource
// id), that the generated code shows, times, adds and starts. The design
// surface shows the first frame and does not animate.
//
// Message thread only.
class CEditableAnimation : public OmbrixImage,
                           public CEditableControl,
                           public CNotifierButtonPropertyComponent::Listener,
                           public CModalKnowAbouter::Listener
{
public:
    static constexpr int typeId = 24;

    CEditableAnimation (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableAnimation() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    juce::ValueTree GetFrames() { return GetControlTree().getChildWithName (AnimationKeys::imagesSubTree); }

    // The pictures chosen when the animation is dropped from the palette, as
    // frames joining the open transaction. Paths that are no files are
    // skipped; files that do not decode are refused with a message. The first
    // frame sizes the control.
    void AddDroppedImage (const juce::StringArray& paths);

    // The frames dialog's result: the control's frames become the edited
    // list (frames whose bytes do not decode are left out) as one undo step.
    void ApplyEditedFrames (const juce::ValueTree& editedFrames);

    const juce::Uuid& GetSourceFilesButtonId() const noexcept { return sourceFilesButtonId; }

    // Holds the frames' pictures (stored again from their bytes where the
    // resource has gone) and shows the first frame.
    void RefreshFirstFrame();
    juce::Uuid GetShownResourceId() const;

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixImage"; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    void RemoveInitCode (CControlCodeLines* code) override;
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    void PicturesTried() override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    bool IsInputValid (const juce::Identifier& key, const juce::String& text, const juce::Uuid& controlId,
                       juce::String& alertBody, juce::String& alertTitle) override;
    void OnBeforeUndo() override { reloadPending = false; }
    void OnBeforeRedo() override { reloadPending = false; }
    void OnAfterUndo() override { ReloadIfTouched(); }
    void OnAfterRedo() override { ReloadIfTouched(); }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;

    // CNotifierButtonPropertyComponent::Listener: the frames button opens
    // the frames dialog on a copy of the frames.
    void OnNotifierButtonClicked (CNotifierButtonPropertyComponent* component, const juce::Uuid& tag) override;
    // CModalKnowAbouter::Listener: the frames dialog ended; an edited list
    // that differs from the frames becomes them as one undo step.
    void OnModalStateFinished (int result, juce::Uuid dialogId) override;

    // The frames dialog, made on the first press of the frames button.
    AnimationsDlg* GetFramesDialog() const noexcept { return framesDialog.get(); }
    const juce::Uuid& GetFramesDialogId() const noexcept { return framesDialogId; }

private:
    // Appends copies of the frames whose bytes decode, each under a name that
    // no other content of the module carries.
    void AppendFramesFrom (const juce::ValueTree& frames, juce::UndoManager* um);
    void SetFramePicture (juce::ValueTree frame, const juce::String& path, const juce::MemoryBlock& bytes,
                          int width, int height, bool isFirst, juce::UndoManager* um);
    // The frames in order, as the picture holds take them.
    juce::Array<juce::ValueTree> FrameList();
    void ReloadIfTouched();
    void NoteUndoTouch();

    int markerCounter = 1;
    bool reloadPending = false;
    const juce::Uuid sourceFilesButtonId;
    const juce::Uuid framesDialogId;
    CPictureHolds holds;
    std::unique_ptr<AnimationsDlg> framesDialog;

    JUCE_DECLARE_NON_COPYABLE (CEditableAnimation)
};
