/*
 * Builds and runs a single reusable message box whose three buttons, toggle box and icon stay for
 * its lifetime, while the text field and list box are made when a question needs them. Each show
 * method removes the inputs it does not use, fills in text and icon through Prepare, then calls
 * UpdateLayout, PlaceButtons and ShowDialog in that order, as each relies on what the one before
 * left. ShowDialog puts the box into a fresh SafeDialog and returns at once. A click comes back
 * through buttonClicked, which passes the result code kept in the button's component ID to the
 * owner.
 */
#include "host/dialogs/SafeMsgDialog.h"
#include "platform/TranslationTable.h"

void StringListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A list box may ask for rows beyond the last item to fill its visible area, so rows outside
    // the array paint nothing.
    if (row < 0 || row >= items.size())
        return;
    g.fillAll (selected ? juce::Colour (0xffffff00) : juce::Colour (0xffffffff));
    g.setColour (juce::Colour (0xff000000));
    g.drawText (items[row], 2, 2, juce::jmax (width - 4, 0), juce::jmax (height - 4, 0),
                juce::Justification::centredLeft, true);
}

//==============================================================================
namespace
{
juce::Image MakeIcon (int kind)
{
    // The image starts fully transparent, so the dialog's background shows around the drawn shape.
    juce::Image image (juce::Image::ARGB, 46, 46, true);
    juce::Graphics g (image);
    juce::Font font (30.0f, juce::Font::bold);
    g.setFont (font);

    if (kind == SafeMsgDialog::questionIcon)
    {
        g.setColour (juce::Colour (0xff2a6fd6));
        g.fillEllipse (1.0f, 1.0f, 44.0f, 44.0f);
        g.setColour (juce::Colours::white);
        g.drawText ("?", 0, 0, 46, 46, juce::Justification::centred, false);
    }
    else if (kind == SafeMsgDialog::warningIcon)
    {
        juce::Path triangle;
        triangle.addTriangle (23.0f, 2.0f, 44.0f, 43.0f, 2.0f, 43.0f);
        g.setColour (juce::Colour (0xfffed000));
        g.fillPath (triangle);
        g.setColour (juce::Colours::black);
        g.drawText ("!", 0, 8, 46, 36, juce::Justification::centred, false);
    }
    else if (kind == SafeMsgDialog::informationIcon)
    {
        juce::Path sheet;
        sheet.startNewSubPath (6.0f, 2.0f);
        sheet.lineTo (30.0f, 2.0f);
        sheet.lineTo (40.0f, 12.0f);
        sheet.lineTo (40.0f, 44.0f);
        sheet.lineTo (6.0f, 44.0f);
        sheet.closeSubPath();
        g.setColour (juce::Colour (0xff2a6fd6));
        g.fillPath (sheet);
        g.setColour (juce::Colour (0xff8fb6ef));
        juce::Path corner;
        corner.addTriangle (30.0f, 2.0f, 40.0f, 12.0f, 30.0f, 12.0f);
        g.fillPath (corner);
        g.setColour (juce::Colours::white);
        g.drawText ("i", 6, 4, 34, 40, juce::Justification::centred, false);
    }
    return image;
}

// Sends the first keyboard focus to the dialog's focusTarget, whichever parent is asked about, and
// falls back to the usual JUCE choice while no target is set. It holds a plain reference, so the
// dialog must outlive it.
class DefaultFocusTraverser : public juce::KeyboardFocusTraverser
{
public:
    explicit DefaultFocusTraverser (SafeMsgDialog& d) : dialog (d) {}
    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        if (auto* target = dialog.getDefaultComponent (parent))
            return target;
        return juce::KeyboardFocusTraverser::getDefaultComponent (parent);
    }

private:
    SafeMsgDialog& dialog;
};
}

