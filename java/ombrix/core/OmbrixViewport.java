package ombrix.core;

public class OmbrixViewport extends OmbrixComponent
{

    public OmbrixViewport() {}

    public OmbrixViewport(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
