/*
 * Supplies the keys, Java templates and texts that make the shared shape code behave as a
 * rectangle.
 */
#include "designer/controls/CEditableRectangle.h"

namespace RectangleKeys
{
    // The header declares these extern, so code that includes it shares these same objects.
    const juce::Identifier backgroundColor ("CEditableRectangle.backgroundColor");
    const juce::Identifier borderColor ("CEditableRectangle.borderColor");
    const juce::Identifier borderSize ("CEditableRectangle.borderSize");
    const juce::Identifier cornerSize ("CEditableRectangle.cornerSize");
}

namespace
{
    // The line tags are spelt "retangle": projects store them that way.
    const TShapeKind rectangleKind {
        CEditableRectangle::typeId, "rectangle", "OmbrixRectangle", "rectangle",
        &RectangleKeys::backgroundColor, &RectangleKeys::borderColor, &RectangleKeys::borderSize, &RectangleKeys::cornerSize,
        "rectangle.bgColor", "rectangle.borderColor", "rectangle.borderWidth", "rectangle.cornerSize",
        "rectangle changed", "rebuild rectangle property panel",
        "retangle.setColor", "%VARIABLE_NAME%.SetRectangleColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );",
        "retangle.setBorderColor", "%VARIABLE_NAME%.SetBorderColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );",
        "retangle.setBorderSize", "%VARIABLE_NAME%.SetBorderSize( %SIZE% );",
        "retangle.setCornerSize", "%VARIABLE_NAME%.SetCornerSize( %SIZE% );" };
}

// The shape base does the work from rectangleKind. That table holds the addresses of the keys
// above, not copies, so both must live as long as a rectangle uses them.
CEditableRectangle::CEditableRectangle (OmbrixObjects* owner, CGlobalsServer* server)
    : CEditableShape<OmbrixRectangle> (owner, server, rectangleKind)
{
}
