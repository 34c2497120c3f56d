/*
 * Checks on a live designer window that skin pictures exist where a user picks them, then saves
 * images for a person to look at. The test first lets the skin library empty its queue, since the
 * pictures it asserts on are read straight afterwards. It then shows a knob's properties, finds
 * the ring chooser among the rows and checks each item's icon. The same factory pictures and icons
 * are laid out on one contact sheet, and the window is captured with the chooser closed and then
 * open.
 */
#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/module/CPropertiesPane.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/skins/Skin.h"

// The running designer draws its skins' pictures one per tick and shows a
// knob inside each dial ring in the knob's ring chooser.
TEST_F (ProjectWindowTest, TheSkinPickersAndTheRingChooserShowPictures)
{
    auto& controller = Controller();
    ASSERT_GT (controller.GetNumFactorySkins(), 0);
    // The messages must be pumped here for the queue to drain; 30000 is the limit, and the wait
    // ends as soon as the queue is empty.
    ASSERT_TRUE (TestSupport::PumpUntil ([&controller] { return controller.GetSkinLibrary().GetQueuedSkins().isEmpty(); }, 30000));
    for (int i = 0; i < controller.GetNumFactorySkins(); ++i)
    {
        const auto type = controller.GetFactorySkin (i)->GetSkinType();
        // Only these types must have a picture. Other types are not asserted on, so the sheet
        // below has to cope with an invalid image.
        if (type == "knob" || type == "vert-slider" || type == "horiz-slider" || type == "switch" || type == "digital-counter")
        {
            EXPECT_TRUE (controller.GetFactorySkinThumbnail (i).isValid()) << controller.GetFactorySkin (i)->GetName();
        }
    }

    auto* knob = AddKnob (20, 30);
    ASSERT_NE (knob, nullptr);
    // Set before the properties are shown, because the search below needs the ring chooser's row
    // to be among them.
    knob->GetPanelTree().setProperty (KnobKeys::hasKnobRing, true, nullptr);
    auto* properties = dynamic_cast<CPropertiesPane*> (controller.GetPropertiesPaneHolder());
    ASSERT_NE (properties, nullptr);
    properties->ShowPropertiesOf (knob);

    CChoicePropertyComponent* ringChooser = nullptr;
    auto* panel = properties->GetPropertyPanel();
    // The row is matched by its class and its translated name, so the match follows the language
    // in use. The loops don't stop at a match: a later one would replace an earlier one.
    for (int s = 0; s < panel->GetNumSections(); ++s)
        for (auto* row : panel->GetSection (s)->GetComponents())
            if (auto* choice = dynamic_cast<CChoicePropertyComponent*> (row); choice != nullptr
                && row->getName() == Translate ("props.knobRingSkin"))
                ringChooser = choice;
    ASSERT_NE (ringChooser, nullptr);
    auto* fancy = ringChooser->GetFancyComboBox();
    ASSERT_NE (fancy, nullptr);
    ASSERT_NE (fancy->dropdown, nullptr);
    auto& items = fancy->dropdown->model.allItems;
    // Without this check an empty list would pass the icon loop unnoticed.
    ASSERT_GT (items.size(), 0);
    for (auto* item : items)
        EXPECT_TRUE (item->icon.isValid()) << item->text;

    // For a person to look at: every skin's picture and the ring chooser's
    // pictures, each over its name, and the window.
    juce::Array<std::pair<juce::String, juce::Image>> pictures;
    for (int i = 0; i < controller.GetNumFactorySkins(); ++i)
        pictures.add ({ controller.GetFactorySkin (i)->GetName(), controller.GetFactorySkinThumbnail (i) });
    for (auto* item : items)
        pictures.add ({ "ring: " + item->text, item->icon });
    const int cell = 120, columns = 6;
    // The row count is rounded up: 13 pictures give (13 + 5) / 6 = 3 rows, a sheet of 720 x 360.
    juce::Image sheet (juce::Image::ARGB, cell * columns, cell * ((pictures.size() + columns - 1) / columns), true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::darkgrey);
        for (int i = 0; i < pictures.size(); ++i)
        {
            // Picture 8 goes to column 2, row 1, so its cell starts at (240, 120).
            juce::Rectangle<int> area ((i % columns) * cell, (i / columns) * cell, cell, cell);
            // A skin without a picture keeps its cell and shows just its name.
            if (pictures[i].second.isValid())
                g.drawImageAt (pictures[i].second, area.getX() + (cell - pictures[i].second.getWidth()) / 2, area.getY() + 4);
            g.setColour (juce::Colours::white);
            g.setFont (11.0f);
            g.drawFittedText (pictures[i].first, area.removeFromBottom (14), juce::Justification::centred, 1);
        }
    }
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "skin-library-pictures.png", sheet);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "skin-library-knob-properties.png",
                                  window->getContentComponent()->createComponentSnapshot (window->getContentComponent()->getLocalBounds()));

    // The ring chooser opened, its pictures in their rows.
    fancy->showPopup();
    ASSERT_TRUE (TestSupport::PumpUntil ([fancy] { return fancy->dropdown->isShowing(); }));
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "skin-library-ring-chooser-open.png",
                                  window->getContentComponent()->createComponentSnapshot (window->getContentComponent()->getLocalBounds()));
    fancy->HideDropdown();
}
