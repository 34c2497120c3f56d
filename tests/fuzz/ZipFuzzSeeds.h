#pragma once

// Hostile zips for the zip fuzz drivers, made when the driver runs instead of
// being stored: entry names that are not UTF-8 (overlong forms, lone
// continuation bytes, the lead bytes 0xF5 to 0xFF, sequences cut short,
// surrogates) or that hold a NUL byte, where each reader uses a name, and
// entries that hold far more than they declare. Damaged forms of ordinary
// zips hit these only by chance.

#include "FuzzDriver.h"
#include "support/TestZip.h"

#include <string>
#include <vector>

namespace ZipFuzzSeeds
{
    inline std::vector<std::string> BadNamePieces()
    {
        std::vector<std::string> pieces = {
            "\xc0\xae", "\xc1\xbf", "\xe0\x80\xaf", "\xf0\x80\x80\xaf",  // overlong
            "\x80", "\xbf\xbf", "a\x9f",                                  // lone continuation bytes
            "\xc3", "\xe2\x82", "\xf0\x9f\x8e",                           // cut short
            "\xed\xa0\x80", "\xf4\x90\x80\x80",                           // surrogate, past U+10FFFF
            std::string ("\0", 1), std::string ("\0.x", 3),             // where the framework ends a name
        };
        for (int lead = 0xf5; lead <= 0xff; ++lead)
            pieces.push_back (std::string (1, (char) lead) + "\x80\x80\x80\x80\x80");
        return pieces;
    }

    // 0 when every hostile zip ran without fault. Each name template holds a
    // "%" where the bad piece goes (also at its very end, where a decoder
    // that trusts the lead byte reads past the name). `goodEntry` is an
    // ordinary entry placed beside each bad one; the lying entries take the
    // templates with an ordinary piece.
    inline int RunHostileForms (const std::vector<std::string>& nameTemplates, const TestZip::TEntry& goodEntry)
    {
        auto fill = [] (const std::string& pattern, const std::string& piece)
        {
            auto name = pattern;
            const auto at = name.find ('%');
            return at == std::string::npos ? name : name.replace (at, 1, piece);
        };

        std::vector<juce::MemoryBlock> zips;
        for (const auto& pattern : nameTemplates)
        {
            for (const auto& piece : BadNamePieces())
            {
                TestZip::TEntry bad { "", goodEntry.data, false, -1, fill (pattern, piece) };
                zips.push_back (TestZip::Make ({ goodEntry, bad }));
                zips.push_back (TestZip::Make ({ bad }));
            }

            // Far more than declared: 64 KiB behind 16 bytes, behind nothing,
            // and behind just one byte too few.
            juce::MemoryBlock large (64 * 1024, true);
            const auto name = fill (pattern, "x");
            for (const juce::int64 declared : { (juce::int64) 16, (juce::int64) 0, (juce::int64) large.getSize() - 1 })
                zips.push_back (TestZip::Make ({ goodEntry, { "", large, false, declared, name } }));
        }

        int runs = 0;
        for (const auto& zip : zips)
        {
            FuzzDriver::Run (zip);
            ++runs;
            for (int i = 1; i < 4; ++i)
            {
                FuzzDriver::Run (juce::MemoryBlock (zip.getData(), zip.getSize() * (size_t) i / 4));
                ++runs;
            }
        }
        std::printf ("%d hostile zips read without fault\n", runs);
        return 0;
    }
}
