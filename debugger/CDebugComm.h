#pragma once

#include "services/CGlobalsClient.h"
#include "debugger/JdwpPacket.h"
#include "debugger/TClassDebugInfo.h"
#include "debugger/TDebuggerRequest.h"
#include "debugger/TThreadEntry.h"

#include <functional>
#include <vector>

class CDebugInfoUpdater;

// The log lines an exchange of the debugger writes, besides the common ones,
// when its send fails or its reply does not come.
struct TExchangeFailureLines
{
    const char* sendFailed = nullptr;
    const char* noReply = nullptr;
};

// The designer's client of the Java Debug Wire Protocol: one connection to the
// agent of the test client's virtual machine on 127.0.0.1. Its thread,
// "debugCommThread", connects, performs the handshake, learns the id widths,
// lists the loaded classes and then reads the packets the virtual machine
// sends: events stop the program and reach the listeners, replies nobody waits
// for are logged. Requests from other threads (the source pane, the views,
// the editor's tooltips) are synchronous exchanges made on the calling thread
// under `commLock`; packets that arrive meanwhile are handled on that thread.
//
// A virtual machine that goes away, breaks the protocol or never answers ends
// the session (or the request) with a log line and an output line; the
// designer keeps working. The end of a session is also broadcast as the action
// message "debugger session ended".
class CDebugComm : public juce::Thread,
                   public CGlobalsClient,
                   public juce::ActionBroadcaster
{
public:
    // Receives the debugger's events on the thread that handled the packet
    // (the debugger's thread, or a thread waiting for its own reply).
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A breakpoint stopped the program; `breakpointID` is the id of the
        // breakpoint record at that place, the null id when none is.
        virtual void OnBreakpointHit (const TDebugLocation& location, const juce::Uuid& breakpointID) {}
        virtual void OnStepCompleted (const TDebugLocation& location) {}
        virtual void OnExecutionResumed() {}
        virtual void OnExecutionPaused() {}
        // A call stack that came after its requester stopped waiting is now in
        // the thread's record.
        virtual void OnCallStackReceived (const TJdwpID& threadID) {}
    };

    // Run states.
    enum { runStateRunning = 1, runStatePauseRequested = 2, runStateStopped = 3 };

    explicit CDebugComm (CGlobalsServer* server = nullptr);
    ~CDebugComm() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    //==========================================================================
    // Connection and packets (CDebugComm.cpp)

    // The agent's port; set before the thread starts.
    void SetPort (int port) noexcept { jdwpPort = port; }
    int GetPort() const noexcept { return jdwpPort; }

    // True from the handshake until the session ends.
    bool IsAttached() const noexcept { return attached; }

    // Asks the thread to end and waits for it: first for the thread to say
    // goodbye to the virtual machine, then, past half the time, shuts the
    // socket down so that a read in progress returns. Never kills the thread.
    void StopThreads (int timeoutMs);

    // Sends a command; false (logged) when the session is not up or the
    // socket would not take the packet within `sendTimeoutMs`. The reply,
    // whoever reads it, is matched by the packet id.
    bool SendMessage (TJdwpCommand& command, int replyKind, std::unique_ptr<TReplyContext> context = {},
                      int sendTimeoutMs = 1500);

    // A command without data; its packet id, or -1 when it was not sent.
    int SendCommand (int commandSet, int command, int replyKind);

    // Sends a command and waits for its reply on this thread, holding
    // `commLock` for the whole exchange. `operation` names the request in the
    // log: a send failure, no reply within `waitMs` (also an output line) or
    // an error reply ("<operation> <NAME> (<code>)") give false; on an error
    // reply `reply` still holds the message and its error code.
    // `errorPrefix`, when given, stands for `operation` in the error line.
    // An exchange with lines of its own for a failed send or a missing reply
    // writes them too, before the common ones.
    bool SendAndWait (TJdwpCommand& command, TJdwpMessage& reply, int replyKind, const juce::String& operation,
                      int waitMs = 2000, const juce::String& errorPrefix = {},
                      const TExchangeFailureLines& failureLines = {});

    // Reads packets until the one with `packetID`; every other packet is
    // handled on the way. False when none came within `timeoutMs` of any read
    // or the session ended.
    bool WaitForReply (TJdwpMessage& reply, int packetID, int timeoutMs);

    // Reads one packet, holding `commLock`; false when none came within the
    // time-out. A peer that closed or sent nonsense ends the session.
    bool ReadNextMessage (TJdwpMessage& message, int timeoutMs);

    // Handles a packet nobody waited for: replies go to ProcessReply, event
    // packets to HandleEvent. Its readers hold `commLock` from the read to
    // the end of its handling, so packets are told in the order they came.
    void ProcessMessage (TJdwpMessage& message);

    // Logs and acts on a reply that reached nobody's wait (CDebugCommReplies.cpp).
    void ProcessReply (TJdwpMessage& reply);
    // A call-stack reply that came after its requester stopped waiting.
    void ProcessLateCallStackReply (TJdwpMessage& reply);

    void ClearPendingReplies();
    int GetPendingReplyCount() const;
    // Marks a sent command's reply as one an exchange of this thread waits
    // for (WaitForReply marks its own; commands sent together before their
    // waits mark theirs).
    void SetReplyAwaited (int packetID, bool awaited);

    // Empties the per-session state: pending replies, loaded classes,
    // breakpoint records, step ids and queued call-stack requests. The edit
    // queues and the class-information tables stay.
    void ResetConnectionState();

    //==========================================================================
    // Breakpoints, steps and events (CDebugCommEvents.cpp)

    // Any thread, never waits for an exchange in progress: queues an edit for
    // the debugger's thread; null is ignored.
    void QueueRequest (std::unique_ptr<TDebuggerRequest> request);
    // Works off the queued edits in order, each leaving the queue once it is
    // done; the debugger's thread calls it.
    void ProcessQueuedRequests();
    // Any thread: whether an edit has not been worked off yet.
    bool HasQueuedRequests() const;
    // Any thread, never waits for the connection: `workedOff` runs once, as
    // soon as every edit queued before the call has been worked off (its
    // answer came, or it waits for its class to load) or dropped: at once on
    // the calling thread when the queue is empty, else on the thread that
    // emptied it. Never, when the queue does not drain.
    void CallWhenRequestsWorkedOff (std::function<void()> workedOff);
    bool AddBreakpoint (const TBreakpointRequest& request);
    void RemoveBreakpoint (const TBreakpointRequest& request);
    bool SendAddBreakpointMessage (const TBreakpointInfo& breakpoint);
    // False when the virtual machine refused or did not answer.
    bool SendRemoveBreakpointMessage (int requestID);
    bool RetryDeferredRequest (TDebuggerRequest* request);
    void RequestClassLoadNotification();
    // Asks for every thread's death, suspending nothing: a step whose thread
    // ends never completes, and ends with its thread.
    void RequestThreadDeathNotification();
    bool SetConstructorBreakpoint (const juce::String& classSignature);
    // The class patterns a step never ends in: the platform's own classes.
    static const char* const stepExcludedClasses[5];
    // Whether a step can start: the program is stopped at an event (a
    // breakpoint or a step), whose thread the step takes. A pause stops
    // every thread at no event of its own.
    bool CanStep();
    // Steps the stopped thread (0 into, 1 over, 2 out) and resumes; false,
    // and nothing sent, unless the program is stopped at an event.
    bool SendStepRequest (int depth);
    // Clears the step requests of the step events received and the request
    // of the step still under way.
    void ClearStepRequests();
    // Drops every queued and deferred breakpoint edit.
    void ClearDebuggerRequests();
    // Deletes every breakpoint in the virtual machine and drops the queued
    // edits; the breakpoint records are dropped too once the machine agreed.
    bool ClearAllBreakpoints();
    // The user's resume: the user's step ends (its requests are cleared) and
    // the virtual machine runs; the packet id, or -1.
    int Resume();
    // Runs on past a stop that nobody is shown (the constructor breakpoint's,
    // which only captures the module instance): the user's step requests
    // stay and no listener hears of the resume. Called while its event is
    // handled, the resume waits for the end of the event's composite and is
    // dropped when another event of it is shown.
    void ResumeAfterHiddenStop();
    // Suspends the virtual machine (pause command); the packet id, or -1.
    int Pause();
    void Dispose();
    // Handles one event as a composite of its own (suspend policy ALL);
    // false when it could not be read.
    bool HandleEvent (TJdwpMessage& packet);
    // Handles the events of one Event.Composite, stopping at the first that
    // cannot be read. A stop of a cleared step or a removed breakpoint, and
    // while the user steps a thread a stop of another thread, is not shown:
    // when no event of the composite is shown, the virtual machine (or the
    // event's thread, as the composite's suspend policy says) runs on.
    bool HandleComposite (TJdwpMessage& packet, int count, int suspendPolicy);

    int GetRunState() const noexcept { return runState; }
    void SetRunState (int state) noexcept { runState = state; }
    TJdwpID GetCurrentThreadID() const;
    TDebugLocation GetCurrentLocation() const;

    //==========================================================================
    // Classes, methods and line tables (CDebugCommClasses.cpp)

    // Empties the loaded-class lists and fills them from the virtual
    // machine's list; classes announced while the answer is awaited are kept.
    int GetAllClassIDs();
    void ClearLoadedClasses();
    // Appends a class to the list of its type tag unless a class of the same
    // id is there already (listed and announced both); false then. A class
    // `announced` as prepared whose signature is known already is a newer
    // definition (another class loader, a module built again): it goes
    // before the earlier ones, as the machine's own list puts the newest
    // first.
    bool AddLoadedClass (juce::uint8 typeTag, std::unique_ptr<TLoadedClass> record, bool announced = false);
    juce::String GetClassSignature (const TJdwpID& classID) const;
    // The first loaded class (not interface or array) of the signature: of
    // several definitions, the newest.
    bool FindLoadedClass (const juce::String& signature, TLoadedClass& found) const;
    // Method and line tables are asked once per class and method in a
    // session and kept; failures are not kept.
    juce::Array<TMethodInfo> GetMethodInfoForClass (const TJdwpID& classID);
    TMethodLineNumberInfo GetLineInfoForMethod (const TJdwpID& classID, const TMethodInfo& method);

    // The first present record whose signature equals the text exactly,
    // searched in `classInfos`, then in `libraryClassInfos`; null for an
    // empty text or when none matches. Takes the lock for the search, but the
    // record is only safe to read while the caller holds it too.
    TClassDebugInfo* FindClassInfo (const juce::String& signature) const;

    // Asks the virtual machine for the class object of a loaded reference
    // type (ReferenceType.ClassObject) and waits for the reply; true with
    // `classID` set when it came. Without a connected virtual machine there is
    // no reply.
    virtual bool RequestClassObject (TJdwpID referenceTypeID, TJdwpID& classID);

    //==========================================================================
    // Values and object inspection (CDebugCommValues.cpp). Each query is one
    // exchange on the calling thread under `commLock`; a null id, a missing
    // connection, no reply or an error reply give false with a log line.

    bool GetNumElementsInArray (const TJdwpID& arrayID, int& length);
    // `count` values from `firstIndex`, asked for 1000 at a time; a negative
    // count reads to the end. A value that cannot be decoded ends its piece
    // early, so the list may hold fewer.
    bool GetArrayValues (const TJdwpID& arrayID, TTaggedValueList& values, int count, int firstIndex);
    bool GetValueOfStringObject (const TJdwpID& stringID, juce::String& text);
    // Succeeds with an empty name when the reply holds none.
    bool GetThreadName (const TJdwpID& threadID, juce::String& name);
    bool GetReferenceIDFromObjectID (const TJdwpID& objectID, TJdwpID& referenceTypeID);
    bool GetClassIDFromReferenceTypeID (const TJdwpID& referenceTypeID, TJdwpID& classObjectID);
    // The loaded class of a signature; with several the last listed, with
    // none `referenceTypeID` stays as it was.
    bool GetClassObjectReflectedType (const juce::String& signature, TJdwpID& referenceTypeID);
    // The superclass's id and signature; java.lang.Object's is null and "".
    bool GetSuperClassInfo (const TJdwpID& classID, TJdwpID& superclassID, juce::String& superclassSignature);
    bool HasNonObjectSuperclass (const TJdwpID& classID);

    // The display text of a String ("\"abc\"") or an enum constant ("RED (0)",
    // from the fields of its java.lang.Enum part); other variables stay.
    void FillStringOrEnumText (CJavaVariable& variable);

    // How much of a location could be named: 0 nothing, 1 the class, 2 also
    // the method, 3 also the line. `translate` gives the dotted class name.
    int ResolveLocation (const TDebugLocation& location, juce::String& className, juce::String& methodName, int& line,
                         bool translate);
    // "[unknown]", "foo.Bar", "foo.Bar.process" or "foo.Bar.process, line 42".
    juce::String GetLocationText (const TStackFrame& frame);
    // A stop as the output pane names it: the thread, as the JDK's line
    // debugger writes it, then the location text ("\"thread=main\",
    // foo.Bar.process, line 42"); the location text alone when the thread
    // has no name.
    juce::String DescribeStop (const TDebugLocation& location);

    // Decodes a ThreadReference.Frames reply into `callStack`, or, when none
    // is given, into the cached call stack of the thread. Frames read before
    // a short piece are kept; the stack is then valid.
    bool ProcessCallStackReply (TJdwpMessage& reply, const TJdwpID& threadID, TCallStack* callStack);
    // Rebuilds the thread cache and fetches the call stack of the location's
    // thread, waiting 100 ms for it.
    bool UpdateThreadCallStack (const TDebugLocation& location);
    // Handles every packet that is already waiting.
    void DrainIncomingMessages();

    // A library class from its API table rows ("function name", "return
    // type", "full signature"); searched by FindClassInfo after loaded ones.
    void AddLibraryClassInfo (const juce::String& signature, const juce::ValueTree& apiTree,
                              const juce::ValueTree* extraApiTree = nullptr);

    //==========================================================================
    // Threads and call stacks (CDebugCommThreads.cpp)

    // Appends one entry per live thread with a name (after deleting the
    // list's entries when `clearFirst`).
    bool GetThreadIDs (juce::Array<TThreadEntry*>& list, bool clearFirst);
    // True when the call stack is valid on return; a valid one is not asked
    // again. A reply that misses the wait is queued, fills the thread's
    // cached stack when it comes and is announced by OnCallStackReceived.
    bool GetCallStack (const TJdwpID& threadID, TCallStack& callStack, int waitMs);
    // A copy of a cached thread's call stack, fetched with a 10 ms wait when
    // not valid yet; true whenever the thread is in the cache.
    bool GetCachedCallStack (const TJdwpID& threadID, TCallStack& out);
    bool GetCachedCallStack (const juce::Uuid& threadUuid, TCallStack& out, TJdwpID* outThreadID);
    // The uuid of the cached thread; the null uuid when none.
    juce::Uuid FindThreadEntry (const TJdwpID& threadID);

    //==========================================================================
    // Variables for the views (CDebugCommVariables.cpp). `expand` asks for the
    // fields of class-typed variables to be built and filled as well.

    // The locals of the location's method. A method without a variable table
    // fails with `replyError` ABSENT_INFORMATION (101).
    bool GetLocalVariables (const TDebugLocation& location, juce::OwnedArray<CJavaVariable>& variables, bool expand,
                            int* argumentWords = nullptr, int* replyError = nullptr);
    // One local's value from a frame, then its text and its fields' values.
    bool GetValueOfLocalVariable (const TDebugLocation& location, const TJdwpID* frameID, CJavaVariable* variable);
    // The object a frame of a stopped thread runs on; a null id for a static
    // or native method. False when the frame cannot be asked.
    bool GetThisObject (const TJdwpID& threadID, const TJdwpID& frameID, TJdwpID& objectID);
    // As GetValueOfLocalVariable for several locals of one frame, asked in
    // one exchange; false, with none of them read, when that fails (a slot
    // the frame does not have fails them all: ask one by one then).
    bool GetValuesOfLocalVariables (const TDebugLocation& location, const TJdwpID* frameID,
                                    const juce::Array<CJavaVariable*>& variables);
    bool GetValueOfStaticVariable (const TJdwpID& referenceTypeID, CJavaVariable& variable);
    // The fields a class declares, without those the compiler made up;
    // nothing below four levels.
    void GetVariablesForClass (const TJdwpID& referenceTypeID, juce::OwnedArray<CJavaVariable>& fields, bool expand,
                               int depth);
    // Every field the class declares, made-up ones included; 0 on failure.
    int GetFieldCount (const TJdwpID& referenceTypeID);
    // The variable's fields and its superclass chain.
    void GetVariableInfo (CJavaVariable* variable, bool expand);
    // Makes the variable the superclass part of objects of the class.
    bool FillSuperClassVariable (const TJdwpID& classID, CJavaVariable* variable, bool expand);
    // The variable's class id, looked up (for an array of objects, the
    // element class) and kept when not known yet; null when none.
    const TJdwpID* ResolveVariableClassID (CJavaVariable* variable);
    // Element records [firstIndex] onwards, at most `maxCount` (all when 0 or
    // less); appended after the existing ones unless firstIndex is 0.
    bool BuildArrayElementVariables (CJavaVariable* array, bool withValues, int firstIndex, int maxCount);
    // Reads the element values again into the existing element records.
    bool RefreshArrayElementValues (CJavaVariable* array, int firstIndex, int maxCount);
    // The array's length; its id is first read from the holder object when
    // unknown. 0 on failure.
    int GetArrayLength (CJavaVariable* array, const TJdwpID* holderObjectID);
    // One variable's value as a field of the object.
    bool GetObjectValues (const TJdwpID& objectID, CJavaVariable* variable);
    // The values of fields of one object (static ones from its class), then,
    // for objects that are strings or enums or when `expand` is set, the
    // values of their own fields. Variables without an object id are not
    // descended into.
    bool RetrieveValues (const TJdwpID& objectID, juce::OwnedArray<CJavaVariable>& variables, bool expand);
    bool RetrieveValues (const TJdwpID& objectID, const juce::Array<CJavaVariable*>& variables, bool expand);

    //==========================================================================
    // The class information of the debugged program (CDebugInfoUpdater.cpp)

    // Starts one pass of the updater thread, after stopping one that runs
    // (waiting at most 500 ms for it); nothing while a test client runs or
    // the connection is being destroyed.
    void UpdateDebugBrowseInfo();
    // Asks a running pass to stop and waits for it.
    void StopUpdater (int timeoutMs);
    bool IsUpdaterRunning() const;
    // One pass, on the updater thread: builds the records of the main class
    // and the classes it reaches, then replaces `classInfos` with them and
    // adds new library classes to `libraryClassInfos`, and broadcasts
    // "debugger browse info updated". False without a main class, when it is
    // not loaded, or when the pass was stopped (which changes nothing).
    bool UpdateBrowseInfo();
    bool BuildClassInfo (const juce::String& signature, juce::OwnedArray<TClassDebugInfo>& built);
    void AddVariableClassInfo (CJavaVariable* variable, juce::OwnedArray<TClassDebugInfo>& built, int depth);
    // Merges the methods (and, from a library record, the fields) of the
    // superclass chain into the record.
    void AddSuperclassInfo (const TJdwpID& classID, TClassDebugInfo& record);

    // Asks a running pass to stop at its next check.
    std::atomic<bool> stopUpdater { false };

    //==========================================================================
    // Shared state

    // Guards the socket exchanges and every list here; re-entrant. Take it
    // with CAutoCriticalSection.
    juce::CriticalSection commLock;

    // Classes loaded in the debugged virtual machine; entries may be null.
    juce::OwnedArray<TClassDebugInfo> classInfos;

    // Library classes, searched after `classInfos`; entries may be null.
    juce::OwnedArray<TClassDebugInfo> libraryClassInfos;

    // Set once the library browse-info file has been read.
    std::atomic<bool> bJavaBrowseInfoLoaded { false };

    // Reference types of the virtual machine, in the order it reported them.
    juce::OwnedArray<TLoadedClass> loadedClasses, loadedInterfaces, loadedArrayTypes;

    // Breakpoint edits not yet worked off (changed under `requestQueueLock`,
    // taken off only under `commLock` as well), and additions waiting for
    // their class to be loaded.
    juce::OwnedArray<TDebuggerRequest> incomingRequests, deferredRequests;
    juce::CriticalSection requestQueueLock;
    // Breakpoints the virtual machine accepted.
    juce::OwnedArray<TBreakpointInfo> activeBreakpoints;
    // Request ids of step requests to clear at the next resume or step,
    // taken from the step events received.
    juce::Array<int> stepRequestIDs;
    // Requests cleared or removed in this session: their events, sent before
    // the virtual machine heard of the clearing, are not shown.
    juce::Array<int> clearedStepRequestIDs, removedBreakpointRequestIDs;
    juce::Uuid ConstructorBreakpointID { juce::Uuid::null() };

    // The threads of the last listing, with their cached call stacks.
    TThreadList threads;
    // Call-stack requests whose reply missed its wait.
    juce::OwnedArray<TQueuedCallStackRequest> queuedCallStackRequests;

