/*
 * Binds a rack module to its Java object through JNI. Creation loads the class, which fills a
 * record of method ids and sizes, then runs the Java initialisation and adds the object to the
 * engine's system; destruction undoes this in a fixed order. In between, rack events such as keys,
 * dropped files, tooltips and resets are passed on to Java, and a method the class lacks is
 * skipped. Most calls start from EnvOf(), whose null result means there is no usable engine.
 */
#include "runtime/rack/JavaModule.h"
#include "platform/ImageDecodeCheck.h"
#include "runtime/controls/skins/ResourceManager.h"

namespace
{
// The JNI environment of the calling thread when an engine exists.
JNIEnv* EnvOf (JavaEngine*& engine)
{
    // The engine is handed back through the reference even when the result is null. A result that
    // isn't null proves the engine exists, so callers test only the environment.
    engine = JavaEngine::GetInstance();
    return engine != nullptr && engine->initialized ? engine->GetJNIEnv() : nullptr;
}
}

JavaModule::JavaModule (OmbrixObjects* record, bool keep)
    : Module (record, 360), keepClassLoaded (keep)
{
}

JavaModule::JavaModule (OmbrixObjects* record, int, int height, const juce::String&, bool keep)
    : Module (record, height), keepClassLoaded (keep)
{
}

// Copies the native state, then builds a second Java object of the same class instead of sharing
// the first. If that fails, the copy stays without its controls' values.
JavaModule::JavaModule (const JavaModule& other)
    : Module (other), keepClassLoaded (other.keepClassLoaded)
{
    infoHeight = other.infoHeight;
    usedResourceIDs = other.usedResourceIDs;
    // Every held id is released once when this module goes, so it is
    // acquired once here: the other module's share must outlive this one.
    auto* resources = ResourceManager::GetInstance();
    for (auto& id : other.heldResourceIDs)
        if (resources->FindResource (id, true) != nullptr)
            heldResourceIDs.add (id);

    // GetClassName() isn't declared const, though it only reads the class record.
    const auto path = const_cast<JavaModule&> (other).GetClassName (false);
    if (path.isEmpty() || ! CreateJavaObject (path, OmbrixComponent::componentID))
        return;

    className = other.className;
    infoHeight = other.infoHeight;
    infoWidth = other.infoWidth;
    copyright = other.copyright;
    // Controls are paired by index, which counts on both objects building them in the same order.
    // One without a partner, or one that saves no state, is left out.
    for (int i = 0; i < other.GetNumControls(); ++i)
    {
        auto* source = other.GetControl (i);
        auto* target = GetControl (i);
        if (source == nullptr || target == nullptr || ! source->SavesState())
            continue;
        juce::ValueTree copy ("copy");
        source->SaveState (copy);
        target->RestoreState (copy);
    }
}

JavaModule::~JavaModule()
{
    DisconnectAllCables (false);

    JavaEngine* engine = JavaEngine::GetExistingInstance();
    // Out of the rack's mix first: no block runs the module while it goes.
    if (javaObject != nullptr && engine != nullptr)
        engine->RemoveModuleFromSystem (javaObject);
    // The Java side's own clean-up needs the object alive, so it runs before the release below.
    if (javaObject != nullptr && engine != nullptr && classRecord.methods[ModuleClassRecord::destroy] != nullptr)
        engine->CallVoidMethod (javaObject, classRecord.methods[ModuleClassRecord::destroy]);

    if (auto* resources = ResourceManager::GetInstance())
        for (auto& id : heldResourceIDs)
            resources->ReleaseResource (id);

    // An object whose initialisation failed is also still held and is released here. The record's
    // class path stands in when className was never set.
    if (javaObject != nullptr && engine != nullptr)
        engine->ReleaseModuleObject (className.isNotEmpty() ? className : juce::String (classRecord.classPath), javaObject);
    javaObject = nullptr;
}

juce::String JavaModule::GetClassName (bool stripPackage)
{
    const juce::String path (classRecord.classPath);
    // For "a/b/Osc" this gives "Osc". A path without a slash comes back whole.
    return stripPackage ? path.fromLastOccurrenceOf ("/", false, false) : path;
}

juce::String JavaModule::GetPackageName()
{
    const juce::String path (classRecord.classPath[0] != 0 ? juce::String (classRecord.classPath) : className);
    if (! path.containsChar ('/'))
        return path;
    // "a/b/Osc" becomes "a.b".
    return path.upToLastOccurrenceOf ("/", false, false).replaceCharacter ('/', '.');
}

