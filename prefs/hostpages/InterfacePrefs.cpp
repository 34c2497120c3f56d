/*
 * Builds a page whose controls write the shared settings from their listener callbacks; some
 * callbacks also call the host main component or the rack to apply the change. RefreshFromSettings
 * carries values the other way. It sets buttons and slider silently, but the two combo boxes
 * notify asynchronously, so a refresh can come back later through comboBoxChanged. The host and
 * the rack may both be absent: the buttons and boxes still store their settings then, while the
 * tooltip delay is stored only through the host.
 */
#include "prefs/hostpages/InterfacePrefs.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/hostpages/PrefsHost.h"
#include "runtime/rack/CabinetMgr.h"

namespace InterfacePageParts
{
    // Returns an empty box that is already a child of the page and reports to the listener; the
    // caller adds the items. The page holds the box only as a child, so the caller must keep the
    // returned pointer.
    std::unique_ptr<juce::ComboBox> MakeBox (juce::Component& page, juce::ComboBox::Listener* listener, const char* name,
                                             juce::Rectangle<int> bounds)
    {
        auto box = std::make_unique<juce::ComboBox> (name);
        box->setEditableText (false);
        box->setJustificationType (juce::Justification::centredLeft);
        box->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
        box->addListener (listener);
        box->setBounds (bounds);
        page.addAndMakeVisible (*box);
        return box;
    }
}

// The settings store a theme by its name, not its id. Reordering the list therefore keeps a stored
// choice, but renaming an entry means that the old name no longer matches an item.
const juce::StringArray& InterfacePrefs::GetCabinetThemes()
{
    static const juce::StringArray themes { "Black Gloss", "Zorvik Wood", "Graffiti", "Light Maple", "Mahogany Wood",
                                            "Metal Foil", "Splatter", "Steel", "Vinyl", "White Gloss" };
    return themes;
}

InterfacePrefs::InterfacePrefs (OmbrixObjects* record)
    : objects (record)
{
    using namespace DialogControls;
    // The group number ties toggles together as radio partners: 1 for the library side, 2 for the
    // double-click behaviour. The default 0 leaves a toggle independent.
    auto toggle = [this] (const char* name, const juce::String& text, juce::Rectangle<int> bounds, int group = 0)
    {
        return AddToggleButton (*this, this, name, text, bounds, group);
    };
    auto caption = [this] (const char* name, const juce::String& text, juce::Rectangle<int> bounds)
    {
        return AddLabel (*this, name, text, bounds, juce::Justification::centredRight);
    };

    libraryLeft = toggle ("Library Left", Translate ("Left"), { 180, 125, 72, 24 }, 1);
    libraryCaption = caption ("Library Location", Translate ("Library Location:"), { 36, 125, 139, 24 });
    libraryRight = toggle ("Library Right", Translate ("Right"), { 277, 125, 72, 24 }, 1);
    doubleClickCaption = caption ("doubleClickControlBehavior", Translate ("On Control Double-Click:"), { 0, 149, 176, 24 });
    editValue = toggle ("Edit Value", "Edit Value", { 181, 149, 112, 24 }, 2);
    defaultValue = toggle ("Center Value", Translate ("Sets Default Value"), { 277, 149, 200, 24 }, 2);
    themeCaption = caption ("Cabinet Type Label", Translate ("Cabinet Theme:"), { 0, 40, 176, 24 });
    themeBox = InterfacePageParts::MakeBox (*this, this, "Cabinet Theme", { 184, 40, 184, 24 });

    tooltipSlider = std::make_unique<juce::Slider> ("Tooltip delay time");
    tooltipSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    // The true makes the number box read-only, so the value is changed with the slider itself.
    tooltipSlider->setTextBoxStyle (juce::Slider::TextBoxRight, true, 40, 20);
    tooltipSlider->setRange (10.0, 2000.0, 10.0);
    tooltipSlider->setColour (juce::Slider::thumbColourId, juce::Colour (0xffcdbd23));
    tooltipSlider->addListener (this);
    tooltipSlider->setBounds (184, 70, 144, 24);
    addAndMakeVisible (*tooltipSlider);

    tooltipCaption = caption ("Tooltip Delay Label", Translate ("Tooltip Delay:"), { 0, 69, 176, 24 });
    unitLabel = AddLabel (*this, "Mils Text", Translate ("milliseconds"), { 328, 70, 80, 24 }, juce::Justification::centredLeft);
    zoomToggle = toggle ("Hidef Mode", Translate ("Zoom Interface 2X"), { 16, 173, 232, 24 });
    tooltipOnChange = toggle ("Show Tooltips on Change", Translate ("Show Tooltips On Any Control Change"), { 16, 245, 400, 24 });
    wheelToggle = toggle ("Mouse Wheeel Moves Control Option", Translate ("Mouse Wheel Adjusts Control Value"), { 16, 221, 400, 24 });
    windowSizeButton = AddTextButton (*this, this, "SetDefaultWindowSize", Translate ("Reset To Default Window Size"),
                                      { 16, 8, 236, 24 });
    programChange = toggle ("ProgramChangesToPreset", Translate ("MIDI Program Changes Should Change Current Preset"),
                            { 16, 317, 400, 24 });
    delayPlay = toggle ("delayPlayUntilMeasure", Translate ("Delay Play Trigger and Gate Until Measure Boundary"),
                        { 16, 341, 432, 24 });
    autoAlign = toggle ("auto align new cabs", Translate ("Auto Align New Cabinets To The Left"), { 16, 365, 432, 25 });
    tooltipUnderMouse = toggle ("Show Tooltips On Mouse Down", Translate ("Show Control Tooltips Under Mouse"), { 16, 269, 400, 24 });
    dragAnywhere = toggle ("Allow Dragging From Any Part Of Module", Translate ("Allow Module Dragging From Any Part Of Module"),
                           { 16, 197, 400, 24 });
    knobCaption = caption ("Knob Movement Label", Translate ("Knob Movement:") + "\n\n", { 0, 99, 176, 24 });
    knobBox = InterfacePageParts::MakeBox (*this, this, "Knob Style", { 184, 99, 184, 24 });
    // The order matters: RefreshFromSettings and comboBoxChanged both work with the item indexes
    // 0, 1 and 2, not with these ids or texts.
    knobBox->addItem (Translate ("Vertical Drag"), 1);
    knobBox->addItem (Translate ("Horizontal Drag"), 2);
    knobBox->addItem (Translate ("Rotary Drag"), 3);

    // Starting states only; the refresh below sets each of them from the settings, editValue
    // through its radio group.
    for (auto* t : { editValue.get(), tooltipOnChange.get(), wheelToggle.get(), delayPlay.get(), autoAlign.get(),
                     tooltipUnderMouse.get() })
        t->setToggleState (true, juce::dontSendNotification);

    setSize (450, 400);
    // Comes last because the refresh uses nearly every control made above without checking for
    // null.
    RefreshFromSettings();
}

