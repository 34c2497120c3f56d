#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/CBasePane.h"
#include "services/CGlobalsClient.h"
#include "ui/panes/CPaneResizerBar.h"
#include "editor/CCodeEditor.h"
#include "editor/CodeEditorLine.h"
#include "designer/controls/CEditableControl.h"
#include "designer/module/CEditableModule.h"
#include "debugger/TDebugLocation.h"
#include "source/ApiCatalogue.h"
#include "source/CBuildPipeline.h"
#include "source/CFunctionsAndVariablesPane.h"
#include "source/CPaneDebugger.h"
#include "source/CSourceDebugSession.h"
#include "source/CSearchInterface.h"
#include "source/ModuleSourceSync.h"
#include "ui/lists/CIxoListbox.h"

#include <atomic>
#include <map>
#include <memory>

//==============================================================================
// The pane that holds the Java source of the module under design: the module
// source editor (tab 1, never closed while a project is open) and the tabs of
// the project's extra files, the outline and library tree beside them, the
// search bar, the completion list, the compile and jar processes and the
// parser. Its source sync keeps the module source in step with every change
// of the module and its controls; the pane answers the source services of the
// rest of the designer through its client overrides. Message thread unless a
// member says otherwise.
//
// The pane's work is spread over several files by subject: building, layout
// and the simple services (CSourcePane.cpp), and the files of the compile
// pipeline, extra-file tabs, outline, library tree, search and completion.
// Breakpoints and the debugger's events are the debug session's
// (CSourceDebugSession).
class CSourcePane : public CBasePane,
                    public CGlobalsClient,
                    public CEditableModule::Listener,
                    public ModuleSourceSync::Host,
                    public juce::ComboBox::Listener,
                    public CCodeEditor::Listener,
                    public juce::ActionListener,
                    public juce::ActionBroadcaster,
                    public CBuildPipeline::Host,
                    public CDebugComm::Listener,
                    public CFunctionsAndVariablesPane::Listener,
                    public CSearchInterface::Listener,
                    public CIxoListbox::Listener,
                    private CSourceDebugSession::Host
{
public:
    //==========================================================================
    // Code completion (CSourcePaneCompletion.cpp)

    bool IsAutoCompleteListVisible() override;
    CIxoListbox& GetCompletionList() noexcept { return completionList; }
    // A typed character (0: update without one) waits for the next
    // tokenisation of the component's visible lines.
    void OnCharacterTyped (COmbrixCodeEditorComponent* component, juce::juce_wchar character);
    void UpdateCompletionList();
    void HandleCompletionKey (const juce::KeyPress& key, COmbrixCodeEditorComponent* component);
    void InsertCompletion (const juce::String& text, COmbrixCodeEditorComponent* component);
    void OnCompletionRowClicked (CIxoListbox* list, int row);
    void CharacterTyped (COmbrixCodeEditorComponent* component) override;
    void EditorFocusLost (COmbrixCodeEditorComponent* component) override;
    void AutoCompleteKeyPressed (const juce::KeyPress& key, COmbrixCodeEditorComponent* component) override;
    void LinesRetokenized() override;
    void ListboxItemClicked (CIxoListbox* list, int row, const juce::MouseEvent& e) override;
    // The member names an SDK class's tables offer (with the component's for a control).
    juce::StringArray GetApiFunctionNames (const juce::String& className) const;

    //==========================================================================
    // Library tree and outline (CSourcePaneLibrary.cpp)

    CFunctionsAndVariablesPane* GetFunctionsAndVariablesPane() const noexcept { return functionsPane.get(); }
    const CApiTables& GetApiTables() const noexcept { return apiTables; }
    CValueTreeItem* GetLibraryRootItem() const;
    CValueTreeItem* GetControlsCategoryItem() const;
    CValueTreeItem* GetGuiHelpersCategoryItem() const;
    CValueTreeItem* GetAudioProcCategoryItem() const;
    CValueTreeItem* GetEnumsCategoryItem() const;
    CValueTreeItem* GetValuesCategoryItem() const;

    // The outline's fixed rows (13, or 14 for a module that can be bypassed).
    void BuildModuleFunctionsList();
    // The outline's refresh entry point, for the parser's hand-over on the
    // message thread: lists the author's classes, functions and variables of
    // the editor's browse info (for the module source, those from its user
    // section on); unless forced, nothing happens while the definitions are
    // the ones listed.
    void UpdateUserFunctionsList (CCodeEditor* editor, const TBrowseInfo& browseInfo, bool force);
    void AddBrowseItems (CJIxoTreeView& tree, const std::vector<TBrowseItem>& items, const juce::Uuid& parentId,
                         int firstLine);
    // Puts the caret on the first line of the chosen section or function body.
    void GoToModuleFunction (const juce::Uuid& itemId);
    void FunctionChosen (const juce::Uuid& itemId, bool chosen) override;
    // The outline follows the caret of the editor in front: the entry whose
    // section or body holds the caret line is selected, none when no entry
    // does. Selecting it this way moves no caret.
    void CaretLineChanged (CCodeEditor* editor) override;
    void HighlightOutlineAtCaret();
    // The outline entry that stands for the editor's line: a fixed row's user
    // section or function, else the innermost listed class or function whose
    // lines hold it, else (module source) the user area's row; null when none.
    // Of nested entries, those whose rows the outline shows are returned,
    // the innermost last.
    juce::Array<juce::Uuid> FindOutlineItemsAtLine (CCodeEditor* editor, int line) const;
    // The id of the outline's fixed row with that number (0 to 13).
    const juce::Uuid& GetModuleFunctionId (int rowNumber) const { return moduleFunctionIds[juce::jlimit (0, 13, rowNumber)]; }
    // A copy of the definitions the outline lists, taken under their lock.
    TBrowseInfo GetListedDefinitions() const;

    //==========================================================================
    // Search bar (CSourcePaneSearch.cpp)

    CSearchInterface& GetSearchBar() noexcept { return searchBar; }
    void FindInSource() override;
    void HideSearchBar (bool clearHits) override;
    juce::String GetSearchText() override;
    bool IsSearchBarVisible() override;
    void OnSearchClose() override;
    void OnSearchEscape() override;
    void OnSearchReturn (bool shift) override;
    void OnSearchPrevious() override;
    void OnSearchNext() override;
    void OnSearchTextCleared() override;
    void OnSearchTextChanged (const juce::String& text) override;

    // What the pane tells the controller; called last registered first.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void CompileStarting() {}
        virtual void BuildFinished (bool success, const juce::String& jarPath) { juce::ignoreUnused (success, jarPath); }
        virtual void CompilerOutput (const juce::String& text) { juce::ignoreUnused (text); }
        virtual void BreakpointHit (const TDebugLocation& location) { juce::ignoreUnused (location); }
        virtual void StepCompleted (const TDebugLocation& location) { juce::ignoreUnused (location); }
        virtual void ExecutionPaused() {}
        virtual void ExecutionResumed() {}
        virtual void CallStackUpdated (const juce::uint8* threadId) { juce::ignoreUnused (threadId); }
    };

    explicit CSourcePane (CGlobalsServer* server);
    ~CSourcePane() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);
    const juce::Array<Listener*>& GetSourcePaneListeners() const noexcept { return paneListeners; }

    //==========================================================================
    // Tabs
    CCodeEditor* GetModuleSourceEditor() const;
    CCodeEditor* GetActiveEditor() const noexcept { return activeEditor; }
    const juce::OwnedArray<CCodeEditor>& GetEditorTabs() const noexcept { return editorTabs; }
    const juce::Uuid& GetModuleSourceId() const noexcept { return moduleSourceId; }
    juce::ComboBox& GetTabChooser() noexcept { return tabChooser; }

    // Follows the module's changes and those of its controls (through the
    // source sync); null stops. The controller detaches the pane before the
    // module goes.
    void AttachToModule (CEditableModule* module);
    // What keeps the module source in step with the module and its controls,
    // and owns the source-update lock.
    ModuleSourceSync& GetModuleSourceSync() noexcept { return sourceSync; }

    // Returns the pane to the one module source tab with freshly generated
    // text; running tools are ended and the parser stopped.
    void CloseProject();

    //==========================================================================
    // Keeping the module source in step with the module (the source sync,
    // CSourcePaneIndent.cpp)

    // A project was read into the module and its text into the editor: lets
    // the views take in the loaded source. The text keeps every character;
    // the tab settings stored with the project are not applied to it.
    void OnProjectLoaded();
    // The source sync's (see there).
    void OnControlCodeChanged (CEditableControl* control);
    void AddControlCode (CEditableControl* control);
    void RemoveControlCode (const juce::String& controlUUID);
    // The module is storing its extra files while saving; the tabs pause
    // watching their files until it is done.
    void ProjectFilesStoring();
    void ProjectFilesStored();

    // Re-indentation of the module source when a preference changes. mode 2:
    // read-only lines stay; 0: every line. Tab sizes outside 1 to 9 change
    // nothing.
    void IndentClassBody (bool usesTabs, int tabSize, int mode);
    void UnindentClassBody (bool usesTabs, int tabSize, int mode);
    void ConvertLeadingSpacesToTabs (int tabSize);
    void ConvertLeadingTabsToSpaces (int tabSize, int mode);
    void ChangeIndentWidth (int oldSize, int newSize, int mode);

    // Hooks of the parser and the outline, which follow the source's changes
    // (CSourcePaneParse.cpp).
    void RestartParseTimer();
    void ProjectLoadedIntoEditors();

    //==========================================================================
    // Component and pane overrides
    void paint (juce::Graphics& g) override;
    void resized() override;
    void BodyResized() override;
    void SaveState (juce::PropertiesFile& file, const juce::String& prefix) override;
    void LoadState (juce::PropertiesFile& file, const juce::String& prefix) override;
    // Collapsing the pane hides its editors, bar and outline column;
    // restoring it shows them again.
    void HidePaneContents();
    void ShowPaneContents();
    void OnCollapsed() override { HidePaneContents(); }
    void OnRestored() override { ShowPaneContents(); }

    //==========================================================================
    // Listener overrides
    void comboBoxChanged (juce::ComboBox* box) override;
    void actionListenerCallback (const juce::String& message) override;

    // The module's notices of saving (its source's notices go to the sync).
    void ExtraFilesStoring() override { ProjectFilesStoring(); }
    void ExtraFilesStored() override { ProjectFilesStored(); }

    // What the source sync asks of the pane.
    CCodeEditor* GetSyncedSourceEditor() override { return GetModuleSourceEditor(); }
    juce::String GetSyncedIndentUnit() override { return GetIndentString(); }
    bool IsSyncedClassBodyIndented() override;
    void SyncedSourceChanged() override { RestartParseTimer(); }
    bool IsSyncedModuleRendering() override;

    // The editors' notifications.
    void SourceTextChanged (CCodeEditor* editor) override;

    //==========================================================================
    // Services answered for the rest of the designer. The indentation for a
    // level, a control's source line and the source-update lock are the
    // source sync's.
    juce::String GetIndentString() override;
    juce::String GetIndentForLevel (int level) override;
    juce::String GetModuleSourceText() override;
    void ScrollCodeEditorTo (int line, int column, bool moveCaret) override;
    void WriteCodeEditorLineInfo (juce::ValueTree& tree) override;
    void SetSourceLineProperties (const juce::ValueTree& moduleCode) override;
    int FindSourceLineWithId (const juce::String& lineId) override;
    CCodeEditor* GetModuleCodeEditor() override;
    int GetControlSourceLine (CEditableControl* control, const juce::String& tag);
    void RestoreSourceFileBreakpoints (const juce::String& tabName, const juce::ValueTree& tree) override;
    juce::Font GetCodeEditorFont() override;
    bool GetCodeEditorUsesTabs() override;
    void SetCodeEditorUsesTabs (bool usesTabs, bool convert = true) override;
    int GetCodeEditorTabSize() override;
    void SetCodeEditorTabSize (int tabSize, bool convert = true) override;
    void SetCodeEditorIndentClass (bool indentClass, bool reformat = true) override;
    void SetCodeEditorTypeface (const juce::String& typefaceName) override;
    void SetCodeEditorFontHeight (float height) override;
    int GetNumSourceTabs() override;
    // The class name of the tab's editor; "" for an index out of range.
    juce::String GetSourceTabClassName (int tabIndex) override;
    // Whether a tab has that name.
    bool FindSourceTab (const juce::String& tabName) override;
    // Each tab's browse info as a child named by the tab's editor id (32
    // hexadecimal digits); the module source's child is marked "main module".
    void SaveBrowseInfoToTree (juce::ValueTree& tree) override;
    // Each child's browse info back into its tab (the module source for the
    // marked child); children whose tab has gone are skipped.
    void LoadBrowseInfoFromTree (const juce::ValueTree& tree) override;
    // The last compile was a debug one, so its classes carry local variable
    // tables.
    bool IsSourceCompiledWithDebugInfo() override;
    void AdjustSourceUpdateLock (bool release, const juce::String& reason) override;
    bool IsSourceUpdateLocked() override;
    int GetSourceUpdateLockCount() override;
    bool IsProjectLoaded() const noexcept { return bProjectLoaded; }

    //==========================================================================
    // Building (CSourcePaneBuild.cpp)

    // One build at a time; a request while a background build runs is
    // queued, one while a foreground build runs is dropped.
    void QueueCompile (bool debug, bool background);
    // The JDK version probes, once when the designer starts.
    void ProbeJavaVersions();
    CBuildPipeline& GetBuildPipeline();
    juce::String GetModuleJarPath() override;
    juce::String GetCompileSourceFile();
    // Deletes the module's compile folder once the module file holds what was
    // built there; nothing while the next build is being prepared in it. What
    // the built classes say of their lines is kept, for the breakpoints of
    // anonymous classes.
    void DeleteCompileFolder();
    // What the classes of the last build say of their lines: read from the
    // compile folder while it holds them, else as kept when it went.
    juce::Array<TClassFileLines> GetBuiltClassLines() override;
    // The clicked output row, or one of the two rows above it, names a
    // compiled file and a line: its tab is shown with the caret on that line.
    void GoToMessageLocation (int row, const juce::Uuid& rowId, const juce::String& rowText);
    // Brings a tab's editor to the front and makes it the active editor.
    void SelectSourceTab (CCodeEditor* editor, bool grabFocus);

    //==========================================================================
    // Extra-file tabs (CSourcePaneExtraFiles.cpp): one tab per extra Java file
    // of the project, after the module source, sorted by file name.
    void AddExtraFileTabs (const juce::ValueTree& extraJavaFiles) override;
    void UpdateExtraFileTabs (const juce::ValueTree& oldList, const juce::ValueTree& newList) override;
    void OpenExtraFileTab (const juce::ValueTree& record) override;
    void RemoveExtraFileTab (const juce::ValueTree& record) override;
    // The text of the tab; "" when there is none.
    juce::String GetExtraFileText (const juce::Uuid& extraFileId) override;
    // True only for a tab whose text differs from the text it was opened with.
    bool IsExtraFileTabEdited (const juce::Uuid& extraFileId) override;
    // Stores each tab's breakpoints in its record ("line number", "line text").
    void SetExtraFileBreakpoints (juce::ValueTree& extraJavaFiles) override;
    CCodeEditor* FindEditorByUuid (const juce::Uuid& id) const;
    void RebuildTabChooser();

    //==========================================================================
    // Breakpoints and debugging: kept by the debug session (CSourceDebugSession),
    // the one keeper of the stop location.

    // A toggle in any tab: the project is modified; while debugging the
    // debugger gets an add or a remove request for the line.
    void OnBreakpointToggled (int line, bool isSet, CCodeEditor* editor) override { debugSession.OnBreakpointToggled (line, isSet, editor); }
    // Every set breakpoint of every tab, in tab and line order, then the
    // module class's constructor breakpoint.
    void SendEditorBreakpoints() { debugSession.SendEditorBreakpoints(); }
    void SendBreakpointsAndWait (std::function<void()> whenAnswered) { debugSession.SendBreakpointsAndWait (std::move (whenAnswered)); }
    void ClearDebuggerBreakpoints() { debugSession.ClearDebuggerBreakpoints(); }
    void OnDebuggingStarting (bool fromBackgroundBuild) override { debugSession.OnDebuggingStarting (fromBackgroundBuild); }
    void OnDebuggingStopped() override { debugSession.OnDebuggingStopped(); }
    bool IsPaneDebugging() const noexcept { return debugSession.IsDebugging(); }
    // The main window's debug commands 6000 to 6006.
    void HandleDebugCommand (int commandId) { debugSession.HandleDebugCommand (commandId); }
    // Tests put a recorder in place of the designer's connection (not owned).
    void SetPaneDebugger (CPaneDebugger* debugger) noexcept { debugSession.SetPaneDebugger (debugger); }

    // The debugger's events, on its thread. A stop is kept and posted to the
    // message thread, which shows it; the constructor breakpoint's stop only
    // records the module instance and runs on.
    void OnBreakpointHit (const TDebugLocation& location, const juce::Uuid& breakpointID) override { debugSession.OnBreakpointHit (location, breakpointID); }
    void OnStepCompleted (const TDebugLocation& location) override { debugSession.OnStepCompleted (location); }
    void OnExecutionResumed() override { debugSession.OnExecutionResumed(); }
    void OnExecutionPaused() override { debugSession.OnExecutionPaused(); }
    void OnCallStackReceived (const TJdwpID& threadID) override { debugSession.OnCallStackReceived (threadID); }
    bool IsExecutionStopped() const noexcept { return debugSession.IsExecutionStopped(); }
    // Any thread: where the program last stopped (CSourceDebugSession::GetStopLocation).
    TDebugLocation GetStopLocation() const { return debugSession.GetStopLocation(); }
    // Marks the stop's line in the tab of its class (an inner class in its
    // outer class's tab), brings that tab forward and scrolls to the line.
    void OnDebuggerExecutionStopped (const TDebugLocation& location) { debugSession.OnDebuggerExecutionStopped (location); }
    // Fills the module source's browse info from the debugger's record of
    // its class; a session the pane started for that alone then ends.
    void OnDebuggerBrowseInfoUpdated() { debugSession.OnDebuggerBrowseInfoUpdated(); }
    // Set when the pane starts a session only to learn the module's classes.
    void SetDebuggerLaunchedByPane (bool launched) noexcept { debugSession.SetDebuggerLaunchedByPane (launched); }
    bool IsDebuggerLaunchedByPane() const noexcept { return debugSession.IsDebuggerLaunchedByPane(); }
    // Debugging a session that the pane started itself.
    bool IsDebuggerLaunched() override { return debugSession.IsDebugging() && debugSession.IsDebuggerLaunchedByPane(); }
    // After a background build: a session of the pane's own, started on a
    // launcher thread, that only collects the module's class information and
    // ends once it has arrived. Nothing for false.
    void LaunchDebugger (bool start) override { debugSession.LaunchDebugger (start); }

    //==========================================================================
    // Parsing (CSourcePaneParse.cpp): the definitions of the editor the author
    // works in, parsed on the "parser" thread a second after the typing stops.

    // Parses a copy of the editor's text on the parser thread. A parse still
    // running is told to give way and the thread takes the new copy next:
    // the message thread never waits for it.
    void RequestParse (CCodeEditor* editor);
    // Parses at once on the calling (message) thread; true when the
    // definitions differ from the listed ones.
    bool ParseSource (CCodeEditor* editor);
    // Changed definitions refresh the outline; then, with auto-complete on,
    // a debug build in the background gives the editor class information.
    // `mayCompile` false for the parse of a project just opened, which stands
    // in for the one the open made while it was loading.
    void OnParseComplete (bool changed, bool mayCompile = true);
    // Asks the parser to end and waits up to timeoutMs; false when it still runs.
    bool StopParser (int timeoutMs);
    // Asks the parser to end and waits up to timeoutMs until its parse has
    // let go of the pane and its editors (a close, a tab that goes); false
    // when it still holds them. What the thread then frees of its own is
    // not waited for: a close at 20,000 controls would wait some 150 ms.
    bool StopParserReading (int timeoutMs);
    bool IsParserRunning() const;
    // The definitions the outline lists now.
    void SetListedDefinitions (const TBrowseInfo& definitions);
    // Parses the editor when it never was and, when forced or when its
    // definitions differ from the listed ones, lists them in the outline.
    void RefreshBrowseInfo (CCodeEditor* editor, bool force);
    // The module source parsed again and its outline listed again, when it is
    // the editor the pane shows.
    void RefreshModuleOutline();
    // The library's browse info has been read: the module source is parsed
    // again and its definitions listed.
    void OnLibraryBrowseInfoLoaded();
    // Lists the parsed definitions in the outline when their editor is the
    // one in front and they are one class.
    void RefreshOutlineFromSnapshot();
    // Empties the outline and lists it again for the editor: the fixed rows
    // for the module source, then the definitions.
    void RelistOutline (CCodeEditor* editor, const TBrowseInfo& definitions);

    // The pipeline's questions and notices.
    juce::String GetBuildSourceText() override;
    juce::Array<TExtraSource> GetBuildExtraSources() override;
    bool HasEditorTabs() override;
    void StartDebuggingFromLauncher() override;
    void BuildCompileStarting() override;
    void BuildFinished (bool success, const juce::String& jarPath) override;
    void BuildOutput (const juce::String& text) override;
    // The Java version is known: the library's browse info loads in the
    // background, unless a load is running already.
    void StartBrowseInfoLoading() override;
    bool IsBrowseInfoLoading() const;

