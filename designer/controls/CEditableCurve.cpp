#include "designer/controls/CEditableCurve.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/TransactionKeyTable.h"
#include "platform/TranslationTable.h"

namespace CurveKeys
{
    const juce::Identifier backgroundColor ("CEditableCurve.idBackgroundColor");
    const juce::Identifier borderColor ("CEditableCurve.idBorderColor");
    const juce::Identifier curveColor ("CEditableCurve.idCurveColor");
    const juce::Identifier dottedLineColor ("CEditableCurve.idDottedLineColor");
    const juce::Identifier curveThickness ("CEditableCurve.idCurveThickness");
    const juce::Identifier borderThickness ("CEditableCurve.idBorderThickness");
    const juce::Identifier minValue ("CEditableCurve.idMinValue");
    const juce::Identifier maxValue ("CEditableCurve.idMaxValue");
    const juce::Identifier startValue ("CEditableCurve.idStartValue");
    const juce::Identifier endValue ("CEditableCurve.idEndValue");
    const juce::Identifier controlValueX ("CEditableCurve.idControlValueX");
    const juce::Identifier controlValueY ("CEditableCurve.idControlValueY");
    const juce::Identifier controlValue2X ("CEditableCurve.idControlValue2X");
    const juce::Identifier controlValue2Y ("CEditableCurve.idControlValue2Y");
    const juce::Identifier curveType ("CEditableCurve.idCurveType");
    const juce::Identifier isEditable ("CEditableCurve.idIsEditable");
    const juce::Identifier controlPt1EditType ("CEditableCurve.idControlPt1EditType");
    const juce::Identifier isHorizontal ("CEditableCurve.idIsHorizontal");
    const juce::Identifier hasRoundedCorners ("CEditableCurve.idHasRoundedCorners");
    const juce::Identifier useCustomCurve ("CEditableCurve.idUseCustomStateCurveColors");
    const juce::Identifier useCustomBackground ("CEditableCurve.idUseCustomStateBackgroundColors");
    const juce::Identifier useCustomBorder ("CEditableCurve.idUseCustomStateBorderColors");
    const juce::Identifier useCustomDottedLine ("CEditableCurve.idUseCustomStateDottedLineColors");

    namespace
    {
        const juce::Identifier stateColours[4][4] = {
            { "CEditableCurve.idCurveColorNormalState", "CEditableCurve.idCurveColorHoverState",
              "CEditableCurve.idCurveColorPushedState", "CEditableCurve.idCurveColorDisabledState" },
            { "CEditableCurve.idBGColorNormalState", "CEditableCurve.idBGColorHoverState",
              "CEditableCurve.idBGColorPushedState", "CEditableCurve.idBGColorDisabledState" },
            { "CEditableCurve.idBorderColorNormalState", "CEditableCurve.idBorderColorHoverState",
              "CEditableCurve.idBorderColorPushedState", "CEditableCurve.idBorderColorDisabledState" },
            { "CEditableCurve.idDottedLineColorNormalState", "CEditableCurve.idDottedLineColorHoverState",
              "CEditableCurve.idDottedLineColorPushedState", "CEditableCurve.idDottedLineColorDisabledState" } };
    }

    const juce::Identifier& StateColour (int group, int state)
    {
        return stateColours[juce::jlimit (0, 3, group)][juce::jlimit (0, 3, state)];
    }
}

namespace CVK = CurveKeys;

namespace
{
    // 0.2 as the float the control points hold, widened.
    const double curveDefaultControlValue = (double) 0.2f;

    // Per colour group: its main key, use-custom flag, default colour text,
    // the word in its transaction keys and the state words.
    struct TCurveColourGroup
    {
        const juce::Identifier* mainKey;
        const juce::Identifier* useCustomKey;
        const char* defaultColour;
        const char* transactionWord;
    };
    const TCurveColourGroup curveColourGroups[4] = {
        { &CVK::curveColor, &CVK::useCustomCurve, "ffff8080", "curveColor" },
        { &CVK::backgroundColor, &CVK::useCustomBackground, "ff2d3741", "bgColor" },
        { &CVK::borderColor, &CVK::useCustomBorder, "ff000000", "borderColor" },
        { &CVK::dottedLineColor, &CVK::useCustomDottedLine, "ff808080", "dottedLineColor" } };
    const char* const curveStateWords[4] = { "NormalState", "HoverState", "PushedState", "DisabledState" };

