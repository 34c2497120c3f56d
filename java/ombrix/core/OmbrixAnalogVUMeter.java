package ombrix.core;

public class OmbrixAnalogVUMeter extends OmbrixComponent
{

    public OmbrixAnalogVUMeter() {}

    public OmbrixAnalogVUMeter(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
