/*
 * Gathers small helpers around the controls: recognising the pop-up gesture, writing shortcuts and
 * font names for the platform, and crossing between C++ and Java. For a Java call, PrepareJavaCall
 * comes first and supplies the environment, and LogJavaCallFailure comes after it with that same
 * environment. RecordOf goes the other way, turning a Java object's stored address into a globals
 * record once the address is confirmed as live.
 */
#include "runtime/engine/JavaEngine.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "platform/XmlInputCheck.h"
#include "runtime/engine/OmbrixObjects.h"

bool IsPopupMenuGesture (bool popupMenuClick, bool fromTouch, float distanceFromDown,
                         juce::RelativeTime heldFor)
{
    // A pop-up click counts at once, whatever the distance or time; only touches need the hold.
    if (popupMenuClick)
        return true;
    // Rounding forgives a little jitter: 0.4 pixels still counts as still, 0.6 does not. Exactly
    // one second is long enough.
    return fromTouch && juce::roundToInt (distanceFromDown) == 0 && heldFor.inSeconds() >= 1.0;
}

bool IsRightClickOrLongPress (const juce::MouseEvent& event)
{
    return IsPopupMenuGesture (event.mods.isPopupMenu(), event.source.isTouch(),
                               event.position.getDistanceFrom (event.mouseDownPosition),
                               event.eventTime - event.mouseDownTime);
}

juce::String FormatShortcutText (const juce::String& text)
{
    return FormatShortcutTextForSystem (text, (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::MacOSX) != 0);
}

juce::String FormatShortcutTextForSystem (const juce::String& text, bool macOS)
{
    if (! macOS)
        return text;

    struct Symbol { const char* phrase; juce::juce_wchar symbol; };
    // Order matters, since the entries are applied one after another to the same text. The form
    // with a trailing space comes before the one without, so "command + S" becomes the symbol
    // directly followed by S; the shorter phrase first would leave the space behind. Likewise
    // "[tab]" precedes "tab", or the brackets would remain.
    static const Symbol symbols[] = {
        { "command + ", 0x2318 }, { "command +", 0x2318 }, { "[shift]+", 0x21e7 },
        { "shift + ", 0x21e7 }, { "shift +", 0x21e7 }, { "alt + ", 0x2325 }, { "alt +", 0x2325 },
        { "ctrl + ", 0x2303 }, { "ctrl +", 0x2303 }, { "control + ", 0x2303 }, { "control +", 0x2303 },
        { "backspace", 0x232b }, { "delete", 0x2326 }, { "[tab]", 0x21e5 }, { "tab", 0x21e5 },
        { "cursor left", 0x2190 }, { "cursor right", 0x2192 },
    };

    auto result = text;
    // The contains test is case-sensitive but the replacement ignores case, so one lower-case
    // match also converts differently cased copies of that phrase.
    for (auto& s : symbols)
        if (result.contains (s.phrase))
            result = result.replace (s.phrase, juce::String::charToString (s.symbol), true);
    return result;
}

juce::String GetKeyCharForScanCode (int)
{
    return {};
}

juce::String ChooseFontName (const juce::String& name)
{
    return name == "Trebuchet" ? juce::String ("Trebuchet MS") : name;
}

std::unique_ptr<juce::Drawable> CreateDrawableFromData (const void* data, size_t size)
{
    // Damaged pictures and unsafe SVG text are refused before the framework
    // decodes or parses them.
    return XmlInputCheck::CreateDrawable (data, size);
}

JNIEnv* PrepareJavaCall()
{
    auto* engine = JavaEngine::GetExistingInstance();
    if (engine == nullptr || engine->GetJavaVM() == nullptr)
        return nullptr;
    auto* env = engine->GetJNIEnv();
    // JNI permits hardly any calls while an exception is pending, so one left from earlier work is
    // dropped here, without a log entry.
    if (env != nullptr && env->ExceptionCheck())
        env->ExceptionClear();
    return env;
}

void LogJavaCallFailure (JNIEnv* env, const char* line)
{
    if (env == nullptr || ! env->ExceptionCheck())
        return;
    // The throwable is taken and cleared before Java is asked for its text.
    jthrowable failure = env->ExceptionOccurred();
    env->ExceptionClear();
    JavaEngine::Log (line);
    if (auto* engine = JavaEngine::GetExistingInstance())
        JavaEngine::Log (engine->GetExceptionText (failure));
    // The local reference is released by hand, because on a thread that stays in native code it
    // would otherwise last until the thread detaches.
    env->DeleteLocalRef (failure);
}

namespace ControlNatives
{
int JustificationFromOrdinal (int ordinal)
{
    // Combined places are sums of single flags: ordinal 7 gives 36, which is 4 + 32, centred both
    // across and down.
    static const int flags[] = { 1, 2, 4, 8, 16, 32, 64, 36, 33, 34, 12, 20, 9, 10, 17, 18 };
    return ordinal >= 0 && ordinal < (int) std::size (flags) ? flags[ordinal] : 1;
}

OmbrixObjects* RecordOf (JNIEnv* env, jobject javaObject)
{
    if (env == nullptr || javaObject == nullptr)
        return nullptr;
    jclass cls = env->GetObjectClass (javaObject);
    if (cls == nullptr)
        return nullptr;
    jfieldID field = env->GetFieldID (cls, "ombrixObjects", "J");
    env->DeleteLocalRef (cls);
    if (field == nullptr)
    {
        // A failed field lookup leaves a Java exception pending; it is cleared so that a null
        // answer is the only sign of failure.
        env->ExceptionClear();
        return nullptr;
    }
    // The address comes from Java: follow it only while it names a record.
    auto* record = reinterpret_cast<OmbrixObjects*> ((intptr_t) env->GetLongField (javaObject, field));
    return OmbrixObjects::IsLiveRecord (record) ? record : nullptr;
}
}

bool IsMessageThreadWithoutLocking() noexcept
{
    // The message thread is chosen at start-up, before any other thread
    // reaches the controls, so its id is read without the framework's lock.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    // The manager is not created by asking, so before it exists every thread gets false.
    return manager != nullptr && manager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}
