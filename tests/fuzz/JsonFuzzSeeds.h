#pragma once

// Hostile JSON documents for the answer fuzz drivers, made when the driver
// runs instead of being stored: damaged forms of an ordinary answer never
// nest deeply, and a reader that handed these to the framework's recursive
// parser would end on a stack overflow.
//
// Two kinds. Deep forms: arrays, objects and the two mixed, plainly and
// behind string forms, whole, cut and with bits flipped. Alphabet forms:
// each seed with a deep value set into it, at the places a value may stand
// and at places inside its strings, behind a "hider" made of the parser's
// whole alphabet (both quote kinds, its escapes, every bracket): whatever
// way a check in front of the parser reads strings, brackets or escapes
// differently from the parser, some form has the parser recurse where the
// check counted nothing, and the run ends on the fault.

#include "FuzzDriver.h"
#include <cstring>

namespace JsonFuzzSeeds
{
    // Far past the check's limit and past what the parser's recursion
    // survives on a thread's stack.
    constexpr int deepLevels = 100000;

    inline juce::String Repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }

    inline juce::MemoryBlock Bytes (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // 0 when every deep form ran without fault.
    inline int RunDeepForms()
    {
        const int levels = deepLevels;
        const juce::String forms[] = {
            Repeated ("[", levels) + Repeated ("]", levels),
            Repeated ("{\"a\":", levels) + "1" + Repeated ("}", levels),
            Repeated ("[{\"data\":", levels) + "0" + Repeated ("}]", levels),
            "{\"access_token\": \"tok\", \"data\": " + Repeated ("[ ", levels) + Repeated ("] ", levels) + "}",
            // A string of one backslash, then a quote escaped inside a string:
            // the brackets after them stand outside any string.
            "[\"\\\\\", \"\\\"[\", " + Repeated ("[", levels) + Repeated ("]", levels) + "]",
            // Closers in front give no room for deeper openers after them.
            Repeated ("]", levels) + Repeated ("[", levels) + Repeated ("]", levels),
            // A double quote inside a string in single quotes, which the
            // parser reads as a string too.
            "['\"'," + Repeated ("[", levels) + Repeated ("]", levels) + ",'\"']",
        };

        // Each whole, cut at spaced points and with bytes flipped at random
        // places: few runs, as some entries cost a catalog per run.
        juce::Random random (20261228);
        int runs = 0;
        for (const auto& form : forms)
        {
            const auto bytes = Bytes (form);
            FuzzDriver::Run (bytes);
            ++runs;
            for (int i = 1; i < 64; ++i)
            {
                FuzzDriver::Run (juce::MemoryBlock (bytes.getData(), bytes.getSize() * (size_t) i / 64));
                auto copy = bytes;
                const auto at = (size_t) random.nextInt ((int) bytes.getSize());
                static_cast<uint8_t*> (copy.getData())[at] ^= (uint8_t) (1u << random.nextInt (8));
                FuzzDriver::Run (copy);
                runs += 2;
            }
        }
        std::printf ("%d deep inputs read without fault\n", runs);
        return 0;
    }

    // Texts that one reading takes for a whole string and another does not,
    // or that open or close a string in one reading only: each quote kind
    // alone, escaped, holding the other kind, the parser's escapes (JSON's
    // and its own), and brackets inside either kind.
    inline juce::StringArray Hiders()
    {
        return { "'", "\"", "\\'", "\\\"", "'\"'", "\"'\"", "'\\''", "\"\\\"\"", "'\\\"'", "\"\\'\"", "'\\\\'",
                 "\"\\\\\"", "'\\u0022'", "\"\\u0027\"", "'\\a\"'", "\"\\a'\"", "'\\x\"'", "'[\"'", "\"]'\"",
                 "'{'", "\"}\"", "'\\", "\"\\" };
    }

    // Where a value may stand in the seed (after an opening bracket, a
    // colon or a comma), and an even spread of every place, most of them
    // inside strings; at most `limit` of them, spread over the list.
    inline std::vector<int> Places (const juce::MemoryBlock& seed, int limit)
    {
        const auto* bytes = static_cast<const char*> (seed.getData());
        const auto size = (int) seed.getSize();
        std::vector<int> found;
        for (int i = 0; i < size; ++i)
            if (bytes[i] == '[' || bytes[i] == '{' || bytes[i] == ':' || bytes[i] == ',')
                found.push_back (i + 1);
        for (int k = 0; k < 8 && size > 0; ++k)
            found.push_back (size * k / 8);
        std::vector<int> places;
        for (int k = 0; k < limit && ! found.empty(); ++k)
        {
            const auto index = (size_t) ((juce::int64) k * (juce::int64) found.size() / limit);
            if (index < found.size() && (places.empty() || places.back() != found[index]))
                places.push_back (found[index]);
        }
        return places;
    }

    // 0 when every alphabet form of every seed ran without fault.
    inline int RunAlphabetForms (const FuzzDriver::Seeds& seeds)
    {
        const auto deepArrays = Repeated ("[", deepLevels) + Repeated ("]", deepLevels);
        const auto deepObjects = Repeated ("{\"a\":", deepLevels) + "0" + Repeated ("}", deepLevels);
        const auto hiders = Hiders();
        int runs = 0;
        for (const auto& [name, seed] : seeds)
        {
            juce::ignoreUnused (name);
            for (const int place : Places (seed, 6))
            {
                const juce::MemoryBlock before (seed.getData(), (size_t) place);
                const juce::MemoryBlock after (static_cast<const char*> (seed.getData()) + place, seed.getSize() - (size_t) place);
                // The seed up to the place, the pieces, and the seed's rest
                // when it is kept.
                auto run = [&] (std::initializer_list<const juce::String*> pieces, bool keepRest)
                {
                    juce::MemoryOutputStream form;
                    form.write (before.getData(), before.getSize());
                    for (const auto* piece : pieces)
                        form.write (piece->toRawUTF8(), std::strlen (piece->toRawUTF8()));
                    if (keepRest)
                        form.write (after.getData(), after.getSize());
                    FuzzDriver::Run (form.getMemoryBlock());
                    ++runs;
                };
                const juce::String open ("["), comma (","), close ("]");
                for (const auto& hider : hiders)
                {
                    // A value the parser reads as an array holding the hider
                    // twice with the deep document between them.
                    run ({ &open, &hider, &comma, &deepArrays, &comma, &hider, &close }, true);
                    // The hider right before the deep document.
                    run ({ &hider, &deepArrays }, true);
                }
                // A quote of either kind, plain or escaped, then the deep
                // document, and the seed's rest cut off: a string left open.
                for (const juce::String quote : { "'", "\"", "\\'", "\\\"", "'\\", "\"\\" })
                    run ({ &quote, &comma, &deepArrays }, false);
                for (const juce::String hider : { "'\"'", "\"'\"", "'\\''" })
                    run ({ &open, &hider, &comma, &deepObjects, &close }, true);
            }
        }
        std::printf ("%d inputs from the parser's alphabet read without fault\n", runs);
        return 0;
    }

    // Strict JSON the parser reads wrongly unless the check rewrites it:
    // surrogate escapes (pairs, in both cases, lone halves, reversed, cut)
    // and numbers past the parser's sums (a whole part of 19 digits on both
    // sides of the 64-bit range, longer ones, fractions, long exponents).
    inline juce::StringArray EscapesAndNumbers()
    {
        return { "\"\\ud83c\\udfb9\"", "\"\\uD83C\\uDFB9\"", "\"\\ud83c\"", "\"\\udfb9\"", "\"\\udfb9\\ud83c\"",
                 "\"\\ud83c\\ud83c\"", "\"\\ud83c\\u0041\"", "\"\\ud83c\\\"", "\"\\\\ud83c\\udfb9\"", "\"\\udbff\\udfff\"",
                 "9223372036854775807", "9223372036854775808", "-9223372036854775807", "-9223372036854775808",
                 "18446744073709551616", Repeated ("9", 400), "-" + Repeated ("1", 40) + ".5e+3",
                 "1e" + Repeated ("9", 12), "0." + Repeated ("7", 300), "1234567890123456789.25" };
    }

    // Each escape and number set into every seed where a value may stand,
    // as a value and as a member name where it is a string; 0 without fault.
    inline int RunEscapeAndNumberForms (const FuzzDriver::Seeds& seeds)
    {
        int runs = 0;
        const auto pieces = EscapesAndNumbers();
        for (const auto& [name, seed] : seeds)
        {
            juce::ignoreUnused (name);
            for (const int place : Places (seed, 12))
                for (const auto& piece : pieces)
                    for (const auto& form : { piece + ",", "{" + piece + ": " + piece + "},", "[" + piece + "]," })
                    {
                        juce::MemoryOutputStream made;
                        made.write (seed.getData(), (size_t) place);
                        made << form;
                        made.write (static_cast<const char*> (seed.getData()) + place, seed.getSize() - (size_t) place);
                        FuzzDriver::Run (made.getMemoryBlock());
                        ++runs;
                    }
        }
        std::printf ("%d inputs with surrogate escapes and long numbers read without fault\n", runs);
        return 0;
    }

    // The deep forms, and the alphabet forms of every seed in the corpus
    // folder; 0 without fault, 1 for a corpus that cannot be read.
    inline int RunHostileForms (const char* corpusFolder)
    {
        auto files = juce::File::getCurrentWorkingDirectory().getChildFile (corpusFolder)
                         .findChildFiles (juce::File::findFiles, false);
        files.sort();
        FuzzDriver::Seeds seeds;
        for (const auto& file : files)
        {
            juce::MemoryBlock bytes;
            if (! file.loadFileAsData (bytes))
                return 1;
            seeds.push_back ({ file.getFileName(), bytes });
        }
        return RunDeepForms() + RunAlphabetForms (seeds) + RunEscapeAndNumberForms (seeds);
    }
}
