/*
 * Draws a cabinet's side rails and margin strips and sorts mouse gestures into clicks, cabinet
 * drags and lassos. ApplySkin sets the rail widths that both paint and mouseDrag depend on.
 * mouseDown resets the gesture flags, mouseDrag raises at most one of cabinetDragActive and
 * lassoActive, and mouseUp treats a press that raised neither as a selection click.
 */
#include "runtime/controls/rack/Cabinet.h"
#include "runtime/controls/rack/CabinetMgr.h"
#include "runtime/controls/rack/CableMgr.h"

void Cabinet::ApplySkin (const juce::String& skinName)
{
    leftRail = CabinetSkins::Get (skinName, CabinetSkins::leftRail);
    rightRail = CabinetSkins::Get (skinName, CabinetSkins::rightRail);
    leftRailSelected = CabinetSkins::Get (skinName, CabinetSkins::leftRailSelected);
    rightRailSelected = CabinetSkins::Get (skinName, CabinetSkins::rightRailSelected);
    // Cleared first, so a skin without a rail image leaves a width of 0 and not that of the
    // previous skin.
    leftRailWidth = rightRailWidth = 0;
    marginHeight = 1;
    if (leftRail.isValid())
        leftRailWidth = leftRail.getWidth();
    if (rightRail.isValid())
        rightRailWidth = rightRail.getWidth();
    background.ApplySkin (skinName);
    repaint();
}

int Cabinet::GetRailAnchorY() const
{
    // A cabinet at y 130 with a rail image 100 high gives 30. An invalid image has no height, so
    // it must not reach the remainder.
    return leftRail.isValid() ? getY() % leftRail.getHeight() : 0;
}

void Cabinet::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const int L = leftRailWidth, R = rightRailWidth, T = marginHeight;

    g.setColour (juce::Colour (0xfff5f5f5));
    // The clamps keep the strip from a negative width: with W 30 and both rails 20 wide, right and
    // left are both 10 and nothing is filled.
    const int right = W - juce::jmin (W, R);
    const int left = juce::jmin (L, right);
    const int top = juce::jmin (H, T);
    const int bottom = juce::jmin (T, H - top);
    g.fillRect (left, 0, right - left, top);
    g.fillRect (left, H - bottom, right - left, bottom);

    const int anchor = GetRailAnchorY();
    int l = 0;
    if (L > 0 && leftRail.isValid())
    {
        l = juce::jmin (W, L);
        g.setTiledImageFill (selected ? leftRailSelected : leftRail, 0, anchor, 1.0f);
        g.fillRect (0, 0, l, H);
    }
    if (R > 0 && rightRail.isValid())
    {
        // The left rail is served first. In the same example it takes 20 and the right rail gets
        // the remaining 10, so they never overlap.
        const int r = juce::jmin (W - l, R);
        const int x = W - r;
        g.setTiledImageFill (selected ? rightRailSelected : rightRail, x, anchor, 1.0f);
        g.fillRect (x, 0, r, H);
    }
}

//==============================================================================
void Cabinet::mouseMove (const juce::MouseEvent& e)
{
    if (auto* layer = CabinetMgr::CableMgrOf (globals))
        layer->HandleMouseMove (e);
}

void Cabinet::mouseDown (const juce::MouseEvent& e)
{
    cabinetDragActive = false;
    lassoActive = false;
    lassoCandidate = background.getBounds().contains (e.getMouseDownPosition());
}

void Cabinet::BeginLasso (const juce::MouseEvent&)
{
    // The rack's lasso comes with its module dragging; until then the press
    // is only marked as handed over.
    lassoCandidate = true;
    lassoActive = true;
}

void Cabinet::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    const auto press = e.getMouseDownPosition();
    const auto distance = e.getPosition() - press;
    // Movement under 2 pixels is taken as a shaky click.
    if (! cabinetDragActive && e.getPosition().getDistanceFrom (press) < 2)
        return;
    if (lassoCandidate)
    {
        // BeginLasso leaves lassoCandidate set, so later drag events end here too and a lasso
        // cannot turn into a cabinet drag.
        BeginLasso (e);
        return;
    }
    if (cabinetDragActive)
        return;
    if (press.x < leftRailWidth)
    {
        // On the left rail the vertical distance is tested first: a move of 6 across and 5 down
        // starts a cabinet drag, 6 across and 4 down a lasso. Smaller moves start neither and
        // still count as a click on release.
        if (std::abs (distance.y) >= 5)
        {
            cabinetDragActive = true;
            auto* rack = GetCabinetMgr();
            if (rack != nullptr && rack->cabinetDraggingAllowed && ! selected)
                rack->SelectCabinet (GetCabinetID(), true, ! e.mods.isCtrlDown(), false);
        }
        else if (std::abs (distance.x) > 4)
            BeginLasso (e);
        return;
    }
    if (! background.getBounds().contains (press))
        BeginLasso (e);
}

void Cabinet::mouseUp (const juce::MouseEvent& e)
{
    if (! lassoActive && ! cabinetDragActive)
    {
        auto* rack = GetCabinetMgr();
        if (rack != nullptr && rack->cabinetClickSelectionAllowed)
        {
            rack->lastClickedModule = 0;
            const bool ctrl = e.mods.isCtrlDown();
            // A plain click passes true even for a selected cabinet; a Ctrl click on a selected
            // one passes false.
            rack->SelectCabinet (GetCabinetID(), ! (ctrl && selected), ! ctrl, true);
        }
    }
    // Cleared after the click test above, which needs them.
    cabinetDragActive = false;
    lassoCandidate = false;
    lassoActive = false;
}

bool Cabinet::IsCabinetDragActive() const noexcept
{
    return cabinetDragActive;
}

bool Cabinet::IsLassoActive() const noexcept
{
    return lassoActive;
}
