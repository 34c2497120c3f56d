// Runs the skin file fuzz entry over a seed corpus and damaged forms of every
// seed (the shared fuzz driver's), then over deep and wide skin files that the
// driver makes itself rather than storing them huge.
//
//   skin_file_fuzz <corpus folder>
//   skin_file_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "XmlFuzzSeeds.h"

namespace
{
    FuzzDriver::Seeds MakeSkinFileSeeds()
    {
        FuzzDriver::Seeds seeds;
        auto text = [&seeds] (const char* name, const juce::String& content)
        {
            seeds.push_back ({ name, juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()) });
        };
        const juce::String id ("000000000000000000000000000051a1");
        text ("knob.skin", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin ID=\"" + id + "\" Name=\"Knob\" type=\"KNOB\" "
                           "defaultSize=\"23,23\"><Sections><knobBack>"
                           "<normal ID=\"000000000000000000000000000000a1\" Type=\"image\" Data=\"back.png\"/>"
                           "<disabled ID=\"000000000000000000000000000000a2\" Type=\"color\" Data=\"ff00ff00\"/>"
                           "</knobBack><properties><properties dialSize=\"9\" panlike=\"0\"/></properties></Sections></skin>");
        text ("ring.skin", "<skin ID=\"000000000000000000000000000051a2\" Name=\"Ring &amp; Dial\" type=\"dial-ring\" "
                           "defaultWidth=\"40\" defaultHeight=\"40\"><!-- rings --><Sections>"
                           "<dialOn><normal ID=\"000000000000000000000000000000a3\" Type=\"1\" Data=\"\"/></dialOn>"
                           "</Sections></skin>");
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeSkinFileSeeds);
    if (result != 0 || argc != 2)
        return result;
    const juce::String head ("<skin ID=\"000000000000000000000000000051a3\" Name=\"Deep\" type=\"knob\"><Sections>"),
                       tail ("</Sections></skin>");
    const int deep = XmlFuzzSeeds::RunDeepForms (head, tail);
    return deep != 0 ? deep : XmlFuzzSeeds::RunWideForms (head, tail);
}
