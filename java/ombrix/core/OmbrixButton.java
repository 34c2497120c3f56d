package ombrix.core;

public class OmbrixButton extends OmbrixComponent
{
    public enum Justification { Left, Right, HorizontallyCentred, Top, Bottom, VerticallyCentred, HorizontallyJustified, Centred, CentredLeft, CentredRight, CentredTop, CentredBottom, TopLeft, TopRight, BottomLeft, BottomRight }

    public OmbrixButton() {}

    public OmbrixButton(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
