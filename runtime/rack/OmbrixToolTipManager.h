#pragma once

#include "platform/JuceIncludes.h"

class OmbrixComponent;
class OmbrixToolTip;

// The editable label a value bubble shows while a value is typed in place.
class OTooltipLabel : public juce::Label
{
public:
    using juce::Label::Label;
    // A press held inside the editor moves the caret there instead of
    // committing the text (losing focus to that press ends up here too).
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
};

// The rack's value bubbles: one per control, made on first need, shown while
// a control is turned, pressed or rested on, and purged once hidden. Message
// thread only.
class OmbrixToolTipManager : public juce::MultiTimer
{
public:
    explicit OmbrixToolTipManager (juce::Component* owner);
    ~OmbrixToolTipManager() override;

    // Pinned while the mouse button is held on the control; hover and
    // double-click bubbles go once the pointer leaves the spot.
    void ShowToolTip (OmbrixComponent* control, bool pinned, bool hideOnMouseMove);
    // Opens the in-place value editor of the control's bubble.
    void UpdateToolTip (OmbrixComponent* control);
    // The pointer moved over the control (or over none): a pointer resting
    // within two pixels for the hover delay gets a bubble.
    void MouseMovedOver (OmbrixComponent* control);
    void SetSuppressed (bool shouldBeSuppressed);
    bool IsSuppressed() const noexcept { return suppressed; }
    void DeleteAll();

    int GetNumToolTips() const noexcept { return toolTips.size(); }
    OmbrixToolTip* GetToolTip (int index) const { return toolTips[index].get(); }
    // The control's bubble, or null.
    OmbrixToolTip* FindToolTip (OmbrixComponent* control) const;

    void timerCallback (int timerID) override;

    enum { purgeTimer = 1, hoverTimer = 2, purgePeriodMs = 5000 };
    int hoverDelayMs = 700;

private:
    OmbrixToolTip* MakeToolTip (OmbrixComponent* control, bool pinned, bool hideOnMouseMove);
    bool PointerStillNearAnchor() const;

    bool suppressed = false;
    juce::Array<juce::WeakReference<OmbrixToolTip>> toolTips;
    juce::WeakReference<juce::Component> owner;
    juce::WeakReference<OmbrixComponent> hoveredControl;
    juce::Point<int> hoverAnchor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixToolTipManager)
};

// One value bubble for one control: it polls the control's value, lays its
// text out anew when the text changes, fades away when left alone and hosts
// the in-place editor.
class OmbrixToolTip : public juce::BubbleMessageComponent,
                      public juce::MultiTimer,
                      public juce::Label::Listener
{
public:
    OmbrixToolTip (OmbrixComponent* control, juce::Component::SafePointer<juce::Component> parent,
                   bool pinned, bool hideOnMouseMove);
    ~OmbrixToolTip() override;

    void SetShowing (bool show, bool pinned = false, bool hideOnMouseMove = false);
    void Reshow (bool pinned, bool hideOnMouseMove);
    bool IsShowing();
    void UpdateLayout();
    void EditValue();

    OmbrixComponent* GetControl() const { return control.get(); }
    const juce::String& GetShownText() const noexcept { return shownText; }
    bool IsPinned() const noexcept { return pinned; }
    bool IsEditing() const noexcept { return editing; }
    OTooltipLabel* GetEditLabel() const noexcept { return editLabel.get(); }

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback (int timerID) override;
    void labelTextChanged (juce::Label* label) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    enum { pollTimerId = 1, hideTimerId = 2, idleFadeTimerId = 4 };

    // The bubble's own timers; the framework bubble's single timer is its own.
    using juce::MultiTimer::startTimer;
    using juce::MultiTimer::stopTimer;
    using juce::MultiTimer::isTimerRunning;

private:
    void FadeOut();
    juce::Point<int> PointerOnScreen() const;

    juce::WeakReference<OmbrixComponent> control;
    juce::WeakReference<juce::Component> controlComponent;
    double lastValue = -1.0;
    juce::String shownText;
    juce::AttributedString text;
    bool showing = false;
    bool pinned = false;
    std::unique_ptr<OTooltipLabel> editLabel;
    bool editing = false;
    bool hideOnMouseMove = false;
    bool anchorTaken = false;
    juce::Point<int> mouseAnchor;
    juce::Component::SafePointer<juce::Component> parent;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixToolTip)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixToolTip)
};
