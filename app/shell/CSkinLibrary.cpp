/*
 * Loads the built-in and the user's skins into two lists, draws a small picture of each and
 * answers look-ups by name or id. A picture comes from a PNG cache file when that is fresh;
 * otherwise the skin waits in a queue, and a one-shot timer has one drawn per step by dressing a
 * temporary control in the skin. Pictures that come with user skins and overlays are tried in the
 * background first, and those skins are drawn only once the verdicts are in. Knobs inside dial
 * rings and buttons under overlays are drawn on request and kept in two further caches, the ring
 * pictures being written to disk by a separate thread. SkinLock guards the queue and what that
 * thread reads. Queue and ring cache point into the skin lists, so they must let go of a skin
 * before it is deleted.
 */
#include "app/shell/CSkinLibrary.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "services/TimeStampLogger.h"
#include "designer/controls/CDesignSurface.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/CEditableSlider.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"
#include "platform/ImageDecodeCheck.h"
#include "platform/PictureTrial.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "ui/helpers/FileNameHelpers.h"

#include <set>

namespace SkinLibraryParts
{
    // Nothing done to a temporary control may become an undo step.
    struct ScopedUndoSuspension
    {
        // A count and not a flag, because these scopes nest: GetButtonOverlayThumbnails holds one
        // while each MakeButtonOverlayThumbnail call opens another, and the inner one ending must
        // not switch undo back on.
        explicit ScopedUndoSuspension (CGlobalsServer& s) : services (s) { ++services.undoSuspendCount; }
        ~ScopedUndoSuspension() { --services.undoSuspendCount; }
        CGlobalsServer& services;
    };

    // This text form of an id goes into cache file names, resource registrations and control
    // properties alike. With another form the cache files already on disk would no longer be
    // found.
    juce::String Hex (const juce::Uuid& id) { return Skin::IdToText (id); }

    // The unsigned subtraction stays right when the millisecond counter wraps: a start of
    // 4294967290 and a present value of 10 give 16 ms.
    juce::String ElapsedText (juce::uint32 startMs)
    {
        return juce::String ((int) (juce::Time::getMillisecondCounter() - startMs)) + " ms";
    }

    // The control that draws a skin of this type; the jacks as their inputs.
    struct TTemporaryControlRow { const char* skinType; int controlType; };
    // Skin types are compared with this table ignoring case. "horiz-slider" is missing because
    // MakeTemporaryControl builds that control itself. A type found in neither place, such as
    // "dial-ring", gets no control, so RenderSkinThumbnail returns false for it.
    const TTemporaryControlRow temporaryControlTable[] = {
        { "knob", 1 }, { "vert-slider", 2 }, { "button", 3 }, { "toggle", 4 }, { "switch", 22 }, { "led", 18 },
        { "digital-counter", 21 }, { "vert-vumeter", 12 }, { "analog-vumeter", 27 }, { "jack", 7 },
        { "midijack", 9 }, { "polyjack", 29 },
    };

    // Puts the temporary control wearing the skin at (0, 0): in the skin's
    // own size when it has one, shrunk to fit the box. False when the
    // control has no size to draw at.
    bool PlaceWearingSkin (CEditableControl& control, const Skin& skin, int maxWidth, int maxHeight)
    {
        // The skin goes on before the component is fetched and measured, so that the size read
        // below is that of the control wearing it.
        control.SetSkinById (skin.GetID());
        auto* component = control.GetRuntimeComponent();
        if (component == nullptr || component->getWidth() < 1 || component->getHeight() < 1)
            return false;

        int w = component->getWidth(), h = component->getHeight();
        if (skin.GetDefaultWidth() > 0 && skin.GetDefaultHeight() > 0)
        {
            w = skin.GetDefaultWidth();
            h = skin.GetDefaultHeight();
        }
        if (w > maxWidth || h > maxHeight)
        {
            // The larger of the two ratios is used, so both sides fit and the proportions stay. A
            // 200 x 150 skin in a 100 x 100 box gives ratios 2 and 1.5, is divided by 2 and
            // becomes 100 x 75. A skin that already fits is never enlarged.
            const double scale = juce::jmax ((double) w / maxWidth, (double) h / maxHeight);
            w = (int) ((double) w / scale);
            h = (int) ((double) h / scale);
        }
        component->setBounds (0, 0, w, h);
        return true;
    }
}

using namespace SkinLibraryParts;

//==============================================================================
void CSkinThumbnailsTimer::timerCallback()
{
    // One shot per step: ProcessQueueStep starts the timer again after its drawing is done. A
    // timer left running would pile up messages whenever a picture takes longer than the interval.
    stopTimer();
    sendActionMessage (CSkinLibrary::processQueueMessage);
}

CKnobRingThumbnailWriterThread::CKnobRingThumbnailWriterThread (CSkinLibrary& owner)
    : juce::Thread (CSkinLibrary::writerThreadName), library (owner)
{
}

void CKnobRingThumbnailWriterThread::run()
{
    // A request for ring pictures can arrive after a round has done its saving but before the
    // thread ends. FinishWriterRound settles under the lock whether to go round again, so such a
    // request is not left lying.
    do
    {
        library.SaveKnobRingThumbnails();
        if (library.onWriterRoundEnded)
            library.onWriterRoundEnded();
    }
    while (library.FinishWriterRound());
}

//==============================================================================
CSkinLibrary::CSkinLibrary (CGlobalsServer& s, juce::ActionListener& listener, const juce::OwnedArray<OverlayRecord>& overlayList)
    : services (s), queueListener (listener), overlays (overlayList)
{
    SetCacheFolder (GetDefaultCacheFolder());
}

