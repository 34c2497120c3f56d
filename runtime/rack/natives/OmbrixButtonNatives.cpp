// The bodies of the button's and the toggle's natives. Java calls them on its
// own threads: the create natives take the message-manager lock, the setters
// convert their arguments on the calling thread and change the control on the
// message thread.

#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "OmbrixNativeBodies.h"

using namespace ValueControlSupport;
using namespace ControlNatives;

namespace
{
    // The resource of an overlay name in the button's module: an overlay,
    // else (when allowed) an image; null when neither.
    juce::Uuid FindOverlayID (OmbrixButton& button, const juce::String& overlayName, bool imagesToo)
    {
        auto* module = Module::OwnerOf (button);
        if (module == nullptr)
            return juce::Uuid::null();
        auto id = module->FindResourceID (overlayName, "overlay");
        if (id.isNull() && imagesToo)
            id = module->FindResourceID (overlayName, "image");
        return id;
    }

    void SetStateOverlay (JNIEnv* env, jobject object, jstring overlayName, jint state, bool toggled)
    {
        auto text = ReadJavaString (env, overlayName, false);
        if (! text.has_value())
            return;
        const juce::String resourceName = *text;
        auto apply = [resourceName, state, toggled] (OmbrixButton& button)
        {
            const auto id = FindOverlayID (button, resourceName, ! toggled);
            // State 0 only changes with a found image; the others are
            // cleared by a name that finds nothing.
            if (state == 0 && id.isNull())
                return;
            if (state < 0 || state > 3)
                return;
            if (toggled)
            {
                if (auto* toggle = dynamic_cast<OmbrixToggle*> (&button))
                    toggle->SetToggledStateImageOverlay (id, state);
            }
            else
            {
                button.SetButtonStateImageOverlay (id, state);
            }
        };
        if (toggled)
            ApplyChange<OmbrixToggle> (env, object, [apply] (OmbrixToggle& t) { apply (t); });
        else
            ApplyChange<OmbrixButton> (env, object, apply);
    }
}

jlong Native_OmbrixButton_CreateButtonGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    return CreateControl (env, object, moduleID,
        [] (OmbrixObjects* globals, Module&) -> OmbrixComponent* { return new OmbrixButton (globals); },
        CreationHooks { [] (OmbrixComponent&) {},
        [env, object] (OmbrixComponent& control)
        {
            auto& button = dynamic_cast<OmbrixButton&> (*control.component);
            button.javaSetValue = LookUpMethod (env, object, "SetValue", "(DZ)V");
            button.javaOnDragStart = LookUpMethod (env, object, "OnDragStart", "()V");
            // These two are called on the other buttons of a sweep, whose
            // classes may differ from this one's: take them from the class
            // that declares them, so that they are valid on every button.
            button.javaOnDragOn = LookUpClassMethod (env, "ombrix/core/OmbrixButton", "OnDragOn", "(Lombrix/core/OmbrixButton;)V");
            button.javaOnDragOff = LookUpClassMethod (env, "ombrix/core/OmbrixButton", "OnDragOff", "(Lombrix/core/OmbrixButton;)V");
            button.javaOnDragEnd = LookUpMethod (env, object, "OnDragEnd", "()V");
        } });
}

void Native_OmbrixButton_SetImageOverlay (JNIEnv* env, jobject object, jstring overlayName)
{
    auto text = ReadJavaString (env, overlayName, false);
    if (! text.has_value())
        return;
    const juce::String resourceName = *text;
    ApplyChange<OmbrixButton> (env, object, [resourceName] (OmbrixButton& button)
    {
        const auto id = FindOverlayID (button, resourceName, true);
        if (! id.isNull())
            button.SetImageOverlay (id);
    });
}

void Native_OmbrixButton_SetButtonStateImageOverlay (JNIEnv* env, jobject object, jstring overlayName, jint state)
{
    SetStateOverlay (env, object, overlayName, state, false);
}

void Native_OmbrixButton_SetAutoRepeat (JNIEnv* env, jobject object, jboolean on)
{
    ApplyChange<OmbrixButton> (env, object, [on] (OmbrixButton& button) { button.SetAutoRepeat (on != JNI_FALSE); });
}

void Native_OmbrixButton_ShowOverlay (JNIEnv* env, jobject object, jboolean show)
{
    ApplyChange<OmbrixButton> (env, object, [show] (OmbrixButton& button) { button.ShowOverlay (show != JNI_FALSE); });
}

