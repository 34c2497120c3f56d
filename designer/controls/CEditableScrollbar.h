#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/controls/panel/OmbrixScrollbar.h"

// The scroll bar's keys, part of the stored format. Range, thumb size and
// position may hold the text typed in the panel: every reader converts.
namespace ScrollbarKeys
{
    extern const juce::Identifier isVertical;        // "scrollbar.Is Vertical"
    extern const juce::Identifier autoHide;          // "scrollbar.Auto Hide"
    extern const juce::Identifier thumbSize;         // "scrollbar.initial thumb size"
    extern const juce::Identifier singleStepSize;    // "scrollbar.single step size"
    extern const juce::Identifier scrollPosition;    // "scrollbar.initial scroll position"
    extern const juce::Identifier thumbColor;        // "scrollbar.thumb color"
    extern const juce::Identifier backgroundColor;   // "scrollbar.background color"
    extern const juce::Identifier cornerSize;        // "scrollbar.thumb corner size"
}

//==============================================================================
// The designer's scroll bar: a real runtime scroll bar that also carries the
// editing machinery. It has no skin; it adds orientation, auto-hide (for the
// module only: the bar on the design surface never hides), the range, the
// initial thumb and position, two colours and the thumb's corner rounding.
// Its Java lines are the constructor line and six set-up lines.
//
// Message thread only.
class CEditableScrollbar : public OmbrixScrollbar,
                           public CEditableControl
{
public:
    static constexpr int typeId = 28;

    CEditableScrollbar (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableScrollbar() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    bool IsVertical() const;
    int GetMinValue() const;
    int GetMaxValue() const;
    int GetInitialThumbSize() const;
    int GetInitialScrollPosition() const;
    juce::Colour GetThumbColor() const;
    juce::Colour GetBackgroundColor() const;
    // Pushes the properties into the runtime scroll bar.
    void ApplyPropertiesToScrollbar();

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixScrollbar"; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    void RemoveInitCode (CControlCodeLines* code) override;
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    bool IsInputValid (const juce::Identifier& key, const juce::String& text, const juce::Uuid& controlId,
                       juce::String& alertBody, juce::String& alertTitle) override;

    void OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour) override;

    const juce::Uuid& GetThumbColourChooserId() const noexcept { return thumbChooserId; }
    const juce::Uuid& GetBackgroundColourChooserId() const noexcept { return backgroundChooserId; }

private:
    void WriteDefaults (juce::UndoManager* undoManager, bool onlyMissing);
    void SwapSize();
    void Commit (const juce::Identifier& key);
    const juce::Identifier* ColourKeyFor (const juce::Uuid& chooserId) const;

    bool suppress = false;
    juce::Uuid thumbChooserId;
    juce::Uuid backgroundChooserId;

    JUCE_DECLARE_NON_COPYABLE (CEditableScrollbar)
};
