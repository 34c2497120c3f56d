/*
 * Builds debugger class records by hand, sends them through a value tree, a file and a loader
 * thread, and checks what comes back. The helpers fill records with ids, absent entries and nested
 * variables, and write them out again so that two records can be compared as trees. The load tests
 * look at the return value, the library table of a CDebugComm and its bJavaBrowseInfoLoaded flag
 * together, since a refused file has to leave the last two untouched.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "editor/JavaBrowseInfoFile.h"
#include "platform/PlatformFolders.h"
#include "support/LogCapture.h"

namespace
{
    // Nests one level deep: with withParts set it calls itself with false, which ends the
    // recursion. The null put into classVars is an absent entry that writing has to cope with.
    std::unique_ptr<CJavaVariable> MakeVariable (const juce::String& name, const juce::String& jni, bool withParts)
    {
        auto v = std::make_unique<CJavaVariable>();
        v->fieldName = name;
        v->jniName = jni;
        v->translatedType = "int";
        v->accessModifiersString = "private static";
        v->javaLocalProperties.firstVisibleCodeIndex = 12;
        v->javaLocalProperties.visibleLength = 30;
        v->javaClassVariableProperties.modifierFlags = 0x0a;
        v->javaClassVariableProperties.genericSignature = "TT;";
        v->objectID = 77;   // a value of the moment: not kept
        if (withParts)
        {
            v->superVariable = MakeVariable ("base", "Ljava/lang/Object;", false);
            v->classVars.add (MakeVariable ("inner", "J", false).release());
            v->classVars.add (nullptr);
        }
        return v;
    }

    std::unique_ptr<TClassDebugInfo> MakeRecord (const juce::String& signature, int seed)
    {
        auto r = std::make_unique<TClassDebugInfo>();
        r->signature = signature;
        r->classID = 1000 + (TJdwpID) seed;
        r->memberVariables.add (MakeVariable ("count" + juce::String (seed), "I", true).release());
        r->memberVariables.add (nullptr);
        auto m = std::make_unique<TMethodEntry>();
        m->signature = "int length()";
        m->methodInfo.methodID = 55;
        m->methodInfo.methodName = "length";
        m->methodInfo.jniSignature = "()I";
        m->methodInfo.flags = 1;
        m->lineNumberInfo.lowestValidCodeIndex = 0;
        m->lineNumberInfo.highestValidCodeIndex = 9 + seed;
        m->lineNumberInfo.lines.add ({ 0, 40 + seed });
        m->lineNumberInfo.lines.add ({ 4, 41 + seed });
        m->localVariables.wordsInFrameUsedByArguments = 1;
        m->localVariables.variables.add (MakeVariable ("this", "L" + signature, false).release());
        r->methods.add (m.release());
        return r;
    }

    // A record as its class child, for comparing records.
    juce::ValueTree AsTree (const TClassDebugInfo& record)
    {
        // The root has one fixed type name, because isEquivalentTo compares type names as well as
        // properties and children.
        juce::ValueTree tree ("record");
        JavaBrowseInfoFile::WriteClassRecordToTree (record, tree);
        return tree;
    }

    juce::File TestFile (const juce::String& name)
    {
        return TestSupport::GetTestRoot().getChildFile ("browse-info").getNonexistentChildFile (name, ".obxd");
    }

    bool LogHas (const LogCapture& log, const juce::String& wildcard)
    {
        // The pattern has to fit a whole line, case included, so a text without * must equal the
        // line.
        for (auto& line : log.Lines())
            if (line.matchesWildcard (wildcard, false))
                return true;
        return false;
    }
}

TEST (JavaBrowseInfoFile, SavesTheJavaLibraryClassesOnly)
{
    CDebugComm debugger;
    debugger.libraryClassInfos.add (MakeRecord ("Ljava/lang/String;", 1).release());
    debugger.libraryClassInfos.add (MakeRecord ("Lmodules/ShapedModule;", 2).release());
    debugger.libraryClassInfos.add (nullptr);
    debugger.libraryClassInfos.add (MakeRecord ("Ljavax/swing/JButton;", 3).release());
    debugger.libraryClassInfos.add (MakeRecord ("Lombrix/core/OmbrixKnob;", 4).release());
    debugger.classInfos.add (MakeRecord ("Ljava/util/List;", 5).release());   // loaded, not library

    LogCapture log;
    juce::ValueTree tree ("java browse info");
    JavaBrowseInfoFile::SaveJavaBrowseInfo (debugger, tree);

    // Two of the five library slots are written, those under java/ and javax/. The null is passed
    // over, and java.util.List is left out because it sits in classInfos.
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "Ljava/lang/String;");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "Ljavax/swing/JButton;");
    EXPECT_EQ (tree.getChild (0)["jniName"].toString(), "Ljava/lang/String;");
    EXPECT_TRUE (LogHas (log, "Saving java browse info to tree: 5 classes")) << log.Text();
}

TEST (JavaBrowseInfoFile, ClassChildKeepsEverythingButIdsAndValues)
{
    auto record = MakeRecord ("Ljava/lang/String;", 1);
    const auto child = AsTree (*record);
    EXPECT_EQ (child.getChild (0).getType().toString(), "variables");
    EXPECT_EQ (child.getChild (0).getNumChildren(), 1) << "absent entries are not written";
    EXPECT_EQ (child.getChild (0).getChild (0).getType().toString(), "count1");
    EXPECT_EQ (child.getChild (1).getType().toString(), "methods");
    EXPECT_EQ (child.getChild (1).getChild (0).getType().toString(), "methodInfo");

    TClassDebugInfo read;
    read.classID = 9;
    JavaBrowseInfoFile::ReadClassRecordFromTree (read, child);
    EXPECT_EQ (read.signature, "Ljava/lang/String;");
    // Equal trees say nothing about fields that are not in the tree, so the ids are checked by
    // themselves: MakeRecord gave methodID 55 and objectID 77, and both have to come back as 0.
    EXPECT_TRUE (AsTree (read).isEquivalentTo (child));
    ASSERT_EQ (read.methods.size(), 1);
    EXPECT_EQ (read.methods[0]->methodInfo.methodID, (TJdwpID) 0);
    ASSERT_EQ (read.memberVariables.size(), 1);
    EXPECT_EQ (read.memberVariables[0]->objectID, (TJdwpID) 0);
    ASSERT_NE (read.memberVariables[0]->superVariable, nullptr);
    EXPECT_EQ (read.memberVariables[0]->superVariable->fieldName, "base");

    // Empty lists are written too; a child without a name or lists reads empty.
    TClassDebugInfo empty;
    const auto emptyChild = AsTree (empty);
    EXPECT_TRUE (emptyChild.getChildWithName ("variables").isValid());
    EXPECT_TRUE (emptyChild.getChildWithName ("methods").isValid());
    // At this point read still holds the String record, so the call has to empty the signature and
    // both lists even though the child offers nothing to put there.
    JavaBrowseInfoFile::ReadClassRecordFromTree (read, juce::ValueTree ("Lsomething;"));
    EXPECT_TRUE (read.signature.isEmpty());
    EXPECT_TRUE (read.memberVariables.isEmpty());
    EXPECT_TRUE (read.methods.isEmpty());
}

TEST (JavaBrowseInfoFile, FileRoundTripsForTheSameJavaVersionOnly)
{
    CDebugComm saved;
    saved.libraryClassInfos.add (MakeRecord ("Ljava/lang/String;", 1).release());
    saved.libraryClassInfos.add (MakeRecord ("Ljava/util/Map;", 2).release());
    const auto file = TestFile ("roundtrip");
    // An earlier file is replaced, not written after what it held.
    ASSERT_TRUE (JavaBrowseInfoFile::SaveJavaBrowseInfoFile (saved, file, "16.0.2"));
    ASSERT_TRUE (JavaBrowseInfoFile::SaveJavaBrowseInfoFile (saved, file, "17.0.15"));

    CDebugComm other;
    // The version asked for has to equal the one saved last, 17.0.15. An empty text is compared
    // like any other and does not stand for "whichever version".
    EXPECT_FALSE (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (other, file, "21.0.2"));
    EXPECT_FALSE (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (other, file, ""));
    EXPECT_TRUE (other.libraryClassInfos.isEmpty());
    EXPECT_FALSE (other.bJavaBrowseInfoLoaded);

    CDebugComm loaded;
    LogCapture log;
    ASSERT_TRUE (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (loaded, file, "17.0.15"));
    EXPECT_TRUE (loaded.bJavaBrowseInfoLoaded);
    ASSERT_EQ (loaded.libraryClassInfos.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // Compares by position, so loading has to keep the saved order too. The ids differ: 1001
        // and 1002 in saved, 0 in loaded.
        EXPECT_TRUE (AsTree (*loaded.libraryClassInfos[i]).isEquivalentTo (AsTree (*saved.libraryClassInfos[i])));
        EXPECT_EQ (loaded.libraryClassInfos[i]->classID, (TJdwpID) 0);
    }
    EXPECT_TRUE (LogHas (log, "LoadJavaBrowseInfo took * ms for 2 classes")) << log.Text();

    // A second load adds nothing: records are matched by signature.
    ASSERT_TRUE (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (loaded, file, "17.0.15"));
    EXPECT_EQ (loaded.libraryClassInfos.size(), 2);
}

TEST (JavaBrowseInfoFile, DuplicateClassesAreAddedOnceAndAllAreCounted)
{
    CDebugComm debugger;
    // In the table before the load. Seed 9 names its variable "count9", while the Thread child
    // below is made with the signature's length, 18, and would bring "count18".
    debugger.libraryClassInfos.add (MakeRecord ("Ljava/lang/Thread;", 9).release());

    juce::ValueTree tree ("java browse info");
    for (auto* signature : { "Ljava/lang/String;", "Ljava/lang/String;", "Ljava/lang/Thread;", "Ljava/io/File;" })
    {
        // The braces are needed: with round brackets this line would declare a function named
        // child.
        juce::ValueTree child { juce::Identifier (signature) };
        JavaBrowseInfoFile::WriteClassRecordToTree (*MakeRecord (signature, juce::String (signature).length()), child);
        tree.appendChild (child, nullptr);
    }
    // A ValueTree is a handle on shared data, so this changes the second String child inside tree.
    // If that one won, its record would have 0 member variables, not 1.
    tree.getChild (1).getChildWithName ("variables").removeAllChildren (nullptr);   // tell the two apart

    LogCapture log;
    JavaBrowseInfoFile::LoadJavaBrowseInfo (debugger, tree);
    juce::StringArray signatures;
    for (auto* r : debugger.libraryClassInfos)
        signatures.add (r->signature);
    EXPECT_EQ (signatures, juce::StringArray ({ "Ljava/lang/Thread;", "Ljava/lang/String;", "Ljava/io/File;" }));
    EXPECT_EQ (debugger.libraryClassInfos[1]->memberVariables.size(), 1) << "the first of the two is kept";
    EXPECT_EQ (debugger.libraryClassInfos[0]->memberVariables[0]->fieldName, "count9") << "the record there stays";
    EXPECT_TRUE (debugger.bJavaBrowseInfoLoaded);
    EXPECT_TRUE (LogHas (log, "LoadJavaBrowseInfo took * ms for 4 classes")) << log.Text();
}

TEST (JavaBrowseInfoFile, DamagedFilesAreRefusedWhole)
{
    CDebugComm saved;
    // Two classes are needed: a cut inside the second must not leave the first one in the table.
    saved.libraryClassInfos.add (MakeRecord ("Ljava/lang/String;", 1).release());
    saved.libraryClassInfos.add (MakeRecord ("Ljava/util/Map;", 2).release());
    const auto good = TestFile ("good");
    ASSERT_TRUE (JavaBrowseInfoFile::SaveJavaBrowseInfoFile (saved, good, ""));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (good.loadFileAsData (bytes));

    const auto damaged = TestFile ("damaged");
    // Overwrites the file of the previous call and loads it into a new CDebugComm, so no records
    // carry over. The inner block matters: leaving it closes the stream, which puts the bytes in
    // the file before the load opens it.
    auto loadsNothing = [&] (const juce::MemoryBlock& content, const juce::String& what)
    {
        {
            // A plain stream: the framework's file stream syncs to disk on close.
            std::ofstream out (damaged.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
            out.write (static_cast<const char*> (content.getData()), (std::streamsize) content.getSize());
        }
        CDebugComm debugger;
        EXPECT_FALSE (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (debugger, damaged, "")) << what;
        EXPECT_TRUE (debugger.libraryClassInfos.isEmpty()) << what;
        EXPECT_FALSE (debugger.bJavaBrowseInfoLoaded) << what;
    };

    // Truncations: every length through the root and the first class's
    // header, then lengths spread over the rest.
    for (size_t length = 0; length < bytes.getSize(); length += length < 256 ? 1 : 29)
        loadsNothing (juce::MemoryBlock (bytes.getData(), length), "cut to " + juce::String ((int) length) + " bytes");

    // A count that claims far more than the file holds.
    juce::MemoryBlock claims;
    // The 17 bytes are the 16 characters of the name and the zero that ends it.
    claims.append ("java browse info", 17);
    const juce::uint8 enormousCount[] = { 4, 0xff, 0xff, 0xff, 0x7f };
    claims.append (enormousCount, sizeof (enormousCount));
    loadsNothing (claims, "a property count of two billion");

    // Not a tree at all, and a tree of another kind that carries the version.
    loadsNothing (juce::MemoryBlock ("plain text, not a tree", 22), "text");
    juce::MemoryOutputStream other;
    // The version matches the one asked for and the child is named like a library class, so the
    // type of the root is what sets this tree apart.
    juce::ValueTree project ("project");
    project.setProperty ("java version", "", nullptr);
    project.appendChild (juce::ValueTree ("Ljava/lang/String;"), nullptr);
    project.writeToStream (other);
    loadsNothing (other.getMemoryBlock(), "another kind of tree");

    CDebugComm debugger;
    EXPECT_FALSE (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (debugger, TestFile ("missing"), ""));
    const auto folder = TestSupport::GetTestRoot().getChildFile ("browse-info").getChildFile ("a folder.obxd");
    folder.createDirectory();
    EXPECT_FALSE (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (debugger, folder, ""));
    EXPECT_TRUE (debugger.libraryClassInfos.isEmpty());
}

TEST (JavaBrowseInfoFile, NameFollowsTheJavaVersionText)
{
    const auto folder = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane");
    EXPECT_EQ (JavaBrowseInfoFile::GetJavaBrowseInfoFile (""), folder.getChildFile ("javaBrowseInfo.obxd"));
    EXPECT_EQ (JavaBrowseInfoFile::GetJavaBrowseInfoFile ("17.0.15"), folder.getChildFile ("javaBrowseInfo-17.0.15.obxd"));
    // Holds a slash, quotes and a colon. The slash must not turn part of the name into a folder,
    // so the parent is checked besides the name.
    const auto odd = JavaBrowseInfoFile::GetJavaBrowseInfoFile ("openjdk 17/\"x\":y");
    EXPECT_EQ (odd.getParentDirectory(), folder);
    EXPECT_EQ (odd.getFileName(), juce::File::createLegalFileName ("javaBrowseInfo-openjdk 17/\"x\":y.obxd"));
    EXPECT_FALSE (odd.getFileName().containsAnyOf ("/\":"));
}

TEST (JavaBrowseInfoFile, LoaderThreadFillsTheLibraryTableWhileOthersReadIt)
{
    CDebugComm saved;
    for (int i = 0; i < 200; ++i)
        saved.libraryClassInfos.add (MakeRecord ("Ljava/gen/C" + juce::String (i) + ";", i).release());
    const auto file = TestFile ("threaded");
    ASSERT_TRUE (JavaBrowseInfoFile::SaveJavaBrowseInfoFile (saved, file, "17"));

    CDebugComm debugger;
    std::atomic<bool> finished { false }, answer { false };
    juce::String threadName;
    // Runs on the loader's thread. finished has to be set last: the loop below ends when it sees
    // it, and by then threadName, a plain String, and answer are written.
    CJavaBrowseInfoLoader loader (debugger, file, "17", [&] (bool loaded)
    {
        threadName = juce::Thread::getCurrentThread()->getThreadName();
        answer = loaded;
        finished = true;
    });
    loader.Start();

    // Readers on this thread see whole records only.
    while (! finished)
    {
        // Taken anew on each pass and let go at its end, which gives the loader its chance to add
        // records. The table may be empty or partly filled here, but a record found in it must
        // already have its one method.
        const juce::ScopedLock hold (debugger.commLock);
        for (auto* r : debugger.libraryClassInfos)
        {
            ASSERT_NE (r, nullptr);
            ASSERT_EQ (r->methods.size(), 1);
        }
    }
    // The callback sets finished before the thread itself has ended, so the end of the thread is
    // waited for separately.
    ASSERT_TRUE (loader.WaitUntilFinished (10000));
    EXPECT_TRUE (answer);
    EXPECT_EQ (threadName, "Load Java Browse Info");
    EXPECT_EQ (debugger.libraryClassInfos.size(), 200);
    EXPECT_TRUE (debugger.bJavaBrowseInfoLoaded);
}
