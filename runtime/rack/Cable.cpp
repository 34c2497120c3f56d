/*
 * Holds the two jack IDs of one cable, derives a quadratic curve from where those jacks stand, and
 * paints it with plugs and signal dots. New ends go through PlaceEnds into RecalculatePath, which
 * sets a rest and a target control point; Animate then moves the drawn control point towards the
 * target over repeated calls, while MoveAway changes only the target. Painting, pointer tests and
 * dots follow the drawn curve, not the rest curve. RepaintCable also stores the bounds that Paint
 * compares with the clip, so a change of geometry has to be followed by it.
 */
#include "runtime/rack/Cable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include <cmath>

namespace CableGeometry
{
    // Shared by the length measurement and the point lookups, so that a distance along the curve
    // means the same in both.
    constexpr float flatness = 0.6f;

    juce::Path Quadratic (juce::Point<float> from, juce::Point<float> control, juce::Point<float> to)
    {
        juce::Path p;
        p.startNewSubPath (from);
        p.quadraticTo (control, to);
        return p;
    }

    bool IsOutputKind (int kind) noexcept { return kind == 1 || kind == 3 || kind == 5; }
}

// Kinds outside 2 to 5 fall through to 0, so the result stays in the range 0 to 2 that the
// constructor also enforces.
int Cable::CableTypeForJackKind (int jackKind) noexcept
{
    if (jackKind == 2 || jackKind == 3)
        return 1;
    if (jackKind == 4 || jackKind == 5)
        return 2;
    return 0;
}

// For a jack 25 pixels wide the centre is 12 in whole pixels and 12.5 otherwise. ConnectJacks uses
// the exact form and UpdateEndPoints the whole one, so the first update after a connect can still
// shift an end by half a pixel.
juce::Point<float> Cable::CentreOf (const CableMgr& layer, const OmbrixJack& jack, bool wholePixels)
{
    const auto origin = layer.getLocalPoint (&jack, juce::Point<int>()).toFloat();
    if (wholePixels)
        return origin + juce::Point<float> ((float) (jack.getWidth() / 2), (float) (jack.getHeight() / 2));
    return origin + juce::Point<float> ((float) jack.getWidth() * 0.5f, (float) jack.getHeight() * 0.5f);
}

Cable::Cable (OmbrixObjects* globalsRecord, CableMgr& owner, int cableType)
    : OmbrixComponent (globalsRecord, nullptr), layer (owner), type (juce::jlimit (0, 2, cableType))
{
    baseColour = drawingColour = layer.PickCableColour();

    // Without a running engine the cable stays purely graphical: levelMethod remains null and
    // GetSignalLevel reports 0.
    auto* engine = JavaEngine::GetExistingInstance();
    if (engine == nullptr || ! engine->initialized)
        return;
    if (jobject peer = engine->CreateJavaCable (type, globalsRecord))
    {
        if (auto* env = engine->GetJNIEnv())
        {
            if (jclass cls = env->GetObjectClass (peer))
            {
                levelMethod = env->GetMethodID (cls, "GetHighValue", "()D");
                // A failed lookup leaves a Java exception pending, and further JNI calls are not
                // allowed until it is cleared.
                if (levelMethod == nullptr)
                    env->ExceptionClear();
                // The method ID is not a reference, so it stays usable after the local class
                // reference is released.
                env->DeleteLocalRef (cls);
            }
        }
        BindJavaPeer (this, peer);
    }
}

Cable::~Cable()
{
    // Weak references to this cable must read null before its members start to go.
    masterReference.clear();
    jack1Cache = nullptr;
    jack2Cache = nullptr;
}

// ---- Jacks

OmbrixJack* Cable::LookUp (int id, juce::WeakReference<OmbrixJack>& cache, bool refresh) const
{
    // A cached jack counts only while it is alive and still carries the wanted ID; otherwise the
    // layer is searched again.
    if (! refresh)
        if (auto* cached = cache.get())
            if ((int) cached->OmbrixComponent::componentID == id)
                return cached;
    // ID 0 marks a loose end and is not searched for. The cache is overwritten even with null, so
    // an old jack cannot linger in it.
    auto* found = id != 0 ? layer.FindJackByID (id) : nullptr;
    cache = found;
    return found;
}

