#pragma once

#include "runtime/rack/JavaModule.h"
#include "runtime/rack/RackCatalog.h"

// Stands in the rack for a saved module that could not be made: as large as
// it was, showing the product's picture under a dark veil, with the saved
// jacks at their saved places so that cables still plug in, and a bar that
// follows the product's download. It keeps the module's id, its class path
// and its whole saved entry, so that a later save writes the entry back and a
// later load can make the real module in its place. It has no Java object.
class MissingModule : public JavaModule,
                      public juce::ActionListener,
                      public juce::Timer
{
public:
    MissingModule (OmbrixObjects* record, const juce::String& moduleIdText);
    ~MissingModule() override;

    // Sizes the placeholder from a "missingInfo" tree and makes its jacks;
    // false when the tree names no class or a zero size (the caller then
    // deletes it). Jacks that do not fit in the module are left out.
    bool BuildPlaceholderPanel (const juce::ValueTree& missingInfo);

    juce::String GetClassName (bool stripPackage) override;
    bool SavesState() override { return false; }
    void SaveState (juce::ValueTree&) override {}
    void RestoreState (juce::ValueTree&) override {}
    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void actionListenerCallback (const juce::String& message) override;

    const juce::Image& GetPlaceholderImage() const noexcept { return placeholderImage; }
    juce::ProgressBar& GetProgressBar() noexcept { return progressBar; }
    // What the bar shows: its text, or empty while it shows the percentage.
    const juce::String& GetBarText() const noexcept { return barText; }
    double GetProgress() const noexcept { return progress; }
    const TRackProduct& GetProduct() const noexcept { return product; }

    // Largest side the placeholder takes on the screen.
    static constexpr int maxDisplaySize = 8192;
    // More jacks than any module has come from a damaged entry.
    static constexpr int maxJacks = 512;

    juce::String moduleType;
    // The module's whole entry, kept for the next save.
    juce::ValueTree savedEntry;

private:
    RackCatalog* Catalog() const;
    void StopListening();

    juce::Image placeholderImage;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    TRackProduct product;
    bool productKnown = false;
    int lastPercent = 0;
    juce::String barText;
    juce::ActionBroadcaster* listeningTo = nullptr;
};
