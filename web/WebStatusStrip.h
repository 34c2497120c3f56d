#pragma once

#include "platform/JuceIncludes.h"

// What the status strip reads of the download queue: whether it works, the
// product it fetches and how far, and its counters. The web client's queue
// answers through it; without one nothing downloads.
class WebDownloadState
{
public:
    struct TBusySlot
    {
        juce::String productId;   // empty: no slot busy
        juce::String productName;
        int percent = 0;
    };

    virtual ~WebDownloadState() = default;
    virtual bool IsDownloading() const = 0;
    virtual int GetDownloadPercent (const juce::String& productId) const = 0;
    // The lowest busy product slot.
    virtual TBusySlot GetLowestBusySlot() const = 0;
    virtual int GetQueuedProductsCount() const = 0;
    virtual int GetFinishedProductsCount() const = 0;
    // Whether images, products or finished files still wait.
    virtual bool HasWaitingWork() const = 0;
};

// The 16-pixel strip across the bottom of the main interface that tells
// what the web client is doing: the text of each status name in yellow on
// near-black, a row of dots while work goes on, the progress of the product
// being downloaded. It puts itself on the owner at the first name that asks
// for it and takes itself away one second after the work has ended. It
// takes no mouse input.
class WebStatusNoticeWindow : public juce::Component,
                              public juce::ActionListener,
                              public juce::MultiTimer,
                              public juce::ComponentListener,
                              public juce::ActionBroadcaster
{
public:
    explicit WebStatusNoticeWindow (juce::Component* owner);
    ~WebStatusNoticeWindow() override;

    static constexpr int stripHeight = 16;
    enum { dotTimer = 1, hideTimer = 2 };
    static constexpr int dotIntervalMs = 500, hideDelayMs = 1000;

    // The download queue to read (none: nothing downloads). Not owned.
    void SetDownloadState (const WebDownloadState* state);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void actionListenerCallback (const juce::String& message) override;
    void timerCallback (int timerID) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    const juce::String& GetStatusText() const noexcept { return statusText; }
    // The line as painted: the text, the download percent and the dots.
    juce::String GetPaintedText() const;
    int GetDotCount() const noexcept { return dotCount; }
    const juce::String& GetDownloadingId() const noexcept { return downloadingId; }

private:
    enum class TEffect { show, hide, showThenHide };
    void Show();
    void Hide();
    void Place();
    // A listing's success heard while the catalog's flag was still clear is
    // judged once more after the catalog has had the same name.
    void JudgeListingAgainAfterTheCatalog (const juce::String& message);

    juce::String lastMessage;
    juce::String downloadingId;
    juce::String statusText;
    int dotCount = 0;
    int percent = 0;
    juce::WeakReference<juce::Component> owner;
    const WebDownloadState* downloads = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebStatusNoticeWindow)
};