void CSkinLibrary::SetCacheFolder (const juce::File& folder)
{
    // An empty folder turns the disk cache off: the functions that name cache files then return an
    // empty file, which ReadFreshPng takes as not there and WritePng as nothing to write.
    cacheFolder = folder;
    if (folder != juce::File())
        PictureTrial::AddOwnFolder (folder);
}

// The alive flag is cleared first, so that verdicts of a trial still running find the library gone
// and leave it alone. Writer and timer end next, since both work with the lists that are emptied
// after them.
CSkinLibrary::~CSkinLibrary()
{
    *alive = false;
    // The writer holds the lock while it runs: it is stopped without it.
    if (writer != nullptr)
    {
        // The writer takes SkinLock for its saving and again to finish its round. Waiting for it
        // here with the lock held would keep it from ever reaching its end. It looks at the exit
        // signal between two pictures.
        writer->signalThreadShouldExit();
        writer->stopThread (writerStopLimitMs);
    }
    writer.reset();
    timer.reset();

    const juce::ScopedLock lock (services.SkinLock);
    // Queue and ring cache hold plain pointers into the skin lists, so they are emptied before
    // ClearSkinLists deletes the skins. That call takes SkinLock again, which works because a
    // juce::CriticalSection may be entered repeatedly by the same thread.
    queue.clear();
    knobRingCache.clear();
    overlayCache.clear();
    pendingRingSaves.clear();
    ClearSkinLists (true);
}

juce::File CSkinLibrary::GetDefaultCacheFolder()
{
    const auto appData = PlatformFolders::GetUserApplicationDataFolder();
    // A data folder that is the root of the file system counts as none. The empty result makes the
    // library work without cache files.
    if (appData == juce::File ("/"))
        return {};
    return PlatformFolders::ChildOf (appData.getFullPathName(), juce::String (ProgramFolders::productFolderName) + "/skin thumbs");
}

//==============================================================================
// Loading

void CSkinLibrary::LoadAllSkins()
{
    using namespace ProgramFolders;
    // juce::File expects an absolute path, so a folder that is empty or relative is passed over
    // here, as is the user's folder below.
    for (const auto& folder : { GetFactoryKnobsFolder(), GetFactoryJacksFolder(), GetFactoryButtonsFolder(),
                                GetFactorySlidersFolder(), GetFactoryVuMetersFolder(), GetFactoryDigitalReadoutFolder(),
                                GetFactorySwitchesFolder(), GetFactoryLedFolder() })
        if (juce::File::isAbsolutePath (folder))
            LoadSkinsFromFolder (juce::File (folder), true);

    const auto userFolder = ProgramFolders::GetSkinsFolder();
    if (juce::File::isAbsolutePath (userFolder))
        LoadSkinsFromFolder (juce::File (userFolder), false);
}

//==============================================================================
// The user's skins' pictures come from outside the program

namespace SkinLibraryParts
{
    struct TUserSkinPicture
    {
        juce::String name;
        juce::MemoryBlock tried;   // the bytes as tried, for the log
    };
}

// Collects the pictures that have no verdict yet and hands them over as one batch. It returns at
// once; the verdicts arrive later in the callback, which logs the refusals and then calls
// UserSkinsTried.
void CSkinLibrary::TryUserPicturesInBackground()
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::vector<PictureTrial::TRequest> requests;
    // Runs parallel to requests: the callback takes the name and bytes for verdict i from
    // pictures[i]. Both must therefore be added to together and in the same order.
    std::vector<SkinLibraryParts::TUserSkinPicture> pictures;
    auto add = [&requests, &pictures] (const OmbResource* resource)
    {
        if (resource == nullptr || resource->GetKind() != ResourceKindImageFile || resource->GetDataSize() == 0)
            return;
        const auto* bytes = static_cast<const char*> (resource->GetDataPointer());
        const auto size = resource->GetDataSize();
        if (PictureTrial::IsOwn (bytes, resource->GetName()))
            return;
        // In the form its readers ask for it later, so that their verdict
        // is found when it is drawn.
        auto request = PictureTrial::RequestFor (bytes, size, resource->GetName());
        // Only a picture whose verdict is still pending goes into the batch. One that was judged
        // before, passed or refused, is skipped.
        if (PictureTrial::KnownVerdict (request.kind, request.bytes.getData(), request.bytes.getSize()).outcome
            != PictureTrial::Outcome::pending)
            return;
        pictures.push_back ({ resource->GetName(), request.bytes });
        requests.push_back (std::move (request));
    };
    {
        const juce::ScopedLock lock (services.SkinLock);
        for (auto* entry : userSkins)
        {
            if (entry->skin == nullptr)
                continue;
            juce::Array<OmbResource*> resources;
            entry->skin->CollectResources (resources);
            for (auto* resource : resources)
                add (resource);
        }
    }
    for (auto* overlay : overlays)
        if (overlay != nullptr && overlay->bUser)
            add (ResourceManager::GetInstance()->FindResource (overlay->id, false).get());
    // A start with skins whose pictures were all tried before tries nothing.
    if (requests.empty() || ! PictureTrial::IsOn())
        return;

    // Raised before the batch is handed over, so that the callback always finds its own count to
    // take off. It is a number because ReloadUserSkins can start a second batch while the first
    // still runs: the count is then 2, and only the callback that brings it to 0 goes on to the
    // drawing.
    ++userSkinTrialsRunning;
    LogLine ("Trying " + juce::String ((int) requests.size()) + " pictures of the user's skins and overlays");
    PictureTrial::TryAllInBackground (std::move (requests),
        [this, stillHere = alive, pictures] (std::vector<PictureTrial::TVerdict> verdicts)
        {
            // The library may have been destroyed while the trial ran. stillHere is a copy of the
            // shared flag and can be read even then; nothing reached through "this" may be used
            // before this check.
            if (! *stillHere)
                return;
            for (size_t i = 0; i < verdicts.size(); ++i)
                if (! verdicts[i].Passed())
                    ImageDecodeCheck::LogRefusal (pictures[i].name, "it " + verdicts[i].reason, pictures[i].tried.getData(),
                                                  pictures[i].tried.getSize());
            UserSkinsTried();
        });
}

