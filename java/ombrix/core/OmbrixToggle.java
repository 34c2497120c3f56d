package ombrix.core;

public class OmbrixToggle extends OmbrixButton
{
    public OmbrixToggle() {}

    public OmbrixToggle(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
