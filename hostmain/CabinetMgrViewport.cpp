/*
 * Shows the rack in a scrolling viewport and zooms it with a scale transform. The rack sits in a
 * holder, the viewed component, which takes the rack's scaled extent so that the scroll range
 * follows the zoom. Menu, keys, wheel and pinch settle a whole percentage in zoomPercent, store it
 * as the default and go through SetZoom, which scales the rack, lays everything out and then
 * scrolls to keep the anchor point in place. The rack is not owned here: the destructor only takes
 * it out of the holder.
 */
#include "hostmain/CabinetMgrViewport.h"
#include "hostmain/HostMainComponent.h"
#include "objects/OmbrixViewport.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"

namespace
{
// The percentages the menu offers. Other zooms are possible, since a pinch can set any whole
// percentage within the limits.
const int zoomSteps[] = { 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150 };

void LogZoom (const juce::String& line)
{
    juce::Logger::writeToLog (line);
}
}

//==============================================================================
CabContentHolder::~CabContentHolder()
{
    if (auto* component = followed.get())
        component->removeComponentListener (this);
}

void CabContentHolder::Follow (juce::Component* component)
{
    // The old component is let go first, so that one component at a time drives the holder. Null
    // just ends the following.
    if (auto* old = followed.get())
        old->removeComponentListener (this);
    followed = component;
    if (component != nullptr)
        component->addComponentListener (this);
}

void CabContentHolder::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A mere move is ignored; only a change of size refits the holder.
    if (! wasResized || &component != followed.get())
        return;
    // The conversion takes the component's transform in: 1000 x 600 shown at half scale gives a
    // holder of 500 x 300.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalArea (&component, component.getLocalBounds()));
}

//==============================================================================
CabinetMgrViewport::CabinetMgrViewport (CabinetMgr* rackToShow, OmbrixObjects* objects)
    : rack (rackToShow), record (objects)
{
    if (rack != nullptr)
        contentHolder.addAndMakeVisible (rack);
    // False keeps the viewport from deleting the holder, which is a member of this class.
    setViewedComponent (&contentHolder, false);
    resized();
}

CabinetMgrViewport::~CabinetMgrViewport()
{
    stopTimer();
    // The viewport lets go of the holder before the holder is destroyed. The rack is taken out
    // only if it is still in there, as it may have been given another parent.
    setViewedComponent (nullptr, false);
    if (rack != nullptr && rack->getParentComponent() == &contentHolder)
        contentHolder.removeChildComponent (rack);
}

float CabinetMgrViewport::GetCurrentScale() const
{
    if (rack == nullptr || ! rack->isTransformed())
        return 1.0f;
    const auto t = rack->getTransform();
    // SetZoom scales both axes alike, so the mean is that scale: 0.7 and 0.7 give 0.7. A mean of
    // zero is answered with 1, because SetZoom divides by the result.
    const float mean = (std::abs (t.mat00) + std::abs (t.mat11)) * 0.5f;
    return mean > 0.0f ? mean : 1.0f;
}

void CabinetMgrViewport::SetZoom (float scale, juce::Point<int> anchor)
{
    // A rack with no area has nothing to zoom about.
    if (rack == nullptr || rack->getWidth() <= 0 || rack->getHeight() <= 0 || rack->GetRequiredWidth (false) <= 0)
        return;
    // Read before the new transform is set; afterwards old and new scale would be equal and the
    // view would not move.
    const float current = GetCurrentScale();
    const float newScale = juce::jmax (0.1f, scale);
    rack->setTransform (juce::AffineTransform::scale (newScale));
    if (auto* cables = rack->GetCableMgr())
        cables->SetBufferedToImage (true);

    const auto view = getViewPosition();
    // Keeps the content under the anchor where it is on screen. With the view at 200, the anchor
    // at 100 and a zoom from 1.0 to 1.5, the point at 300 moves to 450, and the view goes to 450 -
    // 100 = 350. An anchor of zero holds the view's top left corner instead.
    const juce::Point<int> target ((int) (((double) view.x + anchor.x) * newScale / current - anchor.x),
                                   (int) (((double) view.y + anchor.y) * newScale / current - anchor.y));
    // The holder takes the new size first, so that the position is not held
    // to the old one.
    resized();
    if (getViewedComponent() != nullptr)
        setViewPosition (target);
    sendActionMessage ("Zoom_Change");
}

