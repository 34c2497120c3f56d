#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/CEditableControl.h"

namespace ControlCodeLines
{
int InsertTagged (CEditableControl& control, CControlCodeLines& code, int lineIndex,
                  const juce::String& tag, const juce::String& text)
{
    const auto indent = control.GetSourceSync().GetIndentForLevel (1);
    code.InsertLine (indent + text, lineIndex, true, control.MakeLineProperties (tag));
    return lineIndex + 1;
}

int InsertTagged (CEditableControl& control, CControlCodeLines& code, int lineIndex,
                  const TLineTag& tag, juce::String indentedText)
{
    code.InsertLine (std::move (indentedText), lineIndex, true, control.MakeLineProperties (tag));
    return lineIndex + 1;
}

int FindTagged (CEditableControl& control, const juce::String& tag)
{
    return control.GetSourceSync().GetControlSourceLine (&control, tag);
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
