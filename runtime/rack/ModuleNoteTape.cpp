/*
 * Implements a strip of label tape on a module's panel: text over a left, a tiled middle and a
 * right picture, which the user can move, stretch, edit and restyle. hitTest decides which part
 * the pointer is on, mouseDown keeps the starting bounds, mouseDrag works from them, and mouseUp
 * records the result. Text edits run from editorShown through the label's change callback in a
 * similar way. A recorded change begins an undo transaction, captures the state before, applies
 * the change and then calls RecordChange, which captures the state after. Without a rack the
 * changes still apply but are not recorded.
 */
#include "runtime/rack/ModuleNoteTape.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/ModuleUndo.h"
#include "runtime/rack/TapePictures.h"
#include "runtime/controls/base/RuntimeHelpers.h"

namespace
{
    // Tape ids count up for the whole process; undo records find tapes by them.
    int nextTapeID = 100;

    // A built-in style as the table lists it. The name serves as the key of the styles map, the
    // key for finding the pictures, the menu text and the value saved with a tape; the colours are
    // ARGB.
    struct TTapeStyleRow
    {
        const char* name;
        bool handwritten;
        juce::uint32 text, highlight;
    };

    // The row order is the order of the colour menu. Saved tapes refer to rows by name, so a
    // renamed row is unknown to older state, and ApplyStyle then leaves the tape in the style it
    // has.
    const TTapeStyleRow tapeStyleRows[] = {
        { "Pressel Black", false, 0xffffffff, 0xffffff00 },
        { "Pressel Blue", false, 0xffffffff, 0xffffff00 },
        { "Pressel Green", false, 0xffffffff, 0xffffff00 },
        { "Pressel Red", false, 0xffffffff, 0xffffff00 },
        { "Pressel Yellow", false, 0xff000000, 0xff808080 },
        { "Tape Black", true, 0xffffffff, 0xffffff00 },
        { "Tape Gray", true, 0xff000000, 0xffffff00 },
        { "Tape Cream", true, 0xff000000, 0xffffff00 },
        { "Tape White", true, 0xff000000, 0xffffff00 },
    };

    int TextWidthOf (const juce::Font& font, const juce::String& text)
    {
        // Rounds up, so a text 40.2 pixels wide asks for 41 and does not lose its last fraction.
        return (int) std::ceil (font.getStringWidthFloat (text));
    }
}

ModuleNoteTape::ModuleNoteTape (Module& owner, const juce::String& text)
    : tapeID (nextTapeID++), module (&owner)
{
    // A new tape is no wider than its module. This already calls resized, which lays out the label
    // before it becomes a child.
    setSize (juce::jmin (owner.getWidth(), widestNew), height);
    addAndMakeVisible (label);
    // The label itself lets clicks through to the tape, which needs them for dragging and the
    // menu; its children, such as the open text editor, still receive theirs.
    label.setInterceptsMouseClicks (false, true);
    label.addListener (this);
    label.setJustificationType (juce::Justification::centred);
    // An empty text becomes a prompt here. LoadState goes straight to SetText, so a tape saved
    // with empty text stays empty.
    SetText (text.isEmpty() ? juce::String ("Edit Me") : text);
    setAlwaysOnTop (true);
    // The styles must be filled before ApplyStyle, which ignores names it does not find. The first
    // style is part of making the tape and gets no undo step.
    InitStyles();
    ApplyStyle (defaultStyle, false);
}

ModuleNoteTape::~ModuleNoteTape()
{
    // Weak references to the tape turn null here, before its members are destroyed.
    masterReference.clear();
}

