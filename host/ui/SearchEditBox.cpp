/*
 * Lays a prompt label and a clear button over a one-line text editor and keeps both in step with
 * its text. A change of text reaches textEditorTextChanged, which shows the prompt for an empty
 * field and the button for a filled one. The clear button empties the editor with notification on,
 * so a click takes the same path as typing. The button's pictures are drawn on demand and shared
 * through JUCE's image cache.
 */
#include "host/ui/SearchEditBox.h"
#include "platform/TranslationTable.h"

namespace
{
// A round grey mark with a white diagonal cross; hover lightens it and
// pressed darkens it. Drawn once per state and kept in the image cache.
juce::Image MakeSearchClearMark (juce::Colour disc, juce::Colour cross)
{
    juce::Image image (juce::Image::ARGB, 15, 15, true);
    juce::Graphics g (image);
    g.setColour (disc);
    g.fillEllipse (1.0f, 1.0f, 13.0f, 13.0f);
    g.setColour (cross);
    juce::Path mark;
    // The cross runs from 4.5 to 10.5 both ways, so its middle is 7.5, the same as the disc's (1 +
    // 13 / 2).
    mark.startNewSubPath (4.5f, 4.5f);
    mark.lineTo (10.5f, 10.5f);
    mark.startNewSubPath (10.5f, 4.5f);
    mark.lineTo (4.5f, 10.5f);
    g.strokePath (mark, juce::PathStrokeType (1.6f));
    return image;
}
}

juce::Image SearchEditBox::GetClearPicture (int state)
{
    static const juce::int64 baseKey = 0x5ea4c1ea0000LL;
    // Each state has a key of its own: the base for 0, the base plus 2 for the pressed picture. A
    // state outside 0 to 2 gets the normal drawing, under its own key.
    const auto key = baseKey + state;
    auto cached = juce::ImageCache::getFromHashCode (key);
    if (cached.isValid())
        return cached;

    juce::Image image;
    switch (state)
    {
        case 1:  image = MakeSearchClearMark (juce::Colour (0xff8c8c8c), juce::Colours::white); break;
        case 2:  image = MakeSearchClearMark (juce::Colour (0xff4a4a4a), juce::Colour (0xffd3d3d3)); break;
        default: image = MakeSearchClearMark (juce::Colour (0xff6e6e6e), juce::Colour (0xfff0f0f0)); break;
    }
    juce::ImageCache::addImageToCache (image, key);
    return image;
}

SearchEditBox::SearchEditBox()
{
    editor = std::make_unique<juce::TextEditor> ("Search Box");
    editor->setMultiLine (false);
    editor->setReadOnly (false);
    editor->setReturnKeyStartsNewLine (false);
    editor->setScrollbarsShown (true);
    editor->setCaretVisible (true);
    editor->setPopupMenuEnabled (true);
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffbcbcbc));
    editor->setText ({}, false);
    editor->setMouseCursor (juce::MouseCursor::IBeamCursor);
    editor->setWantsKeyboardFocus (true);
    editor->setSelectAllWhenFocused (true);
    addAndMakeVisible (*editor);
    editor->setBounds (0, 0, 150, 24);

    prompt = std::make_unique<juce::Label> ("Search Label", Translate ("Search..."));
    prompt->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Italic"));
    prompt->setJustificationType (juce::Justification::centredLeft);
    prompt->setEditable (false, false, false);
    prompt->setColour (juce::Label::textColourId, juce::Colour (0xff7a7a7a));
    prompt->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    prompt->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    // Clicks on the prompt go to the editor beneath, which takes the caret.
    prompt->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*prompt);
    prompt->setBounds (0, 0, 150, 24);

    clearButton = std::make_unique<juce::ImageButton> ("Stop Search");
    clearButton->setButtonText ({});
    clearButton->setTooltip ("Clear Search");
    clearButton->setImages (false, true, true,
                            GetClearPicture (0), 1.0f, juce::Colour (0x00000000),
                            GetClearPicture (1), 1.0f, juce::Colour (0x00000000),
                            GetClearPicture (2), 1.0f, juce::Colour (0x00000000),
                            0.0f);
    clearButton->addListener (this);
    addAndMakeVisible (*clearButton);
    clearButton->setBounds (130, 4, 15, 15);

    // This calls resized(), which uses all three children, so they must exist by now. It also
    // replaces the bounds given above: at 150 wide the clear button lands at x 131, 15 wide and 24
    // high.
    setSize (150, 24);
    prompt->setVisible (true);
    clearButton->setVisible (false);
    editor->addListener (this);
}

SearchEditBox::~SearchEditBox()
{
    // The added listeners belong to their owners; only their registration ends here, while the
    // editor still exists.
    editor->removeListener (this);
    for (auto* listener : addedListeners)
        editor->removeListener (listener);
    clearButton->removeListener (this);
    clearButton.reset();
    prompt.reset();
    editor.reset();
}

void SearchEditBox::AddTextListener (juce::TextEditor::Listener* listener)
{
    // The box is refused as well, since the constructor has already registered it.
    if (listener == nullptr || listener == this || addedListeners.contains (listener))
        return;
    addedListeners.add (listener);
    editor->addListener (listener);

    // The editor calls its listeners from the last added to the first: the
    // box moves itself to the end so that the prompt and the clear button
    // are already right when the owner hears the change.
    editor->removeListener (this);
    editor->addListener (this);
}

void SearchEditBox::UpdatePromptAndButton()
{
    // Runs on the editor's change notice alone: text set through GetEditor() with notification off
    // leaves the prompt and the button as they were.
    const bool empty = editor->getText().isEmpty();
    prompt->setVisible (empty);
    clearButton->setVisible (! empty);
}

void SearchEditBox::textEditorTextChanged (juce::TextEditor&)
{
    UpdatePromptAndButton();
}

void SearchEditBox::buttonClicked (juce::Button* button)
{
    // Without the notification the prompt would stay hidden and the button visible over an empty
    // field.
    if (button == clearButton.get())
        editor->setText ({}, true);
}

void SearchEditBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void SearchEditBox::resized()
{
    const int w = getWidth(), h = getHeight();
    editor->setBounds (0, 0, w, h);
    prompt->setBounds (0, 0, w, h);
    // Keeps four pixels free at the right and shrinks the button in a narrow box: a width of 10
    // leaves 6, so the button is 6 wide at x 0. Below 4 the button has no width, never a negative
    // one.
    const int inner = juce::jmax (w - 4, 0);
    const int buttonWidth = juce::jmin (inner, 15);
    clearButton->setBounds (inner - buttonWidth, 0, buttonWidth, h);
}
