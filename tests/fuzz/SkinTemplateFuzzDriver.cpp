// Runs the skin template fuzz entry over a seed corpus of shipped templates
// and a saved project, over damaged forms of every seed (the shared fuzz
// driver's), and over deep and wide documents the driver makes itself.
//
//   skin_template_fuzz <corpus folder>

#include "FuzzDriver.h"
#include "XmlFuzzSeeds.h"

// Ends the entry's editor before the process's own records go.
extern "C" void SkinTemplateFuzzEnd();

int FuzzMain (int argc, char** argv)
{
    // The editor makes a row of controls for each attribute of a template:
    // the widest input here (8,000 attributes) takes two seconds of its own.
    FuzzDriver::InputTimeLimit::Get().SetSeconds (20);
    const int result = FuzzDriver::Main (argc, argv, [] { return FuzzDriver::Seeds(); });
    if (result != 0 || argc != 2)
    {
        SkinTemplateFuzzEnd();
        return result;
    }

    const juce::String head ("<skin ID=\"{UUID}\" Name=\"{Text}\" type=\"knob\"><Sections>"), tail ("</Sections></skin>");
    const int deep = XmlFuzzSeeds::RunDeepForms (head, tail);
    const int wideForms = XmlFuzzSeeds::RunWideForms (head, tail);

    // Thousands of attributes, each a placeholder.
    juce::String wide ("<skin type=\"knob\" Name=\"{Text}\" IDEName_Name=\"Skin Name\"");
    for (int i = 0; i < 4000; ++i)
        wide << " a" << i << "=\"{Int}\" IDEName_a" << i << "=\"A" << i << "\"";
    wide << "/>";
    FuzzDriver::Run (juce::MemoryBlock (wide.toRawUTF8(), wide.getNumBytesAsUTF8()));
    SkinTemplateFuzzEnd();
    return deep != 0 ? deep : wideForms;
}