// Fills the styles map and, beside it, the list of names; the map keeps no order, so the menu
// takes its order and indexes from the list.
void ModuleNoteTape::InitStyles()
{
    for (auto& row : tapeStyleRows)
    {
        TapeStyle style;
        // Faces of the program's own fonts: a heavy one for the embossed
        // label-maker tapes, a slanted one for the written-on tapes.
        style.font = row.handwritten ? juce::Font (juce::Font::getDefaultSerifFontName(), 21.0f, juce::Font::italic)
                                     : juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::bold);
        style.fontHeight = row.handwritten ? 21 : 12;
        style.textColour = row.text;
        style.highlightColour = row.highlight;
        TapePictures::Find (row.name, TapePictures::left, style.leftImageData, style.leftImageSize);
        TapePictures::Find (row.name, TapePictures::middle, style.middleImageData, style.middleImageSize);
        TapePictures::Find (row.name, TapePictures::right, style.rightImageData, style.rightImageSize);
        styles.set (row.name, style);
        styleNames.add (row.name);
    }
}

// Sets the text without notifying, so that labelTextChanged does not take it for a user's edit.
// The committed text moves along, as the next edit is compared with it and undone to it.
void ModuleNoteTape::SetText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    committedText = text;
}

// Null when the tape has no module or the module is in no rack; callers then go on without
// recording.
juce::UndoManager* ModuleNoteTape::GetUndoManager() const
{
    auto* rack = module != nullptr ? module->GetCabinetMgr() : nullptr;
    return rack != nullptr ? &rack->GetUndoManager() : nullptr;
}

// Expects the change to be applied already and the transaction to be open, since it reads the
// "after" state from the tape itself. The record carries the module's id text and the tape's id,
// not pointers to this tape. perform runs it at once, on a tape that already looks like "after".
void ModuleNoteTape::RecordChange (const State& before)
{
    auto* undo = GetUndoManager();
    if (undo == nullptr || module == nullptr)
        return;
    State after;
    CaptureState (after);
    undo->perform (new ModuleTapeUndo (module->globals, ModuleTapeUndo::changed, module->GetModuleIDText(),
                                       tapeID, before, after));
}

void ModuleNoteTape::ApplyStyle (const juce::String& name, bool withUndo)
{
    // Picking the current style adds no undo step, and an unknown name or a style without a left
    // picture leaves the tape as it is.
    if (name == styleName || ! styles.contains (name) || styles[name].leftImageData == nullptr)
        return;
    auto* undo = withUndo ? GetUndoManager() : nullptr;
    State before;
    if (undo != nullptr)
    {
        undo->beginNewTransaction (Translate ("Edit Label"));
        CaptureState (before);
    }
    const auto style = styles[name];
    auto font = style.font;
    font.setHeight ((float) style.fontHeight);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, juce::Colour (style.textColour));
    // The editor's text colour is set too, so the text does not change colour while it is being
    // edited.
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colour (style.textColour));
    // ImageCache shares decoded pictures by the address of their data, so tapes of one style need
    // not each decode their own.
    leftImage = juce::ImageCache::getFromMemory (style.leftImageData, style.leftImageSize);
    middleImage = juce::ImageCache::getFromMemory (style.middleImageData, style.middleImageSize);
    rightImage = juce::ImageCache::getFromMemory (style.rightImageData, style.rightImageSize);
    styleName = name;
    if (undo != nullptr)
        RecordChange (before);
    repaint();
}

void ModuleNoteTape::SaveState (juce::ValueTree& tree) const
{
    const auto b = getBounds();
    tree.setProperty ("text", label.getText(), nullptr);
    tree.setProperty ("style", styleName, nullptr);
    // Written as "x y width height", for example "12 40 90 20", which Rectangle::fromString reads
    // back in LoadState.
    tree.setProperty ("bounds", juce::String (b.getX()) + " " + juce::String (b.getY()) + " "
                                    + juce::String (b.getWidth()) + " " + juce::String (b.getHeight()), nullptr);
}

