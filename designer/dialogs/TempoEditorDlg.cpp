/*
 * Keeps a text field, a rotary knob and the tempo held by the services in step. Return in the
 * field and a turn of the knob each write the new tempo to owner and then bring the other control
 * up to date, while SetTempo sets the two controls and leaves owner alone. The knob is set with
 * dontSendNotification, so such an update does not come back through sliderValueChanged. Without
 * an owner both callbacks do nothing.
 */
#include "designer/dialogs/TempoEditorDlg.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "services/CGlobalsServer.h"
#include "ui/helpers/TextValidation.h"

namespace TempoDialogParts
{
    constexpr double lowestTempo = 40.0, highestTempo = 240.0, defaultTempo = 120.0;

    // The knob's two pictures: a dark round back and a top with a pointer.
    const char* const knobBackSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 25 25\">"
        "<circle cx=\"12.5\" cy=\"12.5\" r=\"12\" fill=\"#1b1b1b\"/>"
        "<circle cx=\"12.5\" cy=\"12.5\" r=\"10.5\" fill=\"#3a3a3a\" stroke=\"#5a5a5a\" stroke-width=\"1\"/>"
        "</svg>";
    const char* const knobTopSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 25 25\">"
        "<circle cx=\"12.5\" cy=\"12.5\" r=\"8\" fill=\"#4c4c4c\"/>"
        "<rect x=\"11.5\" y=\"3\" width=\"2\" height=\"8\" rx=\"1\" fill=\"#f0f0f0\"/>"
        "</svg>";
}

TempoEditorDlg::TempoEditorDlg (CGlobalsServer* ownerServer)
    : owner (ownerServer)
{
    using namespace TempoDialogParts;
    field = std::make_unique<juce::TextEditor> ("Tempo Edit Field");
    field->setMultiLine (false);
    field->setReturnKeyStartsNewLine (false);
    field->setReadOnly (false);
    field->setScrollbarsShown (true);
    field->setCaretVisible (true);
    field->setPopupMenuEnabled (true);
    field->setText ("120.0", false);
    field->setBounds (32, 40, 87, 24);
    field->addListener (this);
    addAndMakeVisible (*field);

    label = DialogControls::AddLabel (*this, "Tempo Label", Translate ("tempoLabel"), { 32, 16, 93, 24 },
                                      juce::Justification::centredLeft);

    placeholder = std::make_unique<juce::Slider> ("Placeholder Tempo Knob");
    placeholder->setRange (0.0, 10.0);
    placeholder->setSliderStyle (juce::Slider::Rotary);
    placeholder->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    placeholder->setBounds (136, 22, 45, 45);
    placeholder->addListener (this);
    addAndMakeVisible (*placeholder);

    knob = std::make_unique<OmbrixKnob> (owner != nullptr ? owner->GetOmbrixObjects() : nullptr);
    knob->knobBack.Clear();
    knob->knobTop.Clear();
    knob->knobBack.SetImageData (knobBackSvg, (int) std::strlen (knobBackSvg), 0);
    knob->knobTop.SetImageData (knobTopSvg, (int) std::strlen (knobTopSvg), 0);
    knob->addListener (this);
    knob->SetKnobRange (lowestTempo, highestTempo, defaultTempo, false, 0);
    // With 120 in the middle, one half of the travel covers 80 beats per minute and the other half
    // 120, so equal turns do not give equal steps over the whole range.
    knob->SetMidpointValue (defaultTempo);
    knob->showsContextMenu = false;
    // The placeholder lends the knob its bounds and is then hidden; sliderValueChanged ignores it.
    knob->setBounds (placeholder->getBounds());
    addAndMakeVisible (*knob);

    placeholder->setVisible (false);
    setSize (210, 100);
}

TempoEditorDlg::~TempoEditorDlg()
{
    knob->removeListener (this);
    field->removeListener (this);
}

juce::String TempoEditorDlg::TempoText (double beatsPerMinute)
{
    // The general format: six significant digits, trailing zeros dropped.
    char text[32];
    // For example, 120.0 becomes "120" and 123.4567 becomes "123.457".
    std::snprintf (text, sizeof (text), "%g", beatsPerMinute);
    return juce::String (text);
}

void TempoEditorDlg::SetTempo (double beatsPerMinute)
{
    knob->setValue (beatsPerMinute, juce::dontSendNotification);
    field->setText (TempoText (beatsPerMinute), false);
}

void TempoEditorDlg::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    using namespace TempoDialogParts;
    if (owner == nullptr || &editor != field.get())
        return;
    const auto text = field->getText();
    // The check has to come before the conversion: getDoubleValue stops at the first character
    // that does not fit, so it would read "120abc" as 120.
    if (IsValidUnsignedNumber (text))
    {
        const double value = text.trim().getDoubleValue();
        // Both ends belong to the range: 40 and 240 are taken, while 39.9 and 241 go on to the
        // reset below.
        if (value >= lowestTempo && value <= highestTempo)
        {
            owner->SetTempo (value);
            // The field keeps an accepted text as it was typed, so "120.50" is not rewritten.
            knob->setValue (value, juce::dontSendNotification);
            return;
        }
    }
    field->setText (TempoText (owner->GetTempo()), false);
}

void TempoEditorDlg::sliderValueChanged (juce::Slider* slider)
{
    if (owner == nullptr || slider != knob.get())
        return;
    const double value = knob->getValue();
    owner->SetTempo (value);
    // This tells text listeners of the change, but this class acts on Return alone, so the knob is
    // not set a second time.
    field->setText (TempoText (value), true);
}

void TempoEditorDlg::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
