#include "JavaModuleTestSupport.h"
#include "runtime/rack/OmbrixJack.h"

using namespace JavaModuleTests;
using EngineTestSupport::Logger;

namespace
{
const ModuleClassRecord* EngineRecord (const juce::String& classPath)
{
    for (auto* record : EngineTestSupport::Engine().GetClassRecords())
        if (classPath == record->classPath)
            return record;
    return nullptr;
}

juce::MemoryBlock Bytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}
}

TEST (JavaModuleFile, LoadsInOrderSharesTheClassAndGivesItBack)
{
    Rack rack;
    const auto recordingFile = WriteModuleFile (rack.record, "RecordingModule");
    const auto wideFile = WriteModuleFile (rack.record, "WideModule", true);
    // The engine keeps a class after its last module has gone; an earlier
    // test in this process may have loaded it. Giving back the unused classes
    // makes this load the class's first, whatever ran before.
    EngineTestSupport::Engine().ReleaseUnusedClassLoaders();
    ASSERT_EQ (EngineRecord ("fixtures/RecordingModule"), nullptr) << "an earlier test still uses the class";

    Logger().Clear();
    auto first = rack.Load (recordingFile);
    const auto lines = Logger().GetLines();

    // The load line, the JAR, the engine's own lines, Initialize and
    // AddToSystem once, then the load time, in this order.
    juce::StringArray ours;
    for (auto& line : lines)
        if (line.startsWith ("Loading module") || line.startsWith ("** Jarmb") || line.startsWith ("call ")
            || line.startsWith ("Total module load time") || line.startsWith ("LoadModule --"))
            ours.add (line.startsWith ("Total module load time") ? line.upToLastOccurrenceOf (": ", true, false) + "N ms" : line);
    const juce::StringArray expected { "Loading module from file: " + recordingFile.getFullPathName(),
                                       "** Jarmb use count: 1",
                                       "LoadModule -- loading class fixtures/RecordingModule",
                                       "call Initialize",
                                       "call AddToSystem",
                                       "Total module load time: N ms" };
    EXPECT_EQ (ours, expected) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[lines.size() - 1].matchesWildcard ("Total module load time: * ms", false));

    ASSERT_TRUE (first->IsJavaObjectReady());
    EXPECT_EQ (first->getWidth(), 216);
    EXPECT_EQ (first->getHeight(), 360);   // the file has no height
    EXPECT_EQ (first->getName(), "RecordingModule");
    EXPECT_EQ (first->GetPackageName(), "fixtures");
    EXPECT_EQ (JavaModule::ReadModuleFileSize (recordingFile.getFullPathName()), std::make_pair (216, 360));

    // A second module of the loaded class reads no JAR bytes.
    Logger().Clear();
    auto second = rack.Load (recordingFile);
    EXPECT_TRUE (LinesStartingWith (Logger().GetLines(), "** Jarmb").isEmpty());
    EXPECT_EQ (Calls(), (juce::StringArray { "call Initialize", "call AddToSystem" }));
    ASSERT_NE (EngineRecord ("fixtures/RecordingModule"), nullptr);
    EXPECT_EQ (EngineRecord ("fixtures/RecordingModule")->useCount, 2u);

    // A duplicate makes an object of its own and counts one more use.
    Logger().Clear();
    {
        JavaModule duplicate (*second);
        EXPECT_TRUE (duplicate.IsJavaObjectReady());
        EXPECT_EQ (duplicate.GetModuleClassName(), "fixtures/RecordingModule");
        EXPECT_NE (duplicate.GetModuleIDText(), second->GetModuleIDText());
        EXPECT_EQ (EngineRecord ("fixtures/RecordingModule")->useCount, 3u);
    }
    EXPECT_EQ (Calls(), (juce::StringArray { "call Initialize", "call AddToSystem", "call Destroy" }));
    EXPECT_EQ (EngineRecord ("fixtures/RecordingModule")->useCount, 2u);

    auto wide = rack.Load (wideFile);
    EXPECT_EQ (wide->getWidth(), 324);
    EXPECT_EQ (wide->getHeight(), 300);   // written with its height
    EXPECT_TRUE (first->CanBeBypassed());
    EXPECT_FALSE (wide->CanBeBypassed());

    Logger().Clear();
    rack.Remove (first);
    rack.Remove (second);
    EXPECT_EQ (Calls(), (juce::StringArray { "call Destroy", "call Destroy" }));
    EXPECT_EQ (EngineRecord ("fixtures/RecordingModule")->useCount, 0u);
    rack.Remove (wide);
}

