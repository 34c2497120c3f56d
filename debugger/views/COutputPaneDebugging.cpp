// The output pane while a program is debugged: its tabs and buttons, its
// control messages, and what a stop and a resume change.

#include "debugger/views/COutputPane.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "debugger/CDebugComm.h"

namespace
{
    // Work asked for through these texts is done later, in actionListenerCallback:
    // sendActionMessage posts the text and returns, so the start and stop callbacks touch no
    // component themselves. The fixed texts are compared whole. The two prefixes carry a payload,
    // which the handler cuts off by the prefix's length, so the trailing space or full stop is
    // part of the prefix.
    const char* const initDebuggingMessage = "%INIT_DEBUGGING%";
    const char* const stopDebuggingMessage = "%STOP_DEBUGGING%";
    const char* const tabUpdateMessage = "tab update";
    const char* const updateCallStackPrefix = "update call stack ";
    const char* const executionPausedMessage = "output pane: debug execution paused";
    const char* const placeholderExpandedPrefix = "array placeholder expanded.";

    // The title-bar buttons: their texts, shown as written, and the main
    // window commands they run (resume, step in, step over, step out).
    struct TDebugButton
    {
        const char* text;
        int command;
    };
    // The position in this table ties a button to its id: entry i is added with buttonIDs[i], and
    // a click on buttonIDs[i] runs command i. Both loops count to four, so a fifth entry needs
    // another id and a new bound in both. A click on "step over" matches i = 2 and runs 6004.
    const TDebugButton debugButtons[] = { { "resume", 6000 }, { "step in", 6003 }, { "step over", 6004 }, { "step out", 6005 } };
}

void COutputPane::OnDebuggingStarting (bool)
{
    sendActionMessage (initDebuggingMessage);
}

void COutputPane::OnDebuggingStopped()
{
    sendActionMessage (stopDebuggingMessage);
}

void COutputPane::SetModuleInstanceID (const juce::uint8* objectId)
{
    // With a null pointer the id held so far stays. Once the id is not zero,
    // FindModuleObjectAtStop returns it without asking for a frame's "this".
    if (objectId != nullptr)
        std::memcpy (&classTab.objectID, objectId, sizeof (classTab.objectID));
}

void COutputPane::PostUpdateCallStack (const juce::Uuid& threadRowID)
{
    // The row id travels with its message, so the handler sees the id that
    // was written for it whatever thread wrote it.
    sendActionMessage (updateCallStackPrefix + threadRowID.toString());
}

//==============================================================================
void COutputPane::actionListenerCallback (const juce::String& message)
{
    auto* server = GetGlobalsServer();
    if (message == initDebuggingMessage)
    {
        InitDebuggingView();
    }
    else if (message == stopDebuggingMessage)
    {
        ClearDebuggerViews();
    }
    else if (message == tabUpdateMessage)
    {
        // currentTab outlives the tabs. A session without a class name has one tab, index 0, while
        // currentTab may still be 2 from an earlier session; the range test then leaves the tab
        // bar alone.
        if (auto* tabs = GetTitleBar().GetTabBar(); tabs != nullptr && juce::isPositiveAndBelow (currentTab, tabs->getNumTabs()))
        {
            const juce::ScopedValueSetter<bool> changing (bChangingTabs, true);
            tabs->setCurrentTabIndex (currentTab);
        }
        // The guard above keeps the bar's own change from selecting the tab as well, so it is
        // handled once. The direct call also refreshes the view when the same tab stays selected,
        // which is no change for the bar.
        TitleBarTabSelected (currentTab);
    }
    else if (message.startsWith (updateCallStackPrefix))
    {
        // The program may have run on or ended by the time the message arrives; the message is
        // then dropped.
        if (server != nullptr && server->IsDebugging() && server->IsDebuggeeStopped())
        {
            threadsView.SelectThreadRow (juce::Uuid (message.substring ((int) strlen (updateCallStackPrefix))));
            promptPaint.PaintSoon (*this);
        }
    }
    else if (message == executionPausedMessage)
    {
        SetButtonsEnabled (true);
        promptPaint.PaintSoon (*this);
    }
    else if (message.startsWith (placeholderExpandedPrefix))
    {
        const auto id = message.substring ((int) strlen (placeholderExpandedPrefix));
        // The message does not say which tree the placeholder is in, so both are asked.
        for (auto* tree : { &classTab, &localsTab })
            if (tree->root != nullptr)
                tree->root->ExpandArrayPlaceholder (id);
    }
}

