/*
 * Joins the runtime toggle and the designer's button base in one object, so the control shown in
 * the designer is also the one whose properties are edited. One state index, in the order normal,
 * hover, pushed, disabled, picks the matching entry from the four-slot arrays of keys and ids.
 * Both bases offer AddListener and RemoveListener; the using declarations gather them into one
 * overload set, and without them an unqualified call would be ambiguous.
 */
#pragma once

#include "designer/controls/CEditableButtonBase.h"
#include "runtime/controls/panel/OmbrixToggle.h"

namespace ToggleKeys
{
    // These are only declared here. The order in which globals of different source files are
    // initialised is not fixed, so another global's initialiser must not read them.
    extern const juce::Identifier isInitiallyToggled;   // "isInitiallyToggled"
    extern const juce::Identifier groupID;              // "groupID"
    // Per state (normal, hover, pushed, disabled) while toggled on.
    extern const juce::Identifier overlayIds[4];
    extern const juce::Identifier overlayNames[4];
    extern const juce::Identifier overlayFileNames[4];
    extern const juce::Identifier textColors[4];
}

//==============================================================================
// The designer's two-state button: the runtime toggle wearing its skin and
// overlays, the state it starts in, its radio group, and a second set of
// overlays and text colours shown while it is on.
//
// Message thread only.
class CEditableToggleButton : public OmbrixToggle,
                              public CEditableButtonBase
{
public:
    // Being static and constexpr, the id can be handed to a base class constructor before the
    // object is complete, as the VU meter does with its own 12.
    static constexpr int typeId = 4;

    CEditableToggleButton (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableToggleButton() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    bool IsInitiallyToggled() const;
    // "groupID" when it is digits with blanks around them at most, else "0".
    juce::String GetGroupIdText() const;
    // The state is clamped rather than rejected: -1 gives slot 0 and 7 gives slot 3. The reference
    // points into this button and is valid only as long as the button lives.
    const juce::Uuid& GetToggledChooserId (int state) const { return toggledChooserIds[juce::jlimit (0, 3, state)]; }

    //==========================================================================
    void SetTestMode (bool isTestMode) override;
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixToggle"; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("toggle"); }
    juce::String GetSkinTag() const override { return "toggle"; }
    juce::String GetDefaultSkinId() const override { return "924580c23a274f3b842ddb022b031084"; }
    juce::String GetDeclarationTemplate() const override;
    void RemoveInitCode (CControlCodeLines* code) override;
    // Takes the index by value and returns an int, while InsertTextOverlayCode can move the
    // caller's index through its reference.
    int InsertImageOverlayCode (CControlCodeLines* code, int lineIndex) override;
    void InsertTextOverlayCode (CControlCodeLines* code, int& lineIndex) override;
    void AddButtonOverlayProperties (juce::Array<juce::PropertyComponent*>& components, const juce::String& key,
                                     Skin* buttonSkin, const juce::Uuid& currentOverlayId) override;
    void AddExtraTextOverlayProperties (juce::Array<juce::PropertyComponent*>& components) override;
    void OnColorChooserShown (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    void ApplyOverlayState (juce::ValueTree& tree) override;
    void UpdateOverlayImages() override;
    void ReleaseOverlays() override;
    void ShowColourPreview() override;

private:
    bool CommitToggleKey (const juce::Identifier& key);
    void ApplyRadioGroup();
    void ClearRuntimeOverlays();

    // A default-constructed juce::Uuid is a new random id, not a null one, so a slot has to be set
    // to null explicitly before isNull can mean "no overlay".
    juce::Uuid toggledOverlayIds[4];
    juce::Uuid toggledChooserIds[4];

    JUCE_DECLARE_NON_COPYABLE (CEditableToggleButton)
};
