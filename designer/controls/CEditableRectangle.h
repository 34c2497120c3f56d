#pragma once

#include "designer/controls/CEditableShape.h"
#include "runtime/controls/panel/OmbrixShapes.h"

// The rectangle's keys, part of the stored format.
namespace RectangleKeys
{
    extern const juce::Identifier backgroundColor;   // "CEditableRectangle.backgroundColor"
    extern const juce::Identifier borderColor;       // "CEditableRectangle.borderColor"
    extern const juce::Identifier borderSize;        // "CEditableRectangle.borderSize"
    extern const juce::Identifier cornerSize;        // "CEditableRectangle.cornerSize"
}

// The designer's filled rectangle, with a border and rounded corners.
class CEditableRectangle : public CEditableShape<OmbrixRectangle>
{
public:
    static constexpr int typeId = 32;

    CEditableRectangle (OmbrixObjects* owner, CGlobalsServer* server);

    juce::Colour GetRectangleColor() override { return FillColour(); }
    juce::Colour GetBorderColor() override    { return BorderColour(); }
    int GetBorderSize() override              { return BorderSize(); }
    int GetCornerSize() override              { return CornerSize(); }
};
