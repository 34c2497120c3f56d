#pragma once

#include "platform/JuceIncludes.h"

// The platform's fonts are looked through once per process, at the first use
// of any font, and that takes a good part of a start-up. A program starts the
// look-through on a thread of its own as it begins, while it builds what needs
// no font; the first use of fonts waits for it to end. The framework's font
// list may be made by one thread only, so nothing may use a font between
// Start and WaitUntilDone.
namespace FontListPreload
{
    // Starts looking through the fonts on a thread; nothing when it was
    // started before. Message thread, before any font is used.
    void Start();

    // Returns once the look-through that Start began has ended; at once when
    // none was started or it has ended already. Message thread.
    void WaitUntilDone();
}
