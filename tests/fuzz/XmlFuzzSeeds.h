#pragma once

// Deep and wide documents for the XML fuzz drivers, made when the driver runs
// instead of being stored: nesting far past the limit written plainly and in
// the forms that a reader which follows the framework's parser less closely
// would miss, and more names and attributes than the check's bounds. Each
// runs with damaged forms of it.

#include "FuzzDriver.h"
#include "WideForms.h"

#include <string>
#include <vector>

namespace XmlFuzzSeeds
{
    inline juce::String Nested (const juce::String& head, const juce::String& open, const juce::String& close,
                                const juce::String& tail, int levels)
    {
        return head + juce::String::repeatedString (open, levels) + juce::String::repeatedString (close, levels) + tail;
    }

    // A form read whole and cut at seven spaced points.
    inline void RunWholeAndCut (const juce::MemoryBlock& bytes)
    {
        FuzzDriver::Run (bytes);
        for (size_t part = 1; part < 8; ++part)
            FuzzDriver::Run (juce::MemoryBlock (bytes.getData(), bytes.getSize() * part / 8));
    }

    // 0 when every deep form ran without fault.
    inline int RunDeepForms (const juce::String& head, const juce::String& tail)
    {
        const int levels = 20000;
        const juce::String forms[] = {
            Nested (head, "<g>", "</g>", tail, levels),
            Nested (head, "< g\n>", "</g>", tail, levels),
            head + juce::String::repeatedString ("<g x=\"&\";\">", levels) + tail,
            head + "&<g x=\";" + juce::String::repeatedString ("<g>", levels) + tail,
            head + "<a b'>" + juce::String::repeatedString ("<g>", levels) + tail,
            "<!DOCTYPE a [ <!-- > <x y=\" --> ]>>" + head + juce::String::repeatedString ("<g>", levels) + tail,
            "<!DOCTYPE a [<!ENTITY e \"<g>&e;</g>\">]>" + head + "&e;" + tail,
            // Processing instructions inside elements, before markup (read)
            // and before text (which held the parser for ever).
            head + juce::String::repeatedString ("<g><?p a?> <!-- c --><g/><?q?>\n<g a=\"1\"/></g>", levels / 20)
                + "<g><?p?>text</g>" + tail,
        };

        // The plain form with all its damaged forms; the others whole and cut
        // at spaced points, which is where they differ from the plain one.
        // Each form is a batch of its own for a sampled run, whole first.
        juce::Random random (20261218);
        int runs = 0;
        const auto readBefore = FuzzDriver::SamplingState().read;
        const auto leftBefore = FuzzDriver::SamplingState().left;
        for (const auto& form : forms)
        {
            const juce::MemoryBlock bytes (form.toRawUTF8(), form.getNumBytesAsUTF8());
            const auto randomBefore = random;
            const int runsBefore = runs;
            FuzzDriver::RunSampled ([&]
            {
                random = randomBefore;
                runs = runsBefore;
                if (&form == forms)
                {
                    FuzzDriver::RunDamagedForms (bytes, random, runs);
                    return;
                }
                FuzzDriver::Run (bytes);
                ++runs;
                for (size_t cut = 0; cut < bytes.getSize(); cut += 997)
                {
                    FuzzDriver::Run (juce::MemoryBlock (bytes.getData(), cut));
                    ++runs;
                }
            });
        }
        FuzzDriver::PrintInputsRead ("deep inputs", readBefore, leftBefore);
        return 0;
    }

    // Processing instructions inside elements, before markup and before text
    // (which held the parser for ever), cut and flipped bit by bit;
    // then wide documents: many different names (of attributes, elements and
    // base64 attributes) and many attributes of one name, each more than the
    // check's bounds allow (a reader that takes them in grows with the square
    // of them, well past the drivers' time limit), a wide one within the
    // bounds, and (for drivers that draw) drawings that ask too much of the
    // SVG reader, each read whole and cut at a few spaced points. 0 when
    // every one ran without fault.
    inline int RunWideForms (const juce::String& head, const juce::String& tail, bool withDrawings = false)
    {
        const int many = 300000;
        const juce::String instructions ("<g><?p a?><g a=\"1\"/><?q?> <!-- c --> <g/></g>");
        const juce::String forms[] = {
            head + instructions + tail,
            head + "<g " + WideForms::Numbered ("a#=\"\" ", many) + "/>" + tail,
            head + WideForms::Numbered ("<e#/>", many) + tail,
            head + WideForms::Numbered ("<e base64:a#=\"\"/>", many) + tail,
            head + "<g " + juce::String::repeatedString ("a=\"\" ", many) + "/>" + tail,
            head + WideForms::Numbered ("<g a#=\"1\"/>", 1000) + WideForms::Numbered ("<e#/>", 1000) + tail,
        };
        // Drawings that ask the SVG reader to search the whole document for a
        // missing target from every element, and to draw a large clip path
        // again for every element it clips.
        const juce::String drawings[] = {
            head + "<g fill=\"url(#none)\">" + juce::String::repeatedString ("<rect width=\"1\" height=\"1\"/>", 20000) + "</g>" + tail,
            head + "<defs><clipPath id=\"c\">" + juce::String::repeatedString ("<rect width=\"1\" height=\"1\"/>", 4000)
                + "</clipPath></defs><g clip-path=\"url(#c)\">" + juce::String::repeatedString ("<rect width=\"1\" height=\"1\"/>", 5000)
                + "</g>" + tail,
        };
        const auto readBefore = FuzzDriver::SamplingState().read;
        const auto leftBefore = FuzzDriver::SamplingState().left;
        std::vector<juce::String> all (std::begin (forms), std::end (forms));
        if (withDrawings)
            all.insert (all.end(), std::begin (drawings), std::end (drawings));
        for (const auto& form : all)
        {
            const juce::MemoryBlock bytes (form.toRawUTF8(), form.getNumBytesAsUTF8());
            FuzzDriver::RunSampled ([&]
            {
                if (&form == all.data())
                {
                    // Cut and with each bit flipped inside the instructions'
                    // element, where the forms that matter differ.
                    const auto from = (size_t) head.getNumBytesAsUTF8();
                    const auto to = from + (size_t) instructions.getNumBytesAsUTF8();
                    FuzzDriver::Run (bytes);
                    for (auto at = from; at < to; ++at)
                    {
                        FuzzDriver::Run (juce::MemoryBlock (bytes.getData(), at));
                        for (int bit = 0; bit < 8; ++bit)
                        {
                            auto copy = bytes;
                            static_cast<uint8_t*> (copy.getData())[at] ^= (uint8_t) (1u << bit);
                            FuzzDriver::Run (copy);
                        }
                    }
                    return;
                }
                RunWholeAndCut (bytes);
            });
        }
        FuzzDriver::PrintInputsRead ("wide inputs", readBefore, leftBefore);
        return 0;
    }