OmbrixJack* Cable::GetJack1 (bool refresh) const { return LookUp (jack1ID, jack1Cache, refresh); }
OmbrixJack* Cable::GetJack2 (bool refresh) const { return LookUp (jack2ID, jack2Cache, refresh); }

bool Cable::IsPluggedInto (const OmbrixJack* jack) const
{
    return jack != nullptr && (GetJack1() == jack || GetJack2() == jack);
}

// Null has two meanings here: the jack does not belong to this cable, or it does and the other end
// is loose.
OmbrixJack* Cable::GetOtherEnd (const OmbrixJack* jack) const
{
    if (jack == nullptr)
        return nullptr;
    if (GetJack1() == jack)
        return GetJack2();
    if (GetJack2() == jack)
        return GetJack1();
    return nullptr;
}

// A quarter of the jack's width times the user's setting: 32 pixels at a CableThickness of 1 give
// 8.
float Cable::ThicknessFor (const OmbrixJack& jack) const
{
    return (float) jack.getWidth() * 0.25f * (float) layer.GetCableSettings().CableThickness;
}

// The order matters: old jacks are released while the old IDs are still in place, then the new
// pair is looked up and checked, and only then do the jacks take this cable's ID. A refused pair
// therefore also loses the previous connection.
bool Cable::ConnectJacks (int a, int b, bool recordMultiJackChanges)
{
    // Jacks held before that are not part of the new pair let go first.
    for (auto* old : { GetJack1 (true), GetJack2 (true) })
        if (old != nullptr && old->GetCableID() != 0)
        {
            // A jack that also belongs to the new pair keeps its cable, and one that by now names
            // a different cable is left alone.
            const int oldID = (int) old->OmbrixComponent::componentID;
            if (oldID != a && oldID != b && old->GetCableID() == GetID())
                old->SetCableID (0, recordMultiJackChanges);
        }

    jack1ID = a;
    jack2ID = b;
    // Held weakly, so a jack that disappears during the SetCableID calls below reads as null
    // instead of dangling.
    juce::WeakReference<OmbrixJack> first (GetJack1 (true)), second (GetJack2 (true));

    if (first != nullptr && second != nullptr && first->GetKind() == second->GetKind())
    {
        for (auto& end : { first, second })
            if (auto* jack = end.get())
                if (jack->GetCableID() == GetID())
                    jack->SetCableID (0, recordMultiJackChanges);
        jack1ID = jack2ID = 0;
        jack1Cache = jack2Cache = nullptr;
        return false;
    }

    // A loose end has no jack to take a position from, so it keeps its present point.
    auto newEnd1 = end1, newEnd2 = end2;
    if (auto* jack = first.get())
    {
        newEnd1 = CentreOf (layer, *jack, false);
        jack->SetCableID (GetID(), recordMultiJackChanges);
        type = CableTypeForJackKind (jack->GetKind());
    }
    if (auto* jack = second.get())
    {
        newEnd2 = CentreOf (layer, *jack, false);
        jack->SetCableID (GetID(), recordMultiJackChanges);
        type = CableTypeForJackKind (jack->GetKind());
    }
    UpdateThickness();

    // With one end loose the work stops here: the connected IDs keep naming the last complete
    // pair, and the curve is left to the drag or update calls.
    if (first == nullptr || second == nullptr)
        return true;

    connected1ID = a;
    connected2ID = b;
    dots.clear();
    // Dots run from end 1 to end 2 when the first jack has an odd kind, otherwise backwards. First
    // kind 1 gives 1, first kind 0 gives -1.
    dotDirection = CableGeometry::IsOutputKind (first->GetKind()) ? 1.0f : -1.0f;

    if (newEnd1 != end1 || newEnd2 != end2 || ! pathBuilt)
    {
        // The full sag of 1 replaces the 0.1 that DragEndTo leaves behind. The forced Animate
        // takes the first step at once, without waiting for a countdown.
        PlaceEnds (newEnd1, newEnd2, 1.0f, true);
        Animate (true);
    }
    endDragged = false;
    return true;
}

// ---- Colour

