#pragma once

#include "services/CGlobalsServer.h"

//==============================================================================
// The mixin through which a designer component reaches the services. It holds
// the server given at construction (possibly none, never changed afterwards)
// and forwards each operation to the server operation of the same name.
//
// Without a server every operation does nothing and answers the empty value of
// its result (false, 0, null, empty text, the null id, a null image, the
// framework's default font), except: GetIndentString one tab, GetIndentForLevel
// the component's own GetIndentString, FindSourceLineWithId and GetZOrderIndex
// -1, GetCodeEditorTabSize 3, the design-zoom queries 1.0 and GetTempo 120.0.
// The services table (GlobalsServices.def) holds these values; the forwarders
// are generated from it.
//
// A component that owns the data overrides the operations it answers; the
// server routes those requests back to that override.
class CGlobalsClient
{
public:
    // The server is not owned and outlives the component; null is allowed.
    explicit CGlobalsClient (CGlobalsServer* globalsServer) noexcept;
    virtual ~CGlobalsClient();

    CGlobalsServer* GetGlobalsServer() const noexcept { return server; }

    // The operations, in the client's order of the services table (GlobalsServices.def).
#include "GlobalsClientOperations.inc"

    // The javac version the JDK probe found; empty without a server.
    juce::String GetJavacVersion() const;

private:
    // A copy of a component keeps the same server; nothing can change it.
    CGlobalsServer* const server;

    JUCE_LEAK_DETECTOR (CGlobalsClient)
};
