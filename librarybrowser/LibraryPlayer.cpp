/*
 * Drives the preview strip's playback and drawing. LoadFile is the gate: until it succeeds the
 * button is disabled and the label stands where the waveform would be. A click only starts or
 * stops the sound view. The button's look follows later, when the view reports "sound_played" or
 * "sound_stopped", so it shows what the sound does and not what was clicked.
 */
#include "librarybrowser/LibraryPlayer.h"
#include "platform/PictureTrial.h"
#include "objects/OmbrixSoundView.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/engine/OmbrixObjects.h"
#include "host/audio/OmbSoundManager.h"

namespace
{
    // One state of the round button: a circle with a play triangle or a
    // stop square inside.
    juce::String PlayerButtonSvg (const char* fill, const char* outline, const char* mark, bool stop)
    {
        juce::String svg;
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 30\" width=\"30\" height=\"30\">"
            << "<circle cx=\"15\" cy=\"15\" r=\"14\" fill=\"" << fill << "\" stroke=\"" << outline
            << "\" stroke-width=\"2\" stroke-miterlimit=\"10\"/>";
        // Both marks sit on the circle's centre at 15: the square runs from 8.5 to 21.5, and the
        // triangle's corners average (24.25 + 10.58 + 10.58) / 3, about 15.1, across.
        if (stop)
            svg << "<rect x=\"8.5\" y=\"8.5\" width=\"13\" height=\"13\" fill=\"" << mark << "\"/>";
        else
            svg << "<polygon points=\"24.25,14.67 10.58,6.78 10.58,22.57\" fill=\"" << mark << "\"/>";
        svg << "</svg>";
        return svg;
    }

    void SetPlayerButtonImage (SkinImageSet& set, int state, const juce::String& svg)
    {
        // The program's own drawing: it is never tried apart.
        PictureTrial::KnowOwnContent (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
        set.SetSvgEntry (state, svg.toRawUTF8(), (int) svg.getNumBytesAsUTF8(), 1.0f, juce::Uuid::null());
    }
}

LibraryPlayer::LibraryPlayer (OmbrixObjects* globalsRecord) : globals (globalsRecord)
{
    soundView = std::make_unique<OmbrixSoundView> (globals, true, 40);
    addAndMakeVisible (soundView.get());
    soundView->setName ("Audio Sample");
    soundView->setBounds (40, 1, 217, 34);

    playButton = std::make_unique<OmbrixToggle> (globals, 0);
    addAndMakeVisible (playButton.get());
    playButton->setName ("Play Stop");
    playButton->setBounds (12, 6, 24, 24);

    downloadingLabel = std::make_unique<juce::Label> ("downloading Label", "Downloading...");
    addAndMakeVisible (downloadingLabel.get());
    downloadingLabel->setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain)
                                   .withTypefaceStyle ("Regular"));
    downloadingLabel->setJustificationType (juce::Justification::centred);
    downloadingLabel->setEditable (false, false, false);
    downloadingLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    downloadingLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    downloadingLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    downloadingLabel->setBounds (40, 5, 216, 24);

    // This runs resized() at once, which places all three children, so they must exist by now. It
    // also replaces the bounds given above.
    setSize (600, 400);

    // States: normal, hover, pushed.
    auto& play = playButton->stateImages;
    SetPlayerButtonImage (play, 0, PlayerButtonSvg ("none", "#a6a6a6", "#a6a6a6", false));
    SetPlayerButtonImage (play, 1, PlayerButtonSvg ("#282729", "#fde500", "#fde500", false));
    SetPlayerButtonImage (play, 2, PlayerButtonSvg ("#fde500", "#fde500", "#030303", false));
    // The toggled set is seen while the sound plays. Its dark outline is meant for the bright
    // capsule, as the grey of the other set is for the idle one.
    auto& stop = playButton->toggledStateImages;
    SetPlayerButtonImage (stop, 0, PlayerButtonSvg ("none", "#030303", "#030303", true));
    SetPlayerButtonImage (stop, 1, PlayerButtonSvg ("#fff", "#030303", "#030303", true));
    SetPlayerButtonImage (stop, 2, PlayerButtonSvg ("#030303", "#030303", "#fde500", true));

    playButton->addListener (this);
    soundView->addActionListener (this);
    playButton->setEnabled (false);
}

