package ombrix.core;

public class OmbrixKnob extends OmbrixComponent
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


    public OmbrixKnob() {}

    public OmbrixKnob(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixKnob(String name, String displayName, OmbrixModule module, double minimum, double maximum, double defaultValue)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateKnobGUIObject(moduleID, minimum, maximum, defaultValue);
    }

    // @native-methods
}
