#include "designer/controls/CEditableKnob.h"
#include "designer/controls/TransactionKeyTable.h"
#include "platform/TranslationTable.h"
#include "platform/UuidText.h"
#include "ui/helpers/TextValidation.h"

namespace KnobKeys
{
    const juce::Identifier hasKnobRing ("hasKnobRing");
    const juce::Identifier knobRingUUID ("knobRingUUID");
    const juce::Identifier ringSize ("ring size");
    const juce::Identifier ringLevelAtCenter ("ring level at center pos");
    const juce::Identifier numDiscreteSteps ("num discrete steps");
    const juce::Identifier startAngle ("start angle");
    const juce::Identifier endAngle ("end angle");
    const juce::Identifier displayPct ("knob:displayPct");
    const juce::Identifier knobControlsRingValue ("knob:knobControlsRingValue");
}

namespace KK = KnobKeys;
namespace CK = ContinuousKeys;

const char* const CEditableKnob::defaultSkinId = "5b03a1dcf89f4f9dad05f22ff125ff00";

namespace
{
    // The width of a ring skin's ring outside the knob, in the skin's own
    // pixels: an attribute of the skin, or of its "properties" section.
    float RingDialSize (const Skin& ring)
    {
        auto v = ring.GetProperty ("dialSize");
        if (v.isVoid())
            v = ring.GetStateTree ("properties", "properties").getProperty ("dialSize");
        return (float) v.toString().getDoubleValue();
    }

    // A ring skin's record, loaded for a look at its sizes and dropped again.
    struct TRingFacts
    {
        bool loaded = false;
        float dialSize = 0.0f;
        int defaultWidth = 0, defaultHeight = 0;
    };

    TRingFacts ReadRingFacts (const juce::Uuid& id)
    {
        TRingFacts facts;
        if (id.isNull())
            return facts;
        Skin record;
        if (! record.LoadFromResource (id))
            return facts;
        facts.loaded = true;
        facts.dialSize = RingDialSize (record);
        facts.defaultWidth = record.GetDefaultWidth();
        facts.defaultHeight = record.GetDefaultHeight();
        record.Clear();
        return facts;
    }

    const TTransactionKey knobTransactions[] = {
        { &ControlKeys::minValueString, "knob.min" },
        { &ControlKeys::maxValueString, "knob.max" },
        { &ControlKeys::defaultValueString, "knob.default" },
        { &KK::hasKnobRing, "knob.showDial" },
        { &KK::knobRingUUID, "knob.dialSkin" },
        { &KK::ringLevelAtCenter, "knob.levelFromCenter" },
        { &KK::numDiscreteSteps, "knob.numSteps" },
        { &KK::startAngle, "knob.startAngle" },
        { &KK::endAngle, "knob.endAngle" },
        { &KK::displayPct, "control.displayPct" },
        { &KK::knobControlsRingValue, "knob.knobValueControlsRing" },
        { &CK::rangeType, "knob.rangeType" },
        { &CK::customMidpoint, "knob.customSkewMidpoint" },
        { &CK::customSkewValue, "knob.customSkewValue" },
        { &CK::skewFromCenter, "knob.skewFromCenter" },
    };

    bool IsKnobAngleText (const juce::String& text)
    {
        if (! IsValidUnsignedNumber (text))
            return false;
        auto angle = (float) text.getDoubleValue();
        return angle >= 0.0f && angle <= 360.0f;
    }
}

