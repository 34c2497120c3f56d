/*
 * Runs the on-screen piano window: it maps computer keys to notes and turns buttons, sliders and
 * held keys into octave, velocity, bend, modulation and sustain. The callbacks end in a few
 * setters that keep the piano, the controls and the MIDI target in step. Show creates the dialog
 * once, starts listening and places it; Hide closes it and stops listening. While another dialog
 * or the preset list is up, the window is closed but still counts as showing, and it returns when
 * the last of them has gone. The lowest computer-key note is the mapping's offset plus 12 *
 * octave.
 */
#include "keyboardwindow/QJXWindow.h"
#include "platform/TranslationTable.h"
#include "keyboardwindow/QJXKeyNames.h"
#include "keyboardwindow/QJXPictures.h"
#include "objects/OmbrixKeyboard.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/HostMainServices.h"
#include "presetmanager/PresetManager.h"
#include "ui/widgets/ColorComponent.h"

namespace
{
constexpr int qjxKeyWidth = 18;
constexpr int qjxCapWidth = 19;
constexpr int qjxLabelStrip = 18;
constexpr int qjxWindowWidth = 518;
constexpr int qjxMinContentWidth = 400;
constexpr int qjxMaxContentWidth = 1530;
const char* const qjxTitle = "QWERTY Keyboard";
const char* const qjxDialogId = "QJX";

// Bits of the black keys within an octave, from C.
constexpr int qjxBlackKeyBits = 0x54A;

// Scan codes of the two rows the window plays from.
constexpr int qjxTopRowFirst = 0x10, qjxTopRowCount = 11;
constexpr int qjxHomeRowFirst = 0x1E;
// Only as many home-row keys as "asdfghjkl;" holds are used.
constexpr int qjxHomeRowUsed = 10;

// These values are indices into reservedKeys and reservedKeyDown, so their order must match the
// order in which the constructor adds the keys. The ten digits take 6 to 15, which puts Tab at 20
// and Shift+Tab at 21.
enum QJXReserved
{
    qjxMinus, qjxPlus, qjxUnderscore, qjxEquals, qjxPadMinus, qjxPadPlus,
    qjxDigit0, qjxDigit9 = qjxDigit0 + 9,
    qjxOctaveDownKey, qjxOctaveUpKey, qjxStepDownKey, qjxStepUpKey,
    qjxTab, qjxShiftTab
};
} // namespace

