/*
 * Keeps a list of frames and shows one of them: the first for a still image, the current one for
 * an animation. The add methods turn a resource or file bytes into frames, a GIF giving one for
 * each of its pictures. A timer then moves currentFrame according to the mode and asks for a
 * repaint, and paint() tests the index again, because the list can change between ticks. A
 * resource taken for a frame has to be handed back when no frame accepts it.
 */
#include "runtime/controls/panel/OmbrixImage.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "host/engine/MultiFrameGIFLoader.h"

namespace
{
bool StartsLikeGif (const void* data, size_t size)
{
    // The size test comes before any byte is read. Just the three letters are compared, not the
    // GIF version after them.
    if (data == nullptr || size < 4)
        return false;
    auto* bytes = static_cast<const char*> (data);
    return bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
}
}

OmbrixImage::OmbrixImage (OmbrixObjects* globalsRecord, bool animation)
    : OmbrixComponent (globalsRecord, this), isAnimation (animation)
{
    ForwardMouseToJava();
    setInterceptsMouseClicks (false, false);
}

OmbrixImage::~OmbrixImage()
{
    frames.clear();
    // The atomic count has to follow each change of the list, since other threads read it in place
    // of the list.
    FramesChanged();
    masterReference.clear();
    stopTimer();
}

// The list owns the returned set, so the pointer is good until the frames are cleared.
SkinImageSet* OmbrixImage::AppendFrame()
{
    auto* set = frames.add (new SkinImageSet (this, {}));
    FramesChanged();
    return set;
}

// True means that the bytes are a GIF, even if it gave no frames, so callers do not then try them
// as a single picture.
bool OmbrixImage::AppendGifFrames (const void* data, size_t size, const juce::Uuid& firstFrameId)
{
    if (! StartsLikeGif (data, size))
        return false;

    // The stream reads the caller's bytes without copying them, so they must stay alive until
    // loading ends.
    juce::MemoryInputStream input (data, size, false);
    MultiFrameGIFLoader loader (input);
    juce::Array<juce::Image> images;
    // Just the first frame carries the ID. The others get a null one, so the resource is counted
    // once.
    if (loader.LoadFrames (images))
        for (int i = 0; i < images.size(); ++i)
            AppendFrame()->SetNormalImage (images.getReference (i), i == 0 ? firstFrameId : juce::Uuid::null());
    return true;
}

void OmbrixImage::AddImage (const juce::Uuid& resourceId, const juce::String& name)
{
    if (resourceId.isNull())
        return;
    auto resource = ResourceManager::GetInstance()->FindResource (resourceId, true);
    if (resource == nullptr)
        return;

    // Where the first GIF frame will land. If none is added, this index is past the end and
    // OwnedArray answers null.
    const int firstNewFrame = frames.size();
    if (AppendGifFrames (resource->GetDataPointer(), resource->GetDataSize(), resourceId))
    {
        // The first frame names the resource and keeps the lookup's reference;
        // when no frame took it, it goes back.
        auto* first = frames[firstNewFrame];
        if (first == nullptr || first->GetEntry (0, true).resourceId != resourceId)
            ResourceManager::GetInstance()->ReleaseResource (resourceId);
        return;
    }
    // A refused picture gives back the reference that the lookup took, as on the GIF path.
    if (! AppendFrame()->SetImageFromResource (resource.get(), true, 1.0f, resourceId, name))
        ResourceManager::GetInstance()->ReleaseResource (resourceId);
}

void OmbrixImage::SetImage (const juce::Uuid& resourceId, const juce::String& name)
{
    // Clearing comes first, so a null or unknown ID leaves the list empty instead of keeping the
    // old picture.
    ClearImages();
    AddImage (resourceId, name);
}

void OmbrixImage::AddImageFromMemory (const juce::MemoryBlock& bytes)
{
    if (bytes.getSize() == 0)
        return;
    // The IDs are null because these bytes belong to no stored resource, so there is no reference
    // to release.
    if (! AppendGifFrames (bytes.getData(), bytes.getSize(), juce::Uuid::null()))
        AppendFrame()->SetBitmapEntry (bytes.getData(), (int) bytes.getSize(), 0, true, 1.0f, juce::Uuid::null());
    repaint();
}

void OmbrixImage::ClearImages()
{
    frames.clear();
    FramesChanged();
}

void OmbrixImage::StartAnimation (int mode, bool loop, int period, int startFrame)
{
    animationMode = mode;
    loopAnimation = loop;
    const int count = frames.size();
    // With 8 frames, a start of 20 becomes 7. A negative start passes through and gets its meaning
    // from the mode below: the last frame for the backward modes, the first for the others.
    int frame = startFrame >= count ? count - 1 : startFrame;
    if (mode == backward || mode == backAndForth)
    {
        frameStep = -1;
        if (frame < 0)
            frame = count - 1;
    }
    else
    {
        frameStep = 1;
        if (frame < 0)
            frame = 0;
    }
    currentFrame = frame;

    stopTimer();
    // The period goes straight to the timer; millisecondsPerFrame keeps its own value, which
    // Animate() uses.
    startTimer (period);
    juce::Rectangle<int> whole;
    RepaintThreadSafe (whole, false);
}

