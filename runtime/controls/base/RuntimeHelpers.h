#pragma once

#include <jni.h>

#include "platform/JuceIncludes.h"
#include "runtime/controls/skins/ImageData.h"

class OmbrixObjects;

// Small helpers shared by the runtime controls.
// Stateless; IsRightClickOrLongPress runs in mouse handlers on the message
// thread, the others on any thread.

// True when the event should open a pop-up menu: a right click, or a touch held
// still (distance rounding to 0) for at least one second.
bool IsRightClickOrLongPress (const juce::MouseEvent& event);

// The decision of IsRightClickOrLongPress on the event's facts.
bool IsPopupMenuGesture (bool popupMenuClick, bool fromTouch, float distanceFromDown,
                         juce::RelativeTime heldFor);

// IsSvgData and IsSvgBlock: runtime/controls/skins/ImageData.h.

// True when the calling thread is the message thread (false without a
// message manager). Unlike the framework's own test, which locks a mutex, it
// neither locks nor allocates, so an audio callback may ask it. Any thread.
bool IsMessageThreadWithoutLocking() noexcept;

// A key-press description as shown in menus and tooltips: unchanged except on
// macOS, where modifier and key names become their symbols.
juce::String FormatShortcutText (const juce::String& text);
// The same for a given system: each phrase of the table is replaced (in any
// case) only when the text holds it as written.
juce::String FormatShortcutTextForSystem (const juce::String& text, bool macOS);

// A one-character key name for a keyboard scan code; this system offers no
// such lookup, so the answer is always empty.
juce::String GetKeyCharForScanCode (int scanCode);

// "Trebuchet MS" for "Trebuchet", otherwise the name unchanged.
juce::String ChooseFontName (const juce::String& name);

// A drawing made from image or SVG bytes; the caller owns it; null when the
// bytes make nothing.
std::unique_ptr<juce::Drawable> CreateDrawableFromData (const void* data, size_t size);

// The calling thread's JNI environment with no exception pending, ready for a
// call into Java; null without a running engine.
JNIEnv* PrepareJavaCall();
// After such a call: an exception it left is cleared, and the line and the
// exception's text go to the engine log.
void LogJavaCallFailure (JNIEnv* env, const char* line);

// What the natives of every Java control and the control base share.
namespace ControlNatives
{
// JUCE justification flags for an ordinal of the SDK's justification
// enumeration; an unknown ordinal gives left.
int JustificationFromOrdinal (int ordinal);

// The globals record named by the Java object's "ombrixObjects" field, or
// null when the field is missing or names no live record. Any thread.
OmbrixObjects* RecordOf (JNIEnv* env, jobject javaObject);
}
