/*
 * Fills, places and reads back the form for one bus. Both ways of opening it store the channel,
 * kind and target first and then meet in ShowDialog(), which loads the controls, decides between
 * adding and editing by whether the bus already exists, and shows the frame. Nothing reaches the
 * bus manager until OK runs ApplyBus(), which takes the values straight from the controls. The
 * frame is held twice, by an owning pointer and by a SafePointer that turns null if the frame is
 * deleted, so the code asks the latter before using it.
 */
#include "runtime/rack/ChooseBusDialog.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/BusManager.h"
#include "runtime/controls/panel/ColorSquare.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "runtime/rack/OmbrixMultiJack.h"

namespace BusDialogParts
{
    std::unique_ptr<juce::Label> Caption (const juce::String& name, const juce::String& text, bool bold,
                                          juce::Justification justification, juce::Rectangle<int> bounds)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle (bold ? "Bold" : "Regular"));
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        label->setBounds (bounds);
        return label;
    }
}

ChooseBusDialog::ChooseBusDialog (OmbrixObjects* objectsRecord, BusManager& busManager)
    : objects (objectsRecord), manager (busManager)
{
    using namespace BusDialogParts;
    typeCaptionLabel = Caption ("Type Label", Translate ("Type:"), true, juce::Justification::centredRight, { 13, 10, 64, 24 });
    typeLabel = Caption ("Type", "MIDI", false, juce::Justification::centredLeft, { 83, 11, 113, 24 });
    // The negative x only widens the box to the left for a longer caption. Its right edge is -24 +
    // 102 = 78, the same as 14 + 64 for the colour and name captions, so the right-aligned texts
    // line up.
    channelLabel = Caption ("Bus Label", Translate ("Channel:"), true, juce::Justification::centredRight, { -24, 43, 102, 24 });
    colorLabel = Caption ("Color Label", Translate ("Color:"), true, juce::Justification::centredRight, { 14, 79, 64, 24 });
    nameLabel = Caption ("Name Label", Translate ("Name:"), true, juce::Justification::centredRight, { 14, 117, 64, 24 });

    channelChooser = std::make_unique<juce::ComboBox> ("Channel Chooser");
    channelChooser->setEditableText (false);
    channelChooser->setJustificationType (juce::Justification::centredLeft);
    channelChooser->setTextWhenNothingSelected ({});
    channelChooser->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    channelChooser->setBounds (88, 46, 55, 21);
    // comboBoxChanged() is empty: picking a channel changes nothing until ApplyBus() reads the
    // chooser's text.
    channelChooser->addListener (this);

    colorSquare = std::make_unique<ColorSquare> (juce::Colour (0xffff0000), juce::Colour (0xffffffff));
    colorSquare->setName ("Color Chooser");
    colorSquare->randomColour = false;
    PopupColorPicker::SetHeightTo100 (colorSquare->GetPicker());
    colorSquare->setBounds (88, 82, 56, 24);

    nameEditor = std::make_unique<juce::TextEditor> ("Channel Name");
    nameEditor->setMultiLine (false);
    nameEditor->setReturnKeyStartsNewLine (false);
    nameEditor->setReadOnly (false);
    nameEditor->setScrollbarsShown (true);
    nameEditor->setCaretVisible (true);
    nameEditor->setPopupMenuEnabled (true);
    nameEditor->setColour (juce::TextEditor::textColourId, juce::Colour (0xfff0f0f0));
    nameEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff242424));
    nameEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00101010));
    // Lets Return and Escape travel on from the text field. If the editor consumed Return, the OK
    // button's shortcut would not work while the user is typing a name.
    nameEditor->setEscapeAndReturnKeysConsumed (false);
    nameEditor->setText ("Channel 15", false);
    nameEditor->setBounds (84, 117, 176, 24);

    okButton = std::make_unique<juce::TextButton> ("Ok Button");
    okButton->setButtonText (Translate ("OK"));
    okButton->setWantsKeyboardFocus (true);
    okButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    okButton->setBounds (184, 155, 78, 24);
    okButton->addListener (this);

    for (juce::Component* child : std::initializer_list<juce::Component*> { typeCaptionLabel.get(), typeLabel.get(),
                                  channelLabel.get(), channelChooser.get(), colorLabel.get(), colorSquare.get(),
                                  nameLabel.get(), nameEditor.get(), okButton.get() })
        addAndMakeVisible (child);

    setSize (dialogWidth, dialogHeight);
}

ChooseBusDialog::~ChooseBusDialog()
{
    // The listener is cleared only if it is still this form, so one set by somebody else stays.
    if (auto* frame = window.getComponent())
    {
        frame->Close();
        if (frame->listener == this)
            frame->listener = nullptr;
    }
    // Members die in reverse order of declaration, and ownedWindow is declared before the
    // controls, so left alone it would outlive them. Resetting it here takes the frame down while
    // the form is still whole.
    ownedWindow.reset();
    okButton->removeListener (this);
    channelChooser->removeListener (this);
}

void ChooseBusDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundARGB));
}

void ChooseBusDialog::ShowForJack (juce::Component* owner, OmbrixMultiJack* jack, int openedChannel)
{
    // Held weakly, because the multi-jack can be deleted while the form is open.
    multiJack = jack;
    channel = openedChannel;
    busType = jack != nullptr ? BusManager::GetBusKindOf (*jack) : 2;
    defaultName = jack != nullptr ? jack->displayName : juce::String();
    ShowDialog (owner, {});
}

