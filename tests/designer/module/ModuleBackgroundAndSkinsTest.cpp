/*
 * Exercises a module's panel background, its screws, the background dialog, its extra skins and
 * the overlay lists of buttons, mostly by reading single pixels and the undo history.
 * TScrewServices stands behind the documents and supplies screw pictures of one plain colour, so a
 * pixel tells which picture was drawn and where; derived services add overlays for particular
 * tests. Each document joins services and module, and tests raise the suspend count around setup
 * writes and undo calls. Skins live in a store shared by the process, so tests that reopen a
 * project first make sure that the store no longer holds what the project should bring.
 */
#include "ProjectFileFixture.h"
#include "platform/TranslationTable.h"
#include "support/OverlayListDouble.h"
#include "support/LogCapture.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CEditableToggleButton.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/SkinFixtures.h"

namespace
{
    // Shared by the tests in this file and created on demand. It is not emptied here; tests that
    // need a clean start delete a subfolder of their own.
    juce::File BackgroundFolder()
    {
        auto folder = TestSupport::GetTestRoot().getChildFile ("module-background");
        folder.createDirectory();
        return folder;
    }

    // Installed screw pictures: solid squares of one colour each.
    class TScrewServices : public TProjectServices
    {
    public:
        // The services own the records and hand out plain pointers, which stay valid until the
        // services are destroyed.
        juce::OwnedArray<OverlayRecord> newScrews, wornScrews;
        // Only id and type are noted as text, so the list can be read after the skin itself is
        // gone.
        juce::StringArray userSkins;   // "id|type" of the skins handed over

        // Writes a 13 by 13 square as SVG and lists it as new or worn. The suffix "-worn" keeps
        // one colour usable in both lists without overwriting the file.
        void AddScrew (bool worn, const juce::String& colourHex)
        {
            auto file = BackgroundFolder().getChildFile ("screw-" + colourHex + (worn ? "-worn" : "") + ".svg");
            file.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"13\" height=\"13\"><rect x=\"0\" y=\"0\" "
                                  "width=\"13\" height=\"13\" fill=\"#" + colourHex + "\"/></svg>");
            auto* record = (worn ? wornScrews : newScrews).add (new OverlayRecord());
            record->path = file.getFullPathName();
            record->name = file.getFileName();
        }

        int GetNumNewScrewHeads() override { return newScrews.size(); }
        int GetNumWornScrewHeads() override { return wornScrews.size(); }
        OverlayRecord* GetNewScrewHead (int i) override { return newScrews[i]; }
        OverlayRecord* GetWornScrewHead (int i) override { return wornScrews[i]; }
        ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
        void AddUserSkin (const Skin* skin, const juce::String& type) override { userSkins.add (skin->GetID().toString() + "|" + type); }
        void SetProjectModified (bool modified) override { projectModified = modified; }
        bool projectModified = false;
    };

    using TScrewDocument = TProjectDocumentWith<TScrewServices>;

    // Gives the colour as hex without leading zeros and without alpha: black is "0 0 0", pure red
    // "ff 0 0" and middle grey "80 80 80".
    juce::String Rgb (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return juce::String::toHexString (c.getRed()) + " " + juce::String::toHexString (c.getGreen()) + " "
               + juce::String::toHexString (c.getBlue());
    }

    // The product's button and toggle skins, in the resource store while the records live.
    void InstallBuiltInButtonSkins (juce::OwnedArray<Skin>& skins)
    {
        const auto folder = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources/buttons");
        // The folder is searched for resources as well as listed for skin files, so it is
        // registered before the skins are loaded.
        ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
        for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.skin"))
            EXPECT_TRUE (skins.add (new Skin())->LoadFromFile (file.getFullPathName())) << file.getFullPathName();
    }

    // Writes the smallest skin file needed here, with an empty Sections element and so no
    // pictures, and loads it. The caller owns the result and decides how long the skin stays
    // loaded.
    std::unique_ptr<Skin> MakeStoredSkin (const juce::String& id, const juce::String& type)
    {
        juce::XmlElement root ("skin");
        root.setAttribute ("ID", id);
        root.setAttribute ("Name", "skin " + id.substring (0, 4));
        root.setAttribute ("type", type);
        root.createNewChildElement ("Sections");
        auto file = BackgroundFolder().getChildFile (id + ".skin");
        root.writeTo (file);
        auto skin = std::make_unique<Skin>();
        EXPECT_TRUE (skin->LoadFromFile (file.getFullPathName()));
        return skin;
    }
}

// The colour stays plain down to row 228 and then darkens towards the bottom. From 128, row 378
// reaches 115, about 90 percent; row 303 lies halfway between and gives 121, about 95 percent.
TEST (ModuleColourBackground, RowsFrameAndShadeInPixels)
{
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    doc.module->setSize (100, 380);
    const auto image = doc.module->MakeColourBackgroundImage (juce::Colour (0xff808080), false);
    ASSERT_EQ (image.getWidth(), 100);
    ASSERT_EQ (image.getHeight(), 380);
    EXPECT_FALSE (image.hasAlphaChannel());
    for (int row : { 1, 100, 227, 228 })
        for (int x : { 1, 50, 98 })
            EXPECT_EQ (Rgb (image, x, row), "80 80 80") << row << "," << x;
    EXPECT_EQ (Rgb (image, 50, 378), "73 73 73");
    EXPECT_EQ (Rgb (image, 50, 303), "79 79 79");
    // One point on each side of the panel shows that the black frame is one pixel wide all round.
    for (auto at : { juce::Point<int> (50, 0), juce::Point<int> (50, 379), juce::Point<int> (0, 200), juce::Point<int> (99, 200) })
        EXPECT_EQ (Rgb (image, at.x, at.y), "0 0 0") << at.toString();

    const auto hiRes = doc.module->MakeColourBackgroundImage (juce::Colour (0xff808080), true);
    ASSERT_EQ (hiRes.getWidth(), 200);
    // In high resolution the frame is two pixels wide, so columns 1 and 198 of 200 and row 758 of
    // 760 still belong to it, while (2, 2) is the first pixel inside.
    for (auto at : { juce::Point<int> (1, 300), juce::Point<int> (100, 758), juce::Point<int> (198, 10) })
        EXPECT_EQ (Rgb (hiRes, at.x, at.y), "0 0 0") << at.toString();
    EXPECT_EQ (Rgb (hiRes, 2, 2), "80 80 80");

    // A panel without width has to give an invalid image, which callers can test for.
    doc.module->setSize (0, 380);
    EXPECT_FALSE (doc.module->MakeColourBackgroundImage (juce::Colour (0xff808080), false).isValid());
}

