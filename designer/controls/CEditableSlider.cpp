/*
 * Implements the designer's editable slider, whose settings live in a control tree and are edited
 * through a separate panel tree. OnPanelPropertyChanged checks panel edits and commits them to the
 * control tree, and ApplySliderSettings pushes the result into the running slider. Changes that
 * start in the tree, such as an undo, pass through OnControlPropertyChanged. Orientation exists
 * twice, as the stored flag read by IsVertical and as the style read by OmbrixSlider::IsVertical,
 * and several methods depend on which is changed first. CopyFromTree restores a saved slider and
 * fills in what the save lacks.
 */
#include "designer/controls/CEditableSlider.h"
#include "designer/controls/TransactionKeyTable.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/TextValidation.h"

namespace SliderKeys
{
    // Saved trees are searched by these names, so renaming one would make existing saves appear to
    // lack the property.
    const juce::Identifier isVertical ("isVertical");
    const juce::Identifier numDiscreteSteps ("Slider:numDiscreteSteps");
    const juce::Identifier displayPct ("Slider:displayPct");
    const juce::Identifier customComponentSizes ("Slider:customComponentSizes");
    const juce::Identifier trackWidth ("Slider:trackWidth");
    const juce::Identifier thumbWidth ("Slider:thumbWidth");
    const juce::Identifier thumbHeight ("Slider:thumbHeight");
    // The dot is part of the stored name, unlike the colon in the names above, and has to stay.
    const juce::Identifier blankPixelsMinEnd ("Slider.idExtraBlankPixelsMinEnd");
    const juce::Identifier blankPixelsMaxEnd ("Slider.idExtraBlankPixelsMaxEnd");
}

namespace SK = SliderKeys;
namespace CK = ContinuousKeys;

const char* const CEditableSlider::verticalSkinId = "459e412bc7ea49489951726e1e4db3e5";
const char* const CEditableSlider::horizontalSkinId = "29142411994246a3b8b09f6aedadb860";

namespace
{
    // Besides naming the undo step, the table decides which keys the slider handles itself:
    // OnPanelPropertyChanged returns false for a key that neither the base class nor this table
    // knows. It stores addresses, so it does not depend on identifiers from other source files
    // being constructed first.
    const TTransactionKey sliderTransactions[] = {
        { &ControlKeys::minValueString, "slider.min" },
        { &ControlKeys::maxValueString, "slider.max" },
        { &ControlKeys::defaultValueString, "slider.default" },
        { &SK::numDiscreteSteps, "slider.numSteps" },
        { &SK::displayPct, "control.displayPct" },
        { &SK::customComponentSizes, "slider.customCompSizes" },
        { &SK::trackWidth, "slider.trackWidth" },
        { &SK::thumbWidth, "slider.thumbWidth" },
        { &SK::thumbHeight, "slider.thumbHeight" },
        { &CK::rangeType, "slider.rangeType" },
        { &CK::customMidpoint, "slider.customSkewMidpoint" },
        { &CK::customSkewValue, "slider.customSkewValue" },
        { &CK::skewFromCenter, "slider.skewFromCenter" },
        { &SK::blankPixelsMinEnd, "slider.minBlankPixels" },
        { &SK::blankPixelsMaxEnd, "slider.maxBlankPixels" },
        { &SK::isVertical, "slider.orient" },
    };

    // Where the slider's update message to itself asks for its section to
    // be built again.
    const char* const updatePropPanelMessage = "update prop panel";
}

CEditableSlider::CEditableSlider (OmbrixObjects* owner, CGlobalsServer* server, bool vertical)
    : OmbrixSlider (owner, true),
      CEditableContinuousControl (this, server, typeId)
{
    auto& tree = GetControlTree();
    tree.setProperty (SK::isVertical, vertical, nullptr);
    tree.setProperty (SK::numDiscreteSteps, 0, nullptr);
    tree.setProperty (SK::displayPct, false, nullptr);
    tree.setProperty (SK::customComponentSizes, false, nullptr);
    tree.setProperty (SK::trackWidth, 0, nullptr);
    tree.setProperty (SK::thumbWidth, 0, nullptr);
    tree.setProperty (SK::thumbHeight, 0, nullptr);
    tree.setProperty (SK::blankPixelsMinEnd, 0, nullptr);
    tree.setProperty (SK::blankPixelsMaxEnd, 0, nullptr);
    InitRangeTypeProperties();

    // The style comes before the skin because GetDefaultSkinId chooses by the runtime style, not
    // by the stored flag.
    SetRuntimeStyle (vertical);
    ApplyDefaultSkin (50, 100, false);
    // Reads the bounds of the handle image, so it has to follow the skin. It replaces the sizes of
    // 0 written above.
    TakeComponentSizesFromSkin (nullptr);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    SyncPropertiesPanelTree();
    ApplySliderSettings();
    addActionListener (this);
}

