package ombrix.core;

public class OmbrixAnalogVUMeter extends OmbrixComponent
{

    public OmbrixAnalogVUMeter() {}

    public OmbrixAnalogVUMeter(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixAnalogVUMeter(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateAnalogVUMeterGUIObject(moduleID);
    }

    // @native-methods
}