// A screw is 13 pixels wide and stands two pixels from the top and bottom, so the lower row starts
// at 380 - 13 - 2 = 365. Narrow panels get one centred column, wider ones a column at each side.
TEST (ModuleScrews, ScrewsSitInTheirCornersAtBothResolutions)
{
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    doc.services.AddScrew (false, "ff0000");
    // Points that must show the screw's red, and points close beside it that must have stayed
    // black.
    struct TCase { int width; bool hiRes; std::vector<juce::Point<int>> red, clear; };
    // At 15 pixels the margin is (15 - 13) / 2 = 1, so a screw covers columns 1 to 13; at 19 it is
    // 3, covering 3 to 15. At 25 the right screw starts at 25 - 13 - 1 = 11 and overlaps the left
    // one, and at 30 it starts at 15, just beside it.
    const TCase cases[] = {
        // Two screws, centred, on a 15-pixel panel.
        { 15, false, { { 1, 2 }, { 13, 14 }, { 1, 365 } }, { { 0, 2 }, { 14, 2 } } },
        { 15, true, { { 2, 4 }, { 27, 29 }, { 2, 730 } }, { { 1, 4 }, { 28, 4 } } },
        // Still two at 19 pixels: nothing stands at the right edge.
        { 19, false, { { 3, 2 }, { 15, 2 } }, { { 16, 2 }, { 17, 2 }, { 16, 365 } } },
        // Four with a one-pixel margin, then a two-pixel one.
        { 25, false, { { 1, 2 }, { 13, 2 }, { 23, 2 }, { 23, 365 } }, { { 0, 2 }, { 24, 2 }, { 5, 1 } } },
        { 30, false, { { 2, 2 }, { 14, 2 }, { 15, 2 }, { 27, 2 } }, { { 1, 2 }, { 28, 2 } } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE ((juce::String (c.width) + (c.hiRes ? " hi-res" : "")).toStdString());
        doc.module->setSize (c.width, 380);
        const int s = c.hiRes ? 2 : 1;
        // The image is cleared to black on creation, so a pixel that reads black was not drawn on.
        juce::Image image (juce::Image::RGB, s * c.width, s * 380, true);
        doc.module->DrawScrews (image, c.hiRes);
        for (auto& p : c.red)
            EXPECT_EQ (Rgb (image, p.x, p.y), "ff 0 0") << p.toString();
        for (auto& p : c.clear)
            EXPECT_EQ (Rgb (image, p.x, p.y), "0 0 0") << p.toString();
    }

    // The layer on the design surface places its screws the same way.
    doc.module->setSize (15, 380);
    auto& layer = doc.module->GetScrewsLayer();
    layer.setBounds (0, 0, 15, 380);
    // The layer keeps four screws even when two are enough; the right-hand ones are hidden, not
    // removed. Indices 0 and 1 form the upper row, 2 and 3 the lower.
    ASSERT_EQ (layer.GetNumScrews(), 4);
    EXPECT_EQ (layer.GetScrew (0)->getBounds(), juce::Rectangle<int> (1, 2, 13, 13));
    EXPECT_EQ (layer.GetScrew (2)->getBounds(), juce::Rectangle<int> (1, 365, 13, 13));
    EXPECT_FALSE (layer.GetScrew (1)->isVisible());
    // Only the layer is resized here while the module stays at 15 pixels, so the layer has to
    // place its screws by its own width.
    layer.setBounds (0, 0, 19, 380);
    EXPECT_EQ (layer.GetScrew (0)->getBounds(), juce::Rectangle<int> (3, 2, 13, 13));
    // At 40 pixels the right column starts at 40 - 13 - 2 = 25, and the screws hidden before have
    // to be visible again.
    layer.setBounds (0, 0, 40, 380);
    EXPECT_EQ (layer.GetScrew (3)->getBounds(), juce::Rectangle<int> (25, 365, 13, 13));
    EXPECT_TRUE (layer.GetScrew (3)->isVisible());
}

TEST (ModuleScrews, EveryInstalledPictureComesUpAndTheWornChoiceRefills)
{
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    doc.services.AddScrew (false, "ff0000");
    doc.services.AddScrew (false, "00ff00");
    doc.services.AddScrew (true, "0000ff");
    doc.module->setSize (60, 380);

    juce::StringArray seen;
    // The pictures are picked at random, so one round may show a single kind. Forty rounds of four
    // picks make it practically impossible for an even choice to leave one of two pictures out,
    // and the loop ends as soon as both were seen.
    for (int round = 0; round < 40 && seen.size() < 2; ++round)
    {
        doc.module->CreateScrews();
        ASSERT_EQ (doc.module->GetNumScrewImages(), 4);
        for (int i = 0; i < 4; ++i)
            seen.addIfNotAlreadyThere (doc.module->GetScrewsLayer().GetScrew (i)->GetImage()->GetSourcePath());
    }
    EXPECT_EQ (seen.size(), 2) << "the last picture is drawn too";

    // Setting the property has to replace the screws without another call to CreateScrews. With
    // one worn picture installed, the colour at (5, 5), inside the upper left screw, is certain.
    doc.module->GetModuleTree().setProperty (ModuleKeys::useWornScrews, true, nullptr);
    juce::Image image (juce::Image::RGB, 60, 380, true);
    doc.module->DrawScrews (image, false);
    EXPECT_EQ (Rgb (image, 5, 5), "0 0 ff");
}

// A module of 100 by 100 is painted into an image of 200 by 200, so positions in the image are
// twice those of the control.
TEST (ModuleBackground, BackgroundObjectsArePaintedInAndLogged)
{
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    doc.module->setSize (100, 100);
    juce::Image image (juce::Image::RGB, 200, 200, true);
    {
        // The capture lives in a scope of its own, so the one further down starts without this
        // text.
        LogCapture log;
        doc.module->AddBackgroundObjectsToBackgroundImage (image, true);
        EXPECT_FALSE (log.Text().contains ("AddBackgroundObjectsToBackgroundImage")) << "no objects, nothing";
    }

    // The control is made outside the module, so its properties can be set before the module knows
    // of it.
    auto control = CreateControlOfType (nullptr, 32, &doc.services);
    ASSERT_NE (control, nullptr);
    auto& tree = control->GetControlTree();
    tree.setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    tree.setProperty (ControlKeys::left, 10, nullptr);
    tree.setProperty (ControlKeys::top, 20, nullptr);
    tree.setProperty (ControlKeys::width, 30, nullptr);
    tree.setProperty (ControlKeys::height, 40, nullptr);
    tree.setProperty (juce::Identifier ("CEditableRectangle.backgroundColor"), "ffffffff", nullptr);
    // Writing the tree has to move the runtime component at once, because the painting below
    // starts from that component's bounds.
    ASSERT_EQ (control->GetRuntimeComponent()->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));
    // From here on the module owns the control.
    doc.module->controls.add (control.release());

    LogCapture log;
    doc.module->AddBackgroundObjectsToBackgroundImage (image, true);
    // The log names the control's own place and size; the doubling for high resolution applies to
    // the painting alone.
    EXPECT_TRUE (log.Text().contains ("AddBackgroundObjectsToBackgroundImage: added object at x = 10, y = 20, hi-res = 1, w = 30, h = 40"))
        << log.Text();
    // Painted at twice the place and size: inside (20, 40) to (80, 120) only.
    EXPECT_NE (Rgb (image, 50, 80), "0 0 0");
    // Column 15 lies left of the painted area, which begins at 20, and row 125 below it, where it
    // ends at 120.
    EXPECT_EQ (Rgb (image, 15, 80), "0 0 0");
    EXPECT_EQ (Rgb (image, 50, 125), "0 0 0");
}

