#include "BusBench.h"
#include "runtime/rack/ChooseBusDialog.h"
#include "runtime/rack/BusList.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/panel/ColorSquare.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <tuple>

using namespace BusTests;

namespace
{
void PumpPickers (int ms)
{
    TestSupport::PumpUntil ([] { return false; }, ms);
}

juce::MouseEvent PressAt (juce::Component& on, juce::Point<int> at, juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto p = at.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, 0, 0, 0, 0, 0,
                             &on, &on, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
}

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
}

TEST (ColourPickers, SwatchesGapsRandomAndOutside)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    ColorPicker picker;
    ChangeCounter changes;
    picker.addChangeListener (&changes);
    EXPECT_EQ (picker.getWidth(), 351);
    EXPECT_EQ (picker.getHeight(), 125);
    EXPECT_EQ (picker.GetRandomButton().getBounds(), juce::Rectangle<int> (5, 101, 77, 19));

    struct Case { const char* what; juce::Point<int> at; bool chosen; juce::uint32 colour; };
    const Case cases[] = {
        { "first swatch", { 6, 5 }, true, 0xFFF79979 },
        { "row 4, column 11", { 5 + 18 * 10 + 8, 4 + 18 * 3 + 8 }, true, 0xFF193866 },
        { "last swatch", { 5 + 18 * 18 + 16, 4 + 18 * 4 + 16 }, true, 0xFF613919 },
        { "gap between columns", { 5 + 17, 10 }, false, 0xFF00FF00 },
        { "gap between rows", { 10, 4 + 17 }, false, 0xFF00FF00 },
        { "margin", { 2, 2 }, false, 0xFF00FF00 },
        { "below the rows", { 200, 110 }, false, 0xFF00FF00 },
    };
    for (auto& c : cases)
    {
        picker.colour = 0xFF00FF00;
        picker.randomColour = true;
        ColorPicker::PopUpOver (&picker, b.rack.get(), { 100, 100 });
        ASSERT_EQ (picker.getParentComponent(), b.rack.get()) << c.what;
        const int before = changes.count;
        picker.mouseDown (PressAt (picker, c.at));
        PumpPickers (30);
        EXPECT_EQ (picker.colour, c.colour) << c.what;
        EXPECT_EQ (picker.randomColour, ! c.chosen) << c.what;
        EXPECT_EQ (picker.getParentComponent(), nullptr) << c.what;
        EXPECT_EQ (changes.count, before + 1) << c.what;
    }

    // Random keeps the colour and sets the flag; a click elsewhere only closes.
    ColorPicker::PopUpOver (&picker, b.rack.get(), { 100, 100 });
    picker.colour = 0xFF123456;
    picker.randomColour = false;
    picker.buttonClicked (&picker.GetRandomButton());
    EXPECT_EQ (picker.colour, 0xFF123456u);
    EXPECT_TRUE (picker.randomColour);
    EXPECT_EQ (picker.getParentComponent(), nullptr);

    // The same through a real click on the button: its press does not close
    // the picker before the button has its click.
    ColorPicker::PopUpOver (&picker, b.rack.get(), { 100, 100 });
    picker.colour = 0xFF654321;
    picker.randomColour = false;
    {
        auto& button = picker.GetRandomButton();
        const auto at = b.rack->getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat();
        auto* peer = b.rack->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto time = juce::Time::getMillisecondCounter();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        juce::ModifierKeys::currentModifiers = left;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, left, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time + 10);
        juce::ModifierKeys::currentModifiers = {};
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time + 20);
        PumpPickers (30);
    }
    EXPECT_EQ (picker.colour, 0xFF654321u);
    EXPECT_TRUE (picker.randomColour);
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    picker.colour = 0xFF123456;

    ColorPicker::PopUpOver (&picker, b.rack.get(), { 100, 100 });
    picker.randomColour = false;
    const int before = changes.count;
    picker.mouseDown (PressAt (*b.rack, { 900, 600 }));
    PumpPickers (30);
    EXPECT_EQ (picker.colour, 0xFF123456u);
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    EXPECT_EQ (changes.count, before + 1);
    picker.removeChangeListener (&changes);

    // The pop-up form: 351 × 100; a gap is no choice.
    juce::ReferenceCountedObjectPtr<PopupColorPicker> popup (new PopupColorPicker());
    int w = 0, h = 0;
    popup->getIdealSize (w, h);
    EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (351, 100));
    popup->GetPicker().mouseDown (PressAt (popup->GetPicker(), { 5 + 17, 10 }));
    EXPECT_FALSE (popup->HasChosen());
    EXPECT_EQ (popup->GetColour(), juce::Colour (0xFFFFA500));

    // The square takes the picked colour and passes the change on.
    ColorSquare square (juce::Colours::red, juce::Colours::white);
    square.setBounds (10, 10, 56, 24);
    b.rack->addAndMakeVisible (square);
    ChangeCounter squareChanges;
    square.addChangeListener (&squareChanges);
    square.mouseUp (PressAt (square, { 5, 5 }));
    ASSERT_EQ (square.GetPicker().getParentComponent(), b.rack.get());
    EXPECT_EQ (square.GetPicker().getPosition(), juce::Point<int> (10, 34));
    square.GetPicker().mouseDown (PressAt (square.GetPicker(), { 6, 5 }));
    PumpPickers (50);
    EXPECT_EQ (square.colour, juce::Colour (0xFFF79979));
    EXPECT_EQ (squareChanges.count, 1);
    square.removeChangeListener (&squareChanges);
}