void Cable::SetColour (juce::Colour newColour)
{
    baseColour = drawingColour = newColour;
    RepaintCable();
    for (auto* jack : { GetJack1 (true), GetJack2 (true) })
        if (jack != nullptr)
        {
            jack->repaint();
            if (auto* platter = jack->GetMultiJack())
                platter->repaint();
        }
}

// Only Paint looks at the flag; the geometry and the pointer tests carry on as before.
void Cable::SetHidden (bool shouldBeHidden)
{
    if (hidden == shouldBeHidden)
        return;
    hidden = shouldBeHidden;
    RepaintCable();
}

// ---- Geometry

bool Cable::RackIsDragging() const
{
    return layer.IsRackDragging();
}

// Loose ends stay where they are and the current sag is kept, so a cable that was being dragged
// stays tight until ConnectJacks resets it. The result tells whether the ends were placed again.
bool Cable::UpdateEndPoints (bool allowAnimation, bool force)
{
    auto newEnd1 = end1, newEnd2 = end2;
    if (auto* jack = GetJack1())
        newEnd1 = CentreOf (layer, *jack, true);
    if (auto* jack = GetJack2())
        newEnd2 = CentreOf (layer, *jack, true);
    if (! force && newEnd1 == end1 && newEnd2 == end2)
        return false;
    PlaceEnds (newEnd1, newEnd2, sagFactor, allowAnimation);
    return true;
}

void Cable::DragEndTo (juce::Point<float> point)
{
    // Cancels a delay left by MoveAway, so the next Animate call moves the control point
    // immediately.
    animationCountdown = 0;
    auto newEnd1 = end1, newEnd2 = end2;
    // If the first jack exists, end 2 follows the point; otherwise end 1 does, provided the second
    // jack exists. With neither jack nothing moves.
    if (auto* first = jack1ID != 0 ? layer.FindJackByID (jack1ID) : nullptr)
    {
        newEnd1 = CentreOf (layer, *first, true);
        newEnd2 = point;
    }
    else
    {
        jack1Cache = nullptr;
        if (auto* second = GetJack2())
        {
            newEnd1 = point;
            newEnd2 = CentreOf (layer, *second, true);
        }
    }
    if (newEnd1 == end1 && newEnd2 == end2)
        return;
    endDragged = true;
    // The low sag keeps a dragged cable nearly taut: over 200 pixels the control point hangs 4
    // pixels below the lower end instead of 40.
    PlaceEnds (newEnd1, newEnd2, 0.1f, false);
}

void Cable::PlaceEnds (juce::Point<float> newEnd1, juce::Point<float> newEnd2, float sag, bool allowAnimation)
{
    // Has to come before the rebuild, because the area is taken from the path as last drawn.
    RepaintCable();
    end1 = newEnd1;
    end2 = newEnd2;
    sagFactor = sag;
    RecalculatePath (allowAnimation);
    RepaintCable();
}

// The smaller jack decides: widths of 32 and 24 at a setting of 1 give 8 and 6, so the cable is 6
// thick. With both ends loose the last thickness stays.
void Cable::UpdateThickness()
{
    auto* first = GetJack1();
    auto* second = GetJack2();
    if (first == nullptr && second == nullptr)
        return;
    float value = 0.0f;
    if (first != nullptr)
        value = ThicknessFor (*first);
    if (second != nullptr)
        value = first != nullptr ? juce::jmin (value, ThicknessFor (*second)) : ThicknessFor (*second);
    thickness = juce::jlimit (1.0f, 16.0f, value);
}

void Cable::BuildDrawnPaths (bool innerClampedAtZero, bool shadowAlways)
{
    const auto& settings = layer.GetCableSettings();
    drawnPath = CableGeometry::Quadratic (end1, drawnControl, end2);
    drawnLength = drawnPath.getLength (juce::AffineTransform(), CableGeometry::flatness);
    if (settings.b3DCables)
    {
        // The inner curve is cut back 3 pixels at each end. The clamp matters for very short
        // curves: a length of 2 would otherwise ask for the point at -1.
        const float endDistance = innerClampedAtZero ? juce::jmax (0.0f, drawnLength - 3.0f) : drawnLength - 3.0f;
        innerPath = CableGeometry::Quadratic (drawnPath.getPointAlongPath (3.0f, {}, CableGeometry::flatness),
                                              drawnControl,
                                              drawnPath.getPointAlongPath (endDistance, {}, CableGeometry::flatness));
    }
    // When forced, the shadow is built even with shadows switched off; Paint still checks the
    // setting before drawing it.
    if (shadowAlways || settings.CableShadows)
    {
        shadowPath = drawnPath;
        shadowPath.applyTransform (juce::AffineTransform::translation (7.0f, 7.0f));
    }
}

