/*
 * Builds the strip's controls at fixed places, listens to them and turns user actions into action
 * messages that carry no data, so a receiver asks the strip for the search text or collection. The
 * variations and pin buttons also store their state in the preferences. Changes made by the code
 * itself are silent, except that SetCurrentCollection notifies when the collection box is showing.
 * A collection name set while the box is hidden waits in pendingCollection until SetCollections
 * refills the box.
 */
#include "presetbrowser/PresetSearchHeader.h"
#include "platform/PictureTrial.h"
#include "host/ui/SearchEditBox.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "presetmanager/PresetManager.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
// The header's 20 x 20 button pictures.
juce::String HeaderIconSvg (const juce::String& body)
{
    // Later elements are drawn over earlier ones, so a body must begin with its opaque square,
    // then the frame, then the symbol.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">" + body + "</svg>";
}

juce::String Square (const char* fill) { return juce::String ("<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"") + fill + "\"/>"; }
juce::String Frame (const char* colour)
{
    // The stroke is centred on the rectangle's edge: starting at 0.5 with a size of 19, it covers
    // 0 to 1 and 19 to 20 and is not clipped by the view box.
    return juce::String ("<rect x=\"0.5\" y=\"0.5\" width=\"19\" height=\"19\" fill=\"none\" stroke=\"") + colour + "\" stroke-width=\"1\"/>";
}

// An arc of 300 degrees and radius 5 around the centre (10, 10), with a triangle as the arrow head
// at its open end.
const char* const refreshArrow =
    "<path d=\"M15 10 A5 5 0 1 1 12.5 5.67\" fill=\"none\" stroke=\"#1e1e1e\" stroke-width=\"2\"/>"
    "<polygon points=\"11,3 16,4.5 12.8,8.6\" fill=\"#1e1e1e\"/>";

// A null outline leaves the stroke out; a fill of "none" with an outline draws only the contour. A
// pin that is not upright is turned 35 degrees about the centre.
juce::String PinBody (bool upright, const char* fill, const char* outline)
{
    const juce::String shape = "<path d=\"M7 3 H13 V5 H12 V10 L14.5 12.5 V13.5 H5.5 V12.5 L8 10 V5 H7 Z\"/>"
                               "<rect x=\"9.4\" y=\"13.5\" width=\"1.2\" height=\"4\"/>";
    const juce::String paint = juce::String ("fill=\"") + fill + "\"" + (outline != nullptr ? juce::String (" stroke=\"") + outline + "\" stroke-width=\"1\"" : juce::String());
    const juce::String turn = upright ? juce::String() : juce::String (" transform=\"rotate(35 10 10)\"");
    return "<g " + paint + turn + ">" + shape + "</g>";
}

// The string must live through both calls, which read its storage directly; a temporary passed by
// the caller does.
void SetIcon (SkinImageSet& set, int state, const juce::String& svg)
{
    // The program's own drawing: it is never tried apart.
    PictureTrial::KnowOwnContent (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
    set.SetImageData (svg.toRawUTF8(), (int) svg.getNumBytesAsUTF8(), state);
}

// The text is translated here, so callers pass it untranslated, while the component name is used
// as it is. A radioGroup of 0 leaves the button ungrouped.
void AddHeaderButton (juce::Component& parent, juce::Button& button, const juce::String& name,
                      const juce::String& text, juce::Rectangle<int> bounds, int radioGroup)
{
    button.setName (name);
    button.setButtonText (Translate (text));
    button.setBounds (bounds);
    if (radioGroup != 0)
        button.setRadioGroupId (radioGroup);
    parent.addAndMakeVisible (button);
}
}

PresetSearchHeader::PresetSearchHeader (OmbrixObjects* record)
    : objects (record)
{
    collectionDrop = std::make_unique<juce::ComboBox> ("Collection Drop");
    collectionDrop->setEditableText (false);
    collectionDrop->setJustificationType (juce::Justification::centredLeft);
    collectionDrop->setTextWhenNothingSelected ({});
    collectionDrop->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    // Item 1 stands for all collections, here and in SetCollections. An ID of 0 cannot be used,
    // since ComboBox takes it as nothing selected.
    collectionDrop->addItem (Translate ("<All>"), 1);
    collectionDrop->setSelectedId (1, juce::dontSendNotification);
    collectionDrop->setBounds (1, 0, 128, 20);
    addAndMakeVisible (*collectionDrop);

    allButton = std::make_unique<juce::TextButton>();
    AddHeaderButton (*this, *allButton, "All Button", "All", { 2, 23, 50, 20 }, 1);
    allButton->setClickingTogglesState (true);
    allButton->setToggleState (true, juce::dontSendNotification);
    fxButton = std::make_unique<juce::TextButton>();
    AddHeaderButton (*this, *fxButton, "FX Button", "FX", { 56, 23, 50, 20 }, 1);
    fxButton->setClickingTogglesState (true);
    instButton = std::make_unique<juce::TextButton>();
    AddHeaderButton (*this, *instButton, "Inst Button", "Insts", { 110, 23, 49, 20 }, 1);
    instButton->setClickingTogglesState (true);

    searchBox = std::make_unique<SearchEditBox>();
    searchBox->setName ("Text Search");
    searchBox->setBounds (0, 68, 160, 24);
    searchBox->setColour (juce::TextEditor::textColourId, juce::Colour (0xfff0ffff));
    searchBox->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00495358));
    addAndMakeVisible (*searchBox);

    variationsButton = std::make_unique<juce::TextButton>();
    AddHeaderButton (*this, *variationsButton, "Variations Button", "Show Variations", { 2, 46, 105, 20 }, 2);
    // The button does not flip on a click; buttonClicked reads the old state and flips it there.
    variationsButton->setClickingTogglesState (false);

    refreshButton = std::make_unique<OmbrixButton> (objects);
    refreshButton->setName ("refresh");
    refreshButton->setBounds (111, 46, 20, 20);
    refreshButton->setTooltip ("Refresh Presets");
    SetIcon (refreshButton->stateImages, 0, HeaderIconSvg (Square ("#79797a") + refreshArrow));
    SetIcon (refreshButton->stateImages, 1, HeaderIconSvg (Square ("#79797a") + Frame ("#ffe600") + refreshArrow));
    SetIcon (refreshButton->stateImages, 2, HeaderIconSvg (Square ("#ffe600") + refreshArrow));
    addAndMakeVisible (*refreshButton);

    pinToggle = std::make_unique<OmbrixToggle> (objects, 0);
    pinToggle->setName ("pin");
    pinToggle->setBounds (136, 46, 20, 20);
    pinToggle->setTooltip ("Preset Browser Pin");
    pinToggle->recordsUndo = false;
    // Untoggled, the pin lies tilted; toggled, it stands upright. State 2 of each set is the same
    // picture as state 0 of the other set, so a change to one belongs in both.
    SetIcon (pinToggle->stateImages, 0, HeaderIconSvg (Square ("#79797a") + PinBody (false, "#1e1e1e", nullptr)));
    SetIcon (pinToggle->stateImages, 1, HeaderIconSvg (Square ("#79797a") + Frame ("#fde500") + PinBody (false, "none", "#a6a4a4")));
    SetIcon (pinToggle->stateImages, 2, HeaderIconSvg (Square ("#f8e700") + PinBody (true, "#1e1e1e", nullptr)));
    SetIcon (pinToggle->toggledStateImages, 0, HeaderIconSvg (Square ("#f8e700") + PinBody (true, "#1e1e1e", nullptr)));
    SetIcon (pinToggle->toggledStateImages, 1, HeaderIconSvg (Square ("#79797a") + Frame ("#fde500") + PinBody (true, "none", "#a6a4a4")));
    SetIcon (pinToggle->toggledStateImages, 2, HeaderIconSvg (Square ("#79797a") + PinBody (false, "#1e1e1e", nullptr)));
    addAndMakeVisible (*pinToggle);

    // Must come after the controls are made: setSize calls resized(), which uses the pin, the
    // search box and the collection box. That call also gives the pin its first state and narrows
    // the search box from 160 to 140.
    setSize (140, headerHeight);

    searchBox->AddTextListener (this);
    collectionDrop->addListener (this);
    // The casts give the list one element type; the pointers are of three different classes.
    for (juce::Button* b : { (juce::Button*) allButton.get(), (juce::Button*) fxButton.get(), (juce::Button*) instButton.get(),
                             (juce::Button*) variationsButton.get(), (juce::Button*) refreshButton.get(),
                             (juce::Button*) pinToggle.get() })
        b->addListener (this);

    // Stays off without a host interface or active settings. The state is set silently, so no
    // message is sent for it.
    bool showVariations = false;
    if (objects != nullptr && objects->hostInterface != nullptr)
        if (auto* settings = GetOmbrixSettingsIfActive())
            showVariations = settings->bShowVariations;
    variationsButton->setToggleState (showVariations, juce::dontSendNotification);
}

