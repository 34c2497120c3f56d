// The trial child: opens and paints pictures with the framework's readers,
// under its own limits, and says for each whether it came through.

#include "platform/PictureTrial.h"
#include "platform/ImageDecodeCheck.h"
#include "platform/ProcessAllocator.h"
#include "platform/XmlInputCheck.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
    bool inTrialChild = false;
    std::function<void (const juce::MemoryBlock&)>& TrialChildHook()
    {
        static std::function<void (const juce::MemoryBlock&)> hook;
        return hook;
    }

    // The picture being opened, for the line a fatal signal writes.
    volatile sig_atomic_t trialIndex = -1;
    volatile sig_atomic_t allocationFailed = 0;

    void WriteRaw (const char* text, size_t length)
    {
        while (length > 0)
        {
            const auto written = ::write (STDOUT_FILENO, text, length);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            text += written;
            length -= (size_t) written;
        }
    }

    // Signal-safe: a number and a word into a line.
    void WriteIndexLine (const char* word, long index, long detail)
    {
        char line[64];
        size_t at = 0;
        auto put = [&] (const char* text) { while (*text != 0 && at < sizeof (line) - 1) line[at++] = *text++; };
        auto number = [&] (long value)
        {
            char digits[24];
            int n = 0;
            if (value < 0) { put ("-"); value = -value; }
            do { digits[n++] = (char) ('0' + value % 10); value /= 10; } while (value > 0 && n < 23);
            while (n > 0 && at < sizeof (line) - 1) line[at++] = digits[--n];
        };
        put (word);
        put (" ");
        number (index);
        if (detail >= 0)
        {
            put (" ");
            number (detail);
        }
        put ("\n");
        WriteRaw (line, at);
    }

    void WriteLine (const juce::String& line)
    {
        const auto text = line + "\n";
        WriteRaw (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Pages of address space in use, read as a signal handler may.
    long AddressSpaceBytes()
    {
        const int fd = ::open ("/proc/self/statm", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        char text[64] = {};
        const auto got = ::read (fd, text, sizeof (text) - 1);
        ::close (fd);
        long pages = 0;
        for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i)
            pages = pages * 10 + (text[i] - '0');
        return pages * ::sysconf (_SC_PAGESIZE);
    }

    // A reader that ran out of address space fails where it allocates: the
    // framework's own blocks write through the null pointer they got. Near
    // the limit, a fatal signal is told as running out of memory.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    constexpr bool addressSpaceLimited = false;
#else
    constexpr bool addressSpaceLimited = true;
#endif

    void FatalSignal (int number)
    {
        const bool nearLimit = allocationFailed != 0
                               || (addressSpaceLimited && AddressSpaceBytes() > PictureTrial::memoryLimitBytes - 64 * 1024 * 1024);
        if (nearLimit)
            WriteIndexLine ("memory", trialIndex, -1);
        else
            WriteIndexLine ("crash", trialIndex, number);
        ::signal (number, SIG_DFL);
        ::raise (number);
    }

    void AllocationFailed()
    {
        allocationFailed = 1;
        WriteIndexLine ("memory", trialIndex, -1);
        ::_exit (3);
    }

    void InstallLimits()
    {
        // No core file for a picture that crashed the reader.
        rlimit none { 0, 0 };
        ::setrlimit (RLIMIT_CORE, &none);

        // The handlers run on a stack of their own: a reader that recursed
        // too deep has none left.
        static char alternateStack[64 * 1024];
        stack_t stack {};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof (alternateStack);
        ::sigaltstack (&stack, nullptr);
        struct sigaction action {};
        action.sa_handler = FatalSignal;
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        sigemptyset (&action.sa_mask);
        for (int number : { SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL })
            ::sigaction (number, &action, nullptr);
        std::set_new_handler (AllocationFailed);

        // A sanitizer's build maps terabytes of shadow memory at its start,
        // which no address-space limit leaves room for: there only the time
        // limit holds.
        if (addressSpaceLimited)
        {
            rlimit space { (rlim_t) PictureTrial::memoryLimitBytes, (rlim_t) PictureTrial::memoryLimitBytes };
            ::setrlimit (RLIMIT_AS, &space);
        }
    }

    bool ReadExactly (void* into, size_t size)
    {
        auto* at = static_cast<char*> (into);
        while (size > 0)
        {
            const auto got = ::read (STDIN_FILENO, at, size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += got;
            size -= (size_t) got;
        }
        return true;
    }

    bool ReadHeaderLine (juce::String& line)
    {
        std::string text;
        char c = 0;
        while (text.size() < 64)
        {
            if (! ReadExactly (&c, 1))
                return false;
            if (c == '\n')
            {
                line = juce::String (text);
                return true;
            }
            text.push_back (c);
        }
        return false;
    }

    // Empty when the picture opened and painted; otherwise why not.
    juce::String OpenAndPaint (PictureTrial::Kind kind, const juce::MemoryBlock& bytes)
    {
        if (kind == PictureTrial::Kind::picture)
        {
            juce::String why;
            const auto image = ImageDecodeCheck::Decode (bytes.getData(), bytes.getSize(), {}, &why);
            if (why.isNotEmpty())
                return why.fromFirstOccurrenceOf ("it ", false, false);
            if (! image.isValid())
                return {};
            juce::Image canvas (juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
            juce::Graphics g (canvas);
            g.drawImageAt (image, 0, 0);
            return {};
        }

        juce::String why;
        auto drawable = XmlInputCheck::CreateSvgDrawable (bytes.toString(), &why);
        if (drawable == nullptr)
            return why.isNotEmpty() ? why.fromFirstOccurrenceOf ("it ", false, false) : juce::String ("is no drawing");
        const auto bounds = drawable->getDrawableBounds();
        const auto side = (float) PictureTrial::largestDrawnSide;
        auto width = side, height = side;
        if (bounds.getWidth() > 0 && bounds.getHeight() > 0)
        {
            const auto scale = juce::jmin (PictureTrial::largestDrawnScale, side / bounds.getWidth(), side / bounds.getHeight());
            width = juce::jlimit (1.0f, side, bounds.getWidth() * scale);
            height = juce::jlimit (1.0f, side, bounds.getHeight() * scale);
        }
        juce::Image canvas (juce::Image::ARGB, (int) std::ceil (width), (int) std::ceil (height), true, juce::SoftwareImageType());
        juce::Graphics g (canvas);
        drawable->drawWithin (g, canvas.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return {};
    }
}

bool PictureTrial::IsChild() noexcept
{
    return inTrialChild;
}

void PictureTrial::SetChildHook (std::function<void (const juce::MemoryBlock&)> hook)
{
    TrialChildHook() = std::move (hook);
}

int PictureTrial::RunChild (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    inTrialChild = true;
    // The child ends with the program that started it.
    const auto parent = argc > 2 ? (pid_t) std::atol (argv[2]) : (pid_t) 0;
    ::prctl (PR_SET_PDEATHSIG, SIGKILL);
    if (parent <= 0 || ::getppid() != parent)
        ::_exit (2);
    ::signal (SIGPIPE, SIG_IGN);

    // Every request is read before any is opened.
    std::vector<std::pair<Kind, juce::MemoryBlock>> requests;
    for (;;)
    {
        juce::String header;
        if (! ReadHeaderLine (header))
            ::_exit (2);
        if (header == "E")
            break;
        const auto size = header.fromFirstOccurrenceOf (" ", false, false).getLargeIntValue();
        if ((! header.startsWith ("P ") && ! header.startsWith ("D ")) || size < 0 || size > ImageDecodeCheck::maximumFileBytes)
            ::_exit (2);
        juce::MemoryBlock bytes ((size_t) size);
        if (size > 0 && ! ReadExactly (bytes.getData(), (size_t) size))
            ::_exit (2);
        requests.emplace_back (header[0] == 'P' ? Kind::picture : Kind::drawing, std::move (bytes));
    }

    InstallLimits();
    // The framework's message manager, which the drawings' components
    // expect; no display is opened.
    juce::ScopedJuceInitialiser_GUI framework;
    for (size_t i = 0; i < requests.size(); ++i)
    {
        trialIndex = (sig_atomic_t) i;
        WriteIndexLine ("begin", (long) i, -1);
        if (auto& hook = TrialChildHook())
            hook (requests[i].second);
        const auto problem = OpenAndPaint (requests[i].first, requests[i].second);
        requests[i].second.reset();
        WriteLine ((problem.isEmpty() ? "pass " : "refuse ") + juce::String ((int) i)
                   + (problem.isEmpty() ? juce::String() : " " + problem.replaceCharacters ("\r\n", "  ")));
    }
    // Straight out: what the readers left behind is the system's to free.
    ::_exit (0);
}
