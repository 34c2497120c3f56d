package ombrix.core;

/** Base of every panel object that the host shows for a module. */
public class OmbrixComponent
{
    public long ombrixObjects = 0;
    public long moduleID = 0;
    public long componentID = 0;
    public long nativePointer = 0;
    public String componentName = "";
    public String displayName = "";

    public OmbrixComponent() {}

    public OmbrixComponent(OmbrixModule module)
    {
        if (module != null)
        {
            ombrixObjects = module.ombrixObjects;
            moduleID = module.moduleID;
        }
        ownerModule = module;
    }

    /** The module whose Notify hears what the host does to this object; none for one made without a module. */
    OmbrixModule ownerModule = null;

    /** Hands a change the host made to the owning module's Notify, on the calling thread; false without a module. */
    protected boolean NotifyModule(OmbrixModule.ModuleNotifications notification, double doubleValue, long longValue,
                                   int x, int y, Object object)
    {
        OmbrixModule module = ownerModule;
        return module != null && module.Notify(this, notification, doubleValue, longValue, x, y, object);
    }

    // The host calls these only for an object that wants mouse notifications,
    // on the message thread; x and y are in the object's own pixels.
    public void OnMouseMove(int x, int y, int flags) { NotifyModule(OmbrixModule.ModuleNotifications.Object_MouseMove, 0.0, 0, x, y, new OmbrixMouseKeyFlags(flags)); }
    public void OnLeftButtonDown(int x, int y, int flags) { NotifyModule(OmbrixModule.ModuleNotifications.Object_LeftButtonDown, 0.0, 0, x, y, new OmbrixMouseKeyFlags(flags)); }
    public void OnLeftButtonUp(int x, int y, int flags) { NotifyModule(OmbrixModule.ModuleNotifications.Object_LeftButtonUp, 0.0, 0, x, y, new OmbrixMouseKeyFlags(flags)); }
    public void OnRightButtonDown(int x, int y, int flags) { NotifyModule(OmbrixModule.ModuleNotifications.Object_RightButtonDown, 0.0, 0, x, y, new OmbrixMouseKeyFlags(flags)); }
    public void OnRightButtonUp(int x, int y, int flags) { NotifyModule(OmbrixModule.ModuleNotifications.Object_RightButtonUp, 0.0, 0, x, y, new OmbrixMouseKeyFlags(flags)); }
    public void OnLeftButtonDoubleClick(int x, int y, int flags) { NotifyModule(OmbrixModule.ModuleNotifications.Object_LeftButtonDoubleClick, 0.0, 0, x, y, new OmbrixMouseKeyFlags(flags)); }
    public void OnMouseLeave(int flags) { NotifyModule(OmbrixModule.ModuleNotifications.Object_MouseLeave, 0.0, 0, 0, 0, new OmbrixMouseKeyFlags(flags)); }

    /** Shows a value the module set on the panel, when the object has one there; the host does not report it back. */
    protected void ShowValueFromModule(double value)
    {
        if (nativePointer != 0)
            UpdateGUIValue(value);
    }

    /** The set-up calls a designed module's generated code makes on its controls. */
    public void SetPosition(int x, int y) { _SetPosition(x, y); }
    public void SetSize(int width, int height) { _SetSize(width, height); }
    public void SetSkin(String skinName) { _SetSkin(skinName != null ? skinName : ""); }
    public void SetWantsMouseNotifications(boolean wants) { _SetWantsMouseNotifications(wants); }
    /** Whether the control draws at twice its size; kinds that can do so act on it. */
    public void SetHighDensity(boolean highDensity) { this.highDensity = highDensity; }
    public boolean IsHighDensity() { return highDensity; }

    protected boolean highDensity = false;

    // @native-methods
}
