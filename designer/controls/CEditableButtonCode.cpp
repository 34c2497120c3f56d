#include "designer/controls/CEditableButtonBase.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "designer/controls/PropertyBuilders.h"

using namespace ControlKeys;
namespace BK = ButtonKeys;

namespace ButtonCodeTables
{
    struct TStateColourLine
    {
        const juce::Identifier* key;
        const char* tag;
        int state;
    };
    const TStateColourLine stateColourLines[] = {
        { &BK::hoverTextColor, "control.textHoverStateOverlayColor", 1 },
        { &BK::pushedTextColor, "control.textPushedStateOverlayColor", 2 },
        { &BK::disabledTextColor, "control.textDisabledStateOverlayColor", 3 },
    };

    juce::String ColourComponents (juce::Colour c, bool withAlpha)
    {
        auto text = juce::String (c.getRed()) + ", " + juce::String (c.getGreen()) + ", " + juce::String (c.getBlue());
        return withAlpha ? text + ", " + juce::String (c.getAlpha()) : text;
    }

    juce::String TruthText (bool value) { return value ? "true" : "false"; }
}

using namespace ButtonCodeTables;

int CEditableButtonBase::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;
    const auto& tree = GetControlTree();
    const bool show = (bool) tree[hasTextOverlay] || (bool) tree[hasOverlays];
    lineIndex = ControlCodeLines::InsertTagged (*this, *code, lineIndex, "control.hasOverlay",
                    FillJavaTemplate ("%VARIABLE_NAME%.ShowOverlay( %SHOW% );",
                                      { { "%VARIABLE_NAME%", GetVariableName() }, { "%SHOW%", TruthText (show) } }));
    lineIndex += InsertImageOverlayCode (code, lineIndex);
    InsertTextOverlayCode (code, lineIndex);
    InsertOverlayAreaCode (code, lineIndex);
    return lineIndex;
}

void CEditableButtonBase::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    RewriteInitCode (code);
}

void CEditableButtonBase::RemoveInitCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    ControlCodeLines::RemoveTagged (*this, *code, {
        "control.SetImageOverlay", "control.hasOverlay", "control.textOverlayText", "control.textOverlayFont",
        "control.textOverlayColor", "control.textOverlayRect", "control.textOverlayHorzOrient", "control.textOverlayVertOrient",
        "control.SetImageOverlayHover", "control.SetImageOverlayPushed", "control.SetImageOverlayDisabled",
        "control.textHoverStateOverlayColor", "control.textPushedStateOverlayColor", "control.textDisabledStateOverlayColor" });
}

int CEditableButtonBase::InsertImageOverlayCode (CControlCodeLines* code, int lineIndex)
{
    const auto& tree = GetControlTree();
    if (code == nullptr || lineIndex < 0 || ! (bool) tree[hasOverlays] || GetUUIDString().isEmpty())
        return 0;
    auto* server = GetGlobalsServer();
    const int first = lineIndex;

    auto name = server != nullptr ? server->GetOverlayName (appliedOverlayIds[stateNormal]) : juce::String();
    if (name.isEmpty())
        name = tree[overlayName].toString();
    if (name.isNotEmpty())
        lineIndex = ControlCodeLines::InsertTagged (*this, *code, lineIndex, GetOverlayKeys (stateNormal).lineTag,
                        FillJavaTemplate ("%VARIABLE_NAME%.SetImageOverlay( \"%IMAGE_NAME%\" );",
                                          { { "%IMAGE_NAME%", name }, { "%VARIABLE_NAME%", GetVariableName() } }));

    if (HasCustomStateOverlays())
        for (int state = stateHover; state <= stateDisabled; ++state)
        {
            const auto& k = GetOverlayKeys (state);
            const auto id = ReadOverlayId (tree[*k.id].toString());
            const auto stateName = id.isNull() || server == nullptr ? juce::String() : server->GetOverlayName (id);
            if (stateName.isEmpty())
                continue;
            lineIndex = ControlCodeLines::InsertTagged (*this, *code, lineIndex, k.lineTag,
                            FillJavaTemplate ("%VARIABLE_NAME%.SetButtonStateImageOverlay( \"%IMAGE_NAME%\", %STATE% );",
                                              { { "%IMAGE_NAME%", stateName }, { "%VARIABLE_NAME%", GetVariableName() },
                                                { "%STATE%", JavaStateName (state) } }));
        }
    return lineIndex - first;
}