void CabinetMgrViewport::StoreDefaultZoom (int percent)
{
    // Without an active host the zoom lives here alone.
    if (auto* settings = GetOmbrixSettingsIfActive())
        settings->DefaultZoom = percent;
}

void CabinetMgrViewport::SetZoomPercent (int percent)
{
    // The limited value is what gets stored and applied, so the setting, the menu tick and the
    // picture agree.
    zoomPercent = juce::jlimit (minimumZoom, maximumZoom, percent);
    StoreDefaultZoom (zoomPercent);
    SetZoom ((float) zoomPercent / 100.0f, {});
}

void CabinetMgrViewport::ZoomToFit (int mode)
{
    // Normal needs no measuring, so it is settled before the rack is looked at and is stored even
    // without one.
    if (mode == fitNormal)
    {
        zoomPercent = 100;
        StoreDefaultZoom (zoomPercent);
        SetZoom (1.0f, {});
        return;
    }
    if (rack == nullptr)
        return;
    const int requiredWidth = rack->GetRequiredWidth (false);
    const int rackHeight = rack->GetRackHeight();
    // No width or height to fit: the zoom stays.
    if (requiredWidth <= 0 || rackHeight <= 0)
        return;
    const int thickness = getScrollBarThickness();
    const int availableWidth = getWidth() - (isVerticalScrollBarShown() ? thickness : 0);
    const int availableHeight = getHeight() - (isHorizontalScrollBarShown() ? thickness : 0);
    const double horizontal = (double) availableWidth / requiredWidth;
    const double vertical = (double) availableHeight / rackHeight;
    // The smaller ratio makes both directions fit; the single modes may leave the other direction
    // to be scrolled.
    const double ratio = mode == fitHorizontal ? horizontal : mode == fitVertical ? vertical : juce::jmin (horizontal, vertical);
    int percent = (int) (ratio * 100.0);
    // Rounded down to a full ten, so that rounding does not push the rack past the edge: 1000
    // pixels for a width of 1500 give 66, then 60.
    percent = percent / 10 * 10;
    zoomPercent = juce::jlimit (minimumZoom, maximumZoom, percent);
    SetZoom ((float) zoomPercent / 100.0f, {});
    StoreDefaultZoom (zoomPercent);
}

void CabinetMgrViewport::ScrollToShow (juce::Rectangle<int> areaInRack)
{
    if (rack == nullptr || rack->getParentComponent() != &contentHolder)
        return;
    // The holder takes the rack's size only when the viewport is laid out:
    // a cabinet added since then lies beyond it and could not be scrolled to.
    const auto rackArea = rack->getBoundsInParent();
    contentHolder.setSize (rackArea.getRight(), rackArea.getBottom());

    // From the rack's own coordinates to the holder's, with the zoom applied, since view positions
    // are counted in the holder.
    const auto target = contentHolder.getLocalArea (rack, areaInRack);
    const auto view = getViewArea();
    // Works out one axis with the least movement. With a view of 0 to 400, a target at 500 to 600
    // gives 200. A target at 500 to 1100 is longer than the view: its end would ask for 700, but
    // the minimum gives 500, so its start is shown. A target already in view changes nothing.
    auto start = [] (int viewStart, int viewLength, int targetStart, int targetEnd)
    {
        if (targetEnd > viewStart + viewLength)
            viewStart = targetEnd - viewLength;
        return juce::jmin (viewStart, targetStart);
    };
    setViewPosition (start (view.getX(), view.getWidth(), target.getX(), target.getRight()),
                     start (view.getY(), view.getHeight(), target.getY(), target.getBottom()));
}

