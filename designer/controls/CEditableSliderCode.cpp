/*
 * Builds the slider's rows in the property panel and writes its Java: one constructor line and a
 * run of tagged set-up lines. The rows are bound to the panel's values, while the Java comes from
 * the control's own properties, so an edit reaches the code once it has been committed to the
 * control. InsertInitCode decides which set-up lines exist and in what order. UpdateInitCode hands
 * the tags to a rewrite that calls InsertInitCode again, so both ways of writing the lines share
 * one source and must agree on the set of tags.
 */
#include "designer/controls/CEditableSlider.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"

namespace SK = SliderKeys;

// The slider's property section and its Java lines: the constructor line and
// the set-up lines after the control's base lines, each tagged so that an
// update finds and rewrites them in place.
namespace
{
    // InsertInitCode attaches these tags and UpdateInitCode looks lines up by them, so a line that
    // carries a different spelling would not be found again. They are passed beside the Java text
    // and are not part of it.
    const char* const sliderUnitsTag = "control.SetTooltipUnits";
    const char* const sliderPercentTag = "slider.DisplayValueInPercent";
    const char* const sliderMinBlankTag = "slider.ExtraBlankPixelsMinEnd";
    const char* const sliderMaxBlankTag = "slider.ExtraBlankPixelsMaxEnd";
    const char* const sliderTrackTag = "slider.SetTrackSize";
    const char* const sliderThumbTag = "slider.SetSliderSize";

    // The row's own name is a blank and the translated label goes on the tick box. The value comes
    // in ready-made because the orientation row binds to the panel tree differently from the other
    // toggles.
    void AddSliderToggle (CEditableSlider& slider, juce::Array<juce::PropertyComponent*>& components,
                          juce::Value value, const char* labelKey, const char* tooltipKey)
    {
        components.add (new CBooleanPropertyComponent (value, " ", Translate (labelKey), Translate (tooltipKey)));
        juce::ignoreUnused (slider);
    }

    // Binds the row to the panel's value for the key. The length limits and allowed characters
    // restrict what can be typed, not whether it forms a number.
    void AddSliderText (CEditableSlider& slider, juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key,
                        const juce::String& label, const char* tooltipKey, int minimumLength, int maximumLength,
                        const juce::String& allowed)
    {
        auto value = slider.GetPanelValue (key);
        components.add (new CTextPropertyComponent (value, label, minimumLength, maximumLength, allowed, false,
                                                    Translate (tooltipKey)));
    }
}

// Which rows exist and how they are worded is settled here from the present state, so a change of
// orientation or of the custom sizes toggle shows in the rows only after the panel has been built
// again.
void CEditableSlider::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);
    AddSliderToggle (*this, components, GetPanelValue (SK::displayPct), "props.displayInPct", "props.slider.tooltip.displayInPct");
    AddSliderText (*this, components, ControlKeys::tooltipUnits, Translate ("props.units"), "props.slider.tooltip.units", 0, 128, {});
    AddSkinChoiceProperty (components);
    // The filter checks characters, not form: "1-.2" passes it. GetDeclarationTemplate therefore
    // takes the three numbers from NormaliseRangeStrings and not straight from the typed texts.
    AddSliderText (*this, components, ControlKeys::minValueString, Translate ("props.minValue"), "props.slider.tooltip.minValue", 1, 7, "0123456789.-");
    AddSliderText (*this, components, ControlKeys::maxValueString, Translate ("props.maxValue"), "props.slider.tooltip.maxValue", 1, 7, "0123456789.-");
    AddSliderText (*this, components, ControlKeys::defaultValueString, Translate ("props.defaultValue"), "props.slider.tooltip.defaultValue", 1, 7, "0123456789.-");
    AddSliderText (*this, components, SK::numDiscreteSteps, Translate ("props.knobNumSteps"), "props.slider.tooltip.numSteps", 1, 3, "0123456789");

    // The orientation row goes through the undo manager, whatever the
    // suspension.
    auto* server = GetGlobalsServer();
    // Without a server the manager is null, and the value tree then takes the change with no undo
    // step.
    juce::Value vertical (GetPanelTree().getPropertyAsValue (SK::isVertical, server != nullptr ? server->GetUndoManager (false) : nullptr));
    AddSliderToggle (*this, components, vertical, "props.isVertical", "props.slider.tooltip.isVertical");

    AddSliderToggle (*this, components, GetPanelValue (SK::customComponentSizes), "props.customCompSizes", "props.slider.customCompSizes");
    // InsertInitCode tests the same condition, so the sizes can be edited here exactly when they
    // are written to the Java.
    if (HasCustomComponentSizes())
    {
        AddSliderText (*this, components, SK::trackWidth, Translate ("props.trackWidth"), "props.slider.tooltip.trackWidth", 1, 4, "0123456789");
        AddSliderText (*this, components, SK::thumbWidth, Translate ("props.thumbWidth"), "props.slider.tooltip.thumbWidth", 1, 4, "0123456789");
        AddSliderText (*this, components, SK::thumbHeight, Translate ("props.thumbHeight"), "props.slider.tooltip.thumbHeight", 1, 4, "0123456789");
    }
    AddRangeTypeProperties (components);

    // The minimum end is the bottom of a vertical slider and the left of a horizontal one. The
    // keys are the same in both orientations; just the wording changes.
    const bool isVerticalNow = IsVertical();
    AddSliderText (*this, components, SK::blankPixelsMinEnd,
                   isVerticalNow ? Translate ("slider.blankPixelsBottom") : Translate ("Blank Pixels at Left"),
                   isVerticalNow ? "slider.tooltip.blankPixelsBottom" : "slider.tooltip.blankPixelsLeft", 1, 2, "0123456789");
    AddSliderText (*this, components, SK::blankPixelsMaxEnd,
                   Translate (isVerticalNow ? "slider.blankPixelsTop" : "slider.blankPixelsRight"),
                   isVerticalNow ? "slider.tooltip.blankPixelsTop" : "slider.tooltip.blankPixelsRight", 1, 2, "0123456789");
    // A second call with another mask puts these common rows after the slider's own.
    AddCommonProperties (components, 0x400);
    panel.addProperties (GetDisplayName(), components);
}

