#pragma once

#include "platform/JuceIncludes.h"
#include <functional>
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

    // Writes the control's lines of the tags again through `write`, which
    // inserts them before the index it is given and returns the next index.
    // When the lines it writes carry, in order, the tags of the block of the
    // control's lines that stands there (one line each, side by side), each
    // line's text is replaced in place: the document's other lines do not
    // move. Otherwise the old lines are removed and the new ones inserted
    // where the first stood, or at `insertIndex()` when none stood.
    void RewriteTagged (CEditableControl& control, CControlCodeLines& code, std::initializer_list<const char*> tags,
                        const std::function<int (CControlCodeLines&, int)>& write, const std::function<int()>& insertIndex);
}