juce::PopupMenu CabinetMgrViewport::BuildZoomMenu() const
{
    auto* host = record != nullptr ? HostMainComponent::Of (record->hostInterface) : nullptr;
    auto* commands = host != nullptr ? host->GetCommandManager() : nullptr;
    // The fit and normal item ids serve as command ids too, which is how their keys are found.
    // Without a host, a command or a default key the text is empty.
    auto keyText = [commands] (int commandID) -> juce::String {
        if (commands == nullptr)
            return {};
        const auto* info = commands->getCommandForID (commandID);
        if (info == nullptr || info->defaultKeypresses.isEmpty())
            return {};
        return info->defaultKeypresses.getReference (0).getTextDescription();
    };
    juce::PopupMenu menu;
    juce::PopupMenu::Item fit (Translate ("Fit"));
    fit.itemID = fitItem;
    fit.shortcutKeyDescription = keyText (fitItem);
    menu.addItem (fit);
    menu.addItem (fitHorizontalItem, Translate ("Fit Horizontal"));
    menu.addItem (fitVerticalItem, Translate ("Fit Vertical"));
    juce::PopupMenu::Item normal (Translate ("Normal"));
    normal.itemID = normalItem;
    normal.shortcutKeyDescription = keyText (normalItem);
    menu.addItem (normal);
    menu.addSeparator();
    // An item's id is its percentage plus one, so 100% is 101; HandleZoomMenuChoice relies on the
    // same sum. The tick needs an exact match: at 95 percent no step is ticked.
    for (int step : zoomSteps)
        menu.addItem (step + 1, juce::String (step) + "%", true, step == zoomPercent);
    return menu;
}

void CabinetMgrViewport::HandleZoomMenuChoice (int itemId)
{
    switch (itemId)
    {
        // JUCE reports 0 when the menu is dismissed without a choice.
        case 0: return;
        case fitItem: ZoomToFit (fitBoth); return;
        case fitHorizontalItem: ZoomToFit (fitHorizontal); return;
        case fitVerticalItem: ZoomToFit (fitVertical); return;
        case normalItem: ZoomToFit (fitNormal); return;
        default: break;
    }
    for (int step : zoomSteps)
        if (itemId == step + 1)
        {
            zoomPercent = step;
            StoreDefaultZoom (zoomPercent);
            SetZoom ((float) step / 100.0f, {});
        }
}

void CabinetMgrViewport::ShowZoomMenu (juce::Point<int> screenPosition)
{
    auto options = juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 });
    if (record != nullptr)
        if (auto* host = HostMainComponent::Of (record->hostInterface))
            options = options.withParentComponent (host);
    // The menu answers later, when the viewport may already be gone; the safe pointer is then null
    // and the choice is dropped.
    juce::Component::SafePointer<CabinetMgrViewport> self (this);
    BuildZoomMenu().showMenuAsync (options, [self] (int choice) {
        if (self != nullptr)
            self->HandleZoomMenuChoice (choice);
    });
}

void CabinetMgrViewport::ApplyZoomStep (int percent, juce::Point<int> anchor)
{
    // The argument is the wanted percentage, not a difference. Callers add their ten without
    // checking, and the limits are applied here.
    zoomPercent = juce::jlimit (minimumZoom, maximumZoom, percent);
    StoreDefaultZoom (zoomPercent);
    SetZoom ((float) zoomPercent / 100.0f, anchor);
}

bool CabinetMgrViewport::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! key.getModifiers().isCommandDown())
        return false;
    const int code = key.getKeyCode();
    int change = 0;
    // Both characters of each pair count, so the shortcut does not depend on how Shift turns one
    // into the other.
    if (code == '+' || code == '=')
        change = 10;
    else if (code == '-' || code == '_')
        change = -10;
    else
        return false;
    ApplyZoomStep (zoomPercent + change, { getWidth() / 2, getHeight() / 2 });
    return true;
}

