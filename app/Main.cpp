#include "app/shell/OmbrixDevEnvApplication.h"

START_JUCE_APPLICATION (OmbrixDevEnvApplication)
