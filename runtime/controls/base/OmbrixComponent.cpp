#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/base/TSUpdateRecords.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/engine/NativeObjectRegistry.h"
#include "platform/LockFreeAddressSet.h"
#include <mutex>

namespace
{
    std::atomic<juce::uint32> nextComponentID { OmbrixComponent::firstComponentID };

    // The live controls by address: an address that arrives from Java is only
    // followed while the control it names is alive. The natives of audio
    // threads ask on every call, so asking takes no lock.
    LockFreeAddressSet& LiveControls()
    {
        static LockFreeAddressSet controls;
        return controls;
    }

    bool OnMessageThread()
    {
        return IsMessageThreadWithoutLocking();
    }

    JNIEnv* CurrentEnv()
    {
        if (auto* engine = JavaEngine::GetExistingInstance())
            if (engine->GetJavaVM() != nullptr)
                return engine->GetJNIEnv();
        return nullptr;
    }

    jfieldID FindField (JNIEnv* env, jobject object, const char* fieldName, const char* signature)
    {
        jclass cls = env->GetObjectClass (object);
        if (cls == nullptr)
            return nullptr;
        jfieldID field = env->GetFieldID (cls, fieldName, signature);
        if (field == nullptr)
            env->ExceptionClear();
        env->DeleteLocalRef (cls);
        return field;
    }

    bool ReadStringField (JNIEnv* env, jobject object, const char* fieldName, juce::String& into)
    {
        auto field = FindField (env, object, fieldName, "Ljava/lang/String;");
        if (field == nullptr)
            return false;
        auto text = (jstring) env->GetObjectField (object, field);
        if (text == nullptr)
            return false;
        into = JavaStringToString (env, text);
        env->DeleteLocalRef (text);
        return true;
    }

    jlong ReadLongField (JNIEnv* env, jobject object, const char* fieldName)
    {
        auto field = FindField (env, object, fieldName, "J");
        return field != nullptr ? env->GetLongField (object, field) : 0;
    }

    // The identity fields of the SDK's control base, looked up once: the
    // natives of audio threads find their controls with them, and a lookup
    // by name makes a local class reference and searches the class each
    // time. An ID of the declaring class serves every subclass's instances.
    struct ComponentFields
    {
        jclass baseClass = nullptr;   // a global reference, kept for the process
        jfieldID nativePointer = nullptr, componentID = nullptr, moduleID = nullptr;
    };

    std::atomic<const ComponentFields*> cachedFields { nullptr };

    const ComponentFields* FieldsOfControlBase (JNIEnv* env)
    {
        if (auto* known = cachedFields.load (std::memory_order_acquire))
            return known;
        static std::mutex lookUp;
        std::lock_guard<std::mutex> hold (lookUp);
        if (auto* known = cachedFields.load (std::memory_order_acquire))
            return known;
        jclass local = env->FindClass ("ombrix/core/OmbrixComponent");
        if (local == nullptr)
        {
            // Not reachable from this thread's class loader: looked up by name.
            env->ExceptionClear();
            return nullptr;
        }
        auto* fields = new ComponentFields();   // kept for the life of the process, as the JVM is
        fields->baseClass = (jclass) env->NewGlobalRef (local);
        env->DeleteLocalRef (local);
        fields->nativePointer = env->GetFieldID (fields->baseClass, "nativePointer", "J");
        fields->componentID = env->GetFieldID (fields->baseClass, "componentID", "J");
        fields->moduleID = env->GetFieldID (fields->baseClass, "moduleID", "J");
        if (env->ExceptionCheck() || fields->baseClass == nullptr || fields->nativePointer == nullptr
            || fields->componentID == nullptr || fields->moduleID == nullptr)
        {
            env->ExceptionClear();
            if (fields->baseClass != nullptr)
                env->DeleteGlobalRef (fields->baseClass);
            delete fields;
            return nullptr;
        }
        cachedFields.store (fields, std::memory_order_release);
        return fields;
    }