//==============================================================================
void COutputPane::InitDebuggingView()
{
    auto& titleBar = GetTitleBar();
    // Adding the first tab selects it, and that must not reach TitleBarTabSelected, which would
    // overwrite the remembered currentTab. The setter inside ClearDebuggerViews restores the value
    // it found, true in this case, so the guard still holds after that call.
    const juce::ScopedValueSetter<bool> changing (bChangingTabs, true);
    // A start that follows another without a stop in between first ends the
    // earlier views, so that no tab or button is there twice.
    if (auto* tabs = titleBar.GetTabBar(); tabs != nullptr && tabs->getNumTabs() > 0)
        ClearDebuggerViews();
    titleBar.AddTab (Translate ("tab:output"));

    auto* server = GetGlobalsServer();
    const auto className = server != nullptr ? server->GetModuleClassName() : juce::String();
    auto* objectId = server != nullptr ? server->GetSourceTabObjectID (0) : nullptr;
    // Without a class name or an object id the output tab stands alone: no trees are built and no
    // debug buttons are added.
    if (className.isEmpty() || objectId == nullptr)
        return;

    std::memcpy (&classTab.objectID, objectId, sizeof (classTab.objectID));
    // Zero means the type is not known yet. If the server has no id at this point,
    // FindModuleObjectAtStop asks again at a stop.
    classTab.referenceTypeID = 0;
    if (auto* referenceType = server->GetSourceTabRefTypeID (0))
        std::memcpy (&classTab.referenceTypeID, referenceType, sizeof (classTab.referenceTypeID));

    // The order of the AddTab calls must agree with the indexes TitleBarTabSelected switches on:
    // output, class, locals, threads.
    titleBar.AddTab (className);
    titleBar.AddTab (Translate ("outputTab.locals"));
    titleBar.AddTab (Translate ("outputTab.threads"));
    // The tab bar selects its first tab by itself; the pane shows the tab it
    // showed last once the program first stops.
    if (auto* tabs = titleBar.GetTabBar())
        tabs->setCurrentTabIndex (outputTab, false);

    BuildClassTab (className);
    for (auto* tree : { &classTab, &localsTab })
        if (tree->root != nullptr)
            for (int i = 0; i < tree->root->getNumSubItems(); ++i)
                tree->root->getSubItem (i)->setOpen (false);

    threadsView.ClearLists();

    titleBar.SetTitleBarHeight (debuggingTitleBarHeight);
    repaint();

    titleBar.RemoveAllBonusButtons();
    for (int i = 0; i < 4; ++i)
        titleBar.AddBonusButton (debugButtons[i].text, buttonIDs[i]);
    // The buttons wait for the first stop, when the execution paused message enables them.
    SetButtonsEnabled (false);
    resized();
}

void COutputPane::ClearDebuggerViews()
{
    auto& titleBar = GetTitleBar();
    const juce::ScopedValueSetter<bool> changing (bChangingTabs, true);
    if (auto* tabs = titleBar.GetTabBar())
    {
        tabs->clearTabs();
        tabs->setVisible (false);
    }
    titleBar.repaint();
    titleBar.RemoveAllBonusButtons();
    titleBar.SetTitleBarHeight (idleTitleBarHeight);
    titleBar.LayoutButtons();
    repaint();

    outputList.setVisible (true);

    if (classTab.view != nullptr)
        classTab.view->setVisible (false);
    // The rows are taken down before the records they show are deleted.
    ClearVariablesTree (classTab);
    DeleteVariableItems (classTab);
    superclassRecord.Clear();
    if (localsTab.view != nullptr)
        localsTab.view->setVisible (false);
    // With its root gone, the locals tree is built afresh when its tab is next shown at a stop,
    // even in the same method.
    ClearVariablesTree (localsTab);

    threadsView.ClearLists();
    threadsView.setVisible (false);
    resized();
}

void COutputPane::SetButtonsEnabled (bool enabled)
{
    for (auto& id : buttonIDs)
        SetBonusButtonEnabled (id, enabled);
}

//==============================================================================
void COutputPane::TitleBarTabChanged (int index, const juce::String& name)
{
    CBasePane::TitleBarTabChanged (index, name);
    // Tab changes made by the pane itself arrive here too. Filtering them out keeps currentTab on
    // the tab that was last chosen.
    if (! bChangingTabs)
        TitleBarTabSelected (index);
}

void COutputPane::ShowOnly (juce::Component* shown)
{
    // The class and locals views are null until they are made. If the view to show is itself null,
    // none equals it and the whole list is hidden.
    juce::Component* views[] = { &outputList, classTab.view.get(), localsTab.view.get(), &threadsView };
    for (auto* view : views)
        if (view != nullptr)
            view->setVisible (view == shown);
}

void COutputPane::TitleBarTabSelected (int index)
{
    currentTab = index;
    switch (index)
    {
        case outputTab:
            ShowOnly (&outputList);
            break;
        case classTabIndex:
            ShowOnly (classTab.view.get());
            break;
        case localsTabIndex:
        {
            auto* server = GetGlobalsServer();
            if (server != nullptr && server->IsDebuggeeStopped())
            {
                // The tree is rebuilt when the stop is in another method than the one it shows. A
                // step within a method, say from code index 4 to 9, keeps the rows and reads their
                // values again.
                if (localsTab.view == nullptr || localsTab.root == nullptr || localsLocation.classID != stopLocation.classID
                    || localsLocation.methodID != stopLocation.methodID)
                {
                    BuildLocalsTree (stopLocation);
                    RefreshLocalValues();
                }
                else if (localsNeedRefresh)
                {
                    RefreshLocalValues();
                }
                localsNeedRefresh = false;
                if (localsTab.view != nullptr)
                    localsTab.view->repaint();
            }
            // While the program runs no tree is built, but ShowOnly still needs a view to show.
            CreateLocalsTabView();
            ShowOnly (localsTab.view.get());
            break;
        }
        case threadsTabIndex:
            ShowOnly (&threadsView);
            break;
        default:
            break;
    }
    promptPaint.PaintSoon (*this);
}