// Changes made while the dialog is open act on the module at once but are recorded only when it
// finishes, as a single step. The suspend count has to be back at 0 after each visit, or later
// edits would not be recorded.
TEST (ModuleBackgroundDialog, OneVisitIsOneUndoStepAndUndoRebuildsOnce)
{
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    auto& module = *doc.module;
    auto& tree = module.GetModuleTree();
    module.setSize (60, 200);
    const auto colourBefore = tree[ModuleKeys::backgroundColor].toString();

    // Nothing changed: nothing recorded.
    module.OpenBackgroundDialog();
    module.FinishBackgroundDialog();
    EXPECT_FALSE (doc.services.designerUndo.canUndo());
    // A visit without changes still has to release whatever suspension it took on opening.
    EXPECT_EQ (doc.services.undoSuspendCount, 0);

    module.OpenBackgroundDialog();
    module.BackgroundColourChosen (0xff102030);
    // Reset between the two changes, because the colour change may have set the flag already.
    doc.services.projectModified = false;
    module.ShowScrewsChanged (true);
    EXPECT_TRUE (doc.services.projectModified) << "each change in the dialog changes the project";
    EXPECT_FALSE (doc.services.designerUndo.canUndo()) << "live changes leave no steps";
    EXPECT_EQ (tree[ModuleKeys::backgroundColor].toString(), "ff102030");
    // Only now does the step appear; it covers both the colour and the screws.
    module.FinishBackgroundDialog();
    EXPECT_EQ (doc.services.designerUndo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (doc.services.undoSuspendCount, 0);

    {
        LogCapture log;
        // Recording is suspended around the undo, so what it writes back into the tree does not
        // become a new step.
        ++doc.services.undoSuspendCount;
        doc.services.designerUndo.undo();
        --doc.services.undoSuspendCount;
        EXPECT_EQ (tree[ModuleKeys::backgroundColor].toString(), colourBefore);
        EXPECT_FALSE ((bool) tree[ModuleKeys::showScrews]);
        // First and last position agree when the text occurs once, but also when it never occurs,
        // as both are then -1. The next check rules that out, and together they prove exactly one
        // rebuild for two restored properties.
        EXPECT_EQ (log.Text().indexOf ("UpdateCustomBackgroundImage: bForce"), log.Text().lastIndexOf ("UpdateCustomBackgroundImage: bForce"));
        EXPECT_TRUE (log.Text().contains ("UpdateCustomBackgroundImage: bForce")) << log.Text();
    }
    ++doc.services.undoSuspendCount;
    doc.services.designerUndo.redo();
    --doc.services.undoSuspendCount;
    // Redo has to bring back both values of the visit, not just the last one changed.
    EXPECT_EQ (tree[ModuleKeys::backgroundColor].toString(), "ff102030");
    EXPECT_TRUE ((bool) tree[ModuleKeys::showScrews]);
}

// The paths are compared as text. Where the file system ignores case both names lead to one file,
// yet the strings still differ, and this difference alone has to count as a change.
TEST (ModuleBackgroundDialog, APathThatDiffersOnlyInCaseIsAnotherFile)
{
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    auto& module = *doc.module;
    module.setSize (60, 200);
    const auto upper = ProjectTests::MakePng (BackgroundFolder().getChildFile ("Back.png"), 120, 400, juce::Colours::red);
    const auto lower = ProjectTests::MakePng (BackgroundFolder().getChildFile ("back.png"), 120, 400, juce::Colours::blue);
    // The starting picture is set with recording suspended, so the history is empty when the
    // dialog opens.
    ++doc.services.undoSuspendCount;
    module.GetPanelCopyTree().setProperty (ModuleKeys::hiResBackgroundImageFile, upper.getFullPathName(), nullptr);
    --doc.services.undoSuspendCount;
    // The value was written to the panel's copy; this makes sure that it has reached the module's
    // own tree.
    ASSERT_EQ (module.GetModuleTree()[ModuleKeys::hiResBackgroundImageFile].toString(), upper.getFullPathName());

    module.OpenBackgroundDialog();
    module.HiResBackgroundImageChosen (lower.getFullPathName());
    module.FinishBackgroundDialog();
    // A comparison that ignored case would see no change and record no step.
    EXPECT_EQ (doc.services.designerUndo.getUndoDescriptions().size(), 1);
    ++doc.services.undoSuspendCount;
    doc.services.designerUndo.undo();
    --doc.services.undoSuspendCount;
    EXPECT_EQ (module.GetModuleTree()[ModuleKeys::hiResBackgroundImageFile].toString(), upper.getFullPathName());
}

// Three kinds of row are used: skins that are loaded, one id without a loaded skin, and rows with
// a null id. The second kind is kept as an entry without data, the third is dropped.
TEST (ModuleExtraSkins, ADialogResultIsOneStepAndTravelsWithTheProject)
{
    const auto folder = BackgroundFolder().getChildFile ("extra-skins");
    folder.deleteRecursively();
    const auto knobId = juce::String ("a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1");
    const auto missingId = juce::String ("b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2");
    const auto toggleId = juce::String ("c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3");
    // Both skins stay loaded while the rows are applied, so their data can be copied into the
    // module. The id in missingId is left without a skin on purpose.
    auto knob = MakeStoredSkin (knobId, "knob");
    auto toggle = MakeStoredSkin (toggleId, "toggle");

    const auto project = folder.getChildFile ("skins.obxd");
    {
        TScrewDocument doc (folder.getChildFile ("temp"));
        auto& module = *doc.module;
        using TRow = CEditableModule::TExtraSkinRow;
        juce::Array<TRow> rows { TRow { juce::Uuid (knobId), "Big Knob", "knob" }, TRow { juce::Uuid (missingId), "Gone", "toggle" },
                                 TRow { juce::Uuid::null(), "no id", "knob" }, TRow { juce::Uuid (toggleId), "Switchy", "toggle" } };
        module.ApplyExtraSkinsDialog (rows);
        EXPECT_EQ (doc.services.designerUndo.getUndoDescriptions().size(), 1);
        auto& skins = module.GetExtraSkinsTree();
        // Four rows give three entries, because the row with the null id is left out and the ones
        // after it move up.
        ASSERT_EQ (skins.getNumChildren(), 3);
        EXPECT_EQ (skins.getChild (0).getType().toString(), knobId);
        EXPECT_EQ (skins.getChild (0)["skin name"].toString(), "Big Knob");
        // A loaded skin's entry carries its data in a child of its own; the entry whose skin is
        // not loaded has to do without.
        EXPECT_TRUE (skins.getChild (0).getChildWithName ("resources").isValid());
        EXPECT_FALSE (skins.getChild (1).getChildWithName ("resources").isValid());

        // The same rows again, and rows without a skin beside them, record
        // nothing; a change of letter case alone is a change of its own.
        juce::Array<TRow> same { TRow { juce::Uuid (knobId), "Big Knob", "knob" }, TRow { juce::Uuid::null(), "", "" },
                                 TRow { juce::Uuid (missingId), "Gone", "toggle" }, TRow { juce::Uuid (toggleId), "Switchy", "toggle" } };
        // The row with the null id is skipped in the comparison too, so four rows match three
        // stored entries.
        EXPECT_TRUE (module.ExtraSkinsMatchDialog (same));
        module.ApplyExtraSkinsDialog (same);
        EXPECT_EQ (doc.services.designerUndo.getUndoDescriptions().size(), 1);
        juce::Array<TRow> recased { TRow { juce::Uuid (knobId), "BIG KNOB", "knob" }, TRow { juce::Uuid (missingId), "Gone", "toggle" },
                                    TRow { juce::Uuid (toggleId), "Switchy", "toggle" } };
        EXPECT_FALSE (module.ExtraSkinsMatchDialog (recased));
        module.ApplyExtraSkinsDialog (recased);
        EXPECT_EQ (doc.services.designerUndo.getUndoDescriptions().size(), 2);
        EXPECT_EQ (skins.getChild (0)["skin name"].toString(), "BIG KNOB");

        juce::ValueTree written ("extra skins resources");
        module.WriteExtraSkinResources (written);
        // The names carry the index of the entry, not a running number. Entry 1 has no data and is
        // passed over, so the children are numbered 0 and 2, and a reader can match them to their
        // entries.
        ASSERT_EQ (written.getNumChildren(), 2);
        EXPECT_EQ (written.getChild (0).getType().toString(), "SkinRezTree:0");
        EXPECT_EQ (written.getChild (1).getType().toString(), "SkinRezTree:2");
        EXPECT_EQ (written.getChild (1)["skin type"].toString(), "toggle");

        // Saved before the undos, so the file holds the three entries whatever happens to the
        // module afterwards.
        ASSERT_TRUE (module.SaveProjectFile (project, false)) << module.GetLastProjectFileError();
        ++doc.services.undoSuspendCount;
        doc.services.designerUndo.undo();
        // The steps come back in reverse: the first undo restores the old spelling, the second
        // removes the entries altogether.
        EXPECT_EQ (skins.getChild (0)["skin name"].toString(), "Big Knob");
        doc.services.designerUndo.undo();
        --doc.services.undoSuspendCount;
        EXPECT_EQ (skins.getNumChildren(), 0);
    }

    // Reads the file without a module, to tell what was stored from what loading makes of it.
    const auto stored = ProjectTests::ReadFileTree (project);
    EXPECT_EQ (stored.getChildWithName ("extra skins").getNumChildren(), 3);
    EXPECT_EQ (stored.getChildWithName ("extra skins resources").getChild (1).getType().toString(), "SkinRezTree:2");

    // Opening the project: a skin the store lacks is registered as a user skin; one it holds is not.
    toggle.reset();
    // The toggle skin is taken out of the store while the knob skin stays, which sets up both
    // cases for one opening.
    ResourceManager::GetInstance()->ReleaseResource (juce::Uuid (toggleId));
    ASSERT_EQ (ResourceManager::GetInstance()->FindResource (juce::Uuid (toggleId), false), nullptr);
    TScrewDocument reopened (folder.getChildFile ("temp2"));
    ASSERT_TRUE (reopened.module->LoadFromProjectFile (project));
    EXPECT_EQ (reopened.module->GetExtraSkinsTree().getNumChildren(), 3);
    // Only the toggle skin is handed over. The knob skin is still in the store, and the entry
    // without data has nothing to register.
    EXPECT_EQ (reopened.services.userSkins, juce::StringArray (toggleId + "|toggle"));
    EXPECT_NE (ResourceManager::GetInstance()->FindResource (juce::Uuid (toggleId), false), nullptr);
}

// Detaching puts the default skin on controls that wear the given one, and reattaching restores
// it. The runtime skin changes meanwhile, but the id in the control's tree has to be the same
// after the round trip.
TEST (ModuleExtraSkins, ASkinIsDetachedAroundAnEditAndAttachedAgain)
{
    // Skins are put on at once on the message thread.
    juce::MessageManager::getInstance();
    juce::OwnedArray<Skin> builtIn;
    // The default button skin has to be loaded, or there would be nothing to put on in place of
    // the detached one.
    InstallBuiltInButtonSkins (builtIn);
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    auto& module = *doc.module;
    auto wide = MakeStoredSkin ("d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4", "button");
    auto control = CreateControlOfType (nullptr, 3, &doc.services);
    ASSERT_NE (control, nullptr);
    auto* runtime = dynamic_cast<OmbrixComponent*> (control->GetRuntimeComponent());
    // The id is written to the tree and the skin is also put on, so that stored and worn skin
    // agree before the detachment.
    control->GetControlTree().setProperty (ControlKeys::skin, "d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4", nullptr);
    control->SetSkinById (juce::Uuid ("d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4"));
    ASSERT_EQ (runtime->skin.GetID(), juce::Uuid ("d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4"));
    // The module takes the control over. The runtime pointer remains usable because the component
    // lives on inside it.
    module.controls.add (control.release());

    module.DetachSkinFromControls ("d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4");
    EXPECT_EQ (runtime->skin.GetID(), juce::Uuid ("3c831cf89a814ec7bd41ae7b2d1d8393")) << "the button's default skin meanwhile";
    // An empty id leaves the detachment in place.
    module.DetachSkinFromControls ({});
    module.ReattachSkinToControls();
    EXPECT_EQ (runtime->skin.GetID(), juce::Uuid ("d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4"));
    EXPECT_EQ (module.controls.getFirst()->GetControlTree()[ControlKeys::skin].toString(), "d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4");
    // With nothing detached, attaching changes nothing.
    module.ReattachSkinToControls();
    EXPECT_EQ (runtime->skin.GetID(), juce::Uuid ("d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4"));
}

namespace
{
    // Services with the installed screws and button overlays of the product
    // data, for a module a person looks at.
    class TShowcaseServices : public TScrewServices
    {
    public:
        // Records with an id and a path; name and file lookups by id are answered from here.
        TOverlayList overlays;

        juce::String GetOverlayName (const juce::Uuid& id) override { return overlays.NameOf (id); }
        juce::String GetResourceFileName (const juce::Uuid& id, bool) override { return overlays.PathOf (id); }
    };
}

// Builds a panel with real product pictures, writes a screenshot of it and checks a single
// difference in colour. Most of what it shows is left to the eye.
TEST (ModuleShowcase, AModuleWithBackgroundScrewsButtonsAndToggles)
{
    juce::MessageManager::getInstance();
    const auto resources = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("resources");
    // Stops early when the product data was not built, instead of writing a picture without
    // buttons.
    ASSERT_TRUE (resources.getChildFile ("buttons").isDirectory());
    auto* store = ResourceManager::GetInstance();
    juce::OwnedArray<Skin> skins;
    InstallBuiltInButtonSkins (skins);

    TShowcaseServices services;
    services.tempFolder = BackgroundFolder().getChildFile ("showcase");
    services.tempFolder.createDirectory();
    for (auto& file : resources.getChildFile ("screws").findChildFiles (juce::File::findFiles, false, "*.svg"))
    {
        // Worn and new screws lie in one folder and are told apart by the word "worn" in the file
        // name.
        auto* record = (file.getFileName().contains ("worn") ? services.wornScrews : services.newScrews).add (new OverlayRecord());
        record->path = file.getFullPathName();
        record->name = file.getFileName();
    }
    // Filled in the order play, stop, record; the table below picks overlays by these positions.
    juce::Array<juce::Uuid> labelIds;
    for (auto* label : { "play.svg", "stop.svg", "record.svg" })
    {
        auto& record = services.overlays.Add (resources.getChildFile ("buttons/labels").getChildFile (label).getFullPathName());
        // The picture enters the store under the id of its overlay record, so a control that names
        // this id finds it.
        ASSERT_NE (store->AddImageFile (record.path, record.id), nullptr);
        labelIds.add (record.id);
    }

    CCodeEditor editor (&services);
    services.moduleEditor = &editor;
    struct TShowcaseModule : public CEditableModule
    {
        using CEditableModule::CEditableModule;
    };
    auto module = std::make_unique<TShowcaseModule> (nullptr, &services);
    services.module = module.get();
    module->setSize (216, 380);
    module->GetModuleTree().setProperty (ModuleKeys::backgroundColor, "ff3a4660", nullptr);
    module->GetModuleTree().setProperty (ModuleKeys::showScrews, true, nullptr);

    // Type, place and the properties to set on the control. The keys are held by pointer, so they
    // have to be objects that outlive the table.
    struct TPlaced { int type; juce::Point<int> at; std::vector<std::pair<const juce::Identifier*, juce::var>> values; };
    const std::vector<TPlaced> placed = {
        { 3, { 30, 40 }, { { &ControlKeys::hasTextOverlay, true }, { &ControlKeys::textOverlayText, "Play \"1\"" },
                           { &ControlKeys::textOverlayTextColor, "ffffffff" }, { &ControlKeys::textOverlayBold, true } } },
        { 3, { 120, 40 }, { { &ControlKeys::hasOverlays, true }, { &ControlKeys::overlay, labelIds[0].toString() } } },
        { 4, { 30, 120 }, { { &ControlKeys::hasTextOverlay, true }, { &ControlKeys::textOverlayText, "On\\Off" },
                            { &ControlKeys::textOverlayHorizontalJustification, 0 } } },
        { 4, { 120, 120 }, { { &ControlKeys::hasOverlays, true }, { &ControlKeys::overlay, labelIds[2].toString() },
                             { &ToggleKeys::isInitiallyToggled, true } } },
        { 3, { 75, 220 }, { { &ControlKeys::hasOverlays, true }, { &ControlKeys::overlay, labelIds[1].toString() } } },
    };
    for (auto& p : placed)
    {
        auto* control = module->AddNewControl (p.type, p.at, false, {}, false, false, true);
        ASSERT_NE (control, nullptr);
        // The overlay properties are written after the control has been added and before it gets
        // its final size.
        for (auto& v : p.values)
            control->GetControlTree().setProperty (*v.first, v.second, nullptr);
        control->SetControlSize (64, 32, nullptr, false);
    }
    // The background is rebuilt explicitly, so that colour and screws are in place when the
    // snapshot is taken.
    module->UpdateCustomBackgroundImage (true, false);

    // The snapshot is taken at twice the size, which is why the points below are doubled: (8, 8)
    // lies in the upper left screw, and (100, 8) between the screws of the 216 pixel wide panel.
    const auto shot = module->createComponentSnapshot (module->getLocalBounds(), true, 2.0f);
    EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "module-buttons-and-background.png", shot));
    // The screws are in the corners, the background colour around them.
    EXPECT_NE (shot.getPixelAt (2 * 8, 2 * 8), shot.getPixelAt (2 * 100, 2 * 8));

    // The services let go of the module before it is destroyed, and of the editor before that goes
    // out of scope.
    services.module = nullptr;
    module.reset();
    services.moduleEditor = nullptr;
}