    // The keys with their defaults, in the order a new curve sets them.
    struct TCurveDefault { const juce::Identifier* key; juce::var value; };
    std::vector<TCurveDefault> CurveDefaults()
    {
        std::vector<TCurveDefault> rows {
            { &CVK::backgroundColor, "ff2d3741" }, { &CVK::borderColor, "ff000000" }, { &CVK::curveColor, "ffff8080" },
            { &CVK::dottedLineColor, "ff808080" }, { &CVK::curveThickness, 1.5 }, { &CVK::borderThickness, 1.0 },
            { &CVK::minValue, 0.0 }, { &CVK::maxValue, 1.0 }, { &CVK::startValue, 0.0 }, { &CVK::endValue, 1.0 },
            { &CVK::controlValueX, curveDefaultControlValue }, { &CVK::controlValueY, curveDefaultControlValue },
            { &CVK::controlValue2X, curveDefaultControlValue }, { &CVK::controlValue2Y, curveDefaultControlValue },
            { &CVK::curveType, 1 }, { &CVK::isEditable, true }, { &CVK::controlPt1EditType, 0 },
            { &CVK::isHorizontal, true }, { &CVK::hasRoundedCorners, true },
            { &CVK::useCustomCurve, false }, { &CVK::useCustomBackground, false },
            { &CVK::useCustomBorder, false }, { &CVK::useCustomDottedLine, false } };
        for (int g = 0; g < 4; ++g)
            for (int s = 0; s < 4; ++s)
                rows.push_back ({ &CVK::StateColour (g, s), curveColourGroups[g].defaultColour });
        return rows;
    }

    const TTransactionKey curveTransactions[] = {
        { &CVK::backgroundColor, "curve.bgColor" },
        { &ControlKeys::isBackgroundObject, "curve.bgObject" },
        { &CVK::curveColor, "curve.curveColor" },
        { &CVK::borderColor, "curve.borderColor" },
        { &CVK::dottedLineColor, "curve.dottedLineColor" },
        { &CVK::curveThickness, "curve.curveThickness" },
        { &CVK::borderThickness, "curve.borderThickness" },
        { &CVK::minValue, "curve.minValue" },
        { &CVK::maxValue, "curve.maxValue" },
        { &CVK::startValue, "curve.startValue" },
        { &CVK::endValue, "curve.endValue" },
        { &CVK::controlValueX, "curve.curveValue" },
        { &CVK::controlValueY, "curve.controlPt1" },
        { &CVK::controlValue2X, "curve.controlPt2" },
        { &CVK::controlValue2Y, "curve.controlPt2" },
        { &CVK::curveType, "curve.type" },
        { &CVK::isEditable, "curve.editable" },
        { &CVK::controlPt1EditType, "curve.ctrlY.editable" },
        { &CVK::isHorizontal, "curve.horizontal" },
        { &CVK::hasRoundedCorners, "curve.roundedCorners" },
        { &CVK::useCustomCurve, "curve.useCustomStateCurveColors" },
        { &CVK::useCustomBackground, "curve.useCustomStateBackgroundColors" },
        { &CVK::useCustomBorder, "curve.useCustomStateBorderColors" },
        { &CVK::useCustomDottedLine, "curve.useCustomStateDottedLineColors" } };

    // The state colour's transaction key ("curve.bgColorHoverState"); empty for other keys.
    juce::String CurveStateTransaction (const juce::Identifier& key)
    {
        for (int g = 0; g < 4; ++g)
            for (int s = 0; s < 4; ++s)
                if (CVK::StateColour (g, s) == key)
                    return juce::String ("curve.") + curveColourGroups[g].transactionWord + curveStateWords[s];
        return {};
    }

