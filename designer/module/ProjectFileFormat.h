#pragma once

#include "platform/JuceIncludes.h"

// The names a module project file stores besides the module's own keys
// (ModuleKeys): the children that a save adds around the module tree, and the
// zip entry of a compressed project. Stored data: they never change.
namespace ProjectFileFormat
{
    inline const char* const zipEntryName = "compressed_project";

    inline const juce::Identifier profilerSettings ("profiler settings");
    inline const juce::Identifier testModeParent ("test mode parent");
    inline const juce::Identifier backgroundImage ("background image");
    inline const juce::Identifier hiResBackgroundImage ("hi-res background image");
    inline const juce::Identifier artResources ("art resources");
    inline const juce::Identifier resourceNames ("resource names");
    inline const juce::Identifier skinNames ("skin names");
    inline const juce::Identifier extraSkinsResources ("extra skins resources");

    // A use of a skin under "skin names".
    inline const juce::Identifier skinUseId ("ID");
    inline const juce::Identifier skinUseName ("name");
    inline const juce::Identifier skinUseType ("type");

    // Takes out of the tree's children every child with an empty type and
    // every property with an empty name, logging each: the reader could not
    // read them back and would lose everything stored after them.
    void DropEmptyNames (juce::ValueTree& tree);
}
