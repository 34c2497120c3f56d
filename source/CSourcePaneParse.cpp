#include "source/CSourcePane.h"
#include "services/TimeStampLogger.h"
#include "source/CSourcePaneParseThreads.h"

#include <utility>

// Where the source's changes reach the parser and the outline. The parser
// follows the text a second after the typing stops; its result reaches the
// editor and the outline on the message thread.

namespace
{
    constexpr int parseDelayMs = 1000;
    constexpr int parserWaitMs = 10000;
}

void CSourcePane::RestartParseTimer()
{
    if (GetModuleSourceEditor() == nullptr || IsLoadingProject())
        return;
    if (parseTimer == nullptr)
        parseTimer = std::make_unique<CParseTimer> (*this);
    parseTimer->startTimer (parseDelayMs);
}

void CSourcePane::ProjectLoadedIntoEditors()
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr || editor->GetEditorComponent() == nullptr)
        return;

    // The text is copied here, where it is edited; cutting the copy into
    // tokens and reading them, all of a large module's parse, goes to the
    // parser thread, so that the opened window paints and answers meanwhile.
    // The outline follows then.
    bForceParse = true;
    HandTextToParser (editor, std::make_unique<juce::String> (editor->GetDocument().getAllContent()), true);
}

void CSourcePane::HandTextToParser (CCodeEditor* editor, std::unique_ptr<juce::String> text, bool opened)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (parserThread == nullptr)
        parserThread = std::make_unique<CParserThread> (*this);
    {
        const juce::ScopedLock sl (parseLock);
        // A newer copy replaces one still waiting; an opened project's parse
        // stays one when an edit's copy overtakes it, so that its outline
        // still comes without a background compile.
        bTextToParseIsOpened = opened || (textToParse != nullptr && bTextToParseIsOpened);
        textToParse = std::move (text);
        editorToParse = editor;
        // A thread asked to end takes no further copy: it is waited for and
        // started again below.
        if (bParserBusy && ! parserThread->threadShouldExit())
        {
            // The running thread takes the copy when its parse has given way.
            parseSuperseded = true;
            return;
        }
        bParserBusy = true;
    }
    // Not busy: the thread has ended its run or is returning from it.
    if (! parserThread->waitForThreadToExit (parserWaitMs))
    {
        LogLine ("A parse waits: the parser did not end within " + juce::String (parserWaitMs) + " ms");
        const juce::ScopedLock sl (parseLock);
        bParserBusy = false;
        return;
    }
    if (! parserThread->startThread())
    {
        const juce::ScopedLock sl (parseLock);
        bParserBusy = false;
    }
}

bool CSourcePane::IsParserRunning() const
{
    return parserThread != nullptr && parserThread->isThreadRunning();
}

bool CSourcePane::StopParser (int timeoutMs)
{
    if (parseTimer != nullptr)
        parseTimer->stopTimer();
    return parserThread == nullptr || parserThread->StopWithin (timeoutMs);
}

bool CSourcePane::StopParserReading (int timeoutMs)
{
    if (parseTimer != nullptr)
        parseTimer->stopTimer();
    if (parserThread == nullptr)
        return true;
    {
        // Under the lock a copy is taken with: the thread either took one
        // before (and holds the pane until it gives way) or takes none.
        const juce::ScopedLock sl (parseLock);
        parserThread->signalThreadShouldExit();
    }
    // The parse stops within moments when asked; the thread then frees its
    // token lines and tree (some 150 ms at 20,000 controls), which touches
    // nothing of the pane.
    const auto giveUp = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    while (parserThread->isThreadRunning() && bParseHoldsPane.load())
    {
        if (juce::Time::getMillisecondCounter() >= giveUp)
            return false;
        parseLetGo.wait (1);
    }
    return true;
}

void CSourcePane::SetListedDefinitions (const TBrowseInfo& definitions)
{
    const juce::ScopedLock sl (listedDefinitionsLock);
    listedDefinitions = definitions;
}

void CSourcePane::RequestParse (CCodeEditor* editor)
{
    if (editor == nullptr || editor->GetEditorComponent() == nullptr)
        return;
    HandTextToParser (editor, std::make_unique<juce::String> (editor->GetDocument().getAllContent()), false);
}