namespace
{
    // A skin's overlay pictures as the skin library hands them out.
    class TThumbnailServices : public TScrewServices
    {
    public:
        // The one list handed out for whichever skin is asked for. The records are owned here, so
        // clearing the list invalidates pointers to them.
        juce::OwnedArray<OverlayRecord> thumbnails;
        // Borrowed from the test and null by default; a lookup by id and type returns it whatever
        // was asked.
        Skin* skin = nullptr;
        juce::OwnedArray<OverlayRecord>* GetButtonOverlayThumbnails (Skin*, bool) override { return &thumbnails; }
        Skin* FindSkinByUUIDAndType (const juce::Uuid&, const juce::String&) override { return skin; }
        OverlayRecord* FindButtonOverlayByUUID (const juce::Uuid& id) override
        {
            for (auto* record : thumbnails)
                if (record->id == id)
                    return record;
            return nullptr;
        }
    };

    // Collects the entries of a choice row in display order. A row of another kind gives an empty
    // list, which then fails the comparison.
    juce::StringArray ChoiceTexts (juce::PropertyComponent* row)
    {
        juce::StringArray texts;
        if (auto* choice = dynamic_cast<CChoicePropertyComponent*> (row))
            for (int i = 0; i < choice->GetComboBox().getNumItems(); ++i)
                texts.add (choice->GetComboBox().getItemText (i));
        return texts;
    }
}

