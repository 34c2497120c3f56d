/*
 * Provides two kinds of button row for the property panel: one built on a base that pulls its
 * label from the subclass, and one that only reports clicks. In the picture row a press leads
 * either to a right-click report or to the file chooser, whose result updates the stored path and
 * name, then the label, then the listeners. The label has two stages: UpdateButtonText works out
 * the text, and refresh puts it on the button. Listeners get copies of the tag and path, so what
 * they receive does not depend on the row's own members.
 */
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "platform/PlatformFolders.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/FileNameHelpers.h"

//==============================================================================
CButtonPropertyComponent::CButtonPropertyComponent (const juce::String& name)
    : CPropertyComponentBase (name, 25)
{
    addAndMakeVisible (button);
    // The click must come on the press: the picture row's handler asks whether the right button is
    // down, which would no longer hold after the release.
    button.setTriggeredOnMouseDown (true);
    button.onClick = [this] { buttonClicked(); };
}

void CButtonPropertyComponent::refresh()
{
    button.setButtonText (getButtonText());
}

//==============================================================================
CImageFileChooserButtonPropertyComponent::CImageFileChooserButtonPropertyComponent (
    juce::Value& valueToControl, const juce::String& name, const juce::String& path, const juce::String& nameOfFile,
    const juce::String& title, const juce::Uuid& tagIn, const juce::String& tooltip)
    : CButtonPropertyComponent (name), filePath (path), fileName (nameOfFile), dialogTitle (title), tag (tagIn)
{
    value.referTo (valueToControl);
    tooltipText = tooltip;
    // Only buttonText is set here; the button itself shows it once refresh has run.
    UpdateButtonText();
    initialFolder = PlatformFolders::GetPicturesFolder();
}

void CImageFileChooserButtonPropertyComponent::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CImageFileChooserButtonPropertyComponent::SetInitialFolder (const juce::String& folder)
{
    // The absolute-path test comes first because juce::File expects a full path and asserts on a
    // relative one in debug builds.
    if (juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
        initialFolder = juce::File (folder);
}

void CImageFileChooserButtonPropertyComponent::UpdateButtonText()
{
    // A given file name wins without a look at the disk.
    if (fileName.isNotEmpty())
    {
        buttonText = fileName;
        return;
    }

    // Yields the text after the last separator: "/pics/bg.png" gives "bg.png", and a path ending
    // in a separator gives an empty text, which falls through to the prompt.
    const auto lastPart = filePath.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    if (IsExistingFilePath (filePath) && lastPart.isNotEmpty())
        buttonText = lastPart;
    else
        buttonText = Translate ("button.selectBGImageFile");
}

void CImageFileChooserButtonPropertyComponent::buttonClicked()
{
    if (juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isRightButtonDown())
    {
        const auto id = tag;
        TellListenersLastFirst (listeners, [&id] (Listener& l) { l.OnImageFileButtonRightClicked (id); });
        return;
    }

    const auto chosen = CDesignerPrompts::Get().ChooseFileToOpen (dialogTitle, initialFolder,
                                                                 "*.jpg;*.jpeg;*.png;*.svg;*.gif");
    // An empty result, or a name with no file behind it, leaves path, label and listeners
    // untouched.
    if (chosen.getFullPathName().isEmpty() || ! chosen.existsAsFile())
        return;

    // Path, name and label are all updated before the listeners are told, so one that asks the row
    // for its path gets the new one.
    filePath = chosen.getFullPathName();
    fileName = chosen.getFileName();
    UpdateButtonText();
    refresh();
    const auto path = filePath;
    const auto id = tag;
    TellListenersLastFirst (listeners, [&path, &id] (Listener& l) { l.OnImageFileChosen (path, id); });
}

//==============================================================================
CNotifierButtonPropertyComponent::CNotifierButtonPropertyComponent (const juce::String& name,
                                                                    const juce::String& buttonText,
                                                                    const juce::Uuid& tagIn, const juce::String& tooltip)
    : CPropertyComponentBase (name, 25), tag (tagIn)
{
    addAndMakeVisible (button);
    button.setButtonText (buttonText);
    button.setTriggeredOnMouseDown (false);
    button.addListener (this);
    tooltipText = tooltip;
}

CNotifierButtonPropertyComponent::~CNotifierButtonPropertyComponent()
{
    button.removeListener (this);
}

void CNotifierButtonPropertyComponent::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CNotifierButtonPropertyComponent::buttonClicked (juce::Button*)
{
    // Takes the keyboard focus away first, so a text field still being edited hears that it lost
    // focus before the listeners act on the click.
    juce::Component::unfocusAllComponents();

    const auto id = tag;
    // After a false result no member may be touched, so the button's state is reset only when the
    // call reports true.
    if (! TellListenersLastFirst (listeners, [this, &id] (Listener& l) { l.OnNotifierButtonClicked (this, id); }))
        return;

    button.setState (juce::Button::buttonNormal);
    button.repaint();
}
