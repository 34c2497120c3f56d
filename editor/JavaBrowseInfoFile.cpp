#include "editor/JavaBrowseInfoFile.h"
#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "platform/ValueTreeReader.h"

namespace JavaBrowseInfoFile
{
namespace
{
    const juce::Identifier rootType ("java browse info");
    const juce::Identifier javaVersionKey ("java version");
    const juce::Identifier jniNameKey ("jniName");
    const juce::Identifier variablesType ("variables");
    const juce::Identifier methodsType ("methods");
    const juce::Identifier methodInfoType ("methodInfo");

    constexpr int fileBufferSize = 16384;
}

juce::File GetJavaBrowseInfoFile (const juce::String& javaVersionText)
{
    const auto name = javaVersionText.isEmpty()
                          ? juce::String ("javaBrowseInfo.obxd")
                          : juce::File::createLegalFileName ("javaBrowseInfo-" + javaVersionText + ".obxd");
    return PlatformFolders::ChildOf (PlatformFolders::GetUserApplicationDataFolder().getFullPathName(),
                                     juce::String (ProgramFolders::productFolderName) + "/" + name);
}

void SaveJavaBrowseInfo (CDebugComm& debugger, juce::ValueTree& tree)
{
    CAutoCriticalSection hold (&debugger.commLock, {}, 60000);
    LogLine ("Saving java browse info to tree: " + juce::String (debugger.libraryClassInfos.size()) + " classes");

    for (auto* record : debugger.libraryClassInfos)
    {
        // Only the Java library: the module's own classes change with every
        // build and are learned again in each session.
        if (record == nullptr || ! record->signature.startsWith ("Ljava"))
            continue;
        juce::ValueTree child { juce::Identifier (record->signature) };
        WriteClassRecordToTree (*record, child);
        tree.appendChild (child, nullptr);
    }
}

void WriteClassRecordToTree (const TClassDebugInfo& record, juce::ValueTree& tree)
{
    tree.setProperty (jniNameKey, record.signature, nullptr);

    juce::ValueTree variables (variablesType);
    for (auto* variable : record.memberVariables)
    {
        if (variable == nullptr)
            continue;
        juce::ValueTree child { juce::Identifier (variable->fieldName) };
        variable->WriteToValueTree (child);
        variables.appendChild (child, nullptr);
    }
    tree.appendChild (variables, nullptr);

    juce::ValueTree methods (methodsType);
    for (auto* method : record.methods)
    {
        if (method == nullptr)
            continue;
        juce::ValueTree child (methodInfoType);
        method->WriteToValueTree (child);
        methods.appendChild (child, nullptr);
    }
    tree.appendChild (methods, nullptr);
}

void ReadClassRecordFromTree (TClassDebugInfo& record, const juce::ValueTree& tree)
{
    record.Clear();
    record.signature = tree.getProperty (jniNameKey).toString();

    for (const auto& child : tree.getChildWithName (variablesType))
    {
        auto variable = std::make_unique<CJavaVariable>();
        variable->ReadFromValueTree (child);
        record.memberVariables.add (variable.release());
    }
    for (const auto& child : tree.getChildWithName (methodsType))
    {
        auto method = std::make_unique<TMethodEntry>();
        method->ReadFromValueTree (child);
        record.methods.add (method.release());
    }
}

void LoadJavaBrowseInfo (CDebugComm& debugger, const juce::ValueTree& tree)
{
    const auto started = juce::Time::getMillisecondCounter();

    for (const auto& child : tree)
    {
        auto record = std::make_unique<TClassDebugInfo>();
        ReadClassRecordFromTree (*record, child);

        CAutoCriticalSection hold (&debugger.commLock, {}, 60000);
        bool present = false;
        for (auto* existing : debugger.libraryClassInfos)
            present = present || (existing != nullptr && existing->signature == record->signature);
        if (! present)
            debugger.libraryClassInfos.add (record.release());
    }

    debugger.bJavaBrowseInfoLoaded = true;
    LogLine ("LoadJavaBrowseInfo took " + juce::String (juce::Time::getMillisecondCounter() - started) + " ms for "
             + juce::String (tree.getNumChildren()) + " classes");
}

bool SaveJavaBrowseInfoFile (CDebugComm& debugger, const juce::File& file, const juce::String& javaVersionText)
{
    juce::ValueTree tree (rootType);
    SaveJavaBrowseInfo (debugger, tree);
    tree.setProperty (javaVersionKey, javaVersionText, nullptr);

    PlatformFolders::CreateProgramDataFolder (file.getParentDirectory());
    if (file.existsAsFile() && ! file.deleteFile())
        return false;

    juce::FileOutputStream out (file, fileBufferSize);
    if (! out.openedOk())
        return false;
    tree.writeToStream (out);
    out.flush();
    return out.getStatus().wasOk();
}

bool LoadJavaBrowseInfoFile (CDebugComm& debugger, const juce::File& file, const juce::String& javaVersionText)
{
    if (! file.existsAsFile())
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    const auto tree = ValueTreeReader::Read (in);
    if (! tree.hasType (rootType) || tree.getProperty (javaVersionKey).toString() != javaVersionText)
        return false;

    LoadJavaBrowseInfo (debugger, tree);
    return true;
}
}

CJavaBrowseInfoLoader::CJavaBrowseInfoLoader (CDebugComm& debuggerToFill, const juce::File& fileToRead,
                                              const juce::String& version, std::function<void (bool)> whenFinished)
    : juce::Thread ("Load Java Browse Info"),
      debugger (debuggerToFill), file (fileToRead), javaVersionText (version), onFinished (std::move (whenFinished))
{
}

CJavaBrowseInfoLoader::~CJavaBrowseInfoLoader()
{
    // The load cannot be cut short half-way through a record; it is quick.
    stopThread (-1);
}

void CJavaBrowseInfoLoader::Start()
{
    startThread();
}

bool CJavaBrowseInfoLoader::WaitUntilFinished (int timeoutMs)
{
    return waitForThreadToExit (timeoutMs);
}

void CJavaBrowseInfoLoader::run()
{
    const bool loaded = JavaBrowseInfoFile::LoadJavaBrowseInfoFile (debugger, file, javaVersionText);
    if (onFinished)
        onFinished (loaded);
}
