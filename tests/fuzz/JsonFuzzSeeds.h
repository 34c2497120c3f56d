#pragma once

// Deep JSON documents for the answer fuzz drivers, made when the driver runs
// instead of being stored: damaged forms of an ordinary answer never nest
// deeply, and a reader that handed these to the framework's recursive parser
// would end on a stack overflow. Arrays, objects and the two mixed, plainly
// and behind the string forms that a measure which follows strings less
// closely would miss.

#include "FuzzDriver.h"

namespace JsonFuzzSeeds
{
    // 0 when every deep form ran without fault.
    inline int RunDeepForms()
    {
        // Far past the measure's limit and past what the parser's recursion
        // survives on a thread's stack.
        const int levels = 100000;
        auto repeated = [] (const char* text, int times) { return juce::String::repeatedString (text, times); };
        const juce::String forms[] = {
            repeated ("[", levels) + repeated ("]", levels),
            repeated ("{\"a\":", levels) + "1" + repeated ("}", levels),
            repeated ("[{\"data\":", levels) + "0" + repeated ("}]", levels),
            "{\"access_token\": \"tok\", \"data\": " + repeated ("[ ", levels) + repeated ("] ", levels) + "}",
            // A string of one backslash, then a quote escaped inside a string:
            // the brackets after them stand outside any string.
            "[\"\\\\\", \"\\\"[\", " + repeated ("[", levels) + repeated ("]", levels) + "]",
            // Closers in front give no room for deeper openers after them.
            repeated ("]", levels) + repeated ("[", levels) + repeated ("]", levels),
        };

        // Each whole, cut at spaced points and with bytes flipped at random
        // places: few runs, as some entries cost a catalog per run.
        juce::Random random (20261228);
        int runs = 0;
        for (const auto& form : forms)
        {
            const juce::MemoryBlock bytes (form.toRawUTF8(), form.getNumBytesAsUTF8());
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
}
