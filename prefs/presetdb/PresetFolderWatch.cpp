#include "prefs/presetdb/PresetFolderWatch.h"

#include <algorithm>
#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
// File systems whose changes all pass through this kernel, so that inotify
// reports every one: not network or user-space file systems, whose other
// clients change them unseen.
bool ReportsEveryChange (long type) noexcept
{
    switch ((unsigned long) type)
    {
        case 0xEF53:        // ext2, ext3, ext4
        case 0x01021994:    // tmpfs
        case 0x58465342:    // xfs
        case 0x9123683E:    // btrfs
        case 0xF2F52010:    // f2fs
        case 0x794C7630:    // overlayfs
        case 0x2FC12FC1:    // zfs
            return true;
        default:
            return false;
    }
}

constexpr uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF
                                   | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

// Entry name to its kind as the listing gives it (DT_REG, DT_DIR, ...);
// DT_UNKNOWN for an entry made since, whose kind inotify does not tell.
// The record reads look up one name in thousands of folders, each once in
// a while, and a busy folder above the presets (the temporary folder) sees
// entries come and go all the time: the names are kept together in one
// text and found through an open hash table of their hashes, so that a
// look-up touches two short runs of memory and a change costs the same in
// a folder of any size.
class TEntryKinds
{
public:
    // The kind of the entry, or -1 when there is none of that name.
    int Find (std::string_view name) const
    {
        const auto at = Locate (name, HashOf (name));
        return at == npos ? -1 : slots[at].kind;
    }

    void Set (std::string_view name, unsigned char kind)
    {
        const auto hash = HashOf (name);
        if (const auto at = Locate (name, hash); at != npos)
        {
            slots[at].kind = kind;
            return;
        }
        if ((count + 1) * 2 > slots.size())
            Grow();
        auto at = (size_t) hash & (slots.size() - 1);
        while (slots[at].used)
            at = (at + 1) & (slots.size() - 1);
        slots[at] = { hash, (uint32_t) names.size(), (uint32_t) name.size(), kind, true };
        names.append (name.data(), name.size());
        ++count;
    }

    void Erase (std::string_view name)
    {
        auto hole = Locate (name, HashOf (name));
        if (hole == npos)
            return;
        unused += slots[hole].length;
        // Later entries of the same run move back into the hole unless
        // their own place lies after it.
        const auto mask = slots.size() - 1;
        for (auto next = (hole + 1) & mask; slots[next].used; next = (next + 1) & mask)
        {
            const auto home = (size_t) slots[next].hash & mask;
            const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (! staysPut)
            {
                slots[hole] = slots[next];
                hole = next;
            }
        }
        slots[hole].used = false;
        --count;
        if (unused > 4096 && unused > names.size() / 2)
            Compact();
    }

private:
    struct TSlot
    {
        uint64_t hash = 0;
        uint32_t offset = 0, length = 0;
        unsigned char kind = 0;
        bool used = false;
    };
    static constexpr size_t npos = ~(size_t) 0;

    static uint64_t HashOf (std::string_view name) noexcept
    {
        // FNV-1a: names are short; a collision only costs a comparison.
        uint64_t hash = 1469598103934665603ull;
        for (const char c : name)
            hash = (hash ^ (unsigned char) c) * 1099511628211ull;
        return hash ^ (hash >> 29);
    }

    size_t Locate (std::string_view name, uint64_t hash) const
    {
        if (slots.empty())
            return npos;
        const auto mask = slots.size() - 1;
        for (auto at = (size_t) hash & mask; slots[at].used; at = (at + 1) & mask)
            if (slots[at].hash == hash && std::string_view (names.data() + slots[at].offset, slots[at].length) == name)
                return at;
        return npos;
    }

    void Grow()
    {
        std::vector<TSlot> old (std::max ((size_t) 16, slots.size() * 2));
        old.swap (slots);
        const auto mask = slots.size() - 1;
        for (const auto& slot : old)
            if (slot.used)
            {
                auto at = (size_t) slot.hash & mask;
                while (slots[at].used)
                    at = (at + 1) & mask;
                slots[at] = slot;
            }
    }

    void Compact()
    {
        std::string kept;
        kept.reserve (names.size() - unused);
        for (auto& slot : slots)
            if (slot.used)
            {
                const auto offset = (uint32_t) kept.size();
                kept.append (names, slot.offset, slot.length);
                slot.offset = offset;
            }
        names = std::move (kept);
        unused = 0;
    }

    std::vector<TSlot> slots;
    std::string names;
    size_t count = 0, unused = 0;
};

struct TListedFolder
{
    std::string path;
    int watch = -1;
    TEntryKinds entries;
};

std::string_view ParentOf (std::string_view path) noexcept
{
    const auto slash = path.rfind ('/');
    return slash == 0 || slash == std::string_view::npos ? std::string_view ("/") : path.substr (0, slash);
}

