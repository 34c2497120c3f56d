#pragma once

#include "runtime/rack/Cabinet.h"

class CMainInterface;

// The cabinet of a profiling test client: it takes only the modules that the
// author's accounts make (the controller's list of profiler modules), so that
// a profiling run measures nothing but the author's own code. In any other
// process it takes every module. Message thread.
class CProfilerCabinet : public Cabinet
{
public:
    // The controller is not owned and must outlive the cabinet.
    CProfilerCabinet (OmbrixObjects* record, int width, CMainInterface* owner);

    // False for a product that is not on the profiler list while the
    // process is a profiling client.
    bool AcceptsProduct (const TRackProduct& product) const override;

private:
    CMainInterface* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CProfilerCabinet)
};
