package ombrix.core;

public class OmbrixDigitalCounter extends OmbrixComponent
{
    /** Which segments of a digit are lit. */
    public enum Flags { None, Top, TopLeft, TopRight, Center, BottomLeft, BottomRight, Bottom }
    public enum Justification { Left, Right, HorizCentered, Top, Bottom, VertCentered, HorizJustified, Centered, CenteredLeft, CenteredRight, CenteredTop, CenteredBottom, TopLeft, TopRight, BottomLeft, BottomRight }

    public OmbrixDigitalCounter() {}

    public OmbrixDigitalCounter(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixDigitalCounter(String name, String displayName, OmbrixModule module, int numberOfDigits)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateDigitalCounterGUIObject(moduleID, numberOfDigits);
    }

    // @native-methods
}
