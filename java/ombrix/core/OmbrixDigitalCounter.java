package ombrix.core;

public class OmbrixDigitalCounter extends OmbrixComponent
{
    public enum Justification { Left, Right, HorizontallyCentred, Top, Bottom, VerticallyCentred, HorizontallyJustified, Centred, CentredLeft, CentredRight, CentredTop, CentredBottom, TopLeft, TopRight, BottomLeft, BottomRight }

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