    // Drawings whose reading costs grow with a product of their counts:
    // many uses naming the head of a chain of uses (the reader walks the
    // document for each link of the chain, for every use), a gradient of
    // many stops filling many shapes (built again, stop by stop, for each),
    // and many classed elements with a style sheet naming as many targets
    // (surveyed once per sheet, not once per element). Refused and accepted
    // forms of each, read whole and cut at a few spaced points. 0 when every
    // one ran without fault.
    inline int RunDrawingWorkForms (const juce::String& head, const juce::String& tail)
    {
        const auto chain = [] (int uses, int links)
        {
            auto body = juce::String::repeatedString ("<use xlink:href=\"#c" + juce::String (links) + "\"/>", uses);
            for (int k = links; k > 0; --k)
                body += "<use id=\"c" + juce::String (k) + "\" xlink:href=\"#c" + juce::String (k - 1) + "\"/>";
            return body + "<g id=\"c0\"/>";
        };
        const auto gradient = [] (int stops, int shapes)
        {
            return "<defs><linearGradient id=\"g\">" + juce::String::repeatedString ("<stop offset=\"0.5\" stop-color=\"#f00\"/>", stops)
                 + "</linearGradient></defs>" + juce::String::repeatedString ("<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>", shapes);
        };
        const auto classed = [] (int count)
        {
            return "<style>" + WideForms::Numbered (".c#{fill:url(#g#)}", count) + "</style>"
                 + WideForms::Numbered ("<linearGradient id=\"g#\"/>", 16)
                 + WideForms::Numbered ("<rect class=\"c#\" width=\"1\" height=\"1\"/>", count);
        };
        const juce::String links ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" height=\"4\">");
        const juce::String bodies[] = {
            chain (1000, 120), chain (4000, 20), chain (60, 120),
            gradient (20000, 100), gradient (20000, 1), gradient (200, 100),
            classed (16000), classed (200),
        };
        const auto readBefore = FuzzDriver::SamplingState().read;
        const auto leftBefore = FuzzDriver::SamplingState().left;
        for (const auto& body : bodies)
        {
            // The drawing's root takes the xlink namespace the uses need.
            const auto form = head.startsWith ("<svg") ? links + body + tail : head + body + tail;
            const juce::MemoryBlock bytes (form.toRawUTF8(), form.getNumBytesAsUTF8());
            FuzzDriver::RunSampled ([&] { RunWholeAndCut (bytes); });
        }
        FuzzDriver::PrintInputsRead ("drawings of costly links", readBefore, leftBefore);
        return 0;
    }

    // Files read one after another in one process, each within the bound of
    // names but with names of its own: the framework's pool of names is one
    // for the process, so the names of every file read would slow each later
    // file's, past the drivers' time limit within a dozen files, unless the
    // names of files no longer in use are let go. All read, in order, also
    // in a sampled run (two of them under a sanitizer). 0 when every one ran
    // without fault.
    inline int RunFilesOneAfterAnother (const juce::String& head, const juce::String& tail)
    {
        const auto readBefore = FuzzDriver::SamplingState().read;
        const auto leftBefore = FuzzDriver::SamplingState().left;
        // Under a sanitizer two files show that the reader keeps to its
        // memory; that a pool grown by twelve still bounds the work is the
        // optimised run's, where time means something.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
        constexpr int files = 2;
#else
        constexpr int files = 12;
#endif
        for (int file = 0; file < files; ++file)
        {
            // The names of each file fall among those of the files before
            // it in the pool's order, as names of unrelated files would.
            const auto piece = "<e#f" + std::to_string (file) + "/>";
            // In one element: what a skin has in a section (and a
            // drawing in a group) is read by name, one look-up each.
            const auto form = head + "<n>" + WideForms::Numbered (piece.c_str(), 60000) + "</n>" + tail;
            FuzzDriver::Run (juce::MemoryBlock (form.toRawUTF8(), form.getNumBytesAsUTF8()));
        }
        FuzzDriver::PrintInputsRead ("files of names of their own, one after another", readBefore, leftBefore);
        return 0;
    }
}
