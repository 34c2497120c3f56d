/*
 * Works out three values for a publish record: the category from the module type, the revision
 * from the catalog's build and the manufacturer id from a name. The functions keep no changing
 * state and do not call each other. An empty string means no match, which the caller has to
 * handle.
 */
#include "app/shell/CPublishRecord.h"

juce::String CPublishRecord::CategoryFor (const juce::String& moduleType)
{
    // The names on the right are also the named rows of the category menus; one spelled otherwise
    // would give its modules a separate entry there.
    static const std::pair<const char*, const char*> categories[] =
    {
        { "ModuleType.ModuleType_Source", "Source" },
        { "ModuleType.ModuleType_Processor", "Processor" },
        { "ModuleType.ModuleType_Controller", "Controller" },
        { "ModuleType.ModuleType_Utility", "Utility" },
        { "ModuleType.ModuleType_Effect", "Effect" },
        { "ModuleType.ModuleType_CVProcessors", "CV Processors" },
        { "ModuleType.ModuleType_Drums", "Drums" },
        { "ModuleType.ModuleType_EnvelopeGenerators", "Envelope Generators" },
        { "ModuleType.ModuleType_Filters", "Filters" },
        { "ModuleType.ModuleType_IO", "I/O" },
        { "ModuleType.ModuleType_Instruments", "Instruments" },
        { "ModuleType.ModuleType_Logic", "Logic" },
        { "ModuleType.ModuleType_Metering", "Metering" },
        { "ModuleType.ModuleType_MIDI", "MIDI" },
        { "ModuleType.ModuleType_Mixers", "Mixers" },
        { "ModuleType.ModuleType_Oscillators", "Oscillators" },
        { "ModuleType.ModuleType_PolyphonicUtilities", "Polyphonic Utilities" },
        { "ModuleType.ModuleType_Sequencers", "Sequencers" },
        { "ModuleType.ModuleType_Switches", "Switches" },
        { "ModuleType.ModuleType_Visualizers", "Visualizers" },
    };
    for (auto& [type, category] : categories)
        if (moduleType == type)
            return category;
    return {};
}

int CPublishRecord::RevisionFor (bool inCatalog, int catalogBuild)
{
    // Build 0 or 1 gives 2 and build 5 gives 6, so 1 is left to modules new to the catalog.
    return inCatalog ? juce::jmax (2, catalogBuild + 1) : 1;
}

juce::String CPublishRecord::ManufacturerIDFor (const juce::String& name, const juce::Array<ManufacturerInfo>& manufacturers)
{
    // The match is exact, including case, and the first one wins.
    for (auto& maker : manufacturers)
        if (maker.name == name)
            return maker.id;
    return {};
}
