/*
 * Maps a control type id to a fixed row of facts and to the designer class that is built for it.
 * The two lookups read one constant table, while creation goes through a separate switch, so a new
 * type needs both a row and a case, with the same id in each. Callers get a pointer into the table
 * or a control they own, and null in either case when the id has no match. The code keeps no
 * changing state, so calls may come in any order.
 */
#include "designer/controls/ControlFactory.h"
#include "designer/controls/CDesignSurface.h"
#include "designer/controls/CEditableCurve.h"
#include "designer/controls/CEditableEllipse.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/CEditableLine.h"
#include "designer/controls/CEditableRectangle.h"
#include "designer/controls/CEditableButton.h"
#include "designer/controls/CEditableCanvas.h"
#include "designer/controls/CEditableCheckbox.h"
#include "designer/controls/CEditableDigitalCounter.h"
#include "designer/controls/CEditableListbox.h"
#include "designer/controls/CEditableScrollbar.h"
#include "designer/controls/CEditableSlider.h"
#include "designer/controls/CEditableSwitch.h"
#include "designer/controls/CEditableTextLabel.h"
#include "designer/controls/CEditableToggleButton.h"
#include "designer/controls/CEditableAnalogVUMeter.h"
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/CEditableImage.h"
#include "designer/controls/CEditableJack.h"
#include "designer/controls/CEditableLED.h"
#include "designer/controls/CEditableVUMeter.h"

namespace
{
    // Ids stand here as plain numbers, while the switch in CreateControlOfType takes them from the
    // control classes, so the two have to be changed together. Each id may appear once, because
    // the lookup stops at the first match; the order of the rows doesn't matter to it. Other
    // values are shared: the input and output jack of one kind have the same Java class and skin,
    // and ids 25 and 26 both name CEditableTextLabel, so neither a class name nor a skin
    // identifies a row.
    const TControlTypeInfo typeTable[] = {
        { 1,  "CEditableKnob",            "knob",            "OmbrixKnob",          "knob",            "5b03a1dcf89f4f9dad05f22ff125ff00" },
        { 2,  "CEditableSlider",          "slider",          "OmbrixSlider",        "vert-slider",     "459e412bc7ea49489951726e1e4db3e5" },
        { 3,  "CEditableButton",          "button",          "OmbrixButton",        "button",          "3c831cf89a814ec7bd41ae7b2d1d8393" },
        { 4,  "CEditableToggleButton",    "toggle button",   "OmbrixToggle",        "toggle",          "924580c23a274f3b842ddb022b031084" },
        { 6,  "CEditableListbox",         "listbox",         "",                    "",                "DEFAULT" },
        { 7,  "CEditableInputAudioJack",  "voltage input",   "OmbrixAudioJack",     "jack",            "d69c8f35874a4a3aa1e5cdd7dbf0f04d" },
        { 8,  "CEditableOutputAudioJack", "voltage output",  "OmbrixAudioJack",     "jack",            "d69c8f35874a4a3aa1e5cdd7dbf0f04d" },
        { 9,  "CEditableMIDIInputJack",   "midi input",      "OmbrixMidiJack",      "midijack",        "6aed033a810243b497e24720c5ccfdba" },
        { 10, "CEditableMIDIOutputJack",  "midi output",     "OmbrixMidiJack",      "midijack",        "6aed033a810243b497e24720c5ccfdba" },
        { 12, "CEditableVUMeter",         "meter",           "OmbrixVUMeter",       "vert-vumeter",    "3741049ddda04d1ea77c4990d82e8617" },
        { 13, "CEditableCheckbox",        "checkbox",        "",                    "",                "DEFAULT" },
        { 18, "CEditableLED",             "light",           "OmbrixLED",           "led",             "d75da00c94d245eb93d491c0d52905d3" },
        { 19, "CEditableCanvas",          "canvas",          "OmbrixCanvas",        "",                "DEFAULT" },
        { 21, "CEditableDigitalCounter",  "digital counter", "OmbrixDigitalCounter", "digital-counter", "c0314d110819469ba06e47e07c6d396a" },
        { 22, "CEditableSwitch",          "switch",          "OmbrixSwitch",        "switch",          "e176734c54ba478ea9a188b2e0df274d" },
        { 23, "CEditableImage",           "image",           "OmbrixImage",         "",                "DEFAULT" },
        { 24, "CEditableAnimation",       "animation",       "OmbrixImage",         "",                "DEFAULT" },
        { 25, "CEditableTextLabel",       "text label",      "OmbrixLabel",         "",                "DEFAULT" },
        { 26, "CEditableTextLabel",       "editable text",   "OmbrixLabel",         "",                "DEFAULT" },
        { 27, "CEditableAnalogVUMeter",   "analog meter",    "OmbrixAnalogVUMeter", "analog-vumeter",  "622362001b9246cd8d2a88ab13cb0b02" },
        { 28, "CEditableScrollbar",       "scrollbar",       "OmbrixScrollbar",     "",                "DEFAULT" },
        { 29, "CEditableInputPolyJack",   "poly input",      "OmbrixPolyJack",      "polyjack",        "5e576e7982c7401cb80f4236872f36e0" },
        { 30, "CEditableOutputPolyJack",  "poly output",     "OmbrixPolyJack",      "polyjack",        "5e576e7982c7401cb80f4236872f36e0" },
        { 31, "CEditableLine",            "line",            "OmbrixLine",          "line",            "DEFAULT" },
        { 32, "CEditableRectangle",       "rectangle",       "OmbrixRectangle",     "rectangle",       "DEFAULT" },
        { 33, "CEditableEllipse",         "ellipse",         "OmbrixEllipse",       "ellipse",         "DEFAULT" },
        { 35, "CEditableCurve",           "curve",           "OmbrixCurve",         "",                "DEFAULT" },
    };
}

