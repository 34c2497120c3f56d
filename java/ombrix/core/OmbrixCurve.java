package ombrix.core;

public class OmbrixCurve extends OmbrixComponent
{

    public OmbrixCurve() {}

    public OmbrixCurve(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
