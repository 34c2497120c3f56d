/*
 * Lays out the outline area, the resizer bar and the editor tabs, and passes the larger jobs to
 * helpers: debugging to debugSession, following the module to sourceSync, building to
 * buildPipeline. The module source's editor is made in the constructor, is found by its editorId
 * and stays when a project closes, while the other tabs go. Other threads reach the pane through
 * action messages, sorted by their text in actionListenerCallback, or through work queued by
 * RunOnMessageThread. The parser reads the editors from its own threads, so it has to stop before
 * an editor is deleted.
 */
#include "source/CSourcePane.h"
#include "platform/TranslationTable.h"
#include "source/CSourcePaneParseThreads.h"

#include "designer/module/ModuleKeys.h"

#include "ui/helpers/ListenerCalls.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

namespace SourcePaneLayout
{
    constexpr int resizerWidth = 4;
    constexpr int chooserHeight = 24;
    constexpr int searchBarHeight = 24;
    // Despite the names, both keys hold a share between 0 and 1, not pixels; LoadState ignores
    // anything outside that range.
    constexpr const char* funcsAreaWidthKey = "source pane funcs area width";
    constexpr const char* libraryHeightKey = "source pane library height";
}

// debugSession gets the pane twice: as the Host it asks for tabs and reports to, and as the
// listener for the debugger's events.
CSourcePane::CSourcePane (CGlobalsServer* server)
    : CBasePane (250, 300, "source code"),
      CGlobalsClient (server),
      debugSession (*this, server, this)
{
    SetTitle (Translate ("tab:code"));
    if (auto* lookAndFeel = GetDesignerLookAndFeel())
        setLookAndFeel (lookAndFeel);

    // The module source editor: tab 1, carrying the module source id.
    auto* editor = new CCodeEditor (server);
    GetBody().addAndMakeVisible (editor);
    editor->document.SetExternalUndoManager (GetUndoManager (false));
    // GetModuleSourceEditor looks for this id. Without it that method returns null, and the
    // services built on it quietly do nothing.
    editor->editorId = moduleSourceId;
    // The number is also the item id in tabChooser, where JUCE keeps 0 for "nothing selected", so
    // it must not be 0.
    editor->tabIndex = nextTabNumber++;
    editor->tabName = Translate ("module.source");
    // The array owns the editor. The module source has to stay its first entry:
    // RestoreSourceFileBreakpoints takes the first tab, and the debug session expects that order.
    editorTabs.add (editor);
    activeEditor = editor;
    editor->AddListener (this);

    // The editor area is never narrower than the search bar wants.
    searchBarMinimumWidth = searchBar.GetPreferredWidth();
    // Added hidden; resized sets room aside for the search bar only while it is visible.
    GetBody().addChildComponent (searchBar);
    searchBar.AddListener (this);
    completionList.AddListener (this);
    BuildLibraryAndOutline();

    // A negative size is a share of the whole width: the outline prefers 30 percent, so 300 of
    // 1000 pixels, but never takes less than 100.
    columnLayout.setItemLayout (0, 100, 5000, -0.3);
    columnLayout.setItemLayout (1, SourcePaneLayout::resizerWidth, SourcePaneLayout::resizerWidth,
                                SourcePaneLayout::resizerWidth);
    columnLayout.setItemLayout (2, searchBarMinimumWidth, 5000, -0.7);

    // The 1 is the bar's own place among the three layout items, so dragging it moves space
    // between items 0 and 2.
    resizerBar = std::make_unique<CResizerBar> (&columnLayout, 1, true);
    GetBody().addAndMakeVisible (resizerBar.get());

    GetBody().addChildComponent (tabChooser);
    tabChooser.addItem (editor->tabName, editor->tabIndex);
    tabChooser.setSelectedId (editor->tabIndex, juce::dontSendNotification);
    tabChooser.addListener (this);

    // The pane listens to itself: sendActionMessage may be called on another thread, and the
    // callback then arrives on the message thread.
    addActionListener (this);
    resized();

    // Room for the resizer, the search bar and the outline's minimum of 100. With a search bar of
    // 300 that makes 4 + 300 + 100 = 404.
    SetMinimumWidth (juce::jmax (GetMinimumWidth(),
                                 SourcePaneLayout::resizerWidth + searchBarMinimumWidth + 100));
}

