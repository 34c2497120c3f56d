// Writes the built-in perform panel module as a module file and as a C++
// source that holds its bytes for the program.
//
// Usage: trellane_performer_gen <Performer.jar> <output .module> <output .cpp> <api level> <skins folder>
//
// The panel's knob and button skins are the program's own built-in skins
// under the names the panel asks for; its background plate is drawn here.

#include "modulefile/ModuleFileParts.h"
#include <juce_cryptography/juce_cryptography.h>

namespace
{
const char* const tool = "trellane_performer_gen";
const char* const moduleClass = "com/zorvikaudio/performer/Performer";
const char* const panelSkinId = "5e7d3b0b2a6c4f1e9d8c7b6a5f4e3d2c";

struct TSkinUse
{
    const char* category;
    const char* name;
    const char* file;
};
const TSkinUse skinUses[] = {
    { "knob", "Plastic White", "knobs/Classic Knob.skin" },
    { "dial-ring", "Solid PC White Blue", "knobs/rings/Orange Ring.skin" },
    { "dial-ring", "Solid PC White Green", "knobs/rings/Orange Ring.skin" },
    { "button", "Green Square", "buttons/Plain Button.skin" },
    { "button", "Red Square", "buttons/Plain Button.skin" },
};

// The plate: a dark strip with a lighter rim, 921 x 89.
juce::ValueTree PanelSkin (ModuleFileParts::TResources& resources)
{
    const juce::String plate =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"921\" height=\"89\" viewBox=\"0 0 921 89\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#3a3f46\"/>"
        "<stop offset=\"1\" stop-color=\"#22262b\"/></linearGradient></defs>"
        "<rect width=\"921\" height=\"89\" fill=\"url(#g)\"/>"
        "<rect x=\"0.5\" y=\"0.5\" width=\"920\" height=\"88\" fill=\"none\" stroke=\"#5c636c\"/>"
        "<line x1=\"717\" y1=\"8\" x2=\"717\" y2=\"81\" stroke=\"#5c636c\"/>"
        "</svg>\n";
    return ModuleFileParts::PlateSkin (resources, panelSkinId, juce::MD5 (juce::String ("performer:panel image").toUTF8()).toHexString(), plate, "performer-panel.svg");
}
}

int main (int argc, char** argv)
{
    juce::MemoryBlock jar;
    if (const int status = ModuleFileParts::ReadArguments (argc, argv, tool, jar); status != 0)
        return status;
    juce::ValueTree module ("module"), code ("code"), lookup ("resourceLookup"), info ("info");
    juce::ValueTree java ("java 0");
    java.setProperty ("id", "2f6a9e7c1b3d4e5f8a9b0c1d2e3f4a5b", nullptr);
    java.setProperty ("class", moduleClass, nullptr);
    java.setProperty ("jarData", jar, nullptr);
    code.appendChild (java, nullptr);

    const juce::File skinsFolder (argv[5]);
    ModuleFileParts::TResources resources;
    for (const auto& use : skinUses)
        if (! ModuleFileParts::AddSkinFile (resources, lookup, skinsFolder.getChildFile (use.file), use.category, use.name, tool))
            return 1;
    resources.AddSkin (PanelSkin (resources), skinsFolder);
    ModuleFileParts::Category (lookup, "module").setProperty (juce::Identifier (panelSkinId), panelSkinId, nullptr);

    info.setProperty ("class", moduleClass, nullptr);
    info.setProperty ("height", 89, nullptr);
    info.setProperty ("width", 921, nullptr);
    info.setProperty ("copyright", "Perform panel of the Trellane test client", nullptr);
    info.setProperty ("apiLevel", juce::String (argv[4]).getIntValue(), nullptr);
    juce::ValueTree jacks ("jacks");
    jacks.setProperty ("NumJacks", 0, nullptr);
    info.appendChild (jacks, nullptr);

    module.appendChild (code, nullptr);
    module.appendChild (resources.tree, nullptr);
    module.appendChild (lookup, nullptr);
    module.appendChild (info, nullptr);
    return ModuleFileParts::WriteModule (module, juce::File (argv[2]), juce::File (argv[3]), "performerModule", tool) ? 0 : 1;
}
