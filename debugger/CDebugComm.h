#pragma once

#include "app/services/CGlobalsClient.h"
#include "debugger/JdwpPacket.h"
#include "debugger/TClassDebugInfo.h"
#include "debugger/TDebuggerRequest.h"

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
    bool SendAndWait (TJdwpCommand& command, TJdwpMessage& reply, int replyKind, const juce::String& operation,
                      int waitMs = 2000, int sendTimeoutMs = 1500);

    // Reads packets until the one with `packetID`; every other packet is
    // handled on the way. False when none came within `timeoutMs` of any read
    // or the session ended.
    bool WaitForReply (TJdwpMessage& reply, int packetID, int timeoutMs);

    // Reads one packet, holding `commLock`; false when none came within the
    // time-out. A peer that closed or sent nonsense ends the session.
    bool ReadNextMessage (TJdwpMessage& message, int timeoutMs);

    // Handles a packet nobody waited for: replies go to ProcessReply, event
    // packets to HandleEvent.
    void ProcessMessage (TJdwpMessage& message);

    // Logs and acts on a reply that reached nobody's wait (CDebugCommReplies.cpp).
    void ProcessReply (TJdwpMessage& reply);
    // A call-stack reply that came after its requester stopped waiting.
    void ProcessLateCallStackReply (TJdwpMessage& reply);

    void ClearPendingReplies();
    int GetPendingReplyCount() const;

    // Empties the per-session state: pending replies, loaded classes,
    // breakpoint records, step ids and queued call-stack requests. The edit
    // queues and the class-information tables stay.
    void ResetConnectionState();

    //==========================================================================
    // Breakpoints, steps and events (CDebugCommEvents.cpp)

    // Queues a breakpoint edit for the debugger's thread (takes ownership).
    void QueueRequest (TDebuggerRequest* request);
    // Works off the queued edits; the debugger's thread calls it.
    void ProcessQueuedRequests();
    bool AddBreakpoint (const TBreakpointRequest& request);
    void RemoveBreakpoint (const TBreakpointRequest& request);
    bool SendAddBreakpointMessage (const TBreakpointInfo& breakpoint);
    // False when the virtual machine refused or did not answer.
    bool SendRemoveBreakpointMessage (int requestID);
    bool RetryDeferredRequest (TDebuggerRequest* request);
    void RequestClassLoadNotification();
    bool SetConstructorBreakpoint (const juce::String& classSignature);
    // Steps the stopped thread (0 into, 1 over, 2 out) and resumes; false,
    // and nothing sent, unless the program is stopped at an event.
    bool SendStepRequest (int depth);
    void ClearStepRequests();
    // Drops every queued and deferred breakpoint edit.
    void ClearDebuggerRequests();
    // Deletes every breakpoint in the virtual machine and drops the queued
    // edits; the breakpoint records are dropped too once the machine agreed.
    bool ClearAllBreakpoints();
    // Resumes the virtual machine; the packet id, or -1.
    int Resume();
    // Suspends the virtual machine (pause command); the packet id, or -1.
    int Pause();
    void Dispose();
    // Handles one event of a composite; false ends the composite.
    bool HandleEvent (TJdwpMessage& packet);

    int GetRunState() const noexcept { return runState; }
    void SetRunState (int state) noexcept { runState = state; }
    TJdwpID GetCurrentThreadID() const;
    TDebugLocation GetCurrentLocation() const;

    //==========================================================================
    // Classes, methods and line tables (CDebugCommClasses.cpp)

    int GetAllClassIDs();
    void ClearLoadedClasses();
    juce::String GetClassSignature (const TJdwpID& classID) const;
    // The first loaded class (not interface or array) of the signature.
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

    // Breakpoint edits not yet worked off, and additions waiting for their
    // class to be loaded.
    juce::OwnedArray<TDebuggerRequest> incomingRequests, deferredRequests;
    // Breakpoints the virtual machine accepted.
    juce::OwnedArray<TBreakpointInfo> activeBreakpoints;
    // Request ids of step requests to clear at the next resume or step.
    juce::Array<int> stepRequestIDs;
    juce::Uuid ConstructorBreakpointID { juce::Uuid::null() };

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
    TReadResult ReadFromSocket (TJdwpMessage& message, int timeoutMs);
    std::unique_ptr<TPendingReply> TakePendingReply (int packetID);
    // A class-prepare stop resumes without clearing a step in progress and
    // without telling the listeners.
    void ResumeAfterClassPrepare();
    static bool IsInternalResume (const TPendingReply& entry);
    // Forgets the call-stack requests still awaited, so that their replies
    // are no longer stored.
    void DropQueuedCallStackRequests();
    bool PlaceBreakpoint (const TBreakpointRequest& request, const TLoadedClass& loaded, TBreakpointInfo& placed);

    std::unique_ptr<juce::StreamingSocket> socket;
    juce::CriticalSection socketHandleLock;   // guards replacing the socket against StopThreads
    std::atomic<bool> attached { false };
    std::atomic<bool> shuttingDown { false };
    std::atomic<int> runState { runStateRunning };
    int jdwpPort = 900;

    juce::Array<Listener*> listeners;
    juce::CriticalSection listenerLock;

    juce::OwnedArray<TPendingReply> pendingReplies;

    TJdwpID currentThreadID = 0;
    TDebugLocation currentLocation;

    std::map<TJdwpID, juce::Array<TMethodInfo>> methodCache;
    std::map<std::pair<TJdwpID, TJdwpID>, TMethodLineNumberInfo> lineTableCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDebugComm)
};

// The class object of a reference type: false when the debugger or the id is
// missing, the id is null or the virtual machine gives no answer.
bool GetClassIDFromReferenceTypeID (CDebugComm* debugger, const TJdwpID* referenceTypeID, TJdwpID& classID);