QJXWindow::QJXWindow (OmbrixObjects& record)
    : objects (&record)
{
    // 1. Focus order and font.
    setExplicitFocusOrder (10000);
    // The Debian face is wider than the window was drawn for: narrowed so that
    // an octave name fits over one key.
    labelFont = juce::Font (QJXPictures::GetLabelTypeface()).withHeight (20.0f).withHorizontalScale (0.62f);

    // 2. The control panel and the line right of it.
    controlsPanel = std::make_unique<ColorComponent>();
    controlsPanel->SetColor (0xff282828);
    controlsPanel->setBounds (0, 0, 150, 115);
    addAndMakeVisible (*controlsPanel);
    panelDivider = std::make_unique<ColorComponent>();
    panelDivider->SetColor (0xff000000);
    addAndMakeVisible (*panelDivider);
    panelDivider->setBounds (controlsPanel->getWidth(), 0, 1, controlsPanel->getHeight());
    panelDivider->toFront (false);

    // 3. and 4. The collapse tab, the collapsed strip and its expand tab.
    tabButtonClose = std::make_unique<juce::ImageButton> ("tabButtonClose");
    SetPictures (*tabButtonClose, QJXPictures::collapseTab, 0.4f, false);
    tabButtonClose->setBounds (3, 10, 15, 84);
    controlsPanel->addAndMakeVisible (*tabButtonClose);
    collapsedStrip = std::make_unique<ColorComponent>();
    collapsedStrip->SetColor (0xff282828);
    collapsedStrip->setBounds (0, 0, 18, 115);
    // Added hidden, as the panel starts open; ShowControls later swaps the two, so just one of
    // them is visible.
    addChildComponent (*collapsedStrip);
    tabButtonExpand = std::make_unique<juce::ImageButton> ("tabButtonExpand");
    SetPictures (*tabButtonExpand, QJXPictures::expandTab, 0.4f, false);
    tabButtonExpand->setBounds (3, 10, 15, 84);
    collapsedStrip->addAndMakeVisible (*tabButtonExpand);

    // 5. The panel's picture.
    const auto panelPicture = QJXPictures::Get (QJXPictures::controlPanel);
    controlsImage = std::make_unique<juce::ImageComponent>();
    controlsImage->setImage (panelPicture, juce::RectanglePlacement::stretchToFit);
    // The picture itself lets clicks through, while the buttons and sliders placed on it still
    // receive them.
    controlsImage->setInterceptsMouseClicks (false, true);
    controlsImage->setBounds (tabButtonClose->getWidth() + 2, 0, panelPicture.getWidth() / 2, panelPicture.getHeight() / 2);
    controlsPanel->addAndMakeVisible (*controlsImage);

    // 6. Sustain and reset.
    sustainButton = std::make_unique<juce::ImageButton> ("sustainButton");
    // Its whole rectangle takes clicks until sustain is first switched.
    SetPictures (*sustainButton, QJXPictures::sustainOff, 0.0f, false);
    sustainButton->setButtonText (Translate ("SUSTAIN"));
    sustainButton->setTooltip (FormatShortcutText ("[Tab] Sustain or [Shift]+[Tab] Lock Sustain"));
    sustainButton->setBounds (9, 86, 47, 17);
    controlsImage->addAndMakeVisible (*sustainButton);
    resetButton = std::make_unique<juce::ImageButton> ("resetButton");
    SetPictures (*resetButton, QJXPictures::reset, 0.0f, false);
    resetButton->setButtonText (Translate ("RESET"));
    resetButton->setBounds (79, 86, 47, 17);
    controlsImage->addAndMakeVisible (*resetButton);

    // 7. Sliders.
    auto makeSlider = [this] (const char* name, bool bipolar, juce::Rectangle<int> bounds, double lo, double hi, double step)
    {
        // A step of 0 makes a slider continuous, as for bend and modulation; velocity moves in
        // whole numbers.
        auto slider = std::make_unique<YellowSlider> (name, bipolar);
        slider->setSliderStyle (juce::Slider::LinearBar);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider->setRange (lo, hi, step);
        slider->setBounds (bounds);
        slider->addListener (this);
        controlsImage->addAndMakeVisible (*slider);
        return slider;
    };
    velocitySlider = makeSlider ("velocitySlider", false, { 10, 12, 114, 16 }, 1.0, 127.0, 1.0);
    bendSlider = makeSlider ("bendSlider", true, { 10, 47, 52, 16 }, -1.0, 1.0, 0.0);
    // Placed relative to the bend slider, which therefore has to exist first: its right edge at 62
    // plus 10 puts this one at x 72.
    modSlider = makeSlider ("modSlider", false, { bendSlider->getRight() + 10, bendSlider->getY(), 52, 16 }, 0.0, 1.0, 0.0);

    // 8. Labels.
    auto makeLabel = [this] (const char* name, const juce::String& text, juce::Rectangle<int> bounds, bool bold)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setJustificationType (juce::Justification::topLeft);
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        auto font = juce::Font (12.0f);
        label->setFont (bold ? font.boldened() : font);
        label->setBounds (bounds);
        label->setInterceptsMouseClicks (false, false);
        controlsImage->addAndMakeVisible (*label);
        return label;
    };
    velocityLabel = makeLabel ("velocityLabel", "VELOCITY:", { 15, 29, 60, 35 }, false);
    velocityAmountLabel = makeLabel ("velocityAmountLabel", {}, { velocityLabel->getRight() - 7, velocityLabel->getY(), 50, 30 }, true);
    bendLabel = makeLabel ("bendLabel", "BEND - / +", { bendSlider->getX() - 3, bendSlider->getBottom(), 60, 48 }, false);
    modLabel = makeLabel ("modLabel", "MOD [0-9]", { modSlider->getX() - 3, modSlider->getBottom(), 60, 55 }, false);

    // 9. The keyboard's frame and its caps.
    keyboardFrame = std::make_unique<ColorComponent>();
    keyboardFrame->SetColor (0xff000000);
    keyboardFrame->setBounds (163, 10, 375, 86);
    addAndMakeVisible (*keyboardFrame);
    leftCap = std::make_unique<juce::ImageComponent>();
    leftCap->setImage (QJXPictures::Get (QJXPictures::leftCap), juce::RectanglePlacement::stretchToFit);
    leftCap->setBounds (0, 0, qjxCapWidth, 85);
    keyboardFrame->addAndMakeVisible (*leftCap);
    rightCap = std::make_unique<juce::ImageComponent>();
    rightCap->setImage (QJXPictures::Get (QJXPictures::rightCap), juce::RectanglePlacement::stretchToFit);
    rightCap->setBounds (keyboardFrame->getWidth() - qjxCapWidth, 0, qjxCapWidth, 85);
    keyboardFrame->addAndMakeVisible (*rightCap);

    // 10. Octave and step buttons.
    auto makeArrow = [this] (const char* name, int picture, const char* tip, juce::Component& cap, bool top)
    {
        auto button = std::make_unique<juce::ImageButton> (name);
        SetPictures (*button, picture, 0.5f, true);
        button->setTooltip (tip);
        // The octave button sits at the top of its cap and the step button at the bottom: a cap 85
        // high puts the latter at y 48.
        button->setBounds (1, top ? 1 : cap.getHeight() - 37, 17, 36);
        cap.addAndMakeVisible (*button);
        return button;
    };
    octaveButtons[0] = makeArrow ("Octave Down", QJXPictures::octaveDown, "Octave Down [Z]", *leftCap, true);
    stepButtons[0] = makeArrow ("Step Down", QJXPictures::stepDown, "Step Down [C]", *leftCap, false);
    octaveButtons[1] = makeArrow ("Octave Up", QJXPictures::octaveUp, "Octave Up [X]", *rightCap, true);
    stepButtons[1] = makeArrow ("Step Up", QJXPictures::stepUp, "Step Up [V]", *rightCap, false);

    // 11. The view on the keyboard.
    keyboardViewport = std::make_unique<juce::Viewport>();
    keyboardViewport->setScrollBarsShown (false, false);
    // 337 is the frame's 375 less a cap of 19 on each side; resized works it out again for other
    // widths.
    keyboardViewport->setBounds (qjxCapWidth, 0, 337, leftCap->getHeight());
    keyboardFrame->addAndMakeVisible (*keyboardViewport);

    // 12. and 13. The keyboard and its holder.
    keyboard = std::make_unique<OmbrixKeyboard> (objects, 0);
    // The holder keeps a plain pointer to the keyboard for painting, so the destructor has to
    // clear it before the keyboard goes.
    keyboardHolder = std::make_unique<SpecialQJXFrame> (keyboard.get(), labelFont);
    const juce::uint32 colours[10] = { 0xffffffff, 0xff000000, 0xff000000, 0xff808080, 0xfffdf050,
                                       0xffb6963f, 0xffb6963f, 0xff030303, 0xfffedc19, 0xff000000 };
    keyboard->SetKeyboardColours (colours);
    auto& keys = keyboard->GetKeys();
    keys.customFont = labelFont.boldened().withHeight (20.0f - 5.0f);
    keys.useCustomFont = true;
    keys.setKeyWidth ((float) qjxKeyWidth);
    keys.setBlackNoteWidthProportion (0.833f);
    keys.setBlackNoteLengthProportion (0.64f);
    keys.setScrollButtonsVisible (false);
    keys.wheelTarget = this;
    keys.addKeyListener (this);
    keyboard->SetDefaultKeyMap();
    keys.SetKeyMappingDisplay (true);

    // 14.
    keyboard->setBounds (0, qjxLabelStrip, keyboard->getWidth(), keyboard->getHeight());
    keyboardHolder->addAndMakeVisible (*keyboard);
    // False leaves ownership with keyboardHolder; the viewport must not delete it.
    keyboardViewport->setViewedComponent (keyboardHolder.get(), false);

    // 15. The scroll bar.
    scrollBarLook = std::make_unique<QJXScrollbarLF>();
    scrollBar = std::make_unique<juce::ScrollBar> (false);
    scrollBar->setBounds (rightCap->getWidth() + keyboardFrame->getX(), keyboardFrame->getBottom() + 2,
                          keyboardFrame->getWidth() - 2 * rightCap->getWidth(), 10);
    scrollBar->addListener (this);
    scrollBar->setLookAndFeel (scrollBarLook.get());
    scrollBar->setSingleStepSize (qjxKeyWidth);
    addAndMakeVisible (*scrollBar);
    resetButton->toFront (false);
    sustainButton->toFront (false);

    for (auto* b : { tabButtonClose.get(), tabButtonExpand.get(), sustainButton.get(), resetButton.get(),
                     octaveButtons[0].get(), octaveButtons[1].get(), stepButtons[0].get(), stepButtons[1].get() })
        b->addListener (this);

    // 16. Layout, size and the performance keys.
    LayoutKeyboard();
    // The first setSize comes after all children exist, because resized uses the viewport, holder,
    // caps and scroll bar as soon as keyboardFrame is set.
    setSize (qjxWindowWidth, controlsImage->getHeight());
    const juce::ModifierKeys none;
    // keyStateChanged picks the action by position in this list, so add or move a key only
    // together with QJXReserved.
    reservedKeys.add (juce::KeyPress ('-', none, '-'), juce::KeyPress ('+', none, '+'),
                      juce::KeyPress ('_', none, '_'), juce::KeyPress ('=', none, '='),
                      juce::KeyPress (juce::KeyPress::numberPadSubtract, none, '-'),
                      juce::KeyPress (juce::KeyPress::numberPadAdd, none, '+'));
    for (int digit = 0; digit <= 9; ++digit)
        reservedKeys.add (juce::KeyPress ('0' + digit, none, (juce::juce_wchar) ('0' + digit)));
    reservedKeys.add (juce::KeyPress ('z', none, 'z'), juce::KeyPress ('x', none, 'x'),
                      juce::KeyPress ('c', none, 'c'), juce::KeyPress ('v', none, 'v'),
                      juce::KeyPress (juce::KeyPress::tabKey, none, 0),
                      juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    // One flag per reserved key, at the same index, tells a fresh press or release from a key that
    // merely stays down.
    reservedKeyDown.insertMultiple (0, false, reservedKeys.size());

    // 17.
    Reset();
}