// Sets the rest curve and resets the target to it, which also drops any target chosen by MoveAway.
// The drawn curve is rebuilt here only if no animation is to do so; otherwise it stays as it was
// until Animate runs.
void Cable::RecalculatePath (bool allowAnimation)
{
    const auto& settings = layer.GetCableSettings();
    restPath.clear();
    if (jack1ID != 0 && jack2ID != 0)
        UpdateThickness();

    const int length = (int) end1.getDistanceFrom (end2);
    // The control point lies midway between the ends in x, and below the lower end by a fifth of
    // their distance times the sag. Ends (0, 0) and (300, 400) with sag 1 are 500 apart, which
    // gives (150, 500).
    restControl = { end1.x + (end2.x - end1.x) * 0.5f,
                    (float) (int) juce::jmax (end1.y, end2.y) + (float) length * sagFactor / 5.0f };
    restPath = CableGeometry::Quadratic (end1, restControl, end2);
    targetControl = restControl;

    const bool rackDragging = RackIsDragging();
    if (! settings.AnimateCables || ! pathBuilt || ! allowAnimation || rackDragging)
    {
        // During a rack drag, or with a loose end, the old control point is kept while the ends
        // move, so the curve lags and Animate can catch up later. A control point at the origin
        // counts as not yet set and is always replaced.
        if ((! rackDragging && jack1ID != 0 && jack2ID != 0) || drawnControl.isOrigin() || ! settings.AnimateCables)
            drawnControl = targetControl;
        BuildDrawnPaths (true, false);
        pathBuilt = true;
    }
    // Repeated because the block above may have been skipped, for example after shadows were just
    // switched on.
    if (settings.CableShadows)
    {
        shadowPath = drawnPath;
        shadowPath.applyTransform (juce::AffineTransform::translation (7.0f, 7.0f));
    }
}

// One animation step. It covers 15 percent of the remaining way, so a distance of 100 shrinks to
// 85 and then 72.25, and it snaps to the target within 2 pixels. Without the snap the equality
// test below might never end the motion.
void Cable::Animate (bool force)
{
    const auto& settings = layer.GetCableSettings();
    if (! settings.AnimateCables && ! settings.CablesMoveAway)
    {
        animationCountdown = 0;
        return;
    }
    if (drawnControl == targetControl)
        return;
    // Each call uses up one count of the delay set by MoveAway, unless the caller forces the step.
    if (animationCountdown > 0 && ! force)
    {
        --animationCountdown;
        return;
    }
    RepaintCable();
    const float e = drawnControl.getDistanceFrom (targetControl);
    if (! settings.AnimateCables || e <= 2.0f)
        drawnControl = targetControl;
    else
        drawnControl += (targetControl - drawnControl) * 0.15f;
    BuildDrawnPaths (false, true);
    RepaintCable();
}

