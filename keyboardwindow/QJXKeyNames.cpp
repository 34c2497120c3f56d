#include "keyboardwindow/QJXKeyNames.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>

juce::juce_wchar QJXUsKeyCharForScanCode (int scanCode)
{
    // The top letter row from 0x10 and the home row from 0x1E.
    static const char* const topRow = "qwertyuiop[";
    static const char* const homeRow = "asdfghjkl;'";
    if (scanCode >= 0x10 && scanCode <= 0x1A)
        return (juce::juce_wchar) topRow[scanCode - 0x10];
    if (scanCode >= 0x1E && scanCode <= 0x28)
        return (juce::juce_wchar) homeRow[scanCode - 0x1E];
    return 0;
}

juce::Array<juce::juce_wchar> QJXKeyCharsForScanCodes (const juce::Array<int>& scanCodes)
{
    juce::Array<juce::juce_wchar> chars;
    const char* name = std::getenv ("DISPLAY");
    Display* display = (name != nullptr && *name != 0) ? XOpenDisplay (nullptr) : nullptr;
    XkbStateRec state {};
    if (display != nullptr)
        XkbGetState (display, XkbUseCoreKbd, &state);
    for (auto scanCode : scanCodes)
    {
        juce::juce_wchar c = 0;
        // On X the key code of a PC key is its scan code + 8.
        if (display != nullptr && scanCode > 0 && scanCode < 248)
        {
            const KeySym sym = XkbKeycodeToKeysym (display, (KeyCode) (scanCode + 8), state.group, 0);
            // Latin-1 key symbols are the characters themselves.
            if (sym > 0x20 && sym <= 0xff)
                c = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) sym);
        }
        chars.add (c != 0 ? c : QJXUsKeyCharForScanCode (scanCode));
    }
    if (display != nullptr)
        XCloseDisplay (display);
    return chars;
}
