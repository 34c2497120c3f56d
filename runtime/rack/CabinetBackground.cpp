#include "runtime/rack/CabinetBackground.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"

CabinetBackground::CabinetBackground (Cabinet& owner) : cabinet (owner)
{
    setOpaque (true);
    ApplySkin ("Mahogany Wood");
}

void CabinetBackground::ApplySkin (const juce::String& skinName)
{
    skin = skinName;
    normalTile = {};
    selectedTile = {};
    repaint();
}

const juce::Image& CabinetBackground::CurrentTile() const
{
    auto& tile = selected ? selectedTile : normalTile;
    if (! tile.isValid())
        tile = CabinetSkins::Get (skin, selected ? CabinetSkins::selectedTile : CabinetSkins::normalTile);
    return tile;
}

void CabinetBackground::SetSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

int CabinetBackground::GetTileAnchorX() const
{
    const auto width = juce::jmax (1, CurrentTile().getWidth());
    return (int) (((juce::int64) cabinet.GetCabinetID() * 250) % width);
}

void CabinetBackground::mouseUp (const juce::MouseEvent& e)
{
    // Clicks fall through to the cabinet, which opens its own menu; nothing
    // reaches this while the background takes no clicks.
    juce::ignoreUnused (e);
}

void CabinetBackground::paint (juce::Graphics& g)
{
    const auto& tile = CurrentTile();
    g.setTiledImageFill (tile, GetTileAnchorX(), 0, 1.0f);
    g.fillRect (getLocalBounds());

    if (! cabinet.IsShowingDropZones())
        return;
    for (auto& zone : cabinet.GetDropZones())
    {
        g.setColour (juce::Colour (0x50fee600));
        g.fillRect (zone.getX() + 1, zone.getY(), juce::jmax (zone.getWidth() - 2, 0), juce::jmax (zone.getHeight(), 0));
        g.setColour (juce::Colour (0xff000000));
        g.drawRect (zone, 1);
    }
}
