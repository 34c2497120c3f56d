package ombrix.core;

public class OmbrixSlider extends OmbrixComponent
{

    public OmbrixSlider() {}

    public OmbrixSlider(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