std::string_view NameOf (std::string_view path) noexcept
{
    return path.substr (path.rfind ('/') + 1);
}

std::string ChildPath (std::string_view folder, std::string_view name)
{
    std::string path (folder);
    if (path != "/")
        path += '/';
    path += name;
    return path;
}

class Watch
{
public:
    Watch() : fd (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)) {}

    std::mutex lock;

    // Takes in what the kernel queued since the last time.
    void TakeInChanges()
    {
        if (fd < 0)
            return;
        // Asking how much is queued is the cheaper call, and nothing is
        // queued most of the time.
        int queued = 0;
        if (ioctl (fd, FIONREAD, &queued) == 0 && queued == 0)
            return;
        alignas (inotify_event) char buffer[16384];
        for (;;)
        {
            const auto got = read (fd, buffer, sizeof (buffer));
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (buffer + at);
                at += (ssize_t) sizeof (inotify_event) + event->len;
                Apply (*event);
            }
        }
    }

    // The listed folder of the path, listing it and the folders above it
    // when needed; null when it is unknown, and `absent` set when the path
    // names no folder.
    TListedFolder* Folder (std::string_view path, bool& absent)
    {
        // The record reads ask about the same few folders over and over (a
        // category's, and that of its missing factory copies): their last
        // answers stand until anything known changes.
        for (const auto& answer : recent)
            if (answer.valid && answer.path == path)
            {
                absent = answer.absent;
                return answer.folder;
            }
        auto* folder = FindOrList (path, absent);
        if (folder != nullptr || absent)
        {
            auto& answer = recent[nextRecent];
            nextRecent = (nextRecent + 1) % recent.size();
            answer.path.assign (path.data(), path.size());
            answer.folder = folder;
            answer.absent = absent;
            answer.valid = true;
        }
        return folder;
    }

private:
    struct TRecentAnswer
    {
        std::string path;
        TListedFolder* folder = nullptr;
        bool absent = false, valid = false;
    };

    // Every answer goes when a known folder is forgotten (its pointer may
    // be among them) or a listing is made.
    void ForgetRecentAnswers() noexcept
    {
        for (auto& answer : recent)
            answer.valid = false;
    }

    // A change to one entry of a known folder: only the answers about that
    // entry and what lies below it may be wrong now. A missing folder was
    // found missing in a known folder above it, so it is among them when the
    // change can make it appear.
    void ForgetRecentAnswersAt (std::string_view entryPath) noexcept
    {
        for (auto& answer : recent)
        {
            const std::string_view path (answer.path);
            if (answer.valid && path.compare (0, entryPath.size(), entryPath) == 0
                && (path.size() == entryPath.size() || path[entryPath.size()] == '/'))
                answer.valid = false;
        }
    }

    TListedFolder* FindOrList (std::string_view path, bool& absent)
    {
        absent = false;
        if (auto found = folders.find (path); found != folders.end())
            return found->second.get();
        if (fd < 0)
            return nullptr;
        if (path == "/")
            return List ("/");
        auto* parent = FindOrList (ParentOf (path), absent);
        if (parent == nullptr)
            return nullptr;
        const int kind = parent->entries.Find (NameOf (path));
        if (kind < 0 || (kind != DT_DIR && kind != DT_LNK && kind != DT_UNKNOWN))
        {
            absent = true;
            return nullptr;
        }
        if (kind != DT_DIR)
            return nullptr;
        return List (ChildPath (parent->path, NameOf (path)));
    }

    TListedFolder* List (std::string path)
    {
        ForgetRecentAnswers();
        struct statfs system;
        if (statfs (path.c_str(), &system) != 0 || ! ReportsEveryChange ((long) system.f_type) || access (path.c_str(), X_OK) != 0)
            return nullptr;
        // The watch first: a change made while the folder is read is then
        // reported after it.
        const int watch = inotify_add_watch (fd, path.c_str(), watchedEvents);
        if (watch < 0)
            return nullptr;
        if (byWatch.count (watch) != 0)
            return nullptr;   // the same folder by another path (a bind mount): neither is kept apart
        auto folder = std::make_unique<TListedFolder>();
        folder->path = std::move (path);
        folder->watch = watch;
        DIR* dir = opendir (folder->path.c_str());
        if (dir == nullptr)
        {
            inotify_rm_watch (fd, watch);
            return nullptr;
        }
        while (auto* entry = readdir (dir))
        {
            const std::string_view name (entry->d_name);
            if (name != "." && name != "..")
                folder->entries.Set (name, entry->d_type);
        }
        closedir (dir);
        auto* listed = folder.get();
        byWatch[watch] = listed;
        folders.emplace (std::string_view (listed->path), std::move (folder));
        return listed;
    }

    // Forgets the folder and every folder below it: they are listed again
    // when next asked about.
    void Forget (std::string_view path)
    {
        if (folders.find (path) == folders.end())
            return;
        ForgetRecentAnswers();
        const std::string prefix = path == "/" ? std::string ("/") : std::string (path) + "/";
        std::vector<TListedFolder*> gone;
        for (auto& [key, folder] : folders)
            if (key == path || key.compare (0, prefix.size(), prefix) == 0)
                gone.push_back (folder.get());
        for (auto* folder : gone)
        {
            inotify_rm_watch (fd, folder->watch);
            byWatch.erase (folder->watch);
            folders.erase (std::string_view (folder->path));
        }
    }

    void Apply (const inotify_event& event)
    {
        if ((event.mask & IN_Q_OVERFLOW) != 0)
        {
            // Changes were lost: nothing known is trusted any more.
            ForgetRecentAnswers();
            for (auto& entry : byWatch)
                inotify_rm_watch (fd, entry.first);
            byWatch.clear();
            folders.clear();
            return;
        }
        const auto found = byWatch.find (event.wd);
        if (found == byWatch.end())
            return;
        auto* folder = found->second;
        if (event.len == 0 || (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) != 0)
        {
            // The folder itself moved, went, or changed its permissions.
            Forget (std::string (folder->path));
            return;
        }
        const std::string_view name (event.name);
        const auto child = ChildPath (folder->path, name);
        Forget (child);
        ForgetRecentAnswersAt (child);
        if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0)
            folder->entries.Erase (name);
        else if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0)
            folder->entries.Set (name, (event.mask & IN_ISDIR) != 0 ? DT_DIR : DT_UNKNOWN);
    }

    int fd;
    std::array<TRecentAnswer, 8> recent;
    size_t nextRecent = 0;
    std::unordered_map<std::string_view, std::unique_ptr<TListedFolder>> folders;
    std::unordered_map<int, TListedFolder*> byWatch;
};

