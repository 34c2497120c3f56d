/*
 * Dresses a slider in toolbar artwork, takes its own size from the track picture and turns slider
 * callbacks into change messages. Showing a pop-up registers it as a global mouse listener and
 * gives it a parent; a press outside undoes both. Dismissal only detaches the component and
 * deletes nothing.
 */
#include "hostmain/PopupSlider.h"
#include "hostmain/HostMainComponent.h"
#include "hostmain/ToolbarArtwork.h"

PopupSlider::PopupSlider (double minimum, double maximum)
    : slider (nullptr, false)
{
    slider.trackImages.Clear();
    slider.filledTrackImages.Clear();
    slider.handleImages.Clear();
    const auto track = ToolbarArtwork::SliderTrack();
    const auto handle = ToolbarArtwork::SliderHandle();
    slider.trackImages.SetSvgEntry (0, track.data, track.size, 1.0f, juce::Uuid::null());
    slider.handleImages.SetSvgEntry (0, handle.data, handle.size, 1.0f, juce::Uuid::null());
    // Read after the track is loaded, because the track picture alone sets the size.
    const auto size = slider.trackImages.GetNormalBounds();
    slider.setSize (size.getWidth(), size.getHeight());
    slider.addListener (this);
    addAndMakeVisible (slider);
    setSize (slider.getWidth(), slider.getHeight());
    slider.setRange (minimum, maximum, (maximum - minimum) / 10.0);
}

PopupSlider::~PopupSlider()
{
    // The desktop holds plain listener pointers, so a pop-up destroyed while showing must leave
    // the list.
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    slider.removeListener (this);
}

double PopupSlider::GetValue() const { return slider.getValue(); }

void PopupSlider::SetValue (double value) { slider.setValue (value, juce::dontSendNotification); }

void PopupSlider::sliderValueChanged (juce::Slider*)
{
    sendChangeMessage();
}

void PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // Global presses arrive relative to the component that was hit, hence the conversion. The far
    // edges count as outside: at width 100, x 99 keeps the pop-up and x 100 dismisses it.
    const auto local = getLocalPoint (e.eventComponent, e.getPosition());
    if (local.x >= 0 && local.x < getWidth() && local.y >= 0 && local.y < getHeight())
        return;
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void PopupSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::backgroundColourId));
}

void PopupSlider::ShowPopupComponent (juce::Component* popup, juce::Component* anchor, juce::Point<int> position)
{
    if (anchor == nullptr)
        return;
    // The desktop keeps a listener once, however often it is added.
    if (popup != nullptr)
        juce::Desktop::getInstance().addGlobalMouseListener (popup);
    juce::Component* container = anchor->findParentComponentOfClass<HostMainComponent>();
    // The parent search starts above the anchor, so an anchor that is itself the main component is
    // tested here.
    if (container == nullptr)
        container = dynamic_cast<HostMainComponent*> (anchor);
    if (container == nullptr)
        container = anchor->getTopLevelComponent();
    const auto at = container->getLocalPoint (anchor, position);
    if (popup != nullptr)
    {
        container->addAndMakeVisible (popup);
        popup->setTopLeftPosition (at);
    }
}
