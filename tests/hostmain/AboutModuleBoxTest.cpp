// The module information box over a window, for a module the catalog knows:
// the values, the picture at once or after its download, the web page link
// and the one registration with the web client.

#include "hostmain/AboutModuleBox.h"
#include "host/GuiTestKit.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/engine/OmbrixObjects.h"
#include "web/OmbrixWeb.h"
#include "web/client/BrowserSeam.h"
#include "platform/TranslationTable.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

// Gives each test a web client whose catalog holds two products, a browser opener that only notes
// addresses, and a window to show the box in. The web client and the opener are shared by the
// whole process, so TearDown has to undo what SetUp did to them.
class AboutModuleBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pictures of an earlier test are cached under the same file.
        juce::ImageCache::releaseUnusedImages();
        // Holds a reference to the shared web client until the Release in TearDown; the pointer
        // fetched next is used only in between.
        OmbrixWeb::AddRef();
        web = OmbrixWeb::GetInstance();
        web->SetBaseURLs ("https://api.example-service.test", "https://staging.example-service.test");
        web->catalog.InitFolders ("Ombrix Trellane");
        // The two products differ where the tests need it: the page of 155 lies under the base
        // address set above, that of 156 on another host. Their icon ids, 9001 and 9002, name the
        // picture files and the download messages.
        Add (R"({"id": 155, "name": "Dual Filter", "type": "modules", "package_name": "com.example.pub",
                 "class_name": "DualFilter", "icon_id": "9001", "manufacturer_name": "Zorvik",
                 "url": "https://api.example-service.test/products/155", "description": "Two filters."})");
        Add (R"({"id": 156, "name": "Far Away", "type": "modules", "package_name": "com.example.far",
                 "class_name": "Far", "icon_id": "9002", "url": "https://elsewhere.example.org/far"})");
        BrowserSeam::SetOpener ([this] (const juce::String& address) { opened.add (address); });
    }

    void TearDown() override
    {
        // The opener captures this fixture, so it is taken out before the fixture goes.
        BrowserSeam::SetOpener ({});
        // A picture left on disk would be found at once by a later test that expects to wait for
        // it.
        web->catalog.GetImagesFolder().getChildFile ("9001.png").deleteFile();
        OmbrixWeb::Release();
    }

    void Add (const char* json) { web->catalog.ParseProductJSON (juce::JSON::parse (json)); }

    // Builds a module from the info tree alone. The class path is what ties it to a product:
    // "com/example/pub/DualFilter" matches package "com.example.pub" and class "DualFilter". The
    // module points to the fixture's record, which outlives the modules local to a test.
    std::unique_ptr<JavaModule> Module (const char* classPath, int build)
    {
        auto module = std::make_unique<JavaModule> (&record, false);
        juce::ValueTree info ("info");
        info.setProperty ("class", classPath, nullptr);
        info.setProperty ("copyright", "(c) 2026 Zorvik", nullptr);
        info.setProperty ("buildNumber", build, nullptr);
        module->ReadModuleInfo (info);
        return module;
    }

    // Writes a picture of one colour, so that a single pixel tells which picture is shown.
    void WritePicture (const char* id, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, 128, 128, true);
        juce::Graphics (image).fillAll (colour);
        juce::PNGImageFormat png;
        const auto file = web->catalog.GetImagesFolder().getChildFile (juce::String (id) + ".png");
        // FileOutputStream writes on at the end of a file that exists, so an old picture would
        // stay in front of the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }

    OmbrixWeb* web = nullptr;
    OmbrixObjects record;
    juce::StringArray opened;
    GuiTestKit::TestWindow window { 900, 700 };
};

TEST_F (AboutModuleBoxTest, ADownloadedPictureShowsAtOnceWithTheModulesValues)
{
    // On disk before the box is shown, so the picture is there without a download message or any
    // pumping.
    WritePicture ("9001", juce::Colours::orange);
    AboutModuleBox box;
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 450, 345));

    auto module = Module ("com/example/pub/DualFilter", 0);
    box.ShowAboutModule (&window, module.get());
    ASSERT_NE (box.GetWindow(), nullptr);
    EXPECT_TRUE (box.GetWindow()->IsOpen());
    EXPECT_EQ (box.GetModuleName().getText(), "Dual Filter");
    // A build number of 0 is shown as "Unknown"; the 12 further down is shown as it is.
    EXPECT_EQ (box.GetBuildNumber().getText(), "Unknown");
    EXPECT_EQ (box.GetCopyright().getText(), "(c) 2026 Zorvik");
    EXPECT_EQ (box.GetDescription().getText(), "Two filters.");
    EXPECT_EQ (box.GetLink().getTooltip(), "https://api.example-service.test/products/155");
    ASSERT_TRUE (box.GetPicture().getImage().isValid());
    EXPECT_EQ (box.GetPicture().getImage().getPixelAt (64, 64), juce::Colours::orange);

    // The condition is never true, so this just runs the message loop for 300 ms before the
    // picture is taken.
    TestSupport::PumpUntil ([] { return false; }, 300);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "about-module-box.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));

    // The link opens the page through the site check.
    box.GetLink().triggerClick();
    // triggerClick posts the click, so the address is noted only once messages have run.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return opened.size() == 1; }));
    EXPECT_EQ (opened[0], "https://api.example-service.test/products/155");

    // A later module with a build number refills every value.
    auto built = Module ("com/example/pub/DualFilter", 12);
    box.ShowAboutModule (&window, built.get());
    EXPECT_EQ (box.GetBuildNumber().getText(), "12");
}

