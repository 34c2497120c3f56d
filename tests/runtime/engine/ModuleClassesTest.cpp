#include "support/engine/EngineTestSupport.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/TestZip.h"
#include <gtest/gtest.h>

using namespace EngineTestSupport;

namespace
{
// The classes of the modules under java/testmods.
const std::map<juce::String, juce::MemoryBlock>& ModuleClasses()
{
    static const auto classes = FixtureClasses ("testmods");
    return classes;
}

// A JAR of the named classes.
std::shared_ptr<juce::MemoryBlock> JarOf (std::initializer_list<const char*> names, int padding = 0)
{
    std::map<juce::String, juce::MemoryBlock> entries;
    for (auto* name : names)
        entries[name] = ModuleClasses().at (name);
    for (int i = 0; i < padding; ++i)
        entries["META-INF/padding/" + juce::String (i) + ".txt"] = juce::MemoryBlock ("x", 1);
    return MakeJar (entries);
}

ModuleClassRecord* RecordOf (JavaEngine& engine, const char* classPath)
{
    for (auto* record : engine.GetClassRecords())
        if (juce::String (record->classPath) == classPath)
            return record;
    return nullptr;
}
}

TEST (ModuleClasses, ModuleFromAMemoryJarIsDefinedCreatedCalledAndLetGo)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    ASSERT_FALSE (ModuleClasses().empty());
    auto* env = engine.GetJNIEnv();

    OmbrixObjects objects;
    const juce::String echo ("testmods/EchoModule");

    // A small JAR is expanded at once and keeps no share of the JAR block.
    auto jar = JarOf ({ "testmods/EchoModule.class", "testmods/Helper.class" });
    ASSERT_TRUE (IndexJarClasses (&engine, jar, echo));
    EXPECT_EQ (jar.use_count(), 1);
    EXPECT_NE (FindClassDataEntry (&engine, "testmods/Helper", echo), nullptr);

    Logger().Clear();
    ModuleClassRecord copy;
    jobject first = engine.LoadModuleClass (&objects, echo, 0x100000001ull & 0xffffffffu, &copy, false, nullptr);
    ASSERT_NE (first, nullptr) << Logger().GetLines().joinIntoString ("\n");
    EXPECT_NE (objects.javaObjects, nullptr);
    const juce::StringArray expectedLines { "LoadModule -- loading class testmods/EchoModule",
                                            "Creating OmbrixObjects class for java.",
                                            "Class not found, calling LoadJavaModule.",
                                            "Creating new class testmods/EchoModule",
                                            "New class created." };
    EXPECT_EQ (Logger().GetLines(), expectedLines);
    EXPECT_EQ (FindClassDataEntry (&engine, echo, echo), nullptr);   // consumed by the definition
    EXPECT_EQ (copy.useCount, 1u);
    EXPECT_EQ (copy.width, 5.0);
    for (int i = 0; i < ModuleClassRecord::methodCount; ++i)
        EXPECT_NE (copy.methods[i], nullptr) << GetModuleMethodName (i);

    // The module's own Initialize makes the class loader ask for Helper.
    Logger().Clear();
    engine.CallVoidMethod (first, copy.methods[ModuleClassRecord::initialize]);
    EXPECT_EQ (Logger().GetLines(), juce::StringArray { "initialized 1" });
    auto text = static_cast<jstring> (engine.CallObjectMethod (first, Method (engine, first, "GetLastText", "()Ljava/lang/String;")));
    EXPECT_EQ (JavaStringToString (env, text), "hello from helper");
    env->DeleteLocalRef (text);
    EXPECT_EQ (FindClassDataEntry (&engine, "testmods/Helper", echo), nullptr);

    // Boolean calls, and an exception with its cause chain.
    EXPECT_TRUE (engine.CallBooleanMethod (first, Method (engine, first, "Yes", "()Z")));
    Logger().Clear();
    EXPECT_FALSE (engine.CallBooleanMethod (first, Method (engine, first, "Fail", "()Z")));
    auto lines = Logger().GetLines();
    ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("\n");
    EXPECT_EQ (lines[0], "Exception occurred calling boolean method.");
    EXPECT_TRUE (lines[1].startsWith ("java.lang.IllegalStateException: outer\n    testmods.EchoModule.Fail(")) << lines[1];
    EXPECT_TRUE (lines[1].contains ("\nCaused by: java.lang.IllegalArgumentException: inner\n    testmods.EchoModule.Fail(")) << lines[1];
    EXPECT_FALSE (env->ExceptionCheck());

    // Without a cause: its own text and frames only.
    Logger().Clear();
    EXPECT_EQ (engine.CallObjectMethod (first, Method (engine, first, "Plain", "()Ljava/lang/String;")), nullptr);
    lines = Logger().GetLines();
    ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("\n");
    EXPECT_EQ (lines[0], "Exception occurred calling object method.");
    EXPECT_TRUE (lines[1].startsWith ("java.lang.UnsupportedOperationException: plain\n    testmods.EchoModule.Plain(")) << lines[1];
    EXPECT_FALSE (lines[1].contains ("Caused by"));
    EXPECT_FALSE (env->ExceptionCheck());

    // A cause chain that loops ends the text after 99 throwables.
    Logger().Clear();
    EXPECT_FALSE (engine.CallBooleanMethod (first, Method (engine, first, "Looping", "()Z")));
    lines = Logger().GetLines();
    ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[1].startsWith ("java.lang.IllegalStateException: first\n    testmods.EchoModule.Looping(")) << lines[1];
    EXPECT_EQ (juce::StringArray::fromTokens (lines[1].replace ("\nCaused by: ", "|"), "|", {}).size(), 99);
    EXPECT_FALSE (env->ExceptionCheck());

    // An exception left pending by a plain wrapper is cleared silently by the
    // next logging call.
    jclass echoClass = engine.GetObjectClass (first);
    EXPECT_EQ (engine.GetMethodID (echoClass, "NoSuchMethod", "()V"), nullptr);
    EXPECT_TRUE (engine.ExceptionCheck());
    Logger().Clear();
    EXPECT_TRUE (engine.CallBooleanMethod (first, Method (engine, first, "Yes", "()Z")));
    EXPECT_TRUE (Logger().GetLines().isEmpty());

    // A second module of the class needs no JAR; the use count follows.
    jobject second = engine.LoadModuleClass (&objects, echo, 2, nullptr, false, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (RecordOf (engine, "testmods/EchoModule")->useCount, 2u);

    // Nothing is let go while a module object lives.
    jobject oldLoader = engine.GetBaseClassLoader();
    engine.ReleaseModuleObject (echo, second);
    engine.ReleaseUnusedClassLoaders();
    EXPECT_NE (RecordOf (engine, "testmods/EchoModule"), nullptr);
    EXPECT_TRUE (env->IsSameObject (oldLoader, engine.GetBaseClassLoader()));
    EXPECT_FALSE (engine.ReleaseClassLoaderFor (echo));

    // Once the last is gone the record and the base loader go, and the JVM
    // can unload the class.
    jclass weakClass = env->FindClass ("java/lang/ref/WeakReference");
    jobject weak = env->NewGlobalRef (env->NewObject (weakClass, env->GetMethodID (weakClass, "<init>", "(Ljava/lang/Object;)V"), echoClass));
    jmethodID weakGet = env->GetMethodID (weakClass, "get", "()Ljava/lang/Object;");
    env->DeleteLocalRef (echoClass);
    engine.ReleaseModuleObject (echo, first);
    EXPECT_EQ (RecordOf (engine, "testmods/EchoModule")->useCount, 0u);
    engine.ReleaseUnusedClassLoaders();
    EXPECT_EQ (RecordOf (engine, "testmods/EchoModule"), nullptr);
    ASSERT_NE (engine.GetBaseClassLoader(), nullptr);

    bool unloaded = false;
    for (int attempt = 0; attempt < 10 && ! unloaded; ++attempt)
    {
        engine.CollectGarbage();
        jobject target = env->CallObjectMethod (weak, weakGet);
        unloaded = target == nullptr;
        env->DeleteLocalRef (target);
    }
    EXPECT_TRUE (unloaded);
    env->DeleteGlobalRef (weak);

    // A rebuilt class of the same name can be defined again in the new loader.
    ASSERT_TRUE (IndexJarClasses (&engine, JarOf ({ "testmods/EchoModule.class", "testmods/Helper.class" }), echo));
    jobject again = engine.LoadModuleClass (&objects, echo, 3, nullptr, false, nullptr);
    EXPECT_NE (again, nullptr);
    engine.ReleaseModuleObject (echo, again);
    objects.Destroy();
}

