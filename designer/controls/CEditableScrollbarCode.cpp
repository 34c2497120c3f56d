/*
 * Turns the scroll bar's properties into Java source and keeps the generated lines current.
 * InsertInitCode writes the set-up lines at a given index; UpdateInitCode looks up the old place,
 * removes the tagged lines and calls InsertInitCode again, while RemoveInitCode just takes them
 * out. The three depend on the same tags, so a line inserted under a tag missing from the list
 * would pile up with each update.
 */
#include "designer/controls/CEditableScrollbar.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "ui/helpers/ValueTreeHelpers.h"

namespace SBK = ScrollbarKeys;

// The scroll bar's Java lines: the constructor line, which carries the
// orientation and the auto-hide flag, and six set-up lines after the base
// lines, always written again together in the same order.
namespace
{
    // The range tag has a second job: UpdateInitCode uses it to find where the block starts, so
    // the range line must stay the first one inserted.
    const char* const scrollbarRangeTag = "scrollbar.range";
    const char* const scrollbarThumbSizeTag = "scrollbar.thumbSize";
    const char* const scrollbarPositionTag = "scrollbar.initialPos";
    const char* const scrollbarThumbColourTag = "scrollbar.thumbColor";
    const char* const scrollbarBackgroundTag = "scrollbar.bgColor";
    const char* const scrollbarCornerTag = "scrollbar.cornerSize";

    // Colours are passed as four plain numbers with alpha last. The default thumb colour, stored
    // as ff7a7a7a, comes out as 122, 122, 122, 255.
    juce::String ScrollbarColourLine (const char* javaTemplate, const juce::String& variable, juce::Colour c)
    {
        return FillJavaTemplate (javaTemplate, { { "%VARIABLE_NAME%", variable },
                                                 { "%RED%", juce::String (c.getRed()) },
                                                 { "%GREEN%", juce::String (c.getGreen()) },
                                                 { "%BLUE%", juce::String (c.getBlue()) },
                                                 { "%ALPHA%", juce::String (c.getAlpha()) } });
    }

    // The six lines' tags, in source order.
    #define TRELLANE_SCROLLBAR_LINE_TAGS scrollbarRangeTag, scrollbarThumbSizeTag, scrollbarPositionTag, \
                                         scrollbarThumbColourTag, scrollbarBackgroundTag, scrollbarCornerTag
}

// Orientation and auto-hide appear nowhere but in this line, so a change to either means writing
// the constructor line again; the set-up lines do not carry them.
juce::String CEditableScrollbar::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixScrollbar( \"%NAME%\", \"%DISPLAY_NAME%\", this, %VERTICAL%, %AUTOHIDE% );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%VERTICAL%", IsVertical() ? "true" : "false" },
                               { "%AUTOHIDE%", (bool) GetControlTree()[SBK::autoHide] ? "true" : "false" } });
}

// Each insertion returns the index for the next one, and the last of these goes back to the
// caller. With no code or a negative index nothing is written and lineIndex comes back as it was.
int CEditableScrollbar::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;

    const auto variable = GetVariableName();
    int i = lineIndex;
    // The range goes before thumb size and position, the order ApplyPropertiesToScrollbar follows
    // too. With the defaults the three lines read SetRange( 0, 100 ), SetThumbSize( 20 ) and
    // ScrollTo( 0 ).
    i = ControlCodeLines::InsertTagged (*this, *code, i, scrollbarRangeTag,
            FillJavaTemplate ("%VARIABLE_NAME%.SetRange( %LOW%, %HIGH% );",
                              { { "%VARIABLE_NAME%", variable }, { "%LOW%", juce::String (GetMinValue()) },
                                { "%HIGH%", juce::String (GetMaxValue()) } }));
    i = ControlCodeLines::InsertTagged (*this, *code, i, scrollbarThumbSizeTag,
            FillJavaTemplate ("%VARIABLE_NAME%.SetThumbSize( %SIZE% );",
                              { { "%VARIABLE_NAME%", variable }, { "%SIZE%", juce::String (GetInitialThumbSize()) } }));
    i = ControlCodeLines::InsertTagged (*this, *code, i, scrollbarPositionTag,
            FillJavaTemplate ("%VARIABLE_NAME%.ScrollTo( %POS% );",
                              { { "%VARIABLE_NAME%", variable }, { "%POS%", juce::String (GetInitialScrollPosition()) } }));
    i = ControlCodeLines::InsertTagged (*this, *code, i, scrollbarThumbColourTag,
            ScrollbarColourLine ("%VARIABLE_NAME%.SetThumbColor( %RED%, %GREEN%, %BLUE%, %ALPHA% );", variable, GetThumbColor()));
    i = ControlCodeLines::InsertTagged (*this, *code, i, scrollbarBackgroundTag,
            ScrollbarColourLine ("%VARIABLE_NAME%.SetBackgroundColor( %RED%, %GREEN%, %BLUE%, %ALPHA% );", variable, GetBackgroundColor()));
    i = ControlCodeLines::InsertTagged (*this, *code, i, scrollbarCornerTag,
            FillJavaTemplate ("%VARIABLE_NAME%.SetThumbCornerSize( %SIZE% );",
                              { { "%VARIABLE_NAME%", variable },
                                { "%SIZE%", GetDoublePropertyAsText (GetControlTree(), SBK::cornerSize) } }));
    return i;
}

// Replaces the whole block, whichever property changed, and whatever insertMissing says.
void CEditableScrollbar::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    if (code == nullptr)
        return;

    // The six are written again where the range line stood (the others
    // follow it), else after the base lines.
    auto at = ControlCodeLines::FindTagged (*this, scrollbarRangeTag);
    // The place had to be looked up before this, as the range line is gone afterwards. Removing
    // lines that stand below it does not shift its index: a block at 40 to 45 is written again
    // from 40.
    ControlCodeLines::RemoveTagged (*this, *code, { TRELLANE_SCROLLBAR_LINE_TAGS });
    if (at < 0)
        at = GetInitCodeInsertIndex();
    // If the base lines give no place either, the old lines stay removed and none are written.
    if (at >= 0)
        InsertInitCode (code, at);
}

void CEditableScrollbar::RemoveInitCode (CControlCodeLines* code)
{
    // Made a background object, the bar loses its field: lines that still
    // named it would stop the source compiling.
    if (code != nullptr)
        ControlCodeLines::RemoveTagged (*this, *code, { TRELLANE_SCROLLBAR_LINE_TAGS });
}

#undef TRELLANE_SCROLLBAR_LINE_TAGS