TEST (JavaModuleFile, RefusesModulesThatCannotStartOrCannotBeRead)
{
    Rack rack;
    const auto throwingFile = WriteModuleFile (rack.record, "ThrowingModule");

    // Initialize throws: the load fails and the causes reach the log.
    Logger().Clear();
    auto throwing = rack.Load (throwingFile, false);
    EXPECT_FALSE (throwing->IsJavaObjectReady());
    const auto log = Logger().GetLines().joinIntoString ("\n");
    EXPECT_TRUE (log.contains ("ERROR: Exception occurred calling Initialize()."));
    EXPECT_TRUE (log.contains ("cannot start")) << log;
    EXPECT_TRUE (log.contains ("missing table")) << log;
    Logger().Clear();
    rack.Remove (throwing);
    EXPECT_EQ (Calls(), juce::StringArray { "call Destroy throwing" });

    // Damaged and foreign files are refused after the load line; the
    // process goes on.
    juce::MemoryBlock good;
    throwingFile.loadFileAsData (good);
    juce::ValueTree stringJar ("module");
    stringJar.appendChild (juce::ValueTree ("resources"), nullptr);
    stringJar.appendChild (juce::ValueTree ("info").setProperty ("class", "fixtures/Nothing", nullptr), nullptr);
    juce::ValueTree code ("code");
    code.appendChild (juce::ValueTree ("java 0").setProperty ("class", "fixtures/Nothing", nullptr)
                          .setProperty ("jarData", "text", nullptr), nullptr);
    stringJar.appendChild (code, nullptr);
    juce::ValueTree withoutResources ("module");
    withoutResources.appendChild (juce::ValueTree ("info"), nullptr);
    juce::MemoryBlock flipped (good);
    for (size_t i = 8; i < flipped.getSize(); i += 97)
        static_cast<char*> (flipped.getData())[i] ^= 0x5a;

    static const char foreign[] = "PK\x03\x04 not a module at all";

    const struct { const char* name; juce::MemoryBlock bytes; const char* logLine; } cases[] = {
        { "empty", {}, nullptr },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2), nullptr },
        { "flipped bytes", flipped, nullptr },
        { "foreign", juce::MemoryBlock (foreign, sizeof (foreign) - 1), nullptr },
        { "no resources child", Bytes (withoutResources), nullptr },
        { "string jar", Bytes (stringJar), "ERROR: Module JAR file has no binary data." },
    };
    for (auto& c : cases)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::String (c.name) + ".module");
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        Logger().Clear();
        auto module = rack.Load (file, false);
        const auto lines = Logger().GetLines();
        EXPECT_EQ (lines[0], "Loading module from file: " + file.getFullPathName()) << c.name;
        if (c.logLine != nullptr)
        {
            EXPECT_TRUE (lines.contains (c.logLine)) << c.name << "\n" << lines.joinIntoString ("\n");
        }
        EXPECT_EQ (module->GetJavaObject(), nullptr) << c.name;
        rack.Remove (module);
    }

    // A module names its package by the class path its file gives, also when
    // the class is not there (its presets and its maker are found by it).
    const struct { const char* classPath; const char* package; } packages[] = {
        { "com/maker/Osc", "com.maker" }, { "Osc", "Osc" }, { "/Osc", "" },
    };
    for (auto& p : packages)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Package.module");
        WriterModule writer (&rack.record, p.classPath, { juce::var (FixtureJar ("RecordingModule")) });
        ASSERT_TRUE (writer.SaveToTree (file.getFullPathName(), false));
        auto module = rack.Load (file, false);
        EXPECT_EQ (module->GetPackageName(), p.package) << p.classPath;
        rack.Remove (module);
    }
}

