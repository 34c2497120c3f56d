/*
 * Draws a plain JUCE toggle button in fixed colours as a control of the design surface. The
 * constructor sets type, size and colours; text and enabled state are left to
 * InitialiseNewControl.
 */
#include "designer/controls/CEditableCheckbox.h"
#include "platform/TranslationTable.h"

namespace
{
    // Opaque black: the colour the box is drawn in on a light panel.
    const juce::Colour checkboxInk (0xFF000000u);
}

CEditableCheckbox::CEditableCheckbox (CGlobalsServer* server)
    : juce::ToggleButton (juce::String()),
      CEditableControl (this, server, typeId)
{
    GetControlTree().setProperty (ControlKeys::controlType, typeId, nullptr);
    SetNativeSize (120, 35, nullptr, true);
    for (auto id : { (int) juce::TextButton::buttonColourId, (int) juce::TextButton::textColourOffId,
                     (int) juce::TextButton::textColourOnId, (int) juce::ToggleButton::textColourId,
                     (int) juce::ToggleButton::tickColourId })
        setColour (id, checkboxInk);
    setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xFF808080u));
    // Comes last so that the type and size set above are already in the control tree.
    SyncPropertiesPanelTree();
}

CEditableCheckbox::~CEditableCheckbox() = default;

void CEditableCheckbox::InitialiseNewControl()
{
    setButtonText ("Checkbox");
    setEnabled (true);
}

juce::String CEditableCheckbox::GetDisplayName() const
{
    return Translate ("checkbox");
}

// The ink colour is set again before drawing, so a text colour set elsewhere does not show. JUCE
// reports a colour change only when the value differs, so repeating it costs little.
void CEditableCheckbox::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    setColour (juce::ToggleButton::textColourId, checkboxInk);
    g.setColour (checkboxInk);
    getLookAndFeel().drawToggleButton (g, *this, highlighted, down);
}
