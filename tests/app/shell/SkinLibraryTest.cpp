/*
 * Runs CMainInterface and its skin library against real folders on disk and checks what loads,
 * what is drawn, what is cached and what is refused. The fixture copies the built resources,
 * points TRELLANE_COMMON_DATA at the copy and empties the user skins and the thumbnail cache, so a
 * test lays out its files first and loads them afterwards with InitDesignerResources. Loading
 * queues the skins whose pictures are not read back from the cache, and pumping messages empties
 * that queue. Ring pictures take another path: they are made on request under SkinLock and saved
 * by a writer thread, whose pending count the tests wait on.
 */
#include "ShellTestSupport.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "platform/ProgramFolders.h"
#include "ui/helpers/FileNameHelpers.h"
#include "runtime/controls/skins/Skin.h"
#include "platform/TranslationTable.h"
#include "support/TestPictures.h"
#include "support/HostilePictures.h"
#include "platform/PictureTrial.h"
#include <cstdlib>

using namespace ShellTest;

namespace
{
    // Skin ids are 32 hex digits and toHexString gives no leading zeros, so 0x71 becomes thirty
    // zeros followed by 71. This is also the form Uuid::toString gives, so the result can be
    // compared with an id's text or put into a cache file name.
    juce::String HexId (int n) { return juce::String::toHexString (n).paddedLeft ('0', 32); }

    // The skins the build lays out, copied into a product data root of the
    // test's own, with a user skins folder and an empty thumbnail cache.
    struct SkinLibraryFixture : public ::testing::Test
    {
        void SetUp() override
        {
            common = MakeFolder ("common");
            // A failed ASSERT in SetUp makes the test framework skip the test body, so no test
            // runs against a half-copied resource folder.
            ASSERT_TRUE (TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources")
                             .copyDirectoryTo (Resources()));
            ::setenv ("TRELLANE_COMMON_DATA", common.getFullPathName().toRawUTF8(), 1);
            // These two paths are asked of the program instead of being made fresh by MakeFolder.
            // Files left by a run that ended before its TearDown would be loaded as user skins or
            // read back as pictures, so both are cleared here as well.
            userSkins = juce::File (ProgramFolders::GetSkinsFolder());
            userSkins.deleteRecursively();
            userSkins.createDirectory();
            thumbs = CSkinLibrary::GetDefaultCacheFolder();
            // Unlike the user skins folder, the cache folder is not created again. Whoever writes
            // a picture has to create it, and WithoutACacheFolderPicturesStayInMemory counts on it
            // being absent at the start.
            thumbs.deleteRecursively();
        }

        void TearDown() override
        {
            ::unsetenv ("TRELLANE_COMMON_DATA");
            userSkins.deleteRecursively();
            thumbs.deleteRecursively();
            // The table is shared by the whole process. One left set would go on translating
            // built-in skin names in the tests that follow.
            TranslationTable::SetCurrent (nullptr);
        }

        juce::File Resources() const { return common.getChildFile ("Ombrix Trellane/resources"); }

        // A skin file drawn with the built-in knob's pictures (or the ring's).
        static juce::File WriteSkin (const juce::File& file, const juce::String& id, const juce::String& name,
                                     const juce::String& type, const juce::String& size = "28,28")
        {
            // Any type other than "dial-ring" gets the knob's sections, so this helper suits knobs
            // and rings only.
            const bool ring = type == "dial-ring";
            // The pictures are named without a folder, which is why tests that draw a user ring
            // copy the two svg files beside the skin. Id, name and size go into the XML unescaped,
            // so callers must pass text without quotes, ampersands or angle brackets.
            const juce::String sections = ring
                ? "<dialOff><normal ID=\"" + HexId (0xd0ff) + "\" Type=\"image\" Data=\"dial-ring-off.svg\"/></dialOff>"
                  "<dialOn><normal ID=\"" + HexId (0xd011) + "\" Type=\"image\" Data=\"dial-ring-on.svg\"/></dialOn>"
                  "<properties><properties dialSize=\"9\" panlike=\"0\"/></properties>"
                : "<knobBack><normal ID=\"08060851fc566750de74aad8273056b1\" Type=\"image\" Data=\"knob-small-back.svg\"/></knobBack>"
                  "<knobTop><normal ID=\"11c030095745111099bca7824b4f9a54\" Type=\"image\" Data=\"knob-small-top.svg\"/></knobTop>";
            // Needed for a file in a folder that is not there yet, such as zz/deep.skin.
            file.getParentDirectory().createDirectory();
            file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin ID=\"" + id + "\" Name=\"" + name
                                  + "\" type=\"" + type + "\" defaultSize=\"" + size + "\"><Sections>" + sections
                                  + "</Sections></skin>");
            return file;
        }