// A class archive is held to the limits of its classes before anything of
// it is read: a module whose second archive holds one honest class past a
// class's limit (17 MiB that pack into a few KiB) is refused with a line
// naming its file, and what its first archive gave is let go.
TEST (JavaModuleFile, AClassArchivePastItsLimitsRefusesTheModule)
{
    Rack rack;
    // A class path no other test loads: a loaded one is not read again.
    const juce::String classPath ("fixtures/HugeClassModule");
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (17 * 1024 * 1024, true), true), 9, "fixtures/Huge.class",
                      juce::Time (2024, 0, 1, 0, 0));
    juce::MemoryOutputStream huge;
    builder.writeToStream (huge, nullptr);
    ASSERT_LT (huge.getDataSize(), (size_t) 1024 * 1024);

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("HugeClass.module");
    WriterModule writer (&rack.record, classPath, { juce::var (FixtureJar ("RecordingModule")), juce::var (huge.getMemoryBlock()) });
    ASSERT_TRUE (writer.SaveToTree (file.getFullPathName(), false));

    Logger().Clear();
    auto module = rack.Load (file, false);
    EXPECT_TRUE (Logger().Contains ("ERROR: The module " + file.getFullPathName() + " is refused: the class fixtures/Huge.class declares "
                                    + juce::String (17 * 1024 * 1024) + " bytes, more than the 16777216 a class may hold."))
        << Logger().GetLines().joinIntoString ("\n");
    EXPECT_EQ (module->GetJavaObject(), nullptr);
    EXPECT_EQ (FindClassDataEntry (&EngineTestSupport::Engine(), "fixtures/RecordingModule", classPath), nullptr);
    rack.Remove (module);
}

TEST (JavaModuleFile, SavingReplacesTheFileOnlyWhenWritten)
{
    Rack rack;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    // A folder that does not exist: nothing is written and the result says so.
    WriterModule writer (&rack.record, "fixtures/RecordingModule", { juce::var (FixtureJar ("RecordingModule")) });
    const auto missing = folder.getChildFile ("no-such-folder").getChildFile ("x.module");
    EXPECT_FALSE (writer.SaveToTree (missing.getFullPathName(), false));
    EXPECT_FALSE (missing.exists());

    // A target that cannot be replaced (a folder in its place) stays as it was.
    const auto blocked = folder.getChildFile ("blocked.module");
    ASSERT_TRUE (blocked.createDirectory());
    ASSERT_TRUE (blocked.getChildFile ("keep").replaceWithText ("kept"));
    EXPECT_FALSE (writer.SaveToTree (blocked.getFullPathName(), false));
    EXPECT_EQ (blocked.getChildFile ("keep").loadFileAsString(), "kept");

    // An existing file is replaced whole, with no temporary file left beside it.
    const auto target = folder.getChildFile ("replace.module");
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old ", 100000)));
    ASSERT_TRUE (writer.SaveToTree (target.getFullPathName(), true));
    juce::FileInputStream in (target);
    const auto tree = juce::ValueTree::readFromStream (in);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getNumChildren(), 4);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "code");
    EXPECT_EQ (tree.getChild (3).getType().toString(), "info");
    EXPECT_EQ (tree.getChild (0).getChild (0).getType().toString(), "java 0");
    EXPECT_EQ (tree.getChild (0).getChild (0)["id"].toString(), writer.GetModuleIDText());
    EXPECT_EQ (tree.getChild (3)["class"].toString(), "fixtures/RecordingModule");
    EXPECT_TRUE (tree.getChild (3).hasProperty ("height"));
    EXPECT_GT ((int) tree.getChild (3)["apiLevel"], 0);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*replace*").size(), 1);
}

