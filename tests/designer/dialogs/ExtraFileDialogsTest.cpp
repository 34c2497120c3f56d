#include "DialogsTestSupport.h"
#include "designer/dialogs/CNewResourcesDlg.h"
#include "designer/dialogs/ExtraFileRecords.h"
#include "designer/dialogs/ExtraJarFiles.h"
#include "ui/helpers/FileNameHelpers.h"

// The extra JAR and Java files dialog and the extra resources dialog on real
// files: the records they build, what the author's choices leave in the
// module's list, and the files they must not choke on.
namespace ExtraFileDialogsTests
{
    using namespace DialogsTests;
    namespace EFR = ExtraFileRecords;

    // A short WAV file the basic formats open.
    juce::MemoryBlock WaveBytes()
    {
        juce::MemoryBlock bytes;
        {
            auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.release(), 44100.0, 1, 16, {}, 0));
            juce::AudioBuffer<float> buffer (1, 441);
            buffer.clear();
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        }
        return bytes;
    }

    juce::MemoryBlock PngBytes()
    {
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        juce::Graphics (image).fillAll (juce::Colours::red);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    juce::StringArray Names (const juce::ValueTree& list)
    {
        juce::StringArray names;
        for (const auto& r : list)
            names.add (r[EFR::fileName].toString());
        return names;
    }

    struct TModalEnd : public CModalKnowAbouter::Listener
    {
        juce::Array<int> results;
        juce::Array<juce::Uuid> ids;
        void OnModalStateFinished (int result, juce::Uuid id) override { results.add (result); ids.add (id); }
    };

    using ExtraFileDialogsTest = DialogsTest;
}

using namespace ExtraFileDialogsTests;

//==============================================================================
// "+" builds records with every key in its stored order, the file's time as
// ISO 8601 text, a relative path that leads back to the file and the bytes;
// an empty file comes without bytes, and a name already listed (letter case
// counting, as the module counts it) is skipped.
TEST_F (ExtraFileDialogsTest, AddedJarFilesBecomeRecordsWithTheirKeysInOrder)
{
    const auto jar = WriteText ("projects/libs/tools.jar", "PK fake jar");
    const auto empty = WriteText ("elsewhere/empty.jar", "");
    const auto sameName = WriteText ("other/tools.jar", "another");
    const auto otherCase = WriteText ("other/Tools.jar", "case");

    juce::ValueTree moduleList ("extra JAR files");
    ExtraJarFiles dialog;
    dialog.globalsServer = &services;
    TModalEnd ends;
    const juce::Uuid dialogId;
    dialog.Launch (moduleList, dialogId, &ends, "Additional JAR Files", "*.jar", "JAR files", services.lastJar);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetWindow() != nullptr && dialog.isShowing(); }, 5000));
    EXPECT_EQ (dialog.getWidth(), 307);
    EXPECT_EQ (dialog.getHeight(), 304);

    prompts.files = { jar, empty, sameName, otherCase, folder.getChildFile ("missing.jar"), folder };
    Press (FindChild (dialog, "Add Button"));
    const auto& list = dialog.GetWorkingList();
    ASSERT_EQ (Names (list), juce::StringArray ({ "tools.jar", "empty.jar", "Tools.jar" }));
    EXPECT_TRUE (dialog.IsModified());
    EXPECT_EQ (moduleList.getNumChildren(), 0) << "nothing reaches the module before OK";
    EXPECT_EQ (services.lastJar, otherCase.getParentDirectory().getFullPathName());
    Shoot (dialog.GetWindow(), "extra-jar-files-dialog.png");

    const auto record = list.getChild (0);
    EXPECT_EQ (record.getType().toString(), "tools.jar");
    const char* keys[] = { "extra-file file name", "extra-file windows abs path", "extra-file mac abs path",
                           "extra-file windows relative path", "extra-file mac relative path",
                           "extra-file last write time", "extra-file UUID", "extra-file buffer" };
    ASSERT_EQ (record.getNumProperties(), (int) std::size (keys));
    for (int i = 0; i < record.getNumProperties(); ++i)
        EXPECT_EQ (record.getPropertyName (i).toString(), keys[i]);
    EXPECT_EQ (juce::Time::fromISO8601 (record[ExtraFileIds::lastWriteTime].toString()).toMilliseconds() / 1000,
               jar.getLastModificationTime().toMilliseconds() / 1000);
    EXPECT_TRUE (record[ExtraFileIds::lastWriteTime].toString().contains ("T"));
    EXPECT_EQ (record[EFR::uuid].toString().length(), 32);
    EXPECT_EQ (record[ExtraFileIds::relativePath].toString(), "libs/tools.jar");
    EXPECT_EQ (ResolveExtraFilePath (record, services.projects), jar.getFullPathName());
    ASSERT_NE (record[ExtraFileIds::buffer].getBinaryData(), nullptr);
    EXPECT_EQ (record[ExtraFileIds::buffer].getBinaryData()->getSize(), jar.getSize());
    EXPECT_FALSE (list.getChild (1).hasProperty (ExtraFileIds::buffer)) << "an empty file has no bytes";

    Press (FindChild (dialog, "OK Button"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ends.results.size() == 1; }, 5000));
    EXPECT_EQ (ends.results[0], 1);
    EXPECT_EQ (ends.ids[0], dialogId);
}