        // A built-in skin of the build as a user skin of another id and name,
        // its pictures beside it.
        juce::File AsUserSkin (const juce::String& builtPath, const juce::String& fileName, const juce::String& id,
                               const juce::String& name)
        {
            // Reads the build's own output and not Resources(), so it still works in tests that
            // have deleted Resources() to get rid of the built-in skins.
            const auto built = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources").getChildFile (builtPath);
            for (const auto& picture : built.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.svg"))
                picture.copyFileTo (userSkins.getChildFile (picture.getFileName()));
            auto xml = built.loadFileAsString();
            // The first ID= and the first Name= in the file are taken as the skin's own, so this
            // relies on the root element coming before anything else that carries such attributes.
            // The search minds case.
            auto oldId = xml.fromFirstOccurrenceOf ("ID=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
            auto oldName = xml.fromFirstOccurrenceOf ("Name=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
            auto file = userSkins.getChildFile (fileName);
            // The old id is replaced wherever it stands, but the name only inside its Name
            // attribute. Replacing the bare words could also change a picture's file name that
            // contains them.
            file.replaceWithText (xml.replace (oldId, id).replace ("Name=\"" + oldName + "\"", "Name=\"" + name + "\""));
            return file;
        }

        static juce::StringArray Names (const juce::Array<Skin*>& skins)
        {
            juce::StringArray names;
            for (auto* s : skins)
                names.add (s->GetName());
            return names;
        }

        static juce::StringArray BuiltInNames (CMainInterface& c)
        {
            juce::StringArray names;
            for (int i = 0; i < c.GetNumFactorySkins(); ++i)
                names.add (c.GetFactorySkin (i)->GetName());
            return names;
        }

        // Draws every queued picture through the controller's message, as
        // the running program does.
        static bool DrainQueue (CMainInterface& c)
        {
            // Gives false if skins are still queued when the limit of 20000 runs out, so callers
            // assert on the result. Sleeping would not do in its place: the drawing is driven by
            // messages, and they arrive only while this thread pumps them.
            return TestSupport::PumpUntil ([&c] { return c.GetSkinLibrary().GetQueuedSkins().isEmpty(); }, 20000);
        }

        // common is made for this test alone, while userSkins and thumbs are the program's
        // folders, remembered so that TearDown can delete them.
        juce::File common, userSkins, thumbs;
    };
}

TEST_F (SkinLibraryFixture, SkinsLoadInFolderOrderWithTranslatedNamesAndTheLookUpsFollowTheRules)
{
    // Two built-in knobs of one name (the first by file name wins), a skin
    // in a sub-folder (after the folder's own files), a user skin that
    // shares a built-in id, and skins that are left out.
    auto knobs = Resources().getChildFile ("knobs");
    // These two share a name but not an id, so the id of a look-up's result shows which of them
    // won.
    WriteSkin (knobs.getChildFile ("a twin.skin"), HexId (0x71), "Twin", "knob");
    WriteSkin (knobs.getChildFile ("b twin.skin"), HexId (0x72), "Twin", "knob");
    WriteSkin (knobs.getChildFile ("zz/deep.skin"), HexId (0x73), "Deep", "knob");
    // nameless.skin, zero.skin and broken.skin are the ones left out: an empty name, a null id and
    // XML that ends inside a tag. None of them may show up in the list below or shift its indexes.
    WriteSkin (knobs.getChildFile ("nameless.skin"), HexId (0x74), "", "knob");
    WriteSkin (knobs.getChildFile ("zero.skin"), HexId (0), "Zero", "knob");
    knobs.getChildFile ("broken.skin").replaceWithText ("<skin");
    // mine.skin repeats the id of a twin.skin and own.skin repeats its name, so a look-up by id
    // and one by name each have a built-in and a user candidate.
    WriteSkin (userSkins.getChildFile ("mine.skin"), HexId (0x71), "Mine", "knob");
    WriteSkin (userSkins.getChildFile ("own.skin"), HexId (0x75), "Twin", "knob");
    // Set before the skins load. Only built-in names are translated, so the built-in twins are
    // found as Zwilling while own.skin is still found as Twin.
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> ("\"Twin\" = \"Zwilling\"\n"));

    CMainInterface c;
    c.InitDesignerResources();

    const auto names = BuiltInNames (c);
    // knobs before jacks; files by name, then the sub-folders' (the rings, then zz).
    EXPECT_EQ (names.joinIntoString ("|"),
               "Classic Knob|Small Knob|Zwilling|Zwilling|Orange Ring|Deep|Audio Jack|MIDI Jack|Poly Jack|Plain Button|Plain Toggle|"
               "Horizontal Slider|Vertical Slider|Analog Meter|LED Meter|Red Readout|Two Way Switch|Red LED");
    ASSERT_EQ (c.GetNumUserSkins(), 2);
    EXPECT_EQ (c.GetUserSkin (1)->GetName(), "Twin") << "user skin names stay as stored";

    // An empty expectedId means that nothing may be found. The look-ups by name ignore case in
    // both the name and the type, so "zwilling" with "KNOB" finds a twin.skin, but the look-up by
    // id takes the type literally and "Knob" finds nothing.
    struct Case { const char* what; Skin* found; juce::String expectedId; };
    const Case cases[] = {
        { "first loaded wins", c.FindFactorySkin ("zwilling", "KNOB"), HexId (0x71) },
        { "user list by name", c.FindUserSkin ("TWIN", "knob"), HexId (0x75) },
        { "built-in before user", c.FindSkinByUUIDAndType (juce::Uuid (HexId (0x71)), "knob"), HexId (0x71) },
        { "type compared exactly", c.FindSkinByUUIDAndType (juce::Uuid (HexId (0x71)), "Knob"), {} },
        { "user skin by id", c.FindSkinByUUIDAndType (juce::Uuid (HexId (0x75)), "knob"), HexId (0x75) },
    };
    for (const auto& k : cases)
        EXPECT_EQ (k.found != nullptr ? k.found->GetID().toString() : juce::String(), k.expectedId) << k.what;
    // Index 2 is a twin.skin, after Classic Knob at 0 and Small Knob at 1. The pointers are
    // compared because mine.skin carries the same id 0x71, so the id alone would not show that the
    // built-in skin came back.
    EXPECT_EQ (c.FindSkinByUUIDAndType (juce::Uuid (HexId (0x71)), "knob"), c.GetFactorySkin (2));
    EXPECT_EQ (c.GetSkinNameForUUID (juce::Uuid (HexId (0x71))), "Zwilling");
    EXPECT_EQ (c.GetSkinNameForUUID (juce::Uuid (HexId (0x99))), "");

    // Indexes just outside a list and null ids must give a null pointer or an invalid image. There
    // are two user skins, so 2 is the first index past their end.
    EXPECT_EQ (c.GetFactorySkin (-1), nullptr);
    EXPECT_EQ (c.GetFactorySkin (c.GetNumFactorySkins()), nullptr);
    EXPECT_FALSE (c.GetUserSkinThumbnail (2).isValid());
    EXPECT_FALSE (c.GetSkinThumbnailByUUID (juce::Uuid::null()).isValid());
    EXPECT_EQ (c.FindButtonOverlayByUUID (juce::Uuid::null()), nullptr);

    // Once drawn, the id look-up gives the built-in skin's picture.
    ASSERT_TRUE (DrainQueue (c));
    // Two juce::Image objects are equal only when they share the same pixel data. The check below
    // therefore asks for the very picture of index 2, and one that merely looks the same, such as
    // that of mine.skin, would fail it.
    const auto builtInPicture = c.GetFactorySkinThumbnail (2);
    ASSERT_TRUE (builtInPicture.isValid());
    EXPECT_EQ (c.GetSkinThumbnailByUUID (juce::Uuid (HexId (0x71))), builtInPicture);
}

// A user skin nested far deeper than the parser can recurse ended the
// designer at every start. It is refused with a reason in the log, and the
// other skins of the folder load.
TEST_F (SkinLibraryFixture, ADeepSkinFileIsRefusedAndTheOtherSkinsLoad)
{
    // The capture has to exist before InitDesignerResources, because the refusal is logged while
    // the skins load.
    LogCapture log;
    const auto deep = userSkins.getChildFile ("deep.skin");
    // The 200000 elements are far beyond the 128 levels named in the log. They are also never
    // closed, so the file is not well-formed either, and the text checked at the end makes sure
    // that it is the depth that was noticed.
    deep.replaceWithText ("<skin ID=\"" + HexId (0x81) + "\" Name=\"Deep\" type=\"knob\"><Sections>"
                          + juce::String::repeatedString ("<s>", 200000) + "</Sections></skin>");
    WriteSkin (userSkins.getChildFile ("kept.skin"), HexId (0x82), "Kept", "knob");

    CMainInterface c;
    c.InitDesignerResources();

    // A refused file takes no place in the list, so Kept has index 0 although deep.skin comes
    // before it by file name.
    ASSERT_EQ (c.GetNumUserSkins(), 1);
    EXPECT_EQ (c.GetUserSkin (0)->GetName(), "Kept");
    EXPECT_GT (c.GetNumFactorySkins(), 0);
    EXPECT_TRUE (log.Contains ("Skin file " + deep.getFullPathName() + " refused: it nests elements deeper than 128 levels"));
}

// A user knob skin whose picture the framework's decoders do not survive (a
// JPEG naming a table it lacks ended the designer at every start, drawing
// the skin's thumbnail), or that asks for gigabytes, or a drawing embedding
// such a picture: each picture is refused with its file and reason in the
// log, and every skin of the folder is drawn. The body runs in a program of
// its own (below), since before the check the drawing ended the process.
TEST_F (SkinLibraryFixture, HostilePicturesOfUserSkinsAreRefusedAndTheSkinsAreDrawn)
{
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray {
        // This program: the framework names the file that holds its own
        // code, which in a build of shared libraries is a library.
        juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName(),
        "--gtest_also_run_disabled_tests",
        "--gtest_filter=SkinLibraryFixture.DISABLED_HostilePicturesBody" }));
    // The output is read before waiting for the end. A child that fills its output pipe stops
    // until somebody reads it, so waiting first could use up the whole limit.
    const auto output = child.readAllProcessOutput();
    EXPECT_TRUE (child.waitForProcessToFinish (60000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // The exit code is not enough, since a filter that matches no test also ends with 0. The line
    // that one test passed shows that the body really ran.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
}

// The DISABLED_ prefix keeps this body out of an ordinary run. The test above spells out its name
// in the child's filter, so renaming one means changing the other.
TEST_F (SkinLibraryFixture, DISABLED_HostilePicturesBody)
{
    struct Picture { const char* file; juce::MemoryBlock bytes; juce::String reason; };
    // The embedded picture is only 1 by 1 pixel and harmless by itself. What has to be refused is
    // the size it is scaled to, 20000 by 20000.
    const auto svg = TestPictures::SvgEmbedding (TestPictures::Png (1, 1), "image/png", "20000", "20000");
    // huge.png breaks both limits: 20000 is more than 16384 on a side, and 20000 times 20000 is
    // 400000000 pixels against 16777216. The reason is compared word for word after the file's
    // path, so a change to the wording of a refusal has to be made here too.
    const Picture pictures[] = {
        { "missing-table.jpg", TestPictures::JpegWithMissingTable(), "it is a damaged JPEG picture" },
        { "huge.png", TestPictures::BlackOneBitPng (20000, 20000),
          "it is 20000 by 20000 pixels, more than a picture may have (16384 on a side, 16777216 in all)" },
        { "huge-image.svg", juce::MemoryBlock (svg.toRawUTF8(), svg.getNumBytesAsUTF8()),
          "it scales an embedded picture to 20000 by 20000 pixels, not between 1 and 16384 on a side and 16777216 in all" },
    };
    // The number is used in two notations: 0x90 names the file 144.skin in decimal and gives the
    // skin an id ending in 90. Adding 0x100 gives the picture's id, ending in 190, so it differs
    // from every skin id written here.
    int n = 0x90;
    for (const auto& picture : pictures)
    {
        const auto file = userSkins.getChildFile (picture.file);
        ASSERT_TRUE (file.replaceWithData (picture.bytes.getData(), picture.bytes.getSize()));
        // Only the back of the knob uses the hostile picture, and it is named by its full path, so
        // the path in the log can be compared with the file written above.
        userSkins.getChildFile (juce::String (n) + ".skin")
            .replaceWithText ("<skin ID=\"" + HexId (n) + "\" Name=\"Hostile " + juce::String (n) + "\" type=\"knob\" defaultSize=\"28,28\"><Sections>"
                              "<knobBack><normal ID=\"" + HexId (n + 0x100) + "\" Type=\"image\" Data=\"" + file.getFullPathName() + "\"/></knobBack>"
                              "<knobTop><normal ID=\"11c030095745111099bca7824b4f9a54\" Type=\"image\" Data=\"knob-small-top.svg\"/></knobTop>"
                              "</Sections></skin>");
        ++n;
    }
    WriteSkin (userSkins.getChildFile ("kept.skin"), HexId (0x9f), "Kept", "knob");

    LogCapture log;
    CMainInterface c;
    c.InitDesignerResources();
    // Three skins with hostile pictures and the kept one. Refusing a picture must not drop the
    // skin that uses it.
    ASSERT_EQ (c.GetNumUserSkins(), 4);
    ASSERT_TRUE (DrainQueue (c));
    // This holds for the hostile skins as well: each still gets a thumbnail, drawn without the
    // refused picture.
    for (int i = 0; i < c.GetNumUserSkins(); ++i)
        EXPECT_TRUE (c.GetUserSkinThumbnail (i).isValid()) << c.GetUserSkin (i)->GetName();
    for (const auto& picture : pictures)
        EXPECT_TRUE (log.Contains ("Picture " + userSkins.getChildFile (picture.file).getFullPathName() + " refused: " + picture.reason))
            << log.Text();
}

// The forms that cost the framework's readers far more than their size
// (they held or ended the designer at every start), as the pictures of user
// skins: they are tried together off the message thread while the skins
// show no picture yet, each is refused with its file and reason in the log
// once, and the honest skin beside them is drawn. A control put on show in
// the honest skin meanwhile shows its picture as not loaded, without waiting
// for the trial (a picture whose trial hangs comes before it), and takes it
// when the verdicts are in. The next start with the same skins tries nothing.
TEST_F (SkinLibraryFixture, UserSkinPicturesAreTriedApartAtTheStartAndOnlyOnce)
{
    // Verdicts are kept both in a file and in memory. Either could hold an answer from an earlier
    // test or run, and then no trial would start and the counts below would not move, so both are
    // cleared.
    PictureTrial::GetVerdictFile().deleteFile();
    PictureTrial::ForgetKnownVerdicts();
    auto writeSkin = [this] (int n, const juce::String& name, const juce::File& picture)
    {
        // The file name decides the order of loading. 0xa0 becomes 160.skin, and the 0x10 used
        // further down becomes 16.skin, which sorts ahead of it.
        userSkins.getChildFile (juce::String (n) + ".skin")
            .replaceWithText ("<skin ID=\"" + HexId (n) + "\" Name=\"" + name + "\" type=\"knob\" defaultSize=\"28,28\"><Sections>"
                              "<knobBack><normal ID=\"" + HexId (n + 0x100) + "\" Type=\"image\" Data=\"" + picture.getFullPathName() + "\"/></knobBack>"
                              "<knobTop><normal ID=\"11c030095745111099bca7824b4f9a54\" Type=\"image\" Data=\"knob-small-top.svg\"/></knobTop>"
                              "</Sections></skin>");
    };
    int n = 0xa0;
    juce::Array<juce::File> hostile;
    for (const auto& form : HostilePictures::AllForms())
    {
        const auto file = userSkins.getChildFile (form.name);
        ASSERT_TRUE (file.replaceWithData (form.bytes.getData(), form.bytes.getSize()));
        writeSkin (n++, "Hostile " + juce::String (form.name), file);
        hostile.add (file);
    }
    const auto honestPicture = userSkins.getChildFile ("honest.png");
    const auto png = TestPictures::Png (28, 28);
    ASSERT_TRUE (honestPicture.replaceWithData (png.getData(), png.getSize()));
    // n is not raised here, so from now on it is the honest skin's id. It is also 0xa0 plus the
    // number of hostile forms, which the count of user skins below is worked out from.
    writeSkin (n, "Honest", honestPicture);
    // Its file name comes first: the honest picture is tried after it.
    const auto hangingPicture = userSkins.getChildFile ("hanging.gif");
    auto hanging = TestPictures::SoundGif();
    // The mark goes after the end of a sound GIF. It is what makes the trial of this picture hang.
    hanging.append (TestSupport::trialHangMark, std::strlen (TestSupport::trialHangMark));
    // A new id in the tail makes the bytes different in each run, so no verdict on earlier bytes
    // can apply to this picture. Its text is plain hex digits, so the length in characters is also
    // the length in bytes.
    const auto unique = juce::Uuid().toString();
    hanging.append (unique.toRawUTF8(), (size_t) unique.length());
    ASSERT_TRUE (hangingPicture.replaceWithData (hanging.getData(), hanging.getSize()));
    writeSkin (0x10, "Hanging", hangingPicture);
    hostile.add (hangingPicture);
    // A user's overlay is tried in the same child.
    const juce::File overlays (ProgramFolders::GetUserOverlaysFolder());
    // TearDown does not delete the overlays folder. The guard does so on every way out of the
    // body, including the early return of a failed ASSERT, or later tests would load this overlay.
    const juce::ScopeGuard noOverlays { [overlays] { overlays.deleteRecursively(); } };
    ASSERT_TRUE (overlays.createDirectory());
    const auto overlay = overlays.getChildFile ("siblings overlay.svg");
    const auto siblings = HostilePictures::ManySiblings();
    ASSERT_TRUE (overlay.replaceWithData (siblings.getData(), siblings.getSize()));
    hostile.add (overlay);

    LogCapture log;
    // The counter runs on through the whole process, so only the difference from this value says
    // anything about this test.
    const auto before = PictureTrial::GetNumChildrenStarted();
    {
        CMainInterface c;
        c.InitDesignerResources();
        // One skin for each hostile form, plus Honest and Hanging. With five forms n would be 0xa5
        // and the count 5 + 2 = 7.
        ASSERT_EQ (c.GetNumUserSkins(), n - 0xa0 + 2);
        // No message has been pumped yet, so the trial can still be seen under way and no skin has
        // a thumbnail.
        EXPECT_TRUE (c.GetSkinLibrary().AreUserSkinsBeingTried());
        for (int i = 0; i < c.GetNumUserSkins(); ++i)
            EXPECT_FALSE (c.GetUserSkinThumbnail (i).isValid());

        // The control is added to a project's module, so a project has to be open first.
        c.NewProject();
        auto* knob = c.AddNewControl (CEditableKnob::typeId, { 20, 20 }, false, {}, false, false, true);
        ASSERT_NE (knob, nullptr);
        knob->SetSkinById (juce::Uuid (HexId (n)));
        EXPECT_EQ (knob->GetWornSkinId(), juce::Uuid (HexId (n)));
        // The trial is looked up by the picture's bytes. If wearing the skin had waited for the
        // verdict, the honest picture would no longer be under trial at this point.
        EXPECT_TRUE (PictureTrial::IsBeingTried (PictureTrial::Kind::picture, png.getData(), png.getSize()))
            << "the control waited for the trial";
        auto* shown = knob->GetRuntimeComponent();
        ASSERT_NE (shown, nullptr);
        // Kept for comparison: this is how the knob looks while its picture has no verdict.
        const auto notLoaded = shown->createComponentSnapshot (shown->getLocalBounds());

        // DrainQueue's limit of 20000 is replaced by 120000, because the queue cannot empty before
        // the trial is over and one of the pictures in it hangs.
        ASSERT_TRUE (TestSupport::PumpUntil ([&c] { return c.GetSkinLibrary().GetQueuedSkins().isEmpty(); }, 120000));
        EXPECT_FALSE (c.GetSkinLibrary().AreUserSkinsBeingTried());
        // The same component is drawn again and the skin is not set a second time. A difference
        // therefore means that the knob took the picture by itself once it had passed.
        const auto loaded = shown->createComponentSnapshot (shown->getLocalBounds());
        // With equal bounds the loops below read the same positions in both pictures. They stop at
        // the first pixel that differs.
        ASSERT_EQ (loaded.getBounds(), notLoaded.getBounds());
        bool differs = false;
        for (int y = 0; y < loaded.getHeight() && ! differs; ++y)
            for (int x = 0; x < loaded.getWidth() && ! differs; ++x)
                differs = loaded.getPixelAt (x, y) != notLoaded.getPixelAt (x, y);
        EXPECT_TRUE (differs) << "the knob did not take its skin's picture when it passed";
        for (int i = 0; i < c.GetNumUserSkins(); ++i)
        {
            if (c.GetUserSkin (i)->GetName() == "Honest")
            {
                EXPECT_TRUE (c.GetUserSkinThumbnail (i).isValid());
            }
        }
        for (const auto& file : hostile)
        {
            const auto text = log.Text();
            const auto refused = "Picture " + file.getFullPathName() + " refused: it ";
            // first is -1 when the refusal is missing. The second search starts one character
            // after the first hit, so any further hit is a second refusal of the same file.
            const int first = text.indexOf (refused);
            EXPECT_GE (first, 0) << file.getFileName() << text;
            EXPECT_LT (text.indexOf (first + 1, refused), 0) << file.getFileName() << " refused more than once\n" << text;
        }
    }
    const auto tried = PictureTrial::GetNumChildrenStarted();
    EXPECT_GE (tried - before, 1);

    // Only the memory is cleared this time and the verdict file stays, as it would when the
    // program is started again. The file alone has to keep the second controller from starting a
    // child.
    PictureTrial::ForgetKnownVerdicts();
    {
        CMainInterface c;
        c.InitDesignerResources();
        EXPECT_FALSE (c.GetSkinLibrary().AreUserSkinsBeingTried());
        ASSERT_TRUE (DrainQueue (c));
    }
    // Compared with the count after the first start: not one more child may have been started.
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted(), tried);
}

