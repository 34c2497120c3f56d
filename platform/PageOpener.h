#pragma once

#include "platform/JuceIncludes.h"

// Starts the desktop's opener for a page or a folder, detached from the
// program: the opener, and the browser it starts, hold none of the program's
// descriptors past the standard three and ignore no signal that the program
// ignores, and no defunct child of the program stays behind. Every place
// that hands an address to the desktop comes here, whatever rules it keeps
// about which addresses it hands over. Any thread.
namespace PageOpener
{
    // Whether the desktop's opener for addresses is found on the search path
    // (on a system without one nothing would show).
    bool IsDesktopOpenerInstalled();

    // Hands the address, as one argument, to the desktop's opener; false
    // when no opener is installed or none could be started. Returns once the
    // opener is on its way, without waiting for it.
    bool Open (const juce::String& address);

    // Hands a folder, or the folder that holds a file, to the desktop's
    // opener the same way, its full path as one argument; false when that
    // folder is not there, no opener is installed or none could be started.
    bool OpenFolder (const juce::File& fileOrFolder);
}