// Picks a target that takes the curve out of the pointer's way, or back to rest. It moves nothing
// itself; Animate does that.
void Cable::MoveAway()
{
    const auto& settings = layer.GetCableSettings();
    if (! settings.CablesMoveAway || jack1ID == 0 || jack2ID == 0)
        return;
    if (! settings.AnimateCables)
        RepaintCable();

    const auto pointer = layer.GetLastMousePosition().toFloat();
    // Measured against the rest curve. The drawn one moves away from the pointer, so measuring it
    // would send the cable back and forth.
    restPath.getNearestPoint (pointer, nearestPoint, {}, CableGeometry::flatness);
    const int distance = (int) nearestPoint.getDistanceFrom (pointer);

    // The cable also rests when the pointer is near one of its ends, so the curve does not swing
    // away around the plugs.
    if (distance >= 20 || nearestPoint.getDistanceFrom (end1) <= 10.0f || nearestPoint.getDistanceFrom (end2) <= 10.0f)
    {
        // The delay starts only when the state changes; setting it on each call would hold the
        // animation back for good.
        if (movedAway)
            animationCountdown = 10;
        targetControl = restControl;
        movedAway = false;
    }
    else
    {
        const float dx = end2.x - end1.x;
        // A vertical cable would divide by zero, so it gets a slope that counts as steep.
        const float slope = dx == 0.0f ? 100.0f : (end2.y - end1.y) / dx;
        if (std::abs (slope) > 5.0f)
        {
            // The side is chosen once as the move begins, so the cable does not flip when the
            // pointer crosses it.
            if (! movedAway)
                movedAwayRight = nearestPoint.x > pointer.x;
            targetControl = { end1.x + (movedAwayRight ? 100.0f : -100.0f), nearestPoint.y };
        }
        else if (std::abs (slope) < 0.2f)
        {
            targetControl = { nearestPoint.x, end1.y - 100.0f };
        }
        else
        {
            // Mirrors the rest control point about the middle height of the ends. With ends at
            // heights 100 and 200 and the control at 240, the new height is 60, each 90 from the
            // middle at 150.
            targetControl = { nearestPoint.x, end1.y + end2.y - restControl.y };
        }
        if (! movedAway)
            animationCountdown = 10;
        movedAway = true;
    }
    if (! settings.AnimateCables)
        RepaintCable();
}

juce::Rectangle<int> Cable::GetBounds (bool withPlugs) const
{
    auto roundRect = [] (juce::Rectangle<float> r)
    {
        return juce::Rectangle<int> (juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
                                     juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()));
    };
    // The bounds of a path include its control point, so this area reaches lower than the visible
    // curve.
    auto area = roundRect (drawnPath.getBounds());
    const int grow = (int) thickness;
    area = { area.getX() - grow, area.getY() - grow,
             juce::jmax (0, area.getWidth() + 2 * grow), juce::jmax (0, area.getHeight() + 2 * grow) };
    if (! shadowPath.isEmpty())
        area = area.getUnion (roundRect (shadowPath.getBounds()));
    if (withPlugs)
        if (auto* plug = layer.GetPlugPicture (type))
        {
            const auto size = plug->getDrawableBounds();
            const int hw = (int) size.getWidth() / 2, hh = (int) size.getHeight() / 2;
            area = { area.getX() - hw, area.getY() - hh,
                     juce::jmax (0, area.getWidth() + 2 * hw), juce::jmax (0, area.getHeight() + 2 * hh) };
        }
    return area;
}

void Cable::RepaintCable()
{
    // Leaves lastBounds untouched as well, since nothing is drawn while cables are hidden for the
    // drag.
    if (layer.GetCableSettings().HideCablesDuringModuleDrag && RackIsDragging())
        return;
    auto area = drawnPath.getBounds().getSmallestIntegerContainer().expanded ((int) std::ceil (thickness));
    // Matches the shadow's offset of 7 pixels; the area grows on all sides although the shadow
    // lies only to the lower right.
    if (! shadowPath.isEmpty())
        area = area.expanded (7);
    layer.RepaintCableArea (this, area);
    lastBounds = area;

    if (auto* plug = layer.GetPlugPicture (type))
        if (! drawnPath.isEmpty())
        {
            const auto size = plug->getDrawableBounds().getSmallestIntegerContainer();
            // The plug pictures can be wider than the stroke, so each end gets its own area with a
            // pixel to spare around it.
            for (auto p : { drawnPath.getPointAlongPath (0.0f), drawnPath.getCurrentPosition() })
                layer.RepaintCableArea (this, { (int) (p.x - (float) (size.getWidth() / 2) - 1.0f),
                                                (int) (p.y - (float) (size.getHeight() / 2) - 1.0f),
                                                size.getWidth() + 2, size.getHeight() + 2 });
        }
    EraseDots();
}

