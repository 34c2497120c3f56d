/*
 * Exercises a module's property edits and its background pictures on freshly built project
 * documents. An edit is written to the panel copy tree; the module checks it, then either carries
 * it to the module tree with an undo step and listener calls, or refuses it and leaves the module
 * tree alone. The background tests set a skin, colour or picture and read back the rendered
 * images, the skin record and the list of written files. Picture files go into one folder shared
 * by the tests, so a file of the same name may be left from an earlier run. Changes that must stay
 * quiet are made while the services' undoSuspendCount is raised, and it has to be lowered again
 * afterwards.
 */
#include "ProjectFileFixture.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CPropertyPanel.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/LogCapture.h"
#include "platform/TranslationTable.h"

using namespace ModuleTests;
using namespace ProjectTests;

namespace
{
// Stands in for the dialogs so that no test waits for a person. Questions are answered yes, a menu
// returns 0 as if dismissed, the file chooser returns an empty File, and the colour chooser calls
// neither of its callbacks. Warnings are kept for the test to read.
class TPropertyPrompts : public CDesignerPrompts
{
public:
    juce::StringArray warnings;
    bool AskYesNo (const juce::String&, const juce::String&) override { return true; }
    // Title and message are joined with ": ", and the edit test splits on the first ": " to look
    // at the message alone. Changing the separator here means changing it there.
    void ShowWarning (const juce::String& title, const juce::String& message) override { warnings.add (title + ": " + message); }
    int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
    void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                       std::function<void (juce::Colour)>) override {}
    juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return {}; }
};

// Writes each notification as a prefix and its value, for instance "class Filter2" or "width 216".
// The width arrives in pixels although the edit is typed in inches. The tests ask whether an entry
// is present, so extra or repeated notifications do not fail them.
struct TRecordingListener : public CEditableModule::Listener
{
    juce::StringArray heard;
    void ClassNameChanged (const juce::var& v) override { heard.add ("class " + v.toString()); }
    void ModuleNameChanged (const juce::var& v) override { heard.add ("name " + v.toString()); }
    void ModuleWidthChanged (int pixels) override { heard.add ("width " + juce::String (pixels)); }
    void ModuleTypeChanged (const juce::var& v) override { heard.add ("type " + v.toString()); }
    void ManufacturerChanged (const juce::var& v) override { heard.add ("maker " + v.toString()); }
};

// createDirectory leaves an existing folder and its contents alone, so this can be called any
// number of times.
juce::File PropertiesFolder()
{
    auto folder = TestSupport::GetTestRoot().getChildFile ("module-properties");
    folder.createDirectory();
    return folder;
}
}

// A width needs a decimal point and at least one digit: "2." and ".5" pass, while "2", "2,0" and a
// trailing space are refused. Inches times 72 give the pixels, rounded to a whole number, so "0.2"
// is 14.4 and becomes 14. Values outside the range are accepted but clamped: "0.1" gives the 14
// pixels of 0.2 inches and "45.0" the 2160 of 30.
TEST (ModuleProperties, WidthTextsReadAsInchesAtSeventyTwoPixels)
{
    const struct { const char* text; bool valid; int pixels; } cases[] = {
        { "2.0", true, 144 }, { "0.2", true, 14 }, { "30.0", true, 2160 }, { "2.", true, 144 },
        { ".5", true, 36 }, { "2.25", true, 162 }, { "0.1", true, 14 }, { "45.0", true, 2160 },
        { "2", false, 0 }, { "2.0.1", false, 0 }, { "2,0", false, 0 }, { "-2.0", false, 0 },
        { "a.b", false, 0 }, { "", false, 0 }, { "2.0 ", false, 0 },
    };
    for (auto& c : cases)
    {
        // Starting from -1 shows that a refused text leaves the caller's variable untouched, which
        // a start of 0 could not tell apart from a written 0.
        int pixels = -1;
        EXPECT_EQ (ParseModuleWidthInches (c.text, pixels), c.valid) << c.text;
        EXPECT_EQ (pixels, c.valid ? c.pixels : -1) << c.text;
    }
}

