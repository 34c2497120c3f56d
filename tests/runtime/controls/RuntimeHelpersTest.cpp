/*
 * Checks the free helper functions behind the controls: telling SVG data by its bytes, deciding
 * when a press opens a popup menu, choosing font names, building drawables and writing shortcuts
 * with macOS symbols. The helpers are called directly with literal input and need no window or
 * shared state. Most cases come in pairs that lie on either side of a limit.
 */
#include "runtime/controls/base/RuntimeHelpers.h"
#include <gtest/gtest.h>

TEST (RuntimeHelpers, SvgSniffingLooksAtTheFirstBytesOnly)
{
    // The length is passed in UTF-8 bytes, as the limit counts bytes, not characters.
    auto check = [] (const juce::String& text) { return IsSvgData (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()); };
    EXPECT_TRUE (check ("<svg width='1'/>"));
    EXPECT_TRUE (check (juce::String::repeatedString (" ", 125) + "svg"));   // ends at byte 128
    EXPECT_FALSE (check (juce::String::repeatedString (" ", 126) + "svg"));  // starts after byte 125
    EXPECT_FALSE (check ("<SVG/>"));
    EXPECT_FALSE (check ("png"));

    // A zero byte ends the search, even though the given length reaches past it to "svg".
    const char withZero[] = { '<', 0, 's', 'v', 'g' };
    EXPECT_FALSE (IsSvgData (withZero, (int) sizeof (withZero)));
    EXPECT_FALSE (IsSvgData (nullptr, 10));
    EXPECT_FALSE (IsSvgData ("svg", 0));
    // The length is respected: three bytes hold the whole word, two do not, whatever follows in
    // memory.
    EXPECT_TRUE (IsSvgData ("svgxxx", 3));
    EXPECT_FALSE (IsSvgData ("svgxxx", 2));

    // 0xe9 followed by 's' is not valid UTF-8; the search must still get past it.
    const unsigned char latin[] = { 0xe9, 's', 'v', 'g' };
    EXPECT_TRUE (IsSvgData (latin, 4));
    EXPECT_TRUE (IsSvgBlock (juce::MemoryBlock ("<svg>", 5)));
    EXPECT_FALSE (IsSvgBlock (juce::MemoryBlock()));
}

TEST (RuntimeHelpers, PopupGestures)
{
    using juce::RelativeTime;
    // The first flag is enough by itself: neither the distance of 50 nor the missing hold time
    // matters.
    EXPECT_TRUE (IsPopupMenuGesture (true, false, 50.0f, RelativeTime()));
    // The second flag needs a hold of at least one second, 990 ms being too short, and little
    // movement: 0.4 still passes, 1.0 no longer does.
    EXPECT_FALSE (IsPopupMenuGesture (false, true, 0.0f, RelativeTime::milliseconds (990)));
    EXPECT_TRUE (IsPopupMenuGesture (false, true, 0.0f, RelativeTime::seconds (1.0)));
    EXPECT_TRUE (IsPopupMenuGesture (false, true, 0.4f, RelativeTime::seconds (2.0)));
    EXPECT_FALSE (IsPopupMenuGesture (false, true, 1.0f, RelativeTime::seconds (2.0)));
    EXPECT_FALSE (IsPopupMenuGesture (false, false, 0.0f, RelativeTime::seconds (2.0)));
}

TEST (RuntimeHelpers, ShortcutsFontsAndDrawings)
{
    EXPECT_EQ (FormatShortcutText ("ctrl + shift + S"), "ctrl + shift + S");
    // The name is matched with its case, so "trebuchet" below comes back unchanged.
    EXPECT_EQ (ChooseFontName ("Trebuchet"), "Trebuchet MS");
    EXPECT_EQ (ChooseFontName ("trebuchet"), "trebuchet");
    EXPECT_EQ (GetKeyCharForScanCode (30), juce::String());

    juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>");
    EXPECT_NE (CreateDrawableFromData (svg.toRawUTF8(), svg.getNumBytesAsUTF8()), nullptr);
    // Bytes that are no picture, and no bytes at all, give a null result.
    EXPECT_EQ (CreateDrawableFromData ("junk", 4), nullptr);
    EXPECT_EQ (CreateDrawableFromData (nullptr, 0), nullptr);
}

TEST (RuntimeHelpers, ShortcutSymbolsOnMacOS)
{
    struct Case { const char* text; const wchar_t* shown; };
    const Case cases[] = {
        { "ctrl + shift + S", L"\u2303\u21e7S" },
        { "command + Tab", L"\u2318Tab" },            // "tab" is not in it as written
        { "Command + C", L"Command + C" },             // nor is "command + "
        { "shift + tab", L"\u21e7\u21e5" },
        { "[shift]+[tab]", L"\u21e7\u21e5" },          // "[tab]" goes before "tab"
        { "alt +X", L"\u2325X" },
        { "control + backspace", L"\u2303\u232b" },
        { "delete or DELETE", L"\u2326 or \u2326" },  // found as written, replaced in any case
        { "cursor left, cursor right", L"\u2190, \u2192" },
    };
    // Each text is run twice: with true the symbols replace the names and the plus signs after
    // them, with false the text must come back untouched.
    for (const auto& c : cases)
    {
        EXPECT_EQ (FormatShortcutTextForSystem (c.text, true), juce::String (c.shown)) << c.text;
        EXPECT_EQ (FormatShortcutTextForSystem (c.text, false), juce::String (c.text)) << c.text;
    }
}