TEST (BusDialog, AddsEditsAndRefusesWhatCannotBe)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    auto& dialog = busses.GetDialog();
    EXPECT_EQ (dialog.getWidth(), 276);
    EXPECT_EQ (dialog.getHeight(), 190);
    EXPECT_EQ (dialog.createComponentSnapshot ({ 0, 0, 4, 4 }).getPixelAt (1, 1), juce::Colour (0xFF282828));
    // The children in their order, with their names, first texts and places.
    struct Child { const char* name; const char* text; juce::Rectangle<int> bounds; };
    const Child children[] = {
        { "Type Label", "Type:", { 13, 10, 64, 24 } },     { "Type", "MIDI", { 83, 11, 113, 24 } },
        { "Bus Label", "Channel:", { -24, 43, 102, 24 } }, { "Channel Chooser", "", { 88, 46, 55, 21 } },
        { "Color Label", "Color:", { 14, 79, 64, 24 } },   { "Color Chooser", "", { 88, 82, 56, 24 } },
        { "Name Label", "Name:", { 14, 117, 64, 24 } },    { "Channel Name", "Channel 15", { 84, 117, 176, 24 } },
        { "Ok Button", "OK", { 184, 155, 78, 24 } },
    };
    ASSERT_EQ (dialog.getNumChildComponents(), (int) std::size (children));
    for (int i = 0; i < (int) std::size (children); ++i)
    {
        auto* child = dialog.getChildComponent (i);
        juce::String text;
        if (auto* label = dynamic_cast<juce::Label*> (child))
            text = label->getText();
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            text = editor->getText();
        else if (auto* button = dynamic_cast<juce::Button*> (child))
            text = button->getButtonText();
        EXPECT_EQ (child->getName(), children[i].name) << i;
        EXPECT_EQ (text, children[i].text) << children[i].name;
        EXPECT_EQ (child->getBounds(), children[i].bounds) << children[i].name;
        EXPECT_TRUE (child->isVisible()) << children[i].name;
    }
    EXPECT_EQ (dialog.GetChannelChooser().getTextWhenNoChoicesAvailable(), "(no choices)");

    auto* jack = b.Platter (0, audioIn);
    jack->SetDisplayName ("Audio In");
    b.AddBus (0, 1);
    b.AddBus (0, 2);
    busses.ShowBusDialogForJack (jack, -1);
    auto& chooser = dialog.GetChannelChooser();
    EXPECT_EQ (chooser.getNumItems(), 30);
    EXPECT_EQ (chooser.getItemId (0), 3);
    EXPECT_EQ (chooser.getSelectedId(), 3);
    EXPECT_EQ (dialog.GetTitle(), "Add Bus");
    EXPECT_EQ (dialog.GetNameEditor().getText(), "Audio In");
    EXPECT_EQ (dialog.GetNameEditor().getHighlightedRegion(), juce::Range<int> (0, 8));
    ASSERT_NE (dialog.GetWindow(), nullptr);
    EXPECT_EQ (dialog.GetWindow()->dialogId, "chooseBusDlg");
    EXPECT_TRUE (dialog.GetWindow()->IsOpen());
    // Once shown, the name field takes the keys.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetNameEditor().hasKeyboardFocus (true); }, 10000));

    // The close button changes nothing.
    dialog.GetWindow()->GetCloseButton()->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! dialog.GetWindow()->IsOpen(); }));
    EXPECT_EQ (busses.GetBusCount (0), 2);

    // Opened on free channel 7, 9 chosen: the key 7 finds nothing, so a bus
    // on 9 is added and the jack put on it.
    b.Undo().beginNewTransaction ("Set Bus");
    busses.ShowBusDialogForJack (jack, 7);
    EXPECT_EQ (chooser.getSelectedId(), 7);
    chooser.setSelectedId (9, juce::dontSendNotification);
    dialog.buttonClicked (&dialog.GetOkButton());
    EXPECT_FALSE (busses.HasBus (0, 7));
    EXPECT_TRUE (busses.HasBus (0, 9));
    EXPECT_EQ (jack->GetBusChannel(), 9);
    EXPECT_FALSE (dialog.GetWindow()->IsOpen());
    ASSERT_TRUE (b.Undo().undo());
    EXPECT_FALSE (busses.HasBus (0, 9));
    EXPECT_EQ (jack->GetBusChannel(), 0);

    // An existing MIDI bus: its values; OK without changes changes nothing.
    auto keys = b.Bus (4, "keys", 0xff00aa00);
    busses.AddBus (2, 4, keys, false);
    busses.EditBus (2, 4, {});
    EXPECT_EQ (dialog.GetTitle(), "Edit Bus");
    EXPECT_EQ (dialog.GetNameEditor().getText(), "keys");
    EXPECT_EQ (dialog.GetColorSquare().colour, juce::Colour (0xff00aa00));
    EXPECT_EQ (chooser.getText(), "4");
    EXPECT_EQ (dialog.GetTypeLabel().getText(), "MIDI");
    b.Undo().beginNewTransaction();
    dialog.buttonClicked (&dialog.GetOkButton());
    EXPECT_EQ (b.Undo().getNumActionsInCurrentTransaction(), 0);
    // Moved to another channel: the bus it was opened for goes there.
    busses.EditBus (2, 4, {});
    chooser.setSelectedId (6, juce::dontSendNotification);
    dialog.buttonClicked (&dialog.GetOkButton());
    EXPECT_FALSE (busses.HasBus (2, 4));
    BusInfo moved;
    ASSERT_GE (busses.FindBus (2, 6, moved), 0);
    EXPECT_EQ (moved.name, "keys");
    busses.AddBus (2, 6, keys, false);

    // Near the lower right corner it moves 30 up and 50 left.
    const int W = b.rack->getWidth(), H = b.rack->getHeight();
    busses.EditBus (2, 4, juce::Point<int> (W - 5, H - 5));
    EXPECT_EQ (dialog.GetWindow()->getPosition(), juce::Point<int> (W - 276 - 50, H - 221 - 30));
    dialog.GetWindow()->Close();
    // An owner away from the top-level's corner: the point is the owner's,
    // the window stands where that point lies in the top-level component.
    juce::Component inner;
    inner.setBounds (40, 30, 200, 100);
    b.rack->addAndMakeVisible (inner);
    for (auto [asked, expected] : { std::pair { juce::Point<int> (10, 10), juce::Point<int> (50, 40) },
                                    std::pair { juce::Point<int> (W - 45, H - 35), juce::Point<int> (W - 276 - 50, H - 221 - 30) } })
    {
        dialog.ShowForBus (&inner, 2, 4, asked);
        EXPECT_EQ (dialog.GetWindow()->getPosition(), expected) << asked.toString();
        dialog.GetWindow()->Close();
    }
    b.rack->removeChildComponent (&inner);

    // The jack it was opened for goes while the form is up: OK adds the bus
    // and assigns nothing.
    auto gone = OmbrixMultiJack::CreatePlaceholder (&b.record, nullptr, OmbrixJack::audioInput);
    busses.ShowBusDialogForJack (gone.get(), 12);
    gone.reset();
    dialog.buttonClicked (&dialog.GetOkButton());
    EXPECT_TRUE (busses.HasBus (0, 12));
    BusInfo twelve;
    busses.FindBus (0, 12, twelve);
    EXPECT_EQ (twelve.jackCount, 0);
    busses.RemoveBus (0, 12, false);

    // Every channel taken: nothing to choose, OK refused.
    for (int c = 3; c <= 32; ++c)
        b.AddBus (0, c);
    busses.ShowBusDialogForJack (jack, -1);
    EXPECT_EQ (chooser.getNumItems(), 0);
    EXPECT_FALSE (dialog.GetOkButton().isEnabled());
    dialog.ApplyBus();
    EXPECT_EQ (busses.GetBusCount (0), 32);
    dialog.GetWindow()->Close();
}

