#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/controls/panel/OmbrixLabel.h"

// The label's keys, part of the stored format. Colours are ARGB hexadecimal
// texts; a stored text of six digits or fewer has alpha 0.
namespace TextLabelKeys
{
    extern const juce::Identifier text;                  // "the text"
    extern const juce::Identifier typeface;              // "typeface"
    extern const juce::Identifier fontHeight;            // "font height"
    extern const juce::Identifier bold;                  // "bold"
    extern const juce::Identifier italic;                // "italic"
    extern const juce::Identifier horizontalOrientation; // "horizontal orientation"
    extern const juce::Identifier verticalOrientation;   // "vertical orientation"
    extern const juce::Identifier singleClickEdit;       // "single click edit"
    extern const juce::Identifier textColor;             // "text color"
    extern const juce::Identifier multiline;             // "multiline"
    extern const juce::Identifier bgColor;               // "bg color"
    extern const juce::Identifier borderColor;           // "border color"
    extern const juce::Identifier borderWidth;           // "border width"
    extern const juce::Identifier editTextColor;         // "edit mode text color"
    extern const juce::Identifier editBgColor;           // "edit mode bg color"
    extern const juce::Identifier editBorderColor;       // "edit mode border color"
    extern const juce::Identifier isNumberEditor;        // "CEditableTextLabel.idIsNumberEditor"
    extern const juce::Identifier numberMin;             // "CEditableTextLabel.idNumberEditorMinValue"
    extern const juce::Identifier numberMax;             // "CEditableTextLabel.idNumberEditorMaxValue"
    extern const juce::Identifier numberInterval;        // "CEditableTextLabel.idNumberEditorInterval"
    extern const juce::Identifier hasHoverColor;         // "CEditableTextLabel.idHasCustomTextHoverColor"
    extern const juce::Identifier hoverColor;            // "CEditableTextLabel.idTextHoverColor"
    extern const juce::Identifier usesMouseWheel;        // "CEditableTextLabel.idNumberEditorUsesMouseWheel"
    // Older files kept the opacities apart; restoring folds them into alpha.
    extern const juce::Identifier bgOpacity;             // "bg opacity"
    extern const juce::Identifier borderOpacity;         // "border opacity"
    extern const juce::Identifier editBgOpacity;         // "edit mode bg opacity"
    extern const juce::Identifier editBorderOpacity;     // "edit mode border opacity"
}

//==============================================================================
// The designer's text label (fixed text) and editable text (the module's user
// types into it): one class, told apart by the control type. Either can act
// as a number editor within a range and can take a hover colour.
//
// Message thread only.
class CEditableTextLabel : public OmbrixLabel,
                           public CEditableControl
{
public:
    static constexpr int labelTypeId = 25;
    static constexpr int editableTypeId = 26;

    CEditableTextLabel (bool editable, OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableTextLabel() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    bool IsEditableText() const noexcept { return editableText; }

    juce::String GetText() const;
    juce::Colour GetTextColor() const;
    juce::Colour GetBgColor() const;
    juce::Colour GetBorderColor() const;
    juce::Colour GetEditModeTextColor() const;
    juce::Colour GetEditModeBgColor() const;
    juce::Colour GetEditModeBorderColor() const;
    juce::Colour GetTextHoverColor() const;
    int GetBorderWidth() const;
    int GetNumberEditorMinValue() const;
    int GetNumberEditorMaxValue() const;
    int GetNumberEditorInterval() const;
    bool IsNumberEditor() const;
    bool HasCustomTextHoverColor() const;
    bool NumberEditorUsesMouseWheel() const;

    void ApplyPropertiesToLabel();
    static bool IsTextLabelProperty (const juce::Identifier& key);

    // The chooser ids of the colour rows, in the order text, background,
    // border, edit-mode text, edit-mode background, edit-mode border, hover.
    const juce::Uuid& GetChooserId (int index) const { return chooserIds[index]; }

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixLabel"; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    void RemoveInitCode (CControlCodeLines* code) override;
    bool IsAspectRatioLocked() const override { return false; }
    bool CanLockAspectRatio() const override { return false; }
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    int GetHorizontalJustification() const override;
    int GetVerticalJustification() const override;

    void OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour) override;

private:
    juce::Colour ReadColour (const juce::Identifier& key) const;
    int ReadInt (const juce::Identifier& key) const;
    void Commit (const juce::Identifier& key);
    void RevertPanel (const juce::Identifier& key);
    // The number text put inside the tree's range; the text itself when it
    // needs no change.
    juce::String FitNumberText (const juce::String& text) const;
    const juce::Identifier* ColourKeyFor (const juce::Uuid& chooserId, bool& previews) const;
    void AddColourRow (juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key, int chooser,
                       const char* label, const char* tooltip, bool withAlpha);

    const bool editableText;
    bool constructed = false;
    bool ignorePanelCommit = false;
    juce::Uuid chooserIds[7];

    JUCE_DECLARE_NON_COPYABLE (CEditableTextLabel)
};
