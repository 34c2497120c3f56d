#include "designer/module/ProjectFileFormat.h"
#include "services/TimeStampLogger.h"

namespace ProjectFileFormat
{
void DropEmptyNames (juce::ValueTree& tree)
{
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        auto child = tree.getChild (i);
        if (child.getType().toString().isEmpty())
        {
            LogLine ("Project save: left out an entry without a name under \"" + tree.getType().toString() + "\"");
            tree.removeChild (i, nullptr);
            continue;
        }
        for (int p = child.getNumProperties(); --p >= 0;)
        {
            const auto key = child.getPropertyName (p);
            if (key.toString().isEmpty())
            {
                LogLine ("Project save: left out a value without a name under \"" + child.getType().toString() + "\"");
                child.removeProperty (key, nullptr);
            }
        }
    }
}
}
