/*
 * Checks three static look-ups of a publish record: module type to category, stored revision to
 * next revision, and maker name to manufacturer ID. Each test builds its own input and compares
 * returned values, so no state is shared and the order of the tests does not matter. An unlisted
 * type or an unknown maker is expected as an empty string, not as an error.
 */
#include "app/shell/CPublishRecord.h"
#include <gtest/gtest.h>

// Every listed module type and its category, and types the service does not
// list (letter case counts, the bare name is not enough).
TEST (PublishRecord, ModuleTypesMapToTheServicesCategories)
{
    const std::pair<const char*, const char*> table[] =
    {
        { "ModuleType.ModuleType_Source", "Source" }, { "ModuleType.ModuleType_Processor", "Processor" },
        { "ModuleType.ModuleType_Controller", "Controller" }, { "ModuleType.ModuleType_Utility", "Utility" },
        { "ModuleType.ModuleType_Effect", "Effect" }, { "ModuleType.ModuleType_CVProcessors", "CV Processors" },
        { "ModuleType.ModuleType_Drums", "Drums" }, { "ModuleType.ModuleType_EnvelopeGenerators", "Envelope Generators" },
        { "ModuleType.ModuleType_Filters", "Filters" }, { "ModuleType.ModuleType_IO", "I/O" },
        { "ModuleType.ModuleType_Instruments", "Instruments" }, { "ModuleType.ModuleType_Logic", "Logic" },
        { "ModuleType.ModuleType_Metering", "Metering" }, { "ModuleType.ModuleType_MIDI", "MIDI" },
        { "ModuleType.ModuleType_Mixers", "Mixers" }, { "ModuleType.ModuleType_Oscillators", "Oscillators" },
        { "ModuleType.ModuleType_PolyphonicUtilities", "Polyphonic Utilities" },
        { "ModuleType.ModuleType_Sequencers", "Sequencers" }, { "ModuleType.ModuleType_Switches", "Switches" },
        { "ModuleType.ModuleType_Visualizers", "Visualizers" },
        { "ModuleType.ModuleType_filters", "" }, { "ModuleType_Filters", "" }, { "Filters", "" }, { "", "" },
        { "ModuleType.ModuleType_Filters ", "" },
    };
    // The category is wrapped in a juce::String so that text is compared, not the addresses of two
    // literals.
    for (auto& [type, category] : table)
        EXPECT_EQ (CPublishRecord::CategoryFor (type), juce::String (category)) << type;
}

TEST (PublishRecord, BuildNumbers)
{
    EXPECT_EQ (CPublishRecord::RevisionFor (false, 7), 1);
    EXPECT_EQ (CPublishRecord::RevisionFor (true, 7), 8);
    // With the flag set the result is one above the given number but at least 2: 7 gives 8, while
    // 0, 1 and -3 all give 2.
    EXPECT_EQ (CPublishRecord::RevisionFor (true, 0), 2);
    EXPECT_EQ (CPublishRecord::RevisionFor (true, 1), 2);
    EXPECT_EQ (CPublishRecord::RevisionFor (true, -3), 2);
}

// The module's maker when the user belongs to it; never another one in its
// place, whatever the user's first manufacturer is.
TEST (PublishRecord, ManufacturerIsOnlyTheModulesOwn)
{
    juce::Array<ManufacturerInfo> makers;
    makers.add ({ "4", "Zorvik", "zorvik", "" });
    makers.add ({ "9", "Other", "other", "" });
    EXPECT_EQ (CPublishRecord::ManufacturerIDFor ("Other", makers), "9");
    EXPECT_EQ (CPublishRecord::ManufacturerIDFor ("Zorvik", makers), "4");
    EXPECT_EQ (CPublishRecord::ManufacturerIDFor ("Stranger", makers), "");
    // This is the third field of the first maker, and it differs from the name only in its capital
    // letter. The empty result shows that the name alone is matched, letter case included.
    EXPECT_EQ (CPublishRecord::ManufacturerIDFor ("zorvik", makers), "");
    EXPECT_EQ (CPublishRecord::ManufacturerIDFor ("Zorvik", {}), "");
}