// Fourteen pictures give "no overlay", "browse" and 14 names, 16 entries in all. With fifteen the
// browse entry goes and the custom picture is left out, although it counts towards the fifteen:
// one fixed entry and 14 names make 15.
TEST (ModuleOverlayChoices, TheBrowseEntryGoesWithFifteenPicturesAndCustomOnesStayOut)
{
    juce::MessageManager::getInstance();
    juce::OwnedArray<Skin> builtIn;
    InstallBuiltInButtonSkins (builtIn);
    TProjectDocumentWith<TThumbnailServices> doc (BackgroundFolder().getChildFile ("temp"));
    auto skin = MakeStoredSkin ("e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5", "button");
    auto button = CreateControlOfType (nullptr, 3, &doc.services);
    const auto noOverlay = Translate ("props.dropdown.noOverlay"), browse = Translate ("props.dropdown.browse");

    for (int count : { 14, 15 })
    {
        SCOPED_TRACE (count);
        doc.services.thumbnails.clear();
        for (int i = 0; i < count - 1; ++i)
        {
            auto* record = doc.services.thumbnails.add (new OverlayRecord());
            record->name = "o" + juce::String (i);
        }
        auto* custom = doc.services.thumbnails.add (new OverlayRecord());
        custom->name = "mine.png";
        // Only the round of fifteen has a custom picture; in the other the last record is given an
        // ordinary name and is listed like the rest.
        custom->bBrowsed = count == 15;
        if (! custom->bBrowsed)
            custom->name = "o" + juce::String (count - 1);

        juce::Array<juce::PropertyComponent*> rows;
        juce::Value value;
        doc.module->FillOverlayDropdown (rows, value, "Overlay", "tip", skin.get(), "overlay", juce::Uuid::null(), button.get());
        ASSERT_EQ (rows.size(), 1);
        const auto texts = ChoiceTexts (rows[0]);
        EXPECT_EQ (texts[0], noOverlay);
        EXPECT_EQ (texts[1] == browse, count == 14);
        EXPECT_FALSE (texts.contains ("mine.png"));
        EXPECT_EQ (texts.size(), count == 14 ? 16 : 15);
        // The array holds bare pointers, so the rows have to be deleted by hand.
        for (auto* row : rows)
            delete row;
    }

    // A button that shows the custom overlay gets it third in its list.
    doc.services.skin = skin.get();
    // The loop's last round left fifteen records behind, the final one being the custom picture.
    auto* custom = doc.services.thumbnails.getLast();
    ASSERT_TRUE (custom->bBrowsed);
    // The button itself has to name the custom overlay, in addition to the id passed to the call
    // below.
    button->GetPanelTree().setProperty (ControlKeys::overlay, custom->id.toString(), nullptr);
    juce::Array<juce::PropertyComponent*> rows;
    juce::Value value;
    doc.module->FillOverlayDropdown (rows, value, "Overlay", "tip", skin.get(), "overlay", custom->id, button.get());
    ASSERT_EQ (rows.size(), 1);
    EXPECT_EQ (ChoiceTexts (rows[0])[2], "mine.png");
    for (auto* row : rows)
        delete row;
}

