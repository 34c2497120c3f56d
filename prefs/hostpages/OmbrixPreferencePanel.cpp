/*
 * Fills a juce::PreferencesPanel with six pages and shows it in a dialog that is made on the first
 * Show and reused while it exists. The translated title is each page's key: the constructor
 * registers it, and createComponentForPage compares against it to build the page. Show and
 * closeButtonPressed find the pages by casting the content's children to PrefPage, to refresh them
 * or tell them of the closing.
 */
#include "prefs/hostpages/OmbrixPreferencePanel.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "platform/TranslationTable.h"
#include "prefs/AccountPrefs.h"
#include "prefs/hostpages/AudioPrefs.h"
#include "prefs/hostpages/CablePrefPage.h"
#include "prefs/hostpages/GeneralPrefs.h"
#include "prefs/hostpages/InterfacePrefs.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/hostpages/PerformancePrefs.h"
#include "prefs/hostpages/PrefsHost.h"

namespace PreferencePanelParts
{
    // A page button's icon: a rounded tile with the page's initial.
    std::unique_ptr<juce::Drawable> MakeIcon (const juce::String& pageName, juce::Colour tile)
    {
        juce::Image image (juce::Image::ARGB, 32, 32, true);
        {
            // The inner scope ends the Graphics object, and with it the drawing, before the image
            // is handed on.
            juce::Graphics g (image);
            g.setColour (tile);
            g.fillRoundedRectangle (2.0f, 2.0f, 28.0f, 28.0f, 6.0f);
            g.setColour (juce::Colour (0xff010101));
            g.setFont (juce::Font (18.0f, juce::Font::bold));
            g.drawText (pageName.substring (0, 1), 0, 0, 32, 32, juce::Justification::centred);
        }
        auto icon = std::make_unique<juce::DrawableImage>();
        icon->setImage (image);
        return icon;
    }
}

OmbrixPreferencePanel::OmbrixPreferencePanel (OmbrixObjects* record)
    : objects (record)
{
    setButtonSize (56);
    for (auto* name : { "General", "Interface", "CPU", "Audio/MIDI", "Cables", "Account" })
    {
        const auto title = Translate (name);
        auto* normal = owned.add (PreferencePanelParts::MakeIcon (title, juce::Colour (0xffa6a6a6)));
        auto* over = owned.add (PreferencePanelParts::MakeIcon (title, juce::Colour (0xffd3d3d3)));
        auto* down = owned.add (PreferencePanelParts::MakeIcon (title, juce::Colour (0xfffee600)));
        // JUCE selects the first page added, so createComponentForPage already runs here, inside
        // the constructor; objects must be set by then.
        addSettingsPage (title, normal, over, down);
    }
    setCurrentPage (Translate ("General"));
}

OmbrixPreferencePanel::~OmbrixPreferencePanel()
{
    // The dialog has this panel as its listener and was shown with it, so it must not outlive it.
    DeleteSafeDialog (dialog);
}

// The base class owns the returned page. An unknown name gives null.
juce::Component* OmbrixPreferencePanel::createComponentForPage (const juce::String& pageName)
{
    auto* host = PrefsHost::Of (objects);
    juce::Component* page = nullptr;
    auto name = pageName;

    if (pageName == Translate ("Cables"))
        page = new CablePrefPage (objects);
    else if (pageName == Translate ("CPU"))
        page = new PerformancePrefs (objects);
    else if (pageName == Translate ("General"))
        page = new GeneralPrefs (objects);
    else if (pageName == Translate ("Interface"))
        page = new InterfacePrefs (objects);
    else if (pageName == Translate ("Account"))
        page = new AccountPrefs (PrefsHost::ComponentOf (objects), objects, host != nullptr ? host->GetSoftwareUpdater() : nullptr);
    else if (pageName == Translate ("Audio/MIDI"))
    {
        if (auto* devices = host != nullptr ? host->GetAudioDeviceManager() : nullptr)
        {
            page = new AudioPrefs (*devices, objects);
        }
        else
        {
            // Without a device manager the General page stands in and takes that name, so lastPage
            // records "General" too.
            page = new GeneralPrefs (objects);
            name = Translate ("General");
        }
    }

    if (page != nullptr)
    {
        page->setName (name);
        page->setComponentID (name);
    }
    return page;
}

void OmbrixPreferencePanel::Show()
{
    setSize (500, 500);
    // The weak reference turns null if the dialog was deleted elsewhere, and a new one is then
    // made.
    if (dialog == nullptr)
    {
        auto* frame = new SafeDialog (true, false, false);
        frame->listener = this;
        dialog = frame;
    }
    dialog->ShowCentred (PrefsHost::ComponentOf (objects), this, Translate ("Settings"), "Settings");

    if (auto* content = dialog->content.getComponent())
        for (auto* child : content->getChildren())
            if (auto* page = dynamic_cast<PrefPage*> (child))
                page->RefreshFromSettings();
}

bool OmbrixPreferencePanel::closeButtonPressed (const juce::String&)
{
    auto* frame = dialog.get();
    auto* content = frame != nullptr ? frame->content.getComponent() : nullptr;
    if (content == nullptr)
        return true;

    // Pages are told first, so a setting that one writes while closing is in place before the
    // change is announced.
    for (auto* child : content->getChildren())
        if (auto* page = dynamic_cast<PrefPage*> (child))
            page->PageClosing();
    // JUCE puts the current page behind its other children, so child 0 is the page and not a
    // button.
    if (content->getNumChildComponents() > 0)
        lastPage = content->getChildComponent (0)->getName();
    OmbrixPrefs::GetInstance()->SendPrefsChanged();
    return true;
}

void OmbrixPreferencePanel::UpdateDialogBounds()
{
    if (auto* frame = dialog.get())
        frame->UpdateBounds (false);
}