    // A long identity field: through the cached ID when the object is a
    // control, else looked up by name on its class.
    jlong ReadIdentityField (JNIEnv* env, jobject object, const ComponentFields* fields,
                             jfieldID ComponentFields::* cached, const char* fieldName)
    {
        if (fields != nullptr && env->IsInstanceOf (object, fields->baseClass))
            return env->GetLongField (object, fields->*cached);
        return ReadLongField (env, object, fieldName);
    }

    constexpr int leftButtonFlag = juce::ModifierKeys::leftButtonModifier;
    constexpr int rightButtonFlag = juce::ModifierKeys::rightButtonModifier;
}

bool IsLiveOmbrixComponent (const void* address)
{
    return LiveControls().Contains (address);
}

juce::uint32 OmbrixComponent::PeekNextComponentID()
{
    return nextComponentID.load();
}

OmbrixComponent::OmbrixComponent (OmbrixObjects* globalsRecord, juce::Component* owningComponent)
    : globals (globalsRecord), componentID (nextComponentID++), component (owningComponent)
{
    if (component != nullptr)
    {
        component->setWantsKeyboardFocus (false);
        component->setComponentID (juce::String (componentID));
    }

    // The weak references that look-ups make share the one made here, so
    // that a look-up on another thread only reads the control's master.
    const juce::WeakReference<OmbrixComponent> shared (this);
    LiveControls().Insert (this);
    // Only what is shown has values to show; objects without a component
    // (sounds, devices) keep the record path.
    if (component != nullptr)
        AttachToSlotQueue (GetUpdateQueue());
}

// Hands the plain mouse events of a control's component to the control's
// Java peer; a drag reaches Java as a move.
class OmbrixComponent::JavaMouseForwarder : public juce::MouseListener
{
public:
    explicit JavaMouseForwarder (OmbrixComponent& c) : control (c) {}

