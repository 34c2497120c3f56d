/*
 * Turns the curve's current property values into Java source: one declaration, plus a block of
 * tagged set-up calls inserted into the code lines. InsertInitCode writes the block, passing a
 * running line index from one insertion to the next. RemoveInitCode finds the same lines again
 * through AllCurveTags, so a tag used by the writer has to appear in that list too. Updating hands
 * over to RewriteInitCode instead of patching single lines. Colour tags come from
 * CurveColourTagFor on both sides, which keeps writing and removal in agreement.
 */
#include "designer/controls/CEditableCurve.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include <cstdio>

// A live curve's set-up lines: sixteen, plus four for each colour group that
// has per-state colours. They are always written again together after the
// control's base lines, and found again only by tag and this control's id.
namespace
{
    // Indexed by state: normal, hover, pushed, disabled. curveStateTagWords and the state-colour
    // keys use the same order, so reordering one alone would put a colour under the wrong state.
    const char* const curveStateTexts[4] = { "OmbrixCurve.MouseState.Normal", "OmbrixCurve.MouseState.Hover",
                                             "OmbrixCurve.MouseState.Pushed", "OmbrixCurve.MouseState.Disabled" };
    const char* const curveAllStates = "OmbrixCurve.MouseState.ALL_Mouse_States";

    struct TCurveColourLine { const char* tagWord; const char* setter; };
    // Groups in the order of the state-colour keys: curve, background, border, dotted line.
    const TCurveColourLine curveColourLines[4] = {
        { "CurveColor", "SetCurveColor" }, { "BGColor", "SetBackgroundColor" },
        { "BorderColor", "SetBorderColor" }, { "DottedLineColor", "SetDottedLineColor" } };
    const char* const curveStateTagWords[4] = { "NormalState", "HoverState", "PushedState", "DisabledState" };

    // A float as the value it holds: up to six significant digits, no
    // trailing zeros, and always a decimal point or an exponent, so that
    // 0.26 stays 0.26 and 1 reads 1.0.
    juce::String CurveFloatText (float value)
    {
        char buffer[32];
        // Six digits hide single-precision noise: 0.26f is held as about 0.25999999 and still
        // prints as 0.26. A large value such as 1234567 becomes 1.23457e+06.
        std::snprintf (buffer, sizeof (buffer), "%.6g", (double) value);
        juce::String text (buffer);
        // Negative zero prints as "-0"; dropping the sign here lets it end up as 0.0.
        if (text == "-0")
            text = "0";
        // The search for "n" leaves "inf" and "nan" without a suffix, since ".0" after them would
        // be meaningless.
        if (! text.containsAnyOf (".eE") && ! text.containsIgnoreCase ("n"))
            text << ".0";
        return text;
    }

    // A negative state gives the group's main tag. For example, (1, -1) yields "curve.setBGColor"
    // and (1, 2) yields "curve.setBGColorPushedState". Existing lines are looked up by these
    // strings, so changing a word would leave lines stored under the old tag unfound.
    juce::String CurveColourTagFor (int group, int state)
    {
        juce::String tag ("curve.set");
        tag << curveColourLines[group].tagWord;
        if (state >= 0)
            tag << curveStateTagWords[state];
        return tag;
    }

    // Lists 32 tags: ten plain ones, four main colours, sixteen state colours and the two flags.
    // State tags are included whether or not a group uses them now, so lines left from when its
    // custom colours were on are removed as well.
    juce::StringArray AllCurveTags()
    {
        juce::StringArray tags { "curve.setRange", "curve.setStartValue", "curve.setEndValue", "curve.setCtrlPt1",
                                 "curve.setCtrlPt2", "curve.setCurveThickness", "curve.setBorderThickness",
                                 "curve.roundedCorners", "curve.curveType", "curve.curveEditType" };
        for (int g = 0; g < 4; ++g)
            tags.add (CurveColourTagFor (g, -1));
        for (int g = 0; g < 4; ++g)
            for (int s = 0; s < 4; ++s)
                tags.add (CurveColourTagFor (g, s));
        tags.add ("curve.setEditable");
        tags.add ("curve.setHorizontal");
        return tags;
    }
}