// Runs once per batch, but does its work only when the last one is in. Controls already on the
// module are refreshed first, then the skins still without a picture are loaded or queued.
void CSkinLibrary::UserSkinsTried()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (--userSkinTrialsRunning > 0)
        return;
    // The controls that wear one showed its pictures as not loaded yet:
    // they take those that passed now.
    if (auto* module = services.GetModule())
    {
        // The ids are gathered under the lock and the controls are refreshed after it is released,
        // so the writer thread is not held up while the controls reload their pictures.
        std::set<juce::Uuid> tried;
        {
            const juce::ScopedLock lock (services.SkinLock);
            for (auto* entry : userSkins)
                if (entry->skin != nullptr)
                    tried.insert (entry->skin->GetID());
        }
        for (auto* control : module->GetControls())
            if (control != nullptr && tried.count (control->GetWornSkinId()) != 0)
                control->ReloadSkinPictures();
    }
    // Now their pictures may be drawn: a refused picture is left out of its
    // skin's picture as it is from every control wearing it.
    const juce::ScopedLock lock (services.SkinLock);
    // A queue that still has entries keeps itself going, as each step starts the timer for the
    // next. The timer needs a start from here only if the queue was empty before.
    const bool wasIdle = queue.isEmpty();
    // Entries that are queued or already have a picture are left out, so that no skin is drawn
    // twice.
    for (auto* entry : userSkins)
        if (entry->skin != nullptr && ! queue.contains (entry) && entry->thumbnail.isNull())
            LoadOrQueueSkinThumbnail (*entry, false);
    MoveSwitchesLast (queue);
    if (wasIdle && ! queue.isEmpty())
    {
        if (timer == nullptr)
        {
            timer = std::make_unique<CSkinThumbnailsTimer>();
            timer->addActionListener (&queueListener);
        }
        timer->startTimer (queueIntervalMs);
    }
}

bool CSkinLibrary::AreUserSkinsBeingTried() const
{
    return userSkinTrialsRunning > 0;
}

// Adds the files of a folder before those of its subfolders, both in name order. The look-ups
// return the first match, so of two skins with the same id and type the one nearer the top folder
// is found.
void CSkinLibrary::LoadSkinsFromFolder (const juce::File& folder, bool builtIn)
{
    if (! folder.isDirectory())
        return;

    // Name order, so that which of two equal skins wins does not depend on
    // the order the file system happens to list them in.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.skin");
    files.sort();
    for (const auto& file : files)
    {
        // A file that cannot be read, or a skin without a name or an id, is passed over without
        // stopping the rest: cache files, look-ups and controls all need both.
        auto skin = std::make_unique<Skin>();
        if (! skin->LoadFromFile (file.getFullPathName()) || skin->GetName().isEmpty() || ! skin->HasID())
            continue;
        // A built-in skin shows its translated name; its tree keeps the stored one.
        if (builtIn)
            skin->SetName (Translate (skin->GetName()));
        auto entry = std::make_unique<TSkinThumb>();
        // The entry holds its skin as a plain pointer. For the entries of the two skin lists
        // ClearSkinLists deletes it; the entries of the ring cache only borrow theirs.
        entry->skin = skin.release();

        // The lock covers only the adding. Reading and parsing the file happens before it, so a
        // slow disk does not hold up the writer thread.
        const juce::ScopedLock lock (services.SkinLock);
        (builtIn ? builtInSkins : userSkins).add (entry.release());
    }

    auto folders = folder.findChildFiles (juce::File::findDirectories, false, "*");
    folders.sort();
    for (const auto& sub : folders)
        LoadSkinsFromFolder (sub, builtIn);
}

void CSkinLibrary::RegisterWithModule (const Skin& skin)
{
    services.RegisterResource (Hex (skin.GetID()), skin.GetName(), skin.GetSkinType());
}

// Skins and overlays are registered under the text form of their id. Without a module there is
// nothing to register with, so this has to be called when one is present.
void CSkinLibrary::RegisterSkinResources()
{
    if (services.GetModule() == nullptr)
        return;
    for (auto* list : { &builtInSkins, &userSkins })
        for (auto* entry : *list)
            if (entry->skin != nullptr)
                RegisterWithModule (*entry->skin);
    for (auto* overlay : overlays)
        services.RegisterResource (Hex (overlay->id), overlay->name, "overlay", overlay->image);
}

void CSkinLibrary::CreateSkinThumbnails()
{
    const auto start = juce::Time::getMillisecondCounter();
    // The trial has to start before the queue is filled, because QueueSkinThumbnails asks
    // AreUserSkinsBeingTried to decide whether user skins may be drawn yet.
    TryUserPicturesInBackground();
    QueueSkinThumbnails (true);
    LogLine ("CreateSkinThumbnails took " + ElapsedText (start));
}

// Builds the queue anew from the lists. A skin with a fresh cache file gets its picture at once
// and does not enter the queue, so when every picture is cached the timer is not started at all.
void CSkinLibrary::QueueSkinThumbnails (bool withBuiltIn)
{
    const juce::ScopedLock lock (services.SkinLock);
    queue.clear();

    if (withBuiltIn)
        for (auto* entry : builtInSkins)
            if (entry->skin != nullptr)
                LoadOrQueueSkinThumbnail (*entry, false);
    // A user's skin whose pictures are being tried shows the picture the
    // program drew of it before, or is queued once they are tried.
    for (auto* entry : userSkins)
    {
        if (entry->skin == nullptr)
            continue;
        // Whether a cached picture was found is not looked at here. An entry left without one is
        // recognised later by its null thumbnail, both in GetQueuedSkins and in UserSkinsTried.
        if (AreUserSkinsBeingTried())
            LoadCachedSkinThumbnail (*entry);
        else
            LoadOrQueueSkinThumbnail (*entry, false);
    }

    if (queue.isEmpty())
        return;

    MoveSwitchesLast (queue);

    if (timer == nullptr)
    {
        timer = std::make_unique<CSkinThumbnailsTimer>();
        timer->addActionListener (&queueListener);
    }
    timer->startTimer (queueIntervalMs);
}

