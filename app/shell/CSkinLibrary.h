#pragma once

#include "platform/JuceIncludes.h"
#include "services/OverlayRecord.h"
#include "services/TSkinThumb.h"

class CGlobalsServer;
class CEditableControl;
class Skin;

// Asks the controller, one tick at a time, to draw the next queued skin
// picture: it stops itself and posts the queue message.
class CSkinThumbnailsTimer : public juce::Timer,
                             public juce::ActionBroadcaster
{
public:
    void timerCallback() override;
};

// Writes the knob-ring pictures drawn on the message thread to the cache.
class CKnobRingThumbnailWriterThread : public juce::Thread
{
public:
    explicit CKnobRingThumbnailWriterThread (class CSkinLibrary& library);
    void run() override;

private:
    CSkinLibrary& library;
};

//==============================================================================
// The designer's skin library: the built-in skins of the program's resource
// folders (names translated) and the user's own skins, each with a picture
// for the skin pickers; the pictures of a knob skin inside every dial ring
// and of a button skin wearing every overlay. Pictures are kept as PNG files
// in a cache folder and drawn again only when a skin (ring, overlay) file is
// newer than its picture. Without a cache folder they are kept in memory only.
//
// Message thread, but for the writer thread's SaveKnobRingThumbnails. The
// services' SkinLock guards the lists, the queue, the ring cache and the
// pending ring saves against the writer.
class CSkinLibrary
{
public:
    static constexpr const char* processQueueMessage = "Process Skin Thumbs Queue";
    static constexpr const char* writerThreadName = "knob-ring thumb saver thread";
    static constexpr int writerStopLimitMs = 5000;
    static constexpr int queueIntervalMs = 20;

    // The queue timer posts its message to the listener, which answers with
    // ProcessQueueStep. The overlay list is the controller's.
    CSkinLibrary (CGlobalsServer& services, juce::ActionListener& queueListener,
                  const juce::OwnedArray<OverlayRecord>& overlays);
    // Stops the writer within its limit, then frees the caches and the lists.
    ~CSkinLibrary();

    // The application-data folder's "Ombrix Trellane/skin thumbs"; none when
    // the application-data folder cannot be had.
    static juce::File GetDefaultCacheFolder();
    // The skin pictures there are the program's own drawing: never tried.
    void SetCacheFolder (const juce::File& folder);
    const juce::File& GetCacheFolder() const noexcept { return cacheFolder; }

    //==========================================================================
    // Loading
    // The built-in skins from the eight skin sub-folders of the program's
    // resources, then the user's skins folder.
    void LoadAllSkins();
    // Every "*.skin" of the folder in name order, then its sub-folders.
    void LoadSkinsFromFolder (const juce::File& folder, bool builtIn);
    // Registers every skin and every overlay with the open module.
    void RegisterSkinResources();
    void CreateSkinThumbnails();
    void QueueSkinThumbnails (bool withBuiltIn);
    // One queued picture drawn; the timer restarted while more wait.
    void ProcessQueueStep();
    // The skins waiting for their pictures, front first.
    juce::Array<Skin*> GetQueuedSkins() const;
    void ClearSkinLists (bool withBuiltIn);
    // Whether the user's skins' pictures are being tried (PictureTrial):
    // until then their pictures are not drawn, and they show none.
    bool AreUserSkinsBeingTried() const;

    //==========================================================================
    // The lists and their look-ups
    int GetNumSkins (bool builtIn) const;
    Skin* GetSkin (bool builtIn, int index) const;
    juce::Image GetThumbnail (bool builtIn, int index) const;

    juce::String GetSkinNameForUUID (const juce::Uuid& skinId) const;
    // Name and type compared ignoring case; the first loaded wins.
    Skin* FindSkin (bool builtIn, const juce::String& name, const juce::String& type) const;
    // The type compared exactly; built-in skins first.
    Skin* FindSkinByUUIDAndType (const juce::Uuid& skinId, const juce::String& type) const;
    juce::Image GetSkinThumbnailByUUID (const juce::Uuid& skinId) const;
    OverlayRecord* FindButtonOverlayByUUID (const juce::Uuid& overlayId) const;