PresetSearchHeader::~PresetSearchHeader()
{
    for (juce::Button* b : { (juce::Button*) allButton.get(), (juce::Button*) fxButton.get(), (juce::Button*) instButton.get(),
                             (juce::Button*) variationsButton.get(), (juce::Button*) refreshButton.get(),
                             (juce::Button*) pinToggle.get() })
        b->removeListener (this);
    collectionDrop->removeListener (this);
    searchBox->GetEditor().removeListener (this);
}

OmbrixButton& PresetSearchHeader::GetRefreshButton() { return *refreshButton; }
OmbrixToggle& PresetSearchHeader::GetPinToggle() { return *pinToggle; }

void PresetSearchHeader::SetCollections (const juce::StringArray& names)
{
    // A name that waited while the box was hidden wins over the text shown now.
    const auto previous = pendingCollection.isNotEmpty() ? pendingCollection : collectionDrop->getText();
    collectionDrop->clear (juce::dontSendNotification);
    const auto allName = Translate (PresetManager::allCollectionsName);
    if (allName.isNotEmpty())
        collectionDrop->addItem (allName, 1);
    collectionDrop->addSeparator();

    currentCollection = {};
    // Falls back to item 1 with an empty currentCollection when the earlier name is no longer
    // listed. With the names "A" and "B" the IDs are 2 and 3, so an earlier "B" selects 3.
    int idToSelect = 1;
    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i] == previous)
        {
            idToSelect = i + 2;
            currentCollection = names[i];
        }
        // An empty name has no item but keeps its id, so the ids of the
        // names after it still follow their index.
        if (names[i].isNotEmpty())
            collectionDrop->addItem (names[i], i + 2);
    }
    collectionDrop->setSelectedId (idToSelect, juce::dontSendNotification);
    // The waiting name is used up by one refill, even when it was not found.
    pendingCollection = {};
}

