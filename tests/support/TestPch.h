#pragma once
#include "platform/JuceIncludes.h"
#include <gtest/gtest.h>
