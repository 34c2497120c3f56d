/*
 * Finds the host's log folder, names a new log, thins out old ones and gathers the machine
 * description for the top of a log. Pruning and GetCreationTimeMs share one time source,
 * CreationTimeNs, which asks the kernel directly. Nothing is kept between calls, and the log
 * itself is opened and written by the caller.
 */
#include "prefs/HostLogFiles.h"
#include "platform/CompanyDataFolder.h"
#include "platform/PlatformFolders.h"
#include "web/client/ComputerName.h"
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
    // The framework writes a double such as 96.0; the banner shows 96.
    juce::String NumberText (double value)
    {
        // 96.0 becomes "96" and 1.25 stays "1.25".
        auto text = juce::String (value);
        return text.endsWith (".0") ? text.dropLastCharacters (2) : text;
    }

    const char* TrueFalse (bool b) { return b ? "true" : "false"; }
}

// OmbrixPrefs::DeleteLogsFolder reaches the same folder by joining "Ombrix" and "Logs" itself, so
// the two must change together.
juce::File HostLogFiles::GetLogsFolder()
{
    return PlatformFolders::ChildOf (GetCompanyDataFolder (false), "Ombrix/Logs");
}

namespace
{
    // The birth time where the file system keeps one, else the status-change
    // time, in nanoseconds (so files made in quick succession keep their order);
    // 0 when it cannot be read.
    juce::int64 CreationTimeNs (const juce::File& file)
    {
        struct statx info {};
        if (statx (AT_FDCWD, file.getFullPathName().toRawUTF8(), 0, STATX_BTIME | STATX_CTIME, &info) != 0)
            return 0;
        // The call can succeed without a birth time; stx_mask tells which fields were really
        // filled in.
        auto& t = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_ctime;
        return (juce::int64) t.tv_sec * 1000000000 + t.tv_nsec;
    }
}

juce::int64 HostLogFiles::GetCreationTimeMs (const juce::File& file)
{
    // The division drops the rest, so files made within one millisecond come out equal. Pruning
    // therefore compares nanoseconds.
    return CreationTimeNs (file) / 1000000;
}

// With 25 logs and keep at 19, the newest 19 stay and 6 are deleted. A file whose time is unknown
// counts as 0, sorts last and goes first.
int HostLogFiles::PruneOldLogs (const juce::File& folder, int keep)
{
    if (! folder.isDirectory())
        return 0;

    auto logs = folder.findChildFiles (juce::File::findFiles, false, "*.txt");
    if (logs.size() <= keep)
        return 0;

    std::vector<std::pair<juce::int64, juce::File>> byAge;
    for (auto& f : logs)
        byAge.emplace_back (CreationTimeNs (f), f);
    std::stable_sort (byAge.begin(), byAge.end(),
                      [] (const auto& a, const auto& b) { return a.first > b.first; });

    int deleted = 0;
    // The list runs from newest to oldest, so index keep is the first file too many.
    for (size_t i = (size_t) keep; i < byAge.size(); ++i)
        if (byAge[i].second.deleteFile())
            ++deleted;
    return deleted;
}

// The fields run from year to second, so names sort by local time. The ".txt" ending is what
// PruneOldLogs searches for; a log with another ending would not be counted or deleted.
juce::String HostLogFiles::GetLogFileName (juce::Time localTime)
{
    return "Log" + localTime.formatted ("%Y-%m-%d_%H-%M-%S") + ".txt";
}

juce::StringArray HostLogFiles::GetBannerLines()
{
    using juce::SystemStats;
    juce::StringArray lines;
    auto hostName = SystemStats::getComputerName();
    lines.add ("Ombrix Modular version = 2.9.2");
    // The "64 bits" here and the "Linux" below are fixed text, not measured.
    lines.add ("O/S = " + SystemStats::getOperatingSystemName() + " (64 bits)");
    lines.add ("Actual Computer Name = " + hostName);
    lines.add ("Clean Computer Name = " + GetCleanComputerName());
    lines.add ("Host Name = " + hostName);
    lines.add ("Display Language = " + SystemStats::getDisplayLanguage());
    lines.add ("Num CPUS = " + juce::String (SystemStats::getNumCpus())
               + " # Physical CPUS = " + juce::String (SystemStats::getNumPhysicalCpus()));
    lines.add ("CPU Speed = " + juce::String (SystemStats::getCpuSpeedInMegahertz()) + " MegaHz");
    lines.add ("RAM = " + juce::String (SystemStats::getMemorySizeInMegabytes()) + " MB");
    lines.add ("CPU Model = " + SystemStats::getCpuModel());
    lines.add ("CPU Vendor = " + SystemStats::getCpuVendor());

    juce::String features;
    features << "SSE: " << TrueFalse (SystemStats::hasSSE())
             << ", SSE2: " << TrueFalse (SystemStats::hasSSE2())
             << ", SSE3: " << TrueFalse (SystemStats::hasSSE3())
             << ", SSE41: " << TrueFalse (SystemStats::hasSSE41())
             << ", SSE42: " << TrueFalse (SystemStats::hasSSE42())
             << ", MMX: " << TrueFalse (SystemStats::hasMMX());
    lines.add (features);
    lines.add ("Build = Linux");

    // Displays are numbered from 0 in the order the framework lists them; the main one is marked
    // and need not be number 0.
    int number = 0;
    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        auto n = juce::String (number++);
        lines.add ("Display " + n + " DPI = " + NumberText (display.dpi) + " & scale = " + NumberText (display.scale));
        auto area = display.totalArea;
        lines.add ("Display " + n + "  Size = " + juce::String (area.getX()) + " " + juce::String (area.getY()) + " "
                   + juce::String (area.getWidth()) + " " + juce::String (area.getHeight())
                   + (display.isMain ? " (MAIN)" : ""));
    }
    return lines;
}
