package ombrix.core;

/** Base class of every module: the host creates, drives and destroys it. */
public class OmbrixModule
{
    public enum MessageBoxType { NoIcon, QuestionIcon, WarningIcon, InfoIcon }
    /** The jacks of the I/O panel that a module reads, mono and poly. */
    public enum IOPanelValues
    {
        IOPanel_Pitch, IOPanel_Gate, IOPanel_Trigger, IOPanel_Velocity, IOPanel_Aftertouch, IOPanel_Sustain,
        IOPanel_Bend, IOPanel_ModWheel, IOPanel_Play, IOPanel_Stop, IOPanel_Sync, IOPanel_PlayGate,
        IOPanel_PolyPitch, IOPanel_PolyGate, IOPanel_PolyVelocity
    }
    /** The mouse pointers a module can ask for over its panel. */
    public enum MouseCursorTypes
    {
        Parent, Normal, Busy, IBeam, Crosshair, Copying, PointingHand, DraggingHand, ResizeLeftRight,
        ResizeUpDown, ResizeLeftRightUpDown, ResizeLeftEdge, ResizeRightEdge, ResizeTopEdge, ResizeBottomEdge,
        ResizeTopLeft, ResizeTopRight, ResizeBottomLeft, ResizeBottomRight, CustomCursor
    }

    /** The category under which the module is listed. */
    public enum ModuleType
    {
        ModuleType_Controller, ModuleType_CVProcessors, ModuleType_Drums, ModuleType_Effect,
        ModuleType_EnvelopeGenerators, ModuleType_Filters, ModuleType_Instruments, ModuleType_IO,
        ModuleType_Logic, ModuleType_Metering, ModuleType_MIDI, ModuleType_Mixers, ModuleType_Oscillators,
        ModuleType_PolyphonicUtilities, ModuleType_Processor, ModuleType_Sequencers, ModuleType_Source,
        ModuleType_Switches, ModuleType_Utility, ModuleType_Visualizers
    }

    /** What a call of Notify reports. */
    public enum ModuleNotifications
    {
        Knob_Changed, Slider_Changed, Button_Changed, Switch_Changed, Jack_Connected, Jack_Disconnected,
        GUI_Update_Timer, Object_MouseMove, Object_MouseLeave, Object_LeftButtonDown, Object_LeftButtonUp,
        Object_RightButtonDown, Object_RightButtonUp, Object_LeftButtonDoubleClick, Named_Timer,
        Canvas_Painting, Canvas_Painted, Control_DragStart, Control_DragOn, Control_DragOff, Control_DragEnd,
        Label_Changed, SoundPlayback_Start, SoundPlayback_End, Scrollbar_Position, PolyVoices_Changed,
        File_Dropped, Preset_Loading_Start, Preset_Loading_Finish, Variation_Loading_Start,
        Variation_Loading_Finish, Tempo_Changed, Randomized, VariationListChanged, Key_Press, Reset,
        Keyboard_NoteOn, Keyboard_NoteOff, Curve_Changed
    }

    /** Width of the module in rack units. */
    public double width = 3;
    public boolean isBypassed = false;
    public boolean canBeBypassed = true;
    public final long moduleID;
    public final long ombrixObjects;
    protected final OmbrixObjects objects;
    /** The name users see and the category, as the designer wrote them into the constructor. */
    public String moduleName = "";
    public ModuleType moduleType = ModuleType.ModuleType_Utility;

    public OmbrixModule(long moduleID, OmbrixObjects objects)
    {
        this.moduleID = moduleID;
        this.objects = objects;
        this.ombrixObjects = objects != null ? objects.ombrixObjects : 0;
        if (objects != null)
            objects.AddModule(this);
    }

    /** The host took the module out of the rack: it is mixed no more and its timers stop. */
    public final void _RemoveFromSystem()
    {
        StopGuiUpdateTimer();
        StopAllNamedTimers();
        if (objects != null)
            objects.RemoveModule(this);
    }

    public OmbrixObjects GetObjects() { return objects; }

    private java.util.Timer guiUpdateTimer;

    /** Calls Notify with GUI_Update_Timer every `milliseconds`, on a thread of its own. */
    protected synchronized void StartGuiUpdateTimer(int milliseconds)
    {
        StopGuiUpdateTimer();
        guiUpdateTimer = new java.util.Timer("GUI Update Timer", true);
        final OmbrixModule module = this;
        guiUpdateTimer.scheduleAtFixedRate(new java.util.TimerTask() {
            @Override public void run() { module.Notify(null, ModuleNotifications.GUI_Update_Timer, 0.0, 0, 0, 0, null); }
        }, milliseconds, Math.max(1, milliseconds));
    }

    protected synchronized void StopGuiUpdateTimer()
    {
        if (guiUpdateTimer != null)
        {
            guiUpdateTimer.cancel();
            guiUpdateTimer = null;
        }
    }