TEST (ModuleProperties, ThePanelOffersTheTwentyTypesAndTheHundredFiftyWidths)
{
    TProjectDocument doc (PropertiesFolder().getChildFile ("temp"));
    CPropertyPanel panel;
    doc.module->BuildPropertyPanel (&panel);
    // These counts are asserted, not just expected, because the code below indexes into the
    // section and its rows.
    ASSERT_EQ (panel.GetNumSections(), 1);
    const auto& rows = panel.GetSection (0)->GetComponents();
    ASSERT_EQ (rows.size(), 13);

    // The choices run in steps of 0.2 inches, so entry i stands for (i + 1) * 0.2: entry 4 is 1.0
    // and entry 149 is 30.0. One step is also one HP, which is why 2.0 inches reads 10HP. Pixels
    // are rounded in the label too: 0.6 inches is 43.2 and shows 43.
    const auto widths = CEditableModule::GetWidthChoiceValues();
    ASSERT_EQ (widths.size(), 150);
    EXPECT_EQ (widths[0], "0.2");
    EXPECT_EQ (widths[4], "1.0");
    EXPECT_EQ (widths[149], "30.0");
    EXPECT_EQ (CEditableModule::GetWidthChoiceLabel ("2.0"), "2.0 inches (144 pixels, 10HP)");
    EXPECT_EQ (CEditableModule::GetWidthChoiceLabel ("0.2"), "0.2 inches (14 pixels, 1HP)");
    EXPECT_EQ (CEditableModule::GetWidthChoiceLabel ("0.6"), "0.6 inches (43 pixels, 3HP)");
    EXPECT_EQ (CEditableModule::GetWidthChoiceLabel ("30.0"), "30.0 inches (2160 pixels, 150HP)");

    ASSERT_EQ ((int) std::size (ModuleKeys::moduleTypeValues), 20);
    // The type row is found by its position, so adding or moving a row above it in
    // BuildPropertyPanel breaks this cast or picks another choice row.
    auto* typeRow = dynamic_cast<CChoicePropertyComponent*> (rows[3]);
    ASSERT_NE (typeRow, nullptr);
    // Choosing through the row takes the same path as a pick in the panel. The index counts from 0
    // and must line up with the stored type values, so reordering one list without the other fails
    // here.
    typeRow->setIndex (5);
    EXPECT_EQ (doc.module->GetModuleTree()[ModuleKeys::moduleType].toString(), "ModuleType.ModuleType_Filters");
}