// Callbacks are cut off before the things they use are deleted: first the dialog and listeners,
// then the timer and any pending update, then the scroll bar's look.
QJXWindow::~QJXWindow()
{
    Hide();
    stopTimer();
    cancelPendingUpdate();
    scrollBar->setLookAndFeel (nullptr);
    velocitySlider.reset();
    resetButton.reset();
    sustainButton.reset();
    controlsImage.reset();
    // A paint of the holder must not reach a keyboard that is about to be deleted.
    keyboardHolder->keyboard = nullptr;
    keyboard.reset();
    keyboardHolder.reset();
    keyboardViewport.reset();
    stepButtons[0].reset();
    stepButtons[1].reset();
    octaveButtons[0].reset();
    octaveButtons[1].reset();
    keyboardFrame.reset();
    if (ownedDialog != nullptr)
    {
        // The window leaves the dialog's listeners first, so that deleting the dialog cannot call
        // back into a half-destroyed window.
        ownedDialog->removeComponentListener (this);
        ownedDialog->listener = nullptr;
        ownedDialog.reset();
    }
    // Turns outstanding SafePointers null, such as the one held by a delayed focus attempt, before
    // the base class is torn down.
    masterReference.clear();
}

// Of the two fixed flags, the first keeps the button's bounds as they are and the second scales
// the pictures to them, which halves the double-size artwork. A threshold above 0 makes pixels
// with a lower alpha ignore the mouse; 0 takes clicks anywhere in the rectangle.
void QJXWindow::SetPictures (juce::ImageButton& button, int picture, float threshold, bool proportional)
{
    const auto p = (QJXPictures::Picture) picture;
    button.setImages (false, true, proportional,
                      QJXPictures::Get (p, QJXPictures::normal), 1.0f, {},
                      QJXPictures::Get (p, QJXPictures::over), 1.0f, {},
                      QJXPictures::Get (p, QJXPictures::down), 1.0f, {}, threshold);
}