TEST_F (SkinLibraryFixture, TheQueueDrawsSwitchesLastAndWritesTheCachePicturesByTheirNames)
{
    // Without the built-in skins the queue holds just the four user skins written next, and its
    // order can be compared as a whole.
    Resources().deleteRecursively();
    AsUserSkin ("switches/Two Way Switch.skin", "1.skin", HexId (0xa), "switch A");
    AsUserSkin ("knobs/Small Knob.skin", "2.skin", HexId (0xb), "knob B");
    AsUserSkin ("switches/Two Way Switch.skin", "3.skin", HexId (0xc), "switch C");
    AsUserSkin ("sliders/Vertical Slider.skin", "4.skin", HexId (0xd), "slider: D");

    CMainInterface c;
    c.InitDesignerResources();
    // The others keep their order by file name, knob B before slider: D. The switches follow in
    // reverse, so switch C from 3.skin comes before switch A from 1.skin.
    EXPECT_EQ (Names (c.GetSkinLibrary().GetQueuedSkins()).joinIntoString ("|"), "knob B|slider: D|switch C|switch A");

    ASSERT_TRUE (DrainQueue (c));
    for (int i = 0; i < c.GetNumUserSkins(); ++i)
    {
        auto* skin = c.GetUserSkin (i);
        EXPECT_TRUE (c.GetUserSkinThumbnail (i).isValid()) << skin->GetName();
        // A cache file is named by type, encoded name and id. The id keeps two skins of the same
        // type and name from writing to one file.
        const auto expected = thumbs.getChildFile (skin->GetSkinType() + "-" + EncodeFileNameChars (skin->GetName())
                                                   + "-" + skin->GetID().toString() + ".png");
        EXPECT_TRUE (expected.existsAsFile()) << expected.getFullPathName();
    }
    // Spelled out for one name: the colon is character 58 and turns into &58&, while the space
    // stays, so "slider: D" becomes "slider&58& D".
    EXPECT_TRUE (thumbs.getChildFile ("vert-slider-slider&58& D-" + HexId (0xd) + ".png").existsAsFile());
    EXPECT_TRUE (c.GetSkinThumbnailByUUID (juce::Uuid (HexId (0xb))).isValid());
}

