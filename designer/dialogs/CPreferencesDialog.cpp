/*
 * Runs the preferences window: a row of icon buttons above one page. A click goes through
 * buttonClicked to setCurrentPage, which has createComponentForPage build a new page and then
 * drops the old one, so pages not in view do not exist. The translated title is the key all along:
 * it names the button, marks the current page and selects what is built. CPreferencesDialog
 * supplies the four pages, their icons, drawn in code, and the modal window.
 */
#include "designer/dialogs/CPreferencesDialog.h"
#include "designer/dialogs/CPrefsPageCodeEditor.h"
#include "designer/dialogs/CPrefsPageFolders.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "web/SoftwareUpdater.h"
#include "ui/helpers/ListenerCalls.h"
#include "ui/helpers/MessageBoxes.h"

namespace PreferencesDialogParts
{
    // The pages' background colour of the designer look and feel.
    juce::Colour PageColour (juce::Component& page)
    {
        // Asking the page and not the default look and feel lets one set on a parent component
        // take effect.
        auto& lookAndFeel = page.getLookAndFeel();
        return lookAndFeel.isColourSpecified (0x420be301) ? lookAndFeel.findColour (0x420be301) : juce::Colour (0xff282828);
    }
}

//==============================================================================
CBetterPreferencesPanel::CBetterPreferencesPanel() = default;

CBetterPreferencesPanel::~CBetterPreferencesPanel()
{
    currentPage.reset();
    buttons.clear();
}

void CBetterPreferencesPanel::addSettingsPage (const juce::String& title, const juce::Drawable* normal,
                                               const juce::Drawable* over, const juce::Drawable* down)
{
    auto* button = buttons.add (new juce::DrawableButton (title, juce::DrawableButton::ImageAboveTextLabel));
    // DrawableButton keeps its own copies of the three images, so the caller's need not outlive
    // the button.
    button->setImages (normal, over, down);
    // With a shared radio group and toggling clicks, one button at a time is on, which is what
    // buttonClicked relies on.
    button->setRadioGroupId (1);
    button->addListener (this);
    button->setClickingTogglesState (true);
    button->setWantsKeyboardFocus (false);
    addAndMakeVisible (button);
    resized();
    // Opens the first page as soon as it is added. If no component could be made for it,
    // currentPage is still null and the next added page is tried: without an audio device manager,
    // CPreferencesDialog opens with the code editor page.
    if (currentPage == nullptr)
        setCurrentPage (title);
}

void CBetterPreferencesPanel::setCurrentPage (const juce::String& title)
{
    // Asking for the page already shown changes nothing, so its component and whatever was typed
    // into it stay.
    if (title == currentPageName)
        return;
    currentPageName = title;
    // The new page is made before the old one goes.
    std::unique_ptr<juce::Component> page (createComponentForPage (title));
    currentPage = std::move (page);
    // A title without a component leaves the area below the buttons empty, but still counts as the
    // current page.
    if (currentPage != nullptr)
    {
        addAndMakeVisible (*currentPage);
        currentPage->toFront (false);
        resized();
    }
    for (auto* button : buttons)
        if (button->getName() == title)
        {
            // Sent without notification, or the button would call back into buttonClicked while
            // the page is being changed.
            button->setToggleState (true, juce::dontSendNotification);
            break;
        }
}

void CBetterPreferencesPanel::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CBetterPreferencesPanel::buttonClicked (juce::Button*)
{
    // The argument is ignored because a button that is switched off by its group reports a click
    // as well. The button that is on decides, and a second call for the same change ends at the
    // title test in setCurrentPage.
    for (auto* button : buttons)
        if (button->getToggleState())
        {
            setCurrentPage (button->getName());
            return;
        }
}

void CBetterPreferencesPanel::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::AlertWindow::backgroundColourId));
    g.fillRect (0, buttonSize + 2, getWidth(), 1);
}

void CBetterPreferencesPanel::resized()
{
    // CPreferencesDialog adds its pages before it has a size, so layout waits until Show sets one.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (i * buttonWidth, 0, buttonWidth, buttonSize);
    // With a buttonSize of 48 the dividing line is at y 50 and the page starts at 53, which leaves
    // 447 of a height of 500. A panel lower than its buttons gives the page height 0, not a
    // negative one.
    if (currentPage != nullptr)
        currentPage->setBounds (0, buttonSize + 5, getWidth(), juce::jmax (0, getHeight() - buttonSize - 5));
}

void CBetterPreferencesPanel::OnModalStateFinished (int, juce::Uuid)
{
    // The last added first, over the list as it stood when the window ended:
    // a listener removed by an earlier one is not told, none is told twice,
    // and one added meanwhile hears the next close.
    CallListenersLastFirst (listeners, [] (Listener& l) { l.OnPreferencesClosed(); });
}