    juce::String CurveTransactionFor (const juce::Identifier& key)
    {
        if (auto* t = FindTransactionKey (curveTransactions, key))
            return t;
        return CurveStateTransaction (key);
    }

    bool IsOwnCurveKey (const juce::Identifier& key)
    {
        return key != ControlKeys::isBackgroundObject && CurveTransactionFor (key).isNotEmpty();
    }

    bool IsCurveValueKey (const juce::Identifier& key)
    {
        return key == CVK::startValue || key == CVK::endValue || key == CVK::controlValueX
            || key == CVK::controlValueY || key == CVK::controlValue2X || key == CVK::controlValue2Y;
    }

    const char* const rebuildCurveMessage = "rebuild property panel";
}

//==============================================================================
CEditableCurve::CEditableCurve (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixCurveControl (owner),
      CEditableControl (this, server, typeId)
{
    ApplyDefaultSkin (50, 50, false);
    setInterceptsMouseClicks (true, false);
    SetDefaultsWhereMissing (nullptr, false);
    GetControlTree().setProperty (ControlKeys::lockAspectRatio, false, nullptr);
    ApplyPropertiesToCurve();

    const juce::Identifier* linkOrder[] = { &CVK::backgroundColor, &CVK::borderColor, &CVK::curveColor, &CVK::dottedLineColor };
    const char* linkTransactions[] = { "curve.bgColor", "curve.borderColor", "curve.curveColor", "curve.dottedLineColor" };
    for (int i = 0; i < 4; ++i)
        colourLinks.add ({ juce::Uuid(), linkOrder[i], linkTransactions[i] });
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 4; ++s)
            colourLinks.add ({ juce::Uuid(), &CVK::StateColour (g, s), nullptr });

    SetShowStartHandle (true);
    SetShowEndHandle (true);
    SetPreciseHover (true);
    SyncPropertiesPanelTree();
}

CEditableCurve::~CEditableCurve()
{
    colourLinks.clear();
}

void CEditableCurve::SetDefaultsWhereMissing (juce::UndoManager* undoManager, bool onlyMissing)
{
    auto& tree = GetControlTree();
    for (auto& row : CurveDefaults())
        if (! onlyMissing || ! tree.hasProperty (*row.key))
            tree.setProperty (*row.key, row.value, undoManager);
}

//==============================================================================
float CEditableCurve::ReadFloat (const juce::Identifier& key) const
{
    const auto& v = GetControlTree()[key];
    return (float) (v.isString() ? v.toString().getDoubleValue() : (double) v);
}

juce::Colour CEditableCurve::ReadColour (const juce::Identifier& key) const
{
    return juce::Colour ((juce::uint32) GetControlTree()[key].toString().getHexValue32());
}

juce::Colour CEditableCurve::GetBackgroundColor() const  { return ReadColour (CVK::backgroundColor); }
juce::Colour CEditableCurve::GetBorderColor() const      { return ReadColour (CVK::borderColor); }
juce::Colour CEditableCurve::GetCurveColor() const       { return ReadColour (CVK::curveColor); }
juce::Colour CEditableCurve::GetDottedLineColor() const  { return ReadColour (CVK::dottedLineColor); }
juce::Colour CEditableCurve::GetStateColor (int group, int state) const { return ReadColour (CVK::StateColour (group, state)); }
float CEditableCurve::GetCurveThicknessValue() const     { return ReadFloat (CVK::curveThickness); }
float CEditableCurve::GetBorderThicknessValue() const    { return ReadFloat (CVK::borderThickness); }
float CEditableCurve::GetMinValue() const                { return ReadFloat (CVK::minValue); }
float CEditableCurve::GetMaxValue() const                { return ReadFloat (CVK::maxValue); }
float CEditableCurve::GetStartValueProperty() const      { return ReadFloat (CVK::startValue); }
float CEditableCurve::GetEndValueProperty() const        { return ReadFloat (CVK::endValue); }
float CEditableCurve::GetControlValueX() const           { return ReadFloat (CVK::controlValueX); }
float CEditableCurve::GetControlValueY() const           { return ReadFloat (CVK::controlValueY); }
float CEditableCurve::GetControlValue2X() const          { return ReadFloat (CVK::controlValue2X); }
float CEditableCurve::GetControlValue2Y() const          { return ReadFloat (CVK::controlValue2Y); }
int CEditableCurve::GetCurveTypeProperty() const         { return (int) GetControlTree()[CVK::curveType] != 0 ? 1 : 0; }
bool CEditableCurve::IsCurveEditable() const             { return (bool) GetControlTree()[CVK::isEditable]; }
bool CEditableCurve::IsHorizontalProperty() const        { return (bool) GetControlTree()[CVK::isHorizontal]; }
bool CEditableCurve::HasRoundedCorners() const           { return (bool) GetControlTree()[CVK::hasRoundedCorners]; }

