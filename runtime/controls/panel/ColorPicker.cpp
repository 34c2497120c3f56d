/*
 * Paints a grid of colour squares into one shared picture and finds the clicked colour by reading
 * that picture back. While shown outside a menu, the picker listens to mouse-downs on the whole
 * desktop; a press ends in Close(), except one on the button, which gets there through its click.
 * Close() then either reports to the menu callback or detaches the picker, posts a change message
 * and stops listening. The pop-up menu item at the end wraps the same picker, cut in height.
 */
#include "runtime/controls/panel/ColorPicker.h"
#include "platform/PictureTrial.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "host/engine/SvgDrawableCache.h"

namespace ColorPickerArt
{
    // The swatch colours, row by row from the top: hues from red to pink,
    // light to dark, then light greys, dark greys and browns.
    const juce::uint32 swatches[ColorPicker::rows][ColorPicker::columns] = {
        { 0xF79979, 0xFAAC82, 0xFDCA8B, 0xF8F49F, 0xC2DE9D, 0xA2D399, 0x88CBA0, 0x7BCCC7, 0x6ECFF5, 0x7AA8D9,
          0x8596CA, 0x8882BD, 0x9D85BE, 0xB288B9, 0xF49DC3, 0xF5989E, 0xC2C0C2, 0x707072, 0xC59C68 },
        { 0xF1694E, 0xF69058, 0xFBB15E, 0xF6F171, 0xAAD371, 0x78C474, 0x32B777, 0x0DBBB3, 0x32C3F1, 0x3E8ECC,
          0x5675B9, 0x5F5CA8, 0x895EA8, 0xA462A4, 0xF06CA9, 0xF06C74, 0xADADAC, 0x525353, 0xA37B50 },
        { 0xEC222B, 0xF26824, 0xF79721, 0xF0EB26, 0x90C744, 0x3BB54A, 0x16A84B, 0x12AD9B, 0x26B6E9, 0x0772BA,
          0x0D56A6, 0x2B3891, 0x642E8F, 0x8E298D, 0xEB098E, 0xEC195C, 0x979694, 0x464647, 0x8D6438 },
        { 0x9D1D21, 0x9F4423, 0xA36428, 0xADA535, 0x58893D, 0x147B3E, 0x0C723C, 0x0E746C, 0x1078A7, 0x084F79,
          0x193866, 0x26235C, 0x40225D, 0x60205E, 0x9F1F5F, 0x9D1B39, 0x8B8C89, 0x343533, 0x774E24 },
        { 0x751113, 0x7B3219, 0x7E4C1F, 0x837E31, 0x3F6731, 0x105E31, 0x115B30, 0x0B5B51, 0x125B87, 0x1A3867,
          0x1C2553, 0x181145, 0x2E1347, 0x491449, 0x7A1648, 0x77102A, 0x6D7172, 0x090909, 0x613919 }
    };

    // Squares of 17 at a pitch of 18 leave a one-pixel gap. The last column starts at 5 + 18 * 18
    // = 329 and ends at 345, inside the width of 351; the last row starts at 4 + 18 * 4 = 76 and
    // ends at 92, above the button, whose top is at 101.
    constexpr int squareSize = 17, pitch = 18, left = 5, top = 4;

    // A pill with the word RANDOM: a grey face, a grey face in a yellow rim,
    // or a yellow face.
    juce::String ButtonSvg (const char* face, const char* rim)
    {
        juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 77 19\" width=\"77\" height=\"19\">");
        if (rim != nullptr)
            svg << "<rect x=\"0\" y=\"0\" width=\"77\" height=\"19\" rx=\"9\" fill=\"" << rim << "\"/>"
                << "<rect x=\"1\" y=\"1\" width=\"75\" height=\"17\" rx=\"8\" fill=\"" << face << "\"/>";
        else
            svg << "<rect x=\"0\" y=\"0\" width=\"77\" height=\"19\" rx=\"9\" fill=\"" << face << "\"/>";
        svg << "<text x=\"38.5\" y=\"13.5\" font-family=\"sans-serif\" font-size=\"10\" font-weight=\"bold\""
               " text-anchor=\"middle\" fill=\"#010101\">RANDOM</text></svg>";
        return svg;
    }

    // The cache keys its drawables by the address of the bytes, so the
    // texts live as long as the program.
    const std::string& ButtonText (int state)
    {
        // The order is that of setImages in the constructor: normal, hovered, pressed. Being
        // static, the strings are built once on first use and their bytes keep one address.
        static const std::string texts[3] = { ButtonSvg ("#7A7A7A", nullptr).toStdString(),
                                              ButtonSvg ("#7A7A7A", "#FEE600").toStdString(),
                                              ButtonSvg ("#FEE600", nullptr).toStdString() };
        return texts[state];
    }

    juce::Drawable* ButtonPicture (int state)
    {
        const auto& text = ButtonText (state);
        // The program's own drawing, built once: never tried.
        PictureTrial::AddOwnBytes (text.data(), text.size());
        return SvgDrawableCache::GetSharedDrawable (text.data(), (int) text.size());
    }
}

