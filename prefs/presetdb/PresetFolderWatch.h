#pragma once

#include <string_view>

// What the folders on the way to the preset files hold, kept in memory and
// told every change by the kernel (inotify), so that the preset records can
// ask whether a preset file or its factory copy exists without a look at the
// file system for each. A folder is listed on first use, after its watch is
// set, and every folder above it up to "/" is listed and watched too, so a
// rename, removal or replacement anywhere on the way is seen. The changes
// the kernel queued are taken in before every answer, so an answer is never
// older than the question: what any thread or process changed before it
// asked is answered as the file system answers it.
//
// Only what the kernel reports on is kept: folders on local file systems
// that the process may search, entries whose kind the listing names (a link
// or an entry of unknown kind is left to the file system), and no folder
// reached by two paths. Everything else is answered "unknown", and the
// caller asks the file system itself. Any thread.
namespace PresetFolderWatch
{
enum TAnswer { no = 0, yes = 1, unknown = -1 };

// Whether the plain path (see PresetPaths::IsPlain) names an existing
// entry that is not a folder (juce::File::existsAsFile), or a folder.
TAnswer IsFile (std::string_view plainPath);
TAnswer IsFolder (std::string_view plainPath);

// Lists and watches the plain folder path now, when it is not yet: the
// scanner hands over each category folder it has just listed, so that the
// records read after its pass find their folders known.
void KeepUpWith (std::string_view plainFolderPath);

// The answers asked on this thread while one lives take in the kernel's
// changes once, when it is made: one question of several parts. The
// outermost one holds the watch's lock while it lives, so other threads'
// questions wait for it: keep it short, and make no thread wait under it
// for a thread that may ask the watch.
class ScopedQuestion
{
public:
    ScopedQuestion();
    ~ScopedQuestion();
    ScopedQuestion (const ScopedQuestion&) = delete;
    ScopedQuestion& operator= (const ScopedQuestion&) = delete;
};
}
