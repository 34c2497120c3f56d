#include "editor/JavaSourceParser.h"
#include "services/TimeStampLogger.h"

void TBrowseInfo::ParseVariables (const juce::OwnedArray<CodeEditorLine>& lines)
{
    items.clear();

    TTokenPosition start (&lines, 0, 0);
    JavaSourceParser::ParseScope (items, start, {}, nullptr);

    // Only the variable pass is timed: the structure pass is the cheap one.
    const auto t0 = juce::Time::getMillisecondCounter();
    for (auto& item : items)
        JavaSourceParser::ParseItemVariables (lines, item);
    const auto t1 = juce::Time::getMillisecondCounter();

    const int mainChildren = items.empty() ? 0 : (int) items.front().children.size();
    LogLine ("ParseVariables took " + juce::String (t1 - t0) + " ms, main class has "
             + juce::String (mainChildren) + " children");
    bNeedsParse = false;
}

bool TBrowseInfo::HasSameItems (const std::vector<TBrowseItem>& oldItems) const
{
    if (oldItems.size() != items.size())
        return false;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] != oldItems[i])
            return false;
    return true;
}

namespace
{
    // The class of `items` (or of their descendants) whose lines hold the
    // line, and its binary name relative to `items`' level: nested classes
    // join their outer class's name with "$", and a class declared in a method
    // takes "1" before its name, as the compiler numbers the first local
    // class of a name (also when the method bears the class's own name).
    const TBrowseItem* FindClassAtLineIn (const std::vector<TBrowseItem>& items, int line, juce::String& name)
    {
        for (auto& item : items)
        {
            if (item.children.empty())
                continue;
            juce::String inner;
            if (auto* found = FindClassAtLineIn (item.children, line, inner); found != nullptr && inner.isNotEmpty())
            {
                if (item.bIsClass)
                    name = item.name + "$" + inner;
                else
                    name = "1" + inner;
                return found;
            }
        }
        for (auto& item : items)
            if (item.bIsClass && item.lineNumber <= line && line <= item.endBracketLineNumber)
            {
                name = item.name;
                return &item;
            }
        name.clear();
        return nullptr;
    }
}

const TBrowseItem* TBrowseInfo::FindClassAtLine (int line, juce::String& className) const
{
    return FindClassAtLineIn (items, line, className);
}
