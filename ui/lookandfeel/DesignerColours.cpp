/*
 * Keeps one table of colour ids and answers lookups from it when neither the component nor its
 * look and feel sets the id. CTrellaneLookAndFeel copies the same table into itself, so both
 * routes give the same designer colours.
 */
#include "ui/lookandfeel/DesignerColours.h"

// The values are ARGB with the alpha byte first, and every entry is opaque. The returned reference
// stays valid, since the table is never changed after it is built. Entries 0x1032800 to 0x1032803
// also feed the default list style in the CTrellaneLookAndFeel constructor, so editing them alters
// lists as well.
const std::vector<std::pair<int, juce::uint32>>& DesignerColours::GetTable()
{
    // Made at the first use: a look and feel may be made while static
    // objects are.
    static const std::vector<std::pair<int, juce::uint32>> designerColours {
        { 0x1000284, 0xffffffff }, { 0x100e401, 0xff282828 }, { 0x100e402, 0xffffffff }, { 0x100e403, 0xff282828 },
        { 0x1008300, 0xff282828 }, { 0x1008301, 0xffffffff }, { 0x1008308, 0xff363636 }, { 0x1008309, 0xff7b7b7b },
        { 0x100e801, 0xff282828 }, { 0x100e803, 0xff282828 },
        { 0x4200e401, 0xff010101 }, { 0x4200e402, 0xffffffff }, { 0x4200e403, 0xff010101 }, { 0x4200e404, 0xff282828 },
        { 0x4200e405, 0xffc8c8c8 }, { 0x4200e406, 0xfffee600 }, { 0x4200e407, 0xff646464 }, { 0x4200e408, 0xffff3232 },
        { 0x1002800, 0xff282828 }, { 0x1002820, 0xffffffff },
        { 0x100b800, 0xff282828 }, { 0x100b801, 0xff555555 }, { 0x100b802, 0xff282828 }, { 0x100b803, 0xff363636 },
        { 0x100b804, 0xfffee600 }, { 0x100b805, 0xffffffff }, { 0x100b806, 0xff000000 },
        { 0x1003800, 0xffffffff }, { 0x1003810, 0xff7b7b7b }, { 0x1003820, 0xff282828 }, { 0x1003830, 0xfffee600 },
        { 0x1032800, 0xff282828 }, { 0x1032801, 0xff282828 }, { 0x1032802, 0xfffee600 }, { 0x1032803, 0xff000000 },
        { 0x1032804, 0xffff0000 }, { 0x1032805, 0xffafafaf }, { 0x1052800, 0xff363636 }, { 0x1052801, 0xffffffff },
        { 0x1000500, 0xff282828 }, { 0x1000503, 0xfffee600 }, { 0x1001800, 0xff282828 }, { 0x1001820, 0xff363636 },
        { 0x420be301, 0xff282828 },
        { 0x103e800, 0xff282828 }, { 0x103e801, 0xfffee600 }, { 0x103e802, 0xfffee600 }, { 0x103e803, 0xff282828 },
        { 0x103e804, 0xff363636 }, { 0x103e805, 0xff363636 }, { 0x103e806, 0xfffee600 }, { 0x103e807, 0xfff6b94d },
        { 0x105e808, 0xff989898 }, { 0x105e809, 0xff989898 },
        { 0x420be401, 0xffffffff }, { 0x420be402, 0xff000000 }, { 0x420be403, 0xffafafaf },
        { 0x103e5b0, 0xff282828 }, { 0x103e5b1, 0xffffffff }, { 0x103e5b2, 0xff010101 }, { 0x103e5b3, 0xff000000 },
        { 0x103e5b4, 0xfffee600 }, { 0x103e5b5, 0xff000000 }, { 0x103e5b6, 0xff7b7b7b }, { 0x103e5b7, 0xfffee600 },
        { 0x103e5b8, 0xffd3d3d3 },
    };
    return designerColours;
}

// An explicit colour wins, even one from a foreign look and feel; the table is only the second
// choice. For example, 0x103e806 gives 0xfffee600 when nobody sets it. The check has to come
// before findColour, whose result does not tell a set colour from a fallback.
juce::Colour DesignerColours::Find (const juce::Component& component, int colourId)
{
    if (component.isColourSpecified (colourId) || component.getLookAndFeel().isColourSpecified (colourId))
        return component.findColour (colourId);

    for (auto& entry : GetTable())
        if (entry.first == colourId)
            return juce::Colour (entry.second);

    // Not a colour of the designer's widgets: the framework's answer.
    return component.findColour (colourId);
}
