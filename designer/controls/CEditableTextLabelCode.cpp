/*
 * Turns the label's properties into Java source: one construction line, and a run of setter calls
 * kept among the control's code lines. GetDeclarationTemplate fills the first, and InsertInitCode
 * writes the run from the current tree and getters. The first and last lines of the run carry the
 * two tags that RemoveInitCode searches for, so inserting and removing must agree on them.
 * UpdateInitCode asks for a complete rewrite instead of patching single lines.
 */
#include "designer/controls/CEditableTextLabel.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "designer/controls/PropertyBuilders.h"

namespace TLK = TextLabelKeys;

// The label's Java lines: the constructor line with the text, and a block of
// set-up lines between a start and an end tag, always written again whole.
namespace
{
    // Both tags sit on real setter lines, SetEditable first and SetFont last. With a changed
    // spelling, RemoveInitCode would no longer find a block written under the old one.
    const char* const labelStartTag = "text label custom code start";
    const char* const labelEndTag = "text label custom code end";

    // Writes the channels as decimals from 0 to 255: 0x80FF0000 gives 255, 0, 0, 128. The alpha
    // pair is passed every time, though the edit-mode text colour's template has no %ALPHA% and
    // takes three channels only.
    juce::String LabelColourLine (const char* javaTemplate, const juce::String& variable, juce::Colour c)
    {
        return FillJavaTemplate (javaTemplate, { { "%VARIABLE_NAME%", variable },
                                                 { "%RED%", juce::String (c.getRed()) },
                                                 { "%GREEN%", juce::String (c.getGreen()) },
                                                 { "%BLUE%", juce::String (c.getBlue()) },
                                                 { "%ALPHA%", juce::String (c.getAlpha()) } });
    }

    const char* BoolText (bool b) { return b ? "true" : "false"; }
}

juce::String CEditableTextLabel::GetDeclarationTemplate() const
{
    // The text is the author's and may hold quotes, backslashes and line
    // breaks: unescaped, it would end the Java string early.
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixLabel( \"%NAME%\", \"%DISPLAY_NAME%\", this, \"%TEXT%\" );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%TEXT%", GetText() } });
}

