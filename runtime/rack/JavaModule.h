#pragma once

#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include <map>

// A rack module whose behaviour lives in an object of a Java class derived
// from the SDK's module class. The class comes from a module file; the
// module forwards key presses, dropped files, tooltip requests, randomise,
// reset, variation-list changes, value edits and state to the Java object,
// and gives back its share of the class when it goes. Message thread.
class JavaModule : public Module
{
public:
    JavaModule (OmbrixObjects* record, bool keepClassLoaded);
    // The number and name are accepted for the callers' sake and ignored.
    JavaModule (OmbrixObjects* record, int number, int height, const juce::String& name, bool keepClassLoaded);
    // A duplicate: a Java object of its own, with the other's control states.
    JavaModule (const JavaModule& other);
    ~JavaModule() override;

    // ---- Module file
    // Writes the module file: a temporary file beside the target replaces it
    // only when everything was written, so a failure leaves the old file.
    virtual bool SaveToTree (const juce::String& filePath, bool writeHeight);
    virtual juce::String GetCopyright() { return copyright; }
    virtual juce::String GetClassName (bool stripPackage);
    virtual int GetNumJarFiles() { return 0; }
    virtual bool GetJarFileData (int index, juce::ValueTree& tree, const juce::Identifier& property) { return false; }
    virtual juce::String GetModuleClassName() { return className; }
    // The module class as the class loader names it in the module file.
    virtual juce::String GetClassPath() { return GetModuleClassName(); }
    virtual void OnVariationListChanged();

    // Fills the module file's "code" with one entry per JAR image; an image
    // that cannot be had is logged and written without bytes. Always true.
    bool WriteCode (juce::ValueTree& code);
    bool SaveResourcesToTree (juce::ValueTree& resources);
    bool WriteModuleInfo (juce::ValueTree& info, bool writeHeight);

    bool LoadFromFile (const juce::String& filePath);
    // `source` names where the bytes come from in the log (the file's path).
    // A module file built into the program (`builtIn`) is the program's own:
    // its pictures and drawings are not tried apart before they are drawn.
    bool LoadFromStream (juce::InputStream& stream, const juce::String& source = "in memory", bool builtIn = false);
    bool LoadFromMemory (const void* data, size_t size, bool builtIn = false);
    bool LoadResourcesFromTree (const juce::ValueTree& resources);
    bool ReadModuleInfo (const juce::ValueTree& info);
    // A class archive that breaks ClassArchiveLimits refuses the module,
    // with a log line naming the source.
    bool LoadClasses (const juce::ValueTree& code, const juce::String& source = "in memory");
    // A rebuilt module: its classes are defined afresh in a class loader of
    // their own, beside running objects of the old definition.
    void SetLoadsClassesAfresh (bool afresh) noexcept { loadsClassesAfresh = afresh; }
    static int ReadModuleFileBuildNumber (const juce::String& filePath);
    static std::pair<int, int> ReadModuleFileSize (const juce::String& filePath);

    // ---- Java object
    bool CreateJavaObject (const juce::String& classPath, juce::uint32 moduleID);
    bool CallInitialize();
    bool IsJavaObjectReady() const noexcept { return javaObjectReady; }
    jobject GetJavaObject() const noexcept { return javaObject; }
    const ModuleClassRecord& GetClassRecord() const noexcept { return classRecord; }
    juce::String GetPackageName() override;

    // ---- Forwarding
    bool keyPressed (const juce::KeyPress& key) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    juce::String GetTooltipText (OmbrixComponent* control) override;
    void RandomizeControls() override;
    void ResetControls() override;
    void EditComponentValue (OmbrixComponent& control, double value, const juce::String& text) override;
    void CollectResources (juce::Array<OmbResource*>& out) override;
    void AddUsedResourceID (const juce::String& idText);
    void RemoveUsedResourceID (const juce::String& idText);
    bool SetCustomCursor (const juce::String& resourceName, int hotSpotX, int hotSpotY);
    void SetStandardCursor (int sdkCursor);
    // The module's file-drop callback, looked up by the native that
    // registers the file types.
    void SetFileDropMethod (jmethodID method) noexcept { onFileDroppedMethod = method; }

    // The special-key number Java receives for a key code (0: none).
    static int SpecialKeyNumber (int keyCode);
    // The cursor an SDK cursor number selects; false for unknown numbers.
    static bool StandardCursorFor (int sdkCursor, juce::MouseCursor::StandardCursorType& type);

    // ---- State, bypass and undo
    bool SavesState() override { return true; }
    void SaveState (juce::ValueTree& state) override;
    void RestoreState (juce::ValueTree& state) override;
    void SetStateInfo (Module* other, bool withUndo) override;
    void SetBypassed (bool shouldBeBypassed, bool withUndo) override;
    bool CanBeBypassed() override;
    void NotifyUndoRedo (jstring nodeName, double value, jobject object);

    juce::StringArray usedResourceIDs;
    int infoHeight = 0;
    int infoWidth = 0;
    int buildNumber = 0;

private:
    void CallStatus (bool variation, bool loading);
    // Calls a "()V" method of the class record when the object and method exist.
    void CallVoidJavaMethod (int method);

    juce::String className;
    bool javaObjectReady = false;
    bool keepClassLoaded = false;
    bool loadsClassesAfresh = false;
    jobject javaObject = nullptr;
    ModuleClassRecord classRecord;
    juce::String copyright;
    juce::Array<juce::Uuid> heldResourceIDs;
    jmethodID onFileDroppedMethod = nullptr;
    jmethodID notifyKeyPressMethod = nullptr;
    std::map<juce::String, juce::MouseCursor> customCursors;

    JavaModule& operator= (const JavaModule&) = delete;
};

// An undo step that the Java code of a module recorded: undo and redo call
// the module's OnUndoRedo with the first or the second value. The two
// objects and the name are global references that the step owns.
class JavaModuleUndo : public juce::UndoableAction
{
public:
    JavaModuleUndo (OmbrixObjects* record, double firstNumber, jobject firstObject, double secondNumber,
                    jobject secondObject, const juce::String& moduleIdText, jstring nodeName);
    ~JavaModuleUndo() override;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 40; }

private:
    void Notify (double number, jobject object);

    OmbrixObjects* record;
    double firstNumber;
    jobject firstObject;
    double secondNumber;
    jobject secondObject;
    juce::String moduleIdText;
    jstring nodeName;
    bool firstPerform = true;
};