void ModuleNoteTape::LoadState (const juce::ValueTree& tree)
{
    const auto text = tree.getProperty ("text").toString();
    const auto style = tree.getProperty ("style", defaultStyle).toString();
    const auto boundsText = tree.getProperty ("bounds").toString();
    // Without saved bounds the tape starts at the module's top left corner at its smallest width.
    auto bounds = boundsText.isEmpty() ? juce::Rectangle<int> (0, 0, narrowest, height)
                                       : juce::Rectangle<int>::fromString (boundsText);
    // A damaged preset must not make a tape larger than its module or
    // outside it; what fits is kept as it was saved.
    if (module != nullptr && module->getWidth() > 0 && module->getHeight() > 0)
    {
        const int mw = juce::jmax (0, module->getWidth()), mh = juce::jmax (0, module->getHeight());
        bounds.setSize (juce::jlimit (0, mw, bounds.getWidth()), juce::jlimit (0, mh, bounds.getHeight()));
        // The size is limited first, because the room left for the position depends on it. In a
        // module 200 wide, a tape 60 wide saved at x 180 may start at 140 at most and is moved
        // there.
        bounds.setPosition (juce::jlimit (0, juce::jmax (0, mw - bounds.getWidth()), bounds.getX()),
                            juce::jlimit (0, juce::jmax (0, mh - bounds.getHeight()), bounds.getY()));
    }
    SetText (text);
    setBounds (bounds);
    ApplyStyle (style, false);
}

void ModuleNoteTape::CaptureState (State& state) const
{
    state.bounds = getBounds();
    state.style = styleName;
    state.text = label.getText();
}

// Does more than answer: it also sets the zone, the hover flag and the cursor as the pointer
// moves, and mouseDrag relies on the zone found here.
bool ModuleNoteTape::hitTest (int x, int y)
{
    const int w = getWidth(), h = getHeight();
    // The grabbed part stays the same for the whole drag, while the tape
    // moves under the pointer.
    if (dragging)
        return x >= -5 && x < w && y >= 0 && y < h;
    // The middle is tested first and wins where ranges overlap. On a tape 100 wide, x from 0 to 4
    // is the left edge, 5 to 94 the middle and 95 to 99 the right edge.
    int found = noZone;
    if (y >= 0 && y < h)
    {
        if (x >= 5 && x < w - 5)
            found = middleZone;
        else if (x >= -5 && x < 5)
            found = leftZone;
        else if (x >= w - 10 && x < w)
            found = rightZone;
    }
    if (found != zone)
    {
        zone = found;
        repaint();
    }
    hovered = x >= 0 && x < w && y >= 0 && y < h;
    switch (zone)
    {
        case middleZone: setMouseCursor (juce::MouseCursor::DraggingHandCursor); break;
        case leftZone: setMouseCursor (juce::MouseCursor::LeftEdgeResizeCursor); break;
        case rightZone: setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor); break;
        default: setMouseCursor (juce::MouseCursor::NormalCursor); break;
    }
    return zone != noZone;
}

void ModuleNoteTape::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ModuleNoteTape::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ModuleNoteTape::mouseDown (const juce::MouseEvent& e)
{
    boundsAtMouseDown = getBounds();
    // Other buttons store the bounds but start no drag, so mouseDrag ignores them.
    if (e.mods.isLeftButtonDown())
        dragging = true;
}