void COutputPane::TitleBarBonusButtonClicked (CTitleBarBonusTextButton* button, const juce::Uuid& id)
{
    CBasePane::TitleBarBonusButtonClicked (button, id);
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
        if (id == buttonIDs[i])
        {
            server->PerformMenuItem (debugButtons[i].command);
            return;
        }
}

//==============================================================================
void COutputPane::OnDebugExecutionPaused (const TDebugLocation& location)
{
    stopLocation = location;

    for (auto* record : classTab.records)
        if (record != nullptr)
            record->MarkValuesStale();
    // The superclass record is held outside classTab.records, so the loop above does not reach its
    // fields.
    for (auto* field : superclassRecord.classVars)
        if (field != nullptr)
            field->MarkValuesStale();

    // The frames of this stop come first: a frame id of the last stop is no
    // longer valid, and the class tab may need this stop's "this".
    {
        // FrameSelected still stores the frame while this is set, but tells no listener.
        const juce::ScopedValueSetter<bool> showing (bShowingStop, true);
        threadsView.RefreshThreads (location);
    }
    auto* server = GetGlobalsServer();
    if (auto* debugger = server != nullptr ? server->GetDebugComm() : nullptr)
    {
        TCallStack stack;
        if (debugger->GetCachedCallStack (location.threadID, stack) && ! stack.frames.isEmpty()
            && stack.frames[0] != nullptr)
            currentFrameID = stack.frames[0]->frameID;
    }
    // FrameSelected writes stopLocation too and can have replaced it during the thread refresh, so
    // the stop's own location is put back.
    stopLocation = location;

    // This reads stopLocation and currentFrameID, so both must be settled first. The superclass
    // record gets the same id because inherited fields live in the same object.
    classObjectAtStop = FindModuleObjectAtStop();
    superclassRecord.objectID = classObjectAtStop;
    if (classTab.root != nullptr)
    {
        classTab.root->SetUpdatesSuspended (true);
        // With a zero id this marks the rows as unavailable, and the value refresh below is
        // skipped.
        RefreshClassValues (classTab.root.get(), &classObjectAtStop, classTab.records);
        if (classObjectAtStop != 0)
        {
            classTab.root->RefreshValues();
            FollowReferenceValues (classTab.root.get());
        }
        classTab.root->SetUpdatesSuspended (false);
    }

    if (classTab.view != nullptr)
        classTab.view->setEnabled (true);
    if (localsTab.view != nullptr)
        localsTab.view->setEnabled (true);
    // The locals are not fetched yet. The flag lets TitleBarTabSelected read them when their tab
    // is shown, so a stop with another tab in front costs no reads for them.
    localsNeedRefresh = true;

    // Both messages are handled after this method returns, the tab first, so the visible tab is
    // brought up to date before the buttons are enabled.
    sendActionMessage (tabUpdateMessage);
    sendActionMessage (executionPausedMessage);
}

void COutputPane::OnDebugExecutionResumed()
{
    // The views are disabled and not cleared, so the values of the last stop stay in their trees
    // while the program runs.
    if (classTab.view != nullptr)
        classTab.view->setEnabled (false);
    if (localsTab.view != nullptr)
        localsTab.view->setEnabled (false);
    SetButtonsEnabled (false);
    threadsView.setEnabled (false);
    threadsView.repaint();
}

void COutputPane::FrameSelected (const TDebugLocation& location, const TJdwpID* frameID)
{
    // Zero stands for no frame, and FindModuleObjectAtStop then looks for no "this".
    currentFrameID = frameID != nullptr ? *frameID : 0;
    stopLocation = location;
    // The stop's own frame is on the editor already; the author's choice of
    // a frame is shown.
    if (bShowingStop)
        return;
    // Counting down lets a listener remove itself during the call without another being skipped.
    for (int i = listeners.size(); --i >= 0;)
        listeners[i]->DebugLocationSelected (location);
}

void COutputPane::CreateClassTabView()
{
    // The view is made once and kept between sessions; later builds replace its root item. The
    // same goes for the locals view.
    if (classTab.view != nullptr)
        return;
    classTab.view = std::make_unique<CVariablesTreeView> (classTab.name, GetGlobalsServer());
    GetBody().addAndMakeVisible (*classTab.view);
    classTab.view->setBounds (GetBody().getLocalBounds());
}

void COutputPane::CreateLocalsTabView()
{
    if (localsTab.view != nullptr)
        return;
    localsTab.view = std::make_unique<CVariablesTreeView> (localsTab.name, GetGlobalsServer());
    GetBody().addAndMakeVisible (*localsTab.view);
    localsTab.view->setBounds (GetBody().getLocalBounds());
}