void CabinetMgrViewport::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* source = e.originalComponent;
    // A Java viewport object scrolls its own content.
    for (auto* c = source != nullptr ? source->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<OmbrixViewport*> (c) != nullptr)
            return;
    // With this setting on, a wheel turn over a slider, knob or switch is the control's own, and
    // the rack neither scrolls nor zooms.
    if (auto* settings = GetOmbrixSettingsIfActive())
        if (settings->bMouseWheelingOverControlsAdjustsValue
            && (dynamic_cast<OmbrixSlider*> (source) != nullptr || dynamic_cast<OmbrixKnob*> (source) != nullptr
                || dynamic_cast<OmbrixSwitch*> (source) != nullptr))
            return;
    // Only events that began in this viewport or in something inside it are handled.
    if (source == nullptr || (source != this && ! isParentOf (source)))
        return;

    // A purely sideways turn has no vertical part to zoom by and goes on to the scrolling below.
    if (e.mods.isCommandDown() && wheel.deltaY != 0.0f)
    {
        // SetZoom measures the anchor from the viewport's corner, while the event's position is
        // relative to its own component.
        const auto at = getLocalPoint (e.eventComponent, e.position).toInt();
        ApplyZoomStep (zoomPercent + (wheel.deltaY < 0.0f ? -10 : 10), at);
        return;
    }
    // The view stays still while a mouse drag is under way.
    if (juce::Desktop::getInstance().getNumDraggingMouseSources() == 0)
        juce::Viewport::mouseWheelMove (e.getEventRelativeTo (this), wheel);
}

void CabinetMgrViewport::mouseMagnify (const juce::MouseEvent& e, float amount)
{
    LogZoom ("CabinetMgrViewport::mouseMagnify - enter - scale = " + juce::String (amount));
    const int percent = (int) (amount * 100.0f);
    // An amount that comes to 100 percent sets no zoom and is left to the base class.
    if (percent == 100)
    {
        juce::Component::mouseMagnify (e, amount);
        return;
    }
    zoomPercent = juce::jlimit (minimumZoom, maximumZoom, percent);
    StoreDefaultZoom (zoomPercent);
    LogZoom ("CabinetMgrViewport::mouseMagnify - setting new Zoom left to = " + juce::String (zoomPercent) + "%");
    SetZoom ((float) zoomPercent / 100.0f, getLocalPoint (e.eventComponent, e.position).toInt());
}

void CabinetMgrViewport::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    // Each bar moves its own axis and keeps the other; positions are whole pixels, so the bar's
    // value is rounded.
    const int start = juce::roundToInt (newRangeStart);
    if (bar == &getHorizontalScrollBar())
        setViewPosition (start, getViewPositionY());
    else if (bar == &getVerticalScrollBar())
        setViewPosition (getViewPositionX(), start);
}

void CabinetMgrViewport::resized()
{
    // The order matters: the first pass settles the visible area, the cabinets are laid out for
    // it, and the holder takes the resulting size. The second pass then fits the scroll bars to
    // that size, which can change the visible area, so the cabinets are laid out once more.
    // SetZoom and the constructor call this directly, since a zoom leaves the viewport's own size
    // alone.
    juce::Viewport::resized();
    if (rack != nullptr)
    {
        rack->LayoutCabinets (true);
        // The holder spans the rack as scaled.
        contentHolder.setSize (rack->getBoundsInParent().getRight(), rack->getBoundsInParent().getBottom());
    }
    juce::Viewport::resized();
    if (rack != nullptr)
        rack->LayoutCabinets (true);
}

void CabinetMgrViewport::timerCallback()
{
    // Runs once per start: it shows the cables again and stops the timer, even when there is no
    // rack.
    if (rack != nullptr)
        if (auto* cables = rack->GetCableMgr())
            cables->setVisible (true);
    stopTimer();
}
