/*
 * Builds and runs the search strip: it draws its own button images, lays the controls out from
 * right to left and turns clicks, typing and keys into listener calls. The colours are looked up
 * through the bar, so a change of look redraws the images and recolours the field in one place.
 * The layout stores the field's frame, which painting then uses, so resized has to run before
 * paint shows a proper frame. Closing and Escape both keep the text before emptying the field. A
 * small state machine around waitingForFocus registers with the desktop while a focus hand-back is
 * expected and unregisters when the wait ends.
 */
#include "source/CSearchInterface.h"

#include "platform/ImageDecodeCheck.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "ui/lookandfeel/DesignerColours.h"
#include "ui/helpers/ListenerCalls.h"

namespace SearchBarImages
{
    juce::Image LoadClearImage (const char* name)
    {
        const auto file = PlatformFolders::ChildOf (ProgramFolders::GetProgramDataFolder(), "resources/search/" + juce::String (name));
        return ImageDecodeCheck::Decode (file);
    }

    enum class Shape { previous, next, close };

    // The shapes lie on a transparent square and reach its last pixel, s - 1. With a size of 12,
    // the previous arrow has its tip at (0, 6) and its other corners at (11, 0) and (11, 11).
    juce::Image Draw (Shape shape, juce::Colour colour)
    {
        constexpr int s = CSearchInterface::buttonSize;
        juce::Image image (juce::Image::ARGB, s, s, true);
        juce::Graphics g (image);
        g.setColour (colour);
        juce::Path p;
        switch (shape)
        {
            case Shape::previous:
                p.addTriangle (0.0f, s / 2.0f, s - 1.0f, 0.0f, s - 1.0f, s - 1.0f);
                g.fillPath (p);
                break;
            case Shape::next:
                p.addTriangle (s - 1.0f, s / 2.0f, 0.0f, 0.0f, 0.0f, s - 1.0f);
                g.fillPath (p);
                break;
            case Shape::close:
                g.drawLine (0.0f, 0.0f, s - 1.0f, s - 1.0f, 1.5f);
                g.drawLine (0.0f, s - 1.0f, s - 1.0f, 0.0f, 1.5f);
                break;
        }
        return image;
    }
}

CSearchInterface::CSearchInterface()
    : textField (juce::String(), 0)
{
    DrawButtonImages();

    const auto normal = SearchBarImages::LoadClearImage ("clear_normal.png");
    clearButton.setImages (true, false, true, normal, 1.0f, {}, SearchBarImages::LoadClearImage ("clear_over.png"), 1.0f, {},
                           SearchBarImages::LoadClearImage ("clear_down.png"), 1.0f, {});
    // An invalid juce::Image measures 0 by 0, so without a picture the button takes up no room and
    // the layout still works.
    clearButton.setSize (normal.getWidth(), normal.getHeight());

    for (auto* b : { &previousButton, &nextButton, &closeButton })
    {
        // The sizes must be set before the first layout, because resized only moves the buttons
        // and reckons with their widths.
        b->setSize (buttonSize, buttonSize);
        addAndMakeVisible (*b);
        b->addListener (this);
    }
    addAndMakeVisible (textField);
    addAndMakeVisible (clearButton);
    clearButton.addListener (this);

    textField.addListener (this);
    textField.addKeyListener (this);
    // The framework calls this on a change of look, not on construction, so the first colours are
    // put in by hand.
    lookAndFeelChanged();
    resized();
    clearButton.setVisible (false);
}

CSearchInterface::~CSearchInterface()
{
    // The desktop holds bare pointers to this bar and its press watcher during a wait, and both
    // would dangle if the bar went away while still registered.
    StopWaitingForFocus();
    textField.removeKeyListener (this);
    textField.removeListener (this);
}