// Runs accepted and refused edits through one document, then a package name that raises a real
// alert, and finally undoes the last four accepted edits. Undo counts on the refused edits having
// left no step behind.
TEST (ModuleProperties, EditsCommitWithUndoOrAreRefusedAndPutBack)
{
    // The prompts are declared before the object that installs them and before the document, so
    // they are destroyed last and can still be called while the document is taken down.
    TPropertyPrompts prompts;
    ScopedDesignerPrompts installed (prompts);
    TProjectDocument doc (PropertiesFolder().getChildFile ("temp"));
    // The knob supplies a variable name and a control name already in use, which the uniqueness
    // cases below try to give to the module.
    auto* knob = doc.AddKnob ({ 10, 10 });
    ASSERT_NE (knob, nullptr);
    TRecordingListener listener;
    doc.module->AddListener (&listener);
    auto& tree = doc.module->GetModuleTree();
    auto& copy = doc.module->GetPanelCopyTree();
    const auto knobVariable = knob->GetControlTree()[ControlKeys::variableName].toString();
    const auto knobName = knob->GetControlTree()[ControlKeys::name].toString();
    // Bodies that name the refused text.
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        "\"unique control name body\" = \"The name %NAME% is taken\"\n"
        "\"unique variable name body\" = \"The variable %NAME% exists\"\n"));
    // Takes the table out again when the test ends, on whatever path, so that later tests do not
    // see these texts.
    struct TTableBack { ~TTableBack() { TranslationTable::SetCurrent (nullptr); } } tableBack;

    struct TEdit
    {
        const juce::Identifier* key;
        juce::String value;
        bool committed;
        const char* warning;   // start of the warning title, empty for none
    };
    // The edits run in order on the same document, so each starts from what the earlier ones left:
    // "class" and "2Fast" are refused while the class name is already "Filter2". Six are accepted,
    // and the undo part below depends on the order of the last four: width, type, manufacturer,
    // package.
    const TEdit edits[] = {
        { &ModuleKeys::className, "Filter2", true, "" },
        { &ModuleKeys::className, "class", false, "invalid class name title" },
        { &ModuleKeys::className, "2Fast", false, "invalid class name title" },
        { &ModuleKeys::className, knobVariable, false, "unique variable name title" },
        { &ModuleKeys::name, "   ", false, "invalid module name title" },
        { &ModuleKeys::name, "Filter Bank", true, "" },
        { &ModuleKeys::name, knobName, false, "unique control name title" },
        { &ModuleKeys::widthInches, "3.0", true, "" },
        { &ModuleKeys::widthInches, "3,0", false, "" },
        { &ModuleKeys::moduleType, "ModuleType.ModuleType_Logic", true, "" },
        { &ModuleKeys::manufacturer, "Zorvik Audio", true, "" },
        { &ModuleKeys::packageName, "com.maker.filters", true, "" },
    };

    for (auto& e : edits)
    {
        SCOPED_TRACE ((e.key->toString() + " = " + e.value).toStdString());
        // A ValueTree is a reference to shared data, so a plain assignment would change along with
        // the tree and the comparison below would always pass. createCopy makes a separate one.
        const auto before = tree.createCopy();
        prompts.warnings.clear();
        // No undo manager is passed because the panel copy is not what undo records; the module
        // makes the step when it carries the value to its own tree.
        copy.setProperty (*e.key, e.value, nullptr);
        if (e.committed)
        {
            EXPECT_EQ (tree[*e.key].toString(), e.value);
        }
        else
        {
            EXPECT_TRUE (tree.isEquivalentTo (before)) << "the module tree is as it was";
            // Only refusals that warn are checked for putting the old text back in the copy. The
            // width "3,0" is refused without a message, and for it just the module tree is
            // checked.
            if (juce::String (e.warning).isNotEmpty())
            {
                EXPECT_EQ (copy[*e.key].toString(), before[*e.key].toString()) << "the copy is put back";
            }
        }
        EXPECT_EQ (prompts.warnings.size(), juce::String (e.warning).isEmpty() ? 0 : 1);
        if (prompts.warnings.size() == 1)
        {
            EXPECT_TRUE (prompts.warnings[0].startsWith (e.warning)) << prompts.warnings[0];
            // The refused name stands in the body of a uniqueness warning.
            if (juce::String (e.warning).startsWith ("unique"))
                EXPECT_TRUE (prompts.warnings[0].fromFirstOccurrenceOf (": ", false, false).contains (e.value))
                    << prompts.warnings[0];
        }
    }

    // Capitals can be typed into the package, and the package check refuses
    // them with its own alert, which the author closes.
    auto alertTitle = std::make_shared<juce::String>();
    // Posted before the edit because setProperty does not return until the alert is closed; the
    // alert's own modal loop delivers this message. The title is held by a shared pointer, so the
    // callback stays valid even if it runs late. If no alert is up, the title stays empty and the
    // check below fails.
    juce::MessageManager::callAsync ([alertTitle]
    {
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
        {
            *alertTitle = "shown " + alert->getName();
            // Closes the alert, which lets the waiting setProperty go on and put the old package
            // name back.
            alert->exitModalState (0);
        }
    });
    copy.setProperty (ModuleKeys::packageName, "Com.Maker", nullptr);
    EXPECT_EQ (tree[ModuleKeys::packageName].toString(), "com.maker.filters");
    EXPECT_EQ (copy[ModuleKeys::packageName].toString(), "com.maker.filters");
    EXPECT_EQ (*alertTitle, "shown " + Translate ("package.invalidChar.title"));
    // The last edit in the loop cleared the warnings and raised none, so an entry here would mean
    // that the package check had also gone through the prompts.
    EXPECT_TRUE (prompts.warnings.isEmpty());

    EXPECT_TRUE (listener.heard.contains ("class Filter2"));
    EXPECT_TRUE (listener.heard.contains ("name Filter Bank"));
    // 3.0 inches times 72 is 216 pixels, and the component itself must have taken the new width as
    // well.
    EXPECT_TRUE (listener.heard.contains ("width 216"));
    EXPECT_EQ (doc.module->getWidth(), 216);
    EXPECT_TRUE (listener.heard.contains ("type ModuleType.ModuleType_Logic"));
    EXPECT_TRUE (listener.heard.contains ("maker Zorvik Audio"));

    // Undo walks the steps back; the panel copy and the width follow.
    auto& undo = doc.services.designerUndo;
    // While this count is raised, changes to the panel copy make no new undo steps and no
    // messages. The copy is brought back in line during undo, and that must not be taken for fresh
    // edits by the author.
    ++doc.services.undoSuspendCount;
    undo.undo();   // package
    undo.undo();   // maker
    undo.undo();   // type
    undo.undo();   // width
    --doc.services.undoSuspendCount;
    // Four of the six accepted edits are now undone, so the width is back at its starting 2.0
    // inches, or 144 pixels. A step left by a refused edit, such as "3,0" or "Com.Maker", would
    // have used up one undo and left the width at 3.0.
    EXPECT_EQ (tree[ModuleKeys::widthInches].toString(), "2.0");
    EXPECT_EQ (copy[ModuleKeys::widthInches].toString(), "2.0");
    EXPECT_EQ (doc.module->getWidth(), 144);
    EXPECT_TRUE (listener.heard.contains ("width 144"));
    // The listener was declared after the document and is destroyed before it, so it has to be
    // taken off the module's list while both still exist.
    doc.module->RemoveListener (&listener);
}