void OmbrixImage::Animate (bool loop)
{
    loopAnimation = loop;
    stopTimer();
    startTimer (millisecondsPerFrame);
    juce::Rectangle<int> whole;
    RepaintThreadSafe (whole, false);
}

void OmbrixImage::SetAnimationSpeed (int milliseconds, bool reset)
{
    millisecondsPerFrame = milliseconds;
    if (reset)
    {
        // Restarting begins a new full wait, and a stopped animation stays stopped.
        if (isTimerRunning())
            startTimer (milliseconds);
        speedChangePending = false;
    }
    else
    {
        // Leaves the running wait alone; the next tick picks the new period up.
        speedChangePending = true;
        pendingMillisecondsPerFrame = milliseconds;
    }
}

void OmbrixImage::SetCurrentFrame (int frame)
{
    const int count = frames.size();
    if (frame < 0)
        frame = 0;
    // Comes after the lower limit, so an empty list gives -1, which paint() skips.
    if (frame >= count)
        frame = count - 1;
    currentFrame = frame;
    repaint();
}

void OmbrixImage::timerCallback()
{
    // Done before the step, so the wait after this frame already has the new length.
    if (speedChangePending)
    {
        millisecondsPerFrame = pendingMillisecondsPerFrame;
        // Step() can get here with the timer stopped, and a speed change must not start it.
        if (isTimerRunning())
            startTimer (millisecondsPerFrame);
        speedChangePending = false;
    }

    const int n = frames.size();
    int frame = currentFrame;
    switch (animationMode)
    {
        case forward:
            // With 4 frames, 3 moves to 4, which wraps to 0 when looping; otherwise it stays at 3
            // and the timer stops.
            if (++frame >= n)
            {
                if (loopAnimation)
                    frame = 0;
                else
                {
                    frame = n - 1;
                    stopTimer();
                }
            }
            break;

        case backward:
            if (--frame < 0)
            {
                if (loopAnimation)
                    frame = n - 1;
                else
                {
                    frame = 0;
                    stopTimer();
                }
            }
            break;

        case forwardAndBack:
            // Turning at an end repeats that frame for one tick: 3 frames run 0, 1, 2, 2, 1, 0, 0,
            // 1.
            frame += frameStep;
            if (frame >= n)
            {
                frameStep = -frameStep;
                frame = n - 1;
            }
            else if (frame < 0)
            {
                // A single run is over here, back at the first frame; the turn at the top is just
                // halfway.
                if (loopAnimation)
                    frameStep = -frameStep;
                else
                    stopTimer();
                frame = 0;
            }
            break;

        case backAndForth:
            frame += frameStep;
            if (frame >= n)
            {
                // The mirror case: the run goes down first, so reaching the top ends it. The step
                // turns downward even then, so a later Animate() begins a new round.
                if (! loopAnimation)
                    stopTimer();
                frameStep = -frameStep;
                frame = n - 1;
            }
            else if (frame < 0)
            {
                frameStep = -frameStep;
                frame = 0;
            }
            break;

        default:
            break;
    }
    // Stored once, after limiting, so a reader on another thread does not see the overshoot to n.
    currentFrame = frame;
    repaint();
}

void OmbrixImage::paint (juce::Graphics& g)
{
    const int n = frames.size();
    if (! isAnimation)
    {
        if (n > 0)
            frames[0]->Draw (g, 0, false, 0.0f);
        return;
    }
    const int frame = currentFrame;
    // ClearImages() leaves currentFrame alone and an empty list can give -1, so both ends are
    // tested.
    if (frame >= 0 && frame < n)
        frames[frame]->Draw (g, 0, false, 0.0f);
}

void OmbrixImage::ApplySkin (Skin& newSkin)
{
    ClearImages();
    if (! isAnimation)
    {
        AppendFrame()->LoadFromSkin (newSkin, "image");
        return;
    }
    // Loading ends at the first gap: frame0, frame1 and frame3 give two frames.
    for (int index = 0; newSkin.IndexOfSection ("frame" + juce::String (index)) >= 0; ++index)
        AppendFrame()->LoadFromSkin (newSkin, "frame" + juce::String (index));
}

void OmbrixImage::CollectResources (juce::Array<OmbResource*>& out)
{
    for (auto* frame : frames)
    {
        const auto& id = frame->GetEntry (0, true).resourceId;
        // Later GIF frames and pictures from memory have no ID and nothing to report.
        if (id.isNull())
            continue;
        if (auto resource = ResourceManager::GetInstance()->FindResource (id, false))
            out.addIfNotAlreadyThere (resource.get());
    }
    skin.CollectResources (out);
}