CEditableKnob::CEditableKnob (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixKnob (owner),
      CEditableContinuousControl (this, server, typeId, true)
{
    // The knob's defaults go in unheard by the control's own listener, which
    // would mirror each one into the panel copy and apply the whole range to
    // the runtime knob again for most of them: the constructor does both once
    // at its end. A project of a thousand knobs opens that much sooner.
    auto& tree = GetControlTree();
    auto* self = static_cast<juce::ValueTree::Listener*> (static_cast<CEditableControl*> (this));
    auto setDefault = [&tree, self] (const juce::Identifier& key, const juce::var& value)
    {
        tree.setPropertyExcludingListener (self, key, value, nullptr);
    };
    setDefault (KK::hasKnobRing, false);
    setDefault (KK::knobRingUUID, juce::String());
    setDefault (KK::ringSize, 0);
    setDefault (KK::ringLevelAtCenter, false);
    setDefault (KK::numDiscreteSteps, 0);
    setDefault (KK::startAngle, 215);
    setDefault (KK::endAngle, 145);
    setDefault (KK::displayPct, false);
    setDefault (KK::knobControlsRingValue, true);
    InitRangeTypeProperties (true);
    addActionListener (this);

    // The skin's size goes in unheard too: the component takes it here, the
    // panel copy below and the runtime knob's range at the end.
    SetTreeWritesQuiet (true);
    ApplyDefaultSkin (61, 61, false);
    SetTreeWritesQuiet (false);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    // A knob restored from a stored tree gets its panel copy once its keys
    // are in, and the runtime knob its range then.
    if (server != nullptr && server->restoringControlCount > 0)
    {
        rangeAwaitsRestore = true;
        return;
    }
    SyncPropertiesPanelTree();
    ApplyRangeToRuntimeKnob();
}

CEditableKnob::~CEditableKnob()
{
    skin.Clear();
}

//==============================================================================
bool CEditableKnob::HasKnobRing() const           { return (bool) GetControlTree()[KK::hasKnobRing]; }
bool CEditableKnob::KnobControlsRingValue() const { return (bool) GetControlTree()[KK::knobControlsRingValue]; }
juce::Uuid CEditableKnob::GetRingSkinId() const   { return UuidText::Parse (GetControlTree()[KK::knobRingUUID].toString()); }
bool CEditableKnob::HasValidRingSkin() const      { return HasKnobRing() && ! GetRingSkinId().isNull(); }

juce::String CEditableKnob::GetDisplayName() const { return Translate ("knob"); }

bool CEditableKnob::IsRuntimeKnobProperty (const juce::Identifier& key)
{
    for (auto* k : { &ControlKeys::minValueString, &ControlKeys::maxValueString, &ControlKeys::defaultValueString,
                     &KK::ringLevelAtCenter, &KK::numDiscreteSteps, &KK::startAngle, &KK::endAngle,
                     &KK::knobControlsRingValue, &CK::rangeType, &CK::skewFromCenter, &CK::customSkewValue,
                     &CK::customMidpoint, &KK::hasKnobRing, &KK::knobRingUUID, &KK::ringSize, &KK::displayPct,
                     &ControlKeys::width, &ControlKeys::height })
        if (*k == key)
            return true;
    return false;
}

//==============================================================================
void CEditableKnob::ApplyRangeToRuntimeKnob()
{
    auto& tree = GetControlTree();
    const auto minimum = GetMinValueString().getDoubleValue();
    const auto maximum = GetMaxValueString().getDoubleValue();
    const auto defaultValue = GetDefaultValueString().getDoubleValue();
    // Out of order (or an empty range, which only an old file can hold) the
    // knob keeps what it had.
    if (minimum >= maximum || minimum > defaultValue || defaultValue > maximum)
        return;

    const bool fromCenter = (bool) tree[KK::ringLevelAtCenter];
    const int steps = ReadDiscreteSteps (tree[KK::numDiscreteSteps]);
    SetKnobRange (minimum, maximum, defaultValue, fromCenter, steps);

    const auto start = (float) tree[KK::startAngle].toString().getDoubleValue();
    const auto end = (float) tree[KK::endAngle].toString().getDoubleValue();
    const float turn = 6.2831855f;
    setRotaryParameters (start * turn / 360.0f, (end > start ? end : end + 360.0f) * turn / 360.0f, false);

    knobAdjustsRing = KnobControlsRingValue();
    ApplyRangeSkew (*this);
    SetKnobRange (minimum, maximum, defaultValue, fromCenter, steps);
    setValue (defaultValue, juce::dontSendNotification);
    if (HasValidRingSkin())
        SetRingValue (defaultValue);
    RepaintControlComponent (this);
}

//==============================================================================
void CEditableKnob::GetRingSkinUUID()
{
    cachedHasRing = HasKnobRing();
    cachedRingId = cachedHasRing ? GetRingSkinId() : juce::Uuid::null();
}

void CEditableKnob::ApplyRingSkin (bool adjustSize)
{
    if (HasKnobRing())
    {
        auto id = GetRingSkinId();
        if (GetSkinNameForUUID (id).isEmpty())
        {
            ringSkin.Clear();
            ringOff.Clear();
            ringOn.Clear();
        }
        else
        {
            SetDialRingSkin (id);
        }
        if (adjustSize)
        {
            if (! cachedRingId.isNull())
                RefitRingMargin();
            else
                AddRingMargin();
        }
    }
    else
    {
        if (adjustSize && cachedHasRing)
            RemoveRingMargin();
        ringSkin.Clear();
        ringOff.Clear();
        ringOn.Clear();
    }
    GetRingSkinUUID();
    repaint();
}

void CEditableKnob::SetBoundsAndTree (juce::Rectangle<int> b, int ring, juce::UndoManager* undoManager)
{
    auto& tree = GetControlTree();
    tree.setProperty (ControlKeys::width, b.getWidth(), undoManager);
    tree.setProperty (ControlKeys::height, b.getHeight(), undoManager);
    tree.setProperty (ControlKeys::left, b.getX(), undoManager);
    tree.setProperty (ControlKeys::top, b.getY(), undoManager);
    tree.setProperty (KK::ringSize, ring, undoManager);
}

void CEditableKnob::AddRingMargin()
{
    const auto start = getBounds();
    const auto facts = ReadRingFacts (GetRingSkinId());
    if (! facts.loaded)
        return;

    const int d = (int) facts.dialSize;
    setBounds (start.getX(), start.getY(), start.getWidth() + 2 * d, start.getHeight() + 2 * d);
    int m = (int) ((float) d * GetSkinScale());
    if (m != d)
    {
        for (int i = 0; i < 4; ++i)
        {
            setSize (start.getWidth() + 2 * m, start.getHeight() + 2 * m);
            const int next = (int) ((float) d * GetSkinScale());
            if (next == m)
                break;
            m = next;
        }
    }
    setTopLeftPosition (start.getX() - m, start.getY() - m);
    SetBoundsAndTree (getBounds(), m, UndoManagerUnlessSuspended());
}

void CEditableKnob::RemoveRingMargin()
{
    const auto facts = ReadRingFacts (cachedRingId);
    if (! facts.loaded)
        return;
    const float b = facts.dialSize;
    if (! (b > 0.0f) || facts.defaultWidth <= 0)
        return;

    const int r = (int) (GetSkinScale() * b);
    const auto now = getBounds();
    const juce::Rectangle<int> shrunk (now.getX() + r, now.getY() + r, now.getWidth() - 2 * r, now.getHeight() - 2 * r);
    // While undo is suspended the writes must not go through the undo
    // manager: it would record steps while a project opens, and drop the
    // writes while a step is replayed.
    SetBoundsAndTree (shrunk, 0, UndoManagerUnlessSuspended());
    setBounds (shrunk);
}

void CEditableKnob::RefitRingMargin()
{
    const auto before = ReadRingFacts (cachedRingId);
    if (! before.loaded)
        return;
    const auto after = ReadRingFacts (GetRingSkinId());
    if (! after.loaded)
        return;
    if (! (before.dialSize == after.dialSize) || before.defaultWidth != after.defaultWidth
        || before.defaultHeight != after.defaultHeight)
    {
        RemoveRingMargin();
        AddRingMargin();
    }
}

//==============================================================================
bool CEditableKnob::GetExtraSkinInfo (int index, juce::String& idText, juce::String& skinName, juce::String& skinType) const
{
    if (index != 0 || ! HasValidRingSkin())
        return false;
    idText = GetControlTree()[KK::knobRingUUID].toString();
    skinName = GetSkinNameForUUID (GetRingSkinId());
    skinType = "dial-ring";
    return true;
}

//==============================================================================
bool CEditableKnob::OnPanelPropertyChanged (const juce::Identifier& key)
{
    if (bIgnorePanelCommit)
        return true;

    auto& tree = GetControlTree();
    auto& panel = GetPanelTree();
    auto* server = GetGlobalsServer();

    // A wider knob has a wider ring: scaled by the new width over the old,
    // written after the resize so that it joins the resize's undo step.
    int scaledRing = -1;
    if (key == ControlKeys::width && HasValidRingSkin() && ! IsUndoSuspended())
    {
        const int treeWidth = (int) tree[ControlKeys::width];
        if (treeWidth > 0)
            scaledRing = (int) ((double) (int) tree[KK::ringSize] * (double) (int) panel[ControlKeys::width] / (double) treeWidth);
    }

    if (CEditableContinuousControl::OnPanelPropertyChanged (key))
    {
        if (scaledRing >= 0 && server != nullptr)
            tree.setProperty (KK::ringSize, scaledRing, server->GetUndoManager (false));
        if (key == ControlKeys::skin && HasKnobRing())
            TriggerPropertyPanelRebuild();
        return true;
    }

    auto* code = FindTransactionKey (knobTransactions, key);
    if (code == nullptr)
        return false;
    if (panel[key] == tree[key])
        return true;

    juce::String transactionKey = code;
    if (key == KK::hasKnobRing && ! (bool) panel[key])
        transactionKey = "knob.hideDial";
    if (key == KK::knobRingUUID && juce::Uuid (panel[key].toString()) == juce::Uuid (tree[key].toString()))
        return true;
    const auto transactionName = MakeUndoTransactionName (transactionKey);

    const auto text = panel[key].toString();
    if (key == KK::numDiscreteSteps && ! IsNonNegativeIntegerText (text))
        return RefusePanelEntry (key, "invalid knob steps title", "invalid knob steps body");
    if ((key == KK::startAngle || key == KK::endAngle) && ! IsKnobAngleText (text))
        return RefusePanelEntry (key, "invalid knob angle title", "invalid knob angle body");
    // A minimum at or above the maximum would reach the runtime knob as an
    // empty range: refused like a text that is no number.
    if ((key == ControlKeys::minValueString || key == ControlKeys::maxValueString || key == ControlKeys::defaultValueString)
        && (! IsValidNumber (text) || WouldEmptyRange (key)))
        return RefusePanelEntry (key, "invalid knob value title", "invalid knob value body");

    const auto correctedMidpoint = key == CK::rangeType ? MidpointForRangeType ((int) panel[key]) : juce::String();
    if (IsUndoSuspended())
    {
        tree.setProperty (key, panel[key], nullptr);
        WriteCorrectedMidpoint (correctedMidpoint);
    }
    else
    {
        SetPropertyUndoable (key, transactionName, panel.getPropertyAsValue (key, nullptr), true);
        WriteCorrectedMidpoint (correctedMidpoint);
        PropagatePropertyToSelection (key);
    }

    NotifyListenersWithText ("knob setting");

    if (key == CK::rangeType)
        TriggerPropertyPanelRebuild();
    else if (key == KK::hasKnobRing)
    {
        ApplyRingSkin (true);
        TriggerPropertyPanelRebuild();
    }
    else if (key == KK::knobRingUUID)
        ApplyRingSkin (true);

    if (IsRuntimeKnobProperty (key))
        ApplyRangeToRuntimeKnob();
    return true;
}

void CEditableKnob::SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& v)
{
    auto* server = GetGlobalsServer();
    auto* undoManager = server != nullptr ? server->GetUndoManager (false) : nullptr;
    if (key == KK::knobRingUUID && source != nullptr)
    {
        if (auto* other = dynamic_cast<CEditableKnob*> (source))
            if (other->HasKnobRing() != HasKnobRing())
                GetPanelTree().setProperty (KK::hasKnobRing, other->HasKnobRing(), undoManager);
        GetPanelTree().setProperty (KK::knobRingUUID, v, undoManager);
        ApplyRingSkin (true);
    }
    else
    {
        CEditableContinuousControl::SetPanelCopyProperty (source, key, v);
    }
    if (key == CK::rangeType)
        TriggerPropertyPanelRebuild();
}