void Native_OmbrixButton_SetOverlayArea (JNIEnv* env, jobject object, jint x, jint y, jint width, jint height)
{
    ApplyChange<OmbrixButton> (env, object, [=] (OmbrixButton& button) { button.SetOverlayArea ({ x, y, width, height }); });
}

void Native_OmbrixButton_SetOverlayTextFont (JNIEnv* env, jobject object, jstring fontName, jint size, jboolean bold, jboolean italic)
{
    auto text = ReadJavaString (env, fontName, false);
    if (! text.has_value())
        return;
    const juce::String typeface = *text;
    ApplyChange<OmbrixButton> (env, object, [=] (OmbrixButton& button)
    {
        button.SetOverlayTextFont (typeface, (float) size, bold != JNI_FALSE, italic != JNI_FALSE);
    });
}

void Native_OmbrixButton_SetOverlayText (JNIEnv* env, jobject object, jstring overlayText)
{
    auto text = ReadJavaString (env, overlayText, true);
    if (! text.has_value())
        return;
    const juce::String converted = *text;
    ApplyChange<OmbrixButton> (env, object, [converted] (OmbrixButton& button) { button.SetOverlayText (converted); });
}

void Native_OmbrixButton_SetOverlayTextJustification (JNIEnv* env, jobject object, jobject justification)
{
    if (! NamesLive<OmbrixButton> (env, object))
        return;
    // No justification is the first one; one without an ordinal is unknown.
    const int ordinal = justification != nullptr ? OrdinalOf (env, justification) : 0;
    const int flags = JustificationFromOrdinal (ordinal);
    ApplyChange<OmbrixButton> (env, object, [flags] (OmbrixButton& button) { button.SetOverlayTextJustification (flags); });
}

void Native_OmbrixButton_SetOverlayTextColor (JNIEnv* env, jobject object, jint red, jint green, jint blue, jint alpha)
{
    const auto colour = PackColour (red, green, blue, alpha).getARGB();
    ApplyChange<OmbrixButton> (env, object, [colour] (OmbrixButton& button) { button.SetOverlayTextColor (colour); });
}

void Native_OmbrixButton_SetOverlayStateTextColor (JNIEnv* env, jobject object, jint red, jint green, jint blue, jint alpha, jint state)
{
    const auto colour = PackColour (red, green, blue, alpha).getARGB();
    ApplyChange<OmbrixButton> (env, object, [colour, state] (OmbrixButton& button) { button.SetOverlayStateTextColor (colour, state); });
}

void Native_OmbrixButton_SetDragMode (JNIEnv* env, jobject object, jboolean on)
{
    ApplyChange<OmbrixButton> (env, object, [on] (OmbrixButton& button) { button.SetDragMode (on != JNI_FALSE); });
}

// ---- Toggle

jlong Native_OmbrixToggle_CreateToggleGUIObject (JNIEnv* env, jobject object, jlong moduleID, jboolean on, jlong radioGroup)
{
    const int group = (int) (juce::uint32) (radioGroup & 0xffffffff);
    return CreateControl (env, object, moduleID,
        [group] (OmbrixObjects* globals, Module&) -> OmbrixComponent* { return new OmbrixToggle (globals, group); },
        CreationHooks { [] (OmbrixComponent&) {},
        [env, object, on] (OmbrixComponent& control)
        {
            auto& toggle = dynamic_cast<OmbrixToggle&> (*control.component);
            toggle.javaSetValue = LookUpMethod (env, object, "SetValue", "(DZ)V");
            toggle.setToggleState (on != JNI_FALSE, juce::dontSendNotification);
            toggle.defaultValue = on != JNI_FALSE ? 1.0 : 0.0;
            toggle.hasDefaultValue = true;
        } });
}

void Native_OmbrixToggle_SetToggledStateImageOverlay (JNIEnv* env, jobject object, jstring overlayName, jint state)
{
    SetStateOverlay (env, object, overlayName, state, true);
}

void Native_OmbrixToggle_SetToggledOverlayStateTextColor (JNIEnv* env, jobject object, jint red, jint green, jint blue, jint alpha, jint state)
{
    const auto colour = PackColour (red, green, blue, alpha).getARGB();
    ApplyChange<OmbrixToggle> (env, object, [colour, state] (OmbrixToggle& toggle) { toggle.SetToggledOverlayStateTextColor (colour, state); });
}