// With undo suspended a valid width still reaches the module tree, 1.0 inch as 72 pixels, but no
// undo step is made. Checking is not switched off: the keyword "for" is refused as a class name,
// just without a warning, and the tree keeps "MyModule".
TEST (ModuleProperties, QuietEditsReachTheTreeDirectlyWithoutMessages)
{
    TPropertyPrompts prompts;
    ScopedDesignerPrompts installed (prompts);
    TProjectDocument doc (PropertiesFolder().getChildFile ("temp"));
    ++doc.services.undoSuspendCount;
    doc.module->GetPanelCopyTree().setProperty (ModuleKeys::widthInches, "1.0", nullptr);
    doc.module->GetPanelCopyTree().setProperty (ModuleKeys::className, "for", nullptr);
    --doc.services.undoSuspendCount;
    EXPECT_EQ ((int) doc.module->GetModuleTree()[ModuleKeys::widthPixels], 72);
    EXPECT_FALSE (doc.services.designerUndo.canUndo());
    EXPECT_TRUE (prompts.warnings.isEmpty());
    EXPECT_EQ (doc.module->GetModuleTree()[ModuleKeys::className].toString(), "MyModule");
}

//==============================================================================
TEST (ModuleBackground, PicturesOfOtherSizesAreScaledToCoverAndCutInTheMiddle)
{
    const auto folder = PropertiesFolder();
    struct TCase
    {
        int w, h;
        int cutX, cutY;
    };
    // 100 x 200 becomes 180 x 360 cut at x 18; 400 x 300 becomes 480 x 360 cut at x 168.
    const TCase cases[] = { { 100, 200, 18, 0 }, { 400, 300, 168, 0 }, { 144, 720, 0, 180 } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.w) + " x " + std::to_string (c.h));
        // A picture whose columns are coloured by their x, so the cut shows.
        juce::Image source (juce::Image::RGB, c.w, c.h, true);
        for (int x = 0; x < c.w; ++x)
            for (int y = 0; y < c.h; ++y)
                source.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 255 / c.w), (juce::uint8) (y * 255 / c.h), 0));
        const auto file = folder.getChildFile ("cover.png");
        // A FileOutputStream on an existing file writes at its end, so without this the second
        // picture would follow the first one in the file and the first would be read again.
        file.deleteFile();
        {
            // The inner block closes the stream, so the picture is completely on disk before the
            // module reads it.
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (source, out);
        }

        TProjectDocument doc (folder.getChildFile ("temp"));
        // The skin must be "custom" for a picture file to be used at all; with another skin
        // GetCustomBackgroundImage gives an invalid image.
        doc.module->GetModuleTree().setProperty (ModuleKeys::skin, "custom", nullptr);
        doc.module->SetBackgroundImageFile (file.getFullPathName(), false);
        const auto& normal = doc.module->GetCustomBackgroundImage (false);
        ASSERT_EQ (normal.getWidth(), 144);
        ASSERT_EQ (normal.getHeight(), 360);

        // The left edge of the result shows the source's column at the cut.
        const double scale = juce::jmax (144.0 / c.w, 360.0 / c.h);
        // Takes a result pixel back to its source column and then to that column's colour. For 400
        // x 300 the cut at 168 divided by 1.2 is column 140, and 140 * 255 / 400 gives red 89. The
        // tolerance of 6 allows for smoothing and rounding.
        const int expectedRed = (int) ((c.cutX / scale) * 255 / c.w);
        EXPECT_NEAR (normal.getPixelAt (0, 180).getRed(), expectedRed, 6);
        // The same for rows, halfway down the panel. For 144 x 720 the scale is 1 and the row is
        // 180 + 180 = 360, which gives green 127; a picture cut from the top instead of the middle
        // would show 63.
        const int expectedGreen = (int) (((c.cutY + 180) / scale) * 255 / c.h);
        EXPECT_NEAR (normal.getPixelAt (72, 180).getGreen(), expectedGreen, 6);

        const auto& hiRes = doc.module->GetCustomBackgroundImage (true);
        // From a normal picture alone, the module may offer no high resolution image, but one that
        // it does offer must be exactly twice the panel's size.
        EXPECT_TRUE (! hiRes.isValid() || (hiRes.getWidth() == 288 && hiRes.getHeight() == 720));
    }
}

