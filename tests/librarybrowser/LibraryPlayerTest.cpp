#include "librarybrowser/LibraryPlayer.h"
#include "objects/OmbrixSoundView.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/engine/OmbrixObjects.h"
#include "host/audio/OmbSoundManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
// A mono WAV file of a sine tone, at the given rate.
juce::File WritePlayerTone (const juce::String& name, double rate, int frames)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("player").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AudioBuffer<float> tone (1, frames);
    for (int i = 0; i < frames; ++i)
        tone.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / rate));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (tone, 0, frames);
    return file;
}

class LibraryPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { record.soundManager = &manager; }
    // The record lends the manager for the test only: it deletes none.
    void TearDown() override { record.soundManager = nullptr; }

    // Pulls the mixer's blocks as the audio thread would, until the player's
    // sound has been read to its end or the blocks run out.
    int PullUntilStopped (LibraryPlayer& player, int maxBlocks)
    {
        int pulled = 0;
        float left[512], right[512];
        while (pulled < maxBlocks && ! player.GetSoundView()->IsFinished())
        {
            std::fill (std::begin (left), std::end (left), 0.0f);
            std::fill (std::begin (right), std::end (right), 0.0f);
            manager.MixInto (left, right, 512);
            ++pulled;
        }
        return pulled;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    OmbSoundManager manager { TestSupport::GetTestRoot().getChildFile ("player-thumbs").getNonexistentChildFile ("thumbs", ".db") };
    OmbrixObjects record;
};
}

// Empty until a file loads: "Downloading..." shows, the button is disabled and
// a click on it does nothing; a file that is no audio keeps it so.
TEST_F (LibraryPlayerTest, StaysEmptyUntilAFileLoadsAndAfterAFailedLoad)
{
    LibraryPlayer player (&record);
    EXPECT_EQ (player.getWidth(), 600);
    EXPECT_EQ (player.getHeight(), 400);
    EXPECT_EQ (player.GetSoundView()->getName(), "Audio Sample");
    EXPECT_EQ (player.GetPlayButton()->getName(), "Play Stop");
    EXPECT_EQ (player.GetDownloadingLabel()->getText(), "Downloading...");
    EXPECT_FALSE (player.GetPlayButton()->isEnabled());
    player.buttonClicked (player.GetPlayButton());
    EXPECT_FALSE (player.GetSoundView()->IsPlaying());

    auto notAudio = TestSupport::GetTestRoot().getChildFile ("player").getChildFile ("notes.wav");
    notAudio.getParentDirectory().createDirectory();
    notAudio.replaceWithText ("this is no sound");
    EXPECT_FALSE (player.LoadFile (notAudio));
    EXPECT_TRUE (player.GetDownloadingLabel()->isVisible());
    EXPECT_FALSE (player.GetPlayButton()->isEnabled());

    ASSERT_TRUE (player.LoadFile (WritePlayerTone ("short.wav", 48000.0, 4800)));
    EXPECT_FALSE (player.GetDownloadingLabel()->isVisible());
    EXPECT_TRUE (player.GetPlayButton()->isEnabled());

    // A later failure empties the player again.
    EXPECT_FALSE (player.LoadFile (notAudio));
    EXPECT_TRUE (player.GetDownloadingLabel()->isVisible());
    EXPECT_FALSE (player.GetPlayButton()->isEnabled());
}

// The ratio is the file's rate over the output rate, with 48,000 when the
// sound manager knows none; resampling is on only when the ratio is not 1. A
// 44.1 kHz second pulled at 48 kHz lasts 48,000 frames.
TEST_F (LibraryPlayerTest, ResamplesAgainstTheOutputRateOrFortyEightThousand)
{
    struct Case { double fileRate; double outputRate; double ratio; bool resampling; };
    const Case cases[] = {
        { 44100.0, 48000.0, 0.91875, true },
        { 48000.0, 48000.0, 1.0, false },
        { 44100.0, 0.0, 0.91875, true },
        { 48000.0, 0.0, 1.0, false },
        { 48000.0, 96000.0, 0.5, true },
    };
    for (auto& c : cases)
    {
        if (c.outputRate > 0.0)
            manager.prepareToPlay (512, c.outputRate);
        else
            manager.releaseResources();
        LibraryPlayer player (&record);
        const int frames = (int) c.fileRate;
        ASSERT_TRUE (player.LoadFile (WritePlayerTone ("tone" + juce::String ((int) c.fileRate) + ".wav", c.fileRate, frames)));
        auto* sound = player.GetSoundView();
        EXPECT_NEAR (sound->GetResamplingRatio(), c.ratio, 1e-9) << c.fileRate << " at " << c.outputRate;
        EXPECT_EQ (sound->IsResampling(), c.resampling) << c.fileRate << " at " << c.outputRate;
    }

    // The blocks pulled from the mix: one second of 44.1 kHz lasts 48,000
    // output frames (94 blocks of 512).
    manager.prepareToPlay (512, 48000.0);
    LibraryPlayer player (&record);
    ASSERT_TRUE (player.LoadFile (WritePlayerTone ("second.wav", 44100.0, 44100)));
    EXPECT_EQ (player.GetSoundView()->GetNumSamples(), 48000);
    player.buttonClicked (player.GetPlayButton());
    ASSERT_TRUE (player.GetSoundView()->IsPlaying());
    const int blocks = PullUntilStopped (player, 400);
    EXPECT_GE (blocks, 93);
    EXPECT_LE (blocks, 95);
}