void ChooseBusDialog::ShowForBus (juce::Component* owner, int type, int openedChannel, std::optional<juce::Point<int>> position)
{
    // Without a multi-jack, OK only stores the bus and assigns it to nothing.
    multiJack = nullptr;
    channel = openedChannel;
    busType = type;
    ShowDialog (owner, position);
}

void ChooseBusDialog::ShowDialog (juce::Component* owner, std::optional<juce::Point<int>> position)
{
    const auto typeName = manager.GetKindName (busType);
    const auto free = manager.GetFreeChannels (busType);

    channelChooser->clear (juce::dontSendNotification);
    // The item id is the channel number itself. JUCE reserves id 0 for no selection, which fits
    // channels that start at 1.
    for (int c : free)
        channelChooser->addItem (juce::String (c), c);
    // With channel -1 and free channels 3, 5 and 6, the form proposes 3. A channel above 0 is kept
    // as given.
    if (channel <= 0 && ! free.isEmpty())
        channel = free.getFirst();
    // Set as text and not by item id, since the channel of a bus being edited need not be among
    // the free ones listed.
    channelChooser->setText (juce::String (channel), juce::dontSendNotification);
    // With every channel taken there is nothing to choose, and OK would make
    // a bus on no channel.
    okButton->setEnabled (channelChooser->getNumItems() > 0 || manager.HasBus (busType, channel));

    typeLabel->setText (typeName, juce::dontSendNotification);

    BusInfo bus;
    // A result of 0 or more means the bus exists and its name and colour are loaded. Otherwise the
    // form proposes a name and a colour picked by the manager.
    if (manager.FindBus (busType, channel, bus) >= 0)
    {
        title = "Edit Bus";
        nameEditor->setText (bus.name, false);
        colorSquare->colour = juce::Colour (bus.colour);
        colorSquare->repaint();
    }
    else
    {
        nameEditor->setText (defaultName, false);
        colorSquare->colour = juce::Colour (manager.PickBusColour());
        colorSquare->repaint();
        title = "Add Bus";
        // Typing then replaces the proposed name at once.
        nameEditor->selectAll();
    }

    // The frame is made on first use and used again later. A new one is built only when the
    // SafePointer finds none.
    if (window.getComponent() == nullptr)
    {
        ownedWindow = std::make_unique<SafeDialog> (true, false, false);
        window = ownedWindow.get();
        window->listener = this;
    }

    if (! position.has_value() || owner == nullptr)
    {
        window->ShowCentred (owner, this, title, "chooseBusDlg");
        return;
    }
    auto* top = owner->getTopLevelComponent();
    const auto p = top->getLocalPoint (owner, *position);
    const int W = top->getWidth(), H = top->getHeight();
    const int w = getWidth(), h = getHeight() + 31;
    // Keeps the corner within the top-level component, then pulls it in from the far edges. For a
    // 1000 x 700 top level and the point 900, 600, with w = 276 and h = 190 + 31 = 221, the corner
    // becomes 724, 479. Since 479 + 221 reaches 670 and 724 + 276 reaches 950, it ends at 674,
    // 449.
    int x = p.x < 0 ? 0 : juce::jmin (p.x, juce::jmax (0, W - w));
    int y = p.y < 0 ? 0 : juce::jmin (p.y, juce::jmax (0, H - h));
    const int w2 = juce::jmin (w, W), h2 = juce::jmin (h, H);
    if (y + h2 >= H - 30)
        y -= 30;
    if (x + w2 >= W - 50)
        x -= 50;
    // The place was found in the top-level component, but the frame reads
    // its rectangle in the owner's coordinates: an owner away from the
    // top-level's corner would otherwise push the window off by its offset.
    const auto at = owner->getLocalPoint (top, juce::Point<int> (x, y));
    window->Show (owner, this, title, { at.x, at.y, w2, h2 }, "chooseBusDlg");
}

void ChooseBusDialog::dialogShown()
{
    // Only a field on the screen can take the keyboard: a form shown inside
    // an owner that is not (yet) on the screen keeps its focus where it is.
    if (nameEditor->isShowing())
        nameEditor->grabKeyboardFocus();
}

void ChooseBusDialog::buttonClicked (juce::Button* button)
{
    if (button != okButton.get())
        return;
    ApplyBus();
    // Asked for again after ApplyBus(), so a frame deleted in the meantime is not touched.
    if (auto* frame = window.getComponent())
        frame->Close();
}

void ChooseBusDialog::ApplyBus()
{
    // The channel the form was opened on, kept because AddBus() is given both the old and the new
    // one. Opened on 3 with 5 chosen, it gets 3 as the channel and 5 inside info.
    const int previous = channel;
    BusInfo info;
    info.name = nameEditor->getText();
    info.channel = channelChooser->getText().getIntValue();
    info.colour = colorSquare->colour.getARGB();
    info.kind = busType;
    // getIntValue() yields 0 for text without a leading number, so an empty chooser is stopped
    // here and nothing is stored.
    if (info.channel < 1 || info.channel > BusManager::maxChannels)
        return;
    channel = info.channel;
    manager.AddBus (busType, previous > 0 ? previous : info.channel, info, true);
    // Null when the form was opened for a bus, or when the multi-jack has gone since. The bus is
    // stored before the jack is put on it.
    if (auto* jack = multiJack.get())
        jack->AssignBus (info.channel, true);
}
