#include "runtime/engine/JavaEngineProcessFlags.h"

bool testClientProcess = false;
bool profileClientProcess = false;
int jvmDebugPort = -1;
bool jvmDebugAgentEnabled = false;
bool designerProgramProcess = false;
