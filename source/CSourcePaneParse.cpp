#include "source/CSourcePane.h"

// Where the source's changes reach the parser and the outline. Both follow
// the text on their own timer; until they run, nothing waits for them.

void CSourcePane::RestartParseTimer()
{
}

void CSourcePane::ProjectLoadedIntoEditors()
{
}
