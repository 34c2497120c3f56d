#pragma once

#include "debugger/CDebugComm.h"

// The library browse-info file: what the debugger learned about the Java
// library's classes (JNI signature, fields, methods with line tables and
// locals), kept from one run of the designer to the next so that tooltips and
// auto-complete know library members before the debugger has fetched them.
//
// The file is one binary ValueTree of type "java browse info" with the
// property "java version" and one child per class record, typed with the
// class's JNI signature. It is read with the bounded reader: a damaged or
// truncated file is refused whole.
namespace JavaBrowseInfoFile
{
    // "javaBrowseInfo-" + version + ".obxd" (made a legal file name), or
    // "javaBrowseInfo.obxd" for an empty version, in the folder "Ombrix
    // Trellane" of the user's application-data folder.
    juce::File GetJavaBrowseInfoFile (const juce::String& javaVersionText);

    // Appends a child per present library record whose signature begins with
    // "Ljava" (so "javax" too); the module's own classes are not saved. Logs
    // the size of the library table. Takes the debugger's lock.
    void SaveJavaBrowseInfo (CDebugComm& debugger, juce::ValueTree& tree);

    // One class child: "jniName", then "variables" (a child per present
    // member variable, typed with its name) and "methods" (a "methodInfo"
    // child per method record), both written also when empty. Ids are not
    // written.
    void WriteClassRecordToTree (const TClassDebugInfo& record, juce::ValueTree& tree);

    // Clears the record and reads one class child into it: a missing
    // "jniName" gives an empty signature, a missing list an empty list. The
    // types of the list children do not matter.
    void ReadClassRecordFromTree (TClassDebugInfo& record, const juce::ValueTree& tree);

    // Appends the class children of a loaded tree to the library table, each
    // unless a record of the same signature is there already; sets the
    // library-loaded flag and logs the time taken and the number of children.
    // Takes the debugger's lock for each append.
    void LoadJavaBrowseInfo (CDebugComm& debugger, const juce::ValueTree& tree);

    // Writes the debugger's library records with the Java version to the
    // file, replacing an earlier file. False when it cannot be written.
    bool SaveJavaBrowseInfoFile (CDebugComm& debugger, const juce::File& file, const juce::String& javaVersionText);

    // Loads the file into the library table when it exists, is a file, reads
    // as a whole tree of the right type and was saved with the same Java
    // version; otherwise nothing is loaded and nothing is reported. True when
    // loaded.
    bool LoadJavaBrowseInfoFile (CDebugComm& debugger, const juce::File& file, const juce::String& javaVersionText);
}

// The background thread "Load Java Browse Info": loads the file into the
// debugger's library table, then calls `onFinished` on this thread with the
// answer of LoadJavaBrowseInfoFile. The debugger must outlive the thread; the
// destructor waits for it.
class CJavaBrowseInfoLoader : private juce::Thread
{
public:
    CJavaBrowseInfoLoader (CDebugComm& debugger, const juce::File& file, const juce::String& javaVersionText,
                           std::function<void (bool loaded)> onFinished);
    ~CJavaBrowseInfoLoader() override;

    void Start();
    // Waits up to the given time for the load to end; true when it has.
    bool WaitUntilFinished (int timeoutMs);

private:
    void run() override;

    CDebugComm& debugger;
    const juce::File file;
    const juce::String javaVersionText;
    std::function<void (bool)> onFinished;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CJavaBrowseInfoLoader)
};
