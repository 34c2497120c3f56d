// The natives of the Java keyboard. Setters act on the message thread;
// getters read under the message-manager lock.

#include "objects/OmbrixKeyboard.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/engine/JavaEngine.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

jlong Native_OmbrixKeyboard_CreateKeyboardGUIObject (JNIEnv* env, jobject object, jlong moduleID, jint orientation)
{
    CreationHooks hooks;
    hooks.bound = [env, object] (OmbrixComponent& created)
    {
        auto& keyboard = static_cast<OmbrixKeyboard&> (created);
        keyboard.noteOnMethod = LookUpMethod (env, object, "OnNoteOn", "(I)V");
        keyboard.noteOffMethod = LookUpMethod (env, object, "OnNoteOff", "(I)V");
    };
    CreationOptions options;
    options.lookUpMouseCallbacks = false;
    return CreateModuleObject (env, object, moduleID, [orientation] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        return new OmbrixKeyboard (record, orientation);
    }, options, hooks);
}

void Native_OmbrixKeyboard_SetKeyboardColors (JNIEnv* env, jobject object, jobject c0, jobject c1, jobject c2, jobject c3,
                                              jobject c4, jobject c5, jobject c6, jobject c7, jobject c8, jobject c9)
{
    // Java's colour objects are read here; only their values travel.
    juce::uint32 colours[10];
    const jobject javaColours[10] = { c0, c1, c2, c3, c4, c5, c6, c7, c8, c9 };
    for (int i = 0; i < 10; ++i)
        colours[i] = JavaColorToArgb (env, javaColours[i]);
    std::array<juce::uint32, 10> copy;
    std::copy (std::begin (colours), std::end (colours), copy.begin());
    ApplyChange<OmbrixKeyboard> (env, object, [copy] (OmbrixKeyboard& keyboard)
    {
        juce::uint32 values[10];
        std::copy (copy.begin(), copy.end(), values);
        keyboard.SetKeyboardColours (values);
    });
}

void Native_OmbrixKeyboard_SetKeySizes (JNIEnv* env, jobject object, jfloat keyWidth, jfloat blackWidth, jfloat blackLength)
{
    ApplyChange<OmbrixKeyboard> (env, object, [=] (OmbrixKeyboard& keyboard)
    {
        auto& keys = keyboard.GetKeys();
        if (keys.getKeyWidth() != keyWidth)
            keys.setKeyWidth (keyWidth);
        if (keys.getBlackNoteWidthProportion() != blackWidth)
            keys.setBlackNoteWidthProportion (blackWidth);
        if (keys.getBlackNoteLengthProportion() != blackLength)
            keys.setBlackNoteLengthProportion (blackLength);
        keys.resized();
    });
}

void Native_OmbrixKeyboard_SetKeyRange (JNIEnv* env, jobject object, jint lowest, jint highest)
{
    const int low = juce::jlimit (0, 127, (int) lowest);
    const int high = juce::jlimit (0, 127, (int) highest);
    ApplyChange<OmbrixKeyboard> (env, object, [low, high] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().setAvailableRange (low, high);
    });
}

void Native_OmbrixKeyboard_SetScrollButtonsVisible (JNIEnv* env, jobject object, jboolean visible)
{
    const bool shown = visible != JNI_FALSE;
    ApplyChange<OmbrixKeyboard> (env, object, [shown] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().setScrollButtonsVisible (shown);
    });
}

void Native_OmbrixKeyboard_SetScrollButtonWidth (JNIEnv* env, jobject object, jint width)
{
    ApplyChange<OmbrixKeyboard> (env, object, [width] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().setScrollButtonWidth (width);
    });
}

void Native_OmbrixKeyboard_SetVelocity (JNIEnv* env, jobject object, jfloat velocity, jboolean useMousePosition)
{
    const bool fromMouse = useMousePosition != JNI_FALSE;
    ApplyChange<OmbrixKeyboard> (env, object, [velocity, fromMouse] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().setVelocity (velocity, fromMouse);
    });
}

void Native_OmbrixKeyboard_SetMidiChannel (JNIEnv* env, jobject object, jint channel)
{
    const int clamped = juce::jlimit (1, 16, (int) channel);
    ApplyChange<OmbrixKeyboard> (env, object, [clamped] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().setMidiChannel (clamped);
    });
}

