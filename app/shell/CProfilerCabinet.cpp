/*
 * Lets a cabinet in a profiling client take only products that the controller recognises as
 * profiler modules; without a controller it takes everything.
 */
#include "app/shell/CProfilerCabinet.h"
#include "app/shell/CMainInterface.h"

CProfilerCabinet::CProfilerCabinet (OmbrixObjects* record, int width, CMainInterface* mainInterface)
    : Cabinet (record, width), owner (mainInterface)
{
}

bool CProfilerCabinet::AcceptsProduct (const TRackProduct& product) const
{
    if (owner == nullptr || ! owner->IsProfileClient())
        return true;
    return owner->IsProfilerModule (product.name, product.manufacturerID);
}
