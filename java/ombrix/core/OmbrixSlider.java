package ombrix.core;

public class OmbrixSlider extends OmbrixComponent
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


    public OmbrixSlider() {}

    public OmbrixSlider(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixSlider(String name, String displayName, OmbrixModule module, boolean vertical, double minimum, double maximum, double defaultValue, int numberOfStops)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateSliderGUIObject(moduleID, vertical, minimum, maximum, defaultValue, numberOfStops);
    }

    // @native-methods
}
