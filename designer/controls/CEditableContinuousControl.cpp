/*
 * Gives knobs and sliders a linear range, a range bent around a chosen midpoint or one with a skew
 * factor, and carries that choice from the property panel to the on-screen slider and the
 * generated Java code. The four values live in the control tree; the numbers among them are kept
 * as text, because that text is copied into the Java source. The same validity tests serve typed
 * entries, loaded files and code output, so a text that one place accepts suits the others. Panel
 * entries are edited in a separate tree, and bIgnorePanelCommit is raised while the code itself
 * writes there.
 */
#include "designer/controls/CEditableContinuousControl.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "designer/controls/PropertyBuilders.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/TextValidation.h"
#include <cmath>

namespace ContinuousKeys
{
    // These strings are the property names inside the trees, including their mix of colon and dot.
    // If one is altered, a value stored under the old name is no longer found and CopyFromTree
    // fills in the default.
    const juce::Identifier rangeType ("ContinuousControl:rangeType");
    const juce::Identifier customMidpoint ("ContinuousControl:customMidpoint");
    const juce::Identifier customSkewValue ("ContinuousControl.customSkewValue");
    const juce::Identifier skewFromCenter ("ContinuousControl.skewFromCenter");
}

namespace CK = ContinuousKeys;

const char* const CEditableContinuousControl::midpointTag = "knobSlider.SetMidpointValue";
const char* const CEditableContinuousControl::skewTag = "knobSlider.SetRangeSkewValue";

namespace
{
    // Defaults are text like the stored values, and both pass the validity tests below, so falling
    // back to them cannot fail a second check.
    const char* const defaultMidpointText = "0";
    const char* const defaultSkewText = "1.0";

    // The text reads as a Java floating-point literal: an optional minus,
    // digits with at most one point (at least one digit), then optionally an
    // exponent with its own digits. The number checks of the panel let a few
    // shapes through ("1e.5") that javac refuses.
    bool IsJavaDecimalText (const juce::String& text, bool allowSign)
    {
        // Spaces around the number are ignored, so " 1.5 " passes.
        auto t = text.trim();
        int i = 0, n = t.length();
        if (allowSign && i < n && t[i] == '-')
            ++i;
        int digits = 0;
        bool point = false;
        for (; i < n; ++i)
        {
            auto c = t[i];
            if (juce::CharacterFunctions::isDigit (c))
                ++digits;
            else if (c == '.' && ! point)
                point = true;
            else
                break;
        }
        // Catches an empty text, "-" and ".", none of which has a digit before the exponent.
        if (digits == 0)
            return false;
        if (i < n && (t[i] == 'e' || t[i] == 'E'))
        {
            ++i;
            if (i < n && (t[i] == '-' || t[i] == '+'))
                ++i;
            int exponentDigits = 0;
            while (i < n && juce::CharacterFunctions::isDigit (t[i]))
            {
                ++i;
                ++exponentDigits;
            }
            if (exponentDigits == 0)
                return false;
        }
        // Anything left over makes the text invalid. In "1.2.3" the loop stops at the second point
        // with i at 3 while n is 5, so it is refused.
        return i == n;
    }

    // A skew must be greater than zero: "0.5" passes, while "0", "-1" and an empty text do not.
    bool IsValidSkewText (const juce::String& text)
    {
        return IsValidUnsignedNumber (text) && IsJavaDecimalText (text, false) && text.getDoubleValue() > 0.0;
    }

    // Tests the form only, so negative numbers and zero pass. Whether the midpoint lies inside the
    // range is tested by IsInputValid for typed text and by ApplyRangeSkew for the slider.
    bool IsValidMidpointText (const juce::String& text)
    {
        return IsValidNumber (text) && IsJavaDecimalText (text, true);
    }
}

// Accepts a step count stored as a number or as text. A negative number and a text that fails the
// integer test both read as 0, so callers never get a negative count.
int ReadDiscreteSteps (const juce::var& stored)
{
    if (stored.isInt() || stored.isInt64())
        return juce::jmax (0, (int) stored);
    auto text = stored.toString().trim();
    return IsNonNegativeIntegerText (text) ? text.getIntValue() : 0;
}

CEditableContinuousControl::CEditableContinuousControl (juce::Component* runtimeComponent, CGlobalsServer* server, int typeId,
                                                        bool classMakesPanelCopy)
    : CEditableControl (runtimeComponent, server, typeId, classMakesPanelCopy)
{
}