juce::Image ColorPicker::GetSwatchImage()
{
    static const juce::int64 cacheKey = 0x5377617463684e31;
    auto cached = juce::ImageCache::getFromHashCode (cacheKey);
    if (cached.isValid())
        return cached;

    juce::Image image (juce::Image::ARGB, swatchWidth, swatchHeight, true);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        // Alpha 254 looks opaque but marks the pixels that are no swatch; SwatchAt() tells squares
        // from gaps by it alone, so it must stay below 255.
        const auto background = juce::Colour ((juce::uint8) 0x28, (juce::uint8) 0x28, (juce::uint8) 0x27, (juce::uint8) 254);
        for (int y = 0; y < swatchHeight; ++y)
            for (int x = 0; x < swatchWidth; ++x)
                pixels.setPixelColour (x, y, background);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const auto colour = juce::Colour (0xff000000u | ColorPickerArt::swatches[r][c]);
                const int x0 = ColorPickerArt::left + ColorPickerArt::pitch * c, y0 = ColorPickerArt::top + ColorPickerArt::pitch * r;
                for (int y = y0; y < y0 + ColorPickerArt::squareSize; ++y)
                    for (int x = x0; x < x0 + ColorPickerArt::squareSize; ++x)
                        pixels.setPixelColour (x, y, colour);
            }
    }
    juce::ImageCache::addImageToCache (image, cacheKey);
    return image;
}

// Example: (5, 4) lies in the first square and gives 0xFFF79979, while (22, 4) is the gap before
// the second square, has alpha 254 and gives nothing.
std::optional<juce::uint32> ColorPicker::SwatchAt (juce::Point<int> point)
{
    const auto image = GetSwatchImage();
    if (! image.getBounds().contains (point))
        return {};
    const auto pixel = image.getPixelAt (point.x, point.y);
    if (pixel.getAlpha() != 255)
        return {};
    return pixel.getARGB();
}

ColorPicker::ColorPicker()
    : juce::ImageComponent (juce::String()),
      randomButton (Translate ("Random"), juce::DrawableButton::ImageStretched)
{
    // Top left and unscaled, so a point in the component is the same point in the picture, which
    // mouseDown() relies on when it passes its local point to SwatchAt().
    setImage (GetSwatchImage(), juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                                                          | juce::RectanglePlacement::doNotResize));
    setSize (swatchWidth, swatchHeight);

    for (int state = 0; state < 3; ++state)
        buttonPictures[state] = ColorPickerArt::ButtonPicture (state);
    randomButton.setImages (buttonPictures[0], buttonPictures[1], buttonPictures[2]);
    randomButton.setBounds (5, swatchHeight - 19 - 5, 77, 19);
    addAndMakeVisible (randomButton);
    randomButton.addListener (this);
}

ColorPicker::~ColorPicker()
{
    // The desktop keeps a plain pointer, so a picker destroyed while shown must take itself off
    // first.
    if (listeningGlobally)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    randomButton.removeListener (this);
    for (auto* picture : buttonPictures)
        if (picture != nullptr)
            SvgDrawableCache::ReleaseDrawable (picture);
}

void ColorPicker::PopUpOver (ColorPicker* picker, juce::Component* component, juce::Point<int> point)
{
    if (picker == nullptr || component == nullptr)
        return;
    // The flag lets a picker that is already up be shown again with one registration, which
    // Close() or the destructor undoes.
    if (! picker->listeningGlobally)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (picker);
        picker->listeningGlobally = true;
    }
    auto* container = component->getTopLevelComponent();
    const auto at = container->getLocalPoint (component, point);
    picker->setVisible (true);
    container->addAndMakeVisible (picker);
    picker->toFront (false);
    picker->setBounds (at.x, at.y, picker->getWidth(), picker->getHeight());
}

void ColorPicker::mouseDown (const juce::MouseEvent& e)
{
    // A global listener hears presses on other components, with positions relative to those, so
    // the point goes through screen coordinates.
    const auto screen = e.eventComponent != nullptr ? e.eventComponent->localPointToGlobal (e.getPosition())
                                                    : e.getScreenPosition();
    const auto local = getLocalPoint (nullptr, screen);
    // Closing now would take the button off its parent before its click arrives; buttonClicked()
    // does the closing instead.
    if (randomButton.getBounds().contains (local) && randomButton.isVisible() && getLocalBounds().contains (local))
        return;

    // Cleared first, so a press that hits no swatch closes with colour and randomColour as the
    // owner set them.
    swatchChosen = false;
    if (getLocalBounds().contains (local))
        if (auto picked = SwatchAt (local))
        {
            colour = *picked;
            randomColour = false;
            swatchChosen = true;
        }
    Close();
}

void ColorPicker::buttonClicked (juce::Button* button)
{
    if (button != &randomButton)
        return;
    randomColour = true;
    swatchChosen = false;
    Close();
}

void ColorPicker::Close()
{
    if (onCloseInMenu)
    {
        onCloseInMenu (swatchChosen);
        return;
    }
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    // The message is delivered asynchronously, so listeners run after this method has finished and
    // read the final fields.
    sendChangeMessage();
    if (listeningGlobally)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        listeningGlobally = false;
    }
}

//==============================================================================
PopupColorPicker::PopupColorPicker (juce::Colour initial)
    : juce::PopupMenu::CustomComponent (false)
{
    // The base class was given false, so a click does not pick the menu item by itself; the
    // callback below triggers it.
    picker.colour = initial.getARGB();
    SetHeightTo100 (picker);
    picker.onCloseInMenu = [this] (bool chosen)
    {
        // A click between the swatches is no choice: the menu stays.
        if (chosen)
            triggerMenuItem();
    };
    addAndMakeVisible (picker);
}

void PopupColorPicker::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = picker.getWidth();
    idealHeight = tall ? ColorPicker::swatchHeight : 100;
}

// Height 100 keeps the whole grid, which ends at y 92, and cuts off the RANDOM button, which
// starts at 125 - 19 - 5 = 101.
void PopupColorPicker::SetHeightTo100 (juce::Component& component)
{
    component.setBounds (component.getX(), component.getY(), component.getWidth(), 100);
}