void PresetSearchHeader::SetCurrentCollection (const juce::String& name)
{
    // On a showing box the change comes back later through comboBoxChanged, which sends the
    // message and moves the focus to the search field. currentCollection is already right by then.
    if (collectionDrop->isShowing())
        collectionDrop->setText (name, juce::sendNotificationAsync);
    else
        pendingCollection = name;
    currentCollection = name;
}

juce::String PresetSearchHeader::GetSearchText() const
{
    return searchBox->GetEditor().getText();
}

void PresetSearchHeader::SetSearchText (const juce::String& text)
{
    searchBox->GetEditor().setText (text, false);
}

void PresetSearchHeader::FocusSearch()
{
    searchBox->GetEditor().grabKeyboardFocus();
}

bool PresetSearchHeader::IsCollectionMenuOpen() const
{
    return collectionDrop->isPopupActive();
}

void PresetSearchHeader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void PresetSearchHeader::resized()
{
    // The pin is read again from the preferences at every resize, so a change made elsewhere shows
    // at the next one.
    pinToggle->setToggleState (OmbrixPrefs::GetInstance()->settings.bPinPresetDrop, juce::dontSendNotification);
    // Only the widths follow the strip: at a width of 300 the search box becomes 300 wide and the
    // collection box 298, with a pixel free on either side.
    searchBox->setBounds (searchBox->getX(), searchBox->getY(), getWidth(), searchBox->getHeight());
    collectionDrop->setBounds (collectionDrop->getX(), collectionDrop->getY(), getWidth() - 2, collectionDrop->getHeight());
}

void PresetSearchHeader::textEditorTextChanged (juce::TextEditor&)
{
    sendActionMessage ("search_changed");
}

void PresetSearchHeader::comboBoxChanged (juce::ComboBox* box)
{
    if (box != collectionDrop.get())
        return;
    // Action messages are posted, not delivered at once, so receivers run after currentCollection
    // has been updated below.
    sendActionMessage ("search_collection_changed");
    currentCollection = collectionDrop->getText();
    FocusSearch();
}

void PresetSearchHeader::buttonClicked (juce::Button* button)
{
    if (button == allButton.get())
        sendActionMessage ("show_presets_all");
    else if (button == fxButton.get())
        sendActionMessage ("show_presets_fx");
    else if (button == instButton.get())
        sendActionMessage ("show_presets_insts");
    else if (button == refreshButton.get())
        sendActionMessage ("refresh_presets");
    else if (button == variationsButton.get())
    {
        const bool wasOn = variationsButton->getToggleState();
        sendActionMessage (wasOn ? "show_variations" : "hide_variations");
        variationsButton->setToggleState (! wasOn, juce::dontSendNotification);
        if (auto* settings = GetOmbrixSettingsIfActive())
            settings->bShowVariations = ! wasOn;
    }
    else if (button == pinToggle.get())
    {
        // No message is sent for the pin: the preference is the only record, and resized() reads
        // the same field back.
        OmbrixPrefs::GetInstance()->settings.bPinPresetDrop = pinToggle->getToggleState();
    }
}
