package ombrix.core;

public class OmbrixEllipse extends OmbrixComponent
{

    public OmbrixEllipse() {}

    public OmbrixEllipse(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
