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

    /** The meter's scale as designed: linear (true) or logarithmic (false). */
    public void SetLinearMode(boolean linear) { linearMode = linear; }

    private volatile boolean linearMode = false;

    // @native-methods
}