juce::Image SafeMsgDialog::GetIconImage (int kind)
{
    // This test relies on the three drawn kinds being consecutive, 1 to 3. noIcon (0) and unknown
    // values give an invalid image, which SetIcon turns into an icon of zero size.
    if (kind < questionIcon || kind > informationIcon)
        return {};
    // Each kind has its own cache key, the base plus 1, 2 or 3, so an icon is drawn once and then
    // shared for as long as the cache holds it.
    const juce::int64 key = 0x5afe1c0000LL + kind;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (! image.isValid())
    {
        image = MakeIcon (kind);
        juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}

SafeMsgDialog::SafeMsgDialog (SafeDialogListener* ownerIn, juce::Component* parentComponentIn)
{
    for (int i = 0; i < 3; ++i)
    {
        // The array owns the buttons. They are reused for each question, so a question can have
        // three answers at most.
        auto* b = buttons.add (new juce::TextButton());
        b->addListener (this);
        b->setWantsKeyboardFocus (true);
        b->setExplicitFocusOrder (i);
    }

    toggleBox.setVisible (false);
    toggleBox.setSize ((int) maxTextWidth, 24);
    addChildComponent (toggleBox);

    addAndMakeVisible (messageLabel);
    addAndMakeVisible (icon);

    messageLabel.setJustificationType (juce::Justification::topLeft);
    messageLabel.setWantsKeyboardFocus (false);
    messageLabel.getProperties().set ("multiLine", "on");
    icon.setWantsKeyboardFocus (false);

    owner = ownerIn;
    parentComponent = parentComponentIn;
}

SafeMsgDialog::~SafeMsgDialog()
{
    // An update still queued by AskForText or ShowList must not arrive once the inputs are gone.
    cancelPendingUpdate();
    // Adding a component to a parent does not pass ownership in JUCE, so the inputs are deleted by
    // hand. The safe pointers turn null when their component dies, which makes these checks enough
    // to prevent a second delete.
    if (textField != nullptr)
        delete textField.getComponent();
    if (auto* w = window.get())
        delete w;
    if (listBox != nullptr)
        delete listBox.getComponent();
    // The list box keeps a raw pointer to its model, so the model goes after it.
    listModel.reset();
}

std::unique_ptr<juce::ComponentTraverser> SafeMsgDialog::createKeyboardFocusTraverser()
{
    return std::make_unique<DefaultFocusTraverser> (*this);
}

// Removes both inputs, the list box before the model it points to. AskForText and ShowList do not
// call this, since each keeps its own kind of input for reuse and removes just the other.
void SafeMsgDialog::DeleteInputs()
{
    if (textField != nullptr)
        delete textField.getComponent();
    if (listBox != nullptr)
        delete listBox.getComponent();
    listModel.reset();
}

void SafeMsgDialog::SetIcon (int kind)
{
    auto image = GetIconImage (kind);
    // Comparing images compares the shared pixel data, so showing the same cached kind again
    // causes no repaint.
    if (image != icon.getImage())
    {
        icon.setImage (image);
        icon.repaint();
    }
    // UpdateLayout reads this size to place the text. With the default margin of 10, the label
    // starts at x = 10 + 46 + 10 = 66 beside an icon and at 20 without one.
    icon.setSize (image.isValid() ? image.getWidth() : 0, image.isValid() ? image.getHeight() : 0);
}

void SafeMsgDialog::Prepare (const juce::var& data, int iconKind, const juce::String& message)
{
    userData = data;
    SetIcon (iconKind);
    messageLabel.setText (message, juce::dontSendNotification);
    // PlaceButtons shows again just the buttons the new question uses, so a third one left from an
    // earlier question stays hidden.
    for (auto* b : buttons)
        b->setVisible (false);
}

// Sizes the dialog from the message, the input present and the toggle box, so all of these must be
// in their final state before the call. It stores the bottom of the content in contentHeight for
// PlaceButtons. With text 15 high and no input, the label is 3 * 10 + 15 = 45 high, contentHeight
// is 10 + 45 + 10 = 65, and the dialog is 65 + 24 + 20 = 109 high.
void SafeMsgDialog::UpdateLayout()
{
    juce::AttributedString text;
    text.append (messageLabel.getText(), juce::Font());
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (text, maxTextWidth);
    const int w = (int) layout.getWidth();
    const int h = (int) layout.getHeight();

    messageLabel.setSize (w, juce::jmax (3 * margin + h, 40));
    icon.setTopLeftPosition (margin, margin);
    messageLabel.setTopLeftPosition (icon.getX() + icon.getWidth() + margin, margin);

    int y = messageLabel.getY() + messageLabel.getHeight() + margin;
    int width = juce::jmax (messageLabel.getX() + messageLabel.getWidth() + margin, 120);
    const int inputX = icon.getX() + icon.getWidth() + margin;

    if (textField != nullptr)
    {
        width = juce::jmax (width, 250);
        textField->setBounds (inputX, y, width - 2 * margin - icon.getX() - icon.getWidth(), 24);
        y += textField->getHeight();
    }

    if (listBox != nullptr)
    {
        width = juce::jmax (width, 250);
        const int count = listModel != nullptr ? listModel->getNumRows() : 0;
        // The list is two to six rows of 24 high: an empty one still takes 48, and ten items take
        // 144 and scroll.
        listBox->setBounds (inputX, y, width - 3 * margin - icon.getX() - icon.getWidth(),
                            24 * juce::jlimit (2, 6, count));
        y += listBox->getHeight();
    }

    contentHeight = y;

    int extra = 2 * margin;
    if (toggleBox.isVisible())
    {
        // The toggle box sits directly below the button row, which starts one margin under the
        // content. For a content height of 65 the buttons span 75 to 99 and the box 99 to 123, in
        // a dialog 133 high.
        toggleBox.setTopLeftPosition (margin, y + margin + buttonHeight);
        extra = toggleBox.getHeight() + 2 * margin;
    }

    setSize (width, juce::jmax (y + buttonHeight + extra, 80));
}

// Needs the width and contentHeight set by UpdateLayout. The number of results decides how many
// buttons are placed, and the defaults and keys must have an entry for each.
void SafeMsgDialog::PlaceButtons (const juce::StringArray& captions, const juce::StringArray& defaults,
                                  const juce::Array<int>& results, const juce::Array<juce::KeyPress>& keys,
                                  bool centreSingle)
{
    const int count = results.size();
    // A short text would leave the left buttons outside the frame, where they
    // can be neither seen nor pressed: widen the dialog to hold the row.
    const int rowWidth = count * buttonWidth + (count + 1) * margin;
    if (getWidth() < rowWidth)
        setSize (rowWidth, getHeight());
    // Works from right to left so that the last answer ends at the right edge. In a dialog 250
    // wide, the least for three buttons (3 * 70 + 4 * 10), they land at x = 170, 90 and 10.
    int x = getWidth() - margin - buttonWidth;
    for (int i = count - 1; i >= 0; --i)
    {
        auto* b = buttons[i];
        // An index past the end of a StringArray reads as an empty string, so a missing caption
        // also falls back to the translated default.
        auto caption = captions[i].isNotEmpty() ? captions[i] : Translate (defaults[i]);
        if (b->getButtonText() != caption)
        {
            b->setButtonText (caption);
            b->repaint();
        }
        // The buttons carry over from the previous question; without this an old key, such as 'y',
        // would still press the button.
        b->clearShortcuts();
        b->addShortcut (keys[i]);
        // The result code travels as text in the component ID, "3" for Yes for example, and
        // buttonClicked turns it back into a number.
        b->setComponentID (juce::String (results[i]));
        addAndMakeVisible (b);

        int bx = x;
        if (centreSingle && count == 1)
            bx = getWidth() / 2 - buttonWidth / 2;
        b->setBounds (bx, margin + contentHeight, buttonWidth, buttonHeight);
        x -= buttonWidth + margin;
    }
}

void SafeMsgDialog::ShowMessage (const juce::String& id, int iconKind, const juce::String& title,
                                 const juce::String& message, const juce::String& okCaption, const juce::var& data)
{
    DeleteInputs();
    toggleBox.setVisible (false);
    Prepare (data, iconKind, message);
    UpdateLayout();
    PlaceButtons ({ okCaption }, { "OK" }, { resultOk }, { juce::KeyPress ('o') }, true);
    // The focus target is set before ShowDialog, which hands it the keyboard focus.
    focusTarget = buttons[0];
    ShowDialog (title, id);
}

void SafeMsgDialog::AskYesNo (const juce::String& id, int iconKind, const juce::String& title,
                              const juce::String& message, const juce::String& yesCaption,
                              const juce::String& noCaption, const juce::var& data)
{
    DeleteInputs();
    toggleBox.setVisible (false);
    Prepare (data, iconKind, message);
    UpdateLayout();
    // The shortcut keys are fixed and do not follow the captions: a translated Yes button still
    // answers to 'y'.
    PlaceButtons ({ yesCaption, noCaption }, { "Yes", "No" }, { resultYes, resultNo },
                  { juce::KeyPress ('y'), juce::KeyPress ('n') }, false);
    // No gets the focus, so pressing Return straight away gives the negative answer.
    // AskYesNoCancel likewise starts on Cancel, while AskYesNoWithToggle starts on Yes.
    focusTarget = buttons[1];
    ShowDialog (title, id);
}

void SafeMsgDialog::AskYesNoCancel (const juce::String& id, const juce::String& title, const juce::String& message,
                                    const juce::String& yesCaption, const juce::String& noCaption,
                                    const juce::String& cancelCaption, const juce::var& data)
{
    DeleteInputs();
    toggleBox.setVisible (false);
    Prepare (data, questionIcon, message);
    UpdateLayout();
    PlaceButtons ({ yesCaption, noCaption, cancelCaption }, { "Yes", "No", "Cancel" },
                  { resultYes, resultNo, resultCancel },
                  { juce::KeyPress ('y'), juce::KeyPress ('n'), juce::KeyPress ('c') }, false);
    focusTarget = buttons[2];
    ShowDialog (title, id);
}

void SafeMsgDialog::AskYesNoWithToggle (const juce::String& id, const juce::String& title, const juce::String& message,
                                        const juce::String& toggleText, const juce::String& yesCaption,
                                        const juce::String& noCaption, const juce::var& data)
{
    DeleteInputs();
    Prepare (data, questionIcon, message);
    // Must be visible before UpdateLayout, which adds room for the box only when it is showing.
    toggleBox.setVisible (true);
    toggleBox.setToggleState (false, juce::dontSendNotification);
    toggleBox.setButtonText (toggleText);
    UpdateLayout();
    PlaceButtons ({ yesCaption, noCaption }, { "Yes", "No" }, { resultYes, resultNo },
                  { juce::KeyPress ('y'), juce::KeyPress ('n') }, false);
    focusTarget = buttons[0];
    ShowDialog (title, id);
}

void SafeMsgDialog::AskForText (const juce::String& id, int iconKind, const juce::String& title,
                                const juce::String& message, const juce::String& defaultText,
                                const juce::var& data, const juce::String& okCaption)
{
    // An existing text field is kept and refilled; only a list left by ShowList is removed.
    if (listBox != nullptr)
        delete listBox.getComponent();
    listModel.reset();
    toggleBox.setVisible (false);
    Prepare (data, iconKind, message);

    if (textField == nullptr)
    {
        auto* field = new juce::TextEditor ("Text Input", 0);
        field->setMultiLine (false);
        field->setReadOnly (false);
        field->setCaretVisible (true);
        field->setReturnKeyStartsNewLine (false);
        field->setPopupMenuEnabled (true);
        // Lets Return and Escape pass through the editor to the dialog, so that Return can reach
        // the OK button's shortcut while the field has the focus.
        field->setEscapeAndReturnKeysConsumed (false);
        textField = field;
    }
    addAndMakeVisible (textField.getComponent());
    textField->setText (defaultText, true);

    UpdateLayout();
    // The empty second caption makes Cancel use its translated default.
    PlaceButtons (juce::StringArray (okCaption, juce::String()), { "OK", "Cancel" }, { resultOk, resultCancel },
                  { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress() }, false);
    // The empty key press above only keeps the key array as long as the results; it is taken off
    // again, which leaves Cancel without a shortcut.
    buttons[1]->clearShortcuts();
    focusTarget = textField.getComponent();
    ShowDialog (title, id);
    triggerAsyncUpdate();
}

void SafeMsgDialog::ShowList (const juce::String& id, const juce::String& title, const juce::String& message,
                              const juce::StringArray& items, const juce::var& data, const juce::String& okCaption)
{
    // GetResultText looks at the text field first, so one left over would hide the list's
    // selection.
    if (textField != nullptr)
        delete textField.getComponent();
    toggleBox.setVisible (false);
    Prepare (data, questionIcon, message);

    auto newModel = std::make_unique<StringListModel> (items);
    if (listBox != nullptr)
    {
        if (listBox->getModel() != newModel.get())
        {
            listBox->setModel (newModel.get());
            listBox->repaint();
            listBox->updateContent();
        }
        // The old model is freed here, after the list box has been pointed at the new one; the
        // other way round the list box would hold a dangling pointer.
        listModel = std::move (newModel);
    }
    else
    {
        listModel = std::move (newModel);
        listBox = new juce::ListBox ("Listbox", listModel.get());
    }
    // The list box must count its rows before one can be selected. The first row then starts
    // selected, so OK without a choice gives item 0, and a reused list is scrolled back to its
    // top.
    listBox->updateContent();
    listBox->selectRow (0, false, true);
    listBox->getVerticalScrollBar().setCurrentRangeStart (0.0);
    addAndMakeVisible (listBox.getComponent());

    UpdateLayout();
    PlaceButtons (juce::StringArray (okCaption, juce::String()), { "OK", "Cancel" }, { resultOk, resultCancel },
                  { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress() }, false);
    buttons[1]->clearShortcuts();
    focusTarget = listBox.getComponent();
    ShowDialog (title, id);
    triggerAsyncUpdate();
}

void SafeMsgDialog::ShowDialog (const juce::String& title, const juce::String& id)
{
    juce::Logger::writeToLog ("MsgDlg: " + title + ". Body => " + messageLabel.getText());

    // At most one window belongs to the box: showing a second question replaces the first.
    if (auto* old = window.get())
        delete old;

    auto* w = new SafeDialog (true, false, false);
    window = w;
    w->listener = this;
    w->ShowCentred (parentComponent, this, title, id);

    // JUCE expects a component to be on screen when it takes the keyboard focus.
    if (focusTarget != nullptr && focusTarget->isShowing())
        focusTarget->grabKeyboardFocus();
}

juce::String SafeMsgDialog::GetResultText() const
{
    if (textField != nullptr)
        return textField->getText();
    if (listBox != nullptr && listModel != nullptr)
    {
        auto row = listBox->getSelectedRow (0);
        // With nothing selected the row is -1, and the result is the empty string.
        if (row >= 0 && row < listModel->getNumRows())
            return listModel->items[row];
    }
    return {};
}

int SafeMsgDialog::GetSelectedRow() const
{
    return listBox != nullptr ? listBox->getSelectedRow (0) : -1;
}

bool SafeMsgDialog::IsShowing() const
{
    auto* w = window.get();
    return w != nullptr && w->content.getComponent() == this && getParentComponent() != nullptr;
}

// Runs from the message loop after AskForText or ShowList has returned. It gives the text field
// the focus again and selects its whole text, so that typing replaces the default.
void SafeMsgDialog::handleAsyncUpdate()
{
    if (textField != nullptr)
    {
        if (textField->isShowing())
            textField->grabKeyboardFocus();
        textField->moveCaretToEnd();
        textField->setHighlightedRegion ({ 0, textField->getTotalNumChars() });
    }
    if (listBox != nullptr)
        listBox->updateContent();
}

void SafeMsgDialog::buttonClicked (juce::Button* b)
{
    const int result = b->getComponentID().getIntValue();
    auto* w = window.get();
    if (owner != nullptr && w != nullptr)
        if (owner->dialogButtonPressed (w->dialogId, result))
            if (auto* still = window.get())
                still->Close();
}

bool SafeMsgDialog::closeButtonPressed (const juce::String&)
{
    // Without an owner or a window there is nobody to ask, and closing is allowed.
    bool allow = true;
    if (owner != nullptr)
        if (auto* w = window.get())
            allow = owner->closeButtonPressed (w->dialogId);

    // Once closing is allowed the inputs are gone, and GetResultText returns an empty string and
    // GetSelectedRow -1. An owner that wants the answer must read it before this point, inside its
    // own callback at the latest.
    if (allow)
        DeleteInputs();

    toggleBox.setVisible (false);
    contentHeight = 0;
    return allow;
}

void DeleteSafeDialog (juce::WeakReference<SafeDialog>& dialog)
{
    if (auto* d = dialog.get())
        delete d;
}
