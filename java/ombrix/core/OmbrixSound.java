package ombrix.core;

public class OmbrixSound extends OmbrixComponent
{

    public OmbrixSound() {}

    public OmbrixSound(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