bool JavaModule::CreateJavaObject (const juce::String& classPath, juce::uint32 moduleID)
{
    JavaEngine* engine = nullptr;
    // One object per module: a second call fails, also after a failed initialisation, because
    // javaObject stays set then.
    if (EnvOf (engine) == nullptr || javaObject != nullptr)
        return false;

    javaObject = engine->LoadModuleClass (globals, classPath, moduleID, &classRecord, keepClassLoaded,
                                          loadsClassesAfresh ? engine->CreateClassLoader() : nullptr);
    if (javaObject == nullptr)
        return false;

    javaObjectReady = true;
    // The width is known only now, since loading the class fills the record. A record width of 10
    // gives 720 pixels; fractions are cut off.
    setBounds (getX(), getY(), (int) (classRecord.width * 72.0), getHeight());

    // The object counts as ready while its initialisation runs, and this is taken back if it
    // fails. Only an initialised object is added to the system.
    if (! CallInitialize())
    {
        javaObjectReady = false;
        return false;
    }

    if (auto* addToSystem = classRecord.methods[ModuleClassRecord::addToSystem])
        engine->CallVoidMethod (javaObject, addToSystem);

    setName (classPath.fromLastOccurrenceOf ("/", false, false));
    return true;
}

bool JavaModule::CallInitialize()
{
    JavaEngine* engine = nullptr;
    auto* env = EnvOf (engine);
    auto* initialize = classRecord.methods[ModuleClassRecord::initialize];
    if (env == nullptr || javaObject == nullptr || initialize == nullptr)
        return false;

    jclass cls = env->GetObjectClass (javaObject);
    notifyKeyPressMethod = env->GetMethodID (cls, "_NotifyKeyPress", "(IIII)Z");
    // A class without the method leaves a NoSuchMethodError pending, and further JNI calls are not
    // allowed until it is cleared. The method id is null then, and the module gets no keys.
    env->ExceptionClear();
    env->DeleteLocalRef (cls);

    // Called directly, not through the engine's wrapper: the exception is
    // ours to report here, with the line the log readers look for.
    env->CallVoidMethod (javaObject, initialize);
    if (jthrowable thrown = env->ExceptionOccurred())
    {
        // Cleared before logging, since getting the exception's text needs JNI calls of its own.
        env->ExceptionClear();
        JavaEngine::LogError ("ERROR: Exception occurred calling Initialize().");
        JavaEngine::LogError (engine->GetExceptionText (thrown));
        env->DeleteLocalRef (thrown);
        return false;
    }

    // A trial call with no key. A class that answers true even to this would claim every key, so
    // its later answers don't count: it still receives keys, but keyPressed() returns false.
    if (notifyKeyPressMethod != nullptr)
        keyPressConsumed = ! engine->CallBooleanMethod (javaObject, notifyKeyPressMethod, 0, 0, 0, 0);
    return true;
}

// The method argument indexes the record's method table and isn't range-checked, so it must be one
// of the ModuleClassRecord constants.
void JavaModule::CallVoidJavaMethod (int method)
{
    JavaEngine* engine = nullptr;
    if (javaObject != nullptr && classRecord.methods[method] != nullptr && EnvOf (engine) != nullptr)
        engine->CallVoidMethod (javaObject, classRecord.methods[method]);
}

void JavaModule::OnVariationListChanged()
{
    CallVoidJavaMethod (ModuleClassRecord::onVariationListChanged);
}