    void mouseMove (const juce::MouseEvent& e) override        { control.NotifyJavaMouseMove (e); }
    void mouseDrag (const juce::MouseEvent& e) override        { control.NotifyJavaMouseMove (e); }
    void mouseExit (const juce::MouseEvent& e) override        { control.NotifyJavaMouseExit (e); }
    void mouseDown (const juce::MouseEvent& e) override        { control.NotifyJavaMouseDown (e); }
    void mouseUp (const juce::MouseEvent& e) override          { control.NotifyJavaMouseUp (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { control.NotifyJavaDoubleClick (e); }

private:
    OmbrixComponent& control;
};

void OmbrixComponent::ForwardMouseToJava()
{
    if (component == nullptr || javaMouseForwarder != nullptr)
        return;
    javaMouseForwarder = std::make_unique<JavaMouseForwarder> (*this);
    component->addMouseListener (javaMouseForwarder.get(), false);
}

void OmbrixComponent::ReleaseSkinAndDelete (OmbrixComponent* control)
{
    if (control == nullptr)
        return;
    // Off the live list before any part of it is destroyed: the derived
    // parts go first, and a Java thread inside UseComponentForJavaObject
    // may be working on one of them until this returns.
    LiveControls().Erase (control);
    if (control->ReleasesSkinFirst())
        control->skin.Clear();
    delete control;
}

OmbrixComponent::~OmbrixComponent()
{
    DetachFromSlotQueue();

    // The component is a base constructed before this one, so it is still
    // whole here.
    if (javaMouseForwarder != nullptr && component != nullptr)
        component->removeMouseListener (javaMouseForwarder.get());

    // Returns once no look-up that found this control is still making its
    // weak reference or using it (already done when the control came through
    // ReleaseSkinAndDelete, before its derived parts went).
    LiveControls().Erase (this);
    NativeObjectRegistry::Unregister (this);

    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners.getReference (i).get())
            listener->ComponentBeingDeleted (this);

    cancelPendingUpdate();

    if (javaPeer != nullptr)
    {
        if (auto* env = CurrentEnv())
        {
            // The Java object outlives the control: it must not keep naming it.
            if (auto field = FindField (env, javaPeer, "nativePointer", "J"))
                env->SetLongField (javaPeer, field, 0);
            env->DeleteGlobalRef (javaPeer);
        }
        javaPeer = nullptr;
    }

    ownerModule = nullptr;
    masterReference.clear();
}

// ---- Identity and state

void OmbrixComponent::SetComponentID (juce::uint32 id, bool raiseCounter)
{
    componentID = id;
    if (component != nullptr)
        component->setComponentID (juce::String (id));
    if (raiseCounter)
    {
        auto current = nextComponentID.load();
        while (id >= current && ! nextComponentID.compare_exchange_weak (current, id + 1))
        {}
    }
}

void OmbrixComponent::AddListener (OmbrixComponentListener* listener)
{
    listeners.add (juce::WeakReference<OmbrixComponentListener> (listener));
}

void OmbrixComponent::RemoveListener (OmbrixComponentListener* listener)
{
    for (int i = 0; i < listeners.size(); ++i)
        if (listeners.getReference (i).get() == listener)
        {
            listeners.remove (i);
            return;
        }
}

void OmbrixComponent::SetName (const juce::String& newName)
{
    name = newName;
    if (component != nullptr)
        component->setName (newName);
}

void OmbrixComponent::SetNormalizedValue (double proportion, bool updateControl, bool notifyJava, bool)
{
    SetValue (juce::jlimit (0.0, 1.0, proportion), updateControl, notifyJava);
}

void OmbrixComponent::SetWantsMouseNotifications (bool wants)
{
    wantsMouseNotifications = wants;
    if (component != nullptr)
    {
        const bool interactive = IsInteractive();
        component->setInterceptsMouseClicks (interactive, interactive);
    }
}

void OmbrixComponent::SetPosition (int x, int y)
{
    if (component != nullptr)
        component->setTopLeftPosition (x, y);
}

void OmbrixComponent::SetSize (int width, int height)
{
    if (component != nullptr)
        component->setSize (width, height);
}

bool OmbrixComponent::IsVisibleInWindow() const
{
    if (component == nullptr || ! component->isShowing())
        return false;
    auto* top = component->getTopLevelComponent();
    auto area = top->getLocalArea (component, component->getLocalBounds());
    return ! area.getIntersection (top->getLocalBounds()).isEmpty();
}

// ---- The rack

ControlRack* OmbrixComponent::GetRack() const noexcept
{
    return globals != nullptr ? globals->cabinetManager : nullptr;
}

ThreadSafeOmbrixComponentManager* OmbrixComponent::GetUpdateQueue() const
{
    if (auto* rack = GetRack())
        return &rack->GetUpdateQueue();
    return nullptr;
}

juce::UndoManager* OmbrixComponent::GetUndoManager() const
{
    if (auto* rack = GetRack())
        return &rack->GetUndoManager();
    return nullptr;
}

void OmbrixComponent::QueueUpdate (std::unique_ptr<TSUpdaterBase> update)
{
    if (auto* queue = GetUpdateQueue())
    {
        queue->AddUpdate (std::move (update));
        return;
    }
    // Without a rack there is no queue: the change still reaches the control.
    std::shared_ptr<TSUpdaterBase> owned (std::move (update));
    juce::MessageManager::callAsync ([owned] { owned->Apply(); });
}

// ---- Thread-safe operations

void OmbrixComponent::SetValueThreadSafe (double value, bool updateControl, bool notifyJava, bool)
{
    if (OnMessageThread())
    {
        SetValue (value, updateControl, notifyJava);
        return;
    }
    if (notifyJava)
        SetValue (value, false, true);
    if (HasSlotQueue())
    {
        pendingValue.store (value, std::memory_order_relaxed);
        MarkSlots (valueSlot | (updateControl ? valueDisplaySlot : 0u));
        return;
    }
    QueueUpdate (std::make_unique<TSSetValue> (this, value, false, updateControl));
}

void OmbrixComponent::SetNormalizedValueThreadSafe (double proportion, bool updateControl, bool notifyJava, bool sendChangeMessage)
{
    if (OnMessageThread())
    {
        SetNormalizedValue (proportion, updateControl, notifyJava, sendChangeMessage);
        return;
    }
    if (notifyJava)
        SetNormalizedValue (proportion, false, true, true);
    if (HasSlotQueue())
    {
        pendingProportion.store (proportion, std::memory_order_relaxed);
        MarkSlots (proportionSlot | (updateControl ? proportionDisplaySlot : 0u)
                   | (sendChangeMessage ? proportionListenersSlot : 0u));
        return;
    }
    QueueUpdate (std::make_unique<TSSetNormalizedValue> (this, proportion, false, updateControl, sendChangeMessage));
}

void OmbrixComponent::ApplySlots (std::uint32_t marks)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The marks were taken with acquire order after the writers stored, so
    // the slots hold these writers' values or newer ones.
    if ((marks & valueSlot) != 0)
        SetValue (pendingValue.load (std::memory_order_relaxed), (marks & valueDisplaySlot) != 0, false);
    if ((marks & proportionSlot) != 0)
        SetNormalizedValue (pendingProportion.load (std::memory_order_relaxed), (marks & proportionDisplaySlot) != 0,
                            false, (marks & proportionListenersSlot) != 0);
}

