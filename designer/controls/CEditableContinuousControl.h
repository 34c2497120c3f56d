#pragma once

#include "designer/controls/CEditableControl.h"

// The keys of the range shaping, part of the stored format (the two
// separators differ, and both forms are kept).
namespace ContinuousKeys
{
    extern const juce::Identifier rangeType;        // "ContinuousControl:rangeType"
    extern const juce::Identifier customMidpoint;   // "ContinuousControl:customMidpoint"
    extern const juce::Identifier customSkewValue;  // "ContinuousControl.customSkewValue"
    extern const juce::Identifier skewFromCenter;   // "ContinuousControl.skewFromCenter"

    // Range types: 0 linear, 1 a chosen value at the middle of the travel,
    // 2 (and any other stored value) a skew factor.
    constexpr int linearRange = 0;
    constexpr int midpointRange = 1;
    constexpr int skewRange = 2;
}

//==============================================================================
// The base of the knob and the slider, the controls whose value moves over a
// numeric range. It owns the shaping of that range: linear, bent so that a
// chosen value sits at the middle of the travel, or bent by a skew factor,
// optionally the same on both sides of the middle. The shaping lives in the
// control tree like every other property; this class adds no state.
//
// The subclasses call its pieces from their own overrides: the defaults from
// their constructors, the restoring after CEditableControl's, the range rows
// inside their own section, the skew after they set the runtime range, and
// the range line after their own set-up lines.
class CEditableContinuousControl : public CEditableControl
{
public:
    CEditableContinuousControl (juce::Component* runtimeComponent, CGlobalsServer* server, int typeId,
                                bool classMakesPanelCopy = false);

    // Writes the four defaults into the control tree, without undo. Unheard
    // by this control's own listener, for a constructor that copies the tree
    // to the panel and applies the range itself once it has written them all.
    void InitRangeTypeProperties (bool unheardByThisControl = false);

    // Fills in, without undo, the keys of the shaping that the saved tree
    // lacks, and puts a stored midpoint or skew text that the panel would
    // refuse back to its default. Copies nothing itself: the subclasses run
    // CEditableControl's copy first.
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;

    // Appends the range rows (the choice, then the field of the range type
    // the control tree holds) for the caller's section.
    void AddRangeTypeProperties (juce::Array<juce::PropertyComponent*>& components);

    // The midpoint must lie strictly inside the range, the skew factor must
    // be a positive unsigned number; other keys go to CEditableControl.
    bool IsInputValid (const juce::Identifier& key, const juce::String& text, const juce::Uuid& controlId,
                       juce::String& alertBody, juce::String& alertTitle) override;

    // Sets the skew of the slider's range, whose ends are already set.
    void ApplyRangeSkew (juce::Slider& slider);

    // Inserts the range line, if the range type has one; the next free index.
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;

    //==========================================================================
    bool HasNonLinearRange() const;
    bool HasCustomMidpoint() const;
    bool IsSkewedFromCenter() const;
    int GetRangeType() const;
    double GetMidpointValue() const;
    // The stored skew text when it is a valid factor, else "1.0" (linear).
    juce::String GetSkewValueText() const;
    double GetSkewValue() const;

    juce::String GetMinValueString() const;
    juce::String GetMaxValueString() const;
    juce::String GetDefaultValueString() const;
    juce::String GetTooltipUnits() const;

    // The three range texts for the generated code: unchanged when they are
    // numbers in order; otherwise a missing bound takes the other one (0 when
    // both are missing), the bounds are put in order and a default outside
    // them becomes their middle, each replaced text with two decimals.
    void NormaliseRangeStrings (juce::String& minText, juce::String& maxText, juce::String& defaultText) const;

    // A minimum that is not below the maximum, as a commit of the key with
    // the panel copy's text would make it.
    bool WouldEmptyRange (const juce::Identifier& key) const;

    // The tags of the range lines, for the subclasses' updates.
    static const char* const midpointTag;
    static const char* const skewTag;

protected:
    // The undo manager, none while undo is suspended: writes then go
    // straight into the tree instead of recording steps (or being dropped
    // while a step is replayed).
    juce::UndoManager* UndoManagerUnlessSuspended() const;

    // Puts the panel copy's entry back to the stored value and, unless undo
    // is suspended, shows the warning; true.
    bool RefusePanelEntry (const juce::Identifier& key, const char* titleKey, const char* bodyKey);

    // Switched to a custom midpoint while the stored one lies outside the
    // range: the middle of the range, one decimal; else empty.
    juce::String MidpointForRangeType (int newRangeType) const;
    // Writes a corrected midpoint into both trees (the panel copy without a
    // commit of its own); nothing for an empty text.
    void WriteCorrectedMidpoint (const juce::String& midpoint);

    // Set while the class writes into its own panel copy.
    bool bIgnorePanelCommit = false;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableContinuousControl)
};

// A stored number of discrete steps: the text as an integer when it is one of
// 0 or more, else 0.
int ReadDiscreteSteps (const juce::var& stored);
