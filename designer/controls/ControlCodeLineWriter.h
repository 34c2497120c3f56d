#pragma once

#include "platform/JuceIncludes.h"
#include <initializer_list>

class CEditableControl;
class CControlCodeLines;
struct TLineTag;

// Writing and finding a control's own set-up lines in the module's main
// source. Each line is indented one level, read-only, and tagged with the
// control's line properties, so that it is found again by tag and control and
// never by its text.
namespace ControlCodeLines
{
    // Inserts the indented text before the line index, tagged; the next index.
    int InsertTagged (CEditableControl& control, CControlCodeLines& code, int lineIndex,
                      const juce::String& tag, const juce::String& text);

    // The same for a line whose indent the text already holds: a control
    // writing several lines asks for its indent once.
    int InsertTagged (CEditableControl& control, CControlCodeLines& code, int lineIndex,
                      const TLineTag& tag, juce::String indentedText);

    // The control's line with the tag, -1 when it has none (or no services).
    int FindTagged (CEditableControl& control, const juce::String& tag);

    // Removes each of the control's lines with one of the tags; the lowest
    // index at which one stood, -1 when none was found.
    int RemoveTagged (CEditableControl& control, CControlCodeLines& code, std::initializer_list<const char*> tags);
}