void QJXWindow::SetSustainPictures (bool on)
{
    SetPictures (*sustainButton, on ? QJXPictures::sustainOn : QJXPictures::sustainOff, 0.4f, false);
}

//==============================================================================
juce::Component* QJXWindow::GetCabinetManager() const
{
    return CabinetMgr::Of (objects);
}

juce::ActionBroadcaster* QJXWindow::GetCabinetBroadcaster() const
{
    return CabinetMgr::Of (objects);
}

void QJXWindow::StartListening()
{
    // Dropping earlier registrations first lets Show call this repeatedly. The listened pointers
    // remember the very objects registered with, so StopListening leaves those even if the record
    // points elsewhere by then.
    StopListening();
    if (auto* rack = GetCabinetBroadcaster())
    {
        rack->addActionListener (this);
        listenedRack = rack;
    }
    // The preset manager passes on the preset drop list's
    // "preset-drop-showing" and "preset-drop-hiding".
    if (objects->presetManager != nullptr)
    {
        juce::ActionBroadcaster* presets = objects->presetManager;
        presets->addActionListener (this);
        listenedPresets = presets;
    }
    if (objects->hostInterface != nullptr)
    {
        objects->hostInterface->addKeyListener (this);
        keyListenedHost = objects->hostInterface;
    }
}

void QJXWindow::StopListening()
{
    if (listenedRack != nullptr)
        listenedRack->removeActionListener (this);
    listenedRack = nullptr;
    if (listenedPresets != nullptr)
        listenedPresets->removeActionListener (this);
    listenedPresets = nullptr;
    if (keyListenedHost != nullptr)
        keyListenedHost->removeKeyListener (this);
    keyListenedHost = nullptr;
}

void QJXWindow::Show()
{
    if (IsShowing())
        return;

    bool created = false;
    // The dialog is made on the first Show and reused afterwards, so its listeners are added just
    // once.
    if (dialog == nullptr)
    {
        ownedDialog = std::make_unique<SafeDialog> (false, true, true);
        dialog = ownedDialog.get();
        ownedDialog->listener = this;
        ownedDialog->addComponentListener (this);
        created = true;
    }

    StartListening();

    // The remembered place was taken at the host's zoom of that time: at
    // another zoom the dialog opens centred.
    if (auto* host = HostMainServices::Of (objects))
    {
        const int zoom = host->GetRackZoomPercent();
        if (zoom != lastZoom)
            rememberedBounds = {};
        lastZoom = zoom;
    }

    auto* owner = GetCabinetManager();
    // Empty bounds mean that there is no usable place: none remembered yet, or just discarded
    // because the zoom changed.
    if (rememberedBounds.getWidth() < 1 || rememberedBounds.getHeight() < 1)
        dialog->ShowCentred (owner, this, qjxTitle, qjxDialogId);
    else
        dialog->Show (owner, this, qjxTitle, rememberedBounds, qjxDialogId);
    dialog->ClampToParent (false);

    // Only a new dialog scrolls to the mapped keys; reopening keeps the place the user had
    // scrolled to.
    if (created)
        ScrollToMappedKeys();
}

void QJXWindow::Hide()
{
    if (! IsShowing())
        return;
    if (dialog != nullptr)
        dialog->Close();
    // Hidden while an overlay is up, the window no longer waits for it: left
    // waiting, it would count as showing, and no later Show would open it.
    hiddenForOverlay = false;
    overlayCount = 0;
    StopListening();
}

// Counts three states as showing: an update that is still to open the window, a visible dialog,
// and a dialog closed only for an overlay. Show, Hide and SaveState all rely on this, so a window
// waiting behind an overlay is saved as open.
bool QJXWindow::IsShowing() const
{
    if (isUpdatePending())
        return true;
    if (dialog == nullptr)
        return false;
    return dialog->isShowing() || hiddenForOverlay;
}

void QJXWindow::SetNoteTarget (juce::Component* target)
{
    // A component that is not a MIDI listener casts to null, which leaves the window without a
    // target: bend and modulation are then dropped.
    SetNoteListener (dynamic_cast<OM_MidiMessageListener*> (target));
}

void QJXWindow::SetNoteListener (OM_MidiMessageListener* target)
{
    keyboard->noteTarget = target;
}

void QJXWindow::SaveState (juce::PropertiesFile& settings)
{
    settings.setValue ("QJX_Rect", rememberedBounds.toString());
    settings.setValue ("QJX_ContentRect", juce::Rectangle<int> (0, 0, getWidth(), getHeight()).toString());
    settings.setValue ("QJX_Showing", IsShowing());
    settings.setValue ("QJX_Octave", octave);
    settings.setValue ("QJX_ScrollX", keyboardViewport->getViewPositionX());
    // Saved next to the octave because both are needed to find the notes: offset 2 at octave 5
    // starts at note 62.
    settings.setValue ("QJX_KeyOffset", GetLowestMappedOffset());
    settings.setValue ("QJX_Velocity", velocity);
    settings.setValue ("QJX_Controls_Showing", controlsPanel->isVisible());
    settings.setValue ("QJX_LastZoom", lastZoom);
}

//==============================================================================
juce::Rectangle<int> QJXWindow::getMaximumSize()
{
    // Same height as in getMinimumSize, so the dialog can only be resized in width.
    return { 0, 0, qjxMaxContentWidth, controlsImage->getHeight() };
}