jboolean Native_OmbrixKeyboard_IsNoteOn (JNIEnv* env, jobject object, jint channel, jint note)
{
    return ReadLocked<OmbrixKeyboard> (env, object, (jboolean) JNI_FALSE, [=] (OmbrixKeyboard& keyboard)
    {
        if (channel < 1 || channel > 16 || note < 0 || note > 127)
            return (jboolean) JNI_FALSE;
        return (jboolean) (keyboard.GetState().isNoteOn (channel, note) ? JNI_TRUE : JNI_FALSE);
    });
}

void Native_OmbrixKeyboard_SetNoteOn (JNIEnv* env, jobject object, jint channel, jint note, jfloat velocity)
{
    ApplyChange<OmbrixKeyboard> (env, object, [=] (OmbrixKeyboard& keyboard)
    {
        keyboard.SetNoteFromJava (true, channel, note, velocity);
    });
}

void Native_OmbrixKeyboard_SetNoteOff (JNIEnv* env, jobject object, jint channel, jint note, jfloat velocity)
{
    ApplyChange<OmbrixKeyboard> (env, object, [=] (OmbrixKeyboard& keyboard)
    {
        keyboard.SetNoteFromJava (false, channel, note, velocity);
    });
}

void Native_OmbrixKeyboard_SetAllNotesOff (JNIEnv* env, jobject object, jint channel)
{
    // A channel past 16 holds no notes (and would shift out of range).
    if (channel > 16)
        return;
    ApplyChange<OmbrixKeyboard> (env, object, [channel] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetState().allNotesOff (channel <= 0 ? 0 : (int) channel);
    });
}

void Native_OmbrixKeyboard_ClearNoteText (JNIEnv* env, jobject object, jint note)
{
    ApplyChange<OmbrixKeyboard> (env, object, [note] (OmbrixKeyboard& keyboard) { keyboard.GetKeys().ClearNoteText (note); });
}

void Native_OmbrixKeyboard_ClearAllNoteText (JNIEnv* env, jobject object)
{
    ApplyChange<OmbrixKeyboard> (env, object, [] (OmbrixKeyboard& keyboard) { keyboard.GetKeys().ClearAllNoteText(); });
}

void Native_OmbrixKeyboard_SetNoteText (JNIEnv* env, jobject object, jint note, jstring text)
{
    const auto value = JavaStringToString (env, text);
    ApplyChange<OmbrixKeyboard> (env, object, [note, value] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().SetNoteText (note, value);
    });
}

void Native_OmbrixKeyboard_SetKeyPressForNote (JNIEnv* env, jobject object, jint keyCode, jint noteOffset)
{
    ApplyChange<OmbrixKeyboard> (env, object, [keyCode, noteOffset] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().SetKeyPressForNote (juce::KeyPress (keyCode, juce::ModifierKeys(), 0), noteOffset);
    });
}

void Native_OmbrixKeyboard_RemoveKeyPressForNote (JNIEnv* env, jobject object, jint noteOffset)
{
    ReadLocked<OmbrixKeyboard> (env, object, 0, [noteOffset] (OmbrixKeyboard& keyboard)
    {
        keyboard.GetKeys().RemoveKeyPressForNote (noteOffset);
        return 0;
    });
}

void Native_OmbrixKeyboard_SetKeyPressBaseOctave (JNIEnv* env, jobject object, jint octave)
{
    ApplyChange<OmbrixKeyboard> (env, object, [octave] (OmbrixKeyboard& keyboard) { keyboard.GetKeys().SetKeyPressBaseOctave (octave); });
}

void Native_OmbrixKeyboard_SetShowKeyPressMappingsOnKeys (JNIEnv* env, jobject object, jboolean show)
{
    const bool shown = show != JNI_FALSE;
    ApplyChange<OmbrixKeyboard> (env, object, [shown] (OmbrixKeyboard& keyboard) { keyboard.GetKeys().SetKeyMappingDisplay (shown); });
}

void Native_OmbrixKeyboard_SetOctaveForMiddleC (JNIEnv* env, jobject object, jint octave)
{
    ApplyChange<OmbrixKeyboard> (env, object, [octave] (OmbrixKeyboard& keyboard) { keyboard.GetKeys().setOctaveForMiddleC (octave); });
}

jint Native_OmbrixKeyboard_GetOctaveForMiddleC (JNIEnv* env, jobject object)
{
    return ReadLocked<OmbrixKeyboard> (env, object, (jint) 0, [] (OmbrixKeyboard& keyboard)
    {
        return (jint) keyboard.GetKeys().getOctaveForMiddleC();
    });
}
