/*
 * Turns the knob's stored settings into Java text: one constructor statement, and a run of set-up
 * lines that each carry a tag. InsertInitCode reads the settings afresh on each call and writes
 * the run from a given index, passing the index from one insertion to the next. UpdateInitCode
 * hands that same method to the tagged-line rewriter, so first generation and later updates share
 * one source of text. A further set-up line therefore needs three things: a tag, an insertion, and
 * an entry in the rewrite list.
 */
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include <charconv>

namespace KK = KnobKeys;

// The knob's Java lines: the constructor line and the set-up lines after the
// control's base lines, each tagged so that an update finds and rewrites them.
namespace
{
    // The tag is not always the Java method's name: "knob.SetKnobRange" marks the SetRange call.
    // Inserting and rewriting must use the same constant for a line.
    const char* const ringSkinTag = "knob.SetDialRingSkin";
    const char* const rangeTag = "knob.SetKnobRange";
    const char* const paramsTag = "knob.SetKnobParams";
    const char* const unitsTag = "control.SetTooltipUnits";
    const char* const percentTag = "knob.DisplayValueInPercent";
    const char* const ringValueTag = "knob.KnobSetsRingValue";

    const TLineTag ringSkinLine (ringSkinTag);
    const TLineTag rangeLine (rangeTag);
    const TLineTag paramsLine (paramsTag);
    const TLineTag unitsLine (unitsTag);
    const TLineTag percentLine (percentTag);
    const TLineTag ringValueLine (ringValueTag);

    // An angle as single precision in the general format with at most six
    // significant digits, whatever the process locale: 215 and 12.5 print
    // as themselves.
    juce::String KnobAngleText (const juce::var& stored)
    {
        // The general format of six digits is the stream's default for a
        // float, written here without a stream and its locale per line.
        char text[64];
        // The stored value may be a number or typed text, so it goes through a string first.
        // Passing through float drops digits beyond single precision; with six digits, 123.4567
        // becomes 123.457.
        const auto angle = (double) (float) stored.toString().getDoubleValue();
        // to_chars writes no terminating zero, so the length has to come from the returned end
        // pointer.
        const auto written = std::to_chars (text, text + sizeof (text), angle, std::chars_format::general, 6);
        return juce::String (text, (size_t) (written.ptr - text));
    }

    // Made once: a generator writes them into three lines of every knob.
    const juce::String& TrueOrFalse (bool b)
    {
        static const juce::String yes ("true"), no ("false");
        return b ? yes : no;
    }

    const char* const declarationTemplate
        = "%VARIABLE_NAME% = new OmbrixKnob( \"%NAME%\", \"%DISPLAY_NAME%\", this, %MIN%, %MAX%, %DEFAULT% );";
}

