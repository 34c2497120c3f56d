package ombrix.core;

public class OmbrixVUMeter extends OmbrixComponent
{

    public OmbrixVUMeter() {}

    public OmbrixVUMeter(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