void CEditableKnob::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    CEditableContinuousControl::OnControlPropertyChanged (tree, key);
    if (key == CK::rangeType || (key == ControlKeys::skin && HasKnobRing()))
        TriggerPropertyPanelRebuild();
}

void CEditableKnob::NotifyPropertyListeners (const juce::Identifier& key)
{
    if (key == KK::hasKnobRing || key == KK::knobRingUUID)
    {
        ApplyRingSkin (false);
        NotifyListenersWithText ("knob setting");
        if (key == KK::hasKnobRing)
            TriggerPropertyPanelRebuild();
    }
    else if (FindTransactionKey (knobTransactions, key) != nullptr)
    {
        NotifyListenersWithText ("knob setting");
    }
    else
    {
        CEditableContinuousControl::NotifyPropertyListeners (key);
    }

    if (IsRuntimeKnobProperty (key))
        ApplyRangeToRuntimeKnob();
}

bool CEditableKnob::RestoresQuietly (const juce::ValueTree& saved) const
{
    // Only an open, which holds no selection, no undo and no one listening
    // to a control yet to be placed, lets the keys go in unheard. The
    // runtime knob keeps the range it had for a stored range it cannot
    // take, and that may be one the keys passed through on their way in:
    // such a tree goes in key by key, as the range it ends with depends on
    // their order.
    auto* server = GetGlobalsServer();
    if (server == nullptr || ! server->IsLoadingProject() || ! saved.isValid())
        return false;
    auto stored = [&saved] (const juce::Identifier& text, const juce::Identifier& number)
    {
        return saved.hasProperty (text) ? saved[text].toString().getDoubleValue()
                                        : juce::String ((double) saved[number], 2).getDoubleValue();
    };
    const auto minimum = stored (ControlKeys::minValueString, ControlKeys::minValue);
    const auto maximum = stored (ControlKeys::maxValueString, ControlKeys::maxValue);
    const auto defaultValue = stored (ControlKeys::defaultValueString, ControlKeys::defaultValue);
    return minimum < maximum && minimum <= defaultValue && defaultValue <= maximum;
}