CSourcePane::~CSourcePane()
{
    // A launcher thread that starts a session ends before the debugger it
    // waits for goes.
    buildPipeline.reset();
    // The debugger's events stop reaching the pane first.
    debugSession.ReleaseOwnDebugger();
    // The parser reads the editors: it ends before they go.
    StopParser (10000);
    browseInfoLoader.reset();
    // Takes the pane off the followed module's listener list, or the module would go on calling a
    // deleted pane.
    AttachToModule (nullptr);

    removeActionListener (this);
    tabChooser.removeListener (this);

    for (auto* editor : editorTabs)
        editor->RemoveListener (this);
    // This pointer leads into editorTabs, so it is cleared before the editors it could name are
    // deleted.
    activeEditor = nullptr;
    editorTabs.clear();

    resizerBar.reset();
    functionsArea = nullptr;
    functionsPane.reset();
    setLookAndFeel (nullptr);
}

void CSourcePane::AddListener (Listener* listener)
{
    // Null is ignored and a listener added twice is called once. A listener has to remove itself
    // before it is deleted.
    if (listener != nullptr)
        paneListeners.addIfNotAlreadyThere (listener);
}

void CSourcePane::RemoveListener (Listener* listener)
{
    paneListeners.removeFirstMatchingValue (listener);
}

// The lambdas passed in capture their arguments by reference, so every call must have finished
// when this returns. Nothing here moves to the message thread: a listener told of a debugger event
// has to expect the thread that reported it.
void CSourcePane::CallPaneListeners (const std::function<void (Listener&)>& call)
{
    CallListenersLastFirst (paneListeners, call);
}

//==============================================================================
CCodeEditor* CSourcePane::GetModuleSourceEditor() const
{
    for (auto* editor : editorTabs)
        if (editor->editorId == moduleSourceId)
            return editor;
    return nullptr;
}

// Brings the pane back to a single tab with freshly generated module source. The parser lets go of
// the editors before any tab is deleted, and activeEditor is set anew before it is used again
// here.
void CSourcePane::CloseProject()
{
    // A javac or jar of the closed project ends unwaited; its requests go
    // too, and so does what the controller waited for from that build: the
    // module file it was to render and the background mark, under which the
    // output pane drops what it is sent.
    if (buildPipeline != nullptr && buildPipeline->StopBuildTools())
        if (auto* server = GetGlobalsServer())
        {
            server->SetCompilePending (false);
            server->StartBackgroundBuild (false);
        }
    // The running parse lets go of the editors; what it made is freed on
    // its thread meanwhile.
    StopParserReading (10000);
    // A parse of the closed project's text may still be on its way.
    ++parseGeneration;
    // Every tab but the module source goes.
    for (int i = editorTabs.size(); --i >= 0;)
    {
        // Counting down keeps the indexes still to be visited valid: removing tab 2 leaves tabs 0
        // and 1 where they were.
        auto* editor = editorTabs.getUnchecked (i);
        if (editor->editorId != moduleSourceId)
        {
            editor->RemoveListener (this);
            // Removing the entry also deletes the editor, which is why the pane stops listening to
            // it first.
            editorTabs.remove (i);
        }
    }

    // The closed project's definitions are no longer listed: the next parse
    // lists the new source's even where they are the same.
    {
        // The snapshot is guarded by parseLock; the lock is held only for the reset and is free
        // again before the outline is changed.
        const juce::ScopedLock sl (parseLock);
        definitionsSnapshot = {};
    }
    SetListedDefinitions ({});

    activeEditor = GetModuleSourceEditor();
    // The chooser is rebuilt without notifications, so comboBoxChanged does not select tabs
    // halfway through.
    tabChooser.clear (juce::dontSendNotification);
    if (activeEditor != nullptr)
    {
        // It may have been behind an extra file's tab.
        activeEditor->setVisible (true);
        activeEditor->toFront (false);
        // The old text goes first, so that the generated source starts from an empty document.
        activeEditor->ReplaceAllText ({}, false);
        GenerateModuleSource (activeEditor, false);
        // A combo box item needs a text and an id other than 0; an editor lacking either is left
        // out of the list.
        if (activeEditor->tabName.isNotEmpty() && activeEditor->tabIndex != 0)
            tabChooser.addItem (activeEditor->tabName, activeEditor->tabIndex);
        tabChooser.setSelectedId (activeEditor->tabIndex, juce::dontSendNotification);
    }

    // With one tab left there is nothing to choose; the resized call below gives the chooser's
    // height back to the editor.
    tabChooser.setVisible (false);
    BuildModuleFunctionsList();
    bProjectLoaded = false;
    // Update locks left from the closed project must not hold back changes to the next one's
    // source.
    sourceSync.ResetSourceUpdateLock();
    resized();
}

