#pragma once

#include "support/TestPictures.h"

// Pictures and drawings that pass the checks in front of the framework's
// readers but cost those readers far more than their size: the forms the
// picture trial stands against.
namespace HostilePictures
{
    inline juce::MemoryBlock Text (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    // A large rectangle stroked with dashes a hundredth of a unit long: some
    // 130 bytes, gigabytes of dash outlines.
    inline juce::MemoryBlock DashedRectangle()
    {
        return Text ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64000\" height=\"64000\"><rect width=\"64000\""
                     " height=\"64000\" stroke=\"#000\" stroke-dasharray=\"0.01\"/></svg>");
    }

    // One stroked path of tiny zigzags, about a megabyte of path data.
    inline juce::MemoryBlock DenseStrokedPath()
    {
        juce::MemoryOutputStream out;
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16000\" height=\"16000\"><path stroke=\"#000\""
               " stroke-width=\"40\" fill=\"none\" d=\"M0 0";
        for (int i = 0; i < 90000; ++i)
            out << " L" << (i % 16000) << " " << ((i * 7919) % 16000);
        out << "\"/></svg>";
        return out.getMemoryBlock();
    }

    // Tens of thousands of sibling shapes in one group.
    inline juce::MemoryBlock ManySiblings()
    {
        juce::MemoryOutputStream out;
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><g>";
        for (int i = 0; i < 40000; ++i)
            out << "<rect x=\"" << (i % 97) << "\" width=\"1\" height=\"1\"/>";
        out << "</g></svg>";
        return out.getMemoryBlock();
    }

    // A gradient whose transform is a long list, named by many shapes.
    inline juce::MemoryBlock LongTransformList()
    {
        juce::MemoryOutputStream out;
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><defs>"
               "<linearGradient id=\"g\" gradientTransform=\"";
        for (int i = 0; i < 2000; ++i)
            out << "scale(1) ";
        out << "\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\"/></linearGradient></defs>";
        for (int i = 0; i < 300; ++i)
            out << "<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>";
        out << "</svg>";
        return out.getMemoryBlock();
    }

    // A 1 by 1 PNG with compressed text chunks before its rows, each
    // inflating to megabytes that the reader inflates and throws away.
    inline juce::MemoryBlock PngWithTextChunks (int chunks = 190)
    {
        juce::MemoryOutputStream out;
        TestPictures::PngSignatureAndHeader (out, 1, 1, 8, 0);
        juce::MemoryBlock text;
        {
            juce::MemoryOutputStream packed;
            {
                juce::GZIPCompressorOutputStream zip (packed, 9);
                const std::vector<char> zeros (1 << 20, 'a');
                for (int i = 0; i < 7; ++i)
                    zip.write (zeros.data(), zeros.size());
            }
            juce::MemoryOutputStream body;
            body.write ("Comment\0\0", 9);
            body.write (packed.getData(), packed.getDataSize());
            text = body.getMemoryBlock();
        }
        for (int i = 0; i < chunks; ++i)
            TestPictures::Chunk (out, "zTXt", text);
        juce::MemoryOutputStream rows;
        {
            juce::GZIPCompressorOutputStream zip (rows, 9);
            const char row[2] = { 0, 0 };
            zip.write (row, 2);
        }
        TestPictures::Chunk (out, "IDAT", rows.getMemoryBlock());
        TestPictures::Chunk (out, "IEND", {});
        return out.getMemoryBlock();
    }

    struct TForm
    {
        const char* name;
        bool drawing;
        juce::MemoryBlock bytes;
    };

    // Every form. A sanitizer's build has no address-space limit in its
    // trial child (its shadow memory leaves no room for one) and four times
    // the time limit, within which the system's PNG library, which is not
    // instrumented, gets through the text chunks: there only the drawing of
    // many siblings stays, which the unoptimised framework reads for minutes.
    inline std::vector<TForm> AllForms()
    {
        std::vector<TForm> forms;
#if ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
        forms.push_back ({ "dash-array.svg", true, DashedRectangle() });
        forms.push_back ({ "dense-path.svg", true, DenseStrokedPath() });
        forms.push_back ({ "transform-list.svg", true, LongTransformList() });
        forms.push_back ({ "text-chunks.png", false, PngWithTextChunks() });
#endif
        forms.push_back ({ "many-siblings.svg", true, ManySiblings() });
        return forms;
    }

    // A sound drawing and sound pictures of every kind.
    inline juce::MemoryBlock HonestSvg()
    {
        return Text ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><circle cx=\"20\" cy=\"20\" r=\"18\""
                     " fill=\"#c03\" stroke=\"#000\" stroke-width=\"2\"/></svg>");
    }
}
