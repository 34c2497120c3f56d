package ombrix.core;

public class OmbrixToggle extends OmbrixComponent
{

    public OmbrixToggle() {}

    public OmbrixToggle(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