// Walks backwards, so that the entries a move shifts down have all been looked at. Switch A, knob,
// switch B, led becomes knob, led, switch B, switch A: the others keep their order, the switches
// end up reversed. Every entry must have a skin, as it is read without a check.
void CSkinLibrary::MoveSwitchesLast (juce::Array<TSkinThumb*>& entries)
{
    // Switches take longest to draw: they come last.
    for (int i = entries.size() - 2; i >= 0; --i)
        if (entries[i]->skin->GetSkinType() == "switch")
            entries.move (i, entries.size() - 1);
}

// Draws one picture per call, so that the program can respond between two of them.
void CSkinLibrary::ProcessQueueStep()
{
    const juce::ScopedLock lock (services.SkinLock);
    if (queue.isEmpty())
        return;

    if (auto* front = queue.getFirst(); front->skin != nullptr)
        RenderSkinThumbnail (*front);
    // The entry leaves the queue whether or not its drawing worked; a skin that cannot be drawn
    // would otherwise block all those behind it.
    queue.remove (0);

    if (! queue.isEmpty() && timer != nullptr)
        timer->startTimer (queueIntervalMs);
}

// Works on a copy, so adding and reordering here leave the real queue as it is. The skins returned
// still belong to the lists and are gone after the next ClearSkinLists that covers them.
juce::Array<Skin*> CSkinLibrary::GetQueuedSkins() const
{
    const juce::ScopedLock lock (services.SkinLock);
    auto waiting = queue;
    // A user's skin whose pictures are being tried waits for them too.
    if (AreUserSkinsBeingTried())
    {
        for (auto* entry : userSkins)
            if (entry->skin != nullptr && ! queue.contains (entry) && entry->thumbnail.isNull())
                waiting.add (entry);
        MoveSwitchesLast (waiting);
    }
    juce::Array<Skin*> result;
    for (auto* entry : waiting)
        result.add (entry->skin);
    return result;
}

void CSkinLibrary::ClearSkinLists (bool withBuiltIn)
{
    const juce::ScopedLock lock (services.SkinLock);
    for (auto* list : { &builtInSkins, &userSkins })
    {
        if (list == &builtInSkins && ! withBuiltIn)
            continue;

        // The order matters: queue entries pointing into this list go first, then the ring
        // pictures that borrow its skins, and only then the skins themselves. DropCachedPicturesOf
        // compares skin pointers and reads skin ids, so it needs them still alive.
        queue.removeIf ([list] (TSkinThumb* entry) { return list->contains (entry); });
        DropCachedPicturesOf (*list);
        for (auto* entry : *list)
        {
            if (entry->skin != nullptr)
                entry->skin->Clear();
            delete entry->skin;
            entry->skin = nullptr;
            entry->thumbnail = {};
        }
        list->clear();
    }
}

void CSkinLibrary::DropCachedPicturesOf (const juce::OwnedArray<TSkinThumb>& list)
{
    // Ring pictures borrow the lists' skins: an entry may not outlive one.
    auto inList = [&list] (const Skin* skin)
    {
        for (auto* entry : list)
            if (entry->skin == skin)
                return true;
        return false;
    };
    // Goes backwards so that a removal does not shift entries still to be checked.
    for (int i = knobRingCache.size(); --i >= 0;)
    {
        bool borrows = false;
        for (auto* ring : knobRingCache[i]->rings)
            borrows = borrows || inList (ring->skin);
        // The cached set also goes when the knob itself is in the list. As the rings of a set are
        // taken from both lists, clearing the user's skins also drops the set of a built-in knob
        // if it shows a user's ring.
        for (auto* entry : list)
            borrows = borrows || (entry->skin != nullptr && entry->skin->GetID() == knobRingCache[i]->knobSkinId);
        if (borrows)
            knobRingCache.remove (i);
    }
}

//==============================================================================
// The lists and their look-ups

int CSkinLibrary::GetNumSkins (bool builtIn) const
{
    return (builtIn ? builtInSkins : userSkins).size();
}

Skin* CSkinLibrary::GetSkin (bool builtIn, int index) const
{
    // An OwnedArray returns nullptr for an index out of range, so GetSkin and GetThumbnail answer
    // any index, with a null skin or an invalid image.
    auto* entry = (builtIn ? builtInSkins : userSkins)[index];
    return entry != nullptr ? entry->skin : nullptr;
}

juce::Image CSkinLibrary::GetThumbnail (bool builtIn, int index) const
{
    auto* entry = (builtIn ? builtInSkins : userSkins)[index];
    return entry != nullptr ? entry->thumbnail : juce::Image();
}

juce::String CSkinLibrary::GetSkinNameForUUID (const juce::Uuid& skinId) const
{
    for (auto* list : { &builtInSkins, &userSkins })
        for (auto* entry : *list)
            if (entry->skin != nullptr && entry->skin->GetID() == skinId)
                return entry->skin->GetName();

    // A skin that is in neither list can still have its name registered with the module, so the
    // module's resources are asked last.
    if (auto* module = services.GetModule())
        return module->FindResourceNameForId (Hex (skinId));
    return {};
}

