#pragma once

#include "debugger/TDebugLocation.h"

// An edit queued for the debugger's thread.
struct TDebuggerRequest
{
    virtual ~TDebuggerRequest() = default;

    int requestType = 0;   // 0: a TBreakpointRequest, 1: a TConstructorBreakpointRequest
};

// The breakpoint at the start of a class's constructor, through which the
// source pane catches the module instance. Tried once, never deferred.
struct TConstructorBreakpointRequest : public TDebuggerRequest
{
    explicit TConstructorBreakpointRequest (const juce::String& signature) : classSignature (signature)
    {
        requestType = 1;
    }

    juce::String classSignature;   // JNI signature
};

// Setting or clearing the breakpoint on one source line of a class.
struct TBreakpointRequest : public TDebuggerRequest
{
    TBreakpointRequest (const juce::String& classSignature, int line, bool add)
        : className (classSignature), lineNumber (line), bAdd (add)
    {
        requestType = 0;
    }

    juce::String className;   // JNI signature, "Lpackage/Outer$Inner;"
    int lineNumber = -1;      // 0-based editor line; the line table's line is one more
    bool bAdd = true;
};

// A breakpoint the virtual machine accepted.
struct TBreakpointInfo
{
    juce::String className;
    int lineNumber = -1;       // the request's 0-based line
    juce::Uuid id;
    TDebugLocation location;   // no thread, type tag 1
    int requestID = -1;        // the virtual machine's event request id
};

// A reference type loaded in the virtual machine.
struct TLoadedClass
{
    juce::String signature;
    TJdwpID typeID = 0;
    int status = 0;
};
