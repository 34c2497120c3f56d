/*
 * Shows a module's background settings and passes changes on without storing them in the module's
 * state. Launch copies the state into the controls silently; after that, clicks arrive in
 * buttonClicked and colours in changeListenerCallback, and both go out through Tell.
 * UpdateEnabledStates brings the controls into line with the chosen mode and reads the toggles and
 * name labels, so those must be set before it is called. The name labels hold just file names,
 * while the listeners get full paths.
 */
#include "designer/dialogs/CModuleBackgroundDlg.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/dialogs/ExtraFileRecords.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "ui/helpers/MessageBoxes.h"
#include "ui/helpers/ValueTreeHelpers.h"

namespace ModuleBackgroundDlgParts
{
    // The file's name as the module shows it: the text after the last separator.
    juce::String ShownName (const juce::String& path)
    {
        // The later separator of either kind wins, and -1 means there is none: for "C:\pics\a.png"
        // slash is 7 and the result "a.png". A path that ends in a separator gives an empty name.
        const int slash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
        return slash < 0 ? path : path.substring (slash + 1);
    }
}

CModuleBackgroundDlg::CModuleBackgroundDlg()
    : colourSelector (juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                      | juce::ColourSelector::showColourspace, 8)
{
    // The selector is not a child of this dialog but the content of a window of its own, so it
    // needs its own size here.
    colourSelector.setSize (300, 300);
    colourSelector.addChangeListener (this);

    using namespace DialogControls;
    // Colour and image share group 1 and the two screw styles group 2, so that one choice replaces
    // the other. The screws box stands alone with group 0.
    auto toggle = [this] (std::unique_ptr<juce::ToggleButton>& b, const char* name, const char* key, int group,
                          juce::Rectangle<int> bounds)
    {
        b = AddToggleButton (*this, this, name, Translate (key), bounds, group);
    };
    auto text = [this] (std::unique_ptr<juce::TextButton>& b, const char* name, const char* key, juce::Rectangle<int> bounds)
    {
        b = AddTextButton (*this, this, name, Translate (key), bounds);
    };
    auto label = [this] (std::unique_ptr<juce::Label>& l, const char* name, const juce::String& shown, juce::Rectangle<int> bounds)
    {
        l = AddLabel (*this, name, shown, bounds, juce::Justification::centredLeft);
    };

    toggle (colourRadio, "color bg button", "modbg.useColor", 1, { 24, 24, 288, 24 });
    text (colourButton, "color button", "modbg.chooseColor", { 80, 64, 150, 24 });
    toggle (screwsBox, "screws checkbox", "modbg.screws", 0, { 32, 318, 184, 24 });
    toggle (imageRadio, "image radio button", "modbg.useImage", 1, { 24, 116, 248, 24 });
    label (standardLabel, "regular image label", Translate ("modbg.std"), { 40, 152, 272, 24 });
    text (standardButton, "standard rez button", "modbg.selImage", { 135, 184, 106, 24 });
    label (standardNameLabel, "std image name label", Translate ("fn"), { 256, 184, 248, 24 });
    label (hiResLabel, "hi res image label", Translate ("modbg.hiRez"), { 40, 230, 301, 24 });
    text (hiResButton, "high rez button", "modbg.selImage", { 135, 266, 106, 24 });
    label (hiResNameLabel, "hi rez image name label", Translate ("fn"), { 256, 265, 248, 24 });
    toggle (newScrewsRadio, "new screws radio button", "modbg.newScrews", 2, { 80, 356, 95, 24 });
    toggle (wornScrewsRadio, "worn screws radio button", "modbg.wornScrews", 2, { 200, 356, 95, 24 });
    text (clearButton, "clear image button", "modbg.ClearImage", { 40, 184, 79, 24 });
    text (clearHiResButton, "clear high res image button", "modbg.ClearImage", { 40, 266, 79, 24 });

    // A provisional size; Launch replaces it with one measured from the children.
    setSize (600, 400);
}

CModuleBackgroundDlg::~CModuleBackgroundDlg()
{
    // The window goes while this component and its controls still exist. The SafePointer is null
    // when Launch never ran or the window was deleted earlier, so nothing is deleted twice.
    colourSelector.removeChangeListener (this);
    if (auto* w = window.getComponent())
        delete w;
}