TEST (ModuleOverlayChoices, WithoutASkinTheModulesOverlaysComeByNameIgnoringCase)
{
    juce::MessageManager::getInstance();
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    // A default-constructed Uuid is random and not null, so these are two distinct ids.
    const juce::Uuid a, b;
    // Registered before "A.png", so a list in order of registration would not pass.
    doc.module->RegisterResource (b.toString(), "b.png", "overlay", {});
    doc.module->RegisterResource (a.toString(), "A.png", "overlay", {});
    // Letter by letter, not by the numbers in the names.
    doc.module->RegisterResource (juce::Uuid().toString(), "a9.png", "overlay", {});
    doc.module->RegisterResource (juce::Uuid().toString(), "a10.png", "overlay", {});

    juce::Array<juce::PropertyComponent*> rows;
    juce::Value value { juce::var ("") };
    doc.module->FillOverlayDropdown (rows, value, "Overlay", "tip", nullptr, "overlay", juce::Uuid::null(), nullptr);
    ASSERT_EQ (rows.size(), 1);
    juce::StringArray expected { Translate ("props.dropdown.noOverlay"), Translate ("props.dropdown.browse") };
    // The order follows single characters: "a10" comes before "a9" because 1 sorts before 9, where
    // an order by number would swap them.
    expected.addArray (juce::StringArray { "A.png", "a10.png", "a9.png", "b.png" });
    EXPECT_EQ (ChoiceTexts (rows[0]), expected);
    // The first picture follows the two fixed entries at index 2. The notification is synchronous,
    // so the value is already written when the next line reads it.
    dynamic_cast<CChoicePropertyComponent*> (rows[0])->GetComboBox().setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (value.toString(), a.toString());
    for (auto* row : rows)
        delete row;
}

