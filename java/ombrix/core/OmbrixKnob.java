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

    // @native-methods
}