juce::String CEditableCurve::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixCurve( \"%NAME%\", \"%DISPLAY_NAME%\", this );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

int CEditableCurve::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    // With no code or a negative index nothing is inserted, and the caller gets its index back
    // unchanged.
    if (code == nullptr || lineIndex < 0)
        return lineIndex;

    const auto variable = GetVariableName();
    int i = lineIndex;
    // Adds the variable name to each template's fields and moves i on to the index InsertTagged
    // returns, so the order of the calls below is the order of the generated lines.
    auto put = [&] (const juce::String& tag, const juce::String& javaTemplate, std::initializer_list<JavaTemplateField> fields)
    {
        juce::Array<JavaTemplateField> all;
        all.add ({ "%VARIABLE_NAME%", variable });
        for (auto& f : fields)
            all.add (f);
        i = ControlCodeLines::InsertTagged (*this, *code, i, tag, FillJavaTemplate (javaTemplate, all));
    };
    auto two = [] (float v) { return juce::String (v, 2); };
    auto flag = [] (bool b) { return juce::String (b ? "true" : "false"); };
    auto colour = [&] (int group, int state, juce::Colour c)
    {
        put (CurveColourTagFor (group, state),
             juce::String ("%VARIABLE_NAME%.") + curveColourLines[group].setter
                 + "( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA%), %WHICH% );",
             { { "%RED%", juce::String (c.getRed()) }, { "%GREEN%", juce::String (c.getGreen()) },
               { "%BLUE%", juce::String (c.getBlue()) }, { "%ALPHA%", juce::String (c.getAlpha()) },
               { "%WHICH%", state < 0 ? curveAllStates : curveStateTexts[state] } });
    };

    put ("curve.setRange", "%VARIABLE_NAME%.SetRange( (float)%MIN%, (float)%MAX% );",
         { { "%MIN%", CurveFloatText (GetMinValue()) }, { "%MAX%", CurveFloatText (GetMaxValue()) } });
    put ("curve.setStartValue", "%VARIABLE_NAME%.SetStartValue( (float)%VAL% );", { { "%VAL%", CurveFloatText (GetStartValueProperty()) } });
    put ("curve.setEndValue", "%VARIABLE_NAME%.SetEndValue( (float)%VAL% );", { { "%VAL%", CurveFloatText (GetEndValueProperty()) } });
    put ("curve.setCtrlPt1", "%VARIABLE_NAME%.SetControlPoint1( (float)%VAL1%, (float)%VAL2% );",
         { { "%VAL1%", two (GetControlValueX()) }, { "%VAL2%", two (GetControlValueY()) } });
    put ("curve.setCtrlPt2", "%VARIABLE_NAME%.SetControlPoint2( (float)%VAL1%, (float)%VAL2% );",
         { { "%VAL1%", two (GetControlValue2X()) }, { "%VAL2%", two (GetControlValue2Y()) } });
    put ("curve.setCurveThickness", "%VARIABLE_NAME%.SetCurveThickness( (float)%VAL% );",
         { { "%VAL%", CurveFloatText (GetCurveThicknessValue()) } });
    put ("curve.setBorderThickness", "%VARIABLE_NAME%.SetBorderSize( (float)%VAL% );",
         { { "%VAL%", CurveFloatText (GetBorderThicknessValue()) } });
    put ("curve.roundedCorners", "%VARIABLE_NAME%.SetHasRoundedCorners( %VAL% );", { { "%VAL%", flag (HasRoundedCorners()) } });
    // Only 1 selects Quadratic; any other stored value is written as Cubic.
    put ("curve.curveType", "%VARIABLE_NAME%.SetCurveType( %VAL% );",
         { { "%VAL%", GetCurveTypeProperty() == 1 ? "OmbrixCurve.CurveType.Quadratic" : "OmbrixCurve.CurveType.Cubic" } });
    // The edit type indexes this array directly, so the entries must stay in the order of the
    // values 0, 1 and 2.
    const char* editTypes[] = { "OmbrixCurve.ControlPt1EditType.BothXAndYEditable", "OmbrixCurve.ControlPt1EditType.XMirrorsY",
                                "OmbrixCurve.ControlPt1EditType.YMirrorsX" };
    put ("curve.curveEditType", "%VARIABLE_NAME%.SetControlPoint1EditType( %VAL% );", { { "%VAL%", editTypes[GetControlPt1EditType()] } });

    // Main colours, addressed to all states, go before the per-state ones, so the state-specific
    // setters run later in the generated Java. With custom colours on for two groups, the block
    // grows from 16 to 24 lines.
    colour (groupBackground, -1, GetBackgroundColor());
    colour (groupCurve, -1, GetCurveColor());
    colour (groupBorder, -1, GetBorderColor());
    colour (groupDottedLine, -1, GetDottedLineColor());
    for (int g = 0; g < 4; ++g)
        if (UsesCustomStateColors (g))
            for (int s = 0; s < 4; ++s)
                colour (g, s, GetStateColor (g, s));

    put ("curve.setEditable", "%VARIABLE_NAME%.SetEditable( %VAL% );", { { "%VAL%", flag (IsCurveEditable()) } });
    put ("curve.setHorizontal", "%VARIABLE_NAME%.SetHorizontal( %VAL% );", { { "%VAL%", flag (IsHorizontalProperty()) } });
    return i;
}

void CEditableCurve::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    // The flag changes nothing here, because the block is rewritten as a whole.
    juce::ignoreUnused (insertMissing);
    RewriteInitCode (code);
}

void CEditableCurve::RemoveInitCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    // Only the lines that carry this control's id go: never a range of lines,
    // which could hold other controls' lines or the author's own text.
    for (auto& tag : AllCurveTags())
        for (int guard = 0; guard < 64; ++guard)
        {
            // Searched again after each removal, as the lines below have moved up. Duplicates of a
            // tag go too, up to 64, and that cap also ends the loop if a search kept finding a
            // line.
            const auto line = ControlCodeLines::FindTagged (*this, tag);
            if (line < 0)
                break;
            code->RemoveLine (line);
        }
}
