#pragma once

#include "platform/JuceIncludes.h"

class Cabinet;
class CableMgr;
class Module;

// Carries the modules being dragged across the rack, side by side with a
// 1-pixel gap in the order they were added, asks the cabinet under it where
// they would land, and at the end drops them there or puts each back where it
// came from. Owns neither modules nor cabinets. Message thread.
class DragModContainer : public juce::Component
{
public:
    DragModContainer() = default;
    ~DragModContainer() override;

    void AddDraggedModule (Module* module);
    void DropModules (bool dropped, Cabinet* target);
    void Reset();
    void SetHoveredCabinet (Cabinet* cabinet, juce::Point<int> position, juce::Point<int> pointer);

    bool ContainsModule (Module* module) const;
    int GetNumEntries() const { return entries.size(); }
    Module* GetEntryModule (int index) const;
    juce::Rectangle<int> GetEntryArea (int index) const;
    void SetEntryArea (int index, juce::Rectangle<int> area);
    juce::Rectangle<int> GetEntryModuleBounds (int index) const;
    void SetDragStartPosition (juce::Point<int> position) noexcept { dragStartPosition = position; }
    juce::Point<int> GetDragStartPosition() const noexcept { return dragStartPosition; }
    void SetCableMgr (CableMgr* layer) noexcept { cableMgr = layer; }
    Cabinet* GetHoveredCabinet() const noexcept { return hoveredCabinet; }

private:
    struct Entry
    {
        Cabinet* fromCabinet = nullptr;
        Module* module = nullptr;
        juce::Rectangle<int> area;
    };

    juce::Array<Entry> entries;
    Cabinet* hoveredCabinet = nullptr;
    juce::Point<int> dragStartPosition;
    CableMgr* cableMgr = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DragModContainer)
};
