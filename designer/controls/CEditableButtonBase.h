#pragma once

#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CEditableControl.h"

class OmbrixButton;

namespace ButtonKeys
{
    extern const juce::Identifier addCustomStateOverlays;            // "ButtonBase.addCustomStateOverlays"
    extern const juce::Identifier addCustomStateTextColorOverlays;   // "ButtonBase.addCustomStateTextColorOverlays"
    extern const juce::Identifier hoverOverlayId, pushedOverlayId, disabledOverlayId;
    extern const juce::Identifier hoverOverlayFileName, pushedOverlayFileName, disabledOverlayFileName;
    extern const juce::Identifier hoverOverlayName, pushedOverlayName, disabledOverlayName;
    extern const juce::Identifier hoverTextColor, pushedTextColor, disabledTextColor;
}

//==============================================================================
// What push buttons and toggle buttons share on the design surface: image
// overlays for the normal state and, on request, for hover, pushed and
// disabled; a text overlay with its own colours per state; colour choosers
// that show the button in the state being coloured and leave one undo step;
// and the Java lines of all of it.
//
// The concrete class derives from its runtime button first and from this
// class second. Message thread only.
class CEditableButtonBase : public CEditableControl
{
public:
    // The fixed id of the drop-down entry that asks for an image file.
    static const juce::Uuid browseEntryId;

    // The four image-overlay states and the keys each keeps.
    enum OverlayState { stateNormal = 0, stateHover = 1, statePushed = 2, stateDisabled = 3 };
    struct TOverlayKeys
    {
        const juce::Identifier* id;
        const juce::Identifier* name;
        const juce::Identifier* fileName;
        const char* label;
        const char* tooltip;
        const char* transactionKey;
        const char* lineTag;
    };
    static const TOverlayKeys& GetOverlayKeys (int state);

    CEditableButtonBase (juce::Component* runtimeButton, CGlobalsServer* server, int typeId);
    ~CEditableButtonBase() override;

    OmbrixButton* GetRuntimeButton() const;

    //==========================================================================
    bool TakesSkinSize() const override { return ! IsSizeLocked(); }
    bool SupportsImageOverlays() const override { return true; }
    bool SupportsTextOverlay() const override { return true; }

    bool HasCustomStateOverlays() const;
    // Both the state colours switch and the text overlay are on.
    bool HasCustomStateTextColours() const;
    juce::Colour GetHoverTextColour() const;
    juce::Colour GetPushedTextColour() const;
    juce::Colour GetDisabledTextColour() const;
    juce::Colour GetTextOverlayColour() const;
    const juce::Uuid& GetAppliedOverlayId (int state) const noexcept { return appliedOverlayIds[state]; }

    //==========================================================================
    // Property panel
    void AddButtonOverlayProperties (juce::Array<juce::PropertyComponent*>& components, const juce::String& key,
                                     Skin* buttonSkin, const juce::Uuid& currentOverlayId) override;
    void AddExtraTextOverlayProperties (juce::Array<juce::PropertyComponent*>& components) override;
    // The button's one section: the common rows, the class's own rows, the
    // skin, the overlay sections for the skin of that type, the notes.
    void BuildButtonPropertyPanel (CPropertyPanel& panel, const juce::String& skinType,
                                   const std::function<void (juce::Array<juce::PropertyComponent*>&)>& addOwnRows);

    //==========================================================================
    // Changes, colours, copy
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    void SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& value) override;
    void OnColorChooserShown (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    void actionListenerCallback (const juce::String& message) override;
    bool IsColourPreviewRunning() const noexcept { return colourPreview; }
    const juce::Uuid& GetPreviewedChooserId() const noexcept { return previewedChooserId; }
    const juce::Uuid& GetStateChooserId (int state) const { return stateChooserIds[juce::jlimit (1, 3, state) - 1]; }

    // Two renderings side by side, off and on, at most 50 x 100 each.
    bool CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord) override;

    //==========================================================================
    // Overlays
    // Makes the drop-down of the key show the control's custom overlay.
    void HandleOverlayChoice (const juce::String& key, juce::Array<TChoiceItem>& entries);
    // Asks for an image file and makes it the overlay of the key: one undo
    // step; a cancel puts the panel copy back.
    void BrowseCustomOverlay (const juce::Identifier& key, const juce::String& transactionKey);
    virtual void ApplyOverlayState (juce::ValueTree& tree);
    void UpdateOverlayRecord (const juce::Identifier& nameKey, const juce::Identifier& fileKey,
                              const juce::Uuid& newId, juce::Uuid& appliedId);
    void RestoreOverlayFromTree (const juce::ValueTree& source, const juce::Identifier& nameKey,
                                 const juce::Identifier& idKey, juce::Uuid& appliedId, juce::UndoManager* undoManager);
    virtual void UpdateOverlayImages() {}
    virtual void ReleaseOverlays();
    virtual void ShowColourPreview();
    void ApplyOverlayAreaToRuntime();
    juce::Point<int> GetOverlayImageSize() const;
    void FitOverlayRectToImage (bool force, bool undoable);
    void KeepOverlayRectAspect (const juce::Identifier& key);

    //==========================================================================
    // Java lines
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    void RemoveInitCode (CControlCodeLines* code) override;
    virtual int InsertImageOverlayCode (CControlCodeLines* code, int lineIndex);
    virtual void InsertTextOverlayCode (CControlCodeLines* code, int& lineIndex);
    void InsertOverlayAreaCode (CControlCodeLines* code, int& lineIndex);

    // Reads an overlay id text: 32 hex digits or any text the framework's
    // parser takes; empty and unparsable texts give the null id.
    static juce::Uuid ReadOverlayId (const juce::String& text);
    static juce::String OverlayIdText (const juce::Uuid& id);
    // "OmbrixButton.ButtonState." and the state's name.
    static juce::String JavaStateName (int state);

protected:
    // The toggle's own copy runs the button part twice.
    bool skipBaseCopy = false;
    bool copying = false;
    juce::Uuid appliedOverlayIds[4];
    int codeCursor = -1;

    void NotifyCodeChangedUnlessPreviewing();
    // Writes a colour into the panel copy as the live preview of a chooser.
    void WritePreviewColour (const juce::Identifier& key, juce::Colour colour);
    // Ends a chooser: the opening colour goes back silently, then the choice
    // is committed as one undo step.
    void CommitPreviewColour (const juce::Identifier& key, juce::Colour chosen);
    void StartColourPreview (const juce::Uuid& chooserId);
    juce::Colour GetColourAtChooserOpen() const noexcept { return openingColour; }
    void AddOverlayChoice (juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key,
                           const char* label, const char* tooltip, Skin* buttonSkin);
    // When the panel copy of the overlay key holds the browse entry's id,
    // queues one file chooser for it (a second pick before it opens adds
    // none) and answers true.
    bool QueueBrowseIfPicked (const juce::Identifier& key, const juce::String& transactionKey);
    bool IsPreviewOf (const juce::Uuid& chooserId) const noexcept { return colourPreview && previewedChooserId == chooserId; }

private:
    bool CommitButtonKey (const juce::Identifier& key);
    void AddStateColourChooser (juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key,
                                const char* label, const char* tooltip, const juce::Uuid& chooserId);

    juce::Uuid stateChooserIds[3];
    bool colourPreview = false;
    juce::Uuid previewedChooserId { juce::Uuid::null() };
    juce::Colour openingColour;
    bool browsePending = false;
    juce::Identifier queuedOverlayKey;
    juce::String queuedTransactionKey;
    Skin* panelSkin = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CEditableButtonBase)
};
