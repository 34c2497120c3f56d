#include "ModuleDocumentFixture.h"
#include "designer/module/ModuleKeys.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "ui/helpers/FileNameHelpers.h"

namespace
{
    juce::ValueTree ExtraRecord (const juce::Uuid& id, const juce::String& name, const juce::String& bytes, int type = 1)
    {
        juce::ValueTree record ("extra file");
        record.setProperty (ModuleKeys::extraFileUUID, id.toString(), nullptr);
        record.setProperty ("extra-file file name", name, nullptr);
        record.setProperty ("extra-file restype", type, nullptr);
        record.setProperty ("extra-file size", juce::String (bytes.length()) + " bytes", nullptr);
        if (bytes.isNotEmpty())
            record.setProperty (ExtraFileIds::buffer, juce::MemoryBlock (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8()), nullptr);
        record.setProperty (ExtraFileIds::lastWriteTime, juce::Time (2001, 0, 1, 0, 0).toISO8601 (true), nullptr);
        return record;
    }

    juce::StringArray NamesOf (const juce::ValueTree& list)
    {
        juce::StringArray names;
        for (const auto& record : list)
            names.add (record["extra-file file name"].toString());
        return names;
    }
}

class ModuleExtraFilesTest : public ModuleDocumentTest
{
protected:
    ModuleExtraFilesTest()
    {
        services.resourceStore = &store;
        folder = TestSupport::GetTestRoot().getChildFile ("extra files")
                     .getChildFile (::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder.deleteRecursively();
        folder.getChildFile ("projects").createDirectory();
        folder.getChildFile ("elsewhere").createDirectory();
        services.projectsFolder = folder.getChildFile ("projects").getFullPathName();
    }
    ~ModuleExtraFilesTest() override
    {
        services.resourceStore = nullptr;
        folder.deleteRecursively();
    }

    ResourceManager store;
    juce::File folder;
};

TEST_F (ModuleExtraFilesTest, ExtraResourcesEnterTheStoreUnderTheirKind)
{
    struct Case
    {
        const char* name;
        int type;
        const char* bytes;
        bool added;
        int storedKind;
    };
    const Case cases[] = {
        { "knob.png", 1, "png", true, 1 }, { "hit.wav", 5, "wav", true, 5 },
        { "table.bin", 3, "bin", true, 2 }, { "", 1, "png", false, 0 }, { "empty.png", 1, "", false, 0 },
    };
    for (const auto& c : cases)
    {
        const juce::Uuid id;
        auto record = ExtraRecord (id, c.name, c.bytes, c.type);
        EXPECT_EQ (module->AddExtraResource (record, false), c.added) << c.name;
        auto found = store.FindResource (id, false);
        EXPECT_EQ (found != nullptr, c.added) << c.name;
        if (found != nullptr)
        {
            EXPECT_EQ (found->GetKind(), c.storedKind) << c.name;
        }
        EXPECT_EQ (module->usedResourceIDs.contains (id.toString()), c.added) << c.name;
    }
    EXPECT_FALSE (module->AddExtraResource (ExtraRecord (juce::Uuid::null(), "null.png", "png"), false));
    auto zeroBytes = ExtraRecord (juce::Uuid(), "zero.png", "");
    zeroBytes.setProperty (ExtraFileIds::buffer, juce::MemoryBlock(), nullptr);
    EXPECT_FALSE (module->AddExtraResource (zeroBytes, false));

    // Without a resource store nothing is added.
    services.resourceStore = nullptr;
    EXPECT_FALSE (module->AddExtraResource (ExtraRecord (juce::Uuid(), "late.png", "png"), false));
}

TEST_F (ModuleExtraFilesTest, EachDialogListIsOneUndoStep)
{
    LogCapture log;
    auto& resources = module->GetExtraResourcesTree();
    const juce::Uuid a, b;
    juce::ValueTree chosen ("extra resources");
    chosen.appendChild (ExtraRecord (a, "a.png", "aaa"), nullptr);
    chosen.appendChild (ExtraRecord (b, "b.wav", "bbbb", 5), nullptr);
    services.undoManager.beginNewTransaction();
    module->ApplyExtraResourcesList (chosen);
    EXPECT_EQ (NamesOf (resources), juce::StringArray ({ "a.png", "b.wav" }));
    EXPECT_NE (store.FindResource (a, false), nullptr);

    module->LogExtraResources();
    EXPECT_TRUE (log.Contains ("LogExtraResources: 2 total"));
    EXPECT_TRUE (log.Contains ("Extra Resource 0: name a.png, size = 3 bytes"));
    EXPECT_TRUE (log.Contains ("Extra Resource 1: name b.wav, size = 4 bytes"));

    // Emptying the list releases every resource, and one undo brings the list back.
    services.undoManager.beginNewTransaction();
    module->ApplyExtraResourcesList (juce::ValueTree ("extra resources"));
    EXPECT_EQ (resources.getNumChildren(), 0);
    EXPECT_EQ (store.FindResource (a, false), nullptr);
    EXPECT_FALSE (module->usedResourceIDs.contains (a.toString()));
    services.Undo();
    EXPECT_EQ (NamesOf (resources), juce::StringArray ({ "a.png", "b.wav" }));
    // The resources come back into the store with the list, and go with a redo.
    for (auto& id : { a, b })
    {
        EXPECT_NE (store.FindResource (id, false), nullptr);
        EXPECT_TRUE (module->usedResourceIDs.contains (id.toString()));
    }
    services.Redo();
    EXPECT_EQ (resources.getNumChildren(), 0);
    EXPECT_EQ (store.FindResource (a, false), nullptr);
    EXPECT_FALSE (module->usedResourceIDs.contains (b.toString()));
    services.Undo();

    // JAR files: the list is replaced whole.
    auto& jars = module->GetExtraJarFilesTree();
    juce::ValueTree jarList ("extra JAR files");
    jarList.appendChild (ExtraRecord (juce::Uuid(), "one.jar", "1"), nullptr);
    services.undoManager.beginNewTransaction();
    module->ApplyExtraJarFilesList (jarList);
    jarList.appendChild (ExtraRecord (juce::Uuid(), "two.jar", "2"), nullptr);
    services.undoManager.beginNewTransaction();
    services.projectModified = false;
    module->ApplyExtraJarFilesList (jarList);
    EXPECT_TRUE (services.projectModified);
    EXPECT_EQ (NamesOf (jars), juce::StringArray ({ "one.jar", "two.jar" }));
    EXPECT_TRUE (log.Contains ("OnModalStateFinished: new jar cnt = 2, prev jar cnt = 1"));
    services.undoManager.undo();
    EXPECT_EQ (NamesOf (jars), juce::StringArray ({ "one.jar" }));

    // Java files: kept records stay in place; a removed one comes back on undo.
    auto& javaFiles = module->GetExtraJavaFilesTree();
    const juce::Uuid alpha, zeta;
    juce::ValueTree javaList ("extra Java files");
    javaList.appendChild (ExtraRecord (alpha, "Alpha.java", "class Alpha {}"), nullptr);
    javaList.appendChild (ExtraRecord (zeta, "zeta.java", "class zeta {}"), nullptr);
    services.undoManager.beginNewTransaction();
    module->ApplyExtraJavaFilesList (javaList);
    javaList.removeChild (0, nullptr);
    services.undoManager.beginNewTransaction();
    module->ApplyExtraJavaFilesList (javaList);
    EXPECT_EQ (NamesOf (javaFiles), juce::StringArray ({ "zeta.java" }));
    services.undoManager.undo();
    EXPECT_EQ (NamesOf (javaFiles), juce::StringArray ({ "Alpha.java", "zeta.java" }));
    EXPECT_EQ (GetBinaryPropertyAsText (javaFiles.getChild (0), ExtraFileIds::buffer), "class Alpha {}")
        << "a file without an edited tab keeps its text";

    // The designer's undo and redo of an added file close and open its tab.
    auto withBeta = javaFiles.createCopy();
    withBeta.appendChild (ExtraRecord (juce::Uuid(), "Beta.java", "class Beta {}"), nullptr);
    services.undoManager.beginNewTransaction();
    module->ApplyExtraJavaFilesList (withBeta);
    services.calls.clear();
    services.Undo();
    auto count = [&services = services] (const char* call)
    {
        int n = 0;
        for (auto& c : services.calls)
            n += c == call ? 1 : 0;
        return n;
    };
    EXPECT_EQ (count ("RemoveExtraFileTab"), 1) << services.calls.joinIntoString (", ");
    EXPECT_FALSE (NamesOf (javaFiles).contains ("Beta.java"));
    services.calls.clear();
    services.Redo();
    EXPECT_EQ (count ("OpenExtraFileTab"), 1) << services.calls.joinIntoString (", ");
    EXPECT_EQ (count ("RemoveExtraFileTab"), 0);
}

// Every end of the JAR files and resources dialogs is written to the log with
// its code, Cancel included; the Java files dialog and other ids write none.
TEST_F (ModuleExtraFilesTest, TheEndsOfTheFileDialogsAreLoggedWithTheirCode)
{
    const struct { const juce::Uuid& id; int code; const char* line; } cases[] = {
        { module->GetJarFilesDialogId(), 0, "JarFilesDialog terminated with code 0" },
        { module->GetJarFilesDialogId(), 1, "JarFilesDialog terminated with code 1" },
        { module->GetResourcesDialogId(), 0, "ResourcesDialog terminated with code 0" },
        { module->GetResourcesDialogId(), 1, "ResourcesDialog terminated with code 1" },
        { module->GetJavaFilesDialogId(), 1, nullptr },
        { juce::Uuid(), 1, nullptr },
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        module->OnModalStateFinished (c.code, c.id);
        juce::StringArray ends;
        for (auto& line : log.Lines())
            if (line.contains ("terminated with code"))
                ends.add (line);
        EXPECT_EQ (ends, c.line != nullptr ? juce::StringArray (c.line) : juce::StringArray()) << c.code;
        // Without a dialog that was closed with OK nothing changes.
        EXPECT_EQ (module->GetExtraJarFilesTree().getNumChildren(), 0);
        EXPECT_EQ (module->GetExtraResourcesTree().getNumChildren(), 0);
    }
}

TEST_F (ModuleExtraFilesTest, AFileOutsideTheProjectsFolderIsReadOnlyWhenAttachedOrAllowed)
{
    auto outside = folder.getChildFile ("elsewhere").getChildFile ("Lib.java");
    outside.replaceWithText ("class Lib { int fresh; }");
    auto record = ExtraRecord (juce::Uuid(), "Lib.java", "class Lib {}");

    // Both absolute keys hold the path, both relative keys the "/" path.
    SetExtraFilePaths (record, outside, services.projectsFolder);
    EXPECT_EQ (record["extra-file windows abs path"].toString(), outside.getFullPathName());
    EXPECT_EQ (record["extra-file mac abs path"].toString(), outside.getFullPathName());
    EXPECT_EQ (record["extra-file windows relative path"].toString(), "../elsewhere/Lib.java");
    EXPECT_EQ (record["extra-file mac relative path"].toString(), "../elsewhere/Lib.java");

    // Either absolute key alone finds the file.
    for (auto* key : { "extra-file windows abs path", "extra-file mac abs path" })
    {
        juce::ValueTree one ("extra file");
        one.setProperty (key, outside.getFullPathName(), nullptr);
        EXPECT_EQ (ResolveExtraFilePath (one, {}), outside.getFullPathName()) << key;
    }

    // Read from a project: not taken in unasked, and asked only once.
    int asked = 0;
    bool answer = false;
    module->askToReadOutsideFile = [&] (const juce::File& file) { ++asked; EXPECT_EQ (file, outside); return answer; };
    EXPECT_FALSE (module->RefreshExtraFileFromDisk (record));
    EXPECT_FALSE (module->RefreshExtraFileFromDisk (record));
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (GetBinaryPropertyAsText (record, ExtraFileIds::buffer), "class Lib {}");

    // Another record the author allows is read.
    auto allowed = record.createCopy();
    allowed.setProperty (ModuleKeys::extraFileUUID, juce::Uuid().toString(), nullptr);
    answer = true;
    EXPECT_TRUE (module->RefreshExtraFileFromDisk (allowed));
    EXPECT_EQ (GetBinaryPropertyAsText (allowed, ExtraFileIds::buffer), "class Lib { int fresh; }");

    // A file attached in this session is read without a question.
    auto attached = ExtraRecord (juce::Uuid(), "Lib.java", "class Lib {}");
    module->AttachExtraFile (attached, outside);
    asked = 0;
    EXPECT_TRUE (module->RefreshExtraFileFromDisk (attached));
    EXPECT_EQ (asked, 0);
    module->askToReadOutsideFile = nullptr;
}

// A saved project lists its resources in the log; an opened one puts them
// back into the store under their names.
TEST_F (ModuleExtraFilesTest, ProjectResourcesAreLoggedOnSaveAndStoredOnOpen)
{
    const juce::Uuid image, sound;
    juce::ValueTree chosen ("extra resources");
    // The picture lies in the projects folder, as it was when it was added.
    const auto picture = folder.getChildFile ("projects/panel.png");
    picture.replaceWithText ("png bytes");
    auto pictureRecord = ExtraRecord (image, "panel.png", "png bytes");
    pictureRecord.setProperty (ExtraFileIds::absolutePath, picture.getFullPathName(), nullptr);
    pictureRecord.setProperty (ExtraFileIds::lastWriteTime, picture.getLastModificationTime().toISO8601 (true), nullptr);
    chosen.appendChild (pictureRecord, nullptr);
    chosen.appendChild (ExtraRecord (sound, "hit.wav", "wav", 5), nullptr);
    module->ApplyExtraResourcesList (chosen);

    const auto project = folder.getChildFile ("projects/Resources.obxm");
    {
        LogCapture log;
        ASSERT_TRUE (module->SaveProjectFile (project, false));
        EXPECT_TRUE (log.Contains ("LogExtraResources: 2 total"));
        EXPECT_TRUE (log.Contains ("Extra Resource 0: name panel.png, size = 9 bytes"));
    }

    // Gone from the store, back with the project; the picture as it is on
    // disk now, after an edit outside.
    module->ApplyExtraResourcesList (juce::ValueTree ("extra resources"));
    ASSERT_EQ (store.FindResource (image, false), nullptr);
    picture.replaceWithText ("edited png");
    picture.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    ASSERT_TRUE (module->LoadFromProjectFile (project));
    ASSERT_NE (store.FindResource (image, false), nullptr);
    EXPECT_EQ (store.FindResource (image, false)->GetData().toString(), "edited png");
    for (const auto& [id, name, category] : { std::tuple (image, "panel.png", "image"), std::tuple (sound, "hit.wav", "audio") })
    {
        EXPECT_NE (store.FindResource (id, false), nullptr) << name;
        EXPECT_EQ (module->FindResourceID (name, category), id) << name;
        EXPECT_TRUE (module->usedResourceIDs.contains (id.toString())) << name;
    }
}