InterfacePrefs::~InterfacePrefs() = default;

void InterfacePrefs::RefreshFromSettings()
{
    // For the two radio pairs only the chosen button is switched on, and its group switches the
    // other off. With LibraryOnLeft false, libraryRight goes on and libraryLeft goes off.
    const auto& s = OmbrixPrefs::GetInstance()->settings;
    (s.LibraryOnLeft ? libraryLeft : libraryRight)->setToggleState (true, juce::dontSendNotification);
    (s.DoubleClickToEdit ? editValue : defaultValue)->setToggleState (true, juce::dontSendNotification);

    // Both steps notify asynchronously, so the stored theme reaches the rack
    // again through comboBoxChanged.
    themeBox->clear (juce::sendNotificationAsync);
    // Ids start at 1 because a JUCE combo box keeps 0 for "nothing selected".
    int id = 1;
    for (auto& theme : GetCabinetThemes())
        themeBox->addItem (theme, id++);
    // Must follow the addItem calls, because setText selects the item with the same text. The
    // asynchronous clear above matters here too: a synchronous callback would store the empty text
    // as CabinetTheme before this line reads it. The delayed callback runs after this method and
    // finds the final text.
    themeBox->setText (s.CabinetTheme, juce::sendNotificationAsync);

    // The slider snaps to its range and step without changing the setting: a stored 255 shows as
    // 260, and a stored 0 shows as 10.
    tooltipSlider->setValue (s.tooltipDelayMils, juce::dontSendNotification);
    zoomToggle->setToggleState (s.HiDefMode, juce::dontSendNotification);

    // The reverse of the mapping in comboBoxChanged: RotaryHorizontalDrag selects index 1, and
    // index 1 stores RotaryHorizontalDrag again. Another style leaves the box as it was.
    switch (s.KnobStyle)
    {
        case juce::Slider::RotaryVerticalDrag:   knobBox->setSelectedItemIndex (0, juce::sendNotificationAsync); break;
        case juce::Slider::RotaryHorizontalDrag: knobBox->setSelectedItemIndex (1, juce::sendNotificationAsync); break;
        case juce::Slider::Rotary:               knobBox->setSelectedItemIndex (2, juce::sendNotificationAsync); break;
        default: break;
    }

    tooltipOnChange->setToggleState (s.bShowTooltipsWhenAdjustingAControl, juce::dontSendNotification);
    wheelToggle->setToggleState (s.bMouseWheelingOverControlsAdjustsValue, juce::dontSendNotification);
    programChange->setToggleState (s.bProgramChangesChangePresets, juce::dontSendNotification);
    delayPlay->setToggleState (s.bDelayPlayUntilMeasure, juce::dontSendNotification);
    autoAlign->setToggleState (s.bAutoAlignNewCabinets, juce::dontSendNotification);
    dragAnywhere->setToggleState (s.bAllowDraggingOfModulesFromAnySpot, juce::dontSendNotification);
    tooltipUnderMouse->setToggleState (s.bShowTooltipsOnMouseDown, juce::dontSendNotification);
}