// The range texts come from the same normalising call as the SetRange line, so the constructor and
// the set-up agree on minimum, maximum and default.
juce::String CEditableKnob::GetDeclarationTemplate() const
{
    juce::String minimum, maximum, defaultValue;
    NormaliseRangeStrings (minimum, maximum, defaultValue);
    return FillJavaTemplate (declarationTemplate,
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%MIN%", minimum }, { "%MAX%", maximum }, { "%DEFAULT%", defaultValue } });
}

// Empty when the ring is off, its id is null, or no skin name is found for the id. The line names
// the skin by its name, not its id, and carries no indent; the caller adds it.
juce::String CEditableKnob::BuildRingSkinLine() const
{
    if (! HasValidRingSkin())
        return {};
    auto skinName = GetSkinNameForUUID (GetRingSkinId());
    if (skinName.isEmpty())
        return {};
    return FillJavaTemplate ("%VARIABLE_NAME%.SetRingSkin( \"%SKIN_NAME%\" );",
                             { { "%VARIABLE_NAME%", GetVariableName() }, { "%SKIN_NAME%", skinName } });
}

// Writes four lines for any knob, plus the ring line and the units line when there is something to
// put in them. A null list or a negative index leaves everything untouched and returns the index
// as given.
int CEditableKnob::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;

    auto& tree = GetControlTree();
    const auto variable = GetVariableName();
    // Asked once for the knob's lines, each made with it in one text.
    const auto indent = GetSourceSync().GetIndentForLevel (1);
    int i = lineIndex;

    auto ringLine = BuildRingSkinLine();
    if (ringLine.isNotEmpty())
        i = ControlCodeLines::InsertTagged (*this, *code, i, ringSkinLine, indent + ringLine);

    juce::String minimum, maximum, defaultValue;
    NormaliseRangeStrings (minimum, maximum, defaultValue);
    i = ControlCodeLines::InsertTagged (*this, *code, i, rangeLine,
            FillJavaLine (indent, "%VARIABLE_NAME%.SetRange( %low%, %high%, %center%, %bShowLevelFromCenterPos%, %numberOfStops% );",
                          { { "%VARIABLE_NAME%", variable }, { "%low%", minimum }, { "%high%", maximum },
                            { "%center%", defaultValue },
                            { "%bShowLevelFromCenterPos%", TrueOrFalse ((bool) tree[KK::ringLevelAtCenter]) },
                            { "%numberOfStops%", juce::String (ReadDiscreteSteps (tree[KK::numDiscreteSteps])) } }));

    // The angles go out as stored, in degrees: the defaults give SetKnobParams( 215, 145 ). The
    // wrap that ApplyRangeToRuntimeKnob applies, making that end 505, is not written here.
    i = ControlCodeLines::InsertTagged (*this, *code, i, paramsLine,
            FillJavaLine (indent, "%VARIABLE_NAME%.SetKnobParams( %startAngleDeg%, %endAngleDeg% );",
                          { { "%VARIABLE_NAME%", variable },
                            { "%startAngleDeg%", KnobAngleText (tree[KK::startAngle]) },
                            { "%endAngleDeg%", KnobAngleText (tree[KK::endAngle]) } }));

    auto units = GetTooltipUnits();
    if (units.isNotEmpty())
        i = ControlCodeLines::InsertTagged (*this, *code, i, unitsLine,
                FillJavaLine (indent, "%VARIABLE_NAME%.SetUnits( \"%UNITS%\" );",
                              { { "%VARIABLE_NAME%", variable }, { "%UNITS%", units } }));

    i = ControlCodeLines::InsertTagged (*this, *code, i, percentLine,
            FillJavaLine (indent, "%VARIABLE_NAME%.DisplayValueInPercent( %DISPLAY_PCT% );",
                          { { "%VARIABLE_NAME%", variable },
                            { "%DISPLAY_PCT%", TrueOrFalse ((bool) tree[KK::displayPct]) } }));

    i = ControlCodeLines::InsertTagged (*this, *code, i, ringValueLine,
            FillJavaLine (indent, "%VARIABLE_NAME%.SetKnobAdjustsRing( %knobAdjustsRing% );",
                          { { "%VARIABLE_NAME%", variable },
                            { "%knobAdjustsRing%", TrueOrFalse (KnobControlsRingValue()) } }));

    // The base class adds its own lines after the knob's, and its result is the index the caller
    // continues from.
    return CEditableContinuousControl::InsertInitCode (code, i);
}

void CEditableKnob::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    if (code == nullptr)
        return;

    // The list must cover each tag InsertInitCode can write, the optional ring and units lines and
    // the base class's midpoint and skew lines included. The insert position is passed as a
    // callback, so it is worked out only if asked for.
    ControlCodeLines::RewriteTagged (*this, *code, { ringSkinTag, rangeTag, paramsTag, unitsTag, percentTag,
                                                      ringValueTag, midpointTag, skewTag },
                                     [this] (CControlCodeLines& lines, int at) { return InsertInitCode (&lines, at); },
                                     [this] { return GetInitCodeInsertIndex(); });
}
