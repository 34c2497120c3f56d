/*
 * Gives test programs helpers that reach outside the code under test: process look-up through
 * /proc, commands with a time limit, pictures and input on the X display, and changed environments
 * or users. Screen pictures and xdotool calls both go through RunToEnd, and the process search
 * reads /proc through ReadProcFile, which splits what ReadProcBytes returns. Failures come back as
 * false, -1, an origin point or a message text, so callers have to check the answer. HOME,
 * XDG_CONFIG_HOME and TMPDIR belong to the whole process, so other threads see a changed value too
 * while it lasts.
 */
#include "support/TestSupport.h"
#include "platform/PlatformFolders.h"
#include "platform/SpawnArguments.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport
{
    // The marks are tested in a fixed order, so bytes that hold several act on the first match:
    // crash, then hang, then allocate. Bytes without a mark, empty ones included, make the call
    // return with no effect.
    void ChildTrialHook (const juce::MemoryBlock& bytes)
    {
        const auto* begin = static_cast<const char*> (bytes.getData());
        const auto* finish = begin + bytes.getSize();
        auto holds = [begin, finish] (const char* mark)
        {
            return std::search (begin, finish, mark, mark + std::strlen (mark)) != finish;
        };
        if (holds (trialCrashMark))
            ::raise (SIGSEGV);
        // A handled signal makes pause return, hence the loop around it.
        if (holds (trialHangMark))
            for (;;)
                ::pause();
        if (holds (trialAllocateMark))
        {
            // Address space only: the blocks are never touched.
            static std::vector<void*> taken;
            // Each turn asks for 64 MiB more and keeps the pointer; under an address space limit,
            // operator new ends the loop by throwing std::bad_alloc.
            for (;;)
                taken.push_back (::operator new ((size_t) 64 * 1024 * 1024));
        }
    }

    // The kernel reports no size for the files under /proc: read until the
    // end. A process that ends meanwhile makes the read fail (ESRCH): what
    // was read stands, where a stream iterator would throw.
    std::string ReadProcBytes (const juce::File& file)
    {
        std::string bytes;
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return bytes;
        char buffer[4096];
        for (;;)
        {
            const auto got = ::read (fd, buffer, sizeof (buffer));
            // An interrupted read has delivered nothing and is repeated; other errors end the loop
            // like the end of the file does.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            bytes.append (buffer, (size_t) got);
        }
        ::close (fd);
        return bytes;
    }

    // The text is split at its zero bytes (a command line's arguments).
    static juce::StringArray ReadProcFile (const juce::File& file)
    {
        const auto bytes = ReadProcBytes (file);
        juce::StringArray parts;
        // A zero byte at the very end adds no empty part: "sh\0-c\0" gives "sh" and "-c". An empty
        // argument in the middle is kept, so later arguments hold their positions.
        for (size_t start = 0; start < bytes.size();)
        {
            auto end = bytes.find ('\0', start);
            if (end == std::string::npos)
                end = bytes.size();
            parts.add (juce::String::fromUTF8 (bytes.data() + start, (int) (end - start)));
            start = end + 1;
        }
        return parts;
    }

    // Hands out a reference, so the root can be assigned through it; GetTestRoot returns a copy
    // and gives an empty File until that has happened.
    juce::File& TestRootStorage()
    {
        static juce::File root;
        return root;
    }

    juce::File GetTestRoot() { return TestRootStorage(); }

    static bool& DisplayRequiredFlag()
    {
        static bool required = false;
        return required;
    }

    // Answers true so that the call can stand as the initialiser of a static variable.
    bool RequireDisplay() { return DisplayRequiredFlag() = true; }
    bool IsDisplayRequired() { return DisplayRequiredFlag(); }

    // The condition is tested before the clock, so it is asked at least once even with a limit of
    // 0. Between two tests the thread dispatches messages for about 10 ms, or sleeps that long
    // when no message manager exists.
    bool PumpUntil (std::function<bool()> condition, int timeoutMs)
    {
        auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
                mm->runDispatchLoopUntil (10);
            else
                juce::Thread::sleep (10);
        }
        return true;
    }

    juce::File GetBuiltCommonData()
    {
        return PlatformFolders::GetExecutableFile()
                   .getParentDirectory().getChildFile ("common");
    }

