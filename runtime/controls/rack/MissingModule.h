#pragma once

#include "runtime/controls/rack/JavaModule.h"

// Stands in the rack for a saved module that could not be made: as large as
// it was, dark, keeping the module's id, its class path and its whole saved
// entry, so that a later save writes the entry back and a later load can make
// the real module in its place. It has no Java object.
class MissingModule : public JavaModule
{
public:
    MissingModule (OmbrixObjects* record, const juce::String& moduleIdText);

    // Sizes the placeholder from a "missingInfo" tree; false when the tree
    // names no class or a zero size (the caller then deletes it).
    bool BuildPlaceholderPanel (const juce::ValueTree& missingInfo);

    juce::String GetClassName (bool stripPackage) override;
    bool SavesState() override { return false; }
    void SaveState (juce::ValueTree&) override {}
    void RestoreState (juce::ValueTree&) override {}
    void paint (juce::Graphics& g) override;

    // Largest side the placeholder takes on the screen.
    static constexpr int maxDisplaySize = 8192;

    juce::String moduleType;
    // The module's whole entry, kept for the next save.
    juce::ValueTree savedEntry;
};
