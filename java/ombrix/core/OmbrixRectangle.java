package ombrix.core;

public class OmbrixRectangle extends OmbrixComponent
{

    public OmbrixRectangle() {}

    public OmbrixRectangle(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