TEST (ModuleClasses, LargeJarsIncompleteClassesFailuresAndKeptRecords)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    ASSERT_FALSE (ModuleClasses().empty());
    auto* env = engine.GetJNIEnv();
    OmbrixObjects objects;
    engine.GetClassDataEntries().clear();   // entries another test left behind

    // More than 100 entries: each class entry shares the JAR and reads its
    // bytes only when asked; a dotted name is served once.
    auto big = JarOf ({ "testmods/EchoModule.class", "testmods/Helper.class" }, 100);
    ASSERT_TRUE (IndexJarClasses (&engine, big, "testmods/EchoModule"));
    EXPECT_EQ (big.use_count(), 3);
    auto* lazy = FindClassDataEntry (&engine, "testmods/Helper", {});
    ASSERT_NE (lazy, nullptr);
    EXPECT_EQ (lazy->length, -1);

    jstring dotted = env->NewStringUTF ("testmods.Helper");
    auto bytes = engine.GetClassData (env, engine.GetBaseClassLoader(), dotted);
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ ((size_t) env->GetArrayLength (bytes), ModuleClasses().at ("testmods/Helper.class").getSize());
    EXPECT_EQ (engine.GetClassData (env, engine.GetBaseClassLoader(), dotted), nullptr);
    EXPECT_EQ (big.use_count(), 2);
    env->DeleteLocalRef (bytes);
    env->DeleteLocalRef (dotted);

    // A loader of another module does not see this module's classes.
    jobject otherLoader = engine.CreateClassLoader ("testmods/Other");
    jstring echoName = env->NewStringUTF ("testmods.EchoModule");
    EXPECT_EQ (engine.GetClassData (env, otherLoader, echoName), nullptr);
    env->DeleteLocalRef (echoName);
    engine.DeleteGlobalRef (otherLoader);
    EXPECT_NE (FindClassDataEntry (&engine, "testmods/EchoModule", "testmods/EchoModule"), nullptr);

    // A class without OnReset, not derived from OmbrixModule: loads, null ID, width 3.
    ASSERT_TRUE (IndexJarClasses (&engine, JarOf ({ "testmods/BareModule.class" }), "testmods/BareModule"));
    ModuleClassRecord bare;
    jobject bareObject = engine.LoadModuleClass (&objects, "testmods/BareModule", 9, &bare, true, nullptr);
    ASSERT_NE (bareObject, nullptr);
    EXPECT_EQ (bare.methods[ModuleClassRecord::onReset], nullptr);
    EXPECT_NE (bare.methods[ModuleClassRecord::initialize], nullptr);
    EXPECT_EQ (bare.width, 3.0);
    engine.ReleaseModuleObject ("testmods/BareModule", bareObject);

    // The keep flag survives both releases.
    engine.ReleaseUnusedClassLoaders();
    EXPECT_FALSE (engine.ReleaseClassLoaderFor ("testmods/BareModule"));
    EXPECT_NE (RecordOf (engine, "testmods/BareModule"), nullptr);

    // A constructor that throws: logged with its cause, no object.
    ASSERT_TRUE (IndexJarClasses (&engine, JarOf ({ "testmods/BrokenModule.class" }), "testmods/BrokenModule"));
    Logger().Clear();
    EXPECT_EQ (engine.LoadModuleClass (&objects, "testmods/BrokenModule", 4, nullptr, false, nullptr), nullptr);
    EXPECT_TRUE (Logger().Contains ("Exception occurred creating module."));
    EXPECT_TRUE (Logger().Contains ("java.lang.RuntimeException: cannot build"));
    EXPECT_TRUE (Logger().Contains ("\nCaused by: java.io.IOException: disk"));
    EXPECT_TRUE (Logger().Contains ("Failed to create new class."));
    EXPECT_FALSE (env->ExceptionCheck());

    // Malformed bytes and a missing class.
    auto junk = std::make_shared<juce::MemoryBlock>();
    {
        std::map<juce::String, juce::MemoryBlock> entries { { "testmods/Junk.class", juce::MemoryBlock ("not a class", 11) } };
        junk = MakeJar (entries);
    }
    ASSERT_TRUE (IndexJarClasses (&engine, junk, "testmods/Junk"));
    Logger().Clear();
    EXPECT_EQ (engine.LoadModuleClass (&objects, "testmods/Junk", 5, nullptr, false, nullptr), nullptr);
    EXPECT_TRUE (Logger().Contains ("java.lang.ClassFormatError")) << Logger().GetLines().joinIntoString ("\n");
    EXPECT_FALSE (env->ExceptionCheck());
    EXPECT_EQ (engine.LoadModuleClass (&objects, "testmods/NeverIndexed", 6, nullptr, false, nullptr), nullptr);
    EXPECT_EQ (engine.LoadModuleClass (&objects, juce::String::repeatedString ("a", 600), 6, nullptr, false, nullptr), nullptr);

    auto notZip = std::make_shared<juce::MemoryBlock> ("plain text", 10);
    EXPECT_FALSE (IndexJarClasses (&engine, notZip, "x"));
    objects.Destroy();
}

