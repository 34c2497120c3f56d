#pragma once

#include "platform/JuceIncludes.h"

class Module;

// A cabinet of the rack as a module sees it: the row that holds it. The rack
// builds the real cabinets; tests stand in with their own.
class Cabinet
{
public:
    virtual ~Cabinet() = default;
    virtual int GetCabinetHeight() const = 0;
};
