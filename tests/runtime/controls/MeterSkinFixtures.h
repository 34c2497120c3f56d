/*
 * Builds small skin files for the meter, LED and counter tests and samples what the controls draw
 * with them. Each writer puts its PNGs in the given folder, nests ImageState inside Section inside
 * SkinXml, writes the text and returns the full path for loading. PixelOf is the other end: it
 * renders a control and reads one pixel, which is then compared with the colours chosen here.
 */
#pragma once

#include "SkinFixtures.h"
#include "runtime/controls/skins/Skin.h"

// Skins of the display controls, written on the spot with flat-coloured PNG
// states: every image is one colour, so a drawn pixel tells which image it
// came from.
namespace MeterSkinFixtures
{
    using SkinFixtures::Id;

    inline juce::String ImageState (const juce::String& state, int id, const juce::String& file)
    {
        // The image is named by file name alone; the writers below put it in the same folder as
        // the skin text.
        return "<" + state + " ID=\"" + Id (id) + "\" Type=\"image\" Data=\"" + file + "\"/>";
    }

    inline juce::String Section (const juce::String& name, const juce::String& content)
    {
        // Name and content go in unescaped, so both must already be valid XML.
        return "<" + name + ">" + content + "</" + name + ">";
    }

    inline juce::String SkinXml (int id, const juce::String& type, const juce::String& sections)
    {
        // `sections` must be wrapped by Section already; here they only get the common parent and
        // the header.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin ID=\"" + Id (id) + "\" Name=\"Test\" type=\""
             + type + "\"><Sections>" + sections + "</Sections></skin>";
    }

    // A bar meter: grey "base", green "signal".
    inline juce::String WriteVUMeterSkin (SkinFixtures::Folder& f, bool reversed)
    {
        f.WritePng ("vu-base.png", juce::Colour (0xff404040), 10, 100);
        f.WritePng ("vu-signal.png", juce::Colour (0xff00ff00), 10, 100);
        // A separate name and skin ID let both variants stand in one folder. The second call
        // merely rewrites the same two PNGs.
        const auto name = reversed ? "vu-reversed.skin" : "vu.skin";
        f.WriteText (name, SkinXml (reversed ? 0x7101 : 0x7100, "VERT-VUMETER",
                                    Section ("base", ImageState ("normal", 0x7110, "vu-base.png"))
                                    + Section ("signal", ImageState ("normal", 0x7111, "vu-signal.png"))
                                    + Section ("properties", juce::String ("<properties signalReversed=\"")
                                                             + (reversed ? "1" : "0") + "\"/>")));
        return f.folder.getChildFile (name).getFullPathName();
    }

    // A needle meter: black base, needle in `colour` from startDegrees to
    // endDegrees.
    inline juce::String WriteAnalogMeterSkin (SkinFixtures::Folder& f, int startDegrees, int endDegrees,
                                              const juce::String& colour, int borderSize)
    {
        f.WritePng ("analog-base.png", juce::Colour (0xff000000), 200, 100);
        // The angles are passed through as whole skin degrees and the colour as hex text, for
        // example "ffff0000" for opaque red. Nothing is checked or converted here, so the
        // control's own reading of them is what gets tested.
        f.WriteText ("analog.skin", SkinXml (0x7200, "ANALOG-VUMETER",
                                             Section ("base", ImageState ("normal", 0x7210, "analog-base.png"))
                                             + Section ("needle", "<needle startDegrees=\"" + juce::String (startDegrees)
                                                                  + "\" endDegrees=\"" + juce::String (endDegrees)
                                                                  + "\" color=\"" + colour + "\" borderSize=\""
                                                                  + juce::String (borderSize) + "\"/>")));
        return f.folder.getChildFile ("analog.skin").getFullPathName();
    }

    // A light: red "led", black "ledOff", and `intermediate` sections
    // led_1, led_2, ... in shades of blue.
    inline juce::String WriteLEDSkin (SkinFixtures::Folder& f, int intermediate)
    {
        f.WritePng ("led-on.png", juce::Colour (0xffff0000), 10, 10);
        f.WritePng ("led-off.png", juce::Colour (0xff000000), 10, 10);
        // These two sections are written for each count, so with `intermediate` at 0 the skin has
        // just the lit and the dark image.
        juce::String sections = Section ("led", ImageState ("normal", 0x7310, "led-on.png"))
                              + Section ("ledOff", ImageState ("normal", 0x7311, "led-off.png"));
        for (int j = 1; j <= intermediate; ++j)
        {
            const auto file = "led-" + juce::String (j) + ".png";
            // The blue part is 100 * j cut to eight bits: led_1 gets 100 and led_2 gets 200, but
            // led_3 would wrap from 300 to 44. Shades grow with the number only up to two images.
            f.WritePng (file, juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) (100 * j), (juce::uint8) 255), 10, 10);
            sections += Section ("led_" + juce::String (j), ImageState ("normal", 0x7320 + j, file));
        }
        // The count is part of the name and the ID, so skins with different counts can share a
        // folder.
        const auto name = "led" + juce::String (intermediate) + ".skin";
        f.WriteText (name, SkinXml (0x7300 + intermediate, "LED", sections));
        return f.folder.getChildFile (name).getFullPathName();
    }

    // A counter: grey back 100 x 40, unlit cells 30 x 40, each digit and the
    // middle bar in its own colour.
    inline juce::Colour DigitColour (int digit) { return juce::Colour ((juce::uint8) (20 * digit + 10), (juce::uint8) 200, (juce::uint8) 0, (juce::uint8) 255); }

    inline juce::String WriteCounterSkin (SkinFixtures::Folder& f)
    {
        f.WritePng ("counter-back.png", juce::Colour (0xff808080), 100, 40);
        f.WritePng ("counter-off.png", juce::Colour (0xff202020), 30, 40);
        f.WritePng ("counter-minus.png", juce::Colour (0xffffffff), 30, 40);
        // The middle bar is white, unlike the digits and the unlit cell, so a minus sign can be
        // told from both by one pixel.
        juce::String sections = Section ("back", ImageState ("normal", 0x7410, "counter-back.png"))
                              + Section ("numoff", ImageState ("normal", 0x7411, "counter-off.png"))
                              + Section ("bar-middle", ImageState ("normal", 0x7412, "counter-minus.png"));
        for (int k = 0; k < 10; ++k)
        {
            const auto file = "counter-" + juce::String (k) + ".png";
            // Red is 20 * k + 10, so digit 0 has 10, digit 5 has 110 and digit 9 has 190; no two
            // digits share a colour.
            f.WritePng (file, DigitColour (k), 30, 40);
            sections += Section ("num" + juce::String (k), ImageState ("normal", 0x7420 + k, file));
        }
        f.WriteText ("counter.skin", SkinXml (0x7400, "DIGITAL-COUNTER", sections));
        return f.folder.getChildFile ("counter.skin").getFullPathName();
    }

    inline juce::Colour PixelOf (juce::Component& c, int x, int y)
    {
        // The snapshot covers the whole control at scale 1, so x and y are the control's own
        // pixels. Where nothing opaque is drawn, the pixel keeps its transparency.
        return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f).getPixelAt (x, y);
    }
}