void CSourcePane::RunParses (CParserThread& thread)
{
    for (;;)
    {
        std::unique_ptr<juce::String> text;
        CCodeEditor* editor = nullptr;
        bool opened = false;
        int generation = 0;
        {
            const juce::ScopedLock sl (parseLock);
            if (textToParse == nullptr || thread.threadShouldExit())
            {
                bParserBusy = false;
                return;
            }
            text = std::move (textToParse);
            opened = std::exchange (bTextToParseIsOpened, false);
            // The pane waits for this thread before it deletes an editor, so
            // the editor named here stays alive while the parse runs.
            editor = editorToParse.getComponent();
            parseSuperseded = false;
            generation = parseGeneration.load();
            bParseHoldsPane = true;
        }
        // An opened project's parse that gave way to an edit's copy hands
        // its kind on: the outline of the opened project still comes
        // without a background compile.
        if (! RunParse (thread, std::move (text), editor, opened, generation) && opened)
        {
            const juce::ScopedLock sl (parseLock);
            if (textToParse != nullptr)
                bTextToParseIsOpened = true;
        }
    }
}

bool CSourcePane::RunParse (CParserThread& thread, std::unique_ptr<juce::String> text, CCodeEditor* editor, bool opened,
                            int generation)
{
    // A parse gives way between its steps when it is asked to end or when a
    // newer copy of the text waits for it.
    auto givesWay = [&thread, this] { return thread.threadShouldExit() || parseSuperseded.load(); };

    // What the parse makes is its own, the copy of the text cut into lines
    // included. The guard, made after it and so gone before it, tells a
    // waiting close that the parse has let go of the pane and its editors,
    // while the thread still frees what it made.
    COmbrixCodeDocument copy;
    juce::OwnedArray<CodeEditorLine> lines;
    TBrowseInfo tree;
    struct TLetGo
    {
        CSourcePane& pane;
        ~TLetGo()
        {
            pane.bParseHoldsPane = false;
            pane.parseLetGo.signal();
        }
    } letGo { *this };

    auto* component = editor != nullptr ? editor->GetEditorComponent() : nullptr;
    if (component == nullptr || text == nullptr || givesWay())
        return false;

    COmbrixCodeEditorComponent::TokenizeText (*text, lines, copy);
    text.reset();
    if (givesWay())
        return false;
    tree = component->ParseTokenLines (lines, GetDebugComm());
    if (givesWay())
        return false;

    const bool changed = ! TBrowseInfo::HasSameDefinitions (tree, GetListedDefinitions());

    // The new tree reaches the editor and the snapshot on the message thread,
    // and with it the token lines it was read from: the hover lookups walk
    // them beside the tree, and without them they read the lines of an
    // older text (or none), so no tooltip came over the code typed since.
    auto tokenLines = std::make_shared<juce::OwnedArray<CodeEditorLine>>();
    tokenLines->swapWith (lines);
    juce::Component::SafePointer<CSourcePane> safePane (this);
    juce::Component::SafePointer<CCodeEditor> safeEditor (editor);
    juce::MessageManager::callAsync ([safePane, safeEditor, tree, tokenLines, changed, opened, generation]
    {
        auto* pane = safePane.getComponent();
        auto* parsed = safeEditor.getComponent();
        if (pane == nullptr || parsed == nullptr || ! pane->editorTabs.contains (parsed)
            || pane->parseGeneration.load() != generation)
            return;
        if (auto* target = parsed->GetEditorComponent())
            target->InstallParsedSource (tree, *tokenLines);
        bool report = changed || pane->bForceParse;
        {
            const juce::ScopedLock sl (pane->parseLock);
            if (changed || opened)
            {
                pane->definitionsSnapshot = tree;
                pane->parsedEditor = parsed;
            }
        }
        pane->bForceParse = false;
        // An opened project's outline comes as the open's own parse did,
        // without the background compile of an edit.
        if (opened)
        {
            pane->OnParseComplete (true, false);
            return;
        }
        // The pane hears its own message and refreshes the outline then.
        pane->sendActionMessage (report ? "source:parse complete" : "source:parse complete, no func/class def changes");
    });
    return true;
}

