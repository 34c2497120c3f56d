// Writes the built-in test-signal module as a module file (one binary value
// tree: code with the jar, resources, resource lookup and module information)
// and as a C++ source that holds those bytes for the program.
//
// Usage: trellane_testsignals_gen <TestSignals.jar> <output .module> <output .cpp> <api level> <skins folder>
//
// The panel's skins are the program's own built-in skins (from the skins
// folder) under the names the panel asks for; its background and the labels
// the built-in set lacks are drawn here.

#include <juce_core/juce_core.h>
#include <juce_cryptography/juce_cryptography.h>
#include <juce_data_structures/juce_data_structures.h>
#include <iostream>
#include "modulefile/ModuleFileParts.h"

using ModuleFileParts::TResources;

namespace
{
const char* const moduleClass = "com/zorvikaudio/testsignals/TestSignals";
const char* const panelSkinId = "86c01f65b8394d4d8c40be92cefd34e9";

// The jack kinds of the panel, in the order the module makes its jacks.
const int jackKinds[] = { 1, 1, 1, 3, 1, 1, 1, 0, 0, 1, 1 };

// The skins the panel asks for, by category and name, and the built-in
// skin file (below the skins folder) that stands for each.
struct TSkinUse
{
    const char* category;
    const char* name;
    const char* file;
};
const TSkinUse skinUses[] = {
    { "dial-ring", "Crescent White/Red", "knobs/rings/Orange Ring.skin" },
    { "dial-ring", "Ramp White/Red", "knobs/rings/Orange Ring.skin" },
    { "jack", "Jack Straight", "jacks/Audio Jack.skin" },
    { "knob", "Cosmo Small", "knobs/Small Knob.skin" },
    { "midijack", "MIDI Jack", "jacks/MIDI Jack.skin" },
    { "led", "Red", "led/Red LED.skin" },
    { "button", "Blue Square", "buttons/Plain Button.skin" },
    { "button", "Green Square", "buttons/Plain Button.skin" },
    { "button", "Red Square", "buttons/Plain Button.skin" },
    { "horiz-slider", "Magenta Progress Bar", "sliders/Horizontal Slider.skin" },
    { "toggle", "Purple Square", "buttons/Plain Toggle.skin" },
    { "toggle", "Red Square", "buttons/Plain Toggle.skin" },
    { "polyjack", "Poly Jack Straight", "jacks/Poly Jack.skin" },
};

juce::String SvgOf (const juce::String& body, int size = 24)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (size) + "\" height=\"" + juce::String (size)
           + "\" viewBox=\"0 0 24 24\">" + body + "</svg>\n";
}

// The button labels: two from the built-in set, three drawn here.
struct TOverlay
{
    const char* name;
    const char* builtIn;
    const char* drawing;
};
const TOverlay overlays[] = {
    { "button-label-play.svg", "buttons/labels/play.svg", nullptr },
    { "button-label-stop.svg", "buttons/labels/stop.svg", nullptr },
    { "button-label-sine.svg", nullptr, "<path d=\"M3 12 C6 3, 9 3, 12 12 S18 21, 21 12\" fill=\"none\" stroke=\"#202020\" stroke-width=\"2.2\"/>" },
    { "button-label-pulse.svg", nullptr, "<path d=\"M3 16 H7 V7 H13 V16 H17 V7 H21\" fill=\"none\" stroke=\"#202020\" stroke-width=\"2.2\"/>" },
    { "button-label-rewind-full.svg", nullptr, "<rect x=\"5\" y=\"6\" width=\"2.5\" height=\"12\" fill=\"#202020\"/><polygon points=\"19,6 9,12 19,18\" fill=\"#202020\"/>" },
};

juce::String IdOf (const juce::String& seed)
{
    return juce::MD5 (("test-signals:" + seed).toUTF8()).toHexString();
}