CEditableSlider::~CEditableSlider() = default;

//==============================================================================
bool CEditableSlider::IsVertical() const              { return (bool) GetControlTree()[SK::isVertical]; }
bool CEditableSlider::HasCustomComponentSizes() const { return (bool) GetControlTree()[SK::customComponentSizes]; }
// While custom sizes are off, the stored track and thumb sizes are not the ones applied;
// ApplySliderSettings then measures the component and the handle image.
int CEditableSlider::GetTrackWidth() const            { return (int) GetControlTree()[SK::trackWidth]; }
int CEditableSlider::GetThumbWidth() const            { return (int) GetControlTree()[SK::thumbWidth]; }
int CEditableSlider::GetThumbHeight() const           { return (int) GetControlTree()[SK::thumbHeight]; }
int CEditableSlider::GetExtraBlankPixelsMinEnd() const { return (int) GetControlTree()[SK::blankPixelsMinEnd]; }
int CEditableSlider::GetExtraBlankPixelsMaxEnd() const { return (int) GetControlTree()[SK::blankPixelsMaxEnd]; }

juce::String CEditableSlider::GetDisplayName() const { return Translate ("slider"); }

juce::String CEditableSlider::GetSkinTag() const
{
    // Goes by the runtime style, so the tag is already right when the style has been turned but
    // the flag is not yet written.
    return OmbrixSlider::IsVertical() ? "vert-slider" : "horiz-slider";
}

juce::String CEditableSlider::GetDefaultSkinId() const
{
    return OmbrixSlider::IsVertical() ? verticalSkinId : horizontalSkinId;
}

bool CEditableSlider::IsRangeOrSizeProperty (const juce::Identifier& key)
{
    // Lists the keys after which ApplySliderSettings must run. The orientation is absent because
    // CommitOrientation calls that method itself, and displayPct because the method does not use
    // it.
    for (auto* k : { &ControlKeys::minValueString, &ControlKeys::maxValueString, &ControlKeys::defaultValueString,
                     &SK::numDiscreteSteps, &SK::customComponentSizes, &SK::trackWidth, &SK::thumbWidth, &SK::thumbHeight,
                     &CK::rangeType, &CK::customMidpoint, &CK::customSkewValue, &CK::skewFromCenter,
                     &SK::blankPixelsMinEnd, &SK::blankPixelsMaxEnd })
        if (*k == key)
            return true;
    return false;
}

