/*
 * Writes the Java source that recreates a designer line at run time: a constructor line, then the
 * set-up lines for colour, width, end points and arrow. The values are read from the control's
 * properties while the text is built, so a line written earlier goes stale until it is written
 * again. InsertInitCode hands the index from one insertion to the next, and the tags it attaches
 * are what RemoveInitCode later uses to find the same lines.
 */
#include "designer/controls/CEditableLine.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"

// A live line's seven set-up lines, always written again together after the
// control's base lines. A background line has none.
namespace
{
    // A tag identifies a generated line apart from its text, so the line can still be found after
    // the value in it has changed.
    const char* const lineColourTag = "line.setColor";
    const char* const lineWidthTag = "line.setWidth";
    const char* const lineStartTag = "line.setStartPos";
    const char* const lineEndTag = "line.setEndPos";
    const char* const lineArrowTag = "line.setHasArrow";
    const char* const lineArrowWidthTag = "line.setArrowWidth";
    const char* const lineArrowLengthTag = "line.setArrowLength";

    // A new set-up line needs its tag here as well as in InsertInitCode, or RemoveInitCode would
    // leave that line in the source.
    #define TRELLANE_LINE_TAGS lineColourTag, lineWidthTag, lineStartTag, lineEndTag, lineArrowTag, \
                               lineArrowWidthTag, lineArrowLengthTag
}

juce::String CEditableLine::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixLine( \"%NAME%\", \"%DISPLAY_NAME%\", this );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

// Inserts the set-up lines from lineIndex on and returns the index that the last insertion gave
// back, for the caller to go on from. With no code or a negative index nothing is inserted and the
// index comes back unchanged.
int CEditableLine::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;

    const auto variable = GetVariableName();
    const auto c = GetLineColor();
    auto fill = [&variable] (const char* javaTemplate, std::initializer_list<JavaTemplateField> fields)
    {
        juce::Array<JavaTemplateField> all;
        all.add ({ "%VARIABLE_NAME%", variable });
        for (auto& f : fields)
            all.add (f);
        return FillJavaTemplate (javaTemplate, all);
    };

    int i = lineIndex;
    // Alpha goes last, so an opaque pure red gives new Color( 255, 0, 0, 255 ).
    i = ControlCodeLines::InsertTagged (*this, *code, i, lineColourTag,
            fill ("%VARIABLE_NAME%.SetLineColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );",
                  { { "%RED%", juce::String (c.getRed()) }, { "%GREEN%", juce::String (c.getGreen()) },
                    { "%BLUE%", juce::String (c.getBlue()) }, { "%ALPHA%", juce::String (c.getAlpha()) } }));
    // A width such as 2.5 is a double literal in Java, hence the cast to float; the arrow's width
    // and length are written the same way.
    i = ControlCodeLines::InsertTagged (*this, *code, i, lineWidthTag,
            fill ("%VARIABLE_NAME%.SetLineWidth( (float)%WIDTH% );", { { "%WIDTH%", juce::String (GetLineWidth()) } }));
    i = ControlCodeLines::InsertTagged (*this, *code, i, lineStartTag,
            fill ("%VARIABLE_NAME%.SetStartPosition( %X%, %Y% );",
                  { { "%X%", juce::String (GetStartX()) }, { "%Y%", juce::String (GetStartY()) } }));
    i = ControlCodeLines::InsertTagged (*this, *code, i, lineEndTag,
            fill ("%VARIABLE_NAME%.SetEndPosition( %X%, %Y% );",
                  { { "%X%", juce::String (GetEndX()) }, { "%Y%", juce::String (GetEndY()) } }));
    // The arrow's width and length follow even when this is false, so the set of tagged lines does
    // not depend on the property.
    i = ControlCodeLines::InsertTagged (*this, *code, i, lineArrowTag,
            fill ("%VARIABLE_NAME%.SetHasArrow( %ARROW% );", { { "%ARROW%", HasArrow() ? "true" : "false" } }));
    i = ControlCodeLines::InsertTagged (*this, *code, i, lineArrowWidthTag,
            fill ("%VARIABLE_NAME%.SetArrowWidth( (float)%WIDTH% );", { { "%WIDTH%", juce::String (GetArrowWidth()) } }));
    i = ControlCodeLines::InsertTagged (*this, *code, i, lineArrowLengthTag,
            fill ("%VARIABLE_NAME%.SetArrowLength( (float)%LENGTH% );", { { "%LENGTH%", juce::String (GetArrowLength()) } }));
    return i;
}

// Both values of insertMissing lead to the same rewrite.
void CEditableLine::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    RewriteInitCode (code);
}

void CEditableLine::RemoveInitCode (CControlCodeLines* code)
{
    if (code != nullptr)
        ControlCodeLines::RemoveTagged (*this, *code, { TRELLANE_LINE_TAGS });
}

#undef TRELLANE_LINE_TAGS