    private java.util.Timer namedTimerThread;
    private final java.util.HashMap<String, java.util.TimerTask> namedTimers = new java.util.HashMap<>();

    /**
     * Calls Notify with Named_Timer and the name as its object every `milliseconds` (at least 1), on a timer thread
     * of the module's own. Starting a name that runs restarts it with the new period; a null name is ignored.
     */
    public synchronized void StartNamedTimer(String name, int milliseconds)
    {
        if (name == null)
            return;
        StopNamedTimer(name);
        if (namedTimerThread == null)
            namedTimerThread = new java.util.Timer("Named Timers", true);
        final OmbrixModule module = this;
        java.util.TimerTask task = new java.util.TimerTask() {
            @Override public void run() { module.Notify(null, ModuleNotifications.Named_Timer, 0.0, 0, 0, 0, name); }
        };
        namedTimers.put(name, task);
        final int period = Math.max(1, milliseconds);
        namedTimerThread.scheduleAtFixedRate(task, period, period);
    }

    /** Stops the timer of that name; a name that does not run is ignored. A tick already under way still arrives. */
    public synchronized void StopNamedTimer(String name)
    {
        java.util.TimerTask task = name != null ? namedTimers.remove(name) : null;
        if (task != null)
            task.cancel();
    }

    public synchronized boolean IsNamedTimerRunning(String name)
    {
        return name != null && namedTimers.containsKey(name);
    }

    private synchronized void StopAllNamedTimers()
    {
        namedTimers.clear();
        if (namedTimerThread != null)
        {
            namedTimerThread.cancel();
            namedTimerThread = null;
        }
    }

    /** The constructor a designed module calls: its name, category and width. */
    public OmbrixModule(long moduleID, OmbrixObjects objects, String name, ModuleType type, double width)
    {
        this(moduleID, objects);
        moduleName = name != null ? name : "";
        moduleType = type != null ? type : ModuleType.ModuleType_Utility;
        this.width = width;
    }

    /** The controls the module's generated code created, in the order it added them. */
    protected final java.util.ArrayList<OmbrixComponent> components = new java.util.ArrayList<>();

    public void AddComponent(OmbrixComponent component)
    {
        if (component != null && ! components.contains(component))
            components.add(component);
    }

    public void Initialize() {}
    public void AddToSystem() {}
    public void Destroy() {}
    public void ProcessSample() {}
    /** Called in place of ProcessSample while the module is bypassed. */
    public void ProcessBypassedSample() {}
    /** Returns true when the notification was handled. */
    public boolean Notify(OmbrixComponent component, ModuleNotifications notification, double doubleValue,
                          long longValue, int x, int y, Object object) { return false; }
    public String GetTooltipText(OmbrixComponent component) { return null; }
    public byte[] GetStateInformation() { return null; }
    public void SetStateInformation(byte[] state) {}
    public byte[] GetStateInformationForVariations() { return GetStateInformation(); }
    public void SetStateInformationForVariations(byte[] state) { SetStateInformation(state); }
    public void OnUndoRedo(String undoType, double value, Object data) {}
    public void EditComponentValue(OmbrixComponent component, double value, String text) {}
    public void SetPresetLoadingStatus(boolean loading) {}
    public void SetVariationLoadingStatus(boolean loading) {}
    // What the host tells the module itself, on the message thread; each
    // reaches Notify with no component. An override that wants Notify to hear
    // it calls the base version.

    /** The module's controls were randomized: Notify hears Randomized. */
    public void OnRandomized() { Notify(null, ModuleNotifications.Randomized, 0.0, 0, 0, 0, null); }
    /** A variation was added, deleted, renamed or moved: Notify hears VariationListChanged. */
    public void OnVariationListChanged() { Notify(null, ModuleNotifications.VariationListChanged, 0.0, 0, 0, 0, null); }
    /** The module was reset to its default settings: Notify hears Reset. */
    public void OnReset() { Notify(null, ModuleNotifications.Reset, 0.0, 0, 0, 0, null); }

    /**
     * A key pressed while the module had the keyboard focus: Notify hears Key_Press with an OmbrixKeyPressInfo, and
     * what Notify answers says whether the key was used. The host's first call, all zeros, only asks whether the
     * module takes keys at all, and is answered false without a notification.
     */
    public boolean _NotifyKeyPress(int keyCode, int character, int specialKey, int modifiers)
    {
        if (keyCode == 0 && character == 0 && specialKey == 0 && modifiers == 0)
            return false;
        return Notify(null, ModuleNotifications.Key_Press, 0.0, 0, 0, 0,
                      new OmbrixKeyPressInfo(keyCode, character, specialKey, modifiers));
    }

    /** A file of a registered type was dropped on the module: Notify hears File_Dropped with the full path. */
    public void OnFileDropped(String path) { Notify(null, ModuleNotifications.File_Dropped, 0.0, 0, 0, 0, path); }

    // @native-methods
}
