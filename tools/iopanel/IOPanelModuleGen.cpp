// Writes the host's built-in input/output panel as a module file (one binary
// value tree: code with the jar, resources, resource lookup and module
// information) and a C++ source that holds those bytes and the panel's
// background tile (a JPEG drawn here) for the program.
//
// Usage: trellane_iopanel_gen <IOPanel.jar> <output .module> <output .cpp> <api level> <skins folder>

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include "modulefile/ModuleFileParts.h"
#include <iostream>

namespace
{
const char* const panelClass = "ombrix/system/IOPanel";
const char* const tool = "trellane_iopanel_gen";
constexpr int panelWidth = 921, panelHeight = 149;
// Jack kinds in the order the panel makes its jacks: 16 audio from the
// sound card (outputs of the module), 16 audio to it (inputs), MIDI in.
constexpr int audioInputKind = 0, audioOutputKind = 1, midiOutputKind = 3;

juce::Array<int> JackKinds()
{
    juce::Array<int> kinds;
    for (int i = 0; i < 16; ++i)
        kinds.add (audioOutputKind);
    for (int i = 0; i < 16; ++i)
        kinds.add (audioInputKind);
    kinds.add (midiOutputKind);
    return kinds;
}

// A brushed dark strip the panel tiles across its width.
juce::MemoryBlock Tile()
{
    juce::Image tile (juce::Image::RGB, 64, panelHeight, true);
    {
        juce::Graphics g (tile);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3d42), 0.0f, 0.0f, juce::Colour (0xff24262a), 0.0f,
                                                 (float) panelHeight, false));
        g.fillAll();
        juce::Random random (149);
        for (int y = 0; y < panelHeight; y += 2)
        {
            g.setColour (juce::Colours::white.withAlpha (0.02f + 0.03f * random.nextFloat()));
            g.drawHorizontalLine (y, 0.0f, 64.0f);
        }
        g.setColour (juce::Colour (0xff15171a));
        g.drawHorizontalLine (0, 0.0f, 64.0f);
        g.drawHorizontalLine (panelHeight - 1, 0.0f, 64.0f);
    }
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.9f);
    jpeg.writeImageToStream (tile, out);
    return bytes;
}
} // namespace

int main (int argc, char** argv)
{
    juce::MemoryBlock jar;
    if (const int status = ModuleFileParts::ReadArguments (argc, argv, tool, jar); status != 0)
        return status;

    juce::ValueTree module ("module"), code ("code"), resources ("resources"), lookup ("resourceLookup"), info ("info");
    juce::ValueTree java ("java 0");
    java.setProperty ("id", "18d51667907d40449df0ea8f414ce103", nullptr);
    java.setProperty ("class", panelClass, nullptr);
    java.setProperty ("jarData", jar, nullptr);
    code.appendChild (java, nullptr);

    info.setProperty ("class", panelClass, nullptr);
    info.setProperty ("height", panelHeight, nullptr);
    info.setProperty ("width", panelWidth, nullptr);
    info.setProperty ("copyright", "Input/output panel of the Trellane host", nullptr);
    info.setProperty ("apiLevel", juce::String (argv[4]).getIntValue(), nullptr);
    const auto kinds = JackKinds();
    juce::ValueTree jacks ("jacks");
    jacks.setProperty ("NumJacks", kinds.size(), nullptr);
    for (int i = 0; i < kinds.size(); ++i)
    {
        juce::ValueTree jack ("j" + juce::String (i));
        jack.setProperty ("type", kinds[i], nullptr);
        jack.setProperty ("name", juce::String(), nullptr);
        jacks.appendChild (jack, nullptr);
    }
    info.appendChild (jacks, nullptr);

    module.appendChild (code, nullptr);
    module.appendChild (resources, nullptr);
    module.appendChild (lookup, nullptr);
    module.appendChild (info, nullptr);

    const juce::File source (argv[3]);
    if (! ModuleFileParts::WriteModule (module, juce::File (argv[2]), source, "ioPanelModule", tool))
        return 1;
    const auto tile = Tile();
    if (! source.appendText ("\n" + ModuleFileParts::ByteArraySource ("ioPanelTile", tile.getData(), tile.getSize())))
    {
        std::cerr << tool << ": cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