// A project opened where the extra skin is not installed brings the skin's
// pictures along, not only the skin: a skin without them draws nothing.
TEST (ModuleExtraSkins, AnOpenedProjectBringsTheExtraSkinsPicturesAlong)
{
    const auto folder = BackgroundFolder().getChildFile ("extra-skin-pictures");
    folder.deleteRecursively();
    const auto project = folder.getChildFile ("pictures.obxd");
    const juce::Uuid back (SkinFixtures::Id (0xa1)), top (SkinFixtures::Id (0xa3));
    {
        // Everything installed lives in this scope: the skin folder, the loaded skin and the
        // overlay resource. Leaving it creates the state of a machine without the skin.
        SkinFixtures::Folder installed;
        SkinFixtures::WriteKnobSkin (installed);
        Skin knob;
        ASSERT_TRUE (knob.LoadFromFile (installed.folder.getChildFile ("knob.skin").getFullPathName()));
        // A picture of the store chosen as an overlay, its type written with a capital.
        const juce::Uuid overlay (SkinFixtures::Id (0xb7));
        // The returned reference is held so that the overlay stays in the store while the module
        // collects it.
        const auto kept = ResourceManager::GetInstance()->AddResource (overlay, 1, SkinFixtures::FlatPng (juce::Colours::green, 8, 8));
        TScrewDocument doc (folder.getChildFile ("temp"));
        doc.module->ApplyExtraSkinsDialog ({ CEditableModule::TExtraSkinRow { knob.GetID(), "Test Knob", "knob" },
                                             CEditableModule::TExtraSkinRow { overlay, "Green", "Overlay" } });

        // The module file takes the skin's pictures and the overlay itself.
        juce::Array<OmbResource*> resources;
        // Collected from the two rows: the skin leads to its two pictures, while an overlay row
        // stands for the picture itself.
        doc.module->CollectResources (resources);
        juce::Array<juce::Uuid> ids;
        for (auto* resource : resources)
            ids.add (resource->GetId());
        for (auto id : { back, top, overlay })
            EXPECT_TRUE (ids.contains (id)) << id.toString();

        // The overlay row is dropped before saving, so the project is about the skin and its
        // pictures alone.
        doc.module->ApplyExtraSkinsDialog ({ CEditableModule::TExtraSkinRow { knob.GetID(), "Test Knob", "knob" } });
        ASSERT_TRUE (doc.module->SaveProjectFile (project, false)) << doc.module->GetLastProjectFileError();
    }
    // The installed skin and its folder are gone with the store.
    auto* store = ResourceManager::GetInstance();
    // If the picture were still in the store, the checks after loading would prove nothing.
    ASSERT_EQ (store->FindResource (back, false), nullptr);

    TScrewDocument reopened (folder.getChildFile ("temp2"));
    ASSERT_TRUE (reopened.module->LoadFromProjectFile (project));
    EXPECT_EQ (reopened.services.userSkins, juce::StringArray (SkinFixtures::Id (0x5111) + "|knob"));
    // Both pictures are in the store again, and only the project file can have supplied them.
    EXPECT_NE (store->FindResource (back, false), nullptr);
    EXPECT_NE (store->FindResource (top, false), nullptr);
}

