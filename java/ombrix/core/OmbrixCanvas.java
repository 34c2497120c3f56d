package ombrix.core;

public class OmbrixCanvas extends OmbrixComponent
{

    public OmbrixCanvas() {}

    public OmbrixCanvas(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