// Name and type are compared ignoring case here, while FindSkinByUUIDAndType wants the type
// spelled exactly.
Skin* CSkinLibrary::FindSkin (bool builtIn, const juce::String& name, const juce::String& type) const
{
    for (auto* entry : builtIn ? builtInSkins : userSkins)
        if (entry->skin != nullptr && entry->skin->GetName().equalsIgnoreCase (name)
            && entry->skin->GetSkinType().equalsIgnoreCase (type))
            return entry->skin;
    return nullptr;
}

Skin* CSkinLibrary::FindSkinByUUIDAndType (const juce::Uuid& skinId, const juce::String& type) const
{
    for (auto* list : { &builtInSkins, &userSkins })
        for (auto* entry : *list)
            if (entry->skin != nullptr && entry->skin->GetID() == skinId && entry->skin->GetSkinType() == type)
                return entry->skin;
    return nullptr;
}

// An invalid image can mean two things: no skin has this id, or its picture has not been drawn
// yet.
juce::Image CSkinLibrary::GetSkinThumbnailByUUID (const juce::Uuid& skinId) const
{
    if (skinId.isNull())
        return {};
    for (auto* list : { &builtInSkins, &userSkins })
        for (auto* entry : *list)
            if (entry->skin != nullptr && entry->skin->GetID() == skinId)
                return entry->thumbnail;
    return {};
}

OverlayRecord* CSkinLibrary::FindButtonOverlayByUUID (const juce::Uuid& overlayId) const
{
    if (overlayId.isNull())
        return nullptr;
    for (auto* overlay : overlays)
        if (overlay->id == overlayId)
            return overlay;
    return nullptr;
}

//==============================================================================
// Cache files

juce::File CSkinLibrary::GetSkinCacheFile (const Skin& skin) const
{
    // A "knob" skin named Brass gives "knob-Brass-", its id and ".png". The id keeps skins of
    // equal type and name apart. The name is encoded because it becomes part of a file name.
    if (cacheFolder == juce::File())
        return {};
    return cacheFolder.getChildFile (skin.GetSkinType() + "-" + EncodeFileNameChars (skin.GetName()) + "-"
                                     + Hex (skin.GetID()) + ".png");
}

// One folder per knob skin with one file per ring in it: 3 knobs and 4 rings make up to 3 folders
// of 4 pictures.
juce::File CSkinLibrary::GetKnobRingCacheFile (const Skin& knobSkin, const Skin& ringSkin) const
{
    if (cacheFolder == juce::File())
        return {};
    return cacheFolder.getChildFile ("knob rings")
                      .getChildFile (EncodeFileNameChars (knobSkin.GetName()) + "-" + Hex (knobSkin.GetID()))
                      .getChildFile (ringSkin.GetSkinType() + "-" + EncodeFileNameChars (ringSkin.GetName()) + "-"
                                     + Hex (ringSkin.GetID()) + ".png");
}

// The same skin and overlay can be drawn on a button and on a toggle, so the two kinds have
// separate folders.
juce::File CSkinLibrary::GetOverlayCacheFile (const Skin& skin, const juce::Uuid& overlayId, bool toggle) const
{
    if (cacheFolder == juce::File())
        return {};
    return cacheFolder.getChildFile (toggle ? "toggle overlays" : "button overlays")
                      .getChildFile (EncodeFileNameChars (skin.GetName()) + "-" + Hex (skin.GetID()))
                      .getChildFile (Hex (overlayId) + ".png");
}

// Fresh means not older than any of the given times, an equal time included. A file written at
// 2000 is fresh for 1500 and 2000 but not for 1500 and 2001. A time of 0 makes no file stale.
bool CSkinLibrary::IsCacheFileFresh (const juce::File& file, std::initializer_list<juce::int64> times)
{
    if (file == juce::File() || ! file.existsAsFile())
        return false;
    const auto written = file.getLastModificationTime().toMilliseconds();
    for (auto t : times)
        if (written < t)
            return false;
    return true;
}

juce::Image CSkinLibrary::ReadFreshPng (const juce::File& file, std::initializer_list<juce::int64> times)
{
    if (! IsCacheFileFresh (file, times))
        return {};
    // The cache folder is the user's: a file there may be anything.
    return ImageDecodeCheck::Decode (file);
}

void CSkinLibrary::WritePng (const juce::Image& image, const juce::File& file) const
{
    // Without a cache folder the picture stays in memory only. A failed
    // write is let be: the picture is drawn again in the next run.
    if (file == juce::File() || ! image.isValid())
        return;
    if (! PlatformFolders::CreateProgramDataFolder (file.getParentDirectory()))
        return;

    // The picture is written to a temporary file that replaces the real one only when complete. If
    // writing fails, an earlier cache file stays as it was and the temporary one is deleted with
    // this object.
    juce::TemporaryFile temporary (file);
    {
        // The stream lives in a block of its own, so that it is flushed and closed before the file
        // takes its final place.
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr || ! juce::PNGImageFormat().writeImageToStream (image, *stream))
            return;
    }
    temporary.overwriteTargetFileWithTemporary();
}

//==============================================================================
// Pictures of the skins

bool CSkinLibrary::LoadCachedSkinThumbnail (TSkinThumb& entry)
{
    // Sets the picture only from a cache file at least as new as the skin's own file; in every
    // other case the entry keeps what it had.
    if (entry.skin == nullptr)
        return false;
    auto cached = ReadFreshPng (GetSkinCacheFile (*entry.skin), { entry.skin->GetFileTime() });
    if (! cached.isValid())
        return false;
    entry.thumbnail = cached;
    return true;
}

// True does not promise a picture: it is also returned when the entry was merely queued. The queue
// keeps the entry's address, so without drawNow the entry must already belong to one of the lists.
bool CSkinLibrary::LoadOrQueueSkinThumbnail (TSkinThumb& entry, bool drawNow)
{
    if (entry.skin == nullptr)
        return false;

    if (LoadCachedSkinThumbnail (entry))
        return true;

    if (drawNow)
        return RenderSkinThumbnail (entry);
    queue.add (&entry);
    return true;
}