//==============================================================================
void CSourcePane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff535353));
}

void CSourcePane::BodyResized()
{
    resized();
}

void CSourcePane::resized()
{
    CBasePane::resized();

    const int w = GetBody().getWidth();
    const int h = GetBody().getHeight();
    // The base class can ask for a layout before the constructor has made the resizer bar, and an
    // empty body has nothing to lay out.
    if (w <= 0 || h <= 0 || resizerBar == nullptr)
        return;

    // The null entry keeps the third column's space without placing anything in it; the editors
    // share that space and are placed by hand below.
    juce::Component* columns[] = { functionsArea, resizerBar.get(), nullptr };
    columnLayout.layOutComponents (columns, 3, 0, 0, w, h, false, true);

    // The editor area keeps at least the search bar's width.
    if (w - resizerBar->getWidth() - resizerBar->getX() < searchBarMinimumWidth)
    {
        // With a width of 500, a bar of 4 and a search bar of 300, a bar standing at 250 leaves
        // only 246, so it moves back to 196 and the outline is cut to match. When even that does
        // not fit, the bar goes to 0.
        const int x = juce::jmax (0, w - resizerBar->getWidth() - searchBarMinimumWidth);
        resizerBar->setTopLeftPosition (x, 0);
        if (functionsArea != nullptr)
            functionsArea->setSize (x, functionsArea->getHeight());
    }

    // Capping x at the body's width keeps areaWidth from going negative in a very narrow pane.
    const int x = juce::jmin (w, resizerBar->getRight());
    const int areaWidth = w - x;
    int y = 0;
    int areaHeight = h;

    // The tab chooser sits at the top of the editor area, the search bar
    // below it; the editors take what is left.
    if (tabChooser.isVisible())
    {
        tabChooser.setBounds (x + 32, 4, juce::jmin (areaWidth - 24, 300), SourcePaneLayout::chooserHeight);
        // The chooser takes 24 + 8 = 32 pixels, or whatever is left if that is less, so areaHeight
        // never drops below 0.
        y = juce::jmin (areaHeight, SourcePaneLayout::chooserHeight + 8);
        areaHeight -= y;
    }

    if (searchBar.isVisible())
    {
        if (! tabChooser.isVisible())
        {
            // The gap is needed only without the chooser, which brings its own spacing. At a
            // height of 400 the search bar alone sits at 6 and the editors get 362 from 38 on;
            // with both visible they get 336 from 64 on.
            const int gap = juce::jmin (areaHeight, 6);
            y += gap;
            areaHeight -= gap;
        }
        searchBar.setBounds (x, y, areaWidth, SourcePaneLayout::searchBarHeight);
        const int below = juce::jmin (areaHeight, SourcePaneLayout::searchBarHeight + 8);
        y += below;
        areaHeight -= below;
    }

    // Hidden tabs get the same bounds as the visible one, so switching tabs needs no new layout.
    for (auto* editor : editorTabs)
        editor->setBounds (x, y, areaWidth, areaHeight);
}

