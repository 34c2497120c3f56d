#pragma once

// Deep documents for the XML fuzz drivers, made when the driver runs instead of
// being stored: nesting far past the limit written plainly and in the forms
// that a reader which follows the framework's parser less closely would miss.
// Each runs with its damaged forms (the shared fuzz driver's).

#include "FuzzDriver.h"

namespace XmlFuzzSeeds
{
    inline juce::String Nested (const juce::String& head, const juce::String& open, const juce::String& close,
                                const juce::String& tail, int levels)
    {
        return head + juce::String::repeatedString (open, levels) + juce::String::repeatedString (close, levels) + tail;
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
}
