/*
 * Paints a cabinet's rails and margins and sorts its mouse gestures into click, lasso or cabinet
 * drag. A press clears the gesture flags and notes whether it fell on the module area; the first
 * drag event that moves far enough picks the gesture, and the release finishes it through the rack
 * and clears the flags again. The selection and the moving of cabinets are left to CabinetMgr, and
 * a null rack is tolerated throughout.
 */
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"

void Cabinet::ApplySkin (const juce::String& skinName)
{
    leftRail = CabinetSkins::Get (skinName, CabinetSkins::leftRail);
    rightRail = CabinetSkins::Get (skinName, CabinetSkins::rightRail);
    leftRailSelected = CabinetSkins::Get (skinName, CabinetSkins::leftRailSelected);
    rightRailSelected = CabinetSkins::Get (skinName, CabinetSkins::rightRailSelected);
    // Reset first, so a skin without a valid rail image leaves that rail at width 0 and paint
    // skips it.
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
    return leftRail.isValid() ? getY() % leftRail.getHeight() : 0;
}

void Cabinet::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const int L = leftRailWidth, R = rightRailWidth, T = marginHeight;

    g.setColour (juce::Colour (0xfff5f5f5));
    const int right = W - juce::jmin (W, R);
    // In a cabinet narrower than both rails the margin shrinks to nothing instead of turning
    // negative: W 20 with rails of 15 gives right 5 and left 5.
    const int left = juce::jmin (L, right);
    const int top = juce::jmin (H, T);
    // The bottom margin gets only what the top one leaves: at H 1 and T 1, top is 1 and bottom 0.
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
        // The left rail has first claim on the width. At W 20 with rails of 15 it takes 15, and
        // the right one gets the remaining 5 at x 15.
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

void Cabinet::BeginLasso (const juce::MouseEvent& e)
{
    lassoCandidate = true;
    lassoActive = true;
    if (auto* rack = GetCabinetMgr())
        rack->UpdateLassoSelection (e);
}

void Cabinet::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    auto* rack = GetCabinetMgr();
    const auto press = e.getMouseDownPosition();
    const auto distance = e.getPosition() - press;
    if (cabinetDragActive)
    {
        if (rack != nullptr)
            rack->MoveDraggedCabinets (rack->getLocalPoint (this, e.getPosition()), e);
        return;
    }
    // Small jitter stays a click: a move of (1, 1) is 1.41 long and rounds to 1, while (1, 2)
    // rounds to 2 and goes on. A running cabinet drag was handled above and has no such threshold.
    if (juce::roundToInt (e.getPosition().getDistanceFrom (press)) < 2)
        return;
    if (lassoCandidate)
    {
        BeginLasso (e);
        return;
    }
    // On the left rail the direction decides, vertical first: 5 pixels up or down lift the
    // cabinet, else 5 sideways start a lasso. Until either is reached, the gesture stays undecided
    // and a release counts as a click.
    if (press.x < leftRailWidth)
    {
        if (std::abs (distance.y) >= 5)
        {
            // Set before the permission test, so a refused drag still uses up the gesture and
            // mouseUp does not treat it as a click.
            cabinetDragActive = true;
            if (rack == nullptr || ! rack->cabinetDraggingAllowed)
                return;
            // The drag lifts the selected cabinets, so the grabbed one must be among them before
            // it begins. Ctrl keeps the others selected, and they travel along.
            if (! selected)
                rack->SelectCabinet (GetCabinetID(), true, ! e.mods.isCtrlDown(), false);
            rack->BeginCabinetDrag (press, rack->getLocalPoint (this, press), e);
        }
        else if (std::abs (distance.x) > 4)
            BeginLasso (e);
        return;
    }
    BeginLasso (e);
}

void Cabinet::mouseUp (const juce::MouseEvent& e)
{
    auto* rack = GetCabinetMgr();
    if (lassoActive)
    {
        if (rack != nullptr)
            rack->EndLassoSelection (e);
    }
    else if (cabinetDragActive)
    {
        if (rack != nullptr)
            rack->FinishCabinetDrag (rack->getLocalPoint (this, e.getPosition()), e);
    }
    else if (rack != nullptr)
    {
        if (rack->cabinetClickSelectionAllowed)
        {
            rack->lastClickedModule = 0;
            const bool ctrl = e.mods.isCtrlDown();
            // Ctrl toggles this cabinet and leaves the others alone; a plain click selects it and
            // deselects the rest.
            rack->SelectCabinet (GetCabinetID(), ! (ctrl && selected), ! ctrl, true);
        }
        if (e.mods.isPopupMenu() && (rack->cabinetContextMenusAllowed || rack->cabinetSaveMenuAllowed))
            rack->ShowCabinetMenu (*this, localPointToGlobal (e.getMouseDownPosition()));
    }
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