juce::Rectangle<int> QJXWindow::getMinimumSize()
{
    return { 0, 0, qjxMinContentWidth, controlsImage->getHeight() };
}

void QJXWindow::contentResized (juce::Rectangle<int> area)
{
    if (area == getBounds())
        return;
    setSize (area.getWidth(), area.getHeight());
}

void QJXWindow::dialogShown()
{
    // Without a host main component to pass keys on, the piano itself takes
    // the keyboard, and hands the performance keys to the window.
    if (objects->hostInterface == nullptr)
        TakeKeyboardFocusOnceKeysAreUp (50);
}

// Tries again every 20 ms while a letter is held. Starting from 50 tries it waits about a second,
// then takes the focus even if a key is still down.
void QJXWindow::TakeKeyboardFocusOnceKeysAreUp (int triesLeft)
{
    // The key of the shortcut that opened the window (the K of Ctrl+K) may
    // still be down: taken now, the piano would play it as soon as Ctrl goes.
    bool anyDown = false;
    for (int c = 'a'; c <= 'z' && ! anyDown; ++c)
        anyDown = juce::KeyPress::isKeyCurrentlyDown (c);
    if (anyDown && triesLeft > 0)
    {
        // The window may be deleted during the delay; the pointer is then null and the retry does
        // nothing.
        juce::Component::SafePointer<QJXWindow> self (this);
        juce::Timer::callAfterDelay (20, [self, triesLeft]
        {
            if (self != nullptr)
                self->TakeKeyboardFocusOnceKeysAreUp (triesLeft - 1);
        });
        return;
    }
    if (dialog != nullptr && dialog->isShowing())
        keyboard->GetKeys().grabKeyboardFocus();
}

bool QJXWindow::closeButtonPressed (const juce::String&)
{
    StopListening();
    SetSustain (false);
    // Takes the place while the dialog is still open, so the next Show can return to it.
    if (! boundsTrackingSuspended && dialog != nullptr)
        componentMovedOrResized (*dialog, true, true);
    return true;
}

void QJXWindow::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (boundsTrackingSuspended || &component != dialog.get())
        return;
    auto area = dialog->getLocalBounds();
    // Width loses the resize margin on both sides but height only once: with a margin of 5, 528 x
    // 160 becomes 518 x 155.
    if (dialog->resizable)
        area = area.withSize (area.getWidth() - 2 * dialog->resizeMargin, area.getHeight() - dialog->resizeMargin);
    auto* rack = GetCabinetManager();
    // Kept in the cabinet manager's coordinates, since that component is also the owner handed to
    // the dialog's Show.
    rememberedBounds = rack != nullptr ? rack->getLocalArea (dialog.get(), area) : area;
}

// Overlays can overlap, so they are counted. If the preset list opens (1), a dialog opens (2) and
// the list hides (1), the window stays away until the dialog closes as well (0).
void QJXWindow::actionListenerCallback (const juce::String& message)
{
    if (message == "safedialog_showing" || message == "preset-drop-showing")
    {
        if (IsShowing())
        {
            // Set before closing, so that IsShowing stays true while the dialog goes away and a
            // second overlay is counted too.
            hiddenForOverlay = true;
            if (dialog != nullptr)
                dialog->Close();
        }
        if (hiddenForOverlay)
            ++overlayCount;
    }
    else if (message == "safedialog_closing" || message == "preset-drop-hiding")
    {
        // A closing notice that belongs to no hiding is ignored, which keeps the count from going
        // negative.
        if (! hiddenForOverlay)
            return;
        if (--overlayCount <= 0)
        {
            overlayCount = 0;
            // Calls the dialog directly: the window's own Show would return at once, because the
            // flag still makes IsShowing true here.
            if (dialog != nullptr)
                dialog->Show (GetCabinetManager(), this, qjxTitle, rememberedBounds, qjxDialogId);
            hiddenForOverlay = false;
        }
    }
}

void QJXWindow::handleAsyncUpdate()
{
    // The pending mark is already cleared when this runs; otherwise IsShowing would be true and
    // Show would do nothing. Bounds are tracked again only after the dialog has been placed, so
    // moves made while opening are not remembered.
    Show();
    ScrollToMappedKeys();
    boundsTrackingSuspended = false;
    repaint();
}

//==============================================================================
void QJXWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff4d4e4e));
}

void QJXWindow::resized()
{
    if (keyboardFrame == nullptr)
        return;
    int frameX = 163, dividerX = controlsPanel->getWidth();
    if (collapsedStrip->isVisible())
    {
        // With the panel collapsed the frame starts at 18 instead of 163, so at a window width of
        // 518 it grows from 345 to 490.
        frameX = 18;
        dividerX = tabButtonClose->getRight();
    }
    panelDivider->setBounds (dividerX, 0, 1, controlsPanel->getHeight());

    keyboardFrame->setBounds (frameX, keyboardFrame->getY(), getWidth() - frameX - 10, keyboardFrame->getHeight());
    rightCap->setTopLeftPosition (keyboardFrame->getWidth() - qjxCapWidth, rightCap->getY());

    const int contentWidth = keyboardHolder->getWidth();
    // Old width and position must be read before the viewport is resized, so that the relative
    // scroll place survives. With content 1344 wide, x 518 in a view of 307 is about half of 1037;
    // in a view of 452 that becomes 446 of 892.
    const int oldVisible = keyboardViewport->getViewWidth();
    const double room = (double) (contentWidth - oldVisible);
    const double proportion = room > 0.0 ? keyboardViewport->getViewPositionX() / room : 0.0;
    keyboardViewport->setSize (keyboardFrame->getWidth() - 2 * qjxCapWidth, keyboardViewport->getHeight());
    const int newRoom = contentWidth - keyboardViewport->getViewWidth();
    keyboardViewport->setViewPosition (newRoom > 0 ? juce::jmax (0, juce::roundToInt (newRoom * proportion)) : 0, 0);

    scrollBar->setBounds (rightCap->getWidth() + keyboardFrame->getX(), keyboardFrame->getBottom() + 2,
                          keyboardFrame->getWidth() - 2 * rightCap->getWidth(), 10);
    UpdateScrollBar();
}

