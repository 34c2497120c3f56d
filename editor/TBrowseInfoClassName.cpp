#include "editor/TBrowseInfo.h"

// Apart from the records because it stands on the parser's class search.
juce::String TBrowseInfo::GetClassNameAtLine (int line) const
{
    if (line < 0 || items.empty())
        return {};

    const auto& main = items.front();
    if (! main.bIsClass || main.endBracketLineNumber < line)
        return {};

    juce::String className;
    FindClassAtLine (line, className);
    return className;
}
