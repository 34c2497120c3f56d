/*
 * Exercises CImageFile and the free functions around it: sniffing a picture's kind from its bytes,
 * loading from a path or from memory, saving, importing into a value tree, scaling, and sorting
 * files into resource kinds. The fixture builds small sample pictures in memory and writes them
 * into a scratch folder under chosen names, so that name and content can disagree on purpose.
 * Tests then compare the bytes, dimensions, kinds and log lines that come back. Several also count
 * files in the program's temp folder, because loading from memory and importing an image set in
 * memory go through temporary files that must not outlive their use.
 */
#include "ui/helpers/CImageFile.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    struct ImageFiles : public ::testing::Test
    {
        // Keeps JUCE's GUI side initialised for the length of one test. As the first member it is
        // constructed before the folder and destroyed after it.
        juce::ScopedJuceInitialiser_GUI gui;
        juce::File dir;

        // Runs before each test and empties the folder first, so files from an earlier test or an
        // aborted run cannot affect a result, such as the lookup of a name expected to be missing.
        void SetUp() override
        {
            dir = TestSupport::GetTestRoot().getChildFile ("images");
            dir.deleteRecursively();
            dir.createDirectory();
        }

        // Draws one red pixel at the top left of an otherwise transparent image and returns it in
        // the given format.
        juce::MemoryBlock Encode (juce::ImageFileFormat& format, int w, int h)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            image.setPixelAt (0, 0, juce::Colours::red);
            juce::MemoryBlock block;
            juce::MemoryOutputStream out (block, false);
            format.writeImageToStream (image, out);
            // The stream grows the block in larger steps than it needs; flushing trims the block
            // to the bytes really written. Without it the returned block could carry surplus bytes
            // at its end.
            out.flush();
            return block;
        }

        // The default width and height differ, so a test that checks dimensions would notice the
        // two being swapped.
        juce::MemoryBlock Png (int w = 8, int h = 4) { juce::PNGImageFormat f; return Encode (f, w, h); }
        juce::MemoryBlock Jpeg() { juce::JPEGImageFormat f; return Encode (f, 6, 6); }

        static juce::MemoryBlock Gif()
        {
            // A 1 x 1 picture in the GIF89a layout, built byte by byte.
            const unsigned char bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                            0xff, 0xff, 0xff, 0, 0, 0, 0x21, 0xf9, 4, 1, 0, 0, 0, 0,
                                            0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b };
            return { bytes, sizeof (bytes) };
        }

        static juce::MemoryBlock Svg()
        {
            juce::String text ("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                               "height=\"20\" viewBox=\"0 0 40 20\"><rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" "
                               "fill=\"#f00\"/></svg>");
            // The block copies the text, so it outlives the local string. The byte count leaves
            // out the terminating zero.
            return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
        }

        juce::File Write (const juce::String& name, const juce::MemoryBlock& bytes)
        {
            auto f = dir.getChildFile (name);
            f.replaceWithData (bytes.getData(), bytes.getSize());
            return f;
        }

        // Counts matching files directly inside the program's temp folder, not in the test's own
        // folder. Matching files left there by anything else would be counted too, and the checks
        // for exactly 0 or 1 would fail.
        int TempFilesNamed (const juce::String& pattern)
        {
            return juce::File (ProgramFolders::GetTempFolder()).getNumberOfChildFiles (juce::File::findFiles, pattern);
        }
    };
}