TEST_F (SkinLibraryFixture, ATouchedSkinIsDrawnAgainAndAnOlderOneIsReadBack)
{
    // Leaves one skin in the library, so the queue is either empty or holds exactly that one.
    Resources().deleteRecursively();
    const auto skinFile = AsUserSkin ("knobs/Small Knob.skin", "k.skin", HexId (0x51), "Kept");
    const auto cached = thumbs.getChildFile ("knob-Kept-" + HexId (0x51) + ".png");

    // A marker picture stands in the cache, written after the skin.
    auto writeMarker = [&cached]
    {
        // The marker is 3 pixels wide and the drawn thumbnail 28, so the width alone tells whether
        // a picture was read back or drawn.
        juce::Image marker (juce::Image::ARGB, 3, 3, true);
        marker.clear (marker.getBounds(), juce::Colours::red);
        // SetUp removed the cache folder, and the stream does not create missing folders.
        cached.getParentDirectory().createDirectory();
        juce::FileOutputStream out (cached);
        // juce::FileOutputStream appends to a file that exists, so it is rewound and cut off to
        // leave nothing of an older picture.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (marker, out);
    };
    const auto now = juce::Time::getCurrentTime();
    // The dates are set by hand. Two files written right after each other would lie too close
    // together to say for certain which is newer.
    skinFile.setLastModificationTime (now - juce::RelativeTime::hours (2));
    writeMarker();
    cached.setLastModificationTime (now - juce::RelativeTime::hours (1));
    {
        CMainInterface c;
        c.InitDesignerResources();
        EXPECT_TRUE (c.GetSkinLibrary().GetQueuedSkins().isEmpty());
        EXPECT_EQ (c.GetUserSkinThumbnail (0).getWidth(), 3) << "the older skin's picture is read back";
    }

    // The skin touched after its picture: drawn again, the file replaced.
    skinFile.setLastModificationTime (now);
    // The file still holds the marker, now dated an hour before the skin. Reading it back would
    // show as a width of 3.
    cached.setLastModificationTime (now - juce::RelativeTime::hours (1));
    CMainInterface c;
    c.InitDesignerResources();
    ASSERT_EQ (c.GetSkinLibrary().GetQueuedSkins().size(), 1);
    ASSERT_TRUE (DrainQueue (c));
    EXPECT_EQ (c.GetUserSkinThumbnail (0).getWidth(), 28);
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (cached).getWidth(), 28);
}