void CModuleBackgroundDlg::Launch (const juce::ValueTree& state, const juce::Uuid& dialogId,
                                   CModalKnowAbouter::Listener* listener, const juce::String& title)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The screw style is chosen nowhere in this dialog.
    newScrewsRadio->setVisible (false);
    wornScrewsRadio->setVisible (false);

    // Right and bottom margins as wide as the left and top ones, counted
    // from the children's last pixel column and row.
    const auto area = GetChildrenBounds (*this);
    // The visible children span x 24 to 504 and y 24 to 342, so the size is 480 + 1 + 48 = 529 by
    // 318 + 1 + 48 = 367. The screw styles are hidden before the measuring because they would
    // reach down to y 380.
    setSize (area.getWidth() + 1 + 2 * area.getX(), area.getHeight() + 1 + 2 * area.getY());
    window = LaunchModalDialog (title, this, nullptr, listener, dialogId);

    // Any skin but "custom", a missing one included, counts as the solid colour. The controls are
    // set without notification from here on, or opening the dialog would be told to the listeners
    // as edits.
    const bool custom = state["CEditableModule.skin"].toString() == "custom";
    imageRadio->setToggleState (custom, juce::dontSendNotification);
    colourRadio->setToggleState (! custom, juce::dontSendNotification);
    standardNameLabel->setText (state["background file name"].toString(), juce::dontSendNotification);
    hiResNameLabel->setText (state["hi-res background file name"].toString(), juce::dontSendNotification);
    screwsBox->setToggleState ((bool) state["show screws"], juce::dontSendNotification);
    const bool worn = (bool) state["use worn screws"];
    wornScrewsRadio->setToggleState (worn, juce::dontSendNotification);
    newScrewsRadio->setToggleState (! worn, juce::dontSendNotification);
    // The colour is kept as hex text in ARGB order: "ff323e44" becomes 0xff323e44. Missing text
    // reads as 0, which shows as opaque black, since a selector without an alpha slider forces
    // full alpha.
    colourSelector.setCurrentColour (juce::Colour ((juce::uint32) state["background color"].toString().getHexValue32()),
                                     juce::dontSendNotification);
    UpdateEnabledStates (! custom);
}

void CModuleBackgroundDlg::UpdateEnabledStates (bool useColour)
{
    colourButton->setEnabled (useColour);
    // The casts give the braced list one element type; from a mix of Label and TextButton pointers
    // the loop could not deduce it.
    for (juce::Component* c : { (juce::Component*) standardLabel.get(), (juce::Component*) hiResLabel.get(),
                                (juce::Component*) standardButton.get(), (juce::Component*) hiResButton.get(),
                                (juce::Component*) standardNameLabel.get(), (juce::Component*) hiResNameLabel.get() })
        c->setEnabled (! useColour);
    screwsBox->setEnabled (true);
    const bool screws = screwsBox->getToggleState();
    newScrewsRadio->setEnabled (screws);
    wornScrewsRadio->setEnabled (screws);
    // An empty name label stands for "no picture", so there is nothing to clear. Code that changes
    // a label has to call this method afterwards.
    clearButton->setEnabled (! useColour && standardNameLabel->getText().isNotEmpty());
    clearHiResButton->setEnabled (! useColour && hiResNameLabel->getText().isNotEmpty());
    // The two mode radios stay enabled in both modes, since they are the way from one to the
    // other.
    colourRadio->setEnabled (true);
    imageRadio->setEnabled (true);
}

// The flag picks both the label to fill and the listener call to make. With an empty path or a
// file that does not exist, the label and the module stay as they were.
void CModuleBackgroundDlg::ChooseImage (bool hiRes)
{
    const auto start = ExtraFileRecords::ChooserStartFolder (globalsServer != nullptr ? globalsServer->GetLastImagesFolder()
                                                                                      : juce::String(), globalsServer);
    const auto file = CDesignerPrompts::Get().ChooseFileToOpen (Translate ("module bg file-open dlg title"), start,
                                                                "*.jpg;*.jpeg;*.png;*.svg;*.gif");
    const auto path = file.getFullPathName();
    if (path.isEmpty() || ! file.existsAsFile())
        return;
    (hiRes ? hiResNameLabel : standardNameLabel)->setText (ModuleBackgroundDlgParts::ShownName (path),
                                                          juce::dontSendNotification);
    // Runs after the label has its text, so that the matching clear button comes alive. The mode
    // passed is the picture mode, the one in which the choose buttons are enabled.
    UpdateEnabledStates (false);
    // Capturing path by reference is enough because Tell calls the listeners before it returns.
    if (hiRes)
        Tell ([&path] (Listener& l) { l.HiResBackgroundImageChanged (path); });
    else
        Tell ([&path] (Listener& l) { l.BackgroundImageChanged (path); });
}

