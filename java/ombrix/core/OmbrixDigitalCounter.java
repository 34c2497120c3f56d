package ombrix.core;

public class OmbrixDigitalCounter extends OmbrixComponent
{
    public enum Justification { Left, Right, HorizontallyCentred, Top, Bottom, VerticallyCentred, HorizontallyJustified, Centred, CentredLeft, CentredRight, CentredTop, CentredBottom, TopLeft, TopRight, BottomLeft, BottomRight }

    public OmbrixDigitalCounter() {}

    public OmbrixDigitalCounter(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
