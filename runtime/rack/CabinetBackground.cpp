/*
 * Draws the tiled surface behind a cabinet's modules and passes popup clicks on to the rack's
 * menu. Setting a skin only drops the old tiles; the next paint fetches the tile for the current
 * selection state through GetTile and asks for its GL texture. Painting ends with the cabinet's
 * drop zones, laid over the tile.
 */
#include "runtime/rack/CabinetBackground.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/engine/OmbrixGLManager.h"
#include "runtime/engine/OmbrixObjects.h"

CabinetBackground::CabinetBackground (Cabinet& owner) : cabinet (owner)
{
    // Opaque tells JUCE not to paint what lies behind, so paint has to cover the whole bounds.
    setOpaque (true);
    ApplySkin ("Mahogany Wood");
}

CabinetBackground::~CabinetBackground()
{
    ReleaseTileTextures();
}

void CabinetBackground::ReleaseTileTextures()
{
    OmbrixGLManager::ReleaseTexture (cabinet.globals, &normalTile);
    OmbrixGLManager::ReleaseTexture (cabinet.globals, &selectedTile);
}

void CabinetBackground::ApplySkin (const juce::String& skinName)
{
    // The textures are released by the address of the image members, so this comes before the
    // images are emptied.
    ReleaseTileTextures();
    skin = skinName;
    normalTile = {};
    selectedTile = {};
    repaint();
}

const juce::Image& CabinetBackground::GetTile (bool forSelected) const
{
    // The tiles are mutable, so this const getter can fill them on demand, even in the middle of a
    // paint.
    auto& tile = forSelected ? selectedTile : normalTile;
    if (! tile.isValid())
    {
        tile = CabinetSkins::Get (skin, forSelected ? CabinetSkins::selectedTile : CabinetSkins::normalTile);
        OmbrixGLManager::RequestTexture (cabinet.globals, &tile);
    }
    return tile;
}

const juce::Image& CabinetBackground::CurrentTile() const
{
    return GetTile (selected);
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
    // The 64-bit product keeps large ids from overflowing. With a tile 755 wide, id 3 gives 750
    // and id 4 gives 1000 % 755 = 245. The minimum width of 1 avoids a modulo by zero when the
    // tile is invalid.
    return (int) (((juce::int64) cabinet.GetCabinetID() * 250) % width);
}

void CabinetBackground::mouseUp (const juce::MouseEvent& e)
{
    // Clicks normally fall through to the cabinet, which opens the same menu;
    // a background that is handed a click opens it as the cabinet would.
    if (! e.mods.isPopupMenu())
        return;
    auto* rack = cabinet.GetCabinetMgr();
    if (rack != nullptr && (rack->cabinetContextMenusAllowed || rack->cabinetSaveMenuAllowed))
        rack->ShowCabinetMenu (cabinet, localPointToGlobal (e.getMouseDownPosition()));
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
        // The fill stays a pixel inside the left and right edges; a zone 1 wide would give -1,
        // hence the clamp to 0.
        g.fillRect (zone.getX() + 1, zone.getY(), juce::jmax (zone.getWidth() - 2, 0), juce::jmax (zone.getHeight(), 0));
        g.setColour (juce::Colour (0xff000000));
        g.drawRect (zone, 1);
    }
}