void CEditableSlider::SetRuntimeStyle (bool vertical)
{
    // Turns the running slider alone; the stored flag, the size and the skin are left to the
    // caller.
    setSliderStyle (vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
}

//==============================================================================
void CEditableSlider::ApplySliderSettings()
{
    auto& tree = GetControlTree();
    // Text without a number reads as 0, so two empty ends give 0 and 0 and the check below stops
    // the update.
    const auto minimum = GetMinValueString().getDoubleValue();
    const auto maximum = GetMaxValueString().getDoubleValue();
    const auto defaultValue = GetDefaultValueString().getDoubleValue();
    // Out of order, the slider keeps what it had until the texts agree
    // again; an empty range, which only an old file can hold, too.
    if (minimum >= maximum || defaultValue < minimum || defaultValue > maximum)
        return;

    // An interval of 0 means a continuous slider. The steps count both ends, so n steps span n - 1
    // gaps: 5 steps from 0 to 10 give 2.5, with stops at 0, 2.5, 5, 7.5 and 10. One step is
    // handled apart, as the formula would divide by zero.
    const int steps = ReadDiscreteSteps (tree[SK::numDiscreteSteps]);
    double interval = 0.0;
    if (steps == 1)
        interval = maximum - minimum;
    else if (steps > 1)
        interval = (maximum - minimum) / (double) (steps - 1);

    // No notification is sent, since setting up the slider is not a move by the user.
    setValue (defaultValue, juce::dontSendNotification);
    SetSliderRange (minimum, maximum, defaultValue, interval);

    if (HasCustomComponentSizes())
    {
        SetTrackSize (GetTrackWidth());
        SetSliderSize (GetThumbWidth(), GetThumbHeight());
    }
    else
    {
        // The track fills the slider crosswise: a vertical slider 50 wide and 100 high gets 50.
        // The thumb takes the size of the handle image, and without such an image it keeps the
        // size it had.
        SetTrackSize (OmbrixSlider::IsVertical() ? getWidth() : getHeight());
        if (handleImages.HasNormal())
        {
            auto thumb = handleImages.GetNormalBounds();
            SetSliderSize (thumb.getWidth(), thumb.getHeight());
        }
    }

    SetRangeMinBlankPixels (GetExtraBlankPixelsMinEnd());
    SetRangeMaxBlankPixels (GetExtraBlankPixelsMaxEnd());

    // Follows the range because JUCE works out a skew from a midpoint against the minimum and
    // maximum in force at that moment.
    ApplyRangeSkew (*this);
    repaint();
}

void CEditableSlider::TakeComponentSizesFromSkin (juce::UndoManager* undoManager)
{
    auto& tree = GetControlTree();
    auto thumb = handleImages.GetNormalBounds();
    tree.setProperty (SK::thumbWidth, thumb.getWidth(), undoManager);
    tree.setProperty (SK::thumbHeight, thumb.getHeight(), undoManager);
    // Uses the stored orientation and size, not the component's bounds, so these must be up to
    // date before the call. The track never gets less than 8: a cross size of 5 gives 8, and 40
    // stays 40.
    const int cross = IsVertical() ? (int) tree[ControlKeys::width] : (int) tree[ControlKeys::height];
    tree.setProperty (SK::trackWidth, juce::jmax (8, cross), undoManager);
}

//==============================================================================
void CEditableSlider::NotifySliderSetting()
{
    NotifyListenersWithText ("slider setting");
}

void CEditableSlider::RequestSectionUpdate()
{
    TriggerPropertyPanelRebuild();
}

void CEditableSlider::CommitPlain (const juce::Identifier& key, const juce::String& transactionName)
{
    auto& tree = GetControlTree();
    auto& panel = GetPanelTree();
    // With undo suspended the value is simply written: no step is made, and the other selected
    // controls are not given it.
    if (IsUndoSuspended())
    {
        tree.setProperty (key, panel[key], nullptr);
        return;
    }
    SetPropertyUndoable (key, transactionName, panel.getPropertyAsValue (key, nullptr), true);
    PropagatePropertyToSelection (key);
}

bool CEditableSlider::OnPanelPropertyChanged (const juce::Identifier& key)
{
    // True reports the change as handled although nothing is committed.
    if (bIgnorePanelCommit)
        return true;

    if (CEditableContinuousControl::OnPanelPropertyChanged (key))
    {
        // The track width follows the slider's cross size, so sizes that come from the skin are
        // taken again after a resize. Custom sizes stay as they were entered.
        if ((key == ControlKeys::width || key == ControlKeys::height) && ! HasCustomComponentSizes())
            TakeComponentSizesFromSkin (UndoManagerUnlessSuspended());
        return true;
    }

    auto* code = FindTransactionKey (sliderTransactions, key);
    if (code == nullptr)
        return false;
    auto transactionName = MakeUndoTransactionName (code);
    auto& panel = GetPanelTree();

    if (key == SK::numDiscreteSteps)
    {
        // A refused entry returns at once, so the rejected text is neither committed nor applied
        // to the running slider.
        if (! IsNonNegativeIntegerText (panel[key].toString()))
            return RefusePanelEntry (key, "invalid slider steps title", "invalid slider steps body");
        CommitPlain (key, transactionName);
        NotifySliderSetting();
    }
    else if (key == ControlKeys::minValueString || key == ControlKeys::maxValueString || key == ControlKeys::defaultValueString)
    {
        // A minimum at or above the maximum would reach the runtime slider
        // as an empty range: refused like a text that is no number.
        if (! IsValidNumber (panel[key].toString()) || WouldEmptyRange (key))
            return RefusePanelEntry (key, "invalid slider value title", "invalid slider value body");
        CommitPlain (key, transactionName);
        NotifySliderSetting();
    }
    else if (key == SK::customComponentSizes)
    {
        // The sizes can still be 0 here, for example after loading a save without them. One size
        // below 1 is enough to have all three taken from the skin.
        CommitPlain (key, transactionName);
        NotifySliderSetting();
        if (GetTrackWidth() < 1 || GetThumbWidth() < 1 || GetThumbHeight() < 1)
            TakeComponentSizesFromSkin (UndoManagerUnlessSuspended());
        RequestSectionUpdate();
    }
    else if (key == CK::rangeType)
    {
        CommitRangeType (transactionName);
        NotifySliderSetting();
        RequestSectionUpdate();
    }
    else if (key == SK::isVertical)
    {
        // Returns directly because CommitOrientation notifies, asks for the rebuild and applies
        // the settings on its own.
        return CommitOrientation();
    }
    else
    {
        CommitPlain (key, transactionName);
        NotifySliderSetting();
    }

    if (IsRangeOrSizeProperty (key))
        ApplySliderSettings();
    return true;
}

void CEditableSlider::CommitRangeType (const juce::String& transactionName)
{
    auto& tree = GetControlTree();
    auto& panel = GetPanelTree();
    // Worked out before the new type is written, while the control tree still holds the old one.
    const auto newMidpoint = MidpointForRangeType ((int) panel[CK::rangeType]);

    if (IsUndoSuspended())
    {
        tree.setProperty (CK::rangeType, panel[CK::rangeType], nullptr);
        WriteCorrectedMidpoint (newMidpoint);
        return;
    }
    SetPropertyUndoable (CK::rangeType, transactionName, panel.getPropertyAsValue (CK::rangeType, nullptr), true);
    // Written before the type is passed on, so this slider has both its type and its midpoint by
    // the time the other selected controls are changed.
    WriteCorrectedMidpoint (newMidpoint);
    PropagatePropertyToSelection (CK::rangeType);
}

bool CEditableSlider::CommitOrientation()
{
    auto& tree = GetControlTree();
    auto& panel = GetPanelTree();
    const bool vertical = (bool) panel[SK::isVertical];
    // Compares with the runtime style: if the slider already lies this way there is nothing to
    // turn, and the change counts as handled.
    if (OmbrixSlider::IsVertical() == vertical)
        return true;

    // Turned before the flag is written, so that OnControlPropertyChanged finds the two in
    // agreement and does not swap the size a second time.
    SetRuntimeStyle (vertical);

    auto* server = GetGlobalsServer();
    // Width and height change places, so 50 by 100 becomes 100 by 50. While a project is loading
    // the size is left as it is.
    if (server == nullptr || ! server->IsLoadingProject())
        SetControlSize (getHeight(), getWidth(), nullptr, false);

    // Both are read before either is written, or the second write would use a swapped value: a
    // thumb of 20 by 30 becomes 30 by 20.
    const int oldThumbWidth = GetThumbWidth(), oldThumbHeight = GetThumbHeight();
    auto* undoManager = server != nullptr ? server->GetUndoManager (false) : nullptr;
    bool holding = false;
    if (IsUndoSuspended() || undoManager == nullptr)
    {
        tree.setProperty (SK::isVertical, vertical, nullptr);
        tree.setProperty (SK::thumbWidth, oldThumbHeight, nullptr);
        tree.setProperty (SK::thumbHeight, oldThumbWidth, nullptr);
    }
    else
    {
        SetPropertyUndoable (SK::isVertical, MakeUndoTransactionName ("slider.orient"),
                             panel.getPropertyAsValue (SK::isVertical, nullptr), true);
        PropagatePropertyToSelection (SK::isVertical);
        // The count stays raised while the thumb sizes and the skin are changed, and is lowered
        // again below. An early return added in between would leave it raised.
        ++server->undoGroupCount;
        holding = true;
        tree.setProperty (SK::thumbWidth, oldThumbHeight, undoManager);
        tree.setProperty (SK::thumbHeight, oldThumbWidth, undoManager);
    }

    // Has to run before the sizes are taken from the skin, so that they come from the handle image
    // of the new orientation and replace the swapped ones.
    ResetSkinForOrientation();

    if (! HasCustomComponentSizes())
        TakeComponentSizesFromSkin (UndoManagerUnlessSuspended());

    // holding is set only where an undo manager was found, and that needs a server, so the pointer
    // is not null here.
    if (holding)
        --server->undoGroupCount;
    NotifySliderSetting();
    RequestSectionUpdate();
    ApplySliderSettings();
    return true;
}

// SetRuntimeStyle must have run already, since GetDefaultSkinId asks the running slider for its
// orientation.
void CEditableSlider::ResetSkinForOrientation()
{
    // Written without undo; the tree's listener loads the skin and copies
    // it into the panel.
    GetControlTree().setProperty (ControlKeys::skin, GetDefaultSkinId(), nullptr);
}

//==============================================================================
void CEditableSlider::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    CEditableContinuousControl::OnControlPropertyChanged (tree, key);

    // Undo and redo of an orientation step turn the slider with the flag:
    // the size swap and the skin reset were made without undo, so they are
    // made again here, and the whole change is one step.
    if (key == SK::isVertical && IsVertical() != OmbrixSlider::IsVertical())
    {
        SetRuntimeStyle (IsVertical());
        auto* server = GetGlobalsServer();
        if (server == nullptr || ! server->IsLoadingProject())
            SetControlSize (getHeight(), getWidth(), nullptr, false);
        ResetSkinForOrientation();
    }

    // The properties written by this call are the track and thumb sizes, not width or height, so
    // the branch does not set itself off again.
    if ((key == ControlKeys::width || key == ControlKeys::height) && ! HasCustomComponentSizes())
        TakeComponentSizesFromSkin (UndoManagerUnlessSuspended());
    if (key == SK::customComponentSizes || key == CK::rangeType || key == SK::isVertical)
        RequestSectionUpdate();
}