TEST_F (SkinLibraryFixture, KnobRingPicturesAreDrawnOnceAndWrittenByTheSaverThread)
{
    // A lower-case name on purpose: in plain character order "a user ring" would come after
    // "Orange Ring", and only an order that ignores case puts it first.
    WriteSkin (userSkins.getChildFile ("ring.skin"), HexId (0x61), "a user ring", "dial-ring", "80,80");
    for (auto* picture : { "dial-ring-off.svg", "dial-ring-on.svg" })
        Resources().getChildFile ("knobs/rings").getChildFile (picture).copyFileTo (userSkins.getChildFile (picture));

    LogCapture log;
    CMainInterface c;
    c.InitDesignerResources();
    auto* knob = c.FindFactorySkin ("Small Knob", "knob");
    ASSERT_NE (knob, nullptr);

    // The list belongs to the library, which gives the same pointer for later requests, so the
    // test must not delete it. It outlives the first lock here, and SkinLock is taken again before
    // the entries are read.
    juce::OwnedArray<TSkinThumb>* rings = nullptr;
    {
        const juce::ScopedLock lock (c.SkinLock);
        rings = c.GetKnobRingThumbnails (knob);
        ASSERT_NE (rings, nullptr);
        ASSERT_EQ (rings->size(), 2);
        EXPECT_EQ ((*rings)[0]->skin->GetName(), "a user ring") << "sorted by name ignoring case";
        EXPECT_EQ ((*rings)[1]->skin->GetName(), "Orange Ring");
        for (auto* ring : *rings)
            EXPECT_TRUE (ring->thumbnail.isValid());
        EXPECT_EQ (c.GetKnobRingThumbnails (knob), rings) << "kept for later requests";
        // For a skin that is not a knob the answer is null and not an empty list, so callers have
        // to check the pointer.
        EXPECT_EQ (c.GetKnobRingThumbnails (c.FindFactorySkin ("Red LED", "led")), nullptr);
    }
    EXPECT_TRUE (log.Text().contains ("creating knob ring thumbnails took "));

    // Each knob has a folder of its own named by its name and id, since a ring picture also shows
    // the knob inside it.
    const auto folder = thumbs.getChildFile ("knob rings/Small Knob-054d3f52570e5372513ae4b56be6f23a");
    // Asking for the pictures only queues them for saving. The files and the cleared flags can be
    // relied on once the pending count is down to zero.
    ASSERT_TRUE (TestSupport::PumpUntil ([&c] { return c.GetSkinLibrary().GetNumPendingRingSaves() == 0; }));
    for (auto* name : { "dial-ring-a user ring-00000000000000000000000000000061.png",
                        "dial-ring-Orange Ring-ad9307a8d6cc76183716ed7129dc3b4d.png" })
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;
    const juce::ScopedLock lock (c.SkinLock);
    for (auto* ring : *rings)
        EXPECT_FALSE (ring->bNeedsSaving);
}

// Pictures asked for while the writer is past its last look at the list but
// not yet ended are still written: the ending writer goes round again.
TEST_F (SkinLibraryFixture, RingPicturesAskedForWhileTheSaverEndsAreStillWritten)
{
    // Declared before the controller and so destroyed after it. The callback below refers to them
    // from the writer's thread, which may run until the controller is gone.
    juce::WaitableEvent roundEnded, goOn;
    std::atomic<int> rounds { 0 };
    CMainInterface c;
    c.InitDesignerResources();
    // Set before any ring is asked for, so that the very first round is caught.
    c.GetSkinLibrary().onWriterRoundEnded = [&]
    {
        // Only the first round is held back. A second wait would find no signal and last for the
        // full limit. The limit itself lets the writer go on when a failed ASSERT ends the test
        // before goOn is signalled.
        if (++rounds == 1)
        {
            roundEnded.signal();
            goOn.wait (20000);
        }
    };

    {
        const juce::ScopedLock lock (c.SkinLock);
        ASSERT_NE (c.GetKnobRingThumbnails (c.FindFactorySkin ("Small Knob", "knob")), nullptr);
    }
    // From here the writer stands inside the callback: it has found nothing more to save but has
    // not ended.
    ASSERT_TRUE (roundEnded.wait (20000));
    EXPECT_EQ (c.GetSkinLibrary().GetNumPendingRingSaves(), 0);
    {
        const juce::ScopedLock lock (c.SkinLock);
        // This request comes in just that gap. The writer still counts as running, so if it simply
        // ended on release, nobody would write the Classic Knob's pictures.
        ASSERT_NE (c.GetKnobRingThumbnails (c.FindFactorySkin ("Classic Knob", "knob")), nullptr);
    }
    goOn.signal();

    ASSERT_TRUE (TestSupport::PumpUntil ([&c] { return c.GetSkinLibrary().GetNumPendingRingSaves() == 0; }));
    const auto folder = thumbs.getChildFile ("knob rings");
    int classicPictures = 0;
    // The ring files have the same names in each knob's folder, so the folder's name has to tell
    // whose pictures they are.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "dial-ring-*.png"))
        if (file.getParentDirectory().getFileName().startsWith ("Classic Knob-"))
            ++classicPictures;
    EXPECT_GT (classicPictures, 0);
    // The pending count can reach zero before the second round has called back, so rounds is read
    // only after the writer has ended.
    ASSERT_TRUE (TestSupport::PumpUntil ([&c] { return ! c.GetSkinLibrary().IsWriterRunning(); }));
    // One round wrote the Small Knob's pictures and one the Classic Knob's.
    EXPECT_EQ (rounds.load(), 2);
}

TEST_F (SkinLibraryFixture, TheRingSaverStopsWithinItsLimitAtTeardown)
{
    // Enough rings that the writer is still busy when the program ends.
    for (int i = 0; i < 150; ++i)
        WriteSkin (userSkins.getChildFile ("ring" + juce::String (i) + ".skin"), HexId (0x1000 + i),
                   "ring " + juce::String (i), "dial-ring", "80,80");
    // All 150 skins name the same two pictures, so one copy of each is enough.
    for (auto* picture : { "dial-ring-off.svg", "dial-ring-on.svg" })
        Resources().getChildFile ("knobs/rings").getChildFile (picture).copyFileTo (userSkins.getChildFile (picture));

    // Held by pointer so that its destruction can be timed by itself.
    auto c = std::make_unique<CMainInterface>();
    c->InitDesignerResources();
    {
        const juce::ScopedLock lock (c->SkinLock);
        ASSERT_NE (c->GetKnobRingThumbnails (c->FindFactorySkin ("Classic Knob", "knob")), nullptr);
    }
    const auto start = juce::Time::getMillisecondCounter();
    c.reset();
    // The counter is unsigned, so the difference is right even if it wraps round between the two
    // readings.
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - start), CSkinLibrary::writerStopLimitMs);
}