// Asks the table, not the switch. An id that had a row but no case would count as known here and
// still give no control from CreateControlOfType.
bool IsKnownControlType (int typeId) noexcept
{
    return FindControlTypeInfo (typeId) != nullptr;
}

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not delete it.
const TControlTypeInfo* FindControlTypeInfo (int typeId) noexcept
{
    // The id can't serve as an index because the numbering has gaps: id 8 sits in the seventh row,
    // after 1, 2, 3, 4, 6 and 7. The scan returns the address of the row itself, which is why it
    // loops by reference.
    for (auto& row : typeTable)
        if (row.typeId == typeId)
            return &row;
    // Reached for ids in the gaps, such as 5, and for zero, negative or too large numbers.
    return nullptr;
}

// The caller owns the control through its base class. Both raw pointers are handed to the
// constructors as they are, without a check here. Most cases wrap the control class in
// CDesignSurface, so the object made is the surface, not the bare control.
std::unique_ptr<CEditableControl> CreateControlOfType (OmbrixObjects* objects, int typeId, CGlobalsServer* server)
{
    // Every id of the type table has its class here; an unknown id makes nothing.
    switch (typeId)
    {
        // The case labels are constants of the classes, so two classes with the same id would not
        // compile. The table has no such guard.
        case CEditableKnob::typeId:      return std::make_unique<CDesignSurface<CEditableKnob>> (objects, server);
        // The last argument chooses the direction: true makes the vertical slider, which matches
        // the "vert-slider" tag in the table. A horizontal one has no type id of its own and must
        // be built directly with false.
        case CEditableSlider::typeId:    return std::make_unique<CDesignSurface<CEditableSlider>> (objects, server, true);
        case CEditableScrollbar::typeId: return std::make_unique<CDesignSurface<CEditableScrollbar>> (objects, server);
        case CEditableLine::typeId:      return std::make_unique<CDesignSurface<CEditableLine>> (objects, server);
        case CEditableRectangle::typeId: return std::make_unique<CDesignSurface<CEditableRectangle>> (objects, server);
        case CEditableEllipse::typeId:   return std::make_unique<CDesignSurface<CEditableEllipse>> (objects, server);
        // The curve routes its own events between the runtime curve and the base.
        case CEditableCurve::typeId:     return std::make_unique<CEditableCurve> (objects, server);
        case CEditableSwitch::typeId:    return std::make_unique<CDesignSurface<CEditableSwitch>> (objects, server);
        // The canvas, checkbox and listbox constructors take the server alone, without the objects
        // pointer that the other cases pass.
        case CEditableCanvas::typeId:    return std::make_unique<CDesignSurface<CEditableCanvas>> (server);
        case CEditableCheckbox::typeId:  return std::make_unique<CDesignSurface<CEditableCheckbox>> (server);
        case CEditableListbox::typeId:   return std::make_unique<CDesignSurface<CEditableListbox>> (server);
        // One class serves two ids, so the flag in front has to agree with the label: false for
        // the plain label, true for the editable text. Swapping them would build the wrong kind
        // for the id asked for.
        case CEditableTextLabel::labelTypeId:    return std::make_unique<CDesignSurface<CEditableTextLabel>> (false, objects, server);
        case CEditableTextLabel::editableTypeId: return std::make_unique<CDesignSurface<CEditableTextLabel>> (true, objects, server);
        case CEditableButton::typeId:    return std::make_unique<CDesignSurface<CEditableButton>> (objects, server);
        case CEditableToggleButton::typeId: return std::make_unique<CDesignSurface<CEditableToggleButton>> (objects, server);
        case CEditableDigitalCounter::typeId: return std::make_unique<CDesignSurface<CEditableDigitalCounter>> (objects, server);
        case CEditableVUMeter::typeId:        return std::make_unique<CDesignSurface<CEditableVUMeter>> (objects, server);
        case CEditableAnalogVUMeter::typeId:  return std::make_unique<CDesignSurface<CEditableAnalogVUMeter>> (objects, server);
        case CEditableLED::typeId:            return std::make_unique<CDesignSurface<CEditableLED>> (objects, server);
        case CEditableImage::typeId:          return std::make_unique<CDesignSurface<CEditableImage>> (objects, server);
        case CEditableAnimation::typeId:      return std::make_unique<CDesignSurface<CEditableAnimation>> (objects, server);
        // Each direction of a jack is a class of its own, although both directions share one Java
        // class and one skin in the table. The id is thus what keeps input and output apart.
        case CEditableInputAudioJack::typeId:  return std::make_unique<CDesignSurface<CEditableInputAudioJack>> (objects, server);
        case CEditableOutputAudioJack::typeId: return std::make_unique<CDesignSurface<CEditableOutputAudioJack>> (objects, server);
        case CEditableMIDIInputJack::typeId:   return std::make_unique<CDesignSurface<CEditableMIDIInputJack>> (objects, server);
        case CEditableMIDIOutputJack::typeId:  return std::make_unique<CDesignSurface<CEditableMIDIOutputJack>> (objects, server);
        case CEditableInputPolyJack::typeId:   return std::make_unique<CDesignSurface<CEditableInputPolyJack>> (objects, server);
        case CEditableOutputPolyJack::typeId:  return std::make_unique<CDesignSurface<CEditableOutputPolyJack>> (objects, server);
        default:
            // Callers have to test for this before they use the control; id 34, for example, ends
            // up here.
            return nullptr;
    }
}