//==============================================================================
CPreferencesDialog::CPreferencesDialog (CGlobalsServer* services)
    : CGlobalsClient (services)
{
    // Icons are numbered from 1 as Draw expects, so number n sits at index n - 1. Odd numbers are
    // the plain pictures and even ones their highlighted twins.
    for (int i = 1; i <= 8; ++i)
    {
        auto icon = std::make_unique<juce::DrawableImage>();
        icon->setImage (PreferencesIcons::Draw (i));
        icons.add (icon.release());
    }

    // The pressed look reuses the plain icon. The first entry is also the page that opens first.
    struct { const char* key; int normal, over, down; } pages[] = {
        { "prefs:audio", 3, 4, 3 },
        { "prefs:codeEditor", 5, 6, 5 },
        { "prefs:misc", 1, 2, 1 },
        { "Account", 7, 8, 7 },
    };
    // The first call already builds a page through the virtual createComponentForPage. That works
    // because the base class is complete by now and the call reaches this class's version.
    for (auto& p : pages)
        addSettingsPage (Translate (p.key), icons[p.normal - 1], icons[p.over - 1], icons[p.down - 1]);

    buttonSize = 48;
    resized();
}

CPreferencesDialog::~CPreferencesDialog()
{
    if (auto* w = window.getComponent())
        delete w;
    // The page goes here and not in the base destructor, because the account page was handed a
    // pointer to this dialog, which is still whole at this point.
    currentPage.reset();
}

// Returns a new page that the caller owns, or null when there is none. Titles are compared in
// translated form, so they must match what the constructor gave the buttons, and no two pages may
// share a translation.
juce::Component* CPreferencesDialog::createComponentForPage (const juce::String& title)
{
    auto* services = GetGlobalsServer();
    if (title == Translate ("prefs:codeEditor"))
    {
        auto* page = new CPrefsPageCodeEditor();
        page->InitFromServer (services);
        return page;
    }
    if (title == Translate ("prefs:audio"))
    {
        // The selector cannot work without a device manager, so no page is made then.
        auto* manager = services != nullptr ? services->GetAudioDeviceManager() : nullptr;
        return manager != nullptr ? new CPrefsPageAudioDevices (*manager) : nullptr;
    }
    if (title == Translate ("prefs:misc"))
    {
        auto* page = new CPrefsPageFolders();
        page->InitFromServer (services);
        return page;
    }
    if (title == Translate ("Account"))
        return new CUserAccountPrefs (this, nullptr, services != nullptr ? services->GetSoftwareUpdater() : nullptr);
    return nullptr;
}

void CPreferencesDialog::Show (const juce::String& title, juce::Colour background)
{
    setSize (580, 500);
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = background;
    // The window shows this component without owning it, so closing the window leaves the dialog
    // object alive.
    options.content.setNonOwned (this);
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = false;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    auto* dialogWindow = options.create();
    window = dialogWindow;
    // The last argument makes the window delete itself when it is dismissed. window then turns
    // null, which keeps the destructor from deleting it again.
    dialogWindow->enterModalState (true, nullptr, true);
    AttachGuardedModalNotifier (dialogWindow, this, this, juce::Uuid::null());
}

//==============================================================================
CPrefsPageAudioDevices::CPrefsPageAudioDevices (juce::AudioDeviceManager& manager)
    : deviceManager (manager)
{
    viewport = std::make_unique<juce::Viewport> (juce::String());
    // Offers 2 to 256 inputs and outputs, with MIDI inputs but no MIDI output, channels as stereo
    // pairs and the advanced options in plain view.
    selector = std::make_unique<juce::AudioDeviceSelectorComponent> (manager, 2, 256, 2, 256, true, false, true, false);
    addAndMakeVisible (*viewport);
    // False leaves ownership with the selector member; otherwise viewport and member would both
    // delete it.
    viewport->setViewedComponent (selector.get(), false);
    deviceManager.addChangeListener (this);
}

CPrefsPageAudioDevices::~CPrefsPageAudioDevices()
{
    // The order matters: no more device messages first, then the selector is detached from the
    // viewport, and after that both can go.
    deviceManager.removeChangeListener (this);
    viewport->setViewedComponent (nullptr, false);
    selector.reset();
    viewport.reset();
}

void CPrefsPageAudioDevices::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Another device may bring other controls, so the page is laid out again.
    if (source == &deviceManager)
        resized();
}

void CPrefsPageAudioDevices::resized()
{
    viewport->setBounds (getLocalBounds());
    selector->setTopLeftPosition (0, 0);
    selector->setSize (getWidth(), getHeight());
}

void CUserAccountPrefs::paint (juce::Graphics& g)
{
    g.fillAll (PreferencesDialogParts::PageColour (*this));
}

void CPrefsPageAudioDevices::paint (juce::Graphics& g)
{
    g.fillAll (PreferencesDialogParts::PageColour (*this));
}

//==============================================================================
namespace PreferencesIcons
{
    namespace Drawing
    {
        const juce::Colour outline (0xffffd21f);

