// The bodies of the native methods that every Java panel object inherits
// from ombrix.core.OmbrixComponent. Java calls them on its own threads: a
// body finds the control of the Java object, acts at once on the message
// thread and otherwise posts the work there, holding the control weakly.

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
    jboolean ChangeChild (JNIEnv* env, jobject object, jobject child, bool add)
    {
        if (env == nullptr || object == nullptr || child == nullptr)
            return JNI_FALSE;

        auto* record = RecordOf (env, object);
        if (record == nullptr || ! NamesLive<OmbrixComponent> (env, object) || ! NamesLive<OmbrixComponent> (env, child))
            return JNI_FALSE;

        const auto lock = LockUnlessExiting (record->exitThread);
        if (lock == nullptr)
            return JNI_FALSE;

        // Looked up again under the lock: the message thread deletes
        // controls and is held now.
        auto parentRef = FindComponentForJavaObject (env, object);
        auto childRef = FindComponentForJavaObject (env, child);
        auto* parentControl = parentRef.get();
        auto* childControl = childRef.get();
        if (parentControl == nullptr || childControl == nullptr
            || parentControl->component == nullptr || childControl->component == nullptr)
            return JNI_FALSE;

        if (add)
            parentControl->component->addChildComponent (childControl->component);
        else
            parentControl->component->removeChildComponent (childControl->component);
        return JNI_TRUE;
    }
}

void Native_OmbrixComponent_SetPosition (JNIEnv* env, jobject object, jint x, jint y)
{
    ActOnControl (env, object, [x, y] (OmbrixComponent& control) { control.SetPosition (x, y); });
}

void Native_OmbrixComponent_SetSize (JNIEnv* env, jobject object, jint width, jint height)
{
    ActOnControl (env, object, [width, height] (OmbrixComponent& control) { control.SetSize (width, height); });
}

void Native_OmbrixComponent_SetVisible (JNIEnv* env, jobject object, jboolean visible)
{
    ActOnControl (env, object, [visible] (OmbrixComponent& control)
    {
        if (control.component != nullptr)
            control.component->setVisible (visible != JNI_FALSE);
    });
}

void Native_OmbrixComponent_SetEnabled (JNIEnv* env, jobject object, jboolean enabled)
{
    ActOnControl (env, object, [enabled] (OmbrixComponent& control)
    {
        if (control.component != nullptr)
            control.component->setEnabled (enabled != JNI_FALSE);
    });
}

void Native_OmbrixComponent_SetSkin (JNIEnv* env, jobject object, jstring skinName)
{
    if (skinName == nullptr)
        return;
    const auto name = StringOf (env, skinName);
    // Off the message thread the skin is queued for the next tick.
    UseComponentForJavaObject (env, object, [&name] (OmbrixComponent& live)
    {
        if (live.component == nullptr)
            return;
        auto* module = Module::OwnerOf (live);
        if (module == nullptr)
            return;
        const auto id = module->FindResourceID (name, live.GetSkinType());
        if (! id.isNull())
            live.SetSkin (id);
    });
}

void Native_OmbrixComponent_UpdateGUIValue (JNIEnv* env, jobject object, jdouble value)
{
    UseComponentForJavaObject (env, object, [value] (OmbrixComponent& live)
    {
        live.SetValueThreadSafe (value, true, false, true);
    });
}

void Native_OmbrixComponent_SetZOrder (JNIEnv* env, jobject object, jint index)
{
    ActOnControl (env, object, [index] (OmbrixComponent& control)
    {
        auto* c = control.component;
        if (c == nullptr)
            return;
        if (auto* parent = c->getParentComponent())
        {
            const auto position = c->getPosition();
            parent->removeChildComponent (c);
            parent->addChildComponent (c, index);
            c->setBounds (position.x, position.y, c->getWidth(), c->getHeight());
        }
    });
}

void Native_OmbrixComponent_SetCanBeAutomated (JNIEnv* env, jobject object, jboolean canBeAutomated)
{
    ActOnControl (env, object, [canBeAutomated] (OmbrixComponent& control)
    {
        control.canBeAutomated = canBeAutomated != JNI_FALSE;
    });
}

void Native_OmbrixComponent_SetTransparency (JNIEnv* env, jobject object, jdouble transparency)
{
    const float clamped = juce::jlimit (0.0f, 1.0f, (float) transparency);
    ActOnControl (env, object, [clamped] (OmbrixComponent& control)
    {
        if (control.component != nullptr)
            control.component->setAlpha (1.0f - clamped);
    });
}

void Native_OmbrixComponent_SetWantsMouseNotifications (JNIEnv* env, jobject object, jboolean wants)
{
    ActOnControl (env, object, [wants] (OmbrixComponent& control)
    {
        control.SetWantsMouseNotifications (wants != JNI_FALSE);
    });
}

jboolean Native_OmbrixComponent_AddChildComponent (JNIEnv* env, jobject object, jobject child)
{
    return ChangeChild (env, object, child, true);
}

jboolean Native_OmbrixComponent_RemoveChildComponent (JNIEnv* env, jobject object, jobject child)
{
    return ChangeChild (env, object, child, false);
}