TEST_F (SkinLibraryFixture, WithoutACacheFolderPicturesStayInMemory)
{
    CMainInterface c;
    // Has to come before InitDesignerResources, since the cache is already consulted when the
    // skins load.
    c.GetSkinLibrary().SetCacheFolder ({});
    c.InitDesignerResources();
    ASSERT_TRUE (DrainQueue (c));
    EXPECT_TRUE (c.GetSkinThumbnailByUUID (juce::Uuid ("054d3f52570e5372513ae4b56be6f23a")).isValid());
    {
        const juce::ScopedLock lock (c.SkinLock);
        ASSERT_NE (c.GetKnobRingThumbnails (c.FindFactorySkin ("Small Knob", "knob")), nullptr);
    }
    // The count must come down to zero here too. Pictures that have nowhere to go may not stay
    // pending for good.
    ASSERT_TRUE (TestSupport::PumpUntil ([&c] { return c.GetSkinLibrary().GetNumPendingRingSaves() == 0; }));
    EXPECT_FALSE (thumbs.exists());
    // A path built on an empty folder could end up at the root of the disk, so that place is
    // looked at as well.
    EXPECT_FALSE (juce::File ("/Ombrix Trellane").exists());
}

TEST_F (SkinLibraryFixture, OverlayPicturesAreKeptPerToggleFlagAndOnlyTheUsersAreCached)
{
    auto userOverlays = juce::File (ProgramFolders::GetUserOverlaysFolder());
    userOverlays.createDirectory();
    userOverlays.getChildFile ("mine.svg").replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");

    CMainInterface c;
    c.InitDesignerResources();
    auto* buttonSkin = c.FindFactorySkin ("Plain Button", "button");
    ASSERT_NE (buttonSkin, nullptr);

    // A toggle wearing the skin is another picture than a push button.
    auto* push = c.GetButtonOverlayThumbnails (buttonSkin, false);
    // The library keeps one list for each pair of skin and toggle flag: the two flags give
    // different pointers, and asking again with false gives the first list once more.
    auto* toggle = c.GetButtonOverlayThumbnails (buttonSkin, true);
    ASSERT_NE (push, nullptr);
    ASSERT_NE (toggle, nullptr);
    EXPECT_NE (push, toggle);
    EXPECT_EQ (c.GetButtonOverlayThumbnails (buttonSkin, false), push);
    ASSERT_GT (push->size(), 0);
    ASSERT_EQ (push->size(), toggle->size());
    // It is enough that one overlay looks different on a toggle, as the flag need not change each
    // picture.
    bool anyDiffers = false;
    for (int i = 0; i < push->size(); ++i)
    {
        const auto& a = (*push)[i]->image;
        const auto& b = (*toggle)[i]->image;
        ASSERT_TRUE (a.isValid() && b.isValid()) << (*push)[i]->name;
        // Starting from equal bounds keeps the loops inside both pictures, and pictures of
        // different sizes count as different without being read.
        bool same = a.getBounds() == b.getBounds();
        for (int y = 0; same && y < a.getHeight(); ++y)
            for (int x = 0; same && x < a.getWidth(); ++x)
                same = a.getPixelAt (x, y) == b.getPixelAt (x, y);
        anyDiffers = anyDiffers || ! same;
    }
    EXPECT_TRUE (anyDiffers);

    // Any control draws the overlay; only the user's picture is written.
    OverlayRecord* builtIn = nullptr;
    OverlayRecord* mine = nullptr;
    for (int i = 0; i < c.GetNumButtonOverlays(); ++i)
    {
        // The loop keeps the first built-in overlay and the user's one, which is mine.svg.
        auto* overlay = c.FindButtonOverlayByUUID (c.GetButtonOverlay (i)->id);
        if (overlay->bUser)
            mine = overlay;
        else if (builtIn == nullptr)
            builtIn = overlay;
    }
    ASSERT_NE (builtIn, nullptr);
    ASSERT_NE (mine, nullptr);
    // Type 1 makes a knob, as TheKnobsRingChooserShowsTheKnobInsideEachRing confirms by its cast.
    // Wearing the button's skin it takes that skin's size, 48 by 24.
    auto drawer = CreateControlOfType (nullptr, 1, &c);
    c.ApplySkinToControl (buttonSkin, drawer.get());
    EXPECT_EQ (drawer->GetRuntimeComponent()->getBounds(), juce::Rectangle<int> (0, 0, 48, 24));

    // The records made here belong to the caller, hence the unique_ptr, unlike the lists above,
    // which the library keeps.
    std::unique_ptr<OverlayRecord> fromBuiltIn (c.MakeButtonOverlayThumbnail (buttonSkin, builtIn, true, drawer.get()));
    std::unique_ptr<OverlayRecord> fromMine (c.MakeButtonOverlayThumbnail (buttonSkin, mine, true, drawer.get()));
    EXPECT_EQ (fromBuiltIn->name, builtIn->name);
    EXPECT_TRUE (fromBuiltIn->image.isValid());
    EXPECT_TRUE (fromMine->image.isValid());
    // The flag is part of the path too: true leads to "toggle overlays" and false to "button
    // overlays", so the two pictures of one overlay do not overwrite each other.
    const auto folder = thumbs.getChildFile ("toggle overlays/Plain Button-" + buttonSkin->GetID().toString());
    EXPECT_FALSE (folder.getChildFile (builtIn->id.toString() + ".png").exists());
    const auto mineFile = folder.getChildFile (mine->id.toString() + ".png");
    ASSERT_TRUE (mineFile.existsAsFile());

    // Fresh: read back (a marker shows it), not drawn.
    juce::Image marker (juce::Image::ARGB, 5, 5, true);
    // Deleted first so that the stream starts with an empty file. The inner block closes it before
    // the picture is asked for again.
    mineFile.deleteFile();
    {
        juce::FileOutputStream out (mineFile);
        juce::PNGImageFormat().writeImageToStream (marker, out);
    }
    std::unique_ptr<OverlayRecord> again (c.MakeButtonOverlayThumbnail (buttonSkin, mine, true, drawer.get()));
    EXPECT_EQ (again->image.getWidth(), 5);
    EXPECT_EQ (again->id, mine->id);

    // Without an overlay the result is an empty record and not null, so it can be read without a
    // check.
    std::unique_ptr<OverlayRecord> none (c.MakeButtonOverlayThumbnail (buttonSkin, nullptr, true, drawer.get()));
    EXPECT_TRUE (none->name.isEmpty());
    EXPECT_FALSE (none->image.isValid());
    userOverlays.deleteRecursively();
}

// The controls that draw the pictures are stand-ins: the open module's
// numbering never moves for them.
TEST_F (SkinLibraryFixture, DrawingPicturesTakesNoNumbersFromTheModule)
{
    CMainInterface c;
    c.InitDesignerResources();
    c.NewProject();
    ASSERT_NE (c.GetModule(), nullptr);
    // Draws the thumbnails with a project open. The rings and both kinds of overlay picture
    // follow, so each way of drawing has run before the first control is added.
    ASSERT_TRUE (DrainQueue (c));
    auto* buttonSkin = c.FindFactorySkin ("Plain Button", "button");
    ASSERT_NE (buttonSkin, nullptr);
    {
        const juce::ScopedLock lock (c.SkinLock);
        ASSERT_NE (c.GetKnobRingThumbnails (c.FindFactorySkin ("Small Knob", "knob")), nullptr);
        ASSERT_NE (c.GetButtonOverlayThumbnails (buttonSkin, false), nullptr);
        ASSERT_NE (c.GetButtonOverlayThumbnails (buttonSkin, true), nullptr);
    }

    struct TFirst { int type; const char* name; };
    // One control of each kind is added, and each must get number 1. If drawing had used the
    // module's numbering, the knob for instance would come out as knob2.
    for (auto& first : { TFirst { CEditableKnob::typeId, "knob1" }, TFirst { 2, "slider1" }, TFirst { 3, "button1" } })
    {
        auto* control = c.AddNewControl (first.type, { 20, 20 }, false, {}, false, false, true);
        ASSERT_NE (control, nullptr) << first.name;
        EXPECT_EQ (control->GetControlTree()[ControlKeys::variableName].toString(), first.name);
        EXPECT_EQ (control->GetControlTree()[ControlKeys::name].toString(), first.name);
    }
}

