/*
 * Fills two lists side by side and turns the choice of a row into a report to the listeners. A
 * refresh empties both lists, copies the server's threads into the first and selects the stopped
 * thread's row; the selection handler then fills the second list from the debugger's cached stack.
 * It also keeps the thread's id in selectedThreadID, which a later choice in the second list needs
 * to find its frame. The split is kept as a share of the width, so it survives a change of size.
 */
#include "debugger/views/CThreadsSubPane.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "ui/helpers/ListenerCalls.h"

CThreadsSubPane::CThreadsSubPane (CGlobalsServer* serverToUse)
    : CGlobalsClient (serverToUse)
{
    threadsList.AddListener (this);
    callStackList.AddListener (this);
    resizerBar.AddListener (this);
    addAndMakeVisible (threadsList);
    addAndMakeVisible (callStackList);
    addAndMakeVisible (resizerBar);
}

// This body runs before the members are destroyed, so the lists and the bar still exist when the
// pane leaves their listener lists.
CThreadsSubPane::~CThreadsSubPane()
{
    listeners.clear();
    resizerBar.RemoveListener (this);
    callStackList.RemoveListener (this);
    threadsList.RemoveListener (this);
}

// The pointers are borrowed: a listener has to remove itself before it is destroyed. Null and a
// repeated registration are ignored.
void CThreadsSubPane::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CThreadsSubPane::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CThreadsSubPane::ClearLists()
{
    threadsList.ClearItems();
    threadsList.updateContent();
    callStackList.ClearItems();
    callStackList.updateContent();
    selectedThreadID = 0;
}

//==============================================================================
void CThreadsSubPane::resized()
{
    const int width = getWidth(), height = getHeight();
    // With a width of 1000 and a ratio of 0.4 the threads take 0 to 400, the bar 400 to 402 and
    // the call stack the other 598 pixels.
    const int split = (int) (width * splitRatio);
    threadsList.setBounds (0, 0, split, height);
    resizerBar.setBounds (split, 0, barWidth, height);
    callStackList.setBounds (split + barWidth, 0, width - (split + barWidth), height);
}

void CThreadsSubPane::ResizerBarMoved (CPaneResizerBar* bar)
{
    // A width below 1 has to leave here, because the ratio further down is divided by it.
    const int width = getWidth();
    if (bar == nullptr || width < 1)
        return;

    // Without a drag the bar's own position is taken, so only the limits can move it. At a width
    // of 1000 a drag to 50 ends at 150 and one to 900 at 848.
    int x = bar->IsDragging() ? bar->GetDragPosition() : bar->getX();
    if (x < minimumListWidth)
        x = minimumListWidth;
    else if (width - bar->getWidth() - x < minimumListWidth)
        x = width - bar->getWidth() - minimumListWidth;
    if (x == bar->getX())
        return;

    bar->setTopLeftPosition (x, bar->getY());
    // resized() places everything from this ratio, so a move that was not stored here would be
    // lost at the next layout.
    splitRatio = (double) x / (double) width;
    threadsList.setSize (x, threadsList.getHeight());
    callStackList.setBounds (x + bar->getWidth(), 0, width - (x + bar->getWidth()), callStackList.getHeight());
    repaint();
}

//==============================================================================
void CThreadsSubPane::RefreshThreads (const TDebugLocation& location)
{
    ClearLists();
    setEnabled (true);

    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;
    server->RefreshThreadList (&location);
    auto* threads = server->GetThreadList();
    if (threads == nullptr)
        return;

    // Of two records of one thread the last is the one to show.
    juce::Uuid stoppedRow = juce::Uuid::null();
    for (auto* entry : *threads)
    {
        if (entry == nullptr)
            continue;
        // The row is known by the record's own id, while the stop location is matched by the
        // debugger's thread id; the two keys are not interchangeable.
        threadsList.AddItem (entry->name, entry->id);
        if (entry->threadID == location.threadID)
            stoppedRow = entry->id;
    }
    threadsList.updateContent();

    if (! threadsList.appearance.multipleSelection)
        threadsList.deselectAllRows();
    auto* model = threadsList.GetModel();
    // A null stoppedRow means that no listed thread matched the location; then no row is selected
    // here.
    const int row = model != nullptr && ! stoppedRow.isNull() ? model->FindItemIndex (stoppedRow) : -1;
    if (row >= 0)
    {
        threadsList.selectRow (row, false, true);
        threadsList.scrollToEnsureRowIsOnscreen (row);
    }
}

// Calls the selection handler directly, so the stack is loaded again even for the row that is
// already highlighted. An unknown or null id does nothing.
void CThreadsSubPane::SelectThreadRow (const juce::Uuid& rowID)
{
    auto* model = threadsList.GetModel();
    const int row = model != nullptr && ! rowID.isNull() ? model->FindItemIndex (rowID) : -1;
    if (row >= 0)
        ListboxRowSelected (&threadsList, row, rowID, threadsList.GetItemText (row));
}

void CThreadsSubPane::ListboxRowSelected (CIxoListbox* list, int row, const juce::Uuid& id, const juce::String&)
{
    if (row < 0)
        return;
    auto* server = GetGlobalsServer();
    auto* debugger = server != nullptr ? server->GetDebugComm() : nullptr;
    if (debugger == nullptr)
        return;

    if (list == &threadsList)
    {
        callStackList.ClearItems();
        callStackList.updateContent();
        // Reset before the lookup, so that a failed one does not leave the previous thread's id
        // beside an emptied list.
        selectedThreadID = 0;

        TCallStack stack;
        if (! debugger->GetCachedCallStack (id, stack, &selectedThreadID))
        {
            // Message rows carry a null id, which the call stack branch below ignores, so choosing
            // one reports no frame.
            callStackList.AddItem (Translate ("no call stack"), juce::Uuid::null());
        }
        else if (stack.frames.isEmpty())
        {
            callStackList.AddItem (Translate (stack.bValid ? "no call stack" : "call stack pending"),
                                   juce::Uuid::null());
        }
        else
        {
            bool first = true;
            for (auto* frame : stack.frames)
            {
                if (frame == nullptr)
                    continue;
                callStackList.AddItem (frame->locationText, frame->id);
                if (first)
                    ReportFrame (frame->location, frame->frameID);
                first = false;
            }
        }
        callStackList.updateContent();
    }
    else if (list == &callStackList)
    {
        if (id.isNull())
            return;
        // The stack from the thread's selection was a local copy, so it is fetched again, this
        // time by thread id. A frame no longer in it reports nothing.
        TCallStack stack;
        debugger->GetCachedCallStack (selectedThreadID, stack);
        for (auto* frame : stack.frames)
            if (frame != nullptr && frame->id == id)
            {
                ReportFrame (frame->location, frame->frameID);
                break;
            }
    }
}

// Callers pass references into a local stack copy, so a listener must copy the location and frame
// id if it needs them after the call.
void CThreadsSubPane::ReportFrame (const TDebugLocation& location, const TJdwpID& frameID)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.FrameSelected (location, &frameID); });
}
