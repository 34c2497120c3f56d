/*
 * Walks the candidates in order, stops at the first one that PlatformFolders grants, and collects
 * the reasons of those refused before it.
 */
#include "platform/OwnFolderChoice.h"
#include "platform/PlatformFolders.h"

juce::File OwnFolderChoice::TakeFirst (const std::vector<TCandidate>& candidates, juce::StringArray* refusedOut)
{
    juce::StringArray refused;
    juce::File chosen;
    for (const auto& candidate : candidates)
    {
        // An unset folder is passed over without a reason, so there may be fewer reasons than
        // candidates passed over.
        if (candidate.folder == juce::File())
            continue;
        juce::String why;
        const bool own = candidate.takeInSharedPlace ? PlatformFolders::TakeOwnFolder (candidate.folder, &why)
                                                     : PlatformFolders::IsOwnPrivateFolder (candidate.folder, &why);
        if (own)
        {
            chosen = candidate.folder;
            break;
        }
        refused.add (why.isNotEmpty() ? why : "folder <" + candidate.folder.getFullPathName() + "> could not be had");
    }
    if (refusedOut != nullptr)
        *refusedOut = refused;
    return chosen;
}
