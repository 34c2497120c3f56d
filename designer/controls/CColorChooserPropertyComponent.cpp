/*
 * Opens a colour chooser from a button press and passes its colours on to listeners. They are told
 * first that the chooser is about to open, then of each preview, and last of the final colour. The
 * row remembers the colour as chosen, while listeners get it through Reported, which forces it
 * opaque when alpha is not editable.
 */
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "platform/TranslationTable.h"

CColorChooserPropertyComponent::CColorChooserPropertyComponent (const juce::String& name, juce::Colour colour,
                                                                const juce::String& title, const juce::Uuid& tagIn,
                                                                bool alpha, const juce::String& tooltip)
    : CPropertyComponentBase (name, 25), currentColour (colour), showAlpha (alpha), tag (tagIn), dialogTitle (title),
      buttonText (Translate ("button.choose color"))
{
    addAndMakeVisible (button);
    button.setTriggeredOnMouseDown (true);
    button.addListener (this);
    tooltipText = tooltip;
}

CColorChooserPropertyComponent::~CColorChooserPropertyComponent()
{
    button.removeListener (this);
}

void CColorChooserPropertyComponent::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CColorChooserPropertyComponent::refresh()
{
    button.setButtonText (buttonText);
}

juce::Colour CColorChooserPropertyComponent::Reported (juce::Colour colour) const
{
    // Without editable alpha, 0x80ff0000 is reported as 0xffff0000; currentColour itself keeps its
    // alpha.
    return showAlpha ? colour : colour.withAlpha ((juce::uint8) 0xff);
}

void CColorChooserPropertyComponent::buttonClicked (juce::Button*)
{
    const auto shown = Reported (currentColour);
    const auto id = tag;
    // A false result ends the click before any member is used again, and no window opens.
    if (! TellListenersLastFirst (listeners, [&] (Listener& l) { l.OnColorChooserShown (id, shown); }))
        return;

    juce::Component::unfocusAllComponents();
    button.setState (juce::Button::buttonNormal);
    button.repaint();

    // The window may outlive the row (the panel can be rebuilt while it is
    // open): its reports reach the row only while the row exists.
    juce::WeakReference<CColorChooserPropertyComponent> self (this);
    // Set before the call, so that if the prompt delivers the final colour before returning, the
    // false set by that callback stands.
    chooserOpen = true;
    CDesignerPrompts::Get().ChooseColour (
        dialogTitle, currentColour, showAlpha,
        [self] (juce::Colour colour)
        {
            if (auto* row = self.get())
            {
                row->currentColour = colour;
                const auto reported = row->Reported (colour);
                const auto id = row->tag;
                row->TellListenersLastFirst (row->listeners, [&] (Listener& l) { l.OnColorPreview (id, reported); });
            }
        },
        [self] (juce::Colour colour)
        {
            if (auto* row = self.get())
            {
                // Flag and colour are updated before the listeners are told, so they see the
                // chooser as closed. Nothing touches the row after that call, since a listener may
                // have caused its removal.
                row->chooserOpen = false;
                row->currentColour = colour;
                const auto reported = row->Reported (colour);
                const auto id = row->tag;
                row->TellListenersLastFirst (row->listeners, [&] (Listener& l) { l.OnColorCommitted (id, reported); });
            }
        });
}