void CSearchInterface::DrawButtonImages()
{
    using SearchBarImages::Shape;
    const auto normal = DesignerColours::Find (*this, buttonNormalColourId);
    const auto over = DesignerColours::Find (*this, buttonOverColourId);
    const auto down = DesignerColours::Find (*this, buttonDownColourId);

    struct Entry { juce::ImageButton* button; Shape shape; };
    // The first two flags keep each button at buttonSize and its image unscaled, so the shapes
    // appear pixel for pixel as drawn.
    for (auto e : { Entry { &previousButton, Shape::previous }, Entry { &nextButton, Shape::next },
                    Entry { &closeButton, Shape::close } })
        e.button->setImages (false, false, true, SearchBarImages::Draw (e.shape, normal), 1.0f, {},
                             SearchBarImages::Draw (e.shape, over), 1.0f, {},
                             SearchBarImages::Draw (e.shape, down), 1.0f, {});
}

void CSearchInterface::lookAndFeelChanged()
{
    // The colours come from the bar (or its look and feel), so both the
    // images and the field follow a change of either.
    DrawButtonImages();
    textField.setColour (juce::TextEditor::backgroundColourId, DesignerColours::Find (*this, fieldBackgroundColourId));
    textField.setColour (juce::TextEditor::textColourId, DesignerColours::Find (*this, fieldTextColourId));
    textField.setColour (juce::TextEditor::highlightColourId, DesignerColours::Find (*this, fieldHighlightColourId));
    textField.setColour (juce::TextEditor::highlightedTextColourId, DesignerColours::Find (*this, fieldHighlightedTextColourId));
    textField.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textField.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    // Setting textColourId reaches only text typed later; the text already in the field has to be
    // recoloured separately.
    textField.applyColourToAllText (DesignerColours::Find (*this, fieldTextColourId));
}

int CSearchInterface::GetPreferredWidth() const
{
    // This sum mirrors resized, so a change to the layout there has to be made here too. With a
    // clear button c wide it gives 36 + c + 32 + 48 + 16 + 75 = 207 + c, which leaves the text
    // field exactly 75 pixels.
    return previousButton.getWidth() + nextButton.getWidth() + closeButton.getWidth() + clearButton.getWidth()
         + fieldLeft + 4 * buttonGap + 2 * clearMargin + 75;
}

void CSearchInterface::paint (juce::Graphics& g)
{
    g.fillAll (DesignerColours::Find (*this, backgroundColourId));
    g.setColour (DesignerColours::Find (*this, fieldBackgroundColourId));
    // The frame is wider than the text editor and runs behind the clear button, which makes the
    // button look as if it stood inside the field.
    g.fillRect (fieldX, 0, fieldWidth, getHeight());
    g.setColour (DesignerColours::Find (*this, fieldOutlineColourId));
    g.drawRect (fieldX, 0, fieldWidth, getHeight(), 1);
}

void CSearchInterface::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // A control taller than the bar is put at the top instead of above it. In a bar 26 high, a 12
    // pixel button stands at y = 7.
    auto centreY = [h] (const juce::Component& c) { return juce::jmax (0, (h - c.getHeight()) / 2); };

    // Each position depends on the one to its right, so the order matters. A bar 400 wide puts
    // close at 376, next at 352 and previous at 328, and the frame gets 328 - 32 - 12 = 284
    // pixels.
    closeButton.setTopLeftPosition (w - closeButton.getWidth() - buttonGap, centreY (closeButton));
    nextButton.setTopLeftPosition (closeButton.getX() - (nextButton.getWidth() + buttonGap), centreY (nextButton));
    previousButton.setTopLeftPosition (nextButton.getX() - (previousButton.getWidth() + buttonGap), centreY (previousButton));

    fieldX = fieldLeft;
    fieldWidth = previousButton.getX() - fieldLeft - buttonGap;
    clearButton.setTopLeftPosition (fieldLeft + fieldWidth - clearButton.getWidth() - clearMargin, centreY (clearButton));
    // One pixel stays free above and below, so that the editor does not cover the outline painted
    // around the frame.
    textField.setBounds (fieldLeft, 1, clearButton.getX() - clearMargin - fieldLeft, h - 2);
    clearButton.setVisible (textField.getText().isNotEmpty());
}

