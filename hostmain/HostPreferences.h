#pragma once

#include "hostmain/HostMainSeams.h"

class OmbrixObjects;

// The host's own preference pages behind the face the main component holds
// them by. Message thread.
std::unique_ptr<HostPreferencesPanel> MakeHostPreferencesPanel (OmbrixObjects* record);