// A class archive is held to a class's limit and to what the module's
// archives may still hold by the sizes it declares, before anything of it is
// read, and by the bytes read while they are counted: one that breaks either
// adds nothing and says which class and why. No virtual machine is needed.
TEST (ModuleClasses, ClassArchivesAreReadWithinTheirLimits)
{
    using ClassArchiveLimits::maxClassBytes;
    auto packed = [] (std::vector<std::pair<juce::String, juce::int64>> zeroClasses, int padding = 0)
    {
        juce::ZipFile::Builder builder;
        for (auto& [name, size] : zeroClasses)
            builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ((size_t) size, true), true), 9, name, juce::Time (2024, 0, 1, 0, 0));
        for (int i = 0; i < padding; ++i)
            builder.addEntry (new juce::MemoryInputStream ("x", 1, false), 0, "META-INF/p" + juce::String (i), juce::Time (2024, 0, 1, 0, 0));
        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return std::make_shared<juce::MemoryBlock> (out.getMemoryBlock());
    };
    auto lying = [] (juce::int64 declared, size_t held, int padding = 0)
    {
        std::vector<TestZip::TEntry> entries { { "a/Lying.class", juce::MemoryBlock (held, true), false, declared } };
        for (int i = 0; i < padding; ++i)
            entries.push_back (TestZip::File ("META-INF/p" + juce::String (i), "x"));
        return std::make_shared<juce::MemoryBlock> (TestZip::Make (entries));
    };

    // A class whose name holds a NUL, which the framework would cut there.
    auto cut = [] (int padding)
    {
        TestZip::TEntry probe { "", juce::MemoryBlock (16, true) };
        probe.rawName = std::string ("com/x/Probe.class\0.txt", 22);
        std::vector<TestZip::TEntry> entries { TestZip::File ("a/A.class", juce::MemoryBlock (16, true)), probe };
        for (int i = 0; i < padding; ++i)
            entries.push_back (TestZip::File ("META-INF/p" + juce::String (i), "x"));
        return std::make_shared<juce::MemoryBlock> (TestZip::Make (entries));
    };

    struct TCase { const char* what; std::shared_ptr<juce::MemoryBlock> jar; juce::int64 left; int added; const char* why; };
    const TCase cases[] = {
        { "a class name cut at a NUL", cut (0), 1 << 20, -1, "an entry name of its class archive is not valid text" },
        { "a cut name, read lazily", cut (120), 1 << 20, -1, "an entry name of its class archive is not valid text" },
        { "within the limits", packed ({ { "a/A.class", 1000 }, { "a/B.class", 2000 } }), 1 << 20, 2, "" },
        { "a class at its limit", packed ({ { "a/A.class", maxClassBytes } }), maxClassBytes, 1, "" },
        { "an honest class past its limit", packed ({ { "a/Huge.class", maxClassBytes + 1 } }), 1 << 30, -1,
          "the class a/Huge.class declares 16777217 bytes, more than the 16777216 a class may hold" },
        { "a declared 1 GiB over a few bytes", lying (1 << 30, 10), 1 << 30, -1, "declares 1073741824 bytes" },
        { "the same, read lazily", lying (1 << 30, 10, 120), 1 << 30, -1, "declares 1073741824 bytes" },
        { "more than it declares", lying (100, 1000), 1 << 20, -1,
          "the class a/Lying.class was not read: it holds more than the 100 bytes it declares" },
        { "past what the module may still hold", packed ({ { "a/A.class", 600 }, { "a/B.class", 600 } }), 1000, -1,
          "its class archives declare more than the 67108864 bytes of classes a module may hold" },
    };
    for (auto& c : cases)
    {
        juce::OwnedArray<ClassDataEntry> entries;
        auto left = c.left;
        juce::String why;
        EXPECT_EQ (ReadJarClasses (c.jar, "a/A", entries, left, why), c.added) << c.what;
        EXPECT_TRUE (juce::String (c.why).isEmpty() ? why.isEmpty() : why.contains (c.why)) << c.what << ": " << why;
        EXPECT_EQ (entries.size(), juce::jmax (0, c.added)) << c.what;
        juce::int64 read = 0;
        for (auto* entry : entries)
            read += entry->length;
        EXPECT_EQ (left, c.added < 0 ? c.left : c.left - read) << c.what;
    }

    // A lazy entry that holds more than it declares gives no bytes when the
    // class loader asks for it.
    auto understated = lying (100, 1000, 120);
    juce::OwnedArray<ClassDataEntry> entries;
    juce::int64 left = 1 << 20;
    juce::String why;
    ASSERT_EQ (ReadJarClasses (understated, "a/A", entries, left, why), 1) << why;
    int32_t length = 0;
    EXPECT_EQ (ReadJarEntry (*understated, entries[0]->entryName, length), nullptr);
    EXPECT_EQ (length, -1);
}
