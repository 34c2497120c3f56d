#pragma once

#include "host/engine/TSSlotHolder.h"
#include "runtime/controls/base/ControlOwner.h"
#include "runtime/controls/skins/Skin.h"
#include <jni.h>
#include <type_traits>

class OmbrixObjects;
class ControlRack;
class ThreadSafeOmbrixComponentManager;
class OmbrixComponent;

// Told when a control is deleted. Controls hold listeners weakly.
class OmbrixComponentListener
{
public:
    virtual ~OmbrixComponentListener() { masterReference.clear(); }
    virtual void ComponentBeingDeleted (OmbrixComponent*) {}

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixComponentListener)
};

// The part every object a Java module drives carries: a process-wide
// component ID, the link to its Java peer, the Java mouse callbacks, value and
// state operations that the control classes override, and thread-safe forms
// of the operations that Java threads call.
//
// Unless said otherwise, members are for the message thread. The four
// thread-safe setters and SetSkin may be called from any thread: off the
// message thread they hand the change to the rack's update queue. A value or
// normalised value goes into the control's own lock-free slot (the newest
// wins; no lock, no allocation, so an audio callback may set it); the other
// changes are queued as records.
class OmbrixComponent : public juce::AsyncUpdater,
                        public TSSlotHolder
{
public:
    OmbrixComponent (OmbrixObjects* globals, juce::Component* component);
    ~OmbrixComponent() override;

    void handleAsyncUpdate() override;
    virtual bool SavesState() { return false; }
    virtual void RestoreState (juce::ValueTree&) {}
    virtual void SaveState (juce::ValueTree&) {}
    virtual void ModuleIDChanged (const juce::String& oldID, const juce::String& newID) {}
    virtual void CollectResources (juce::Array<OmbResource*>& out) { skin.CollectResources (out); }
    virtual void ApplySkin (Skin&) {}
    virtual juce::String GetSkinType() { return {}; }
    // Whether ReleaseSkinAndDelete releases the skin before the control is
    // deleted; jacks, platters and cables keep theirs until destruction.
    virtual bool ReleasesSkinFirst() const { return true; }
    virtual void SetName (const juce::String& newName);
    virtual void SetDisplayName (const juce::String& newName) { displayName = newName; }
    virtual void SetValue (double value, bool updateControl, bool notifyJava) {}
    virtual void SetNormalizedValue (double proportion, bool updateControl, bool notifyJava, bool sendChangeMessage);
    virtual void SetDoublePropertyValue (double value, const juce::String& property, bool updateControl, bool notifyJava) {}
    virtual double ProportionToValue (double proportion) { return proportion; }
    virtual double GetNormalizedValue() { return 0.0; }
    virtual double GetValue() { return 0.0; }
    virtual bool IsRandomizable() { return false; }
    virtual bool CanEditValue() { return false; }
    virtual void EditValue (double value, const juce::String& text);
    virtual juce::String GetValueText();
    virtual bool ShowsValueTooltip() { return false; }
    virtual bool GetWantsMouseNotifications() { return wantsMouseNotifications; }
    virtual bool IsInteractive() { return GetWantsMouseNotifications(); }
    // An empty area means the whole control (and is replaced in the caller's
    // rectangle). Any thread.
    virtual void RepaintThreadSafe (juce::Rectangle<int>& area, bool deferred);
    virtual void SetNormalizedValueThreadSafe (double proportion, bool updateControl, bool notifyJava, bool sendChangeMessage);
    // The fourth argument is for controls that keep radio siblings quiet; the
    // base ignores it. Any thread.
    virtual void SetValueThreadSafe (double value, bool updateControl, bool notifyJava, bool quietRadioSiblings = false);
    virtual void SetDoublePropertyValueThreadSafe (double value, const juce::String& property, bool updateControl, bool notifyJava);
    virtual void SetPosition (int x, int y);
    virtual void SetSize (int width, int height);

    void SetComponentID (juce::uint32 id, bool raiseCounter);
    void AddListener (OmbrixComponentListener* listener);
    void RemoveListener (OmbrixComponentListener* listener);
    void SetWantsMouseNotifications (bool wants);
    // Any thread. Off the message thread the change is queued and the result
    // is true; on it, false when the skin resource cannot be loaded (the
    // current skin stays).
    bool SetSkin (const juce::Uuid& id);
    // Loads the skin the control wears again, with its pictures: those that
    // were still being tried when it was put on show now. Message thread.
    void ReloadSkin();
    void ShowContextMenu (juce::Point<int> screenPosition, bool learnOnly, bool editOnly);
    // A left press while the rack's mapping or remote-control learn runs:
    // true when the learn took it (the control then only tells its Java
    // peer). Message thread.
    bool TakeLearnClick (const juce::MouseEvent& e);
    // The learn overlays, drawn after the control while a learn runs.
    void PaintLearnOverlays (juce::Graphics& g);
    void BeginAutomationGesture();
    void EndAutomationGesture();
    void UpdateAutomationParameter (bool withGesture);
    bool IsVisibleInWindow() const;

    void NotifyJavaMouseMove (const juce::MouseEvent& e);
    void NotifyJavaMouseExit (const juce::MouseEvent& e);
    void NotifyJavaMouseDown (const juce::MouseEvent& e);
    void NotifyJavaMouseUp (const juce::MouseEvent& e);
    void NotifyJavaDoubleClick (const juce::MouseEvent& e);

    // For a control with no mouse handling of its own: its component's moves,
    // drags (as moves), exits, presses, releases and double clicks go to the
    // Java peer through one mouse listener on the component. Call once, from
    // the control's constructor; the component must be a base constructed
    // before this one.
    void ForwardMouseToJava();

    // The rack the control's record names, or null. Any thread (the pointer;
    // its members say their own threads).
    ControlRack* GetRack() const noexcept;
    // The update queue of the rack this control lives in, or null.
    ThreadSafeOmbrixComponentManager* GetUpdateQueue() const;
    // The undo manager of the rack, or null.
    juce::UndoManager* GetUndoManager() const;

    // The way a module frees a control it owns (the deleter of OwnedControl):
    // the skin is released first when the control's kind does that
    // (ReleasesSkinFirst), then the control is deleted. Null does nothing.
    // Message thread.
    static void ReleaseSkinAndDelete (OmbrixComponent* control);

    // The starting value of the process-wide ID counter.
    static constexpr juce::uint32 firstComponentID = 100;
    // The ID the next control will get.
    static juce::uint32 PeekNextComponentID();

    OmbrixObjects* globals = nullptr;
    juce::uint32 componentID = 0;
    juce::Component* component = nullptr;
    jobject javaPeer = nullptr;
    juce::String name;
    juce::String displayName;
    bool skipNextUndo = false;
    bool wantsMouseNotifications = false;
    bool recordsUndo = true;
    Skin skin;
    // The module that holds the control; null until it is adopted and once
    // the module goes.
    juce::WeakReference<ControlOwner> ownerModule;
    bool canBeAutomated = false;
    bool hasDefaultValue = false;
    double defaultValue = 0.0;
    bool automationGestureActive = false;
    bool showsContextMenu = true;
    bool suppressNextValueTooltip = false;
    // Set while the control shows that it waits to be mapped; the rack
    // repaints such controls when learning starts or stops.
    bool showsLearnOverlay = false;
    juce::Array<juce::WeakReference<OmbrixComponentListener>> listeners;
    bool repaintPending = false;
    juce::Rectangle<int> pendingRepaintArea;
    bool skinChangePending = false;
    juce::Uuid pendingSkinID { juce::Uuid::null() };

    enum JavaMouseMethod { onMouseMove, onMouseLeave, onLeftButtonDown, onLeftButtonUp,
                           onRightButtonDown, onRightButtonUp, onLeftButtonDoubleClick, numJavaMouseMethods };
    jmethodID javaMouseMethods[numJavaMouseMethods] = {};

    // The item IDs of the control menu.
    enum MenuItem { menuEditValue = 1, menuReturnToDefault = 2 };
    // Builds the control menu as ShowContextMenu shows it (tests look at it).
    juce::PopupMenu BuildContextMenu (bool learnOnly, bool editOnly);
    // Carries out a chosen item of the control menu.
    void HandleContextMenuChoice (int itemId);

protected:
    // The marks of the control's slots; a control class with slots of its
    // own uses the bits from firstOwnSlot up.
    enum SlotMark : std::uint32_t
    {
        valueSlot = 1u << 0,
        valueDisplaySlot = 1u << 1,
        proportionSlot = 1u << 2,
        proportionDisplaySlot = 1u << 3,
        proportionListenersSlot = 1u << 4,
        firstOwnSlot = 1u << 8
    };

    // Applies the slots the marks name (message thread, from the update
    // timer): the value, then the normalised value, each with display update
    // when any writer since the last tick asked for it. A class with slots of
    // its own applies the base's first.
    virtual void ApplySlots (std::uint32_t marks);

private:
    void ApplyPendingSlots() final { ApplySlots (TakeSlotMarks()); }

    std::atomic<double> pendingValue { 0.0 };
    std::atomic<double> pendingProportion { 0.0 };
    static_assert (std::atomic<double>::is_always_lock_free, "value slots must not lock");

    class JavaMouseForwarder;
    std::unique_ptr<JavaMouseForwarder> javaMouseForwarder;

    bool MouseNotificationsAllowed() const;
    void CallJavaMouse (JavaMouseMethod method, int x, int y, int modifiers);
    void CallJavaMouse (JavaMouseMethod method, int modifiers);
    void QueueUpdate (std::unique_ptr<class TSUpdaterBase> update);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixComponent)
    JUCE_DECLARE_NON_COPYABLE (OmbrixComponent)
};

