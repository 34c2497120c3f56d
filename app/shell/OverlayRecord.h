#pragma once

// The record lives with the services interface, which hands it to every layer.
#include "app/services/OverlayRecord.h"