void OmbrixComponent::SetDoublePropertyValueThreadSafe (double value, const juce::String& property, bool updateControl, bool notifyJava)
{
    if (OnMessageThread())
    {
        SetDoublePropertyValue (value, property, updateControl, notifyJava);
        return;
    }
    if (notifyJava)
        SetDoublePropertyValue (value, property, false, true);
    QueueUpdate (std::make_unique<TSSetDoublePropertyValue> (this, value, property, false, updateControl));
}

void OmbrixComponent::RepaintThreadSafe (juce::Rectangle<int>& area, bool deferred)
{
    if (area.getWidth() == 0 && area.getHeight() == 0 && component != nullptr)
        area = component->getLocalBounds();

    if (OnMessageThread() && ! deferred)
    {
        if (component != nullptr && component->isShowing())
            component->repaint (area);
        return;
    }
    if (component == nullptr)
        return;

    pendingRepaintArea = area;
    if (auto* queue = GetUpdateQueue())
    {
        // The queue unites the area with the one still pending.
        queue->AddUpdate (std::make_unique<TSRepainter> (this, area));
        pendingRepaintArea = queue->GetPendingValue (this);
        return;
    }
    QueueUpdate (std::make_unique<TSRepainter> (this, area));
}

bool OmbrixComponent::SetSkin (const juce::Uuid& id)
{
    if (! OnMessageThread())
    {
        QueueUpdate (std::make_unique<TSUpdateSkin> (this, id));
        return true;
    }
    // Asking for the skin the control already has (no skin included) is
    // done already: nothing is reloaded.
    if (id == skin.GetID())
        return true;
    if (! skin.LoadFromResource (id))
        return false;
    ApplySkin (skin);
    if (component != nullptr)
        component->repaint();
    return true;
}

void OmbrixComponent::ReloadSkin()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto id = skin.GetID();
    if (id.isNull() || ! skin.LoadFromResource (id))
        return;
    ApplySkin (skin);
    if (component != nullptr)
        component->repaint();
}

void OmbrixComponent::handleAsyncUpdate()
{
    if (repaintPending)
    {
        if (component != nullptr)
            component->repaint (pendingRepaintArea);
        repaintPending = false;
    }
    if (skinChangePending)
    {
        if (skin.LoadFromResource (pendingSkinID))
            ApplySkin (skin);
        if (component != nullptr)
            component->repaint();
        skinChangePending = false;
    }
}

