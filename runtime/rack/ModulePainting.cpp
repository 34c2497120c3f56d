/*
 * Reads the "background" section of a skin into the module's background record, then paints the
 * module from that record. ApplySkin first resets the record, so whatever the skin leaves out
 * falls back to the defaults in Clear and nothing of the previous skin stays. paint draws the back
 * below the child components; paintOverChildren lays the state marks (bypass, file drag,
 * selection, drag strip) on top of them.
 */
#include "runtime/rack/Module.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"

ModuleBackground::ModuleBackground() = default;

void ModuleBackground::Clear()
{
    image.Clear();
    leftImage.Clear();
    rightImage.Clear();
    // A skin without a back entry still gives an opaque grey fill, because the mode starts as a
    // colour and the alpha is ff.
    mode = colourMode;
    colourARGB = 0xff696969;
    leftMode = rightMode = unsetMode;
    leftColour = rightColour = 0xff555555;
    leftOpacity = rightOpacity = 1.0f;
    leftWidth = rightWidth = 0;
    leftOverlaps = rightOverlaps = false;
}

namespace
{
    constexpr int typeImage = 1, typeColour = 2;
    const juce::String section ("background");

    juce::uint32 ReadColour (const Skin& skin, const juce::String& state)
    {
        // The text is read as hex digits and cut to the low 32 bits, alpha first: "ff696969"
        // becomes 0xff696969. Six digits alone would give alpha 0, an invisible colour.
        return (juce::uint32) skin.GetSectionValue (section, state).toString().getHexValue64();
    }

    int ImageMode (const Skin& skin, const juce::String& state)
    {
        // Any text but exactly "tiled", a missing one included, means a single image.
        return skin.GetSectionValue (section, state, "Mode").toString() == "tiled" ? ModuleBackground::tiledMode
                                                                                  : ModuleBackground::imageMode;
    }
}

void Module::ClearBackground()
{
    background.Clear();
}

void Module::ApplySkin (Skin& newSkin)
{
    ClearBackground();

    // The order matters: the hi-res state comes last, so its mode wins when both are present. With
    // a colour in "back" and an image in "back hi-res" the module paints the image; without a
    // hi-res entry the result of "back" stays.
    for (const juce::String state : { "back", "back hi-res" })
    {
        const int type = newSkin.HasSectionImage (section, state);
        if (type == typeColour)
        {
            background.mode = ModuleBackground::colourMode;
            background.colourARGB = ReadColour (newSkin, state);
        }
        else if (type == typeImage)
        {
            // The plain state fills the low-quality entry, the hi-res one the normal entry.
            background.image.SetImageFromResourceID (newSkin.GetSectionImageID (section, state), state != "back", 1.0f);
            background.image.SetOwner (this);
            background.image.roundDisabledOverlay = false;
            background.mode = ImageMode (newSkin, state);
        }
    }

    // The members are references, so one loop body writes straight into the left or the right
    // fields of the background, even though the loop copies each Side.
    struct Side { const char* state; SkinImageSet& images; int& mode; juce::uint32& colour;
                  float& opacity; int& width; bool& overlaps; };
    for (auto side : { Side { "left", background.leftImage, background.leftMode, background.leftColour,
                              background.leftOpacity, background.leftWidth, background.leftOverlaps },
                       Side { "right", background.rightImage, background.rightMode, background.rightColour,
                              background.rightOpacity, background.rightWidth, background.rightOverlaps } })
    {
        const juce::String state (side.state);
        if (newSkin.HasSectionImage (section, state) == typeColour)
        {
            side.mode = ModuleBackground::colourMode;
            side.colour = ReadColour (newSkin, state);
        }
        else
        {
            const auto id = newSkin.GetSectionImageID (section, state);
            // When no resource is found the image set stays as Clear left it; the mode below is
            // set all the same.
            if (auto resource = ResourceManager::GetInstance()->FindResource (id, true))
                side.images.SetImageFromResource (resource.get(), true, 1.0f, id);
            side.images.SetOwner (this);
            side.mode = ImageMode (newSkin, state);
        }
        const auto opacity = newSkin.GetSectionValue (section, state, "Opacity").toString();
        // Empty text keeps the default of 1, whereas a written "0" is taken as fully transparent.
        // Width works the same way with its default of 0.
        if (opacity.isNotEmpty())
            side.opacity = opacity.getFloatValue();
        const auto width = newSkin.GetSectionValue (section, state, "Width").toString();
        if (width.isNotEmpty())
            side.width = width.getIntValue();
        side.overlaps = (bool) newSkin.GetSectionValue (section, state, "Overlaps");
    }
}

void Module::paint (juce::Graphics& g)
{
    if (background.mode == ModuleBackground::colourMode)
        g.fillAll (juce::Colour (background.colourARGB));
    else
        background.image.Draw (g, 0, false, 0.0f);
}

void Module::paintOverChildren (juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    if (bypassed)
    {
        // Black at alpha 0x82 is about half opaque (130 of 255). The file drag shade below is a
        // fifth (51 of 255), and both add up when both states hold.
        g.setColour (juce::Colour (0x82000000));
        g.fillRect (0, 0, width, height);
    }
    if (fileDragHover)
    {
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (0, 0, width, height);
    }
    if (IsRackModule() && selected)
    {
        g.setColour (juce::Colour (0xffffff00));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.0f);
        g.setColour (juce::Colour (0xff808080));
        // The grey line sits just inside the 2 pixel yellow one: a module 100 wide gets it from x
        // = 2 with a width of 96. The lower limit of 0 keeps the size from going negative on a
        // module under 4 pixels.
        g.drawRect (juce::Rectangle<float> (2.0f, 2.0f, (float) juce::jmax (0, width - 4), (float) juce::jmax (0, height - 4)), 1.0f);
    }
    if (inDragStrip == 1)
    {
        g.setColour (juce::Colour (0x32323232));
        g.fillRect (0, 0, width, dragStripHeight);
    }
}
