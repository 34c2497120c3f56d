#pragma once

#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CEditableControl.h"
#include "designer/controls/ControlPictures.h"
#include "runtime/controls/panel/OmbrixImage.h"

//==============================================================================
// The designer's still picture: the runtime image showing one picture that
// the control keeps byte for byte in its tree, registered as an image
// resource of the module under the author's file name and named so by its
// one set-up line. A picture change is one undo step; undo and redo show the
// restored picture from its stored bytes.
//
// Message thread only.
class CEditableImage : public OmbrixImage,
                       public CEditableControl,
                       public CImageFileChooserButtonPropertyComponent::Listener
{
public:
    static constexpr int typeId = 23;

    CEditableImage (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableImage() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    // Takes the picture file: its bytes, its name and its size fitted into
    // the module, in a transaction of its own when asked (else joining the
    // open one). False, with nothing changed, for a path that is no file and
    // for a file that does not decode as a picture (the author is told).
    bool SetImageFile (const juce::String& path, bool loadContents, bool openTransaction);

    // The resource the runtime image shows; null without a picture.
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

    // CImageFileChooserButtonPropertyComponent::Listener
    void OnImageFileChosen (const juce::String& path, const juce::Uuid& tag) override;

private:
    // Holds and shows the picture the tree names, storing it again from the
    // tree's bytes when its resource has gone.
    void ShowStoredPicture();

    CPictureHolds holds;

    JUCE_DECLARE_NON_COPYABLE (CEditableImage)
};
