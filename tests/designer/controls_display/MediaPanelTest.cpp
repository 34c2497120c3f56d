/*
 * Fills one window with controls made by type number, gives some of them pictures or text, and
 * checks in a snapshot that the skinned ones and the pictures have drawn something. Add follows
 * the steps of placing a new control: create, show, position, size, initialise, keep. Picture
 * writes small PNG files into a folder that exists for the length of one test, and the image and
 * the animation load them from there. The controls stay in the order in which they were added, and
 * the test later finds some of them by index.
 */
#include "PanelFixture.h"
#include "../controls/SelectionServices.h"
#include "services/CEmptyGlobalsServer.h"
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/CEditableImage.h"
#include "designer/controls/CEditableTextLabel.h"
#include "designer/controls/ControlFactory.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"

// A panel holding one control of every kind of switches, labels, counters,
// meters, lights, jacks and pictures, as the design pane shows them with the
// built-in skins: a picture for a person to look at, and each kind drawing
// something of its own.
namespace MediaPanelTests
{
    class TMediaPanelServices : public TSelectionServices
    {
    public:
        TMediaPanelServices()
        {
            undoManager = &undo;
            selectionRectOpacity = 1.0f;
            showSelectionRects = true;
        }

        juce::UndoManager undo;
        ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
        // The same size as the test window, so what the controls take for the module is the area
        // that the snapshot shows.
        void GetModuleSize (int& w, int& h) override { w = 640; h = 380; }
    };

    class MediaPanelTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            LoadBuiltInSkins ({ "jacks", "led", "vumeters", "switches", "digital-readout" }, skins);
            // The folder is emptied before use as well as afterwards, because a run that broke off
            // may have left files behind. juce::FileOutputStream appends to an existing file, so
            // an old picture would keep its bytes in front of the new ones.
            pictures.deleteRecursively();
            pictures.createDirectory();
            window = std::make_unique<GuiTestKit::TestWindow> (640, 380, juce::Colour (0xffb4b8bf));
        }

        void TearDown() override
        {
            controls.clear();
            window.reset();
            skins.clear();
            pictures.deleteRecursively();
        }

        CEditableControl& Add (int typeId, int x, int y)
        {
            auto control = CreateControlOfType (nullptr, typeId, &services);
            EXPECT_NE (control, nullptr) << typeId;
            window->addAndMakeVisible (control->GetRuntimeComponent());
            // As the module places a control from the palette.
            control->SetControlPosition (x, y, nullptr);
            control->GetRuntimeComponent()->setSize ((int) control->GetControlTree()[ControlKeys::width],
                                                     (int) control->GetControlTree()[ControlKeys::height]);
            control->InitialiseNewControl();
            controls.push_back (std::move (control));
            return *controls.back();
        }

        juce::File Picture (const juce::String& name, juce::Colour colour)
        {
            auto file = pictures.getChildFile (name);
            juce::Image image (juce::Image::ARGB, 60, 40, true);
            juce::Graphics g (image);
            g.fillAll (colour);
            g.setColour (juce::Colours::white);
            // The ellipse spans x from 15 to 45 and y from 5 to 35, which leaves the corners in
            // the plain colour. The test relies on this when it samples the pixel two in from the
            // top left corner.
            g.fillEllipse (15.0f, 5.0f, 30.0f, 30.0f);
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
            return file;
        }

        TMediaPanelServices services;
        juce::OwnedArray<Skin> skins;
        std::unique_ptr<GuiTestKit::TestWindow> window;
        std::vector<std::unique_ptr<CEditableControl>> controls;
        const juce::File pictures = TestSupport::GetTestRoot().getChildFile ("media-panel");
    };
}

using namespace MediaPanelTests;

TEST_F (MediaPanelTest, APanelOfEveryKindOfTheWave)
{
    struct TPlace { int type, x, y; };
    // The order matters, not just the positions: controls[11] and controls[12] are types 25 and
    // 26, which receive the texts below, and controls[0] and controls[6] are types 7 and 12, which
    // form the selection. An entry inserted before them would shift these indices.
    const std::vector<TPlace> places = {
        { 7, 20, 20 }, { 8, 70, 20 }, { 9, 120, 20 }, { 10, 190, 20 }, { 29, 260, 26 }, { 30, 300, 26 },
        { 12, 360, 20 }, { 27, 400, 20 }, { 18, 620, 20 }, { 22, 20, 160 }, { 21, 90, 160 },
        { 25, 180, 160 }, { 26, 180, 200 }, { 13, 340, 160 }, { 6, 340, 200 }, { 19, 480, 160 },
    };
    for (auto& p : places)
        Add (p.type, p.x, p.y);

    auto& image = dynamic_cast<CEditableImage&> (Add (23, 20, 280));
    ASSERT_TRUE (image.SetImageFile (Picture ("photo.png", juce::Colour (0xff3a7bd5)).getFullPathName(), true, true));
    auto& animation = dynamic_cast<CEditableAnimation&> (Add (24, 120, 280));
    animation.AddDroppedImage ({ Picture ("frame1.png", juce::Colour (0xffd53a7b)).getFullPathName(),
                                 Picture ("frame2.png", juce::Colour (0xff7bd53a)).getFullPathName() });
    controls[11]->GetPanelValue (TextLabelKeys::text) = "Text label";
    controls[12]->GetPanelValue (TextLabelKeys::text) = "Editable text";
    services.selection = { controls[0].get(), controls[6].get() };
    window->repaint();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (80);

    auto shot = GuiTestKit::Snapshot (*window);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "every-kind-of-panel-control.png", shot);

    // Every skinned kind and both pictures draw over the background.
    const juce::Colour background (0xffb4b8bf);
    for (auto& control : controls)
    {
        // Controls without skins are left out of the check, apart from the image and the
        // animation, which draw the pictures given to them.
        if (! control->HasSkins() && control.get() != &image && control.get() != &animation)
            continue;
        auto* component = control->GetRuntimeComponent();
        int drawn = 0;
        // A control may reach past the window's edge, as one placed at x = 620 in a width of 640
        // easily does. Clipping keeps the outside pixels from counting as drawn. More than a tenth
        // of the remaining area must differ from the background: for a 60 by 40 picture, over 240
        // of 2400 pixels.
        const auto area = component->getBounds().getIntersection (shot.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                drawn += GuiTestKit::Near (shot.getPixelAt (x, y), background, 6) ? 0 : 1;
        EXPECT_GT (drawn, area.getWidth() * area.getHeight() / 10) << control->GetDisplayName();
    }
    // The picture and the animation's first frame, at their own size.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (20, 280, 60, 40));
    EXPECT_TRUE (GuiTestKit::Near (shot.getPixelAt (22, 282), juce::Colour (0xff3a7bd5), 8));
    EXPECT_TRUE (GuiTestKit::Near (shot.getPixelAt (122, 282), juce::Colour (0xffd53a7b), 8));
}