std::unique_ptr<CEditableControl> CSkinLibrary::MakeTemporaryControl (const juce::String& skinType) const
{
    // The count marks the time in which the control is being made. The guard takes it back on
    // every way out, after the returned control has been built.
    ++services.temporaryControlCount;
    const juce::ScopeGuard unmark { [this] { --services.temporaryControlCount; } };
    auto* objects = services.GetOmbrixObjects();
    if (skinType.equalsIgnoreCase ("horiz-slider"))
        return std::make_unique<CDesignSurface<CEditableSlider>> (objects, &services, false);

    for (const auto& row : temporaryControlTable)
        if (skinType.equalsIgnoreCase (row.skinType))
            return CreateControlOfType (objects, row.controlType, &services);
    return nullptr;
}

bool CSkinLibrary::RenderSkinThumbnail (TSkinThumb& entry)
{
    if (entry.skin == nullptr)
        return false;

    const auto file = GetSkinCacheFile (*entry.skin);
    ScopedUndoSuspension suspended (services);

    auto control = MakeTemporaryControl (entry.skin->GetSkinType());
    if (control == nullptr)
        return false;

    // The snapshot can succeed and still leave an invalid image, so both are checked before
    // anything is written to the cache.
    const bool made = control->CreateSnapshotImage (entry.thumbnail, entry.skin);
    if (made && entry.thumbnail.isValid())
        WritePng (entry.thumbnail, file);
    return made;
}

//==============================================================================
// A knob inside every dial ring

juce::OwnedArray<TSkinThumb>* CSkinLibrary::GetKnobRingThumbnails (Skin* knobSkin)
{
    // The result belongs to the ring cache and stays valid until the knob's set is dropped, by a
    // reload or when a list it borrows from is cleared. Null means there is no knob skin, it is
    // not of a knob's type, or the control has no size to draw at.
    if (knobSkin == nullptr)
        return nullptr;
    for (auto* cached : knobRingCache)
        if (cached->knobSkinId == knobSkin->GetID())
            return &cached->rings;

    const auto start = juce::Time::getMillisecondCounter();
    ScopedUndoSuspension suspended (services);

    juce::Array<Skin*> ringSkins;
    for (auto* list : { &builtInSkins, &userSkins })
        for (auto* entry : *list)
            if (entry->skin != nullptr && entry->skin->GetSkinType() == "dial-ring")
                ringSkins.add (entry->skin);

    auto control = MakeTemporaryControl ("knob");
    auto* knob = dynamic_cast<CEditableKnob*> (control.get());
    if (knob == nullptr || ! knob->IsSkinTag (knobSkin->GetSkinType()))
        return nullptr;
    if (! PlaceWearingSkin (*knob, *knobSkin, 100, 100))
        return nullptr;
    auto* component = knob->GetRuntimeComponent();

    auto made = std::make_unique<TKnobRingThumbs>();
    made->knobSkinId = knobSkin->GetID();
    bool drewAny = false;
    for (auto* ring : ringSkins)
    {
        auto thumb = std::make_unique<TSkinThumb>();
        thumb->skin = ring;
        // The picture shows two skins, so its file must be at least as new as both the ring's and
        // the knob's.
        thumb->thumbnail = ReadFreshPng (GetKnobRingCacheFile (*knobSkin, *ring),
                                         { ring->GetFileTime(), knobSkin->GetFileTime() });
        if (! thumb->thumbnail.isValid())
        {
            // One knob control serves for all rings. Each round only changes which ring it wears,
            // and the null undo manager keeps these property changes out of the undo history.
            knob->GetControlTree().setProperty (KnobKeys::hasKnobRing, true, nullptr);
            knob->GetControlTree().setProperty (KnobKeys::knobRingUUID, Hex (ring->GetID()), nullptr);
            knob->ApplyRingSkin (true);
            // The range is set before the value, so that 0.5 means the middle and every ring is
            // shown half way round. No listener is told about it.
            knob->setRange (0.0, 1.0, 0.0);
            knob->setValue (0.5, juce::dontSendNotification);

            // The size is read again after the ring was applied, and raised to at least 1 so that
            // the image is valid.
            juce::Image picture (juce::Image::ARGB, juce::jmax (1, component->getWidth()),
                                 juce::jmax (1, component->getHeight()), true);
            {
                juce::Graphics g (picture);
                component->paint (g);
            }
            thumb->thumbnail = picture;
            // Only pictures drawn just now are marked for the writer; those read from the cache
            // are on disk already.
            thumb->bNeedsSaving = true;
            drewAny = true;
        }
        made->rings.add (thumb.release());
    }

    // Sorted by name ignoring case. Rings with equal names keep the order they were collected in,
    // built-in before the user's.
    std::stable_sort (made->rings.begin(), made->rings.end(), [] (const TSkinThumb* a, const TSkinThumb* b)
    {
        return a->skin->GetName().compareIgnoreCase (b->skin->GetName()) < 0;
    });

    TKnobRingThumbs* cached = nullptr;
    {
        // The writer thread walks this cache under the same lock. The pointer may be used after
        // the lock is released, because an OwnedArray holds its objects on the heap and does not
        // move them as it grows.
        const juce::ScopedLock lock (services.SkinLock);
        cached = knobRingCache.add (made.release());
    }
    LogLine ("creating knob ring thumbnails took " + ElapsedText (start));

    if (drewAny && knobSkin->HasID())
    {
        bool startWriter = false;
        {
            // Request and busy flag change under one lock. If the writer is busy, the raised
            // request count makes it go another round; if not, this call claims it and starts the
            // thread. Either way the new id is seen.
            const juce::ScopedLock lock (services.SkinLock);
            pendingRingSaves.add (knobSkin->GetID());
            ++ringSaveRequests;
            startWriter = ! writerBusy;
            writerBusy = true;
        }
        if (startWriter)
        {
            if (writer == nullptr)
                writer = std::make_unique<CKnobRingThumbnailWriterThread> (*this);
            else
                writer->waitForThreadToExit (writerStopLimitMs); // an idle writer is only returning
            if (! writer->startThread())
            {
                // The busy flag is taken back, or no later call would try to start the writer
                // again. The id stays pending and is saved when a later start works.
                const juce::ScopedLock lock (services.SkinLock);
                writerBusy = false;
                LogLine ("the knob-ring thumbnail writer could not be started");
            }
        }
    }
    return &cached->rings;
}