// ---- The module's Java class

void OmbrixComponent::EditValue (double value, const juce::String& text)
{
    if (auto* module = ownerModule.get())
        module->EditComponentValue (*this, value, text);
}

juce::String OmbrixComponent::GetValueText()
{
    auto* module = ownerModule.get();
    if (module == nullptr || (component != nullptr && ! component->isEnabled()))
        return {};
    return module->GetModuleValueText (*this);
}

// ---- Automation: only a plug-in host has automation parameters; this
// program always runs standalone, so these have nothing to act on.

void OmbrixComponent::BeginAutomationGesture() {}
void OmbrixComponent::EndAutomationGesture() { automationGestureActive = false; }
void OmbrixComponent::UpdateAutomationParameter (bool) {}

// ---- Java mouse callbacks

bool OmbrixComponent::MouseNotificationsAllowed() const
{
    if (! wantsMouseNotifications || javaPeer == nullptr)
        return false;
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}

void OmbrixComponent::CallJavaMouse (JavaMouseMethod method, int x, int y, int modifiers)
{
    if (javaMouseMethods[method] == nullptr)
        return;
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->CallVoidMethod (javaPeer, javaMouseMethods[method], (jint) x, (jint) y, (jint) modifiers);
}

void OmbrixComponent::CallJavaMouse (JavaMouseMethod method, int modifiers)
{
    if (javaMouseMethods[method] == nullptr)
        return;
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->CallVoidMethod (javaPeer, javaMouseMethods[method], (jint) modifiers);
}

void OmbrixComponent::NotifyJavaMouseMove (const juce::MouseEvent& e)
{
    if (MouseNotificationsAllowed())
        CallJavaMouse (onMouseMove, e.x, e.y, e.mods.getRawFlags());
}

void OmbrixComponent::NotifyJavaMouseExit (const juce::MouseEvent& e)
{
    if (MouseNotificationsAllowed())
        CallJavaMouse (onMouseLeave, e.mods.getRawFlags());
}

void OmbrixComponent::NotifyJavaMouseDown (const juce::MouseEvent& e)
{
    if (! MouseNotificationsAllowed())
        return;
    const int flags = e.mods.getRawFlags();
    if (IsRightClickOrLongPress (e))
        CallJavaMouse (onRightButtonDown, e.x, e.y, flags);
    else if ((flags & leftButtonFlag) != 0)
        CallJavaMouse (onLeftButtonDown, e.x, e.y, flags);
}

void OmbrixComponent::NotifyJavaMouseUp (const juce::MouseEvent& e)
{
    if (! MouseNotificationsAllowed())
        return;
    const int flags = e.mods.getRawFlags();
    if (IsRightClickOrLongPress (e))
        CallJavaMouse (onRightButtonUp, e.x, e.y, flags & ~rightButtonFlag);
    else if ((flags & leftButtonFlag) != 0)
        CallJavaMouse (onLeftButtonUp, e.x, e.y, flags & ~leftButtonFlag);
}

void OmbrixComponent::NotifyJavaDoubleClick (const juce::MouseEvent& e)
{
    if (! MouseNotificationsAllowed())
        return;
    const int flags = e.mods.getRawFlags();
    if ((flags & leftButtonFlag) != 0)
        CallJavaMouse (onLeftButtonDoubleClick, e.x, e.y, flags);
}

// ---- Binding

void BindJavaPeer (OmbrixComponent* control, jobject globalRef)
{
    if (control == nullptr)
        return;
    control->javaPeer = globalRef;

    auto* env = CurrentEnv();
    if (env == nullptr || globalRef == nullptr)
        return;

    if (auto field = FindField (env, globalRef, "componentID", "J"))
        env->SetLongField (globalRef, field, (jlong) control->componentID);

    juce::String text;
    if (ReadStringField (env, globalRef, "componentName", text))
        control->SetName (text);
    if (ReadStringField (env, globalRef, "displayName", text))
        control->SetDisplayName (text);
}