void CSearchInterface::Call (const std::function<void (Listener&)>& call)
{
    CallListenersLastFirst (listeners, call);
}

void CSearchInterface::ClearField()
{
    // Clearing drops the field's undo history with the text.
    textField.clear();
}

void CSearchInterface::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
    {
        // The listeners are called while the field still holds its text. Remembering has to come
        // before clearing, or an empty text would be kept.
        Call ([] (Listener& l) { l.OnSearchClose(); });
        RememberText();
        ClearField();
    }
    else if (button == &previousButton)
    {
        Call ([] (Listener& l) { l.OnSearchPrevious(); });
    }
    else if (button == &nextButton)
    {
        Call ([] (Listener& l) { l.OnSearchNext(); });
    }
    else if (button == &clearButton)
    {
        ClearField();
        textField.repaint();
        textField.grabKeyboardFocus();
        Call ([] (Listener& l) { l.OnSearchTextCleared(); });
        // Emptying the field from code reports no text change, so textEditorTextChanged does not
        // hide the button here.
        clearButton.setVisible (false);
    }
}

void CSearchInterface::textEditorTextChanged (juce::TextEditor&)
{
    const auto text = textField.getText();
    clearButton.setVisible (text.isNotEmpty());
    Call ([&text] (Listener& l) { l.OnSearchTextChanged (text); });
}

void CSearchInterface::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Unlike on closing, the field is already empty when the listeners hear of Escape; the text is
    // then found through GetRememberedText.
    RememberText();
    ClearField();
    Call ([] (Listener& l) { l.OnSearchEscape(); });
}

bool CSearchInterface::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // This listener sees keys before the field does. Returning false leaves other keys to the
    // field, while Return is used up here. Only the key code is compared, so Return with Shift
    // held gets through as well.
    if (key.getKeyCode() != juce::KeyPress::returnKey)
        return false;
    const bool shift = key.getModifiers().isShiftDown();
    Call ([shift] (Listener& l) { l.OnSearchReturn (shift); });
    return true;
}

void CSearchInterface::FocusField()
{
    if (! textField.isShowing())
        return;

    // While a menu is up the window has given its focus away, and no
    // component holds it. When the menu's window goes, the server hands the
    // focus back and the framework then gives it to the component that had
    // it before the menu opened, after this call has put it in the field:
    // the field takes that hand-back for itself, whenever it comes, unless
    // it goes to the field anyway or the author clicks first.
    const bool focusIsAway = juce::Component::getCurrentlyFocusedComponent() == nullptr;
    textField.grabKeyboardFocus();

    auto* peer = getPeer();
    // No wait is needed when the focus was not away or would come back to the field by itself. A
    // wait already running is kept, so the desktop listeners are not registered twice.
    if (! focusIsAway || peer == nullptr || peer->getLastFocusedSubcomponent() == &textField || waitingForFocus)
        return;
    waitingForFocus = true;
    juce::Desktop::getInstance().addFocusChangeListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (&pressWatcher);
}

void CSearchInterface::globalFocusChanged (juce::Component* focused)
{
    // Focus going nowhere, or to the field itself, leaves the wait running; the first other
    // component to get it ends the wait.
    if (focused == nullptr || focused == &textField)
        return;

    // Only a focus change within this window and with no mouse button down counts as the
    // hand-back. With a button down it is taken as the user's own choice and left alone.
    const bool handedBack = textField.isShowing()
                            && focused->getTopLevelComponent() == getTopLevelComponent()
                            && ! juce::Desktop::getInstance().getMainMouseSource().isDragging()
                            && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
    // The wait ends whichever way the test went, and before the grab, so one wait takes the focus
    // back at most once.
    StopWaitingForFocus();
    if (handedBack)
        textField.grabKeyboardFocus();
}

void CSearchInterface::StopWaitingForFocus()
{
    // The destructor, the press watcher and the focus callback all call this, whether or not a
    // wait is running.
    if (! waitingForFocus)
        return;
    waitingForFocus = false;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    juce::Desktop::getInstance().removeGlobalMouseListener (&pressWatcher);
}
