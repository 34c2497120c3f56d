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
    }

    public void OnMouseMove(int x, int y, int flags) {}
    public void OnLeftButtonDown(int x, int y, int flags) {}
    public void OnLeftButtonUp(int x, int y, int flags) {}
    public void OnRightButtonDown(int x, int y, int flags) {}
    public void OnRightButtonUp(int x, int y, int flags) {}
    public void OnLeftButtonDoubleClick(int x, int y, int flags) {}
    public void OnMouseLeave(int flags) {}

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