void CSourcePane::SaveState (juce::PropertiesFile& file, const juce::String& prefix)
{
    CBasePane::SaveState (file, prefix);

    auto* editor = GetModuleSourceEditor();
    // The resizer is left out of the sum, so the outline's and the editor's shares add up to 1, as
    // LoadState assumes: 300 beside 700 is stored as 0.3. While either has no width nothing is
    // written, the library share included, and earlier values stay.
    if (editor != nullptr && functionsArea != nullptr && editor->getWidth() > 0 && functionsArea->getWidth() > 0)
        file.setValue (SourcePaneLayout::funcsAreaWidthKey,
                       (double) functionsArea->getWidth() / (double) (functionsArea->getWidth() + editor->getWidth()));
    else
        return;

    if (functionsPane != nullptr)
        if (const double share = functionsPane->GetLibraryShare(); share > 0.0)
            file.setValue (SourcePaneLayout::libraryHeightKey, share);
}

void CSourcePane::LoadState (juce::PropertiesFile& file, const juce::String& prefix)
{
    CBasePane::LoadState (file, prefix);

    // A missing key reads as 0.0, which fails the range check and leaves the constructor's 30 to
    // 70 split.
    const double v = file.getDoubleValue (SourcePaneLayout::funcsAreaWidthKey, 0.0);
    if (v > 0.0 && v < 1.0)
    {
        columnLayout.setItemLayout (0, 100, 5000, -v);
        // The minimum here is 100, but the resized call that follows still holds the editor area
        // to the search bar's width where the pane allows it.
        columnLayout.setItemLayout (2, 100, 5000, -(1.0 - v));
        resized();
    }

    if (functionsPane != nullptr)
    {
        const double u = file.getDoubleValue (SourcePaneLayout::libraryHeightKey, 0.0);
        if (u > 0.0 && u < 1.0)
            functionsPane->SetLibraryShare (u);
    }
}

void CSourcePane::HidePaneContents()
{
    for (auto* editor : editorTabs)
        editor->setVisible (false);
    if (resizerBar != nullptr)
        resizerBar->setVisible (false);
    if (functionsArea != nullptr)
        functionsArea->setVisible (false);
}

void CSourcePane::ShowPaneContents()
{
    // Only the active tab comes back; showing them all would stack them, as they share the same
    // bounds.
    for (auto* editor : editorTabs)
        editor->setVisible (editor == activeEditor);
    if (resizerBar != nullptr)
        resizerBar->setVisible (true);
    if (functionsArea != nullptr)
        functionsArea->setVisible (true);
}

//==============================================================================
void CSourcePane::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &tabChooser)
        return;

    // The chosen tab comes to the front with the keyboard focus, and the
    // outline lists what it holds.
    const int number = tabChooser.getSelectedId();
    // An id that no tab carries, such as 0 for no selection, changes nothing.
    for (auto* editor : editorTabs)
        if (editor->tabIndex == number)
        {
            SelectSourceTab (editor, true);
            break;
        }
}

// Messages are matched by their exact text and unknown ones are ignored. The stop message carries
// no place: the location is read on delivery, so when two stops come close together both messages
// can show the later one. The parse messages differ in whether the definitions changed, which
// OnParseComplete gets as its argument.
void CSourcePane::actionListenerCallback (const juce::String& message)
{
    // Work of other threads, handed over as messages; the launcher threads'
    // own messages are the build pipeline's.
    if (message == "Repaint Me")
        repaint();
    else if (message == "debugger execution stopped")
        OnDebuggerExecutionStopped (GetStopLocation());
    else if (message == "source:parse complete")
        OnParseComplete (true);
    else if (message == "source:parse complete, no func/class def changes")
        OnParseComplete (false);
    else if (message == "browse info loaded")
        OnLibraryBrowseInfoLoaded();
    else if (message == "debugger browse info updated")
        OnDebuggerBrowseInfoUpdated();
}

