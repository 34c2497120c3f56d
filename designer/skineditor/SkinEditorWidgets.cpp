/*
 * Draws the skin editor's toolbar buttons and property rows and carries what the author does in
 * them to the editor. A toolbar button paints pictures generated once as SVG text and reports a
 * click through a change message, which the factory wires to the editor. Colour and image rows
 * refer to the value they are given and register the editor as a listener on it, so a pick reaches
 * the editor by writing the value. The section row calls the editor directly with its tree node
 * instead. The editor pointer is held raw and not owned, so it has to stay valid for as long as a
 * row or button uses it.
 */
#include "designer/skineditor/SkinEditorWidgets.h"
#include "platform/PictureTrial.h"

#include "designer/controls/CDesignerPrompts.h"
#include "designer/skineditor/SkinEditor.h"
#include "platform/DebuggerOutput.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/MessageBoxes.h"

#include <array>
#include <string>

namespace
{
    // The ids 3 to 5 are also built into the picture table below and the factory's two lists, so a
    // new toolbar item has to be added there as well as here and in LabelOf. This caption is drawn
    // into the picture as it stands, while the text from LabelOf is translated and becomes the
    // tooltip.
    const char* CaptionOf (int itemId)
    {
        switch (itemId)
        {
            case 3: return "NEW SKIN";
            case 4: return "OPEN SKIN";
            case 5: return "SAVE SKIN";
            default: return nullptr;
        }
    }

    const char* LabelOf (int itemId)
    {
        switch (itemId)
        {
            case 3: return "New Skin";
            case 4: return "Open Skin";
            case 5: return "Save Skin";
            default: return nullptr;
        }
    }
}

//==============================================================================
juce::String SkinToolbarButton::PictureSvg (int itemId, int state)
{
    // The caption goes into the markup unescaped, so one holding an ampersand or an angle bracket
    // would make the SVG malformed.
    const auto* caption = CaptionOf (itemId);
    if (caption == nullptr || state < 0 || state > 2)
        return {};

    // Serves states 0 and 2. State 1 ignores it and draws its own grey bar one unit inside a
    // yellow outline.
    const juce::String bar = state == 2 ? "#fee600" : "#79797a";
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"37\" viewBox=\"0 0 100 37\">"
        << "<rect x=\"0\" y=\"0\" width=\"100\" height=\"37\" fill=\"#282827\"/>";
    if (state == 1)
        svg << "<rect x=\"4.5\" y=\"9\" width=\"91\" height=\"19\" rx=\"9\" ry=\"9\" fill=\"none\" stroke=\"#fee600\" stroke-width=\"2\"/>"
            << "<rect x=\"5.5\" y=\"10\" width=\"89\" height=\"17\" rx=\"8\" ry=\"8\" fill=\"#79797a\"/>";
    else
        svg << "<rect x=\"4.5\" y=\"9\" width=\"91\" height=\"19\" rx=\"9\" ry=\"9\" fill=\"" << bar << "\"/>";
    // Capitals 8.6 units high, from y 14.14 to 22.73, centred on the bar.
    svg << "<text x=\"50\" y=\"22.73\" font-family=\"sans-serif\" font-weight=\"bold\" font-size=\"12\""
        << " text-anchor=\"middle\" fill=\"#000000\">" << caption << "</text></svg>";
    return svg;
}

namespace
{
    // The drawable cache knows SVG bytes by their address, so the pictures'
    // texts stay in one place for the life of the process.
    const std::string& StoredPicture (int itemId, int state)
    {
        // Built once, on the first call. The slot is (item - 3) * 3 + state: item 4 in state 1
        // lands in slot 4, item 5 in state 2 in slot 8, the last one.
        static const auto pictures = []
        {
            std::array<std::string, 9> texts;
            for (int item = 3; item <= 5; ++item)
                for (int s = 0; s < 3; ++s)
                {
                    auto& text = texts[(size_t) ((item - 3) * 3 + s)];
                    text = SkinToolbarButton::PictureSvg (item, s).toStdString();
                    // The program's own drawing: it is never tried apart.
                    PictureTrial::KnowOwnContent (text.data(), text.size());
                }
            return texts;
        }();
        // The result is a reference, so the empty answer needs static storage too. The range check
        // has to come before the indexing: id 2 in state 0 would give slot -3.
        static const std::string none;
        if (itemId < 3 || itemId > 5 || state < 0 || state > 2)
            return none;
        return pictures[(size_t) ((itemId - 3) * 3 + state)];
    }
}

