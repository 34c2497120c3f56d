package ombrix.core;

public class OmbrixSwitch extends OmbrixComponent
{
    /** The value last reported by the host. */
    protected double value = 0.0;

    /**
     * The value changed. From the host (fromModule false, message thread) the module's Notify hears Switch_Changed
     * with the new value; the module's own change (fromModule true) shows on the panel and is not reported back.
     */
    public void SetValue(double newValue, boolean fromModule)
    {
        value = newValue;
        if (fromModule)
            ShowValueFromModule(newValue);
        else
            NotifyModule(OmbrixModule.ModuleNotifications.Switch_Changed, newValue, 0, 0, 0, null);
    }

    public double GetValue()
    {
        return value;
    }


    public OmbrixSwitch() {}

    public OmbrixSwitch(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixSwitch(String name, String displayName, OmbrixModule module, int initialState)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateSwitchGUIObject(moduleID, initialState);
    }

    // @native-methods
}