TEST (BusList, RowsSortingWidthClicksAndMenu)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    b.AddBus (2, 1, "midi");
    b.AddBus (1, 2, "poly");
    b.AddBus (0, 3, "mono3");
    b.AddBus (0, 1, "mono1");

    BusListContainer list (*b.rack, &b.record);
    list.setSize (600, 300);
    auto& model = list.GetView().GetModel();
    PumpPickers (50);
    auto describe = [&]
    {
        juce::StringArray parts;
        for (auto& row : model.GetRows())
            parts.add (juce::String (row.channel) + busses.GetKindName (row.kind));
        return parts.joinIntoString (" ");
    };
    // By channel, equal channels in fetched order: Mono before MIDI.
    EXPECT_EQ (describe(), "1Mono 1MIDI 2Poly 3Mono");
    model.sortOrderChanged (BusListModel::kindColumn, false);
    EXPECT_EQ (describe(), "1MIDI 2Poly 1Mono 3Mono");

    // Names compare without regard to case, and equal keys keep their order,
    // by name and by jack count backwards; unknown columns keep all.
    juce::Array<BusInfo> rows;
    for (auto [name, channel, jacks] : { std::tuple<const char*, int, int> { "b", 1, 2 }, { "A", 2, 0 }, { "B", 3, 2 }, { "a", 4, 5 } })
    {
        BusInfo info;
        info.name = name;
        info.channel = channel;
        info.jackCount = jacks;
        rows.add (info);
    }
    auto order = [] (const juce::Array<BusInfo>& r) { juce::String s; for (auto& i : r) s << i.channel; return s; };
    for (auto [column, forwards, expected] : { std::tuple<int, bool, const char*> { BusListModel::nameColumn, true, "2413" },
                                               { BusListModel::jacksColumn, false, "4132" }, { 9, true, "1234" },
                                               { 9, false, "1234" } })
    {
        auto sorted = rows;
        BusListModel::SortBusRows (sorted, column, forwards);
        EXPECT_EQ (order (sorted), expected) << column;
    }

    // A full rack's rows (three kinds of 32 channels) with few distinct keys:
    // every column, both ways, keeps rows of equal keys in their order. A
    // handful of rows would not show it, since a sort of a few keeps them.
    {
        juce::Array<BusInfo> many;
        juce::Array<int> placeOf;
        juce::Random random (20261231);
        const char* names[] = { "Bass", "bass", "Drums", "DRUMS", "keys" };
        for (int i = 0; i < 96; ++i)
        {
            BusInfo info;
            info.kind = random.nextInt (3);
            info.channel = 1 + random.nextInt (32);
            info.name = names[random.nextInt (5)];
            info.jackCount = random.nextInt (4);
            // The colour carries the row's first place.
            info.colour = (juce::uint32) i;
            many.add (info);
        }
        for (int column : { (int) BusListModel::channelColumn, (int) BusListModel::nameColumn,
                            (int) BusListModel::kindColumn, (int) BusListModel::jacksColumn })
            for (bool forwards : { true, false })
            {
                auto sorted = many;
                BusListModel::SortBusRows (sorted, column, forwards);
                for (int i = 1; i < sorted.size(); ++i)
                {
                    const auto c = BusListModel::CompareBusRows (sorted[i - 1], sorted[i], column, forwards);
                    EXPECT_LE (c, 0) << "column " << column << " row " << i;
                    if (c == 0)
                        EXPECT_LT (sorted[i - 1].colour, sorted[i].colour) << "column " << column << (forwards ? " forwards" : " backwards") << " row " << i;
                }
            }
    }

    // The jack-count column takes the width that is left.
    auto& header = list.GetView().getHeader();
    int sum = 0;
    for (int id = 1; id <= 4; ++id)
        sum += header.getColumnWidth (id);
    EXPECT_EQ (list.GetView().getWidth(), 590);
    EXPECT_EQ (sum, list.GetView().getVisibleRowWidth());

    // Rows alternate their grey, a selected one has a white outline; the name
    // cell starts with a dot of the bus colour.
    juce::Image cells (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (cells);
        model.paintRowBackground (g, 0, 40, 20, true);
    }
    EXPECT_EQ (cells.getPixelAt (10, 10), juce::Colour (0xFF3F3F3F));
    EXPECT_EQ (cells.getPixelAt (1, 10), juce::Colours::white);
    {
        juce::Graphics g (cells);
        model.paintRowBackground (g, 1, 40, 20, false);
        model.paintCell (g, 0, BusListModel::nameColumn, 40, 20, false);
    }
    EXPECT_EQ (cells.getPixelAt (1, 10), juce::Colour (0xFF272727));
    EXPECT_EQ (cells.getPixelAt (8, 10), juce::Colour (model.GetRows()[0].colour));

    // Narrowed, the column keeps its 20 pixels; widened, it alone grows.
    list.setSize (100, 300);
    EXPECT_EQ (header.getColumnWidth (BusListModel::jacksColumn), 20);
    list.setSize (700, 300);
    EXPECT_EQ (header.getColumnWidth (BusListModel::nameColumn), 160);
    EXPECT_EQ (header.getColumnWidth (BusListModel::jacksColumn), list.GetView().getVisibleRowWidth() - 280);

    // A right click shows the menu, inside the record's main component, and
    // flashes nothing; its "Edit..." opens the dialog on the row's bus.
    auto* jack = b.Platter (1, audioIn);
    jack->AssignBus (3, false);
    model.sortOrderChanged (BusListModel::channelColumn, true);
    juce::Component host;
    b.record.hostInterface = &host;
    b.rack->nextChoice = BusListModel::menuEdit;
    model.cellClicked (3, 2, PressAt (list, { 5, 5 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    b.record.hostInterface = nullptr;
    EXPECT_EQ (b.rack->menuParents, (juce::Array<juce::Component*> { &host }));
    EXPECT_FALSE (jack->isTimerRunning (OmbrixMultiJack::highlightTimer));
    auto& dialog = busses.GetDialog();
    EXPECT_EQ (dialog.GetTitle(), "Edit Bus");
    EXPECT_EQ (dialog.GetNameEditor().getText(), "mono3");
    dialog.GetNameEditor().setText ("three", false);
    dialog.buttonClicked (&dialog.GetOkButton());
    EXPECT_EQ (b.Undo().getUndoDescription(), "Edit Bus");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return model.GetRows()[3].name == "three"; }));

    // Return edits the row's bus as well; a plain click flashes the labels
    // of the bus's multi-jacks.
    b.Undo().beginNewTransaction ("Earlier");
    model.returnKeyPressed (1);
    EXPECT_EQ (dialog.GetTitle(), "Edit Bus");
    EXPECT_EQ (dialog.GetNameEditor().getText(), "midi");
    dialog.GetNameEditor().setText ("notes", false);
    dialog.buttonClicked (&dialog.GetOkButton());
    EXPECT_EQ (b.Undo().getUndoDescription(), "Edit Bus") << "a step of its own";
    ASSERT_TRUE (b.Undo().undo());
    model.cellClicked (3, 1, PressAt (list, { 5, 5 }));
    EXPECT_TRUE (jack->isTimerRunning (OmbrixMultiJack::highlightTimer));

    // The menu is built without an undo transaction.
    b.Undo().beginNewTransaction ("Before");
    const int steps = b.Undo().getNumActionsInCurrentTransaction();
    auto menu = model.BuildMenu (3);
    EXPECT_EQ (Describe (menu), "1:Edit...+|2:Delete+|-|4:Convert Bus To Cables-");
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == BusListModel::menuDelete)
            EXPECT_EQ (it.getItem().shortcutKeyDescription, juce::KeyPress (juce::KeyPress::deleteKey).getTextDescription());
    EXPECT_EQ (b.Undo().getNumActionsInCurrentTransaction(), steps);
    b.Platter (0, audioOut)->AssignBus (3, false);
    EXPECT_EQ (Describe (model.BuildMenu (3)), "1:Edit...+|2:Delete+|-|4:Convert Bus To Cables+");

    // Delete removes the bus as one "Remove Bus" step, from the menu and by
    // the Delete key.
    model.HandleMenuResult (3, BusListModel::menuDelete, {});
    EXPECT_FALSE (busses.HasBus (0, 3));
    EXPECT_EQ (b.Undo().getUndoDescription(), "Remove Bus");
    PumpPickers (50);
    EXPECT_EQ (model.getNumRows(), 3);
    b.Undo().beginNewTransaction ("Earlier");
    model.deleteKeyPressed (2);
    EXPECT_FALSE (busses.HasBus (1, 2));
    EXPECT_EQ (b.Undo().getUndoDescription(), "Remove Bus");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return model.getNumRows() == 2; }));
}