bool WriteScreenshot (const juce::File& folder, const juce::String& fileName, const juce::Image& image)
{
    folder.createDirectory();
    auto file = folder.getChildFile (fileName);
    // FileOutputStream appends to an existing file, so an earlier picture has to go first or the
    // new one would land behind it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

int FindChildProcess (const juce::String& executable, const juce::String& firstArgumentPart, int parent)
{
    const auto self = juce::String (parent > 0 ? parent : (int) ::getpid());
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        const auto name = folder.getFileName();
        if (! name.containsOnly ("0123456789"))
            continue;
        // The parent is the fourth field of "stat", after the command name in
        // parentheses (which may hold spaces itself).
        const auto stat = ReadProcFile (folder.getChildFile ("stat")).joinIntoString ({});
        // Cutting after the last ")" copes with command names that hold parentheses. From "42 (my
        // (x) app) S 17 42" remains "S 17 42", so token 0 is the state and token 1 the parent, 17.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        if (fields.size() < 2 || fields[1] != self)
            continue;
        const auto parts = ReadProcFile (folder.getChildFile ("cmdline"));
        // The program path must equal argument 0 exactly, while argument 1 need only contain the
        // text. A process without arguments, or one that has ended but is not yet waited for (its
        // command line is empty), does not match.
        if (parts.size() >= 2 && parts[0] == executable && parts[1].contains (firstArgumentPart))
            return name.getIntValue();
    }
    return -1;
}

bool RunToEnd (const juce::StringArray& command, int timeoutMs)
{
    if (command.isEmpty())
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const TSpawnArguments arguments (command);
    pid_t child = -1;
    // posix_spawnp returns the error number itself instead of setting errno. The actions and the
    // argument list must both live until this call is over.
    const int failed = ::posix_spawnp (&child, arguments.Program(), &actions, nullptr, arguments.Argv(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (failed != 0)
        return false;

    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    for (;;)
    {
        int status = 0;
        // With WNOHANG the answer is 0 while the child still runs, so the loop goes on to the time
        // check and looks again after about 1 ms.
        const pid_t ended = ::waitpid (child, &status, WNOHANG);
        // A child ended by a signal counts as failed, as does an exit code other than 0.
        if (ended == child)
            return WIFEXITED (status) && WEXITSTATUS (status) == 0;
        if (ended < 0 && errno != EINTR)
            return false;
        if (juce::Time::getMillisecondCounterHiRes() > end)
        {
            ::kill (child, SIGKILL);
            // The blocking wait collects the killed child, which would otherwise stay as a zombie;
            // a signal that interrupts the wait only repeats it.
            while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
            return false;
        }
        ::usleep (1000);
    }
}

bool ShootScreenArea (const juce::Rectangle<int>& area, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // The geometry is width x height + x + y: an area 300 wide and 200 high at (10, 20) gives
    // "300x200+10+20".
    const auto crop = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX())
                      + "+" + juce::String (area.getY());
    // The pipe between the two programs needs a shell; the quotes keep a path with spaces one
    // argument.
    return RunToEnd ({ "sh", "-c", "xwd -root -silent | convert xwd:- -crop " + crop + " " + file.getFullPathName().quoted() },
                     20000);
}

bool RunXdotool (const juce::StringArray& arguments)
{
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    return RunToEnd (command, 10000);
}

juce::Point<int> FindMenuBarItemOnScreen (juce::Component& window, const juce::String& itemName)
{
    juce::MenuBarComponent* bar = nullptr;
    // A depth-first search that stops descending once a bar is found. It is a std::function
    // because the lambda has to call itself by name.
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (bar == nullptr)
                bar = dynamic_cast<juce::MenuBarComponent*> (child);
            if (bar == nullptr)
                find (*child);
        }
    };
    find (window);
    if (bar == nullptr || bar->getModel() == nullptr)
        return {};
    const auto names = bar->getModel()->getMenuBarNames();
    int x = 0;
    for (int i = 0; i < names.size(); ++i)
    {
        // Sums the look-and-feel's widths from the left edge: with items 40 and 60 wide, the
        // second starts at x = 40 and its centre is at 40 + 30 = 70.
        const int width = bar->getLookAndFeel().getMenuBarItemWidth (*bar, i, names[i]);
        if (names[i] == itemName)
            return bar->getScreenPosition() + juce::Point<int> (x + width / 2, bar->getHeight() / 2);
        x += width;
    }
    return {};
}