TEST_F (ImageFiles, KindsAreSniffedFromContentNotName)
{
    struct Case { juce::MemoryBlock bytes; const char* name; int kind; };
    // The names mislead on purpose: a PNG called .jpg, a JPEG called .bin, an SVG called .txt. The
    // last two rows reverse this, with a picture's extension on content that is none: plain HTML,
    // and a PNG signature whose fourth byte is wrong.
    const Case cases[] = {
        { Png(), "a.png", imageKindPng }, { Png(), "picture.jpg", imageKindPng }, { Jpeg(), "b.bin", imageKindJpg },
        { Gif(), "c.gif", imageKindGif }, { Svg(), "d.txt", imageKindSvg },
        { juce::MemoryBlock ("<html></html>", 13), "e.svg", imageKindNone },
        { juce::MemoryBlock ("\x89PNX", 4), "f.png", imageKindNone },
    };
    for (auto& c : cases)
    {
        auto file = Write (c.name, c.bytes);
        EXPECT_EQ (DetectImageFileType (file.getFullPathName()), c.kind) << c.name;
        EXPECT_EQ (DetectImageDataType (&c.bytes), c.kind) << c.name;
    }
    // An empty path, a missing file and a null block are ordinary input that yields "none".
    EXPECT_EQ (DetectImageFileType ({}), imageKindNone);
    EXPECT_EQ (DetectImageFileType (dir.getChildFile ("missing.png").getFullPathName()), imageKindNone);
    EXPECT_EQ (DetectImageDataType (nullptr), imageKindNone);
    // Sniffing data in memory must leave no scratch file behind.
    EXPECT_EQ (TempFilesNamed ("imageTypeTest*"), 0);
}

TEST_F (ImageFiles, PngNamedJpgLoadsAsPngAndIsCopiedUnchanged)
{
    auto source = Write ("picture.jpg", Png (8, 4));
    CImageFile holder;
    ASSERT_TRUE (holder.LoadFromFile (source.getFullPathName(), 0));
    EXPECT_EQ (holder.GetType(), imageKindPng);
    EXPECT_EQ (holder.GetWidth(), 8);
    EXPECT_EQ (holder.GetHeight(), 4);
    // 8 wide by 4 high gives 8 / 4 = 2.0, so the ratio is width over height.
    EXPECT_DOUBLE_EQ (holder.GetAspectRatio(), 2.0);
    EXPECT_EQ (holder.GetSourcePath(), source.getFullPathName());

    // The extension matches the source's name, though the content is PNG. Equal bytes below show
    // that saving copied the file and did not encode a JPEG.
    auto copy = dir.getChildFile ("copy.jpg");
    EXPECT_TRUE (holder.SaveToFile (copy.getFullPathName()));
    juce::MemoryBlock a, b;
    source.loadFileAsData (a);
    copy.loadFileAsData (b);
    EXPECT_EQ (a, b);

    // Encoded when no source has the extension; capitals are not understood.
    EXPECT_TRUE (holder.SaveToFile (dir.getChildFile ("encoded.png").getFullPathName()));
    EXPECT_EQ (DetectImageFileType (dir.getChildFile ("encoded.png").getFullPathName()), imageKindPng);
    EXPECT_FALSE (holder.SaveToFile (dir.getChildFile ("upper.PNG").getFullPathName()));
    EXPECT_FALSE (holder.SaveToFile (dir.getChildFile ("drawing.svg").getFullPathName()));

    // GIF cannot be encoded: false, and an existing file keeps its content.
    auto gif = dir.getChildFile ("keep.gif");
    gif.replaceWithText ("old");
    EXPECT_FALSE (holder.SaveToFile (gif.getFullPathName()));
    EXPECT_EQ (gif.loadFileAsString(), "old");
}

TEST_F (ImageFiles, SvgHoldersCopyToSvgOnly)
{
    auto source = Write ("picture.svg", Svg());
    CImageFile holder;
    ASSERT_TRUE (holder.LoadFromFile (source.getFullPathName(), 0));
    EXPECT_EQ (holder.GetType(), imageKindSvg);
    EXPECT_EQ (holder.GetTypeExtension(), ".svg");
    EXPECT_EQ (holder.GetWidth(), 40);
    EXPECT_EQ (holder.GetHeight(), 20);
    EXPECT_TRUE (holder.SaveToFile (dir.getChildFile ("other.svg").getFullPathName()));
    EXPECT_EQ (dir.getChildFile ("other.svg").loadFileAsString(), source.loadFileAsString());
    // A drawing is not rendered to pixels on saving, so a raster extension is refused.
    EXPECT_FALSE (holder.SaveToFile (dir.getChildFile ("other.png").getFullPathName()));
    EXPECT_EQ (GetImageFileDimensions (source.getFullPathName()), juce::Rectangle<int> (40, 20));
}