//==============================================================================
juce::String CEditableSlider::GetDeclarationTemplate() const
{
    // NormaliseRangeStrings fills the three texts by reference, so it has to run before the
    // template takes them.
    juce::String minimum, maximum, defaultValue;
    NormaliseRangeStrings (minimum, maximum, defaultValue);
    // The percent sign at both ends keeps the markers apart: "%NAME%" does not occur inside
    // "%DISPLAY_NAME%". For a horizontal slider with the texts 0.0, 1.0 and 0.5 and 0 steps, the
    // arguments after "this" read false, 0.0, 1.0, 0.5, 0.
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixSlider( \"%NAME%\", \"%DISPLAY_NAME%\", this, %VERTICAL%, %MIN%, %MAX%, %DEFAULT%, %NUMSTOPS% );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%VERTICAL%", IsVertical() ? "true" : "false" },
                               { "%MIN%", minimum }, { "%MAX%", maximum }, { "%DEFAULT%", defaultValue },
                               { "%NUMSTOPS%", juce::String (ReadDiscreteSteps (GetControlTree()[SK::numDiscreteSteps])) } });
}

// Returns the index that follows the last inserted line, or the given index unchanged when there
// is no code or the index is negative. Each insertion's result is the place for the next one, so
// dropping a result would upset the order.
int CEditableSlider::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;

    const auto variable = GetVariableName();
    int i = lineIndex;
    auto units = GetTooltipUnits();
    if (units.isNotEmpty())
        i = ControlCodeLines::InsertTagged (*this, *code, i, sliderUnitsTag,
                FillJavaTemplate ("%VARIABLE_NAME%.SetUnits( \"%UNITS%\" );", { { "%VARIABLE_NAME%", variable }, { "%UNITS%", units } }));

    // This line is written for false as well as true, unlike the units, blank pixel and size
    // lines, which are left out when they have nothing to set.
    i = ControlCodeLines::InsertTagged (*this, *code, i, sliderPercentTag,
            FillJavaTemplate ("%VARIABLE_NAME%.DisplayValueInPercent( %DISPLAY_PCT% );",
                              { { "%VARIABLE_NAME%", variable },
                                { "%DISPLAY_PCT%", (bool) GetControlTree()[SK::displayPct] ? "true" : "false" } }));

    if (GetExtraBlankPixelsMinEnd() > 0)
        i = ControlCodeLines::InsertTagged (*this, *code, i, sliderMinBlankTag,
                FillJavaTemplate ("%VARIABLE_NAME%.SetRangeMinBlankPixels( %NP% );",
                                  { { "%VARIABLE_NAME%", variable }, { "%NP%", juce::String (GetExtraBlankPixelsMinEnd()) } }));
    if (GetExtraBlankPixelsMaxEnd() > 0)
        i = ControlCodeLines::InsertTagged (*this, *code, i, sliderMaxBlankTag,
                FillJavaTemplate ("%VARIABLE_NAME%.SetRangeMaxBlankPixels( %NP% );",
                                  { { "%VARIABLE_NAME%", variable }, { "%NP%", juce::String (GetExtraBlankPixelsMaxEnd()) } }));

    if (HasCustomComponentSizes())
    {
        i = ControlCodeLines::InsertTagged (*this, *code, i, sliderTrackTag,
                FillJavaTemplate ("%VARIABLE_NAME%.SetTrackSize( %SIZE% );",
                                  { { "%VARIABLE_NAME%", variable }, { "%SIZE%", juce::String (GetTrackWidth()) } }));
        i = ControlCodeLines::InsertTagged (*this, *code, i, sliderThumbTag,
                FillJavaTemplate ("%VARIABLE_NAME%.SetSliderSize( %WIDTH%, %HEIGHT% );",
                                  { { "%VARIABLE_NAME%", variable }, { "%WIDTH%", juce::String (GetThumbWidth()) },
                                    { "%HEIGHT%", juce::String (GetThumbHeight()) } }));
    }

    // The base class adds its lines last, starting from the index reached here, and its result
    // covers both sets.
    return CEditableContinuousControl::InsertInitCode (code, i);
}

void CEditableSlider::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    if (code == nullptr)
        return;

    // The list needs each tag that InsertInitCode can write, including the base class's midpoint
    // and skew tags. If blank pixels go from 5 to 0, no new line is written for them, and the tag
    // is what still identifies the old one.
    ControlCodeLines::RewriteTagged (*this, *code, { sliderPercentTag, sliderUnitsTag, sliderTrackTag, sliderThumbTag,
                                                      midpointTag, skewTag, sliderMinBlankTag, sliderMaxBlankTag },
                                     [this] (CControlCodeLines& lines, int at) { return InsertInitCode (&lines, at); },
                                     [this] { return GetInitCodeInsertIndex(); });
}