// Cancel after adds and deletes leaves the module's list as it was, and the
// next opening shows it so; delete without a selection changes nothing;
// records without a name are not shown but come back after OK, and a delete
// alone marks the dialog changed.
TEST_F (ExtraFileDialogsTest, CancelAfterEditsLeavesTheListAndNamelessRecordsSurvive)
{
    juce::ValueTree moduleList ("extra Java files");
    const auto kept = EFR::MakeRecord (WriteText ("A.java", "class A {}"), juce::Uuid(), services.projects);
    moduleList.appendChild (kept, nullptr);
    juce::ValueTree nameless ("nameless");
    nameless.setProperty (EFR::uuid, juce::Uuid().toString(), nullptr);
    moduleList.appendChild (nameless, nullptr);
    const auto before = moduleList.createCopy();

    ExtraJarFiles dialog;
    dialog.globalsServer = &services;
    TModalEnd ends;
    dialog.Launch (moduleList, juce::Uuid(), &ends, "Additional Java Files", "*.java", "Java files", {});
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.isShowing(); }, 5000));
    EXPECT_EQ (dialog.GetList().GetModel()->getNumRows(), 1);

    Press (FindChild (dialog, "delete button"));
    EXPECT_FALSE (dialog.IsModified()) << "no row was selected";
    prompts.files = { WriteText ("B.java", "class B {}") };
    Press (FindChild (dialog, "Add Button"));
    dialog.GetList().SelectRow (0);
    Press (FindChild (dialog, "delete button"));
    EXPECT_EQ (Names (dialog.GetWorkingList()), juce::StringArray ({ "", "B.java" }));
    EXPECT_TRUE (dialog.IsModified());

    Press (FindChild (dialog, "Cancel Button"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ends.results.size() == 1; }, 5000));
    EXPECT_EQ (ends.results[0], 0);
    EXPECT_TRUE (moduleList.isEquivalentTo (before));

    dialog.Launch (moduleList, juce::Uuid(), &ends, "Additional Java Files", "*.java", "Java files", {});
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.isShowing(); }, 5000));
    EXPECT_FALSE (dialog.IsModified());
    EXPECT_EQ (dialog.GetList().GetItemText (0), "A.java");
    // A delete alone is a change the module takes.
    dialog.GetList().SelectRow (0);
    Press (FindChild (dialog, "delete button"));
    EXPECT_TRUE (dialog.IsModified());
    Press (FindChild (dialog, "OK Button"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ends.results.size() == 2; }, 5000));
    ASSERT_EQ (dialog.GetWorkingList().getNumChildren(), 1);
    EXPECT_TRUE (dialog.GetWorkingList().getChild (0).isEquivalentTo (before.getChild (1)))
        << "the nameless record comes back unchanged";
}