TEST_F (ImageFiles, LoadsFromBytesThroughATemporaryCopyThatIsAlwaysCleanedUp)
{
    CImageFile holder;
    auto svg = Svg();
    ASSERT_TRUE (holder.LoadFromMemory (svg));
    EXPECT_EQ (holder.GetCurrentSlot(), 1);
    // The temporary copy exists as long as the holder keeps the picture; Clear() deletes it.
    EXPECT_TRUE (juce::File (holder.GetTemporaryPath()).existsAsFile());
    EXPECT_EQ (juce::File (holder.GetTemporaryPath()).getParentDirectory().getFullPathName(), ProgramFolders::GetTempFolder())
        << "the copy read back lies in the user's own folder, which nobody else can swap it in";
    EXPECT_EQ (TempFilesNamed ("tempImage*"), 1);
    holder.Clear();
    EXPECT_EQ (TempFilesNamed ("tempImage*"), 0);

    // Bytes that sniff as PNG but do not decode: no copy is left behind.
    juce::MemoryBlock broken ("\x89PNG\r\n\x1a\n garbage", 17);
    // The 17 bytes are the eight-byte PNG signature, eight characters of text and the literal's
    // terminating zero.
    EXPECT_FALSE (holder.LoadFromMemory (broken));
    EXPECT_EQ (holder.GetType(), imageKindNone);
    EXPECT_EQ (TempFilesNamed ("tempImage*"), 0);

    // A picture read from bytes is saved as those same bytes when the
    // extensions agree (a JPEG is not encoded again); a PNG holder saved
    // under ".jpeg" is encoded as a JPEG.
    auto jpeg = Jpeg();
    ASSERT_TRUE (holder.LoadFromMemory (jpeg));
    auto copy = dir.getChildFile ("copy.jpg");
    ASSERT_TRUE (holder.SaveToFile (copy.getFullPathName()));
    juce::MemoryBlock written;
    ASSERT_TRUE (copy.loadFileAsData (written));
    EXPECT_EQ (written, jpeg);
    auto png = Png();
    // Loads over the JPEG without a Clear() in between, so a holder can be reused directly.
    ASSERT_TRUE (holder.LoadFromMemory (png));
    auto asJpeg = dir.getChildFile ("encoded.jpeg");
    ASSERT_TRUE (holder.SaveToFile (asJpeg.getFullPathName()));
    EXPECT_EQ (DetectImageFileType (asJpeg.getFullPathName()), imageKindJpg);
    holder.Clear();

    // A relative path is refused.
    EXPECT_FALSE (holder.LoadFromFile ("images/picture.png", 0));

    juce::ValueTree tree ("r");
    tree.setProperty ("img", juce::var (Png()), nullptr);
    EXPECT_TRUE (holder.LoadFromResourceList (tree, "img"));
    EXPECT_FALSE (holder.LoadFromResourceList (tree, "missing"));
}

