/*
 * Describes the ellipse as one constant table of keys, texts and Java templates, which the
 * constructor hands to the shared shape template that does the work.
 */
#include "designer/controls/CEditableEllipse.h"

namespace EllipseKeys
{
    const juce::Identifier backgroundColor ("CEditableEllipse.backgroundColor");
    const juce::Identifier borderColor ("CEditableEllipse.borderColor");
    const juce::Identifier borderSize ("CEditableEllipse.borderSize");
}

namespace
{
    // The entries go by position, so their order must match the fields of TShapeKind. The keys are
    // passed by address and the null entries must keep their places.
    const TShapeKind ellipseKind {
        CEditableEllipse::typeId, "ellipse", "OmbrixEllipse", "ellipse",
        &EllipseKeys::backgroundColor, &EllipseKeys::borderColor, &EllipseKeys::borderSize, nullptr,
        "ellipse.bgColor", "ellipse.borderColor", "ellipse.borderWidth", nullptr,
        "ellipse changed", "ellipse.rebuildPropertyPanel",
        "ellipse.setColor", "%VARIABLE_NAME%.SetEllipseColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );",
        "ellipse.setBorderColor", "%VARIABLE_NAME%.SetBorderColor( new Color( %RED%, %GREEN%, %BLUE%, %ALPHA% ) );",
        "ellipse.setBorderSize", "%VARIABLE_NAME%.SetBorderSize( %SIZE% );",
        nullptr, nullptr };
}

CEditableEllipse::CEditableEllipse (OmbrixObjects* owner, CGlobalsServer* server)
    : CEditableShape<OmbrixEllipse> (owner, server, ellipseKind)
{
}