void CEditableContinuousControl::InitRangeTypeProperties (bool unheardByThisControl)
{
    auto& tree = GetControlTree();
    // A null listener excludes nobody. Otherwise this control alone is not told of the changes,
    // while other listeners of the tree still are.
    auto* excluded = unheardByThisControl ? static_cast<juce::ValueTree::Listener*> (this) : nullptr;
    tree.setPropertyExcludingListener (excluded, CK::rangeType, CK::linearRange, nullptr);
    tree.setPropertyExcludingListener (excluded, CK::customMidpoint, defaultMidpointText, nullptr);
    tree.setPropertyExcludingListener (excluded, CK::customSkewValue, defaultSkewText, nullptr);
    tree.setPropertyExcludingListener (excluded, CK::skewFromCenter, false, nullptr);
}

// Completes and repairs the range values and reports success in every case. It does not copy the
// saved values itself, so they must already be in the control tree when it is called.
bool CEditableContinuousControl::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    juce::ignoreUnused (undoManager);
    auto& tree = GetControlTree();
    auto fill = [&tree, &saved] (const juce::Identifier& key, const juce::var& v)
    {
        // Looks at the saved tree and not at the control's own, so a value left over from before
        // the load is reset to the default when the file has none.
        if (! saved.hasProperty (key))
            tree.setProperty (key, v, nullptr);
    };
    fill (CK::rangeType, CK::linearRange);
    fill (CK::customMidpoint, defaultMidpointText);
    fill (CK::customSkewValue, defaultSkewText);
    fill (CK::skewFromCenter, false);

    // A file is checked as the panel checks a typed text: a skew without a
    // number would divide by zero in the runtime range and stop the Java
    // source compiling, a midpoint without one would do the latter.
    if (! IsValidSkewText (tree[CK::customSkewValue].toString()))
        tree.setProperty (CK::customSkewValue, defaultSkewText, nullptr);
    if (! IsValidMidpointText (tree[CK::customMidpoint].toString()))
        tree.setProperty (CK::customMidpoint, defaultMidpointText, nullptr);
    return true;
}

//==============================================================================
int CEditableContinuousControl::GetRangeType() const   { return (int) GetControlTree()[CK::rangeType]; }
// Any stored value other than the linear one counts as non-linear. The code here that is neither
// linear nor midpoint is handled as a skew, so a new range type would need its own branch in those
// places.
bool CEditableContinuousControl::HasNonLinearRange() const { return GetRangeType() != CK::linearRange; }
bool CEditableContinuousControl::HasCustomMidpoint() const { return GetRangeType() == CK::midpointRange; }

// The stored flag can still be true after a switch to a linear or midpoint range, so the type is
// tested first and the flag has effect for a skew range alone.
bool CEditableContinuousControl::IsSkewedFromCenter() const
{
    auto type = GetRangeType();
    return type != CK::linearRange && type != CK::midpointRange && (bool) GetControlTree()[CK::skewFromCenter];
}

// A text without a number reads as 0 here; getDoubleValue reports no error.
double CEditableContinuousControl::GetMidpointValue() const
{
    return GetControlTree()[CK::customMidpoint].toString().getDoubleValue();
}

// Checks again at reading time, because the tree can change after it was loaded. A valid text is
// returned as written, so "0.50" reaches the Java source as "0.50".
juce::String CEditableContinuousControl::GetSkewValueText() const
{
    auto text = GetControlTree()[CK::customSkewValue].toString();
    return IsValidSkewText (text) ? text : juce::String (defaultSkewText);
}

// Greater than zero whatever the tree holds, because the text has passed the skew test or is the
// default.
double CEditableContinuousControl::GetSkewValue() const
{
    return GetSkewValueText().getDoubleValue();
}

juce::String CEditableContinuousControl::GetMinValueString() const     { return GetControlTree()[ControlKeys::minValueString].toString(); }
juce::String CEditableContinuousControl::GetMaxValueString() const     { return GetControlTree()[ControlKeys::maxValueString].toString(); }
juce::String CEditableContinuousControl::GetDefaultValueString() const { return GetControlTree()[ControlKeys::defaultValueString].toString(); }
juce::String CEditableContinuousControl::GetTooltipUnits() const       { return GetControlTree()[ControlKeys::tooltipUnits].toString().trim(); }

// The incoming contents of the three strings are overwritten. The result goes to the caller alone
// and the tree keeps the texts as they were entered.
void CEditableContinuousControl::NormaliseRangeStrings (juce::String& minText, juce::String& maxText,
                                                        juce::String& defaultText) const
{
    minText = GetMinValueString();
    maxText = GetMaxValueString();
    defaultText = GetDefaultValueString();

    NormaliseRangeTexts (minText, maxText, defaultText);
}

