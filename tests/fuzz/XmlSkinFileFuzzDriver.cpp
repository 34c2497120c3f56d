// Runs the skin file fuzz entry over a seed corpus and damaged forms of every
// seed (the shared fuzz driver's), then over deep and wide skin files that the
// driver makes itself rather than storing them huge.
//
//   skin_file_fuzz <corpus folder>
//   skin_file_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "XmlFuzzSeeds.h"
#include "tests/support/TestPictures.h"

namespace
{
    // Feeds skin files to the fuzz entry in stages, from small stored seeds to skins built in
    // memory. FuzzMain hands this function to the shared driver, which works through the corpus
    // first. The generated stages follow in a fixed order, and the first nonzero result ends the
    // run and becomes the exit code. The last stage differs from the others because its skins name
    // picture files on disk, which have to exist while the skin is being loaded.
    FuzzDriver::Seeds MakeSkinFileSeeds()
    {
        FuzzDriver::Seeds seeds;
        auto text = [&seeds] (const char* name, const juce::String& content)
        {
            // The byte count leaves out the terminating zero, so a seed ends at its last
            // character.
            seeds.push_back ({ name, juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()) });
        };
        const juce::String id ("000000000000000000000000000051a1");
        text ("knob.skin", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin ID=\"" + id + "\" Name=\"Knob\" type=\"KNOB\" "
                           "defaultSize=\"23,23\"><Sections><knobBack>"
                           "<normal ID=\"000000000000000000000000000000a1\" Type=\"image\" Data=\"back.png\"/>"
                           "<disabled ID=\"000000000000000000000000000000a2\" Type=\"color\" Data=\"ff00ff00\"/>"
                           "</knobBack><properties><properties dialSize=\"9\" panlike=\"0\"/></properties></Sections></skin>");
        // Takes other spellings than the seed above: no XML declaration, separate width and height
        // instead of "23,23", a numeric Type and empty Data, plus an escaped ampersand and a
        // comment.
        text ("ring.skin", "<skin ID=\"000000000000000000000000000051a2\" Name=\"Ring &amp; Dial\" type=\"dial-ring\" "
                           "defaultWidth=\"40\" defaultHeight=\"40\"><!-- rings --><Sections>"
                           "<dialOn><normal ID=\"000000000000000000000000000000a3\" Type=\"1\" Data=\"\"/></dialOn>"
                           "</Sections></skin>");
        return seeds;
    }
}

namespace
{
    // Knob skins whose pictures, in files beside them, are damaged, declare
    // huge sizes or cost far more to read than their size, or drawings embedding such pictures or linking to
    // files: each picture is refused and the skin still loads.
    int RunHostilePictureSkins()
    {
        // createTempFile only picks an unused name, so the folder still has to be created.
        const auto folder = juce::File::createTempFile ("skin-pictures");
        folder.createDirectory();
        const auto svg = [] (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };
        const auto jpeg = TestPictures::Jpeg (8, 8);
        std::vector<std::pair<juce::String, juce::MemoryBlock>> pictures {
            { "missing-table.jpg", TestPictures::JpegWithMissingTable() },
            { "cut.jpg", juce::MemoryBlock (jpeg.getData(), jpeg.getSize() / 2) },
            { "huge.png", TestPictures::BlackOneBitPng (20000, 20000) },
            { "huge.jpg", TestPictures::JpegDeclaring (60000, 60000) },
            { "circle.gif", TestPictures::GifWithCodesInACircle() },
            { "huge-image.svg", svg (TestPictures::SvgEmbedding (TestPictures::Png (1, 1), "image/png", "20000", "20000")) },
            { "damaged-image.svg", svg (TestPictures::SvgEmbedding (TestPictures::JpegWithMissingTable(), "image/jpeg", "", "")) },
            { "file-image.svg", svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                                     "<image width=\"9\" height=\"9\" xlink:href=\"/etc/hosts\"/></svg>") },
        };
        // One counter serves both loops, so names never repeat: after three pictures, the first
        // drawing is costly-4.svg.
        int costly = 0;
        for (auto& bytes : TestPictures::CostlyPictures())
            pictures.push_back ({ "costly-" + juce::String (++costly) + ".pic", std::move (bytes) });
        for (const auto& [what, drawing] : TestPictures::CostlyDrawings())
            pictures.push_back ({ "costly-" + juce::String (++costly) + ".svg", svg (drawing) });
        // Counts copied before the loop let the closing line report this stage apart from the
        // earlier ones.
        const auto readBefore = FuzzDriver::SamplingState().read;
        const auto leftBefore = FuzzDriver::SamplingState().left;
        int n = 0;
        for (const auto& [name, bytes] : pictures)
        {
            const auto file = folder.getChildFile (name);
            // Written before the run, since the skin carries only the path and not the bytes.
            file.replaceWithData (bytes.getData(), bytes.getSize());
            // Both IDs use the same n, which advances only in the second line: n = 10 gives IDs
            // ending in 510a and b10a, each padded to 32 digits.
            const auto id = juce::String::toHexString (0x5100 + n).paddedLeft ('0', 32);
            const auto picture = juce::String::toHexString (0xb100 + n++).paddedLeft ('0', 32);
            // The path is absolute because the fuzz entry saves the skin in a folder of its own,
            // away from these pictures.
            const juce::String skin ("<skin ID=\"" + id + "\" Name=\"Hostile\" type=\"knob\" defaultSize=\"23,23\"><Sections>"
                                     "<knobBack><normal ID=\"" + picture + "\" Type=\"image\" Data=\"" + file.getFullPathName() + "\"/></knobBack>"
                                     "</Sections></skin>");
            FuzzDriver::Run (juce::MemoryBlock (skin.toRawUTF8(), skin.getNumBytesAsUTF8()));
        }
        FuzzDriver::PrintInputsRead ("skins with hostile pictures", readBefore, leftBefore);
        // A broken promise aborts the process before this point, which leaves the pictures on
        // disk.
        folder.deleteRecursively();
        return 0;
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeSkinFileSeeds);
    // Writing seeds takes two arguments, so argc is 3 and the run ends here.
    if (result != 0 || argc != 2)
        return result;
    // The head leaves skin and Sections open and the tail closes them, so generated elements stand
    // where a skin's sections do.
    const juce::String head ("<skin ID=\"000000000000000000000000000051a3\" Name=\"Deep\" type=\"knob\"><Sections>"),
                       tail ("</Sections></skin>");
    if (const int deep = XmlFuzzSeeds::RunDeepForms (head, tail); deep != 0)
        return deep;
    if (const int wide = XmlFuzzSeeds::RunWideForms (head, tail); wide != 0)
        return wide;
    if (const int files = XmlFuzzSeeds::RunFilesOneAfterAnother (head, tail); files != 0)
        return files;
    return RunHostilePictureSkins();
}