TEST_F (SkinLibraryFixture, ProjectSkinsAndSavedSkinsJoinTheUserList)
{
    CMainInterface c;
    c.InitDesignerResources();
    c.NewProject();
    ASSERT_NE (c.GetModule(), nullptr);
    // The new project knows every skin by name.
    EXPECT_EQ (c.GetModule()->FindResourceNameForId ("054d3f52570e5372513ae4b56be6f23a"), "Small Knob");

    // A skin a project carries: a copy of the given type, registered, drawn.
    auto* small = c.FindFactorySkin ("Small Knob", "knob");
    // The copy keeps Small Knob's id and gets only a new name.
    Skin carried (*small);
    carried.SetName ("Carried");
    const int before = c.GetNumUserSkins();
    c.AddUserSkin (&carried, "knob");
    ASSERT_EQ (c.GetNumUserSkins(), before + 1);
    // The library must hold a skin of its own, because carried lives on this test's stack.
    EXPECT_NE (c.GetUserSkin (before), &carried);
    EXPECT_TRUE (c.GetUserSkinThumbnail (before).isValid());
    // The id was already registered as Small Knob. Registering the carried skin under the same id
    // replaces the name the module knows.
    EXPECT_EQ (c.GetModule()->FindResourceNameForId (small->GetID().toString()), "Carried");

    // No name, no type and no skin: each of the three calls must leave the list as it was.
    Skin nameless (*small);
    nameless.SetName ({});
    c.AddUserSkin (&nameless, "knob");
    c.AddUserSkin (&carried, {});
    c.AddUserSkin (nullptr, "knob");
    EXPECT_EQ (c.GetNumUserSkins(), before + 1);

    // A skin the editor saved: new ones join with a picture; a known one
    // loses its cached picture.
    const auto saved = WriteSkin (userSkins.getChildFile ("saved.skin"), HexId (0x81), "Saved", "knob");
    for (auto* picture : { "knob-small-back.svg", "knob-small-top.svg" })
        Resources().getChildFile ("knobs").getChildFile (picture).copyFileTo (userSkins.getChildFile (picture));
    // The file is not known yet, so it is added at the end of the list. No messages are pumped
    // before the checks, so its picture has to be drawn and cached within the call.
    c.SkinSaved (saved.getFullPathName());
    ASSERT_EQ (c.GetNumUserSkins(), before + 2);
    EXPECT_TRUE (c.GetUserSkinThumbnail (before + 1).isValid());
    const auto cached = thumbs.getChildFile ("knob-Saved-" + HexId (0x81) + ".png");
    ASSERT_TRUE (cached.existsAsFile());
    // The second time the id is known and the list does not grow. The cached picture is deleted
    // because it shows the skin as it was before this save.
    c.SkinSaved (saved.getFullPathName());
    EXPECT_EQ (c.GetNumUserSkins(), before + 2);
    EXPECT_FALSE (cached.exists());

    // Reloading the user skins: the queue holds only theirs when it was empty.
    ASSERT_TRUE (DrainQueue (c));
    // With the queue drained beforehand, what it holds now comes from the reload alone. Saved is
    // queued because its cached picture has just been deleted.
    c.ReloadUserSkins();
    EXPECT_EQ (Names (c.GetSkinLibrary().GetQueuedSkins()).joinIntoString ("|"), "Saved");
}

TEST_F (SkinLibraryFixture, ReloadingUserSkinsWhileBuiltInPicturesWaitQueuesBoth)
{
    thumbs.deleteRecursively();
    CMainInterface c;
    c.InitDesignerResources();
    // No message is pumped between this count and the reload, so nothing is drawn meanwhile and
    // the queue must grow by exactly the one new skin.
    const auto waiting = c.GetSkinLibrary().GetQueuedSkins().size();
    ASSERT_GT (waiting, 0);
    WriteSkin (userSkins.getChildFile ("late.skin"), HexId (0x91), "Late", "knob");
    c.ReloadUserSkins();
    const auto queued = Names (c.GetSkinLibrary().GetQueuedSkins());
    EXPECT_EQ (queued.size(), waiting + 1);
    EXPECT_TRUE (queued.contains ("Late"));
}

TEST_F (SkinLibraryFixture, TheKnobsRingChooserShowsTheKnobInsideEachRing)
{
    CMainInterface c;
    c.InitDesignerResources();
    auto control = CreateControlOfType (nullptr, 1, &c);
    auto* knob = dynamic_cast<CEditableKnob*> (control.get());
    ASSERT_NE (knob, nullptr);
    // The chooser is built for the knob skin this property names, here the Small Knob. It is
    // written straight into the control's tree, without applying the skin.
    knob->GetControlTree().setProperty ("skin", "054d3f52570e5372513ae4b56be6f23a", nullptr);

    // The rows are handed over as plain pointers and belong to the caller.
    juce::Array<juce::PropertyComponent*> rows;
    ASSERT_TRUE (knob->AddRingSkinChoiceProperty (rows, "Dial Skin"));
    ASSERT_EQ (rows.size(), 1);
    auto* chooser = dynamic_cast<CChoicePropertyComponent*> (rows[0]);
    ASSERT_NE (chooser, nullptr);
    // The fancy combo box is what sets the chooser with pictures apart from the plain one.
    ASSERT_NE (chooser->GetFancyComboBox(), nullptr);
    for (auto* row : rows)
        delete row;

    // A skin the library does not hold as a knob: the plain chooser stands in.
    knob->GetControlTree().setProperty ("skin", HexId (0x42), nullptr);
    EXPECT_FALSE (knob->AddRingSkinChoiceProperty (rows, "Dial Skin"));
}

// Meters and lights draw their states side by side: the library keeps what
// the control draws, whatever its size.
TEST_F (SkinLibraryFixture, MeterAndLightPicturesShowTheirStatesSideBySide)
{
    Resources().deleteRecursively();
    // Rewrites the first defaultSize in the file. The attribute is replaced together with its
    // name, so the same numbers elsewhere in the skin are left alone.
    auto resize = [] (const juce::File& file, const juce::String& size)
    {
        auto xml = file.loadFileAsString();
        auto old = xml.fromFirstOccurrenceOf ("defaultSize=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        file.replaceWithText (xml.replace ("defaultSize=\"" + old + "\"", "defaultSize=\"" + size + "\""));
    };
    resize (AsUserSkin ("vumeters/LED Meter.skin", "meter.skin", HexId (0x3e), "Tall Meter"), "20,200");
    resize (AsUserSkin ("led/Red LED.skin", "led.skin", HexId (0x1ed), "Small LED"), "11,11");

    CMainInterface c;
    c.InitDesignerResources();
    ASSERT_TRUE (DrainQueue (c));
    struct Case { juce::String id; int width, height; };
    // Both pictures come out wider than the skins, 62 for 20 and 65 for 11, because the states
    // stand beside each other. The meter's 200 pixels of height come down to 100, while the light
    // keeps its 11.
    for (const auto& k : { Case { HexId (0x3e), 62, 100 }, Case { HexId (0x1ed), 65, 11 } })
    {
        const auto picture = c.GetSkinThumbnailByUUID (juce::Uuid (k.id));
        EXPECT_EQ (picture.getWidth(), k.width) << k.id;
        EXPECT_EQ (picture.getHeight(), k.height) << k.id;
    }
}

