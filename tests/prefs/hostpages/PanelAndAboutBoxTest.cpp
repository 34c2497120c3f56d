#include "HostPagesFixture.h"
#include "platform/TranslationTable.h"
#include "prefs/AccountPrefs.h"
#include "prefs/hostpages/AboutBox.h"
#include "prefs/hostpages/AudioPrefs.h"
#include "prefs/hostpages/GeneralPrefs.h"
#include "prefs/hostpages/OmbrixPreferencePanel.h"
#include "web/client/BrowserSeam.h"

// The preferences panel in its one dialog over the host main component, and
// the about box, in a real window; screenshots of every page and the box.
namespace PanelAndAboutBoxTests
{
    struct TMessages : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { names.add (message); }
        juce::StringArray names;
    };

    juce::File ScreenshotFolder() { return juce::File (TRELLANE_SCREENSHOT_DIR); }

    juce::Component* PageOnShow (OmbrixPreferencePanel& panel)
    {
        return panel.getNumChildComponents() > 0 ? panel.getChildComponent (0) : nullptr;
    }

    TEST_F (HostPagesFixture, PanelReusesItsDialogRefreshesAndAnnouncesOnClose)
    {
        auto& s = OmbrixPrefs::GetInstance()->settings;
        OmbrixPreferencePanel panel (&record);
        ASSERT_NE (dynamic_cast<GeneralPrefs*> (PageOnShow (panel)), nullptr);
        EXPECT_EQ (PageOnShow (panel)->getName(), Translate ("General"));

        // Settings changed behind the page show up when the panel opens.
        s.AddUndoForControls = false;
        panel.Show();
        auto* dialog = panel.GetDialog();
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (dialog->IsOpen());
        EXPECT_EQ (dialog->title, "Settings");
        EXPECT_EQ (dialog->dialogId, "Settings");
        EXPECT_EQ (panel.getWidth(), 500);
        EXPECT_FALSE (HostPagesFixture::Child<juce::ToggleButton> (*PageOnShow (panel), "Add Undo On Mouse Edits Of Controls").getToggleState());

        TMessages heard;
        OmbrixPrefs::GetInstance()->addActionListener (&heard);
        panel.setCurrentPage (Translate ("Interface"));
        Click (*dialog->GetCloseButton());
        // The broadcaster delivers in order: whatever the close sent arrives
        // before a marker sent after it.
        OmbrixPrefs::GetInstance()->sendActionMessage ("marker");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return heard.names.contains ("marker"); }));
        EXPECT_EQ (heard.names, juce::StringArray ("Prefs_Changed", "marker"));
        EXPECT_EQ (panel.GetLastPage(), Translate ("Interface"));
        EXPECT_FALSE (dialog->IsOpen());

        s.HiDefMode = true;
        panel.Show();
        EXPECT_EQ (panel.GetDialog(), dialog);
        EXPECT_TRUE (dialog->IsOpen());
        EXPECT_TRUE (HostPagesFixture::Child<juce::ToggleButton> (*PageOnShow (panel), "Hidef Mode").getToggleState());
        OmbrixPrefs::GetInstance()->removeActionListener (&heard);
        s.HiDefMode = false;
        s.AddUndoForControls = true;

        // Every page, made by its button's name, on the screen.
        struct TPage { const char* name; const char* file; };
        for (auto p : { TPage { "General", "general" }, TPage { "Interface", "interface" }, TPage { "CPU", "cpu" },
                        TPage { "Cables", "cables" }, TPage { "Account", "account" } })
        {
            panel.setCurrentPage (Translate (p.name));
            auto* page = PageOnShow (panel);
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->getName(), Translate (p.name));
            EXPECT_EQ (page->getComponentID(), Translate (p.name));
            EXPECT_NE (dynamic_cast<PrefPage*> (page), nullptr);
            TestSupport::WriteScreenshot (ScreenshotFolder(), juce::String ("host-prefs-") + p.file + ".png",
                                          GuiTestKit::Snapshot (window));
        }

        // Without audio devices "Audio/MIDI" is a General page by that name;
        // with them, the device selector.
        panel.setCurrentPage (Translate ("Audio/MIDI"));
        ASSERT_NE (dynamic_cast<GeneralPrefs*> (PageOnShow (panel)), nullptr);
        EXPECT_EQ (PageOnShow (panel)->getName(), Translate ("General"));
        host->devices = std::make_unique<juce::AudioDeviceManager>();
        panel.setCurrentPage (Translate ("Cables"));
        panel.setCurrentPage (Translate ("Audio/MIDI"));
        ASSERT_NE (dynamic_cast<AudioPrefs*> (PageOnShow (panel)), nullptr);
        EXPECT_EQ (PageOnShow (panel)->getName(), Translate ("Audio/MIDI"));
        TestSupport::WriteScreenshot (ScreenshotFolder(), "host-prefs-audio.png", GuiTestKit::Snapshot (window));
        EXPECT_EQ (panel.createComponentForPage ("Nonsense"), nullptr);

        // A page that is not the audio page is told that the panel closes.
        panel.setCurrentPage (Translate ("General"));
        Click (*dialog->GetCloseButton());
        EXPECT_EQ (panel.GetLastPage(), Translate ("General"));
        panel.setCurrentPage (Translate ("Cables"));   // the audio page goes before its device manager
    }

    TEST_F (HostPagesFixture, AboutBoxPictureBuildAndSiteLink)
    {
        // Without a host main component the build keeps its default.
        {
            OmbrixObjects bare;
            AboutBox box (&bare);
            EXPECT_EQ (HostPagesFixture::Child<juce::Label> (box, "Build #").getText(), "0.0.1");
        }

        AboutBox box (&record);
        EXPECT_EQ (box.getWidth(), 360);
        EXPECT_EQ (box.getHeight(), 370);
        EXPECT_EQ (HostPagesFixture::Child<juce::Label> (box, "Build #").getText(), "2.4.17");

        // The picture fills the area's height, 215 pixels, about 302 wide and
        // centred across it.
        auto image = GuiTestKit::Snapshot (box);
        const auto background = juce::Colour (0xff282828);
        int rows = 0, columns = 0, firstColumn = -1;
        // Between the build line and the site link only the picture is drawn.
        for (int y = 84; y < 334; ++y)
            if (! GuiTestKit::Near (image.getPixelAt (180, y), background, 1))
                ++rows;
        for (int x = 0; x < box.getWidth(); ++x)
            if (! GuiTestKit::Near (image.getPixelAt (x, 200), background, 1))
            {
                ++columns;
                if (firstColumn < 0)
                    firstColumn = x;
            }
        EXPECT_EQ (rows, 215);
        EXPECT_NEAR (columns, 302, 1);
        EXPECT_NEAR (firstColumn, 16 + (328 - 302) / 2, 1);

        box.Show();
        auto* dialog = box.GetDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->title, "About Ombrix Modular");
        EXPECT_EQ (dialog->dialogId, "aboutBox");
        TestSupport::WriteScreenshot (ScreenshotFolder(), "host-about-box.png", GuiTestKit::Snapshot (window));
        Click (*dialog->GetCloseButton());
        EXPECT_FALSE (dialog->IsOpen());
        box.Show();
        EXPECT_EQ (box.GetDialog(), dialog);
        EXPECT_TRUE (dialog->IsOpen());

        juce::StringArray opened;
        BrowserSeam::SetOpener ([&] (const juce::String& address) { opened.add (address); });
        auto& link = HostPagesFixture::Child<juce::HyperlinkButton> (box, "www.ombrix.com");
        EXPECT_EQ (link.getTooltip(), AboutBox::GetSiteAddress());
        Click (link);
        BrowserSeam::SetOpener ({});
        EXPECT_EQ (opened, juce::StringArray (AboutBox::GetSiteAddress()));
    }
}