        juce::Path CogWheel()
        {
            juce::Path p;
            const float cx = 14.5f, cy = 14.5f;
            for (int i = 0; i < 8; ++i)
            {
                juce::Path tooth;
                tooth.addRoundedRectangle (cx - 2.2f, cy - 12.5f, 4.4f, 6.0f, 1.0f);
                // The tooth is drawn at the top and turned about the image's centre in steps of 45
                // degrees, so i = 2 lands at 90 degrees on the right.
                tooth.applyTransform (juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::pi / 4.0f, cx, cy));
                p.addPath (tooth);
            }
            p.addEllipse (cx - 8.5f, cy - 8.5f, 17.0f, 17.0f);
            juce::Path hole;
            hole.addEllipse (cx - 3.5f, cy - 3.5f, 7.0f, 7.0f);
            p.addPath (hole);
            // With even-odd filling an area covered twice stays empty, which turns the small inner
            // circle into a hole.
            p.setUsingNonZeroWinding (false);
            return p;
        }

        // The outline is symmetric about y 14.5 and ends at x 15, the point the sound waves in
        // Draw are centred on.
        juce::Path Loudspeaker()
        {
            juce::Path p;
            p.startNewSubPath (3.0f, 11.0f);
            p.lineTo (8.0f, 11.0f);
            p.lineTo (15.0f, 5.0f);
            p.lineTo (15.0f, 24.0f);
            p.lineTo (8.0f, 18.0f);
            p.lineTo (3.0f, 18.0f);
            p.closeSubPath();
            return p;
        }

        // Head and shoulders are separate shapes: the head ends at y 14 and the shoulders begin at
        // 15.5, which leaves a narrow gap.
        juce::Path Bust()
        {
            juce::Path p;
            p.addEllipse (9.5f, 3.0f, 10.0f, 11.0f);
            p.startNewSubPath (4.0f, 27.0f);
            p.quadraticTo (4.0f, 15.5f, 14.5f, 15.5f);
            p.quadraticTo (25.0f, 15.5f, 25.0f, 27.0f);
            p.closeSubPath();
            return p;
        }
    }

    // Draws one 29 x 29 icon on a transparent ground. Numbers outside 1 to 6 end in the default
    // case, so 7 and 8 give the bust.
    juce::Image Draw (int index)
    {
        using namespace Drawing;
        juce::Image image (juce::Image::ARGB, 29, 29, true);
        juce::Graphics g (image);
        const bool over = index % 2 == 0;
        const juce::PathStrokeType stroke (1.5f);
        // Integer division pairs the numbers: 1 and 2 give 1, 3 and 4 give 2, 5 and 6 give 3.
        // Evenness alone tells the highlighted one.
        switch ((index + 1) / 2)
        {
            case 1:
            {
                auto p = CogWheel();
                g.setColour (juce::Colour (0xff9a9a9a));
                g.fillPath (p);
                if (over)
                {
                    g.setColour (outline);
                    g.strokePath (p, stroke);
                }
                break;
            }
            case 2:
            {
                auto p = Loudspeaker();
                g.setColour (juce::Colour (0xffb8b8b8));
                g.fillPath (p);
                juce::Path waves;
                // JUCE measures arc angles in radians clockwise from the top, so 0.6 to 2.5 bows
                // to the right, away from the cone. The final true starts a new sub-path, without
                // which a line would join the two arcs.
                waves.addCentredArc (15.0f, 14.5f, 5.0f, 6.0f, 0.0f, 0.6f, 2.5f, true);
                waves.addCentredArc (15.0f, 14.5f, 9.0f, 10.0f, 0.0f, 0.6f, 2.5f, true);
                g.strokePath (waves, juce::PathStrokeType (1.6f));
                if (over)
                {
                    g.setColour (outline);
                    g.strokePath (p, stroke);
                }
                break;
            }
            case 3:
            {
                const juce::Rectangle<float> frame (2.5f, 4.5f, 24.0f, 20.0f);
                g.setColour (juce::Colour (0xff3c4650));
                g.fillRoundedRectangle (frame, 2.0f);
                g.setColour (juce::Colour (0xff6f8fa8));
                g.fillRect (frame.withHeight (4.0f));
                juce::Path tag;
                // Three open strokes: a left bracket, a right bracket and the slash between them.
                // They are stroked and not filled, so the shapes stay open.
                tag.startNewSubPath (11.0f, 12.0f); tag.lineTo (7.5f, 16.0f); tag.lineTo (11.0f, 20.0f);
                tag.startNewSubPath (18.0f, 12.0f); tag.lineTo (21.5f, 16.0f); tag.lineTo (18.0f, 20.0f);
                tag.startNewSubPath (16.0f, 11.0f); tag.lineTo (13.0f, 21.0f);
                g.setColour (juce::Colours::white);
                g.strokePath (tag, juce::PathStrokeType (1.4f));
                g.setColour (over ? outline : juce::Colour (0xff8a8a8a));
                g.drawRoundedRectangle (frame, 2.0f, over ? 1.5f : 1.0f);
                break;
            }
            default:
            {
                auto p = Bust();
                // Here the highlight replaces the fill colour, while the cog and the loudspeaker
                // keep theirs and gain an outline.
                g.setColour (over ? outline : juce::Colour (0xff3f84d6));
                g.fillPath (p);
                break;
            }
        }
        return image;
    }
}