protected:
    void run() override;

    // Connects to the agent and performs the handshake; false (logged) when
    // either fails.
    bool InitializeDebugSocket();
    bool GetIDSizes();
    // The version description, "" on failure.
    juce::String GetJDWPVersion();

    // Ends the session: logs `reason` and writes it to the output pane,
    // closes the socket and tells whoever listens for the end.
    void EndSession (const juce::String& reason);

    template <typename Function>
    void CallListeners (Function&& call)
    {
        auto copy = [this] { const juce::ScopedLock l (listenerLock); return listeners; }();
        for (int i = copy.size(); --i >= 0;)
            call (*copy.getUnchecked (i));
    }

private:
    enum class TReadResult { packet, timedOut, closed, invalid };
    // How long the debugger's thread waits for a packet before it looks at
    // the queued breakpoint edits again.
    static constexpr int idleReadWaitMs = 20;
    // Waits, holding no lock, until the socket has something to read; false
    // when the time ran out.
    bool WaitForIncoming (int timeoutMs);
    TReadResult ReadFromSocket (TJdwpMessage& message, int timeoutMs);
    std::unique_ptr<TPendingReply> TakePendingReply (int packetID);
    // Keeps a reply that another wait of this thread awaits in its entry;
    // false when nobody awaits it.
    bool KeepAwaitedReply (const TJdwpMessage& reply);
    // The reply kept for `packetID`, taken with its entry; false when none
    // was kept.
    bool TakeKeptReply (int packetID, TJdwpMessage& reply);
    // Resumes past a stop nobody is shown (a class prepared, a skipped or a
    // hidden stop) without clearing a step in progress and without telling
    // the listeners.
    void ResumeInternally();
    // What the events of the composite being handled did to the stop.
    struct TCompositeState
    {
        int suspendPolicy = 2;
        TJdwpID thread = 0;
        bool shown = false;          // a listener was told of a stop
        bool runOn = false;          // a stop was skipped or only looked at
        bool hiddenResumeAsked = false;
        // Breakpoint stops of other threads passed over while the user
        // steps one; each gets an output-pane line after the composite.
        juce::Array<TDebugLocation> passedOver;
    };
    bool HandleCompositeEvent (TJdwpMessage& packet, TCompositeState& composite);
    // Resumes past a composite nobody is shown, as its suspend policy says.
    void ResumePastComposite (const TCompositeState& composite);
    // Clears one step request at once and keeps its id as cleared.
    void ClearStepRequest (int requestID);
    // Resumes without clearing the step requests.
    int ResumeVirtualMachine();
    static bool IsInternalResume (const TPendingReply& entry);
    // Forgets the call-stack requests still awaited, so that their replies
    // are no longer stored.
    void DropQueuedCallStackRequests();
    bool PlaceBreakpoint (const TBreakpointRequest& request, const TLoadedClass& loaded, TBreakpointInfo& placed);

    // The texts a query logs when its send fails, no reply comes, or the
    // reply is an error (the error name and code follow that prefix).
    struct TQueryTexts
    {
        juce::String sendFailed, noReply, error;
    };
    // Sends and waits for the reply, holding `commLock`; an empty text is not
    // logged. A reply that does not come is also written to the output pane.
    bool QueryExchange (TJdwpCommand& command, TJdwpMessage& reply, int replyKind, const TQueryTexts& texts,
                        int waitMs = 2000);
    // QueryExchange of a command whose data is one id; false at once for a
    // null id.
    bool QueryAboutID (int commandSet, int command, const TJdwpID& id, TJdwpIDKind kind, TJdwpMessage& reply,
                       int replyKind, const TQueryTexts& texts);
    bool CopyCachedCallStack (TThreadEntry& entry, TCallStack& out);
    // The static fields of one class in one exchange; false, with none of
    // them read, when that fails.
    bool GetValuesOfStaticVariables (const TJdwpID& referenceTypeID, const juce::Array<CJavaVariable*>& statics);
    void FillLocalVariableClass (CJavaVariable& variable, bool expand);
    void AddMethodEntries (TClassDebugInfo& record, bool followLocals, juce::OwnedArray<TClassDebugInfo>& built, int depth);
    bool RequestFields (const TJdwpID& referenceTypeID, TJdwpMessage& reply);
    bool DescendIntoValue (CJavaVariable& variable, bool expand);
    // The value text of a reference just read, unless it has one of its own
    // (string, enum) or is a non-null array: "null", or the object's class
    // and id.
    void DescribeReferenceValue (CJavaVariable& variable);

    // Runs the waiting CallWhenRequestsWorkedOff callbacks; the queue is
    // empty.
    void CallRequestWatchers();

    std::unique_ptr<juce::StreamingSocket> socket;
    juce::CriticalSection socketHandleLock;   // guards replacing the socket against StopThreads
    std::atomic<bool> attached { false };
    std::atomic<bool> shuttingDown { false };
    std::atomic<int> runState { runStateRunning };
    int jdwpPort = 900;

    // Guards only the watcher list, so that a caller never waits on `commLock`.
    juce::CriticalSection requestWatcherLock;
    std::vector<std::function<void()>> requestWatchers;

    juce::Array<Listener*> listeners;
    juce::CriticalSection listenerLock;

    juce::OwnedArray<TPendingReply> pendingReplies;

    TJdwpID currentThreadID = 0;
    TDebugLocation currentLocation;
    // The thread of the user's step still under way; 0 after a resume or
    // once that thread ended.
    TJdwpID steppingThreadID = 0;
    // That step's request, from the answer to its Set (-1 when none stands),
    // and its thread's name, asked while the thread was stopped: a thread
    // that ended may no longer be asked.
    int steppingRequestID = -1;
    juce::String steppingThreadName;
    // Ends the user's step whose thread ended: its request is cleared and the
    // output pane says so; other threads' stops are shown again.
    void EndStepOfEndedThread();
    // The composite whose events this thread is handling (under `commLock`).
    TCompositeState* handlingComposite = nullptr;

    std::map<TJdwpID, juce::Array<TMethodInfo>> methodCache;
    std::unique_ptr<CDebugInfoUpdater> updater;
    std::map<std::pair<TJdwpID, TJdwpID>, TMethodLineNumberInfo> lineTableCache;
    // The frames read of each suspended thread: a thread's frames stay as
    // they are until a command lets it run (a resume, a popped frame, a
    // method invoked), so the stop's views share one reading.
    std::map<TJdwpID, TCallStack> suspendedCallStacks;
    static bool LetsThreadsRun (const TJdwpCommand& command) noexcept;
    // The class of each object asked about: an object keeps its class, and
    // its id names no other object until the ids are disposed of.
    std::map<TJdwpID, TJdwpID> objectTypes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDebugComm)
};

// The class object of a reference type: false when the debugger or the id is
// missing, the id is null or the virtual machine gives no answer.
bool GetClassIDFromReferenceTypeID (CDebugComm* debugger, const TJdwpID* referenceTypeID, TJdwpID& classID);