// Play and stop follow the sound's reports: the toggle shows the stop image
// while playing and the capsule lights up; a play that stopped at 99.5 %
// starts over, one at 50 % goes on from there.
TEST_F (LibraryPlayerTest, PlayStopAndRestartNearTheEnd)
{
    manager.prepareToPlay (512, 48000.0);
    LibraryPlayer player (&record);
    player.setSize (300, 40);
    ASSERT_TRUE (player.LoadFile (WritePlayerTone ("restart.wav", 48000.0, 48000)));
    auto* sound = player.GetSoundView();
    auto* button = player.GetPlayButton();

    player.buttonClicked (button);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return button->getToggleState(); }, 3000));
    EXPECT_TRUE (sound->IsPlaying());
    juce::Image lit (juce::Image::ARGB, 300, 40, true);
    {
        juce::Graphics g (lit);
        player.paint (g);
    }
    EXPECT_EQ (lit.getPixelAt (150, 20), juce::Colour (LibraryPlayer::playingColour));

    // Stopping reports "sound_stopped", which rewinds.
    player.buttonClicked (button);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! button->getToggleState(); }, 3000));
    EXPECT_FALSE (sound->IsPlaying());
    EXPECT_EQ (sound->GetCurrentOffset(), 0);
    juce::Image idle (juce::Image::ARGB, 300, 40, true);
    {
        juce::Graphics g (idle);
        player.paint (g);
    }
    EXPECT_EQ (idle.getPixelAt (150, 20), juce::Colour (LibraryPlayer::idleColour));
    // The capsule's round ends leave the corners clear.
    EXPECT_EQ (idle.getPixelAt (0, 0).getAlpha(), 0);

    struct Case { int offset; bool fromStart; };
    for (auto c : { Case { 47760, true }, Case { 24000, false } })
    {
        ASSERT_TRUE (sound->SeekTo (c.offset));
        player.buttonClicked (button);
        ASSERT_TRUE (sound->IsPlaying());
        if (c.fromStart)
            EXPECT_LT (sound->GetCurrentOffset(), 1000) << c.offset;
        else
            EXPECT_GE (sound->GetCurrentOffset(), c.offset) << c.offset;
        player.Stop();
        EXPECT_FALSE (sound->IsPlaying());
        EXPECT_EQ (sound->GetCurrentOffset(), 0);
        TestSupport::PumpUntil ([&] { return ! button->getToggleState(); }, 3000);
    }
}

// The layout follows the height: 40 pixels high puts the button at (5, 5)
// at 30 x 30 and the waveform at x 40; the label lies over the waveform.
TEST_F (LibraryPlayerTest, LayoutFollowsTheHeight)
{
    LibraryPlayer player (&record);
    struct Case { int width, height; juce::Rectangle<int> button, strip; };
    const Case cases[] = {
        { 300, 40, { 5, 5, 30, 30 }, { 40, 1, 240, 38 } },
        { 200, 20, { 2, 2, 15, 15 }, { 20, 1, 170, 18 } },
    };
    for (auto& c : cases)
    {
        player.setSize (c.width, c.height);
        EXPECT_EQ (player.GetPlayButton()->getBounds(), c.button) << c.height;
        EXPECT_EQ (player.GetSoundView()->getBounds(), c.strip) << c.height;
        EXPECT_EQ (player.GetDownloadingLabel()->getBounds(), c.strip) << c.height;
    }
}

// The button's six pictures (play and stop, each normal, hover and pushed)
// are six drawings: the shared drawables know a picture by its text's
// place, so a text freed after use would hand its picture to the next one.
TEST_F (LibraryPlayerTest, TheButtonsSixStatesHaveSixPictures)
{
    LibraryPlayer player (&record);
    auto* button = player.GetPlayButton();
    ASSERT_NE (button, nullptr);
    std::set<const juce::Drawable*> pictures;
    for (int state = 0; state < 3; ++state)
    {
        pictures.insert (button->stateImages.GetEntry (state, true).drawable);
        pictures.insert (button->toggledStateImages.GetEntry (state, true).drawable);
    }
    pictures.erase (nullptr);
    EXPECT_EQ (pictures.size(), 6u);
}