SkinToolbarButton::SkinToolbarButton (int itemId, const juce::String& buttonLabel)
    : juce::ToolbarItemComponent (itemId, buttonLabel, true),
      images (this, {}),
      label (buttonLabel)
{
    // Fills states 0 to 2 and leaves state 3, the disabled one, without a picture. For an id
    // outside 3 to 5 the texts are empty and nothing is set.
    for (int state = 0; state < 3; ++state)
    {
        const auto& svg = StoredPicture (itemId, state);
        if (! svg.empty())
            images.SetImageData (svg.data(), (int) svg.size(), state);
    }
    setTooltip (label);
}

SkinToolbarButton::~SkinToolbarButton() = default;

bool SkinToolbarButton::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    // False tells the toolbar that the item does not fit a vertical layout.
    if (isVertical)
        return false;
    const auto& entry = images.GetEntry (0, true);
    // The fallback width, used when the normal state has neither a valid image nor a drawable.
    int width = 80;
    if (entry.present)
    {
        if (entry.image != nullptr && entry.image->isValid())
            width = entry.image->getWidth();
        else if (auto* drawable = entry.drawable != nullptr ? entry.drawable : entry.sharedDrawable)
            width = juce::roundToInt (drawable->getDrawableBounds().getWidth());
    }
    // Equal preferred, minimum and maximum sizes keep the toolbar from stretching or squeezing the
    // picture.
    preferredSize = minSize = maxSize = width;
    return true;
}

int SkinToolbarButton::StateFor (bool isMouseOver, bool isMouseDown) const
{
    // The order decides: disabled wins over pushed, and pushed over hover, so a button held down
    // under the mouse gives 2, not 1.
    if (! isEnabled())
        return 3;
    if (isMouseDown)
        return 2;
    return isMouseOver ? 1 : 0;
}

void SkinToolbarButton::paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown)
{
    const int state = StateFor (isMouseOver, isMouseDown);
    // The disabled state holds no picture and stays empty.
    if (! images.GetEntry (state, true).present)
        return;
    images.Draw (g, state, false, 0.0f, juce::Rectangle<int> (0, 0, width, height));
}

void SkinToolbarButton::contentAreaChanged (const juce::Rectangle<int>& newBounds)
{
    // The base class demands this override. Nothing is stored, because paintButtonArea is handed
    // its size with each call.
    WriteDebuggerOutput ("CustomToolbarButton contentAreaChanged -> " + juce::String (newBounds.getX()) + " "
                         + juce::String (newBounds.getY()) + " " + juce::String (newBounds.getWidth()) + " "
                         + juce::String (newBounds.getHeight()));
}

void SkinToolbarButton::mouseDown (const juce::MouseEvent& e)
{
    // The base call gives the button its pushed look; mouseUp does not call the base and so has to
    // end that look itself.
    juce::ToolbarItemComponent::mouseDown (e);
}

void SkinToolbarButton::mouseUp (const juce::MouseEvent& e)
{
    // The change message is the button's only notification: the framework's
    // click handling is left out, and its pushed look ends here.
    setState (isMouseOver (true) ? juce::Button::buttonOver : juce::Button::buttonNormal);
    // On a release the modifiers still name the button that was let go, so this test drops right
    // and middle clicks.
    if (! e.mods.isLeftButtonDown())
        return;
    // A release outside cancels the click. The far edges do not count as inside: in a button 100
    // wide, x = 99 is a hit and x = 100 is not.
    const auto p = e.getPosition();
    if (p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight())
        sendChangeMessage();
}

//==============================================================================
void SkinEditorToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    ids.addArray ({ 3, 4, 5 });
}

void SkinEditorToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    ids.addArray ({ 3, 4, 5 });
}

juce::ToolbarItemComponent* SkinEditorToolbarItemFactory::createItem (int itemId)
{
    const auto* label = LabelOf (itemId);
    if (label == nullptr)
        return nullptr;
    // The toolbar takes ownership of the returned button. The change message is posted, so the
    // editor hears of the click after mouseUp has returned.
    auto* button = new SkinToolbarButton (itemId, Translate (label));
    if (skinEditor != nullptr)
        button->addChangeListener (skinEditor);
    return button;
}

//==============================================================================
juce::String SkinColorButtonProp::ColourText (juce::uint32 argb)
{
    // The unsigned colour is widened before the conversion, so a high alpha is not taken for a
    // sign. 0xff102030 gives "ff102030" and 0x000000ff gives "ff".
    return juce::String::toHexString ((juce::int64) argb);
}

SkinColorButtonProp::SkinColorButtonProp (const juce::Value& source, const juce::String& propertyName, SkinEditor* editor)
    : juce::ButtonPropertyComponent (propertyName, false),
      skinEditor (editor),
      selector (juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop
                | juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace, 4, 4)
{
    value.referTo (source);
    // Reverses ColourText. Text without hex digits reads as 0, transparent black.
    currentColour = (juce::uint32) value.toString().getHexValue32();
    selector.setSize (300, 300);
    // The selector takes the starting colour silently and before the row listens to it, so
    // building a row does not write to the value.
    selector.setCurrentColour (juce::Colour (currentColour), juce::dontSendNotification);
    selector.addChangeListener (this);
    if (skinEditor != nullptr)
        value.addListener (skinEditor);
    refresh();
}

SkinColorButtonProp::~SkinColorButtonProp()
{
    // The selector lives here: its window must not outlive the row.
    if (auto* window = dialogWindow.getComponent())
    {
        // The content is detached before the window is deleted, because the selector is a member
        // of this row and is not the window's to destroy.
        window->setContentNonOwned (nullptr, false);
        delete window;
    }
    selector.removeChangeListener (this);
    if (skinEditor != nullptr)
        value.removeListener (skinEditor);
}

juce::String SkinColorButtonProp::getButtonText() const
{
    return ColourText (currentColour);
}

void SkinColorButtonProp::buttonClicked()
{
    // The safe pointer falls back to null when the window is deleted elsewhere, so the destructor
    // does not delete it twice.
    dialogWindow = LaunchModalDialog ("Choose color", &selector, nullptr, nullptr, juce::Uuid());
}

void SkinColorButtonProp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &selector)
        return;
    currentColour = selector.getCurrentColour().getARGB();
    // Writing the value is also what notifies the editor, which the constructor made a listener of
    // it.
    value.setValue (ColourText (currentColour));
    refresh();
}

//==============================================================================
SkinImageButtonProp::SkinImageButtonProp (const juce::Value& source, const juce::String& propertyName, SkinEditor* editor)
    : juce::ButtonPropertyComponent (propertyName, false),
      skinEditor (editor)
{
    value.referTo (source);
    if (skinEditor != nullptr)
        value.addListener (skinEditor);
    // A juce::File must be built from an absolute path, so other text, such as a placeholder,
    // leaves the row without a file.
    currentFile = juce::File::isAbsolutePath (value.toString()) ? juce::File (value.toString()) : juce::File();
    // With the nested flag set, the row also receives the mouse events of its inner button, which
    // mouseDown relies on.
    addMouseListener (this, true);
    refresh();
}

SkinImageButtonProp::~SkinImageButtonProp()
{
    removeMouseListener (this);
    if (skinEditor != nullptr)
        value.removeListener (skinEditor);
}

juce::String SkinImageButtonProp::getButtonText() const
{
    // The disk is asked again on each call, so a file deleted since it was chosen shows as
    // "Edit..." at the next refresh.
    const auto path = currentFile.getFullPathName();
    if (path.isEmpty() || ! currentFile.existsAsFile())
        return "Edit...";
    return currentFile.getFileName();
}

