#pragma once

#include "platform/JuceIncludes.h"
#include <functional>
#include <optional>

// A picture of colour swatches with a "Random" button, shown over a window
// for one click: a click on a swatch chooses its colour, "Random" asks for a
// random colour, and any other click only closes it. It announces every
// closing with a change message; owners set the colour and the random flag
// before showing it and read them afterwards. Message thread.
class ColorPicker : public juce::ImageComponent,
                    public juce::ChangeBroadcaster,
                    public juce::Button::Listener
{
public:
    static constexpr int swatchWidth = 351, swatchHeight = 125;
    static constexpr int rows = 5, columns = 19;
    static constexpr juce::uint32 initialColour = 0xFFFFA500;

    ColorPicker();
    ~ColorPicker() override;

    // Shows the picker over the top-level component of the component, at a
    // point of that component; from then on it hears every mouse-down.
    static void PopUpOver (ColorPicker* picker, juce::Component* component, juce::Point<int> point);

    void mouseDown (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button* button) override;

    // The swatch picture, drawn once and shared.
    static juce::Image GetSwatchImage();
    // The colour of the swatch square under a point of the picture, if any.
    static std::optional<juce::uint32> SwatchAt (juce::Point<int> point);

    juce::uint32 colour = initialColour;
    bool randomColour = false;
    // Whether the last closing chose a swatch.
    bool swatchChosen = false;
    // In a pop-up menu the picker is not taken off its parent when it closes;
    // this hears the closing instead (true when a swatch was chosen).
    std::function<void (bool)> onCloseInMenu;

    juce::DrawableButton& GetRandomButton() noexcept { return randomButton; }

private:
    void Close();

    juce::DrawableButton randomButton;
    juce::Drawable* buttonPictures[3] {};
    bool listeningGlobally = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPicker)
};