// Listeners come off first, so that nothing Unload triggers can call back into a player that is
// being taken apart.
LibraryPlayer::~LibraryPlayer()
{
    soundView->removeActionListener (this);
    playButton->removeListener (this);
    soundView->Unload();
    soundView.reset();
    playButton.reset();
    downloadingLabel.reset();
}

double LibraryPlayer::GetOutputRate() const
{
    const double rate = globals != nullptr && globals->soundManager != nullptr
                            ? globals->soundManager->GetCurrentSampleRate() : 0.0;
    return rate > 0.0 ? rate : fallbackOutputRate;
}

// The old sound goes first, so a failed load leaves an empty player and not the previous sample.
// The output rate is set before the ratio is read; a ratio of exactly 1 leaves resampling off.
bool LibraryPlayer::LoadFile (const juce::File& file)
{
    soundView->Unload();
    const bool loaded = soundView->LoadFromFile (file) && soundView->IsLoaded();
    if (loaded)
    {
        soundView->SetOutputRate (GetOutputRate());
        soundView->SetResampling (soundView->GetResamplingRatio() != 1.0);
    }
    else
    {
        soundView->Unload();
    }
    // Label and button are opposites: the label is visible exactly when there is nothing to play.
    downloadingLabel->setVisible (! loaded);
    playButton->setEnabled (loaded);
    repaint();
    return loaded;
}

// Does nothing when no sound plays, so a position the user chose in a silent waveform is kept.
void LibraryPlayer::Stop()
{
    if (soundView->IsPlaying())
    {
        soundView->Stop();
        soundView->SeekTo (0);
    }
}

void LibraryPlayer::buttonClicked (juce::Button* button)
{
    if (button != playButton.get() || ! soundView->IsLoaded())
        return;
    repaint();
    if (soundView->IsPlaying())
    {
        soundView->Stop();
        return;
    }
    // A position of 0.995 starts over, while 0.5 plays on from the middle.
    if (soundView->GetPositionProportion() > restartProportion)
        soundView->SeekTo (0);
    soundView->Play (false);
}

// The toggle is set without a notification because it only mirrors the sound and must not act as a
// click. A sound that stops, by itself or by the button, goes back to the start here.
void LibraryPlayer::actionListenerCallback (const juce::String& message)
{
    if (message == "sound_played")
    {
        repaint();
        playButton->setToggleState (true, juce::dontSendNotification);
    }
    else if (message == "sound_stopped")
    {
        repaint();
        playButton->setToggleState (false, juce::dontSendNotification);
        soundView->SeekTo (0);
    }
}

// With a height of 36, q is 9: the button is a 27 px square at 4, 4 and the strip starts at 36. At
// a width of 300 the strip is 246 wide, which leaves 18 px for the capsule's right end.
void LibraryPlayer::resized()
{
    const int h = getHeight();
    const int q = h / 4;
    playButton->setBounds (h / 8, h / 8, 3 * q, 3 * q);
    const juce::Rectangle<int> strip (4 * q, 1, getWidth() - 6 * q, h - 2);
    soundView->setBounds (strip);
    downloadingLabel->setBounds (strip);
}

// The capsule is two circles joined by a rectangle between their centres. For 300 x 36 the
// rectangle runs from 18 to 282, and the right circle starts at 264.
void LibraryPlayer::paint (juce::Graphics& g)
{
    const int h = getHeight();
    const int w = getWidth();
    g.setColour (juce::Colour (soundView->IsPlaying() ? playingColour : idleColour));
    g.fillEllipse (0.0f, 0.0f, (float) h, (float) h);
    g.fillEllipse ((float) (w - h), 0.0f, (float) h, (float) h);
    g.fillRect ((float) (int) ((float) h / 2.0f), 0.0f, (float) (w - h), (float) h);
}
