#pragma once

#include "platform/JuceIncludes.h"
#include "services/CGlobalsClient.h"
#include "ui/helpers/CModalKnowAbouter.h"
#include "prefs/AccountPrefs.h"

class CGlobalsServer;

// A row of page buttons above the page shown. A page is made when its button
// is chosen and deleted when another is; the panel keeps no values of its
// own. When its modal window ends, every listener hears it once, the last
// added first. Message thread only.
class CBetterPreferencesPanel : public juce::Component,
                                public juce::Button::Listener,
                                public CModalKnowAbouter::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnPreferencesClosed() {}
    };

    CBetterPreferencesPanel();
    ~CBetterPreferencesPanel() override;

    // A page button (the images are copied); the first page added is shown.
    void addSettingsPage (const juce::String& title, const juce::Drawable* normal, const juce::Drawable* over,
                          const juce::Drawable* down);
    void setCurrentPage (const juce::String& title);
    // Null and a listener already present are ignored.
    void addListener (Listener* listener);
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    // A new page for the title, owned by the panel from then on; null for none.
    virtual juce::Component* createComponentForPage (const juce::String& title) = 0;

    juce::Component* GetCurrentPage() const noexcept { return currentPage.get(); }
    const juce::String& GetCurrentPageName() const noexcept { return currentPageName; }
    juce::DrawableButton* GetButton (int index) const noexcept { return buttons[index]; }
    int GetNumButtons() const noexcept { return buttons.size(); }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void OnModalStateFinished (int result, juce::Uuid dialogId) override;

protected:
    juce::String currentPageName;
    std::unique_ptr<juce::Component> currentPage;
    juce::OwnedArray<juce::DrawableButton> buttons;
    int buttonSize = 70;
    int buttonWidth = 100;
    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CBetterPreferencesPanel)
};

//==============================================================================
// The designer's preferences: audio device, code editor, miscellaneous and
// account pages. Every page writes each change at once through the services.
class CPreferencesDialog : public CBetterPreferencesPanel,
                           public CGlobalsClient
{
public:
    // The services may be null: then the pages load nothing, the audio page
    // cannot be made and the account page has no updater.
    explicit CPreferencesDialog (CGlobalsServer* services);
    ~CPreferencesDialog() override;

    juce::Component* createComponentForPage (const juce::String& title) override;

    // Opens the modal window (content 580 x 500, not resizable, Escape does
    // not close it) and returns at once.
    void Show (const juce::String& title, juce::Colour background);

    juce::DialogWindow* GetWindow() const noexcept { return window.getComponent(); }

private:
    juce::OwnedArray<juce::Drawable> icons;
    juce::Component::SafePointer<juce::DialogWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPreferencesDialog)
};

//==============================================================================
// The account page as the designer's preferences show it: in the designer's
// page colour.
class CUserAccountPrefs : public AccountPrefs
{
public:
    using AccountPrefs::AccountPrefs;
    void paint (juce::Graphics&) override;
};

//==============================================================================
// The audio page: the framework's device selector for the designer's device
// manager. Every choice goes straight into the manager.
class CPrefsPageAudioDevices : public juce::Component,
                               public juce::ChangeListener
{
public:
    explicit CPrefsPageAudioDevices (juce::AudioDeviceManager& manager);
    ~CPrefsPageAudioDevices() override;

    juce::AudioDeviceSelectorComponent& GetSelector() noexcept { return *selector; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::AudioDeviceSelectorComponent> selector;
    std::unique_ptr<juce::Viewport> viewport;
    juce::AudioDeviceManager& deviceManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPrefsPageAudioDevices)
};

// The eight page pictures (29 x 29), drawn here: cog wheel, loudspeaker, code
// window and bust, each plain and with its yellow mouse-over look.
namespace PreferencesIcons
{
    juce::Image Draw (int index);   // 1 .. 8
}