// The information block lists the module's jack slots with each jack's
// type and name, read by whatever shows the module before it runs.
TEST (JavaModuleFile, TheInfoBlockListsTheJacks)
{
    Rack rack;
    auto module = rack.Load (WriteModuleFile (rack.record, "JackModule"));
    ASSERT_GT (module->GetNumJacks(), 0);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("PatchInfo.module");
    ASSERT_TRUE (module->SaveToTree (file.getFullPathName(), false));
    juce::FileInputStream in (file);
    const auto jacks = juce::ValueTree::readFromStream (in).getChildWithName ("info").getChildWithName ("jacks");
    ASSERT_TRUE (jacks.isValid());
    EXPECT_EQ ((int) jacks["NumJacks"], module->GetNumJacks());
    juce::StringArray listed;
    for (const auto& entry : jacks)
        listed.add (entry.getType().toString() + " " + entry["type"].toString() + " " + entry["name"].toString());
    juce::StringArray expected;
    for (int i = 0; i < module->GetNumJacks(); ++i)
        if (auto* jack = module->GetJack (i))
            expected.add ("j" + juce::String (i) + " " + juce::String (jack->GetKind()) + " " + jack->name);
    EXPECT_EQ (listed, expected);
    ASSERT_EQ (listed.size(), 2) << listed.joinIntoString (", ");
    EXPECT_TRUE (listed[0].matchesWildcard ("j0 * in", false) && listed[1].matchesWildcard ("j1 * out", false))
        << listed.joinIntoString (", ");
    file.deleteFile();
    rack.Remove (module);
}

// An archive the designer cannot supply leaves its entry without bytes and
// the rest of the file written; loading such a file is refused, not the save.
TEST (JavaModuleFile, AMissingJarImageIsWrittenWithoutBytes)
{
    Rack rack;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    struct TCase { const char* name; const char* classPath; juce::Array<juce::var> jars; int missing; };
    const TCase cases[] = {
        // A class no archive of this process ever held: nothing can define it.
        { "own archive missing", "fixtures/ArchiveNeverBuilt", { juce::var() }, 0 },
        { "extra archive missing", "fixtures/RecordingModule", { juce::var (FixtureJar ("RecordingModule")), juce::var() }, 1 },
    };
    for (auto& c : cases)
    {
        WriterModule writer (&rack.record, c.classPath, c.jars);
        const auto target = folder.getChildFile (juce::String (c.name).replaceCharacter (' ', '-') + ".module");
        Logger().Clear();
        ASSERT_TRUE (writer.SaveToTree (target.getFullPathName(), false)) << c.name;
        const auto lines = Logger().GetLines();
        EXPECT_TRUE (lines.contains ("WriteCode: JAR image " + juce::String (c.missing) + " of " + c.classPath
                                     + " is missing; its entry is written without bytes"))
            << c.name << "\n" << lines.joinIntoString ("\n");

        juce::FileInputStream in (target);
        const auto tree = juce::ValueTree::readFromStream (in);
        const auto code = tree.getChildWithName ("code");
        ASSERT_EQ (code.getNumChildren(), c.jars.size()) << c.name;
        for (int i = 0; i < c.jars.size(); ++i)
        {
            const auto entry = code.getChild (i);
            EXPECT_EQ (entry.getType().toString(), "java " + juce::String (i)) << c.name;
            EXPECT_EQ (entry["class"].toString(), c.classPath) << c.name;
            EXPECT_EQ (entry["jarData"].isVoid(), i == c.missing) << c.name << " " << i;
        }
        EXPECT_TRUE (tree.getChildWithName ("info").isValid()) << c.name;
    }

    // Without its own archive the class cannot load: the loader refuses it.
    auto refused = rack.Load (folder.getChildFile ("own-archive-missing.module"), false);
    EXPECT_EQ (refused->GetJavaObject(), nullptr);
    rack.Remove (refused);
}
