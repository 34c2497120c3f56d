#include "ui/widgets/CFancyDropdownSearchControl.h"
#include "ui/helpers/ListenerCalls.h"

namespace
{
const juce::String searchPrefix ("SearchTextChanged:");

juce::Image ClearImage (int state)
{
    const juce::int64 key = 0xc1ea5000LL + state;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isValid())
        return image;

    image = juce::Image (juce::Image::ARGB, 15, 15, true);
    {
        juce::Graphics g (image);
        g.setColour (state == 0 ? juce::Colour (0xff909090) : state == 1 ? juce::Colour (0xff606060) : juce::Colour (0xff303030));
        g.fillEllipse (0.5f, 0.5f, 14.0f, 14.0f);
        g.setColour (juce::Colours::white);
        g.drawLine (4.5f, 4.5f, 10.5f, 10.5f, 1.6f);
        g.drawLine (10.5f, 4.5f, 4.5f, 10.5f, 1.6f);
    }
    juce::ImageCache::addImageToCache (image, key);
    return image;
}
}

CFancyDropdownSearchControl::CFancyDropdownSearchControl()
    : juce::Component ("dropdown search control")
{
    editor.setTextToShowWhenEmpty ({}, juce::Colours::transparentBlack);
    clearButton.setImages (true, false, true,
                           ClearImage (0), 1.0f, juce::Colours::transparentBlack,
                           ClearImage (1), 1.0f, juce::Colours::transparentBlack,
                           ClearImage (2), 1.0f, juce::Colours::transparentBlack, 0.0f);
    editor.addListener (this);
    clearButton.addListener (this);
    addAndMakeVisible (editor);
    addAndMakeVisible (clearButton);
    UpdateClearButton();
}

CFancyDropdownSearchControl::~CFancyDropdownSearchControl()
{
    editor.removeActionListener (this);
    quickButtons.clear();
}

void CFancyDropdownSearchControl::AddEntry (const juce::String& text, const juce::Uuid& id, bool flag, const juce::String& extra)
{
    entries.add ({ text, id, flag, extra });
    const int height = juce::jlimit (15, 22, clearButton.getHeight());
    const int x = quickButtons.isEmpty() ? juce::jmin (getWidth(), 258) + 4 : quickButtons.getLast()->getRight() + 16;

    auto* b = quickButtons.add (new juce::TextButton (text, {}));
    addAndMakeVisible (b);
    b->setSize (150, height);
    b->setTopLeftPosition (x, juce::jmax (0, (24 - height) / 2));
    b->addListener (this);
}

void CFancyDropdownSearchControl::UpdateClearButton()
{
    clearButton.setVisible (searchText.isNotEmpty());
}

bool CFancyDropdownSearchControl::ContainsScreenPoint (juce::Point<int> p) const
{
    auto area = getScreenBounds();
    return p.x >= area.getX() && p.x <= area.getRight() && p.y >= area.getY() && p.y <= area.getBottom();
}

bool CFancyDropdownSearchControl::ReadSearchMessage (const juce::String& message, juce::String& searchText)
{
    if (! message.startsWith (searchPrefix))
        return false;
    searchText = message.fromFirstOccurrenceOf (searchPrefix, false, false);
    return true;
}

void CFancyDropdownSearchControl::PrepareForShow()
{
    setVisible (true);
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        editor.setColour (id, juce::Colours::transparentBlack);
    editor.addActionListener (this);
    if (editor.isShowing())
        editor.grabKeyboardFocus();
}

void CFancyDropdownSearchControl::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (backgroundColour));
    const int boxWidth = juce::jmin (w - 8, 250);
    g.setColour (juce::Colour (0xf5f5fff5));
    g.fillRect (2, 2, boxWidth, h - 4);
    g.setColour (juce::Colour (0xff5f5f5f));
    g.drawRect (2, 2, boxWidth, h - 4, 1);

    if (searchText.isEmpty())
    {
        g.setColour (juce::Colour (0xff808080));
        // Italic by slanting the plain face: an italic face of the default
        // family is not installed everywhere, and a missing one draws nothing.
        g.setFont (juce::Font ((float) (h - 8)));
        juce::Graphics::ScopedSaveState save (g);
        g.addTransform (juce::AffineTransform::shear (-0.2f, 0.0f).translated (0.2f * (float) (h - 4), 0.0f));
        g.drawText (placeholder, 8, 4, boxWidth - 12, h - 8, juce::Justification::centredLeft, true);
    }
}

void CFancyDropdownSearchControl::resized()
{
    const int w = getWidth(), h = getHeight();
    const int boxWidth = juce::jmin (w - 8, 250);
    const int cw = clearButton.getWidth(), ch = clearButton.getHeight();
    const int offset = (h - ch - 4) / 2;
    clearButton.setTopLeftPosition (boxWidth - cw - 4, offset < 1 ? 2 : offset + 2);

    const int ex = juce::jmin (boxWidth - cw - 10, 2);
    editor.setBounds (ex, 2, (boxWidth - cw) - ex - 10, h - 4);

    int x = clearButton.getRight() + 16;
    for (auto* b : quickButtons)
    {
        b->setBounds (x, 2, b->getWidth(), h - 4);
        x = b->getRight() + 16;
    }
}

void CFancyDropdownSearchControl::textEditorTextChanged (juce::TextEditor&)
{
    searchText = editor.getText();
    UpdateClearButton();
    sendActionMessage (searchPrefix + editor.getText());
    repaint();
}

void CFancyDropdownSearchControl::buttonClicked (juce::Button* b)
{
    if (b == &clearButton)
    {
        searchText = {};
        editor.setText ({}, false);
        UpdateClearButton();
        sendActionMessage (searchPrefix);
        repaint();
        return;
    }

    for (auto& entry : entries)
    {
        if (entry.text == b->getButtonText())
        {
            auto copy = entry;
            CallListenersLastFirst (listeners, [&] (auto& l) { l.OnSearchEntryChosen (copy); });
            return;
        }
    }
}

void CFancyDropdownSearchControl::actionListenerCallback (const juce::String& message)
{
    juce::String text;
    if (! ReadSearchMessage (message, text))
        return;
    auto previous = searchText;
    searchText = text;
    UpdateClearButton();
    if (text != previous)
        sendActionMessage (message);
    repaint();
}