// The 288 x 720 picture is halved to make the normal background, so an author can supply just the
// large one.
TEST (ModuleBackground, AHighResolutionPictureAloneMakesBothBackgrounds)
{
    const auto folder = PropertiesFolder();
    const auto hiResFile = MakePng (folder.getChildFile ("only hires.png"), 288, 720, juce::Colours::orange);
    TProjectDocument doc (folder.getChildFile ("temp"));
    doc.module->GetModuleTree().setProperty (ModuleKeys::skin, "custom", nullptr);
    doc.module->SetBackgroundImageFile (hiResFile.getFullPathName(), true);

    const auto& normal = doc.module->GetCustomBackgroundImage (false);
    ASSERT_TRUE (normal.isValid());
    EXPECT_EQ (normal.getWidth(), 144);
    EXPECT_EQ (normal.getHeight(), 360);
    // Exact size, no screws: the author's file is used as it is.
    EXPECT_FALSE (doc.module->GetCustomBackgroundImage (true).isValid());
}

// At 50 x 125 both ratios are 2.88, so the drawing fills 144 x 360 with nothing cut. The second
// half uses a picture of exactly the panel's size, which needs a copy only because screws are
// drawn on it.
TEST (ModuleBackground, AnSvgIsDrawnAtBothSizesAndScrewsForceARenderedCopy)
{
    const auto folder = PropertiesFolder();
    // A drawing with a clear middle: a band at the top, a dot in the far corner.
    const auto svg = folder.getChildFile ("panel.svg");
    // The dot in the far corner makes the painted shapes span the full 50 x 125; the band alone
    // would cover just the top 40 units.
    svg.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"125\">"
                         "<rect x=\"0\" y=\"0\" width=\"50\" height=\"40\" fill=\"#3060c0\"/>"
                         "<rect x=\"49\" y=\"124\" width=\"1\" height=\"1\" fill=\"#3060c0\"/></svg>");
    TProjectDocument doc (folder.getChildFile ("temp"));
    doc.module->GetModuleTree().setProperty (ModuleKeys::backgroundColor, "ff20a040", nullptr);
    doc.module->GetModuleTree().setProperty (ModuleKeys::skin, "custom", nullptr);
    doc.module->SetBackgroundImageFile (svg.getFullPathName(), false);
    // The tree stores the bare file name although the full path was passed in.
    EXPECT_EQ (doc.module->GetModuleTree()[ModuleKeys::backgroundFileName].toString(), "panel.svg");
    EXPECT_EQ (doc.module->GetCustomBackgroundImage (false).getWidth(), 144);
    EXPECT_EQ (doc.module->GetCustomBackgroundImage (true).getWidth(), 288);
    EXPECT_EQ (doc.module->GetCustomBackgroundImage (true).getHeight(), 720);
    // The module's colour shows where the drawing is clear.
    for (const bool hiRes : { false, true })
    {
        const auto image = doc.module->GetCustomBackgroundImage (hiRes);
        const int s = hiRes ? 2 : 1;
        // The band is 40 * 2.88, about 115 pixels high, so row 40 lies inside it and row 240 lies
        // well below, where nothing is drawn. For high resolution both coordinates are doubled to
        // hit the same places.
        EXPECT_EQ (image.getPixelAt (72 * s, 40 * s).getARGB(), 0xff3060c0u) << hiRes;
        EXPECT_EQ (image.getPixelAt (72 * s, 240 * s).getARGB(), 0xff20a040u) << hiRes;
    }

    const auto exact = MakePng (folder.getChildFile ("exact.png"), 144, 360, juce::Colours::teal);
    // Counted before the screws are switched on, so the copy is noticed whichever of the next two
    // steps writes it.
    const int writtenBefore = doc.services.filesToDelete.size();
    doc.module->GetModuleTree().setProperty (ModuleKeys::showScrews, true, nullptr);
    doc.module->SetBackgroundImageFile (exact.getFullPathName(), false);
    EXPECT_TRUE (doc.module->GetCustomBackgroundImage (false).isValid()) << "screws are drawn on a copy";
    EXPECT_GT (doc.services.filesToDelete.size(), writtenBefore);
}

