package ombrix.core;

public class OmbrixLED extends OmbrixComponent
{

    public OmbrixLED() {}

    public OmbrixLED(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixLED(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateLEDGUIObject(moduleID);
    }

    // @native-methods
}
