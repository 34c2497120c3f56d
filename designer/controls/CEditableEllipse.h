#pragma once

#include "designer/controls/CEditableShape.h"
#include "runtime/controls/panel/OmbrixShapes.h"

// The ellipse's keys, part of the stored format.
namespace EllipseKeys
{
    extern const juce::Identifier backgroundColor;   // "CEditableEllipse.backgroundColor"
    extern const juce::Identifier borderColor;       // "CEditableEllipse.borderColor"
    extern const juce::Identifier borderSize;        // "CEditableEllipse.borderSize"
}

// The designer's filled ellipse, with a border.
class CEditableEllipse : public CEditableShape<OmbrixEllipse>
{
public:
    static constexpr int typeId = 33;

    CEditableEllipse (OmbrixObjects* owner, CGlobalsServer* server);

    juce::Colour GetEllipseColor() override { return FillColour(); }
    juce::Colour GetBorderColor() override  { return BorderColour(); }
    int GetBorderSize() override            { return BorderSize(); }
};