// Changes the colour four times and checks that each rendering replaces the one before under the
// same skin id. Then it checks that a missing file and a skin other than "custom" leave the
// background alone, and that destroying the module removes its files and its record.
TEST (ModuleBackground, EveryRenderingAppliesItsNewPictureAndThePicturesGoAtExit)
{
    // On the message thread, as in the program, the module takes up each
    // new skin at once (elsewhere it queues it, and what a test sees would
    // depend on whether an earlier test made the message manager).
    juce::MessageManager::getInstance();
    const auto folder = PropertiesFolder();
    TProjectDocument doc (folder.getChildFile ("temp"));
    auto& tree = doc.module->GetModuleTree();
    juce::StringArray skinIds;
    juce::Array<juce::MemoryBlock> records;
    for (auto colour : { "ff102030", "ff405060", "ff708090", "ffa0b0c0" })
    {
        // Each rendering drops the store's hold on the previous record (the
        // skin shown let go of its own first) and says how many it dropped.
        LogCapture log;
        tree.setProperty (ModuleKeys::backgroundColor, colour, nullptr);
        skinIds.addIfNotAlreadyThere (tree[ModuleKeys::skinID].toString());
        // The skin the module shows is the one just rendered: its record
        // names this rendering's picture, never an earlier one's.
        EXPECT_EQ (tree[ModuleKeys::skinID].toString(), doc.module->GetBackgroundSkinId().toString());
        auto record = ResourceManager::GetInstance()->FindResource (doc.module->GetBackgroundSkinId(), false);
        ASSERT_NE (record, nullptr);
        // The id stays the same while the contents must differ. Comparing the record's data with
        // all earlier data catches a skin that still names an old picture.
        EXPECT_FALSE (records.contains (record->GetData())) << colour;
        records.add (record->GetData());
        // Held by the module's list and by the skin it shows; an earlier
        // rendering's holds are gone.
        EXPECT_EQ (record->GetUseCount(), 2) << colour;
        // The first round has no earlier rendering to let go of, so it reports 0; each later one
        // drops exactly one.
        const auto dropped = records.size() == 1 ? "0" : "1";
        EXPECT_TRUE (log.Contains (juce::String ("UpdateBackgroundSkin: removed previous skin, count = ") + dropped)) << log.Text();
    }
    // One id throughout, so the source's SetSkin line does not change.
    EXPECT_EQ (skinIds.size(), 1);

    // A file that does not exist changes nothing; the empty path clears.
    const auto before = tree.createCopy();
    doc.module->SetBackgroundImageFile (folder.getChildFile ("missing.png").getFullPathName(), false);
    EXPECT_TRUE (tree.isEquivalentTo (before));

    // Not "custom": the colour background whatever files are set.
    const auto picture = MakePng (folder.getChildFile ("ignored.png"), 100, 100, juce::Colours::red);
    doc.module->SetBackgroundImageFile (picture.getFullPathName(), false);
    EXPECT_FALSE (doc.module->GetCustomBackgroundImage (false).isValid());

    // The list and the skin id are copied here because the module is destroyed before they are
    // used.
    const auto written = doc.services.filesToDelete;
    EXPECT_GE (written.size(), 8);
    for (auto& path : written)
        EXPECT_TRUE (path.startsWith (doc.services.tempFolder.getFullPathName())) << path;
    const auto skinId = doc.module->GetBackgroundSkinId();
    // Only the module goes; the services stay alive, so the files and the record must be removed
    // by the module's own teardown.
    doc.module.reset();
    for (auto& path : written)
        EXPECT_FALSE (juce::File (path).exists()) << path;
    EXPECT_EQ (ResourceManager::GetInstance()->FindResource (skinId, false), nullptr);
}