int CEditableCurve::GetControlPt1EditType() const
{
    const int stored = (int) GetControlTree()[CVK::controlPt1EditType];
    return (stored == 1 || stored == 2) ? stored : 0;
}

bool CEditableCurve::UsesCustomStateColors (int group) const
{
    return (bool) GetControlTree()[*curveColourGroups[juce::jlimit (0, 3, group)].useCustomKey];
}

//==============================================================================
void CEditableCurve::ApplyPropertiesToCurve()
{
    if (editGuard)
        return;
    SetBackgroundColour (GetBackgroundColor().getARGB(), allStates);
    SetBorderColour (GetBorderColor().getARGB(), allStates);
    SetCurveColour (GetCurveColor().getARGB(), allStates);
    SetDottedLineColour (GetDottedLineColor().getARGB(), allStates);
    SetRange (GetMinValue(), GetMaxValue());
    SetCurveValues (GetStartValueProperty(), GetControlValueX(), GetEndValueProperty());
    SetCurveType (GetCurveTypeProperty());
    SetControlPoint1 (GetControlValueX(), GetControlValueY());
    SetControlPoint2 (GetControlValue2X(), GetControlValue2Y());
    SetBorderSize (GetBorderThicknessValue());
    SetCurveThickness (GetCurveThicknessValue());
    SetHorizontal (IsHorizontalProperty());
    SetHasRoundedCorners (HasRoundedCorners());
    SetControlPointEditType (GetControlPt1EditType());

    for (int g = 0; g < 4; ++g)
    {
        if (! UsesCustomStateColors (g))
            continue;
        for (int s = 0; s < 4; ++s)
        {
            const auto argb = GetStateColor (g, s).getARGB();
            switch (g)
            {
                case groupCurve:      SetCurveColour (argb, s); break;
                case groupBackground: SetBackgroundColour (argb, s); break;
                case groupBorder:     SetBorderColour (argb, s); break;
                default:              SetDottedLineColour (argb, s); break;
            }
        }
    }
    repaint();
}

void CEditableCurve::ClampValuesToRange()
{
    const float lo = GetMinValue(), hi = GetMaxValue();
    const juce::Identifier* keys[] = { &CVK::startValue, &CVK::endValue, &CVK::controlValueX,
                                       &CVK::controlValueY, &CVK::controlValue2X, &CVK::controlValue2Y };
    float values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = ReadFloat (*keys[i]);

    auto* server = GetGlobalsServer();
    auto* undo = server != nullptr ? server->GetUndoManager (true) : nullptr;
    for (int i = 0; i < 6; ++i)
    {
        float target = values[i];
        if (values[i] < lo)
            target = lo;
        else if (values[i] > hi)
            target = hi;
        else
            continue;
        GetControlTree().setProperty (*keys[i], (double) target, undo);
        if (GetPanelTree()[*keys[i]] != GetControlTree()[*keys[i]])
            GetPanelTree().setProperty (*keys[i], GetControlTree()[*keys[i]], nullptr);
    }
}

