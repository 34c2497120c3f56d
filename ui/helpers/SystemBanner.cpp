/*
 * Builds a short description of the machine and writes it to the log line by line. The processor
 * figures come from parsing the text of /proc/cpuinfo, the memory size from the kernel's sysinfo
 * call and the display data from the framework's desktop. Parsing is kept apart from reading, so
 * it works on any text handed to it.
 */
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
        // The kernel counts memory in units of mem_unit bytes, so both factors are widened to 64
        // bits before multiplying. 8589934592 bytes give 8192 + 1 = 8193. A failed call reports 0.
        auto bytes = (juce::uint64) info.totalram * (juce::uint64) info.mem_unit;
        return (juce::int64) (bytes / 1048576) + 1;
    }

    // The file is read once: the framework's own questions read it whole for
    // every key, and on a machine with many cores that was a good part of the
    // time before the window. The figures are those the framework gives.
    TCpuSummary ReadCpuSummary()
    {
        juce::FileInputStream stream (juce::File ("/proc/cpuinfo"));
        // Empty text still yields a usable summary: no names, 0 MHz, one logical and one physical
        // core.
        if (! stream.openedOk())
            return TCpuSummary::FromText ({});
        return TCpuSummary::FromText (stream.readEntireStreamAsString());
    }
}

TCpuSummary TCpuSummary::FromText (const juce::String& cpuInfoText)
{
    juce::String vendor, model, speed, processor, coresPerPackage, package;
    const std::pair<const char*, juce::String*> keys[] = {
        { "vendor_id", &vendor }, { "model name", &model }, { "cpu MHz", &speed },
        { "processor", &processor }, { "cpu cores", &coresPerPackage }, { "physical id", &package },
    };

    juce::StringArray lines;
    lines.addLines (cpuInfoText);
    // The text repeats its keys for each logical processor and later values overwrite earlier
    // ones, so the figures are those of the last block.
    for (const auto& line : lines)
    {
        const auto colon = line.indexOfChar (':');
        if (colon < 0)
            continue;
        const auto key = line.substring (0, colon).trim();
        for (const auto& [name, value] : keys)
            if (key.equalsIgnoreCase (name))
                *value = line.substring (colon + 1).trim();
    }

    TCpuSummary summary;
    // Where no vendor line exists the model stands in, and the banner then shows the model twice.
    summary.vendor = vendor.isNotEmpty() ? vendor : model;
    summary.model = model;
    summary.megahertz = juce::roundToInt (speed.getFloatValue());
    // Processors are numbered from 0, so a last number of 7 means 8 logical cores.
    summary.logicalCores = processor.getIntValue() + 1;
    // This takes package ids to count up from 0 and packages to have equal core counts: 4 cores
    // and a last id of 1 give 4 * 2 = 8. Without a core count the product is 0 and the logical
    // count is used.
    summary.physicalCores = coresPerPackage.getIntValue() * (package.getIntValue() + 1);
    if (summary.physicalCores <= 0)
        summary.physicalCores = summary.logicalCores;
    return summary;
}

juce::StringArray GetSystemInformationLines()
{
    const juce::String stars (juce::String::repeatedString ("*", 36));
    juce::StringArray lines;
    lines.add (stars);
    lines.add (juce::SystemStats::getOperatingSystemName() + ", 64-bit");

    const auto processor = ReadCpuSummary();
    juce::String cpu;
    cpu << processor.vendor << " " << processor.model << ", "
        << processor.megahertz << " mhz, "
        << processor.logicalCores << " logical cores, "
        << processor.physicalCores << " physical cores, "
        << PhysicalMemoryMegabytes() << " mb RAM";
    lines.add (cpu);
    lines.add ("Linux (Desktop)");

    int number = 0;
    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        juce::String line;
        // "%g" drops trailing zeros, so 96.0 prints as 96.
        line << "Display " << number++ << ": " << juce::String::formatted ("%g", display.dpi) << " dpi, "
             << display.totalArea.getWidth() << " x " << display.totalArea.getHeight();
        lines.add (line);
    }

    lines.add (stars);
    return lines;
}

void LogSystemInformation()
{
    // Leaving early spares reading the processor file and the displays when there is no logger to
    // write to.
    if (GetProcessLogger() == nullptr)
        return;
    for (auto& line : GetSystemInformationLines())
        LogLine (line);
}
