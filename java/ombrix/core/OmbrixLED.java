package ombrix.core;

public class OmbrixLED extends OmbrixComponent
{

    public OmbrixLED() {}

    public OmbrixLED(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