bool CEditableCurve::IsPanelLayoutProperty (const juce::Identifier& key)
{
    return key == CVK::useCustomCurve || key == CVK::useCustomBackground || key == CVK::useCustomBorder
        || key == CVK::useCustomDottedLine || key == CVK::isHorizontal || key == CVK::curveType
        || key == CVK::isEditable || key == CVK::controlPt1EditType || key == ControlKeys::isBackgroundObject;
}

void CEditableCurve::PostRebuild()
{
    TriggerPropertyPanelRebuild();
}

void CEditableCurve::actionListenerCallback (const juce::String& message)
{
    if (message == rebuildCurveMessage)
        CEditableControl::handleAsyncUpdate();
}

//==============================================================================
void CEditableCurve::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    const bool live = ! IsBackgroundObject();
    const bool quadratic = GetCurveTypeProperty() == 1;
    const bool editable = IsCurveEditable();
    const int editType = GetControlPt1EditType();

    auto toggle = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
    {
        auto value = GetPanelValue (key);
        components.add (new CBooleanPropertyComponent (value, " ", Translate (labelKey), Translate (tooltipKey)));
    };
    // A field shows the stored text itself: a field bound to the panel copy
    // writes whatever it shows into it, so a rounded text (or a 0 in place
    // of a negative thickness) would change the curve as its section opens.
    auto text = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey,
                                     int maximumLength, const char* allowed)
    {
        auto value = GetPanelValue (key);
        components.add (new CTextPropertyComponent (value, Translate (labelKey), 1, maximumLength, allowed,
                                                    false, Translate (tooltipKey)));
    };
    auto value = [&text] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
    {
        text (key, labelKey, tooltipKey, 10, "-.0123456789");
    };
    auto choice = [this, &components] (const juce::Identifier& key, const char* labelKey, const juce::StringArray& keys,
                                       const char* tooltipKey)
    {
        juce::StringArray texts;
        juce::Array<juce::var> values;
        for (int i = 0; i < keys.size(); ++i)
        {
            texts.add (Translate (keys[i]));
            values.add (i);
        }
        auto v = GetPanelValue (key);
        components.add (new CChoicePropertyComponent (v, Translate (labelKey), texts, values, Translate (tooltipKey)));
    };
    auto colour = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey,
                                       const char* titleKey)
    {
        auto* row = new CColorChooserPropertyComponent (Translate (labelKey), ReadColour (key), Translate (titleKey),
                                                        GetChooserIdFor (key), true, Translate (tooltipKey));
        row->AddListener (this);
        components.add (row);
    };
    auto thickness = [&text] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
    {
        text (key, labelKey, tooltipKey, 3, ".0123456789");
    };

    if (live)
        AddCommonProperties (components, 0x803);
    toggle (ControlKeys::isBackgroundObject, "props.isBackground", "props.tooltip.isBackground");
    AddCommonProperties (components, 0x3C);
    AddCommonProperties (components, 0x1C0);
    toggle (CVK::isHorizontal, "props.curveHorizontal", "props.tooltip.isCurveHorz");
    toggle (CVK::hasRoundedCorners, "props.curveRoundedCorners", "props.tooltip.curve.rounded");
    value (CVK::minValue, "props.curveMinValue", "props.tooltip.curve.min");
    value (CVK::maxValue, "props.curveMaxValue", "props.tooltip.curve.max");
    const bool horizontal = IsHorizontalProperty();
    value (CVK::startValue, horizontal ? "props.curveStartValue" : "props.curveVertStartValue", "props.tooltip.curve.start");
    value (CVK::endValue, horizontal ? "props.curveEndValue" : "props.curveVertEndValue", "props.tooltip.curve.end");
    choice (CVK::curveType, "props.curveType", { "curve.cubic", "curve.quadratic" }, "props.tooltip.curve.type");
    if (live)
        toggle (CVK::isEditable, "props.curveEditable", "props.tooltip.curve.editable");
    const bool editTypeOffered = live && editable && quadratic;
    if (editTypeOffered)
        choice (CVK::controlPt1EditType, "props.curveEditType",
                { "props.curveEditType.both", "props.curveEditType.XisY", "props.curveEditType.YisX" },
                "props.tootlip.curve.editType");
    // Where one coordinate follows the other, only the edited one has a row.
    const bool mirrored = editable && quadratic;
    if (! (mirrored && editType == 1))
        value (CVK::controlValueX, "props.curveXValue", "props.tooltip.curve.ctrlPt1.x");
    if (! (mirrored && editType == 2))
        value (CVK::controlValueY, "props.curveYValue", "props.tooltip.curve.ctrlPt1.y");
    if (! quadratic)
    {
        value (CVK::controlValue2X, "props.curveX2Value", "props.tooltip.curve.ctrlPt2.x");
        value (CVK::controlValue2Y, "props.curveY2Value", "props.tooltip.curve.ctrlPt2.y");
    }
    thickness (CVK::curveThickness, "props.curveThickness", "props.tooltip.curve.width");
    thickness (CVK::borderThickness, "props.borderWidth", "props.tooltip.curve.borderWidth");
    colour (CVK::curveColor, "props.curveColor", "props.tooltip.curve.color", "color dlg title");
    colour (CVK::backgroundColor, "props.textBGColor", "props.tooltip.curve.bgColor", "color dlg title");
    colour (CVK::borderColor, "props.textBorderColor", "props.tooltip.curve.borderColor", "color dlg title");
    colour (CVK::dottedLineColor, "props.curveBaselineColor", "props.tooltip.curve.baselineColor", "color dlg title");

    struct TStateRows { const char* toggleText; const char* toggleTip; const char* labels[4]; const char* tips[4]; };
    const TStateRows stateRows[4] = {
        { "props.curveCustomCurveStateColors", "props.tooltip.curve.useCustomColors",
          { "props.curveColorNormalState", "props.curveColorHoverState", "props.curveColorPushedState", "props.curveColorDisabledState" },
          { "props.tooltip.curve.clr.normal", "props.tooltip.curve.clr.hover", "props.tooltip.curve.clr.pushed", "props.tooltip.curve.clr.disabled" } },
        { "props.curveCustomBGStateColors", "props.tooltip.curve.useCustomBgColors",
          { "props.bgColorNormalState", "props.bgColorHoverState", "props.bgColorPushedState", "props.bgColorDisabledState" },
          { "props.tooltip.curve.bgClr.normal", "props.tooltip.curve.bgClr.hover", "props.tooltip.curve.bgClr.pushed", "props.tooltip.curve.bgClr.disabled" } },
        { "props.curveCustomBorderStateColors", "props.tooltip.curve.useCustomBorderColors",
          { "props.borderColorNormalState", "props.borderColorHoverState", "props.borderColorPushedState", "props.borderColorDisabledState" },
          { "props.tooltip.curve.bdrClr.normal", "props.tooltip.curve.bdrClr.hover", "props.tooltip.curve.bdrClr.pushed", "props.tooltip.curve.bdrClr.disabled" } },
        { "props.curveCustomLineStateColors", "props.tooltip.curve.useCustomBaselineColors",
          { "props.dottedLineColorNormalState", "props.dottedLineColorHoverState", "props.dottedLineColorPushedState", "props.dottedLineColorDisabledState" },
          { "props.tooltip.curve.baseClr.normal", "props.tooltip.curve.baseClr.hover", "props.tooltip.curve.baseClr.pushed", "props.tooltip.curve.baseClr.disabled" } } };
    for (int g = 0; g < 4; ++g)
    {
        toggle (*curveColourGroups[g].useCustomKey, stateRows[g].toggleText, stateRows[g].toggleTip);
        if (! UsesCustomStateColors (g))
            continue;
        // Each group's first chooser is titled by its own group.
        for (int s = 0; s < 4; ++s)
            colour (CVK::StateColour (g, s), stateRows[g].labels[s], stateRows[g].tips[s],
                    s == 0 ? stateRows[g].labels[0] : "color dlg title");
    }
    AddCommonProperties (components, 0x400);
    panel.addProperties (GetDisplayName(), components);
}

