#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

// The owner's side of a framed dialog: answers the frame's questions and hears
// its events. Every operation has a default, so owners override only what
// they need. All calls come on the message thread.
class SafeDialogListener
{
public:
    virtual ~SafeDialogListener() = default;

    // Largest content size allowed while resizing (width and height count).
    virtual juce::Rectangle<int> getMaximumSize()   { return { 0, 0, 32767, 32767 }; }
    // Smallest content size allowed while resizing.
    virtual juce::Rectangle<int> getMinimumSize()   { return { 0, 0, 50, 20 }; }
    virtual bool canResizeVertically()              { return true; }
    virtual bool canResizeHorizontally()            { return true; }
    // The content area the user dragged the frame to; the owner sizes the content.
    virtual void contentResized (juce::Rectangle<int> newContentArea) {}
    // The close button was pressed; true lets the dialog close.
    virtual bool closeButtonPressed (const juce::String& dialogId) { return true; }
    // A button of a message dialog shown in the frame; true lets it close.
    virtual bool dialogButtonPressed (const juce::String& dialogId, int result) { return true; }
    // The dialog is up and has taken keyboard focus.
    virtual void dialogShown() {}
};

// The translucent layer that covers the host under a modal dialog and takes
// every click meant for what lies beneath it.
class SafeBackground : public juce::Component
{
public:
    SafeBackground() = default;
    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafeBackground)
};

// A dialog frame placed inside the host's own component tree (not a desktop
// window): title bar with a close button, the owner's content below, optional
// resize margins. A modal frame sits over a SafeBackground and announces
// itself to the rack with "safedialog_showing" / "safedialog_closing".
// The owner creates, keeps (weakly) and deletes the frame; Close only takes it
// off the screen. Message thread only.
class SafeDialog : public juce::Component,
                   public juce::Button::Listener,
                   public juce::ComponentListener,
                   public juce::AsyncUpdater
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x5000000,
        titleBarColourId   = 0x5000001,
        titleTextColourId  = 0x5000002
    };

    enum DragMode
    {
        dragNone = 0,
        dragMove = 1,
        dragBottomRight = 2,
        dragLeft = 3,
        dragRight = 4,
        dragBottom = 5
    };

    SafeDialog (bool useBackground, bool trackContent, bool resizable);
    ~SafeDialog() override;

    // Opens the frame over the host found from the owner. The rectangle is in
    // the owner's coordinates: position, and the size of content + title bar.
    void Show (juce::Component* owner, juce::Component* content, const juce::String& title,
               juce::Rectangle<int> bounds, const juce::String& dialogId);
    // Opens the frame centred over the owner.
    void ShowCentred (juce::Component* owner, juce::Component* content,
                      const juce::String& title, const juce::String& dialogId);
    // Takes the frame off the screen; it stays alive and can be shown again.
    void Close();
    // Refits the background and re-centres (centred dialogs) or clamps the frame.
    void UpdateBounds (bool recentre);
    // Keeps 40 x 40 pixels of the frame (or all of it when whole) inside the host.
    void ClampToParent (bool whole);
    // The rack's broadcaster under root (the child with ID "CABINET_MGR"), or null.
    static juce::ActionBroadcaster* FindCabinetMgr (juce::Component* root);
    int GetDragMode (juce::Point<int> position);
    bool IsOpen() const;
    juce::Rectangle<int> GetContentArea() const;

    // Type test for the host main component; unset means no component is one.
    static std::function<bool (juce::Component*)>& HostComponentTest();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void handleAsyncUpdate() override;

    int titleBarHeight = 29;
    int resizeMargin = 6;
    int borderWidth = 1;
    bool useBackground;
    bool resizable;
    bool trackContent;
    juce::String title;
    juce::String dialogId;
    SafeDialogListener* listener = nullptr;
    bool centred = false;
    int dragMode = dragNone;
    juce::Point<int> dragStartPosition;
    juce::Rectangle<int> boundsAtDragStart;
    juce::Component::SafePointer<juce::Component> previousFocus;
    juce::Component::SafePointer<juce::Component> host;
    juce::Component::SafePointer<juce::Component> content;
    juce::Component::SafePointer<juce::Component> owner;

    juce::Button* GetCloseButton() const noexcept { return closeButton.get(); }
    SafeBackground* GetBackground() const noexcept { return background.get(); }

private:
    juce::Component* FindHost (juce::Component* ownerComponent) const;
    juce::Point<int> GetHostSize() const;
    static float GetOwnerScale (juce::Component* c);
    void UpdateCursor();

    std::unique_ptr<SafeBackground> background;
    std::unique_ptr<juce::ImageButton> closeButton;
    juce::Component::SafePointer<juce::Component> listenedHost, listenedContent;
    bool showingAnnounced = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SafeDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafeDialog)
};