// The extra skins dialog shows a skin's picture whether it is a factory skin
// or one of the author's.
TEST (ModuleExtraSkins, ASkinsThumbnailComesFromTheFactoryOrTheUsersSkins)
{
    // One factory skin and one user skin with thumbnails of different width, so 2 or 3 pixels tell
    // which of the two lists answered.
    struct TLibraryServices : public TProjectServices
    {
        std::unique_ptr<Skin> factory, user;
        juce::Image factoryPicture { juce::Image::RGB, 2, 2, true }, userPicture { juce::Image::RGB, 3, 3, true };
        int GetNumFactorySkins() override { return 1; }
        Skin* GetFactorySkinAt (int) override { return factory.get(); }
        juce::Image GetFactorySkinThumbnail (int) override { return factoryPicture; }
        int GetNumUserSkins() override { return 1; }
        Skin* GetUserSkinAt (int) override { return user.get(); }
        juce::Image GetUserSkinThumbnail (int) override { return userPicture; }
    };
    TProjectDocumentWith<TLibraryServices> doc (BackgroundFolder().getChildFile ("thumbnails"));
    doc.services.factory = MakeStoredSkin ("e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5", "knob");
    doc.services.user = MakeStoredSkin ("f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6", "knob");

    EXPECT_EQ (doc.module->GetSkinThumbnailById (doc.services.factory->GetID()).getWidth(), 2);
    EXPECT_EQ (doc.module->GetSkinThumbnailById (doc.services.user->GetID()).getWidth(), 3);
    // A random id belongs to neither list and has to give an invalid image instead of one of the
    // two pictures.
    EXPECT_FALSE (doc.module->GetSkinThumbnailById (juce::Uuid()).isValid());
}

TEST (ModuleScrews, AnAuthorsPictureOfThePanelsSizeGetsTheScrewsToo)
{
    // The author's own picture of exactly the panel's size, screws on: the
    // screws stand on the picture at both resolutions.
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    doc.services.AddScrew (false, "ff0000");
    const auto exact = MakePng (BackgroundFolder().getChildFile ("exact-teal.png"), 144, 360, juce::Colours::teal);
    const auto exactHiRes = MakePng (BackgroundFolder().getChildFile ("exact-teal-hires.png"), 288, 720, juce::Colours::teal);
    auto& tree = doc.module->GetModuleTree();
    // Screws and custom skin are set before the pictures are handed over, so the backgrounds are
    // built with both in force.
    tree.setProperty (ModuleKeys::showScrews, true, nullptr);
    tree.setProperty (ModuleKeys::skin, "custom", nullptr);
    doc.module->SetBackgroundImageFile (exact.getFullPathName(), false);
    doc.module->SetBackgroundImageFile (exactHiRes.getFullPathName(), true);
    for (const bool hiRes : { false, true })
    {
        SCOPED_TRACE (hiRes ? "hi-res" : "normal");
        const auto& image = doc.module->GetCustomBackgroundImage (hiRes);
        ASSERT_TRUE (image.isValid());
        // Counting the red pixels of the whole image shows that no screw is cut off, covered or
        // drawn twice in different places: 4 * 169 = 676 at normal size and 2704 at twice the
        // size.
        int screwPixels = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (Rgb (image, x, y) == "ff 0 0")
                    ++screwPixels;
        const int s = hiRes ? 2 : 1;
        // Four screw heads of 13 by 13 pixels (twice that in high resolution).
        EXPECT_EQ (screwPixels, 4 * 13 * 13 * s * s);
        // The centre is far from the screws and has to show the author's picture unchanged, so it
        // is compared with the decoded file.
        EXPECT_EQ (Rgb (image, 72 * s, 180 * s), Rgb (juce::ImageFileFormat::loadFrom (exact), 72, 180));
    }
}

TEST (ModuleBackground, AnotherHighResolutionPictureAloneReplacesBothBackgrounds)
{
    // A second high-resolution picture, still without a normal one: both
    // backgrounds show it, and the panel's skin names the high-resolution file.
    juce::MessageManager::getInstance();
    TScrewDocument doc (BackgroundFolder().getChildFile ("temp"));
    const auto first = MakePng (BackgroundFolder().getChildFile ("hires-red.png"), 288, 720, juce::Colours::red);
    const auto second = MakePng (BackgroundFolder().getChildFile ("hires-blue.png"), 288, 720, juce::Colours::blue);
    doc.module->GetModuleTree().setProperty (ModuleKeys::skin, "custom", nullptr);
    doc.module->SetBackgroundImageFile (first.getFullPathName(), true);
    // No normal picture was given, so the normal background has to be derived from the
    // high-resolution one; this point is its centre at half the size.
    ASSERT_EQ (Rgb (doc.module->GetCustomBackgroundImage (false), 72, 180), "ff 0 0");
    doc.module->SetBackgroundImageFile (second.getFullPathName(), true);
    // The derived background must not outlast its source: a second high-resolution picture has to
    // replace it as well.
    EXPECT_EQ (Rgb (doc.module->GetCustomBackgroundImage (false), 72, 180), "0 0 ff");

    const auto record = ResourceManager::GetInstance()->FindResource (doc.module->GetBackgroundSkinId(), false);
    ASSERT_NE (record, nullptr);
    // The skin's data in the store is a serialized ValueTree. A section that is absent gives an
    // invalid tree with empty properties, so the checks below fail instead of crashing.
    const auto skin = juce::ValueTree::readFromData (record->GetData().getData(), record->GetData().getSize());
    const auto background = skin.getChildWithName ("Sections").getChildWithName ("background");
    EXPECT_EQ (background.getChildWithName ("back hi-res")["Data"].toString(), second.getFullPathName());
    // The normal entry has to name something as well, although no normal picture was chosen.
    EXPECT_TRUE (background.getChildWithName ("back")["Data"].toString().isNotEmpty());
}