void ModuleNoteTape::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || module == nullptr)
        return;
    // Every step starts from the bounds at mouse down and the whole distance since then, so limits
    // applied in one step do not add up in the next.
    const auto start = boundsAtMouseDown;
    const int dx = juce::roundToInt ((float) e.getDistanceFromDragStartX());
    const int dy = juce::roundToInt ((float) e.getDistanceFromDragStartY());
    const int mw = module->getWidth(), mh = module->getHeight();
    int x = start.getX(), y = start.getY(), w = start.getWidth();
    switch (zone)
    {
        case middleZone:
            x += dx;
            y += dy;
            break;
        case leftZone:
            x += dx;
            // The left edge moves while the right one stays. When the edge passes the module's
            // left side, the excess comes off the width: from x 20 and width 100, a drag by -30
            // gives x -10 and width 130, then x 0 and width 120, with the right edge still at 120.
            w = juce::jmax (0, start.getWidth() - dx);
            if (x < 0)
            {
                w = juce::jmax (0, w + x);
                x = 0;
            }
            break;
        case rightZone:
        {
            // The right edge stops at the module's. From x 20 and width 100, a drag by 150 in a
            // module 200 wide gives a right edge of 200 and a width of 180. Dragged left past the
            // start, x follows the edge, so the width falls to 0 and not below.
            const int right = juce::jmin (start.getRight() + dx, mw);
            x = juce::jmin (start.getX(), right);
            w = right - x;
            break;
        }
        default: break;
    }
    // The order matters: the minimum width comes first, then x is limited using that width, and
    // the module's width caps it last. In a module narrower than the minimum, x becomes 0 and the
    // tape fills the module.
    w = juce::jmax (w, (int) narrowest);
    x = x < 0 ? 0 : juce::jmin (x, juce::jmax (0, mw - w));
    y = y < 0 ? 0 : juce::jmin (y, juce::jmax (0, mh - start.getHeight()));
    w = juce::jmin (w, mw);
    setBounds (x, y, w, juce::jmin (start.getHeight(), mh));
}

void ModuleNoteTape::mouseUp (const juce::MouseEvent& e)
{
    // A long press may have begun as a left-button drag, so the drag is ended before the menu
    // opens.
    if (IsRightClickOrLongPress (e))
    {
        dragging = false;
        ShowContextMenu (e.mouseDownPosition.roundToInt());
        hovered = false;
        repaint();
        return;
    }
    // A click that moved nothing leaves no empty undo step.
    if (dragging && getBounds() != boundsAtMouseDown)
        if (auto* undo = GetUndoManager())
        {
            undo->beginNewTransaction (Translate ("Edit Label"));
            State before;
            CaptureState (before);
            // The tape already stands at its new place, so the captured state gets the old bounds
            // put back; a drag leaves style and text alone.
            before.bounds = boundsAtMouseDown;
            RecordChange (before);
        }
    dragging = false;
}

// The label does not receive clicks itself, so the tape opens its editor.
void ModuleNoteTape::mouseDoubleClick (const juce::MouseEvent&)
{
    label.showEditor();
}

void ModuleNoteTape::ShowContextMenu (juce::Point<int> position)
{
    juce::PopupMenu colours;
    // Colour ids are 1000 plus the index in styleNames, well clear of the fixed ids below; the
    // sixth style gets 1005. The current style is ticked.
    for (int i = 0; i < styleNames.size(); ++i)
        colours.addItem (1000 + i, styleNames[i], true, styleNames[i] == styleName);
    juce::PopupMenu menu;
    menu.addItem (1, Translate ("Edit"));
    menu.addSubMenu (Translate ("Color"), colours);
    menu.addSeparator();
    menu.addItem (4, Translate ("Remove"));
    menu.addItem (5, Translate ("Remove All"));

    auto* rack = module != nullptr ? module->GetCabinetMgr() : nullptr;
    auto* services = rack != nullptr ? rack->rackServices : nullptr;
    const auto onScreen = localPointToGlobal (position);
    // Without services the result is 0, as for a dismissed menu, and no branch below applies.
    const int result = services != nullptr ? services->ShowMenu (menu, { onScreen.x, onScreen.y, 0, 0 }) : 0;

    juce::WeakReference<ModuleNoteTape> self (this);
    if (result == 1)
        label.showEditor();
    else if (result == 4 && module != nullptr)
        module->RemoveNoteTape (this);
    else if (result == 5 && module != nullptr)
        module->RemoveAllNoteTapes (true);
    else if (result >= 1000)
    {
        const int index = result - 1000 < styleNames.size() ? result - 1000 : 0;
        const auto name = styleNames[index];
        ApplyStyle (name, true);
        // The rack notes the picked name even when ApplyStyle had nothing to change, as when the
        // current style is picked again.
        if (self != nullptr && rack != nullptr)
            rack->tapeStyleName = name;
    }
}