void CEditableSlider::NotifyPropertyListeners (const juce::Identifier& key)
{
    // Keys in the table are announced with the one slider text, and other keys in the base class's
    // own way.
    if (FindTransactionKey (sliderTransactions, key) != nullptr)
        NotifySliderSetting();
    else
        CEditableContinuousControl::NotifyPropertyListeners (key);

    if (IsRangeOrSizeProperty (key))
        ApplySliderSettings();
}

void CEditableSlider::SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& v)
{
    CEditableContinuousControl::SetPanelCopyProperty (source, key, v);
    if (key == CK::rangeType)
        RequestSectionUpdate();
}

void CEditableSlider::actionListenerCallback (const juce::String& message)
{
    // Other messages pass to the base class unchanged; the slider's own is handed on below under
    // the name of the rebuild message.
    if (message != updatePropPanelMessage)
    {
        CEditableContinuousControl::actionListenerCallback (message);
        return;
    }
    // The section shows fields by the stored orientation, sizes and range
    // type: built again at once when it shows this slider.
    CEditableContinuousControl::actionListenerCallback ("rebuild property panel");
}

bool CEditableSlider::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    // The orientation first, so that a tree without a skin gets the one of
    // its own orientation.
    SetRuntimeStyle ((bool) saved[SK::isVertical]);
    // The steps after this fill gaps in the copied tree, so they run only when the copy succeeded.
    if (! CEditableControl::CopyFromTree (saved, undoManager))
        return false;
    CEditableContinuousControl::CopyFromTree (saved, undoManager);

    auto& tree = GetControlTree();
    // A missing flag also read as false when the style was set above, so flag and style agree on
    // horizontal even if the slider was built vertical.
    if (! saved.hasProperty (SK::isVertical))
        tree.setProperty (SK::isVertical, false, nullptr);

    auto fill = [&tree] (const juce::Identifier& key, const juce::var& v, juce::UndoManager* um)
    {
        // Values that are present after the copy are kept, even if they are 0 or false.
        if (! tree.hasProperty (key))
            tree.setProperty (key, v, um);
    };
    fill (SK::numDiscreteSteps, 0, undoManager);
    fill (SK::displayPct, false, undoManager);
    fill (SK::customComponentSizes, false, nullptr);
    fill (SK::trackWidth, 0, nullptr);
    fill (SK::thumbWidth, 0, nullptr);
    fill (SK::thumbHeight, 0, nullptr);

    // A step count the panel would refuse counts as continuous.
    if (! IsNonNegativeIntegerText (tree[SK::numDiscreteSteps].toString()))
        tree.setProperty (SK::numDiscreteSteps, 0, nullptr);

    // Comes last because it reads the range, the step count and the sizes settled above.
    ApplySliderSettings();
    return true;
}
