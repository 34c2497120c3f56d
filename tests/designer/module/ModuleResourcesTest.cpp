/*
 * Checks how a module document finds its resources by name, category and id, which file and class
 * names it derives from its tree, and that a file drag leaves it without a hover state. Each test
 * gets its module from the fixture and registers what it needs before asking. Lookups by name
 * expect a null id when nothing matches.
 */
#include "ModuleDocumentFixture.h"

// On Linux two files whose names differ only in case are two files: they
// get two resources. Only names read from a project file, which may come
// from a system that ignores case, also answer to another spelling.
TEST_F (ModuleDocumentTest, ResourceNamesAreCaseSensitiveExceptForNamesReadFromProjects)
{
    // A default-constructed juce::Uuid is random, so the four ids differ and null stays free to
    // mean "not found" in the table.
    const juce::Uuid upper, lower, old, image;
    module->RegisterResource (upper.toString(), "Knob.png", "overlay");
    module->RegisterResource (lower.toString(), "knob.png", "Overlay"); // the category ignores case
    // The flag is on for Screw.PNG alone. Panel.png is an image too, so "screw.png" matching while
    // "panel.png" fails comes from the flag, not the category.
    module->SetLoadingProject (true);
    module->RegisterResource (old.toString(), "Screw.PNG", "image");
    module->SetLoadingProject (false);
    module->RegisterResource (image.toString(), "Panel.png", "image");

    struct TCase { const char* name; bool overlay; juce::Uuid id; };
    const TCase cases[] = {
        { "Knob.png", true, upper }, { "knob.png", true, lower }, { "KNOB.PNG", true, juce::Uuid::null() },
        { "Screw.PNG", false, old }, { "screw.png", false, old },
        { "Panel.png", false, image }, { "panel.png", false, juce::Uuid::null() },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (module->HasResourceName (c.name, c.overlay), ! c.id.isNull()) << c.name;
        EXPECT_EQ (module->GetResourceIdByName (c.name), c.id) << c.name;
    }
    // The same name was found as an overlay above, so the second argument restricts the search to
    // one kind.
    EXPECT_FALSE (module->HasResourceName ("Knob.png", false));
}

TEST_F (ModuleDocumentTest, OverlaysArePreferredAndOnlyOverlaysHaveNamesById)
{
    const juce::Uuid overlay, picture;
    module->RegisterResource (picture.toString(), "led.png", "image");
    EXPECT_EQ (module->GetResourceIdByName ("led.png"), picture);
    module->RegisterResource (overlay.toString(), "led.png", "overlay");
    EXPECT_EQ (module->GetResourceIdByName ("led.png"), overlay);

    EXPECT_EQ (module->GetResourceFileName (overlay), "led.png");
    EXPECT_EQ (module->GetOverlayName (overlay), "led.png");
    EXPECT_EQ (module->GetResourceFileName (picture), "");
    EXPECT_EQ (module->GetOverlayName (picture), "");
    // Naming the category still reaches the picture that the overlay hides from
    // GetResourceIdByName.
    EXPECT_EQ (module->FindResourceID ("led.png", "image"), picture);
}

TEST_F (ModuleDocumentTest, ModuleNamesFollowTheClassName)
{
    module->GetModuleTree().setProperty ("class name", "Delay", nullptr);
    EXPECT_EQ (module->GetModuleJavaFileName(), "Delay.java");
    EXPECT_EQ (module->GetModuleJarFileName(), "Delay.jar");
    EXPECT_EQ (module->GetModuleClassName(), "Delay");
    EXPECT_EQ (module->GetTestModeModuleId().toString(), module->GetModuleTree()["test mode module UUID"].toString());
}

TEST_F (ModuleDocumentTest, TheDesignersModuleDrawsNoFileDragHighlight)
{
    module->fileDragEnter ({ "/tmp/a.wav" }, 10, 10);
    EXPECT_FALSE (module->IsFileDragHovering());
}