bool CEditableKnob::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    // Unheard, the keys of a project being opened reach neither the panel
    // copy (the caller makes it afresh) nor the runtime knob one by one: the
    // skin, the bounds, the ring and the range are applied once below.
    const bool quiet = RestoresQuietly (saved);
    // Heard key by key, each key the runtime knob takes goes from the range
    // the constructor gives it, which a stored range it cannot take leaves.
    if (rangeAwaitsRestore && ! quiet)
        ApplyRangeToRuntimeKnob();
    rangeAwaitsRestore = false;
    SetTreeWritesQuiet (quiet);
    if (! CEditableControl::CopyFromTree (saved, undoManager))
    {
        SetTreeWritesQuiet (false);
        return false;
    }
    CEditableContinuousControl::CopyFromTree (saved, undoManager);

    auto& tree = GetControlTree();
    auto fill = [&tree, &saved, undoManager] (const juce::Identifier& key, const juce::var& v)
    {
        if (! saved.hasProperty (key))
            tree.setProperty (key, v, undoManager);
    };
    fill (KK::ringSize, 0);
    fill (KK::ringLevelAtCenter, false);
    fill (KK::numDiscreteSteps, 0);
    fill (KK::startAngle, 215);
    fill (KK::endAngle, 145);
    fill (KK::displayPct, false);
    fill (KK::knobControlsRingValue, true);

    // Entries the panel would refuse are taken back to their defaults, as a
    // file may hold anything: a step count that is no count is continuous.
    if (! IsNonNegativeIntegerText (tree[KK::numDiscreteSteps].toString()))
        tree.setProperty (KK::numDiscreteSteps, 0, nullptr);

    SetTreeWritesQuiet (false);
    ApplyRingSkin (false);
    ApplyRangeToRuntimeKnob();
    return true;
}