// The panel: a dark plate with the module's name and the names of its rows.
juce::ValueTree PanelSkin (TResources& resources)
{
    const juce::String plate =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"172\" height=\"360\" viewBox=\"0 0 172 360\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#4a5058\"/>"
        "<stop offset=\"1\" stop-color=\"#2c3036\"/></linearGradient></defs>"
        "<rect width=\"172\" height=\"360\" fill=\"url(#g)\"/>"
        "<rect x=\"1\" y=\"1\" width=\"170\" height=\"358\" fill=\"none\" stroke=\"#707880\"/>"
        "<text x=\"86\" y=\"14\" font-family=\"sans-serif\" font-size=\"10\" fill=\"#e0e0e0\" text-anchor=\"middle\">TEST SIGNALS</text>"
        "<text x=\"86\" y=\"118\" font-family=\"sans-serif\" font-size=\"8\" fill=\"#c0c0c0\" text-anchor=\"middle\">AUDIO FILE</text>"
        "<text x=\"86\" y=\"238\" font-family=\"sans-serif\" font-size=\"8\" fill=\"#c0c0c0\" text-anchor=\"middle\">TEST SIGNAL OUT</text>"
        "<text x=\"86\" y=\"298\" font-family=\"sans-serif\" font-size=\"8\" fill=\"#c0c0c0\" text-anchor=\"middle\">TO HOST</text>"
        "</svg>\n";
    return ModuleFileParts::PlateSkin (resources, panelSkinId, IdOf ("panel image"), plate, "test-signals-panel.svg");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 6)
    {
        std::cerr << "usage: trellane_testsignals_gen <jar> <module file> <cpp file> <api level> <skins folder>\n";
        return 2;
    }
    juce::MemoryBlock jar;
    if (! juce::File (argv[1]).loadFileAsData (jar) || jar.getSize() == 0)
    {
        std::cerr << "trellane_testsignals_gen: cannot read " << argv[1] << "\n";
        return 1;
    }

    juce::ValueTree module ("module"), code ("code"), lookup ("resourceLookup"), info ("info");
    juce::ValueTree java ("java 0");
    java.setProperty ("id", "04a2cc4d549c43b683bf99d24e7e9ee5", nullptr);
    java.setProperty ("class", moduleClass, nullptr);
    java.setProperty ("jarData", jar, nullptr);
    code.appendChild (java, nullptr);

    const juce::File skinsFolder (argv[5]);
    TResources resources;
    auto category = [&lookup] (const juce::String& name) { return ModuleFileParts::Category (lookup, name); };
    for (const auto& use : skinUses)
        if (! ModuleFileParts::AddSkinFile (resources, lookup, skinsFolder.getChildFile (use.file), use.category, use.name,
                                            "trellane_testsignals_gen"))
            return 1;
    for (const auto& overlay : overlays)
    {
        const auto id = IdOf (juce::String ("overlay ") + overlay.name);
        if (overlay.builtIn != nullptr)
        {
            juce::MemoryBlock bytes;
            if (! skinsFolder.getChildFile (overlay.builtIn).loadFileAsData (bytes))
            {
                std::cerr << "trellane_testsignals_gen: cannot read " << overlay.builtIn << "\n";
                return 1;
            }
            resources.Add (id, 1, bytes);
        }
        else
        {
            resources.AddText (id, SvgOf (overlay.drawing));
        }
        category ("overlay").setProperty (juce::Identifier (overlay.name), id, nullptr);
    }
    resources.AddSkin (PanelSkin (resources), skinsFolder);
    category ("module").setProperty (juce::Identifier (panelSkinId), panelSkinId, nullptr);

    info.setProperty ("class", moduleClass, nullptr);
    info.setProperty ("height", 360, nullptr);
    info.setProperty ("width", 172, nullptr);
    info.setProperty ("copyright", "Test signals of the Trellane designer", nullptr);
    info.setProperty ("apiLevel", juce::String (argv[4]).getIntValue(), nullptr);
    juce::ValueTree jacks ("jacks");
    jacks.setProperty ("NumJacks", (int) std::size (jackKinds), nullptr);
    for (size_t i = 0; i < std::size (jackKinds); ++i)
    {
        juce::ValueTree jack ("j" + juce::String ((int) i));
        jack.setProperty ("type", jackKinds[i], nullptr);
        jack.setProperty ("name", juce::String(), nullptr);
        jacks.appendChild (jack, nullptr);
    }
    info.appendChild (jacks, nullptr);

    module.appendChild (code, nullptr);
    module.appendChild (resources.tree, nullptr);
    module.appendChild (lookup, nullptr);
    module.appendChild (info, nullptr);

    if (! ModuleFileParts::WriteModule (module, juce::File (argv[2]), juce::File (argv[3]), "testSignalsModule",
                                        "trellane_testsignals_gen"))
        return 1;
    return 0;
}