bool CSourcePane::ParseSource (CCodeEditor* editor)
{
    auto* component = editor != nullptr ? editor->GetEditorComponent() : nullptr;
    if (component == nullptr)
        return false;
    auto tree = component->ParseBrowseInfo (GetDebugComm());
    component->InstallBrowseInfo (tree);

    const bool changed = ! TBrowseInfo::HasSameDefinitions (tree, GetListedDefinitions());
    const juce::ScopedLock sl (parseLock);
    if (changed)
    {
        definitionsSnapshot = tree;
        parsedEditor = editor;
    }
    return changed;
}

void CSourcePane::StartBrowseInfoLoading()
{
    if (IsBrowseInfoLoading())
        return;
    browseInfoLoader = std::make_unique<CLoadBrowseInfoThread> (*this);
    browseInfoLoader->startThread();
}

bool CSourcePane::IsBrowseInfoLoading() const
{
    return browseInfoLoader != nullptr && browseInfoLoader->isThreadRunning();
}

void CSourcePane::OnLibraryBrowseInfoLoaded()
{
    // The library's classes are known now: the module source's definitions
    // are read again so that its types resolve against them.
    if (auto* editor = GetModuleSourceEditor())
    {
        editorToParse = editor;
        ParseSource (editor);
        const juce::ScopedLock sl (parseLock);
        if (auto* component = editor->GetEditorComponent())
            definitionsSnapshot = component->GetBrowseInfoCopy();
    }
    OnParseComplete (true);
}

void CSourcePane::RefreshBrowseInfo (CCodeEditor* editor, bool force)
{
    auto* component = editor != nullptr ? editor->GetEditorComponent() : nullptr;
    if (component == nullptr)
        return;
    auto tree = component->GetBrowseInfoCopy();
    if (tree.bNeedsParse)
    {
        tree = component->ParseBrowseInfo (GetDebugComm());
        component->InstallBrowseInfo (tree);
    }
    if (! force && TBrowseInfo::HasSameDefinitions (tree, GetListedDefinitions()))
        return;
    if (editor == activeEditor)
        RelistOutline (editor, tree);
}

void CSourcePane::RelistOutline (CCodeEditor* editor, const TBrowseInfo& definitions)
{
    if (functionsPane == nullptr)
        return;

    // The outline is listed afresh: the module's fixed rows only for the
    // module source, then the definitions of the editor's class; the author
    // keeps the place scrolled to.
    auto& tree = functionsPane->GetModuleFunctionsTree();
    auto* viewport = tree.getViewport();
    const auto scrolledTo = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();
    tree.ClearItems();
    if (editor == GetModuleSourceEditor())
        BuildModuleFunctionsList();
    UpdateUserFunctionsList (editor, definitions, true);
    if (viewport != nullptr)
        viewport->setViewPosition (scrolledTo);
}

void CSourcePane::RefreshModuleOutline()
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr || editor != activeEditor)
        return;
    if (auto* component = editor->GetEditorComponent())
        component->InstallBrowseInfo (component->ParseBrowseInfo (GetDebugComm()));
    RefreshBrowseInfo (editor, true);
}

void CSourcePane::RefreshOutlineFromSnapshot()
{
    CCodeEditor* parsed = nullptr;
    TBrowseInfo snapshot;
    {
        const juce::ScopedLock sl (parseLock);
        parsed = parsedEditor.getComponent();
        snapshot = definitionsSnapshot;
    }
    // The outline lists only what the author sees, and only a source that is
    // one class: while the author types, a brace not yet closed or a second
    // class leaves the outline as it was.
    if (parsed != nullptr && parsed == activeEditor && snapshot.items.size() == 1 && snapshot.items.front().bIsClass)
        RelistOutline (parsed, snapshot);
}

void CSourcePane::OnParseComplete (bool changed, bool mayCompile)
{
    if (changed)
        RefreshOutlineFromSnapshot();

    auto* server = GetGlobalsServer();
    // The debugged program's class information follows a changed source.
    if (changed && server != nullptr && server->IsDebugging())
        if (auto* debugComm = GetDebugComm())
            debugComm->UpdateDebugBrowseInfo();
    if (! mayCompile || server == nullptr || ! server->GetAutoComplete() || server->GetDebuggerPort() <= 0
        || server->IsTestClientRunning() || IsLoadingProject())
        return;

    server->SetCompilePending (true);
    auto projectName = GetProjectFileName();
    LogLine ("<debug> Starting background compile for " + (projectName.isNotEmpty() ? projectName : juce::String ("unnamed project")));
    QueueCompile (true, true);
}