void RunInHome (const juce::File& home, const std::function<void()>& action)
{
    // Copies the value, since a later setenv may invalidate the pointer from getenv. No value
    // means the variable was unset, which differs from set but empty and is restored by unsetenv.
    const auto keep = [] (const char* name) -> std::optional<std::string>
    {
        if (const char* value = std::getenv (name))
            return std::string (value);
        return std::nullopt;
    };
    const auto ownHome = keep ("HOME"), ownConfig = keep ("XDG_CONFIG_HOME");
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    action();
    for (auto [name, value] : { std::pair { "HOME", ownHome }, std::pair { "XDG_CONFIG_HOME", ownConfig } })
    {
        if (value)
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }
}

// Remembers the value found at construction, so nested objects must end in reverse order to bring
// the first one back.
ScopedTemporaryFolder::ScopedTemporaryFolder (const juce::File& folder)
{
    if (const char* value = std::getenv ("TMPDIR"))
        previous = std::string (value);
    folder.createDirectory();
    ::setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
}

ScopedTemporaryFolder::~ScopedTemporaryFolder()
{
    if (previous)
        ::setenv ("TMPDIR", previous->c_str(), 1);
    else
        ::unsetenv ("TMPDIR");
}

// Tries the ids 61000 to 61999. The fallback 0 is root's own id, so a caller must check for it
// before running anything as that user.
uid_t UnknownUserId()
{
    for (uid_t candidate = 61000; candidate < 62000; ++candidate)
        if (::getpwuid (candidate) == nullptr)
            return candidate;
    return 0;
}

// The look-up runs in a forked copy of this process: what it changes in memory is lost, and only
// its text comes back through the pipe. A child that dies before writing yields an empty text.
juce::String RunAsUnknownUser (uid_t user, const char* home, const juce::File& temporary,
                               const std::function<juce::String()>& lookUp)
{
    int fds[2];
    if (::pipe (fds) != 0)
        return "no pipe";
    const auto temporaryPath = temporary.getFullPathName().toStdString();
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (fds[0]);
        if (home == nullptr)
            ::unsetenv ("HOME");
        else
            ::setenv ("HOME", home, 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        ::setenv ("TMPDIR", temporaryPath.c_str(), 1);
        // Groups and group id are given up before the user id, because after setuid the process no
        // longer has the right to change them.
        const std::string text = ::setgroups (0, nullptr) == 0 && ::setgid (user) == 0 && ::setuid (user) == 0
                                     ? lookUp().toStdString() : std::string ("could not become the user");
        for (size_t written = 0; written < text.size();)
        {
            // A write to a pipe may take only part of the text, so the rest is offered again.
            const auto n = ::write (fds[1], text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += (size_t) n;
        }
        ::_exit (0);
    }
    ::close (fds[1]);
    if (child < 0)
    {
        ::close (fds[0]);
        return "no child process";
    }
    std::string text;
    char buffer[4096];
    // Reads until the child's end of the pipe closes, which works only because the parent closed
    // its own write end above. Waiting for the child before reading could block both sides once a
    // long text fills the pipe.
    for (ssize_t n; (n = ::read (fds[0], buffer, sizeof (buffer))) > 0;)
        text.append (buffer, (size_t) n);
    ::close (fds[0]);
    int status = 0;
    ::waitpid (child, &status, 0);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

ScopedOpenFolder::ScopedOpenFolder()
{
    // mkdtemp replaces the X characters in this array, so it must be writable. The folder starts
    // as 0700, and the modes are set with chmod because the umask does not cut that.
    char pattern[] = "/tmp/trellane-open-XXXXXX";
    if (const char* made = ::mkdtemp (pattern))
    {
        folder = juce::File (made);
        temporary = folder.getChildFile ("tmp");
        ::chmod (made, 0711);
        temporary.createDirectory();
        ::chmod (temporary.getFullPathName().toRawUTF8(), 01777);
    }
}

ScopedOpenFolder::~ScopedOpenFolder()
{
    // When mkdtemp failed, both members are still empty and there is nothing to delete.
    if (folder != juce::File())
        folder.deleteRecursively();
}

// Stops at the first step that fails; a folder that could not be given away stays behind with mode
// 0777.
bool PlantForeignFolder (const juce::File& folder)
{
    constexpr uid_t nobody = 65534;
    return folder.createDirectory()
        && ::chmod (folder.getFullPathName().toRawUTF8(), 0777) == 0
        && ::chown (folder.getFullPathName().toRawUTF8(), nobody, nobody) == 0;
}
} // namespace TestSupport
