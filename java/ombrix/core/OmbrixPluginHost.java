package ombrix.core;

public class OmbrixPluginHost extends OmbrixComponent
{

    public OmbrixPluginHost() {}

    public OmbrixPluginHost(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