//==============================================================================
// What the debug session asks of the pane

void CSourcePane::ShowDebuggedTab (CCodeEditor& editor)
{
    SelectSourceTab (&editor, false);
}

void CSourcePane::RepaintPane()
{
    repaint();
}

void CSourcePane::PostPaneMessage (const juce::String& message)
{
    sendActionMessage (message);
}

void CSourcePane::RunOnMessageThread (std::function<void()> work)
{
    juce::Component::SafePointer<CSourcePane> safePane (this);
    juce::MessageManager::callAsync ([safePane, work = std::move (work)]
    {
        // The check is made when the work is due, not when it is queued, so the work may use the
        // pane's members without a guard of its own.
        if (safePane != nullptr)
            work();
    });
}

void CSourcePane::ReportBreakpointHit (const TDebugLocation& location)
{
    CallPaneListeners ([&location] (Listener& l) { l.BreakpointHit (location); });
}

void CSourcePane::ReportStepCompleted (const TDebugLocation& location)
{
    CallPaneListeners ([&location] (Listener& l) { l.StepCompleted (location); });
}

void CSourcePane::ReportExecutionPaused()
{
    CallPaneListeners ([] (Listener& l) { l.ExecutionPaused(); });
}

void CSourcePane::ReportExecutionResumed()
{
    CallPaneListeners ([] (Listener& l) { l.ExecutionResumed(); });
}

void CSourcePane::ReportCallStack (const TJdwpID& threadID)
{
    // Listeners get a pointer to the bytes of the caller's own id, not a copy; one that needs the
    // id later has to copy it during the call.
    CallPaneListeners ([&threadID] (Listener& l) { l.CallStackUpdated (reinterpret_cast<const juce::uint8*> (&threadID)); });
}

void CSourcePane::ListDefinitions (const TBrowseInfo& definitions)
{
    SetListedDefinitions (definitions);
}

void CSourcePane::LaunchDebuggerThread()
{
    GetBuildPipeline().LaunchDebuggerThread();
}

juce::Array<TClassFileLines> CSourcePane::GetBuiltClassLines()
{
    // A build not yet packed into its module file still has its classes in
    // the compile folder.
    auto read = ReadCompiledClassLines();
    // The lines kept in builtClassLines answer only when the compile folder yields none.
    return read.isEmpty() ? builtClassLines : read;
}

void CSourcePane::StartDebuggingFromLauncher()
{
    OnDebuggingStarting (true);
}

//==============================================================================
// Services
juce::String CSourcePane::GetModuleSourceText()
{
    auto* editor = GetModuleSourceEditor();
    return editor != nullptr ? editor->document.getAllContent() : juce::String();
}

void CSourcePane::ScrollCodeEditorTo (int line, int column, bool moveCaret)
{
    if (auto* editor = GetModuleSourceEditor())
        editor->ScrollCodeEditorTo (line, column, moveCaret);
}

int CSourcePane::FindSourceLineWithId (const juce::String& lineId)
{
    auto* editor = GetModuleSourceEditor();
    // The answer is -1 when there is no module source editor.
    return editor != nullptr ? editor->FindLineWithProperty ("ID", lineId) : -1;
}

CCodeEditor* CSourcePane::GetModuleCodeEditor()
{
    return GetModuleSourceEditor();
}

void CSourcePane::WriteCodeEditorLineInfo (juce::ValueTree& tree)
{
    if (auto* editor = GetModuleSourceEditor())
        editor->WriteCodeEditorLineInfo (tree);
}

int CSourcePane::GetNumSourceTabs()
{
    return editorTabs.size();
}

juce::String CSourcePane::GetSourceTabClassName (int tabIndex)
{
    // The argument is a position in editorTabs counted from 0, not the editor's own tabIndex
    // number. A position out of range gives an empty name.
    auto* editor = juce::isPositiveAndBelow (tabIndex, editorTabs.size()) ? editorTabs[tabIndex] : nullptr;
    return editor != nullptr ? editor->className : juce::String();
}