// A cached ring picture shows the knob too, and an overlay picture the
// overlay's own file: each is stale once either picture's file is newer, and
// drawn again. Older than the cached file, they are read back.
TEST_F (SkinLibraryFixture, CachedRingAndOverlayPicturesAreStaleOnceTheKnobOrTheOverlayIsNewer)
{
    // Three dates are in play: before is two hours old, the cached markers are one hour old, and
    // now is newer than both.
    const auto now = juce::Time::getCurrentTime();
    const auto before = now - juce::RelativeTime::hours (2);
    // The marker is 3 wide, and its date is set only after the inner block has closed the stream,
    // since closing may still write to the file.
    auto writeMarker = [&now] (const juce::File& file)
    {
        juce::Image marker (juce::Image::ARGB, 3, 3, true);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (marker, out);
        }
        file.setLastModificationTime (now - juce::RelativeTime::hours (1));
    };

    const auto knobFile = AsUserSkin ("knobs/Small Knob.skin", "mine.skin", HexId (0x81), "Mine");
    // These two are sources of the cached pictures as well. With the dates left by the copying
    // they could be newer than the markers, and then the case with both older would fail.
    Resources().getChildFile ("knobs/rings/Orange Ring.skin").setLastModificationTime (before);
    Resources().getChildFile ("buttons/Plain Button.skin").setLastModificationTime (before);
    const auto ringPicture = thumbs.getChildFile ("knob rings/Mine-" + HexId (0x81))
                                   .getChildFile ("dial-ring-Orange Ring-ad9307a8d6cc76183716ed7129dc3b4d.png");
    auto overlayFile = juce::File (ProgramFolders::GetUserOverlaysFolder()).getChildFile ("mine.svg");
    overlayFile.getParentDirectory().createDirectory();
    overlayFile.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");

    // A width of 3 means that the marker was read back. A 0 stands for drawn anew: the checks
    // below only ask whether a width is 3, so the drawn size does not matter.
    struct TCase { const char* what; bool knobNewer, overlayNewer; int ringWidth, overlayWidth; };
    for (auto& k : { TCase { "both older", false, false, 3, 3 }, TCase { "knob newer", true, false, 0, 3 },
                     TCase { "overlay newer", false, true, 3, 0 } })
    {
        knobFile.setLastModificationTime (k.knobNewer ? now : before);
        overlayFile.setLastModificationTime (k.overlayNewer ? now : before);
        // Written again for each case, because a case that draws the ring anew replaces the file.
        writeMarker (ringPicture);

        CMainInterface c;
        c.InitDesignerResources();
        auto* knob = c.FindUserSkin ("Mine", "knob");
        auto* buttonSkin = c.FindFactorySkin ("Plain Button", "button");
        ASSERT_NE (knob, nullptr);
        ASSERT_NE (buttonSkin, nullptr);
        OverlayRecord* mine = nullptr;
        for (int i = 0; i < c.GetNumButtonOverlays(); ++i)
            if (c.GetButtonOverlay (i)->bUser)
                mine = c.FindButtonOverlayByUUID (c.GetButtonOverlay (i)->id);
        ASSERT_NE (mine, nullptr);
        // This marker can be written only after loading, because its path needs the ids of the
        // button skin and of the overlay.
        writeMarker (thumbs.getChildFile ("button overlays/Plain Button-" + buttonSkin->GetID().toString())
                           .getChildFile (mine->id.toString() + ".png"));

        int ringWidth = -1;
        {
            const juce::ScopedLock lock (c.SkinLock);
            auto* rings = c.GetKnobRingThumbnails (knob);
            ASSERT_NE (rings, nullptr);
            for (auto* ring : *rings)
                if (ring->skin->GetName() == "Orange Ring")
                    ringWidth = ring->thumbnail.getWidth();
        }
        auto drawer = CreateControlOfType (nullptr, 1, &c);
        c.ApplySkinToControl (buttonSkin, drawer.get());
        std::unique_ptr<OverlayRecord> overlay (c.MakeButtonOverlayThumbnail (buttonSkin, mine, false, drawer.get()));

        // Each case checks both pictures, so a newer knob must leave the overlay's picture alone
        // and a newer overlay the ring's.
        EXPECT_EQ (ringWidth == 3, k.ringWidth == 3) << k.what << ": ring picture " << ringWidth << " wide";
        EXPECT_EQ (overlay->image.getWidth() == 3, k.overlayWidth == 3) << k.what << ": overlay picture "
                                                                           << overlay->image.getWidth() << " wide";
    }
    // TearDown leaves the overlays folder alone, so it is removed here.
    overlayFile.getParentDirectory().deleteRecursively();
}

// A skin the library lacks is known by the name the open module gave it.
TEST_F (SkinLibraryFixture, ASkinOnlyTheModuleKnowsIsNamedByTheModule)
{
    CMainInterface c;
    c.InitDesignerResources();
    c.NewProject();
    ASSERT_NE (c.GetModule(), nullptr);
    // The id is given to the module only and no skin file has it, so the name can come from
    // nowhere else. The id 0x92 is known to neither and gives an empty name.
    c.GetModule()->RegisterResource (HexId (0x91), "Embedded Knob", "knob");
    EXPECT_EQ (c.GetSkinNameForUUID (juce::Uuid (HexId (0x91))), "Embedded Knob");
    EXPECT_EQ (c.GetSkinNameForUUID (juce::Uuid (HexId (0x92))), "");
}

// Ring pictures borrow the user's ring skins: rebuilding the user list drops
// them, and the next request shows the rings there are now.
TEST_F (SkinLibraryFixture, RingPicturesFollowTheUserSkinsAfterAReload)
{
    const auto ringFile = WriteSkin (userSkins.getChildFile ("ring.skin"), HexId (0x65), "a user ring", "dial-ring", "80,80");
    for (auto* picture : { "dial-ring-off.svg", "dial-ring-on.svg" })
        Resources().getChildFile ("knobs/rings").getChildFile (picture).copyFileTo (userSkins.getChildFile (picture));

    CMainInterface c;
    c.InitDesignerResources();
    auto* knob = c.FindFactorySkin ("Small Knob", "knob");
    ASSERT_NE (knob, nullptr);
    {
        const juce::ScopedLock lock (c.SkinLock);
        auto* rings = c.GetKnobRingThumbnails (knob);
        ASSERT_NE (rings, nullptr);
        EXPECT_EQ (rings->size(), 2);
    }
    // Lets the writer finish before the ring skin its pictures refer to is taken away.
    ASSERT_TRUE (TestSupport::PumpUntil ([&c] { return c.GetSkinLibrary().GetNumPendingRingSaves() == 0; }));

    ASSERT_TRUE (ringFile.deleteFile());
    c.ReloadUserSkins();
    const juce::ScopedLock lock (c.SkinLock);
    // The list has to be asked for again, since the pointer from before the reload is no longer
    // good. The knob is a built-in skin, and its pointer is still used after the user skins are
    // rebuilt.
    auto* rings = c.GetKnobRingThumbnails (knob);
    ASSERT_NE (rings, nullptr);
    ASSERT_EQ (rings->size(), 1);
    // The one ring left must refer to the library's own skin object, not to a copy with the same
    // name.
    EXPECT_EQ ((*rings)[0]->skin, c.FindFactorySkin ("Orange Ring", "dial-ring"));
}