// Allowing the bypass writes the bypass method and has the outline show it;
// forbidding it takes both away again.
TEST (ModuleProperties, TheBypassSwitchRewritesTheSourceAndItsOutline)
{
    // Counts the refresh calls in place of an outline window.
    struct TOutlineServices : public TProjectServices
    {
        int outlineRefreshes = 0;
        void RefreshModuleOutline() override { ++outlineRefreshes; }
    };
    TProjectDocumentWith<TOutlineServices> doc (PropertiesFolder().getChildFile ("bypass"));
    auto& copy = doc.module->GetPanelCopyTree();
    // The source must start without the method, or finding it later would not show that the switch
    // wrote it.
    ASSERT_FALSE (doc.Text().contains ("ProcessBypassedSample"));

    copy.setProperty (ModuleKeys::bypassable, true, nullptr);
    EXPECT_TRUE (doc.module->IsBypassable());
    EXPECT_TRUE (doc.Text().contains ("ProcessBypassedSample"));
    EXPECT_TRUE (doc.Text().contains ("canBeBypassed = true;"));
    EXPECT_EQ (doc.services.outlineRefreshes, 1);

    copy.setProperty (ModuleKeys::bypassable, false, nullptr);
    EXPECT_FALSE (doc.Text().contains ("ProcessBypassedSample"));
    EXPECT_EQ (doc.services.outlineRefreshes, 2);
}

// Each edit must reach the module tree and leave its own description on top of the undo history,
// which is read straight after the edit because the next one covers it.
TEST (ModuleProperties, TheScrewAndSkinSwitchesAreOneNamedStepEachAndShowTheScrews)
{
    TProjectDocument doc (PropertiesFolder().getChildFile ("temp"));
    auto& copy = doc.module->GetPanelCopyTree();
    auto& undo = doc.services.designerUndo;
    const struct { const juce::Identifier* key; juce::var value; const char* step; } edits[] = {
        { &ModuleKeys::showScrews, true, "module.showScrews" },
        { &ModuleKeys::useWornScrews, true, "module.screwStyle" },
        { &ModuleKeys::skin, "custom", "module.skin" },
        { &ModuleKeys::backgroundColor, "ff405060", "module.bgColor" },
        { &ModuleKeys::notes, "a note", "module.notes" },
        { &ModuleKeys::copyright, "(c) me", "module.copyright" },
        { &ModuleKeys::bypassable, true, "module.bypass" },
    };
    for (auto& e : edits)
    {
        SCOPED_TRACE (e.key->toString().toStdString());
        copy.setProperty (*e.key, e.value, nullptr);
        EXPECT_EQ (doc.module->GetModuleTree()[*e.key], e.value);
        EXPECT_EQ (undo.getUndoDescription(), e.step);
    }
    // The screws were switched on by the first edit and must have stayed visible through the later
    // changes of screw style, skin and colour.
    EXPECT_TRUE (doc.module->GetScrewsLayer().isVisible());
    copy.setProperty (ModuleKeys::showScrews, false, nullptr);
    EXPECT_FALSE (doc.module->GetScrewsLayer().isVisible());
    // Bypassing was allowed by the last edit of the list, and changing the screws afterwards must
    // not take the method out of the source.
    EXPECT_TRUE (doc.Text().contains ("public void ProcessBypassedSample()"));
}