bool CSourcePane::FindSourceTab (const juce::String& tabName)
{
    for (auto* editor : editorTabs)
        if (editor != nullptr && editor->tabName == tabName)
            return true;
    return false;
}

void CSourcePane::SaveBrowseInfoToTree (juce::ValueTree& tree)
{
    auto* moduleSource = GetModuleSourceEditor();
    for (auto* editor : editorTabs)
        if (auto* component = editor != nullptr ? editor->GetEditorComponent() : nullptr)
        {
            // The editor's id becomes the type name of its child tree, which is how
            // LoadBrowseInfoFromTree finds the tab again.
            juce::ValueTree child (editor->editorId.toString());
            component->GetBrowseInfoCopy().WriteToValueTree (child);
            // The mark lets the module source be found on loading whatever its id is then.
            if (editor == moduleSource)
                child.setProperty ("main module", "1", nullptr);
            tree.appendChild (child, nullptr);
        }
}

void CSourcePane::LoadBrowseInfoFromTree (const juce::ValueTree& tree)
{
    for (const auto& child : tree)
    {
        CCodeEditor* target = nullptr;
        // The mark takes precedence over the id. A child that matches no open tab is skipped.
        if (child.hasProperty ("main module"))
            target = GetModuleSourceEditor();
        else
            for (auto* editor : editorTabs)
                if (editor != nullptr && editor->editorId.toString() == child.getType().toString())
                    target = editor;

        if (auto* component = target != nullptr ? target->GetEditorComponent() : nullptr)
        {
            // The loading works on a copy, so the editor keeps its present info until the result
            // is installed in one step.
            auto info = component->GetBrowseInfoCopy();
            info.LoadFromValueTree (child);
            component->InstallBrowseInfo (info);
        }
    }
}

bool CSourcePane::IsSourceCompiledWithDebugInfo()
{
    // Without a build pipeline the answer is false.
    return buildPipeline != nullptr && buildPipeline->IsDebugBuild();
}

juce::Font CSourcePane::GetCodeEditorFont()
{
    if (activeEditor != nullptr && activeEditor->GetEditorComponent() != nullptr)
        return activeEditor->GetEditorComponent()->getFont();
    return {};
}

bool CSourcePane::GetCodeEditorUsesTabs()
{
    return bEditorsUseTabs;
}

int CSourcePane::GetCodeEditorTabSize()
{
    // Falls back to 3 when no tab is active.
    return activeEditor != nullptr ? activeEditor->GetCodeEditorTabSize() : 3;
}

void CSourcePane::SetCodeEditorTypeface (const juce::String& typefaceName)
{
    for (auto* editor : editorTabs)
        editor->SetFontName (typefaceName);
}

void CSourcePane::SetCodeEditorFontHeight (float height)
{
    for (auto* editor : editorTabs)
        editor->SetFontHeight (height);
}

//==============================================================================
// Following the module: the source sync keeps its source in step, the pane
// hears only the saving notices.

void CSourcePane::AttachToModule (CEditableModule* module)
{
    // This has to come before sourceSync takes the new module: afterwards GetModule no longer
    // names the old one, which would keep the pane as a listener.
    if (auto* followed = sourceSync.GetModule())
        followed->RemoveListener (this);
    sourceSync.AttachToModule (module);
    if (module != nullptr)
        module->AddListener (this);
}

CEditableModule* CSourcePane::GetFollowedModule() const
{
    // The module the controller answers is the one followed; a pane built
    // without a controller follows the module it was given.
    if (auto* server = GetGlobalsServer())
        if (auto* module = server->GetModule())
            return module;
    return sourceSync.GetModule();
}

void CSourcePane::OnControlCodeChanged (CEditableControl* control)      { sourceSync.OnControlCodeChanged (control); }
void CSourcePane::AddControlCode (CEditableControl* control)            { sourceSync.AddControlCode (control); }
void CSourcePane::RemoveControlCode (const juce::String& controlUUID)   { sourceSync.RemoveControlCode (controlUUID); }