bool Cable::PathContains (juce::Point<float> point, float tolerance) const
{
    if (drawnPath.isEmpty())
        return false;
    // The area between the curve and the straight line joining its ends.
    juce::Path closed (drawnPath);
    // Only the copy is closed; closing drawnPath would make the straight line visible.
    closed.closeSubPath();
    return closed.contains (point, tolerance);
}

int Cable::DistanceFromPath (juce::Point<float> point) const
{
    // The largest integer keeps a cable without a path from ever counting as near.
    if (drawnPath.isEmpty())
        return std::numeric_limits<int>::max();
    juce::Point<float> nearest;
    drawnPath.getNearestPoint (point, nearest, {}, CableGeometry::flatness);
    // The nearest point is cut to whole pixels first: (10.9, 5.2) becomes (10, 5), which is 5 from
    // (13, 9) rather than 4.
    const juce::Point<float> whole ((float) (int) nearest.x, (float) (int) nearest.y);
    return (int) whole.getDistanceFrom (point);
}

// ---- Drawing

void Cable::Paint (juce::Graphics& g, float opacity)
{
    const auto& settings = layer.GetCableSettings();
    const auto clip = g.getClipBounds();
    if (clip.isEmpty() || (settings.HideCablesDuringModuleDrag && RackIsDragging()) || hidden)
        return;
    // lastBounds starts out huge, so a cable that has not been repainted yet passes the clip test.
    if (lastBounds.isEmpty() || ! clip.intersects (lastBounds) || drawnPath.isEmpty())
        return;

    const auto alpha = (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, opacity) * 255.0f);
    const auto colour = drawingColour.withAlpha (alpha);

    const bool poly = type == 2;
    const juce::PathStrokeType full (thickness, poly ? juce::PathStrokeType::curved : juce::PathStrokeType::mitered,
                                     poly ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt);
    if (settings.CableShadows && ! shadowPath.isEmpty())
    {
        g.setColour (juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, opacity) * 0.15f));
        g.strokePath (shadowPath, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    const auto& stroked = settings.b3DCables ? innerPath : drawnPath;
    // The 3D look is a darker stroke at full width with a lighter one, 5 pixels narrower, on top.
    // At a thickness of 5 or less only the dark stroke remains.
    if (settings.b3DCables)
    {
        const auto edge = juce::Colour ((juce::uint8) (baseColour.getRed() * 5 / 7),
                                        (juce::uint8) (baseColour.getGreen() * 5 / 7),
                                        (juce::uint8) (baseColour.getBlue() * 5 / 7), alpha);
        g.setColour (edge);
        g.strokePath (innerPath, full);
        if (thickness - 5.0f > 0.0f)
        {
            g.setColour (colour);
            g.strokePath (drawnPath, juce::PathStrokeType (thickness - 5.0f, full.getJointStyle(), full.getEndStyle()));
        }
    }
    else
    {
        g.setColour (colour);
        g.strokePath (drawnPath, full);
    }

    if (poly && layer.GetPolyTexture().isValid())
    {
        juce::Path outline;
        // The texture fills the outline of the same full-width stroke, so it follows the cable's
        // edge exactly.
        full.createStrokedPath (outline, stroked);
        g.setTiledImageFill (layer.GetPolyTexture(), 0, 0, juce::jlimit (0.0f, 1.0f, opacity) * 0.6f);
        g.fillPath (outline);
    }
}