TEST_F (ImageFiles, ImportStoresTheFileBytes)
{
    auto png = Png();
    auto source = Write ("p.png", png);
    CImageFile holder;
    juce::ValueTree tree ("control");
    // An empty holder has nothing to import and reports false.
    EXPECT_FALSE (holder.ImportFile (tree, nullptr));

    ASSERT_TRUE (holder.LoadFromFile (source.getFullPathName(), 0));
    juce::UndoManager undo;
    EXPECT_TRUE (holder.ImportFile (tree, &undo));
    EXPECT_EQ (*tree["imageBuffer"].getBinaryData(), png);
    // The property was set through the undo manager, so the import can be undone. The later call
    // passes null and stores the bytes without undo.
    EXPECT_TRUE (undo.canUndo());

    // An image set in memory is encoded to a temporary PNG first, then removed.
    CImageFile memoryOnly;
    ASSERT_TRUE (memoryOnly.SetImage (juce::Image (juce::Image::ARGB, 3, 3, true)));
    // A null image is refused and the 3 x 3 picture stays, as the import below still succeeds.
    EXPECT_FALSE (memoryOnly.SetImage (juce::Image()));
    juce::ValueTree other ("control");
    EXPECT_TRUE (memoryOnly.ImportFile (other, nullptr));
    EXPECT_EQ (DetectImageDataType (other["imageBuffer"].getBinaryData()), imageKindPng);
    EXPECT_EQ (TempFilesNamed ("tempImage*"), 0);

    CImageFile copy;
    EXPECT_TRUE (copy.CopyFrom (holder));
    EXPECT_EQ (copy.GetSourcePath(), source.getFullPathName());
}

TEST_F (ImageFiles, ScaleToFitAndResourceKinds)
{
    // The smaller of the two ratios wins: 100 / 400 = 0.25 against 100 / 200 = 0.5, giving 100 x
    // 50. A picture that already fits is not enlarged, and a box without width gives an empty
    // rectangle.
    EXPECT_EQ (ScaleToFit (400, 200, 100, 100), juce::Rectangle<int> (100, 50));
    EXPECT_EQ (ScaleToFit (50, 50, 100, 100), juce::Rectangle<int> (50, 50));
    EXPECT_EQ (ScaleToFit (400, 200, 0, 100), juce::Rectangle<int>());

    auto wav = dir.getChildFile ("tone.wav");
    {
        juce::WavAudioFormat format;
        // The writer takes over the released stream. Leaving the block destroys the writer, which
        // completes the WAV header and closes the file before its kind is asked for.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
            wav.createOutputStream().release(), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (1, 64);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, 64);
    }
    EXPECT_EQ (GetResourceKindForFile (wav.getFullPathName()), 5);

    // MP3 is among the sound files a user may choose: a second of silent
    // MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono, 417 bytes each).
    juce::MemoryOutputStream mp3;
    // Each frame is 4 header bytes plus 413 zeros, 417 in total. At 1152 samples a frame, 40
    // frames make 46080 samples, about 1.04 seconds.
    for (int frame = 0; frame < 40; ++frame)
    {
        const unsigned char header[] = { 0xff, 0xfb, 0x90, 0xc0 };
        mp3.write (header, sizeof (header));
        mp3.writeRepeatedByte (0, 417 - sizeof (header));
    }
    EXPECT_EQ (GetResourceKindForFile (Write ("tone.mp3", mp3.getMemoryBlock()).getFullPathName()), 5);
    EXPECT_EQ (GetResourceKindForFile (Write ("notes.txt", juce::MemoryBlock ("hi", 2)).getFullPathName()), 2);
    // A picture's extension is not enough: content that cannot be decoded gets the same kind as
    // the text file, while the intact PNG below gets 1.
    EXPECT_EQ (GetResourceKindForFile (Write ("damaged.png", juce::MemoryBlock ("\x89PNG", 4)).getFullPathName()), 2);
    EXPECT_EQ (GetResourceKindForFile (Write ("ok.png", Png()).getFullPathName()), 1);

    // Damaged pictures are refused without reaching the framework's decoders.
    auto png = Png (40, 40), jpeg = Jpeg();
    // Cutting the data in half keeps the beginning intact, so the start alone looks like a real
    // picture.
    juce::MemoryBlock halfPng (png.getData(), png.getSize() / 2), halfJpeg (jpeg.getData(), jpeg.getSize() / 2);
    juce::MemoryBlock badJpeg ("\xff\xd8\xff\xe0 not really a jpeg at all", 30);
    for (auto* bytes : { &halfPng, &halfJpeg, &badJpeg })
    {
        auto file = Write ("damaged.jpg", *bytes);
        CImageFile holder;
        EXPECT_FALSE (holder.LoadFromFile (file.getFullPathName(), 0));
        EXPECT_EQ (GetImageFileDimensions (file.getFullPathName()), juce::Rectangle<int>());
        EXPECT_EQ (GetResourceKindForFile (file.getFullPathName()), 2);
    }
    // This file was never written; a missing file falls into the same kind as the text file.
    EXPECT_EQ (GetResourceKindForFile (dir.getChildFile ("noextension").getFullPathName()), 2);
}

