package ombrix.core;

public class OmbrixKnob extends OmbrixComponent
{

    public OmbrixKnob() {}

    public OmbrixKnob(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
