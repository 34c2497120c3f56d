#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include <atomic>

// A still image or an animation on a module's panel: a list of frames (one
// image set each) that a timer on the message thread steps through. A still
// image shows the first frame. Frames come from the skin, from the module's
// image resources or from image file bytes; each frame of a GIF becomes a
// frame of the list. Message thread, except the two atomic counters, which
// any thread may read.
class OmbrixImage : public juce::Component,
                    public OmbrixComponent,
                    public juce::SettableTooltipClient,
                    private juce::Timer
{
public:
    // The ordinals of the Java enumeration OmbrixImage$AnimationMode.
    enum AnimationMode { forward = 0, backward = 1, forwardAndBack = 2, backAndForth = 3 };

    OmbrixImage (OmbrixObjects* globals, bool isAnimation);
    ~OmbrixImage() override;

    // Appends the frame or frames of a stored image resource; a zero or
    // unknown ID adds nothing. No repaint. A refused picture is logged
    // under `name` (the module's name for it) when one is given.
    void AddImage (const juce::Uuid& resourceId, const juce::String& name = {});
    void SetImage (const juce::Uuid& resourceId, const juce::String& name = {});
    // Appends the frame or frames decoded from image file bytes, then repaints.
    void AddImageFromMemory (const juce::MemoryBlock& bytes);
    // Deletes every frame; the current frame index stays. No repaint.
    void ClearImages();

    void StartAnimation (int mode, bool loop, int millisecondsPerFrame, int startFrame);
    void Animate (bool loop);
    void SetAnimationSpeed (int milliseconds, bool reset);
    void SetCurrentFrame (int frame);
    int GetNumberOfFrames() const noexcept { return numFrames.load(); }
    bool IsAnimating() const { return isTimerRunning(); }
    int GetTimerPeriod() const { return getTimerInterval(); }
    // One animation step, as the timer makes it.
    void Step() { timerCallback(); }

    void CollectResources (juce::Array<OmbResource*>& out) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return isAnimation ? "animation" : "image"; }

    void paint (juce::Graphics& g) override;
    // Consumed, so the wheel never scrolls what lies below the image.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    juce::OwnedArray<SkinImageSet> frames;
    const bool isAnimation;
    std::atomic<int> currentFrame { 0 };
    int frameStep = 1;
    int animationMode = forward;
    bool loopAnimation = false;
    int millisecondsPerFrame = 15;
    bool speedChangePending = false;
    int pendingMillisecondsPerFrame = 0;

private:
    void timerCallback() override;
    SkinImageSet* AppendFrame();
    // Appends one frame per GIF image (none when the GIF does not decode);
    // false when the bytes are no GIF.
    bool AppendGifFrames (const void* data, size_t size, const juce::Uuid& firstFrameId);
    void FramesChanged() { numFrames = frames.size(); }

    std::atomic<int> numFrames { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixImage)
    JUCE_DECLARE_NON_COPYABLE (OmbrixImage)
};
