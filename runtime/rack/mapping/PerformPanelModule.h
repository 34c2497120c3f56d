#pragma once

#include "runtime/rack/JavaModule.h"
#include "runtime/rack/mapping/PerformPanel.h"

class OmbrixLabel;

// One perform control of the panel: its knob or button, the label under it
// and its names. Message thread.
class PerformParameter
{
public:
    virtual ~PerformParameter() { masterReference.clear(); }
    // Shows the name in the label, grey while it is the default name, and
    // records the change as an undo step when asked.
    virtual void SetName (const juce::String& newName, bool withUndo);

    juce::Component::SafePointer<OmbrixLabel> label;
    juce::WeakReference<OmbrixComponent> control;
    juce::String defaultName;
    juce::String kind { "Perform" };
    juce::String currentName;
    OmbrixObjects* objects = nullptr;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (PerformParameter)
};

// The rack's perform panel: a built-in Java module of nine knobs and four
// buttons, the perform controls, whose moves drive the controls that Perform
// mappings tie to them. Names and values go into the module's state. The
// rack keeps it weakly; this program builds it only where a caller asks.
// Message thread.
class PerformPanelModule : public JavaModule,
                           public PerformPanel,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::Label::Listener
{
public:
    explicit PerformPanelModule (OmbrixObjects* objects);
    ~PerformPanelModule() override;

    static constexpr const char* moduleId = "69fb5422-5d16-4813-be73-868585dc4a57";

    bool IsLoaded() const noexcept { return loaded; }
    int GetNumPerformControls() const { return performControls.size(); }

    void RenameFromLabel (OmbrixLabel* label, const juce::String& newName, bool withUndo);
    void ResetPerformControls();
    int IndexOfLabel (const OmbrixLabel* label) const;
    juce::String GetPerformControlTooltip (OmbrixComponent* control) const;
    OmbrixComponent* GetPerformControlComponent (int index) const;
    PerformParameter* GetPerformParameter (int index) const;

    // PerformPanel
    void ResetRenamedPerformControls() override;
    void ResetPerformControl (const juce::String& controlName) override;
    bool HasDefaultName (const juce::String& controlName) const override;
    void SetPerformControlValue (const juce::String& controlName, double value) override;
    void RenamePerformControl (const juce::String& controlName, const juce::String& newName,
                               bool withUndo, bool newTransaction) override;
    int IndexOfPerformName (const juce::String& controlName) const override;
    juce::String GetPerformControlName (int index) const override;
    int IndexOfPerformControl (OmbrixComponent* control) const override;
    juce::StringArray CollectPerformControlNames (int kind) const override;
    juce::StringArray CollectAssignablePerformControls (int kind) const override;

    // Module
    bool CanBeBypassed() override { return false; }
    bool CanBeRemoved() override { return false; }
    bool IsRackModule() override { return false; }
    // The rack places the panel itself: it is never dragged, framed as
    // selected or recorded in a module move.
    bool IsMovable() override { return false; }
    // A move of a perform control records no undo step; the names' steps are
    // the panel's own.
    bool AllowsControlUndo() const override { return false; }
    // Opens the perform panel's page of the user guide.
    void ShowModuleHelp() override;
    static constexpr const char* helpAddress = "https://www.ombrix.com/guide/perform-panel";
    void SaveState (juce::ValueTree& state) override;
    void RestoreState (juce::ValueTree& state) override;
    void ResetOnRackClear();
    void paint (juce::Graphics& g) override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonStateChanged (juce::Button* button) override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

private:
    // The kind of a perform control: 1 knob, 2 button.
    static int KindOf (const PerformParameter& parameter);
    void Moved (const juce::String& performName, const juce::String& labelPrefix, double value);
    void Build();

    bool loaded = false;
    int layoutWidth = 0;
    juce::OwnedArray<PerformParameter> ownedControls;
    juce::Array<juce::WeakReference<PerformParameter>> performControls;
    juce::String labelTextAtEditStart;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PerformPanelModule)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformPanelModule)
};

// One change of a perform control's name; acts on the perform panel of the
// rack that recorded it, and on nothing when the rack has none.
class PerformancePanelUndo : public juce::UndoableAction
{
public:
    PerformancePanelUndo (OmbrixObjects* objects, const juce::String& controlKey,
                          const juce::String& oldName, const juce::String& newName);
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 112; }

    OmbrixObjects* objects = nullptr;
    juce::String oldName, newName, controlKey;
    bool skipFirstPerform = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformancePanelUndo)
};
