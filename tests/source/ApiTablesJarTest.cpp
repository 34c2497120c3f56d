/*
 * Holds the shipped API tables and the code snippets of the catalogue against the real SDK jar,
 * using the JDK's own tools as judge. Table rows are loaded in this process, written to text files
 * and checked by a Java program in a child JVM; enumeration codes and built-in values are pasted
 * into generated module classes that javac has to accept, and the values are also printed and
 * compared. The tests share the helpers that find the jar and the help folder and run a tool, and
 * they put their working files under the test root. Exact counts are part of the checks, so adding
 * a table, an enumeration code or a value means changing the numbers here too.
 */
#include "source/ApiCatalogue.h"
#include "platform/PlatformFolders.h"
#include "source/ApiTables.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

// Our shipped tables held to our ombrix.jar by the real JDK: reflection in a
// child JVM for every row, javac for every enumeration code.
namespace
{
// The defaults describe a tool that never started: not finished, exit code -1, no output. Callers
// test finished first, since the exit code of a killed process says nothing about the check.
struct TToolRun
{
    bool finished = false;
    int exitCode = -1;
    juce::String output;
};

// Runs a program from the bin folder of the test JDK and collects what it prints. The arguments
// are taken by value because the program's path is inserted in front of them.
TToolRun RunJdkTool (const juce::String& tool, juce::StringArray arguments)
{
    arguments.insert (0, juce::String (TRELLANE_TEST_JDK_HOME) + "/bin/" + tool);
    TToolRun run;
    juce::ChildProcess process;
    // Both streams are captured because javac reports its errors on stderr, and the tests show the
    // output when a check fails.
    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // Read before waiting: a child that prints more than the pipe holds would otherwise block on
    // its output and never exit.
    run.output = process.readAllProcessOutput();
    run.finished = process.waitForProcessToFinish (180000);
    if (! run.finished)
        process.kill();
    run.exitCode = (int) process.getExitCode();
    return run;
}

juce::File Sdk() { return TestSupport::GetBuiltCommonData().getChildFile ("Ombrix/ombrix.jar"); }
juce::File HelpFolder() { return TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help"); }

// The binary class name of a JNI type signature ("Lombrix/core/A$B;").
juce::String BinaryName (const juce::String& signature)
{
    // Drops the leading "L" and everything from the ";" on, then turns slashes into dots:
    // "Lombrix/core/A$B;" becomes "ombrix.core.A$B". The "$" stays, as Java's reflection expects
    // it for nested classes. The signature must be that of a class, since the first character is
    // dropped unseen.
    return signature.substring (1).upToFirstOccurrenceOf (";", false, false).replaceCharacter ('/', '.');
}
}

TEST (ApiTablesAgainstJar, EveryRowNamesAMemberOfTheSdkAndEveryOfferedMemberHasARow)
{
    ASSERT_TRUE (Sdk().existsAsFile());

    // The kind says which members of the class the table must cover (the
    // checker's rules): the component's own for the base table, a control's
    // own class chain above the component, the whole class for the others.
    struct TTable { juce::String file; juce::String className; juce::String kind; };
    // These four tables are listed by hand; the rest come from the catalogue's class rows below.
    // With 53 tables expected in all, the catalogue has to supply 49.
    std::vector<TTable> tables {
        { "ombrixModuleAPI.csv", "ombrix.core.OmbrixModule", "numbered" },
        { "systemAPI.csv", "ombrix.core.OmbrixSystem", "numbered" },
        { "componentAPI.csv", "ombrix.core.OmbrixComponent", "base" },
        { "valuesAPI.csv", "ombrix.core.Values", "values" },
    };
    // Classes the author never constructs have no constructor rows.
    const juce::StringArray notConstructed { "ombrixKeyPressInfoAPI.csv", "ombrixMouseKeyFlagsAPI.csv",
                                             "curveChangeNotificationAPI.csv" };
    // The component base is tested first, so a class that has it counts as "control" even if its
    // file were among those without a constructor.
    for (auto& row : ApiCatalogue::GetClassRows())
        tables.push_back ({ row.csvFile, BinaryName (row.jniSignature),
                            row.hasComponentBase ? "control"
                                                 : notConstructed.contains (row.csvFile) ? "numbered" : "plain" });
    ASSERT_EQ (tables.size(), 53u);
    EXPECT_EQ (ApiCatalogue::GetTableFileNames().size(), 53);

    juce::StringArray lines, classKinds;
    int rows = 0;
    for (auto& t : tables)
    {
        const auto file = HelpFolder().getChildFile (t.file);
        ASSERT_TRUE (file.existsAsFile()) << t.file;
        juce::ValueTree table ("t");
        LoadApiTable (file.getFullPathName(), table);
        classKinds.add (t.className + "\t" + t.kind);
        for (auto row : table)
        {
            // One row becomes one line of seven fields separated by tabs, with the class name
            // first. ApiTableCheck reads these lines, so a change of order or number here needs
            // the same change there.
            lines.add (juce::StringArray { t.className, row["ID"].toString(), row["function name"].toString(),
                                           row["return type"].toString(), row["full signature"].toString(),
                                           row["signature prefix"].toString(),
                                           static_cast<bool> (row["native"]) ? "true" : "false" }
                           .joinIntoString ("\t"));
            ++rows;
        }
    }

    const auto input = TestSupport::GetTestRoot().getChildFile ("api-rows.txt");
    input.replaceWithText (lines.joinIntoString ("\n"));
    const auto classList = TestSupport::GetTestRoot().getChildFile ("api-classes.txt");
    classList.replaceWithText (classKinds.joinIntoString ("\n"));
    // The compiled checker is looked for beside the test executable, so the test does not depend
    // on the current directory.
    const auto classes = PlatformFolders::GetExecutableFile()
                             .getParentDirectory().getChildFile ("test-java/source_tests");
    // The class path needs both entries: the jar with the classes under test and the folder with
    // the checker. They are joined with ":", the separator on Unix-like systems.
    const auto run = RunJdkTool ("java", { "-cp", Sdk().getFullPathName() + ":" + classes.getFullPathName(),
                                           "ApiTableCheck", input.getFullPathName(), classList.getFullPathName() });
    ASSERT_TRUE (run.finished);
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_FALSE (run.output.contains ("MISMATCH")) << run.output;
    // The checker has to report the number of rows written above; a clean exit alone would not
    // show that it had read them all.
    EXPECT_TRUE (run.output.contains ("checked " + juce::String (rows))) << run.output;
    // Guards against an empty pass: if the tables loaded without rows, there would be no mismatch
    // to find.
    EXPECT_GT (rows, 100);
    // The reverse: what the SDK offers and the tables leave out is invisible to
    // the author in the library tree, tooltips and the debugger.
    EXPECT_FALSE (run.output.contains ("MISSING")) << run.output;
    EXPECT_TRUE (run.output.contains ("members ")) << run.output;
}

TEST (ApiTablesAgainstJar, TheMembersThatGeneratedCodeCallsHaveRows)
{
    // Returns the function names of one table in row order; overloads appear once per row.
    auto names = [] (const char* file)
    {
        juce::ValueTree table ("t");
        LoadApiTable (HelpFolder().getChildFile (file).getFullPathName(), table);
        juce::StringArray result;
        for (auto row : table)
            result.add (row["function name"].toString());
        return result;
    };

    const auto component = names ("componentAPI.csv");
    for (auto* n : { "SetPosition", "SetSize", "SetSkin", "SetWantsMouseNotifications", "SetHighDensity" })
        EXPECT_TRUE (component.contains (n)) << n;
    const auto module = names ("ombrixModuleAPI.csv");
    for (auto* n : { "AddComponent", "SetSkin" })
        EXPECT_TRUE (module.contains (n)) << n;

    // The numbering the library tree's order relies on.
    juce::ValueTree table ("t");
    LoadApiTable (HelpFolder().getChildFile ("componentAPI.csv").getFullPathName(), table);
    // IDs rise by 100 without a gap: row 0 has 10100, row 1 has 10200, row 2 has 10300. A row
    // inserted in the middle therefore renumbers the ones after it.
    for (int i = 0; i < table.getNumChildren(); ++i)
        EXPECT_EQ (table.getChild (i)["ID"].toString().getIntValue(), 10100 + 100 * i);
    juce::ValueTree knob ("t");
    LoadApiTable (HelpFolder().getChildFile ("knobAPI.csv").getFullPathName(), knob);
    // Stops the test before the second row is read; without that row, the checks on it would
    // compare an empty text.
    ASSERT_GT (knob.getNumChildren(), 1);
    // The constructor's row comes first with ID 1, and the first ordinary member follows with
    // 1001.
    EXPECT_EQ (knob.getChild (0)["ID"].toString(), "1");
    EXPECT_EQ (knob.getChild (0)["function name"].toString(), "OmbrixKnob");
    EXPECT_EQ (knob.getChild (1)["ID"].toString(), "1001");
}

TEST (ApiTablesAgainstJar, EveryEnumerationCodeCompilesInAModuleClass)
{
    int count = 0;
    juce::StringArray body;
    for (auto& group : ApiCatalogue::GetEnumGroups())
        for (auto& item : group.items)
        {
            // Each code becomes one element of an Object array, which takes enum constants and, by
            // boxing, numbers as well. The comma after the last element is legal in Java.
            body.add ("        " + item.code + ",");
            ++count;
        }
    EXPECT_EQ (ApiCatalogue::GetEnumGroups().size(), 18);
    EXPECT_EQ (count, 171);

    // The imports every generated module class has.
    const juce::String source =
        "import ombrix.controllers.*;\nimport ombrix.core.*;\nimport ombrix.core.Jack.JackType;\n"
        "import ombrix.sources.*;\nimport ombrix.utility.*;\nimport ombrix.processors.*;\n"
        "import ombrix.effects.*;\nimport java.awt.*;\n\n"
        "public class EnumCodes extends OmbrixModule\n{\n"
        "    public EnumCodes( long moduleID, OmbrixObjects ombrixObjects ) { super( moduleID, ombrixObjects ); }\n"
        "    Object[] all = {\n" + body.joinIntoString ("\n") + "\n    };\n"
        "}\n";

    const auto folder = TestSupport::GetTestRoot().getChildFile ("enum-codes");
    // Removes what an earlier run left, so that old class files cannot stand in for the ones
    // compiled now.
    folder.deleteRecursively();
    folder.createDirectory();
    // Java requires a public class to be in a file of the same name, so the name here and the one
    // in the source must change together.
    const auto file = folder.getChildFile ("EnumCodes.java");
    file.replaceWithText (source);
    const auto run = RunJdkTool ("javac", { "-encoding", "UTF-8", "--release", "17", "-cp", Sdk().getFullPathName(),
                                            "-d", folder.getFullPathName(), file.getFullPathName() });
    ASSERT_TRUE (run.finished);
    EXPECT_EQ (run.exitCode, 0) << run.output;
}

TEST (ApiTablesAgainstJar, EveryBuiltInValueCompilesAndGivesTheEngineRateAtRunTime)
{
    // The code the library tree inserts for each value, in a module class as
    // an author would write it; main prints what they hold in a real JVM.
    juce::StringArray uses;
    // Prints one line per value in the form name=value, which the lookup further down relies on.
    for (auto& value : ApiCatalogue::GetValueItems())
        uses.add ("        System.out.println(\"" + juce::String (value.name) + "=\" + " + value.code + ");");
    ASSERT_EQ (uses.size(), 5);

    const juce::String source =
        "import ombrix.controllers.*;\nimport ombrix.core.*;\nimport ombrix.core.Jack.JackType;\n"
        "import ombrix.sources.*;\nimport ombrix.utility.*;\nimport ombrix.processors.*;\n"
        "import ombrix.effects.*;\nimport java.awt.*;\n\n"
        "public class ValueUses extends OmbrixModule\n{\n"
        "    public ValueUses( long moduleID, OmbrixObjects ombrixObjects ) { super( moduleID, ombrixObjects ); }\n"
        "    public static void main(String[] args)\n    {\n" + uses.joinIntoString ("\n") + "\n    }\n}\n";

    const auto folder = TestSupport::GetTestRoot().getChildFile ("value-uses");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile ("ValueUses.java");
    file.replaceWithText (source);
    const auto built = RunJdkTool ("javac", { "-encoding", "UTF-8", "--release", "17", "-cp", Sdk().getFullPathName(),
                                              "-d", folder.getFullPathName(), file.getFullPathName() });
    ASSERT_TRUE (built.finished);
    // Ends the test here if compiling failed, because there would be no class to run.
    ASSERT_EQ (built.exitCode, 0) << built.output;

    // The main method is static, so the values are read without creating a module.
    const auto run = RunJdkTool ("java", { "-cp", Sdk().getFullPathName() + ":" + folder.getFullPathName(), "ValueUses" });
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // Finds the printed line by its name and "=" and reads the number after it. A missing line
    // gives -1, which none of the checks below accepts.
    auto value = [&] (const char* name)
    {
        for (auto& line : juce::StringArray::fromLines (run.output))
            if (line.startsWith (juce::String (name) + "="))
                return line.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
        return -1.0;
    };
    // The engine runs every module at 48000 samples per second, whatever the device's rate.
    EXPECT_DOUBLE_EQ (value ("SampleRate"), 48000.0);
    // Both follow from the rate: 48000 / 1000 = 48 samples per millisecond, and 1 / 48, about
    // 0.0208333 ms, per sample.
    EXPECT_DOUBLE_EQ (value ("SamplesPerMs"), 48.0);
    EXPECT_DOUBLE_EQ (value ("MsPerSample"), 1.0 / 48.0);
    // The literals are rounded to 13 or 14 decimals, so they are compared within a tolerance
    // instead of exactly.
    EXPECT_NEAR (value ("PI"), 3.14159265358979, 1e-12);
    EXPECT_NEAR (value ("HALF_PI"), 1.5707963267949, 1e-12);
}
