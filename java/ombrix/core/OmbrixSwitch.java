package ombrix.core;

public class OmbrixSwitch extends OmbrixComponent
{

    public OmbrixSwitch() {}

    public OmbrixSwitch(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