juce::Rectangle<int> SkinImageButtonProp::GetMenuTargetArea() const
{
    // Screen coordinates. A row at x 100 and 201 wide gives x 201 and width 100; the odd pixel
    // stays with the left half.
    const auto area = getScreenBounds();
    return { area.getX() + area.getWidth() - area.getWidth() / 2, area.getY(), area.getWidth() / 2, area.getHeight() };
}

void SkinImageButtonProp::mouseDown (const juce::MouseEvent& e)
{
    // The press arrives before the button reports its click on release, so buttonClicked can read
    // the flag. Its own signature does not tell which mouse button was used.
    rightClick = e.mods.isRightButtonDown();
}

void SkinImageButtonProp::buttonClicked()
{
    auto* server = skinEditor != nullptr ? skinEditor->globalsServer : nullptr;
    if (! rightClick)
    {
        // Without a server or an absolute remembered folder, the chooser gets an empty start file.
        const juce::File start (server != nullptr && juce::File::isAbsolutePath (server->GetLastImagesFolder())
                                    ? server->GetLastImagesFolder() : juce::String());
        const auto chosen = CDesignerPrompts::Get().ChooseFileToOpen (Translate ("module bg file-open dlg title"), start,
                                                                      "*.jpg;*.jpeg;*.png;*.svg;*.gif");
        // A cancelled chooser, or a name with no file behind it, leaves the value and the
        // remembered folder as they were.
        if (chosen.getFullPathName().isEmpty() || ! chosen.existsAsFile())
            return;
        currentFile = chosen;
        value.setValue (chosen.getFullPathName());
        if (server != nullptr)
            server->SetLastImagesFolder (chosen.getParentDirectory().getFullPathName());
        refresh();
        return;
    }

    // A right click on a row without an existing file does nothing.
    if (currentFile.existsAsFile())
    {
        juce::PopupMenu menu;
        menu.addItem (1, "Clear", true);
        // The menu stands beside the right half of the row.
        juce::Component anchor;
        // The target area is in screen coordinates and the anchor is a child of the row, so it is
        // converted first. The anchor is added without being made visible and leaves the row as
        // soon as the menu returns.
        const auto local = getLocalArea (nullptr, GetMenuTargetArea());
        anchor.setBounds (local);
        addChildComponent (anchor);
        const int chosen = CDesignerPrompts::Get().ShowMenu (menu, &anchor);
        removeChildComponent (&anchor);
        if (chosen == 1)
        {
            currentFile = juce::File();
            // An empty var, not an empty path, marks the image as cleared.
            value.setValue (juce::var());
        }
        refresh();
    }
}

//==============================================================================
SkinSectionAdderButtonProp::SkinSectionAdderButtonProp (const juce::ValueTree& sectionTree, const juce::String& displayName,
                                                        SkinEditor* editor)
    : juce::PropertyComponent (displayName, 25), section (sectionTree), skinEditor (editor)
{
    addAndMakeVisible (plusButton);
    addAndMakeVisible (minusButton);
    plusButton.addListener (this);
    minusButton.addListener (this);
}

SkinSectionAdderButtonProp::~SkinSectionAdderButtonProp()
{
    plusButton.removeListener (this);
    minusButton.removeListener (this);
}

void SkinSectionAdderButtonProp::resized()
{
    const int w = getWidth(), h = getHeight();
    // The buttons share the right half, and the minus button takes what rounding leaves over. At
    // width 103 the half is 51: plus covers 52 to 77, minus 77 to 103.
    const int half = juce::jmin (w, w / 2);
    const int quarter = juce::jmin (half, half / 2);
    plusButton.setBounds (w - half, 0, quarter, h);
    minusButton.setBounds (w - half + quarter, 0, half - quarter, h);
}

void SkinSectionAdderButtonProp::buttonClicked (juce::Button* button)
{
    if (skinEditor == nullptr)
        return;
    // The section may be gone from the panel's next rebuild; hold a copy.
    auto node = section;
    if (button == &plusButton)
        skinEditor->AddSection (node);
    else
        skinEditor->RemoveSection (node);
}