// Gives the number Java code knows a key by, or 0 for an ordinary key. JUCE's key codes differ
// between platforms, so these fixed numbers are what modules can rely on.
int JavaModule::SpecialKeyNumber (int keyCode)
{
    using K = juce::KeyPress;
    static const std::pair<int, int> keys[] = {
        { K::spaceKey, 1 }, { K::escapeKey, 2 }, { K::returnKey, 3 }, { K::tabKey, 4 },
        { K::deleteKey, 5 }, { K::numberPadDelete, 5 }, { K::backspaceKey, 6 }, { K::insertKey, 7 }, { K::upKey, 8 },
        { K::downKey, 9 }, { K::leftKey, 10 }, { K::rightKey, 11 }, { K::pageUpKey, 12 },
        { K::pageDownKey, 13 }, { K::homeKey, 14 }, { K::endKey, 15 },
        { K::numberPadAdd, 61 }, { K::numberPadSubtract, 62 }, { K::numberPadMultiply, 63 },
        { K::numberPadDivide, 64 }, { K::numberPadSeparator, 65 }, { K::numberPadDecimalPoint, 66 },
        { K::numberPadEquals, 67 }, { K::playKey, 69 }, { K::stopKey, 70 }, { K::fastForwardKey, 71 },
        { K::rewindKey, 72 }
    };
    for (auto& [code, number] : keys)
        if (code == keyCode)
            return number;

    static const int functionKeys[] = { K::F1Key, K::F2Key, K::F3Key, K::F4Key, K::F5Key, K::F6Key, K::F7Key,
                                        K::F8Key, K::F9Key, K::F10Key, K::F11Key, K::F12Key, K::F13Key, K::F14Key,
                                        K::F15Key, K::F16Key, K::F17Key, K::F18Key, K::F19Key, K::F20Key, K::F21Key,
                                        K::F22Key, K::F23Key, K::F24Key, K::F25Key, K::F26Key, K::F27Key, K::F28Key,
                                        K::F29Key, K::F30Key, K::F31Key, K::F32Key, K::F33Key, K::F34Key, K::F35Key };
    // F1 gives 16, F12 gives 27 and F35 gives 50, so the number pad can follow from 51. The order
    // of the table is part of the numbering.
    for (int i = 0; i < (int) std::size (functionKeys); ++i)
        if (functionKeys[i] == keyCode)
            return 16 + i;

    static const int numberPad[] = { K::numberPad0, K::numberPad1, K::numberPad2, K::numberPad3, K::numberPad4,
                                     K::numberPad5, K::numberPad6, K::numberPad7, K::numberPad8, K::numberPad9 };
    // Pad digits 0 to 9 give 51 to 60, just below the pad operators that start at 61.
    for (int i = 0; i < (int) std::size (numberPad); ++i)
        if (numberPad[i] == keyCode)
            return 51 + i;
    return 0;
}

bool JavaModule::keyPressed (const juce::KeyPress& key)
{
    JavaEngine* engine = JavaEngine::GetExistingInstance();
    if (notifyKeyPressMethod == nullptr || engine == nullptr || javaObject == nullptr)
        return false;

    const int code = key.getKeyCode();
    const int special = SpecialKeyNumber (code);
    int character = (int) key.getTextCharacter();
    // A key with neither text nor a special number, such as a letter held with a modifier, sends
    // its key code as the character. F1 without text sends character 0 and special number 16.
    if (character == 0 && special == 0)
        character = code;
    const bool answer = engine->CallBooleanMethod (javaObject, notifyKeyPressMethod, code, character, special,
                                                   key.getModifiers().getRawFlags());
    return answer && keyPressConsumed;
}

void JavaModule::filesDropped (const juce::StringArray& files, int x, int y)
{
    Module::filesDropped (files, x, y);

    JavaEngine* engine = nullptr;
    auto* env = javaObject != nullptr ? EnvOf (engine) : nullptr;
    if (env == nullptr || onFileDroppedMethod == nullptr || acceptedFileTypes.isEmpty())
        return;

    for (auto& path : files)
    {
        const juce::File file (path);
        // JUCE accepts several extensions separated by semicolons here. Files of other types are
        // passed over, and Java is called once for each match.
        if (! file.hasFileExtension (acceptedFileTypes))
            continue;
        jstring javaPath = StringToJavaString (env, file.getFullPathName());
        engine->CallVoidMethod (javaObject, onFileDroppedMethod, javaPath);
        // Freed in each round, so a large drop doesn't pile up local references.
        env->DeleteLocalRef (javaPath);
    }
}

juce::String JavaModule::GetTooltipText (OmbrixComponent* control)
{
    JavaEngine* engine = nullptr;
    auto* method = classRecord.methods[ModuleClassRecord::getTooltipText];
    auto* env = javaObject != nullptr && method != nullptr ? EnvOf (engine) : nullptr;
    if (env == nullptr)
        return {};

    jobject text = engine->CallObjectMethod (javaObject, method, control != nullptr ? control->javaPeer : nullptr);
    const auto result = JavaStringToString (env, (jstring) text);
    // The text is copied into a JUCE string first, as the reference can't be used after this.
    if (text != nullptr)
        env->DeleteLocalRef (text);
    return result;
}

void JavaModule::RandomizeControls()
{
    // The native controls change first, so the Java callback sees the new values.
    Module::RandomizeControls();
    CallVoidJavaMethod (ModuleClassRecord::onRandomized);
}