// A drawing nested far deeper than the parser can recurse used to end the
// process while its kind was being sniffed. Now every way in refuses it with
// one logged reason, and the holder stays empty and usable.
TEST_F (ImageFiles, DeepOrHugeSvgIsRefusedWithAReasonBeforeItIsParsed)
{
    // Must exist before the first refusal, since the checks below search the lines it captured.
    LogCapture log;
    const auto deepText = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                          + juce::String::repeatedString ("<g>", 20000) + juce::String::repeatedString ("</g>", 20000) + "</svg>";
    const juce::MemoryBlock deep (deepText.toRawUTF8(), deepText.getNumBytesAsUTF8());
    auto file = Write ("deep.svg", deep);

    juce::String refusal;
    EXPECT_EQ (DetectImageFileType (file.getFullPathName(), &refusal), imageKindNone);
    EXPECT_EQ (refusal, "it nests elements deeper than 128 levels");
    EXPECT_EQ (GetImageFileDimensions (file.getFullPathName()), juce::Rectangle<int>());
    EXPECT_EQ (GetResourceKindForFile (file.getFullPathName()), 2);

    CImageFile holder;
    EXPECT_FALSE (holder.LoadFromFile (file.getFullPathName(), 0));
    EXPECT_TRUE (log.Contains ("Image file " + file.getFullPathName() + " refused: it nests elements deeper than 128 levels"));

    // Taken just before the call, so the comparison shows that this refusal adds no temporary
    // copy.
    const auto before = TempFilesNamed ("tempImage*");
    EXPECT_FALSE (holder.LoadFromMemory (deep));
    EXPECT_TRUE (log.Contains ("Image data refused: it nests elements deeper than 128 levels"));
    EXPECT_EQ (TempFilesNamed ("tempImage*"), before);
    EXPECT_EQ (TempFilesNamed ("imageTypeTest*"), 0);

    // A flat file over the size limit is refused without being read whole.
    auto huge = dir.getChildFile ("huge.svg");
    {
        juce::FileOutputStream out (huge);
        ASSERT_TRUE (out.openedOk());
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\">";
        // 65536 elements of 4 bytes are 256 KB, and 80 rounds make 20 MB, above the 16 MB limit.
        // The elements are siblings, so the depth limit cannot be what refuses the file.
        const auto flat = juce::String::repeatedString ("<g/>", 1 << 16);
        for (int i = 0; i < 80; ++i)
            out << flat;
        out << "</svg>";
    }
    EXPECT_FALSE (holder.LoadFromFile (huge.getFullPathName(), 0));
    EXPECT_TRUE (log.Contains ("Image file " + huge.getFullPathName() + " refused: it is larger than 16 MB"));

    // Files that are no markup at all stay silent, and the holder still loads.
    EXPECT_FALSE (holder.LoadFromFile (Write ("noise.svg", juce::MemoryBlock ("\x01\x02 no picture", 14)).getFullPathName(), 0));
    EXPECT_FALSE (log.Text().contains ("noise.svg"));
    // The same holder has been through four refused loads by now and must still accept a good
    // picture.
    EXPECT_TRUE (holder.LoadFromMemory (Svg()));
    EXPECT_EQ (holder.GetType(), imageKindSvg);
}