// Handles every toggle and the window-size button. A toggle has already changed when its click is
// reported, so its state is the value to store.
void InterfacePrefs::buttonClicked (juce::Button* button)
{
    auto& s = OmbrixPrefs::GetInstance()->settings;
    auto* host = PrefsHost::Of (objects);
    const bool on = button->getToggleState();

    if (button == libraryLeft.get() || button == libraryRight.get())
    {
        // A radio partner switched off reports its click too; only the one
        // switched on decides.
        if (! on)
            return;
        // Stored before ApplyLibraryLayout, which is given no side as an argument. Clicking Right
        // makes the comparison false, so LibraryOnLeft becomes false.
        s.LibraryOnLeft = button == libraryLeft.get();
        if (host != nullptr)
            host->ApplyLibraryLayout();
    }
    else if (button == editValue.get() || button == defaultValue.get())
    {
        // The same radio rule as above: the click of the button going off is ignored, and the one
        // going on decides.
        if (on)
            s.DoubleClickToEdit = button == editValue.get();
    }
    else if (button == zoomToggle.get())
    {
        // Written first, since ApplyInterfaceScale is not passed the new value.
        s.HiDefMode = on;
        if (host != nullptr)
            host->ApplyInterfaceScale();
    }
    else if (button == windowSizeButton.get())
    {
        auto* main = PrefsHost::ComponentOf (objects);
        if (main == nullptr)
            return;
        // The editor is tried first, so when the main component sits inside both an editor and a
        // document window, only the editor is resized. With neither above it, nothing happens.
        if (auto* editor = main->findParentComponentOfClass<juce::AudioProcessorEditor>())
            editor->setSize (1265, 700);
        else if (auto* window = main->findParentComponentOfClass<juce::DocumentWindow>())
            window->setSize (1265, 700);
    }
    else if (button == tooltipOnChange.get())   s.bShowTooltipsWhenAdjustingAControl = on;
    else if (button == wheelToggle.get())       s.bMouseWheelingOverControlsAdjustsValue = on;
    else if (button == programChange.get())     s.bProgramChangesChangePresets = on;
    else if (button == delayPlay.get())         s.bDelayPlayUntilMeasure = on;
    else if (button == autoAlign.get())         s.bAutoAlignNewCabinets = on;
    else if (button == tooltipUnderMouse.get()) s.bShowTooltipsOnMouseDown = on;
    else if (button == dragAnywhere.get())      s.bAllowDraggingOfModulesFromAnySpot = on;
}

// Runs for the user's choices and also, a little later, for changes made by RefreshFromSettings.
// In that second case it writes back the value just read.
void InterfacePrefs::comboBoxChanged (juce::ComboBox* box)
{
    auto& s = OmbrixPrefs::GetInstance()->settings;
    if (box == themeBox.get())
    {
        // The name is read once, so the rack and the setting get the same text. Without a rack the
        // setting is still written and only the immediate change is skipped.
        const auto theme = themeBox->getText();
        if (auto* rack = CabinetMgr::Of (objects))
            rack->SetCabinetTheme (theme);
        s.CabinetTheme = theme;
    }
    else if (box == knobBox.get())
    {
        // Index 0 gives vertical drag, 1 horizontal and 2 rotary. With nothing selected the index
        // is -1, which also gives vertical drag.
        const int index = knobBox->getSelectedItemIndex();
        s.KnobStyle = index == 1 ? juce::Slider::RotaryHorizontalDrag
                    : index >= 2 ? juce::Slider::Rotary
                                 : juce::Slider::RotaryVerticalDrag;
    }
}

// Does not write the setting itself. The cast to int loses nothing, since the slider moves in
// whole steps of 10.
void InterfacePrefs::sliderValueChanged (juce::Slider* slider)
{
    if (slider != tooltipSlider.get())
        return;
    // The main component stores it (while the host settings are active) and
    // sets its tooltips' delay; without one there is nothing to delay.
    if (auto* host = PrefsHost::Of (objects))
        host->SetTooltipDelay ((int) tooltipSlider->getValue());
}

void InterfacePrefs::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
