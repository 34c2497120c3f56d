#include "ui/helpers/SystemBanner.h"
#include "services/TimeStampLogger.h"
#include <sys/sysinfo.h>

namespace
{
    // Whole megabytes of physical memory, plus one (the figure the banner has
    // always shown).
    juce::int64 PhysicalMemoryMegabytes()
    {
        struct sysinfo info {};
        if (sysinfo (&info) != 0)
            return 0;
        auto bytes = (juce::uint64) info.totalram * (juce::uint64) info.mem_unit;
        return (juce::int64) (bytes / 1048576) + 1;
    }
}

juce::StringArray GetSystemInformationLines()
{
    const juce::String stars (juce::String::repeatedString ("*", 36));
    juce::StringArray lines;
    lines.add (stars);
    lines.add (juce::SystemStats::getOperatingSystemName() + ", 64-bit");

    juce::String cpu;
    cpu << juce::SystemStats::getCpuVendor() << " " << juce::SystemStats::getCpuModel() << ", "
        << juce::SystemStats::getCpuSpeedInMegahertz() << " mhz, "
        << juce::SystemStats::getNumCpus() << " logical cores, "
        << juce::SystemStats::getNumPhysicalCpus() << " physical cores, "
        << PhysicalMemoryMegabytes() << " mb RAM";
    lines.add (cpu);
    lines.add ("Linux (Desktop)");

    int number = 0;
    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        juce::String line;
        line << "Display " << number++ << ": " << juce::String::formatted ("%g", display.dpi) << " dpi, "
             << display.totalArea.getWidth() << " x " << display.totalArea.getHeight();
        lines.add (line);
    }

    lines.add (stars);
    return lines;
}

void LogSystemInformation()
{
    if (GetProcessLogger() == nullptr)
        return;
    for (auto& line : GetSystemInformationLines())
        LogLine (line);
}
