/*
 * Drives the extra resources dialog by real pointer clicks and checks which folder its file
 * chooser starts in and which kind each added file is given. Two helpers write a genuine WAV and a
 * genuine PNG, so that the kinds can be told from the bytes. The test then opens the dialog twice
 * through one shared lambda, cancelling it each time. The second round depends on the first, whose
 * files lie in the folder the chooser should offer next.
 */
#include "app/shell_window/AuthorPointerFixture.h"
#include "designer/dialogs/CNewResourcesDlg.h"
#include "platform/TranslationTable.h"

namespace ResourcesChooser
{
    bool WriteTone (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
        if (stream == nullptr)
            return false;
        // On success the writer owns the raw stream and deletes it, so the unique_ptr lets go only
        // after the null check; on failure it still frees the stream itself.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 16, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        // 4800 samples at 48000 Hz make a tenth of a second of sound.
        juce::AudioBuffer<float> samples (1, 4800);
        for (int i = 0; i < samples.getNumSamples(); ++i)
            samples.setSample (0, i, 0.5f * std::sin ((float) i * 0.06f));
        return writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }

    // The file must not exist yet: a FileOutputStream appends to an existing one, and the PNG
    // would then not start the file.
    bool WritePicture (const juce::File& file)
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        image.clear (image.getBounds(), juce::Colours::orange);
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }
}

// The "+" of the extra resources dialog, clicked by the author of a saved
// project, offers the project's folder first and then the folder last used;
// each file is listed as the kind its bytes are: a picture, a sound, or
// any other file as binary.
TEST_F (AuthorPointerTest, TheExtraResourcesChooserStartsInTheProjectsFolderThenTheLastOne)
{
    if (! StartPointer())
        GTEST_SKIP() << "needs xdotool";
    SaveAs ("Resources Project");
    const auto media = folder.getChildFile ("media");
    ASSERT_TRUE (media.createDirectory());
    const auto tone = media.getChildFile ("tone.wav"), face = media.getChildFile ("face.png");
    const auto notes = media.getChildFile ("notes.txt"), posing = media.getChildFile ("not a picture.png");
    ASSERT_TRUE (ResourcesChooser::WriteTone (tone));
    ASSERT_TRUE (ResourcesChooser::WritePicture (face));
    ASSERT_TRUE (notes.replaceWithText ("A text the module reads.\n"));
    ASSERT_TRUE (posing.replaceWithText ("only text inside\n"));

    // EXPECT is used throughout because ASSERT returns without a value, which a lambda returning a
    // pointer can't do; callers check for null instead.
    auto openAndAdd = [&] (const juce::Array<juce::File>& files) -> CNewResourcesDlg*
    {
        juce::Button* row = nullptr;
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return (row = FindShownRowButton (Controller(), Translate ("extra resources"))) != nullptr; }, 20000));
        EXPECT_TRUE (ClickOn (row));
        CNewResourcesDlg* dialog = nullptr;
        EXPECT_TRUE (TestSupport::PumpUntil ([&]
        {
            dialog = Module().GetExtraResourcesDialog();
            return dialog != nullptr && dialog->GetWindow() != nullptr && dialog->isShowing();
        }, 20000));
        if (dialog == nullptr)
            return nullptr;
        // The condition never holds, so this just keeps messages running for the full wait before
        // the click.
        TestSupport::PumpUntil ([] { return false; }, 200);
        // The answer has to be in place, and the count taken, before the click that starts the
        // chooser.
        designerPrompts.filesAnswer = files;
        const int asked = designerPrompts.started.size();
        EXPECT_TRUE (ClickOn (FindChildNamed (*dialog, "new button")));
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return designerPrompts.started.size() > asked; }, 5000));
        return dialog;
    };

    auto* dialog = openAndAdd ({ tone, face, notes, posing });
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (designerPrompts.started.size(), 1);
    EXPECT_EQ (designerPrompts.started[0], folder) << designerPrompts.started[0].getFullPathName();
    auto& model = dialog->GetTable().model;
    ASSERT_EQ (model.getNumRows(), 4);
    juce::StringArray kinds;
    for (int row = 0; row < 4; ++row)
        kinds.add (model.GetCellText (row, 1) + ": " + model.GetCellText (row, 2));
    // Rows keep the order the files were given in, and the text file named .png must come out as
    // Binary.
    EXPECT_EQ (kinds, juce::StringArray ({ "tone.wav: Audio", "face.png: Image", "notes.txt: Binary",
                                           "not a picture.png: Binary" }));
    ShootDesignerWithDialogs (*window, { dialog->GetWindow() }, "extra-resources-kinds.png");
    ASSERT_TRUE (ClickOn (FindChildNamed (*dialog, "cancel button")));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() == nullptr; }, 5000));

    // With no files to add, this round looks only at the starting folder, which is remembered
    // although the first dialog was cancelled.
    dialog = openAndAdd ({});
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (designerPrompts.started.size(), 2);
    EXPECT_EQ (designerPrompts.started[1], media) << designerPrompts.started[1].getFullPathName();
    ASSERT_TRUE (ClickOn (FindChildNamed (*dialog, "cancel button")));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() == nullptr; }, 5000));
}
