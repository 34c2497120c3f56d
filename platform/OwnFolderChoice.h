#pragma once

#include "platform/JuceIncludes.h"

#include <vector>

// Chooses a folder of this user's own among names that others may have
// taken first: in a shared place (the temporary folder) another user's
// folder or a link may stand at the name the program would use, and the
// program passes over it to the next name, the same in every process of the
// user's, so that they all find the one chosen.
namespace OwnFolderChoice
{
    struct TCandidate
    {
        juce::File folder;
        // True: taken as PlatformFolders::TakeOwnFolder takes it (made 0700
        // when missing); false: only used as it stands when it is this
        // user's alone (PlatformFolders::IsOwnPrivateFolder), a folder the
        // system gives (the runtime folder) that the program never makes.
        bool takeInSharedPlace = true;
    };

    // The first candidate that is, or could be made, this user's own folder;
    // none when no candidate could. refused receives why each candidate
    // before the one chosen was refused (each reason names its folder), all
    // of them when none was chosen, and nothing when the first was chosen.
    juce::File TakeFirst (const std::vector<TCandidate>& candidates, juce::StringArray* refused = nullptr);
}
