#include "support/engine/EngineTestSupport.h"
#include "runtime/engine/OmbrixNativeTable.h"
#include "runtime/engine/OmbrixObjects.h"
#include "callbacks/OmbrixCallbacks.h"
#include "OmbrixCommonInterface.h"
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <map>
#include <set>

using namespace EngineTestSupport;

namespace
{
// Number of methods declared native in the Java class.
int CountJavaNatives (JNIEnv* env, jclass cls)
{
    jclass classClass = env->FindClass ("java/lang/Class");
    jclass methodClass = env->FindClass ("java/lang/reflect/Method");
    auto methods = static_cast<jobjectArray> (env->CallObjectMethod (
        cls, env->GetMethodID (classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;")));
    jmethodID getModifiers = env->GetMethodID (methodClass, "getModifiers", "()I");
    int natives = 0;
    for (jsize i = 0; i < env->GetArrayLength (methods); ++i)
    {
        jobject method = env->GetObjectArrayElement (methods, i);
        if ((env->CallIntMethod (method, getModifiers) & 0x100) != 0)
            ++natives;
        env->DeleteLocalRef (method);
    }
    env->DeleteLocalRef (methods);
    env->DeleteLocalRef (classClass);
    env->DeleteLocalRef (methodClass);
    return natives;
}

// Calls a Java method with all-zero arguments; the result is dropped.
void CallWithZeroArguments (JNIEnv* env, jobject object, jmethodID method, const char* signature)
{
    jvalue args[16] = {};
    const char result = juce::String (signature).fromLastOccurrenceOf (")", false, false)[0];
    switch (result)
    {
        case 'V': env->CallVoidMethodA (object, method, args); break;
        case 'Z': env->CallBooleanMethodA (object, method, args); break;
        case 'I': env->CallIntMethodA (object, method, args); break;
        case 'J': env->CallLongMethodA (object, method, args); break;
        case 'F': env->CallFloatMethodA (object, method, args); break;
        case 'D': env->CallDoubleMethodA (object, method, args); break;
        default:  env->DeleteLocalRef (env->CallObjectMethodA (object, method, args)); break;
    }
}

struct Listener : JavaEngine::JavaEngineListener
{
    juce::StringArray lines;
    juce::String name;
    juce::StringArray* order = nullptr;
    void JavaLogMessage (const juce::String& line) override
    {
        lines.add (line);
        if (order != nullptr)
            order->add (name);
    }
};
}

TEST (NativesTable, EveryRowBindsItsJavaMethodToItsCallbackOperation)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();

    const auto* rows = GetOmbrixNativeRows();
    const size_t count = GetOmbrixNativeRowCount();

    // One operation per slot, 290 in all, each with an export of the library.
    std::set<int> slots;
    std::map<juce::String, int> rowsPerClass;
    for (size_t i = 0; i < count; ++i)
    {
        if (rows[i].slot > 0)
            slots.insert (rows[i].slot);
        ++rowsPerClass[rows[i].classPath];
        EXPECT_NE (dlsym (nativeLibraryHandle, rows[i].symbol), nullptr) << rows[i].symbol;
    }
    EXPECT_EQ ((int) slots.size(), OmbrixCommon::operationCount);
    EXPECT_EQ (OmbrixCommon::operationCount, 290);
    EXPECT_EQ (*slots.begin(), 1);
    EXPECT_EQ (*slots.rbegin(), 290);

    // The Java classes declare exactly the natives of the table.
    for (auto& [classPath, expected] : rowsPerClass)
    {
        jclass cls = engine.FindClass (classPath.toRawUTF8());
        ASSERT_NE (cls, nullptr) << classPath;
        EXPECT_EQ (CountJavaNatives (env, cls), expected) << classPath;
        env->DeleteLocalRef (cls);
    }

    // Every instance native, called from Java on an object of a live record,
    // reaches the operation of its own symbol: a stub names it in its error.
    OmbrixObjects objects;
    engine.CreateJavaObjects (&objects);
    ASSERT_NE (objects.javaObjects, nullptr);
    const jlong recordAddress = (jlong) reinterpret_cast<intptr_t> (&objects);

    for (size_t i = 0; i < count; ++i)
    {
        const auto& row = rows[i];
        if (row.kind == OmbrixNativeRow::engine || row.kind == OmbrixNativeRow::engineStatic)
            continue;

        jclass cls = engine.FindClass (row.classPath);
        ASSERT_NE (cls, nullptr) << row.classPath;
        jobject object = nullptr;
        if (juce::String (row.classPath) == "ombrix/core/OmbrixModule")
            object = env->NewObject (cls, env->GetMethodID (cls, "<init>", "(JLombrix/core/OmbrixObjects;)V"),
                                     (jlong) 7, objects.javaObjects);
        else
        {
            object = env->NewObject (cls, env->GetMethodID (cls, "<init>", "()V"));
            env->SetLongField (object, env->GetFieldID (cls, "ombrixObjects", "J"), recordAddress);
        }
        ASSERT_NE (object, nullptr) << row.classPath;

        jmethodID method = env->GetMethodID (cls, row.javaName, row.signature);
        ASSERT_NE (method, nullptr) << row.classPath << "." << row.javaName << row.signature;

        Logger().Clear();
        CallWithZeroArguments (env, object, method, row.signature);
        if (env->ExceptionCheck())
        {
            ADD_FAILURE() << row.classPath << "." << row.javaName << row.signature << " is not bound";
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
        if (row.kind == OmbrixNativeRow::stub)
        {
            EXPECT_TRUE (Logger().Contains ("ERROR: The native " + juce::String (row.symbol) + " is not available"))
                << row.symbol << ": " << Logger().GetLines().joinIntoString (" | ");
        }
        env->DeleteLocalRef (object);
        env->DeleteLocalRef (cls);
    }
}

TEST (NativesTable, EngineNativesAndAddressesFromJava)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();

    // Static natives of OmbrixSystem: folders and both log names on one symbol.
    jclass system = engine.FindClass ("ombrix/core/OmbrixSystem");
    auto folder = [&] (const char* name)
    {
        auto text = static_cast<jstring> (env->CallStaticObjectMethod (system, env->GetStaticMethodID (system, name, "()Ljava/lang/String;")));
        auto result = JavaStringToString (env, text);
        env->DeleteLocalRef (text);
        return result;
    };
    EXPECT_EQ (folder ("GetApplicationPath"), JavaEngine::GetExecutableFolder());
    EXPECT_EQ (folder ("GetLibraryPath"), JavaEngine::GetNativeLibraryFolder());
    EXPECT_EQ (folder ("GetUserLibraryPath"), JavaEngine::GetSharedLibraryFolder());
    EXPECT_EQ (folder ("GetDocumentsPath"), JavaEngine::GetDocumentsFolder());

    Listener first, second;
    juce::StringArray order;
    first.name = "first";
    second.name = "second";
    first.order = second.order = &order;
    JavaEngine::AddListener (&first);
    JavaEngine::AddListener (&second);
    JavaEngine::AddListener (&second);
    for (auto* name : { "Log", "OutputDebug", "LogError" })
    {
        jstring text = env->NewStringUTF ((juce::String ("from Java ") + name).toRawUTF8());
        env->CallStaticVoidMethod (system, env->GetStaticMethodID (system, name, "(Ljava/lang/String;)V"), text);
        EXPECT_FALSE (env->ExceptionCheck()) << name;
        env->DeleteLocalRef (text);
    }
    EXPECT_EQ (first.lines, (juce::StringArray { "from Java Log", "from Java OutputDebug", "from Java LogError" }));
    EXPECT_EQ (order, (juce::StringArray { "second", "first", "second", "first", "second", "first" }));
    JavaEngine::RemoveListener (&second);
    JavaEngine::Log ("after removal");
    EXPECT_EQ (second.lines.size(), 3);
    EXPECT_EQ (first.lines.size(), 4);
    JavaEngine::RemoveListener (&first);

    // A module's Log reaches the log with its text unchanged.
    OmbrixObjects objects;
    engine.CreateJavaObjects (&objects);
    jclass moduleClass = engine.FindClass ("ombrix/core/OmbrixModule");
    jobject module = env->NewObject (moduleClass, env->GetMethodID (moduleClass, "<init>", "(JLombrix/core/OmbrixObjects;)V"),
                                     (jlong) 3, objects.javaObjects);
    jstring hello = env->NewStringUTF ("module says hello");
    Logger().Clear();
    env->CallVoidMethod (module, env->GetMethodID (moduleClass, "Log", "(Ljava/lang/String;)V"), hello);
    EXPECT_EQ (Logger().GetLines(), juce::StringArray { "module says hello" });

    // A forged record address, or one of a record that is gone, is refused
    // with an error instead of being followed.
    jclass knobClass = engine.FindClass ("ombrix/core/OmbrixKnob");
    jobject knob = env->NewObject (knobClass, env->GetMethodID (knobClass, "<init>", "()V"));
    jfieldID recordField = env->GetFieldID (knobClass, "ombrixObjects", "J");
    jmethodID setParams = env->GetMethodID (knobClass, "SetKnobParams", "(FF)V");
    for (jlong forged : { (jlong) 0, (jlong) 0x1234, (jlong) reinterpret_cast<intptr_t> (&first) })
    {
        env->SetLongField (knob, recordField, forged);
        Logger().Clear();
        env->CallVoidMethod (knob, setParams, 1.0f, 2.0f);
        EXPECT_FALSE (env->ExceptionCheck());
        EXPECT_TRUE (Logger().Contains ("ERROR: OmbrixKnob_SetKnobParams was called with an unknown OmbrixObjects record"))
            << Logger().GetLines().joinIntoString (" | ");
    }
    {
        auto gone = std::make_unique<OmbrixObjects>();
        env->SetLongField (knob, recordField, (jlong) reinterpret_cast<intptr_t> (gone.get()));
        gone.reset();
        Logger().Clear();
        env->CallVoidMethod (knob, setParams, 1.0f, 2.0f);
        EXPECT_TRUE (Logger().Contains ("unknown OmbrixObjects record"));
    }
    // A record made while no callback operations are installed has none, and
    // a call on it is refused with an error too.
    OmbrixObjects::SetCallbackFactory (nullptr, nullptr);
    {
        OmbrixObjects bare;
        EXPECT_EQ (bare.callbacks, nullptr);
        env->SetLongField (knob, recordField, (jlong) reinterpret_cast<intptr_t> (&bare));
        Logger().Clear();
        env->CallVoidMethod (knob, setParams, 1.0f, 2.0f);
        EXPECT_FALSE (env->ExceptionCheck());
        EXPECT_TRUE (Logger().Contains ("ERROR: OmbrixKnob_SetKnobParams was called on an OmbrixObjects record without callback operations."))
            << Logger().GetLines().joinIntoString (" | ");
    }
    InstallOmbrixCallbacks();

    // Registration: a row the class lacks is reported, and the pending list
    // is empty afterwards; a missing entry point or class is dropped quietly.
    engine.AddNativeMethod ("NoSuchMethod", "()V", nullptr);
    EXPECT_EQ (engine.GetPendingNativeCount(), 0);
    engine.AddNativeMethod ("NoSuchMethod", "()V", dlsym (nativeLibraryHandle, "OmbrixLED_SetStopBlinking"));
    Logger().Clear();
    engine.RegisterNativeMethods ("ombrix/core/OmbrixLED");
    EXPECT_EQ (engine.GetPendingNativeCount(), 0);
    EXPECT_TRUE (Logger().Contains ("ERROR: The native methods of ombrix/core/OmbrixLED could not be registered."));
    EXPECT_FALSE (env->ExceptionCheck());
    engine.AddNativeMethod ("Anything", "()V", dlsym (nativeLibraryHandle, "OmbrixLED_SetStopBlinking"));
    engine.RegisterNativeMethods ("ombrix/core/NoSuchClass");
    EXPECT_EQ (engine.GetPendingNativeCount(), 0);
    EXPECT_FALSE (env->ExceptionCheck());
}