// Each call has to be followed by ProjectFilesStored, since until then every tab's watching stays
// suspended and its timer stopped.
void CSourcePane::ProjectFilesStoring()
{
    // Saving writes the exported sources; the tabs must not take that as an
    // outside change.
    const auto now = juce::Time::currentTimeMillis();
    for (auto* editor : editorTabs)
    {
        editor->watchingSuspended = true;
        editor->stopTimer();
        editor->lastKnownModificationTime = now;
    }
}

void CSourcePane::ProjectFilesStored()
{
    const auto now = juce::Time::currentTimeMillis();
    for (auto* editor : editorTabs)
    {
        // The files were written after the first time stamp and so can be newer than it. Stamping
        // again before the timer restarts keeps the save from looking like an outside change.
        editor->lastKnownModificationTime = now;
        // Only a tab with a watched path that is not a folder is checked again, once a second.
        if (editor->watchedFile.isNotEmpty() && ! juce::File (editor->watchedFile).isDirectory())
            editor->startTimer (1000);
        editor->watchingSuspended = false;
    }
}

//==============================================================================
// Services

juce::String CSourcePane::GetIndentString()
{
    auto* editor = GetModuleSourceEditor();
    // A tab character is the answer unless the module source editor is known to insert spaces.
    if (editor == nullptr || editor->GetEditorComponent() == nullptr
        || ! editor->GetEditorComponent()->areSpacesInsertedForTabs())
        return "\t";
    // A tab size of 4 gives four spaces; a size of 0 or less gives an empty string.
    return juce::String::repeatedString (" ", juce::jmax (0, editor->GetCodeEditorTabSize()));
}

bool CSourcePane::IsSyncedModuleRendering()
{
    auto* server = GetGlobalsServer();
    return server != nullptr && server->isRenderingModule;
}

bool CSourcePane::IsSyncedClassBodyIndented()
{
    auto* server = GetGlobalsServer();
    // The server's setting wins; the pane's own flag counts only when there is no server.
    return server != nullptr ? server->GetCodeEditorIndentClass() : bIndentClass;
}

juce::String CSourcePane::GetIndentForLevel (int level)                              { return sourceSync.GetIndentForLevel (level); }
int CSourcePane::GetControlSourceLine (CEditableControl* control, const juce::String& tag) { return sourceSync.GetControlSourceLine (control, tag); }
void CSourcePane::AdjustSourceUpdateLock (bool release, const juce::String& reason)  { sourceSync.AdjustSourceUpdateLock (release, reason); }
bool CSourcePane::IsSourceUpdateLocked()                                             { return sourceSync.IsSourceUpdateLocked(); }
int CSourcePane::GetSourceUpdateLockCount()                                          { return sourceSync.GetSourceUpdateLockCount(); }

void CSourcePane::SetSourceLineProperties (const juce::ValueTree& moduleCode)
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr)
        return;

    // The text goes in first because the line properties belong to the lines of the new text.
    // Without stored properties the text stands alone.
    editor->ReplaceAllText (moduleCode[ModuleKeys::moduleSource].toString(), false);
    const auto lineInfo = moduleCode.getChildWithName (ModuleKeys::lineProperties);
    if (lineInfo.isValid())
        editor->GetDocument().ReadLineInfo (lineInfo);
}

void CSourcePane::RestoreSourceFileBreakpoints (const juce::String& tabName, const juce::ValueTree& tree)
{
    // The project file names the module source's tab so.
    static const juce::String mainSourceFileName ("main source file");
    // Relies on the module source being the first tab; any other name is ignored.
    if (! editorTabs.isEmpty() && tabName == mainSourceFileName)
        editorTabs.getFirst()->RestoreBreakpoints (tree);
}

void CSourcePane::SourceTextChanged (CCodeEditor* editor)
{
    // It does not matter which tab changed: edits in all of them share one parse timer.
    juce::ignoreUnused (editor);
    RestartParseTimer();
}