// Tells whether a bound just entered in the panel would leave no room between minimum and maximum.
// The edited bound is read from the panel tree, the other from the control tree, since the new one
// is not committed yet.
bool CEditableContinuousControl::WouldEmptyRange (const juce::Identifier& key) const
{
    if (key != ControlKeys::minValueString && key != ControlKeys::maxValueString)
        return false;
    // The const_cast is there to reach the panel tree from a const method; the tree is only read.
    auto& panel = const_cast<CEditableContinuousControl*> (this)->GetPanelTree();
    auto minimum = (key == ControlKeys::minValueString ? panel[key] : GetControlTree()[ControlKeys::minValueString]).toString();
    auto maximum = (key == ControlKeys::maxValueString ? panel[key] : GetControlTree()[ControlKeys::maxValueString]).toString();
    // Only two numbers can be out of order; a text that is no number is the
    // number check's to refuse.
    if (! IsValidNumber (minimum) || ! IsValidNumber (maximum))
        return false;
    // Equal bounds count as empty: a new maximum of "5" against a minimum of "5" gives true.
    return minimum.getDoubleValue() >= maximum.getDoubleValue();
}

//==============================================================================
void CEditableContinuousControl::AddRangeTypeProperties (juce::Array<juce::PropertyComponent*>& components)
{
    // Type 2 is the slider; any other type gets the knob texts.
    const bool slider = GetControlType() == 2;
    const juce::String kind = slider ? "slider" : "knob";

    auto rangeValue = GetPanelValue (CK::rangeType);
    components.add (new CChoicePropertyComponent (rangeValue, Translate ("props.rangeType"),
                                                  { Translate ("props.rangeTypeLinear"),
                                                    Translate ("props.rangeTypeMidpoint"),
                                                    Translate ("props.rangeTypeValue") },
                                                  { CK::linearRange, CK::midpointRange, CK::skewRange },
                                                  Translate (slider ? "props.tooltip.sliderRangeType"
                                                                          : "props.tooltip.knobRangeType")));

    // Taken from the control tree, so the rows below match the committed type. After a change of
    // type the panel has to be built again to show the other rows.
    auto type = GetRangeType();
    if (type == CK::midpointRange)
    {
        auto value = GetPanelValue (CK::customMidpoint);
        auto* text = new CTextPropertyComponent (value, Translate ("props.skewMidpoint"), 1, 5, "0123456789-.", false,
                                                 Translate (slider ? "props.tooltip.sliderSkewMidpoint"
                                                                         : "props.tooltip.knobSkewMidpoint"));
        // These translation keys are put together from the kind, for example "invalid knob skew
        // midpoint title", so changing the kind's text would break the lookup. The property key
        // given here is the one IsInputValid tells the entries apart by.
        text->SetInputChecker (this, Translate ("invalid " + kind + " skew midpoint title"),
                               Translate ("invalid " + kind + " skew midpoint body"), CK::customMidpoint, GetUUID());
        components.add (text);
    }
    else if (type == CK::skewRange)
    {
        auto value = GetPanelValue (CK::customSkewValue);
        // The character list has no minus, unlike the midpoint's, in line with the rule that a
        // skew is positive.
        auto* text = new CTextPropertyComponent (value, Translate ("props.skewValue"), 1, 7, "0123456789.", false,
                                                 Translate (slider ? "props.tooltip.sliderSkewValue"
                                                                         : "props.tooltip.knobSkewValue"));
        text->SetInputChecker (this, Translate ("invalid " + kind + " skew value title"),
                               Translate ("invalid " + kind + " skew value body"), CK::customSkewValue, GetUUID());
        components.add (text);

        auto fromCenter = GetPanelValue (CK::skewFromCenter);
        components.add (new CBooleanPropertyComponent (fromCenter, " ", Translate ("props.skewFromCenter"),
                                                       Translate (slider ? "props.tooltip.sliderSkewFromCenter"
                                                                               : "props.tooltip.knobSkewFromCenter")));
    }
}

// Judges the two range texts itself and passes every other key to the base class. For its own two
// keys it leaves the alert texts as the caller set them.
bool CEditableContinuousControl::IsInputValid (const juce::Identifier& key, const juce::String& text,
                                               const juce::Uuid& controlId, juce::String& alertBody,
                                               juce::String& alertTitle)
{
    if (key == CK::customSkewValue)
        return IsValidSkewText (text);

    if (key == CK::customMidpoint)
    {
        if (! IsValidMidpointText (text))
            return false;
        auto v = text.getDoubleValue();
        // The midpoint must lie strictly between the bounds: for 0 to 10, "5" is accepted and both
        // "0" and "10" are refused. On a bound, the skew formula in ApplyRangeSkew would have no
        // usable result.
        return GetMinValueString().getDoubleValue() < v && v < GetMaxValueString().getDoubleValue();
    }

    return CEditableControl::IsInputValid (key, text, controlId, alertBody, alertTitle);
}

