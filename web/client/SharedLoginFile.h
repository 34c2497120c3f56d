#pragma once

#include "platform/JuceIncludes.h"

// The shared login-info file "init.data", through which the maker's programs
// on one computer share a login: one tree of type "shared" whose string
// properties are enciphered under a key that is a build setting. A
// machine-level file (common data) is only read; the user-area file is
// written owner-only after a confirmed login and deleted after a refused one.
namespace SharedLoginFile
{
    struct TContents
    {
        bool found = false;      // a file was read and passed its check
        juce::String email;
        juce::String password;
        bool hasToken = false;
        juce::String accessToken;
    };

    juce::File MachineLevelFile();
    juce::File UserAreaFile();
    juce::String MachineLevelKey();
    juce::String UserAreaKey();

    // Whether the machine-level file exists as a file (not a folder).
    bool HasMachineLevelFile();

    // Reads the machine-level file, or failing that the user-area one, each
    // under its own key. Logs what it found; a file written under another key
    // or damaged gives found false.
    TContents Read();
    // Reads one file under a key (no location logging).
    TContents ReadFile (const juce::File& file, const juce::String& key);
    // Reads a file's bytes under a key. A token holding control characters
    // is refused with a log line: the rest of the login is still taken.
    TContents Decode (const juce::MemoryBlock& bytes, const juce::String& key);

    // The bytes a write would produce for the e-mail and password.
    juce::MemoryBlock Encode (const juce::String& email, const juce::String& password, const juce::String& key);

    // Writes the user-area file (folder 0700, file 0600) unless a
    // machine-level file exists or the e-mail or the password is empty.
    void Write (const juce::String& email, const juce::String& password);

    // Deletes the user-area file.
    void Delete();
}