void WriteComponentIDToJavaPeer (OmbrixComponent* control)
{
    if (control == nullptr || control->javaPeer == nullptr)
        return;
    if (auto* env = CurrentEnv())
        if (auto field = FindField (env, control->javaPeer, "componentID", "J"))
            env->SetLongField (control->javaPeer, field, (jlong) control->componentID);
}

void SetNativePointer (JNIEnv* env, jobject object, OmbrixComponent* control)
{
    if (env == nullptr || object == nullptr || control == nullptr)
        return;
    if (auto field = FindField (env, object, "nativePointer", "J"))
    {
        env->SetLongField (object, field, (jlong) (intptr_t) control);
        NativeObjectRegistry::Register (control, control->component);
    }
}

namespace
{
    // The address of the control a Java object names, live or not: a key
    // until the live set says it may be followed.
    OmbrixComponent* AddressOfComponentForJavaObject (JNIEnv* env, jobject object)
    {
        if (env == nullptr || object == nullptr)
            return nullptr;

        const auto* fields = FieldsOfControlBase (env);
        if (const jlong pointer = ReadIdentityField (env, object, fields, &ComponentFields::nativePointer, "nativePointer"); pointer != 0)
            return reinterpret_cast<OmbrixComponent*> ((intptr_t) pointer);

        const auto componentId = (juce::uint32) (ReadIdentityField (env, object, fields, &ComponentFields::componentID, "componentID") & 0xffffffff);
        const auto moduleId = (juce::uint32) (ReadIdentityField (env, object, fields, &ComponentFields::moduleID, "moduleID") & 0xffffffff);
        if (auto* record = ControlNatives::RecordOf (env, object); record != nullptr && record->cabinetManager != nullptr)
            if (auto* module = record->cabinetManager->FindOwnerByComponentID (moduleId))
                return module->FindComponentByID (componentId).get();
        return nullptr;
    }
}

juce::WeakReference<OmbrixComponent> FindComponentForJavaObject (JNIEnv* env, jobject object)
{
    // Only a live control is followed; a stale address yields nothing.
    juce::WeakReference<OmbrixComponent> found;
    if (auto* address = AddressOfComponentForJavaObject (env, object))
        LiveControls().WhileContained (address, [&] { found = address; });
    return found;
}

bool UseComponentForJavaObject (JNIEnv* env, jobject object, void (*call) (void* use, OmbrixComponent&), void* use)
{
    auto* address = AddressOfComponentForJavaObject (env, object);
    if (address == nullptr)
        return false;
    // Controls are deleted on the message thread, so there nothing can take
    // the control away meanwhile, and use() may do what the message thread
    // does (a deletion inside a read section would wait for itself).
    if (OnMessageThread())
    {
        if (! LiveControls().Contains (address))
            return false;
        call (use, *address);
        return true;
    }
    return LiveControls().WhileContained (address, [&] { call (use, *address); });
}

void LookUpJavaMouseCallbacks (JNIEnv* env, jobject object, OmbrixComponent* control)
{
    if (env == nullptr || object == nullptr || control == nullptr)
        return;
    static const char* const names[] = { "OnMouseMove", "OnMouseLeave", "OnLeftButtonDown", "OnLeftButtonUp",
                                         "OnRightButtonDown", "OnRightButtonUp", "OnLeftButtonDoubleClick" };
    static const char* const signatures[] = { "(III)V", "(I)V", "(III)V", "(III)V", "(III)V", "(III)V", "(III)V" };

    jclass cls = env->GetObjectClass (object);
    if (cls == nullptr)
        return;
    for (int i = 0; i < OmbrixComponent::numJavaMouseMethods; ++i)
    {
        control->javaMouseMethods[i] = env->GetMethodID (cls, names[i], signatures[i]);
        if (control->javaMouseMethods[i] == nullptr)
            env->ExceptionClear();
    }
    env->DeleteLocalRef (cls);
}