void JavaModule::ResetControls()
{
    Module::ResetControls();
    CallVoidJavaMethod (ModuleClassRecord::onReset);
}

void JavaModule::EditComponentValue (OmbrixComponent& control, double value, const juce::String& text)
{
    JavaEngine* engine = nullptr;
    auto* method = classRecord.methods[ModuleClassRecord::editComponentValue];
    auto* env = javaObject != nullptr && method != nullptr ? EnvOf (engine) : nullptr;
    if (env == nullptr)
        return;
    jstring javaText = StringToJavaString (env, text);
    engine->CallVoidMethod (javaObject, method, control.javaPeer, (jdouble) value, javaText);
    env->DeleteLocalRef (javaText);
}

void JavaModule::CollectResources (juce::Array<OmbResource*>& out)
{
    skin.CollectResources (out);
    auto* resources = ResourceManager::GetInstance();
    // Looked up without taking a reference, so there is nothing to release. Ids that aren't found
    // are left out, and a resource already listed isn't added twice.
    for (auto& idText : usedResourceIDs)
        if (auto found = resources->FindResource (juce::Uuid (idText), false))
            out.addIfNotAlreadyThere (found.get());
}

void JavaModule::AddUsedResourceID (const juce::String& idText)
{
    // Keeps the list free of duplicates, so one removal is enough to drop an id.
    if (! usedResourceIDs.contains (idText))
        usedResourceIDs.add (idText);
}

void JavaModule::RemoveUsedResourceID (const juce::String& idText)
{
    usedResourceIDs.removeString (idText);
}

bool JavaModule::SetCustomCursor (const juce::String& resourceName, int hotSpotX, int hotSpotY)
{
    // A cursor made once is reused by name, without finding or decoding the picture again.
    // Failures aren't remembered, so a later call tries afresh.
    auto known = customCursors.find (resourceName);
    if (known != customCursors.end())
    {
        SetModuleCursor (known->second);
        return true;
    }

    const auto id = FindResourceID (resourceName, "image");
    if (id.isNull())
        return false;
    // The cursor keeps the decoded picture; no reference on the resource is
    // kept that nothing would ever give back.
    auto resource = ResourceManager::GetInstance()->FindResource (id, false);
    if (resource == nullptr)
        return false;
    // Pictures come with the module: damaged or huge ones are refused before
    // the framework decodes them. The cursor made is kept by its name.
    auto image = ImageDecodeCheck::Decode (resource->GetDataPointer(), resource->GetDataSize(), resourceName.quoted());
    if (! image.isValid())
        return false;

    juce::MouseCursor cursor (image, hotSpotX, hotSpotY, 1.0f);
    customCursors[resourceName] = cursor;
    SetModuleCursor (cursor);
    return true;
}

bool JavaModule::StandardCursorFor (int sdkCursor, juce::MouseCursor::StandardCursorType& type)
{
    using C = juce::MouseCursor;
    // The position in the table is the number Java code passes: 0 is the parent's cursor, 6 the
    // pointing hand, 18 the last. JUCE's own enum also has a NoCursor entry near the start, so
    // casting the number would pick the wrong shapes.
    static const C::StandardCursorType cursors[] = {
        C::ParentCursor, C::NormalCursor, C::WaitCursor, C::IBeamCursor, C::CrosshairCursor, C::CopyingCursor,
        C::PointingHandCursor, C::DraggingHandCursor, C::LeftRightResizeCursor, C::UpDownResizeCursor,
        C::UpDownLeftRightResizeCursor, C::LeftEdgeResizeCursor, C::RightEdgeResizeCursor, C::TopEdgeResizeCursor,
        C::BottomEdgeResizeCursor, C::TopLeftCornerResizeCursor, C::TopRightCornerResizeCursor,
        C::BottomLeftCornerResizeCursor, C::BottomRightCornerResizeCursor
    };
    if (! juce::isPositiveAndBelow (sdkCursor, (int) std::size (cursors)))
        return false;
    type = cursors[sdkCursor];
    return true;
}

void JavaModule::SetStandardCursor (int sdkCursor)
{
    juce::MouseCursor::StandardCursorType type;
    // The type is set only on success. A number outside 0 to 18 leaves the present cursor alone.
    if (StandardCursorFor (sdkCursor, type))
        SetModuleCursor (juce::MouseCursor (type));
}