void QJXWindow::LayoutKeyboard()
{
    auto& keys = keyboard->GetKeys();
    keys.setAvailableRange (0, 127);
    // The last factor is 128 / 12, the octaves in 128 notes, and each octave has seven white keys:
    // 18 pixels a key gives 1344.
    const int width = (int) (keys.getKeyWidth() * 7.0f * 10.666667f);
    keyboard->setBounds (keyboard->getX(), keyboard->getY(), width, leftCap->getHeight() - keyboard->getY());
    keyboardHolder->setBounds (keyboardHolder->getX(), keyboardHolder->getY(), width, leftCap->getHeight());
    // The bar's limits are in content pixels, so its range start can be used directly as the view
    // position.
    scrollBar->setRangeLimits (0.0, (double) width, juce::dontSendNotification);
    UpdateScrollBar();
}

void QJXWindow::UpdateScrollBar()
{
    // Sent without notification, or the bar would call scrollBarMoved and set the view again.
    scrollBar->setCurrentRange ((double) keyboardViewport->getViewPositionX(), (double) keyboardViewport->getViewWidth(),
                                juce::dontSendNotification);
}

void QJXWindow::SetViewX (int x)
{
    keyboardViewport->setViewPosition (x, 0);
    // Runs after the view has moved, so the bar shows the position the viewport really took.
    UpdateScrollBar();
}

void QJXWindow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One wheel event moves one key width, whatever the size of its delta; a downward turn goes
    // towards the higher notes.
    const int step = (int) keyboard->GetKeys().getKeyWidth();
    SetViewX (keyboardViewport->getViewPositionX() + (wheel.deltaY < 0.0f ? step : -step));
}

void QJXWindow::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    keyboardViewport->setViewPosition ((int) newRangeStart, 0);
}

//==============================================================================
int QJXWindow::GetLowestMappedOffset() const
{
    return keyboard->GetKeys().GetLowestMappedNote();
}

// Spreads the two letter rows over 18 semitones from the offset: home row on white keys, top row
// on the black keys between them. On a US layout offset 0 gives C a, C# w, D s, D# e, E d, F f, F#
// t, and so on up to E on the semicolon, 16 semitones above the start.
void QJXWindow::SetKeyMapping (int startOffset)
{
    auto& keys = keyboard->GetKeys();
    // Without clearing first, letters would stay bound to notes of the previous offset.
    keys.ClearKeyMappings();
    keyboard->repaint();

    juce::Array<int> scanCodes;
    for (int i = 0; i < qjxTopRowCount; ++i)
        scanCodes.add (qjxTopRowFirst + i);
    for (int i = 0; i < qjxHomeRowUsed; ++i)
        scanCodes.add (qjxHomeRowFirst + i);
    const auto chars = QJXKeyCharsForScanCodes (scanCodes);

    // Brings any offset into 0 to 11, negatives included: -1 becomes 11 and 14 becomes 2.
    const int s = ((startOffset % 12) + 12) % 12;
    int white = 0;
    for (int j = s; j < s + 18; ++j)
    {
        juce::juce_wchar c = 0;
        // Bits 1, 3, 6, 8 and 10 are the black keys. A black key takes the top-row letter at the
        // number of white keys passed so far, which is the key lying up and left of the next
        // home-row letter.
        if (((qjxBlackKeyBits >> (j % 12)) & 1) != 0)
        {
            if (white >= qjxTopRowCount)
                continue;
            c = chars[white];
        }
        else
        {
            // The ten home-row letters are used up: from offset 0 this skips the F at 17.
            if (white >= qjxHomeRowUsed)
                continue;
            c = chars[qjxTopRowCount + white];
            ++white;
        }
        keys.SetKeyPressForNote (juce::KeyPress ((int) c, juce::ModifierKeys(), 0), j);
    }
}

void QJXWindow::ChangeOctave (int delta)
{
    // At either end the octave stays where it is, but the redraw and the scrolling still happen.
    octave = juce::jlimit (0, 8, octave + delta);
    keyboard->GetKeys().SetKeyPressBaseOctave (octave);
    keyboard->repaint();
    keyboardHolder->repaint();
    ScrollToMappedKeys();
    repaint();
}

// Moves the mapping by semitones and carries into the octave. Offset 11 at octave 5 starts at note
// 71; one step up gives 12, which becomes offset 0 at octave 6, note 72. A step that would start
// below note 0 is refused.
void QJXWindow::StepKeyMapping (int delta)
{
    int n = GetLowestMappedOffset() + delta;
    if (n + 12 * octave < 0 || n + 12 * octave > 108)
        return;
    if (n < 0)
    {
        n += 12;
        ChangeOctave (-1);
    }
    else if (n > 11)
    {
        n -= 12;
        ChangeOctave (1);
    }
    SetKeyMapping (n);
    keyboardHolder->repaint();
    // Scrolls once more, because ChangeOctave scrolled while the old mapping was still in place.
    ScrollToMappedKeys();
    repaint();
}

