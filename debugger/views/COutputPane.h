#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/CBasePane.h"
#include "services/CGlobalsClient.h"
#include "ui/lists/CIxoListbox.h"
#include "debugger/CJavaVariable.h"
#include "debugger/views/CThreadsSubPane.h"
#include "debugger/views/CVariablesTreeView.h"
#include "debugger/views/CVariablesValueTreeItem.h"
#include "debugger/TDebugLocation.h"
#include "ui/helpers/CPromptPaint.h"

//==============================================================================
// The pane that shows the build log: every line of compiler and jar output and
// every build, test and status line of the controller, one row each. A click
// on a row goes to the pane's listeners (the controller, which has the source
// pane show the line a compiler message names).
//
// While a program is debugged the title bar also carries the tabs "Output",
// the module's class, "Locals" and "Threads/Call Stack" and the resume and
// step buttons; the class and locals tabs show variable trees, the last the
// threads and call stacks.
//
// Text for the log reaches the pane on its own path: AddOutputText on the
// message thread, PostOutputPaneMessage from any thread. The pane's own
// control messages travel on its action broadcaster, so no line that a tool
// or a module prints can act as one. Message thread unless a member says
// otherwise.
class COutputPane : public CBasePane,
                    public CGlobalsClient,
                    public CIxoListbox::Listener,
                    public juce::ActionListener,
                    public juce::ActionBroadcaster,
                    public CThreadsSubPane::Listener,
                    public CVariablesValueTreeItem::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OutputLineSelected (int row, const juce::Uuid& rowId, const juce::String& text) { juce::ignoreUnused (row, rowId, text); }
        virtual void OutputLineClicked (int row, const juce::Uuid& rowId, const juce::MouseEvent& e, const juce::String& text) { juce::ignoreUnused (row, rowId, e, text); }
        virtual void DebugLocationSelected (const TDebugLocation& location) { juce::ignoreUnused (location); }
    };

    // One variables tab: its view, the view's root item and the top-level
    // records the tree shows. The class tab also keeps the module object's id
    // and its class's reference type id.
    struct VariablesTree
    {
        explicit VariablesTree (const juce::String& tabName) : name (tabName) {}
        ~VariablesTree();

        std::unique_ptr<CVariablesValueTreeItem> root;
        std::unique_ptr<CVariablesTreeView> view;
        juce::OwnedArray<CJavaVariable> records;
        TJdwpID objectID = 0;
        TJdwpID referenceTypeID = 0;
        juce::String name;

        JUCE_DECLARE_NON_COPYABLE (VariablesTree)
    };

    enum { outputTab = 0, classTabIndex = 1, localsTabIndex = 2, threadsTabIndex = 3 };

    static constexpr int chunkSize = 50;
    static constexpr int idleTitleBarHeight = 20;
    static constexpr int debuggingTitleBarHeight = 26;

    explicit COutputPane (CGlobalsServer* server);
    ~COutputPane() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    // Appends the text to the log, one row per line: "\n\r" and "\r\n" are one
    // break, a lone "\r" or "\n" another. Each row is also logged as
    // "Output: " + row.
    void AddOutputText (const juce::String& text) override;
    void AddOutputText (const juce::String& text, bool logRows);
    // Any thread: the text is added later on the message thread, unless a
    // background compile or a debugging run that the source pane launched
    // itself is collecting output then. Each text travels as a message of its
    // own, so it keeps its place among the messages posted before and after
    // it (the controller's stop and resume lines among them).
    void PostOutputPaneMessage (const juce::String& text) override;
    // As PostOutputPaneMessage, for text that is already in the process log:
    // its rows are not logged again.
    void PostLoggedText (const juce::String& text);
    // The text of a log row; "" when there is none.
    juce::String GetOutputItemText (int row) override;
    int GetNumOutputRows() const;
    void ClearOutput();

    CIxoListbox& GetOutputList() noexcept { return outputList; }

    //==========================================================================
    // Debugging (COutputPaneDebugging.cpp)

    // Any thread: the debugging tabs and buttons come, or go, later on the
    // message thread.
    void OnDebuggingStarting (bool fromBackgroundBuild) override;
    void OnDebuggingStopped() override;
    // The module object, once the source pane has caught it in its constructor.
    void SetModuleInstanceID (const juce::uint8* objectId) override;
    // The program stopped at the location: values are fetched again, the
    // threads listed, and the buttons enabled once the views are current.
    void OnDebugExecutionPaused (const TDebugLocation& location);
    void OnDebugExecutionResumed();
    // Any thread: reloads the call stack of the threads-list row, when the
    // program is still stopped then.
    void PostUpdateCallStack (const juce::Uuid& threadRowID);

    // Depth first through the records, their super parts and children.
    static CJavaVariable* FindVariableById (const juce::OwnedArray<CJavaVariable>& variables, const juce::Uuid& id);
    // The record a tree row stands for, by its id: among the locals, the
    // superclass part, the class variables and the superclass part's fields.
    CJavaVariable* FindRecordById (const juce::Uuid& id);

    VariablesTree& GetClassTab() noexcept { return classTab; }
    VariablesTree& GetLocalsTab() noexcept { return localsTab; }
    CThreadsSubPane& GetThreadsView() noexcept { return threadsView; }
    CJavaVariable& GetSuperclassRecord() noexcept { return superclassRecord; }
    int GetCurrentTab() const noexcept { return currentTab; }
    const TDebugLocation& GetStopLocation() const noexcept { return stopLocation; }
    const TJdwpID& GetCurrentFrameID() const noexcept { return currentFrameID; }
    bool DoLocalsNeedRefresh() const noexcept { return localsNeedRefresh; }
    const juce::Uuid& GetButtonID (int index) const noexcept { return buttonIDs[index]; }

    void CreateClassTabView();
    void CreateLocalsTabView();

    //==========================================================================
    // The variables trees (COutputPaneVariables.cpp)

    void BuildClassTab (const juce::String& className);
    CVariablesValueTreeItem* AddVariableItem (CJavaVariable* record, CVariablesValueTreeItem* parent);
    void BuildLocalsTree (const TDebugLocation& location);
    void AddFieldNodes (juce::ValueTree node, CJavaVariable* record);
    void RefreshClassValues (CVariablesValueTreeItem* item, const TJdwpID* objectID,
                             const juce::OwnedArray<CJavaVariable>& records);
    void ClearVariablesTree (VariablesTree& tree);
    void DeleteVariableItems (VariablesTree& tree);
    void AddVariableNode (juce::ValueTree parent, const juce::String& name);
    bool IsExpandableClass (const TJdwpID& referenceTypeID);
    void AddArrayElements (CJavaVariable* record, juce::ValueTree node, int first, int count);
    void MarkOutOfScope (CVariablesValueTreeItem* item);
    void RefreshLocalValues();
    // The object the class tab shows at this stop: the captured module
    // instance, else the stopped frame's "this" when it is an instance of the
    // module class; null when neither is there.
    TJdwpID FindModuleObjectAtStop();
    const TJdwpID& GetClassTabObjectAtStop() const noexcept { return classObjectAtStop; }
    // Every row below the item says that the values cannot be read here.
    void MarkValuesUnavailable (CVariablesValueTreeItem* item);
    // After values were read: a null reference loses its expand button and
    // its rows, a reference that is no longer null gets its button back.
    void FollowReferenceValues (CVariablesValueTreeItem* item);
    // The node of a record: its name, "type" and "variable uuid".
    static juce::ValueTree MakeRecordNode (const juce::String& name, const CJavaVariable& record);
    // "this" first, then by name ignoring case, then with case.
    static bool CompareVariablesForDisplay (const CJavaVariable* a, const CJavaVariable* b);
    static void SortForDisplay (juce::OwnedArray<CJavaVariable>& records);

    void VariableItemExpanded (CVariablesValueTreeItem* item, bool flag) override;
    // A row on the node, with the pane as its listener and action listener.
    CVariablesValueTreeItem* MakeTreeItem (juce::ValueTree node);
    // Deep copies of the records become the tree's, under a new hidden root.
    void InstallRecordsAndRoot (VariablesTree& tree, const juce::OwnedArray<CJavaVariable>& list);

    //==========================================================================
    void resized() override;
    void PaintBody (juce::Graphics& g, int width, int height) override;
    void actionListenerCallback (const juce::String& message) override;
    void TitleBarTabChanged (int index, const juce::String& name) override;
    void TitleBarBonusButtonClicked (CTitleBarBonusTextButton* button, const juce::Uuid& id) override;
    void ListboxRowSelected (CIxoListbox* list, int row, const juce::Uuid& id, const juce::String& text) override;
    void ListboxItemClicked (CIxoListbox* list, int row, const juce::MouseEvent& e) override;
    void FrameSelected (const TDebugLocation& location, const TJdwpID* frameID) override;

    // Shows the tab's view (the output log for 0); the locals are built or
    // refreshed when the program is stopped.
    void TitleBarTabSelected (int index);

private:
    void PostText (const juce::String& text, bool logRows);
    void InitDebuggingView();
    void ClearDebuggerViews();
    void SetButtonsEnabled (bool enabled);
    void ShowOnly (juce::Component* shown);

    CIxoListbox outputList;
    juce::Array<Listener*> listeners;
    VariablesTree classTab { "class tab" };
    VariablesTree localsTab { "locals tab" };
    CThreadsSubPane threadsView;
    TDebugLocation localsLocation;
    TDebugLocation stopLocation;
    TJdwpID currentFrameID = 0;
    TJdwpID classObjectAtStop = 0;
    CJavaVariable superclassRecord;
    int currentTab = 0;
    bool localsNeedRefresh = false;
    // While the pane adds or removes its tabs, the tab bar's own selection
    // changes are not the user's choice.
    bool bChangingTabs = false;
    // While a stop fills the threads list: the selection of the stopped
    // thread's first frame is the stop the source pane has shown already.
    bool bShowingStop = false;
    juce::Uuid buttonIDs[4];
    // A stop's views and a chosen tab are painted as soon as they are
    // filled, not at the display's next frame: the author waits for them.
    CPromptPaint promptPaint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (COutputPane)
};
