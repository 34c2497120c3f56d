package ombrix.core;

public class OmbrixSwitch extends OmbrixComponent
{
    /** The value last reported by the host. */
    protected double value = 0.0;

    /** Called by the host when the user or the host changed the value. */
    public void SetValue(double newValue, boolean fromModule)
    {
        value = newValue;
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
