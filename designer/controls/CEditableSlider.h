#pragma once

#include "designer/controls/CEditableContinuousControl.h"
#include "runtime/controls/panel/OmbrixSlider.h"

// The slider's keys, part of the stored format (separators and the "id"
// prefix differ between keys; each form is kept).
namespace SliderKeys
{
    extern const juce::Identifier isVertical;            // "isVertical"
    extern const juce::Identifier numDiscreteSteps;      // "Slider:numDiscreteSteps"
    extern const juce::Identifier displayPct;            // "Slider:displayPct"
    extern const juce::Identifier customComponentSizes;  // "Slider:customComponentSizes"
    extern const juce::Identifier trackWidth;            // "Slider:trackWidth"
    extern const juce::Identifier thumbWidth;            // "Slider:thumbWidth"
    extern const juce::Identifier thumbHeight;           // "Slider:thumbHeight"
    extern const juce::Identifier blankPixelsMinEnd;     // "Slider.idExtraBlankPixelsMinEnd"
    extern const juce::Identifier blankPixelsMaxEnd;     // "Slider.idExtraBlankPixelsMaxEnd"
}

//==============================================================================
// The designer's linear slider, vertical or horizontal, drawn by the real
// runtime slider so that the design surface shows what the module will show.
// It adds orientation, discrete steps, percent display, optional custom track
// and thumb sizes and blank pixels at the track's ends; its Java lines are the
// constructor line and the set-up lines after the base lines.
//
// The runtime slider is the first base, so that it exists when the editable
// part takes it as its component. Message thread only.
class CEditableSlider : public OmbrixSlider,
                        public CEditableContinuousControl
{
public:
    static constexpr int typeId = 2;

    CEditableSlider (OmbrixObjects* owner, CGlobalsServer* server, bool vertical);
    ~CEditableSlider() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    bool IsVertical() const;
    bool HasCustomComponentSizes() const;
    int GetTrackWidth() const;
    int GetThumbWidth() const;
    int GetThumbHeight() const;
    int GetExtraBlankPixelsMinEnd() const;
    int GetExtraBlankPixelsMaxEnd() const;

    // Makes the runtime slider match the properties.
    void ApplySliderSettings();
    // Writes the thumb and track sizes that the skin gives into the control
    // tree through the undo manager (none: without undo).
    void TakeComponentSizesFromSkin (juce::UndoManager* undoManager);
    // The keys whose change the runtime slider must take.
    static bool IsRangeOrSizeProperty (const juce::Identifier& key);

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixSlider"; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase (GetSkinTag()); }
    juce::String GetSkinTag() const override;
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    juce::String GetDefaultSkinId() const override;
    void SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& value) override;
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    void NotifyPropertyListeners (const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    void actionListenerCallback (const juce::String& message) override;

    // The built-in skins of the two orientations.
    static const char* const verticalSkinId;
    static const char* const horizontalSkinId;

private:
    void CommitPlain (const juce::Identifier& key, const juce::String& transactionKey);
    void NotifySliderSetting();
    void RequestSectionUpdate();
    bool CommitOrientation();
    void CommitRangeType (const juce::String& transactionName);
    void SetRuntimeStyle (bool vertical);
    void ResetSkinForOrientation();

    JUCE_DECLARE_NON_COPYABLE (CEditableSlider)
};