// Holds the lock for the whole round, so neither skins nor ring pictures can vanish while they are
// being written.
void CSkinLibrary::SaveKnobRingThumbnails()
{
    const juce::ScopedLock lock (services.SkinLock);
    // Noted at the start of the round, for FinishWriterRound to tell whether requests came in
    // since.
    ringSaveRequestsAtRound = ringSaveRequests;
    // The index moves on only past an id that is kept; removing a finished one brings the next
    // into its place.
    for (int i = 0; i < pendingRingSaves.size() && ! juce::Thread::currentThreadShouldExit();)
    {
        const auto id = pendingRingSaves[i];
        auto* knobSkin = FindSkinByUUIDAndType (id, "knob");
        TKnobRingThumbs* cached = nullptr;
        for (auto* entry : knobRingCache)
            if (entry->knobSkinId == id)
                cached = entry;

        // The writer never draws; a knob skin that is gone is tried again
        // the next time the thread runs.
        if (knobSkin == nullptr || cached == nullptr)
        {
            ++i;
            continue;
        }

        for (auto* ring : cached->rings)
        {
            if (juce::Thread::currentThreadShouldExit())
                return;
            // The mark is cleared picture by picture. A round told to exit half way leaves its id
            // pending and the remaining marks set, so a later round writes just what is missing.
            if (ring->bNeedsSaving && ring->thumbnail.isValid() && ring->skin != nullptr)
            {
                WritePng (ring->thumbnail, GetKnobRingCacheFile (*knobSkin, *ring->skin));
                ring->bNeedsSaving = false;
            }
        }
        pendingRingSaves.remove (i);
    }
}

bool CSkinLibrary::FinishWriterRound()
{
    const juce::ScopedLock lock (services.SkinLock);
    // If the round began at request count 1 and a request has since raised it to 2, the thread
    // goes round again. Otherwise the busy flag falls under this same lock, and the next request
    // starts the thread itself. An exit signal ends it in either case.
    if (ringSaveRequests != ringSaveRequestsAtRound && ! juce::Thread::currentThreadShouldExit())
        return true;
    writerBusy = false;
    return false;
}

bool CSkinLibrary::IsWriterRunning() const
{
    return writer != nullptr && writer->isThreadRunning();
}

int CSkinLibrary::GetNumPendingRingSaves() const
{
    const juce::ScopedLock lock (services.SkinLock);
    return pendingRingSaves.size();
}

//==============================================================================
// A button skin wearing every overlay

void CSkinLibrary::ApplySkinToControl (Skin* skin, CEditableControl* control)
{
    // The box is narrower than the one for knobs: a 100 x 60 button is halved to 50 x 30.
    if (skin != nullptr && control != nullptr)
        PlaceWearingSkin (*control, *skin, 50, 100);
}

juce::OwnedArray<OverlayRecord>* CSkinLibrary::GetButtonOverlayThumbnails (Skin* skin, bool toggle)
{
    if (skin == nullptr)
        return nullptr;
    // The key is the skin together with the kind of control, as a button and a toggle wearing the
    // same skin look different. The list returned belongs to the cache.
    for (auto* cached : overlayCache)
        if (cached->skinId == skin->GetID() && cached->toggle == toggle)
            return &cached->thumbs;

    const auto start = juce::Time::getMillisecondCounter();
    ScopedUndoSuspension suspended (services);
    auto control = MakeTemporaryControl (toggle ? "toggle" : "button");
    ApplySkinToControl (skin, control.get());

    auto made = std::make_unique<TOverlayThumbs>();
    made->skinId = skin->GetID();
    made->toggle = toggle;
    // Every overlay yields a record, so the list has as many entries as there are overlays. One
    // that could not be drawn stays empty and, having no name, sorts to the front.
    for (auto* overlay : overlays)
        made->thumbs.add (MakeButtonOverlayThumbnail (skin, overlay, toggle, control.get()));

    std::stable_sort (made->thumbs.begin(), made->thumbs.end(), [] (const OverlayRecord* a, const OverlayRecord* b)
    {
        return a->name.compareIgnoreCase (b->name) < 0;
    });

    auto* cached = overlayCache.add (made.release());
    LogLine ("creating button overlay thumbnails took " + ElapsedText (start));
    return &cached->thumbs;
}