//==============================================================================
TEST_F (ExtraFileDialogsTest, ResourceSizeTextsAndTypes)
{
    const std::pair<juce::int64, const char*> sizes[] = {
        { 0, "0 bytes" }, { 1, "1 byte" }, { 1023, "1023 bytes" }, { 1024, "1.0 KB" }, { 1536, "1.5 KB" },
        { 1024 * 1024 * 3 / 2, "1.5 MB" }, { (juce::int64) 1024 * 1024 * 1024 * 2, "2.0 GB" },
    };
    for (auto& s : sizes)
        EXPECT_EQ (EFR::DescribeSize (s.first), s.second) << s.first;

    const juce::MemoryBlock junk ("not a picture at all", 20);
    const std::pair<juce::File, int> types[] = {
        { Write ("good.png", PngBytes()), 1 },
        { Write ("broken.png", junk), 2 },
        { Write ("kick.wav", WaveBytes()), 5 },
        { Write ("noise.wav", junk), 2 },
        { Write ("README", junk), 2 },
    };
    for (auto& t : types)
        EXPECT_EQ (EFR::DetectResourceType (t.first), t.second) << t.first.getFileName();
}

// Three chosen files, one with a listed name: the replace question comes once
// and the other two are added whatever the answer; the same name in another
// letter case is another resource. OK hands back the list with sizes and
// types; Cancel leaves the module's list alone.
TEST_F (ExtraFileDialogsTest, ReplaceQuestionOnlyForTheSameNameAndTheTableShowsTypeAndSize)
{
    juce::ValueTree moduleList ("extra resources");
    CNewResourcesDlg dialog;
    dialog.globalsServer = &services;
    TModalEnd ends;
    dialog.Launch (juce::Uuid(), &ends, moduleList, nullptr, "Add Resources", "*");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.isShowing(); }, 5000));
    EXPECT_EQ (dialog.getWidth(), 597);
    EXPECT_EQ (dialog.getHeight(), 470);

    const auto kick = Write ("drums/kick.wav", WaveBytes());
    prompts.files = { kick, Write ("one.bin", juce::MemoryBlock ("x", 1)), Write ("empty.dat", {}) };
    Press (FindChild (dialog, "new button"));
    ASSERT_EQ (dialog.GetWorkingList().getNumChildren(), 3);
    EXPECT_TRUE (prompts.questions.isEmpty());
    auto& table = dialog.GetTable();
    EXPECT_EQ (table.GetCellText (0, 2), "Audio");
    EXPECT_EQ (table.GetCellText (1, 3), "1 byte");
    EXPECT_EQ (table.GetCellText (2, 3), "0 bytes");
    EXPECT_EQ ((int) dialog.GetWorkingList().getChild (0)[EFR::resourceType], 5);
    EXPECT_FALSE (dialog.GetWorkingList().getChild (2).hasProperty (ExtraFileIds::buffer));
    const auto oldKickId = table.model.GetRowId (0);

    // Kick.WAV is another name; kick.wav again asks, once, among three.
    prompts.yes = false;
    prompts.files = { Write ("more/Kick.WAV", WaveBytes()), Write ("more/kick.wav", WaveBytes()), Write ("more/hat.png", PngBytes()) };
    Press (FindChild (dialog, "new button"));
    ASSERT_EQ (prompts.questions.size(), 1);
    EXPECT_TRUE (prompts.questions[0].contains ("'kick.wav'")) << prompts.questions[0];
    EXPECT_EQ (Names (dialog.GetWorkingList()), juce::StringArray ({ "kick.wav", "one.bin", "empty.dat", "Kick.WAV", "hat.png" }));
    EXPECT_EQ (table.GetCellText (4, 2), "Image");

    prompts.yes = true;
    prompts.files = { Write ("again/kick.wav", WaveBytes()) };
    Press (FindChild (dialog, "new button"));
    EXPECT_EQ (prompts.questions.size(), 2);
    EXPECT_EQ (Names (dialog.GetWorkingList()), juce::StringArray ({ "one.bin", "empty.dat", "Kick.WAV", "hat.png", "kick.wav" }));
    EXPECT_NE (table.model.GetRowId (4), oldKickId) << "the replacement is a new row with a new id";
    EXPECT_EQ (services.lastResources, folder.getChildFile ("again").getFullPathName());
    Shoot (dialog.GetWindow(), "extra-resources-dialog.png");

    Press (FindChild (dialog, "cancel button"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ends.results.size() == 1; }, 5000));
    EXPECT_EQ (ends.results[0], 0);
    EXPECT_EQ (moduleList.getNumChildren(), 0);
}