void QJXWindow::ScrollToMappedKeys()
{
    auto& keys = keyboard->GetKeys();
    const int lo = keys.GetLowestMappedNote(), hi = keys.GetHighestMappedNote();
    const auto low = keys.GetKeyRectangle (juce::jlimit (0, 127, lo + 12 * octave)).getSmallestIntegerContainer();
    const auto high = keys.GetKeyRectangle (juce::jlimit (0, 127, hi + 12 * octave)).getSmallestIntegerContainer();
    const auto span = low.getUnion (high);
    const auto visible = keyboardViewport->getViewArea();
    // The margin that centres the span. A span of 630 to 810 in a view 307 wide gives 153 - 90 =
    // 63; coming from x 0 the view moves to 810 - 307 + 63 = 566. If the span is already visible,
    // nothing scrolls.
    const int c = visible.getWidth() / 2 - span.getWidth() / 2;
    if (span.getX() < visible.getX())
        SetViewX (juce::jmax (0, span.getX() - c));
    else if (span.getRight() > visible.getRight())
        SetViewX (juce::jmin (keyboard->getWidth() - visible.getWidth(), span.getRight() - visible.getWidth() + c));
}

//==============================================================================
void QJXWindow::SendPitchBend (float x)
{
    // Without a target the slider is not moved either, so it does not show a bend nobody received.
    if (keyboard->noteTarget == nullptr)
        return;
    // Maps -1 to 0, 0 to the centre 8192 and 1 to 16384, which is limited to 16383. The 14 bits go
    // out low seven first, so the centre is sent as 0x00, 0x40 on channel 1.
    const int v = juce::jlimit (0, 16383, (int) ((x + 1.0f) * 8192.0f));
    keyboard->noteTarget->HandleMidiMessage (juce::MidiMessage ((juce::uint8) 0xE0, (juce::uint8) (v & 0x7F),
                                                                (juce::uint8) ((v >> 7) & 0x7F)));
    // The slider follows silently; a notification would come back through sliderValueChanged.
    bendSlider->setValue (x, juce::dontSendNotification);
    bendSlider->repaint();
}

void QJXWindow::SetPitchBend (float x, bool immediate)
{
    x = juce::jlimit (-1.0f, 1.0f, x);
    // Compared with the target and not the current value, so asking again for the same bend leaves
    // a running glide alone.
    if (x == bendTarget)
        return;
    stopTimer();
    bendTarget = x;
    if (immediate)
    {
        bendCurrent = x;
        SendPitchBend (x);
    }
    else
        startTimer (10);
}

void QJXWindow::timerCallback()
{
    // One step of 0.05 every 10 ms, so a glide from centre to full bend takes 20 steps, about 200
    // ms.
    bendCurrent += bendTarget > bendCurrent ? 0.05f : -0.05f;
    bendCurrent = juce::jlimit (-1.0f, 1.0f, bendCurrent);
    // Once less than a step is left, the value lands exactly on the target; stepping on would
    // swing around it and the timer would never stop.
    if (std::abs (bendCurrent - bendTarget) < 0.05f - 1.0e-4f || std::abs (bendCurrent - bendTarget) <= 1.0e-6f)
    {
        bendCurrent = bendTarget;
        stopTimer();
    }
    SendPitchBend (bendCurrent);
}

void QJXWindow::SendModulation (float x)
{
    // Repeated values send nothing. Without a target modValue stays as it was, so the same value
    // can still be sent once there is one.
    if (x == modValue || keyboard->noteTarget == nullptr)
        return;
    // Controller 1 on channel 1, with the fraction cut off: 0.5 gives 63 and 1 gives 127.
    keyboard->noteTarget->HandleMidiMessage (juce::MidiMessage ((juce::uint8) 0xB0, (juce::uint8) 0x01,
                                                                (juce::uint8) (((int) (x * 127.0f)) & 0x7F)));
    modValue = x;
    modSlider->setValue (x, juce::dontSendNotification);
    modSlider->repaint();
}

void QJXWindow::SetSustain (bool on)
{
    auto& keys = keyboard->GetKeys();
    // The piano holds the sustain state itself; returning early here also avoids rebuilding the
    // button's pictures for nothing.
    if (on == keys.GetSustain())
        return;
    keys.SetSustain (on);
    SetSustainPictures (on);
    sustainButton->repaint();
}

bool QJXWindow::IsSustainOn() const
{
    return keyboard->GetKeys().GetSustain();
}

void QJXWindow::ShowControls (bool show)
{
    if (controlsPanel->isVisible() == show)
        return;
    controlsPanel->setVisible (show);
    collapsedStrip->setVisible (! show);
    // The window's size has not changed, so the layout must be asked for by hand; it reads which
    // of the two panels is visible.
    resized();
}

void QJXWindow::Reset()
{
    velocity = 90;
    keyboard->GetKeys().setVelocity ((float) velocity / 127.0f, false);
    // With offset 0, octave 5 puts the first home-row letter on note 60.
    octave = 5;
    SetKeyMapping (0);
    keyboard->GetKeys().SetKeyPressBaseOctave (octave);
    keyboard->repaint();
    // These arrive later through sliderValueChanged, which passes on velocity, modulation and
    // bend. A slider already at its value sends no notice.
    velocitySlider->setValue (90.0, juce::sendNotificationAsync);
    modSlider->setValue (0.0, juce::sendNotificationAsync);
    bendSlider->setValue (0.0, juce::sendNotificationAsync);
    // The label follows at once, not only when the slider's notice arrives.
    velocityAmountLabel->setText (juce::String (velocity), juce::dontSendNotification);
    SetSustain (false);
    // A reserved key still held now counts as newly pressed at the next key change.
    reservedKeyDown.clearQuick();
    reservedKeyDown.insertMultiple (0, false, reservedKeys.size());
    ScrollToMappedKeys();
    repaint();
}