// Frees a control through OmbrixComponent::ReleaseSkinAndDelete. A control
// made with std::make_unique converts to it.
struct ControlDeleter
{
    ControlDeleter() noexcept = default;
    template <typename Control>
    ControlDeleter (const std::default_delete<Control>&) noexcept {}
    void operator() (OmbrixComponent* control) const { OmbrixComponent::ReleaseSkinAndDelete (control); }
};

// A control and the one who owns it: its module (Module::AddOmbrixComponent),
// or whoever the module handed it back to (Module::RemoveOmbrixComponent).
using OwnedControl = std::unique_ptr<OmbrixComponent, ControlDeleter>;

// ---- Binding Java peers (the calling thread's JNI environment)

// Stores the global reference as the peer and copies identity both ways.
void BindJavaPeer (OmbrixComponent* control, jobject globalRef);
// Writes the control's component ID into its Java peer's "componentID", for
// a control whose ID changed after it was bound (a sub-jack brought back by
// undo takes its old ID again). Nothing without a peer or a JVM.
void WriteComponentIDToJavaPeer (OmbrixComponent* control);
// Writes the control's address into "nativePointer" and lists the control
// as live, so that the address is only ever followed while it is.
void SetNativePointer (JNIEnv* env, jobject object, OmbrixComponent* control);
// The control of a Java object: through "nativePointer" when it names a live
// control, else by "moduleID" and "componentID" in the rack's module list.
juce::WeakReference<OmbrixComponent> FindComponentForJavaObject (JNIEnv* env, jobject object);

// Runs use (control) on the live control of a Java object and answers true;
// false when the object names no live control. Off the message thread the
// control is held for the whole call: its deletion on the message thread
// waits until use() has returned, so a Java thread never works on a control
// being taken apart (a weak reference only tells it was alive a moment ago).
// use() must therefore be short and must not wait for the message thread (no
// message-manager lock, no waiting on posted work), nor make or delete a
// control. Any thread; takes no lock and allocates nothing of its own.
bool UseComponentForJavaObject (JNIEnv* env, jobject object, void (*call) (void* use, OmbrixComponent&), void* use);

template <typename Use>
bool UseComponentForJavaObject (JNIEnv* env, jobject object, Use&& use)
{
    using UseType = std::remove_reference_t<Use>;
    return UseComponentForJavaObject (env, object,
                                      [] (void* context, OmbrixComponent& control) { (*static_cast<UseType*> (context)) (control); },
                                      const_cast<void*> (static_cast<const void*> (&use)));
}
void LookUpJavaMouseCallbacks (JNIEnv* env, jobject object, OmbrixComponent* control);

// True when the address is a live control. Any thread.
bool IsLiveOmbrixComponent (const void* address);
