package ombrix.core;

/** An invisible control that drives one control of another module in the rack, its target. */
public class OmbrixRemoteControl extends OmbrixComponent
{

    public OmbrixRemoteControl() {}

    public OmbrixRemoteControl(OmbrixModule module)
    {
        super(module);
    }

    /** Makes the remote control for the module under a component name; unbound until it learns or its state names a target. */
    public OmbrixRemoteControl(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateRemoteControl(moduleID);
    }

    /** A value for the remote control itself; the host does not call it. */
    public void SetValue(double newValue, boolean fromModule) {}

    /** The host bound a target, found it again, or ended a learn; called on the host's thread. */
    public void OnRemoteControlChanged() {}

    /** The target control is being deleted; the binding comes back when it does. */
    public void OnRemoteControlDeleting() {}

    // @native-methods
}