//==============================================================================
void QJXWindow::buttonClicked (juce::Button* button)
{
    if (button == sustainButton.get())
        SetSustain (! IsSustainOn());
    else if (button == resetButton.get())
        Reset();
    else if (button == tabButtonExpand.get())
        ShowControls (true);
    else if (button == tabButtonClose.get())
        ShowControls (false);
    else if (button == octaveButtons[0].get())
        ChangeOctave (-1);
    else if (button == octaveButtons[1].get())
        ChangeOctave (1);
    else if (button == stepButtons[0].get())
        StepKeyMapping (-1);
    else if (button == stepButtons[1].get())
        StepKeyMapping (1);
}

void QJXWindow::sliderValueChanged (juce::Slider* slider)
{
    if (slider == bendSlider.get())
    {
        const float x = juce::jlimit (-1.0f, 1.0f, (float) slider->getValue());
        // Dragging cancels a running glide and moves both bend values, so a later key glide starts
        // from where the slider was left.
        if (x != bendTarget)
        {
            stopTimer();
            bendTarget = bendCurrent = x;
            SendPitchBend (x);
        }
    }
    else if (slider == modSlider.get())
        SendModulation ((float) slider->getValue());
    else if (slider == velocitySlider.get())
    {
        velocity = (int) slider->getValue();
        keyboard->GetKeys().setVelocity ((float) velocity / 127.0f, false);
        velocityAmountLabel->setText (juce::String (velocity), juce::dontSendNotification);
    }
}

void QJXWindow::sliderDragEnded (juce::Slider* slider)
{
    // The bend slider springs back to the centre when let go; the notification is what sends the
    // centred bend to the target.
    if (slider == bendSlider.get())
        bendSlider->setValue (0.0, juce::sendNotificationAsync);
}

bool QJXWindow::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (keyboard->GetKeys().keyPressed (key))
        return true;
    // Claims the performance keys so that they go no further; their actions are carried out in
    // keyStateChanged.
    return reservedKeys.contains (key);
}

bool QJXWindow::keyStateChanged (bool isKeyDown, juce::Component*)
{
    if (hiddenForOverlay)
        return false;
    // The piano comes first: when it uses a key change, the reserved keys are not examined in that
    // call.
    if (keyboard->GetKeys().keyStateChanged (isKeyDown))
        return true;

    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    // Only Shift, Ctrl and Alt take part in the comparison, so flags such as mouse buttons cannot
    // spoil a match.
    const int held = mods.getRawFlags() & (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                           | juce::ModifierKeys::altModifier);
    bool result = false;
    // Counts down, so Shift+Tab is handled before Tab. If Shift is added while Tab is held, the
    // toggle still sees the sustain that Tab switched on.
    for (int i = reservedKeys.size() - 1; i >= 0; --i)
    {
        const auto& entry = reservedKeys.getReference (i);
        const int wanted = entry.getModifiers().getRawFlags() & (juce::ModifierKeys::shiftModifier
                                                                  | juce::ModifierKeys::ctrlModifier
                                                                  | juce::ModifierKeys::altModifier);
        // Modifiers must match exactly: pressing Ctrl while z is held makes z count as released.
        const bool down = juce::KeyPress::isKeyCurrentlyDown (entry.getKeyCode()) && held == wanted;
        // Only a change acts, so holding z lowers the octave once, however often this is called.
        if (down == reservedKeyDown[i])
            continue;
        reservedKeyDown.set (i, down);
        result = true;

        // Glides like SetPitchBend without the immediate flag: pressing a bend key heads for full
        // bend and releasing it heads back to 0.
        auto glideTo = [this] (float target)
        {
            if (target == bendTarget)
                return;
            stopTimer();
            bendTarget = target;
            startTimer (10);
        };

        switch (i)
        {
            // Plain Tab sustains only while it is held, and does nothing while the lock is on.
            case qjxTab:
                if (! sustainLocked)
                    SetSustain (down);
                break;
            case qjxShiftTab:
                // Only the press counts: it flips sustain, and the lock follows the new state, so
                // a second Shift+Tab releases both.
                if (down)
                {
                    SetSustain (! IsSustainOn());
                    sustainLocked = IsSustainOn();
                }
                break;
            case qjxPlus: case qjxEquals: case qjxPadPlus:
                glideTo (down ? 1.0f : 0.0f);
                break;
            case qjxMinus: case qjxUnderscore: case qjxPadMinus:
                glideTo (down ? -1.0f : 0.0f);
                break;
            case qjxOctaveDownKey: if (down) ChangeOctave (-1); break;
            case qjxOctaveUpKey:   if (down) ChangeOctave (1); break;
            case qjxStepDownKey:   if (down) StepKeyMapping (-1); break;
            case qjxStepUpKey:     if (down) StepKeyMapping (1); break;
            default:
                if (down && i >= qjxDigit0 && i <= qjxDigit9)
                {
                    // The digit picks the level and releasing it changes nothing: 5 gives 0.55,
                    // sent as 69, and stays until another value is set.
                    static const float levels[10] = { 0.0f, 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, 0.88f, 1.0f };
                    SendModulation (levels[i - qjxDigit0]);
                }
                break;
        }
    }
    return result;
}