// Every opening starts again from the module's list: a nameless record is a
// row with an empty name and comes back as it was; "-" without a selection
// does nothing and with one moves the selection on, as the list does; the
// replace question reads word for word; Cancel drops the edits; the dialog
// is 597 x 470 at each opening, OK without a change leaves it unmodified,
// and its end tells the listeners that OK was pressed.
TEST_F (ExtraFileDialogsTest, EachResourcesOpeningStartsFromTheModulesList)
{
    juce::ValueTree moduleList ("extra resources");
    for (auto* name : { "a.bin", "b.bin", "c.bin" })
    {
        auto record = EFR::MakeRecord (Write (juce::String ("listed/") + name, juce::MemoryBlock ("x", 1)), juce::Uuid(),
                                       services.projects);
        record.setProperty (EFR::size, "1 byte", nullptr);
        record.setProperty (EFR::resourceType, 2, nullptr);
        moduleList.appendChild (record, nullptr);
    }
    moduleList.getChild (1).setProperty (EFR::fileName, juce::String(), nullptr);
    const auto before = moduleList.createCopy();

    struct TDestroyed : public CNewResourcesDlg::Listener
    {
        juce::Array<bool> heard;
        void ResourcesDialogDestroyed (CNewResourcesDlg*, bool okPressed) override { heard.add (okPressed); }
    } destroyed;
    TModalEnd ends;
    {
        CNewResourcesDlg dialog;
        dialog.globalsServer = &services;
        dialog.AddListener (&destroyed);
        auto& table = dialog.GetTable();
        auto open = [&]
        {
            dialog.Launch (juce::Uuid(), &ends, moduleList, nullptr, "Add Resources", "*");
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.isShowing(); }, 5000));
            EXPECT_EQ (dialog.getWidth(), 597);
            EXPECT_EQ (dialog.getHeight(), 470);
            EXPECT_FALSE (dialog.IsModified());
            ASSERT_EQ (table.model.getNumRows(), 3);
            for (int row = 0; row < 3; ++row)
            {
                EXPECT_EQ (table.GetCellText (row, 1), row == 1 ? juce::String() : juce::String::charToString ((juce::juce_wchar) "abc"[row]) + ".bin") << row;
                EXPECT_EQ (table.GetCellText (row, 2), "Binary");
                EXPECT_EQ (table.GetCellText (row, 3), "1 byte");
                EXPECT_EQ (table.model.GetRowId (row), EFR::IdOf (moduleList.getChild (row)));
            }
            EXPECT_TRUE (table.model.selectedRowId.isNull());
        };
        open();

        Press (FindChild (dialog, "delete button"));
        EXPECT_FALSE (dialog.IsModified()) << "no row was selected";
        table.selectRow (1);
        Press (FindChild (dialog, "delete button"));
        EXPECT_EQ (Names (dialog.GetWorkingList()), juce::StringArray ({ "a.bin", "c.bin" }));
        EXPECT_EQ (table.model.selectedRowId, EFR::IdOf (moduleList.getChild (2))) << "the next row is selected";
        EXPECT_TRUE (dialog.IsModified());

        prompts.yes = false;
        prompts.files = { Write ("elsewhere/a.bin", juce::MemoryBlock ("yy", 2)) };
        Press (FindChild (dialog, "new button"));
        EXPECT_EQ (prompts.questions, juce::StringArray ({ "File Already in List: There's already a file called 'a.bin' on the list. "
                                                           "Do you want to replace it?" }));
        EXPECT_EQ (Names (dialog.GetWorkingList()), juce::StringArray ({ "a.bin", "c.bin" }));

        Press (FindChild (dialog, "cancel button"));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ends.results.size() == 1; }, 5000));
        EXPECT_EQ (ends.results[0], 0);
        EXPECT_TRUE (moduleList.isEquivalentTo (before));

        open();
        Press (FindChild (dialog, "ok button"));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ends.results.size() == 2; }, 5000));
        EXPECT_EQ (ends.results[1], 1);
        EXPECT_FALSE (dialog.IsModified());
        EXPECT_TRUE (dialog.GetWorkingList().isEquivalentTo (before)) << "the nameless record comes back unchanged";
        EXPECT_TRUE (destroyed.heard.isEmpty());
    }
    EXPECT_EQ (destroyed.heard, juce::Array<bool> ({ true }));
}