//==============================================================================
bool CEditableCurve::OnPanelPropertyChanged (const juce::Identifier& key)
{
    if (CEditableControl::OnPanelPropertyChanged (key))
    {
        if (IsPanelLayoutProperty (key))
            PostRebuild();
        return true;
    }
    const auto transactionKey = CurveTransactionFor (key);
    if (transactionKey.isEmpty())
        return false;

    auto* server = GetGlobalsServer();
    const bool suspended = server != nullptr && server->undoSuspendCount > 0;

    // Range and values are checked against the stored range.
    const char* refusal = nullptr;
    const float typed = (float) GetPanelTree()[key].toString().getDoubleValue();
    if (key == CVK::minValue && ! (typed < GetMaxValue()))
        refusal = "invalid.curve.min";
    else if (key == CVK::maxValue && ! (typed > GetMinValue()))
        refusal = "invalid.curve.max";
    else if (IsCurveValueKey (key) && (typed < GetMinValue() || typed > GetMaxValue()))
        refusal = "invalid.curve.value";
    if (refusal != nullptr)
    {
        GetPanelTree().setProperty (key, GetControlTree()[key], nullptr);
        if (! suspended)
            CDesignerPrompts::Get().ShowWarning (Translate (juce::String (refusal) + ".title"),
                                                 Translate (juce::String (refusal) + ".body"));
        return true;
    }

    if (suspended)
    {
        GetControlTree().setProperty (key, GetPanelTree()[key], nullptr);
    }
    else
    {
        SetPropertyUndoable (key, MakeUndoTransactionName (transactionKey), GetPanelTree().getPropertyAsValue (key, nullptr), true);
        PropagatePropertyToSelection (key);
    }
    if (key == CVK::minValue || key == CVK::maxValue)
        ClampValuesToRange();
    ApplyPropertiesToCurve();
    if (! IsBackgroundObject() || key == ControlKeys::isBackgroundObject)
        NotifyListenersWithText ("curve changed");
    if (IsPanelLayoutProperty (key))
        PostRebuild();
    return true;
}

