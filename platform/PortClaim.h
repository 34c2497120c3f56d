#pragma once

//==============================================================================
// A claim on a loopback port that this process has chosen but not yet bound.
// The designer picks its debugger port by probing for the first free one and
// hands the number to the JVM's debug agent, which binds it later; another
// designer starting at the same moment would find the same port free, and the
// agent that binds second ends its process. A process claims the port it
// chose, and a search passes over a port that another process has claimed.
//
// A claim is an abstract local socket named for the port: it belongs to the
// same network namespace as the port itself, needs no file, and the system
// drops it with the process. This process keeps one claim at a time (a new
// one lets the previous go). Any thread.
namespace PortClaim
{
// True when this process holds the claim on the port: it already held it, or
// took it now. False when another process holds it (or no claim can be made).
bool TakeForThisProcess (int port);
}