// Listeners learn of the removal through an empty path. The label is emptied before
// UpdateEnabledStates runs, which then switches the matching clear button off.
void CModuleBackgroundDlg::ClearImage (bool hiRes)
{
    (hiRes ? hiResNameLabel : standardNameLabel)->setText ({}, juce::dontSendNotification);
    if (hiRes)
        Tell ([] (Listener& l) { l.HiResBackgroundImageChanged ({}); });
    else
        Tell ([] (Listener& l) { l.BackgroundImageChanged ({}); });
    UpdateEnabledStates (false);
}

void CModuleBackgroundDlg::buttonClicked (juce::Button* button)
{
    if (button == colourRadio.get())
    {
        UpdateEnabledStates (colourRadio->getToggleState());
        // When one radio goes on, JUCE switches the other off and reports a click for that one
        // too. Testing the toggle state lets just the radio that is now on tell the listeners, so
        // one change is not told twice.
        if (colourRadio->getToggleState())
            Tell ([] (Listener& l) { l.UseColourBackgroundChanged (true); });
    }
    else if (button == imageRadio.get())
    {
        UpdateEnabledStates (! imageRadio->getToggleState());
        if (imageRadio->getToggleState())
            Tell ([] (Listener& l) { l.UseColourBackgroundChanged (false); });
    }
    else if (button == colourButton.get())
    {
        juce::Component::unfocusAllComponents();
        // Puts the button back to its normal look by hand, as the modal window is about to take
        // the mouse away from it.
        colourButton->setState (juce::Button::buttonNormal);
        // This second window is neither kept in window nor given a modal listener: its colours
        // come back through changeListenerCallback while it is open.
        LaunchModalDialog (Translate ("modbg.ColorDlgTitle"), &colourSelector, nullptr, nullptr, juce::Uuid::null());
    }
    else if (button == screwsBox.get())
    {
        // Refreshes the screw styles, which depend on this box; the mode is read from the colour
        // radio so the rest stays as it is.
        UpdateEnabledStates (colourRadio->getToggleState());
        const bool show = screwsBox->getToggleState();
        Tell ([show] (Listener& l) { l.ShowScrewsChanged (show); });
    }
    else if (button == newScrewsRadio.get() || button == wornScrewsRadio.get())
    {
        if (button->getToggleState())
        {
            const bool worn = button == wornScrewsRadio.get();
            Tell ([worn] (Listener& l) { l.UseWornScrewsChanged (worn); });
        }
    }
    else if (button == standardButton.get() || button == hiResButton.get())
    {
        ChooseImage (button == hiResButton.get());
    }
    else if (button == clearButton.get() || button == clearHiResButton.get())
    {
        ClearImage (button == clearHiResButton.get());
    }
}

void CModuleBackgroundDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &colourSelector)
        return;
    // The colour is read from the selector at this moment, since JUCE may merge several quick
    // changes into one callback; listeners then get the latest colour and not the steps between.
    const auto colour = colourSelector.getCurrentColour();
    Tell ([colour] (Listener& l) { l.BackgroundColourChanged (colour); });
}

void CModuleBackgroundDlg::paint (juce::Graphics& g)
{
    // An opaque ground comes first, so that a translucent look-and-feel colour drawn over it has
    // something defined to blend with.
    g.fillAll (juce::Colour (0xff323e44));
    auto& lookAndFeel = getLookAndFeel();
    g.fillAll (lookAndFeel.isColourSpecified (0x103e800) ? lookAndFeel.findColour (0x103e800) : juce::Colour (0xff282828));
}
