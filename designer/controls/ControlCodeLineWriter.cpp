/*
 * Keeps a control's tagged lines in the module source up to date while disturbing the other lines
 * as little as possible. Lines are located through the control's source sync but changed through
 * the CControlCodeLines passed in, so lookups must reflect earlier removals. RewriteTagged first
 * lets the writer run against an in-memory list, then either replaces texts in place or removes
 * and inserts.
 */
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/CEditableControl.h"

#include <algorithm>
#include <vector>

namespace
{
// Takes the lines a control writes, in order, without a document: only
// insertion is expected, and anything else marks the writing as one that
// cannot be replayed in place.
class TWrittenLines : public CControlCodeLines
{
public:
    struct TLine
    {
        juce::String text;
        bool readOnly = false;
        juce::ValueTree properties;
    };

    int GetNumLines() const override { return (int) lines.size(); }
    int FindLineWithProperty (const juce::Identifier&, const juce::var&) const override
    {
        // The answer would depend on the real document, so a writer that asks cannot be rehearsed.
        // The flag is mutable because this lookup is const.
        replayable = false;
        return -1;
    }
    void InsertLine (juce::String text, int lineIndex, bool readOnly, juce::ValueTree lineProperties) override
    {
        // An index outside the collected lines appends: the first line arrives at index 0 of an
        // empty list, the next at index 1 of one line.
        const auto at = juce::isPositiveAndBelow (lineIndex, (int) lines.size()) ? lines.begin() + lineIndex : lines.end();
        lines.insert (at, TLine { std::move (text), readOnly, std::move (lineProperties) });
    }
    void InsertBlankLine (int lineIndex, bool readOnly, const juce::ValueTree& lineProperties) override
    {
        InsertLine ({}, lineIndex, readOnly, lineProperties);
    }
    void ReplaceLine (int, const juce::String&) override { replayable = false; }
    void RemoveLine (int) override { replayable = false; }

    std::vector<TLine> lines;
    mutable bool replayable = true;
};
}

namespace ControlCodeLines
{
int InsertTagged (CEditableControl& control, CControlCodeLines& code, int lineIndex,
                  const juce::String& tag, const juce::String& text)
{
    const auto indent = control.GetSourceSync().GetIndentForLevel (1);
    code.InsertLine (indent + text, lineIndex, true, control.MakeLineProperties (tag));
    // Returning the next index lets calls be chained: lines written from 10 go to 10, 11, 12.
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
        // Looked up afresh for each tag, since every removal shifts the lines below. With tags at
        // 12, 10 and 11, removing 12 and 10 moves the last to 10, and 10 is returned.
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

void RewriteTagged (CEditableControl& control, CControlCodeLines& code, std::initializer_list<const char*> tags,
                    const std::function<int (CControlCodeLines&, int)>& write, const std::function<int()>& insertIndex)
{
    // The control's lines of the tags as they stand, top first.
    std::vector<std::pair<int, const char*>> standing;
    for (auto* tag : tags)
        if (const int line = FindTagged (control, tag); line >= 0)
            standing.emplace_back (line, tag);
    // Tags may be listed in another order than their lines stand; sorting lets the i-th standing
    // line be compared with the i-th written one.
    std::sort (standing.begin(), standing.end());

    if (! standing.empty())
    {
        TWrittenLines written;
        // A trial run: `write` runs again below if the block cannot be replaced, so it must bear
        // being called twice and with different indices.
        write (written, 0);
        bool inPlace = written.replayable && written.lines.size() == standing.size();
        for (size_t i = 0; inPlace && i < standing.size(); ++i)
        {
            const auto& line = written.lines[i];
            // Lines at 20, 21, 22 pass; 20, 22 fail at the second. Flag and properties must match
            // too, because ReplaceLine is given only the text.
            inPlace = standing[i].first == standing.front().first + (int) i && line.readOnly
                      && line.properties.isEquivalentTo (control.MakeLineProperties (juce::String (standing[i].second)));
        }
        if (inPlace)
        {
            for (size_t i = 0; i < standing.size(); ++i)
                code.ReplaceLine (standing[i].first, written.lines[i].text);
            return;
        }
    }

    auto at = RemoveTagged (control, code, tags);
    // Asked only after the removal and only when no line stood; a negative answer means nothing is
    // written.
    if (at < 0)
        at = insertIndex();
    if (at >= 0)
        write (code, at);
}
}
