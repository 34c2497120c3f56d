#pragma once

#include "platform/JuceIncludes.h"

class CableMgr;
class Cable;
class Module;

// The transparent layer on which the rack's cables are painted. The cable
// layer keeps two: the main one over the cabinets (kind 0), which paints every
// cable not attached to something being dragged, and the drag overlay (kind
// 1), which keeps the cables of dragged modules and cabinets on top of them.
// Takes no clicks. Message thread.
class CableMgrCableDrawer : public juce::Component
{
public:
    enum Mode { allCables, moduleCables };

    CableMgrCableDrawer (CableMgr* cableMgr, bool layerKind);

    void AddDirtyRegion (juce::Rectangle<int> area) { repaint (area); }
    void DrawCables (juce::Graphics& g, Module* module, int mode, float opacity);
    bool GetLayerKind() const noexcept { return layerKind; }
    void paint (juce::Graphics& g) override;

private:
    CableMgr* cableMgr;
    bool layerKind;
};

// Paints the signal dots of every cable that has some. Takes no clicks.
class CableMgrSignalDrawer : public juce::Component
{
public:
    explicit CableMgrSignalDrawer (CableMgr& layer);
    void paint (juce::Graphics& g) override;

private:
    CableMgr& layer;
};

// Paints the cables whose loose end follows the pointer, with their plugs,
// above everything else of the layer. Takes no clicks.
class DragCableDrawer : public juce::Component
{
public:
    DragCableDrawer();
    void AddCable (Cable* cable);
    void Clear() { cables.clear(); }
    const juce::Array<juce::WeakReference<Cable>>& GetCables() const noexcept { return cables; }
    void paint (juce::Graphics& g) override;

private:
    juce::Array<juce::WeakReference<Cable>> cables;
};
