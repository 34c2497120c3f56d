/*
 * Registers a matching create and delete pair, so callback objects are freed where they were
 * allocated.
 */
#include "callbacks/OmbrixCallbacks.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixCommonInterface.h"

void InstallOmbrixCallbacks()
{
    OmbrixObjects::SetCallbackFactory ([]() -> OmbrixCommon* { return new OmbrixCommon(); },
                                       [] (OmbrixCommon* callbacks) { delete callbacks; });
}
