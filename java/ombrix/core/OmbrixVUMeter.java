package ombrix.core;

public class OmbrixVUMeter extends OmbrixComponent
{

    public OmbrixVUMeter() {}

    public OmbrixVUMeter(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixVUMeter(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateVUMeterGUIObject(moduleID);
    }

    // @native-methods
}