private:
    void CallPaneListeners (const std::function<void (Listener&)>& call);
    CEditableModule* GetFollowedModule() const;
    bool FindClassBody (int& first, int& last) const;
    void ReindentLines (int first, int last, bool skipReadOnly,
                        const std::function<juce::String (const juce::String&)>& change);

    //==========================================================================
    // Tabs and layout
    CCodeEditor* activeEditor = nullptr;      // one of the tabs, not owned
    juce::OwnedArray<CCodeEditor> editorTabs; // the module source first
    juce::ComboBox tabChooser { "File Chooser Combo Box" };

    // Search bar, outline and library tree: built with the search and the
    // reference tree, laid out in the column's item 0 and above the editors.
    void BuildLibraryAndOutline();
    void SearchAllTabs (const juce::String& text);
    void ShowActiveCaretFromLineStart();
    std::unique_ptr<CFunctionsAndVariablesPane> functionsPane;
    CApiTables apiTables;
    CSearchInterface searchBar;
    juce::Uuid moduleFunctionIds[14];
    // Set while the outline's selection follows the caret.
    bool bFollowingCaret = false;
    // The caret moves with every line the generator writes into the shown
    // editor; the outline, whose look-up walks the whole source, follows it
    // once those moves have settled rather than at each of them.
    class CCaretOutlineFollower : public juce::AsyncUpdater
    {
    public:
        explicit CCaretOutlineFollower (CSourcePane& owner) : pane (owner) {}
        ~CCaretOutlineFollower() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { pane.HighlightOutlineAtCaret(); }

    private:
        CSourcePane& pane;
    };
    CCaretOutlineFollower caretOutlineFollower { *this };
    // The definitions the outline lists; the parser reads them under the lock.
    TBrowseInfo listedDefinitions;
    juce::CriticalSection listedDefinitionsLock;

    // Completion list: shown on top of the window, over the editor.
    bool IsCompletionEnabled();
    void HideCompletionList();
    void PlaceCompletionList (COmbrixCodeEditorComponent& component, int rowCount);
    CIxoListbox completionList { "completion" };
    bool bMemberCompletion = false;
    bool bCharacterPending = false;
    juce::juce_wchar typedCharacter = 0;
    COmbrixCodeEditorComponent* typingComponent = nullptr; // not owned
    int dismissedLine = -1;
    int dismissedColumn = -1;

    juce::StretchableLayoutManager columnLayout;
    std::unique_ptr<CResizerBar> resizerBar;
    // Item 0's component (the outline and library pane) when it exists.
    juce::Component* functionsArea = nullptr;
    int searchBarMinimumWidth = 200;

    // Compile and jar processes, the compile state and the process output
    // buffer: kept by the compile pipeline.

    juce::Array<Listener*> paneListeners;

    juce::Uuid moduleSourceId;
    int nextTabNumber = 1;

    // Parsed definitions and the parse lock: kept by the parser.

    bool bEditorsUseTabs = false;
    bool bIndentClass = false;
    bool bProjectLoaded = false;

    // Completion list and browse-info loading thread: kept with completion.

    // Keeps the module source in step with the module the pane follows (the
    // one module the pane follows is the sync's); it listens to its controls,
    // also to those it holds for undo.
    ModuleSourceSync sourceSync { *this };

    class CParserThread;
    class CParseTimer;
    class CLoadBrowseInfoThread;
    std::unique_ptr<CLoadBrowseInfoThread> browseInfoLoader;
    // Runs the parses handed over, one after the other, on the parser
    // thread; the thread ends when none is waiting.
    void RunParses (CParserThread& thread);
    // False when the parse gave way or had nothing to read; true when its
    // result was posted to the message thread.
    bool RunParse (CParserThread& thread, std::unique_ptr<juce::String> text, CCodeEditor* editor, bool opened,
                   int generation);
    // Hands a copy of the editor's text to the parser thread (message thread).
    void HandTextToParser (CCodeEditor* editor, std::unique_ptr<juce::String> text, bool opened);
    std::unique_ptr<CParserThread> parserThread;
    std::unique_ptr<CParseTimer> parseTimer;
    juce::CriticalSection parseLock;
    juce::Component::SafePointer<CCodeEditor> editorToParse, parsedEditor;
    // The copy of an editor's text waiting for the parser thread, taken on
    // the message thread, so that the thread never reads a document the
    // author is editing (under parseLock, as are the two flags after it).
    std::unique_ptr<juce::String> textToParse;
    bool bTextToParseIsOpened = false;
    // True from the start of the parser thread's run until it ends it.
    bool bParserBusy = false;
    // Set when a newer copy waits: the running parse gives way to it.
    std::atomic<bool> parseSuperseded { false };
    // Counts the projects closed: a parse's result that reaches the message
    // thread after its project was closed is dropped.
    std::atomic<int> parseGeneration { 0 };
    // True while a parse reads the pane or its editors (set under parseLock
    // when the parser takes a copy); cleared, and the event signalled, once
    // it has let go of them.
    std::atomic<bool> bParseHoldsPane { false };
    juce::WaitableEvent parseLetGo;
    TBrowseInfo definitionsSnapshot;
    bool bForceParse = false;

    // What the debug session asks of the pane (CSourcePane.cpp).
    const juce::OwnedArray<CCodeEditor>& GetDebuggedTabs() const override { return editorTabs; }
    void ShowDebuggedTab (CCodeEditor& editor) override;
    void RepaintPane() override;
    void PostPaneMessage (const juce::String& message) override;
    void RunOnMessageThread (std::function<void()> work) override;
    void ReportBreakpointHit (const TDebugLocation& location) override;
    void ReportStepCompleted (const TDebugLocation& location) override;
    void ReportExecutionPaused() override;
    void ReportExecutionResumed() override;
    void ReportCallStack (const TJdwpID& threadID) override;
    void ListDefinitions (const TBrowseInfo& definitions) override;
    void LaunchDebuggerThread() override;

    // Breakpoints, debug commands, the debugger's events and the stop
    // location. Its debugger's events reach the pane, which hands them on.
    CSourceDebugSession debugSession;

    bool CreateExtraFileTab (const juce::ValueTree& record);
    void RemoveTabOf (const juce::Uuid& id);
    // The text each extra-file tab was opened with, by the tab's id.
    std::map<juce::String, juce::String> extraTabOpenedText;

    // Last, so that it goes first: its threads may still ask the pane.
    std::unique_ptr<CBuildPipeline> buildPipeline;
    // What the classes of the last build packed into a module file said of
    // their lines: the compile folder goes once they are in the module file.
    juce::Array<TClassFileLines> builtClassLines;
    // The line tables of the classes in the compile folder; none when the
    // build has no folder of its own.
    juce::Array<TClassFileLines> ReadCompiledClassLines();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSourcePane)
};
