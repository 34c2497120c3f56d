#pragma once

#include "designer/module/CEditableModule.h"
#include "designer/module/ModuleKeys.h"
#include "editor/COmbrixCodeDocument.h"

// What the source tests read of a module source and how they pass on the
// module's own notices, whether the source is kept by a pane or by a sync
// alone.
namespace SourceLines
{
// The document's lines without their line ends.
inline juce::StringArray Of (COmbrixCodeDocument& document)
{
    juce::StringArray lines;
    for (int i = 0; i < document.getNumLines(); ++i)
        lines.add (document.getLine (i).trimCharactersAtEnd ("\r\n"));
    return lines;
}

// The lines of `after` that differ from `before`, when both have the same count.
inline juce::StringArray Changed (const juce::StringArray& before, const juce::StringArray& after)
{
    juce::StringArray changed;
    for (int i = 0; i < juce::jmin (before.size(), after.size()); ++i)
        if (before[i] != after[i])
            changed.add (after[i]);
    return changed;
}

// The first line that holds the text, or -1.
inline int IndexWith (const juce::StringArray& lines, const juce::String& text)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains (text))
            return i;
    return -1;
}

// The module's notice of a changed key of its own, as it tells its listeners.
template <typename ModuleListener>
void TellOfModuleKey (CEditableModule& module, ModuleListener& listener, const juce::Identifier& key)
{
    const auto value = module.GetModuleTree()[key];
    if (key == ModuleKeys::className)         listener.ClassNameChanged (value);
    else if (key == ModuleKeys::packageName)  listener.PackageNameChanged (value);
    else if (key == ModuleKeys::name)         listener.ModuleNameChanged (value);
    else if (key == ModuleKeys::manufacturer) listener.ManufacturerChanged (value);
    else if (key == ModuleKeys::moduleType)   listener.ModuleTypeChanged (value);
    else if (key == ModuleKeys::widthInches)  listener.ModuleWidthChanged (0);
}
} // namespace SourceLines
