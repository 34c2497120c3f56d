#pragma once

#include "platform/JuceIncludes.h"

class Cabinet;

// The module area of a cabinet: a tiled texture, offset by the cabinet's id so
// that neighbouring cabinets show different parts of it, and the yellow drop
// zones of a drop preview. Modules are its children.
class CabinetBackground : public juce::Component
{
public:
    explicit CabinetBackground (Cabinet& owner);
    // Gives up the tiles' GL textures, when the record has a GL manager.
    ~CabinetBackground() override;

    void ApplySkin (const juce::String& skinName);
    void SetSelected (bool shouldBeSelected);
    bool IsSelected() const noexcept { return selected; }
    // Where the tile starts across: (cabinet id × 250) modulo the tile width.
    int GetTileAnchorX() const;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The tile of either state, made (or taken from the image cache) on first
    // use; its texture is asked for when it is made.
    const juce::Image& GetTile (bool forSelected) const;

private:
    // The tile of the current state, made (or taken from the image cache) on
    // first use: a cabinet takes its own skin right after it is made, and
    // most cabinets are never selected.
    const juce::Image& CurrentTile() const;
    void ReleaseTileTextures();

    bool selected = false;
    juce::String skin;
    mutable juce::Image normalTile, selectedTile;
    Cabinet& cabinet;
};

// The images of the cabinet skins, made once per process and kept in the
// framework's image cache: four rail images 15 pixels wide and two tiles of
// 755 × 360 per skin. An unknown name (case counts) takes the fallback set.
namespace CabinetSkins
{
    enum Image { leftRail, rightRail, leftRailSelected, rightRailSelected, normalTile, selectedTile };
    constexpr int tileWidth = 755;
    constexpr int tileHeight = 360;
    constexpr int railWidth = 15;
    // The rail height of a skin name.
    int RailHeight (const juce::String& skinName);
    juce::Image Get (const juce::String& skinName, Image which);
}
