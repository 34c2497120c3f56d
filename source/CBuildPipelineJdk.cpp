// Finding the JDK's tools and learning their versions.

#include "source/CBuildPipeline.h"

#include "services/CGlobalsServer.h"
#include "services/TimeStampLogger.h"

#include <map>

namespace
{
    constexpr int jdkSearchDepth = 4;

    bool HoldsJdkTools (const juce::File& folder)
    {
        return folder.getChildFile ("javac").existsAsFile() && folder.getChildFile ("jar").existsAsFile();
    }

    juce::String SearchJdkBinFolder (const juce::File& folder, int depthLeft)
    {
        if (HoldsJdkTools (folder))
            return juce::File::addTrailingSeparator (folder.getFullPathName());
        if (depthLeft <= 0)
            return {};

        // Sorted, so that the same folder gives the same JDK on every machine;
        // linked folders are not entered, so a link cannot lead the search
        // round in circles or out of the chosen folder.
        auto children = folder.findChildFiles (juce::File::findDirectories, false, "*");
        children.sort();
        for (auto& child : children)
        {
            if (child.isSymbolicLink())
                continue;
            auto found = SearchJdkBinFolder (child, depthLeft - 1);
            if (found.isNotEmpty())
                return found;
        }
        return {};
    }

    juce::CriticalSection& JdkSearchLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    std::map<juce::String, juce::String>& RememberedJdkFolders()
    {
        static std::map<juce::String, juce::String> remembered;
        return remembered;
    }
}

juce::String CBuildPipeline::FindJdkBinFolder (const juce::String& folder)
{
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder) || ! juce::File (folder).isDirectory())
        return {};

    const juce::ScopedLock sl (JdkSearchLock());
    auto& remembered = RememberedJdkFolders();
    auto known = remembered.find (folder);
    // A remembered folder is kept while it still holds the tools.
    if (known != remembered.end() && known->second.isNotEmpty() && HoldsJdkTools (juce::File (known->second)))
        return known->second;

    auto found = SearchJdkBinFolder (juce::File (folder), jdkSearchDepth);
    remembered[folder] = found;
    return found;
}

juce::String CBuildPipeline::GetJdkBinFolder() const
{
    auto folder = server != nullptr ? server->GetJdkFolder() : juce::String();
    return FindJdkBinFolder (folder);
}

juce::String CBuildPipeline::GetJavaToolPath (const juce::String& tool) const
{
    auto binFolder = GetJdkBinFolder();
    return binFolder.isEmpty() ? tool : binFolder + tool;
}

void CBuildPipeline::ProbeJavaVersions()
{
    startTimer (100);
    for (auto tool : { "java", "jdb", "javac" })
    {
        auto path = GetJavaToolPath (tool);
        auto* probe = probeProcesses.add (new CToolProcess());
        bool running = probe->Start ({ path, "-version" });
        if (running && server != nullptr)
        {
            if (juce::String (tool) == "java")
                javaProbePending = true;
            else if (juce::String (tool) == "javac")
                javacProbePending = true;
        }
        LogLine ("Requested " + juce::String (tool) + " version via command <" + path + " -version>");
    }
}

void CBuildPipeline::CaptureVersion (const juce::String& line)
{
    if (server == nullptr)
        return;

    // Oracle's runtime says "java version", OpenJDK's "openjdk version".
    if (javaProbePending && (line.startsWith ("java version") || line.startsWith ("openjdk version")))
    {
        javaProbePending = false;
        auto version = line.fromFirstOccurrenceOf ("\"", false, false);
        if (version.containsChar ('"'))
            version = version.upToLastOccurrenceOf ("\"", false, false);
        if (version.isNotEmpty())
        {
            server->javaVersion = version;
            if (server->GetAutoComplete())
                host.StartBrowseInfoLoading();
        }
        return;
    }

    if (javacProbePending && line.startsWith ("javac"))
    {
        javacProbePending = false;
        auto version = line.fromFirstOccurrenceOf ("javac ", false, false);
        if (version.isNotEmpty())
            server->javacVersion = version;
    }
}