Watch& TheWatch()
{
    // Never destroyed: answers may be asked while statics go away.
    static auto* watch = new Watch();
    return *watch;
}

thread_local int openQuestions = 0;

// The watch's lock, unless this thread holds it already for an open
// question.
class HeldUnlessAsking
{
public:
    explicit HeldUnlessAsking (Watch& watch) : lock (watch.lock, std::defer_lock)
    {
        if (openQuestions == 0)
            lock.lock();
    }

private:
    std::unique_lock<std::mutex> lock;
};

PresetFolderWatch::TAnswer Ask (std::string_view plainPath, bool folderWanted)
{
    auto& watch = TheWatch();
    const HeldUnlessAsking held (watch);
    if (openQuestions == 0)
        watch.TakeInChanges();
    bool absent = false;
    auto* folder = watch.Folder (ParentOf (plainPath), absent);
    if (absent)
        return PresetFolderWatch::no;
    if (folder == nullptr || plainPath == "/")
        return PresetFolderWatch::unknown;
    // What listing the folder may have queued is taken in before the answer.
    if (openQuestions == 0)
    {
        watch.TakeInChanges();
        folder = watch.Folder (ParentOf (plainPath), absent);
        if (folder == nullptr)
            return absent ? PresetFolderWatch::no : PresetFolderWatch::unknown;
    }
    const int kind = folder->entries.Find (NameOf (plainPath));
    if (kind < 0)
        return PresetFolderWatch::no;
    switch (kind)
    {
        case DT_DIR: return folderWanted ? PresetFolderWatch::yes : PresetFolderWatch::no;
        case DT_REG: case DT_FIFO: case DT_SOCK: case DT_CHR: case DT_BLK:
            return folderWanted ? PresetFolderWatch::no : PresetFolderWatch::yes;
        default: return PresetFolderWatch::unknown;
    }
}
}

namespace PresetFolderWatch
{
TAnswer IsFile (std::string_view plainPath) { return Ask (plainPath, false); }
TAnswer IsFolder (std::string_view plainPath) { return Ask (plainPath, true); }

void KeepUpWith (std::string_view plainFolderPath)
{
    auto& watch = TheWatch();
    const HeldUnlessAsking held (watch);
    watch.TakeInChanges();
    bool absent = false;
    watch.Folder (plainFolderPath, absent);
}

// The outermost question holds the watch's lock until it ends, so that its
// parts need not take it one by one. Only the watch's own work runs under
// it: nothing in here takes another lock.
ScopedQuestion::ScopedQuestion()
{
    auto& watch = TheWatch();
    if (openQuestions == 0)
        watch.lock.lock();
    ++openQuestions;
    watch.TakeInChanges();
}

ScopedQuestion::~ScopedQuestion()
{
    if (--openQuestions == 0)
        TheWatch().lock.unlock();
}
}