void CEditableButtonBase::InsertTextOverlayCode (CControlCodeLines* code, int& lineIndex)
{
    codeCursor = lineIndex;
    if (code == nullptr || lineIndex < 0)
        return;
    const auto& tree = GetControlTree();
    const bool text = (bool) tree[hasTextOverlay];
    const auto variable = GetVariableName();

    // The text stays as typed in the tree; the line carries it escaped.
    codeCursor = ControlCodeLines::InsertTagged (*this, *code, codeCursor, "control.textOverlayText",
                     FillJavaTemplate ("%VARIABLE_NAME%.SetOverlayText( \"%TEXT%\" );",
                                       { { "%VARIABLE_NAME%", variable },
                                         { "%TEXT%", text ? tree[textOverlayText].toString() : juce::String() } }));
    if (text)
    {
        codeCursor = ControlCodeLines::InsertTagged (*this, *code, codeCursor, "control.textOverlayFont",
                         FillJavaTemplate ("%VARIABLE_NAME%.SetOverlayTextFont( \"%typeFace%\", %fontSize%, %bBold%, %bItalic% );",
                                           { { "%VARIABLE_NAME%", variable }, { "%typeFace%", tree[textOverlayTypeface].toString() },
                                             { "%fontSize%", juce::String (tree[textOverlayFontHeight].toString().getIntValue()) },
                                             { "%bBold%", TruthText ((bool) tree[textOverlayBold]) },
                                             { "%bItalic%", TruthText ((bool) tree[textOverlayItalics]) } }));
        codeCursor = ControlCodeLines::InsertTagged (*this, *code, codeCursor, "control.textOverlayColor",
                         FillJavaTemplate ("%VARIABLE_NAME%.SetOverlayTextColor( new Color( %RGB% ) );",
                                           { { "%VARIABLE_NAME%", variable },
                                             { "%RGB%", ColourComponents (GetTextOverlayColour(), false) } }));
        if (HasCustomStateTextColours())
            for (auto& line : stateColourLines)
            {
                const auto colour = juce::Colour ((juce::uint32) tree[*line.key].toString().getHexValue64());
                if (colour.getAlpha() == 0)
                    continue;
                codeCursor = ControlCodeLines::InsertTagged (*this, *code, codeCursor, line.tag,
                                 FillJavaTemplate ("%VARIABLE_NAME%.SetOverlayStateTextColor( new Color( %RGBA% ), %STATE% );",
                                                   { { "%VARIABLE_NAME%", variable }, { "%RGBA%", ColourComponents (colour, true) },
                                                     { "%STATE%", JavaStateName (line.state) } }));
            }
    }
    lineIndex = codeCursor;
}

void CEditableButtonBase::InsertOverlayAreaCode (CControlCodeLines* code, int& lineIndex)
{
    codeCursor = lineIndex;
    const auto& tree = GetControlTree();
    if (code == nullptr || lineIndex < 0 || ! ((bool) tree[hasTextOverlay] || (bool) tree[hasOverlays]))
        return;
    const bool custom = (bool) tree[textOverlayHasCustomRect];
    auto number = [&] (const juce::Identifier& key) { return custom ? juce::String (tree[key].toString().getIntValue()) : juce::String ("0"); };
    const auto variable = GetVariableName();
    codeCursor = ControlCodeLines::InsertTagged (*this, *code, codeCursor, "control.textOverlayRect",
                     FillJavaTemplate ("%VARIABLE_NAME%.SetOverlayArea( %X%, %Y%, %WIDTH%, %HEIGHT% );",
                                       { { "%VARIABLE_NAME%", variable }, { "%X%", number (textOverlayRectLeft) },
                                         { "%Y%", number (textOverlayRectTop) }, { "%WIDTH%", number (textOverlayRectWidth) },
                                         { "%HEIGHT%", number (textOverlayRectHeight) } }));
    const auto orient = TextOverlayJustificationToJavaName ("OmbrixButton.Justification.",
                                                            tree[textOverlayHorizontalJustification].toString().getIntValue(),
                                                            tree[textOverlayVerticalJustification].toString().getIntValue());
    codeCursor = ControlCodeLines::InsertTagged (*this, *code, codeCursor, "control.textOverlayHorzOrient",
                     FillJavaTemplate ("%VARIABLE_NAME%.SetOverlayTextJustification( %ORIENT% );",
                                       { { "%VARIABLE_NAME%", variable }, { "%ORIENT%", orient } }));
    lineIndex = codeCursor;
}