// Uses the slider's own limits, so its range has to be set before this is called.
void CEditableContinuousControl::ApplyRangeSkew (juce::Slider& slider)
{
    const auto start = slider.getMinimum(), end = slider.getMaximum();
    double skew = 1.0;
    bool symmetric = false;

    auto type = GetRangeType();
    if (type == CK::midpointRange)
    {
        auto m = GetMidpointValue();
        // Finds the exponent that puts m at half of the slider's travel. For 0 to 100 with m at 25
        // it is log(0.5) / log(0.25) = 0.5, and 0.25 to the power 0.5 is 0.5. Outside the range,
        // or on a bound, the skew stays 1.0, which is linear.
        if (start < m && m < end)
            skew = std::log (0.5) / std::log ((m - start) / (end - start));
    }
    else if (type != CK::linearRange)
    {
        skew = GetSkewValue();
        symmetric = IsSkewedFromCenter();
    }
    // Set for the linear type as well, so that a skew from an earlier range type is taken off
    // again.
    slider.setSkewFactor (skew, symmetric);
}

// Adds the one Java call that the range type needs, under its own tag, and returns the line index
// from InsertTagged. A linear range needs no call, so the index comes back unchanged, as it does
// for null code or a negative index.
int CEditableContinuousControl::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    auto type = GetRangeType();
    if (code == nullptr || lineIndex < 0 || type == CK::linearRange)
        return lineIndex;

    if (type == CK::midpointRange)
    {
        auto midpoint = GetControlTree()[CK::customMidpoint].toString();
        // The midpoint goes into the source as text, so one that Java could not read is replaced
        // by the default. The tree is not corrected here.
        if (! IsValidMidpointText (midpoint))
            midpoint = defaultMidpointText;
        return ControlCodeLines::InsertTagged (*this, *code, lineIndex, midpointTag,
                                               FillJavaTemplate ("%VARIABLE_NAME%.SetMidpointValue( %value% );",
                                                                 { { "%VARIABLE_NAME%", GetVariableName() },
                                                                   { "%value%", midpoint } }));
    }

    // Reached by any type that is neither linear nor midpoint. GetSkewValueText has already
    // replaced an invalid text, so no further test is needed.
    return ControlCodeLines::InsertTagged (*this, *code, lineIndex, skewTag,
                                           FillJavaTemplate ("%VARIABLE_NAME%.SetRangeSkewValue( %value%, %skewFromMidpoint% );",
                                                             { { "%VARIABLE_NAME%", GetVariableName() },
                                                               { "%value%", GetSkewValueText() },
                                                               { "%skewFromMidpoint%", IsSkewedFromCenter() ? "true" : "false" } }));
}

//==============================================================================
juce::UndoManager* CEditableContinuousControl::UndoManagerUnlessSuspended() const
{
    auto* server = GetGlobalsServer();
    // Without a server the result is null, and a property set with a null undo manager is changed
    // without an undo step.
    return server != nullptr ? server->GetUndoManager (true) : nullptr;
}

// Puts the committed value back into the panel and returns true, so a caller can pass the result
// straight on as "refused".
bool CEditableContinuousControl::RefusePanelEntry (const juce::Identifier& key, const char* titleKey, const char* bodyKey)
{
    // Tree listeners are called during setProperty, so the flag must be up before the write and
    // down right after it. Otherwise the restored value would be taken for a new entry.
    bIgnorePanelCommit = true;
    GetPanelTree().setProperty (key, GetControlTree()[key], nullptr);
    bIgnorePanelCommit = false;
    // The panel already shows the old value when the warning opens. While undo is suspended the
    // entry is refused without a message.
    if (! IsUndoSuspended())
        CDesignerPrompts::Get().ShowWarning (Translate (titleKey), Translate (bodyKey));
    return true;
}

// Returns the midpoint to store when the range type changes, or an empty string if the stored one
// can stay. It writes nothing; WriteCorrectedMidpoint takes the result and treats an empty string
// as nothing to do.
juce::String CEditableContinuousControl::MidpointForRangeType (int newRangeType) const
{
    if (newRangeType != CK::midpointRange)
        return {};
    const auto m = GetMidpointValue();
    const auto minimum = GetMinValueString().getDoubleValue();
    const auto maximum = GetMaxValueString().getDoubleValue();
    if (minimum < m && m < maximum)
        return {};
    // The middle of the range with one decimal: for 20 to 100 and a stored midpoint of 0 the
    // result is "60.0".
    return juce::String ((minimum + maximum) * 0.5, 1);
}

void CEditableContinuousControl::WriteCorrectedMidpoint (const juce::String& midpoint)
{
    if (midpoint.isEmpty())
        return;
    // The control's value is written with the undo manager, so the correction can be undone along
    // with the change that called for it if both fall in the same transaction. The panel's copy
    // follows without one and under the flag, so it is not committed a second time.
    GetControlTree().setProperty (CK::customMidpoint, midpoint, UndoManagerUnlessSuspended());
    bIgnorePanelCommit = true;
    GetPanelTree().setProperty (CK::customMidpoint, midpoint, nullptr);
    bIgnorePanelCommit = false;
}
