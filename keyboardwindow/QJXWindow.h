/*
 * Gathers a rack panel, its child controls and the listeners for those controls into one object.
 * Input arrives through the JUCE callbacks, while the public methods let the rack and other
 * callers make the same kinds of change directly. Both routes share the octave, velocity, bend,
 * modulation and sustain fields. The dialog has its own lifetime, so it is reached through a weak
 * reference.
 */
#pragma once

#include "runtime/rack/QJX.h"
#include "host/ui/SafeDialog.h"
#include "keyboardwindow/QJXLook.h"

class OmbrixObjects;
class OmbrixKeyboard;
class OM_MidiMessageListener;
class ColorComponent;

// The test client's QWERTY keyboard window: a small non-modal window in a
// framed dialog over the rack, with a scrollable piano that the computer
// keyboard and the mouse play, and controls for velocity, pitch bend,
// modulation, sustain, octave and key-range step. Every note and controller
// message goes to one note target. Message thread only.
class QJXWindow : public QJX,
                  public juce::Component,
                  public SafeDialogListener,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::ComponentListener,
                  public juce::ActionListener,
                  public juce::KeyListener,
                  public juce::ScrollBar::Listener,
                  public juce::Timer,
                  public juce::AsyncUpdater
{
public:
    explicit QJXWindow (OmbrixObjects& record);
    // Defined out of line because several unique_ptr members hold types that are only
    // forward-declared here, and deleting them needs the full definitions.
    ~QJXWindow() override;

    // The rack's interface.
    void Show() override;
    void Hide() override;
    void SetNoteTarget (juce::Component* target) override;
    // Differs only in case from the inherited juce::Component::isShowing, so a misspelt call still
    // compiles but asks a different question.
    bool IsShowing() const override;
    void SetSustain (bool on) override;
    void SaveState (juce::PropertiesFile& settings) override;

    void SetNoteListener (OM_MidiMessageListener* target);
    bool IsSustainOn() const;
    void ShowControls (bool show);
    void Reset();
    void ChangeOctave (int delta);
    void StepKeyMapping (int delta);
    void SetKeyMapping (int startOffset);
    void ScrollToMappedKeys();
    void SendPitchBend (float value);
    void SetPitchBend (float value, bool immediate);
    void SendModulation (float value);
    void LayoutKeyboard();

    // Component
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // SafeDialogListener
    juce::Rectangle<int> getMaximumSize() override;
    juce::Rectangle<int> getMinimumSize() override;
    bool canResizeVertically() override { return false; }
    void contentResized (juce::Rectangle<int> newContentArea) override;
    bool closeButtonPressed (const juce::String& dialogId) override;
    void dialogShown() override;
    // Listeners
    void buttonClicked (juce::Button*) override;
    // Slider::setValue notifies listeners unless told otherwise, so code that mirrors a value into
    // a slider can re-enter here.
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    // The string does not identify its sender, so messages from different broadcasters can be told
    // apart only by their text.
    void actionListenerCallback (const juce::String& message) override;
    // Returning true consumes the key; false lets JUCE offer it to other handlers.
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    // JUCE does not say which key changed, so finding out means comparing current key states with
    // remembered ones.
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
    // The class inherits a single Timer, so all timed work shares one interval and starting it
    // again replaces the previous interval.
    void timerCallback() override;
    // Several triggers before delivery collapse into one call, so work done here must rely on
    // current state, not on a count of requests.
    void handleAsyncUpdate() override;

    // Read by tests and by the label strip.
    OmbrixKeyboard& GetKeyboard() noexcept { return *keyboard; }
    juce::Viewport& GetViewport() noexcept { return *keyboardViewport; }
    // Null once the dialog has been deleted, so check the result on every use.
    SafeDialog* GetDialog() const noexcept { return dialog.get(); }
    int GetOctave() const noexcept { return octave; }
    int GetVelocity() const noexcept { return velocity; }
    int GetLowestMappedOffset() const;
    float GetBendCurrent() const noexcept { return bendCurrent; }
    float GetBendTarget() const noexcept { return bendTarget; }
    float GetModValue() const noexcept { return modValue; }
    bool IsSustainLocked() const noexcept { return sustainLocked; }
    bool IsHiddenForOverlay() const noexcept { return hiddenForOverlay; }
    int GetOverlayCount() const noexcept { return overlayCount; }
    juce::Rectangle<int> GetRememberedBounds() const noexcept { return rememberedBounds; }

    // Component listeners hear moves made by code as well as by the user; this flag lets a caller
    // mark a move as not one to track.
    bool boundsTrackingSuspended = false;

private:
    juce::Component* GetCabinetManager() const;
    juce::ActionBroadcaster* GetCabinetBroadcaster() const;
    void StartListening();
    void TakeKeyboardFocusOnceKeysAreUp (int triesLeft);
    // JUCE broadcasters keep plain listener pointers, so registrations must be gone before this
    // window is destroyed.
    void StopListening();
    void UpdateScrollBar();
    void SetViewX (int x);
    void SetSustainPictures (bool on);
    void SetPictures (juce::ImageButton& button, int picture, float threshold, bool proportional);

    // Not owned: the record must outlive the window's use of it.
    OmbrixObjects* objects = nullptr;
    std::unique_ptr<ColorComponent> controlsPanel, panelDivider;
    std::unique_ptr<juce::ImageComponent> controlsImage, leftCap, rightCap;
    std::unique_ptr<juce::ImageButton> tabButtonExpand, tabButtonClose;
    std::unique_ptr<ColorComponent> collapsedStrip, keyboardFrame;
    std::unique_ptr<juce::Viewport> keyboardViewport;
    std::unique_ptr<juce::ScrollBar> scrollBar;
    std::unique_ptr<SpecialQJXFrame> keyboardHolder;
    std::unique_ptr<OmbrixKeyboard> keyboard;
    std::unique_ptr<YellowSlider> velocitySlider;
    std::unique_ptr<juce::Label> velocityLabel, velocityAmountLabel;
    std::unique_ptr<YellowSlider> bendSlider;
    std::unique_ptr<juce::Label> bendLabel;
    std::unique_ptr<YellowSlider> modSlider;
    std::unique_ptr<juce::Label> modLabel;
    std::unique_ptr<juce::ImageButton> sustainButton, resetButton;
    std::unique_ptr<juce::ImageButton> octaveButtons[2], stepButtons[2];
    juce::Font labelFont;
    std::unique_ptr<QJXScrollbarLF> scrollBarLook;
    juce::WeakReference<SafeDialog> dialog;
    // Declared after the controls, so it is destroyed before them.
    std::unique_ptr<SafeDialog> ownedDialog;
    juce::Rectangle<int> rememberedBounds;
    bool hiddenForOverlay = false;
    int overlayCount = 0;
    juce::Array<juce::KeyPress> reservedKeys;
    bool sustainLocked = false;
    juce::Array<bool> reservedKeyDown;
    float bendCurrent = 0.0f;
    float bendTarget = 0.0f;
    float modValue = 0.0f;
    int octave = 5;
    // A MIDI note-on with velocity 0 means note-off, so sounding keys need 1 to 127.
    int velocity = 90;
    int lastZoom = 100;
    // Becomes null by itself if the host is deleted, unlike the raw broadcaster pointers below.
    juce::Component::SafePointer<juce::Component> keyListenedHost;
    juce::ActionBroadcaster* listenedRack = nullptr;
    // The record's preset manager while the window listens to it.
    juce::ActionBroadcaster* listenedPresets = nullptr;

    // Lets deferred callbacks hold a reference that turns null when the window is destroyed.
    JUCE_DECLARE_WEAK_REFERENCEABLE (QJXWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QJXWindow)
};