// Its captions come from the program's own table, not the framework's, which
// follows only later.
TEST_F (AboutModuleBoxTest, ItsTextsReadTheProgramsTable)
{
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> ("\"Unknown\" = \"Unbekannt\"\n"));
    // Puts the table back on leaving the test, also after a failed ASSERT. Declared before the
    // box, it is destroyed after it.
    struct TTableBack { ~TTableBack() { TranslationTable::SetCurrent (nullptr); } } back;
    AboutModuleBox box;
    auto module = Module ("com/example/pub/DualFilter", 0);
    box.ShowAboutModule (&window, module.get());
    EXPECT_EQ (box.GetBuildNumber().getText(), juce::String ("Unbekannt"));
}

TEST_F (AboutModuleBoxTest, AMissingPictureArrivesWithItsDownloadAndOtherIdsAreIgnored)
{
    AboutModuleBox box;
    auto module = Module ("com/example/pub/DualFilter", 3);
    box.ShowAboutModule (&window, module.get());
    box.ShowAboutModule (&window, module.get()); // registered once all the same
    EXPECT_FALSE (box.GetPicture().getImage().isValid());

    WritePicture ("9001", juce::Colours::teal);
    // The file for 9001 is on disk by now, so the box would have a picture to load if it took any
    // announcement for its own.
    web->sendActionMessage ("downloaded_image_9002");
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_FALSE (box.GetPicture().getImage().isValid()) << "another id leaves it waiting";

    // The spaces around the id do not matter: it still matches 9001.
    web->sendActionMessage ("downloaded_image_ 9001 ");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return box.GetPicture().getImage().isValid(); }));
    EXPECT_EQ (box.GetPicture().getImage().getPixelAt (1, 1), juce::Colours::teal);

    // No longer listening: a further announcement for the id loads nothing.
    box.GetPicture().setImage ({});
    // The picture was emptied by hand just before and 9001.png is still on disk, so a second load
    // would be seen.
    web->sendActionMessage ("downloaded_image_9001");
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_FALSE (box.GetPicture().getImage().isValid());
}

TEST_F (AboutModuleBoxTest, AnAddressOffTheSiteIsShownAndAnUnknownModuleGetsNoBox)
{
    AboutModuleBox box;
    auto unknown = Module ("com/example/nobody/Nothing", 1);
    // Neither a class path without a product nor a null module opens a window.
    box.ShowAboutModule (&window, unknown.get());
    box.ShowAboutModule (&window, nullptr);
    EXPECT_EQ (box.GetWindow(), nullptr) << "no box for a module without a catalog record";

    auto far = Module ("com/example/far/Far", 1);
    box.ShowAboutModule (&window, far.get());
    ASSERT_NE (box.GetWindow(), nullptr);
    // The page lies on another host than the base addresses, so the link is disabled and carries
    // the address as its text.
    EXPECT_FALSE (box.GetLink().isEnabled());
    EXPECT_EQ (box.GetLink().getButtonText(), "https://elsewhere.example.org/far");
    box.GetLink().triggerClick();
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_TRUE (opened.isEmpty());

    // Closing while the picture is awaited ends the waiting.
    EXPECT_TRUE (box.closeButtonPressed ("aboutDlg"));
    // Written only after the box has closed, and a valid picture: if the box still waited, this
    // announcement would fill it.
    WritePicture ("9002", juce::Colours::red);
    web->sendActionMessage ("downloaded_image_9002");
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_FALSE (box.GetPicture().getImage().isValid());
    // TearDown deletes only 9001.png, so this one is removed here.
    web->catalog.GetImagesFolder().getChildFile ("9002.png").deleteFile();
}

// A picture announced as downloaded that does not load leaves the picture
// shown before, and the box stops waiting for it.
TEST_F (AboutModuleBoxTest, ADownloadedPictureThatDoesNotLoadKeepsTheOldOneAndEndsTheWait)
{
    WritePicture ("9001", juce::Colours::orange);
    AboutModuleBox box;
    auto known = Module ("com/example/pub/DualFilter", 1);
    box.ShowAboutModule (&window, known.get());
    ASSERT_TRUE (box.GetPicture().getImage().isValid());

    auto far = Module ("com/example/far/Far", 1);
    const auto file = web->catalog.GetImagesFolder().getChildFile ("9002.png");
    // With 9002.png left over from before, the box would show it at once and would not wait.
    file.deleteFile();
    box.ShowAboutModule (&window, far.get());
    // While the second module's picture is awaited, the first module's stays in place.
    EXPECT_EQ (box.GetPicture().getImage().getPixelAt (1, 1), juce::Colours::orange);

    ASSERT_TRUE (file.replaceWithText ("not a picture"));
    web->sendActionMessage ("downloaded_image_9002");
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_EQ (box.GetPicture().getImage().getPixelAt (1, 1), juce::Colours::orange);

    // Now the file is a valid picture. That orange stays shows that the failed load ended the
    // wait.
    WritePicture ("9002", juce::Colours::red);
    web->sendActionMessage ("downloaded_image_9002");
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_EQ (box.GetPicture().getImage().getPixelAt (1, 1), juce::Colours::orange) << "no longer waiting";
    file.deleteFile();
}