// Widens the tape to the right, at most to the module's edge, and never narrows it. At x 150 in a
// module 200 wide, a text of 80 gives a right edge of 200, so a tape 40 wide grows to 50.
void ModuleNoteTape::WidenTo (int textWidth)
{
    if (module == nullptr)
        return;
    const int right = juce::jmin (getX() + textWidth, module->getWidth());
    if (right - getX() > getWidth())
        setSize (right - getX(), getHeight());
}

void ModuleNoteTape::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // Typing widens the tape, so the bounds must be kept now for the undo step that
    // labelTextChanged records.
    boundsWhenEditing = getBounds();
    // Needed for textEditorTextChanged to be called while the user types; editorHidden takes the
    // listener off again.
    editor.addListener (this);
    if (styles.contains (styleName))
        editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (styles[styleName].highlightColour));
    editor.setJustification (juce::Justification::centred);
}

void ModuleNoteTape::textEditorTextChanged (juce::TextEditor& editor)
{
    // Leaves 20 pixels beyond the text, so the typed line does not fill the tape from edge to
    // edge.
    WidenTo (TextWidthOf (editor.getFont(), editor.getText()) + 20);
}

void ModuleNoteTape::labelTextChanged (juce::Label*)
{
    // Text equal to the committed one, such as an edit typed back to where it began, is not
    // recorded.
    if (label.getText() == committedText)
        return;
    auto* undo = GetUndoManager();
    State before;
    CaptureState (before);
    // By now the label holds the new text and typing may have widened the tape, so both are
    // replaced by the values from before the edit. Empty stored bounds mean no editor was opened
    // yet, and the present ones serve.
    before.text = committedText;
    before.bounds = boundsWhenEditing.isEmpty() ? getBounds() : boundsWhenEditing;
    if (undo != nullptr)
        undo->beginNewTransaction (Translate ("Edit Label"));
    WidenTo (TextWidthOf (label.getFont(), label.getText()));
    if (undo != nullptr)
        RecordChange (before);
    // Makes this text the starting point for the next edit.
    committedText = label.getText();
}

void ModuleNoteTape::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    editor.removeListener (this);
    hovered = false;
    repaint();
}

void ModuleNoteTape::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Without a left picture the tape cannot be put together and shows as a plain red area
    // instead.
    if (leftImage.isNull())
    {
        g.fillAll (juce::Colour (0xffff0000));
        return;
    }
    const int left = juce::jmax (0, juce::jmin (leftImage.getWidth(), w));
    // The right end gets what the left leaves over. With ends 30 wide on a tape of 50, the left
    // takes 30 and the right 20, so its picture starts at x 30 and is cut off at the tape's edge.
    const int right = juce::jmax (0, juce::jmin (rightImage.getWidth(), w - left));
    g.drawImageAt (leftImage, 0, 0);
    g.drawImageAt (rightImage, w - right, 0);
    g.setTiledImageFill (middleImage, 0, 0, 1.0f);
    // Reaches one pixel into both ends, so no gap shows at the joins. On a tape 100 wide with ends
    // of 10, it fills 82 pixels from x 9, up to and including column 90. It is drawn after the
    // ends and so covers them there.
    g.fillRect (left - 1, 0, juce::jmax (0, w - left - right + 2), juce::jmax (0, h));
    if (hovered)
    {
        g.setColour (juce::Colour (0xff000000));
        // The hover frame is a black line with a yellow one just inside it, which stands out on
        // light and dark tapes. The limits at 0 keep a tiny tape from giving negative sizes.
        g.drawRoundedRectangle (juce::Rectangle<int> (1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2)).toFloat(), 2.0f, 1.0f);
        g.setColour (juce::Colour (0xffffff00));
        g.drawRoundedRectangle (juce::Rectangle<int> (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4)).toFloat(), 2.0f, 1.0f);
    }
}

void ModuleNoteTape::resized()
{
    // The label covers the whole tape, so its centred text follows when the tape is stretched or
    // widened during typing.
    label.setBounds (getLocalBounds());
}