    //==========================================================================
    // Pictures
    juce::OwnedArray<TSkinThumb>* GetKnobRingThumbnails (Skin* knobSkin);
    juce::OwnedArray<OverlayRecord>* GetButtonOverlayThumbnails (Skin* skin, bool toggle);
    // The caller owns the record.
    OverlayRecord* MakeButtonOverlayThumbnail (Skin* skin, OverlayRecord* overlay, bool toggle, CEditableControl* button);
    void ApplySkinToControl (Skin* skin, CEditableControl* control);

    //==========================================================================
    // Upkeep of the user's skins
    void SkinSaved (const juce::String& skinFile);
    void AddUserSkin (const Skin* skin, const juce::String& skinType);
    void ReloadUserSkin (const juce::Uuid& oldSkinId, const juce::String& skinFile);
    void ReloadUserSkins();

    // The writer thread's body: the pending knob skins' ring pictures written.
    void SaveKnobRingThumbnails();
    // Writer thread, after a round: true when pictures were asked for since
    // the round began, so that the writer goes round again; otherwise the
    // writer is marked idle (under the lock) and ends.
    bool FinishWriterRound();
    // Tests: run on the writer thread after each round, outside the lock.
    std::function<void()> onWriterRoundEnded;
    bool IsWriterRunning() const;
    int GetNumPendingRingSaves() const;

    //==========================================================================
    // Cache files; none without a cache folder.
    juce::File GetSkinCacheFile (const Skin& skin) const;
    juce::File GetKnobRingCacheFile (const Skin& knobSkin, const Skin& ringSkin) const;
    juce::File GetOverlayCacheFile (const Skin& skin, const juce::Uuid& overlayId, bool toggle) const;
    // Exists as a file written no earlier than every given time (ms since 1970).
    static bool IsCacheFileFresh (const juce::File& file, std::initializer_list<juce::int64> times);

private:
    struct TKnobRingThumbs
    {
        juce::Uuid knobSkinId;
        juce::OwnedArray<TSkinThumb> rings;
    };
    // Kept by skin id and toggle flag: a toggle and a push button wearing
    // the same skin draw different pictures.
    struct TOverlayThumbs
    {
        juce::Uuid skinId;
        bool toggle = false;
        juce::OwnedArray<OverlayRecord> thumbs;
    };

    bool LoadOrQueueSkinThumbnail (TSkinThumb& entry, bool drawNow);
    // The skin's picture from the cache when it is newer than the skin.
    bool LoadCachedSkinThumbnail (TSkinThumb& entry);
    // The pictures of the user's skins and overlays not yet tried are tried
    // together in one child, off the message thread; the skins' pictures are
    // queued when the verdicts are in.
    void TryUserPicturesInBackground();
    void UserSkinsTried();
    static void MoveSwitchesLast (juce::Array<TSkinThumb*>& entries);
    bool RenderSkinThumbnail (TSkinThumb& entry);
    std::unique_ptr<CEditableControl> MakeTemporaryControl (const juce::String& skinType) const;
    void WritePng (const juce::Image& image, const juce::File& file) const;
    static juce::Image ReadFreshPng (const juce::File& file, std::initializer_list<juce::int64> times);
    bool IsUserSkin (const Skin* skin) const;
    void DropCachedPicturesOf (const juce::OwnedArray<TSkinThumb>& list);
    void RegisterWithModule (const Skin& skin);

    CGlobalsServer& services;
    juce::ActionListener& queueListener;
    const juce::OwnedArray<OverlayRecord>& overlays;
    juce::File cacheFolder;

    juce::OwnedArray<TSkinThumb> builtInSkins, userSkins;
    juce::Array<TSkinThumb*> queue;
    juce::OwnedArray<TKnobRingThumbs> knobRingCache;
    juce::OwnedArray<TOverlayThumbs> overlayCache;
    juce::Array<juce::Uuid> pendingRingSaves;
    // Under the lock. A request that finds the writer busy leaves the saving
    // to it; one that finds it idle starts a run, so that no request falls
    // between a writer's last look at the list and its end.
    bool writerBusy = false;
    juce::uint32 ringSaveRequests = 0, ringSaveRequestsAtRound = 0;
    std::unique_ptr<CSkinThumbnailsTimer> timer;
    std::unique_ptr<CKnobRingThumbnailWriterThread> writer;
    // Message thread: the trials of the user's skins not yet answered. The
    // trial's answer finds the library gone through `alive`.
    int userSkinTrialsRunning = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSkinLibrary)
};