// Returns a new record that the caller owns, never null. The button must already wear the skin,
// which GetButtonOverlayThumbnails sees to; only the overlay changes from one call to the next.
OverlayRecord* CSkinLibrary::MakeButtonOverlayThumbnail (Skin* skin, OverlayRecord* overlay, bool toggle, CEditableControl* button)
{
    auto result = std::make_unique<OverlayRecord>();
    if (overlay == nullptr || button == nullptr)
        return result.release();

    ScopedUndoSuspension suspended (services);
    auto takeOverlay = [&] (const juce::Image& picture)
    {
        result->path = overlay->path;
        result->name = overlay->name;
        result->id = overlay->id;
        result->image = picture;
    };

    // Pictures of built-in overlays are drawn in every run; the user's are cached.
    const auto cacheFile = (overlay->bUser && skin != nullptr) ? GetOverlayCacheFile (*skin, overlay->id, toggle) : juce::File();
    if (cacheFile != juce::File())
    {
        const juce::File overlayFile (overlay->path);
        // An overlay whose file is gone counts with time 0, which makes no picture stale; the
        // skin's time alone then decides.
        const auto overlayTime = overlayFile.existsAsFile() ? overlayFile.getLastModificationTime().toMilliseconds() : 0;
        auto cached = ReadFreshPng (cacheFile, { skin->GetFileTime(), overlayTime });
        if (cached.isValid())
        {
            takeOverlay (cached);
            return result.release();
        }
    }

    button->GetControlTree().setProperty (ControlKeys::hasOverlays, true, nullptr);
    button->GetControlTree().setProperty (ControlKeys::overlay, Hex (overlay->id), nullptr);
    juce::Image picture;
    if (button->CreateSnapshotImage (picture, nullptr))
    {
        takeOverlay (picture);
        // For a built-in overlay cacheFile is empty, and WritePng then does nothing.
        if (picture.isValid())
            WritePng (picture, cacheFile);
    }
    return result.release();
}

//==============================================================================
// Upkeep of the user's skins

void CSkinLibrary::SkinSaved (const juce::String& skinFile)
{
    const juce::ScopedLock lock (services.SkinLock);
    // Loaded only to learn the skin's id. If the user's list has that id, its cache file is
    // removed and the entry left as it is; otherwise the skin is added as a new one.
    Skin saved;
    if (! saved.LoadFromFile (skinFile))
        return;

    for (auto* entry : userSkins)
    {
        if (entry->skin != nullptr && entry->skin->GetID() == saved.GetID())
        {
            // Its picture is drawn again when the user skins are reloaded.
            const auto file = GetSkinCacheFile (*entry->skin);
            if (file.existsAsFile())
                file.deleteFile();
            return;
        }
    }

    auto skin = std::make_unique<Skin>();
    if (! skin->LoadFromFile (skinFile) || skin->GetName().isEmpty() || ! skin->HasID())
        return;

    auto entry = std::make_unique<TSkinThumb>();
    entry->skin = skin.release();
    // Drawn at once and not queued, since the entry is not in the list yet. The skin is added even
    // when no picture could be made.
    LoadOrQueueSkinThumbnail (*entry, true);
    RegisterWithModule (*entry->skin);
    userSkins.add (entry.release());
}

// The library keeps a copy, so the caller's skin stays the caller's. The copy takes the type given
// here, whatever type the original has. A skin without id, name or type is ignored.
void CSkinLibrary::AddUserSkin (const Skin* skin, const juce::String& skinType)
{
    if (skin == nullptr || ! skin->HasID() || skin->GetName().isEmpty() || skinType.isEmpty())
        return;

    services.RegisterResource (Hex (skin->GetID()), skin->GetName(), skinType);

    auto entry = std::make_unique<TSkinThumb>();
    entry->skin = new Skin (*skin);
    entry->skin->SetSkinType (skinType);
    RenderSkinThumbnail (*entry);

    const juce::ScopedLock lock (services.SkinLock);
    userSkins.add (entry.release());
}

void CSkinLibrary::ReloadUserSkin (const juce::Uuid& oldSkinId, const juce::String& skinFile)
{
    const juce::ScopedLock lock (services.SkinLock);
    for (auto* entry : userSkins)
    {
        if (entry->skin == nullptr || entry->skin->GetID() != oldSkinId)
            continue;

        // Read into a separate skin first: if the file cannot be loaded, the entry, its picture
        // and the controls all stay as they were.
        Skin reloaded;
        if (! reloaded.LoadFromFile (skinFile))
            return;
        if (auto* module = services.GetModule())
            module->ApplySkinUUIDToControls (oldSkinId, &reloaded);

        entry->thumbnail = {};
        // Type and old id are used before the entry is loaded again, because the file may bring a
        // different id and the cached sets are filed under the old one.
        const auto type = entry->skin->GetSkinType();
        if (type == "button" || type == "toggle")
        {
            for (int i = overlayCache.size(); --i >= 0;)
                if (overlayCache[i]->skinId == oldSkinId)
                    overlayCache.remove (i);
        }
        else if (type == "knob")
        {
            for (int i = knobRingCache.size(); --i >= 0;)
                if (knobRingCache[i]->knobSkinId == oldSkinId)
                    knobRingCache.remove (i);
        }

        // The entry keeps its place in the list and its Skin object; only the contents are
        // replaced, so pointers to that skin stay valid.
        if (entry->skin->LoadFromFile (skinFile))
        {
            LoadOrQueueSkinThumbnail (*entry, true);
            reloaded.Clear();
        }
    }
}

void CSkinLibrary::ReloadUserSkins()
{
    // Has to be asked before the lists are cleared, as that takes the user's entries out of the
    // queue. QueueSkinThumbnails later empties the queue altogether, so built-in skins still
    // waiting must be queued again or they would stay without a picture.
    bool builtInStillQueued = false;
    {
        const juce::ScopedLock lock (services.SkinLock);
        builtInStillQueued = ! queue.isEmpty();
    }

    ClearSkinLists (false);
    const auto userFolder = ProgramFolders::GetSkinsFolder();
    if (juce::File::isAbsolutePath (userFolder))
        LoadSkinsFromFolder (juce::File (userFolder), false);
    // Comes after the new skins are loaded, whose pictures it collects, and before the queueing,
    // which holds user skins back while a trial runs.
    TryUserPicturesInBackground();
    RegisterSkinResources();
    QueueSkinThumbnails (builtInStillQueued);
}