void CEditableCurve::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    if (IsOwnCurveKey (key))
    {
        GetPanelTree().setProperty (key, tree[key], nullptr);
        ApplyPropertiesToCurve();
        repaint();
    }
    else
    {
        CEditableControl::OnControlPropertyChanged (tree, key);
    }
    auto* server = GetGlobalsServer();
    if (server != nullptr && IsPanelLayoutProperty (key) && server->GetSelectedControlId() == GetUUID())
        PostRebuild();
}

bool CEditableCurve::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    const bool copied = CEditableControl::CopyFromTree (saved, undoManager);
    if (! saved.hasProperty (ControlKeys::isBackgroundObject))
        GetControlTree().setProperty (ControlKeys::isBackgroundObject, false, undoManager);
    SetDefaultsWhereMissing (nullptr, true);
    ApplyPropertiesToCurve();
    return copied;
}

//==============================================================================
juce::Uuid CEditableCurve::GetChooserIdFor (const juce::Identifier& colourKey) const
{
    for (auto& link : colourLinks)
        if (*link.key == colourKey)
            return link.chooserId;
    return juce::Uuid::null();
}

const CEditableCurve::TColourLink* CEditableCurve::FindColourLink (const juce::Uuid& chooserId) const
{
    for (auto& link : colourLinks)
        if (link.chooserId == chooserId)
            return &link;
    return nullptr;
}

void CEditableCurve::OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour)
{
    auto* link = FindColourLink (chooserId);
    if (link == nullptr)
        return;
    GetControlTree().setProperty (*link->key, ColourToPropertyText (colour), nullptr);
    repaint();
}

void CEditableCurve::OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour)
{
    auto* link = FindColourLink (chooserId);
    if (link == nullptr)
        return;
    CommitChosenColour (*link->key, colour);
    ApplyPropertiesToCurve();
    NotifyListenersWithText ("curve changed");
}