int CEditableTextLabel::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;

    const auto v = GetVariableName();
    const auto& tree = GetControlTree();
    int i = lineIndex;
    // Each call moves i to the index InsertTagged returns, so the lines land in the code in the
    // order of the calls below.
    auto put = [&] (const char* tag, const juce::String& text) { i = ControlCodeLines::InsertTagged (*this, *code, i, tag, text); };
    auto simple = [&] (const char* javaTemplate, const char* placeholder, const juce::String& value)
    {
        return FillJavaTemplate (javaTemplate, { { "%VARIABLE_NAME%", v }, { placeholder, value } });
    };

    // Fixed text gets false, false. Editable text gets exactly one true: true, false when a single
    // click starts editing, false, true when it takes a double click.
    const bool single = editableText && (bool) tree[TLK::singleClickEdit];
    const bool twice = editableText && ! single;
    put (labelStartTag, FillJavaTemplate ("%VARIABLE_NAME%.SetEditable( %SingleClick%, %DoubleClick% );",
                                          { { "%VARIABLE_NAME%", v }, { "%SingleClick%", BoolText (single) },
                                            { "%DoubleClick%", BoolText (twice) } }));
    put ("text label horz justify",
         simple ("%VARIABLE_NAME%.SetJustificationFlags( %justificationFlags% );", "%justificationFlags%",
                 HorizontalJustificationToJavaName ("OmbrixLabel.Justification.", GetHorizontalJustification())));
    // Indexed directly by GetVerticalJustification, which has to stay within 0 to 2; 1 gives
    // OmbrixLabel.Justification.VertCentered.
    static const char* const verticalNames[] = { "Top", "VertCentered", "Bottom" };
    put ("text label vert justify",
         simple ("%VARIABLE_NAME%.SetJustificationFlags( %justificationFlags% );", "%justificationFlags%",
                 juce::String ("OmbrixLabel.Justification.") + verticalNames[GetVerticalJustification()]));
    put ("text label text color", LabelColourLine ("%VARIABLE_NAME%.SetColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );", v, GetTextColor()));
    put ("text label bg color", LabelColourLine ("%VARIABLE_NAME%.SetBkColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );", v, GetBgColor()));
    put ("text label border color", LabelColourLine ("%VARIABLE_NAME%.SetBorderColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );", v, GetBorderColor()));
    put ("text label border width", simple ("%VARIABLE_NAME%.SetBorderSize( %WIDTH% );", "%WIDTH%", juce::String (GetBorderWidth())));
    // Fixed text leaves these three lines out, so the block's length varies and it has to be found
    // by its tags, not by a line count.
    if (editableText)
    {
        put ("text label edit-mode text color",
             LabelColourLine ("%VARIABLE_NAME%.SetEditTextColor( new Color( %RED%, %GREEN%, %BLUE% ) );", v, GetEditModeTextColor()));
        put ("text label edit-mode bg color",
             LabelColourLine ("%VARIABLE_NAME%.SetEditBackColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );", v, GetEditModeBgColor()));
        // Stored projects know this line by the border colour's tag.
        put ("text label border color",
             LabelColourLine ("%VARIABLE_NAME%.SetEditOutlineColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );", v, GetEditModeBorderColor()));
    }
    put ("text label multi-line", simple ("%VARIABLE_NAME%.SetMultiLineEdit( %MULTI% );", "%MULTI%", BoolText ((bool) tree[TLK::multiline])));
    put ("text label number editor", simple ("%VARIABLE_NAME%.SetIsNumberEditor( %BOOL% );", "%BOOL%", BoolText (IsNumberEditor())));
    put ("text label number editor range",
         FillJavaTemplate ("%VARIABLE_NAME%.SetNumberEditorRange( %MIN%, %MAX% );",
                           { { "%VARIABLE_NAME%", v }, { "%MIN%", juce::String (GetNumberEditorMinValue()) },
                             { "%MAX%", juce::String (GetNumberEditorMaxValue()) } }));
    put ("text label number editor interval",
         simple ("%VARIABLE_NAME%.SetNumberEditorInterval( %INTERVAL% );", "%INTERVAL%", juce::String (GetNumberEditorInterval())));
    put ("text label number editor mouse wheel",
         simple ("%VARIABLE_NAME%.SetNumberEditorUsesMouseWheel( %WHEEL% );", "%WHEEL%", BoolText (NumberEditorUsesMouseWheel())));
    put ("text label has hover color",
         simple ("%VARIABLE_NAME%.SetHasCustomTextHoverColor( %COLOR% );", "%COLOR%", BoolText (HasCustomTextHoverColor())));
    put ("text label hover color",
         LabelColourLine ("%VARIABLE_NAME%.SetTextHoverColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );", v, GetTextHoverColor()));
    // The end tag must stay on the last line put: a setter added after it would fall outside the
    // range RemoveInitCode deletes. The font height is cut to a whole number, so a stored 14.5 is
    // written as 14.
    put (labelEndTag, FillJavaTemplate ("%VARIABLE_NAME%.SetFont( \"%TYPEFACE%\", %fontSize%, %bBold%, %bItalic% );",
                                        { { "%VARIABLE_NAME%", v },
                                          { "%TYPEFACE%", tree[TLK::typeface].toString() },
                                          { "%fontSize%", juce::String (tree[TLK::fontHeight].toString().getIntValue()) },
                                          { "%bBold%", BoolText ((bool) tree[TLK::bold]) },
                                          { "%bItalic%", BoolText ((bool) tree[TLK::italic]) } }));
    return i;
}

void CEditableTextLabel::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    // The block is written whole, with no single missing lines to tell apart, so the flag has no
    // effect.
    juce::ignoreUnused (insertMissing);
    RewriteInitCode (code);
}

void CEditableTextLabel::RemoveInitCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    const auto start = ControlCodeLines::FindTagged (*this, labelStartTag);
    const auto end = ControlCodeLines::FindTagged (*this, labelEndTag);
    // One test covers every incomplete case: no start tag, no end tag (a negative index is below
    // any valid start), or tags in the wrong order. Nothing is deleted then.
    if (start < 0 || end < start)
        return;
    // Runs from the last line to the first because removing a line moves the later ones up. A
    // block at 10 to 12 goes as 12, 11, 10; counting upwards would skip lines.
    for (int line = end; line >= start; --line)
        code->RemoveLine (line);
}
