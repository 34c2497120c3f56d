#pragma once

#include "platform/JuceIncludes.h"

#include <functional>

namespace TestSupport
{
// Writes a project of `count` knobs, each the model knob with its own names,
// id, place and stacking key, as the designer stores them; `place` gives the
// knob's top-left corner from its number (0 first). False when the file
// could not be written.
inline bool WriteKnobsProject (const juce::File& file, const juce::ValueTree& model, int count,
                               const std::function<juce::Point<int> (int)>& place)
{
    juce::ValueTree root ("module");
    root.setProperty ("next knob ID", count + 1, nullptr);
    juce::ValueTree list ("controls");
    for (int i = 0; i < count; ++i)
    {
        const auto name = "knob" + juce::String (i + 1);
        auto knob = model.createCopy();
        for (auto* key : { "variable name", "CEditableControl.name", "display name" })
            knob.setProperty (key, name, nullptr);
        knob.setProperty ("UUID", juce::Uuid().toString(), nullptr);
        const auto at = place (i);
        knob.setProperty ("left", at.x, nullptr);
        knob.setProperty ("top", at.y, nullptr);
        knob.setProperty ("Z-Order", i, nullptr);
        list.appendChild (knob, nullptr);
    }
    root.appendChild (list, nullptr);
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    root.writeToStream (out);
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace TestSupport
