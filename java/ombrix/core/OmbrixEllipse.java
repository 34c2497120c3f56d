package ombrix.core;

public class OmbrixEllipse extends OmbrixComponent
{

    public OmbrixEllipse() {}

    public OmbrixEllipse(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixEllipse(String name, String displayName, OmbrixModule module)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateEllipseGUIObject(moduleID);
    }

    // @native-methods
}
