#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/CEditableControl.h"

namespace ControlCodeLines
{
int InsertTagged (CEditableControl& control, CControlCodeLines& code, int lineIndex,
                  const juce::String& tag, const juce::String& text)
{
    auto* server = control.GetGlobalsServer();
    auto indent = server != nullptr ? server->GetIndentForLevel (1) : juce::String ("\t");
    code.InsertLine (indent + text, lineIndex, true, control.MakeLineProperties (tag));
    return lineIndex + 1;
}

int FindTagged (CEditableControl& control, const juce::String& tag)
{
    auto* server = control.GetGlobalsServer();
    return server != nullptr ? server->GetControlSourceLine (&control, tag) : -1;
}

int RemoveTagged (CEditableControl& control, CControlCodeLines& code, std::initializer_list<const char*> tags)
{
    int lowest = -1;
    for (auto* tag : tags)
    {
        auto line = FindTagged (control, tag);
        if (line < 0)
            continue;
        code.RemoveLine (line);
        // A line after the lowest one leaves it in place; one before it is
        // where the block now starts.
        if (lowest < 0 || line < lowest)
            lowest = line;
    }
    return lowest;
}
}