void Cable::PaintPlugs (juce::Graphics& g, bool firstEnd, bool secondEnd, bool jackCoordinates)
{
    auto* plug = layer.GetPlugPicture (type);
    if (g.getClipBounds().isEmpty() || drawnPath.isEmpty() || plug == nullptr)
        return;

    const float pictureWidth = plug->getDrawableBounds().getWidth();
    // Used only if neither end has a jack: a picture 46 wide gives a size of 20 and a dot of 6.
    const float defaultSize = pictureWidth * 0.5f - 3.0f;
    float s1 = defaultSize, s2 = defaultSize, d1 = defaultSize * 0.3f, d2 = defaultSize * 0.3f;
    auto p1 = end1, p2 = end2;
    auto* first = GetJack1();
    auto* second = GetJack2();
    if (first != nullptr)
    {
        if (jackCoordinates)
            p1 = first->getLocalPoint (&layer, end1 + juce::Point<float> (0.5f, 0.5f));
        s1 = (float) first->getWidth();
        d1 = (float) first->GetPlugMetric();
    }
    if (second != nullptr)
    {
        if (jackCoordinates)
            p2 = second->getLocalPoint (&layer, end2);
        s2 = (float) second->getWidth();
        d2 = (float) second->GetPlugMetric();
    }
    // A loose end borrows the measures of the plugged one, so both plugs look alike during a drag.
    if (first == nullptr && second != nullptr) { s1 = s2; d1 = d2; }
    if (second == nullptr && first != nullptr) { s2 = s1; d2 = d1; }

    const auto outline = juce::Colour ((juce::uint8) (int) (baseColour.getRed() * 0.8333333f),
                                       (juce::uint8) (int) (baseColour.getGreen() * 0.8333333f),
                                       (juce::uint8) (int) (baseColour.getBlue() * 0.8333333f),
                                       baseColour.getAlpha());
    const bool threeD = layer.GetCableSettings().b3DCables;
    auto drawEnd = [&] (juce::Point<float> at, float size, float dot)
    {
        // The picture shrinks to fit the square but is not enlarged beyond its own size.
        plug->drawWithin (g, juce::Rectangle<float> (size, size).withCentre (at),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        const auto circle = juce::Rectangle<float> (dot, dot).withCentre (at);
        g.setColour (drawingColour);
        g.fillEllipse (circle);
        g.setColour (outline);
        g.drawEllipse (circle, threeD ? dot / 4.0f : 1.0f);
    };
    if (firstEnd)
        drawEnd (p1, s1, d1);
    if (secondEnd)
        drawEnd (p2, s2, d2);
}

// ---- Signal

double Cable::GetSignalLevel()
{
    // Without a peer or a method the level is 0, which AddDot treats as silence.
    if (levelMethod == nullptr || javaPeer == nullptr)
        return 0.0;
    auto* env = PrepareJavaCall();
    if (env == nullptr)
        return 0.0;
    const double level = env->CallDoubleMethod (javaPeer, levelMethod);
    LogJavaCallFailure (env, "Exception occurred calling double method.");
    return level;
}

void Cable::AddDot()
{
    if (GetSignalLevel() == 0.0)
        return;
    SignalDot dot;
    // Dots enter at the end they run away from: distance 0 going forwards, the full length going
    // backwards.
    dot.distance = dotDirection > 0.0f ? 0.0f : drawnLength;
    dot.point = drawnPath.getPointAlongPath (dot.distance, {}, CableGeometry::flatness);
    dots.add (dot);
}

void Cable::AdvanceDots (bool stepping)
{
    if (! stepping || ! layer.GetCableSettings().bAnimationRunning || jack1ID == 0 || jack2ID == 0)
        return;
    // With a step period of 40 and a dotSpeed of 100 each dot moves 4 pixels.
    const float step = (float) layer.GetDotStepPeriod() * layer.GetCableSettings().dotSpeed / 1000.0f;
    // Called before and after the move, so that both the old and the new places are repainted.
    EraseDots();
    // Counting down lets a dot be removed without skipping the next one.
    for (int i = dots.size(); --i >= 0;)
    {
        auto& dot = dots.getReference (i);
        dot.distance += step * dotDirection;
        if ((dotDirection > 0.0f && dot.distance > drawnLength) || (dotDirection < 0.0f && dot.distance < 0.0f))
            dots.remove (i);
        else
            dot.point = drawnPath.getPointAlongPath (dot.distance, {}, CableGeometry::flatness);
    }
    EraseDots();
}

// Removes no dots; it only marks their places for repainting.
void Cable::EraseDots()
{
    if (! layer.GetCableSettings().bAnimationRunning || jack1ID == 0 || jack2ID == 0)
        return;
    // A thickness of 8 gives 2 and so a square of 6 pixels, one more on each side than the dot
    // drawn there.
    const int b = juce::jmax (1, (int) (thickness * 0.25f));
    for (auto& dot : dots)
        layer.RepaintSignalArea ({ (int) (dot.point.x - (float) b - 1.0f), (int) (dot.point.y - (float) b - 1.0f),
                                   2 * b + 2, 2 * b + 2 });
}
